#pragma once
// ТекстовыйЭлементИнфопанели: a HUD element whose picture is a text rendered with a TrueType font into a GL
// texture of its own, and which can size itself to the rendered text. Made in code, never from panel files.
// Rendering uploads to GL: main thread, with the window's context current.
#include <array>
#include <memory>
#include <string>

#include "ozo/element_infopaneli.h"

namespace ozo {

class Текстура_SDL2_GL;

class ТекстовыйЭлементИнфопанели : public ЭлементИнфопанели {
 public:
  ТекстовыйЭлементИнфопанели(std::string имя, bool контейнер, float x, float y, float ш, float в);

  // Renders текст (UTF-8, wrapped at 600 pixels) in цвет (red, green, blue in 0..1) with the font named шрифт
  // ("<file>_<points>"), fetched through источники. An unknown font changes nothing (its cache logs why).
  // Otherwise the texture rectangle goes back to (0, 0, 1, 1) and the text goes into the element's own text
  // texture, which is made, and shown, when the element shows no texture or has none yet; an existing one is
  // re-rendered in place, even while the element shows another texture. A text that fails to render is logged
  // by the texture, which keeps its old picture. Throws std::out_of_range for a colour component outside 0..1.
  virtual void установить_текст(const ИсточникиИнфопанели& источники, const std::string& текст,
                                const std::string& шрифт, const std::array<float, 3>& цвет);
  // Makes the element as large in pixels as its texture's picture, clipped at the parent's right and top edges
  // (установить_размер_в_пикселях). Without a texture or a parent only a warning is logged.
  virtual void подогнать_размер();

  const std::shared_ptr<Текстура_SDL2_GL>& текстура_текста() const noexcept { return текстура_текста_; }

 private:
  std::shared_ptr<Текстура_SDL2_GL> текстура_текста_;
};

}  // namespace ozo
