#pragma once
// Test fixtures for code that needs the window and a current GL context. The engine is started the way the game
// starts it, with запустить_движок and a settings file written into a temporary directory, and ended after each test
// with остановить_движок. Tests run with SDL_VIDEODRIVER=offscreen (set by CMake), so Mesa draws into an offscreen
// buffer.
//
//   TEST_F(ОкноGLТест, ...) { ... }            // a 160 × 120 window is open
//   struct МойТест : ОкноGLТест { МойТест() { настройки_окна = "размеры_окна = [32, 32]\n"; } };
//   TEST_F(ДвижокТест, ...) { запустить("полный_экран = 1\n"); ... }   // start-up under test itself
//
// Pixels are read from the back buffer, so read them after drawing and before any buffer swap.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/obshchee/pomoshniki.h"

struct SDL_Window;

namespace ozo::test {

using obshchee::ВременнаяПапка;
using obshchee::ПерехватЖурнала;
using obshchee::СтрокаЖурнала;

// Start-up under test: nothing is open until the test calls запустить; the engine is ended afterwards.
class ДвижокТест : public ::testing::Test {
 public:
  // The engine's window, looked up by its id; null when none is open.
  static SDL_Window* окно();

 protected:
  void TearDown() override;
  // Writes the engine settings text to a file and runs запустить_движок with it and the given resource
  // directories. Failures of start-up propagate.
  void запустить(std::string_view текст_настроек, const std::vector<std::string>& ресурсы = {});

  ПерехватЖурнала журнал;
  ВременнаяПапка папка{"тест_gl"};
};

// An open window with a current GL context, from настройки_окна.
class ОкноGLТест : public ДвижокТест {
 protected:
  void SetUp() override;

  std::string настройки_окна = "размеры_окна = [160, 120]\nимя_окна = \"Тест GL\"\nсинхронизация_экрана = 0\n";
};

struct Пиксель {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Пиксель&) const = default;
};
static_assert(sizeof(Пиксель) == 4);
std::ostream& operator<<(std::ostream& поток, const Пиксель& п);

// RGBA bytes of the back buffer, rows from the bottom (GL's origin), w × h pixels from (x, y).
std::vector<Пиксель> прочитать_пиксели(int x, int y, int w, int h);
Пиксель прочитать_пиксель(int x, int y);

}  // namespace ozo::test
