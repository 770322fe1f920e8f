#pragma once
// Кватернион: a rotation quaternion of four 32-bit floats, scalar part first (w, x, y, z).
// Orientations are unit quaternions; (1, 0, 0, 0) is no rotation. A default-constructed
// quaternion holds quiet NaNs.
#include <iosfwd>
#include <limits>
#include <span>
#include <string>
#include <type_traits>

#include "ozo/vector.h"

namespace ozo {

struct Кватернион {
  float w = std::numeric_limits<float>::quiet_NaN();
  float x = std::numeric_limits<float>::quiet_NaN();
  float y = std::numeric_limits<float>::quiet_NaN();
  float z = std::numeric_limits<float>::quiet_NaN();

  constexpr Кватернион() = default;
  constexpr Кватернион(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}
  // Elements 0, 1, 2, 3 become w, x, y, z; throws std::out_of_range when the list is shorter than four.
  explicit Кватернион(std::span<const float> список);

  // Exact component-wise comparison: a NaN is unequal to everything, -0 equals +0.
  constexpr bool operator==(const Кватернион&) const = default;

  // This becomes the Hamilton product this·b (this on the left); returns the new value.
  Кватернион умножить(const Кватернион& b);
  // Scales all four components in place; returns the new value.
  Кватернион умножить_на_число(float s);
  // v rotated by this quaternion, taken as a unit quaternion (it is not normalised first).
  Вектор3 повернуть(const Вектор3& v) const;
  void повернуть_на_месте(Вектор3& v) const;
  // Component-wise this·(1 − t) + b·t, not normalised: for key frames of one animation.
  Кватернион интерполировать(const Кватернион& b, float t) const;
  // Spherical interpolation the shorter way round; for blending two animations.
  Кватернион сферически_интерполировать(const Кватернион& b, float t) const;
  // (w, −x, −y, −z): the inverse rotation of a unit quaternion.
  constexpr Кватернион сопряжённый() const { return {w, -x, -y, -z}; }
  // Scales to unit length; the zero quaternion becomes four NaNs.
  void нормализовать();

  // "Кватернион(%.4g,%.4g,%.4g,%.4g)" with w, x, y, z
  std::string toString() const;
};

static_assert(std::is_trivially_copyable_v<Кватернион>);
static_assert(sizeof(Кватернион) == 4 * sizeof(float));

// Writes the same text as toString().
std::ostream& operator<<(std::ostream& поток, const Кватернион& q);

}  // namespace ozo

namespace ozo::quaternion {

inline constexpr Кватернион ЕДИНИЧНЫЙ{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace ozo::quaternion
