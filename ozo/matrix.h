#pragma once
// Матрица4: the engine's 4x4 transform. Vectors are columns (a point p maps to M·p) and the
// sixteen floats are stored column-major, the layout glLoadMatrixf/glMultMatrixf take as is:
// the element in row r and column c sits at index 4c + r; an affine transform keeps its
// translation at indices 12, 13, 14. A default-constructed matrix holds quiet NaNs.
#include <array>
#include <limits>
#include <type_traits>

#include "ozo/quaternion.h"
#include "ozo/vector.h"

namespace ozo {

struct Матрица4 {
  std::array<float, 16> элементы{
      std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
      std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
      std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
      std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
      std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
      std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
      std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
      std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};

  constexpr Матрица4() = default;
  // Sixteen elements given row by row, as a matrix is written on paper.
  constexpr Матрица4(float m00, float m01, float m02, float m03,  //
                     float m10, float m11, float m12, float m13,  //
                     float m20, float m21, float m22, float m23,  //
                     float m30, float m31, float m32, float m33)
      : элементы{m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32, m03, m13, m23, m33} {}

  // Exact element-wise comparison.
  constexpr bool operator==(const Матрица4&) const = default;

  // Overwrites the matrix with T(сдвиг)·R(поворот)·S(масштаб). The quaternion is used as given:
  // one that is not of unit length gives a matrix that is no rotation.
  void составить(const Вектор3& сдвиг, const Вектор3& масштаб, const Кватернион& поворот);
  // The transposed cofactor matrix. The inverse is присоединённая().умножить_на_число(1 / определитель()).
  Матрица4 присоединённая() const;
  float определитель() const;
  Матрица4 умножить_на_число(float s) const;
  // this·b; a world matrix is the parent's world matrix times the local one.
  Матрица4 умножить(const Матрица4& b) const;
};

static_assert(std::is_trivially_copyable_v<Матрица4>);
static_assert(sizeof(Матрица4) == 16 * sizeof(float));

}  // namespace ozo
