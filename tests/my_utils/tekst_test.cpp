/*
 * Checks that сформатировать fills printf-style formats without cutting text of 3000 Cyrillic
 * letters, and gives empty output for an empty argument.
 */
#include <gtest/gtest.h>

#include <string>

#include "my_utils/tekst.h"

TEST(Сформатировать, ДлинныйТекстНеОбрезается) {
  std::string длинный;
  for (int i = 0; i < 3000; ++i) длинный += "ж";
  EXPECT_EQ(my_utils::сформатировать("%s|%04d", длинный.c_str(), 7), длинный + "|0007");
  EXPECT_EQ(my_utils::сформатировать("%s", ""), "");
}
