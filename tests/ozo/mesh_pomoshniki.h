#pragma once
// Fixtures of the mesh tests: a private folder per test, small meshes written with the mesh writer, and the log
// lines the code under test produced.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/obshchee/pomoshniki.h"
#include "tools/zapis/zapis_mesha.h"

namespace mesh_test {

using my_utils::journal::УровниЖурнала;

using obshchee::ПерехватЖурнала;
using obshchee::СтрокаЖурнала;

// A fresh folder with a Cyrillic name for each test.
class ПапкаТеста : public ::testing::Test {
 protected:
  std::string путь(const std::string& имя) const { return папка.файл(имя); }
  std::string записать(const std::string& имя, const std::vector<std::uint8_t>& байты) const {
    return папка.записать(имя, байты);
  }

  obshchee::ВременнаяПапка папка{"меши"};
};

// One triangle: 3 vertices, 1 face, 112 bytes as a version 1 file.
inline ozo::zapis::ОписаниеМеша треугольник() {
  ozo::zapis::ОписаниеМеша м;
  м.позиции = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  м.текстурные_координаты = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
  м.нормали = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}};
  м.треугольники = {{0, 1, 2}};
  return м;
}

// A unit square of two triangles with distinct values everywhere, so that a misplaced array shows.
inline ozo::zapis::ОписаниеМеша квадрат() {
  ozo::zapis::ОписаниеМеша м;
  м.позиции = {{0.0f, 0.0f, 0.5f}, {1.0f, 0.0f, 0.5f}, {1.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 0.5f}};
  м.текстурные_координаты = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}};
  м.нормали = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.6f, 0.8f}, {0.6f, 0.0f, 0.8f}, {0.0f, -0.6f, 0.8f}};
  м.треугольники = {{0, 1, 2}, {0, 2, 3}};
  return м;
}

// The square with two groups: "кость" drives vertices 0..2, "другая" vertex 2 as well; vertex 3 has no weight.
inline ozo::zapis::ОписаниеМешаСоСкелетом квадрат_со_скелетом() {
  ozo::zapis::ОписаниеМешаСоСкелетом м;
  static_cast<ozo::zapis::ОписаниеМеша&>(м) = квадрат();
  м.имена_групп = {"кость", "другая"};
  м.веса = {{0, 0, 1.0f}, {0, 1, 1.0f}, {0, 2, 0.5f}, {1, 2, 0.5f}};
  return м;
}

}  // namespace mesh_test
