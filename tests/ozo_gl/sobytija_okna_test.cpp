// Event handlers with the window open: pushed events reach the bound functions, window events reach the window
// handlers, and the back buffer can be read by the tests that draw.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "gl_fixture.h"
#include "ozo/zavisimost/okno_SDL2.h"
#include "ozo/zavisimost/sobytija_SDL2.h"

namespace ozo::test {
namespace {

using my_utils::journal::УровниЖурнала;
using zavisimost::sobytija_SDL2::создать_обработчик;
namespace okno = zavisimost::okno_SDL2;

// Pushes synthetic SDL events with the helper below, then runs the handler's обработать_события
// and checks which bound functions fired, what the fixture's journal recorded, and whether the
// pass asked to stop. The helper sets the keycode only for key events and stamps window events
// with the open window's number from параметры_окна. The last test skips events and draws
// scissored clears straight into the back buffer to check readback coordinates.
void положить(Uint32 тип, SDL_Keycode код = 0, Uint8 событие_окна = 0) {
  SDL_Event с{};
  с.type = тип;
  if (тип == SDL_KEYUP || тип == SDL_KEYDOWN) с.key.keysym.sym = код;
  if (тип == SDL_WINDOWEVENT) {
    с.window.event = событие_окна;
    с.window.windowID = okno::параметры_окна.номер_окна;
  }
  // A fatal assertion here returns only from this helper, and the test body goes on.
  ASSERT_EQ(SDL_PushEvent(&с), 1) << SDL_GetError();
}

using СобытияОкнаТест = ОкноGLТест;

TEST_F(СобытияОкнаТест, СобытияДоходятДоПривязанныхФункцийАВыходОбрываетОчередь) {
  const auto о = создать_обработчик<СтандартныйОбработчикСобытий>();
  // The window's own start-up events go through without stopping anything.
  EXPECT_FALSE(о->обработать_события());

  std::vector<std::string> пришло;
  о->установить_подобработчик(SDL_KEYDOWN, SDLK_SPACE, [&](SDL_Event) {
    пришло.push_back("пробел");
    return false;
  });
  о->установить_обработчик(SDL_MOUSEBUTTONUP, [&](SDL_Event с) {
    пришло.push_back("кнопка " + std::to_string(с.button.button));
    return false;
  });
  SDL_Event кнопка{};
  кнопка.type = SDL_MOUSEBUTTONUP;
  кнопка.button.button = SDL_BUTTON_LEFT;
  ASSERT_EQ(SDL_PushEvent(&кнопка), 1);
  положить(SDL_KEYDOWN, SDLK_SPACE);
  положить(SDL_KEYDOWN, SDLK_ESCAPE);  // a press of Escape does nothing
  // The quit stops the pass: the space pushed after it never reaches its binding, and the check
  // below shows the queue left empty.
  положить(SDL_QUIT);
  положить(SDL_KEYDOWN, SDLK_SPACE);
  EXPECT_TRUE(о->обработать_события());
  // Order follows the push order; SDL_BUTTON_LEFT is 1, hence "кнопка 1".
  EXPECT_EQ(пришло, (std::vector<std::string>{"кнопка 1", "пробел"}));
  EXPECT_TRUE(журнал.есть("Окно закрыто пользователем"));
  EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);

  // Escape ends the loop on release.
  положить(SDL_KEYDOWN, SDLK_ESCAPE);
  // A press alone returns false, so only the key-up stops the pass.
  EXPECT_FALSE(о->обработать_события());
  положить(SDL_KEYUP, SDLK_ESCAPE);
  EXPECT_TRUE(о->обработать_события());
  EXPECT_EQ(журнал.тексты("события").back(), "Сработала клавиша Esc");
}

TEST_F(СобытияОкнаТест, ПоказанноеОкноВозвращаетЗаписанныйРазмер) {
  const auto о = создать_обработчик<МинимальныйОбработчикСобытий>();
  о->обработать_события();
  SDL_SetWindowSize(окно(), 50, 40);
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(окно(), &w, &h);
  ASSERT_EQ(w, 50);
  // Clearing here keeps only the lines from the two window events below for the comparison.
  журнал.очистить();

  положить(SDL_WINDOWEVENT, 0, SDL_WINDOWEVENT_MINIMIZED);
  положить(SDL_WINDOWEVENT, 0, SDL_WINDOWEVENT_EXPOSED);
  EXPECT_FALSE(о->обработать_события());
  SDL_GetWindowSize(окно(), &w, &h);
  // After minimising and exposing, the window is back at the fixture's 160 × 120 size rather than
  // the 50 × 40 set above.
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 120);
  const std::vector<СтрокаЖурнала> ожидается = {
      {"события", УровниЖурнала::Информация, "Окно минимизировано"},
      {"окно_SDL2", УровниЖурнала::Информация, "Восстанавливаем окно"},
  };
  // SDL reports the size change itself; those events carry other ids and log nothing.
  EXPECT_EQ(журнал.строки, ожидается);
}

TEST_F(СобытияОкнаТест, ПикселиЧитаютсяИзЗаднегоБуфераСНизуСлева) {
  glViewport(0, 0, 160, 120);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  // Only the 10 × 5 block at the lower left is cleared red: columns 0..9, rows 0..4.
  glScissor(0, 0, 10, 5);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  EXPECT_EQ(прочитать_пиксель(0, 0), (Пиксель{255, 0, 0, 255}));
  EXPECT_EQ(прочитать_пиксель(159, 119), (Пиксель{0, 255, 0, 255}));
  // The result is laid out row by row from the bottom, so index = row × 3 + column. Index 2 is
  // column 10, outside the red block. Index 3 is row 5, above it.
  const auto полоса = прочитать_пиксели(8, 4, 3, 2);
  ASSERT_EQ(полоса.size(), 6u);
  EXPECT_EQ(полоса[0], (Пиксель{255, 0, 0, 255}));  // (8, 4)
  EXPECT_EQ(полоса[2], (Пиксель{0, 255, 0, 255}));  // (10, 4)
  EXPECT_EQ(полоса[3], (Пиксель{0, 255, 0, 255}));  // (8, 5)
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace ozo::test
