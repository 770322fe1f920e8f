// Кватернион: products, rotation of vectors, interpolation and normalisation.
#include "ozo/quaternion.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "my_utils/tekst.h"

namespace ozo {

namespace {

// Keeps sin θ away from zero for nearly equal quaternions; there is no linear fallback.
constexpr float ПРЕДЕЛ_КОСИНУСА = 0.9999f;

Вектор3 векторное(const Вектор3& a, const Вектор3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

Кватернион::Кватернион(std::span<const float> список) {
  if (список.size() < 4) throw std::out_of_range("Кватернион: в списке меньше четырёх чисел");
  w = список[0];
  x = список[1];
  y = список[2];
  z = список[3];
}

Кватернион Кватернион::умножить(const Кватернион& аргумент) {
  // Copies first: q.умножить(q) must read every component before any is written.
  const Кватернион a = *this;
  const Кватернион b = аргумент;
  w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
  x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
  y = a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x;
  z = a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w;
  return *this;
}

Кватернион Кватернион::умножить_на_число(float s) {
  w *= s;
  x *= s;
  y *= s;
  z *= s;
  return *this;
}

// v + 2w·(u × v) + 2·(u × (u × v)) with u the vector part.
Вектор3 Кватернион::повернуть(const Вектор3& v) const {
  const Вектор3 u{x, y, z};
  const Вектор3 t = векторное(u, v);
  const Вектор3 ut = векторное(u, t);
  const float k = 2.0f * w;
  return {v.x + k * t.x + 2.0f * ut.x, v.y + k * t.y + 2.0f * ut.y, v.z + k * t.z + 2.0f * ut.z};
}

void Кватернион::повернуть_на_месте(Вектор3& v) const {
  const Вектор3 u{x, y, z};
  const Вектор3 t = векторное(u, v);
  const Вектор3 ut = векторное(u, t);
  // The factors are formed in double, each product rounded back to float.
  const double k = 2.0 * static_cast<double>(w);
  const auto член = [](double множитель, float значение) {
    return static_cast<float>(множитель * static_cast<double>(значение));
  };
  v.x = v.x + член(k, t.x) + член(2.0, ut.x);
  v.y = v.y + член(k, t.y) + член(2.0, ut.y);
  v.z = v.z + член(k, t.z) + член(2.0, ut.z);
}

Кватернион Кватернион::интерполировать(const Кватернион& b, float t) const {
  const float s = 1.0f - t;
  return {w * s + b.w * t, x * s + b.x * t, y * s + b.y * t, z * s + b.z * t};
}

Кватернион Кватернион::сферически_интерполировать(const Кватернион& b, float t) const {
  Кватернион a1 = *this;
  Кватернион b1 = b;
  a1.нормализовать();
  b1.нормализовать();
  float d = a1.w * b1.w + a1.x * b1.x + a1.y * b1.y + a1.z * b1.z;
  float знак = 1.0f;
  if (d < 0.0f) {
    d = -d;
    знак = -1.0f;
  }
  if (d > ПРЕДЕЛ_КОСИНУСА) d = ПРЕДЕЛ_КОСИНУСА;
  const long double dl = d;
  const float θ = static_cast<float>(std::atan2(std::sqrt(1.0L - dl * dl), dl));
  const float k = static_cast<float>(1.0 / std::sin(static_cast<double>(θ)));
  a1.умножить_на_число(k);
  b1.умножить_на_число(k);
  const float sa = static_cast<float>(std::sin(static_cast<long double>((1.0f - t) * θ)));
  const float sb = знак * static_cast<float>(std::sin(static_cast<long double>(t * θ)));
  return {a1.w * sa + b1.w * sb, a1.x * sa + b1.x * sb, a1.y * sa + b1.y * sb, a1.z * sa + b1.z * sb};
}

void Кватернион::нормализовать() {
  const float сумма = w * w + x * x + y * y + z * z;
  // The float square root is correctly rounded, as the one taken in wider precision and rounded back would be.
  const float длина = std::sqrt(сумма);
  умножить_на_число(1.0f / длина);
}

std::string Кватернион::toString() const {
  return my_utils::сформатировать("Кватернион(%.4g,%.4g,%.4g,%.4g)", w, x, y, z);
}

std::ostream& operator<<(std::ostream& поток, const Кватернион& q) { return поток << q.toString(); }

}  // namespace ozo
