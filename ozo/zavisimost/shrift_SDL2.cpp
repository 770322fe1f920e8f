#include "ozo/zavisimost/shrift_SDL2.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/zavisimost/okno_SDL2.h"

namespace ozo {
namespace {

using my_utils::journal::журналировать;
using my_utils::journal::УровниЖурнала;

constexpr const char* ТЕГ = "шрифт_SDL";
constexpr const char* ВИД_ШРИФТА = "TTF_шрифт";

// A decimal int32: an optional sign, then digits only.
std::optional<int> прочитать_размер(std::string_view текст) {
  bool минус = false;
  if (!текст.empty() && (текст.front() == '+' || текст.front() == '-')) {
    минус = текст.front() == '-';
    текст.remove_prefix(1);
  }
  if (текст.empty() || !std::all_of(текст.begin(), текст.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::int64_t величина = 0;
  const auto [конец, ошибка] = std::from_chars(текст.data(), текст.data() + текст.size(), величина);
  if (ошибка != std::errc() || конец != текст.data() + текст.size()) return std::nullopt;
  if (минус) величина = -величина;
  if (величина < std::numeric_limits<int>::min() || величина > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(величина);
}

}  // namespace

// NOTE: after TTF_Quit a font's face belongs to a freed library, and closing it would touch freed memory, also when
// a later start has brought up a library of its own; such a font is left alone (its memory is lost) and the log
// names the wrong order: someone held it past the engine's end.
void УдалительШрифта::operator()(TTF_Font* шрифт) const noexcept {
  if (TTF_WasInit() > 0 && (поколение == 0 || поколение == zavisimost::okno_SDL2::поколение_контекста())) {
    TTF_CloseFont(шрифт);
    return;
  }
  журналировать(ТЕГ, УровниЖурнала::Ошибка,
                [] { return std::string("Шрифт отпущен после остановки движка: его держали слишком долго"); });
}

void TTFШрифт::загрузить(const std::string& путь, int размер) {
  журналировать(ТЕГ, УровниЖурнала::Отладка,
                [&] { return my_utils::сформатировать("Щас шрифт %s грузить будем!", путь.c_str()); });
  шрифт = ШрифтTTF(TTF_OpenFont(путь.c_str(), размер), УдалительШрифта{zavisimost::okno_SDL2::поколение_контекста()});
  if (!шрифт) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] {
      return my_utils::сформатировать("Шрифт %s_%d не загрузился. Ошибка: %s ", путь.c_str(), размер, SDL_GetError());
    });
    return;
  }
  журналировать(ТЕГ, УровниЖурнала::Отладка,
                [&] { return my_utils::сформатировать("Шрифт %s_%d загрузили!", путь.c_str(), размер); });
}

bool ЗагруженныеTTFШрифты::загрузить(const std::string& имя) {
  const std::size_t подчёркивание = имя.rfind('_');
  if (подчёркивание == std::string::npos) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка,
                  [&] { return my_utils::сформатировать("Имя шрифта %s неверно построено.", имя.c_str()); });
    return false;
  }
  const std::optional<int> размер = прочитать_размер(std::string_view(имя).substr(подчёркивание + 1));
  if (!размер) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка,
                  [&] { return my_utils::сформатировать("Размер шрифта %s не определяется.", имя.c_str()); });
    return false;
  }
  std::string путь;
  try {
    путь = имена_ресурсов.путь(имя.substr(0, подчёркивание), ВИД_ШРИФТА);
  } catch (const РесурсыИсключение&) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка,
                  [&] { return my_utils::сформатировать("Отсутствует файл шрифта %s", имя.c_str()); });
    return false;
  }
  auto шрифт = std::make_shared<TTFШрифт>();
  try {
    шрифт->загрузить(путь, *размер);
  } catch (const std::exception&) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка,
                  [&] { return my_utils::сформатировать("Ошибка в файле шрифта %s", путь.c_str()); });
    return false;
  }
  // A font that did not open has been logged by загрузить; storing it would hand out a font that renders nothing
  // and hide the failure from every later request.
  if (шрифт->получить_шрифт() == nullptr) return false;
  загруженные[имя] = std::move(шрифт);
  return true;
}

}  // namespace ozo
