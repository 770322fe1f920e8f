#pragma once
// Визуализатор_gl: the fixed-function OpenGL renderer. One frame is the background place (rotation-only view, no
// depth test, no lighting), the scene root in the opaque pass and then in the transparent pass (full view, depth
// test and lighting), and the visible HUD panels over it all. Needs the window's GL context, current on the main
// thread, for everything it does.
#include <array>

#include "ozo/vis.h"

namespace ozo {

class Визуализатор_gl : public Визуализатор {
 public:
  using Визуализатор::Визуализатор;

  // Clears to the clear colour set so far, then sets the current one: a colour changed during a frame shows from
  // the next frame on. Draws the background, passes 1 and 2 of the scene and the panels. A missing camera or
  // scene root is left out.
  void нарисовать_кадр() override;
  // Viewport over the whole window; a frustum ±(width / height) wide and ±1 high at the camera's near plane
  // (near 2, far 100 without a camera, or with planes GL cannot take: near <= 0, near >= far, not finite). A
  // window size below 1 counts as 1.
  void настроить_проекцию() override;
  // Back-face culling, smooth shading, depth test and 2D texturing.
  void инициализировать() override;
  // Swaps the buffers of the window named in параметры_окна; nothing when there is no such window.
  void обменять_буферы() override;

 private:
  // The last unusable pair of planes reported, so that a bad camera is logged once and not every frame.
  std::array<double, 2> плохие_плоскости{0.0, 0.0};
  bool сообщены_плохие = false;
};

}  // namespace ozo
