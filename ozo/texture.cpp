#include "ozo/texture.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <exception>
#include <memory>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/zavisimost/okno_SDL2.h"
#include "ozo/zavisimost/texture_SDL2_GL.h"

namespace ozo {
namespace {

using my_utils::journal::журналировать;
using my_utils::journal::УровниЖурнала;

constexpr const char* ТЕГ = "текстура";
constexpr const char* ВИД_КАРТИНКИ = "картинка";

static_assert(texture::ФОРМАТ_RGB == GL_RGB && texture::ФОРМАТ_RGBA == GL_RGBA);

// The steps both caches share. Готова tells a texture that holds an image from one whose image failed; the
// texture's own загрузить has already logged why it failed.
template <class Реализация, class T, class Готова>
bool загрузить_в_кэш(ЗагруженныеРесурсы<T>& кэш, const std::string& имя, Готова готова) {
  std::string путь;
  try {
    путь = кэш.имена_ресурсов.путь(имя, ВИД_КАРТИНКИ);
  } catch (const РесурсыИсключение&) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка,
                  [&] { return my_utils::сформатировать("Отсутствует файл текстуры %s", имя.c_str()); });
    return false;
  }
  auto текстура = std::make_shared<Реализация>();
  try {
    текстура->загрузить(путь);
  } catch (const std::exception&) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка,
                  [&] { return my_utils::сформатировать("Ошибка в файле текстуры %s", путь.c_str()); });
    return false;
  }
  // An empty texture is not a success: storing it would draw nothing and keep every later request from seeing
  // (and logging) the broken file.
  if (!готова(*текстура)) return false;
  кэш.загруженные[имя] = std::move(текстура);
  return true;
}

}  // namespace

НомерТекстурыGL::НомерТекстурыGL(std::uint32_t номер) noexcept
    : номер_(номер), поколение_(zavisimost::okno_SDL2::поколение_контекста()) {}

void НомерТекстурыGL::освободить() noexcept {
  if (номер_ == 0) return;
  const GLuint имя = std::exchange(номер_, 0);
  const std::uint64_t поколение = std::exchange(поколение_, 0);
  if (поколение != 0 && поколение == zavisimost::okno_SDL2::поколение_контекста() &&
      SDL_GL_GetCurrentContext() != nullptr) {
    glDeleteTextures(1, &имя);
    return;
  }
  журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] {
    return my_utils::сформатировать("Текстура GL %u отпущена после остановки движка: её держали слишком долго", имя);
  });
}

float БазоваяТекстура::отношение_сторон() const {
  if (высота <= 0) return -1.0f;
  return static_cast<float>(ширина) / static_cast<float>(высота);
}

bool ЗагруженныеТекстуры::загрузить(const std::string& имя) {
  return загрузить_в_кэш<Текстура_SDL2_GL>(*this, имя, [](const Текстура& т) { return т.получить_номер() != 0; });
}

bool ЗагруженныеВПамятьТекстуры::загрузить(const std::string& имя) {
  return загрузить_в_кэш<ТекстураВПамяти_SDL2>(*this, имя,
                                               [](const ТекстураВПамяти& т) { return т.пиксели() != nullptr; });
}

}  // namespace ozo
