#pragma once
// Paths: one polyline of a level along which a chain of balls rolls. A place on a path is a segment number and an
// offset in world units from that segment's start vertex; the path turns places into world points, measures
// along the path between places and finds the place nearest to a world point (where a fired ball joins a
// chain). In the game segment 0 is the hidden lead-in and the last segment is the exit. (The paths of a whole
// level join this module.)
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ozo/vector.h"
#include "src/jadro.h"
#include "src/samolet.h"
#include "src/vzryv.h"

namespace sharik {
class ШарНаПути;
}

namespace shariki {
class ЖивыеШары;
struct НомераПутиИШара;
}  // namespace shariki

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

// --- The paths of a level ---
//
// Пути holds everything of a level that moves along the paths: the paths, one chain per path and the aeroplane of
// bonus kind 4. The field talks only to it. Operations on every chain visit them in path order and join their
// results in that order. The bonus effects are module state of the chains, shared by all paths.

// What the bonus effects did in one frame.
struct РезультатБонусов {
  // The aim bonus runs.
  bool прицел = false;
  // The balls destroyed by blasts.
  std::vector<vzryv::ДанныеВзрыва> взорванные;
};

class Пути {
 public:
  // One entry per path in both lists (the level file's). A path of fewer than two vertices ends the building (the
  // level reader refuses such files already). Every bonus kind starts free, every effect off.
  Пути(const std::vector<std::vector<ozo::Вектор3>>& вершины, const std::vector<std::vector<Разрыв>>& разрывы,
       const std::string& файл_траектории = samolet::ФАЙЛ_ТРАЕКТОРИИ);
  virtual ~Пути();
  Пути(const Пути&) = delete;
  Пути& operator=(const Пути&) = delete;

  // Every chain may let a ball in; true when one did.
  virtual bool выпустить_шары();
  virtual std::vector<vzryv::ДанныеВзрыва> шаг(float dt);
  // The level's end: the chains are emptied, the aeroplane hidden, its falling bombs pooled, kind 4 released.
  virtual void очистить();
  virtual std::vector<vzryv::ДанныеВзрыва> удалить_все();
  // A plain ball on a path, not in any chain. A place on segment 0 or on the last segment, where no ball may be
  // put, becomes the nearest allowed place (vertex 1, or the start of the last segment).
  virtual std::shared_ptr<sharik::ШарНаПути> создать_шар(std::uint64_t номер_пути, std::uint32_t цвет,
                                                         std::uint32_t сегмент, float смещение,
                                                         std::uint32_t уровень);
  // The rolling cannonball against the chains; true when its ball was inserted into one.
  virtual bool проверить_попадание_ядра(const jadro::СостояниеЯдра& с);
  // Ages the bonus balls, turns the expired ones back into plain balls, then lets every chain make a bonus ball.
  virtual void обновить_действующие(float dt);
  virtual РезультатБонусов обновить_бонусы(float dt);
  // The balls within радиус of точка, scored 10 each; their index in their chain, not removed here.
  virtual std::vector<shariki::НомераПутиИШара> взорвать(const ozo::Вектор3& точка, float радиус);
  // The key 'm': a new flight from the first point.
  virtual void запустить_самолёт();
  // No chain has balls on its path or in its queue (also when there is no chain).
  virtual bool пусты() const;

  std::vector<std::shared_ptr<Путь>> пути;
  std::vector<std::unique_ptr<shariki::ЖивыеШары>> живые_шары;
  std::unique_ptr<samolet::Самолёт> самолёт;

 private:
  // Ends the aeroplane bonus: effect off, kind 4 free again, the plane hidden.
  void завершить_полёт();
};

}  // namespace put
