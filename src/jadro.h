#pragma once
// The cannonball: the level's single shot. It leaves the cannon at "скорость_ядра", flies a ballistic arc under
// gravity 400, comes down to ball height 4.667 and rolls on at the same horizontal speed for the rest of at most one
// second. Each frame the field passes its state to the toilets (any phase) and to the chains (on the ground only).
// Angles are radians; yaw 0 fires towards -z. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "ozo/vector.h"

namespace sharik {
class Шарик;
}

namespace jadro {

// The shot the cannon hands over.
struct Заряд {
  // 0..5; -1 = no shot.
  std::int32_t цвет = -1;
  ozo::Вектор3 позиция;
  float азимут = 0.0f;
  float возвышение = 0.0f;

  // "Заряд(2, Вектор3(0,10,0), 0, 0.5)"
  std::string toString() const;
};

enum class ФазаЯдра : std::int32_t { НетЯдра = 0, ВВоздухе = 1, НаЗемле = 2 };

struct СостояниеЯдра {
  ФазаЯдра фаза = ФазаЯдра::НетЯдра;
  std::uint32_t цвет = 0;
  // The ball's centre after this frame's move; NaN with НетЯдра.
  ozo::Вектор3 положение;
};

inline constexpr float ГРАВИТАЦИЯ = 400.0f;
inline constexpr float ВЫСОТА_ШАРА = 4.667f;
inline constexpr float НАИБОЛЬШЕЕ_ВРЕМЯ = 1.0f;

// The speed every shot leaves the cannon at: "скорость_ядра" in single precision.
float скорость_вылета();

class Ядро {
 public:
  explicit Ядро(const Заряд& з);
  virtual ~Ядро();
  Ядро(const Ядро&) = delete;
  Ядро& operator=(const Ядро&) = delete;

  // Sets up the flight: velocities, time, launch height, the ball at the launch point.
  virtual void запустить(const Заряд& з);
  // Ends the shot and hides the ball.
  virtual void остановить();
  virtual bool летит() const;
  // Refuses a colour outside 0..5 (logged) and, silently, a second shot while one is under way.
  virtual void выстрелить(const Заряд& з);
  // Advances the shot; the frame in which the time runs out still moves and reports its phase.
  virtual СостояниеЯдра шаг(float dt);

  std::unique_ptr<sharik::Шарик> шарик;
  bool в_полёте = false;
  float скорость_x = 0.0f;
  float скорость_z = 0.0f;
  float скорость_y = 0.0f;
  float время = 0.0f;
  float высота_старта = 0.0f;
  bool в_воздухе = false;
};

}  // namespace jadro
