// Engine start-up with a real window and GL context (SDL offscreen driver), its log, its failures and its end.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>

#include "gl_fixture.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/zavisimost/okno_SDL2.h"

namespace ozo::test {
namespace {

using my_utils::journal::УровниЖурнала;
namespace okno = zavisimost::okno_SDL2;
namespace движок = nastroyki_ozo;

// Asks SDL for the current size of the fixture's window and returns it as a pair, so tests can
// compare it with std::make_pair in one expectation.
std::pair<int, int> размер_окна() {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(ДвижокТест::окно(), &w, &h);
  return {w, h};
}

// Sets an environment variable for the life of the object, then puts the previous value back.
class Переменная {
 public:
  // The old value is copied into a string before setenv runs, because the pointer getenv returned
  // may not stay valid once the environment changes.
  Переменная(const char* имя, const char* значение) : имя_(имя) {
    if (const char* было = std::getenv(имя)) было_ = было;
    setenv(имя, значение, 1);
  }
  // The optional tells a variable that was absent from one set to an empty string; only the first
  // is unset again.
  ~Переменная() {
    if (было_) {
      setenv(имя_, было_->c_str(), 1);
    } else {
      unsetenv(имя_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the one caller passes string
  // literals.
  const char* имя_;
  std::optional<std::string> было_;
};

using ЗапускТест = ДвижокТест;

TEST_F(ЗапускТест, ЖурналЗапускаПоПорядку) {
  ASSERT_NO_THROW(запустить("размеры_окна = [320, 200]\nимя_окна = \"Окно\"\nполный_экран = да\n"));
  const auto& с = журнал.строки;
  // Twelve lines are needed: the unloaded-variable warning, the settings dump, nine window steps
  // at indices 2 to 10 and the video-mode line at 11.
  ASSERT_GE(с.size(), 12u);
  const auto и = УровниЖурнала::Информация;
  const auto о = УровниЖурнала::Отладка;
  // "да" is not taken as a value for полный_экран, so the key is reported as unloaded and the dump
  // below still shows its 0.
  EXPECT_EQ(с[0], (СтрокаЖурнала{"ozo", УровниЖурнала::Предупреждение,
                                 "Незагруженные переменные конфигурации ozo: [\"полный_экран\"]"}));
  EXPECT_EQ(с[1].тег, "ozo");
  EXPECT_EQ(с[1].уровень, о);
  // rfind from position 0 can only match at the very start, so this is a starts-with check on the
  // dump's header.
  EXPECT_EQ(с[1].текст.rfind("настройки ozo = \n", 0), 0u) << с[1].текст;
  EXPECT_NE(с[1].текст.find("имя_окна = Окно \n"), std::string::npos) << с[1].текст;
  EXPECT_NE(с[1].текст.find("полный_экран = 0 \n"), std::string::npos) << с[1].текст;
  const std::vector<СтрокаЖурнала> окно_SDL2 = {
      {"окно_SDL2", и, "Шаг 1.1 Загружен SDL"},
      {"окно_SDL2", о, "Шаг 1.2. Загружен BindoSDL2Image"},
      {"окно_SDL2", о, "Шаг 1.3. Загружен BindoSDL2ttf"},
      {"окно_SDL2", и, "Шаг 2. Инициализирован SDL"},
      {"окно_SDL2", о, "Функция initSDL() отработала"},
      {"окно_SDL2", и, "Шаг 3. Загружен BindoGL"},
      {"окно_SDL2", и, "Шаг 4. Создано окно размером 320x200, с именем \"Окно\""},
      {"окно_SDL2", и, "Шаг 5. Создан SDL_GL-контекст"},
      {"окно_SDL2", и, "Шаг 6. Перезагружен GL3. Версия GL = GL21 "},
  };
  for (std::size_t i = 0; i < окно_SDL2.size(); ++i) EXPECT_EQ(с[2 + i], окно_SDL2[i]) << i;
  EXPECT_EQ(с[11].тег, "окно_SDL2");
  EXPECT_EQ(с[11].уровень, и);
  int w = 0, h = 0, гц = 0, бит = 0;
  char хвост = 0;
  // All four numbers must parse and nothing may follow "bpp": a trailing character would be read
  // into хвост and make sscanf return 5.
  EXPECT_EQ(std::sscanf(с[11].текст.c_str(), "Текущий видеорежим:  %dx%d %dHz %d bpp%c", &w, &h, &гц, &бит, &хвост), 4)
      << с[11].текст;
}

TEST_F(ЗапускТест, ОкноИКонтекстИзФайлаНастроек) {
  ASSERT_NO_THROW(запустить("размеры_окна = [320, 200]\nимя_окна = \"Шарики\"\nсинхронизация_экрана = 0\n"));
  EXPECT_TRUE(движок::движок_запущен);
  EXPECT_NE(движок::менеджер, nullptr);
  ASSERT_NE(окно(), nullptr);
  EXPECT_EQ(размер_окна(), std::make_pair(320, 200));
  EXPECT_STREQ(SDL_GetWindowTitle(окно()), "Шарики");
  const Uint32 флаги = SDL_GetWindowFlags(окно());
  // Both bits are masked and compared together, so the window must be an OpenGL window and also
  // shown.
  EXPECT_EQ(флаги & (SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN), SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  EXPECT_EQ(флаги & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
  EXPECT_EQ(okno::параметры_окна.ширина, 320);
  EXPECT_EQ(okno::параметры_окна.высота, 200);
  // A windowed start keeps флаги at 0, as the last fullscreen case below also expects.
  EXPECT_EQ(okno::параметры_окна.флаги, 0u);
  EXPECT_EQ(okno::параметры_окна.номер_окна, SDL_GetWindowID(окно()));

  // The context is current here and offers the fixed-function pipeline up to 2.1 at least.
  EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
  int старшая = 0;
  int младшая = 0;
  ASSERT_EQ(std::sscanf(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "%d.%d", &старшая, &младшая), 2);
  // Major and minor are folded into one number, so "2.1" gives 21 and "3.0" gives 30, both meeting
  // the floor of 21.
  EXPECT_GE(старшая * 10 + младшая, 21);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1, 1, -1, 1, 2, 100);
  // glMatrixMode and glFrustum belong to the legacy matrix stack; a context without it would leave
  // an error here.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ЗапускТест, БезФайлаНастроекОкноПоУмолчанию) {
  // A path to a file that does not exist is not an error: the window gets the default size and
  // title and a swap interval of 1.
  ASSERT_NO_THROW(движок::запустить_движок({}, (папка.путь() / "нет_такого.cfg").string()));
  EXPECT_EQ(размер_окна(), std::make_pair(800, 600));
  EXPECT_STREQ(SDL_GetWindowTitle(окно()), "Тест OZO");
  EXPECT_EQ(SDL_GetWindowFlags(окно()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
  EXPECT_EQ(okno::параметры_окна.интервал_обмена, 1);
  EXPECT_EQ(okno::параметры_окна.режим_desktop, 1);
}

TEST_F(ЗапускТест, ПустоеИмяЧитаетФайлВРабочейПапке) {
  папка.записать("настройки_ozo.cfg", "имя_окна = Из рабочей папки\n");
  // The working directory is process-wide, so it is saved and put back right after the start,
  // before the title is checked.
  const auto было = std::filesystem::current_path();
  std::filesystem::current_path(папка.путь());
  // Called without a file name, the start reads настройки_ozo.cfg from the current directory,
  // which is now the test folder; the value there is unquoted.
  EXPECT_NO_THROW(движок::запустить_движок({}));
  std::filesystem::current_path(было);
  EXPECT_STREQ(SDL_GetWindowTitle(окно()), "Из рабочей папки");
}

TEST_F(ЗапускТест, ПолныйЭкранБерётРазмерВидеорежима) {
  struct Случай {
    const char* настройки;
    Uint32 флаги;
  };
  // режим_desktop 1 and -1 both give desktop fullscreen and 0 gives a real mode change; with
  // полный_экран 0 the mode setting has no effect.
  const Случай случаи[] = {
      {"полный_экран = 1\nрежим_desktop = 1\n", SDL_WINDOW_FULLSCREEN_DESKTOP},
      {"полный_экран = 1\nрежим_desktop = -1\n", SDL_WINDOW_FULLSCREEN_DESKTOP},
      {"полный_экран = 1\nрежим_desktop = 0\n", SDL_WINDOW_FULLSCREEN},
      {"полный_экран = 0\nрежим_desktop = 0\n", 0},
  };
  for (const Случай& с : случаи) {
    // Cleared each round so that the step-4 line found below belongs to this start.
    журнал.очистить();
    ASSERT_NO_THROW(запустить(std::string("размеры_окна = [300, 200]\n") + с.настройки)) << с.настройки;
    EXPECT_EQ(okno::параметры_окна.флаги, с.флаги) << с.настройки;
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so masking with it
    // tells all three outcomes apart.
    EXPECT_EQ(SDL_GetWindowFlags(окно()) & SDL_WINDOW_FULLSCREEN_DESKTOP, с.флаги) << с.настройки;
    // The log names the configured 300x200 even when the stored size is then taken from the
    // display mode.
    EXPECT_TRUE(журнал.есть("Шаг 4. Создано окно размером 300x200, с именем \"Тест OZO\"")) << с.настройки;
    SDL_DisplayMode режим{};
    ASSERT_EQ(SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(окно()), &режим), 0);
    // In either fullscreen the stored size is the display's current mode; only the windowed case
    // keeps 300x200.
    if (с.флаги != 0) {
      EXPECT_EQ(okno::параметры_окна.ширина, режим.w) << с.настройки;
      EXPECT_EQ(okno::параметры_окна.высота, режим.h) << с.настройки;
    } else {
      EXPECT_EQ(okno::параметры_окна.ширина, 300);
      EXPECT_EQ(okno::параметры_окна.высота, 200);
    }
  }
}

TEST_F(ЗапускТест, РазмерМеньшеПикселяНеДоходитДоОкна) {
  // A width of 0 rejects the whole size pair at load time, so the window keeps the 800x600
  // default.
  ASSERT_NO_THROW(запустить("размеры_окна = [0, 600]\n"));
  EXPECT_EQ(журнал.строки.front(),
            (СтрокаЖурнала{"ozo", УровниЖурнала::Предупреждение,
                           "Незагруженные переменные конфигурации ozo: [\"размеры_окна\"]"}));
  EXPECT_EQ(размер_окна(), std::make_pair(800, 600));

  // Called directly, создать_окно keeps the default size too and says so.
  движок::остановить_движок();
  журнал.очистить();
  ПараметрыОкна п;
  п.ширина = 640;
  // One side below 1 is enough: 640x-3 is refused as a whole and both sides fall back, as the log
  // line says.
  п.высота = -3;
  // The bad size is not a failure: создать_окно still returns true.
  ASSERT_TRUE(okno::создать_окно(п));
  EXPECT_EQ(журнал.строки.front(), (СтрокаЖурнала{"окно_SDL2", УровниЖурнала::Предупреждение,
                                                    "Размер окна 640x-3 меньше пикселя, берём 800x600"}));
  EXPECT_EQ(okno::параметры_окна.ширина, 800);
  EXPECT_EQ(okno::параметры_окна.высота, 600);
  EXPECT_EQ(размер_окна(), std::make_pair(800, 600));
}

TEST_F(ЗапускТест, ОтказыSDLОкнаИКонтекстаОстанавливаютЗапускИЗакрываютSDL) {
  struct Случай {
    const char* переменная;
    const char* значение;
    bool до_запуска_просить_GL9;
    const char* сообщение;
    const char* строка_ошибки;  // the level-1 line, or null
  };
  // Case one breaks SDL_Init through the driver name, case two breaks window creation through the
  // EGL library path, and case three asks for GL major version 9 so that only the context fails.
  const Случай случаи[] = {
      {"SDL_VIDEODRIVER", "нет_такого_драйвера", false, ": Невозможно инициализировать видеорежим. Ошибка в SDL_Init().",
       nullptr},
      {"SDL_VIDEO_EGL_DRIVER", "/нет/libEGL.so", false, "Ошибка: Невозможно создать окно",
       "Окно не создалось. Выходим."},
      {"OZO_НИЧЕГО", "", true, "Ошибка: Не получен GL-контекст", "GL-контекст не получен. Выходим."},
  };
  for (const Случай& с : случаи) {
    журнал.очистить();
    // Declared inside the loop, so each case's variable is put back before the next case starts.
    Переменная переменная(с.переменная, с.значение);
    if (с.до_запуска_просить_GL9) {
      // SDL is started once by hand so that the context can be asked for a version nobody offers.
      ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 9);
    }
    try {
      запустить("размеры_окна = [100, 100]\n");
      // Reached only if the start returned normally, which every case here counts as a failure.
      ADD_FAILURE() << с.сообщение << ": no error";
    } catch (const ОшибкаЗапуска& ошибка) {
      EXPECT_STREQ(ошибка.what(), с.сообщение);
      // где() is a source location; its file must be in okno_SDL2, so the error was raised in the
      // window layer.
      EXPECT_NE(std::string(ошибка.где().file_name()).find("okno_SDL2"), std::string::npos);
    }
    // SDL_WasInit(0) reports every initialised subsystem, so 0 means the failure shut SDL down
    // entirely, including the SDL_Init made by hand in case three.
    EXPECT_EQ(SDL_WasInit(0), 0u) << с.сообщение;
    EXPECT_FALSE(движок::движок_запущен);
    EXPECT_EQ(движок::менеджер, nullptr);
    EXPECT_EQ(okno::параметры_окна.номер_окна, 0u);
    ASSERT_FALSE(журнал.строки.empty());
    if (с.строка_ошибки != nullptr) {
      EXPECT_EQ(журнал.строки.back(), (СтрокаЖурнала{"окно_SDL2", УровниЖурнала::Ошибка, с.строка_ошибки}));
    } else {
      // When SDL_Init itself fails no level-1 line is written, and the log ends at the step just
      // before SDL is initialised.
      EXPECT_EQ(журнал.строки.back().текст, "Шаг 1.3. Загружен BindoSDL2ttf");
    }
  }
}

TEST_F(ЗапускТест, ЗначениеВнеПоляОстанавливаетЗапускДоSDL) {
  // The out-of-range value stops the start while the settings are read: no SDL subsystem is up and
  // the window layer logged nothing.
  EXPECT_THROW(запустить("полный_экран = -1\n"), std::out_of_range);
  EXPECT_EQ(SDL_WasInit(0), 0u);
  EXPECT_TRUE(журнал.тексты("окно_SDL2").empty());
  EXPECT_EQ(движок::менеджер, nullptr);
}

TEST_F(ЗапускТест, ОстановкаЗакрываетВсёИПовторныйЗапускРаботает) {
  ASSERT_NO_THROW(запустить("размеры_окна = [100, 80]\n"));
  // Started again with no stop in between; the second start must still give the 120x90 window.
  ASSERT_NO_THROW(запустить("размеры_окна = [120, 90]\n"));
  ASSERT_NE(okno::параметры_окна.номер_окна, 0u);
  EXPECT_EQ(размер_окна(), std::make_pair(120, 90));
  // SDL was started afresh, so the new window is the only one.
  EXPECT_EQ(SDL_GetWindowFromID(okno::параметры_окна.номер_окна + 1), nullptr);

  // One stop closes SDL, clears the window number and the manager, and drops the running flag.
  движок::остановить_движок();
  EXPECT_EQ(SDL_WasInit(0), 0u);
  EXPECT_EQ(okno::параметры_окна.номер_окна, 0u);
  EXPECT_EQ(движок::менеджер, nullptr);
  EXPECT_FALSE(движок::движок_запущен);
  журнал.очистить();
  // A second stop and a restore with nothing open must write nothing to the log.
  движок::остановить_движок();
  okno::восстановить_окно();
  EXPECT_TRUE(журнал.строки.empty());
}

// A resource folder that exists but cannot be listed makes the manager's construction throw, after the window and
// its context are open: the start-up must close them and not claim a running engine. Root lists any folder, so
// the start runs in a child process that gives root up first.
TEST_F(ЗапускТест, ОтказПриСозданииМенеджераЗакрываетОкноИСнимаетОтметку) {
  const std::string закрытый = папка.каталог("закрытый");
  std::filesystem::permissions(закрытый, std::filesystem::perms::none);
  const std::string файл = папка.записать("настройки_ozo.cfg", "размеры_окна = [64, 64]\n");
  const auto запустить_без_прав = [&] {
    // setgid comes before setuid because once the user id is given up the process may no longer
    // change its group; if either call fails the child exits with 2, which fails the test.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
    bool бросил = false;
    try {
      движок::запустить_движок({закрытый}, файл);
    } catch (const std::filesystem::filesystem_error&) {
      бросил = true;
    }
    const bool запущен = движок::движок_запущен;
    const bool есть_менеджер = движок::менеджер != nullptr;
    const std::uint32_t окно = okno::параметры_окна.номер_окна;
    const Uint32 sdl = SDL_WasInit(0);
    // The matcher below looks for "бросил 1" in this line; the other values show what went wrong
    // when the exit code is not 0.
    std::fprintf(stderr, "бросил %d, запущен %d, менеджер %d, окно %u, SDL %u\n", бросил, запущен, есть_менеджер, окно,
                 sdl);
    // _Exit ends the child without running atexit handlers or static destructors; the code is 0
    // only if the start threw and left no flag, manager, window or SDL behind.
    std::_Exit(бросил && !запущен && !есть_менеджер && окно == 0 && sdl == 0 ? 0 : 1);
  };
  EXPECT_EXIT(запустить_без_прав(), ::testing::ExitedWithCode(0), "бросил 1");
  // Owner access is given back so the folder is no longer unreadable after the test.
  std::filesystem::permissions(закрытый, std::filesystem::perms::owner_all);
}

TEST_F(ЗапускТест, ПотокБезОстановкиЗакрываетДвижокНаВыходе) {
  const auto файл = папка.записать("поток.cfg", "размеры_окна = [64, 64]\n");
  bool открыто = false;
  std::thread поток([&] {
    движок::запустить_движок({}, файл);
    // открыто is written inside the thread and read only after join, which orders the two
    // accesses.
    открыто = okno::параметры_окна.номер_окна != 0 && движок::менеджер != nullptr;
  });
  поток.join();
  EXPECT_TRUE(открыто);
  // SDL is already down after join although the thread never called остановить_движок.
  EXPECT_EQ(SDL_WasInit(0), 0u);
  // This thread's own state was never touched.
  EXPECT_EQ(okno::параметры_окна.номер_окна, 0u);
}

}  // namespace
}  // namespace ozo::test
