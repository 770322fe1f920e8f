#include "ozo/ozo_manager.h"

#include "ozo/mesto.h"
#include "ozo/quaternion.h"

namespace ozo {

OZOМенеджер::OZOМенеджер(const std::vector<std::string>&) : место_камеры(Место::создать("Место камеры")) {
  место_камеры->установить_позицию_xyz(0.0f, 0.0f, 5.0f);
  место_камеры->установить_ориентацию(quaternion::ЕДИНИЧНЫЙ);
}

OZOМенеджер::~OZOМенеджер() = default;

}  // namespace ozo
