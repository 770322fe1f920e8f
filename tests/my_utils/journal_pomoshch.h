#pragma once
// Helpers of the log's tests: a scratch directory, reading a log file back, character positions in UTF-8 lines,
// and running code in a thread of its own that then owns the log.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/obshchee/pomoshniki.h"

namespace журнал_тест {

namespace fs = std::filesystem;

using obshchee::ВременнаяПапка;

inline std::string прочитать(const fs::path& файл) {
  std::ifstream поток(файл, std::ios::binary);
  std::ostringstream текст;
  текст << поток.rdbuf();
  return текст.str();
}

// Lines without their line feeds; a final line feed makes no empty last line.
inline std::vector<std::string> строки(const std::string& текст) {
  std::vector<std::string> результат;
  std::size_t начало = 0;
  while (начало < текст.size()) {
    std::size_t конец = текст.find('\n', начало);
    if (конец == std::string::npos) конец = текст.size();
    результат.push_back(текст.substr(начало, конец - начало));
    начало = конец + 1;
  }
  return результат;
}

// Positions of a byte in a UTF-8 line, counted in characters (code points).
inline std::vector<int> позиции(std::string_view строка, char знак) {
  std::vector<int> результат;
  int символ = 0;
  for (unsigned char б : строка) {
    if ((б & 0xC0) == 0x80) continue;
    if (б == static_cast<unsigned char>(знак)) результат.push_back(символ);
    ++символ;
  }
  return результат;
}

// Runs тело in a new thread and waits for it: the thread that starts the log there owns it, and its end writes the
// log out before this returns.
inline void в_потоке_владельца(const std::function<void()>& тело) { std::thread(тело).join(); }

}  // namespace журнал_тест
