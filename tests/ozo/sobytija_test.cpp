// Event dispatch without a window: SDL's event queue alone (SDL_INIT_EVENTS) carries the pushed events.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "my_utils/journal.h"
#include "ozo/mesto.h"
#include "ozo/quaternion.h"
#include "ozo/vector.h"
#include "ozo/zavisimost/sobytija_SDL2.h"
#include "tests/obshchee/pomoshniki.h"

namespace ozo {
namespace {

using my_utils::journal::УровниЖурнала;
using zavisimost::sobytija_SDL2::создать_обработчик;

// A key event with only its type and key code set; value-initialising SDL_Event zeroes every other
// field.
SDL_Event клавиша(Uint32 тип, SDL_Keycode код) {
  SDL_Event с{};
  с.type = тип;
  с.key.keysym.sym = код;
  return с;
}

SDL_Event событие_окна(Uint8 что) {
  SDL_Event с{};
  с.type = SDL_WINDOWEVENT;
  с.window.event = что;
  return с;
}

SDL_Event просто(Uint32 тип) {
  SDL_Event с{};
  с.type = тип;
  return с;
}

// The event queue of SDL, and the log lines of the handlers.
struct ОчередьТест : ::testing::Test {
  obshchee::ПерехватЖурнала журнал;

  void SetUp() override {
    // Only the events subsystem is started, so no window or video driver is needed.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Empties the queue so that events from SDL's start-up or an earlier test never reach the
    // handlers.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { SDL_Quit(); }

  static void положить(std::initializer_list<SDL_Event> события) {
    for (SDL_Event с : события) ASSERT_EQ(SDL_PushEvent(&с), 1) << SDL_GetError();
  }
  static int осталось_в_очереди() {
    // With a null array and SDL_PEEKEVENT, SDL_PeepEvents counts the queued events in the whole
    // type range without removing them.
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
};

// Records what reached it; a key code in стоп returns true.
struct Запись : МинимальныйОбработчикСобытий {
  using МинимальныйОбработчикСобытий::МинимальныйОбработчикСобытий;
  std::vector<std::string> пришло;
  int регистраций = 0;

  // Counts calls, then keeps the base bindings; the count shows how many times создать_обработчик
  // registers the object.
  void зарегистрировать_обработчики() override {
    ++регистраций;
    МинимальныйОбработчикСобытий::зарегистрировать_обработчики();
  }
  // Records the key code as a number, so q shows as 113, then defers to the base handling.
  bool клавиша_нажата(SDL_Event с) override {
    пришло.push_back("нажата " + std::to_string(с.key.keysym.sym));
    return МинимальныйОбработчикСобытий::клавиша_нажата(с);
  }
  bool выход(SDL_Event с) override {
    пришло.push_back("выход");
    return МинимальныйОбработчикСобытий::выход(с);
  }
};

TEST_F(ОчередьТест, РегистрацияИдётНаГотовомОбъектеИПривязываетПереопределения) {
  // Registration runs on the finished object. A virtual call made inside a base constructor would
  // reach the base version, so Запись's counting override would not run and the count would stay
  // 0.
  const auto о = создать_обработчик<Запись>();
  EXPECT_EQ(о->регистраций, 1);
  // The minimal handler binds exactly four event types, and each has a -1 entry among its
  // sub-handlers that catches codes with no binding of their own.
  EXPECT_EQ(о->получить_обработчики().size(), 4u);
  for (const std::int32_t тип : {SDL_QUIT, SDL_KEYUP, SDL_KEYDOWN, SDL_WINDOWEVENT}) {
    ASSERT_TRUE(о->получить_обработчики().contains(тип)) << тип;
    // Every bound type has its fallback to the default handler.
    EXPECT_TRUE(о->получить_подобработчики().at(тип).contains(-1)) << тип;
  }
  const auto& окна = о->получить_подобработчики().at(SDL_WINDOWEVENT);
  EXPECT_TRUE(окна.contains(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(окна.contains(SDL_WINDOWEVENT_EXPOSED));

  положить({клавиша(SDL_KEYDOWN, 'q')});
  // A pressed q is recorded and does not ask to stop, so the call returns false.
  EXPECT_FALSE(о->обработать_события());
  EXPECT_EQ(о->пришло, std::vector<std::string>{"нажата 113"});
}

// A handler made past создать_обработчик would have empty tables and ignore quit and every key: it must not compile.
struct СоСвоимиАргументами : СтандартныйОбработчикСобытий {
  // The key comes first, and the static_asserts below show it cannot be default-made, so no
  // handler can be built without one.
  СоСвоимиАргументами(КлючОбработчика ключ, std::string имя_)
      : СтандартныйОбработчикСобытий(ключ), имя(std::move(имя_)) {}
  std::string имя;
};
static_assert(!std::is_default_constructible_v<КлючОбработчика>);
static_assert(!std::is_default_constructible_v<ОбработчикСобытий>);
static_assert(!std::is_default_constructible_v<СтандартныйОбработчикСобытий>);
static_assert(!std::is_default_constructible_v<Запись>);
static_assert(!std::is_constructible_v<СоСвоимиАргументами, std::string>);

TEST_F(ОчередьТест, ОбработчикСоСвоимиАргументамиРегистрируетсяИСлышитВыход) {
  // игра is passed to the constructor after the key, and the handler still ends up registered, as
  // the stops on Esc and quit show.
  const auto о = создать_обработчик<СоСвоимиАргументами>("игра");
  EXPECT_EQ(о->имя, "игра");
  положить({клавиша(SDL_KEYUP, SDLK_ESCAPE)});
  EXPECT_TRUE(о->обработать_события());
  положить({просто(SDL_QUIT)});
  EXPECT_TRUE(о->обработать_события());
}

TEST_F(ОчередьТест, ВыходОстанавливаетРазборИВыбрасываетОстатокОчереди) {
  const auto о = создать_обработчик<Запись>();
  // The first quit ends the call. a and b come before it and are handled, while c, the second quit
  // and d are thrown away, and one log line is written.
  положить({клавиша(SDL_KEYDOWN, 'a'), клавиша(SDL_KEYDOWN, 'b'), просто(SDL_QUIT), клавиша(SDL_KEYDOWN, 'c'),
            просто(SDL_QUIT), клавиша(SDL_KEYDOWN, 'd')});
  EXPECT_TRUE(о->обработать_события());
  EXPECT_EQ(о->пришло, (std::vector<std::string>{"нажата 97", "нажата 98", "выход"}));
  EXPECT_EQ(журнал.сводка(), std::vector<std::string>{"события|3|Окно закрыто пользователем"});
  EXPECT_EQ(осталось_в_очереди(), 0);

  // The next frame starts afresh.
  положить({клавиша(SDL_KEYDOWN, 'e')});
  EXPECT_FALSE(о->обработать_события());
  EXPECT_EQ(о->пришло.back(), "нажата 101");
}

TEST_F(ОчередьТест, НепривязанноеИдётКОбработчикуПоУмолчанию) {
  // The bare handler binds nothing, so quit, a released Esc and mouse motion all reach its
  // default. The default does not stop, yet every event is still taken from the queue.
  const auto о = создать_обработчик<ОбработчикСобытий>();
  EXPECT_TRUE(о->получить_обработчики().empty());
  положить({просто(SDL_QUIT), клавиша(SDL_KEYUP, SDLK_ESCAPE), просто(SDL_MOUSEMOTION)});
  EXPECT_FALSE(о->обработать_события());
  EXPECT_EQ(осталось_в_очереди(), 0);

  // A key without a bound code, and a window event without a bound id, do nothing.
  const auto м = создать_обработчик<МинимальныйОбработчикСобытий>();
  // A released x and a pressed Esc have no code binding, and a moved window has no id binding.
  // They fall to the -1 defaults, so nothing stops and nothing is logged.
  положить({клавиша(SDL_KEYUP, 'x'), клавиша(SDL_KEYDOWN, SDLK_ESCAPE), событие_окна(SDL_WINDOWEVENT_MOVED)});
  EXPECT_FALSE(м->обработать_события());
  EXPECT_TRUE(журнал.строки.empty());
}

TEST_F(ОчередьТест, ПривязкиЗаменяютсяИУдаляются) {
  const auto о = создать_обработчик<МинимальныйОбработчикСобытий>();
  std::vector<std::string> вызовы;
  // Makes a handler that records its name and returns итог; it holds вызовы by reference, so it
  // must not outlive this test.
  const auto функция = [&](std::string имя, bool итог) {
    return [&вызовы, имя, итог](SDL_Event) {
      вызовы.push_back(имя);
      return итог;
    };
  };

  о->установить_подобработчик(SDL_KEYUP, ' ', функция("пробел", false));
  о->установить_обработчик(SDL_MOUSEBUTTONUP, функция("первый", false));
  // Binding the same type again replaces the handler, so only второй is heard.
  о->установить_обработчик(SDL_MOUSEBUTTONUP, функция("второй", false));
  положить({просто(SDL_MOUSEBUTTONUP), клавиша(SDL_KEYUP, ' ')});
  EXPECT_FALSE(о->обработать_события());
  EXPECT_EQ(вызовы, (std::vector<std::string>{"второй", "пробел"}));

  // Removing the key type forgets its codes too; binding the type again does not bring them back.
  вызовы.clear();
  о->удалить_обработчик(SDL_KEYUP);
  EXPECT_FALSE(о->получить_подобработчики().contains(SDL_KEYUP));
  // The type handler now runs alone: the space sub-handler went with the removed type and is not
  // brought back.
  о->установить_обработчик(SDL_KEYUP, [&](SDL_Event с) {
    вызовы.push_back("тип");
    return static_cast<МинимальныйОбработчикСобытий&>(*о).клавиша_отпущена(с);
  });
  положить({клавиша(SDL_KEYUP, ' ')});
  EXPECT_FALSE(о->обработать_события());
  EXPECT_EQ(вызовы, std::vector<std::string>{"тип"});

  // Absent keys are ignored.
  о->удалить_обработчик(SDL_JOYAXISMOTION);
  // Removing what was never bound, whether a type or a code, does nothing and does not throw.
  о->удалить_подобработчик(SDL_JOYAXISMOTION, 1);
  о->удалить_подобработчик(SDL_KEYUP, 12345);

  // A handler may unbind itself while it runs.
  вызовы.clear();
  о->установить_обработчик(SDL_MOUSEBUTTONDOWN, [&](SDL_Event) {
    вызовы.push_back("сам");
    // The handler removes its own binding while it runs, so the second event of this type finds no
    // binding and сам is recorded once.
    о->удалить_обработчик(SDL_MOUSEBUTTONDOWN);
    return false;
  });
  положить({просто(SDL_MOUSEBUTTONDOWN), просто(SDL_MOUSEBUTTONDOWN)});
  EXPECT_FALSE(о->обработать_события());
  EXPECT_EQ(вызовы, std::vector<std::string>{"сам"});
}

// An owner's removal takes a slot away only while the slot still holds that owner's binding.
TEST(ПривязкиВладельца, ВладелецСнимаетТолькоСвоё) {
  const auto о = создать_обработчик<МинимальныйОбработчикСобытий>();
  const auto ничего = [](SDL_Event) { return false; };
  // Owners are compared by address only; the two ints are distinct objects, so their equal values
  // do not matter.
  const int первый = 0;
  const int второй = 0;
  const auto есть = [&](std::int32_t тип) { return о->получить_обработчики().contains(тип); };
  // at(SDL_KEYUP) is safe here because the minimal handler binds key release from the start.
  const auto есть_клавиша = [&](SDL_Keycode код) { return о->получить_подобработчики().at(SDL_KEYUP).contains(код); };

  // Taken over by another owner, or rebound without one: the first owner's removal leaves the slot as it is.
  о->установить_обработчик_владельца(SDL_MOUSEMOTION, ничего, &первый);
  о->установить_обработчик_владельца(SDL_MOUSEMOTION, ничего, &второй);
  о->установить_обработчик_владельца(SDL_MOUSEBUTTONUP, ничего, &первый);
  о->установить_обработчик(SDL_MOUSEBUTTONUP, ничего);
  о->установить_подобработчик_владельца(SDL_KEYUP, SDLK_SPACE, ничего, &первый);
  о->установить_подобработчик_владельца(SDL_KEYUP, SDLK_SPACE, ничего, &второй);
  о->установить_подобработчик_владельца(SDL_KEYUP, SDLK_m, ничего, &первый);
  о->установить_подобработчик(SDL_KEYUP, SDLK_m, ничего);
  for (std::int32_t тип : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP}) о->удалить_обработчик_владельца(тип, &первый);
  for (SDL_Keycode код : {SDLK_SPACE, SDLK_m}) о->удалить_подобработчик_владельца(SDL_KEYUP, код, &первый);
  EXPECT_TRUE(есть(SDL_MOUSEMOTION));
  EXPECT_TRUE(есть(SDL_MOUSEBUTTONUP));
  EXPECT_TRUE(есть_клавиша(SDLK_SPACE));
  EXPECT_TRUE(есть_клавиша(SDLK_m));

  // The holder removes it.
  о->удалить_обработчик_владельца(SDL_MOUSEMOTION, &второй);
  о->удалить_подобработчик_владельца(SDL_KEYUP, SDLK_SPACE, &второй);
  EXPECT_FALSE(есть(SDL_MOUSEMOTION));
  EXPECT_FALSE(есть_клавиша(SDLK_SPACE));
}

TEST_F(ОчередьТест, EscДействуетТолькоПриОтпускании) {
  const auto о = создать_обработчик<СтандартныйОбработчикСобытий>();
  положить({клавиша(SDL_KEYDOWN, SDLK_ESCAPE)});
  // A pressed Esc neither stops nor logs.
  EXPECT_FALSE(о->обработать_события());
  EXPECT_TRUE(журнал.строки.empty());

  положить({клавиша(SDL_KEYUP, SDLK_ESCAPE), клавиша(SDL_KEYUP, SDLK_ESCAPE)});
  // The first release stops the call and the second is thrown away, so exactly one line is logged
  // and the queue ends empty.
  EXPECT_TRUE(о->обработать_события());
  EXPECT_EQ(журнал.сводка(), std::vector<std::string>{"события|3|Сработала клавиша Esc"});
  EXPECT_EQ(осталось_в_очереди(), 0);
}

TEST_F(ОчередьТест, МинимизацияЗаписываетсяАПоказБезОкнаНичегоНеТрогает) {
  const auto о = создать_обработчик<СтандартныйОбработчикСобытий>();
  положить({событие_окна(SDL_WINDOWEVENT_MINIMIZED), событие_окна(SDL_WINDOWEVENT_EXPOSED)});
  // Only the minimised window is logged; the expose event, with no window, changes nothing.
  EXPECT_FALSE(о->обработать_события());
  EXPECT_EQ(журнал.сводка(), std::vector<std::string>{"события|3|Окно минимизировано"});
}

// The free-flight handler with the keyboard and the mouse stood in for.
struct Полёт : ОбработчикСобытийСДвижением {
  using ОбработчикСобытийСДвижением::ОбработчикСобытийСДвижением;
  std::set<SDL_Scancode> зажаты;
  int мышь_x = 0;
  int мышь_y = 0;

 protected:
  // Held keys come from зажаты and mouse motion from мышь_x and мышь_y rather than from SDL's
  // state, so each case sets them directly.
  bool клавиша_зажата(SDL_Scancode код) const override { return зажаты.contains(код); }
  void прочитать_движение_мыши(int& dx, int& dy) override {
    dx = мышь_x;
    dy = мышь_y;
  }
};

TEST_F(ОчередьТест, ПолётПереводитКлавишиВСдвиги) {
  struct Случай {
    bool стрелки, wasd;
    std::set<SDL_Scancode> зажаты;
    float вбок, вперёд;
  };
  // Each direction counts one step however many of its keys are held, and opposite directions
  // cancel. In the sixth case, W and ↑ forward against ↓ back gives 2 − 2 = 0, not 2 + 2 − 2. Keys
  // of a switched-off set are ignored, so in the seventh case only S counts, giving −2.
  const Случай случаи[] = {
      {true, false, {SDL_SCANCODE_RIGHT}, 2, 0},
      {true, false, {SDL_SCANCODE_LEFT, SDL_SCANCODE_UP}, -2, 2},
      {true, false, {SDL_SCANCODE_D, SDL_SCANCODE_S}, 0, 0},  // W/A/S/D off
      {true, true, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_A}, 0, 0},
      {true, true, {SDL_SCANCODE_D, SDL_SCANCODE_W}, 2, 2},
      {true, true, {SDL_SCANCODE_D, SDL_SCANCODE_DOWN, SDL_SCANCODE_W, SDL_SCANCODE_UP}, 2, 0},
      {false, true, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_S}, 0, -2},
      {true, true, {}, 0, 0},
  };
  for (const Случай& с : случаи) {
    const auto п = создать_обработчик<Полёт>();
    // The flags and the step are set before зарегистрировать_движение, because which keys get
    // bound depends on these flags.
    п->стрелки = с.стрелки;
    п->клавиши_wasd = с.wasd;
    п->установить_шаг(2);
    п->зарегистрировать_движение();
    п->зажаты = с.зажаты;
    // Any bound key, pressed or released, re-reads the whole keyboard.
    положить({клавиша(SDL_KEYDOWN, с.стрелки ? SDLK_LEFT : SDLK_a), клавиша(SDL_KEYUP, с.стрелки ? SDLK_UP : SDLK_w)});
    EXPECT_FALSE(п->обработать_события());
    EXPECT_EQ(п->сдвиг_вбок, с.вбок) << с.стрелки << с.wasd << с.зажаты.size();
    EXPECT_EQ(п->сдвиг_вперёд, с.вперёд) << с.стрелки << с.wasd << с.зажаты.size();
  }
}

TEST_F(ОчередьТест, ПолётНеЗабираетЧужиеКлавишиИСохраняетEsc) {
  const auto п = создать_обработчик<Полёт>();
  п->зарегистрировать_движение();
  EXPECT_TRUE(п->захватывает_мышь());
  п->зажаты = {SDL_SCANCODE_RIGHT};
  положить({клавиша(SDL_KEYDOWN, SDLK_d)});  // W/A/S/D are not bound by default
  EXPECT_FALSE(п->обработать_события());
  // d is not bound, so no event re-reads the keyboard and the held → key is never seen.
  EXPECT_EQ(п->сдвиг_вбок, 0);
  положить({клавиша(SDL_KEYUP, SDLK_ESCAPE)});
  EXPECT_TRUE(п->обработать_события());
}

TEST_F(ОчередьТест, ПолётКопитМышьИПрименяетКМесту) {
  const auto п = создать_обработчик<Полёт>();
  п->зарегистрировать_движение();
  п->установить_чувствительность(0.5f);
  EXPECT_EQ(п->получить_чувствительность(), 0.5f);
  п->мышь_x = 3;
  п->мышь_y = 0;
  положить({просто(SDL_MOUSEMOTION), просто(SDL_MOUSEMOTION)});
  EXPECT_FALSE(п->обработать_события());
  // Each motion event adds the read мышь_x to накоплено_dx, so 3 + 3 = 6, while мышь_dx keeps the
  // last value read, 3.
  EXPECT_EQ(п->накоплено_dx, 6);
  EXPECT_EQ(п->мышь_dx, 3);

  // 0.5 × 6 px × 0.5 s = 1.5 rad about y, then forward 2 units for 0.5 s along the turned -z.
  const auto место = Место::создать("камера");
  п->установить_шаг(2);
  п->сдвиг_вперёд = 2;
  п->применить_к_месту(*место, 0.5f);
  EXPECT_EQ(п->накоплено_dx, 0);
  const Вектор3 вперёд = место->получить_ориентацию().повернуть(Вектор3(0, 0, -1));
  EXPECT_NEAR(вперёд.x, -std::sin(1.5f), 1e-5);
  EXPECT_NEAR(вперёд.z, -std::cos(1.5f), 1e-5);
  const Вектор3 p = место->получить_позицию();
  // A step of 2 units per second for 0.5 s moves one unit along the turned forward axis, so the
  // position equals the unit vector вперёд.
  EXPECT_NEAR(p.x, вперёд.x, 1e-5);
  EXPECT_NEAR(p.y, 0, 1e-5);
  EXPECT_NEAR(p.z, вперёд.z, 1e-5);

  // The mouse sums are emptied; the key input stays, so the place keeps moving.
  п->применить_к_месту(*место, 0.5f);
  EXPECT_NEAR(место->получить_позицию().x, 2 * вперёд.x, 1e-5);
  // Exact equality: with the mouse sums emptied, the orientation stays exactly as it was.
  EXPECT_EQ(место->получить_ориентацию().повернуть(Вектор3(0, 0, -1)).x, вперёд.x);
}

TEST_F(ОчередьТест, ПолётСМышьюПоYНаклоняетВокругСвоейX) {
  const auto п = создать_обработчик<Полёт>();
  // Sets the sum directly, with no зарегистрировать_движение; применить_к_месту still turns by it,
  // here with the default sensitivity of 0.1.
  п->накоплено_dy = 10;
  const auto место = Место::создать("камера");
  п->применить_к_месту(*место, 1.0f);  // 0.1 × 10 × 1 = 1 rad
  const Вектор3 вверх = место->получить_ориентацию().повернуть(Вектор3(0, 1, 0));
  // Up turns to (0, cos 1, sin 1): positive y motion tilts the place about its own x axis toward
  // +z.
  EXPECT_NEAR(вверх.y, std::cos(1.0f), 1e-5);
  EXPECT_NEAR(вверх.z, std::sin(1.0f), 1e-5);
  // There is no key input, so the place turns but does not move.
  EXPECT_EQ(место->получить_позицию(), vector::НОЛЬ);
}

}  // namespace
}  // namespace ozo
