#pragma once
// Skeletons: named bones with a rest pose and named key-frame animations, read from the binary ".sk" file, and
// the evaluation of bone states at a time in frames (one animation, or a blend of two). Every bone acts on its own
// about its rest position: the hierarchy is kept for diagnostics only, and channel values are absolute.
// A Скелет never changes after reading, so one instance serves every mesh bound to it.
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "ozo/quaternion.h"
#include "ozo/resources.h"
#include "ozo/vector.h"

namespace ozo {

// A faulty skeleton file: bad header, counts that run past the end, or values outside the format's limits.
class СкелетИсключение : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Rest pose of one bone. The position is the pivot about which the bone rotates and scales; the rotation is kept
// and shown but no computation uses it.
struct НачальнаяКость {
  Вектор3 позиция;
  Кватернион поворот;
};

// One column of an animation: which bone, and which component of it (a ТипКривой code).
struct КаналАнимации {
  std::uint16_t номер_кости = 0;
  std::uint16_t тип_кривой = 0;
};

// Codes of the animated components; any other code is allowed in a file and changes nothing.
enum class ТипКривой : std::uint16_t {
  СДВИГ_X = 1,
  СДВИГ_Y = 2,
  СДВИГ_Z = 4,
  ПОВОРОТ_W = 8,
  ПОВОРОТ_X = 16,
  ПОВОРОТ_Y = 32,
  ПОВОРОТ_Z = 64,
  МАСШТАБ_X = 128,
  МАСШТАБ_Y = 256,
  МАСШТАБ_Z = 512,
};

// Time is counted in frames. Row k holds frame (первый_кадр + k); value j of a row belongs to channel j.
// The rows lie one after another in кривые, each диспетчер.size() values wide, so an animation without channels
// costs nothing per row. A Скелет read from a file guarantees первый_кадр <= последний_кадр, a row for every frame
// of that range, кривые of exactly число_строк rows, and channel bone numbers below the number of bones.
struct Анимация {
  std::int16_t первый_кадр = 0;
  std::int16_t последний_кадр = 0;
  std::vector<КаналАнимации> диспетчер;
  std::uint16_t число_строк = 0;
  std::vector<float> кривые;

  // Row k; requires k < число_строк and кривые holding that row.
  std::span<const float> строка(std::size_t k) const {
    return std::span<const float>(кривые).subspan(k * диспетчер.size(), диспетчер.size());
  }

  std::string toString() const;
};

// Bits of СостояниеАнимацииКости::флаги.
enum ФлагиСостояния : std::uint16_t {
  ЕСТЬ_СДВИГ = 1,
  ЕСТЬ_ПОВОРОТ = 2,
  ЕСТЬ_МАСШТАБ = 4,
};

// The evaluated state of one bone. флаги == 0: the bone moves nothing. A vertex goes to
// R·(x − p)·S + p + T, with p the rest position, for the parts whose flag is set.
struct СостояниеАнимацииКости {
  НачальнаяКость начальная_кость;
  std::uint16_t флаги = 0;
  Вектор3 сдвиг = vector::НОЛЬ;
  Кватернион поворот = quaternion::ЕДИНИЧНЫЙ;
  Вектор3 масштаб = vector::ЕДИНИЦЫ;

  std::string toString() const;
};

// Pose: bone number -> state, only the bones that have channels in the animation.
using Поза = std::map<std::uint16_t, СостояниеАнимацииКости>;
// State table: bone name -> state, every bone of the skeleton.
using СостоянияКостей = std::unordered_map<std::string, СостояниеАнимацииКости>;

class Скелет {
 public:
  // Reads the file at путь (UTF-8). Throws СкелетИсключение for a faulty file; file system errors propagate.
  explicit Скелет(const std::string& путь);
  // Reads a skeleton from the bytes of a file, with the same checks and failures.
  static Скелет из_байтов(std::span<const std::uint8_t> байты);
  virtual ~Скелет() = default;
  Скелет(const Скелет&) = default;
  Скелет(Скелет&&) = default;
  Скелет& operator=(const Скелет&) = default;
  Скелет& operator=(Скелет&&) = default;

  virtual std::vector<std::string> получить_имена_костей() const;
  virtual std::vector<std::string> получить_имена_анимаций() const;

  // State of every bone at время (frames, clamped to the animation's range). For an unknown animation: logs and
  // returns the rest table, in which nothing moves.
  virtual СостоянияКостей состояние_костей(const std::string& анимация, float время) const;

  // Blend of two animations' states: доля 0 gives the first, 1 the second. Translation and scale mix linearly,
  // rotation spherically; flags combine.
  virtual СостоянияКостей смешать_анимации(const std::string& анимация1, float время1, const std::string& анимация2,
                                           float время2, float доля) const;

  // The steps of the two operations above. анимация must belong to this skeleton (or satisfy the same limits).
  Поза поза(const Анимация& анимация, float время) const;
  Поза поза_кадра(const Анимация& анимация, std::int16_t кадр) const;
  static void смешать_позы(Поза& поза1, const Поза& поза2, float доля);
  СостоянияКостей состояния_по_именам(const Поза& поза) const;

  // The rest state of bone k: its rest pose, flags 0, components at their defaults.
  СостояниеАнимацииКости начальное_состояние(std::uint16_t кость) const;

  std::string toString() const;

  std::vector<std::string> имена_костей;
  std::vector<НачальнаяКость> кости;
  std::map<std::string, Анимация> анимации;
  std::vector<std::int16_t> родители;
  std::map<std::int16_t, std::vector<std::uint16_t>> дети;
  std::vector<std::uint16_t> корни;

 private:
  Скелет() = default;
  void прочитать(std::span<const std::uint8_t> байты);
};

// The skeleton cache: one Скелет per name, shared by every caller.
class ЗагруженныеСкелеты : public ЗагруженныеРесурсы<Скелет> {
 public:
  using ЗагруженныеРесурсы<Скелет>::ЗагруженныеРесурсы;
  bool загрузить(const std::string& имя) override;
};

}  // namespace ozo
