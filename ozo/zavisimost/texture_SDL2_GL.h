#pragma once
// Textures on SDL2_image, SDL2_ttf and OpenGL. Decoding and text rendering make SDL surfaces in main memory
// (no GL needed, so they can be tested without a window); uploading a surface is the only step that talks to GL.
#include <array>
#include <memory>
#include <string>

#include "ozo/texture.h"

struct SDL_Surface;

namespace ozo {

class TTFШрифт;

struct УдалительПоверхности {
  void operator()(SDL_Surface* поверхность) const noexcept;
};
// An owned SDL surface.
using ПоверхностьSDL = std::unique_ptr<SDL_Surface, УдалительПоверхности>;

namespace texture_SDL2_GL {

// Text lines wrap at this width in pixels.
inline constexpr int ШИРИНА_ПЕРЕНОСА = 600;

// Decodes the image file at путь into a surface whose pixels are bytes R, G, B (3 per pixel) or R, G, B, A (4 per
// pixel); paletted, grey, 16-bit and other-order images are converted to R, G, B, A. On failure logs the path and
// SDL's error and returns null.
ПоверхностьSDL загрузить_картинку(const std::string& путь);

// Renders текст with шрифт, wrapped at ШИРИНА_ПЕРЕНОСА, into a 32-bit surface whose bytes are цвет's blue, green,
// red and the glyph coverage as alpha, i.e. цвет with red and blue exchanged when read as R, G, B, A: the upload
// reads it that way and so exchanges them back. Throws std::out_of_range when a component of цвет is outside
// 0..1 or NaN. Logs and returns null when nothing can be rendered (no font, empty text).
ПоверхностьSDL построить_текст(const TTFШрифт& шрифт, const std::string& текст, const std::array<float, 3>& цвет);

// GL reads 3 or 4 bytes per pixel from rows packed to 4 bytes. For a surface that already lies so this returns
// null; otherwise a copy that does: 1- and 2-byte pixels become R, G, B, A, and a wider row pitch is packed.
// Returns null as well when the copy cannot be made (SDL_GetError tells why); check with годится_для_выгрузки.
ПоверхностьSDL копия_для_выгрузки(SDL_Surface& поверхность);
bool годится_для_выгрузки(const SDL_Surface& поверхность) noexcept;

}  // namespace texture_SDL2_GL

// A GL texture that is filled from SDL surfaces: image files and rendered text.
class Текстура_SDL2 : public Текстура {
 public:
  void загрузить(const std::string& путь) override;
  // Renders текст (UTF-8) in цвет (red, green, blue in 0..1) and uploads it in place of the texture's image.
  // May be called again to replace the text. A text that does not render is logged; the old image stays.
  virtual void создать_из_текста(const TTFШрифт& шрифт, const std::string& текст, const std::array<float, 3>& цвет);
  // Uploads поверхность's pixels; the caller keeps and frees the surface.
  virtual void загрузить_поверхность(SDL_Surface& поверхность) = 0;
};

class Текстура_SDL2_GL : public Текстура_SDL2 {
 public:
  void привязать() override;
  // Re-uploading keeps the texture's GL name. A GL error leaves the texture without a name and without a size
  // or format. Errors left by earlier GL calls do not count against the upload.
  void загрузить_поверхность(SDL_Surface& поверхность) override;
};

class ТекстураВПамяти_SDL2 : public ТекстураВПамяти {
 public:
  // Keeps the decoded image (see texture_SDL2_GL::загрузить_картинку); a failure leaves the texture as it was.
  void загрузить(const std::string& путь) override;
  const std::uint8_t* пиксели() const override;
  int шаг_строки() const override;
  int байт_на_пиксель() const override;

 private:
  ПоверхностьSDL поверхность;
};

}  // namespace ozo
