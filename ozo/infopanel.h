#pragma once
// Инфопанель: a rectangle of the window with its own viewport, drawn over the 3D scene; it holds one container
// element covering the whole panel, which carries the panel's elements. The rectangle is placed by one of four
// rules against the window size of параметры_окна, read when the panel is placed. Panels are built in code or
// loaded by name from panel descriptors (resource kind "инфопанель", ".ip", JSON) through the cache
// ЗагруженныеИнфопанели. GL is used only in infopanel.cpp. Main thread only.
//
// Conventions: window pixels with the origin at the bottom left, y up.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "ozo/element_infopaneli.h"
#include "ozo/resources.h"
#include "ozo/types.h"

namespace ozo {

// How x, y, ш, в place a panel in a window of W × H pixels.
enum class ТипКоординат : std::int32_t {
  // Window pixels; a negative x counts from the right edge, a negative y from the top edge.
  Абсолютно = 0,
  // Fractions of W (x, ш) and of H (y, в); a negative x or y gets +1.
  Относительно = 1,
  // All four in units of W; a negative x gets +1, a negative y puts the bottom edge that far below the top.
  ОтносительноX = 2,
  // All four in units of H; a negative y gets +1, a negative x puts the left edge that far left of the right edge.
  ОтносительноY = 3,
};

class Инфопанель {
 public:
  // The container is named имя + "_контейнер" and spans the whole panel. Throws ОшибкаПреобразования when a
  // pixel value of the placement is NaN or outside the 32-bit range.
  Инфопанель(std::string имя, ИсточникиИнфопанели менеджер, ТипКоординат тип, float x, float y, float ш, float в);
  virtual ~Инфопанель();
  Инфопанель(const Инфопанель&) = delete;
  Инфопанель& operator=(const Инфопанель&) = delete;

  // Places the panel again by the window's current size and recomputes the container's pixels; the elements
  // inside keep theirs. Throws ОшибкаПреобразования as the constructor does, changing nothing.
  virtual void установить_координаты(ТипКоординат тип, float x, float y, float ш, float в);
  virtual void установить_включено(bool включено);
  virtual bool включено_ли() const;
  virtual void переключить_включено();
  virtual const std::string& получить_имя() const;

  // Forwarded to the container (see ЭлементИнфопанели).
  virtual void добавить_элемент(const std::shared_ptr<ЭлементИнфопанели>& e);
  virtual std::shared_ptr<ЭлементИнфопанели> удалить_элемент(const ЭлементИнфопанели& e);
  virtual std::shared_ptr<ЭлементИнфопанели> удалить_элемент_по_имени(std::string_view имя);
  virtual std::shared_ptr<ЭлементИнфопанели> найти_элемент(std::string_view имя) const;

  // Sets the viewport to the panel, a 0..1 orthographic projection, no lighting and no depth test, filled
  // polygons and alpha blending, then draws the container. Nothing is restored afterwards. Blending and 2D
  // texturing are expected on, and for textured elements the vertex, normal and texture-coordinate client
  // arrays enabled. Nothing at all when disabled.
  virtual void нарисовать();
  // Window pixels, bounds inclusive.
  virtual bool содержит_пиксель(std::int32_t px, std::int32_t py) const;
  // A window pixel as fractions of the panel, ready for the elements' содержит_точку.
  virtual Координаты2D<float> в_относительные_координаты(std::int32_t px, std::int32_t py) const;

  // "имя включено=..., x=..., ... \nотн_x=..., ... \nконтейнер=...", the container by its own text form.
  virtual std::string toString() const;

  const ИсточникиИнфопанели& менеджер() const noexcept { return менеджер_; }
  ТипКоординат тип_координат() const noexcept { return тип_координат_; }
  float отн_x() const noexcept { return отн_x_; }
  float отн_y() const noexcept { return отн_y_; }
  float отн_ш() const noexcept { return отн_ш_; }
  float отн_в() const noexcept { return отн_в_; }
  std::int32_t x() const noexcept { return x_; }
  std::int32_t y() const noexcept { return y_; }
  std::int32_t ширина() const noexcept { return ширина_; }
  std::int32_t высота() const noexcept { return высота_; }
  const std::shared_ptr<ЭлементИнфопанели>& контейнер() const noexcept { return контейнер_; }

 private:
  ИсточникиИнфопанели менеджер_;
  bool включено_ = true;
  ТипКоординат тип_координат_ = ТипКоординат::Абсолютно;
  float отн_x_ = 0.0f;
  float отн_y_ = 0.0f;
  float отн_ш_ = 0.0f;
  float отн_в_ = 0.0f;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  std::int32_t ширина_ = 0;
  std::int32_t высота_ = 0;
  std::string имя_;
  std::shared_ptr<ЭлементИнфопанели> контейнер_;
};

// The panel cache: a panel is loaded from its descriptor on the first request of its name and the same instance
// is handed to everyone who asks for that name afterwards.
class ЗагруженныеИнфопанели : public ЗагруженныеРесурсы<Инфопанель> {
 public:
  // имена_ресурсов is not owned and must outlive the cache.
  ЗагруженныеИнфопанели(const ИменаРесурсов& имена_ресурсов, ИсточникиИнфопанели менеджер);
  // Logs under "инфопанель" and returns false for a name without a file, a file that cannot be read, is not
  // UTF-8 or is not JSON, and a descriptor that builds no panel.
  bool загрузить(const std::string& имя) override;

  ИсточникиИнфопанели менеджер;
};

}  // namespace ozo

namespace ozo::infopanel {

// The placement rule of a "тип_координат" value: one of the four names, exactly (the last letter of
// "ОтносительноX" and "ОтносительноY" is the Latin X or Y); anything else, or no value, is Абсолютно.
ТипКоординат тип_координат_из_json(const nlohmann::json* значение);

// A panel from its descriptor {"имя", "координаты", "тип_координат", "элементы"}; null, without a log line of its
// own, when "имя" is not a string, "координаты" are not four floating-point literals, or the placement gives a
// pixel value out of range. Faulty elements are logged by the element builder and dropped. Never throws for any
// JSON value.
std::shared_ptr<Инфопанель> создать_инфопанель_из_json(const nlohmann::json& описание,
                                                       const ИсточникиИнфопанели& менеджер);

}  // namespace ozo::infopanel
