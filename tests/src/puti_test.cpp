// The paths of a level: the cannonball against the chains, the ball factory, bonus ageing, the five bonus effects,
// blasts and the aeroplane. Chains are filled by hand with balls at known places, so each test sees exactly the
// balls it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/cifry.h"
#include "src/igra.h"
#include "src/igrovaja_statistika.h"
#include "src/jadro.h"
#include "src/nastroiki.h"
#include "src/pole.h"
#include "src/put.h"
#include "src/samolet.h"
#include "src/sharik.h"
#include "src/shariki.h"
#include "tests/obshchee/pomoshniki.h"

namespace {

using jadro::ФазаЯдра;
using ozo::Вектор3;
using put::Пути;
using put::Разрыв;
using sharik::ДействующийШарНаПути;

constexpr float ВЫСОТА = 4.667f;

// Along x at depth z (world z = z), from x = -120 to 120 with vertices 20 apart: segment s runs from
// x = -120 + 20 s; segment 0 is the lead-in, segment 11 the exit.
std::vector<Вектор3> прямая(float z) {
  std::vector<Вектор3> в;
  for (int i = 0; i <= 12; ++i) в.push_back({-120.0f + 20.0f * static_cast<float>(i), ВЫСОТА, z});
  return в;
}

struct ПутиТест : ::testing::Test {
  ПутиТест() {
    igra::сбросить_игру();
    sharik::построить_материалы();
    nastroiki::настройки.целые.at("количество_шаров_на_пути") = 3;
  }
  ~ПутиТест() override { igra::сбросить_игру(); }

  std::unique_ptr<Пути> уровень(const std::vector<std::vector<Вектор3>>& вершины,
                                std::vector<std::vector<Разрыв>> разрывы = {}) {
    разрывы.resize(вершины.size());
    return std::make_unique<Пути>(вершины, разрывы, папка.файл("нет_траектории.csv"));
  }

  // The chain of path i holds only balls of colour 0 at these x (head first: largest x first), one stopped group;
  // the queue is emptied.
  static void заполнить(Пути& п, std::size_t i, std::vector<float> иксы) {
    auto& цепь = *п.живые_шары[i];
    цепь.шары.clear();
    std::sort(иксы.begin(), иксы.end(), std::greater<>());
    for (float x : иксы) {
      const float от_начала = x + 120.0f;
      const auto сегмент = static_cast<std::uint32_t>(от_начала / 20.0f);
      цепь.шары.push_back(п.создать_шар(i, 0, сегмент, от_начала - 20.0f * static_cast<float>(сегмент), 0));
    }
    цепь.группы.clear();
    if (!цепь.шары.empty())
      цепь.группы.emplace_back(0, static_cast<std::uint32_t>(цепь.шары.size() - 1), shariki::ГРУППА_СТОП);
    цепь.новые_шары.clear();
  }

  // Balls 9.434 apart from x = от to до.
  static std::vector<float> ряд(float от, float до) {
    std::vector<float> иксы;
    for (float x = от; x <= до; x += 9.434f) иксы.push_back(x);
    return иксы;
  }

  // A bonus ball of this kind in place of ball k of path i's chain, registered as the chains do.
  static std::shared_ptr<ДействующийШарНаПути> сделать_бонус(Пути& п, std::size_t i, std::size_t k, std::uint32_t вид) {
    auto& цепь = *п.живые_шары[i];
    auto б = std::make_shared<ДействующийШарНаПути>(*цепь.шары[k]);
    б->вид = вид;
    б->номер_пути = static_cast<std::uint32_t>(i);
    цепь.шары[k] = б;
    shariki::действующие_шары[{static_cast<std::uint32_t>(i), б->номер}] = б;
    return б;
  }

  static std::int32_t очки() { return igrovaja_statistika::получить_статистику().получить_очки(); }

  // Fires straight ahead from the cannon and steps the cannonball as the field does; the path hit, or -1.
  static bool выстрел_попал(Пути& п, int цвет) {
    jadro::Ядро ядро({0, {0, 0, 0}, 0, 0});
    ядро.выстрелить({цвет, {0, 10, 0}, 0, 0});
    for (int i = 0; i < 200; ++i) {
      const auto с = ядро.шаг(0.005f);
      if (с.фаза == ФазаЯдра::НетЯдра) return false;
      if (с.фаза == ФазаЯдра::НаЗемле && п.проверить_попадание_ядра(с)) return true;
    }
    return false;
  }

  obshchee::ПерехватЖурнала журнал;
  obshchee::ВременнаяПапка папка{"пути"};
};

TEST_F(ПутиТест, ВыстрелВставляетсяВЦепьНаЛинииОгня) {
  auto п = уровень({прямая(-60)});
  заполнить(*п, 0, ряд(-60, 60));
  const auto было = п->живые_шары[0]->количество();
  ASSERT_TRUE(выстрел_попал(*п, 5));
  auto& цепь = *п->живые_шары[0];
  ASSERT_EQ(цепь.количество(), было + 1);
  int новых = 0;
  for (const auto& ш : цепь.шары) {
    if (ш->шарик->получить_цвет() != 5) continue;
    ++новых;
    EXPECT_NEAR(ш->шарик->получить_позицию().x, 0.0f, 10.0f);
    EXPECT_NEAR(ш->шарик->получить_позицию().z, -60.0f, 1e-3f);
  }
  EXPECT_EQ(новых, 1);
}

// Balls on a hidden segment are passed over, however close; a later chain in the same line is hit instead.
TEST_F(ПутиТест, СкрытыйСегментПропускается) {
  auto п = уровень({прямая(-60), прямая(-90)}, {{{4, 8}}, {}});
  заполнить(*п, 0, ряд(-60, 60));
  заполнить(*п, 1, ряд(-60, 60));
  const auto было0 = п->живые_шары[0]->количество(), было1 = п->живые_шары[1]->количество();
  ASSERT_TRUE(выстрел_попал(*п, 3));
  EXPECT_EQ(п->живые_шары[0]->количество(), было0);
  EXPECT_EQ(п->живые_шары[1]->количество(), было1 + 1);
}

TEST_F(ПутиТест, ВыстрелМимоЦепей) {
  auto п = уровень({прямая(-60)});
  заполнить(*п, 0, ряд(40, 90));
  EXPECT_FALSE(выстрел_попал(*п, 1));
}

// Segment 0 and the last segment take no ball: a fired or expiring ball goes to the nearest place that does,
// whatever place a pooled ball had before.
TEST_F(ПутиТест, ШарНаЗапретномСегментеВстаётНаБлижайшийРазрешённый) {
  auto другой = уровень({прямая(-200)});
  auto п = уровень({прямая(-60)});
  struct Случай {
    const char* имя;
    std::uint32_t сегмент;
    float смещение;
    std::uint32_t ждём_сегмент;
    float ждём_смещение;
  };
  const Случай случаи[] = {
      {"подвод", 0, 7.0f, 1, 0.0f},
      {"выход", 11, 4.0f, 10, 20.0f},
      {"дальше_выхода", 40, 1.0f, 10, 20.0f},
      {"обычный", 4, 2.5f, 4, 2.5f},
  };
  for (bool из_пула : {false, true}) {
    for (const auto& с : случаи) {
      SCOPED_TRACE(std::string(с.имя) + (из_пула ? " из пула" : " новый"));
      if (из_пула) {
        auto старый = другой->создать_шар(0, 1, 5, 3.0f, 7);
        старый->убить();
        shariki::мёртвые_шары_на_пути.push_front(старый);
      }
      auto шар = п->создать_шар(0, 2, с.сегмент, с.смещение, 3);
      EXPECT_EQ(шар->сегмент, с.ждём_сегмент);
      EXPECT_FLOAT_EQ(шар->смещение, с.ждём_смещение);
      EXPECT_EQ(шар->уровень_объединения, 3u);
      EXPECT_EQ(шар->шарик->получить_цвет(), 2);
      EXPECT_EQ(шар->шарик->получить_позицию(), п->пути[0]->точка(с.ждём_сегмент, с.ждём_смещение));
    }
  }
}

TEST_F(ПутиТест, ЭффектыКончаютсяПоСвоимТаймерам) {
  struct Случай {
    const char* имя;
    std::uint32_t вид;
    const char* ключ;
    double длительность;
    float dt;
    int кадров_активен;  // frames after which it still runs; the next one ends it
  };
  const Случай случаи[] = {
      {"пауза", 0, "время_паузы", 5.0, 1.0f, 5},
      {"назад", 1, "время_назад", 5.0, 1.0f, 5},
      {"прицел", 2, "время_прицела", 20.0, 1.0f, 20},
      {"пауза_дробная", 0, "время_паузы", 0.25, 0.1f, 2},
  };
  for (const auto& с : случаи) {
    SCOPED_TRACE(с.имя);
    auto п = уровень({прямая(-60)});
    nastroiki::настройки.вещественные.at(с.ключ) = с.длительность;
    nastroiki::взять_значения_кадра();
    auto& д = shariki::действия_бонусов[с.вид];
    д.активно = true;
    д.прошло = 0.0f;
    for (int i = 0; i < с.кадров_активен; ++i) {
      const auto р = п->обновить_бонусы(с.dt);
      ASSERT_TRUE(д.активно) << "кадр " << i;
      EXPECT_EQ(р.прицел, с.вид == 2);
    }
    const auto р = п->обновить_бонусы(с.dt);
    EXPECT_FALSE(д.активно);
    EXPECT_FALSE(р.прицел);
  }
}

// The bomb bonus blasts once, in the first call after it started: 10 points a ball within the radius, the balls
// removed without starting their own effects.
TEST_F(ПутиТест, БомбаВзрываетСразуБезЭффектов) {
  auto п = уровень({прямая(-60)});
  const auto иксы = ряд(-100, 100);
  заполнить(*п, 0, иксы);
  auto& цепь = *п->живые_шары[0];
  // A "пауза" bonus ball near the blast's centre.
  std::size_t k_бонуса = 0;
  for (std::size_t k = 0; k < цепь.количество(); ++k)
    if (std::fabs(цепь.шары[k]->шарик->получить_позицию().x) < 5.0f) k_бонуса = k;
  сделать_бонус(*п, 0, k_бонуса, 0);
  std::size_t в_радиусе = 0;
  for (float x : иксы) в_радиусе += std::fabs(x) < 40.0f ? 1 : 0;

  auto& бомба = shariki::действия_бонусов[3];
  бомба.активно = true;
  бомба.место = {0, ВЫСОТА, -60};
  const auto было = цепь.количество();
  const auto р = п->обновить_бонусы(0.02f);
  EXPECT_FALSE(бомба.активно);
  EXPECT_EQ(р.взорванные.size(), в_радиусе);
  EXPECT_EQ(цепь.количество(), было - в_радиусе);
  EXPECT_EQ(очки(), static_cast<std::int32_t>(10 * в_радиусе));
  EXPECT_FALSE(shariki::действия_бонусов[0].активно);
  // Once only.
  п->обновить_бонусы(0.02f);
  EXPECT_EQ(очки(), static_cast<std::int32_t>(10 * в_радиусе));
}

TEST_F(ПутиТест, ВзрывСчитаетИПоказываетЧисло) {
  auto п = уровень({прямая(-60), прямая(-80)});
  заполнить(*п, 0, {-10, 0, 10, 50});
  заполнить(*п, 1, {0});
  shariki::имеющиеся_цвета = {4};
  // Nothing caught: no points, no number.
  EXPECT_TRUE(п->взорвать({0, ВЫСОТА, 60}, 30).empty());
  EXPECT_EQ(очки(), 0);
  EXPECT_TRUE(cifry::числа.empty());
  // Three balls of the first chain (the one 20 away stays out of a radius of exactly 20).
  const auto задетые = п->взорвать({0, ВЫСОТА, -60}, 20);
  ASSERT_EQ(задетые.size(), 3u);
  EXPECT_EQ(задетые[0].номер_пути, 0u);
  EXPECT_EQ(задетые[0].номер_шара, 1u);  // the index in the chain: 50 is the head
  EXPECT_EQ(очки(), 30);
  ASSERT_EQ(cifry::числа.size(), 1u);
  EXPECT_EQ(cifry::числа[0]->получить_текст(), "30");
  EXPECT_EQ(cifry::числа[0]->получить_цвет(), 4);
  // A ball in two blasts scores in both; with "паника" no number shows.
  nastroiki::настройки.целые.at("паника") = 1;
  nastroiki::взять_значения_кадра();
  EXPECT_EQ(п->взорвать({0, ВЫСОТА, -70}, 11).size(), 2u);
  EXPECT_EQ(очки(), 50);
  EXPECT_EQ(cifry::числа.size(), 1u);
  // Nothing was removed here.
  EXPECT_EQ(п->живые_шары[0]->количество(), 4u);
}

TEST_F(ПутиТест, ПолётКончаетсяИОсвобождаетВид4) {
  auto п = уровень({прямая(-60)});
  sharik::занятые_виды[4] = true;
  shariki::действия_бонусов[4].активно = true;
  п->обновить_бонусы(0.05f);
  ASSERT_TRUE(п->самолёт->является_живым());
  int кадров = 0;
  while (shariki::действия_бонусов[4].активно) {
    п->обновить_бонусы(0.05f);
    ASSERT_LT(++кадров, 1000);
  }
  // The built-in trajectory: about 8.5 s.
  EXPECT_NEAR(кадров * 0.05f, 8.5f, 0.2f);
  EXPECT_FALSE(sharik::занятые_виды[4]);
  EXPECT_FALSE(п->самолёт->является_живым());
}

// A flight cut short by the level's end releases kind 4, and a new level starts with every kind free.
TEST_F(ПутиТест, Вид4СвободенПослеПрерванногоПолётаИНаНовомУровне) {
  {
    auto п = уровень({прямая(-60)});
    sharik::занятые_виды[4] = true;
    shariki::действия_бонусов[4].активно = true;
    for (int i = 0; i < 10; ++i) п->обновить_бонусы(0.05f);
    ASSERT_TRUE(п->самолёт->является_живым());
    п->очистить();
    EXPECT_FALSE(sharik::занятые_виды[4]);
    EXPECT_FALSE(shariki::действия_бонусов[4].активно);
    EXPECT_FALSE(п->самолёт->является_живым());
    EXPECT_TRUE(п->самолёт->бомбы.empty());
  }
  sharik::занятые_виды[4] = true;
  auto п = уровень({прямая(-60)});
  EXPECT_FALSE(sharik::занятые_виды[4]);
  // Choosable again.
  bool четыре = false;
  for (int i = 0; i < 200 && !четыре; ++i) четыре = sharik::выбрать_вид() == 4;
  EXPECT_TRUE(четыре);
}

TEST_F(ПутиТест, КлавишаMПерезапускаетПолёт) {
  auto п = уровень({прямая(-60)});
  п->запустить_самолёт();
  EXPECT_TRUE(shariki::действия_бонусов[4].активно);
  EXPECT_TRUE(п->самолёт->является_живым());
  for (int i = 0; i < 100; ++i) п->обновить_бонусы(0.05f);
  ASSERT_EQ(п->самолёт->номер_цели, 2);
  п->запустить_самолёт();
  EXPECT_EQ(п->самолёт->номер_цели, 1);
  EXPECT_EQ(п->самолёт->позиция, п->самолёт->траектория[0]);
}

// Bombs dropped before the flight ended keep falling and blast the balls under them.
TEST_F(ПутиТест, БомбыПослеПолётаВзрываютШары) {
  auto п = уровень({прямая(-60)});
  заполнить(*п, 0, ряд(-20, 20));
  ASSERT_FALSE(shariki::действия_бонусов[4].активно);
  п->самолёт->бомбы.push_back(std::make_unique<samolet::АвиаБомба>(Вектор3{0, 30, -60}, Вектор3{0, 0, 0},
                                                                   ozo::quaternion::ЕДИНИЧНЫЙ));
  std::size_t взорвано = 0;
  for (int i = 0; i < 20; ++i) взорвано += п->обновить_бонусы(0.05f).взорванные.size();
  EXPECT_GT(взорвано, 0u);
  EXPECT_GT(очки(), 0);
  EXPECT_TRUE(п->самолёт->бомбы.empty());
  EXPECT_FALSE(samolet::мёртвые_авиабомбы.empty());
}

TEST_F(ПутиТест, ИстёкшийБонусСноваПростой) {
  auto п = уровень({прямая(-60)});
  заполнить(*п, 0, ряд(-40, 40));
  auto& цепь = *п->живые_шары[0];
  auto б = сделать_бонус(*п, 0, 2, 4);
  sharik::занятые_виды[4] = true;
  б->время_жизни = 0.5f;
  б->уровень_объединения = 2;
  const auto цвет = б->шарик->получить_цвет();
  const auto сегмент = б->сегмент;
  const float смещение = б->смещение;
  // Registered but no longer in its chain: still released.
  auto ушедший = std::make_shared<ДействующийШарНаПути>(*цепь.шары[0]);
  ушедший->время_жизни = 0.1f;
  ушедший->вид = 1;
  shariki::действующие_шары[{0, ушедший->номер}] = ушедший;

  п->обновить_действующие(0.6f);
  EXPECT_EQ(shariki::действующие_шары.count({0, б->номер}), 0u);
  EXPECT_EQ(shariki::действующие_шары.count({0, ушедший->номер}), 0u);
  EXPECT_FALSE(б->является_живым());
  EXPECT_FALSE(sharik::занятые_виды[4]);
  const auto& простой = цепь.шары[2];
  EXPECT_FALSE(простой->действующий);
  EXPECT_EQ(простой->шарик->получить_цвет(), цвет);
  EXPECT_EQ(простой->сегмент, сегмент);
  EXPECT_FLOAT_EQ(простой->смещение, смещение);
  EXPECT_EQ(простой->уровень_объединения, 2u);
  int в_пуле = 0;
  for (const auto& ш : shariki::мёртвые_действующие_шары) в_пуле += (ш == б || ш == ушедший) ? 1 : 0;
  EXPECT_EQ(в_пуле, 2);
}

TEST_F(ПутиТест, ПервыйПутьБезВершинНеИграется) {
  auto п = уровень({{{0, ВЫСОТА, 0}}, прямая(-60)});
  EXPECT_TRUE(п->пути.empty());
  EXPECT_TRUE(п->живые_шары.empty());
  EXPECT_TRUE(п->пусты());
  EXPECT_FALSE(п->выпустить_шары());
  EXPECT_FALSE(п->самолёт->является_живым());
}

TEST_F(ПутиТест, ПустыКогдаНетНиШаровНиОчереди) {
  auto п = уровень({прямая(-60), прямая(-90)});
  EXPECT_FALSE(п->пусты());  // three balls queued on each path
  EXPECT_TRUE(п->выпустить_шары());
  заполнить(*п, 0, {});
  EXPECT_FALSE(п->пусты());
  заполнить(*п, 1, {});
  EXPECT_TRUE(п->пусты());
}

// A small level file of two paths across the firing line, the first hidden where the shot lands, and a trajectory
// file with repeated points: the file's hidden stretch keeps the shot off the first chain, and the plane flies the
// file's three distinct points.
TEST_F(ПутиТест, УровеньИзФайла) {
  nastroiki::настройки.строки.at("данные") = std::string(КАТАЛОГ_ФИКСТУР) + "/vystrel/";
  const auto данные = pole::прочитать_поле(1);
  Пути п(данные.вершины, данные.разрывы, std::string(КАТАЛОГ_ФИКСТУР) + "/vystrel/путь_с_повтором.csv");
  ASSERT_EQ(п.живые_шары.size(), 2u);
  EXPECT_EQ(п.пути[0]->скрытые_сегменты(), (std::vector<std::uint32_t>{4, 5, 6, 7}));
  ASSERT_EQ(п.самолёт->траектория.size(), 3u);
  EXPECT_EQ(п.самолёт->траектория[0], (Вектор3{10, 0, 20}));
  заполнить(п, 0, ряд(-60, 60));
  заполнить(п, 1, ряд(-60, 60));
  ASSERT_TRUE(выстрел_попал(п, 2));
  EXPECT_EQ(п.живые_шары[0]->количество(), ряд(-60, 60).size());
  EXPECT_EQ(п.живые_шары[1]->количество(), ряд(-60, 60).size() + 1);
}

#ifdef КАТАЛОГ_ЗАПУСКА
// The largest generated level, played by its tick for a minute of game time with the aeroplane sent twice: the
// chains fill, move, blast and stay consistent.
TEST_F(ПутиТест, СгенерированныйУровеньИграется) {
  nastroiki::настройки.строки.at("данные") = std::string(КАТАЛОГ_ЗАПУСКА) + "/ресурсы/данные/";
  nastroiki::настройки.целые.at("количество_шаров_на_пути") = 60;
  const auto данные = pole::прочитать_поле(11);
  Пути п(данные.вершины, данные.разрывы, std::string(КАТАЛОГ_ЗАПУСКА) + "/" + samolet::ФАЙЛ_ТРАЕКТОРИИ);
  ASSERT_EQ(п.живые_шары.size(), 3u);
  EXPECT_EQ(п.самолёт->траектория.size(), 10u);
  std::size_t взорвано = 0;
  for (int кадр = 0; кадр < 3600; ++кадр) {
    if (кадр == 600 || кадр == 2400) п.запустить_самолёт();
    п.выпустить_шары();
    п.шаг(1.0f / 60);
    п.обновить_действующие(1.0f / 60);
    взорвано += п.обновить_бонусы(1.0f / 60).взорванные.size();
  }
  std::size_t шаров = 0;
  for (const auto& ц : п.живые_шары) {
    шаров += ц->количество();
    for (std::size_t k = 1; k < ц->количество(); ++k) EXPECT_GT(*ц->шары[k - 1], *ц->шары[k]);
  }
  EXPECT_GT(шаров, 0u);
  EXPECT_GT(взорвано, 0u);
  п.очистить();
  EXPECT_FALSE(п.самолёт->является_живым());
}
#endif

}  // namespace
