#include "src/put.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"

namespace put {

using my_utils::journal::журналировать;
using my_utils::journal::УровниЖурнала;
using ozo::Вектор3;

namespace {

constexpr const char* ТЕГ = "путь";
// A point this close to a vertex's perpendicular plane projects onto the vertex itself.
constexpr float БЛИЗКО = 1e-4f;
constexpr int ПРОХОДОВ = 4;

float длина(const Вектор3& d) {
  const long double x = d.x, y = d.y, z = d.z;
  return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}

// One candidate segment of a projection: where the point lies against its ends' perpendicular planes.
struct Попытка {
  std::uint32_t сегмент;
  float до_начала;  // (V[c] - P) · d: positive when the point lies before the segment's start
  float до_конца;   // (V[c+1] - P) · d: negative when the point lies past its end
  bool вырожден;
};

}  // namespace

std::string в_строку(const Пределы& п) {
  return my_utils::сформатировать("Пределы(%g, %g, %g, %g)", static_cast<double>(п.мин_x),
                                  static_cast<double>(п.макс_x), static_cast<double>(п.мин_z),
                                  static_cast<double>(п.макс_z));
}

Путь::Путь(const std::vector<Вектор3>& вершины, const std::vector<Разрыв>& разрывы) {
  const std::size_t n = вершины.size();
  if (n < 2) return;
  вершины_ = вершины;

  пределы_ = {вершины[1].x, вершины[1].x, вершины[1].z, вершины[1].z};
  for (std::size_t i = 2; i < n; ++i) {
    const Вектор3& v = вершины[i];
    if (пределы_.мин_x > v.x) пределы_.мин_x = v.x;
    if (пределы_.макс_x < v.x) пределы_.макс_x = v.x;
    if (пределы_.мин_z > v.z) пределы_.мин_z = v.z;
    if (пределы_.макс_z < v.z) пределы_.макс_z = v.z;
  }

  направления_.reserve(n - 1);
  длины_.reserve(n - 1);
  for (std::size_t i = 1; i < n; ++i) {
    const Вектор3 d = вершины[i] - вершины[i - 1];
    const float L = длина(d);
    направления_.push_back(L > 0 ? d * (1.0f / L) : d);
    длины_.push_back(L);
  }
  журналировать(ТЕГ, УровниЖурнала::Информация, [&] { return "Путь.пределы = " + в_строку(пределы_); });
  количество_сегментов_ = static_cast<std::uint32_t>(n - 1);

  for (const auto& [a, b] : разрывы) {
    const std::uint32_t от = std::min(a, b);
    // Segments past the last one don't exist: listing them would only cost memory, up to 2^32 entries for one
    // mistyped row.
    const std::uint32_t до = std::min(std::max(a, b), количество_сегментов_);
    for (std::uint32_t s = от; s < до; ++s) скрытые_сегменты_.push_back(s);
  }
  построен_ = true;
}

Вектор3 Путь::точка(std::uint32_t сегмент, float смещение) const {
  return вершины_[сегмент] + направления_[сегмент] * смещение;
}

float Путь::расстояние(std::uint32_t сегмент1, float смещение1, std::uint32_t сегмент2, float смещение2) const {
  // The sums run in increasing segment order from 0 so that the same pair of places always gives the same float.
  if (сегмент1 < сегмент2) {
    float сумма = 0;
    for (std::uint32_t i = сегмент1; i < сегмент2; ++i) сумма += длины_[i];
    return сумма - смещение1 + смещение2;
  }
  if (сегмент1 > сегмент2) {
    float сумма = 0;
    for (std::uint32_t i = сегмент2; i < сегмент1; ++i) сумма += длины_[i];
    return смещение2 - сумма - смещение1;
  }
  return смещение2 - смещение1;
}

bool Путь::сегмент_виден(std::uint32_t i) const {
  return std::find(скрытые_сегменты_.begin(), скрытые_сегменты_.end(), i) == скрытые_сегменты_.end();
}

Пересечение Путь::проекция(std::uint32_t номер_пути, std::uint32_t сегмент, const Вектор3& P) const {
  std::array<Попытка, 2 * ПРОХОДОВ> попытки{};
  std::size_t сделано = 0;
  Пересечение итог;
  итог.номер_пути = номер_пути;

  const auto попробовать = [&](std::uint32_t c) {
    const Вектор3& d = направления_[c];
    const float a = (вершины_[c] - P).скалярное(d);
    const float b = (вершины_[c + 1] - P).скалярное(d);
    // A segment of length 0 has no direction, so every point would seem to lie on its start plane: it answers
    // nothing, or a hit far down the path would land on it.
    const bool вырожден = длины_[c] == 0;
    попытки[сделано++] = {c, a, b, вырожден};
    if (вырожден) return false;
    if (std::fabs(a) < БЛИЗКО) {
      итог.сегмент = c, итог.смещение = 0, итог.точка = вершины_[c];
      return true;
    }
    if (std::fabs(b) < БЛИЗКО) {
      итог.сегмент = c + 1, итог.смещение = 0, итог.точка = вершины_[c + 1];
      return true;
    }
    if (a * b < 0) {
      const float L = длины_[c];
      const float l = длина(вершины_[c] - P);
      const float w = длина(вершины_[c + 1] - P);
      const float o = (L * L + (l * l - w * w)) / 2 / L;
      итог.сегмент = c, итог.смещение = o, итог.точка = вершины_[c] + d * o;
      return true;
    }
    return false;
  };

  // Forward from the given segment, backward from the one before it; never segment 0 nor the last one.
  std::uint64_t вперёд = сегмент;
  std::int64_t назад = static_cast<std::int64_t>(сегмент) - 1;
  for (int проход = 0; проход < ПРОХОДОВ; ++проход) {
    if (вперёд + 1 < количество_сегментов_) {
      if (попробовать(static_cast<std::uint32_t>(вперёд))) return итог;
      ++вперёд;
    }
    if (назад >= 1) {
      if (попробовать(static_cast<std::uint32_t>(назад))) return итог;
      --назад;
    }
  }

  // No segment holds the point between its planes: the nearest vertex of the segments tried is the answer.
  float наименьшее = std::numeric_limits<float>::infinity();
  std::uint32_t ближайшая = сегмент;
  for (std::size_t i = 0; i < сделано; ++i) {
    for (const std::uint32_t v : {попытки[i].сегмент, попытки[i].сегмент + 1}) {
      const float расстояние_до = длина(вершины_[v] - P);
      if (расстояние_до < наименьшее) наименьшее = расстояние_до, ближайшая = v;
    }
  }
  // The vertex is the polyline's nearest point when the point lies past the end of a segment that ends there and
  // before the start of one that begins there: the outer side of a bend. Compared by position, so that a
  // zero-length segment at the bend changes nothing.
  const Вектор3& угол = вершины_[ближайшая];
  bool после_конца = false, до_начала = false;
  for (std::size_t i = 0; i < сделано; ++i) {
    const Попытка& п = попытки[i];
    if (п.вырожден) continue;
    после_конца = после_конца || (вершины_[п.сегмент + 1] == угол && п.до_конца < 0);
    до_начала = до_начала || (вершины_[п.сегмент] == угол && п.до_начала > 0);
  }
  if (сделано == 0 || !после_конца || !до_начала) журналировать(ТЕГ, УровниЖурнала::Ошибка, [] { return "Поиск не удался"; });
  итог.сегмент = ближайшая, итог.смещение = 0, итог.точка = угол;
  return итог;
}

}  // namespace put
