// Balls with no engine manager and no GL: the places, colours, rolling and touch test that the chain simulation
// relies on, the bonus kinds and the shared random generator.
#include "src/sharik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "my_utils/tekst.h"
#include "ozo/material.h"
#include "ozo/mesto.h"
#include "ozo/nastroyki_ozo.h"
#include "src/igra.h"
#include "src/nastroiki.h"
#include "src/put.h"
#include "tests/obshchee/pomoshniki.h"

namespace {

using my_utils::journal::УровниЖурнала;
using ozo::Вектор3;
using ozo::Кватернион;
using sharik::ДействующийШарик;
using sharik::Шарик;

constexpr const char* ЦВЕТ_НЕДОПУСТИМ = "Попытка построения шарика с недопустимым номером цвета %d";

struct ШарикТест : ::testing::Test {
  ШарикТест() {
    igra::сбросить_игру();
    sharik::построить_материалы();
  }
  ~ШарикТест() override { igra::сбросить_игру(); }
  obshchee::ПерехватЖурнала журнал;
};

// q1 = R·q0 for a turn R in the world frame: R = q1·q0*.
Кватернион поворот_в_мире(const Кватернион& до, const Кватернион& после) {
  Кватернион r = после;
  r.умножить(до.сопряжённый());
  return r;
}

// Equal as rotations: q and -q turn alike.
void ожидать_тот_же_поворот(const Кватернион& q, const Кватернион& ожидаемый, float допуск = 2e-5f) {
  const float знак = q.w * ожидаемый.w + q.x * ожидаемый.x + q.y * ожидаемый.y + q.z * ожидаемый.z < 0 ? -1.f : 1.f;
  EXPECT_NEAR(знак * q.w, ожидаемый.w, допуск) << q << " ~ " << ожидаемый;
  EXPECT_NEAR(знак * q.x, ожидаемый.x, допуск) << q << " ~ " << ожидаемый;
  EXPECT_NEAR(знак * q.y, ожидаемый.y, допуск) << q << " ~ " << ожидаемый;
  EXPECT_NEAR(знак * q.z, ожидаемый.z, допуск) << q << " ~ " << ожидаемый;
}

TEST_F(ШарикТест, БезМенеджераШарикСтроитсяБезОбъекта) {
  ASSERT_EQ(nastroiki::менеджер(), nullptr);
  Шарик ш(7, 2, {1.f, 2.f, 3.f});
  ASSERT_NE(ш.получить_место(), nullptr);
  EXPECT_EQ(ш.получить_место()->получить_имя(), "место_шарика_0007");
  EXPECT_EQ(ш.получить_место()->получить_позицию(), (Вектор3{1.f, 2.f, 3.f}));
  EXPECT_EQ(ш.получить_место()->получить_родителя(), nullptr);
  ASSERT_NE(ш.получить_место_вращения(), nullptr);
  EXPECT_EQ(ш.получить_место()->получить_место("место_вращения_шарика_0007"), ш.получить_место_вращения());
  EXPECT_EQ(ш.получить_объект(), nullptr);
  EXPECT_FALSE(ш.является_живым());
  EXPECT_EQ(ш.получить_цвет(), 2);
  EXPECT_EQ(ш.получить_позицию(), (Вектор3{1.f, 2.f, 3.f}));
  EXPECT_EQ(ш.toString(), "Шарик(0007)");
  EXPECT_TRUE(журнал.ошибки().empty());
}

TEST_F(ШарикТест, МатериалыБезТекстурКогдаДвижокНеЗапущен) {
  ASSERT_EQ(sharik::материалы_шариков.size(), 6u);
  ASSERT_EQ(sharik::материалы_прозрачных_шариков.size(), 6u);
  for (const auto* список : {&sharik::материалы_шариков, &sharik::материалы_прозрачных_шариков}) {
    const bool прозрачный = список == &sharik::материалы_прозрачных_шариков;
    for (const auto& м : *список) {
      ASSERT_NE(м, nullptr);
      EXPECT_EQ(м->получить_бликовый_цвет(), (ozo::Материал::Цвет{0.5f, 0.5f, 0.5f, 1.0f}));
      EXPECT_EQ(м->получить_окружающий_цвет(), (ozo::Материал::Цвет{0.1f, 0.1f, 0.1f, 1.0f}));
      EXPECT_EQ(м->получить_степень_блика(), 12.5f);
      EXPECT_EQ(м->прозрачен_ли(), прозрачный);
      EXPECT_EQ(м->получить_диффузную_текстуру(), nullptr);
    }
  }
  // Built again, the lists are replaced, not appended to.
  sharik::построить_материалы();
  EXPECT_EQ(sharik::материалы_шариков.size(), 6u);
  EXPECT_EQ(sharik::материалы_прозрачных_шариков.size(), 6u);
}

// The transparent list's length is the bound for both kinds of ball; a refused ball has nothing and every
// operation on it is harmless.
TEST_F(ШарикТест, ГраницыЦвета) {
  struct Случай {
    int цвет;
    bool построен;
  };
  for (const Случай с : {Случай{-1, false}, Случай{0, true}, Случай{5, true}, Случай{6, false}}) {
    SCOPED_TRACE(с.цвет);
    журнал.очистить();
    Шарик простой(1, с.цвет, {0.f, 0.f, 0.f});
    ДействующийШарик действующий(2, с.цвет, {0.f, 0.f, 0.f}, 0);
    const std::vector<std::string> ожидаемые =
        с.построен ? std::vector<std::string>{}
                   : std::vector<std::string>(2, my_utils::сформатировать(ЦВЕТ_НЕДОПУСТИМ, с.цвет));
    EXPECT_EQ(журнал.тексты("шарик"), ожидаемые);
    for (Шарик* ш : {&простой, static_cast<Шарик*>(&действующий)}) {
      EXPECT_EQ(ш->получить_место() != nullptr, с.построен);
      EXPECT_FALSE(ш->является_живым());
      ш->сдвинуть({1.f, 0.f, 0.f}, true);
      ш->установить_позицию({2.f, 0.f, 0.f});
      ш->установить_цвет(1);
      ш->убить();
      ш->обновить_значок(0.1f);
    }
    действующий.установить_вид(3);
  }

  // No materials built: nothing can be built.
  sharik::освободить_материалы();
  журнал.очистить();
  Шарик ш(3, 0, {0.f, 0.f, 0.f});
  EXPECT_EQ(ш.получить_место(), nullptr);
  EXPECT_EQ(журнал.тексты("шарик"), (std::vector<std::string>{my_utils::сформатировать(ЦВЕТ_НЕДОПУСТИМ, 0)}));
}

TEST_F(ШарикТест, ГраницыВидаДействующегоШарика) {
  struct Случай {
    int вид;
    bool построен;
  };
  for (const Случай с : {Случай{-1, false}, Случай{0, true}, Случай{4, true}, Случай{5, false}}) {
    SCOPED_TRACE(с.вид);
    журнал.очистить();
    ДействующийШарик ш(12, 1, {0.f, 0.f, 0.f}, с.вид);
    EXPECT_EQ(ш.получить_место() != nullptr, с.построен);
    EXPECT_EQ(ш.получить_место_объекта() != nullptr, с.построен);
    const std::vector<std::string> ожидаемые =
        с.построен ? std::vector<std::string>{}
                   : std::vector<std::string>{my_utils::сформатировать(
                         "Попытка построения действующего шарика с недопустимым номером объекта %d", с.вид)};
    EXPECT_EQ(журнал.тексты("шарик"), ожидаемые);
    if (с.построен) {
      EXPECT_EQ(ш.toString(), my_utils::сформатировать("ДействующийШарик(0012, %d)", с.вид));
      // Without the mesh and the icon there is nothing to draw.
      EXPECT_FALSE(ш.является_живым());
      EXPECT_EQ(ш.получить_объект(), nullptr);
      // The bonus ball does not start turned.
      EXPECT_EQ(ш.получить_место_вращения()->получить_ориентацию(), ozo::quaternion::ЕДИНИЧНЫЙ);
    }
  }
}

// A ball without the mesh "шарик" keeps its logical colour through every change and revival, so a chain's colour
// counts stay right with missing models.
TEST_F(ШарикТест, ШарикБезМешаХранитЦвет) {
  Шарик ш(4, 1, {0.f, 0.f, 0.f});
  ASSERT_EQ(ш.получить_объект(), nullptr);
  ш.установить_цвет(3);
  EXPECT_EQ(ш.получить_цвет(), 3);
  ш.убить();
  EXPECT_FALSE(ш.получить_место()->включено_ли());
  ш.оживить(5);
  EXPECT_EQ(ш.получить_цвет(), 5);
  EXPECT_FALSE(ш.является_живым());
  EXPECT_EQ(журнал.тексты("шарик"), (std::vector<std::string>{"Попытка возрождения шарика №0004 без объекта"}));

  ДействующийШарик д(5, 2, {0.f, 0.f, 0.f}, 1);
  д.установить_цвет(4);
  д.установить_вид(2);
  EXPECT_EQ(д.получить_цвет(), 4);
  EXPECT_EQ(д.получить_вид(), 2);
}

TEST_F(ШарикТест, КасаниеПоГоризонтали) {
  struct Случай {
    float расстояние;
    bool касается;
  };
  const Вектор3 центр{10.f, 0.f, -20.f};
  Шарик ш(1, 0, центр);
  for (const Случай с : {Случай{9.3339f, true}, Случай{9.3341f, false}, Случай{0.f, true}}) {
    for (const Вектор3 направление : {Вектор3{1.f, 0.f, 0.f}, Вектор3{0.f, 0.f, -1.f}, Вектор3{0.6f, 0.f, 0.8f}}) {
      for (const float высота : {0.f, 100.f, -50.f}) {
        const Вектор3 p = центр + направление * с.расстояние + Вектор3{0.f, высота, 0.f};
        EXPECT_EQ(ш.касается(p), с.касается) << с.расстояние << " " << направление << " " << высота;
      }
    }
  }
}

// Rolling by d turns the ball in the world by -|d×y|/r about d×y: the top moves the way the ball goes. The ball
// starts with a random turn, so a turn applied in the wrong frame shows.
TEST_F(ШарикТест, КачениеПоворачиваетВокругМировойОси) {
  constexpr float РАДИУС = 4.667f;
  const std::vector<Вектор3> сдвиги = {
      {1.f, 0.f, 0.f}, {0.f, 0.f, -2.f}, {3.f, 0.f, 4.f}, {4.667f * std::numbers::pi_v<float>, 0.f, 0.f},
      {1.f, 7.f, 1.f},  // the vertical part does not roll
  };
  for (const Вектор3& d : сдвиги) {
    SCOPED_TRACE(d.toString());
    Шарик ш(1, 0, {5.f, 4.667f, 5.f});
    const Кватернион до = ш.получить_место_вращения()->получить_ориентацию();
    ASSERT_GT(std::abs(до.x) + std::abs(до.y) + std::abs(до.z), 0.01f);
    ш.сдвинуть(d, true);
    const Кватернион после = ш.получить_место_вращения()->получить_ориентацию();

    const Вектор3 ось = d.векторное(ozo::vector::ОСЬ_Y);
    const float угол = -ось.длина() / РАДИУС;
    const Вектор3 n = ось.нормализованный();
    const float s = std::sin(угол / 2.f);
    ожидать_тот_же_поворот(поворот_в_мире(до, после), {std::cos(угол / 2.f), s * n.x, s * n.y, s * n.z});

    // The point on top, seen in the world, moves forward.
    const Вектор3 верх = поворот_в_мире(до, после).повернуть({0.f, РАДИУС, 0.f});
    const Вектор3 вперёд{d.x, 0.f, d.z};
    if (std::abs(угол) < 1.f) {
      EXPECT_GT(верх.скалярное(вперёд), 0.f);
    }

    EXPECT_EQ(ш.получить_позицию(), (Вектор3{5.f, 4.667f, 5.f} + d));
    EXPECT_EQ(ш.получить_место()->получить_позицию(), ш.получить_позицию());
  }
}

// The roll in its plainest form and in double: the world axis taken into the ball's frame, the turn multiplied
// on the right. The ball gets there another way in float (the turn about the world axis, multiplied on the left,
// from a series for the short moves of a frame), so every kind of move, one or thousands in a row, is held
// against this. (The plain form in float is no yardstick for long runs: turning the axis into the ball's frame
// every frame lets its direction wander by several hundredths in 6000 rush frames.)
struct КватернионД {
  double w, x, y, z;
};

КватернионД произведение(const КватернионД& a, const КватернионД& b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

КватернионД прокатить_прямо(const КватернионД& q, const Вектор3& d) {
  const double длина = std::hypot(static_cast<double>(d.z), static_cast<double>(d.x));
  if (длина == 0.0) return q;
  const double a = -длина / static_cast<double>(9.334f);
  // q⁻¹·axis·q: with the conjugate alone a q a little off unit length would lengthen the turn, frame after frame.
  const double n2 = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  const КватернионД обратный{q.w / n2, -q.x / n2, -q.y / n2, -q.z / n2};
  const КватернионД своя_ось = произведение(произведение(обратный, {0.0, -d.z / длина, 0.0, d.x / длина}), q);
  return произведение(q, {std::cos(a), std::sin(a) * своя_ось.x, std::sin(a) * своя_ось.y, std::sin(a) * своя_ось.z});
}

TEST_F(ШарикТест, КачениеСовпадаетСПрямойФормулой) {
  struct Случай {
    const char* что;
    std::vector<Вектор3> сдвиги;
    float допуск;
  };
  std::vector<Вектор3> по_кругу, туда_и_обратно;
  for (int i = 0; i < 6000; ++i) {
    // A frame at 5 units a second on a circle of radius 40, the heights going up and down a little.
    const float угол = static_cast<float>(i) * (5.f / 60.f / 40.f);
    по_кругу.push_back({-std::sin(угол) * (5.f / 60.f), 0.01f * std::sin(угол * 7.f), std::cos(угол) * (5.f / 60.f)});
    // The rush forth and back along a slanted line: the turns undo each other only in exact arithmetic.
    const float знак = (i / 50) % 2 == 0 ? 1.f : -1.f;
    туда_и_обратно.push_back(Вектор3{1.5f, 0.f, -2.f} * знак);
  }
  const std::vector<Случай> случаи = {
      {"a frame at the steady speed", {{0.07f, 0.f, -0.04f}}, 1e-6f},
      {"a frame of the rush, with a climb", {{2.5f, 0.3f, 0.1f}}, 1e-6f},
      {"a move of just under half a diameter", {{4.666f, 0.f, 0.f}}, 1e-6f},
      {"a move of just over half a diameter", {{0.f, 0.f, 4.668f}}, 1e-6f},
      {"a long frame", {{-20.f, 0.f, 13.f}}, 1e-6f},
      {"half a turn and more", {{4.667f * std::numbers::pi_v<float>, 0.f, -30.f}}, 1e-6f},
      {"a move far below a float's step at 1", {{1e-20f, 0.f, -3e-21f}}, 1e-6f},
      // Neither way brings the product back to unit length; rounding moves it by about 1e-4 in 6000 frames.
      {"6000 frames round a circle", по_кругу, 3e-4f},
      {"6000 rush frames forth and back", туда_и_обратно, 3e-4f},
  };
  for (const Случай& с : случаи) {
    SCOPED_TRACE(с.что);
    Шарик ш(1, 0, {0.f, 0.f, 0.f});
    const Кватернион до = ш.получить_место_вращения()->получить_ориентацию();
    КватернионД ждём{до.w, до.x, до.y, до.z};
    for (const Вектор3& d : с.сдвиги) {
      ш.сдвинуть(d, true);
      ждём = прокатить_прямо(ждём, d);
    }
    ожидать_тот_же_поворот(ш.получить_место_вращения()->получить_ориентацию(),
                           {static_cast<float>(ждём.w), static_cast<float>(ждём.x), static_cast<float>(ждём.y),
                            static_cast<float>(ждём.z)},
                           с.допуск);
  }
}

TEST_F(ШарикТест, БезКаченияИлиВертикальноОриентацияНеМеняется) {
  struct Случай {
    Вектор3 d;
    bool катить;
  };
  for (const Случай с : {Случай{{0.f, 5.f, 0.f}, true}, Случай{{3.f, 1.f, -4.f}, false}}) {
    SCOPED_TRACE(с.d.toString());
    Шарик ш(1, 0, {0.f, 0.f, 0.f});
    const Кватернион до = ш.получить_место_вращения()->получить_ориентацию();
    ш.сдвинуть(с.d, с.катить);
    EXPECT_EQ(ш.получить_место_вращения()->получить_ориентацию(), до);
    EXPECT_EQ(ш.получить_позицию(), с.d);
  }
}

TEST_F(ШарикТест, ЗначокВращаетсяСоСкоростьюДваРадианаВСекунду) {
  ДействующийШарик ш(1, 0, {0.f, 0.f, 0.f}, 2);
  ш.обновить_значок(0.25f);
  ш.обновить_значок(0.25f);
  ожидать_тот_же_поворот(ш.получить_место_объекта()->получить_ориентацию(), {std::cos(0.5f), 0.f, std::sin(0.5f), 0.f});
  // The ball itself does not turn with the icon.
  EXPECT_EQ(ш.получить_место_вращения()->получить_ориентацию(), ozo::quaternion::ЕДИНИЧНЫЙ);
}

TEST_F(ШарикТест, ЗерноЗакрепляетСлучайныйПоворот) {
  sharik::засеять(42);
  Шарик а(1, 0, {0.f, 0.f, 0.f});
  Шарик б(2, 0, {0.f, 0.f, 0.f});
  sharik::засеять(42);
  Шарик в(3, 0, {0.f, 0.f, 0.f});
  EXPECT_EQ(в.получить_место_вращения()->получить_ориентацию(), а.получить_место_вращения()->получить_ориентацию());
  EXPECT_NE(б.получить_место_вращения()->получить_ориентацию(), а.получить_место_вращения()->получить_ориентацию());
}

TEST_F(ШарикТест, СлучайныйПоворотЕдиничный) {
  for (int i = 0; i < 200; ++i) {
    const Кватернион q = sharik::случайный_поворот();
    EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.f, 1e-5f);
  }
}

// Choosing kind 4 takes it; while it is taken the other four come up evenly, and kind 4 never.
TEST_F(ШарикТест, ВыборВидаПриЗанятомЧетвёртом) {
  constexpr int РАЗ = 20000;
  std::vector<int> частоты(5, 0);
  // Nothing taken: each kind about 1/5 (kind 4 given back after each draw so that every draw has all five).
  for (int i = 0; i < РАЗ; ++i) {
    const auto вид = sharik::выбрать_вид();
    ASSERT_LT(вид, 5u);
    ++частоты[вид];
    EXPECT_EQ(sharik::занятые_виды[4], вид == 4);
    EXPECT_FALSE(sharik::занятые_виды[0] || sharik::занятые_виды[1] || sharik::занятые_виды[2] ||
                 sharik::занятые_виды[3]);
    sharik::освободить_вид(вид);
  }
  // 5 sigma of a binomial(20000, 1/5) is about 283.
  for (int вид = 0; вид < 5; ++вид) EXPECT_NEAR(частоты[вид], РАЗ / 5, 283) << вид;

  std::fill(частоты.begin(), частоты.end(), 0);
  sharik::занятые_виды[4] = true;
  for (int i = 0; i < РАЗ; ++i) ++частоты[sharik::выбрать_вид()];
  EXPECT_EQ(частоты[4], 0);
  // 5 sigma of a binomial(20000, 1/4) is about 306.
  for (int вид = 0; вид < 4; ++вид) EXPECT_NEAR(частоты[вид], РАЗ / 4, 306) << вид;
  EXPECT_TRUE(sharik::занятые_виды[4]);
  sharik::освободить_вид(4);
  EXPECT_FALSE(sharik::занятые_виды[4]);
}

// --- Balls on a path

using sharik::ДействующийШарНаПути;
using sharik::ШарНаПути;

// Lead-in from (0,0,-10) to vertex 1 at the origin, then 10 along x, 20 along z, 20 along x: segments 0..3.
put::Путь путь_для_проверок() {
  return put::Путь({{0.f, 0.f, -10.f}, {0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, {10.f, 0.f, 20.f}, {30.f, 0.f, 20.f}}, {});
}

TEST_F(ШарикТест, НовыйШарНаПутиВВершинеОдин) {
  const auto путь = путь_для_проверок();
  nastroiki::следующий_номер();
  ШарНаПути ш(путь);
  EXPECT_FALSE(ш.действующий);
  EXPECT_EQ(ш.номер, 1u);
  EXPECT_EQ(ш.шарик->получить_номер(), "0001");
  EXPECT_EQ(ш.сегмент, 1u);
  EXPECT_EQ(ш.смещение, 0.f);
  EXPECT_EQ(ш.сдвиг, 0.f);
  EXPECT_EQ(ш.уровень_объединения, 0u);
  EXPECT_EQ(ш.шарик->получить_цвет(), 0);
  EXPECT_EQ(ш.шарик->получить_позицию(), (Вектор3{0.f, 0.f, 0.f}));
  EXPECT_EQ(ш.toString(), "ШарНаПути(Шарик(0001), 1, 0.000000, 0.000000)");
  EXPECT_EQ(nastroiki::следующий_номер(), 2u);

  // A path of one segment (lead-in only) still gives its vertex 1, and takes no place.
  const put::Путь короткий({{0.f, 0.f, -10.f}, {4.f, 0.f, 0.f}}, {});
  ШарНаПути к(короткий);
  EXPECT_EQ(к.шарик->получить_позицию(), (Вектор3{4.f, 0.f, 0.f}));
  к.установить_место(короткий, 1, 0.f);
  к.убить();
  к.оживить(короткий, 2);
  EXPECT_EQ(к.сегмент, 1u);
  EXPECT_EQ(к.шарик->получить_позицию(), (Вектор3{4.f, 0.f, 0.f}));
}

TEST_F(ШарикТест, УстановитьМестоТолькоНаВидимыхНеПоследнихСегментах) {
  struct Случай {
    std::uint32_t сегмент;
    float смещение;
    bool принято;
    Вектор3 точка;
  };
  const auto путь = путь_для_проверок();
  const std::vector<Случай> случаи = {
      {0, 2.f, false, {}},
      {3, 1.f, false, {}},
      {4, 1.f, false, {}},
      // The largest numbers: one past them wraps to 0.
      {4294967295u, 1.f, false, {}},
      {4294967294u, 1.f, false, {}},
      {1, 3.5f, true, {3.5f, 0.f, 0.f}},
      {2, 5.f, true, {10.f, 0.f, 5.f}},
      {2, -1.f, true, {10.f, 0.f, -1.f}},
  };
  for (const auto& с : случаи) {
    SCOPED_TRACE(с.сегмент);
    ШарНаПути ш(путь);
    ш.установить_место(путь, 1, 2.f);
    ш.сдвиг = 7.f;
    ш.установить_место(путь, с.сегмент, с.смещение);
    if (с.принято) {
      EXPECT_EQ(ш.сегмент, с.сегмент);
      EXPECT_EQ(ш.смещение, с.смещение);
      EXPECT_EQ(ш.сдвиг, 0.f);
      EXPECT_EQ(ш.шарик->получить_позицию(), с.точка);
    } else {
      EXPECT_EQ(ш.сегмент, 1u);
      EXPECT_EQ(ш.смещение, 2.f);
      EXPECT_EQ(ш.сдвиг, 7.f);
      EXPECT_EQ(ш.шарик->получить_позицию(), (Вектор3{2.f, 0.f, 0.f}));
    }
  }
  // A path that was never built has no segment to take: no place is accepted.
  const put::Путь пустой({{1.f, 1.f, 1.f}}, {});
  ШарНаПути ш(путь);
  for (std::uint32_t сегмент : {0u, 1u, 2u, 1000u, 4294967295u}) {
    ш.установить_место(пустой, сегмент, 1.f);
    EXPECT_EQ(ш.сегмент, 1u);
    EXPECT_EQ(ш.смещение, 0.f);
  }
}

TEST_F(ШарикТест, ПорядокШаровВдольПути) {
  struct Случай {
    std::uint32_t сегмент_а;
    float смещение_а;
    std::uint32_t сегмент_б;
    float смещение_б;
    std::strong_ordering ожидается;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float бесконечность = std::numeric_limits<float>::infinity();
  const std::vector<Случай> случаи = {
      {2, 0.1f, 1, 100.f, std::strong_ordering::greater},
      {1, 3.f, 1, 4.f, std::strong_ordering::less},
      {3, 2.5f, 3, 2.5f, std::strong_ordering::equal},
      {1, -0.f, 1, 0.f, std::strong_ordering::less},
      {1, nan, 1, бесконечность, std::strong_ordering::greater},
  };
  const auto путь = путь_для_проверок();
  ШарНаПути а(путь), б(путь);
  for (const auto& с : случаи) {
    SCOPED_TRACE(testing::Message() << с.сегмент_а << "/" << с.смещение_а << " vs " << с.сегмент_б << "/" << с.смещение_б);
    а.сегмент = с.сегмент_а;
    а.смещение = с.смещение_а;
    б.сегмент = с.сегмент_б;
    б.смещение = с.смещение_б;
    EXPECT_TRUE((а <=> б) == с.ожидается);
  }
}

// A pooled ball taken back carries nothing of its previous chain: place, shift and level are those of a new ball,
// even when the caller's own placing is then refused.
TEST_F(ШарикТест, ОживлённыйШарНеХранитСтароеМесто) {
  const auto путь = путь_для_проверок();
  for (const bool в_начало : {false, true}) {
    SCOPED_TRACE(в_начало);
    ШарНаПути ш(путь);
    ш.установить_место(путь, 2, 5.f);
    ш.сдвиг = 3.f;
    ш.уровень_объединения = 2;
    ш.шарик->установить_цвет(1);
    ш.убить();
    if (в_начало) {
      ш.поставить_в_начало(путь);
    } else {
      ш.оживить(путь, 4);
    }
    ш.установить_место(путь, 0, 6.f);  // refused: the lead-in
    EXPECT_EQ(ш.сегмент, 1u);
    EXPECT_EQ(ш.смещение, 0.f);
    EXPECT_EQ(ш.сдвиг, 0.f);
    EXPECT_EQ(ш.уровень_объединения, 0u);
    EXPECT_EQ(ш.шарик->получить_позицию(), (Вектор3{0.f, 0.f, 0.f}));
    EXPECT_EQ(ш.шарик->получить_цвет(), в_начало ? 0 : 4);
  }
}

TEST_F(ШарикТест, ДействующийШарНаПутиЗанимаетМестоПростого) {
  nastroiki::настройки.вещественные.at("время_жизни_действующего_шарика") = 7.25;
  nastroiki::взять_значения_кадра();
  const auto путь = путь_для_проверок();
  ШарНаПути простой(путь);
  простой.шарик->установить_цвет(3);
  простой.установить_место(путь, 2, 4.f);
  простой.сдвиг = 1.5f;
  простой.уровень_объединения = 2;

  sharik::занятые_виды[4] = true;
  ДействующийШарНаПути д(простой);
  EXPECT_TRUE(д.действующий);
  EXPECT_LT(д.вид, 4u);
  EXPECT_NE(д.номер, простой.номер);
  EXPECT_EQ(д.шарик->получить_номер(), my_utils::сформатировать("%04u", д.номер));
  EXPECT_EQ(д.сегмент, 2u);
  EXPECT_EQ(д.смещение, 4.f);
  EXPECT_EQ(д.сдвиг, 0.f);
  EXPECT_EQ(д.уровень_объединения, 2u);
  EXPECT_EQ(д.время_жизни, 7.25f);
  EXPECT_EQ(д.шарик->получить_цвет(), 3);
  EXPECT_EQ(д.шарик->получить_позицию(), простой.шарик->получить_позицию());
  EXPECT_EQ(д.действующий_шарик().получить_вид(), static_cast<int>(д.вид));
  EXPECT_EQ(д.toString(), my_utils::сформатировать("ДействующийШарНаПути(ДействующийШарик(%04u, %u), %u, 2, 4.000000, 0.000000)",
                                                   д.номер, д.вид, д.вид));

  // Pooled and reused for another plain ball: same number, new kind, lifetime, colour and place.
  д.время_жизни = -1.f;
  д.убить();
  sharik::занятые_виды[4] = false;
  ШарНаПути другой(путь);
  другой.шарик->установить_цвет(5);
  другой.установить_место(путь, 1, 8.f);
  const auto номер = д.номер;
  for (int i = 0; i < 50 && д.вид != 4; ++i) {
    д.занять_место(другой);
    sharik::освободить_вид(д.вид);
  }
  ASSERT_EQ(д.вид, 4u) << "kind 4 never came up in 50 draws";
  EXPECT_EQ(д.номер, номер);
  EXPECT_EQ(д.время_жизни, 7.25f);
  EXPECT_EQ(д.сегмент, 1u);
  EXPECT_EQ(д.смещение, 8.f);
  EXPECT_EQ(д.шарик->получить_цвет(), 5);
  EXPECT_EQ(д.шарик->получить_позицию(), (Вектор3{8.f, 0.f, 0.f}));
  EXPECT_EQ(д.действующий_шарик().получить_вид(), 4);
}

}  // namespace
