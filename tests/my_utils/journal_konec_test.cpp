// The end of main writes the log out: the program journal_konec logs from main and then returns, calls exit(),
// lets an exception leave main, or calls exit() from another thread. A log file that takes nothing (a full disk)
// is said once on standard error and the program ends as usual.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "journal_pomoshch.h"

extern char** environ;

using namespace журнал_тест;

namespace {

struct Итог {
  int состояние = 0;  // as from waitpid
  std::string журнал;
  std::string ошибки;  // the program's standard error
};

// An empty файл_журнала: a fresh file in a scratch directory, read back into the result.
Итог выполнить(const std::string& способ, int строк, std::string файл_журнала = {}) {
  ВременнаяПапка папка;
  const bool свой_файл = файл_журнала.empty();
  const std::string журнал = свой_файл ? (папка / "журнал.log").string() : файл_журнала;
  const std::string ошибки = (папка / "stderr.txt").string();
  posix_spawn_file_actions_t действия;
  posix_spawn_file_actions_init(&действия);
  posix_spawn_file_actions_addopen(&действия, 2, ошибки.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string программа = ПРОГРАММА_КОНЦА;
  std::string число = std::to_string(строк);
  std::vector<char*> аргументы = {программа.data(), const_cast<char*>(журнал.c_str()), число.data(),
                                  const_cast<char*>(способ.c_str()), nullptr};
  pid_t pid = 0;
  Итог итог;
  const int ошибка = posix_spawn(&pid, программа.c_str(), &действия, nullptr, аргументы.data(), environ);
  posix_spawn_file_actions_destroy(&действия);
  EXPECT_EQ(ошибка, 0) << программа;
  if (ошибка != 0) return итог;
  EXPECT_EQ(waitpid(pid, &итог.состояние, 0), pid);
  if (свой_файл) итог.журнал = прочитать(журнал);
  итог.ошибки = прочитать(ошибки);
  return итог;
}

// Header and every line, in order.
void проверить_полноту(const std::string& журнал, int строк) {
  const auto части = строки(журнал);
  ASSERT_EQ(части.size(), 4u + static_cast<std::size_t>(строк)) << журнал.substr(0, 2000);
  EXPECT_EQ(части[0].substr(10), "  Начало работы журнала");
  for (int i = 0; i < строк; ++i) {
    ASSERT_EQ(части[4 + static_cast<std::size_t>(i)].substr(10),
              "|конец          |Информация  | строка " + std::to_string(i));
  }
}

// More than the mailbox and the buffer hold together, so all three places have lines in them at the end.
constexpr int СТРОК = 1000;

TEST(ЖурналКонецMain, ВозвратИзMain) {
  const Итог итог = выполнить("возврат", СТРОК);
  ASSERT_TRUE(WIFEXITED(итог.состояние));
  EXPECT_EQ(WEXITSTATUS(итог.состояние), 0);
  проверить_полноту(итог.журнал, СТРОК);
}

TEST(ЖурналКонецMain, МалоСтрокПишутсяТолькоВКонце) {
  const Итог итог = выполнить("возврат", 3);
  ASSERT_TRUE(WIFEXITED(итог.состояние));
  проверить_полноту(итог.журнал, 3);
}

TEST(ЖурналКонецMain, Exit) {
  const Итог итог = выполнить("exit", СТРОК);
  ASSERT_TRUE(WIFEXITED(итог.состояние));
  EXPECT_EQ(WEXITSTATUS(итог.состояние), 3);
  проверить_полноту(итог.журнал, СТРОК);
}

TEST(ЖурналКонецMain, ExitИзДругогоПотока) {
  const Итог итог = выполнить("exit_из_потока", СТРОК);
  ASSERT_TRUE(WIFEXITED(итог.состояние));
  EXPECT_EQ(WEXITSTATUS(итог.состояние), 4);
  проверить_полноту(итог.журнал, СТРОК);
}

TEST(ЖурналКонецMain, ИсключениеПокидаетMain) {
  const Итог итог = выполнить("исключение", СТРОК);
  // The usual end of an uncaught exception still follows: its report and abort.
  ASSERT_TRUE(WIFSIGNALED(итог.состояние));
  EXPECT_EQ(WTERMSIG(итог.состояние), SIGABRT);
  EXPECT_NE(итог.ошибки.find("сбой в конце main"), std::string::npos) << итог.ошибки;
  проверить_полноту(итог.журнал, СТРОК);
}

// /dev/full takes every write with "no space left". Few lines fail only at the end of the run, when the file is
// flushed and closed; many fail already on the writes made while the program runs.
class ЖурналНаПолномДиске : public testing::TestWithParam<int> {};

TEST_P(ЖурналНаПолномДиске, СообщаетсяОдинРазИПрограммаЗавершаетсяКакОбычно) {
  const Итог итог = выполнить("возврат", GetParam(), "/dev/full");
  ASSERT_TRUE(WIFEXITED(итог.состояние));
  EXPECT_EQ(WEXITSTATUS(итог.состояние), 0);
  ASSERT_EQ(строки(итог.ошибки).size(), 1u) << итог.ошибки;
  EXPECT_TRUE(итог.ошибки.starts_with("Журнал неполон: не удалось записать файл (/dev/full")) << итог.ошибки;
}

INSTANTIATE_TEST_SUITE_P(Строк, ЖурналНаПолномДиске, testing::Values(3, СТРОК));

}  // namespace
