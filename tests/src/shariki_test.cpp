#include "src/shariki.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "my_utils/tekst.h"
#include "src/cifry.h"
#include "src/igra.h"
#include "src/igrovaja_statistika.h"
#include "src/nastroiki.h"
#include "src/put.h"
#include "src/sharik.h"
#include "tests/obshchee/pomoshniki.h"

namespace {

using my_utils::journal::УровниЖурнала;
using nastroiki::настройки;
using shariki::ГруппаШаров;
using shariki::ДействующийШарНаПути;
using shariki::ЖивыеШары;
using shariki::ШарНаПути;

// A straight path along x: vertex 0 at the origin, each segment as long as given, so a ball's path coordinate is
// its x coordinate.
std::shared_ptr<put::Путь> прямой_путь(const std::vector<float>& длины) {
  std::vector<ozo::Вектор3> вершины{{0.0f, 0.0f, 0.0f}};
  float x = 0.0f;
  for (float д : длины) вершины.push_back({x += д, 0.0f, 0.0f});
  return std::make_shared<put::Путь>(вершины, std::vector<put::Разрыв>{});
}

// A path that turns a right angle at every vertex, left and right in turn, in the ground plane.
std::shared_ptr<put::Путь> ломаный_путь(const std::vector<float>& длины) {
  std::vector<ozo::Вектор3> вершины{{0.0f, 0.0f, 0.0f}};
  ozo::Вектор3 точка{0.0f, 0.0f, 0.0f};
  for (std::size_t i = 0; i < длины.size(); ++i) {
    if (i % 2 == 0)
      точка.x += (i % 4 == 0 ? 1.0f : -1.0f) * длины[i];
    else
      точка.z += длины[i];
    вершины.push_back(точка);
  }
  return std::make_shared<put::Путь>(вершины, std::vector<put::Разрыв>{});
}

// Path coordinate of a place.
float коорд(const put::Путь& путь, std::uint32_t сег, float см) { return путь.расстояние(0, 0.0f, сег, см); }
float коорд(const put::Путь& путь, const ШарНаПути& ш) { return коорд(путь, ш.сегмент, ш.смещение); }

// The place at a path coordinate (inside the path).
std::pair<std::uint32_t, float> место(const put::Путь& путь, float x) {
  std::uint32_t сег = 0;
  while (сег + 1 < путь.получить_количество_сегментов() && x > путь.длина_сегмента(сег))
    x -= путь.длина_сегмента(сег++);
  return {сег, x};
}

std::shared_ptr<ШарНаПути> шар(const std::shared_ptr<put::Путь>& путь, int цвет, float x) {
  auto ш = std::make_shared<ШарНаПути>(*путь);
  ш->шарик->установить_цвет(цвет);
  const auto [сег, см] = место(*путь, x);
  ш->сегмент = сег;
  ш->смещение = см;
  ш->шарик->установить_позицию(путь->точка(сег, см));
  return ш;
}

std::vector<int> цвета(const ЖивыеШары& ц) {
  std::vector<int> итог;
  for (const auto& ш : ц.шары) итог.push_back(ш->шарик->получить_цвет());
  return итог;
}

// Two neighbouring balls of one group nearer than the contact distance, as text; "" when there are none. Balls
// joined at a contact are at that distance up to the rounding of the event times. The balls in прижатые are left
// out (see the soak).
std::string сблизившиеся_соседи(const ЖивыеШары& ц, const std::set<const ШарНаПути*>& прижатые = {}) {
  const put::Путь& п = *ц.путь;
  for (std::size_t g = 0; g < ц.группы.size(); ++g) {
    for (std::uint32_t k = ц.группы[g].начало; k < ц.группы[g].конец; ++k) {
      const ШарНаПути& перед = *ц.шары[k];
      const ШарНаПути& зад = *ц.шары[k + 1];
      if (прижатые.contains(&перед) || прижатые.contains(&зад)) continue;
      const float d = п.расстояние(зад.сегмент, зад.смещение, перед.сегмент, перед.смещение);
      if (static_cast<double>(d) < shariki::РАССТОЯНИЕ_КАСАНИЯ - 2e-3)
        return my_utils::сформатировать("balls %u and %u of group %zu are %f apart", k, k + 1, g,
                                        static_cast<double>(d));
    }
  }
  return "";
}

struct Группа {
  std::uint32_t начало, конец, состояние;
  bool в_начале = false, в_конце = false;
};

std::vector<Группа> группы(const ЖивыеШары& ц) {
  std::vector<Группа> итог;
  for (const auto& г : ц.группы) итог.push_back({г.начало, г.конец, г.состояние, г.в_начале, г.в_конце});
  return итог;
}

bool operator==(const Группа& а, const Группа& б) {
  return а.начало == б.начало && а.конец == б.конец && а.состояние == б.состояние && а.в_начале == б.в_начале &&
         а.в_конце == б.в_конце;
}
std::ostream& operator<<(std::ostream& о, const Группа& г) {
  return о << "(" << г.начало << "," << г.конец << "," << г.состояние << "," << г.в_начале << "," << г.в_конце << ")";
}

struct Цепь : ::testing::Test {
  Цепь() {
    igra::сбросить_игру();
    sharik::построить_материалы();
    // Chains built here start with an empty queue unless a test asks for one.
    настройки.целые.at("количество_шаров_на_пути") = 0;
  }
  ~Цепь() override { igra::сбросить_игру(); }

  // Balls from the head as (colour, path coordinate), and the groups; the colour counts follow the balls.
  void собрать(ЖивыеШары& ц, const std::vector<std::pair<int, float>>& описание, const std::vector<Группа>& гр) {
    for (const auto& [цвет, x] : описание) {
      ц.шары.push_back(шар(ц.путь, цвет, x));
      ++shariki::шаров_каждого_цвета[static_cast<std::size_t>(цвет)];
    }
    shariki::обновить_имеющиеся_цвета();
    for (const auto& г : гр) {
      ГруппаШаров н(г.начало, г.конец, г.состояние);
      н.в_начале = г.в_начале;
      н.в_конце = г.в_конце;
      ц.группы.push_back(н);
    }
  }

  // A bonus ball of the given kind in place of ball k.
  std::shared_ptr<ДействующийШарНаПути> сделать_бонусом(ЖивыеШары& ц, std::size_t k, std::uint32_t вид,
                                                        std::uint32_t номер_пути = 0) {
    auto д = std::make_shared<ДействующийШарНаПути>(*ц.шары[k]);
    sharik::освободить_вид(д->вид);
    д->вид = вид;
    if (вид == 4) sharik::занятые_виды[4] = true;
    д->номер_пути = номер_пути;
    shariki::действующие_шары[{номер_пути, д->номер}] = д;
    ц.шары[k] = д;
    return д;
  }

  std::shared_ptr<put::Путь> путь = прямой_путь({10.0f, 1000.0f, 1000.0f, 10.0f});
};

// ---------------------------------------------------------------------------------------------------------------

TEST(ОчкиЗаШар, ТаблицаИУровниВышеШестнадцати) {
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> случаи = {
      {0, 10}, {1, 20}, {2, 40}, {8, 2560}, {9, 5000}, {16, 5000}, {17, 5000}, {40, 5000}, {4000000000u, 5000}};
  for (const auto& [уровень, очки] : случаи) EXPECT_EQ(shariki::очки_за_шар(уровень), очки) << уровень;
}

TEST(БлижайшаяКоллизия, РавныеВременаБерётПервую) {
  const std::vector<shariki::Коллизия> к = {{0.5f, 1, true}, {0.25f, 2, false}, {0.25f, 3, true}, {0.75f, 4, true}};
  const auto е = shariki::ближайшая_коллизия(к[0], std::span(к).subspan(1));
  EXPECT_EQ(е.номер_группы, 2u);
  const std::vector<shariki::Коллизия> с_нулями = {{0.0f, 1, true}, {-0.0f, 2, true}};
  EXPECT_EQ(shariki::ближайшая_коллизия(с_нулями[0], std::span(с_нулями).subspan(1)).номер_группы, 2u)
      << "-0 comes before +0";
}

// ---------------------------------------------------------------------------------------------------------------
// Construction and emission.

TEST_F(Цепь, НоваяЦепьПоУмолчанию) {
  nastroiki::сбросить();
  obshchee::ПерехватЖурнала журнал;
  ЖивыеШары ц(путь);
  EXPECT_EQ(ц.новые_шары.size(), 200u);
  EXPECT_TRUE(ц.шары.empty());
  EXPECT_TRUE(ц.группы.empty());
  EXPECT_EQ(ц.состояние_хвоста, shariki::ГРУППА_ВЫБЕГ);
  EXPECT_TRUE(журнал.есть("шарики", "ЖивыеШары(0 шаров, 200 новых_шаров)"));
  EXPECT_EQ(std::accumulate(shariki::шаров_каждого_цвета.begin(), shariki::шаров_каждого_цвета.end(), 0), 200);
  for (std::uint32_t c : ц.новые_шары) EXPECT_LT(c, 6u);
  EXPECT_EQ(shariki::порог_выбега, 185);
  // Only the first chain of the run sets the rush threshold.
  настройки.целые.at("количество_выбегающих_шаров") = 50;
  ЖивыеШары вторая(путь);
  EXPECT_EQ(shariki::порог_выбега, 185);
  EXPECT_EQ(std::accumulate(shariki::шаров_каждого_цвета.begin(), shariki::шаров_каждого_цвета.end(), 0), 400);
  EXPECT_TRUE(ц.есть_шары());
}

TEST_F(Цепь, ПервыйШарУВершиныОдинИВторойНеВлезает) {
  ЖивыеШары ц(путь);
  ц.новые_шары = {4, 1};
  ASSERT_TRUE(ц.выпустить_шар());
  ASSERT_EQ(ц.шары.size(), 1u);
  EXPECT_EQ(ц.шары[0]->сегмент, 1u);
  EXPECT_EQ(ц.шары[0]->смещение, 0.0f);
  EXPECT_EQ(ц.шары[0]->шарик->получить_цвет(), 1);
  EXPECT_EQ(ц.шары[0]->шарик->получить_позицию(), путь->точка(1, 0.0f));
  EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 0, shariki::ГРУППА_ВЫБЕГ}}));
  EXPECT_FALSE(ц.выпустить_шар());
  EXPECT_EQ(ц.шары.size(), 1u);
  EXPECT_EQ(ц.новые_шары, (std::vector<std::uint32_t>{4}));
}

TEST_F(Цепь, НаПутиИзОдногоСегментаШарНеВходит) {
  ЖивыеШары ц(прямой_путь({10.0f}));
  ц.новые_шары = {2};
  EXPECT_FALSE(ц.выпустить_шар());
  EXPECT_TRUE(ц.шары.empty());
  EXPECT_TRUE(ц.есть_шары());
}

TEST_F(Цепь, ШарВходитЗаПоследнимНаРасстоянииВыпуска) {
  // (distance of the last ball past vertex 1, its group's state) -> where the new ball enters, the old group's state.
  struct Случай {
    float d;
    std::uint32_t было;
    bool входит;
    float где;
    std::uint32_t стало;
  };
  const std::vector<Случай> случаи = {{20.0f, 5, true, 20.0f - 9.434f, 9},
                                      {20.0f, 8, true, 20.0f - 9.434f, 9},
                                      {20.0f, 2, true, 20.0f - 9.434f, 2},
                                      {20.0f, 3, true, 20.0f - 9.434f, 3},
                                      {9.4f, 5, true, 0.0f, 9},
                                      {9.38f, 5, false, 0.0f, 5},
                                      {-2.0f, 5, false, 0.0f, 5}};
  for (const auto& с : случаи) {
    ЖивыеШары ц(путь);
    ц.новые_шары = {3};
    собрать(ц, {{0, 10.0f + с.d}}, {{0, 0, с.было}});
    EXPECT_EQ(ц.выпустить_шар(), с.входит) << с.d;
    EXPECT_EQ(ц.группы[0].состояние, с.стало) << с.d << " " << с.было;
    if (!с.входит) continue;
    ASSERT_EQ(ц.шары.size(), 2u);
    EXPECT_NEAR(коорд(*путь, *ц.шары[1]) - 10.0f, с.где, 1e-4) << с.d;
    EXPECT_NEAR(ц.шары[1]->шарик->получить_позицию().x, 10.0f + с.где, 1e-4) << "the visible ball follows";
    EXPECT_EQ(ц.группы[1].состояние, shariki::ГРУППА_ВЫБЕГ);
  }
}

TEST_F(Цепь, ВыбегКончаетсяНаШестнадцатомШаре) {
  nastroiki::сбросить();
  obshchee::ПерехватЖурнала журнал;
  ЖивыеШары ц(путь);
  for (int k = 1; k <= 16; ++k) {
    // Room for the next ball: everything moves 20 further along.
    for (auto& ш : ц.шары) ш->смещение += 20.0f;
    ASSERT_TRUE(ц.выпустить_шар()) << k;
    EXPECT_EQ(ц.группы.back().состояние, shariki::ГРУППА_ВЫБЕГ) << k;
    EXPECT_EQ(ц.состояние_хвоста, k < 16 ? shariki::ГРУППА_ВЫБЕГ : shariki::ГРУППА_ДВИЖЕНИЕ) << k;
  }
  EXPECT_EQ(журнал.сколько("шарики", "Уменьшение скорости"), 1u);
  EXPECT_EQ(ц.новые_шары.size(), 184u);
}

TEST_F(Цепь, ОткрытиеУровняБезСчёта) {
  // Defaults, one frame of 1/60 s after another with a ball let in each frame: the rush brings the balls in as
  // one-ball groups that join the standing chain at contact without scoring (the front group there never was in
  // a state that scores), and the chain stays one touching train.
  nastroiki::сбросить();
  ЖивыеШары ц(путь);
  for (int кадр = 0; кадр < 600; ++кадр) {
    ц.выпустить_шар();
    EXPECT_TRUE(ц.шаг(1.0f / 60.0f).empty()) << кадр;
  }
  EXPECT_GT(ц.шары.size(), 16u);
  EXPECT_EQ(ц.состояние_хвоста, shariki::ГРУППА_ДВИЖЕНИЕ);
  EXPECT_EQ(igrovaja_statistika::получить_статистику().получить_очки(), 0);
  for (std::size_t k = 0; k + 1 < ц.шары.size(); ++k) {
    const float зазор = коорд(*путь, *ц.шары[k]) - коорд(*путь, *ц.шары[k + 1]);
    EXPECT_GT(зазор, 9.3f) << k;
    EXPECT_LT(зазор, 9.5f) << k;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Speeds.

TEST_F(Цепь, СкоростиПаузыИНазада) {
  struct Случай {
    bool пауза, назад;
    std::array<std::uint32_t, 3> состояния;
    std::array<float, 3> скорости;
  };
  const std::vector<Случай> случаи = {{false, false, {5, 2, 8}, {5, 150, 60}}, {true, false, {2, 2, 8}, {150, 150, 0}},
                                      {true, false, {9, 6, 7}, {0, 10, 0}},    {true, false, {9, 9, 3}, {0, 0, -60}},
                                      {false, true, {5, 5, 5}, {-20, 5, 5}},   {false, true, {9, 0, 8}, {-20, 0, 60}},
                                      {false, true, {3, 0, 8}, {-60, 0, 60}},  {false, true, {2, 0, 8}, {150, 0, 60}},
                                      {true, true, {8, 8, 8}, {-20, 60, 0}}};
  for (const auto& с : случаи) {
    ЖивыеШары ц(путь);
    собрать(ц, {{0, 500}, {1, 400}, {2, 300}},
            {{0, 0, с.состояния[0]}, {1, 1, с.состояния[1]}, {2, 2, с.состояния[2]}});
    shariki::действия_бонусов[0].активно = с.пауза;
    shariki::действия_бонусов[1].активно = с.назад;
    for (std::uint32_t i = 0; i < 3; ++i)
      EXPECT_EQ(ц.скорость_группы(i), с.скорости[i]) << с.пауза << с.назад << " group " << i;
  }
  // One group that is head and tail at once, driving, with both bonuses: the back speed.
  ЖивыеШары одна(путь);
  собрать(одна, {{0, 500}}, {{0, 0, 8}});
  shariki::действия_бонусов[0].активно = true;
  shariki::действия_бонусов[1].активно = true;
  EXPECT_EQ(одна.скорость_группы(0), -20.0f);
}

TEST_F(Цепь, ТаблицаСкоростейНеИзОдиннадцатиНеЧитается) {
  // The settings file refuses such a list; a table set any other way must not be read past its end either.
  настройки.списки_вещественных.at("скорости") = {1.0, 2.0, 3.0};
  nastroiki::взять_значения_кадра();
  ЖивыеШары ц(путь);
  собрать(ц, {{0, 500}}, {{0, 0, 8}});
  ц.шаг(0.0f);
  EXPECT_EQ(ц.скорость_группы(0), 60.0f);
}

// ---------------------------------------------------------------------------------------------------------------
// Moving along the path.

TEST_F(Цепь, ДвижениеПоПутиОстаётсяНаПути) {
  const auto п = прямой_путь({10.0f, 20.0f, 30.0f, 5.0f});
  ЖивыеШары ц(п);
  const float inf = std::numeric_limits<float>::infinity();
  struct Случай {
    std::uint32_t сег;
    float см, s;
    std::uint32_t сег2;
    float см2;
  };
  const std::vector<Случай> случаи = {
      {2, 5.0f, -10.0f, 1, 15.0f},        // back past a segment's start: on from the previous segment's end
      {2, 5.0f, -5.0f, 2, 0.0f},          // back exactly to the start
      {1, 12.0f, 8.0f, 1, 20.0f},         // exactly the rest of the segment: its end, not the next one's start
      {1, 12.0f, 9.0f, 2, 1.0f},          // one further
      {1, 12.0f, 0.0f, 1, 12.0f},         // no move
      {0, 2.0f, 45.0f, 2, 17.0f},         // over a whole segment
      {2, 25.0f, 100.0f, 3, 5.0f},        // past the end of the last segment: held at its end
      {3, 1.0f, 1e9f, 3, 5.0f},           //
      {0, 2.0f, inf, 3, 5.0f},            //
      {1, 3.0f, -50.0f, 0, 0.0f},         // before the start of the lead-in: held at (0, 0)
      {2, 1.0f, -inf, 0, 0.0f},           //
      {0, 4.0f, -4.5f, 0, 0.0f},          //
      {3, 5.0f, 0.5f, 3, 5.0f},           // already at the end
      {7, 0.0f, 1.0f, 3, 5.0f},           // a place past the path is taken back onto it
      {2, 3.0f, std::nanf(""), 2, 3.0f},  // NaN moves nothing
  };
  for (const auto& с : случаи) {
    auto ш = std::make_shared<ШарНаПути>(*п);
    ш->сегмент = с.сег;
    ш->смещение = с.см;
    const ozo::Вектор3 было{123.0f, 4.0f, 5.0f};
    ш->шарик->установить_позицию(было);
    const auto р = ц.сдвинуть_по_пути(*ш, с.s);
    EXPECT_EQ(р.сегмент, с.сег2) << с.сег << " " << с.см << " " << с.s;
    EXPECT_FLOAT_EQ(р.смещение, с.см2) << с.сег << " " << с.см << " " << с.s;
    if (с.s == 0.0f || std::isnan(с.s)) {
      EXPECT_EQ(р.позиция, было);
      EXPECT_EQ(р.изменение, ozo::vector::НОЛЬ);
    } else {
      EXPECT_EQ(р.позиция, п->точка(р.сегмент, р.смещение));
      EXPECT_EQ(р.изменение, р.позиция - было);
    }
  }
}

// ---------------------------------------------------------------------------------------------------------------
// The frame step and its events.

TEST_F(Цепь, ПустаяЦепьИНулевойКадр) {
  ЖивыеШары пустая(путь);
  EXPECT_TRUE(пустая.шаг(0.5f).empty());
  EXPECT_TRUE(пустая.группы.empty());
  EXPECT_FALSE(пустая.есть_шары());

  // dt = 0 still applies the pending shifts, updates the group states and checks the path ends.
  ЖивыеШары ц(путь);
  собрать(ц, {{2, 500}, {1, 490.666f}, {1, 300}}, {{0, 0, 9}, {1, 1, 9}, {2, 2, 5}});
  ц.шары[0]->сдвиг = 4.0f;
  ц.шары[0]->уровень_объединения = 3;
  EXPECT_TRUE(ц.шаг(0.0f).empty());
  EXPECT_FLOAT_EQ(коорд(*путь, *ц.шары[0]), 504.0f);
  EXPECT_FLOAT_EQ(ц.шары[0]->шарик->получить_позицию().x, 504.0f);
  EXPECT_EQ(ц.шары[0]->сдвиг, 0.0f);
  EXPECT_EQ(ц.шары[0]->уровень_объединения, 0u) << "colours differ at the gap behind";
  EXPECT_EQ(ц.группы[1].состояние, shariki::ГРУППА_ОТКАТ) << "colours match at the gap behind";
}

TEST_F(Цепь, КасаниеЧерезДвадцатьЕдиниц) {
  ЖивыеШары ц(путь);
  собрать(ц, {{0, 500}, {1, 480}}, {{0, 0, 9}, {1, 1, 5}});
  const float ждать = static_cast<float>((20.0 - 9.384) / 5.0);
  EXPECT_NEAR(ц.время_коллизии(0), ждать, 1e-5);
  // A frame of 0.02 s finds no event: both groups simply advance.
  EXPECT_TRUE(ц.шаг(0.02f).empty());
  EXPECT_EQ(ц.группы.size(), 2u);
  EXPECT_FLOAT_EQ(коорд(*путь, *ц.шары[1]), 480.1f);
  EXPECT_FLOAT_EQ(коорд(*путь, *ц.шары[0]), 500.0f);
  // A frame that spans the contact joins the groups at it (colours differ) and moves on with the joined state.
  ц.шаг(3.0f);
  EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 1, 5}}));
  const float после = 3.0f - (ждать - 0.02f);
  EXPECT_NEAR(коорд(*путь, *ц.шары[0]), 500.0f + 5.0f * после, 1e-3);
  EXPECT_NEAR(коорд(*путь, *ц.шары[0]) - коорд(*путь, *ц.шары[1]), 9.384f, 1e-3);
}

TEST_F(Цепь, ДлинныйКадрНеПроноситГруппуСквозьДругую) {
  // At 60 units/s a frame of 1 s carries the rear group 48 units past the front one; the contact lies inside the
  // frame, at (12 - 9.384) / 60 s, and must be found there.
  ЖивыеШары ц(путь);
  собрать(ц, {{0, 500}, {1, 488}}, {{0, 0, 9}, {1, 1, 8}});
  ц.шаг(1.0f);
  ASSERT_EQ(ц.группы.size(), 1u);
  EXPECT_EQ(цвета(ц), (std::vector<int>{0, 1}));
  EXPECT_NEAR(коорд(*путь, *ц.шары[0]) - коорд(*путь, *ц.шары[1]), 9.384f, 1e-3);
  EXPECT_GT(коорд(*путь, *ц.шары[0]), 500.0f) << "the joined group drives on";
}

TEST_F(Цепь, ГруппыУжеВКасанииСоединяютсяСразу) {
  // Separate groups already nearer than the contact distance (rounding at an earlier contact leaves them so), or
  // at no distance at all (balls held together at a path end), the rear one driving: they join at once instead of
  // the group behind driving through the one ahead.
  for (float зазор : {9.0f, 0.0f}) {
    ЖивыеШары ц(путь);
    собрать(ц, {{0, 500.0f}, {1, 500.0f - зазор}}, {{0, 0, 9}, {1, 1, 5}});
    obshchee::ПерехватЖурнала журнал(УровниЖурнала::Ошибка);
    for (int к = 0; к < 50; ++к) ц.шаг(0.1f);
    EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 1, 5}})) << зазор;
    EXPECT_NEAR(коорд(*путь, *ц.шары[0]) - коорд(*путь, *ц.шары[1]), зазор, 1e-3) << зазор;
    EXPECT_NEAR(коорд(*путь, *ц.шары[0]), 525.0f, 1e-3) << зазор;
    EXPECT_TRUE(журнал.ошибки().empty()) << зазор;
  }
}

TEST_F(Цепь, ПерекрытиеУжеНаРасстоянииКасанияКончаетсяСразу) {
  // A pushed group that rounding has already carried to the contact distance from the group it moves away from:
  // the overlap is over now, so it stops and the joint is examined, instead of running on at 150 for good.
  ЖивыеШары ц(путь);
  ц.состояние_хвоста = shariki::ГРУППА_ДВИЖЕНИЕ;
  собрать(ц, {{0, 500.0f}, {1, 500.0f - 9.3845f}}, {{0, 0, 2, false, true}, {1, 1, 9, true, false}});
  obshchee::ПерехватЖурнала журнал(УровниЖурнала::Ошибка);
  ц.шаг(0.1f);
  EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 1, 5}}));
  EXPECT_NEAR(коорд(*путь, *ц.шары[0]), 500.5f, 1e-3);
  EXPECT_TRUE(журнал.ошибки().empty());
}

TEST_F(Цепь, ПерекрытиеСБолееБыстройГруппойСзадиРасходится) {
  // A pushed ball that joined a standing fired ball stands (state 0) while it still overlaps the driving tail
  // behind it. The tail pushes it on at the speed of state 2 until the overlap ends at the contact distance;
  // then the joint is examined (the colours differ: they join) and the joined chain drives with the tail.
  ЖивыеШары ц(путь);
  собрать(ц, {{0, 509.334f}, {1, 500.0f}, {2, 495.0f}}, {{0, 1, 0, false, true}, {2, 2, 5, true, false}});
  ц.шаг(0.02f);
  EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 1, 2, false, true}, {2, 2, 5, true, false}}));
  EXPECT_NEAR(коорд(*путь, *ц.шары[1]), 503.0f, 1e-3);
  for (int к = 0; к < 50; ++к) ц.шаг(0.1f);
  EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 2, shariki::ГРУППА_ВЫБЕГ}}));
  EXPECT_EQ(цвета(ц), (std::vector<int>{0, 1, 2}));
  EXPECT_NEAR(коорд(*путь, *ц.шары[0]) - коорд(*путь, *ц.шары[1]), 9.334f, 1e-3);
  EXPECT_NEAR(коорд(*путь, *ц.шары[1]) - коорд(*путь, *ц.шары[2]), 9.384f, 1e-3);
  EXPECT_GT(коорд(*путь, *ц.шары[2]), 700.0f) << "the joined chain drives on";
}

TEST_F(Цепь, ТолкаемуюДогналаБолееБыстраяГруппа) {
  // With a speed table whose driving tail is faster than a push, the tail catches up with the group it overlaps
  // and pushes. They touch now; the push is over with that overlap, so the joined group drives with the tail
  // instead of keeping a push that nothing would ever end.
  настройки.списки_вещественных.at("скорости") = {0, -150, 150, -60, -20, 200, 10, 15, 60, 0, 0};
  nastroiki::взять_значения_кадра();
  ЖивыеШары ц(путь);
  ц.состояние_хвоста = shariki::ГРУППА_ДВИЖЕНИЕ;
  собрать(ц, {{0, 500.0f}, {1, 495.0f}},
          {{0, 0, shariki::ГРУППА_РАЗДВИГАЕТ, false, true}, {1, 1, shariki::ГРУППА_ДВИЖЕНИЕ, true, false}});
  ц.шаг(0.02f);
  EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 1, shariki::ГРУППА_ДВИЖЕНИЕ}}));
  EXPECT_NEAR(коорд(*путь, *ц.шары[0]), 504.0f, 1e-3) << "at the tail's speed";
}

TEST_F(Цепь, ПерекрытиеСоСтоящимШаромИКонецПаузы) {
  // A pushed ball (colour 2) reaches a fired ball that stands alone (colour 1) and joins it, standing now while it
  // still overlaps the tail 0.5 behind it, which the pause holds. When the pause ends the tail is the faster: the
  // group it overlaps must be pushed on until the overlap ends, not joined where it stands 1.1 ahead.
  путь = ломаный_путь({10.0f, 97.0f, 60.0f, 60.0f, 60.0f, 10.0f});
  ЖивыеШары ц(путь);
  ц.состояние_хвоста = shariki::ГРУППА_ДВИЖЕНИЕ;
  собрать(ц, {{1, 110.0f}, {2, 100.0f}, {3, 99.5f}},
          {{0, 0, shariki::ГРУППА_ОДИНОЧКА},
           {1, 1, shariki::ГРУППА_РАЗДВИГАЕТ, false, true},
           {2, 2, shariki::ГРУППА_ДВИЖЕНИЕ, true, false}});
  obshchee::ПерехватЖурнала журнал(УровниЖурнала::Ошибка);
  float хвост = 0.0f;
  for (int кадр = 0; кадр < 51; ++кадр) {
    shariki::действия_бонусов[shariki::БОНУС_ПАУЗА].активно = кадр == 0;
    if (кадр == 26) хвост = коорд(*путь, *ц.шары.back());
    ц.шаг(0.02f);
    ASSERT_EQ(сблизившиеся_соседи(ц), "") << "frame " << кадр << "\n" << ц.группы_строкой() << "\n" << ц.шары_строкой();
  }
  EXPECT_EQ(цвета(ц), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 2, shariki::ГРУППА_ДВИЖЕНИЕ}}));
  EXPECT_NEAR(коорд(*путь, *ц.шары.back()) - хвост, 25 * 0.02f * 5.0f, 1e-3) << "the chain drives on";
  EXPECT_TRUE(журнал.ошибки().empty());
}

TEST_F(Цепь, РавныеВремена_СначалаПараБлижеКГолове) {
  ЖивыеШары ц(путь);
  // Pair (0, 1) closes at 5 units/s over 20, pair (1, 2) likewise: both events at (20 - 9.384) / 5 s.
  собрать(ц, {{0, 500}, {1, 480}, {2, 460}}, {{0, 0, 9}, {1, 1, 5}, {2, 2, 6}});
  const float t = 3.0f;
  const float остаток = ц.дш_главная_проверка(ц.предсказать_движение(t), t);
  EXPECT_NEAR(остаток, t - (20.0 - 9.384) / 5.0, 1e-4);
  EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 1, 5}, {2, 2, 6}}));
}

TEST_F(Цепь, ПерекрытиеКончаетсяИСтыкЗасчитывается) {
  // The front group, pushed away at 150, ends …5, 2, 2; the group behind starts 2, 4. Overlap end after
  // (9.384 - 9) / 150 s: flags clear, the tail takes the tail state, the front group stops remembering 2, and the
  // run of three 2s scores 30 at level 0, the ball 5 ahead of it getting level 1.
  igrovaja_statistika::получить_статистику();
  ЖивыеШары ц(путь);
  ц.состояние_хвоста = shariki::ГРУППА_ДВИЖЕНИЕ;
  собрать(ц, {{5, 518.668f}, {2, 509.334f}, {2, 500.0f}, {2, 491.0f}, {4, 481.666f}},
          {{0, 2, 2, false, true}, {3, 4, 9, true, false}});
  const float t = 0.01f;
  const float остаток = ц.дш_главная_проверка(ц.предсказать_движение(t), t);
  EXPECT_NEAR(остаток, t - (9.384 - 9.0) / 150.0, 1e-5);
  EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 2, 9}, {3, 4, 5}}));
  EXPECT_EQ(ц.группы[0].прежнее_состояние, 2u);
  EXPECT_EQ(ц.отмеченные, (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(igrovaja_statistika::получить_статистику().получить_очки(), 30);
  EXPECT_EQ(ц.шары[0]->уровень_объединения, 1u);
  ASSERT_EQ(cifry::числа.size(), 1u);
  // The pass that follows removes the run, highest index first.
  const auto удалённые = ц.удалить_отмеченные();
  ASSERT_EQ(удалённые.size(), 3u);
  EXPECT_EQ(удалённые[0].цвет, 2u);
  EXPECT_EQ(цвета(ц), (std::vector<int>{5, 4}));
  EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 0, 9}, {1, 1, 5}}));
}

TEST_F(Цепь, ОднаГруппаБезПар) {
  ЖивыеШары ц(путь);
  собрать(ц, {{0, 500}, {1, 490.666f}, {2, 481.332f}}, {{0, 2, 8}});
  obshchee::ПерехватЖурнала журнал(УровниЖурнала::Ошибка);
  for (int к = 0; к < 10; ++к) ц.шаг(0.1f);
  EXPECT_NEAR(коорд(*путь, *ц.шары[0]), 560.0f, 1e-3);
  EXPECT_NEAR(коорд(*путь, *ц.шары[2]), 541.332f, 1e-3);
  EXPECT_TRUE(журнал.ошибки().empty());
}

TEST_F(Цепь, НесогласныеФлагиПары) {
  ЖивыеШары ц(путь);
  собрать(ц, {{0, 500}, {1, 495}}, {{0, 0, 9, false, true}, {1, 1, 9, false, false}});
  obshchee::ПерехватЖурнала журнал(УровниЖурнала::Ошибка);
  ц.шаг(0.02f);
  EXPECT_EQ(журнал.ошибки(),
            (std::vector<std::string>{
                "шарики: Ошибочное состояние при коллизии номер_группы=0, в_конце=true, в_начале=false"}));
  EXPECT_EQ(ц.группы.size(), 2u);
}

// ---------------------------------------------------------------------------------------------------------------
// Path ends.

TEST_F(Цепь, ГоловаВКонцеПутиСтоитЖизниБезБонуса) {
  ЖивыеШары ц(путь);
  // The head 5 short of the last segment, pushed at 150: a 0.2 s frame carries it 30 on, past the segment's start
  // and past the end of the path.
  собрать(ц, {{0, 2005}, {1, 1900}}, {{0, 0, 2}, {1, 1, 9}});
  сделать_бонусом(ц, 0, 3);
  ц.шаг(0.2f);
  EXPECT_EQ(цвета(ц), (std::vector<int>{1}));
  EXPECT_FALSE(shariki::действия_бонусов[3].активно);
  EXPECT_TRUE(shariki::действующие_шары.empty());
  EXPECT_EQ(std::distance(shariki::мёртвые_действующие_шары.begin(), shariki::мёртвые_действующие_шары.end()), 1);
  EXPECT_TRUE(igrovaja_statistika::получить_статистику().окончена_игра());
  EXPECT_EQ(shariki::шаров_каждого_цвета[0], 0);
}

TEST_F(Цепь, ХвостНаНулевомСегментеВозвращаетсяВОчередь) {
  ЖивыеШары ц(путь);
  ц.новые_шары = {1, 2};
  собрать(ц, {{4, 30}, {3, 20.666f}, {5, 11.0f}}, {{0, 2, 3}});
  shariki::действия_бонусов[0].активно = true;
  shariki::действия_бонусов[1].активно = true;
  shariki::шаров_каждого_цвета[1] += 1;
  shariki::шаров_каждого_цвета[2] += 1;
  ц.шаг(0.05f);  // rolls back 3 units: the last ball enters the lead-in
  EXPECT_EQ(цвета(ц), (std::vector<int>{4, 3}));
  EXPECT_EQ(ц.новые_шары, (std::vector<std::uint32_t>{1, 2, 5}));
  EXPECT_EQ(shariki::шаров_каждого_цвета[5], 1);
  EXPECT_TRUE(shariki::действия_бонусов[0].активно) << "two balls are left";
  // The returned ball is the next to enter.
  ц.шары.clear();
  ц.группы.clear();
  ASSERT_TRUE(ц.выпустить_шар());
  EXPECT_EQ(ц.шары.back()->шарик->получить_цвет(), 5);
}

TEST_F(Цепь, ПослеВозвратаХвостаОдинШарГаситПаузуИНазад) {
  ЖивыеШары ц(путь);
  собрать(ц, {{4, 30}, {5, 10.5f}}, {{0, 0, 9}, {1, 1, 3}});
  shariki::действия_бонусов[0].активно = true;
  shariki::действия_бонусов[1].активно = true;
  ц.шаг(0.05f);
  EXPECT_EQ(цвета(ц), (std::vector<int>{4}));
  EXPECT_FALSE(shariki::действия_бонусов[0].активно);
  EXPECT_FALSE(shariki::действия_бонусов[1].активно);
}

// ---------------------------------------------------------------------------------------------------------------
// Matching, joining and scoring.

struct Касание {
  const char* что;
  std::vector<int> цвета;
  std::vector<std::uint32_t> уровни;
  std::vector<Группа> группы;
  std::uint32_t прежнее;  // of the front group
  std::uint32_t стык;     // the pair examined
  // Expected:
  std::vector<std::uint32_t> отмеченные;
  std::int32_t очки;
  std::vector<Группа> группы_после;
  std::vector<std::uint32_t> уровни_после;
};

TEST_F(Цепь, СтыкЗасчитываетсяИлиОбъединяет) {
  const std::vector<Касание> случаи = {
      {"front group driving and never below 3: join, no points",
       {5, 2, 2, 2, 4},
       {0, 0, 0, 0, 0},
       {{0, 2, 9}, {3, 4, 5}},
       5,
       0,
       {},
       0,
       {{0, 4, 5}},
       {0, 0, 0, 0, 0}},
      {"a run of two joins and the joint's level is reset",
       {5, 3, 2, 2, 4},
       {0, 0, 2, 1, 0},
       {{0, 2, 3}, {3, 4, 9}},
       3,
       0,
       {},
       0,
       {{0, 4, 9}},
       {0, 0, 0, 1, 0}},
      {"different colours at the joint: join with the smaller state",
       {5, 3, 1, 2, 4},
       {0, 0, 0, 0, 0},
       {{0, 2, 2}, {3, 4, 9}},
       2,
       0,
       {},
       0,
       {{0, 4, 2}},
       {0, 0, 0, 0, 0}},
      {"second stage: four balls at level 1 score 80",
       {5, 2, 2, 2, 2, 4},
       {0, 0, 1, 0, 0, 0},
       {{0, 2, 3}, {3, 5, 9}},
       3,
       0,
       {1, 2, 3, 4},
       80,
       {{0, 2, 3}, {3, 5, 9}},
       {2, 0, 1, 0, 0, 0}},
      {"a level above 16 scores as 16",
       {5, 2, 2, 2, 4},
       {0, 0, 20, 0, 0},
       {{0, 2, 0}, {3, 4, 9}},
       0,
       0,
       {1, 2, 3},
       15000,
       {{0, 2, 0}, {3, 4, 9}},
       {21, 0, 20, 0, 0}},
      {"the run reaches the front of its group, which overlaps a group ahead ending in the same colour: join",
       {2, 2, 2, 2, 4},
       {0, 0, 0, 0, 0},
       {{0, 0, 2, false, true}, {1, 2, 2, true, false}, {3, 4, 9}},
       2,
       1,
       {},
       0,
       {{0, 0, 2, false, true}, {1, 4, 2, true, false}},
       {0, 0, 0, 0, 0}},
      {"the run reaches the rear of the group behind, which overlaps a group behind it in the same colour: join",
       {5, 2, 2, 2, 2},
       {0, 0, 0, 0, 0},
       {{0, 1, 2}, {2, 3, 2, false, true}, {4, 4, 9, true, false}},
       2,
       0,
       {},
       0,
       {{0, 3, 2, false, true}, {4, 4, 9, true, false}},
       {0, 0, 0, 0, 0}},
      {"a run from the head of the chain: nothing ahead gets a level",
       {2, 2, 2, 4},
       {0, 0, 0, 0},
       {{0, 1, 2}, {2, 3, 9}},
       2,
       0,
       {0, 1, 2},
       30,
       {{0, 1, 2}, {2, 3, 9}},
       {0, 0, 0, 0}},
      {"a fired ball standing alone is reached by the tail: join with state 0, the joined tail stands",
       {1, 3, 2, 4},
       {0, 0, 0, 0},
       {{0, 0, 9}, {1, 1, 0}, {2, 3, 5}},
       0,
       1,
       {},
       0,
       {{0, 0, 9}, {1, 3, 0}},
       {0, 0, 0, 0}},
  };
  for (const auto& с : случаи) {
    igrovaja_statistika::освободить();
    ЖивыеШары ц(путь);
    std::vector<std::pair<int, float>> описание;
    for (std::size_t k = 0; k < с.цвета.size(); ++k) описание.push_back({с.цвета[k], 600.0f - 9.334f * k});
    собрать(ц, описание, с.группы);
    for (std::size_t k = 0; k < с.уровни.size(); ++k) ц.шары[k]->уровень_объединения = с.уровни[k];
    ц.группы[с.стык].прежнее_состояние = с.прежнее;
    ц.обработать_касание(с.стык);
    EXPECT_EQ(ц.отмеченные, с.отмеченные) << с.что;
    EXPECT_EQ(igrovaja_statistika::получить_статистику().получить_очки(), с.очки) << с.что;
    EXPECT_EQ(группы(ц), с.группы_после) << с.что;
    std::vector<std::uint32_t> уровни;
    for (const auto& ш : ц.шары) уровни.push_back(ш->уровень_объединения);
    EXPECT_EQ(уровни, с.уровни_после) << с.что;
  }
}

TEST_F(Цепь, ЧислоОчковИПаника) {
  for (std::int64_t паника : {0, 1}) {
    настройки.целые.at("паника") = паника;
    nastroiki::взять_значения_кадра();
    cifry::числа.clear();
    igrovaja_statistika::освободить();
    ЖивыеШары ц(путь);
    собрать(ц, {{5, 600}, {2, 590.666f}, {2, 581.332f}, {2, 571.998f}}, {{0, 1, 2}, {2, 3, 9}});
    ц.обработать_касание(0);
    EXPECT_EQ(igrovaja_statistika::получить_статистику().получить_очки(), 30);
    EXPECT_EQ(cifry::числа.size(), паника == 0 ? 1u : 0u);
  }
}

TEST_F(Цепь, ТягаЦепнойРеакции) {
  ЖивыеШары ц(путь);
  ц.состояние_хвоста = shariki::ГРУППА_ДВИЖЕНИЕ;
  // Gaps: 1 | 1 (match), 2 | 3 (no match), 4 | 4 (match), 5 | 0 (no match), and a tail rolling back.
  собрать(ц, {{1, 600}, {1, 550}, {2, 500}, {3, 450}, {4, 400}, {4, 350}, {5, 300}, {0, 250}, {0, 200}},
          {{0, 0, 9}, {1, 2, 3}, {3, 4, 3}, {5, 5, 2}, {6, 6, 8}, {7, 7, 9}, {8, 8, 3}});
  for (auto& ш : ц.шары) ш->уровень_объединения = 2;
  ц.обновить_состояния_групп();
  EXPECT_EQ(группы(ц),
            (std::vector<Группа>{{0, 0, 3}, {1, 2, 9}, {3, 4, 3}, {5, 5, 2}, {6, 6, 8}, {7, 7, 3}, {8, 8, 5}}));
  std::vector<std::uint32_t> уровни;
  for (const auto& ш : ц.шары) уровни.push_back(ш->уровень_объединения);
  EXPECT_EQ(уровни, (std::vector<std::uint32_t>{2, 2, 0, 2, 2, 2, 0, 2, 2}));
}

TEST_F(Цепь, ЦепнаяРеакцияВТечениеКадров) {
  // 1 1 2 2 | 2 1: the fired-in front group scores the three 2s, the two 1s ahead roll back onto the 1 behind
  // and score again at level 1 (3 x 20).
  ЖивыеШары ц(путь);
  ц.состояние_хвоста = shariki::ГРУППА_ДВИЖЕНИЕ;
  собрать(ц, {{1, 600}, {1, 590.666f}, {2, 581.332f}, {2, 571.998f}, {2, 563.0f}, {1, 553.666f}},
          {{0, 3, 2, false, true}, {4, 5, 9, true, false}});
  std::vector<vzryv::ДанныеВзрыва> все;
  for (int к = 0; к < 200; ++к) {
    auto у = ц.шаг(0.02f);
    все.insert(все.end(), у.begin(), у.end());
  }
  EXPECT_EQ(все.size(), 6u);
  EXPECT_TRUE(ц.шары.empty());
  EXPECT_EQ(igrovaja_statistika::получить_статистику().получить_очки(), 30 + 60);
}

// ---------------------------------------------------------------------------------------------------------------
// Inserting.

TEST_F(Цепь, ВставкаМеждуЧетвёртымИПятым) {
  ЖивыеШары ц(путь);
  std::vector<std::pair<int, float>> описание;
  for (int k = 0; k < 10; ++k) описание.push_back({k % 6, 600.0f - 9.334f * k});
  собрать(ц, описание, {{0, 9, 5}});
  ц.вставить_шар(шар(путь, 3, 600.0f - 9.334f * 4.5f));
  EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 4, 2, false, true}, {5, 5, 2, true, true}, {6, 10, 5, true, false}}));
  EXPECT_EQ(ц.шары.size(), 11u);
  EXPECT_EQ(ц.шары[5]->шарик->получить_цвет(), 3);
  EXPECT_EQ(shariki::шаров_каждого_цвета[3], 3);
}

TEST_F(Цепь, ВставкаПозадиВпередиИВЗазор) {
  struct Случай {
    const char* что;
    float x;
    std::vector<Группа> после;
    std::uint32_t номер;
  };
  // The chain: (600, 590.666) stopped, a gap, (500, 490.666) driving at the tail.
  const std::vector<Случай> случаи = {
      {"far behind the last ball: new tail, the old tail stops", 450.0f, {{0, 1, 9}, {2, 3, 9}, {4, 4, 5}}, 4},
      {"just behind the last ball: new tail, the old tail pushed away",
       485.0f,
       {{0, 1, 9}, {2, 3, 2, false, true}, {4, 4, 5, true, false}},
       4},
      {"in the gap touching neither neighbour: a lone ball, the group ahead stopped",
       550.0f,
       {{0, 1, 9}, {2, 2, 0}, {3, 4, 5}},
       2},
      {"in the gap touching the group behind: pushed forward",
       505.0f,
       {{0, 1, 9}, {2, 2, 2, false, true}, {3, 4, 5, true, false}},
       2},
      {"in the gap touching the group ahead: the group ahead is pushed",
       585.0f,
       {{0, 1, 2, false, true}, {2, 2, 0, true, false}, {3, 4, 5}},
       2},
      {"far ahead of the head", 700.0f, {{0, 0, 9}, {1, 2, 9}, {3, 4, 5}}, 0},
      {"just ahead of the head", 605.0f, {{0, 0, 2, false, true}, {1, 2, 9, true, false}, {3, 4, 5}}, 0},
  };
  for (const auto& с : случаи) {
    ЖивыеШары ц(путь);
    ц.состояние_хвоста = shariki::ГРУППА_ДВИЖЕНИЕ;
    собрать(ц, {{0, 600}, {1, 590.666f}, {2, 500}, {3, 490.666f}}, {{0, 1, 9}, {2, 3, 5}});
    ц.вставить_шар(шар(путь, 4, с.x));
    EXPECT_EQ(группы(ц), с.после) << с.что;
    ASSERT_EQ(ц.шары.size(), 5u);
    EXPECT_EQ(ц.шары[с.номер]->шарик->получить_цвет(), 4) << с.что;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Removing.

TEST_F(Цепь, УдалениеШараПоГруппам) {
  struct Случай {
    const char* что;
    std::vector<Группа> до;
    std::int64_t k;
    std::vector<Группа> после;
  };
  const std::vector<Случай> случаи = {
      {"the only ball of a middle group",
       {{0, 2, 2, false, true}, {3, 3, 5, true, true}, {4, 8, 9, true, false}},
       3,
       {{0, 2, 9}, {3, 7, 9}}},
      {"the only ball of the last group: the group ahead takes the smaller state",
       {{0, 7, 9}, {8, 8, 5}},
       8,
       {{0, 7, 5}}},
      {"the only ball of the last group, the group ahead already lower", {{0, 7, 3}, {8, 8, 5}}, -1, {{0, 7, 3}}},
      {"inside a group: the front part stops, the rear part keeps the state and the overlap behind",
       {{0, 2, 9}, {3, 7, 5, false, true}, {8, 8, 9, true, false}},
       5,
       {{0, 2, 9}, {3, 4, 9}, {5, 6, 5, false, true}, {7, 7, 9, true, false}}},
      {"the rear ball of a pushed group, the one that overlapped the group behind: the push stops with it",
       {{0, 4, 2, false, true}, {5, 8, 9, true, false}},
       4,
       {{0, 3, 9}, {4, 7, 9}}},
      {"the rear ball of the driving group", {{0, 4, 9}, {5, 8, 5}}, 8, {{0, 4, 9}, {5, 7, 5}}},
      {"the front ball of a group: the group ahead stops pushing",
       {{0, 4, 2, false, true}, {5, 8, 9, true, false}},
       5,
       {{0, 4, 9}, {5, 7, 9}}},
      {"the only ball of the head group", {{0, 0, 2, false, true}, {1, 8, 9, true, false}}, 0, {{0, 7, 9}}},
  };
  for (const auto& с : случаи) {
    ЖивыеШары ц(путь);
    std::vector<std::pair<int, float>> описание;
    for (int k = 0; k < 9; ++k) описание.push_back({k % 6, 600.0f - 9.334f * k});
    собрать(ц, описание, с.до);
    ц.удалить_шар(с.k);
    EXPECT_EQ(группы(ц), с.после) << с.что;
    EXPECT_EQ(ц.шары.size(), 8u);
  }
}

TEST_F(Цепь, ВзорванныйШарМеждуПерекрытиямиОставляетПерекрытие) {
  // Two fired balls landed one after the other between two touching balls, each between the last and the ball
  // ahead of it: four groups, each overlapping the next. A blast takes the middle one. The two groups it held
  // apart are nearer than the contact distance: they stay a pushed pair that parts before they join, instead of
  // being joined at once, 6 apart.
  ЖивыеШары ц(путь);
  ц.состояние_хвоста = shariki::ГРУППА_ДВИЖЕНИЕ;
  собрать(ц, {{0, 500.0f}, {1, 497.0f}, {2, 494.0f}, {3, 490.616f}},
          {{0, 0, 2, false, true}, {1, 1, 2, true, true}, {2, 2, 2, true, true}, {3, 3, 5, true, false}});
  ц.удалить_шары({1});
  EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 0, 2, false, true}, {1, 1, 2, true, true}, {2, 2, 5, true, false}}));
  for (int кадр = 0; кадр < 50; ++кадр) {
    ц.шаг(0.02f);
    ASSERT_EQ(сблизившиеся_соседи(ц), "") << "frame " << кадр << "\n" << ц.группы_строкой() << "\n" << ц.шары_строкой();
  }
  EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 2, shariki::ГРУППА_ДВИЖЕНИЕ}}));
  EXPECT_EQ(цвета(ц), (std::vector<int>{0, 2, 3}));
}

TEST_F(Цепь, ВзорванныйЗадТолкаемойГруппыОстанавливаетЕё) {
  // Three touching balls pushed forward by a fired ball that landed overlapping their rear one; a blast takes that
  // rear ball while the push lasts. With nothing left to push it, the group stops and the fired ball, the driving
  // tail, drives up to it and joins it, instead of the group running the chain off the end at the push speed. The
  // second case comes to the same through one pass that first takes a ball lying between the two groups,
  // overlapping both (the two keep their overlap), then the pushed group's rear ball.
  struct Случай {
    const char* что;
    std::vector<std::pair<int, float>> шары;
    std::vector<Группа> группы;
    std::vector<std::uint32_t> взорвать;
  };
  const std::vector<Случай> случаи = {
      {"the rear ball",
       {{0, 150.0f}, {1, 140.616f}, {2, 131.232f}, {3, 122.5f}},
       {{0, 2, shariki::ГРУППА_РАЗДВИГАЕТ, false, true}, {3, 3, shariki::ГРУППА_ДВИЖЕНИЕ, true, false}},
       {2}},
      {"the ball between, then the rear ball",
       {{0, 150.0f}, {1, 140.616f}, {2, 131.232f}, {4, 126.9f}, {3, 122.5f}},
       {{0, 2, shariki::ГРУППА_РАЗДВИГАЕТ, false, true},
        {3, 3, shariki::ГРУППА_РАЗДВИГАЕТ, true, true},
        {4, 4, shariki::ГРУППА_ДВИЖЕНИЕ, true, false}},
       {2, 3}},
  };
  for (const auto& с : случаи) {
    SCOPED_TRACE(с.что);
    путь = ломаный_путь({10.0f, 200.0f, 200.0f, 200.0f, 200.0f, 10.0f});
    ЖивыеШары ц(путь);
    ц.состояние_хвоста = shariki::ГРУППА_ДВИЖЕНИЕ;
    собрать(ц, с.шары, с.группы);
    ц.удалить_шары(с.взорвать);
    EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 1, shariki::ГРУППА_СТОП}, {2, 2, shariki::ГРУППА_ДВИЖЕНИЕ}}));
    obshchee::ПерехватЖурнала журнал(УровниЖурнала::Ошибка);
    for (int кадр = 0; кадр < 100; ++кадр) ц.шаг(0.02f);
    EXPECT_EQ(цвета(ц), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 2, shariki::ГРУППА_ДВИЖЕНИЕ}}));
    // The tail closes the gap of 18.116 to the contact distance at 5 units/s, then drives the joined chain.
    EXPECT_NEAR(коорд(*путь, *ц.шары[0]), 150.0f + 5.0f * (2.0f - (18.116f - 9.384f) / 5.0f), 1e-2);
    EXPECT_TRUE(журнал.ошибки().empty());
  }
}

TEST_F(Цепь, УдалениеЗаПределами) {
  ЖивыеШары ц(путь);
  собрать(ц, {{0, 600}, {1, 590.666f}}, {{0, 1, 9}});
  for (std::int64_t k : {std::int64_t{2}, std::int64_t{-3}, std::int64_t{1} << 40}) {
    try {
      ц.удалить_шар(k);
      ADD_FAILURE() << k;
    } catch (const std::out_of_range& о) {
      EXPECT_STREQ(о.what(), "Выход за пределы массива ЖивыеШары");
    }
  }
  EXPECT_EQ(ц.шары.size(), 2u);
}

TEST_F(Цепь, ОтметкиУдаляютсяСВерхнегоНомера) {
  ЖивыеШары ц(путь);
  std::vector<std::pair<int, float>> описание;
  for (int k = 0; k < 9; ++k) описание.push_back({k % 6, 600.0f - 9.334f * k});
  собрать(ц, описание, {{0, 8, 9}});
  const auto удалённые = ц.удалить_шары({7, 3, 7, 5});
  ASSERT_EQ(удалённые.size(), 3u);
  EXPECT_EQ(удалённые[0].цвет, 1u);
  EXPECT_FLOAT_EQ(удалённые[0].позиция.x, 600.0f - 9.334f * 7);
  EXPECT_EQ(удалённые[1].цвет, 5u);
  EXPECT_EQ(удалённые[2].цвет, 3u);
  EXPECT_EQ(цвета(ц), (std::vector<int>{0, 1, 2, 4, 0, 2}));
  EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 2, 9}, {3, 3, 9}, {4, 4, 9}, {5, 5, 9}}));
  EXPECT_TRUE(ц.отмеченные.empty());
  EXPECT_EQ(std::distance(shariki::мёртвые_шары_на_пути.begin(), shariki::мёртвые_шары_на_пути.end()), 3);
}

TEST_F(Цепь, ПоследнийШарЦветаУходитИзИмеющихся) {
  ЖивыеШары ц(путь);
  собрать(ц, {{0, 600}, {2, 590.666f}, {4, 581.332f}}, {{0, 2, 9}});
  EXPECT_EQ(shariki::имеющиеся_цвета, (std::vector<std::uint32_t>{0, 2, 4}));
  ц.удалить_шар(1);
  EXPECT_EQ(shariki::имеющиеся_цвета, (std::vector<std::uint32_t>{0, 4}));
}

// ---------------------------------------------------------------------------------------------------------------
// Bonus balls.

TEST_F(Цепь, БонусЗапускаетсяТолькоСчётом) {
  // Scoring starts the effect at the ball's place; every other way out starts nothing. Each way takes the ball off
  // the registry and pools it; the kind-4 flag is freed whenever the effect does not start.
  enum class Как { счёт, взрыв, все, голова, хвост, очистка };
  for (Как как : {Как::счёт, Как::взрыв, Как::все, Как::голова, Как::хвост, Как::очистка}) {
    for (std::uint32_t вид : {3u, 4u}) {
      shariki::сбросить();
      sharik::сбросить();
      sharik::построить_материалы();
      igrovaja_statistika::освободить();
      ЖивыеШары ц(путь);
      const float x = как == Как::голова ? 1992.0f : как == Как::хвост ? 15.0f : 600.0f;
      собрать(ц, {{2, x + 18.668f}, {2, x + 9.334f}, {2, x}, {3, x - 9.334f}},
              как == Как::хвост ? std::vector<Группа>{{0, 3, 9}} : std::vector<Группа>{{0, 1, 2}, {2, 3, 9}});
      auto д = сделать_бонусом(ц, как == Как::голова ? 0 : как == Как::хвост ? 3 : 1, вид);
      const ozo::Вектор3 где = д->шарик->получить_позицию();
      switch (как) {
        case Как::счёт:
          ц.обработать_касание(0);
          ц.удалить_отмеченные();
          break;
        case Как::взрыв:
          ц.удалить_шары({1});
          break;
        case Как::все:
          ц.удалить_все();
          break;
        case Как::голова:
          ц.шаг(0.0f);
          break;
        case Как::хвост:
          ц.шаг(0.0f);
          break;
        case Как::очистка:
          ц.очистить();
          break;
      }
      const bool запущен = как == Как::счёт;
      EXPECT_EQ(shariki::действия_бонусов[вид].активно, запущен) << static_cast<int>(как) << " " << вид;
      if (запущен) {
        EXPECT_EQ(shariki::действия_бонусов[вид].место, где);
        EXPECT_EQ(shariki::действия_бонусов[вид].прошло, 0.0f);
      }
      EXPECT_EQ(sharik::занятые_виды[4], запущен && вид == 4) << static_cast<int>(как) << " " << вид;
      if (как != Как::очистка) {
        EXPECT_TRUE(shariki::действующие_шары.empty()) << static_cast<int>(как);
      }
      ASSERT_FALSE(shariki::мёртвые_действующие_шары.empty());
      EXPECT_EQ(shariki::мёртвые_действующие_шары.front(), д);
      EXPECT_FALSE(д->является_живым());
    }
  }
}

TEST_F(Цепь, ВтораяПаузаПерезапускает) {
  ЖивыеШары ц(путь);
  собрать(ц, {{1, 600}, {1, 590.666f}, {1, 581.332f}, {1, 500}, {1, 490.666f}, {1, 481.332f}}, {{0, 2, 9}, {3, 5, 9}});
  сделать_бонусом(ц, 0, 0);
  сделать_бонусом(ц, 3, 0);
  ц.удалить_шар(0);
  shariki::действия_бонусов[0].прошло = 3.0f;
  ц.удалить_шар(2);
  EXPECT_TRUE(shariki::действия_бонусов[0].активно);
  EXPECT_EQ(shariki::действия_бонусов[0].прошло, 0.0f);
  EXPECT_FLOAT_EQ(shariki::действия_бонусов[0].место.x, 500.0f);
}

TEST_F(Цепь, ПревращениеВБонус) {
  ЖивыеШары пустая(путь);
  пустая.превратить_в_действующий(0, 1000.0f);
  EXPECT_TRUE(shariki::действующие_шары.empty());

  ЖивыеШары ц(путь);
  собрать(ц, {{1, 600}, {4, 590.666f}}, {{0, 0, 9}, {1, 1, 5}});
  for (int к = 0; к < 1000; ++к) ц.превратить_в_действующий(0, 0.0f);
  EXPECT_TRUE(shariki::действующие_шары.empty()) << "dt = 0 never converts";
  // Nor does a bonus ball that would live no time (it would turn back in the next frame).
  auto& жизнь_бонуса = настройки.вещественные.at("время_жизни_действующего_шарика");
  const double по_умолчанию = жизнь_бонуса;
  for (double жизнь : {0.0, -1.0}) {
    жизнь_бонуса = жизнь;
    nastroiki::взять_значения_кадра();
    for (int к = 0; к < 100; ++к) ц.превратить_в_действующий(0, 1000.0f);
    EXPECT_TRUE(shariki::действующие_шары.empty()) << жизнь;
    EXPECT_FALSE(ц.шары[0]->действующий || ц.шары[1]->действующий) << жизнь;
  }
  жизнь_бонуса = по_умолчанию;
  nastroiki::взять_значения_кадра();

  ц.шары[1]->уровень_объединения = 2;
  const auto простой = ц.шары[1];
  const auto счёт = shariki::шаров_каждого_цвета;
  const auto имеющиеся = shariki::имеющиеся_цвета;
  // A huge frame makes the chance 1; the fixed seed picks ball 0 or 1 until ball 1 has turned.
  for (int к = 0; к < 100 && !ц.шары[1]->действующий; ++к) {
    if (ц.шары[0]->действующий) {
      shariki::действующие_шары.clear();
      ц.шары[0] = шар(путь, 1, 600);
    }
    ц.превратить_в_действующий(7, 1000.0f);
  }
  ASSERT_TRUE(ц.шары[1]->действующий);
  auto д = std::static_pointer_cast<ДействующийШарНаПути>(ц.шары[1]);
  EXPECT_EQ(д->шарик->получить_цвет(), 4);
  EXPECT_EQ(д->уровень_объединения, 2u);
  EXPECT_EQ(д->сегмент, простой->сегмент);
  EXPECT_EQ(д->смещение, простой->смещение);
  EXPECT_EQ(д->номер_пути, 7u);
  EXPECT_NE(д->номер, простой->номер);
  ASSERT_EQ(shariki::действующие_шары.count({7, д->номер}), 1u);
  EXPECT_EQ(shariki::действующие_шары.at({7, д->номер}), д);
  EXPECT_FALSE(простой->является_живым());
  EXPECT_EQ(shariki::мёртвые_шары_на_пути.front(), простой);
  EXPECT_EQ(shariki::шаров_каждого_цвета, счёт);
  EXPECT_EQ(shariki::имеющиеся_цвета, имеющиеся);
  EXPECT_EQ(группы(ц), (std::vector<Группа>{{0, 0, 9}, {1, 1, 5}}));
  EXPECT_EQ(ц.найти_по_номеру(д->номер), 1);
  EXPECT_EQ(ц.найти_по_номеру(д->номер + 1000), -1);
}

TEST_F(Цепь, ВыбранныйБонусПропускаетКадр) {
  ЖивыеШары ц(путь);
  собрать(ц, {{1, 600}}, {{0, 0, 9}});
  auto д = сделать_бонусом(ц, 0, 2);
  for (int к = 0; к < 20; ++к) ц.превратить_в_действующий(0, 1000.0f);
  EXPECT_EQ(ц.шары[0], д);
  EXPECT_EQ(shariki::действующие_шары.size(), 1u);
  EXPECT_TRUE(shariki::мёртвые_шары_на_пути.empty());
}

TEST_F(Цепь, БонусИзПулаСохраняетНомер) {
  ЖивыеШары ц(путь);
  собрать(ц, {{1, 600}, {2, 500}}, {{0, 0, 9}, {1, 1, 5}});
  auto старый = сделать_бонусом(ц, 1, 2);
  const std::uint32_t номер = старый->номер;
  ц.удалить_шары({1});
  ASSERT_EQ(shariki::мёртвые_действующие_шары.front(), старый);
  ц.превратить_в_действующий(0, 1000.0f);
  ASSERT_TRUE(ц.шары[0]->действующий);
  EXPECT_EQ(ц.шары[0], старый);
  EXPECT_EQ(ц.шары[0]->номер, номер);
  EXPECT_EQ(shariki::действующие_шары.count({0, номер}), 1u);
  EXPECT_EQ(ц.шары[0]->шарик->получить_цвет(), 1);
}

TEST_F(Цепь, ЧастотаПревращенияСФиксированнымЗерном) {
  // Ten balls and a frame of 6.4935 s: the chance is 6.4935 x 0.07 x 1.1 = 0.5 per call.
  sharik::засеять(20261214u);
  ЖивыеШары ц(путь);
  std::vector<std::pair<int, float>> описание;
  for (int k = 0; k < 10; ++k) описание.push_back({k % 6, 600.0f - 9.334f * k});
  собрать(ц, описание, {{0, 9, 9}});
  int превращений = 0;
  const int попыток = 4000;
  for (int к = 0; к < попыток; ++к) {
    ц.превратить_в_действующий(0, 6.4935f);
    for (std::size_t k = 0; k < ц.шары.size(); ++k) {
      if (!ц.шары[k]->действующий) continue;
      ++превращений;
      // Back to a plain ball, so that every call can convert.
      auto д = std::static_pointer_cast<ДействующийШарНаПути>(ц.шары[k]);
      sharik::освободить_вид(д->вид);
      shariki::действующие_шары.clear();
      ц.шары[k] = шар(путь, k % 6, 600.0f - 9.334f * k);
    }
  }
  EXPECT_NEAR(static_cast<double>(превращений) / попыток, 0.5, 0.03);
}

TEST_F(Цепь, ПопаданиеПоСоседям) {
  ЖивыеШары ц(путь);
  EXPECT_FALSE(ц.проверить_попадание(*шар(путь, 0, 600)));
  собрать(ц, {{0, 600}, {1, 590.666f}, {2, 500}}, {{0, 1, 9}, {2, 2, 5}});
  EXPECT_TRUE(ц.проверить_попадание(*шар(путь, 3, 595.0f)));
  EXPECT_TRUE(ц.проверить_попадание(*шар(путь, 3, 505.0f)));
  EXPECT_FALSE(ц.проверить_попадание(*шар(путь, 3, 550.0f)));
  EXPECT_FALSE(ц.проверить_попадание(*шар(путь, 3, 700.0f)));
  EXPECT_TRUE(ц.проверить_попадание(*шар(путь, 3, 491.0f)));
}

TEST_F(Цепь, ОчисткаОтдаётШарыВПулы) {
  obshchee::ПерехватЖурнала журнал;
  ЖивыеШары ц(путь);
  ц.новые_шары = {1, 2};
  собрать(ц, {{1, 600}, {2, 590.666f}, {3, 500}}, {{0, 1, 9}, {2, 2, 5}});
  сделать_бонусом(ц, 1, 0);
  const auto счёт = shariki::шаров_каждого_цвета;
  ц.очистить();
  EXPECT_TRUE(журнал.есть("шарики", "Очистка ЖивыеШары"));
  EXPECT_TRUE(ц.шары.empty());
  EXPECT_TRUE(ц.группы.empty());
  EXPECT_TRUE(ц.новые_шары.empty());
  EXPECT_EQ(ц.путь, nullptr);
  EXPECT_FALSE(ц.есть_шары());
  EXPECT_EQ(std::distance(shariki::мёртвые_шары_на_пути.begin(), shariki::мёртвые_шары_на_пути.end()), 2);
  EXPECT_EQ(std::distance(shariki::мёртвые_действующие_шары.begin(), shariki::мёртвые_действующие_шары.end()), 1);
  EXPECT_EQ(shariki::шаров_каждого_цвета, счёт) << "the next level's paths reset the counts";
  EXPECT_EQ(shariki::действующие_шары.size(), 1u) << "and empty the registry";
}

// ---------------------------------------------------------------------------------------------------------------
// Soak: one chain, random frames, insertions, removals and bonus effects; the invariants after every frame.

std::string нарушение(const ЖивыеШары& ц, const std::vector<std::uint32_t>& лишние_цвета,
                      const std::set<const ШарНаПути*>& прижатые) {
  const put::Путь& п = *ц.путь;
  const std::size_t n = ц.шары.size();
  if (n == 0) return ц.группы.empty() ? "" : "groups without balls";
  if (ц.группы.empty()) return "balls without groups";
  if (ц.группы.front().начало != 0) return "the first group does not start at 0";
  if (ц.группы.back().конец != n - 1) return "the last group does not end at the last ball";
  if (ц.группы.front().в_начале) return "the first group overlaps nothing ahead";
  if (ц.группы.back().в_конце) return "the last group overlaps nothing behind";
  for (std::size_t i = 0; i < ц.группы.size(); ++i) {
    const auto& г = ц.группы[i];
    if (г.начало > г.конец) return "group " + std::to_string(i) + " is empty";
    // The push lasts while the overlap behind it does: a group pushed with nothing behind to end its push would
    // drive the chain ahead of it off the path.
    if (г.состояние == shariki::ГРУППА_РАЗДВИГАЕТ && !г.в_конце)
      return "group " + std::to_string(i) + " is pushed but overlaps nothing behind";
    if (i + 1 < ц.группы.size()) {
      if (ц.группы[i + 1].начало != г.конец + 1) return "gap or overlap after group " + std::to_string(i);
      if (г.в_конце != ц.группы[i + 1].в_начале) return "pair flags differ after group " + std::to_string(i);
    }
  }
  for (std::size_t k = 0; k < n; ++k) {
    const auto& ш = *ц.шары[k];
    if (ш.сегмент >= п.получить_количество_сегментов()) return "ball " + std::to_string(k) + " past the last segment";
    if (!(ш.смещение >= 0.0f) || !(ш.смещение <= п.длина_сегмента(ш.сегмент) + 1e-3f))
      return "ball " + std::to_string(k) + " off its segment";
    if (ш.сдвиг != 0.0f) return "a shift left pending";
    if (k + 1 < n && п.расстояние(ц.шары[k + 1]->сегмент, ц.шары[k + 1]->смещение, ш.сегмент, ш.смещение) < -1e-3f)
      return "balls " + std::to_string(k) + " and " + std::to_string(k + 1) + " out of order";
  }
  if (std::string с = сблизившиеся_соседи(ц, прижатые); !с.empty()) return с;
  std::array<std::int32_t, 6> счёт{};
  for (const auto& ш : ц.шары) ++счёт[static_cast<std::size_t>(ш->шарик->получить_цвет())];
  for (std::uint32_t c : ц.новые_шары) ++счёт[c];
  for (std::uint32_t c : лишние_цвета) ++счёт[c];
  if (счёт != shariki::шаров_каждого_цвета) return "colour counts differ from balls plus queue";
  return "";
}

TEST_F(Цепь, ДесятьТысячКадров) {
  // Per seed: a new path and chain, then ten thousand random frames. Fired balls land next to balls, overlapping
  // them, and in gaps, touching nothing (they stand); balls are blasted away; the pause switches on and off
  // often, so driving tails stop and start behind standing or pushed groups; "назад" runs now and then.
  настройки.целые.at("количество_шаров_на_пути") = 80;
  настройки.целые.at("паника") = 1;
  nastroiki::взять_значения_кадра();
  for (const auto& [зерно, зерно_шариков] : {std::pair{12345u, 4242u}, std::pair{7u, 77u}, std::pair{2024u, 11u},
                                             std::pair{31337u, 5u}, std::pair{99u, 123u}, std::pair{4u, 44u}}) {
    SCOPED_TRACE(зерно);
    // A short lead-in and a short last segment, so that fast groups and long frames reach both ends.
    std::vector<float> длины{4.0f};
    std::mt19937 г(зерно);
    for (int k = 0; k < 14; ++k) длины.push_back(std::uniform_real_distribution<float>(15.0f, 80.0f)(г));
    длины.push_back(3.0f);
    путь = прямой_путь(длины);
    sharik::засеять(зерно_шариков);
    shariki::сбросить();
    ЖивыеШары ц(путь);
    const std::uint32_t сегментов = путь->получить_количество_сегментов();
    auto U = [&](float а, float б) { return std::uniform_real_distribution<float>(а, б)(г); };
    auto вставить = [&](float x) {
      const auto [сег, см] = место(*путь, x);
      if (сег == 0 || сег + 1 >= сегментов || см < 0.0f) return false;
      ц.вставить_шар(шар(путь, std::uniform_int_distribution<int>(0, 5)(г), x));
      return true;
    };
    // Balls held at an end of the path: a walk stops there, so balls carried past an end in one long frame pile
    // up on it, and leave the path one per end and frame (the field's steps are too short for that).
    std::set<const ШарНаПути*> прижатые;
    const std::uint32_t последний = сегментов - 1;
    auto отметить_прижатые = [&] {
      std::set<const ШарНаПути*> ещё;
      for (const auto& ш : ц.шары)
        if (прижатые.contains(ш.get()) || (ш->сегмент == 0 && ш->смещение == 0.0f) ||
            (ш->сегмент == последний && ш->смещение == путь->длина_сегмента(последний)))
          ещё.insert(ш.get());
      прижатые = std::move(ещё);
    };
    std::size_t удалено = 0, вставлено = 0, стоящих = 0;
    // The chain before the frame, written out only when the frame breaks an invariant (writing it every frame
    // would take most of the test's time).
    std::vector<ГруппаШаров> группы_до;
    std::vector<std::tuple<std::uint32_t, float, int>> шары_до;
    auto было = [&] {
      std::string итог;
      for (const auto& г : группы_до) итог += г.toString() + " ";
      итог += "\n";
      for (const auto& [сег, см, цвет] : шары_до)
        итог += my_utils::сформатировать("(%u, %f, %d) ", сег, static_cast<double>(см), цвет);
      return итог;
    };
    for (int кадр = 0; кадр < 10000; ++кадр) {
      группы_до = ц.группы;
      шары_до.clear();
      for (const auto& ш : ц.шары) шары_до.emplace_back(ш->сегмент, ш->смещение, ш->шарик->получить_цвет());
      const float dt = U(0.0f, 0.2f);
      ц.выпустить_шар();
      if (!ц.шары.empty() && U(0, 1) < 0.2f) {
        // A fired ball lands next to a random ball, as the hit test would place it.
        const auto& сосед = *ц.шары[std::uniform_int_distribution<std::size_t>(0, ц.шары.size() - 1)(г)];
        вставлено += вставить(коорд(*путь, сосед) + U(-12.0f, 12.0f));
      }
      if (U(0, 1) < 0.1f) {
        // One lands in a gap between two balls, touching neither: it stands there.
        const float поля = 9.5f;
        std::vector<std::pair<float, float>> зазоры;
        for (std::size_t k = 0; k + 1 < ц.шары.size(); ++k) {
          const float перед = коорд(*путь, *ц.шары[k]), зад = коорд(*путь, *ц.шары[k + 1]);
          if (перед - зад > 2.0f * поля) зазоры.emplace_back(зад + поля, перед - поля);
        }
        if (!зазоры.empty()) {
          const auto [от, до] = зазоры[std::uniform_int_distribution<std::size_t>(0, зазоры.size() - 1)(г)];
          if (вставить(U(от, до))) ++стоящих;
        }
      }
      if (!ц.шары.empty() && U(0, 1) < 0.05f) {
        std::vector<std::uint32_t> индексы;
        for (int q = std::uniform_int_distribution<int>(1, 4)(г); q > 0; --q)
          индексы.push_back(
              std::uniform_int_distribution<std::uint32_t>(0, static_cast<std::uint32_t>(ц.шары.size() - 1))(г));
        удалено += ц.удалить_шары(индексы).size();
      }
      // The bonus effects the paths would run: the pause switched on and off at random, "назад" started at
      // random and ended after a few seconds.
      auto& пауза = shariki::действия_бонусов[shariki::БОНУС_ПАУЗА];
      if (U(0, 1) < 0.05f) пауза.активно = !пауза.активно;
      auto& назад = shariki::действия_бонусов[shariki::БОНУС_НАЗАД];
      if (!назад.активно && U(0, 1) < 0.005f) назад = {true, 0.0f, {}};
      if (назад.активно && (назад.прошло += dt) > 5.0f) назад.активно = false;
      const auto до_превращения = ц.шары;
      ц.превратить_в_действующий(0, dt);
      for (std::size_t k = 0; k < ц.шары.size(); ++k)
        if (ц.шары[k] != до_превращения[k] && прижатые.contains(до_превращения[k].get()))
          прижатые.insert(ц.шары[k].get());
      const auto у = ц.шаг(dt);
      удалено += у.size();
      if (ц.новые_шары.empty() && ц.шары.size() < 10) {
        for (int q = 0; q < 40; ++q) {
          const auto c = std::uniform_int_distribution<std::uint32_t>(0, 5)(г);
          ц.новые_шары.push_back(c);
          ++shariki::шаров_каждого_цвета[c];
        }
      }
      отметить_прижатые();
      const std::string н = нарушение(ц, {}, прижатые);
      ASSERT_EQ(н, "") << "frame " << кадр << " dt " << dt << "\nbefore:\n"
                       << было() << "\nafter:\n"
                       << ц.группы_строкой() << "\n"
                       << ц.шары_строкой();
    }
    EXPECT_GT(вставлено, 1000u);
    EXPECT_GT(стоящих, 100u);
    EXPECT_GT(удалено, 500u);
  }
}

}  // namespace
