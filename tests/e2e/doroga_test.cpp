// A player's road through the real game: the executable runs in a run directory of the test's own on a virtual X
// server started for it, gets real key presses and clicks, and is watched through screenshots while it runs and
// through its log once it has ended. Frame time and random seed are fixed through the game's test-only
// environment variables, so the road plays the same on a slow machine. Screenshots are kept in kadry/doroga/.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
  while (std::chrono::steady_clock::now() < конец) {
    int статус = 0;
    if (waitpid(pid, &статус, WNOHANG) == pid) return WIFEXITED(статус) ? WEXITSTATUS(статус) : 128 + WTERMSIG(статус);
    std::this_thread::sleep_for(20ms);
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

// What the screen shows, told from colours the generated pictures fix: the victory panel's deep blue left of its
// title, the game-over panel's dark red, and the field's grey sky (its clear colour) at the top edge.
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

class ДорогаТест : public ::testing::Test {
 protected:
  void SetUp() override {
    // Xvfb picks a free display number itself and writes it to the pipe.
    int труба[2];
    ASSERT_EQ(pipe(труба), 0);
    std::vector<std::string> окр = окружение({});
    posix_spawn_file_actions_t д;
    posix_spawn_file_actions_init(&д);
    posix_spawn_file_actions_adddup2(&д, труба[1], 3);
    posix_spawn_file_actions_addopen(&д, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&д, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> а{"Xvfb", "-displayfd", "3", "-screen", "0", std::to_string(W) + "x" + std::to_string(H) + "x24",
                               "-nolisten", "tcp"};
    std::vector<char*> ар;
    for (auto& с : а) ар.push_back(с.data());
    ар.push_back(nullptr);
    std::vector<char*> ор;
    for (auto& с : окр) ор.push_back(с.data());
    ор.push_back(nullptr);
    ASSERT_EQ(posix_spawnp(&xvfb, "Xvfb", &д, nullptr, ар.data(), ор.data()), 0);
    posix_spawn_file_actions_destroy(&д);
    close(труба[1]);
    std::string номер;
    char c = 0;
    while (read(труба[0], &c, 1) == 1 && c != '\n') номер += c;
    close(труба[0]);
    ASSERT_FALSE(номер.empty()) << "Xvfb не сообщил номер экрана";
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
      дождаться(игра, 15s);
    }
    // The log goes with the screenshots, for whoever looks into a failed road.
    std::error_code ошибка;
    fs::copy_file(папка / "журнал.log", снимки / "журнал.log", fs::copy_options::overwrite_existing, ошибка);
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      дождаться(xvfb, 5s);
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
    папка.записать("настройки.cfg", "ресурсы = [" + ресурсы + "]\nданные = " + папка.каталог("уровни") +
                                        "/\nфайл_журнала = журнал.log\nобщий_уровень = Информация\n"
                                        "количество_шаров_на_пути = 6\nколичество_выбегающих_шаров = 3\n"
                                        "скорости = [0, -150, 150, -60, 0, 0, 0, 0, 20, 0, 0]\n"
                                        "радиус_взрыва_авиабомбы = 1000\n");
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
    игра = запустить({ПРОГРАММА_ИГРЫ},
                     окружение({{"DISPLAY", дисплей},
                                {"SDL_VIDEODRIVER", ""},
                                {"SHARIKI_TEST_SHAG_KADRA", "0.02"},
                                {"SHARIKI_TEST_ZERNO", "1"}}),
                     папка.строка(), папка.файл("вывод.txt"));
  }

  void xdotool(const std::vector<std::string>& аргументы) {
    std::vector<std::string> а{"xdotool"};
    а.insert(а.end(), аргументы.begin(), аргументы.end());
    const pid_t pid = запустить(а, окружение({{"DISPLAY", дисплей}}), "");
    ASSERT_EQ(дождаться(pid, 10s), 0) << "xdotool " << аргументы.front();
  }
  void клавиша(const std::string& имя) { xdotool({"key", имя}); }
  // A click at a point given in fractions of the window from its top left corner.
  void щелчок(double x, double y) {
    xdotool({"mousemove", std::to_string(int(x * W)), std::to_string(int(y * H)), "click", "1"});
  }

  // Waits, then keeps a screenshot under имя and returns it.
  Поверхность снимок(const std::string& имя, std::chrono::milliseconds подождать = 700ms) {
    std::this_thread::sleep_for(подождать);
    const std::string путь = (снимки / (имя + ".png")).string();
    const pid_t pid = запустить({"scrot", "-o", путь}, окружение({{"DISPLAY", дисплей}}), "");
    EXPECT_EQ(дождаться(pid, 10s), 0) << "scrot " << имя;
    return Поверхность(IMG_Load(путь.c_str()), SDL_FreeSurface);
  }

  // Screenshots every half second until one shows what условие looks for; the last one is kept under имя.
  template <class Условие>
  Поверхность дождаться_экрана(const std::string& имя, Условие условие, std::chrono::seconds предел) {
    const auto конец = std::chrono::steady_clock::now() + предел;
    Поверхность с(nullptr, SDL_FreeSurface);
    do {
      с = снимок(имя, 500ms);
      if (с && условие(*с)) return с;
    } while (std::chrono::steady_clock::now() < конец);
    ADD_FAILURE() << "не дождались экрана " << имя;
    return с;
  }

  std::vector<std::string> журнал() const {
    std::vector<std::string> строки;
    std::istringstream поток(прочитать(папка / "журнал.log"));
    for (std::string с; std::getline(поток, с);) строки.push_back(с);
    return строки;
  }

  pid_t xvfb = -1;
  pid_t игра = -1;
  std::string дисплей;
  fs::path снимки;
  obshchee::ВременнаяПапка папка{"дорога"};
};

// The text of a log line after its level column, or "" for a header or continuation line.
std::string сообщение(const std::string& строка) {
  const auto п = строка.find(" | ");
  return п == std::string::npos || строка.find('|') > 12 ? std::string() : строка.substr(п + 3);
}

TEST_F(ДорогаТест, ОтЗаставкиДоПобедыИПоражения) {
  начать();
  const auto заставка = снимок("01_zastavka", 2500ms);
  ASSERT_TRUE(заставка) << IMG_GetError();

  клавиша("Return");
  const auto выбор = снимок("02_vybor_urovnya");
  ASSERT_TRUE(выбор);
  EXPECT_GT(разница(*заставка, *выбор), 5.0) << "Return не открыл выбор уровня";

  // Level 3 has no file: the selection stays and says why in the log.
  щелчок(0.625, 0.28);
  const auto после_ошибки = снимок("03_net_urovnya");
  ASSERT_TRUE(после_ошибки);
  EXPECT_LT(разница(*выбор, *после_ошибки), 3.0) << "экран выбора уровня не остался";

  // Level 1: the chain rushes in and stops; the picture of its band holds still once it has.
  щелчок(0.22, 0.28);
  const auto поле = дождаться_экрана("04_uroven_1", видно_поле, 20s);
  Поверхность стоит = снимок("05_cep_stoit", 1000ms);
  int тихих = 0;
  for (int i = 0; i < 60 && стоит && тихих < 2; ++i) {
    auto с = снимок("05_cep_stoit", 500ms);
    тихих = с && разница(*стоит, *с, 0.0, 0.35, 1.0, 0.6) < 0.5 ? тихих + 1 : 0;
    стоит = std::move(с);
  }
  ASSERT_EQ(тихих, 2) << "цепочка не остановилась";
  // A double click fires once: its two releases come within the reload. A frame counts 0.02 s here however short it
  // really is, so the clicks go back to back: at a few hundred frames a second even 30 ms would span the reload.
  // With this seed the cannon's first
  // ball meets two of its own colour where its heading crosses the standing chain: the run of three scores.
  xdotool({"click", "--repeat", "2", "--delay", "0", "1"});
  const auto очки = снимок("06_ochki", 1500ms);
  ASSERT_TRUE(очки);
  // The HUD's score text has changed.
  EXPECT_GT(разница(*стоит, *очки, 0.6, 0.0, 0.8, 0.1), 2.0) << "счёт на экране не изменился";
  // The aeroplane's bombs blast every ball on the path; sent again and again (a key press while it flies does
  // nothing), it clears the field once the last queued ball has come in. How soon that is depends on how fast this
  // machine draws frames, so the screen tells when.
  Поверхность победа(nullptr, SDL_FreeSurface);
  for (int i = 0; i < 60 && !(победа && видна_победа(*победа)); ++i) {
    клавиша("m");
    победа = снимок("07_pobeda", 1500ms);
  }
  ASSERT_TRUE(победа && видна_победа(*победа));

  клавиша("space");
  const auto снова_выбор = дождаться_экрана("08_snova_vybor", [&](const SDL_Surface& с) { return разница(*выбор, с) < 3.0; }, 20s);
  // Level 2: a ball runs to the end of its short path; half a second later the game-over panel.
  щелчок(0.42, 0.28);
  const auto конец = дождаться_экрана("09_konec_igry", виден_конец_игры, 60s);
  ASSERT_TRUE(конец && виден_конец_игры(*конец));
  клавиша("Return");
  дождаться_экрана("10_vybor_posle_konca", [&](const SDL_Surface& с) { return разница(*выбор, с) < 3.0; }, 20s);
  клавиша("Escape");
  дождаться_экрана("11_zastavka", [&](const SDL_Surface& с) { return разница(*заставка, с) < 3.0; }, 20s);
  клавиша("Escape");
  EXPECT_EQ(дождаться(игра, 20s), 0) << прочитать(папка / "вывод.txt");
  игра = -1;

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
