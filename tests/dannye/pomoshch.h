#pragma once
// What the data tests share: where the generated run directory is, file reading, the resource files of one kind,
// and a catcher of log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/obshchee/pomoshniki.h"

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

// The engine's loaders report through the log only.
using obshchee::ПерехватЖурнала;

}  // namespace dannye_test
