/*
 * Drives the level's single cannonball. A hidden ball body is made once. Each accepted shot sets
 * velocities from the charge's angles and shows the ball. Every step moves it along a parabola
 * down to ball height, then level along the ground, until the time limit stops it, and reports
 * phase, colour and centre for the hit tests.
 */
#include "src/jadro.h"

#include <cmath>
#include <limits>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "src/nastroiki.h"
#include "src/sharik.h"

namespace jadro {

using my_utils::сформатировать;
using my_utils::journal::журналировать;
using my_utils::journal::УровниЖурнала;
using ozo::Вектор3;

namespace {
constexpr const char* ТЕГ = "ядро";
}

std::string Заряд::toString() const {
  return сформатировать("Заряд(%d, %s, %g, %g)", цвет, позиция.toString().c_str(), static_cast<double>(азимут),
                        static_cast<double>(возвышение));
}

float скорость_вылета() { return static_cast<float>(nastroiki::значения_кадра.скорость_ядра); }

// The ball gets its body and launch state here but stays hidden and out of flight until
// выстрелить.
Ядро::Ядро(const Заряд& з)
    : шарик(std::make_unique<sharik::Шарик>(nastroiki::следующий_номер(), з.цвет, з.позиция)) {
  в_полёте = false;
  запустить(з);
  шарик->убить();
}

Ядро::~Ядро() = default;

void Ядро::запустить(const Заряд& з) {
  const float v = скорость_вылета();
  // The speed is split by elevation into horizontal and vertical parts, the horizontal part by yaw
  // into x and z: with v = 100 and elevation 0.5, h ≈ 87.76 and скорость_y ≈ 47.94.
  const float h = v * std::cos(з.возвышение);
  скорость_y = v * std::sin(з.возвышение);
  скорость_x = -h * std::sin(з.азимут);
  скорость_z = -h * std::cos(з.азимут);
  в_воздухе = true;
  время = 0.0f;
  высота_старта = з.позиция.y;
  шарик->установить_позицию(з.позиция);
}

void Ядро::остановить() {
  if (!в_полёте) return;
  в_полёте = false;
  шарик->убить();
}

bool Ядро::летит() const { return в_полёте; }

void Ядро::выстрелить(const Заряд& з) {
  if (з.цвет < 0 || static_cast<std::size_t>(з.цвет) >= sharik::материалы_прозрачных_шариков.size()) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] {
      return сформатировать("Попытка выстрелить ядром с недопустимым номером цвета %d", з.цвет);
    });
    return;
  }
  if (в_полёте) return;
  журналировать(ТЕГ, УровниЖурнала::Информация, [&] { return сформатировать("Выстрел %s!", з.toString().c_str()); });
  запустить(з);
  шарик->оживить(з.цвет);
  в_полёте = true;
}

СостояниеЯдра Ядро::шаг(float dt) {
  if (!в_полёте) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    return {ФазаЯдра::НетЯдра, 0, Вектор3{nan, nan, nan}};
  }
  время += dt;
  // The last frame still moves and counts, so a hit in it is not lost.
  if (время > НАИБОЛЬШЕЕ_ВРЕМЯ) остановить();
  const Вектор3 p0 = шарик->получить_позицию();
  float dy = 0.0f;
  if (в_воздухе) {
    // The exact parabola at the accumulated time, so the height never drifts with the frame rate.
    float y = (скорость_y - ГРАВИТАЦИЯ / 2.0f * время) * время + высота_старта;
    if (y < ВЫСОТА_ШАРА) {
      в_воздухе = false;
      y = ВЫСОТА_ШАРА;
    }
    // Only the height comes from the parabola, as a change from the current centre; x and z
    // advance by velocity times dt. Example: from height 10 with no upward speed, ball height is
    // reached at t ≈ 0.163.
    dy = y - p0.y;
  }
  шарик->сдвинуть({скорость_x * dt, dy, скорость_z * dt}, !в_воздухе);
  return {в_воздухе ? ФазаЯдра::ВВоздухе : ФазаЯдра::НаЗемле, static_cast<std::uint32_t>(шарик->получить_цвет()),
          шарик->получить_позицию()};
}

}  // namespace jadro
