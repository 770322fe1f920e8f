/*
 * Tests the menu button's look and click rules, and how menus route mouse and key events, using
 * textures that do nothing and no engine. A Кнопка moves between Обычный, ПодКурсором and Нажатый
 * on mouse events given in panel coordinates. It writes each look's rectangle and picture into its
 * ЭлементИнфопанели, and reports a click only when press and release both land on it without the
 * pointer leaving in between. Menus bind handlers in sobytija::события_игры while they are alive
 * and active. The fixture creates that handler, sets the window to 800 × 600 for pointer
 * conversion and dispatches events through the handler table as the engine does.
 */
#include "src/igrovoe_menu.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>

#include <memory>
#include <string>
#include <vector>

#include "ozo/element_infopaneli.h"
#include "ozo/infopanel.h"
#include "ozo/texture.h"
#include "ozo/zavisimost/okno_SDL2.h"
#include "src/igra.h"
#include "src/sobytija.h"
#include "tests/obshchee/pomoshniki.h"
#include "tests/obshchee/sobytija_sdl.h"

namespace {

using igrovoe_menu::ВидКнопки;
using igrovoe_menu::Кнопка;
using sostojanie::КодСостояния;

// A picture that never touches GL: only its identity matters to the button.
struct ПробнаяТекстура : ozo::Текстура {
  // Both overrides are empty, so binding or loading this texture makes no GL call.
  void привязать() override {}
  void загрузить(const std::string&) override {}
};

// ВНУТРИ falls inside the element's 0.25–0.75 square on both axes; СНАРУЖИ has x 0.9, outside it.
const ozo::Координаты2D<float> ВНУТРИ{0.5f, 0.5f};
const ozo::Координаты2D<float> СНАРУЖИ{0.9f, 0.1f};

struct КнопкаТест : ::testing::Test {
  КнопкаТест() {
    // The starting rectangle 0.7–0.8 matches none of ПРЯМОУГОЛЬНИКИ, so a test can tell whether
    // the button has written to the element yet.
    элемент->установить_координаты_текстуры(0.7f, 0.7f, 0.8f, 0.8f);
    элемент->установить_текстуру(обычная);
  }
  Кнопка кнопка(bool по_маске = false) {
    // One picture per look, in the rectangles' order: the first two share обычная and the third,
    // the pressed look, is нажатая.
    return Кнопка("Игра", элемент, {обычная, обычная, нажатая}, ПРЯМОУГОЛЬНИКИ, nullptr, по_маске);
  }

  // Indexed by the look's numeric value; index 2 is the pressed look's rectangle.
  static constexpr Кнопка::Прямоугольники ПРЯМОУГОЛЬНИКИ{
      {{0.0f, 0.0f, 0.5f, 0.25f}, {0.0f, 0.25f, 0.5f, 0.5f}, {0.0f, 0.5f, 0.5f, 0.75f}}};
  obshchee::ПерехватЖурнала журнал;
  // Covers 0.25 .. 0.75 of its parent both ways.
  std::shared_ptr<ozo::ЭлементИнфопанели> элемент =
      std::make_shared<ozo::ЭлементИнфопанели>("кнопка", false, 0.25f, 0.25f, 0.5f, 0.5f);
  std::shared_ptr<ozo::Текстура> обычная = std::make_shared<ПробнаяТекстура>();
  std::shared_ptr<ozo::Текстура> нажатая = std::make_shared<ПробнаяТекстура>();
};

struct Шаг {
  std::uint32_t тип;
  ozo::Координаты2D<float> точка;
  ВидКнопки вид_после;
};

struct Сценарий {
  const char* имя;
  std::vector<Шаг> шаги;
  int щелчков;
};

TEST_F(КнопкаТест, ЩелчокТолькоНажатиемИОтпусканиемНаКнопкеБезУходаСНеё) {
  // Leaving the button while pressed cancels the click even if the release comes back over it; a
  // release outside leaves it Нажатый until the pointer moves.
  const std::vector<Сценарий> сценарии = {
      {"нажать, увести, вернуть, отпустить",
       {{SDL_MOUSEBUTTONDOWN, ВНУТРИ, ВидКнопки::Нажатый},
        {SDL_MOUSEMOTION, СНАРУЖИ, ВидКнопки::Обычный},
        {SDL_MOUSEMOTION, ВНУТРИ, ВидКнопки::ПодКурсором},
        {SDL_MOUSEBUTTONUP, ВНУТРИ, ВидКнопки::ПодКурсором}},
       0},
      {"нажать и отпустить",
       {{SDL_MOUSEBUTTONDOWN, ВНУТРИ, ВидКнопки::Нажатый}, {SDL_MOUSEBUTTONUP, ВНУТРИ, ВидКнопки::ПодКурсором}},
       1},
      {"нажать мимо, навести, отпустить",
       {{SDL_MOUSEBUTTONDOWN, СНАРУЖИ, ВидКнопки::Обычный},
        {SDL_MOUSEMOTION, ВНУТРИ, ВидКнопки::ПодКурсором},
        {SDL_MOUSEBUTTONUP, ВНУТРИ, ВидКнопки::ПодКурсором}},
       0},
      {"нажать, отпустить мимо, увести",
       {{SDL_MOUSEBUTTONDOWN, ВНУТРИ, ВидКнопки::Нажатый},
        {SDL_MOUSEBUTTONUP, СНАРУЖИ, ВидКнопки::Нажатый},
        {SDL_MOUSEMOTION, СНАРУЖИ, ВидКнопки::Обычный},
        {SDL_MOUSEMOTION, ВНУТРИ, ВидКнопки::ПодКурсором},
        {SDL_MOUSEBUTTONUP, ВНУТРИ, ВидКнопки::ПодКурсором}},
       0},
      {"два щелчка подряд",
       {{SDL_MOUSEBUTTONDOWN, ВНУТРИ, ВидКнопки::Нажатый},
        {SDL_MOUSEBUTTONUP, ВНУТРИ, ВидКнопки::ПодКурсором},
        {SDL_MOUSEBUTTONDOWN, ВНУТРИ, ВидКнопки::Нажатый},
        {SDL_MOUSEBUTTONUP, ВНУТРИ, ВидКнопки::ПодКурсором}},
       2},
  };
  for (const auto& с : сценарии) {
    SCOPED_TRACE(с.имя);
    журнал.очистить();
    auto к = кнопка();
    int щелчков = 0;
    for (std::size_t i = 0; i < с.шаги.size(); ++i) {
      SCOPED_TRACE(i);
      // обработать_мышь returns true only for a completed click, so the count comes from its
      // results.
      if (к.обработать_мышь(с.шаги[i].тип, с.шаги[i].точка)) ++щелчков;
      EXPECT_EQ(к.получить_вид(), с.шаги[i].вид_после);
      // The element shows the look's own rectangle.
      if (к.получить_вид() != ВидКнопки::Обычный || i > 0) {
        EXPECT_EQ(элемент->координаты_текстуры(), ПРЯМОУГОЛЬНИКИ[static_cast<std::size_t>(к.получить_вид())]);
      }
    }
    EXPECT_EQ(щелчков, с.щелчков);
    // Each click writes exactly one log line naming the button.
    EXPECT_EQ(журнал.сколько("игровое_меню", "Сработала кнопка «Игра»"), static_cast<std::size_t>(с.щелчков));
    EXPECT_FALSE(к.нажата_ли());
  }
}

TEST_F(КнопкаТест, ЭлементДержитСвоюКартинкуПокаВидНеМенялся) {
  auto к = кнопка();
  // Moving outside leaves the look Обычный, so nothing is written and the starting rectangle
  // stays.
  к.обработать_мышь(SDL_MOUSEMOTION, СНАРУЖИ);
  EXPECT_EQ(элемент->координаты_текстуры(), (std::array<float, 4>{0.7f, 0.7f, 0.8f, 0.8f}));
  // Pressed has a picture of its own; hovering goes back to the shared one.
  к.обработать_мышь(SDL_MOUSEBUTTONDOWN, ВНУТРИ);
  EXPECT_EQ(элемент->текстура(), нажатая);
  к.обработать_мышь(SDL_MOUSEBUTTONUP, ВНУТРИ);
  EXPECT_EQ(элемент->текстура(), обычная);
}

TEST_F(КнопкаТест, БезКартинкиМеняетсяТолькоПрямоугольник) {
  // With all three pictures null the element keeps the picture the fixture set; only the rectangle
  // follows the look.
  Кнопка к("Выход", элемент, {nullptr, nullptr, nullptr}, ПРЯМОУГОЛЬНИКИ, nullptr, false);
  к.обработать_мышь(SDL_MOUSEBUTTONDOWN, ВНУТРИ);
  EXPECT_EQ(элемент->текстура(), обычная);
  EXPECT_EQ(элемент->координаты_текстуры(), ПРЯМОУГОЛЬНИКИ[2]);
}

TEST_F(КнопкаТест, БезЭлементаИБезМаскиНичегоНеЛомается) {
  // A default button has no element to test against, so nothing registers and the look stays
  // Обычный.
  Кнопка пустая;
  EXPECT_FALSE(пустая.обработать_мышь(SDL_MOUSEBUTTONDOWN, ВНУТРИ));
  EXPECT_FALSE(пустая.обработать_мышь(SDL_MOUSEBUTTONUP, ВНУТРИ));
  EXPECT_EQ(пустая.получить_вид(), ВидКнопки::Обычный);
  // Asked to test by a mask it does not have, the button tests by its rectangle.
  auto к = кнопка(true);
  EXPECT_FALSE(к.обработать_мышь(SDL_MOUSEBUTTONDOWN, ВНУТРИ));
  EXPECT_TRUE(к.обработать_мышь(SDL_MOUSEBUTTONUP, ВНУТРИ));
}

// ---- menus ----

struct ПробноеМеню : igrovoe_menu::ИгровоеМеню {
  // Each handler only records the converted pointer, so the tests can read the coordinates a menu
  // receives.
  void при_кнопке_мыши(SDL_Event, ozo::Координаты2D<float> т) override { кнопки.push_back(т); }
  void при_движении_мыши(SDL_Event, ozo::Координаты2D<float> т) override { движения.push_back(т); }
  std::vector<ozo::Координаты2D<float>> кнопки;
  std::vector<ozo::Координаты2D<float>> движения;
};

SDL_Event мышь(std::uint32_t тип, int x, int y, std::uint8_t кнопка = SDL_BUTTON_LEFT) {
  return obshchee::событие_мыши(тип, x, y, кнопка);
}

// Only the type and key code are filled in; all else is zeroed.
SDL_Event клавиша(std::uint32_t тип, SDL_Keycode код) {
  SDL_Event e{};
  e.type = тип;
  e.key.keysym.sym = код;
  return e;
}

// No engine: the game's handler exists, the panel is made in code over an 800 × 600 window.
struct МенюТест : ::testing::Test {
  // Runs after the members are initialised, so сохранённое already holds the window parameters
  // from before these sizes are set.
  МенюТест() {
    окно.ширина = 800;
    окно.высота = 600;
    sobytija::события_игры = ozo::zavisimost::sobytija_SDL2::создать_обработчик<sobytija::СобытияИгры>();
  }
  ~МенюТест() override {
    // The game is reset and the shared window parameters are put back, so later tests see the size
    // they had before.
    igra::сбросить_игру();
    окно = сохранённое;
  }
  // As the engine dispatches: the type's handler, or the default one.
  bool отправить(SDL_Event e) {
    const auto& таблица = sobytija::события_игры->получить_обработчики();
    // The table is keyed by event type; a type with no handler counts as not handled.
    const auto найден = таблица.find(static_cast<std::int32_t>(e.type));
    return найден == таблица.end() ? false : найден->second(e);
  }
  std::shared_ptr<ozo::Инфопанель> панель() {
    return std::make_shared<ozo::Инфопанель>("панель", ozo::ИсточникиИнфопанели{}, ozo::ТипКоординат::Абсолютно,
                                             0.0f, 0.0f, 800.0f, 600.0f);
  }

  ozo::ПараметрыОкна& окно = ozo::zavisimost::okno_SDL2::параметры_окна;
  // Declared after окно, so it is copied through the reference before the constructor body changes
  // the size.
  const ozo::ПараметрыОкна сохранённое = окно;
  obshchee::ПерехватЖурнала журнал;
};

// SDL's y runs down from the top row; the panel's runs up from the bottom.
TEST_F(МенюТест, УказательПереворачиваетсяПоВысотеОкна) {
  ПробноеМеню меню;
  меню.инфопанель = панель();
  // x is divided by 800 and y becomes 1 − y/600: (400, 0) gives (0.5, 1), (200, 600) gives (0.25,
  // 0) and (0, 150) gives (0, 0.75); none of the three is reported as handled.
  EXPECT_FALSE(отправить(мышь(SDL_MOUSEBUTTONDOWN, 400, 0)));
  EXPECT_FALSE(отправить(мышь(SDL_MOUSEBUTTONUP, 200, 600)));
  EXPECT_FALSE(отправить(мышь(SDL_MOUSEMOTION, 0, 150)));
  ASSERT_EQ(меню.кнопки.size(), 2u);
  EXPECT_EQ(меню.кнопки[0], (ozo::Координаты2D<float>{0.5f, 1.0f}));
  EXPECT_EQ(меню.кнопки[1], (ozo::Координаты2D<float>{0.25f, 0.0f}));
  ASSERT_EQ(меню.движения.size(), 1u);
  EXPECT_EQ(меню.движения[0], (ozo::Координаты2D<float>{0.0f, 0.75f}));
}

TEST_F(МенюТест, ТолькоЛеваяКнопкаИТолькоСПанелью) {
  ПробноеМеню меню;
  // With no panel the release is dropped before it reaches при_кнопке_мыши.
  отправить(мышь(SDL_MOUSEBUTTONUP, 1, 1));  // no panel yet
  меню.инфопанель = панель();
  отправить(мышь(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT));
  отправить(мышь(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_MIDDLE));
  EXPECT_TRUE(меню.кнопки.empty());
}

TEST_F(МенюТест, ЗавершённоеМенюОтписано) {
  ПробноеМеню меню;
  // завершить clears the active flag and removes the menu's bindings at once.
  меню.завершить();
  EXPECT_FALSE(меню.активно);
  EXPECT_EQ(sobytija::события_игры->получить_обработчики().count(SDL_MOUSEMOTION), 0u);
  {
    ПробноеМеню другое;
    EXPECT_EQ(sobytija::события_игры->получить_обработчики().count(SDL_MOUSEMOTION), 1u);
  }
  // Destroyed while still active: the bindings that held it went with it.
  EXPECT_EQ(sobytija::события_игры->получить_обработчики().count(SDL_MOUSEBUTTONUP), 0u);
  EXPECT_EQ(sobytija::события_игры->получить_обработчики().count(SDL_MOUSEMOTION), 0u);
}

TEST_F(МенюТест, ИнформационнуюПанельЗакрываютПробелВводИЛеваяКнопка) {
  struct Случай {
    const char* имя;
    SDL_Event событие;
    bool закрывает;
    const char* строка;
  };
  // Only key-up of space or the main Enter, or a left-button release, closes; keypad Enter, a key
  // still held and the other buttons leave the result Продолжить and log nothing.
  const std::vector<Случай> случаи = {
      {"пробел", клавиша(SDL_KEYUP, SDLK_SPACE), true, "Сработала клавиша выхода"},
      {"ввод", клавиша(SDL_KEYUP, SDLK_RETURN), true, "Сработала клавиша выхода"},
      {"ввод цифровой клавиатуры", клавиша(SDL_KEYUP, SDLK_KP_ENTER), false, nullptr},
      {"пробел нажат, не отпущен", клавиша(SDL_KEYDOWN, SDLK_SPACE), false, nullptr},
      {"левая кнопка", мышь(SDL_MOUSEBUTTONUP, 5, 5), true, "Сработала кнопка мыши - выходим"},
      {"правая кнопка", мышь(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT), false, nullptr},
      {"средняя кнопка", мышь(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_MIDDLE), false, nullptr},
  };
  for (const auto& с : случаи) {
    SCOPED_TRACE(с.имя);
    журнал.очистить();
    igrovoe_menu::ПростаяИнформационнаяПанель панель_;
    // Even an event that closes the panel is reported as not handled.
    EXPECT_FALSE(отправить(с.событие));
    EXPECT_EQ(панель_.результат.код, с.закрывает ? КодСостояния::Закрыть : КодСостояния::Продолжить);
    if (с.строка != nullptr) {
      EXPECT_EQ(журнал.тексты("игровое_меню"), (std::vector<std::string>{с.строка}));
    } else {
      EXPECT_TRUE(журнал.тексты("игровое_меню").empty());
    }
  }
  // Each panel above unbound itself as it went.
  const auto& клавиши = sobytija::события_игры->получить_подобработчики().at(SDL_KEYUP);
  EXPECT_EQ(клавиши.count(SDLK_SPACE) + клавиши.count(SDLK_RETURN), 0u);
}

}  // namespace
