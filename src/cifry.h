#pragma once
// Floating 3D score numbers: a number (Число) rises and spins for five seconds where points were scored, drawn
// with one model per decimal digit (Цифра). Both kinds are killed, never destroyed, and reused from per-thread
// pools, so a level's many numbers share a few places, objects and meshes. Also the six digit materials.
// Needs the engine manager for meshes, textures and the scene root; without it (tests with no window) numbers
// still count down and pool, with nothing to draw.
//
// Ownership: digits and numbers live in std::shared_ptr (the pools hold them while they are dead). A number's
// place hangs under the scene root while it is in play; a digit's place hangs under its number's place.
#include <array>
#include <cstdint>
#include <forward_list>
#include <memory>
#include <string>
#include <vector>

#include "ozo/vector.h"

namespace ozo {
class Материал;
class Место;
class Объект;
}  // namespace ozo

namespace cifry {

// Colour indices 0 .. ЧИСЛО_ЦВЕТОВ - 1, as for the balls.
inline constexpr std::int32_t ЧИСЛО_ЦВЕТОВ = 6;
// Distance of neighbouring digits along the number's x axis, in the number's (unscaled) units.
inline constexpr float ШАГ_ЦИФР = 0.7f;
// Seconds a number stays in play.
inline constexpr float ВРЕМЯ_ЖИЗНИ_ЧИСЛА = 5.0f;

class Цифра : public std::enable_shared_from_this<Цифра> {
 public:
  // A digit value outside 0..9 or a colour outside 0..5 is logged and gives an empty digit (no place, no object,
  // never alive or pooled). A missing mesh is logged; the digit keeps its place but shows nothing. родитель must
  // not be null. Make digits with std::make_shared: only a shared digit can go into a pool.
  Цифра(std::int32_t значение, std::int32_t цвет, const std::shared_ptr<ozo::Место>& родитель,
        const ozo::Вектор3& позиция);
  virtual ~Цифра();
  Цифра(const Цифра&) = delete;
  Цифра& operator=(const Цифра&) = delete;

  virtual void установить_позицию(const ozo::Вектор3& p);
  virtual ozo::Вектор3 получить_позицию() const;
  // Detaches and hides the place; a live digit goes to the front of the pool of its value.
  virtual void убить();
  virtual void оживить(std::int32_t цвет, const std::shared_ptr<ozo::Место>& родитель, const ozo::Вектор3& позиция);

  bool жива_ли() const { return жива; }
  std::int32_t получить_значение() const { return значение; }
  std::int32_t получить_цвет() const { return цвет; }
  // "%05d" of its object number; empty for an empty digit.
  const std::string& получить_номер() const { return номер; }
  const std::shared_ptr<ozo::Место>& получить_место() const { return место; }
  const std::shared_ptr<ozo::Объект>& получить_объект() const { return объект; }

 private:
  std::int32_t цвет = -1;
  std::int32_t значение = -1;
  ozo::Вектор3 позиция;
  std::string номер;
  std::shared_ptr<ozo::Объект> объект;
  std::shared_ptr<ozo::Место> место;
  bool жива = false;
};

class Число : public std::enable_shared_from_this<Число> {
 public:
  // The decimal text of значение laid out as digits ШАГ_ЦИФР apart, centred on позиция, on a place under the scene
  // root scaled by 6. A colour outside 0..5 is logged (and printed) and builds nothing: such a number is over at
  // its first обновить and is never pooled. Make numbers with std::make_shared.
  Число(std::int32_t значение, std::int32_t цвет, const ozo::Вектор3& позиция);
  virtual ~Число();
  Число(const Число&) = delete;
  Число& operator=(const Число&) = delete;

  // Counts down by dt; true once the time left is below 0 (exactly 0 is not yet over). Otherwise the number turns
  // 100 degrees a second about its own y axis and rises 5 units a second.
  virtual bool обновить(float dt);
  // Its digits go back to their pools, its place leaves the scene (keeping its turn and height), and the number
  // goes to the front of мёртвые_числа.
  virtual void убить();
  // Reuse of a pooled number: new text, colour and position, five seconds again, back under the scene root.
  virtual void оживить(std::int32_t значение, std::int32_t цвет, const ozo::Вектор3& позиция);
  virtual bool является_живым() const;

  std::int32_t получить_цвет() const { return цвет; }
  const ozo::Вектор3& получить_позицию() const { return позиция; }
  const std::string& получить_текст() const { return текст; }
  float получить_время_жизни() const { return время_жизни; }
  const std::shared_ptr<ozo::Место>& получить_место() const { return место; }
  // One entry per decimal digit of the text, in order; the minus sign of a negative value has none.
  const std::vector<std::shared_ptr<Цифра>>& получить_цифры() const { return цифры; }

 private:
  // A colour outside 0..5 is logged (что names the attempt: "построения" or "возрождения") and changes nothing;
  // otherwise the text, colour, position and a full lifetime are taken.
  bool принять(std::int32_t значение, std::int32_t цвет, const ozo::Вектор3& позиция, const char* что);
  void построить_место();
  void разложить_цифры();

  std::int32_t цвет = -1;
  ozo::Вектор3 позиция;
  std::string текст;
  std::shared_ptr<ozo::Место> место;
  std::vector<std::shared_ptr<Цифра>> цифры;
  float время_жизни = 0.0f;
  bool живо = false;
};

using ПулЦифр = std::forward_list<std::shared_ptr<Цифра>>;
using ПулЧисел = std::forward_list<std::shared_ptr<Число>>;

// Numbers in play; the field updates and retires them, the scorers append to it.
extern thread_local std::vector<std::shared_ptr<Число>> числа;
// One pool per digit value 0..9; the most recently killed digit is at the front.
extern thread_local std::array<ПулЦифр, 10> мёртвые_цифры;
extern thread_local ПулЧисел мёртвые_числа;
// Six digit materials, indexed by colour; empty until построить_материалы_цифр.
extern thread_local std::vector<std::shared_ptr<ozo::Материал>> материалы_цифр;

// A number from the pool (revived) or a new one; the caller appends it to числа.
std::shared_ptr<Число> получить_число(std::int32_t значение, std::int32_t цвет, const ozo::Вектор3& позиция);
// What a scorer shows: unless "паника" is set, a number from получить_число rises at позиция, kept in числа while it
// lives.
void выпустить_число(std::int32_t значение, std::int32_t цвет, const ozo::Вектор3& позиция);
// A digit from the pool of its value (revived) or a new one. A value outside 0..9 touches no pool: it is logged and
// gives an empty digit.
std::shared_ptr<Цифра> получить_цифру(std::int32_t значение, std::int32_t цвет,
                                      const std::shared_ptr<ozo::Место>& родитель, const ozo::Вектор3& позиция);

// One frame of the numbers in play, from the last to the first: each whose обновить(dt) reports it over is killed
// and taken out of числа; the others keep their order.
void обновить_числа(float dt);

// Builds материалы_цифр anew at program start: textures "текстура_шарик1".."текстура_шарик6" from the manager
// (none without it), specular (0.5, 0.5, 0.5, 1), ambient (0.6, 0.6, 0.6, 1), shininess 12.5, opaque.
void построить_материалы_цифр();

// The ten pools as text, for the log: "0:[] 1:[00004,00001] ...", front of each pool first.
std::string текст_мёртвых_цифр();

// Empties числа, the pools and the materials. Call before the engine stops and between tests.
void освободить();

}  // namespace cifry
