// Матрица4: composition, product, adjugate and determinant, all in float.
#include "ozo/matrix.h"

namespace ozo {

namespace {

// Column-major position of row r, column c: индекс(1, 2) = 4·2 + 1 = 9, so each column's four
// elements lie next to each other.
constexpr int индекс(int r, int c) { return 4 * c + r; }

// Determinant of the 3x3 matrix left when row i and column j are deleted, expanded along its first row.
float минор(const std::array<float, 16>& m, int i, int j) {
  // The three rows that remain after deleting row i, in ascending order; for i = 1 this gives {0,
  // 2, 3}.
  int строки[3];
  int столбцы[3];
  for (int k = 0, n = 0; k < 4; ++k) {
    if (k != i) строки[n++] = k;
  }
  // The same for the columns, skipping column j.
  for (int k = 0, n = 0; k < 4; ++k) {
    if (k != j) столбцы[n++] = k;
  }
  // Reads element (r, c) of the 3x3 minor by mapping it back through the two index lists into the
  // 4x4 storage.
  const auto э = [&](int r, int c) { return m[индекс(строки[r], столбцы[c])]; };
  return э(0, 0) * (э(1, 1) * э(2, 2) - э(1, 2) * э(2, 1)) -
         э(0, 1) * (э(1, 0) * э(2, 2) - э(1, 2) * э(2, 0)) +
         э(0, 2) * (э(1, 0) * э(2, 1) - э(1, 1) * э(2, 0));
}

}  // namespace

void Матрица4::составить(const Вектор3& сдвиг, const Вектор3& масштаб, const Кватернион& поворот) {
  const float w = поворот.w, x = поворот.x, y = поворот.y, z = поворот.z;
  // Rotation matrix of the quaternion, written row-major here as R[r][c] and converted only when
  // stored.
  const float R[3][3] = {
      {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y)},
      {2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x)},
      {2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y)},
  };
  const float s[3] = {масштаб.x, масштаб.y, масштаб.z};
  const float t[3] = {сдвиг.x, сдвиг.y, сдвиг.z};
  for (int r = 0; r < 3; ++r) {
    // Multiplying column c by s[c] gives R·S, so scaling happens before rotation and the
    // translation column is not scaled.
    for (int c = 0; c < 3; ++c) элементы[индекс(r, c)] = R[r][c] * s[c];
    элементы[индекс(r, 3)] = t[r];
    // The bottom row becomes 0, 0, 0 and then 1 at (3, 3), keeping the matrix affine.
    элементы[индекс(3, r)] = 0.0f;
  }
  элементы[индекс(3, 3)] = 1.0f;
}

Матрица4 Матрица4::присоединённая() const {
  Матрица4 р;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The minor is taken with row and column swapped, which transposes the cofactor matrix into
      // the adjugate.
      const float d = минор(элементы, c, r);
      // Cofactor sign (-1)^(r+c): positive on the diagonal, alternating away from it.
      р.элементы[индекс(r, c)] = (r + c) % 2 == 0 ? d : -d;
    }
  }
  return р;
}

float Матрица4::определитель() const {
  const auto& m = элементы;
  // Laplace expansion along row 0, with signs alternating +, -, +, -.
  return m[индекс(0, 0)] * минор(m, 0, 0) - m[индекс(0, 1)] * минор(m, 0, 1) +
         m[индекс(0, 2)] * минор(m, 0, 2) - m[индекс(0, 3)] * минор(m, 0, 3);
}

Матрица4 Матрица4::умножить_на_число(float s) const {
  Матрица4 р;
  for (int i = 0; i < 16; ++i) р.элементы[i] = элементы[i] * s;
  return р;
}

Матрица4 Матрица4::умножить(const Матрица4& b) const {
  Матрица4 р;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float сумма = 0.0f;
      // Dot product of row r of this with column c of b.
      for (int k = 0; k < 4; ++k) сумма += элементы[индекс(r, k)] * b.элементы[индекс(k, c)];
      р.элементы[индекс(r, c)] = сумма;
    }
  }
  return р;
}

}  // namespace ozo
