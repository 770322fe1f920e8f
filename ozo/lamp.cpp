/*
 * Turns one numbered fixed-function light on or off, and in pass 1 sends its position and any
 * changed colours. подготовить_рисование does all the bookkeeping without touching OpenGL and
 * returns a ВызовыЛампы. нарисовать only replays that record as GL calls, so the two must stay in
 * step. Each colour setter raises a flag, and the next pass-1 preparation clears it while handing
 * the colour out.
 */
#include "ozo/lamp.h"

#include <GL/gl.h>

#include <stdexcept>
#include <utility>

#include "ozo/matrix.h"
#include "ozo/mesto.h"

namespace ozo {
namespace {

constexpr std::array<GLenum, 8> СВЕТА{GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3,
                                      GL_LIGHT4, GL_LIGHT5, GL_LIGHT6, GL_LIGHT7};

// Checked once in the constructor, so the index into СВЕТА at drawing time needs no check of its
// own.
std::int64_t проверенный_номер(int номер) {
  // Any other number would index past the table of lights at the first drawing.
  if (номер < 0 || номер >= static_cast<int>(СВЕТА.size())) {
    throw std::out_of_range("номер лампы вне 0..7: " + std::to_string(номер));
  }
  return номер;
}

// Clears the flag as it hands the colour out, so each change is sent once; an unchanged colour
// gives nullopt and no glLightfv call.
std::optional<Лампа::Цвет> взять_если_изменён(bool& изменён, const Лампа::Цвет& цвет) {
  if (!изменён) return std::nullopt;
  изменён = false;
  return цвет;
}

}  // namespace

Лампа::Лампа(std::string имя_, int номер_) : ДвижимыйОбъект(std::move(имя_)), номер(проверенный_номер(номер_)) {}

void Лампа::установить_окружающий_цвет(float r, float g, float b, float a) {
  окружающий_цвет = {r, g, b, a};
  окружающий_изменён = true;
}

void Лампа::установить_диффузный_цвет(float r, float g, float b, float a) {
  диффузный_цвет = {r, g, b, a};
  диффузный_изменён = true;
}

void Лампа::установить_бликовый_цвет(float r, float g, float b, float a) {
  бликовый_цвет = {r, g, b, a};
  бликовый_изменён = true;
}

void Лампа::установить_включено(bool значение) { включено = значение; }
bool Лампа::включено_ли() const { return включено; }
void Лампа::переключить_включено() { включено = !включено; }

ВызовыЛампы Лампа::подготовить_рисование(int проход) {
  ВызовыЛампы вызовы;
  if (проход != 1) return вызовы;
  вызовы.есть = true;
  вызовы.свет = СВЕТА[static_cast<std::size_t>(номер)];
  вызовы.включить = включено;
  // Returning here leaves the colour flags set, so colours changed while the lamp is off are sent
  // at the first drawing after it is switched back on.
  if (!включено) return вызовы;
  // Drawn through its place, a lamp always has one; called directly without one it keeps its last position.
  if (const auto место = получить_место()) {
    const Матрица4 мир = место->получить_мировую_матрицу();
    позиция[0] = мир.элементы[12];
    позиция[1] = мир.элементы[13];
    позиция[2] = мир.элементы[14];
  }
  вызовы.позиция = позиция;
  вызовы.окружающий = взять_если_изменён(окружающий_изменён, окружающий_цвет);
  вызовы.диффузный = взять_если_изменён(диффузный_изменён, диффузный_цвет);
  вызовы.бликовый = взять_если_изменён(бликовый_изменён, бликовый_цвет);
  return вызовы;
}

void Лампа::нарисовать(int проход) {
  const ВызовыЛампы вызовы = подготовить_рисование(проход);
  if (!вызовы.есть) return;
  const auto свет = static_cast<GLenum>(вызовы.свет);
  if (!вызовы.включить) {
    glDisable(свет);
    return;
  }
  glEnable(свет);
  glLightfv(свет, GL_POSITION, вызовы.позиция.data());
  if (вызовы.окружающий) glLightfv(свет, GL_AMBIENT, вызовы.окружающий->data());
  if (вызовы.диффузный) glLightfv(свет, GL_DIFFUSE, вызовы.диффузный->data());
  if (вызовы.бликовый) glLightfv(свет, GL_SPECULAR, вызовы.бликовый->data());
}

}  // namespace ozo
