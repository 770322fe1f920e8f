#pragma once
// Explosions: every ball destroyed in a chain is replaced on screen by a short skinned animation in its colour.
// An explosion is a kind of ball (its place, object and life cycle), with its own copy of the mesh "взрыв" posed
// by the skeleton "взрыв". The explosions in play and their reuse pool are per-thread module state; the field
// makes them from the records the chains return, advances them each frame and retires the finished ones. Without
// the engine manager or the resources an explosion has a place but nothing to draw, and still runs its course.
#include <cstdint>
#include <forward_list>
#include <memory>
#include <string>
#include <vector>

#include "ozo/vector.h"
#include "src/sharik.h"

namespace ozo {
class МешСоСкелетом;
}

namespace vzryv {

// One destroyed ball, in the order of removal.
struct ДанныеВзрыва {
  std::uint32_t цвет = 0;
  ozo::Вектор3 позиция;
  bool operator==(const ДанныеВзрыва&) const = default;
};

// The animation runs at 50 of its frames a second and is over after more than half a second.
inline constexpr float КАДРОВ_В_СЕКУНДУ = 50.0f;
inline constexpr float ДЛИТЕЛЬНОСТЬ = 0.5f;

class Взрыв : public sharik::Шарик {
 public:
  // номер comes from nastroiki::следующий_номер. A colour outside 0..5 (read as signed) is logged and builds
  // nothing: no place, not alive.
  Взрыв(std::uint32_t номер, std::uint32_t цвет, const ozo::Вектор3& позиция);
  ~Взрыв() override;

  // "Взрыв(0007)"
  std::string toString() const override;
  // Adds dt to the time and poses the mesh there; true once more than ДЛИТЕЛЬНОСТЬ has passed.
  virtual bool обновить(float dt);
  // Reuse from the pool: the colour's material, shown again at позиция, time 0; orientation and mesh are kept.
  // A colour outside 0..5 is logged and changes nothing.
  virtual void оживить_в(std::uint32_t цвет, const ozo::Вектор3& позиция);

  float получить_время() const { return время; }
  // Null without the mesh or the skeleton "взрыв".
  const std::shared_ptr<ozo::МешСоСкелетом>& получить_меш() const { return меш; }

 private:
  float время = 0.0f;
  std::shared_ptr<ozo::МешСоСкелетом> меш;
};

// In play, in creation order.
extern thread_local std::vector<std::shared_ptr<Взрыв>> взрывы;
// Retired, the most recently retired at the front.
extern thread_local std::forward_list<std::shared_ptr<Взрыв>> мёртвые_взрывы;

// An explosion for one destroyed ball: the front of the pool revived, or a new one. A colour outside 0..5 is
// refused with a log line and gives null; nothing is taken from the pool. The caller appends it to взрывы.
std::shared_ptr<Взрыв> получить_взрыв(std::uint32_t цвет, const ozo::Вектор3& позиция);
// For each record in order, unless the setting "паника" is non-zero: получить_взрыв, appended to взрывы.
void создать_взрывы(const std::vector<ДанныеВзрыва>& данные);
// Kills the explosions at these indices of взрывы, pools them and closes the gaps, from the highest index down so
// that the others stay valid. Indices past the end and repeats are skipped.
void убрать_взрывы(std::vector<std::uint64_t> индексы);
// One frame: обновить(dt) on each explosion in order, then the finished ones retired.
void обновить_взрывы(float dt);
// Every explosion in play retired at once (the end of a lost level).
void убрать_все_взрывы();

// Empties взрывы and the pool. Call before the engine stops and between tests.
void освободить();

}  // namespace vzryv
