/*
 * The menu states around a level: the start screen, level selection, game over and victory. Each
 * constructor loads its info panel first and then builds its buttons from that panel's elements
 * and from texture atlases, so a missing element gives a button with no element on the start
 * screen and no button at all in level selection. Input arrives through the subscriptions made by
 * подписаться; an action unsubscribes and sets результат, which names the next state to open or
 * asks to close. A level that throws while being built leaves the selection screen open and
 * subscribed again.
 */
#include "src/dialogy.h"

#include <SDL2/SDL_keycode.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/element_infopaneli.h"
#include "ozo/infopanel.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/text_infopaneli.h"
#include "ozo/texture.h"
#include "src/pole.h"
#include "src/sobytija.h"

namespace dialogy {

namespace {

using igrovoe_menu::Кнопка;
using my_utils::сформатировать;
using my_utils::journal::УровниЖурнала;

constexpr const char* ТЕГ = "диалоги";

void записать(const std::string& текст) {
  // Every state change and key press in this file is logged at information level under the
  // "диалоги" tag.
  my_utils::journal::журналировать(ТЕГ, УровниЖурнала::Информация, [&] { return текст; });
}

// Another file's thread_locals are reached through these calls: GCC 12 under UBSan reports such an access as a null
// pointer when the linker has relaxed it (the check reads flags the relaxed code no longer sets), and a call that
// is neither inlined nor checked keeps the check away from it.
[[gnu::noinline, gnu::no_sanitize("null")]] ozo::OZOМенеджер* менеджер() { return ozo::nastroyki_ozo::менеджер.get(); }
[[gnu::noinline, gnu::no_sanitize("null")]] sobytija::СобытияИгры* события() { return sobytija::события_игры.get(); }

std::shared_ptr<ozo::Текстура> текстура(const std::string& имя) {
  // Null without the engine manager, so the menus can be built without a window.
  return менеджер() ? менеджер()->получить_текстуру(имя) : nullptr;
}

// The element имя inside the panel's group element; null when any of the three is missing.
std::shared_ptr<ozo::ЭлементИнфопанели> элемент_в_группе(const std::shared_ptr<ozo::Инфопанель>& панель,
                                                        const char* группа, const std::string& имя) {
  if (!панель) return nullptr;
  const auto г = панель->найти_элемент(группа);
  return г ? г->найти_элемент(имя) : nullptr;
}

// The start atlas: "Игра" on the left half, "Выход" on the right, one band of 300/1024 per look.
Кнопка::Прямоугольники прямоугольники_заставки(float u0, float u1) {
  // The three looks are stacked vertically in bands of 300/1024: v runs 0–300, 300–600 and 600–900
  // out of 1024.
  return {{{u0, 0.0f, u1, 0.29296875f}, {u0, 0.29296875f, u1, 0.5859375f}, {u0, 0.5859375f, u1, 0.87890625f}}};
}

Кнопка кнопка_заставки(const std::shared_ptr<ozo::Инфопанель>& панель, const char* подпись, const char* элемент,
                       float u0, float u1) {
  const auto т = текстура("начальная_заставка_кнопки");
  // All three looks share the one atlas texture and differ only in their rectangles; the element
  // is null when the panel or its group lacks it.
  return Кнопка(подпись, элемент_в_группе(панель, "начальная заставка", элемент), {т, т, т},
                прямоугольники_заставки(u0, u1), nullptr, false);
}

// Building a level may throw; открыть_уровень catches that.
std::shared_ptr<sostojanie::Состояние> построить_поле(std::int32_t номер) { return std::make_shared<pole::Поле>(номер); }

}  // namespace

// ---- НачальнаяЗаставка ----

НачальнаяЗаставка::НачальнаяЗаставка()
    : ИгровоеМеню(true) {
  записать("Состояние НачальнаяЗаставка");
  // The panel must be loaded before the buttons, which look up their elements in it.
  загрузить_инфопанель("начальная_заставка");
  кнопка_игра = кнопка_заставки(инфопанель, "Игра", "начальная_заставка.кнопка_игра", 0.0f, 0.5f);
  кнопка_выход = кнопка_заставки(инфопанель, "Выход", "начальная_заставка.кнопка_выход", 0.5f, 1.0f);
  подписаться();
}

НачальнаяЗаставка::~НачальнаяЗаставка() {
  // Called only while the state is still active, so a menu that already finished is not finished
  // twice.
  if (активно) НачальнаяЗаставка::завершить();
}

void НачальнаяЗаставка::подписаться() {
  ИгровоеМеню::подписаться();
  if (auto* с = события()) {
    // The sub-handler is registered under this, which lets отписаться remove exactly this menu's
    // Enter handler.
    с->установить_подобработчик(SDL_KEYUP, SDLK_RETURN, [this](SDL_Event e) { return сработала_enter(e); }, this);
  }
}

void НачальнаяЗаставка::отписаться() {
  ИгровоеМеню::отписаться();
  if (auto* с = события()) с->удалить_подобработчик(SDL_KEYUP, SDLK_RETURN, this);
}

void НачальнаяЗаставка::при_кнопке_мыши(SDL_Event событие, ozo::Координаты2D<float> точка) {
  if (кнопка_игра.обработать_мышь(событие.type, точка)) начать_игру();
  // Closing is requested with no next state.
  if (кнопка_выход.обработать_мышь(событие.type, точка)) результат = {sostojanie::КодСостояния::Закрыть, nullptr};
}

void НачальнаяЗаставка::при_движении_мыши(SDL_Event событие, ozo::Координаты2D<float> точка) {
  // Both buttons see every motion event, so each can update its own look.
  кнопка_игра.обработать_мышь(событие.type, точка);
  кнопка_выход.обработать_мышь(событие.type, точка);
}

void НачальнаяЗаставка::начать_игру() {
  // Input is dropped before the next state is handed over, so the start screen no longer reacts to
  // it.
  отписаться();
  результат = {sostojanie::КодСостояния::Открыть, std::make_shared<ВыборУровней>()};
}

bool НачальнаяЗаставка::сработала_enter(SDL_Event) {
  записать("Сработала клавиша Enter");
  начать_игру();
  return false;
}

// ---- ВыборУровней ----

КлеткиКнопкиУровня клетки_кнопки_уровня(std::int32_t n) {
  // Each cell is 200 of the atlas's 1024 pixels, five to a row: eight levels of three looks use
  // cells 0..23 of the 5 × 5 grid.
  constexpr double СТОРОНА = 200.0 / 1024.0;
  constexpr std::int32_t В_РЯДУ = 5;
  const std::int32_t i = n - 1;
  КлеткиКнопкиУровня итог;
  // Level n (from 1) uses atlas (n - 1) / 8 + 1 and slot (n - 1) % 8 in it: level 8 is atlas 1,
  // slot 7; level 9 starts atlas 2 at slot 0.
  итог.атлас = i / 8 + 1;
  const std::int32_t k = i % 8;
  for (std::size_t вид = 0; вид < 3; ++вид) {
    const std::int32_t c = 3 * k + static_cast<std::int32_t>(вид);
    const std::int32_t столбец = c % В_РЯДУ;
    // Level 8: cells 21, 22, 23, i.e. row 4, columns 1 to 3; cell 21 covers u 200/1024..400/1024
    // and v 800/1024..1000/1024.
    const std::int32_t ряд = c / В_РЯДУ;
    итог.клетки[вид] = c;
    итог.прямоугольники[вид] = {static_cast<float>(столбец * СТОРОНА), static_cast<float>(ряд * СТОРОНА),
                                static_cast<float>((столбец + 1) * СТОРОНА), static_cast<float>((ряд + 1) * СТОРОНА)};
  }
  return итог;
}

ВыборУровней::ВыборУровней() : ИгровоеМеню(true) {
  записать("Состояние ВыборУровней");
  загрузить_инфопанель("выбор_уровней");
  // Twelve levels, so atlases 1 and 2 are used.
  for (std::int32_t n = 1; n <= 12; ++n) {
    const КлеткиКнопкиУровня клетки = клетки_кнопки_уровня(n);
    const std::string атлас = сформатировать("выбор_уровней_кнопки%d", клетки.атлас);
    auto элемент = элемент_в_группе(инфопанель, "выбор уровня", сформатировать("выбор_уровня.кнопка_поле%03d", n));
    // A level without a panel element gets no button; pushing its number only together with its
    // button keeps номера[i] matching кнопки[i].
    if (!элемент) continue;
    const auto т = текстура(атлас);
    // The in-memory copy of the same atlas, null without the manager.
    auto маска = менеджер() ? менеджер()->получить_текстуру_в_памяти(атлас) : nullptr;
    кнопки.emplace_back(сформатировать("кнопка_поле%03d", n), std::move(элемент), Кнопка::Текстуры{т, т, т},
                        клетки.прямоугольники, std::move(маска), true);
    номера.push_back(n);
  }
  подписаться();
}

void ВыборУровней::при_движении_мыши(SDL_Event событие, ozo::Координаты2D<float> точка) {
  for (auto& к : кнопки) к.обработать_мышь(событие.type, точка);
}

void ВыборУровней::при_кнопке_мыши(SDL_Event событие, ozo::Координаты2D<float> точка) {
  for (std::size_t i = 0; i < кнопки.size(); ++i) {
    // Only buttons whose обработать_мышь reports true open their level.
    if (!кнопки[i].обработать_мышь(событие.type, точка)) continue;
    записать(сформатировать("Выбран уровень %d", номера[i]));
    открыть_уровень(номера[i]);
  }
}

void ВыборУровней::открыть_уровень(std::int32_t номер) {
  // Unsubscribed before the level is built, so input arriving meanwhile is not handled by the
  // selection.
  отписаться();
  try {
    результат = {sostojanie::КодСостояния::Открыть, построить_поле(номер)};
  } catch (const std::exception& ошибка) {
    // A level that cannot be read or built must not end the game: the selection stays, with its input.
    const std::string текст = ошибка.what();
    my_utils::journal::журналировать("поле", УровниЖурнала::Ошибка, [&] { return текст; });
    подписаться();
  }
}

// ---- КонецИгры, Победа ----

КонецИгры::КонецИгры() : ПростаяИнформационнаяПанель(true) {
  записать("Состояние КонецИгры");
  загрузить_инфопанель("конец_игры");
}

Победа::Победа(std::int32_t очки) : ПростаяИнформационнаяПанель(true) {
  записать("Состояние Победа");
  загрузить_инфопанель("победа");
  // A text element named "очки" with the numbers 0.2, 0.2, 0.6 and 0.13 passed as its geometry.
  auto текст = std::make_shared<ozo::ТекстовыйЭлементИнфопанели>("очки", false, 0.2f, 0.2f, 0.6f, 0.13f);
  ozo::ИсточникиИнфопанели источники;
  if (инфопанель) {
    // Sources come from the panel's manager when the panel loaded, otherwise from the engine
    // manager; with neither the text is set with empty sources.
    источники = инфопанель->менеджер();
  } else if (auto* м = менеджер()) {
    источники = м->источники_инфопанели();
  }
  текст->установить_текст(источники, сформатировать("набрано %d очков", очки), "LiberationSerif-Italic_40",
                          {0.8f, 0.0f, 0.4f});
  // The text is rendered even without a panel but only shown when there is one.
  if (инфопанель) инфопанель->добавить_элемент(текст);
}

}  // namespace dialogy
