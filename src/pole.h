#pragma once
// Level files: the polylines of the paths, their hidden stretches and the toilets' ground spots of one level,
// read once when the level's playing field is built. The reader keeps no state and logs nothing: every fault of
// the file is raised as ОшибкаФайлаПоля with its message. (The playing field itself joins this module.)
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ozo/types.h"
#include "ozo/vector.h"

namespace pole {

// A plain value. For a count greater than 0 `вершины` and `разрывы` have exactly that many entries, for 0 or less
// none. File rows map to the world as (a, b, c) -> (a, c, -b) for vertices, (a, b) -> x a, z -b for spots.
struct ДанныеПоля {
  std::int32_t количество_путей = 0;
  std::vector<std::vector<ozo::Вектор3>> вершины;
  // Vertex-index pairs as written, in either order.
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> разрывы;
  // x is the world x, y the world z.
  std::vector<ozo::Координаты2D<float>> унитазы;
};

class ОшибкаФайлаПоля : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the file named by the setting "данные" followed by "поле%02d.txt" (no separator is put between them).
ДанныеПоля прочитать_поле(std::int32_t номер);

// The same from a text already read.
ДанныеПоля разобрать_поле(std::string_view текст);

// ---- The reader's steps, each consuming from the front of the remaining lines ----

// Views into the text being parsed, which must outlive them.
using СтрокиФайла = std::deque<std::string_view>;

// The text cut at every "\n"; a "\r" right before a "\n" goes with it, so files with CR LF line ends read like the
// others. A text ending in "\n" gives an empty last line.
СтрокиФайла разрезать_на_строки(std::string_view текст);

// The rest of the first line after the key, which it must begin with; the line is removed.
std::string_view взять_строку_с_ключом(СтрокиФайла& строки, std::string_view ключ);

// The whole text as a decimal integer with an optional sign; `имя` only goes into the error message.
std::int32_t прочитать_целое(std::string_view текст, std::string_view имя);

// The lines up to the first blank one (empty once spaces are removed from both ends; a tab is not a space), which
// is removed too, each followed by "\n". A blank first line gives the empty text.
std::string взять_блок(СтрокиФайла& строки);

}  // namespace pole
