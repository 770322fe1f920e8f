/*
 * Tests the cannonball: выстрелить sets its velocity from the charge's azimuth and elevation, and
 * each шаг moves it and reports a phase and position. The flight goes from the air to a roll on
 * the ground, then to no shot. Each test builds an Ядро, fires it and steps it, then checks its
 * velocity, landing time and place, the visibility and rotation of its ball, and the log. The
 * fixture resets the game around every test and builds the ball materials before any cannonball
 * exists.
 */
#include "src/jadro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ozo/mesto.h"
#include "src/igra.h"
#include "src/nastroiki.h"
#include "src/sharik.h"
#include "tests/obshchee/pomoshniki.h"

namespace {

using jadro::ФазаЯдра;
using jadro::Заряд;
using jadro::Ядро;
using my_utils::journal::УровниЖурнала;
using ozo::Вектор3;

struct ЯдроТест : ::testing::Test {
  ЯдроТест() {
    igra::сбросить_игру();
    sharik::построить_материалы();
  }
  // Resetting again on teardown keeps one test's game state from reaching the next.
  ~ЯдроТест() override { igra::сбросить_игру(); }
  obshchee::ПерехватЖурнала журнал;
};

struct Приземление {
  float время = 0.0f;
  Вектор3 положение;
};

// Steps of dt until the first step reported on the ground.
Приземление до_земли(Ядро& ядро, float dt) {
  Приземление п;
  // The cap of 100000 steps ends the loop if the ball never lands, and a no-shot phase ends it
  // early; either way the test fails below.
  for (int i = 0; i < 100000; ++i) {
    const auto с = ядро.шаг(dt);
    // Time is added before the phase check, so the result is the end of the landing step, not the
    // exact moment of contact.
    п.время += dt;
    if (с.фаза == ФазаЯдра::НаЗемле) {
      п.положение = с.положение;
      return п;
    }
    if (с.фаза == ФазаЯдра::НетЯдра) break;
  }
  ADD_FAILURE() << "ядро не приземлилось";
  return п;
}

TEST_F(ЯдроТест, ВыстрелПрямоВпередПадаетЧерез163мс) {
  Ядро ядро({0, {0, 0, 0}, 0, 0});
  ядро.выстрелить({2, {0, 10, 0}, 0, 0});
  ASSERT_TRUE(ядро.летит());
  EXPECT_FLOAT_EQ(ядро.скорость_x, 0.0f);
  EXPECT_FLOAT_EQ(ядро.скорость_y, 0.0f);
  EXPECT_FLOAT_EQ(ядро.скорость_z, -200.0f);
  const auto п = до_земли(ядро, 0.001f);
  // 10 - 200 t² = 4.667 at t ≈ 0.1633: the first 1 ms step past it lands.
  EXPECT_NEAR(п.время, 0.164f, 1e-4f);
  // -200 × 0.164 = -32.8, with no sideways drift.
  EXPECT_NEAR(п.положение.z, -32.8f, 0.01f);
  EXPECT_FLOAT_EQ(п.положение.x, 0.0f);
  EXPECT_FLOAT_EQ(п.положение.y, jadro::ВЫСОТА_ШАРА);
}

TEST_F(ЯдроТест, НаправлениеИВозвышение) {
  struct Случай {
    const char* имя;
    float азимут, возвышение;
    float vx, vy, vz;
    float время_падения, дальность;
  };
  const float пи = std::numbers::pi_v<float>;
  // Speed 200 is turned by azimuth and elevation: π/2 sends it to -x and π to +z. At 0.6981 rad
  // (40°), vy = 200 sin 40° = 128.558 and vz = -200 cos 40° = -153.209, so 10 + 128.558 t - 200 t²
  // = 4.667 gives t ≈ 0.682 and range 153.209 × 0.682 ≈ 104.5.
  const Случай случаи[] = {
      {"вперёд", 0, 0, 0, 0, -200, 0.1633f, 32.66f},
      {"влево", пи / 2, 0, -200, 0, 0, 0.1633f, 32.66f},
      {"назад", пи, 0, 0, 0, 200, 0.1633f, 32.66f},
      {"вверх_до_предела", 0, 0.6981317f, 0, 128.558f, -153.209f, 0.682f, 104.5f},
  };
  for (const auto& с : случаи) {
    SCOPED_TRACE(с.имя);
    Ядро ядро({0, {0, 0, 0}, 0, 0});
    ядро.выстрелить({1, {0, 10, 0}, с.азимут, с.возвышение});
    EXPECT_NEAR(ядро.скорость_x, с.vx, 1e-3f);
    EXPECT_NEAR(ядро.скорость_y, с.vy, 1e-3f);
    EXPECT_NEAR(ядро.скорость_z, с.vz, 1e-3f);
    const auto п = до_земли(ядро, 0.001f);
    EXPECT_NEAR(п.время, с.время_падения, 0.0015f);
    EXPECT_NEAR(std::hypot(п.положение.x, п.положение.z), с.дальность, 0.25f);
  }
}

// The fourth step of 0.3 s passes one second: it still moves and reports its phase, the fifth reports no shot.
TEST_F(ЯдроТест, ПолётДлитсяНеБольшеСекунды) {
  Ядро ядро({0, {0, 0, 0}, 0, 0});
  ядро.выстрелить({0, {0, 10, 0}, 0, 0});
  for (int i = 0; i < 3; ++i) EXPECT_NE(ядро.шаг(0.3f).фаза, ФазаЯдра::НетЯдра);
  const auto четвёртый = ядро.шаг(0.3f);
  EXPECT_EQ(четвёртый.фаза, ФазаЯдра::НаЗемле);
  // The ball keeps its speed of 200 after landing, so four steps give 4 × 0.3 × 200 = 240.
  EXPECT_NEAR(четвёртый.положение.z, -240.0f, 1e-3f);
  EXPECT_FALSE(ядро.летит());
  EXPECT_FALSE(ядро.шарик->получить_место()->включено_ли());
  const auto пятый = ядро.шаг(0.3f);
  EXPECT_EQ(пятый.фаза, ФазаЯдра::НетЯдра);
  EXPECT_TRUE(std::isnan(пятый.положение.x));
}

TEST_F(ЯдроТест, НедопустимыйЦветИВторойВыстрел) {
  Ядро ядро({0, {0, 0, 0}, 0, 0});
  // Nothing shows before the first shot.
  EXPECT_FALSE(ядро.шарик->получить_место()->включено_ли());
  // 6 and -1 lie on either side of the colours fired elsewhere, 0 to 5. Each is refused with
  // exactly one error and leaves nothing flying or shown.
  for (int цвет : {6, -1}) {
    SCOPED_TRACE(цвет);
    журнал.очистить();
    ядро.выстрелить({цвет, {0, 10, 0}, 0, 0});
    EXPECT_FALSE(ядро.летит());
    EXPECT_FALSE(ядро.шарик->получить_место()->включено_ли());
    EXPECT_EQ(журнал.тексты(УровниЖурнала::Ошибка),
              (std::vector<std::string>{"Попытка выстрелить ядром с недопустимым номером цвета " +
                                        std::to_string(цвет)}));
  }
  ядро.выстрелить({5, {0, 10, 0}, 0, 0});
  EXPECT_TRUE(журнал.есть("ядро", "Выстрел Заряд(5, Вектор3(0,10,0), 0, 0)!"));
  ядро.шаг(0.05f);
  // A second shot in flight is ignored: the velocity, elapsed time and colour stay those of the
  // first shot, and nothing is logged.
  const float vz = ядро.скорость_z, время = ядро.время;
  журнал.очистить();
  ядро.выстрелить({3, {0, 10, 0}, 1.0f, 0.5f});
  EXPECT_EQ(ядро.скорость_z, vz);
  EXPECT_EQ(ядро.время, время);
  EXPECT_EQ(ядро.шарик->получить_цвет(), 5);
  EXPECT_TRUE(журнал.строки.empty());
}

// In the air the ball only flies; from the landing frame on it rolls.
TEST_F(ЯдроТест, КатитсяТолькоПоЗемле) {
  Ядро ядро({0, {0, 0, 0}, 0, 0});
  ядро.выстрелить({0, {0, 10, 0}, 0, 0});
  auto вращение = [&] { return ядро.шарик->получить_место_вращения()->получить_ориентацию(); };
  const auto начало = вращение();
  // 0.1 s is before the 0.163 s landing, so the ball is still in the air.
  ядро.шаг(0.1f);
  EXPECT_EQ(вращение(), начало);
  EXPECT_EQ(ядро.шаг(0.1f).фаза, ФазаЯдра::НаЗемле);
  EXPECT_NE(вращение(), начало);
}

TEST_F(ЯдроТест, ВыстрелСНизкойТочкиСразуНаЗемле) {
  Ядро ядро({0, {0, 0, 0}, 0, 0});
  // A start height of 3 is below the 4.667 landing height, so the first step already reports
  // ground and sets y to ВЫСОТА_ШАРА.
  ядро.выстрелить({0, {0, 3, 0}, 0, 0});
  const auto с = ядро.шаг(0.01f);
  EXPECT_EQ(с.фаза, ФазаЯдра::НаЗемле);
  EXPECT_FLOAT_EQ(с.положение.y, jadro::ВЫСОТА_ШАРА);
}

}  // namespace
