#pragma once
// TrueType fonts on SDL2_ttf: one font file opened at one point size, and the cache that serves them under
// resource names "<file base name>_<point size>" (LiberationSerif-Italic_40). SDL2_ttf must be initialised before
// a font is opened, and every font must be closed before TTF_Quit. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "ozo/resources.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace ozo {

struct УдалительШрифта {
  void operator()(TTF_Font* шрифт) const noexcept;
  // zavisimost::okno_SDL2::поколение_контекста() when the font was opened; 0 for a font opened outside an engine
  // start, on a font library its opener started and ends itself.
  std::uint64_t поколение = 0;
};
// An owned SDL2_ttf font handle.
using ШрифтTTF = std::unique_ptr<TTF_Font, УдалительШрифта>;

class TTFШрифт {
 public:
  TTFШрифт() = default;
  virtual ~TTFШрифт() = default;
  TTFШрифт(const TTFШрифт&) = delete;
  TTFШрифт& operator=(const TTFШрифт&) = delete;

  // Opens the font file at путь at размер points, replacing the handle. A file that cannot be opened is logged
  // and leaves no handle; nothing is thrown.
  virtual void загрузить(const std::string& путь, int размер);
  // The handle, null before loading or when opening failed. Owned by this font.
  virtual TTF_Font* получить_шрифт() const { return шрифт.get(); }

 private:
  ШрифтTTF шрифт;
};

// The font cache. Each name carries its size, so every size of a file is an entry of its own. Only an opened font
// is stored: a badly built name, a missing file and a file SDL2_ttf cannot open are logged, not stored, and tried
// again on the next request.
class ЗагруженныеTTFШрифты : public ЗагруженныеРесурсы<TTFШрифт> {
 public:
  using ЗагруженныеРесурсы<TTFШрифт>::ЗагруженныеРесурсы;
  bool загрузить(const std::string& имя) override;
  // Drops every stored font; a font closes as soon as no one else holds it.
  void освободить() { загруженные.clear(); }
};

}  // namespace ozo
