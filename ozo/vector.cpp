// Вектор3: the operations that need more than one line, and its text form.
#include "ozo/vector.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "my_utils/tekst.h"
#include "ozo/quaternion.h"

namespace ozo {

namespace {

// Below this share of |a|·|b| the two vectors count as opposite and the cross product is useless.
constexpr float ПОРОГ_ПРОТИВОПОЛОЖНЫХ = 1e-6f;

long double квадрат_длины(const Вектор3& v) {
  const long double x = v.x, y = v.y, z = v.z;
  return x * x + y * y + z * z;
}

}  // namespace

Вектор3::Вектор3(std::span<const float> список) {
  if (список.size() < 3) throw std::out_of_range("Вектор3: в списке меньше трёх чисел");
  x = список[0];
  y = список[1];
  z = список[2];
}

float Вектор3::расстояние_до(const Вектор3& b) const {
  const long double dx = x - b.x, dy = y - b.y, dz = z - b.z;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

float Вектор3::длина() const {
  return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                      static_cast<double>(z) * z));
}

Вектор3 Вектор3::нормализованный() const {
  const float д = длина();
  if (!(д > 0.0f)) return {0.0f, 0.0f, 0.0f};
  return {x / д, y / д, z / д};
}

Кватернион Вектор3::поворот_к(const Вектор3& b, const Вектор3& запасная_ось) const {
  const float n = static_cast<float>(std::sqrt(квадрат_длины(*this) * квадрат_длины(b)));
  Кватернион р{x * b.x + y * b.y + z * b.z + n, 0.0f, 0.0f, 0.0f};
  // Written as "not less" so that a NaN on either side still takes the cross product.
  if (!(р.w < ПОРОГ_ПРОТИВОПОЛОЖНЫХ * n)) {
    р.x = y * b.z - z * b.y;
    р.y = z * b.x - x * b.z;
    р.z = x * b.y - y * b.x;
  } else {
    // Opposite directions: any axis perpendicular to a makes a half turn.
    р.w = 0.0f;
    Вектор3 ось = запасная_ось;
    if (ось == vector::НОЛЬ) {
      ось = std::fabs(x) > std::fabs(z) ? Вектор3{-y, x, 0.0f} : Вектор3{0.0f, -z, y};
    }
    р.x = ось.x;
    р.y = ось.y;
    р.z = ось.z;
  }
  р.нормализовать();
  return р;
}

std::string Вектор3::toString() const {
  return my_utils::сформатировать("Вектор3(%.4g,%.4g,%.4g)", x, y, z);
}

std::ostream& operator<<(std::ostream& поток, const Вектор3& v) { return поток << v.toString(); }

}  // namespace ozo
