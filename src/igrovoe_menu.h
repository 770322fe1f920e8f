#pragma once
// What the menu screens share: a screen that shows one HUD panel and binds its input, a menu that turns SDL mouse
// events into points on its panel, an information screen that Space, Return or the left mouse button closes, and
// the clickable HUD button with three looks. Panels and images come from the engine manager. Main thread only.
//
// Bindings hold the screen's `this`: every screen unbinds in завершить, and a screen still active when it is
// destroyed ends itself in its destructor. A screen binds as the owner of its slots and unbinds only those it still
// holds: one that goes late (a field built and dropped in the frame its selection was closed) leaves the bindings
// of the screen that took the slots over.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <SDL2/SDL_events.h>

#include "ozo/types.h"
#include "src/sostojanie.h"

namespace ozo {
class Инфопанель;
class ЭлементИнфопанели;
class Текстура;
class ТекстураВПамяти;
}  // namespace ozo

namespace igrovoe_menu {

// An index into a button's per-look lists.
enum class ВидКнопки : std::int32_t {
  Обычный = 0,
  ПодКурсором = 1,
  Нажатый = 2,
};

class Кнопка {
 public:
  using Текстуры = std::array<std::shared_ptr<ozo::Текстура>, 3>;
  // Texture rectangles per look, each (u0, v0, u1, v1).
  using Прямоугольники = std::array<std::array<float, 4>, 3>;

  // Without an element: ignores every event.
  Кнопка() = default;
  // Stores its arguments only: the element keeps the picture its panel gave it until the look first changes.
  Кнопка(std::string подпись, std::shared_ptr<ozo::ЭлементИнфопанели> элемент, Текстуры текстуры,
         Прямоугольники прямоугольники, std::shared_ptr<ozo::ТекстураВПамяти> маска, bool по_маске);
  virtual ~Кнопка() = default;

  // тип: the SDL event type (motion, button down, button up); точка: fractions of the panel. True exactly when
  // the event completes a click: a press and a release on the button with no motion off it in between.
  virtual bool обработать_мышь(std::uint32_t тип, ozo::Координаты2D<float> точка);
  // The button-up case.
  bool отпустить(bool попадание);

  const std::string& получить_подпись() const { return подпись; }
  ВидКнопки получить_вид() const { return вид; }
  bool нажата_ли() const { return нажата; }
  const std::shared_ptr<ozo::ЭлементИнфопанели>& получить_элемент() const { return элемент; }
  const Прямоугольники& получить_прямоугольники() const { return прямоугольники; }
  const Текстуры& получить_текстуры() const { return текстуры; }
  const std::shared_ptr<ozo::ТекстураВПамяти>& получить_маску() const { return маска; }
  bool проверка_по_маске() const { return по_маске; }

 private:
  void показать(ВидКнопки новый);

  // Null: the button does nothing.
  std::shared_ptr<ozo::ЭлементИнфопанели> элемент;
  std::string подпись;
  bool нажата = false;
  bool по_маске = false;
  ВидКнопки вид = ВидКнопки::Обычный;
  Текстуры текстуры;
  Прямоугольники прямоугольники{};
  std::shared_ptr<ozo::ТекстураВПамяти> маска;
};

class БазовоеИгровоеМеню : public sostojanie::Состояние {
 public:
  explicit БазовоеИгровоеМеню(bool единственная = true);
  ~БазовоеИгровоеМеню() override;

  // Hides the panel.
  void приостановить() override;
  // Inactive, panel hidden, input unbound.
  void завершить() override;
  // Result reset, the other panels hidden (when единственная), the own panel shown, input bound again.
  void возобновить() override;

  // Shows the manager's cached panel of that name; a missing one leaves инфопанель null.
  virtual void загрузить_инфопанель(const std::string& имя);
  // Binding replaces what the same event type (or type and key) had, so binding twice is harmless.
  virtual void подписаться() {}
  virtual void отписаться() {}

  std::shared_ptr<ozo::Инфопанель> инфопанель;
  // True: showing this screen's panel first hides every other panel shown.
  bool единственная = true;
};

class ИгровоеМеню : public БазовоеИгровоеМеню {
 public:
  explicit ИгровоеМеню(bool единственная = true);
  ~ИгровоеМеню() override;

  // Mouse button up and down, mouse motion.
  void подписаться() override;
  void отписаться() override;
  // Left button only; the pointer in panel fractions (SDL counts y from the top, the panel from the bottom).
  virtual bool обработать_кнопку_мыши(SDL_Event событие);
  virtual bool обработать_движение_мыши(SDL_Event событие);
  // What the screens override.
  virtual void при_кнопке_мыши(SDL_Event, ozo::Координаты2D<float>) {}
  virtual void при_движении_мыши(SDL_Event, ozo::Координаты2D<float>) {}
};

class ПростаяИнформационнаяПанель : public БазовоеИгровоеМеню {
 public:
  explicit ПростаяИнформационнаяПанель(bool единственная = true);
  ~ПростаяИнформационнаяПанель() override;

  // Release of Space or Return, release of a mouse button.
  void подписаться() override;
  void отписаться() override;
  virtual bool закрыть_по_клавише(SDL_Event событие);
  // Left button only.
  virtual bool закрыть_по_мыши(SDL_Event событие);
};

}  // namespace igrovoe_menu
