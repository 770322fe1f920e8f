// The level files, the aeroplane's trajectory and both settings files of the generated run directory, read by
// the rules of their formats (strictly: one blank line ends a block, no CR, no byte-order mark) and held to the
// design rules that make a level playable: tracks long enough to play and within the cannon's reach, at least four
// vertices, parts of tracks apart, hidden stretches under a tunnel of the scenery, toilet spots clear of the tracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>
#include <cstring>

#include "my_utils/tekst.h"
#include "ozo/mesh.h"
#include "pomoshch.h"

namespace dannye_test {
namespace {

struct Точка {
  double a = 0, b = 0, c = 0;
};

struct ПутьПоля {
  std::vector<Точка> вершины;
  std::vector<std::pair<long, long>> разрывы;
};

struct Поле {
  std::vector<ПутьПоля> пути;
  std::vector<Точка> унитазы;
};

std::vector<std::string> строки(const std::string& текст) {
  std::vector<std::string> р;
  std::size_t начало = 0;
  for (std::size_t i = 0; i <= текст.size(); ++i)
    if (i == текст.size() || текст[i] == '\n') {
      р.push_back(текст.substr(начало, i - начало));
      начало = i + 1;
    }
  return р;
}

bool пустая(const std::string& с) { return с.find_first_not_of(' ') == std::string::npos; }

long целое(const std::string& т, const std::string& что) {
  long з = 0;
  const auto [конец, ошибка] = std::from_chars(т.data(), т.data() + т.size(), з);
  if (т.empty() || ошибка != std::errc() || конец != т.data() + т.size())
    throw std::runtime_error("Ошибка с определением " + что);
  return з;
}

// A number with optional white space before it and nothing after it.
double число(const std::string& поле) {
  const std::size_t начало = поле.find_first_not_of(' ');
  if (начало == std::string::npos) throw std::runtime_error("пустое поле");
  char* конец = nullptr;
  const double з = std::strtod(поле.c_str() + начало, &конец);
  if (конец != поле.c_str() + поле.size()) throw std::runtime_error("не число: " + поле);
  return з;
}

class Строки {
 public:
  explicit Строки(std::vector<std::string> с) : с_(std::move(с)) {}

  std::string с_ключом(const std::string& ключ) {
    if (i_ >= с_.size() || с_[i_].rfind(ключ, 0) != 0) throw std::runtime_error("В файле отсутствует" + ключ);
    return с_[i_++].substr(ключ.size());
  }
  void пропустить() {
    if (i_ < с_.size()) ++i_;
  }
  // Rows of a block, split at commas; every row as wide as the first.
  std::vector<std::vector<std::string>> блок() {
    std::vector<std::vector<std::string>> р;
    while (i_ < с_.size()) {
      const std::string с = с_[i_++];
      if (пустая(с)) break;
      std::vector<std::string> поля{""};
      for (char з : с) {
        if (з == ',')
          поля.emplace_back();
        else
          поля.back() += з;
      }
      if (!р.empty() && поля.size() != р.front().size()) throw std::runtime_error("строка другой ширины: " + с);
      р.push_back(поля);
    }
    return р;
  }

 private:
  std::vector<std::string> с_;
  std::size_t i_ = 0;
};

Поле разобрать(const std::string& текст) {
  Строки с(строки(текст));
  Поле п;
  const long N = целое(с.с_ключом("количество_путей="), "количество_путей");
  с.пропустить();
  п.пути.resize(std::max(0L, N));
  for (long i = 0; i < N; ++i) {
    if (целое(с.с_ключом("вершины "), "вершины") != i) throw std::runtime_error("Ошибка массива с вершинами");
    for (const auto& р : с.блок()) {
      if (р.size() < 3) throw std::runtime_error("вершина без высоты");
      п.пути[i].вершины.push_back({число(р[0]), число(р[1]), число(р[2])});
    }
  }
  for (long i = 0; i < N; ++i) {
    if (целое(с.с_ключом("разрывы "), "разрывы") != i) throw std::runtime_error("Ошибка массива с разрывами");
    for (const auto& р : с.блок()) {
      if (р.size() < 2) throw std::runtime_error("разрыв без конца");
      п.пути[i].разрывы.push_back({целое(р[0], "разрыв"), целое(р[1], "разрыв")});
    }
  }
  с.с_ключом("унитазы");
  for (const auto& р : с.блок()) {
    if (р.size() < 2) throw std::runtime_error("унитаз без второй координаты");
    п.унитазы.push_back({число(р[0]), число(р[1]), 0});
  }
  return п;
}

double до_отрезка(double x, double y, const Точка& а, const Точка& б) {
  const double dx = б.a - а.a, dy = б.b - а.b, дд = dx * dx + dy * dy;
  const double t = дд > 0 ? std::clamp(((x - а.a) * dx + (y - а.b) * dy) / дд, 0.0, 1.0) : 0.0;
  return std::hypot(x - а.a - t * dx, y - а.b - t * dy);
}

double между_отрезками(const Точка& а, const Точка& б, const Точка& в, const Точка& г) {
  auto знак = [](const Точка& п, const Точка& к, const Точка& т) {
    return (к.a - п.a) * (т.b - п.b) - (к.b - п.b) * (т.a - п.a);
  };
  if ((знак(а, б, в) > 0) != (знак(а, б, г) > 0) && (знак(в, г, а) > 0) != (знак(в, г, б) > 0)) return 0;
  return std::min({до_отрезка(а.a, а.b, в, г), до_отрезка(б.a, б.b, в, г), до_отрезка(в.a, в.b, а, б),
                   до_отрезка(г.a, г.b, а, б)});
}

// Positions of the level's scenery mesh, in the file's coordinates (a = x, b = -z) and height.
std::vector<Точка> вершины_земли(int n) {
  const auto м = ozo::mesh::открыть_меш(
      (ресурсы() / "модели" / my_utils::сформатировать("Поле%03d.me", n)).string());
  std::vector<Точка> р(м->количество_вершин());
  const auto д = м->данные();
  for (std::size_t i = 0; i < р.size(); ++i) {
    float п[3];
    std::memcpy(п, д.data() + 12 * i, 12);
    р[i] = {п[0], -п[2], п[1]};
  }
  return р;
}

class Уровни : public ::testing::TestWithParam<int> {};

TEST_P(Уровни, ФайлЧитаетсяИУровеньИграбелен) {
  const int n = GetParam();
  const fs::path путь = ресурсы() / "данные" / my_utils::сформатировать("поле%02d.txt", n);
  ASSERT_TRUE(fs::exists(путь));
  const std::string текст = прочитать(путь);
  EXPECT_EQ(текст.find('\r'), std::string::npos);
  EXPECT_NE(текст.rfind("\xEF\xBB\xBF", 0), 0u);
  EXPECT_EQ(текст.back(), '\n');
  Поле поле;
  ASSERT_NO_THROW(поле = разобрать(текст));
  ASSERT_FALSE(поле.пути.empty());

  const std::vector<Точка> земля = вершины_земли(n);
  std::vector<std::pair<Точка, Точка>> отрезки;
  for (std::size_t пн = 0; пн < поле.пути.size(); ++пн) {
    SCOPED_TRACE("путь " + std::to_string(пн));
    const auto& в = поле.пути[пн].вершины;
    const std::size_t k = в.size();
    // Balls go only onto segments 1 .. n-3: fewer than four vertices is no game.
    ASSERT_GE(k, 4u);
    for (const Точка& т : в) EXPECT_DOUBLE_EQ(т.c, 4.667);
    std::vector<double> s{0};
    for (std::size_t i = 0; i + 1 < k; ++i) s.push_back(s.back() + std::hypot(в[i + 1].a - в[i].a, в[i + 1].b - в[i].b));
    // From where the balls appear to the pit: the opening rush alone brings some 140 units of chain in, and a
    // shorter track would be lost within seconds.
    EXPECT_GE(s[k - 2] - s[1], 400.0);
    // Within the cannon's reach (vertex 0 and the last lie in the lead-in tunnel and past the pit).
    for (std::size_t i = 1; i + 1 < k; ++i) {
      const double r = std::hypot(в[i].a, в[i].b);
      EXPECT_GE(r, 25.0) << "вершина " << i;
      EXPECT_LE(r, 185.0) << "вершина " << i;
    }
    // The search that finds where a fired ball joins a chain looks four segments either way.
    for (std::size_t i = 1; i + 2 < k; ++i) {
      EXPECT_GE(s[i + 1] - s[i], 10.0) << "отрезок " << i;
      EXPECT_LE(s[i + 1] - s[i], 40.0) << "отрезок " << i;
    }
    for (std::size_t i = 0; i + 1 < k; ++i)
      for (std::size_t j = i + 2; j + 1 < k; ++j)
        if (s[j] - s[i + 1] >= 40.0) {
          EXPECT_GE(между_отрезками(в[i], в[i + 1], в[j], в[j + 1]), 20.0) << i << ", " << j;
        }
    for (const auto& [а, б] : отрезки)
      for (std::size_t i = 0; i + 1 < k; ++i) EXPECT_GE(между_отрезками(а, б, в[i], в[i + 1]), 20.0);
    for (std::size_t i = 0; i + 1 < k; ++i) отрезки.push_back({в[i], в[i + 1]});

    // Every hidden segment runs under a tunnel of the scenery, higher than a ball.
    for (const auto& [p, q] : поле.пути[пн].разрывы) {
      const long lo = std::min(p, q), hi = std::max(p, q);
      EXPECT_GE(lo, 1);
      EXPECT_LE(hi, static_cast<long>(k) - 2);
      for (long i = lo; i < hi && i + 1 < static_cast<long>(k); ++i) {
        const double x = (в[i].a + в[i + 1].a) / 2, y = (в[i].b + в[i + 1].b) / 2;
        bool под_сводом = false;
        for (const Точка& т : земля) под_сводом = под_сводом || (т.c > 9.5 && std::hypot(т.a - x, т.b - y) < 10.0);
        EXPECT_TRUE(под_сводом) << "скрытый отрезок " << i << " не под тоннелем";
      }
    }
  }
  EXPECT_GE(поле.унитазы.size(), 2u);
  for (const Точка& т : поле.унитазы) {
    const double r = std::hypot(т.a, т.b);
    EXPECT_GE(r, 30.0);
    EXPECT_LE(r, 170.0);
    for (const auto& [а, б] : отрезки) EXPECT_GE(до_отрезка(т.a, т.b, а, б), 20.0) << т.a << ", " << т.b;
    // A lowered toilet hangs under flat, opaque ground.
    for (const Точка& з : земля) {
      if (std::hypot(з.a - т.a, з.b - т.b) < 12.0) {
        EXPECT_LT(з.c, 0.5);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Все, Уровни, ::testing::Range(1, 13));

TEST(Уровни, СложностьРастёт) {
  // More chains at once as the levels go on, and shorter ones at the end than at the start.
  std::size_t путей = 0;
  double кратчайший_первого = 0, кратчайший_последнего = 0;
  for (int n = 1; n <= 12; ++n) {
    const Поле поле = разобрать(прочитать(ресурсы() / "данные" / my_utils::сформатировать("поле%02d.txt", n)));
    EXPECT_GE(поле.пути.size(), путей) << "уровень " << n;
    путей = поле.пути.size();
    double кратчайший = 1e9;
    for (const auto& п : поле.пути) {
      double д = 0;
      for (std::size_t i = 1; i + 2 < п.вершины.size(); ++i)
        д += std::hypot(п.вершины[i + 1].a - п.вершины[i].a, п.вершины[i + 1].b - п.вершины[i].b);
      кратчайший = std::min(кратчайший, д);
    }
    if (n == 1) кратчайший_первого = кратчайший;
    if (n == 12) кратчайший_последнего = кратчайший;
  }
  EXPECT_EQ(путей, 3u);
  EXPECT_LT(кратчайший_последнего, кратчайший_первого / 2);
}

TEST(Траектория, ПолётНосомВпередНаОднойВысоте) {
  const std::string текст = прочитать(ресурсы() / "данные" / "путь_самолёта.csv");
  std::vector<Точка> т;
  for (const std::string& с : строки(текст)) {
    if (с.find_first_not_of(" \t") == std::string::npos) break;
    std::vector<std::string> поля{""};
    for (char з : с) {
      if (з == ',')
        поля.emplace_back();
      else
        поля.back().push_back(з);
    }
    ASSERT_EQ(поля.size(), 3u) << с;
    т.push_back({число(поля[0]), число(поля[1]), число(поля[2])});
  }
  // At least two points, and no more than ten so bombs fall the whole way.
  ASSERT_GE(т.size(), 2u);
  EXPECT_LE(т.size(), 10u);
  // Each flight starts unturned: the first leg runs along the model's nose, -z (b growing).
  EXPECT_EQ(т[0].a, т[1].a);
  EXPECT_GT(т[1].b, т[0].b);
  for (const Точка& п : т) EXPECT_EQ(п.c, т[0].c);
  for (std::size_t i = 0; i + 2 < т.size(); ++i) {
    const double ax = т[i + 1].a - т[i].a, ay = т[i + 1].b - т[i].b, bx = т[i + 2].a - т[i + 1].a,
                 by = т[i + 2].b - т[i + 1].b;
    EXPECT_GT((ax * bx + ay * by) / std::hypot(ax, ay) / std::hypot(bx, by), -0.9) << "разворот у точки " << i + 1;
  }
}

std::map<std::string, std::string> настройки(const fs::path& путь) {
  std::map<std::string, std::string> р;
  for (const std::string& с : строки(прочитать(путь))) {
    const std::size_t н = с.find_first_not_of(' ');
    if (н == std::string::npos || с[н] == '#') continue;
    const std::size_t равно = с.find('=');
    if (равно == std::string::npos) continue;
    auto обрезать = [](std::string т) {
      т.erase(0, т.find_first_not_of(' '));
      т.erase(т.find_last_not_of(' ') + 1);
      return т;
    };
    р[обрезать(с.substr(0, равно))] = обрезать(с.substr(равно + 1));
  }
  return р;
}

std::vector<std::string> список_строк(const std::string& значение) {
  std::vector<std::string> р;
  for (std::size_t i = значение.find('"'); i != std::string::npos; i = значение.find('"', i + 1)) {
    const std::size_t конец = значение.find('"', i + 1);
    р.push_back(значение.substr(i + 1, конец - i - 1));
    i = конец;
  }
  return р;
}

TEST(Настройки, ИграНаходитПапкиИУровни) {
  const auto н = настройки(каталог_запуска() / "настройки.cfg");
  ASSERT_TRUE(н.contains("ресурсы"));
  const auto папки = список_строк(н.at("ресурсы"));
  EXPECT_EQ(папки.size(), 5u);
  for (const std::string& п : папки) EXPECT_TRUE(fs::is_directory(каталог_запуска() / п)) << п;
  // The prefix of the level files has no separator added to it.
  ASSERT_TRUE(н.contains("данные"));
  EXPECT_EQ(н.at("данные").back(), '/');
  EXPECT_TRUE(fs::exists(каталог_запуска() / (н.at("данные") + "поле12.txt")));
  for (const std::string ключ : {"количество_шаров_на_пути", "количество_выбегающих_шаров", "паника"})
    EXPECT_NO_THROW(целое(н.at(ключ), ключ)) << ключ;
  const std::string скорости = н.at("скорости");
  EXPECT_EQ(std::count(скорости.begin(), скорости.end(), ','), 10);
  for (const auto& [ключ, значение] : н) EXPECT_EQ(значение.find('#'), std::string::npos) << ключ;
}

TEST(Настройки, ДвижокОткрываетОкно4На3) {
  const auto н = настройки(каталог_запуска() / "настройки_ozo.cfg");
  EXPECT_EQ(н.at("размеры_окна"), "[1024, 768]");
  EXPECT_NO_THROW(целое(н.at("полный_экран"), "полный_экран"));
  EXPECT_NO_THROW(целое(н.at("синхронизация_экрана"), "синхронизация_экрана"));
}

}  // namespace
}  // namespace dannye_test
