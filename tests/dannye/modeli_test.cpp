// The generated meshes and the skeleton, read back through the engine's own loaders: no loader complains, every
// face turns its front the way its normals point, the solids are closed, and each model has the size and
// orientation the place the game hangs it on expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "my_utils/tekst.h"
#include "ozo/mesh.h"
#include "ozo/resources.h"
#include "ozo/skelet.h"
#include "pomoshch.h"

namespace dannye_test {
namespace {

using В = std::array<float, 3>;

struct Геометрия {
  std::vector<В> позиции, нормали;
  std::vector<std::array<std::uint16_t, 3>> треугольники;
};

// The mesh's geometry block, laid out like the file's: positions, texture coordinates, normals, triangles.
Геометрия геометрия(const ozo::Меш& м) {
  Геометрия г;
  const std::size_t V = м.количество_вершин(), F = м.количество_граней();
  const auto д = м.данные();
  EXPECT_EQ(д.size(), 32 * V + 6 * F);
  if (д.size() != 32 * V + 6 * F) return г;
  г.позиции.resize(V);
  г.нормали.resize(V);
  г.треугольники.resize(F);
  std::memcpy(г.позиции.data(), д.data(), 12 * V);
  std::memcpy(г.нормали.data(), д.data() + 20 * V, 12 * V);
  std::memcpy(г.треугольники.data(), д.data() + 32 * V, 6 * F);
  return г;
}

double длина(const В& в) { return std::sqrt(в[0] * в[0] + в[1] * в[1] + в[2] * в[2]); }
В разность(const В& а, const В& б) { return {а[0] - б[0], а[1] - б[1], а[2] - б[2]}; }

// Every face's counter-clockwise front agrees with its vertex normals, and the normals are unit vectors.
void проверить_ориентацию(const std::string& имя, const Геометрия& г) {
  int неверных = 0;
  for (const В& н : г.нормали) EXPECT_NEAR(длина(н), 1.0, 1e-3) << имя;
  for (const auto& т : г.треугольники) {
    const В& а = г.позиции[т[0]];
    const В у = разность(г.позиции[т[1]], а), в = разность(г.позиции[т[2]], а);
    const В грань{у[1] * в[2] - у[2] * в[1], у[2] * в[0] - у[0] * в[2], у[0] * в[1] - у[1] * в[0]};
    if (длина(грань) < 1e-9) continue;
    double с = 0;
    for (int i : {0, 1, 2})
      for (int k : {0, 1, 2}) с += грань[k] * г.нормали[т[i]][k];
    if (с <= 0) ++неверных;
  }
  EXPECT_EQ(неверных, 0) << имя << ": faces turned against their normals";
}

// Closed: with coincident positions joined, every edge a->b has a matching b->a.
void проверить_замкнутость(const std::string& имя, const Геометрия& г) {
  std::map<std::array<long, 3>, int> номера;
  std::vector<int> узел(г.позиции.size());
  for (std::size_t i = 0; i < г.позиции.size(); ++i) {
    const std::array<long, 3> к{std::lround(г.позиции[i][0] * 1000), std::lround(г.позиции[i][1] * 1000),
                                std::lround(г.позиции[i][2] * 1000)};
    узел[i] = номера.try_emplace(к, static_cast<int>(номера.size())).first->second;
  }
  std::map<std::pair<int, int>, int> рёбра;
  for (const auto& т : г.треугольники) {
    const int а = узел[т[0]], б = узел[т[1]], в = узел[т[2]];
    if (а == б || б == в || а == в) continue;
    ++рёбра[{а, б}];
    ++рёбра[{б, в}];
    ++рёбра[{в, а}];
  }
  int открытых = 0;
  for (const auto& [ребро, число] : рёбра) {
    const auto обратное = рёбра.find({ребро.second, ребро.first});
    if (обратное == рёбра.end() || обратное->second != число) ++открытых;
  }
  EXPECT_EQ(открытых, 0) << имя << ": not a closed solid";
}

struct Границы {
  В мин{1e9f, 1e9f, 1e9f}, макс{-1e9f, -1e9f, -1e9f};
  double радиус = 0;             // largest distance from the origin
  double радиус_в_плоскости = 0;  // largest distance from the y axis
};

Границы границы(const Геометрия& г) {
  Границы гр;
  for (const В& п : г.позиции) {
    for (int k = 0; k < 3; ++k) {
      гр.мин[k] = std::min(гр.мин[k], п[k]);
      гр.макс[k] = std::max(гр.макс[k], п[k]);
    }
    гр.радиус = std::max(гр.радиус, длина(п));
    гр.радиус_в_плоскости = std::max(гр.радиус_в_плоскости, std::hypot(double(п[0]), double(п[2])));
  }
  return гр;
}

class Модели : public ::testing::Test {
 protected:
  void SetUp() override {
    имена = std::make_unique<ozo::ИменаРесурсов>(std::vector<std::string>{(ресурсы() / "модели").string()});
    меши = std::make_unique<ozo::ЗагруженныеМеши>(*имена);
  }

  // The mesh through the engine's cache; fails the test on any error line of the loader.
  std::shared_ptr<ozo::Меш> меш(const std::string& имя) {
    ПерехватЖурнала журнал;
    auto м = меши->получить(имя);
    EXPECT_TRUE(журнал.ошибки().empty()) << имя << ": " << (журнал.ошибки().empty() ? "" : журнал.ошибки().front());
    EXPECT_NE(м, nullptr) << имя;
    return м;
  }

  std::unique_ptr<ozo::ИменаРесурсов> имена;
  std::unique_ptr<ozo::ЗагруженныеМеши> меши;
};

TEST_F(Модели, КаждыйМешЧитаетсяБезОшибокИСмотритНаружу) {
  const auto все = файлы(ресурсы() / "модели", ".me");
  ASSERT_GE(все.size(), 43u);
  for (const fs::path& п : все) {
    const auto м = меш(имя(п));
    if (!м) continue;
    const Геометрия г = геометрия(*м);
    EXPECT_GT(м->количество_граней(), 0) << имя(п);
    проверить_ориентацию(имя(п), г);
    // The grounds are open sheets; every other model is a closed solid (or several).
    if (имя(п).rfind("Поле", 0) != 0) проверить_замкнутость(имя(п), г);
    EXPECT_LE(м->количество_граней(), имя(п).rfind("Поле", 0) == 0 ? 8000 : 2000) << имя(п);
  }
}

TEST_F(Модели, ШарикСфераДиаметра9_334БезЛишнихТреугольников) {
  const auto м = меш("шарик");
  ASSERT_NE(м, nullptr);
  EXPECT_EQ(м->получить_версию(), 1);
  // Several hundred balls are drawn each frame by a software renderer.
  EXPECT_LE(м->количество_граней(), 400);
  for (const В& п : геометрия(*м).позиции) EXPECT_NEAR(длина(п), 4.667, 1e-3);
}

TEST_F(Модели, ЦифрыЛежатЛицомВверхИУмещаютсяВШагЧисла) {
  for (int n = 0; n <= 9; ++n) {
    const std::string имя = "цифра_" + std::to_string(n);
    const auto м = меш(имя);
    ASSERT_NE(м, nullptr);
    const Границы гр = границы(геометрия(*м));
    EXPECT_LE(гр.макс[0] - гр.мин[0], 0.6) << имя;
    EXPECT_GE(гр.макс[2] - гр.мин[2], 0.9) << имя;
    EXPECT_LE(гр.макс[2] - гр.мин[2], 1.0) << имя;
    EXPECT_NEAR(гр.макс[1] - гр.мин[1], 0.15, 1e-4) << имя;
    EXPECT_NEAR(гр.макс[2] + гр.мин[2], 0.0, 0.1) << имя;
    EXPECT_NEAR(гр.макс[0] + гр.мин[0], 0.0, 0.1) << имя;
  }
}

// Sizes and orientations the game's places assume, model by model.
TEST_F(Модели, РазмерыИОриентацииПодМестаИгры) {
  struct Случай {
    std::string имя;
    std::function<void(const Границы&)> проверка;
  };
  const std::vector<Случай> случаи{
      {"основание", [](const Границы& г) { EXPECT_NEAR(г.мин[1], -10.0, 1e-4); }},
      {"дуло",
       [](const Границы& г) {
         EXPECT_NEAR(г.мин[2], -15.0, 1e-3);  // muzzle towards -z
         EXPECT_LT(г.макс[2], 9.5);
       }},
      {"колесо",
       [](const Границы& г) {
         // Axle along x, radius 10: it stands on the ground 10 below the axle.
         EXPECT_NEAR(г.макс[1], 10.0, 1e-3);
         EXPECT_NEAR(г.мин[1], -10.0, 1e-3);
         EXPECT_LT(г.макс[0] - г.мин[0], 3.0);
       }},
      {"ось", [](const Границы& г) { EXPECT_NEAR(г.макс[1], 3.2, 1e-3); }},
      {"индикатор", [](const Границы& г) { EXPECT_NEAR(г.мин[2], -10.0, 1e-3); }},
      {"луч", [](const Границы& г) { EXPECT_NEAR(г.мин[1], 0.0, 1e-4); }},
      {"бонус_основа",
       [](const Границы& г) {
         EXPECT_NEAR(г.мин[1], -0.5, 1e-4);
         EXPECT_NEAR(г.макс[1], 0.5, 1e-4);
         EXPECT_NEAR(г.радиус_в_плоскости, 9.5, 1e-3);
       }},
      {"самолёт",
       [](const Границы& г) {
         EXPECT_NEAR(г.мин[2], -2.5, 1e-3);
         EXPECT_LE(г.макс[0] - г.мин[0], 6.5);
       }},
      {"винт",
       [](const Границы& г) {
         EXPECT_NEAR(г.макс[0] + г.мин[0], 0.0, 1e-3);
         EXPECT_LT(г.мин[2], -2.5);
       }},
      {"авиабомба", [](const Границы& г) { EXPECT_NEAR(г.мин[2], -0.5, 1e-3); }},
  };
  for (const Случай& с : случаи) {
    SCOPED_TRACE(с.имя);
    const auto м = меш(с.имя);
    ASSERT_NE(м, nullptr);
    с.проверка(границы(геометрия(*м)));
  }
  // Bonus icons sit inside a see-through ball of radius 4.667.
  for (const std::string имя : {"пауза", "назад", "прицел", "бомба", "микросамолётик"}) {
    const auto м = меш(имя);
    ASSERT_NE(м, nullptr);
    EXPECT_LE(границы(геометрия(*м)).радиус, 3.5) << имя;
  }
  // Toilets stand on their spot, no higher than the hit height, within the hit radius.
  for (const std::string имя : {"горшок", "писсуар", "унитаз"}) {
    const auto м = меш(имя);
    ASSERT_NE(м, nullptr);
    const Границы г = границы(геометрия(*м));
    EXPECT_NEAR(г.мин[1], 0.0, 1e-4) << имя;
    EXPECT_LE(г.макс[1], 14.0) << имя;
    EXPECT_LE(г.радиус_в_плоскости, 9.0) << имя;
  }
}

TEST_F(Модели, ЗемлиПокрываютПолеИНеЗагораживаютПушку) {
  for (int n = 1; n <= 12; ++n) {
    const std::string имя = my_utils::сформатировать("Поле%03d", n);
    const auto м = меш(имя);
    ASSERT_NE(м, nullptr);
    const Геометрия г = геометрия(*м);
    const Границы гр = границы(г);
    EXPECT_LE(гр.мин[0], -260);
    EXPECT_GE(гр.макс[0], 260);
    EXPECT_LE(гр.мин[2], -260);
    EXPECT_GE(гр.макс[2], 260);
    EXPECT_GE(гр.мин[1], -1e-4) << имя;
    for (const В& п : г.позиции) {
      if (std::hypot(п[0], п[2]) < 20.0) {
        EXPECT_LT(п[1], 0.5) << имя;
      }
    }
  }
}

TEST_F(Модели, ВзрывДвижетсяПоСвоемуСкелету) {
  ПерехватЖурнала журнал;
  ozo::ЗагруженныеСкелеты скелеты(*имена);
  const auto скелет = скелеты.получить("взрыв");
  ASSERT_NE(скелет, nullptr);
  const auto м = std::dynamic_pointer_cast<ozo::МешСоСкелетом>(меши->получить("взрыв"));
  ASSERT_NE(м, nullptr) << "взрыв.me must be a version 2 mesh";
  EXPECT_TRUE(журнал.ошибки().empty());

  const auto кости = скелет->получить_имена_костей();
  EXPECT_EQ(std::set<std::string>(кости.begin(), кости.end()),
            std::set<std::string>(м->имена_групп().begin(), м->имена_групп().end()));
  const auto анимации = скелет->получить_имена_анимаций();
  EXPECT_NE(std::find(анимации.begin(), анимации.end(), "Action"), анимации.end());
  for (std::uint16_t в = 0; в < м->количество_вершин(); ++в) EXPECT_FALSE(м->веса_вершин().вершины(в).empty());

  // Posed when built at time 1: about one ball. Over at time 25: every fragment far out and tiny.
  м->установить_скелет(скелет);
  ASSERT_TRUE(м->анимировать("Action", 1.0f));
  for (const auto& п : м->текущее_положение_вершин()) EXPECT_LE(длина({п.x, п.y, п.z}), 5.2);
  ASSERT_TRUE(м->анимировать("Action", 25.0f));
  for (const auto& п : м->текущее_положение_вершин()) EXPECT_GE(длина({п.x, п.y, п.z}), 16.0);
  EXPECT_TRUE(журнал.ошибки().empty());
}

}  // namespace
}  // namespace dannye_test
