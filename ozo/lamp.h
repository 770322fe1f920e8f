#pragma once
// Лампа: one fixed-function OpenGL light (GL_LIGHT0..GL_LIGHT7), switched and positioned from its place in the
// opaque pass. Colours go to OpenGL once after each change, not every frame. GL is used only inside lamp.cpp.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "ozo/dvigimyi_object.h"

namespace ozo {

// What one drawing of a lamp sends to OpenGL, worked out without a context; Лампа::нарисовать sends it.
struct ВызовыЛампы {
  using Цвет = std::array<float, 4>;
  // False in every pass but 1: not a single call.
  bool есть = false;
  // The GL light name, GL_LIGHT0 + the lamp's number.
  std::uint32_t свет = 0;
  // True: glEnable, GL_POSITION, then whichever colours are set, ambient, diffuse, specular.
  // False: glDisable alone.
  bool включить = false;
  std::array<float, 4> позиция{};
  std::optional<Цвет> окружающий;
  std::optional<Цвет> диффузный;
  std::optional<Цвет> бликовый;
};

class Лампа : public ДвижимыйОбъект {
 public:
  using Цвет = ВызовыЛампы::Цвет;

  // номер selects GL_LIGHT0..GL_LIGHT7; throws std::out_of_range outside 0..7.
  Лампа(std::string имя, int номер);

  // Pass 1 only: switches the light and, while it is on, places it and sends the changed colours. Needs a current
  // GL context in pass 1.
  void нарисовать(int проход) override;

  // RGBA. Each setter marks its colour for sending at the next pass-1 drawing.
  virtual void установить_окружающий_цвет(float r, float g, float b, float a);
  virtual void установить_диффузный_цвет(float r, float g, float b, float a);
  virtual void установить_бликовый_цвет(float r, float g, float b, float a);
  // A change takes effect at the next pass-1 drawing.
  virtual void установить_включено(bool включено);
  virtual bool включено_ли() const;
  virtual void переключить_включено();

  // The bookkeeping of one drawing, as нарисовать does it: the pending colours are handed out and marked sent, and
  // the position takes the translation of the place's world matrix.
  //
  // NOTE: OpenGL multiplies GL_POSITION by the modelview current at the call, which inside Место::нарисовать
  // already holds the place's world matrix; a lamp on a place translated by t thus lights from 2t.
  ВызовыЛампы подготовить_рисование(int проход);

 private:
  std::int64_t номер;
  Цвет окружающий_цвет{0.2f, 0.2f, 0.2f, 1.0f};
  Цвет диффузный_цвет{1.0f, 1.0f, 1.0f, 1.0f};
  Цвет бликовый_цвет{1.0f, 1.0f, 1.0f, 1.0f};
  // The fourth component stays 1: a positional light.
  std::array<float, 4> позиция{0.0f, 0.0f, 0.0f, 1.0f};
  bool окружающий_изменён = true;
  bool диффузный_изменён = true;
  bool бликовый_изменён = true;
  bool включено = true;
};

}  // namespace ozo
