/*
 * Implements the pieces the menu screens share: a button that moves between three looks as mouse
 * events arrive and reports a finished click, a base screen that shows and hides its manager panel
 * and binds or unbinds its input as it pauses, resumes and ends, a menu that turns SDL mouse
 * events into points on its panel, and an information screen that sets a close result on Space,
 * Return or the left button. Every handler binds with the screen's `this` as owner. Every handler
 * here returns false.
 */
#include "src/igrovoe_menu.h"

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>

#include <utility>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/element_infopaneli.h"
#include "ozo/infopanel.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/texture.h"
#include "ozo/zavisimost/okno_SDL2.h"
#include "src/nastroiki.h"
#include "src/sobytija.h"

namespace igrovoe_menu {

namespace {

using my_utils::journal::УровниЖурнала;

constexpr const char* ТЕГ = "игровое_меню";

void записать(const std::string& текст) {
  my_utils::journal::журналировать(ТЕГ, УровниЖурнала::Информация, [&] { return текст; });
}

// Null once the engine has stopped: a screen ended that late has nothing left to hide.
using nastroiki::менеджер;

// SDL counts y from the top of the window, the panels from the bottom.
ozo::Координаты2D<float> в_точку_панели(const ozo::Инфопанель& панель, std::int32_t x, std::int32_t y) {
  // Example: with a window 600 high, SDL y = 100 becomes 500 from the bottom before the panel
  // converts it to fractions.
  return панель.в_относительные_координаты(x, ozo::zavisimost::okno_SDL2::параметры_окна.высота - y);
}

}  // namespace

// ---- Кнопка ----

Кнопка::Кнопка(std::string подпись_, std::shared_ptr<ozo::ЭлементИнфопанели> элемент_, Текстуры текстуры_,
               Прямоугольники прямоугольники_, std::shared_ptr<ozo::ТекстураВПамяти> маска_, bool по_маске_)
    : элемент(std::move(элемент_)),
      подпись(std::move(подпись_)),
      по_маске(по_маске_),
      текстуры(std::move(текстуры_)),
      прямоугольники(прямоугольники_),
      маска(std::move(маска_)) {}

void Кнопка::показать(ВидКнопки новый) {
  // An unchanged look touches nothing, so the element is updated only when the look really
  // changes.
  if (новый == вид) return;
  const auto н = static_cast<std::size_t>(новый);
  const auto с = static_cast<std::size_t>(вид);
  // A missing picture leaves the element's own; only the rectangle moves.
  if (текстуры[н] && текстуры[н] != текстуры[с]) элемент->установить_текстуру(текстуры[н]);
  элемент->установить_координаты_текстуры_массивом(прямоугольники[н]);
  вид = новый;
}

bool Кнопка::обработать_мышь(std::uint32_t тип, ozo::Координаты2D<float> точка) {
  if (!элемент) return false;
  // The mask is used only when по_маске is set and a mask exists; otherwise the element's
  // rectangle decides.
  const bool попадание = по_маске && маска ? элемент->содержит_точку_по_маске(точка.x, точка.y, *маска)
                                           : элемент->содержит_точку(точка.x, точка.y);
  switch (тип) {
    case SDL_MOUSEMOTION:
      // Example: press on the button, drag off (нажата cleared), drag back (ПодКурсором, not
      // Нажатый), release: отпустить returns false, so no click.
      if (!попадание) {
        нажата = false;
        показать(ВидКнопки::Обычный);
      } else {
        показать(нажата ? ВидКнопки::Нажатый : ВидКнопки::ПодКурсором);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (попадание) {
        нажата = true;
        показать(ВидКнопки::Нажатый);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      // Only a button-up can return true.
      return отпустить(попадание);
    default:
      break;
  }
  return false;
}

bool Кнопка::отпустить(bool попадание) {
  // A release off the button keeps нажата: the next motion off it clears it.
  if (!попадание) return false;
  показать(ВидКнопки::ПодКурсором);
  // A release on the button whose press began elsewhere only restores the hover look.
  if (!нажата) return false;
  записать(my_utils::сформатировать("Сработала кнопка «%s»", подпись.c_str()));
  // Cleared so a later release without a new press does not fire again.
  нажата = false;
  return true;
}

// ---- БазовоеИгровоеМеню ----

БазовоеИгровоеМеню::БазовоеИгровоеМеню(bool единственная_) : единственная(единственная_) { подписаться(); }

БазовоеИгровоеМеню::~БазовоеИгровоеМеню() {
  if (активно) БазовоеИгровоеМеню::завершить();
}

void БазовоеИгровоеМеню::загрузить_инфопанель(const std::string& имя) {
  auto* м = менеджер();
  if (!м) return;
  // With единственная, every other shown panel is hidden before this one is shown.
  if (единственная) м->скрыть_все_инфопанели();
  инфопанель = м->получить_инфопанель(имя);
  // A missing panel leaves инфопанель null, and the menu's mouse handlers then ignore every event.
  if (!инфопанель) return;
  м->показать_инфопанель(инфопанель);
  записать(my_utils::journal::выровнять_строки("Инфопанель: " + инфопанель->toString()));
}

void БазовоеИгровоеМеню::приостановить() {
  // Pausing only hides the panel; the input bindings stay.
  if (инфопанель && менеджер()) менеджер()->скрыть_инфопанель(*инфопанель);
}

void БазовоеИгровоеМеню::завершить() {
  // Cleared first, so the destructors that test активно do not end the screen a second time.
  активно = false;
  if (инфопанель && менеджер()) менеджер()->скрыть_инфопанель(*инфопанель);
  отписаться();
}

void БазовоеИгровоеМеню::возобновить() {
  сбросить_результат();
  if (auto* м = менеджер()) {
    if (единственная) м->скрыть_все_инфопанели();
    if (инфопанель) м->показать_инфопанель(инфопанель);
  }
  подписаться();
}

// ---- ИгровоеМеню ----

ИгровоеМеню::ИгровоеМеню(bool единственная_) : БазовоеИгровоеМеню(true) {
  единственная = единственная_;
  // Needed here: the base constructor's call to подписаться ran while the object was still the
  // base class and reached its empty version.
  подписаться();
}

ИгровоеМеню::~ИгровоеМеню() {
  // Run while the object is still this class, so the virtual отписаться inside завершить reaches
  // this class's unbinding; the base destructor then finds активно false and skips.
  if (активно) ИгровоеМеню::завершить();
}

void ИгровоеМеню::подписаться() {
  auto* с = sobytija::события_игры.get();
  if (!с) return;
  с->установить_обработчик_владельца(
      SDL_MOUSEBUTTONUP, [this](SDL_Event e) { return обработать_кнопку_мыши(e); }, this);
  с->установить_обработчик_владельца(
      SDL_MOUSEBUTTONDOWN, [this](SDL_Event e) { return обработать_кнопку_мыши(e); }, this);
  с->установить_обработчик_владельца(
      SDL_MOUSEMOTION, [this](SDL_Event e) { return обработать_движение_мыши(e); }, this);
}

void ИгровоеМеню::отписаться() {
  auto* с = sobytija::события_игры.get();
  if (!с) return;
  с->удалить_обработчик_владельца(SDL_MOUSEBUTTONUP, this);
  с->удалить_обработчик_владельца(SDL_MOUSEBUTTONDOWN, this);
  с->удалить_обработчик_владельца(SDL_MOUSEMOTION, this);
}

bool ИгровоеМеню::обработать_кнопку_мыши(SDL_Event событие) {
  // Button down and up share this handler; the event type reaches the screen inside the event.
  if (!инфопанель || событие.button.button != SDL_BUTTON_LEFT) return false;
  при_кнопке_мыши(событие, в_точку_панели(*инфопанель, событие.button.x, событие.button.y));
  return false;
}

bool ИгровоеМеню::обработать_движение_мыши(SDL_Event событие) {
  if (!инфопанель) return false;
  при_движении_мыши(событие, в_точку_панели(*инфопанель, событие.motion.x, событие.motion.y));
  return false;
}

// ---- ПростаяИнформационнаяПанель ----

ПростаяИнформационнаяПанель::ПростаяИнформационнаяПанель(bool единственная_) : БазовоеИгровоеМеню(true) {
  единственная = единственная_;
  // As in ИгровоеМеню, the base constructor could not reach this class's bindings.
  подписаться();
}

ПростаяИнформационнаяПанель::~ПростаяИнформационнаяПанель() {
  if (активно) ПростаяИнформационнаяПанель::завершить();
}

void ПростаяИнформационнаяПанель::подписаться() {
  auto* с = sobytija::события_игры.get();
  if (!с) return;
  // The two keys are sub-handlers of SDL_KEYUP keyed by key; any release of Space or Return
  // closes.
  с->установить_подобработчик_владельца(
      SDL_KEYUP, SDLK_SPACE, [this](SDL_Event e) { return закрыть_по_клавише(e); }, this);
  с->установить_подобработчик_владельца(
      SDL_KEYUP, SDLK_RETURN, [this](SDL_Event e) { return закрыть_по_клавише(e); }, this);
  с->установить_обработчик_владельца(SDL_MOUSEBUTTONUP, [this](SDL_Event e) { return закрыть_по_мыши(e); }, this);
}

void ПростаяИнформационнаяПанель::отписаться() {
  auto* с = sobytija::события_игры.get();
  if (!с) return;
  с->удалить_обработчик_владельца(SDL_MOUSEBUTTONUP, this);
  с->удалить_подобработчик_владельца(SDL_KEYUP, SDLK_SPACE, this);
  с->удалить_подобработчик_владельца(SDL_KEYUP, SDLK_RETURN, this);
}

bool ПростаяИнформационнаяПанель::закрыть_по_клавише(SDL_Event) {
  записать("Сработала клавиша выхода");
  // Only the result is set here; hiding the panel and unbinding are left to завершить.
  результат = {sostojanie::КодСостояния::Закрыть, nullptr};
  return false;
}

bool ПростаяИнформационнаяПанель::закрыть_по_мыши(SDL_Event событие) {
  // Releases of other mouse buttons leave the screen open.
  if (событие.button.button != SDL_BUTTON_LEFT) return false;
  записать("Сработала кнопка мыши - выходим");
  результат = {sostojanie::КодСостояния::Закрыть, nullptr};
  return false;
}

}  // namespace igrovoe_menu
