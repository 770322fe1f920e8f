/*
 * Checks how a level maps to its button's atlas and cells: eight levels per atlas and three
 * consecutive cells each, so level 8 takes cells 21–23 and level 9 starts atlas 2 at cell 0. Cells
 * lie five to a row and are s = 0.1953125 wide, so cell 21 is column 1 of row 4.
 */
#include "src/dialogy.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TEST(КлеткиКнопкиУровня, ВосемьКнопокНаАтласПоТриКлетки) {
  constexpr float s = 0.1953125f;
  struct Случай {
    int уровень;
    int атлас;
    std::array<int, 3> клетки;
    std::array<float, 4> обычный;
  };
  const std::vector<Случай> случаи = {
      {1, 1, {0, 1, 2}, {0.0f, 0.0f, s, s}},
      {2, 1, {3, 4, 5}, {0.5859375f, 0.0f, 0.78125f, s}},
      {8, 1, {21, 22, 23}, {s, 0.78125f, 0.390625f, 0.9765625f}},
      {9, 2, {0, 1, 2}, {0.0f, 0.0f, s, s}},
      {12, 2, {9, 10, 11}, {0.78125f, s, 0.9765625f, 0.390625f}},
  };
  for (const auto& с : случаи) {
    SCOPED_TRACE(с.уровень);
    const auto к = dialogy::клетки_кнопки_уровня(с.уровень);
    EXPECT_EQ(к.атлас, с.атлас);
    EXPECT_EQ(к.клетки, с.клетки);
    EXPECT_EQ(к.прямоугольники[0], с.обычный);
  }
  // Level 12's last two looks wrap onto the next row: columns 0 and 1 of row 2.
  const auto к12 = dialogy::клетки_кнопки_уровня(12);
  EXPECT_EQ(к12.прямоугольники[1], (std::array<float, 4>{0.0f, 2 * s, s, 3 * s}));
  EXPECT_EQ(к12.прямоугольники[2], (std::array<float, 4>{s, 2 * s, 2 * s, 3 * s}));
}

}  // namespace
