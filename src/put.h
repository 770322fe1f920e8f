#pragma once
// Paths: one polyline of a level along which a chain of balls rolls. A place on a path is a segment number and an
// offset in world units from that segment's start vertex; the path turns places into world points, measures
// along the path between places and finds the place nearest to a world point (where a fired ball joins a
// chain). In the game segment 0 is the hidden lead-in and the last segment is the exit. (The paths of a whole
// level join this module.)
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ozo/vector.h"

namespace put {

// The horizontal extent of a path.
struct Пределы {
  float мин_x = std::numeric_limits<float>::quiet_NaN();
  float макс_x = std::numeric_limits<float>::quiet_NaN();
  float мин_z = std::numeric_limits<float>::quiet_NaN();
  float макс_z = std::numeric_limits<float>::quiet_NaN();
};

// "Пределы(-120, 95.5, -80, 60)": the four values in field order, six significant digits.
std::string в_строку(const Пределы& пределы);

// A place on a path with its world point: the result of a projection.
struct Пересечение {
  std::uint64_t номер_пути = 0;
  std::uint32_t сегмент = 0;
  float смещение = 0;
  ozo::Вектор3 точка;
};

using Разрыв = std::pair<std::uint32_t, std::uint32_t>;

class Путь {
 public:
  // Segment i runs from vertex i to vertex i + 1. Given fewer than two vertices the path stays unbuilt: no
  // segments, empty lists, the extent NaN. Each pair (a, b) hides the segments between vertices a and b, in
  // either order; the extent, logged under "путь", covers vertices 1 to n - 1 (vertex 0 starts the lead-in).
  Путь(const std::vector<ozo::Вектор3>& вершины, const std::vector<Разрыв>& разрывы);
  virtual ~Путь() = default;

  virtual bool является_построенным() const { return построен_; }
  virtual std::uint32_t получить_количество_сегментов() const { return количество_сегментов_; }

  // The operations below expect a built path and a segment below the count; they do not check.

  // The offset is not limited to the segment: a negative one gives a point before the vertex.
  virtual ozo::Вектор3 точка(std::uint32_t сегмент, float смещение) const;
  // The path coordinate of the second place minus that of the first (negative when it lies before the first).
  virtual float расстояние(std::uint32_t сегмент1, float смещение1, std::uint32_t сегмент2, float смещение2) const;
  // Unit length, or the zero vector for a segment of length 0.
  virtual ozo::Вектор3 направление(std::uint32_t i) const { return направления_[i]; }
  virtual float длина_сегмента(std::uint32_t i) const { return длины_[i]; }
  // Balls on a hidden segment cannot be hit.
  virtual bool сегмент_виден(std::uint32_t i) const;
  // The place near segment `сегмент` where the point meets the polyline at a right angle. Only segments сегмент to
  // сегмент + 3 and сегмент - 1 to сегмент - 4 are tried, forward ones first in each of four passes; segment 0 and
  // the last segment never are. When no segment holds the point between its ends' perpendicular planes, the
  // answer is the nearest vertex of the segments tried: the corner, for a point on the outer side of a bend, which
  // is a true answer; "Поиск не удался" is logged only when the point is not at such a corner. номер_пути is only
  // copied into the result.
  virtual Пересечение проекция(std::uint32_t номер_пути, std::uint32_t сегмент, const ozo::Вектор3& точка) const;

  const std::vector<ozo::Вектор3>& вершины() const { return вершины_; }
  const std::vector<ozo::Вектор3>& направления() const { return направления_; }
  const std::vector<float>& длины() const { return длины_; }
  const Пределы& пределы() const { return пределы_; }
  // In the order the pairs produced them, repeats kept.
  const std::vector<std::uint32_t>& скрытые_сегменты() const { return скрытые_сегменты_; }

 private:
  std::vector<ozo::Вектор3> направления_;
  std::vector<ozo::Вектор3> вершины_;
  std::vector<float> длины_;
  Пределы пределы_;
  std::vector<std::uint32_t> скрытые_сегменты_;
  std::uint32_t количество_сегментов_ = 0;
  bool построен_ = false;
};

}  // namespace put
