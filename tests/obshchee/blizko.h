#pragma once
// Comparison within a tolerance, for numbers and the engine's float value types (vectors, quaternions, matrices)
// and for ranges of either, without including the engine: a type is taken apart by the members it has.
//
//   EXPECT_TRUE(obshchee::близко(v, Вектор3(1, 2, 3)));             // every component within 1e-5
//   EXPECT_TRUE(obshchee::близко(q, ожидаемый, 1e-6));
//   EXPECT_THAT(вершины, ElementsAre(obshchee::Около(a), obshchee::Около(b, 1e-4)));
//
// Exact equality stays ==; NaN is near nothing, not even NaN (a test that wants NaN says so with std::isnan).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace obshchee {

inline constexpr double ДОПУСК = 1e-5;

namespace подробно {

template <class T>
concept СXYZ = requires(const T& t) {
  t.x;
  t.y;
  t.z;
};
template <class T>
concept СWXYZ = СXYZ<T> && requires(const T& t) {
  t.w;
};
template <class T>
concept СЭлементами = requires(const T& t) {
  std::begin(t.элементы);
  std::end(t.элементы);
};
template <class T>
concept Диапазон = requires(const T& t) {
  std::begin(t);
  std::end(t);
};

// Quaternions as (w, x, y, z), the order they print in.
template <class T>
void добавить(std::vector<double>& в, const T& t) {
  if constexpr (std::is_arithmetic_v<T>) {
    в.push_back(static_cast<double>(t));
  } else if constexpr (СXYZ<T>) {
    if constexpr (СWXYZ<T>) добавить(в, t.w);
    добавить(в, t.x);
    добавить(в, t.y);
    добавить(в, t.z);
  } else if constexpr (СЭлементами<T>) {
    for (const auto& э : t.элементы) добавить(в, э);
  } else {
    static_assert(Диапазон<T>, "близко: a number, a type with x, y, z (w), one with элементы, or a range of them");
    for (const auto& э : t) добавить(в, э);
  }
}

template <class T>
std::vector<double> компоненты(const T& t) {
  std::vector<double> в;
  добавить(в, t);
  return в;
}

inline std::string в_текст(const std::vector<double>& в) {
  std::ostringstream поток;
  поток.precision(9);
  поток << "(";
  for (std::size_t i = 0; i < в.size(); ++i) поток << (i > 0 ? ", " : "") << в[i];
  поток << ")";
  return поток.str();
}

}  // namespace подробно

// Success when both sides have as many components and each pair differs by at most допуск; the failure names the
// first component that is off and shows both sides whole. ждём takes факт's type, so it may be written in braces.
template <class T>
::testing::AssertionResult близко(const T& факт, const std::type_identity_t<T>& ждём, double допуск = ДОПУСК) {
  const auto ф = подробно::компоненты(факт);
  const auto ж = подробно::компоненты(ждём);
  if (ф.size() != ж.size()) {
    return ::testing::AssertionFailure() << ф.size() << " компонент против " << ж.size() << ": " << подробно::в_текст(ф)
                                         << " против " << подробно::в_текст(ж);
  }
  for (std::size_t i = 0; i < ф.size(); ++i) {
    if (!(std::fabs(ф[i] - ж[i]) <= допуск)) {
      return ::testing::AssertionFailure()
             << "компонента " << i << ": " << ф[i] << " вместо " << ж[i] << " ± " << допуск << "; "
             << подробно::в_текст(ф) << " против " << подробно::в_текст(ж);
    }
  }
  return ::testing::AssertionSuccess();
}

// The same comparison as a matcher, for containers checked with ElementsAre and the like.
MATCHER_P2(ОколоС, ждём, допуск, "within " + ::testing::PrintToString(допуск) + " of each component") {
  const auto итог = близко<std::decay_t<decltype(ждём)>>(arg, ждём, допуск);
  if (!итог) *result_listener << итог.message();
  return static_cast<bool>(итог);
}

template <class T>
auto Около(const T& ждём, double допуск = ДОПУСК) {
  return ОколоС(ждём, допуск);
}

}  // namespace obshchee
