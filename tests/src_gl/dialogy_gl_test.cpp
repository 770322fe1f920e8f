// The start screen, the level selection and the result panels on the real engine with the generated panels.
#ifdef КАТАЛОГ_ЗАПУСКА

#include "src/dialogy.h"

#include <gtest/gtest.h>

#include "ekrany_fikstura.h"
#include "my_utils/tekst.h"
#include "ozo/text_infopaneli.h"
#include "ozo/texture.h"
#include "src/nastroiki.h"
#include "src/pole.h"

namespace ekrany_test {
namespace {

using dialogy::ВыборУровней;
using dialogy::НачальнаяЗаставка;
using igrovoe_menu::ВидКнопки;
using my_utils::journal::УровниЖурнала;
using sostojanie::КодСостояния;

using ДиалогиТест = ЭкраныТест;

TEST_F(ДиалогиТест, ЗаставкаПоказываетПанельИКнопки) {
  // Adding a screen puts it on the stack at once and shows its panel.
  переключатель->добавить(std::make_shared<НачальнаяЗаставка>());
  auto* з = верхнее<НачальнаяЗаставка>();
  ASSERT_NE(з, nullptr);
  EXPECT_TRUE(журнал.есть("диалоги", "Состояние НачальнаяЗаставка"));
  EXPECT_EQ(журнал.начинающихся("игровое_меню", "Инфопанель: начальная_заставка"), 1u);
  EXPECT_EQ(видимые_панели(), (std::vector<std::string>{"начальная_заставка"}));
  ASSERT_TRUE(з->кнопка_игра.получить_элемент());
  ASSERT_TRUE(з->кнопка_выход.получить_элемент());
  // The first texture is the buttons' atlas.
  EXPECT_EQ(з->кнопка_игра.получить_текстуры()[0], м().получить_текстуру("начальная_заставка_кнопки"));

  // Hovering shows the middle band of the left half.
  const auto [x, y] = центр(*з->кнопка_игра.получить_элемент());
  // false means the frame loop goes on.
  EXPECT_FALSE(разобрать({мышь(SDL_MOUSEMOTION, x, y)}));
  EXPECT_EQ(з->кнопка_игра.получить_вид(), ВидКнопки::ПодКурсором);
  EXPECT_EQ(з->кнопка_игра.получить_элемент()->координаты_текстуры(),
            (std::array<float, 4>{0.0f, 0.29296875f, 0.5f, 0.5859375f}));
  EXPECT_EQ(з->кнопка_выход.получить_вид(), ВидКнопки::Обычный);
}

TEST_F(ДиалогиТест, ИграОткрываетВыборУровнейИСнимаетСвоиПривязки) {
  struct Случай {
    const char* имя;
    bool мышью;
  };
  for (const Случай с : {Случай{"кнопка Игра", true}, Случай{"Enter", false}}) {
    SCOPED_TRACE(с.имя);
    // Each case starts with a fresh switcher, so the previous case's bindings are gone.
    заново();
    переключатель->добавить(std::make_shared<НачальнаяЗаставка>());
    журнал.очистить();
    auto* з = верхнее<НачальнаяЗаставка>();
    // The mouse click and Return each log only their own message, as the next two checks show.
    EXPECT_FALSE(с.мышью ? щёлкнуть(*з->кнопка_игра.получить_элемент()) : разобрать({клавиша(SDLK_RETURN)}));
    EXPECT_EQ(журнал.сколько("диалоги", "Сработала клавиша Enter"), с.мышью ? 0u : 1u);
    EXPECT_EQ(журнал.сколько("игровое_меню", "Сработала кнопка «Игра»"), с.мышью ? 1u : 0u);
    // The request is recorded at once, but the stack changes only on the switcher's step.
    ASSERT_EQ(з->результат.код, КодСостояния::Открыть);
    переключатель->шаг(0.01f);
    // The start screen stays beneath the selection, yet its panel is hidden.
    ASSERT_EQ(стек().size(), 2u);
    ASSERT_NE(верхнее<ВыборУровней>(), nullptr);
    EXPECT_EQ(видимые_панели(), (std::vector<std::string>{"выбор_уровней"}));
    // Return belongs to the start screen only.
    журнал.очистить();
    // Return is now unbound, so the selection stays on Продолжить.
    разобрать({клавиша(SDLK_RETURN)});
    EXPECT_FALSE(журнал.есть("Сработала клавиша Enter"));
    EXPECT_EQ(верхнее<ВыборУровней>()->результат.код, КодСостояния::Продолжить);
  }
}

TEST_F(ДиалогиТест, EnterЦифровойКлавиатурыНеОткрывает) {
  переключатель->добавить(std::make_shared<НачальнаяЗаставка>());
  // Only a key-up of SDLK_RETURN opens the selection. The keypad Enter and a Return key-down are
  // both ignored.
  разобрать({клавиша(SDLK_KP_ENTER), клавиша(SDLK_RETURN, SDL_KEYDOWN)});
  EXPECT_EQ(верхнее<НачальнаяЗаставка>()->результат.код, КодСостояния::Продолжить);
}

// "Выход": the stack empties at the step, and the next event pump ends the loop.
TEST_F(ДиалогиТест, ВыходЗакрываетПоследнийЭкран) {
  переключатель->добавить(std::make_shared<НачальнаяЗаставка>());
  // The click only records the request; the screen is removed at the step.
  EXPECT_FALSE(щёлкнуть(*верхнее<НачальнаяЗаставка>()->кнопка_выход.получить_элемент()));
  переключатель->шаг(0.01f);
  EXPECT_TRUE(стек().empty());
  EXPECT_TRUE(видимые_панели().empty());
  // With the stack empty, even an empty pump returns true.
  EXPECT_TRUE(разобрать({}));
}

// Escape on the selection returns to the start screen, whose panel and Return come back.
TEST_F(ДиалогиТест, EscapeВозвращаетКЗаставке) {
  переключатель->добавить(std::make_shared<НачальнаяЗаставка>());
  разобрать({клавиша(SDLK_RETURN)});
  переключатель->шаг(0.01f);
  ASSERT_EQ(стек().size(), 2u);
  // Escape pops the selection inside the event pump, with no step. The pump returns false because
  // the start screen remains.
  EXPECT_FALSE(разобрать({клавиша(SDLK_ESCAPE)}));
  ASSERT_EQ(стек().size(), 1u);
  EXPECT_EQ(видимые_панели(), (std::vector<std::string>{"начальная_заставка"}));
  // After it resumes, the start screen no longer holds the Открыть request that took it away.
  EXPECT_EQ(верхнее<НачальнаяЗаставка>()->результат.код, КодСостояния::Продолжить);
  журнал.очистить();
  разобрать({клавиша(SDLK_RETURN)});
  EXPECT_TRUE(журнал.есть("диалоги", "Сработала клавиша Enter"));
  // Escape on the last screen ends the loop in the same frame.
  EXPECT_TRUE(разобрать({клавиша(SDLK_ESCAPE)}));
  EXPECT_TRUE(стек().empty());
}

TEST_F(ДиалогиТест, ВыборУровнейДелаетДвенадцатьКнопокСМасками) {
  переключатель->добавить(std::make_shared<ВыборУровней>());
  auto* в = верхнее<ВыборУровней>();
  EXPECT_TRUE(журнал.есть("диалоги", "Состояние ВыборУровней"));
  ASSERT_EQ(в->кнопки.size(), 12u);
  EXPECT_EQ(в->номера, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  for (std::size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const auto& к = в->кнопки[i];
    // Levels 1..8 use atlas 1; levels 9..12 use atlas 2.
    const std::string атлас = i < 8 ? "выбор_уровней_кнопки1" : "выбор_уровней_кнопки2";
    EXPECT_EQ(к.получить_подпись(), my_utils::сформатировать("кнопка_поле%03zu", i + 1));
    EXPECT_EQ(к.получить_текстуры()[0], м().получить_текстуру(атлас));
    // The mask is the in-memory copy of the same atlas, and mask checking is on.
    EXPECT_EQ(к.получить_маску(), м().получить_текстуру_в_памяти(атлас));
    EXPECT_TRUE(к.проверка_по_маске());
    EXPECT_EQ(к.получить_прямоугольники(), dialogy::клетки_кнопки_уровня(static_cast<std::int32_t>(i + 1)).прямоугольники);
  }
  // Pressing level 12 shows cell 11 of atlas 2.
  const auto [x, y] = центр(*в->кнопки[11].получить_элемент());
  // Motion and press without a release leave the button in its pressed view.
  разобрать({мышь(SDL_MOUSEMOTION, x, y), мышь(SDL_MOUSEBUTTONDOWN, x, y)});
  EXPECT_EQ(в->кнопки[11].получить_вид(), ВидКнопки::Нажатый);
  EXPECT_EQ(в->кнопки[11].получить_элемент()->координаты_текстуры(), dialogy::клетки_кнопки_уровня(12).прямоугольники[2]);
}

// A level whose file is missing or malformed is an error in the log, not the end of the game: the selection stays
// and answers.
TEST_F(ДиалогиТест, УровеньСОшибкойОставляетВыбор) {
  nastroiki::сбросить();
  // Levels are read from the test's temporary folder. There, поле01.txt is malformed and
  // поле02.txt does not exist.
  nastroiki::настройки.строки.at("данные") = папка.строка() + "/";
  папка.записать("поле01.txt", "количество_путей = два\n");
  // What the reader itself says about each file.
  std::vector<std::string> ждём;
  // The expected messages come from the reader itself, with the log's "поле: " prefix, so the test
  // does not repeat the reader's wording.
  for (int n : {1, 2}) {
    try {
      pole::прочитать_поле(n);
    } catch (const std::exception& e) {
      ждём.push_back(std::string("поле: ") + e.what());
    }
  }
  ASSERT_EQ(ждём.size(), 2u);
  EXPECT_NE(ждём[1].find("поле02.txt"), std::string::npos) << ждём[1];

  переключатель->добавить(std::make_shared<ВыборУровней>());
  auto* в = верхнее<ВыборУровней>();
  EXPECT_FALSE(щёлкнуть(*в->кнопки[0].получить_элемент()));
  EXPECT_TRUE(журнал.есть("диалоги", "Выбран уровень 1"));
  // A failed load leaves the code at Продолжить, so the step switches nothing.
  EXPECT_EQ(в->результат.код, КодСостояния::Продолжить);
  переключатель->шаг(0.01f);
  EXPECT_EQ(стек().size(), 1u);
  // Still bound: another level can be tried at once.
  EXPECT_FALSE(щёлкнуть(*в->кнопки[1].получить_элемент()));
  EXPECT_TRUE(журнал.есть("диалоги", "Выбран уровень 2"));
  // Exactly the two reader errors are logged, in the order the levels were chosen.
  EXPECT_EQ(журнал.ошибки(), ждём);
  EXPECT_EQ(в->результат.код, КодСостояния::Продолжить);
  // Settings are restored so later tests read the real data path.
  nastroiki::сбросить();
}

TEST_F(ДиалогиТест, ПобедаПишетОчкиИЗаменяетПрежниеОчки) {
  переключатель->добавить(std::make_shared<dialogy::Победа>(0));
  EXPECT_TRUE(журнал.есть("диалоги", "Состояние Победа"));
  EXPECT_EQ(видимые_панели(), (std::vector<std::string>{"победа"}));
  const auto панель = м().получить_инфопанель("победа");
  const auto первые = std::dynamic_pointer_cast<ozo::ТекстовыйЭлементИнфопанели>(панель->найти_элемент("очки"));
  ASSERT_TRUE(первые);
  EXPECT_TRUE(первые->текстура_текста());
  // The score text spans 0.2..0.8 of the panel's width.
  EXPECT_EQ(первые->отн_x(), 0.2f);
  EXPECT_EQ(первые->отн_ш(), 0.6f);
  EXPECT_TRUE(журнал.ошибки().empty()) << журнал.ошибки()[0];

  // Space closes the panel, and the step empties the stack.
  EXPECT_FALSE(разобрать({клавиша(SDLK_SPACE)}));
  переключатель->шаг(0.01f);
  EXPECT_TRUE(стек().empty());
  переключатель->добавить(std::make_shared<dialogy::Победа>(1250));
  const auto вторые = панель->найти_элемент("очки");
  // The second victory replaces the "очки" element rather than adding a second one beside the
  // first.
  EXPECT_NE(вторые, первые);
  std::size_t очков = 0;
  for (const auto& э : панель->контейнер()->элементы()) очков += э->получить_имя() == "очки";
  EXPECT_EQ(очков, 1u);
}

TEST_F(ДиалогиТест, КонецИгрыЗакрываетсяКлавишейИЛевойКнопкой) {
  // Both closing events are tried, each on a fresh switcher.
  for (const SDL_Event закрыть : {клавиша(SDLK_RETURN), мышь(SDL_MOUSEBUTTONUP, 10, 10)}) {
    заново();
    переключатель->добавить(std::make_shared<dialogy::КонецИгры>());
    EXPECT_EQ(видимые_панели(), (std::vector<std::string>{"конец_игры"}));
    // A right-button release leaves the panel open.
    разобрать({мышь(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT)});
    EXPECT_EQ(верхнее<dialogy::КонецИгры>()->результат.код, КодСостояния::Продолжить);
    разобрать({закрыть});
    // The screen is still on top: closing takes effect only at a step.
    EXPECT_EQ(верхнее<dialogy::КонецИгры>()->результат.код, КодСостояния::Закрыть);
  }
  // Once for each case.
  EXPECT_EQ(журнал.сколько("диалоги", "Состояние КонецИгры"), 2u);
}

// A screen coming back to the top hides whatever else is on screen, the in-game display included.
TEST_F(ДиалогиТест, ВозобновлениеСкрываетЧужиеПанели) {
  переключатель->добавить(std::make_shared<НачальнаяЗаставка>());
  переключатель->добавить(std::make_shared<dialogy::КонецИгры>());
  // The statistics panel is shown by hand to stand for the in-game display.
  м().показать_инфопанель(м().получить_инфопанель("статистика"));
  // Escape pops the game-over screen. The start screen comes back on top and hides every other
  // panel.
  разобрать({клавиша(SDLK_ESCAPE)});
  EXPECT_EQ(видимые_панели(), (std::vector<std::string>{"начальная_заставка"}));
}

}  // namespace
}  // namespace ekrany_test

#endif  // КАТАЛОГ_ЗАПУСКА
