#pragma once
// Координаты2D: a plain pair of coordinates, used as a hash-map key (with float components).
#include <cstddef>
#include <functional>
#include <limits>
#include <type_traits>

namespace ozo {

template <typename T>
struct Координаты2D {
  // quiet_NaN() is 0 for integer components.
  T x = std::numeric_limits<T>::quiet_NaN();
  T y = std::numeric_limits<T>::quiet_NaN();

  constexpr Координаты2D() = default;
  constexpr Координаты2D(T x_, T y_) : x(x_), y(y_) {}

  // Component-wise numeric comparison: a NaN is unequal to everything, -0 equals +0.
  constexpr bool operator==(const Координаты2D&) const = default;
};

static_assert(std::is_trivially_copyable_v<Координаты2D<float>>);

}  // namespace ozo

template <typename T>
struct std::hash<ozo::Координаты2D<T>> {
  std::size_t operator()(const ozo::Координаты2D<T>& к) const noexcept {
    const std::size_t hx = std::hash<T>{}(без_знака_нуля(к.x));
    const std::size_t hy = std::hash<T>{}(без_знака_нуля(к.y));
    return hx ^ (hy + 0x9e3779b97f4a7c15ULL + (hx << 6) + (hx >> 2));
  }

 private:
  // -0 and +0 compare equal, so they must hash alike.
  static T без_знака_нуля(T v) noexcept {
    if constexpr (std::is_floating_point_v<T>) {
      if (v == T(0)) return T(0);
    }
    return v;
  }
};
