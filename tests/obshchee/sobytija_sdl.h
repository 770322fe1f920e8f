#pragma once
// SDL input events built by hand, for tests that drive bindings with or without a window.
#include <SDL2/SDL.h>

#include <cstdint>

namespace obshchee {

// A motion event fills the motion fields, any other type the button fields (with кнопка).
inline SDL_Event событие_мыши(std::uint32_t тип, int x, int y, std::uint8_t кнопка = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = тип;
  if (тип == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = кнопка;
  }
  return e;
}

}  // namespace obshchee
