// The game's executable as a player starts it: in a run directory of its own, ended by the window manager's close
// (SIGTERM, which SDL turns into a quit event) or failing to start. Runs on SDL's offscreen driver.
#if defined(КАТАЛОГ_ЗАПУСКА) && defined(ПРОГРАММА_ИГРЫ)

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/obshchee/pomoshniki.h"

extern char** environ;

namespace {

std::string прочитать(const std::string& путь) {
  std::ifstream поток(путь, std::ios::binary);
  std::stringstream текст;
  текст << поток.rdbuf();
  return текст.str();
}

std::vector<std::string> строки(const std::string& текст) {
  std::vector<std::string> итог;
  std::istringstream поток(текст);
  for (std::string с; std::getline(поток, с);) итог.push_back(с);
  return итог;
}

struct ИграТест : ::testing::Test {
  ИграТест() {
    const std::string р = std::string(КАТАЛОГ_ЗАПУСКА) + "/ресурсы/";
    папка.записать("настройки.cfg", "ресурсы = [\"" + р + "модели\", \"" + р + "объекты\", \"" + р + "картинки\", \"" + р +
                                        "интерфейс\", \"" + р + "шрифты\"]\nданные = " + р + "данные/\n");
    папка.записать("настройки_ozo.cfg", "размеры_окна = [320, 240]\nсинхронизация_экрана = 0\n");
  }

  // Starts the game in the scratch folder with SDL_VIDEODRIVER set; standard error goes to a file.
  pid_t запустить(const std::string& драйвер) {
    std::vector<std::string> окружение;
    for (char** e = environ; *e != nullptr; ++e) {
      if (!std::string_view(*e).starts_with("SDL_VIDEODRIVER=")) окружение.emplace_back(*e);
    }
    окружение.push_back("SDL_VIDEODRIVER=" + драйвер);
    std::vector<char*> указатели;
    for (auto& с : окружение) указатели.push_back(с.data());
    указатели.push_back(nullptr);

    posix_spawn_file_actions_t действия;
    posix_spawn_file_actions_init(&действия);
    posix_spawn_file_actions_addchdir_np(&действия, папка.строка().c_str());
    posix_spawn_file_actions_addopen(&действия, 2, папка.файл("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&действия, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    char* аргументы[] = {const_cast<char*>(ПРОГРАММА_ИГРЫ), nullptr};
    const int ошибка = posix_spawn(&pid, ПРОГРАММА_ИГРЫ, &действия, nullptr, аргументы, указатели.data());
    posix_spawn_file_actions_destroy(&действия);
    EXPECT_EQ(ошибка, 0);
    return pid;
  }

  // The exit status, or -1 when the game did not exit by itself within 20 s.
  static int дождаться(pid_t pid) {
    for (int i = 0; i < 200; ++i) {
      int статус = 0;
      if (waitpid(pid, &статус, WNOHANG) == pid) return WIFEXITED(статус) ? WEXITSTATUS(статус) : 128 + WTERMSIG(статус);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }

  obshchee::ВременнаяПапка папка{"игра"};
};

// Closing the window ends the game in order: status 0, and the log holds the start screen and the frame loop's
// last word, written after everything the game held was let go.
TEST_F(ИграТест, ЗакрытиеОкнаЭтоПорядочныйКонец) {
  const pid_t pid = запустить("offscreen");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  kill(pid, SIGTERM);
  EXPECT_EQ(дождаться(pid), 0);
  EXPECT_EQ(прочитать(папка.файл("stderr.txt")), "");
  const auto журнал = строки(прочитать(папка.файл("журнал.log")));
  ASSERT_FALSE(журнал.empty());
  std::string всё;
  for (const auto& с : журнал) всё += с + "\n";
  EXPECT_NE(всё.find("Состояние НачальнаяЗаставка"), std::string::npos);
  EXPECT_NE(всё.find("Окно закрыто пользователем"), std::string::npos);
  EXPECT_NE(журнал.back().find("Закончили рендерить"), std::string::npos) << журнал.back();
  EXPECT_EQ(всё.find("Ошибка"), std::string::npos) << всё;
}

// A window that cannot be made: status 1 and the reason on standard error.
TEST_F(ИграТест, НеудачныйЗапускДаётСтатус1ИТекстОшибки) {
  const pid_t pid = запустить("нет_такого_драйвера");
  EXPECT_EQ(дождаться(pid), 1);
  const std::string ошибка = прочитать(папка.файл("stderr.txt"));
  EXPECT_FALSE(ошибка.empty());
  // The same text closes the log.
  const auto журнал = строки(прочитать(папка.файл("журнал.log")));
  ASSERT_FALSE(журнал.empty());
  EXPECT_NE(журнал.back().find("Крит.ошибка"), std::string::npos) << журнал.back();
  EXPECT_NE(ошибка.find(журнал.back().substr(журнал.back().rfind("| ") + 2)), std::string::npos) << ошибка;
}

}  // namespace

#endif
