#pragma once
// Визуализатор: the renderer's frame loop and the state every renderer keeps (the manager it draws for, the aspect
// ratio, the clear colour). What one frame looks like, the projection, the initial graphics state and the buffer
// swap belong to the platform renderer (ozo/zavisimost/vis_gl.h). No GL or SDL here. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace ozo {

class OZOМенеджер;

class Визуализатор {
 public:
  using Цвет = std::array<float, 4>;

  // менеджер is not owned and must outlive the renderer (the manager owns it). The graphics state is set up by
  // подготовить, which vis::создать runs on the finished object.
  explicit Визуализатор(OZOМенеджер& менеджер);
  virtual ~Визуализатор() = default;
  Визуализатор(const Визуализатор&) = delete;
  Визуализатор& operator=(const Визуализатор&) = delete;

  // The initial graphics state, then the first projection, both of the object's actual class. Needs the context.
  void подготовить();

  // RGBA; used from the next frame's clear on.
  virtual void установить_цвет_фона(const Цвет& цвет);
  // Draws one frame into the back buffer.
  virtual void нарисовать_кадр() = 0;
  // Viewport and projection from the window size and the camera's planes.
  virtual void настроить_проекцию() = 0;
  // The graphics state that holds for the whole run.
  virtual void инициализировать() = 0;
  // Shows the frame just drawn.
  virtual void обменять_буферы() = 0;
  // The frame loop: events, the manager's tick, projection, frame, swap. кадров < 0 runs until the event handler
  // asks to stop, кадров > 0 at most that many frames, 0 none. The frame in which a stop is asked for neither
  // ticks nor draws. Returns the number of frames drawn.
  virtual std::int64_t запустить(std::int64_t кадров);

  const Цвет& получить_цвет_фона() const { return цвет_фона; }
  // Width / height of the window at the last настроить_проекцию.
  float получить_отношение_сторон() const { return отношение_сторон; }

 protected:
  OZOМенеджер& менеджер;
  float отношение_сторон = 1.0f;
  Цвет цвет_фона{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace ozo

namespace ozo::vis {

// Makes a renderer and runs its подготовить on the finished object, so the derived class's set-up is what runs.
template <class В, class... Аргументы>
std::unique_ptr<В> создать(Аргументы&&... аргументы) {
  auto визуализатор = std::make_unique<В>(std::forward<Аргументы>(аргументы)...);
  визуализатор->подготовить();
  return визуализатор;
}

}  // namespace ozo::vis
