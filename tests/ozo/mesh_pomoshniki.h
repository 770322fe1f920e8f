#pragma once
// Fixtures of the mesh tests: a private folder per test, small meshes written with the mesh writer, and the log
// lines the code under test produced.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "my_utils/journal.h"
#include "tools/zapis/zapis_mesha.h"

namespace mesh_test {

using my_utils::journal::УровниЖурнала;

struct СтрокаЖурнала {
  std::string тег;
  УровниЖурнала уровень;
  std::string текст;
  bool operator==(const СтрокаЖурнала&) const = default;
};

inline void PrintTo(const СтрокаЖурнала& с, std::ostream* поток) {
  *поток << "(" << с.тег << ", " << static_cast<int>(с.уровень) << ", " << с.текст << ")";
}

// Catches every log line while it lives.
class ПерехватЖурнала {
 public:
  ПерехватЖурнала() {
    my_utils::journal::установить_приёмник(
        [this](std::string_view тег, УровниЖурнала уровень, const std::string& текст) {
          строки.push_back({std::string(тег), уровень, текст});
        });
  }
  ~ПерехватЖурнала() { my_utils::journal::установить_приёмник({}); }
  ПерехватЖурнала(const ПерехватЖурнала&) = delete;
  ПерехватЖурнала& operator=(const ПерехватЖурнала&) = delete;

  std::vector<std::string> тексты(УровниЖурнала уровень) const {
    std::vector<std::string> результат;
    for (const auto& с : строки)
      if (с.уровень == уровень) результат.push_back(с.текст);
    return результат;
  }

  std::vector<СтрокаЖурнала> строки;
};

// A fresh folder with a Cyrillic name for the running test, removed afterwards.
class ПапкаТеста : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* тест = ::testing::UnitTest::GetInstance()->current_test_info();
    папка = std::filesystem::temp_directory_path() /
            (std::string("меши_") + тест->test_suite_name() + "_" + тест->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(папка);
    std::filesystem::create_directories(папка);
  }
  void TearDown() override { std::filesystem::remove_all(папка); }

  std::string путь(const std::string& имя) const { return (папка / имя).string(); }

  std::string записать(const std::string& имя, const std::vector<std::uint8_t>& байты) const {
    ozo::zapis::записать_байты(путь(имя), байты);
    return путь(имя);
  }

  std::filesystem::path папка;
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
