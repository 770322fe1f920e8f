#pragma once
// The cannonball's bonus targets. Each spot of a level carries a base and up to three toilet models, each worth its
// own points ("стоимости_бонусов"). At random intervals a random spot flips one of its toilets up out of the ground;
// it stays up for 15 s, spinning slowly, then flips back. A cannonball passing close to a spot whose toilet is
// rising, up or going down, not above "высота_унитаза", scores that toilet and sends it down. Main thread only.
//
// A kind whose model is missing is left out of its spot; a spot without any toilet is left out of the level.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ozo/mesto.h"
#include "ozo/types.h"
#include "ozo/vector.h"
#include "src/jadro.h"

namespace unitaz {

inline constexpr std::uint32_t УНИТАЗ_ВНИЗУ = 0;
inline constexpr std::uint32_t УНИТАЗ_ПОДНИМАЕТСЯ = 1;
inline constexpr std::uint32_t УНИТАЗ_ПОДНЯТ = 2;
inline constexpr std::uint32_t УНИТАЗ_ОПУСКАЕТСЯ = 3;

// Kind index -> model name.
inline constexpr const char* ВИДЫ_УНИТАЗОВ[3] = {"горшок", "писсуар", "унитаз"};

class Унитаз {
 public:
  // вид 0..2; another kind, or a missing model, leaves the toilet unbuilt.
  Унитаз(std::uint64_t вид, const ozo::Вектор3& позиция);
  virtual ~Унитаз();
  Унитаз(const Унитаз&) = delete;
  Унитаз& operator=(const Унитаз&) = delete;

  virtual bool является_новым() const;
  virtual bool поднят() const;
  virtual void поднять();
  virtual void опустить();
  // Advances the flip or the spin; основа, the spot's base, flips the opposite way. True when down (or unbuilt).
  virtual bool обновить(float dt, ozo::Место& основа);
  virtual bool является_созданным() const;
  virtual std::int32_t получить_стоимость() const;

  ozo::Вектор3 позиция;
  std::int32_t направление_вращения = 0;
  std::string номер;
  std::shared_ptr<ozo::Место> место;
  std::uint32_t состояние = УНИТАЗ_ВНИЗУ;
  // -π/2 lying upside down in the ground, +π/2 upright.
  float угол = -1.5707964f;
  float таймер = 0.0f;
  bool создан = false;
  bool новый = true;
  std::int32_t стоимость = 0;
};

class Бонус {
 public:
  explicit Бонус(const ozo::Вектор3& позиция);
  virtual ~Бонус();
  Бонус(const Бонус&) = delete;
  Бонус& operator=(const Бонус&) = delete;

  virtual bool является_годным() const;
  // Raises a random toilet of the spot unless one is already up.
  virtual void поднять_унитаз();
  virtual void обновить(float dt);
  // The hit test; a hit scores, shows the points and sends the toilet down.
  virtual bool проверить_попадание(const jadro::СостояниеЯдра& с);

  ozo::Вектор3 позиция;
  std::vector<std::unique_ptr<Унитаз>> унитазы;
  std::shared_ptr<ozo::Место> место;
  bool поднят = false;
  std::uint32_t номер_поднятого = 0;
  bool годен = false;
};

class Бонусы {
 public:
  // One spot per ground point (x, z).
  explicit Бонусы(const std::vector<ozo::Координаты2D<float>>& точки);
  virtual ~Бонусы();
  Бонусы(const Бонусы&) = delete;
  Бонусы& operator=(const Бонусы&) = delete;

  // The raise timer: every 4 to 20 s a random spot is asked to raise a toilet.
  virtual void отсчитать(float dt);
  virtual void обновить(float dt);
  // The first spot in list order that reports a hit; the later ones are not asked.
  virtual bool проверить_попадание(const jadro::СостояниеЯдра& с);

  std::vector<std::unique_ptr<Бонус>> бонусы;
  float интервал = 0.0f;
  float прошло = 0.0f;
};

}  // namespace unitaz
