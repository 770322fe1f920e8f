#pragma once
// The player's cannon: a base turned by the yaw, under it a recoiling carriage place with seven parts, of which the
// barrel, the indicator and the carriage follow the elevation (-10° to 40°). It holds the loaded and the next ball
// colour, drawn from the colours still in the chains, fires a Заряд with a 0.2 s recoil, and shows the aim marker
// where a shot fired now would come down. Colour numbers here are colour index + 1; 0 = none. Main thread only.
//
// A missing part model leaves its place empty; without "индикатор" the loaded colour simply isn't shown.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ozo/material.h"
#include "ozo/mesto.h"
#include "ozo/ozo_object.h"
#include "ozo/quaternion.h"
#include "ozo/vector.h"
#include "src/jadro.h"

namespace pushka {

inline constexpr float НАИБОЛЬШЕЕ_ВОЗВЫШЕНИЕ = 0.6981317f;
inline constexpr float НАИМЕНЬШЕЕ_ВОЗВЫШЕНИЕ = -0.17453292f;
inline constexpr float ВРЕМЯ_ОТКАТА = 0.2f;

struct ИсходныеДанные {
  std::string объект;
  std::string место;
  ozo::Вектор3 сдвиг;
  ozo::Кватернион поворот;
};

// The seven parts, by key.
std::map<std::string, ИсходныеДанные> части_пушки();

class Пушка {
 public:
  explicit Пушка(const ozo::Вектор3& позиция);
  virtual ~Пушка();
  Пушка(const Пушка&) = delete;
  Пушка& operator=(const Пушка&) = delete;

  virtual void повернуть(float угол);
  // Within the elevation limits; the three elevating parts turn by the change actually applied.
  virtual void наклонить(float угол);
  // During the recoil: colour -1 and nothing changes. Otherwise the shot of the loaded colour, the recoil starts and
  // the next colour is loaded.
  virtual jadro::Заряд выстрелить();
  virtual void шаг_отката(float dt);
  virtual void поменять_цвета();
  // Makes both colours valid for the colours now in the chains and shows the loaded one on the indicator.
  virtual void выбрать_цвета();
  virtual jadro::Заряд получить_заряд() const;
  virtual void показать_прицел(bool показать);

  std::shared_ptr<ozo::Место> место_основания;
  std::shared_ptr<ozo::Место> место_отката;
  ozo::Вектор3 позиция;
  float азимут = 0.0f;
  float возвышение = 0.0f;
  bool откат = false;
  float время_отката = 0.0f;
  std::int32_t фаза_отката = 0;
  ozo::Кватернион поворот_колеса1;
  ozo::Кватернион поворот_колеса2;
  // Null without its model.
  std::shared_ptr<ozo::Объект> индикатор;
  std::int32_t текущий_цвет = 1;
  std::int32_t следующий_цвет = 2;
  // 0: the indicator's own material (null without the indicator); 1..6: one ball material per colour number.
  std::map<std::int32_t, std::shared_ptr<ozo::Материал>> материалы;
  std::shared_ptr<ozo::Место> место_луча;
};

}  // namespace pushka
