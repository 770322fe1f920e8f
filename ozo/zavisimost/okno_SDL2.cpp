// The window and its GL context: start-up steps with their log lines, and the owners that release them in order.
#include "ozo/zavisimost/okno_SDL2.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <array>
#include <cstdio>
#include <memory>
#include <utility>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"

namespace ozo {

ОшибкаЗапуска::ОшибкаЗапуска(const std::string& сообщение, МестоВКоде место)
    : std::runtime_error(сообщение), место_(место) {}

}  // namespace ozo

namespace ozo::zavisimost::okno_SDL2 {

thread_local ПараметрыОкна параметры_окна;

namespace {

using my_utils::journal::УровниЖурнала;

constexpr std::string_view ТЕГ = "окно_SDL2";

void записать(УровниЖурнала уровень, std::string текст) {
  my_utils::journal::журналировать(ТЕГ, уровень, [&] { return std::move(текст); });
}

struct УдалитьОкно {
  void operator()(SDL_Window* окно) const noexcept { SDL_DestroyWindow(окно); }
};
struct УдалитьКонтекст {
  void operator()(void* контекст) const noexcept { SDL_GL_DeleteContext(контекст); }
};
using ВладелецОкна = std::unique_ptr<SDL_Window, УдалитьОкно>;
// SDL_GLContext is a plain void*.
using ВладелецКонтекста = std::unique_ptr<void, УдалитьКонтекст>;

// What this thread has opened. Members are released in reverse order of declaration: context, window.
struct Система {
  bool sdl_запущен = false;
  bool ttf_запущен = false;
  ВладелецОкна окно;
  ВладелецКонтекста контекст;
  std::uint64_t поколение = 0;

  void закрыть() noexcept {
    поколение = 0;
    контекст.reset();
    окно.reset();
    if (ttf_запущен) TTF_Quit();
    ttf_запущен = false;
    if (sdl_запущен) SDL_Quit();
    sdl_запущен = false;
    параметры_окна.номер_окна = 0;
  }
  ~Система() { закрыть(); }
};

thread_local Система система;
thread_local std::uint64_t последнее_поколение = 0;

// Shuts down what has been started and reports a failure that leaves no window.
[[noreturn]] void сдаться(const char* строка_журнала, const char* причина, МестоВКоде где) {
  записать(УровниЖурнала::Ошибка, строка_журнала);
  система.закрыть();
  throw ОшибкаЗапуска(std::string("Ошибка: ") + причина, где);
}

}  // namespace

void initSDL() {
  // The libraries are linked at build time; the binding steps keep their log lines.
  записать(УровниЖурнала::Информация, "Шаг 1.1 Загружен SDL");
  записать(УровниЖурнала::Отладка, "Шаг 1.2. Загружен BindoSDL2Image");
  записать(УровниЖурнала::Отладка, "Шаг 1.3. Загружен BindoSDL2ttf");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    throw ОшибкаЗапуска(": Невозможно инициализировать видеорежим. Ошибка в SDL_Init().");
  }
  система.sdl_запущен = true;
  записать(УровниЖурнала::Информация, "Шаг 2. Инициализирован SDL");
  if (TTF_Init() < 0) {
    записать(УровниЖурнала::Ошибка, "Библиотека SDL2ttf не проинициализировалась!");
  } else {
    система.ttf_запущен = true;
  }
}

void вычислить_флаги() {
  auto& п = параметры_окна;
  if (п.флаги == 0) return;
  п.флаги = п.режим_desktop != 0 ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_FULLSCREEN;
}

std::string имя_версии_GL(const char* строка_версии) {
  int старшая = 0;
  int младшая = 0;
  if (строка_версии == nullptr || std::sscanf(строка_версии, "%d.%d", &старшая, &младшая) != 2 || старшая < 1 ||
      младшая < 0) {
    return "GL11";
  }
  if (старшая >= 2) return старшая == 2 && младшая == 0 ? "GL20" : "GL21";
  // 1.0 offers less than the 1.1 every binding assumes; 1.6 and above do not exist.
  if (младшая < 1) младшая = 1;
  if (младшая > 5) младшая = 5;
  return my_utils::сформатировать("GL1%d", младшая);
}

void перезагрузить_GL() {
  const auto* версия = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  записать(УровниЖурнала::Информация,
           my_utils::сформатировать("Шаг 6. Перезагружен GL3. Версия GL = %s ", имя_версии_GL(версия).c_str()));
}

bool создать_окно(const ПараметрыОкна& параметры) {
  if (система.sdl_запущен) закрыть_окно();  // one window per program: a second start replaces the first
  параметры_окна = параметры;
  параметры_окна.номер_окна = 0;
  auto& п = параметры_окна;
  // A size below one pixel would reach the projection as a division by zero.
  if (п.ширина < 1 || п.высота < 1) {
    записать(УровниЖурнала::Предупреждение,
             my_utils::сформатировать("Размер окна %dx%d меньше пикселя, берём %dx%d", п.ширина, п.высота,
                                      ШИРИНА_ПО_УМОЛЧАНИЮ, ВЫСОТА_ПО_УМОЛЧАНИЮ));
    п.ширина = ШИРИНА_ПО_УМОЛЧАНИЮ;
    п.высота = ВЫСОТА_ПО_УМОЛЧАНИЮ;
  }

  initSDL();
  записать(УровниЖурнала::Отладка, "Функция initSDL() отработала");
  записать(УровниЖурнала::Информация, "Шаг 3. Загружен BindoGL");
  вычислить_флаги();

  система.окно.reset(SDL_CreateWindow(п.имя_окна.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      п.ширина, п.высота, п.флаги | SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN));
  if (!система.окно) {
    сдаться("Окно не создалось. Выходим.", "Невозможно создать окно", МестоВКоде::здесь());
  }
  записать(УровниЖурнала::Информация,
           my_utils::сформатировать("Шаг 4. Создано окно размером %dx%d, с именем \"%s\"", п.ширина, п.высота,
                                    п.имя_окна.c_str()));

  система.контекст.reset(SDL_GL_CreateContext(система.окно.get()));
  if (!система.контекст) {
    сдаться("GL-контекст не получен. Выходим.", "Не получен GL-контекст", МестоВКоде::здесь());
  }
  система.поколение = ++последнее_поколение;
  записать(УровниЖурнала::Информация, "Шаг 5. Создан SDL_GL-контекст");

  перезагрузить_GL();
  SDL_GL_SetSwapInterval(п.интервал_обмена);
  п.номер_окна = SDL_GetWindowID(система.окно.get());

  SDL_DisplayMode режим{};
  SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(система.окно.get()), &режим);
  записать(УровниЖурнала::Информация,
           my_utils::сформатировать("Текущий видеорежим:  %dx%d %dHz %d bpp", режим.w, режим.h,
                                    режим.refresh_rate, static_cast<int>(SDL_BITSPERPIXEL(режим.format))));
  // A failed query leaves the mode zeroed: keep the configured size rather than a zero one.
  if (п.флаги != 0 && режим.w >= 1 && режим.h >= 1) {
    п.ширина = режим.w;
    п.высота = режим.h;
  }
  return true;
}

void восстановить_окно() {
  if (!система.окно) return;
  записать(УровниЖурнала::Информация, "Восстанавливаем окно");
  SDL_SetWindowSize(система.окно.get(), параметры_окна.ширина, параметры_окна.высота);
}

std::uint64_t поколение_контекста() noexcept { return система.поколение; }

void закрыть_окно() { система.закрыть(); }

}  // namespace ozo::zavisimost::okno_SDL2
