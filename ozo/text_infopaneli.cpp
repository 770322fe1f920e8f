/*
 * Implements the text HUD element. установить_текст fetches a font through the sources' callback,
 * resets the texture rectangle and renders into the element's own text texture. подогнать_размер
 * sizes the element to whatever texture it shows, or logs a warning when the texture or the parent
 * is missing.
 */
#include "ozo/text_infopaneli.h"

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/zavisimost/shrift_SDL2.h"
#include "ozo/zavisimost/texture_SDL2_GL.h"

namespace ozo {
namespace {

using my_utils::journal::журналировать;
using my_utils::journal::УровниЖурнала;

constexpr const char* ТЕГ = "текст_инфоп.";

// Textures have no text form of their own; this one tells what fitting would have used.
std::string описание_текстуры(const Текстура* текстура) {
  if (текстура == nullptr) return "null";
  return my_utils::сформатировать("Текстура(номер=%u, ширина=%d, высота=%d)", текстура->получить_номер(),
                                  текстура->получить_ширину(), текстура->получить_высоту());
}

}  // namespace

ТекстовыйЭлементИнфопанели::ТекстовыйЭлементИнфопанели(std::string имя, bool контейнер, float x, float y, float ш,
                                                       float в)
    : ЭлементИнфопанели(std::move(имя), контейнер, x, y, ш, в) {}

void ТекстовыйЭлементИнфопанели::установить_текст(const ИсточникиИнфопанели& источники, const std::string& текст,
                                                  const std::string& шрифт, const std::array<float, 3>& цвет) {
  // A sources object without a font callback counts as an unknown font, so nothing changes.
  const std::shared_ptr<TTFШрифт> найден = источники.получить_шрифт ? источники.получить_шрифт(шрифт) : nullptr;
  if (!найден) return;
  сбросить_координаты_текстуры();
  // A new text texture is made and shown only when the element shows nothing or has never made
  // one; otherwise the existing one is re-rendered and the shown texture is left as it is.
  if (!текстура() || !текстура_текста_) {
    текстура_текста_ = std::make_shared<Текстура_SDL2_GL>();
    текстура_текста_->создать_из_текста(*найден, текст, цвет);
    установить_текстуру(текстура_текста_);
  } else {
    текстура_текста_->создать_из_текста(*найден, текст, цвет);
  }
}

void ТекстовыйЭлементИнфопанели::подогнать_размер() {
  const auto p = родитель();
  if (!текстура() || !p) {
    журналировать(ТЕГ, УровниЖурнала::Предупреждение, [&] {
      return my_utils::сформатировать("Изменение размеров не получилось %s текстура=%s, _родитель=%s",
                                      получить_имя().c_str(), описание_текстуры(текстура().get()).c_str(),
                                      p ? p->toString().c_str() : "null");
    });
    return;
  }
  // The size comes from the shown texture, which need not be the text texture.
  установить_размер_в_пикселях(текстура()->получить_ширину(), текстура()->получить_высоту());
}

}  // namespace ozo
