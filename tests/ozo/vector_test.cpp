/*
 * Tests Вектор3: NaN by default, componentwise IEEE equality, construction from a list, arithmetic
 * in copying and in-place forms, distance, the quaternion that turns one direction into another,
 * and text output.
 */
#include "ozo/vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "ozo/quaternion.h"
#include "tests/obshchee/blizko.h"

namespace {

using ozo::Вектор3;
using ozo::Кватернион;

TEST(Вектор3, ПоУмолчаниюВсеNaNИНеРавенСамомуСебе) {
  const Вектор3 v;
  EXPECT_TRUE(std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z));
  EXPECT_FALSE(v == v);
  EXPECT_TRUE(v != v);
}

TEST(Вектор3, РавенствоПокомпонентное) {
  // IEEE comparison makes -0 equal to +0, so signed zeros still match НОЛЬ.
  EXPECT_EQ((Вектор3{-0.0f, 0.0f, -0.0f}), ozo::vector::НОЛЬ);
  EXPECT_NE((Вектор3{1, 2, 3}), (Вектор3{1, 2, 4}));
  // One NaN component is enough to make otherwise identical vectors unequal.
  EXPECT_NE((Вектор3{1, 2, NAN}), (Вектор3{1, 2, NAN}));
}

TEST(Вектор3, Константы) {
  EXPECT_EQ(ozo::vector::НОЛЬ, (Вектор3{0, 0, 0}));
  EXPECT_EQ(ozo::vector::ЕДИНИЦЫ, (Вектор3{1, 1, 1}));
  EXPECT_EQ(ozo::vector::ОСЬ_X, (Вектор3{1, 0, 0}));
  EXPECT_EQ(ozo::vector::ОСЬ_Y, (Вектор3{0, 1, 0}));
  EXPECT_EQ(ozo::vector::ОСЬ_Z, (Вектор3{0, 0, 1}));
}

TEST(Вектор3, ИзСпискаБерётПервыеТри) {
  const std::vector<float> три{1.5f, -2, 3};
  EXPECT_EQ(Вектор3(три), (Вектор3{1.5f, -2, 3}));
  const std::vector<float> пять{4, 5, 6, 7, 8};
  // Elements past the third are ignored.
  EXPECT_EQ(Вектор3(пять), (Вектор3{4, 5, 6}));
}

TEST(Вектор3, КороткийСписокОтвергается) {
  const std::vector<float> два{1, 2};
  // Fewer than three elements, the empty list included, throw out_of_range.
  EXPECT_THROW(Вектор3{два}, std::out_of_range);
  EXPECT_THROW(Вектор3{std::vector<float>{}}, std::out_of_range);
}

TEST(Вектор3, АрифметикаИОператоры) {
  const Вектор3 a{1, 2, 3};
  const Вектор3 b{4, -5, 0.5f};
  EXPECT_EQ(a.минус(b), (Вектор3{-3, 7, 2.5f}));
  EXPECT_EQ(a - b, (Вектор3{-3, 7, 2.5f}));
  EXPECT_EQ(a.плюс(b), (Вектор3{5, -3, 3.5f}));
  EXPECT_EQ(a + b, (Вектор3{5, -3, 3.5f}));
  EXPECT_EQ(a.умножить_на_число(-2), (Вектор3{-2, -4, -6}));
  EXPECT_EQ(a * 0.5f, (Вектор3{0.5f, 1, 1.5f}));
  // минус, плюс and the scalar products return new vectors and leave a as it was.
  EXPECT_EQ(a, (Вектор3{1, 2, 3}));

  Вектор3 c = a;
  // прибавить changes c in place and returns the changed value; += does the same.
  EXPECT_EQ(c.прибавить(b), (Вектор3{5, -3, 3.5f}));
  EXPECT_EQ(c, (Вектор3{5, -3, 3.5f}));
  c += a;
  EXPECT_EQ(c, (Вектор3{6, -1, 6.5f}));

  Вектор3 d = a;
  EXPECT_EQ(d.умножить_покомпонентно(b), (Вектор3{4, -10, 1.5f}));
  EXPECT_EQ(d, (Вектор3{4, -10, 1.5f}));
  d *= Вектор3{0.5f, 0, -2};
  EXPECT_EQ(d, (Вектор3{2, 0, -3}));
}

TEST(Вектор3, РасстояниеДо) {
  // The difference is (3, 4, 12), and sqrt(9 + 16 + 144) = sqrt(169) = 13.
  EXPECT_EQ((Вектор3{1, 2, 3}).расстояние_до(Вектор3{4, 6, 15}), 13.0f);
  EXPECT_EQ(ozo::vector::ЕДИНИЦЫ.расстояние_до(ozo::vector::ЕДИНИЦЫ), 0.0f);
  // The squares would overflow a float; the sum is kept in extended precision.
  EXPECT_FLOAT_EQ((Вектор3{3e20f, 0, 0}).расстояние_до(Вектор3{0, -4e20f, 0}), 5e20f);
  EXPECT_TRUE(std::isnan(Вектор3{}.расстояние_до(ozo::vector::НОЛЬ)));
}

struct СлучайПоворота {
  const char* название;
  Вектор3 a, b, запасная;
  Кватернион ожидается;
};

TEST(Вектор3, ПоворотК) {
  // sqrt(0.5) is cos 45° and sin 45°, the half-angle of a 90° turn; expected quaternions are
  // written w, x, y, z, so x to y is a quarter turn about z.
  const float п = std::sqrt(0.5f);
  // Opposite directions need a 180° turn, so w is 0; a non-zero spare axis is used after
  // normalising. With a zero spare, a = (1, 0, 0) gives the axis (−a.y, a.x, 0), and a = (0, 0, 2)
  // gives (0, −1, 0). A spare made of −0 counts as zero.
  const СлучайПоворота случаи[] = {
      {"одно направление", {1, 2, 3}, {2, 4, 6}, ozo::vector::НОЛЬ, {1, 0, 0, 0}},
      {"x к y", {2, 0, 0}, {0, 3, 0}, ozo::vector::НОЛЬ, {п, 0, 0, п}},
      {"y к z", {0, 1, 0}, {0, 0, 1}, ozo::vector::ОСЬ_Z, {п, п, 0, 0}},
      {"противоположные, запасная z", {1, 0, 0}, {-1, 0, 0}, ozo::vector::ОСЬ_Z, {0, 0, 0, 1}},
      {"противоположные, запасная ненормированная", {0, 1, 0}, {0, -1, 0}, {3, 0, 0}, {0, 1, 0, 0}},
      {"противоположные, |x| > |z|", {1, 0, 0}, {-1, 0, 0}, ozo::vector::НОЛЬ, {0, 0, 1, 0}},
      {"противоположные, |x| <= |z|", {0, 0, 2}, {0, 0, -1}, ozo::vector::НОЛЬ, {0, 0, -1, 0}},
      {"противоположные, запасная -0", {0, 0, 2}, {0, 0, -1}, {-0.0f, 0, -0.0f}, {0, 0, -1, 0}},
  };
  for (const auto& с : случаи) {
    // Adds the case name to any failure inside the loop.
    SCOPED_TRACE(с.название);
    const Кватернион q = с.a.поворот_к(с.b, с.запасная);
    EXPECT_TRUE(obshchee::близко(q, с.ожидается, 1e-6));
  }
}

TEST(Вектор3, ПоворотКПротивоположномуБезЗапаснойОси) {
  const Кватернион q = ozo::vector::ОСЬ_X.поворот_к(Вектор3{-1, 0, 0}, ozo::vector::НОЛЬ);
  EXPECT_EQ(q, (Кватернион{0, 0, 1, 0}));
  EXPECT_TRUE(std::signbit(q.x));  // (−a.y, a.x, 0) with a.y = 0
}

TEST(Вектор3, ПоворотКПереводитНаправлениеВНаправление) {
  const Вектор3 a{1, -2, 0.5f};
  const Вектор3 b{-3, 0.25f, 4};
  const Кватернион q = a.поворот_к(b, ozo::vector::НОЛЬ);
  const Вектор3 повёрнутый = q.повернуть(a);
  // Turning keeps length, so a lands on b's direction scaled by |a|/|b| =
  // sqrt(5.25)/sqrt(25.0625).
  const Вектор3 ожидается = b * (std::sqrt(1 + 4 + 0.25f) / std::sqrt(9 + 0.0625f + 16));
  EXPECT_NEAR(повёрнутый.x, ожидается.x, 1e-5f);
  EXPECT_NEAR(повёрнутый.y, ожидается.y, 1e-5f);
  EXPECT_NEAR(повёрнутый.z, ожидается.z, 1e-5f);
}

// A zero vector on either side has no direction; the result is all NaN even with a spare axis
// given.
TEST(Вектор3, ПоворотКНулевомуДаётNaN) {
  for (const auto& [a, b] : {std::pair{ozo::vector::НОЛЬ, ozo::vector::ОСЬ_X},
                             std::pair{ozo::vector::ОСЬ_Y, ozo::vector::НОЛЬ}}) {
    const Кватернион q = a.поворот_к(b, ozo::vector::ОСЬ_Z);
    EXPECT_TRUE(std::isnan(q.w) && std::isnan(q.x) && std::isnan(q.y) && std::isnan(q.z)) << q;
  }
}

TEST(Вектор3, Текст) {
  // Components print with four significant digits in %g style: 1.23456 becomes 1.235, 12345.6
  // becomes 1.235e+04, and -0 keeps its sign.
  EXPECT_EQ((Вектор3{1, 0.5f, 100000}).toString(), "Вектор3(1,0.5,1e+05)");
  EXPECT_EQ((Вектор3{-1.23456f, 0, 1e-5f}).toString(), "Вектор3(-1.235,0,1e-05)");
  EXPECT_EQ((Вектор3{12345.6f, -0.0f, 0.0001f}).toString(), "Вектор3(1.235e+04,-0,0.0001)");
  EXPECT_EQ(Вектор3{}.toString(), "Вектор3(nan,nan,nan)");
  std::ostringstream поток;
  // operator<< writes the same text as toString.
  поток << Вектор3{1, 0.5f, 100000};
  EXPECT_EQ(поток.str(), "Вектор3(1,0.5,1e+05)");
}

}  // namespace

TEST(Вектор3, СкалярноеВекторноеДлинаНормаль) {
  const ozo::Вектор3 a{1.0f, 2.0f, 3.0f}, b{4.0f, -5.0f, 6.0f};
  // 4 − 10 + 18 = 12.
  EXPECT_FLOAT_EQ(a.скалярное(b), 12.0f);
  EXPECT_EQ(ozo::vector::ОСЬ_X.векторное(ozo::vector::ОСЬ_Y), ozo::vector::ОСЬ_Z);
  // (2·6 − 3·(−5), 3·4 − 1·6, 1·(−5) − 2·4) = (27, 6, −13).
  EXPECT_EQ(a.векторное(b), (ozo::Вектор3{27.0f, 6.0f, -13.0f}));
  EXPECT_FLOAT_EQ((ozo::Вектор3{3.0f, 4.0f, 0.0f}).длина(), 5.0f);
  EXPECT_EQ((ozo::Вектор3{0.0f, 0.0f, -2.0f}).нормализованный(), (ozo::Вектор3{0.0f, 0.0f, -1.0f}));
  // A zero vector normalises to zero, not NaN.
  EXPECT_EQ(ozo::vector::НОЛЬ.нормализованный(), ozo::vector::НОЛЬ);
  EXPECT_EQ(-a, (ozo::Вектор3{-1.0f, -2.0f, -3.0f}));
  EXPECT_EQ(2.0f * a, a * 2.0f);
  const ozo::Кватернион q{0.5f, 0.5f, 0.5f, 0.5f};
  // q has unit length, since four squared halves sum to 1, so its conjugate undoes its rotation.
  const ozo::Вектор3 v = q.сопряжённый().повернуть(q.повернуть(a));
  EXPECT_NEAR(v.x, a.x, 1e-5f);
  EXPECT_NEAR(v.y, a.y, 1e-5f);
  EXPECT_NEAR(v.z, a.z, 1e-5f);
}
