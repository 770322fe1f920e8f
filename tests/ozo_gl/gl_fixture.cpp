#include "gl_fixture.h"

#include <GL/gl.h>
#include <SDL2/SDL_video.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ozo/nastroyki_ozo.h"

namespace ozo::test {

namespace {

// SDL loads the EGL library, and through it Mesa's GL driver, when a window opens, and unloads them at SDL_Quit.
// What the driver allocated and never freed then sits in unmapped code: LeakSanitizer reports it at exit, under
// no library's name. Keeping every library mapped for the life of the test program leaves that memory referenced
// from the driver's own globals, as it is in a running game. EGL, GL and Mesa's driver are held before any test
// runs, so that a test which starts the engine itself, or whose start-up fails half-way, unloads nothing either.
void* удержать_библиотеку(const char* имя) { return ::dlopen(имя, RTLD_NOW | RTLD_NODELETE); }

// Mesa looks for its drivers in LIBGL_DRIVERS_PATH, else in "dri" beside its EGL library; SDL's offscreen driver
// gets the software one.
void удержать_драйвер_mesa() {
  std::vector<std::string> папки;
  if (const char* пути = std::getenv("LIBGL_DRIVERS_PATH")) {
    std::string_view остаток = пути;
    while (!остаток.empty()) {
      const std::size_t двоеточие = std::min(остаток.find(':'), остаток.size());
      if (двоеточие > 0) папки.emplace_back(остаток.substr(0, двоеточие));
      остаток.remove_prefix(std::min(двоеточие + 1, остаток.size()));
    }
  }
  if (void* egl_mesa = удержать_библиотеку("libEGL_mesa.so.0")) {
    link_map* карта = nullptr;
    if (::dlinfo(egl_mesa, RTLD_DI_LINKMAP, &карта) == 0 && карта != nullptr && карта->l_name != nullptr) {
      const std::string путь = карта->l_name;
      папки.push_back(путь.substr(0, путь.rfind('/') + 1) + "dri");
    }
  }
  for (const std::string& папка : папки) {
    if (удержать_библиотеку((папка + "/swrast_dri.so").c_str()) != nullptr) return;
  }
}

[[maybe_unused]] const bool библиотеки_удержаны = [] {
  удержать_библиотеку("libEGL.so.1");
  удержать_библиотеку("libGL.so.1");
  удержать_драйвер_mesa();
  return true;
}();

int удержать(dl_phdr_info* библиотека, std::size_t, void*) {
  if (библиотека->dlpi_name != nullptr && библиотека->dlpi_name[0] != '\0') {
    // RTLD_NOLOAD only marks an already loaded library as never to be unloaded.
    ::dlopen(библиотека->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
  return 0;
}

void удержать_загруженные_библиотеки() { ::dl_iterate_phdr(удержать, nullptr); }

}  // namespace

std::ostream& operator<<(std::ostream& поток, const Пиксель& п) {
  return поток << "(" << int(п.r) << "," << int(п.g) << "," << int(п.b) << "," << int(п.a) << ")";
}

void ДвижокТест::TearDown() { nastroyki_ozo::остановить_движок(); }

SDL_Window* ДвижокТест::окно() {
  const std::uint32_t номер = zavisimost::okno_SDL2::параметры_окна.номер_окна;
  return номер == 0 ? nullptr : SDL_GetWindowFromID(номер);
}

void ДвижокТест::запустить(std::string_view текст_настроек, const std::vector<std::string>& ресурсы) {
  const auto файл = папка.записать("настройки_ozo.cfg", текст_настроек);
  nastroyki_ozo::запустить_движок(ресурсы, файл);
  удержать_загруженные_библиотеки();
}

void ОкноGLТест::SetUp() {
  ASSERT_NO_THROW(запустить(настройки_окна));
  ASSERT_NE(zavisimost::okno_SDL2::параметры_окна.номер_окна, 0u);
}

std::vector<Пиксель> прочитать_пиксели(int x, int y, int w, int h) {
  std::vector<Пиксель> пиксели(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, пиксели.data());
  return пиксели;
}

Пиксель прочитать_пиксель(int x, int y) { return прочитать_пиксели(x, y, 1, 1).front(); }

}  // namespace ozo::test
