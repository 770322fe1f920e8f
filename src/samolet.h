#pragma once
// The aeroplane of the "микросамолётик" bonus: it flies at 10 units/s along the points of "ресурсы/данные/
// путь_самолёта.csv" in a frame of its own that hangs 30 units over the scene root and is turned anew about the
// vertical at every flight, and drops air bombs that blast where they come down. The paths of a level own one plane
// and turn the landing points into blasts. Main thread only.
//
// Without a manager (tests) or without its models the plane and its bombs still fly and fall: their places exist,
// they just carry nothing to draw.
#include <cstdint>
#include <forward_list>
#include <memory>
#include <string>
#include <vector>

#include "ozo/mesto.h"
#include "ozo/quaternion.h"
#include "ozo/vector.h"

namespace samolet {

// Relative to the working directory, not a setting.
inline constexpr const char* ФАЙЛ_ТРАЕКТОРИИ = "ресурсы/данные/путь_самолёта.csv";

struct РезультатПолёта {
  // False once the plane has passed its last point.
  bool летит = false;
  // World points where bombs came down in this step, in the order found.
  std::vector<ozo::Вектор3> точки_взрывов;
};

class АвиаБомба {
 public:
  // центр: the plane's world position (the bomb starts 5 units below it); направление: the world heading it keeps
  // drifting along; поворот: its world orientation.
  АвиаБомба(const ozo::Вектор3& центр, const ozo::Вектор3& направление, const ozo::Кватернион& поворот);
  virtual ~АвиаБомба();
  АвиаБомба(const АвиаБомба&) = delete;
  АвиаБомба& operator=(const АвиаБомба&) = delete;

  // True in the step that brings it below height 2; it is then hidden.
  virtual bool падать(float dt);
  virtual void убить();
  // Reuse from the pool: keeps its number and place, puts the place back under the scene root if the level's end
  // detached it.
  virtual void оживить(const ozo::Вектор3& центр, const ozo::Вектор3& направление, const ozo::Кватернион& поворот);

  std::string номер;
  std::shared_ptr<ozo::Место> место;
  ozo::Вектор3 позиция;
  ozo::Вектор3 направление;
  float высота_сброса = 0.0f;
  float время = 0.0f;
  // The bomb has its model; a bomb without one still falls and blasts.
  bool жива = false;
};

// Landed bombs, reused before new ones are built; front = most recently landed. Never emptied by a level.
extern thread_local std::forward_list<std::unique_ptr<АвиаБомба>> мёртвые_авиабомбы;

// Empties the pool. For the program's end, before the engine goes (the bombs hold models), and for tests.
void очистить_пул();

// The trajectory file's points in the trajectory frame, consecutive duplicates dropped. Throws std::runtime_error
// when the file is missing ("Не найден файл %s"), unreadable ("Файл %s не читается!"), malformed (the CSV
// reader's error) or holds fewer than two different points; only a trajectory that can be flown is logged as loaded.
std::vector<ozo::Вектор3> прочитать_траекторию(const std::string& путь = ФАЙЛ_ТРАЕКТОРИИ);

// Used when the file cannot serve: (0, 0, 20), (-40, 0, 40), (-40, 0, 0).
const std::vector<ozo::Вектор3>& встроенная_траектория();

class Самолёт {
 public:
  // Built shown and alive; the owner kills it at once. путь_траектории: the trajectory file (tests pass their own).
  explicit Самолёт(const std::string& путь_траектории = ФАЙЛ_ТРАЕКТОРИИ);
  // Takes the plane's places out of the scene; bombs still falling go to the pool.
  virtual ~Самолёт();
  Самолёт(const Самолёт&) = delete;
  Самолёт& operator=(const Самолёт&) = delete;

  virtual void вращать_винт(float dt);
  // Hides the plane. Bombs already dropped keep falling: опустить_бомбы steps them.
  virtual void убить();
  virtual bool является_живым() const;
  // A new flight from the first point, in a frame turned by a new random angle.
  virtual void оживить();
  // One flight step: moves, turns at the points, steps and drops bombs. Kills the plane past its last point, and
  // finds it there again on any call after that.
  virtual РезультатПолёта лететь(float dt);
  // Steps the falling bombs, then maybe drops one; returns where bombs came down.
  virtual std::vector<ozo::Вектор3> бомбить(float dt);
  // Steps the falling bombs only: for the frames after the flight ended, so every dropped bomb blasts.
  virtual std::vector<ozo::Вектор3> опустить_бомбы(float dt);
  // Kills and pools every bomb still falling (the level's end).
  virtual void убрать_бомбы();
  // The rotation from the previous direction to the new one when повернуть, else the identity.
  ozo::Кватернион начать_сегмент(bool повернуть);

  std::string номер;
  std::shared_ptr<ozo::Место> место_траектории;
  std::shared_ptr<ozo::Место> место_самолёта;
  std::shared_ptr<ozo::Место> место_винта;
  std::vector<ozo::Вектор3> траектория;
  ozo::Вектор3 позиция;
  ozo::Вектор3 направление{0.0f, 0.0f, 0.0f};
  ozo::Вектор3 цель;
  std::int32_t номер_цели = 1;
  std::vector<std::unique_ptr<АвиаБомба>> бомбы;
  float таймер_бомб = 0.0f;
  bool жив = false;
};

}  // namespace samolet
