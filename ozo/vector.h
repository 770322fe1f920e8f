#pragma once
// Вектор3: the engine's 3D vector of three 32-bit floats, and its named constants.
// Conventions of the engine's math: right-handed, angles in radians, y is up in the game.
// A default-constructed vector holds quiet NaNs so that a field nobody set shows up at once.
#include <iosfwd>
#include <limits>
#include <span>
#include <string>
#include <type_traits>

namespace ozo {

struct Кватернион;

struct Вектор3 {
  float x = std::numeric_limits<float>::quiet_NaN();
  float y = std::numeric_limits<float>::quiet_NaN();
  float z = std::numeric_limits<float>::quiet_NaN();

  constexpr Вектор3() = default;
  constexpr Вектор3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Elements 0, 1, 2 become x, y, z; throws std::out_of_range when the list is shorter than three.
  explicit Вектор3(std::span<const float> список);

  // Exact component-wise comparison: a NaN is unequal to everything, -0 equals +0.
  constexpr bool operator==(const Вектор3&) const = default;

  float расстояние_до(const Вектор3& b) const;
  // The shortest-arc rotation turning the direction of this vector into that of b. For opposite
  // directions the half turn goes about `запасная_ось`, or about a perpendicular of this vector
  // when the spare axis is (0, 0, 0). A zero vector on either side gives four NaNs.
  Кватернион поворот_к(const Вектор3& b, const Вектор3& запасная_ось) const;

  constexpr Вектор3 минус(const Вектор3& b) const { return {x - b.x, y - b.y, z - b.z}; }
  constexpr Вектор3 плюс(const Вектор3& b) const { return {x + b.x, y + b.y, z + b.z}; }
  constexpr Вектор3 прибавить(const Вектор3& b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
  }
  constexpr Вектор3 умножить_покомпонентно(const Вектор3& b) {
    x *= b.x;
    y *= b.y;
    z *= b.z;
    return *this;
  }
  constexpr Вектор3 умножить_на_число(float s) const { return {x * s, y * s, z * s}; }

  constexpr float скалярное(const Вектор3& b) const { return x * b.x + y * b.y + z * b.z; }
  // Right-handed: ОСЬ_X.векторное(ОСЬ_Y) is ОСЬ_Z.
  constexpr Вектор3 векторное(const Вектор3& b) const {
    return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x};
  }
  float длина() const;
  // This vector scaled to unit length; the zero vector stays (0, 0, 0) rather than becoming NaNs, so a caller
  // that divides by a length it never checked gets no direction instead of poisoning what follows.
  Вектор3 нормализованный() const;

  // "Вектор3(%.4g,%.4g,%.4g)"
  std::string toString() const;
};

static_assert(std::is_trivially_copyable_v<Вектор3>);
static_assert(sizeof(Вектор3) == 3 * sizeof(float));

constexpr Вектор3 operator-(const Вектор3& a, const Вектор3& b) { return a.минус(b); }
constexpr Вектор3 operator+(const Вектор3& a, const Вектор3& b) { return a.плюс(b); }
constexpr Вектор3& operator+=(Вектор3& a, const Вектор3& b) {
  a.прибавить(b);
  return a;
}
constexpr Вектор3& operator*=(Вектор3& a, const Вектор3& b) {
  a.умножить_покомпонентно(b);
  return a;
}
constexpr Вектор3 operator*(const Вектор3& a, float s) { return a.умножить_на_число(s); }
constexpr Вектор3 operator*(float s, const Вектор3& a) { return a.умножить_на_число(s); }
constexpr Вектор3 operator-(const Вектор3& a) { return {-a.x, -a.y, -a.z}; }

// Writes the same text as toString().
std::ostream& operator<<(std::ostream& поток, const Вектор3& v);

}  // namespace ozo

namespace ozo::vector {

inline constexpr Вектор3 НОЛЬ{0.0f, 0.0f, 0.0f};
inline constexpr Вектор3 ЕДИНИЦЫ{1.0f, 1.0f, 1.0f};
inline constexpr Вектор3 ОСЬ_X{1.0f, 0.0f, 0.0f};
inline constexpr Вектор3 ОСЬ_Y{0.0f, 1.0f, 0.0f};
inline constexpr Вектор3 ОСЬ_Z{0.0f, 0.0f, 1.0f};

}  // namespace ozo::vector

// NOTE: поворот_к returns a Кватернион, so every user of the vector gets the quaternion too; the
// two headers include each other and #pragma once makes either order work.
#include "ozo/quaternion.h"
