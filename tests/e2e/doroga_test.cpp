// A player's road through the real game: the executable runs in a run directory of the test's own on a virtual X
// server started for it, gets real key presses and clicks, and is watched through screenshots while it runs and
// through its log once it has ended. Frame time and random seed are fixed through the game's test-only
// environment variables, so the road plays the same on a slow machine. Screenshots are kept in kadry/doroga/.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/obshchee/pomoshniki.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int W = 640;
constexpr int H = 480;

std::string прочитать(const fs::path& путь) {
  std::ifstream поток(путь, std::ios::binary);
  std::stringstream текст;
  текст << поток.rdbuf();
  return текст.str();
}

// The current environment with some variables replaced or removed (an empty value removes).
std::vector<std::string> окружение(const std::vector<std::pair<std::string, std::string>>& замены) {
  std::vector<std::string> итог;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view с(*e);
    bool заменена = false;
    for (const auto& [имя, _] : замены) заменена = заменена || с.starts_with(имя + "=");
    if (!заменена) итог.emplace_back(с);
  }
  for (const auto& [имя, значение] : замены)
    if (!значение.empty()) итог.push_back(имя + "=" + значение);
  return итог;
}

// Starts a program; standard output and error go to the given file (or nowhere).
pid_t запустить(const std::vector<std::string>& аргументы, const std::vector<std::string>& окр, const std::string& где,
                const std::string& вывод = "/dev/null") {
  std::vector<char*> а;
  for (const auto& с : аргументы) а.push_back(const_cast<char*>(с.c_str()));
  а.push_back(nullptr);
  std::vector<char*> о;
  for (const auto& с : окр) о.push_back(const_cast<char*>(с.c_str()));
  о.push_back(nullptr);
  posix_spawn_file_actions_t д;
  posix_spawn_file_actions_init(&д);
  if (!где.empty()) posix_spawn_file_actions_addchdir_np(&д, где.c_str());
  posix_spawn_file_actions_addopen(&д, 1, вывод.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&д, 1, 2);
  pid_t pid = -1;
  const int ошибка = posix_spawnp(&pid, а[0], &д, nullptr, а.data(), о.data());
  posix_spawn_file_actions_destroy(&д);
  if (ошибка != 0) throw std::runtime_error("не запустился " + аргументы[0]);
  return pid;
}

// The exit status, or -1 after the time limit (the process is then killed).
int дождаться(pid_t pid, std::chrono::milliseconds предел) {
  const auto конец = std::chrono::steady_clock::now() + предел;
  while (true) {
    int статус = 0;
    if (waitpid(pid, &статус, WNOHANG) == pid) return WIFEXITED(статус) ? WEXITSTATUS(статус) : 128 + WTERMSIG(статус);
    if (std::chrono::steady_clock::now() >= конец) break;
    std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(20ms, конец - std::chrono::steady_clock::now()));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

using Поверхность = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The mean colour of a small square around a point given in fractions of the screenshot from its top left corner.
struct Цвет {
  double r = 0, g = 0, b = 0;
};
Цвет цвет_в(const SDL_Surface& с, double fx, double fy) {
  Цвет ц;
  int n = 0;
  const int байт = с.format->BytesPerPixel;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      const int x = static_cast<int>(fx * с.w) + dx;
      const int y = static_cast<int>(fy * с.h) + dy;
      Uint8 r = 0, g = 0, b = 0;
      // Pixels of 3 bytes are neither aligned nor whole words: copy exactly the pixel's bytes.
      Uint32 пиксель = 0;
      std::memcpy(&пиксель, static_cast<const std::uint8_t*>(с.pixels) + y * с.pitch + x * байт, байт);
      SDL_GetRGB(пиксель, с.format, &r, &g, &b);
      ц.r += r;
      ц.g += g;
      ц.b += b;
      ++n;
    }
  ц.r /= n;
  ц.g /= n;
  ц.b /= n;
  return ц;
}

// What the screen shows, told from colours the generated pictures fix. The start screen: the green "Игра" and the
// red "Выход" slabs above their captions; the level selection: the blue body of button 1 and the red one of button
// 12; the victory panel's deep blue left of its title, the game-over panel's dark red, and the field's grey sky (its
// clear colour) at the top edge.
bool видна_заставка(const SDL_Surface& с) {
  const Цвет игра = цвет_в(с, 0.5, 0.37), выход = цвет_в(с, 0.5, 0.68);
  return игра.g > 120 && игра.g > игра.r + 25 && игра.g > игра.b + 25 && выход.r > 120 && выход.r > выход.g + 50 &&
         выход.r > выход.b + 50;
}
bool виден_выбор(const SDL_Surface& с) {
  const Цвет первый = цвет_в(с, 0.2, 0.31), последний = цвет_в(с, 0.8, 0.83);
  return первый.b > 120 && первый.b > первый.r + 80 && первый.b > первый.g + 40 && последний.r > 90 &&
         последний.r > последний.g + 60 && последний.r > последний.b + 60;
}
bool видна_победа(const SDL_Surface& с) {
  const Цвет ц = цвет_в(с, 0.2, 0.5);
  return ц.b > 70 && ц.b > ц.r + 40 && ц.b > ц.g + 30;
}
bool виден_конец_игры(const SDL_Surface& с) {
  const Цвет ц = цвет_в(с, 0.25, 0.5);
  return ц.r > 60 && ц.r > ц.g + 40 && ц.r > ц.b + 40;
}
bool видно_поле(const SDL_Surface& с) {
  const Цвет ц = цвет_в(с, 0.5, 0.02);
  return std::abs(ц.r - 51) < 12 && std::abs(ц.g - 51) < 12 && std::abs(ц.b - 51) < 12;
}
// On level 1 the rush ends with the chain's red lead ball right of the firing line; while the chain still moves it
// has not got there.
bool ведущий_шар_на_месте(const SDL_Surface& с) {
  const Цвет ц = цвет_в(с, 0.625, 0.45);
  return ц.r > 80 && ц.r > ц.g + 50 && ц.r > ц.b + 50;
}

std::string что_на_экране(const SDL_Surface& с) {
  if (видна_заставка(с)) return "заставка";
  if (виден_выбор(с)) return "выбор уровня";
  if (видна_победа(с)) return "победа";
  if (виден_конец_игры(с)) return "конец игры";
  if (видно_поле(с)) return "поле";
  const Цвет ц = цвет_в(с, 0.5, 0.5);
  std::ostringstream о;
  о << "не узнан, в середине цвет " << int(ц.r) << "," << int(ц.g) << "," << int(ц.b);
  return о.str();
}

// Mean absolute difference of two screenshots per channel, 0..255, over a rectangle given in fractions from the top
// left corner (the whole picture by default).
double разница(const SDL_Surface& а, const SDL_Surface& б, double x0 = 0.0, double y0 = 0.0, double x1 = 1.0,
               double y1 = 1.0) {
  if (а.w != б.w || а.h != б.h || а.format->BytesPerPixel != б.format->BytesPerPixel) return 255.0;
  double сумма = 0.0;
  const int байт = а.format->BytesPerPixel;
  const int ха = static_cast<int>(x0 * а.w), хб = static_cast<int>(x1 * а.w);
  const int уа = static_cast<int>(y0 * а.h), уб = static_cast<int>(y1 * а.h);
  for (int y = уа; y < уб; ++y) {
    const auto* ра = static_cast<const std::uint8_t*>(а.pixels) + y * а.pitch;
    const auto* рб = static_cast<const std::uint8_t*>(б.pixels) + y * б.pitch;
    for (int x = ха * байт; x < хб * байт; ++x) сумма += std::abs(int(ра[x]) - int(рб[x]));
  }
  return сумма / (double(хб - ха) * (уб - уа) * байт);
}

using Часы = std::chrono::steady_clock;
using std::chrono::seconds;

// The longest each stage of the road may take. Every wait, input and screenshot of a stage ends by the stage's
// limit, and their sum with the clean-up after a failure and a margin for the rest stays under the time CTest gives
// the test: a road that stalls anywhere reports its own failure before CTest kills it. The limits are many times what
// a stage takes on a machine loaded far beyond its cores.
namespace предел {
constexpr seconds ЭКРАН = 5s;            // Xvfb reports its display
constexpr seconds ЗАСТАВКА = 20s;        // the game starts and shows its start screen
constexpr seconds ВЫБОР = 8s;            // Return opens the level selection
constexpr seconds НЕТ_УРОВНЯ = 8s;       // the pointer reaches level 3 and clicks
constexpr seconds ПОЛЕ = 10s;            // level 1 opens
constexpr seconds ЦЕПЬ_СТОИТ = 20s;      // the rush ends
constexpr seconds ОЧКИ = 8s;             // the shot scores
constexpr seconds ПОБЕДА = 20s;          // the aeroplane clears the field
constexpr seconds СНОВА_ВЫБОР = 8s;      // Space closes the victory panel
constexpr seconds КОНЕЦ_ИГРЫ = 10s;      // level 2 is lost
constexpr seconds ВЫБОР_ПОСЛЕ_КОНЦА = 8s;  // Return closes the game-over panel
constexpr seconds СНОВА_ЗАСТАВКА = 8s;   // Escape goes back to the start screen
constexpr seconds ВЫХОД = 10s;           // Escape ends the game
constexpr seconds ИГРА_ЗАКРЫВАЕТСЯ = 10s;  // a road cut short: the game ends on SIGTERM
constexpr seconds ЭКРАН_ЗАКРЫВАЕТСЯ = 3s;  // and Xvfb after it
constexpr seconds ПРОЧЕЕ = 20s;          // the test program's start, the log's check and the programs' overshoot
}  // namespace предел
static_assert(предел::ЭКРАН + предел::ЗАСТАВКА + предел::ВЫБОР + предел::НЕТ_УРОВНЯ + предел::ПОЛЕ +
                      предел::ЦЕПЬ_СТОИТ + предел::ОЧКИ + предел::ПОБЕДА + предел::СНОВА_ВЫБОР +
                      предел::КОНЕЦ_ИГРЫ + предел::ВЫБОР_ПОСЛЕ_КОНЦА + предел::СНОВА_ЗАСТАВКА + предел::ВЫХОД +
                      предел::ИГРА_ЗАКРЫВАЕТСЯ + предел::ЭКРАН_ЗАКРЫВАЕТСЯ + предел::ПРОЧЕЕ <=
                  seconds(ПРЕДЕЛ_ТЕСТА),
              "стадии дороги не укладываются во время теста");

std::chrono::milliseconds осталось(Часы::time_point срок) {
  return std::max(0ms, std::chrono::duration_cast<std::chrono::milliseconds>(срок - Часы::now()));
}

class ДорогаТест : public ::testing::Test {
 protected:
  void SetUp() override {
    // Xvfb picks a free display number itself and writes it to the pipe. Without -noreset it resets whenever its
    // last client leaves (each screenshot tool does), and refuses whoever connects meanwhile: the game, now and then.
    int труба[2];
    ASSERT_EQ(pipe(труба), 0);
    std::vector<std::string> окр = окружение({});
    posix_spawn_file_actions_t д;
    posix_spawn_file_actions_init(&д);
    posix_spawn_file_actions_adddup2(&д, труба[1], 3);
    posix_spawn_file_actions_addopen(&д, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&д, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> а{"Xvfb", "-displayfd", "3", "-screen", "0", std::to_string(W) + "x" + std::to_string(H) + "x24",
                               "-nolisten", "tcp", "-noreset"};
    std::vector<char*> ар;
    for (auto& с : а) ар.push_back(с.data());
    ар.push_back(nullptr);
    std::vector<char*> ор;
    for (auto& с : окр) ор.push_back(с.data());
    ор.push_back(nullptr);
    ASSERT_EQ(posix_spawnp(&xvfb, "Xvfb", &д, nullptr, ар.data(), ор.data()), 0);
    posix_spawn_file_actions_destroy(&д);
    close(труба[1]);
    const auto срок = Часы::now() + предел::ЭКРАН;
    std::string номер;
    char c = 0;
    pollfd ждём{труба[0], POLLIN, 0};
    while (poll(&ждём, 1, static_cast<int>(осталось(срок).count())) == 1 && read(труба[0], &c, 1) == 1 && c != '\n')
      номер += c;
    close(труба[0]);
    ASSERT_TRUE(c == '\n' && !номер.empty()) << "Xvfb не сообщил номер экрана за " << предел::ЭКРАН.count() << " с";
    дисплей = ":" + номер;

    снимки = fs::path(КАТАЛОГ_СНИМКОВ);
    fs::remove_all(снимки);
    fs::create_directories(снимки);
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
    подготовить_каталог();
  }

  void TearDown() override {
    // A road cut short: the window is closed the way a window manager closes it, so the game ends in order and
    // writes its log.
    if (игра > 0) {
      kill(игра, SIGTERM);
      дождаться(игра, предел::ИГРА_ЗАКРЫВАЕТСЯ);
    }
    // The log goes with the screenshots, for whoever looks into a failed road.
    std::error_code ошибка;
    fs::copy_file(папка / "журнал.log", снимки / "журнал.log", fs::copy_options::overwrite_existing, ошибка);
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      дождаться(xvfb, предел::ЭКРАН_ЗАКРЫВАЕТСЯ);
    }
    IMG_Quit();
  }

  // The run directory: settings of the test, the generated resources, the aeroplane's trajectory where the game
  // looks for it, and a levels folder of the test's own.
  void подготовить_каталог() {
    const fs::path р = fs::path(КАТАЛОГ_ЗАПУСКА) / "ресурсы";
    std::string ресурсы;
    for (const char* п : {"модели", "объекты", "картинки", "интерфейс", "шрифты"}) {
      ресурсы += std::string(ресурсы.empty() ? "" : ", ") + "\"" + (р / п).string() + "\"";
    }
    // Six balls and a short rush; every driving speed (and the "назад" bonus's) is 0, so the chain stands still once
    // the rush is over and where it stands depends on frame counts only, never on how fast this machine draws: a
    // shot at the cannon's first heading always meets the same neighbours. Air bombs whose blast covers the whole
    // field: the aeroplane clears level 1.
    // Bonus balls live no time, so there are none. The chains would turn a ball into one by a random draw in every
    // frame, and how many frames pass between two inputs is up to this machine: a bonus ball could stand where a
    // probe looks, or be in the scored run and start its effect (the aeroplane's would end level 1 before "m").
    папка.записать("настройки.cfg", "ресурсы = [" + ресурсы + "]\nданные = " + папка.каталог("уровни") +
                                        "/\nфайл_журнала = журнал.log\nобщий_уровень = Информация\n"
                                        "количество_шаров_на_пути = 6\nколичество_выбегающих_шаров = 3\n"
                                        "скорости = [0, -150, 150, -60, 0, 0, 0, 0, 20, 0, 0]\n"
                                        "радиус_взрыва_авиабомбы = 1000\nвремя_жизни_действующего_шарика = 0\n");
    // Level 1: a straight path across the firing line whose mouth is just left of it, so the rush leaves the chain
    // standing across the line; level 2: a path so short that the rush alone carries a ball to its end.
    // Level 3 has no file.
    for (const char* уровень : {"поле01.txt", "поле02.txt"})
      fs::copy_file(fs::path(КАТАЛОГ_УРОВНЕЙ) / уровень, папка / "уровни" / уровень);
    папка.записать("настройки_ozo.cfg", "размеры_окна = [" + std::to_string(W) + ", " + std::to_string(H) +
                                            "]\nимя_окна = Шарики\nсинхронизация_экрана = 1\n");
    fs::create_directories(папка / "ресурсы/данные");
    fs::copy_file(р / "данные/путь_самолёта.csv", папка / "ресурсы/данные/путь_самолёта.csv");
  }

  void начать() {
    // The X11 driver by name: were the connection to the display to fail, SDL would otherwise fall back to a driver
    // that draws nowhere, and the road would only see a black screen.
    игра = запустить({ПРОГРАММА_ИГРЫ},
                     окружение({{"DISPLAY", дисплей},
                                {"SDL_VIDEODRIVER", "x11"},
                                {"SHARIKI_TEST_SHAG_KADRA", "0.02"},
                                {"SHARIKI_TEST_ZERNO", "1"}}),
                     папка.строка(), папка.файл("вывод.txt"));
  }

  // Runs one of the road's tools (xdotool, scrot) on the test's display; it must succeed by срок.
  ::testing::AssertionResult выполнить(const std::vector<std::string>& аргументы, Часы::time_point срок) {
    const pid_t pid = запустить(аргументы, окружение({{"DISPLAY", дисплей}}), "");
    const int код = дождаться(pid, осталось(срок));
    if (код == 0) return ::testing::AssertionSuccess();
    auto итог = ::testing::AssertionFailure();
    for (const auto& а : аргументы) итог << а << " ";
    if (код < 0) return итог << "не закончился в срок";
    return итог << "закончился с кодом " << код;
  }

  // A screenshot kept under имя, or null (why is kept in беда_снимка).
  Поверхность снимок(const std::string& имя, Часы::time_point срок) {
    const std::string путь = (снимки / (имя + ".png")).string();
    if (const auto итог = выполнить({"scrot", "-o", путь}, срок); !итог) {
      беда_снимка = итог.message();
      return Поверхность(nullptr, SDL_FreeSurface);
    }
    Поверхность с(IMG_Load(путь.c_str()), SDL_FreeSurface);
    if (!с) беда_снимка = std::string("снимок не читается: ") + IMG_GetError();
    return с;
  }

  // Whether the game still runs; once it has ended, how and what it printed.
  std::string как_игра() {
    if (игра <= 0) return "игра не идёт";
    int статус = 0;
    if (waitpid(игра, &статус, WNOHANG) != игра) return "игра идёт, её вывод: " + прочитать(папка / "вывод.txt");
    игра = -1;
    return "игра закончилась (" +
           (WIFEXITED(статус) ? "код " + std::to_string(WEXITSTATUS(статус))
                              : "сигнал " + std::to_string(WTERMSIG(статус))) +
           "): " + прочитать(папка / "вывод.txt");
  }

  // One stage of the road: an input (none when ввод is empty), then screenshots until one shows what условие looks
  // for, all within предел; the last screenshot is kept under имя and returned in кадр. With повтор the input is sent
  // again each повтор until the screen shows.
  template <class Условие>
  ::testing::AssertionResult стадия(const std::string& имя, const std::vector<std::string>& ввод, Условие условие,
                                    seconds предел, Поверхность& кадр,
                                    std::chrono::milliseconds повтор = std::chrono::milliseconds::max()) {
    const auto начало = Часы::now();
    const auto срок = начало + предел;
    auto следующий_ввод = начало;
    кадр.reset();
    беда_снимка.clear();
    while (true) {
      if (!ввод.empty() && Часы::now() >= следующий_ввод) {
        std::vector<std::string> а{"xdotool"};
        а.insert(а.end(), ввод.begin(), ввод.end());
        if (auto итог = выполнить(а, срок); !итог) return итог << "(стадия " << имя << "; " << как_игра() << ")";
        следующий_ввод = повтор == std::chrono::milliseconds::max() ? Часы::time_point::max() : Часы::now() + повтор;
      }
      // A screenshot cut short by the limit leaves the last one whole for the report.
      if (auto с = снимок(имя, срок)) {
        кадр = std::move(с);
        if (условие(*кадр)) {
          std::printf("[ дорога   ] %s за %.1f с\n", имя.c_str(),
                      std::chrono::duration<double>(Часы::now() - начало).count());
          return ::testing::AssertionSuccess();
        }
      }
      std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(250ms, осталось(срок)));
      if (Часы::now() >= срок) break;
    }
    auto итог = ::testing::AssertionFailure();
    итог << "за " << предел.count() << " с не дождались экрана " << имя << ": ";
    if (кадр)
      итог << "последний снимок: " << что_на_экране(*кадр);
    else
      итог << "нет снимка (" << беда_снимка << ")";
    return итог << "; " << как_игра();
  }

  std::vector<std::string> журнал() const {
    std::vector<std::string> строки;
    std::istringstream поток(прочитать(папка / "журнал.log"));
    for (std::string с; std::getline(поток, с);) строки.push_back(с);
    return строки;
  }

  // A click at a point given in fractions of the window from its top left corner.
  static std::vector<std::string> щелчок(double x, double y) {
    return {"mousemove", std::to_string(int(x * W)), std::to_string(int(y * H)), "click", "1"};
  }

  pid_t xvfb = -1;
  pid_t игра = -1;
  std::string дисплей;
  fs::path снимки;
  std::string беда_снимка;
  obshchee::ВременнаяПапка папка{"дорога"};
};

// The text of a log line after its level column, or "" for a header or continuation line.
std::string сообщение(const std::string& строка) {
  const auto п = строка.find(" | ");
  return п == std::string::npos || строка.find('|') > 12 ? std::string() : строка.substr(п + 3);
}

Поверхность пусто() { return Поверхность(nullptr, SDL_FreeSurface); }

TEST_F(ДорогаТест, ОтЗаставкиДоПобедыИПоражения) {
  // Every stage waits for its screen before the next input goes: a key sent before the window can take it would be
  // lost, and a reference screenshot taken early would make every later comparison wrong.
  начать();
  auto заставка = пусто();
  ASSERT_TRUE(стадия("01_zastavka", {}, видна_заставка, предел::ЗАСТАВКА, заставка));

  auto выбор = пусто();
  ASSERT_TRUE(стадия("02_vybor_urovnya", {"key", "Return"}, виден_выбор, предел::ВЫБОР, выбор))
      << "Return не открыл выбор уровня";
  EXPECT_GT(разница(*заставка, *выбор), 5.0) << "Return не открыл выбор уровня";

  // Level 3 has no file: the selection stays and says why in the log. Its button's changed look shows that the game
  // has had the pointer there; the click follows in the same queue, before the click on level 1 below, which could
  // not open the field had this one taken the selection away.
  auto после_ошибки = пусто();
  const auto кнопка_3_задета = [&](const SDL_Surface& с) {
    return виден_выбор(с) && разница(*выбор, с, 0.56, 0.19, 0.69, 0.37) > 10.0;
  };
  ASSERT_TRUE(стадия("03_net_urovnya", щелчок(0.625, 0.28), кнопка_3_задета, предел::НЕТ_УРОВНЯ, после_ошибки));
  EXPECT_LT(разница(*выбор, *после_ошибки), 3.0) << "экран выбора уровня не остался";

  // Level 1: the chain rushes in and stops; the picture of its band holds still once it has, with the lead ball
  // where the rush leaves it.
  auto поле = пусто();
  ASSERT_TRUE(стадия("04_uroven_1", щелчок(0.22, 0.28), видно_поле, предел::ПОЛЕ, поле));
  auto стоит = пусто();
  {
    auto прошлый = пусто();
    int тихих = 0;
    const auto стоит_тихо = [&](const SDL_Surface& с) {
      тихих = прошлый && ведущий_шар_на_месте(с) && разница(*прошлый, с, 0.0, 0.35, 1.0, 0.6) < 0.5 ? тихих + 1 : 0;
      прошлый = Поверхность(SDL_DuplicateSurface(const_cast<SDL_Surface*>(&с)), SDL_FreeSurface);
      return тихих == 2;
    };
    ASSERT_TRUE(стадия("05_cep_stoit", {}, стоит_тихо, предел::ЦЕПЬ_СТОИТ, стоит)) << "цепочка не остановилась";
  }
  // A double click fires once: its two releases come within the reload. A frame counts 0.02 s here however short it
  // really is, so the clicks go back to back: at a few hundred frames a second even 30 ms would span the reload.
  // With this seed the cannon's first ball meets two of its own colour where its heading crosses the standing chain:
  // the run of three scores, and the HUD's score text changes.
  auto очки = пусто();
  ASSERT_TRUE(стадия("06_ochki", {"click", "--repeat", "2", "--delay", "0", "1"},
                     [&](const SDL_Surface& с) { return разница(*стоит, с, 0.6, 0.0, 0.8, 0.1) > 2.0; }, предел::ОЧКИ,
                     очки))
      << "счёт на экране не изменился";
  // The aeroplane's bombs blast every ball on the path; sent again and again (a press while it flies starts the
  // flight over, and bombs already dropped still fall), it clears the field once the last queued ball has come in.
  // How soon that is depends on how fast this machine draws frames, so the screen tells when.
  auto победа = пусто();
  ASSERT_TRUE(стадия("07_pobeda", {"key", "m"}, видна_победа, предел::ПОБЕДА, победа, 1500ms));

  const auto снова_выбор_уровня = [&](const SDL_Surface& с) { return виден_выбор(с) && разница(*выбор, с) < 3.0; };
  auto снова_выбор = пусто();
  ASSERT_TRUE(стадия("08_snova_vybor", {"key", "space"}, снова_выбор_уровня, предел::СНОВА_ВЫБОР, снова_выбор));
  // Level 2: a ball runs to the end of its short path; half a second later the game-over panel.
  auto конец = пусто();
  ASSERT_TRUE(стадия("09_konec_igry", щелчок(0.42, 0.28), виден_конец_игры, предел::КОНЕЦ_ИГРЫ, конец));
  auto выбор_после_конца = пусто();
  ASSERT_TRUE(стадия("10_vybor_posle_konca", {"key", "Return"}, снова_выбор_уровня, предел::ВЫБОР_ПОСЛЕ_КОНЦА,
                     выбор_после_конца));
  auto снова_заставка = пусто();
  ASSERT_TRUE(стадия("11_zastavka", {"key", "Escape"},
                     [&](const SDL_Surface& с) { return видна_заставка(с) && разница(*заставка, с) < 3.0; },
                     предел::СНОВА_ЗАСТАВКА, снова_заставка));
  {
    const auto срок = Часы::now() + предел::ВЫХОД;
    ASSERT_TRUE(выполнить({"xdotool", "key", "Escape"}, срок));
    EXPECT_EQ(дождаться(игра, осталось(срок)), 0) << прочитать(папка / "вывод.txt");
    игра = -1;
  }

  // The log is complete: its header, every line in time order, the road's lines in order, the frame loop's end
  // last.
  const auto строки = журнал();
  ASSERT_GT(строки.size(), 5u);
  EXPECT_NE(строки[0].find("Начало работы журнала"), std::string::npos) << строки[0];
  double прошлое = -1.0;
  std::vector<std::string> сообщения;
  std::size_t ошибок_поля = 0;
  std::size_t выстрелов = 0;
  for (const auto& с : строки) {
    const std::string т = сообщение(с);
    if (т.empty()) continue;
    const double время = std::stod(с.substr(0, с.find('|')));
    EXPECT_GE(время, прошлое) << с;
    прошлое = время;
    сообщения.push_back(т);
    ошибок_поля += с.find("|поле ") != std::string::npos && с.find("|Ошибка ") != std::string::npos;
    выстрелов += т == "выстрел пушки";
  }
  const auto найти = [&](const std::string& т, std::size_t от) {
    for (std::size_t i = от; i < сообщения.size(); ++i)
      if (сообщения[i].find(т) != std::string::npos) return i;
    return сообщения.size();
  };
  std::size_t где = 0;
  for (const char* т : {"Состояние НачальнаяЗаставка", "Сработала клавиша Enter", "Состояние ВыборУровней",
                        "Выбран уровень 3", "поле03.txt", "Выбран уровень 1", "Состояние Поле 001", "выстрел пушки",
                        "добавляем очки, уровень_объединения=0,", "Сработала клавиша M", "Состояние Победа",
                        "Сработала клавиша выхода", "Выбран уровень 2",
                        "Состояние Поле 002", "Игра закончилась", "Состояние КонецИгры", "Сработала клавиша выхода",
                        "Сработала клавиша Esc", "Сработала клавиша Esc"}) {
    где = найти(т, где);
    ASSERT_LT(где, сообщения.size()) << "нет строки «" << т << "» в нужном месте";
    ++где;
  }
  EXPECT_EQ(ошибок_поля, 1u);
  // The second click of the double click fired nothing.
  EXPECT_EQ(выстрелов, 1u);
  EXPECT_NE(строки.back().find("Закончили рендерить"), std::string::npos) << строки.back();
}

}  // namespace
