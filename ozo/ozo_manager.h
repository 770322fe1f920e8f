#pragma once
// OZOМенеджер: the one object through which the game and the engine reach the engine; made by запустить_движок
// once the window and its GL context exist.
// NOTE: a placeholder holding only what start-up and the free-flight handler need; the caches, the renderer, the
// scene roots and the panels come with the manager module itself.
#include <memory>
#include <string>
#include <vector>

namespace ozo {

class Место;

class OZOМенеджер {
 public:
  // ресурсы: the resource directories in order of precedence.
  explicit OZOМенеджер(const std::vector<std::string>& ресурсы);
  virtual ~OZOМенеджер();
  OZOМенеджер(const OZOМенеджер&) = delete;
  OZOМенеджер& operator=(const OZOМенеджер&) = delete;

  // "Место камеры": at (0, 0, 5), no rotation.
  std::shared_ptr<Место> место_камеры;
};

}  // namespace ozo
