// The generator's output is the same byte for byte on every run: two fresh runs agree with each other and with
// the run directory the build wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "pomoshch.h"

namespace dannye_test {
namespace {

std::map<std::string, std::string> содержимое(const fs::path& корень) {
  std::map<std::string, std::string> р;
  for (const auto& з : fs::recursive_directory_iterator(корень)) {
    if (!з.is_regular_file()) continue;
    const std::string путь = fs::relative(з.path(), корень).string();
    // The game writes its log beside the data; it is not the generator's.
    if (путь == "журнал.log") continue;
    р[путь] = прочитать(з.path());
  }
  return р;
}

fs::path запустить_генератор(const std::string& суффикс) {
  const fs::path каталог = fs::temp_directory_path() / ("данные_" + суффикс + "_" + std::to_string(::getpid()));
  fs::remove_all(каталог);
  const std::string команда =
      std::string("'") + ГЕНЕРАТОР + "' '" + каталог.string() + "' '" + КАТАЛОГ_ШРИФТОВ + "'";
  EXPECT_EQ(std::system(команда.c_str()), 0) << команда;
  return каталог;
}

TEST(Генератор, ВыдаётОдниИТеЖеБайты) {
  const fs::path первый = запустить_генератор("1"), второй = запустить_генератор("2");
  const auto а = содержимое(первый), б = содержимое(второй), в = содержимое(каталог_запуска());
  fs::remove_all(первый);
  fs::remove_all(второй);
  ASSERT_GT(а.size(), 100u);
  for (const auto* другое : {&б, &в}) {
    EXPECT_EQ(а.size(), другое->size());
    for (const auto& [путь, байты] : а) {
      const auto найден = другое->find(путь);
      ASSERT_NE(найден, другое->end()) << путь;
      EXPECT_TRUE(найден->second == байты) << путь << " differs";
    }
  }
}

}  // namespace
}  // namespace dannye_test
