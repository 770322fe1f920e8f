#include "ozo/zavisimost/texture_SDL2_GL.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/zavisimost/shrift_SDL2.h"

namespace ozo {
namespace {

using my_utils::journal::журналировать;
using my_utils::journal::УровниЖурнала;

constexpr const char* ТЕГ = "текстура_SDLGL";

// Checked conversion of a colour component in 0..1 to a byte, truncating.
std::uint8_t в_байт(float компонента) {
  if (!(компонента >= 0.0f && компонента <= 1.0f)) {
    throw std::out_of_range(
        my_utils::сформатировать("Компонента цвета %g не переводится в байт: она вне 0..1", компонента));
  }
  return static_cast<std::uint8_t>(компонента * 255.0f);
}

// The byte orders the upload and the HUD's alpha test read as they lie.
bool в_порядке_rgb(const SDL_Surface& поверхность) noexcept {
  const Uint32 формат = поверхность.format->format;
  return формат == SDL_PIXELFORMAT_RGB24 || формат == SDL_PIXELFORMAT_RGBA32;
}

int формат_gl(const SDL_Surface& поверхность) noexcept {
  return поверхность.format->BytesPerPixel == 4 ? GL_RGBA : GL_RGB;
}

// Reads out the errors earlier calls left. Bounded: a lost context may keep answering with an error.
void сбросить_ошибки_gl() noexcept {
  for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace

void УдалительПоверхности::operator()(SDL_Surface* поверхность) const noexcept { SDL_FreeSurface(поверхность); }

namespace texture_SDL2_GL {

ПоверхностьSDL загрузить_картинку(const std::string& путь) {
  ПоверхностьSDL поверхность(IMG_Load(путь.c_str()));
  // Paletted and grey images decode to 1 byte per pixel, some formats to 2 bytes or to B, G, R order; read as
  // R, G, B (, A) they would show wrong colours or be read past their end.
  if (поверхность && !в_порядке_rgb(*поверхность)) {
    поверхность.reset(SDL_ConvertSurfaceFormat(поверхность.get(), SDL_PIXELFORMAT_RGBA32, 0));
  }
  if (!поверхность) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка,
                  [&] { return my_utils::сформатировать("Картинка %s не загрузилась", путь.c_str()); });
    журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] { return my_utils::сформатировать("%s", SDL_GetError()); });
  }
  return поверхность;
}

ПоверхностьSDL построить_текст(const TTFШрифт& шрифт, const std::string& текст, const std::array<float, 3>& цвет) {
  // Red and blue trade places here and again in the upload, which reads the renderer's B, G, R, A bytes as
  // R, G, B, A. Alpha 0 is what the renderer is given; it still draws the glyphs opaque.
  const SDL_Color цвет_sdl{в_байт(цвет[2]), в_байт(цвет[1]), в_байт(цвет[0]), 0};
  ПоверхностьSDL поверхность(
      TTF_RenderUTF8_Blended_Wrapped(шрифт.получить_шрифт(), текст.c_str(), цвет_sdl, ШИРИНА_ПЕРЕНОСА));
  if (!поверхность) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка,
                  [&] { return my_utils::сформатировать("Текст \"%s\" не построился", текст.c_str()); });
  }
  return поверхность;
}

bool годится_для_выгрузки(const SDL_Surface& поверхность) noexcept {
  const int байт = поверхность.format->BytesPerPixel;
  if (байт != 3 && байт != 4) return false;
  // GL's default unpack alignment: each row starts on a multiple of 4 bytes.
  const long long строка = (static_cast<long long>(поверхность.w) * байт + 3) / 4 * 4;
  return поверхность.pitch == строка;
}

ПоверхностьSDL копия_для_выгрузки(SDL_Surface& поверхность) {
  if (годится_для_выгрузки(поверхность)) return nullptr;
  const int байт = поверхность.format->BytesPerPixel;
  // Same format when only the pitch is off: the text surfaces' B, G, R, A order must reach GL unchanged.
  // SDL allocates the copy's rows at 4-byte multiples.
  const Uint32 формат =
      (байт == 3 || байт == 4) ? поверхность.format->format : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
  return ПоверхностьSDL(SDL_ConvertSurfaceFormat(&поверхность, формат, 0));
}

}  // namespace texture_SDL2_GL

void Текстура_SDL2::загрузить(const std::string& путь) {
  ПоверхностьSDL поверхность = texture_SDL2_GL::загрузить_картинку(путь);
  if (поверхность) загрузить_поверхность(*поверхность);
}

void Текстура_SDL2::создать_из_текста(const TTFШрифт& шрифт, const std::string& текст,
                                     const std::array<float, 3>& цвет) {
  ПоверхностьSDL поверхность = texture_SDL2_GL::построить_текст(шрифт, текст, цвет);
  if (поверхность) загрузить_поверхность(*поверхность);
}

void Текстура_SDL2_GL::привязать() { glBindTexture(GL_TEXTURE_2D, номер.получить()); }

void Текстура_SDL2_GL::загрузить_поверхность(SDL_Surface& исходная) {
  // GL is handed rows of exactly 3 or 4 bytes per pixel packed to 4 bytes, and reads no further than that; a
  // surface laid out otherwise goes over as a packed copy.
  ПоверхностьSDL копия = texture_SDL2_GL::копия_для_выгрузки(исходная);
  SDL_Surface& поверхность = копия ? *копия : исходная;
  const bool запирать = SDL_MUSTLOCK(&поверхность);
  if (!texture_SDL2_GL::годится_для_выгрузки(поверхность) || (запирать && SDL_LockSurface(&поверхность) != 0)) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] {
      return my_utils::сформатировать("Картинка не приводится к виду для копирования в текстуру: %s", SDL_GetError());
    });
    return;
  }

  // glGetError reports the oldest error anyone left since it was last read: without clearing them first, a
  // stray error of earlier drawing would make this upload look failed.
  сбросить_ошибки_gl();
  if (номер.получить() == 0) {
    GLuint новый = 0;
    glGenTextures(1, &новый);
    номер = НомерТекстурыGL(новый);
  }
  glBindTexture(GL_TEXTURE_2D, номер.получить());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  формат = формат_gl(поверхность);

  glTexImage2D(GL_TEXTURE_2D, 0, формат, поверхность.w, поверхность.h, 0, static_cast<GLenum>(формат),
               GL_UNSIGNED_BYTE, поверхность.pixels);
  if (запирать) SDL_UnlockSurface(&поверхность);

  const GLenum ошибка = glGetError();
  if (ошибка != GL_NO_ERROR) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка,
                  [&] { return my_utils::сформатировать("Ошибка копирования текстуры %u", ошибка); });
    // No name, no picture: nothing of the previous image may still be reported.
    номер.освободить();
    ширина = 0;
    высота = 0;
    формат = 0;
    return;
  }
  ширина = поверхность.w;
  высота = поверхность.h;
}

void ТекстураВПамяти_SDL2::загрузить(const std::string& путь) {
  ПоверхностьSDL новая = texture_SDL2_GL::загрузить_картинку(путь);
  if (!новая) return;
  формат = формат_gl(*новая);
  ширина = новая->w;
  высота = новая->h;
  поверхность = std::move(новая);
}

const std::uint8_t* ТекстураВПамяти_SDL2::пиксели() const {
  return поверхность ? static_cast<const std::uint8_t*>(поверхность->pixels) : nullptr;
}

int ТекстураВПамяти_SDL2::шаг_строки() const { return поверхность ? поверхность->pitch : -1; }

int ТекстураВПамяти_SDL2::байт_на_пиксель() const { return поверхность ? поверхность->format->BytesPerPixel : -1; }

}  // namespace ozo
