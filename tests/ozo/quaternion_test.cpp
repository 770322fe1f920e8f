/*
 * Checks ozo's Кватернион against hand-worked values. A default-made one is all NaN, and a float
 * list is read as w, x, y, z. The product, scaling and normalising rewrite the object they run on,
 * while rotation and interpolation leave it unchanged. Exact equality is used where the arithmetic
 * is fixed, and obshchee::близко with a tolerance where sines and cosines enter.
 */
#include "ozo/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tests/obshchee/blizko.h"

namespace {

using ozo::Вектор3;
using ozo::Кватернион;

// NaN never compares equal, so EXPECT_EQ cannot check an all-NaN result; each part is tested with
// std::isnan instead.
bool все_nan(const Кватернион& q) {
  return std::isnan(q.w) && std::isnan(q.x) && std::isnan(q.y) && std::isnan(q.z);
}

// A turn by угол radians about a unit axis.
Кватернион поворот_вокруг(const Вектор3& ось, float угол) {
  // Half-angle form: a turn by θ is (cos θ/2, axis·sin θ/2), so π/2 about z gives about (0.7071,
  // 0, 0, 0.7071).
  const float s = std::sin(угол / 2);
  return {std::cos(угол / 2), ось.x * s, ось.y * s, ось.z * s};
}

TEST(Кватернион, ПоУмолчаниюВсеNaN) {
  const Кватернион q;
  EXPECT_TRUE(все_nan(q));
  // operator== compares components as floats, so a NaN quaternion is unequal even to itself, and
  // −0 equals 0.
  EXPECT_FALSE(q == q);
  EXPECT_EQ(ozo::quaternion::ЕДИНИЧНЫЙ, (Кватернион{1, 0, 0, 0}));
  EXPECT_EQ((Кватернион{1, -0.0f, 0, 0}), ozo::quaternion::ЕДИНИЧНЫЙ);
}

TEST(Кватернион, ИзСпискаСкалярПервым) {
  EXPECT_EQ(Кватернион(std::vector<float>{0.5f, 1, 2, 3}), (Кватернион{0.5f, 1, 2, 3}));
  EXPECT_EQ(Кватернион(std::vector<float>{4, 5, 6, 7, 8}), (Кватернион{4, 5, 6, 7}));
  EXPECT_THROW(Кватернион(std::vector<float>{1, 2, 3}), std::out_of_range);
}

TEST(Кватернион, ПроизведениеГамильтона) {
  const Кватернион i{0, 1, 0, 0}, j{0, 0, 1, 0}, k{0, 0, 0, 1};
  struct Случай {
    Кватернион a, b, ожидается;
  };
  // The last case worked through: w = 1·5 − (2·6 + 3·7 + 4·8) = −60, x = 1·6 + 5·2 + (3·8 − 4·7) =
  // 12, y = 1·7 + 5·3 + (4·6 − 2·8) = 30, z = 1·8 + 5·4 + (2·7 − 3·6) = 24. The j·i = −k case
  // shows the order is q = q·b.
  const Случай случаи[] = {
      {i, j, k},
      {j, i, {0, 0, 0, -1}},
      {j, k, i},
      {k, i, j},
      {i, i, {-1, 0, 0, 0}},
      {ozo::quaternion::ЕДИНИЧНЫЙ, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {{1, 2, 3, 4}, {5, 6, 7, 8}, {-60, 12, 30, 24}},
  };
  for (const auto& с : случаи) {
    Кватернион q = с.a;
    EXPECT_EQ(q.умножить(с.b), с.ожидается) << с.a << " * " << с.b;
    EXPECT_EQ(q, с.ожидается);
  }
}

TEST(Кватернион, ПроизведениеНаСебя) {
  Кватернион q{1, 2, 3, 4};
  // The argument is q itself, so every part must be read before any is written: w = 1 − (4 + 9 +
  // 16) = −28, and the vector part doubles to (4, 6, 8).
  q.умножить(q);
  EXPECT_EQ(q, (Кватернион{-28, 4, 6, 8}));
}

TEST(Кватернион, УмножитьНаЧислоМеняетСам) {
  Кватернион q{1, -2, 3, 0.5f};
  EXPECT_EQ(q.умножить_на_число(2), (Кватернион{2, -4, 6, 1}));
  EXPECT_EQ(q, (Кватернион{2, -4, 6, 1}));
}

TEST(Кватернион, Повернуть) {
  const float пол_пи = std::acos(0.0f);
  struct Случай {
    Кватернион q;
    Вектор3 v, ожидается;
  };
  // The last case's −7 is what v + 2w(u×v) + 2u×(u×v) gives for w = 0 and u = (0, 0, 2): u×v = (0,
  // 2, 0) and u×(u×v) = (−4, 0, 0), so 1 − 8 = −7.
  const Случай случаи[] = {
      {ozo::quaternion::ЕДИНИЧНЫЙ, {1, 2, 3}, {1, 2, 3}},
      {поворот_вокруг(ozo::vector::ОСЬ_Z, пол_пи), {1, 0, 0}, {0, 1, 0}},
      {поворот_вокруг(ozo::vector::ОСЬ_Y, пол_пи), {1, 0, 0}, {0, 0, -1}},
      {поворот_вокруг(ozo::vector::ОСЬ_X, пол_пи), {0, 2, 0}, {0, 0, 2}},
      {поворот_вокруг(ozo::vector::ОСЬ_X, 2 * пол_пи), {1, 2, 3}, {1, -2, -3}},
      // Taken as it is, not normalised: a unit (0, 0, 0, 1) would give (-1, 0, 0).
      {{0, 0, 0, 2}, {1, 0, 0}, {-7, 0, 0}},
  };
  for (const auto& с : случаи) {
    const Кватернион до = с.q;
    // Both forms are called on a const q, and q is checked unchanged afterwards; повернуть returns
    // a new vector, while the other rewrites v.
    EXPECT_TRUE(obshchee::близко(с.q.повернуть(с.v), с.ожидается, 1e-6f));
    Вектор3 v = с.v;
    с.q.повернуть_на_месте(v);
    EXPECT_TRUE(obshchee::близко(v, с.ожидается, 1e-6f));
    EXPECT_EQ(с.q, до);
  }
}

TEST(Кватернион, НаМестеСовпадаетСПовернуть) {
  Кватернион q{0.3f, -0.5f, 0.7f, 0.1f};
  q.нормализовать();
  for (const Вектор3& v : {Вектор3{1, 2, 3}, Вектор3{-0.25f, 1e3f, 7}, Вектор3{1e-3f, 0, -5}}) {
    Вектор3 на_месте = v;
    q.повернуть_на_месте(на_месте);
    // Exact equality: for a normalised q the two forms must give identical floats, not merely
    // close ones.
    EXPECT_EQ(на_месте, q.повернуть(v)) << v;
  }
}

TEST(Кватернион, Нормализовать) {
  Кватернион q{2, 0, 0, 0};
  q.нормализовать();
  EXPECT_EQ(q, ozo::quaternion::ЕДИНИЧНЫЙ);
  q = {1, 1, -1, 1};
  // The length of (1, 1, −1, 1) is 2, so each part halves; the zero quaternion below divides 0 by
  // 0 and becomes all NaN.
  q.нормализовать();
  EXPECT_EQ(q, (Кватернион{0.5f, 0.5f, -0.5f, 0.5f}));
  q = {0, 0, 0, 0};
  q.нормализовать();
  EXPECT_TRUE(все_nan(q)) << q;
}

TEST(Кватернион, ЛинейнаяИнтерполяцияНеНормирует) {
  const Кватернион a = ozo::quaternion::ЕДИНИЧНЫЙ;
  const Кватернион b{0, 1, 0, 0};
  // Component-wise a + t(b − a) = (1, 0, 0, 0) + 0.5·(−1, 1, 0, 0); the result's length is about
  // 0.707, and it is kept as it is.
  EXPECT_EQ(a.интерполировать(b, 0.5f), (Кватернион{0.5f, 0.5f, 0, 0}));
  EXPECT_EQ(a.интерполировать(b, 0), a);
  EXPECT_EQ(a.интерполировать(b, 1), b);
  // No sign correction either: halfway to −a is zero.
  EXPECT_EQ(a.интерполировать(Кватернион{-1, 0, 0, 0}, 0.5f), (Кватернион{0, 0, 0, 0}));
  EXPECT_EQ(a, ozo::quaternion::ЕДИНИЧНЫЙ);
}

TEST(Кватернион, СферическаяИнтерполяция) {
  const float пол_пи = std::acos(0.0f);
  const Кватернион a = ozo::quaternion::ЕДИНИЧНЫЙ;
  const Кватернион b = поворот_вокруг(ozo::vector::ОСЬ_Z, пол_пи);
  EXPECT_TRUE(obshchee::близко(a.сферически_интерполировать(b, 0), a, 1e-6f));
  EXPECT_TRUE(obshchee::близко(a.сферически_интерполировать(b, 1), b, 1e-6f));
  // The angle splits in proportion to t: half of a quarter turn about z is an eighth turn, and a
  // quarter of it is a sixteenth.
  EXPECT_TRUE(
      obshchee::близко(a.сферически_интерполировать(b, 0.5f), поворот_вокруг(ozo::vector::ОСЬ_Z, пол_пи / 2), 1e-6f));
  EXPECT_TRUE(
      obshchee::близко(a.сферически_интерполировать(b, 0.25f), поворот_вокруг(ozo::vector::ОСЬ_Z, пол_пи / 4), 1e-6f));
  EXPECT_EQ(a, ozo::quaternion::ЕДИНИЧНЫЙ);
  EXPECT_EQ(b, поворот_вокруг(ozo::vector::ОСЬ_Z, пол_пи));
}

TEST(Кватернион, СферическаяИнтерполяцияНормируетКонцы) {
  const Кватернион a{2, 0, 0, 0};
  const Кватернион b{0, 0, 3, 0};
  EXPECT_TRUE(obshchee::близко(a.сферически_интерполировать(b, 0), ozo::quaternion::ЕДИНИЧНЫЙ, 1e-6f));
  EXPECT_TRUE(obshchee::близко(a.сферически_интерполировать(b, 1), Кватернион{0, 0, 1, 0}, 1e-6f));
}

TEST(Кватернион, СферическаяИнтерполяцияРавныхИПротивоположных) {
  Кватернион q{0.3f, -0.5f, 0.7f, 0.1f};
  q.нормализовать();
  const Кватернион минус_q{-q.w, -q.x, -q.y, -q.z};
  for (const float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    SCOPED_TRACE(t);
    // The clamp of the cosine at 0.9999 keeps θ near 0.014: close to q, not an exact copy.
    EXPECT_TRUE(obshchee::близко(q.сферически_интерполировать(q, t), q, 1e-4f));
    // −q is the same rotation; the short way round stays at q.
    EXPECT_TRUE(obshchee::близко(q.сферически_интерполировать(минус_q, t), q, 1e-4f));
  }
  EXPECT_NE(q.сферически_интерполировать(q, 0.5f), q);
}

TEST(Кватернион, СферическаяИнтерполяцияNaN) {
  // A NaN start, or a zero end with no direction, gives all NaN rather than a throw.
  EXPECT_TRUE(все_nan(Кватернион{}.сферически_интерполировать(ozo::quaternion::ЕДИНИЧНЫЙ, 0.5f)));
  EXPECT_TRUE(все_nan(ozo::quaternion::ЕДИНИЧНЫЙ.сферически_интерполировать(Кватернион{0, 0, 0, 0}, 0.5f)));
}

TEST(Кватернион, Текст) {
  EXPECT_EQ(ozo::quaternion::ЕДИНИЧНЫЙ.toString(), "Кватернион(1,0,0,0)");
  // Four significant digits in general notation: 0.7071068 → 0.7071, 123456 → 1.235e+05, 1e-7 →
  // 1e-07.
  EXPECT_EQ((Кватернион{0.7071068f, -0.5f, 123456, 1e-7f}).toString(),
            "Кватернион(0.7071,-0.5,1.235e+05,1e-07)");
  EXPECT_EQ(Кватернион{}.toString(), "Кватернион(nan,nan,nan,nan)");
  std::ostringstream поток;
  поток << ozo::quaternion::ЕДИНИЧНЫЙ;
  EXPECT_EQ(поток.str(), "Кватернион(1,0,0,0)");
}

}  // namespace
