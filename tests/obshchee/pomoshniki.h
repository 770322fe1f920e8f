#pragma once
// What every test program shares: a catcher of log lines (through the log's synchronous test sink) and a scratch
// folder with a Cyrillic name that goes away with everything in it.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "my_utils/journal.h"

namespace obshchee {

using my_utils::journal::УровниЖурнала;

struct СтрокаЖурнала {
  std::string тег;
  УровниЖурнала уровень;
  std::string текст;
  bool operator==(const СтрокаЖурнала&) const = default;
};

inline std::ostream& operator<<(std::ostream& поток, const СтрокаЖурнала& с) {
  return поток << с.тег << "|" << static_cast<int>(с.уровень) << "|" << с.текст;
}

// Keeps every log line that passes порог while it lives.
class ПерехватЖурнала {
 public:
  explicit ПерехватЖурнала(УровниЖурнала порог = УровниЖурнала::Отладка) { установить_порог(порог); }
  ~ПерехватЖурнала() { my_utils::journal::установить_приёмник({}); }
  ПерехватЖурнала(const ПерехватЖурнала&) = delete;
  ПерехватЖурнала& operator=(const ПерехватЖурнала&) = delete;

  // The texts of one level, in order.
  std::vector<std::string> тексты(УровниЖурнала уровень) const {
    std::vector<std::string> итог;
    for (const auto& с : строки)
      if (с.уровень == уровень) итог.push_back(с.текст);
    return итог;
  }
  // The texts of one tag, in order.
  std::vector<std::string> тексты(std::string_view тег) const {
    std::vector<std::string> итог;
    for (const auto& с : строки)
      if (с.тег == тег) итог.push_back(с.текст);
    return итог;
  }
  // Lines of errors and worse as "тег: текст".
  std::vector<std::string> ошибки() const {
    std::vector<std::string> итог;
    for (const auto& с : строки)
      if (с.уровень <= УровниЖурнала::Ошибка) итог.push_back(с.тег + ": " + с.текст);
    return итог;
  }
  // Every line as "тег|уровень|текст", the level as its number.
  std::vector<std::string> сводка() const {
    std::vector<std::string> итог;
    for (const auto& с : строки)
      итог.push_back(с.тег + "|" + std::to_string(static_cast<int>(с.уровень)) + "|" + с.текст);
    return итог;
  }

  std::size_t сколько(std::string_view тег, std::string_view текст) const {
    return static_cast<std::size_t>(std::count_if(строки.begin(), строки.end(), [&](const СтрокаЖурнала& с) {
      return с.тег == тег && с.текст == текст;
    }));
  }
  bool есть(std::string_view тег, std::string_view текст) const { return сколько(тег, текст) > 0; }
  // Under any tag.
  bool есть(std::string_view текст) const {
    return std::any_of(строки.begin(), строки.end(), [&](const СтрокаЖурнала& с) { return с.текст == текст; });
  }
  // Lines of this tag whose text starts with начало.
  std::size_t начинающихся(std::string_view тег, std::string_view начало) const {
    return static_cast<std::size_t>(std::count_if(строки.begin(), строки.end(), [&](const СтрокаЖурнала& с) {
      return с.тег == тег && с.текст.starts_with(начало);
    }));
  }
  void очистить() { строки.clear(); }
  // From now on only lines passing порог arrive; those caught so far stay.
  void установить_порог(УровниЖурнала порог) {
    my_utils::journal::установить_приёмник(
        [this](std::string_view тег, УровниЖурнала уровень, const std::string& текст) {
          строки.push_back({std::string(тег), уровень, текст});
        },
        порог);
  }

  std::vector<СтрокаЖурнала> строки;
};

// A fresh folder under the system's temporary folder, named начало_<process>_<number>, removed with its contents
// when the object goes. Paths come back as UTF-8 strings.
class ВременнаяПапка {
 public:
  explicit ВременнаяПапка(std::string_view начало = "временная_папка") {
    static std::atomic<unsigned> счётчик{0};
    путь_ = std::filesystem::temp_directory_path() /
            (std::string(начало) + "_" + std::to_string(::getpid()) + "_" + std::to_string(счётчик.fetch_add(1)));
    std::filesystem::remove_all(путь_);
    std::filesystem::create_directories(путь_);
  }
  ~ВременнаяПапка() {
    std::error_code ошибка;
    std::filesystem::remove_all(путь_, ошибка);
  }
  ВременнаяПапка(const ВременнаяПапка&) = delete;
  ВременнаяПапка& operator=(const ВременнаяПапка&) = delete;

  const std::filesystem::path& путь() const { return путь_; }
  std::filesystem::path operator/(std::string_view имя) const { return путь_ / std::string(имя); }
  std::string строка() const { return путь_.string(); }
  // The path of a file in the folder (name relative to it); nothing is created.
  std::string файл(std::string_view имя) const { return (путь_ / std::string(имя)).string(); }

  // Creates the folder (and its parents) under this one; returns its path.
  std::string каталог(std::string_view имя) const {
    const auto путь = путь_ / std::string(имя);
    std::filesystem::create_directories(путь);
    return путь.string();
  }
  // Writes the file (name relative to the folder, missing folders created) and returns its path; a write that
  // fails throws, so that a test never goes on with a file it does not have.
  std::string записать(std::string_view имя, std::string_view содержимое) const {
    const auto путь = путь_ / std::string(имя);
    std::filesystem::create_directories(путь.parent_path());
    std::ofstream поток(путь, std::ios::binary | std::ios::trunc);
    поток.write(содержимое.data(), static_cast<std::streamsize>(содержимое.size()));
    поток.close();
    if (!поток) throw std::runtime_error("не удалось записать файл " + путь.string());
    return путь.string();
  }
  std::string записать(std::string_view имя, const std::vector<std::uint8_t>& байты) const {
    return записать(имя, std::string_view(reinterpret_cast<const char*>(байты.data()), байты.size()));
  }

 private:
  std::filesystem::path путь_;
};

}  // namespace obshchee
