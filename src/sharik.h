#pragma once
// The visible ball and the ball on a path. Шарик is one coloured ball in the scene (a place, a rolling child place
// and the mesh "шарик" with the material of its colour); ДействующийШарик is the transparent bonus ball with a
// turning icon inside. The module also owns the ball materials, the bonus kinds and the game's one random
// generator. Needs the engine's scene and resources through the manager, but works without a manager (and without
// the mesh): a ball then has places and a colour but nothing to draw, so the simulation runs with no window.
// Main thread only: every module table here is per thread.
#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ozo/vector.h"

namespace ozo {
class Материал;
class Место;
class Объект;
}  // namespace ozo

namespace put {
class Путь;
}  // namespace put

namespace sharik {

using Материалы = std::vector<std::shared_ptr<ozo::Материал>>;

// Indexed by colour 0..5, each built from the texture of number colour + 1. Empty until построить_материалы.
extern thread_local constinit Материалы материалы_шариков;
// Its length is the colour bound every ball checks: with no materials built, no ball can be built.
extern thread_local constinit Материалы материалы_прозрачных_шариков;

// Builds both lists anew (six opaque, then six transparent materials). Textures come from the engine's texture
// cache; with no engine manager the materials are made without textures, which is enough for the simulation.
void построить_материалы();
// Empties both lists. The program calls it before the engine stops, so that no texture outlives the GL context.
void освободить_материалы();

// The game's one Mersenne Twister: ball colours, random turns, bonus choices, explosions. Seeded from the clock
// when the thread first uses it.
extern thread_local std::mt19937 генератор;
// Fixes the sequence, for tests and for repeatable runs of the whole game.
void засеять(std::uint32_t зерно);
// The seed сбросить uses.
inline constexpr std::uint32_t ЗЕРНО_ПО_УМОЛЧАНИЮ = 5489u;

// A random turn from генератор: axis components uniform in [-1, 1) (x, y, z), then the angle uniform in [-π, π).
// Balls and explosions start turned by it so that their textures do not all look alike.
ozo::Кватернион случайный_поворот();

// Bonus kinds by number; the name is also the name of the kind's icon object.
inline constexpr int КОЛИЧЕСТВО_ВИДОВ = 5;
inline constexpr std::array<const char*, КОЛИЧЕСТВО_ВИДОВ> ИМЕНА_ВИДОВ = {"пауза", "назад", "прицел", "бомба",
                                                                          "микросамолётик"};
// A set flag keeps its kind from being chosen; only kind 4 is ever set, so one aeroplane flies at a time.
extern thread_local constinit std::array<bool, КОЛИЧЕСТВО_ВИДОВ> занятые_виды;

// One of the kinds not taken, each with equal chance; choosing kind 4 takes it.
std::uint32_t выбрать_вид();
void освободить_вид(std::uint32_t вид);

// For tests: no materials, no kind taken, the generator seeded with ЗЕРНО_ПО_УМОЛЧАНИЮ.
void сбросить();

class Шарик {
 public:
  // номер comes from nastroiki::следующий_номер and ends every scene name of the ball. A colour outside the bound
  // is logged and leaves the ball unbuilt: no places, not alive, every operation a no-op.
  Шарик(std::uint32_t номер, int цвет, const ozo::Вектор3& позиция);
  // Takes the ball's scene part out of the scene.
  virtual ~Шарик();
  Шарик(const Шарик&) = delete;
  Шарик& operator=(const Шарик&) = delete;

  // "Шарик(0007)"
  virtual std::string toString() const;
  // Moves by d; with катить the ball also turns as if it rolled on the ground without sliding.
  virtual void сдвинуть(const ozo::Вектор3& d, bool катить);
  virtual void установить_позицию(const ozo::Вектор3& позиция);
  virtual ozo::Вектор3 получить_позицию() const;
  // Hidden and not alive, kept for reuse.
  virtual void убить();
  // Reuse with a new colour: shown again, under the scene root again if it had been taken off it.
  virtual void оживить(int цвет);
  virtual bool является_живым() const;
  // The colour is always kept; the material changes only when there is an object to draw.
  virtual void установить_цвет(int цвет);
  // Nothing for a plain ball; the bonus ball turns its icon.
  virtual void обновить_значок(float dt);
  virtual int получить_цвет() const;
  // Horizontal touch: the centres closer than one diameter, whatever the heights.
  virtual bool касается(const ozo::Вектор3& p) const;

  const std::string& получить_номер() const { return номер; }
  // Null for a ball whose constructor refused its colour.
  const std::shared_ptr<ozo::Место>& получить_место() const { return место; }
  const std::shared_ptr<ozo::Место>& получить_место_вращения() const { return место_вращения; }
  // Null without the mesh "шарик".
  const std::shared_ptr<ozo::Объект>& получить_объект() const { return объект; }

 protected:
  // Builds nothing: for subclasses that make their own scene part (the bonus ball, the explosion).
  Шарик() = default;

  // False (logged) when цвет is outside the colour bound.
  static bool цвет_допустим(int цвет);
  // The scene root, or null when no engine manager runs.
  static std::shared_ptr<ozo::Место> корень();
  // "место_шарика_<номер>" under the scene root (a root of its own with no manager), at позиция.
  void создать_место();
  // The material of цвет in материалы, or null when there is none.
  std::shared_ptr<ozo::Материал> материал(int цвет) const;

  const Материалы* материалы = nullptr;
  int цвет = 0;
  ozo::Вектор3 позиция;
  std::string номер;
  std::shared_ptr<ozo::Объект> объект;
  std::shared_ptr<ozo::Место> место;
  std::shared_ptr<ozo::Место> место_вращения;
  bool жив = false;
};

class ДействующийШарик : public Шарик {
 public:
  // вид outside 0..4 is logged and leaves the ball unbuilt. Without the mesh or the icon object the ball has places
  // but no object and is not alive.
  ДействующийШарик(std::uint32_t номер, int цвет, const ozo::Вектор3& позиция, int вид);
  ~ДействующийШарик() override;

  // "ДействующийШарик(0007, 3)"
  std::string toString() const override;
  // The icon turns about its own y axis at 2 rad/s.
  void обновить_значок(float dt) override;
  // Swaps the icon for the one of the new kind; the same kind changes nothing.
  virtual void установить_вид(int вид);

  int получить_вид() const { return вид; }
  const std::shared_ptr<ozo::Место>& получить_место_объекта() const { return место_объекта; }

 private:
  int вид = 0;
  std::shared_ptr<ozo::Место> место_объекта;
};

// A ball of a chain: the visible ball and its place on the chain's path, as a segment and an offset from that
// segment's start vertex (segment 0 is the hidden lead-in, balls enter at vertex 1). Balls are reused through the
// chains' pools, never destroyed during play.
class ШарНаПути {
 public:
  // A new object number, a ball of colour 0 at the path's vertex 1, segment 1, offset 0. The caller sets the
  // colour (шарик->установить_цвет).
  explicit ШарНаПути(const put::Путь& путь);
  virtual ~ШарНаПути();
  ШарНаПути(const ШарНаПути&) = delete;
  ШарНаПути& operator=(const ШарНаПути&) = delete;

  // "ШарНаПути(Шарик(0007), 1, 0.000000, 0.000000)"
  virtual std::string toString() const;
  // Further along the path is greater: by segment, then by offset; a total order (-0 before +0, NaNs by bits).
  std::strong_ordering operator<=>(const ШарНаПути& другой) const;

  // Segment 1, offset 0, no shift, chain-reaction level 0.
  virtual void сбросить();
  virtual void убить();
  virtual bool является_живым() const;
  // A pooled ball back at the path start with colour 0.
  virtual void поставить_в_начало(const put::Путь& путь);
  // Only on a visible, not the last, segment of the path; anywhere else nothing changes.
  virtual void установить_место(const put::Путь& путь, std::uint32_t сегмент, float смещение);
  // A pooled ball taken back with a new colour: shown again and, like a new ball, at vertex 1 with segment 1,
  // offset 0, no shift and level 0, so that nothing of its previous chain stays with it when the caller does not
  // (or cannot) place it.
  virtual void оживить(const put::Путь& путь, int цвет);

  bool действующий = false;
  std::unique_ptr<Шарик> шарик;
  std::uint32_t сегмент = 1;
  std::uint32_t номер = 0;
  float смещение = 0.0f;
  // Movement along the path gathered during a frame, towards the path's end when positive.
  float сдвиг = 0.0f;
  std::uint32_t уровень_объединения = 0;

 protected:
  // Builds nothing: the bonus ball makes its own visible ball.
  ШарНаПути() = default;
};

// The bonus ball of a chain: a ДействующийШарик of the plain ball's colour, its kind, the index of its path and the
// seconds left before it turns back into a plain ball.
class ДействующийШарНаПути : public ШарНаПути {
 public:
  // In place of простой: a kind chosen by выбрать_вид, a new object number, the lifetime from the settings, the
  // plain ball's colour, position, segment, offset and level; no shift. номер_пути is the caller's.
  explicit ДействующийШарНаПути(const ШарНаПути& простой);

  // "ДействующийШарНаПути(ДействующийШарик(0009, 2), 2, 1, 3.500000, 0.000000)"
  std::string toString() const override;
  // A pooled bonus ball in place of простой: a new kind and lifetime, простой's colour and place; its number stays.
  virtual void занять_место(const ШарНаПути& простой);

  ДействующийШарик& действующий_шарик() const { return static_cast<ДействующийШарик&>(*шарик); }

  std::uint32_t вид = 0;
  std::uint32_t номер_пути = 0;
  float время_жизни = 0.0f;
};

}  // namespace sharik
