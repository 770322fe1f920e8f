#pragma once
// The program's one window with its OpenGL context, on SDL2 (SDL2, SDL2_image, SDL2_ttf and OpenGL are linked at
// build time). Everyone finds the window through параметры_окна.номер_окна; the window and context handles are
// owned here and released by закрыть_окно: context, window, font library, SDL, in that order. Whoever owns GL
// names or fonts (the engine manager) must let them go before закрыть_окно runs.
// Main thread only: the module state is per thread and the context is current on the thread that made it.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace ozo {

struct ПараметрыОкна {
  // In pixels; at least 1 once the window exists. In full screen, the display mode's size.
  std::int32_t ширина = 0;
  std::int32_t высота = 0;
  // The "полный_экран" value until вычислить_флаги turns it into 0, SDL_WINDOW_FULLSCREEN or
  // SDL_WINDOW_FULLSCREEN_DESKTOP.
  std::uint32_t флаги = 0;
  // Handed to SDL_GL_SetSwapInterval: 1 waits for vertical sync.
  std::int32_t интервал_обмена = 0;
  // With full screen: non-zero = desktop full screen, 0 = exclusive.
  std::int32_t режим_desktop = 0;
  std::string имя_окна;
  // SDL_GetWindowID of the window; 0 while there is none. Look the window up with SDL_GetWindowFromID.
  std::uint32_t номер_окна = 0;

  bool operator==(const ПараметрыОкна&) const = default;
};

// Where a start-up failure was raised. Not std::source_location: the fuzz builds use a clang whose
// <source_location> does not work with this libstdc++; the builtins behind it work in both compilers.
struct МестоВКоде {
  const char* файл;
  unsigned строка;
  static constexpr МестоВКоде здесь(const char* файл = __builtin_FILE(), unsigned строка = __builtin_LINE()) {
    return {файл, строка};
  }
  const char* file_name() const noexcept { return файл; }
  unsigned line() const noexcept { return строка; }
};

// A start-up failure that leaves no usable window; carries where it was raised.
class ОшибкаЗапуска : public std::runtime_error {
 public:
  explicit ОшибкаЗапуска(const std::string& сообщение, МестоВКоде место = МестоВКоде::здесь());
  const МестоВКоде& где() const noexcept { return место_; }

 private:
  МестоВКоде место_;
};

}  // namespace ozo

namespace ozo::zavisimost::okno_SDL2 {

// The window size used when a configured one is below 1 pixel.
inline constexpr std::int32_t ШИРИНА_ПО_УМОЛЧАНИЮ = 800;
inline constexpr std::int32_t ВЫСОТА_ПО_УМОЛЧАНИЮ = 600;

// All zero until создать_окно; read by the manager, the renderer, the HUD panels and the input code.
extern thread_local ПараметрыОкна параметры_окна;

// Copies параметры into параметры_окна (a width or height below 1 becomes the default size), starts SDL and the
// font library, opens the window with its GL context and records its id; in full screen the size becomes the
// display mode's. Returns true; throws ОшибкаЗапуска when SDL, the window or the context cannot be had (SDL is
// shut down again first).
bool создать_окно(const ПараметрыОкна& параметры);

// Initialises SDL video and the font library; throws ОшибкаЗапуска when SDL_Init fails. A failing TTF_Init is only
// logged: text rendering fails later.
void initSDL();

// Turns the "полный_экран" value in параметры_окна.флаги into SDL window flags.
void вычислить_флаги();

// Finds the GL version the current context offers, up to 2.1, and logs it.
void перезагрузить_GL();

// The binding name of a GL_VERSION string: "GL21" for 2.1 or newer, "GL20", "GL15" ... "GL11"; "GL11" as well for
// a missing or unreadable string.
std::string имя_версии_GL(const char* строка_версии);

// Sets the window back to the recorded size; nothing when there is no window.
void восстановить_окно();

// Tells GL contexts apart over restarts: a number of the context now open, unique on this thread, or 0 while there
// is none. An owner of a GL name keeps it to know whether its name still belongs to the live context, and an owner
// of a font whether its face still belongs to the live font library, which starts before the context and ends
// after it.
std::uint64_t поколение_контекста() noexcept;

// Releases the context and the window, quits the font library and SDL, and zeroes номер_окна. Safe to call when
// nothing is open; after it no SDL or GL call is made by this module.
void закрыть_окно();

}  // namespace ozo::zavisimost::okno_SDL2
