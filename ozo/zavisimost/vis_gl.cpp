// The OpenGL renderer: state set-up, projection and the drawing order of one frame.
#include "ozo/zavisimost/vis_gl.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/camera.h"
#include "ozo/mesto.h"
#include "ozo/ozo_manager.h"
#include "ozo/zavisimost/okno_SDL2.h"

namespace ozo {

namespace {

constexpr double БЛИЖНЯЯ_БЕЗ_КАМЕРЫ = 2.0;
constexpr double ДАЛЬНЯЯ_БЕЗ_КАМЕРЫ = 100.0;

}  // namespace

void Визуализатор_gl::инициализировать() {
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
}

void Визуализатор_gl::настроить_проекцию() {
  const auto& окно = zavisimost::okno_SDL2::параметры_окна;
  // Before the window exists (or with a size that slipped through as 0) the frustum must still be finite.
  const GLsizei ширина = std::max(окно.ширина, 1);
  const GLsizei высота = std::max(окно.высота, 1);
  glViewport(0, 0, ширина, высота);
  отношение_сторон = static_cast<float>(ширина) / static_cast<float>(высота);

  double ближняя = БЛИЖНЯЯ_БЕЗ_КАМЕРЫ;
  double дальняя = ДАЛЬНЯЯ_БЕЗ_КАМЕРЫ;
  if (менеджер.камера) {
    const double б = менеджер.камера->получить_ближнюю_плоскость();
    const double д = менеджер.камера->получить_дальнюю_плоскость();
    // glFrustum refuses near <= 0 or near >= far (and draws with the previous projection): planes like that
    // fall back to the defaults, reported once per pair.
    if (б > 0.0 && б < д && std::isfinite(д)) {
      ближняя = б;
      дальняя = д;
    } else {
      const auto одно = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
      if (!сообщены_плохие || !одно(б, плохие_плоскости[0]) || !одно(д, плохие_плоскости[1])) {
        сообщены_плохие = true;
        плохие_плоскости = {б, д};
        my_utils::journal::журналировать("визуализатор", my_utils::journal::УровниЖурнала::Предупреждение, [&] {
          return my_utils::сформатировать("Плоскости камеры %g и %g негодны, берём %g и %g", б, д, ближняя, дальняя);
        });
      }
    }
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double a = отношение_сторон;
  glFrustum(-a, a, -1.0, 1.0, ближняя, дальняя);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void Визуализатор_gl::нарисовать_кадр() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearColor(цвет_фона[0], цвет_фона[1], цвет_фона[2], цвет_фона[3]);
  glEnable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);

  // The background turns with the camera but never comes closer: rotation only, and whatever is drawn later
  // simply covers what was drawn before.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  const auto& камера = менеджер.камера;
  if (камера) камера->загрузить_поворот_вида(true);
  if (менеджер.место_фона) менеджер.место_фона->нарисовать(1);

  glEnable(GL_DEPTH_TEST);
  // The view computed for the background, now with its translation.
  if (камера) {
    камера->загрузить_вид(false);
  } else {
    glLoadIdentity();
  }
  glEnable(GL_LIGHTING);
  if (менеджер.начальное_место) {
    менеджер.начальное_место->нарисовать(1);
    glEnable(GL_DEPTH_TEST);
    // Transparent objects after every opaque one, in scene order, unsorted.
    менеджер.начальное_место->нарисовать(2);
  }
  менеджер.нарисовать_инфопанели();

  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void Визуализатор_gl::обменять_буферы() {
  SDL_Window* окно = SDL_GetWindowFromID(zavisimost::okno_SDL2::параметры_окна.номер_окна);
  if (окно != nullptr) SDL_GL_SwapWindow(окно);
}

}  // namespace ozo
