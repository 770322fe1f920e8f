#pragma once
// What the data tests share: where the generated run directory is, file reading, the resource files of one kind,
// and a catcher of log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "my_utils/journal.h"

namespace dannye_test {

namespace fs = std::filesystem;
using my_utils::journal::УровниЖурнала;

// The run directory the build wrote, the generator, and the fonts it reads.
inline fs::path каталог_запуска() { return fs::path(КАТАЛОГ_ЗАПУСКА); }
inline fs::path ресурсы() { return каталог_запуска() / "ресурсы"; }

inline std::string прочитать(const fs::path& путь) {
  std::ifstream ф(путь, std::ios::binary);
  std::ostringstream с;
  с << ф.rdbuf();
  return с.str();
}

// Files of one folder with the given extension, by name.
inline std::vector<fs::path> файлы(const fs::path& каталог, const std::string& расширение) {
  std::vector<fs::path> р;
  for (const auto& з : fs::directory_iterator(каталог))
    if (з.path().extension() == расширение) р.push_back(з.path());
  std::sort(р.begin(), р.end());
  return р;
}

inline std::string имя(const fs::path& п) { return п.stem().string(); }

// Catches every log line while it lives; the engine's loaders report through the log only.
class ПерехватЖурнала {
 public:
  ПерехватЖурнала() {
    my_utils::journal::установить_приёмник([this](std::string_view тег, УровниЖурнала уровень, const std::string& т) {
      if (уровень <= УровниЖурнала::Ошибка) ошибки.push_back(std::string(тег) + ": " + т);
    });
  }
  ~ПерехватЖурнала() { my_utils::journal::установить_приёмник({}); }
  ПерехватЖурнала(const ПерехватЖурнала&) = delete;
  ПерехватЖурнала& operator=(const ПерехватЖурнала&) = delete;

  std::vector<std::string> ошибки;
};

}  // namespace dannye_test
