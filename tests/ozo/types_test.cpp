/*
 * Checks that a default Координаты2D<float> is NaN in both components and never equal to itself,
 * and that it works as an unordered_map key whose hash agrees with equality for signed zeros.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <unordered_map>

#include "ozo/types.h"

namespace {

using К = ozo::Координаты2D<float>;

TEST(Координаты2D, ПоУмолчаниюNaN) {
  const К к;
  EXPECT_TRUE(std::isnan(к.x) && std::isnan(к.y));
  EXPECT_FALSE(к == к);
}

TEST(Координаты2D, КлючХешТаблицы) {
  std::unordered_map<К, int> карта;
  карта[К{1.5f, -2}] = 1;
  карта[К{0.0f, 0.0f}] = 2;
  EXPECT_EQ(карта.size(), 2u);
  EXPECT_EQ(карта.at(К{1.5f, -2}), 1);
  // -0 equals +0, so it must find the same entry.
  EXPECT_EQ(К(-0.0f, -0.0f), К(0.0f, 0.0f));
  EXPECT_EQ(std::hash<К>{}(К{-0.0f, 0.0f}), std::hash<К>{}(К{0.0f, -0.0f}));
  EXPECT_EQ(карта.count(К{-0.0f, -0.0f}), 1u);
  // Swapped components make a different key.
  EXPECT_EQ(карта.count(К{-2, 1.5f}), 0u);
}

}  // namespace
