#pragma once
// Камера: turns the world matrix of its place into the view matrix the renderer loads before drawing, and keeps
// the near and far distances of the projection. Draws nothing. GL is used only inside camera.cpp.
#include <string>

#include "ozo/dvigimyi_object.h"
#include "ozo/matrix.h"

namespace ozo {

class Камера : public ДвижимыйОбъект {
 public:
  // The view starts as sixteen zeros; near 2.0, far 100.0.
  explicit Камера(std::string имя);

  void нарисовать(int проход) override;

  // Loads the view's rotation alone (no translation), for the background, which turns with the camera but never
  // comes closer. пересчитать recomputes the view from the place first. Needs a current GL context.
  virtual void загрузить_поворот_вида(bool пересчитать);
  // Loads the whole view matrix; пересчитать recomputes it first. Needs a current GL context.
  virtual void загрузить_вид(bool пересчитать);
  virtual float получить_ближнюю_плоскость() const;
  virtual void установить_ближнюю_плоскость(float расстояние);
  virtual float получить_дальнюю_плоскость() const;
  virtual void установить_дальнюю_плоскость(float расстояние);

  // The view becomes the inverse of the place's world matrix (adjugate times the reciprocal of the determinant).
  // A zero scale on the way to the root makes it non-finite. An unattached camera keeps its last view.
  void пересчитать_вид();
  // The view as last computed.
  const Матрица4& получить_вид() const { return вид; }
  // What загрузить_поворот_вида loads: the view's upper-left 3x3 block, zero translation, 1 in the corner.
  Матрица4 поворот_вида() const;

 private:
  Матрица4 вид;
  float ближняя_плоскость = 2.0f;
  float дальняя_плоскость = 100.0f;
};

}  // namespace ozo
