#pragma once
// OZOМенеджер: the one object through which the game and the engine's own parts reach the engine. It owns the
// resource-name table and every resource cache, the renderer, the three scene roots and the default camera, the
// installed event handler, the game's per-frame function and the HUD panels on screen. запустить_движок makes the
// one instance (nastroyki_ozo::менеджер) once the window and its GL context exist; the renderer's frame loop calls
// обработать_события, выполнить_такт and нарисовать_инфопанели once per frame. Main thread only.
//
// Ownership: what the manager holds goes when it goes, in a fixed order, while the GL context and the font
// library are still there (see ~OZOМенеджер). The getters of the caches are handed to the panel and object caches
// as plain functions; once the manager is gone they answer null instead of reaching into it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ozo {

class Визуализатор;
class Камера;
class Место;
class Меш;
class Скелет;
class Текстура;
class ТекстураВПамяти;
class Объект;
class TTFШрифт;
class Инфопанель;
class ОбработчикСобытий;
class ИменаРесурсов;
class ЗагруженныеМеши;
class ЗагруженныеСкелеты;
class ЗагруженныеТекстуры;
class ЗагруженныеВПамятьТекстуры;
class ЗагруженныеTTFШрифты;
class ЗагруженныеИнфопанели;
class ЗагруженныеОбъекты;
struct ИсточникиИнфопанели;

class OZOМенеджер {
 public:
  // The game's per-frame step; its argument is the time since the previous frame in seconds.
  using ФункцияКадра = std::function<void(float)>;

  // ресурсы: the resource directories in order of precedence (a later one overrides an earlier one); they are
  // scanned at once. The renderer's constructor issues GL calls: the context must be current.
  explicit OZOМенеджер(const std::vector<std::string>& ресурсы);
  // Lets go of the panels on screen, the frame function, the event handler, the scene roots and the camera, the
  // caches (objects, panels, fonts, images in memory, textures, skeletons, meshes), the renderer and the name
  // table, in that order. Must run while the GL context and the font library exist.
  virtual ~OZOМенеджер();
  OZOМенеджер(const OZOМенеджер&) = delete;
  OZOМенеджер& operator=(const OZOМенеджер&) = delete;

  virtual bool нет_обработчика_событий() const;
  // Drains the event queue through the installed handler, installing a СтандартныйОбработчикСобытий first when
  // there is none. True: the frame loop must stop.
  virtual bool обработать_события();
  // Replaces the handler (null is allowed: the next frame installs the standard one) and sets the mouse capture
  // the handler asks for (захватывает_мышь), as захватить_мышь does.
  virtual void установить_обработчик_событий(std::shared_ptr<ОбработчикСобытий> обработчик);
  // захватить: hides the cursor, grabs the window and turns on relative mouse mode. Otherwise shows the cursor,
  // turns relative mode off, lets the window go and warps the mouse to the window's centre (центр_окна).
  virtual void захватить_мышь(bool захватить);
  virtual void установить_обработчик_кадра(ФункцияКадра функция);
  // Measures the time since the previous tick (whole microseconds) and hands it to the frame function in seconds.
  // The time is taken on every tick, with or without a frame function.
  virtual void выполнить_такт();

  // Each forwards to its cache: the shared instance, a copy (objects; meshes whose descriptor asks for it), or
  // null after the cache has logged why.
  virtual std::shared_ptr<Меш> получить_меш(const std::string& имя);
  virtual std::shared_ptr<Скелет> получить_скелет(const std::string& имя);
  virtual std::shared_ptr<Текстура> получить_текстуру(const std::string& имя);
  virtual std::shared_ptr<ТекстураВПамяти> получить_текстуру_в_памяти(const std::string& имя);
  virtual std::shared_ptr<Объект> получить_объект(const std::string& имя);
  // имя: the font file's base name, "_", the point size (LiberationSerif-Italic_40).
  virtual std::shared_ptr<TTFШрифт> получить_шрифт(const std::string& имя);
  virtual std::shared_ptr<Инфопанель> получить_инфопанель(const std::string& имя);

  // Puts the panel on screen under its name; a panel already shown under that name is taken off. Panels are
  // drawn in the order they were shown, so the latest one lies on top. A null panel is ignored.
  virtual void показать_инфопанель(const std::shared_ptr<Инфопанель>& панель);
  // Takes off whichever panel is shown under this panel's name.
  virtual void скрыть_инфопанель(const Инфопанель& панель);
  // A name that is not shown changes nothing.
  virtual void скрыть_инфопанель_по_имени(std::string_view имя);
  virtual void скрыть_все_инфопанели();
  // Draws the panels on screen in the order they were shown.
  virtual void нарисовать_инфопанели();

  // The panels on screen, in drawing order.
  const std::vector<std::shared_ptr<Инфопанель>>& получить_видимые_инфопанели() const {
    return видимые_инфопанели;
  }
  const std::shared_ptr<ОбработчикСобытий>& получить_обработчик_событий() const { return обработчик_событий; }
  // The texture and font getters the panel cache builds its panels with, for a text element made before (or
  // without) its panel. They answer null once the manager is gone.
  const ИсточникиИнфопанели& источники_инфопанели() const { return *источники_инфопанели_; }
  bool есть_обработчик_кадра() const { return static_cast<bool>(обработчик_кадра); }
  std::int64_t получить_время_прошлого_кадра() const { return время_прошлого_кадра; }

  // The resource-name table, shared by all caches; built first, goes last.
  std::unique_ptr<ИменаРесурсов> имена_ресурсов;
  std::unique_ptr<ЗагруженныеМеши> меши;
  std::unique_ptr<ЗагруженныеСкелеты> скелеты;
  std::unique_ptr<ЗагруженныеТекстуры> текстуры;
  std::unique_ptr<ЗагруженныеВПамятьТекстуры> текстуры_в_памяти;
  std::unique_ptr<ЗагруженныеTTFШрифты> шрифты;
  std::unique_ptr<ЗагруженныеИнфопанели> инфопанели;
  std::unique_ptr<ЗагруженныеОбъекты> объекты;
  // The renderer and its frame loop (a Визуализатор_gl; ozo/vis.h is enough to run the loop or set the
  // background colour).
  std::unique_ptr<Визуализатор> визуализатор;
  // "Начальное место": the root of the 3D scene, drawn in passes 1 and 2.
  std::shared_ptr<Место> начальное_место;
  // "Место фона": the background, drawn first with the rotation-only view.
  std::shared_ptr<Место> место_фона;
  // "Камера по-умолчанию"; its near and far planes feed the projection.
  std::shared_ptr<Камера> камера;
  // "Место камеры", carrying камера, at (0, 0, 5) with no rotation; not under начальное_место until the game
  // puts it somewhere.
  std::shared_ptr<Место> место_камеры;

 protected:
  // The monotonic clock in its own ticks; steady_clock.
  virtual std::int64_t прочитать_часы() const;

 private:
  std::shared_ptr<ОбработчикСобытий> обработчик_событий;
  ФункцияКадра обработчик_кадра;
  std::vector<std::shared_ptr<Инфопанель>> видимые_инфопанели;
  std::int64_t время_прошлого_кадра = 0;
  std::unique_ptr<ИсточникиИнфопанели> источники_инфопанели_;
  // Held only by the manager; the getters given to the caches check it before they touch the manager.
  std::shared_ptr<OZOМенеджер*> жив;
};

}  // namespace ozo

namespace ozo::ozo_manager {

// Where the mouse goes when a handler that does not capture it is installed: half the window size, each half
// truncated toward zero.
std::pair<int, int> центр_окна(std::int32_t ширина, std::int32_t высота);

}  // namespace ozo::ozo_manager
