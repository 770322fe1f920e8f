// The renderer with the engine started as the game starts it (a 160 × 120 window on the offscreen driver): its
// GL state, the projection, what one frame draws where (read back from the back buffer before any swap), and the
// frame loop driven by pushed events.
#include "ozo/zavisimost/vis_gl.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "ozo/camera.h"
#include "ozo/infopanel.h"
#include "ozo/material.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "ozo/zavisimost/okno_SDL2.h"
#include "ozo/zavisimost/sobytija_SDL2.h"
#include "scena_pomoshniki.h"

#ifndef OZO_KADRY
#define OZO_KADRY "kadry"
#endif

namespace ozo::test {
namespace {

using my_utils::journal::УровниЖурнала;
using zavisimost::sobytija_SDL2::создать_обработчик;
namespace okno = zavisimost::okno_SDL2;

constexpr int Ш = 160;
constexpr int В = 120;

class ВизуализаторТест : public ОкноGLТест {
 protected:
  OZOМенеджер& м() { return *nastroyki_ozo::менеджер; }
  Визуализатор& в() { return *м().визуализатор; }

  // One frame as the loop draws it, without the swap, so the back buffer can be read.
  void кадр() {
    в().настроить_проекцию();
    в().нарисовать_кадр();
  }

  static void сохранить(const std::string& имя) {
    std::filesystem::create_directories(OZO_KADRY);
    const auto пиксели = прочитать_пиксели(0, 0, Ш, В);
    SDL_Surface* п = SDL_CreateRGBSurfaceWithFormat(0, Ш, В, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(п, nullptr);
    for (int y = 0; y < В; ++y) {
      std::memcpy(static_cast<std::uint8_t*>(п->pixels) + y * п->pitch, &пиксели[static_cast<std::size_t>((В - 1 - y) * Ш)],
                  4 * Ш);
    }
    EXPECT_EQ(IMG_SavePNG(п, (std::string(OZO_KADRY) + "/" + имя).c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(п);
  }

  std::vector<std::string> строки_визуализатора() const { return журнал.тексты("визуализатор"); }
};

::testing::AssertionResult около(const Пиксель& п, int r, int g, int b, int допуск = 6) {
  if (std::abs(п.r - r) <= допуск && std::abs(п.g - g) <= допуск && std::abs(п.b - b) <= допуск) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "пиксель " << п << ", ожидался около (" << r << "," << g << "," << b << ")";
}

std::array<double, 16> проекция() {
  std::array<double, 16> м{};
  glGetDoublev(GL_PROJECTION_MATRIX, м.data());
  return м;
}

TEST_F(ВизуализаторТест, СостояниеGLПослеСоздания) {
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  GLint значение = 0;
  glGetIntegerv(GL_CULL_FACE_MODE, &значение);
  EXPECT_EQ(значение, GL_BACK);
  glGetIntegerv(GL_FRONT_FACE, &значение);
  EXPECT_EQ(значение, GL_CCW);
  glGetIntegerv(GL_SHADE_MODEL, &значение);
  EXPECT_EQ(значение, GL_SMOOTH);
  glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &значение);
  EXPECT_EQ(значение, GL_FASTEST);
  EXPECT_EQ(в().получить_цвет_фона(), (Визуализатор::Цвет{0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(ВизуализаторТест, ПроекцияОтОкнаИПлоскостейКамеры) {
  struct Случай {
    const char* что;
    bool с_камерой;
    float ближняя, дальняя;
    std::int32_t ширина, высота;
    double a, n, f;
  };
  const Случай случаи[] = {
      {"камера по умолчанию", true, 2.0f, 100.0f, Ш, В, 4.0 / 3.0, 2.0, 100.0},
      {"свои плоскости камеры", true, 1.0f, 50.0f, Ш, В, 4.0 / 3.0, 1.0, 50.0},
      {"без камеры", false, 1.0f, 50.0f, Ш, В, 4.0 / 3.0, 2.0, 100.0},
      {"окно 800 × 600", true, 2.0f, 100.0f, 800, 600, 4.0 / 3.0, 2.0, 100.0},
      {"окно 0 × 0", true, 2.0f, 100.0f, 0, 0, 1.0, 2.0, 100.0},
      {"окно нулевой высоты", true, 2.0f, 100.0f, 300, 0, 300.0, 2.0, 100.0},
      // Planes GL refuses give the defaults, not a GL error and the previous frame's projection.
      {"ближняя 0", true, 0.0f, 100.0f, Ш, В, 4.0 / 3.0, 2.0, 100.0},
      {"ближняя отрицательна", true, -1.0f, 100.0f, Ш, В, 4.0 / 3.0, 2.0, 100.0},
      {"ближняя равна дальней", true, 5.0f, 5.0f, Ш, В, 4.0 / 3.0, 2.0, 100.0},
      {"ближняя дальше дальней", true, 250.0f, 4.0f, Ш, В, 4.0 / 3.0, 2.0, 100.0},
      {"ближняя NaN", true, NAN, 100.0f, Ш, В, 4.0 / 3.0, 2.0, 100.0},
      {"дальняя бесконечна", true, 1.0f, INFINITY, Ш, В, 4.0 / 3.0, 2.0, 100.0},
  };
  const auto камера = м().камера;
  const std::int32_t было_ширина = okno::параметры_окна.ширина;
  const std::int32_t было_высота = okno::параметры_окна.высота;
  for (const Случай& с : случаи) {
    SCOPED_TRACE(с.что);
    камера->установить_ближнюю_плоскость(с.ближняя);
    камера->установить_дальнюю_плоскость(с.дальняя);
    м().камера = с.с_камерой ? камера : nullptr;
    okno::параметры_окна.ширина = с.ширина;
    okno::параметры_окна.высота = с.высота;
    в().настроить_проекцию();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_NEAR(в().получить_отношение_сторон(), с.a, 1e-5);
    // glFrustum(-a, a, -1, 1, n, f): m[0] = n / a, m[5] = n, m[10] = -(f + n) / (f - n), m[14] = -2fn / (f - n).
    const auto п = проекция();
    for (const double x : п) EXPECT_TRUE(std::isfinite(x));
    EXPECT_NEAR(п[0], с.n / с.a, 1e-5);
    EXPECT_NEAR(п[5], с.n, 1e-5);
    EXPECT_NEAR(п[10], -(с.f + с.n) / (с.f - с.n), 1e-5);
    EXPECT_NEAR(п[11], -1.0, 1e-9);
    EXPECT_NEAR(п[14], -2.0 * с.f * с.n / (с.f - с.n), 1e-5);
    std::array<GLint, 4> область{};
    glGetIntegerv(GL_VIEWPORT, область.data());
    EXPECT_EQ(область, (std::array<GLint, 4>{0, 0, std::max(с.ширина, 1), std::max(с.высота, 1)}));
    GLint режим = 0;
    glGetIntegerv(GL_MATRIX_MODE, &режим);
    EXPECT_EQ(режим, GL_MODELVIEW);
  }
  okno::параметры_окна.ширина = было_ширина;
  okno::параметры_окна.высота = было_высота;
  м().камера = камера;
  // Each bad pair once, not every frame.
  EXPECT_EQ(журнал.начинающихся("визуализатор", "Плоскости камеры"), 6u);
  EXPECT_TRUE(журнал.есть("визуализатор", "Плоскости камеры 250 и 4 негодны, берём 2 и 100"));
  камера->установить_ближнюю_плоскость(0.0f);
  в().настроить_проекцию();
  в().настроить_проекцию();
  EXPECT_EQ(журнал.начинающихся("визуализатор", "Плоскости камеры"), 7u);
}

TEST_F(ВизуализаторТест, ОсвещённыйТекстурированныйМешНаСвоёмМестеПоверхФона) {
  // The background: a green quad 3 units before the viewer, nearer than the scene, drawn unlit and without depth.
  auto небо = std::make_shared<Материал>();
  небо->установить_диффузную_текстуру(текстура_полос({{0, 200, 0}}));
  повесить(*м().место_фона, "небо", -3.0f, квадрат(-10.0f, -10.0f, 10.0f, 10.0f), небо);
  // The scene: a quad from (0, -1) to (2, 1) at z = 0, red on its left half and blue on its right, half-grey.
  auto материал = std::make_shared<Материал>();
  материал->установить_диффузный_цвет(0.5f, 0.5f, 0.5f, 1.0f);
  материал->установить_диффузную_текстуру(текстура_полос({{200, 50, 50}, {50, 50, 200}}));
  повесить(*м().начальное_место, "квадрат", 0.0f, квадрат(0.0f, -1.0f, 2.0f, 1.0f), материал);
  повесить_лампу(*м().начальное_место);

  кадр();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  сохранить("vis_scena.png");

  // Camera at z = 5, near plane 2, 160 × 120: a point (x, y, 0) lands on pixel (80 + 24x, 60 + 24y). Lit: diffuse
  // 0.5 × full light plus ambient 0.1 × (0.2 light + 0.2 scene) = 0.54 of the texel.
  EXPECT_TRUE(около(прочитать_пиксель(92, 60), 108, 27, 27));
  EXPECT_TRUE(около(прочитать_пиксель(116, 60), 27, 27, 108));
  EXPECT_TRUE(около(прочитать_пиксель(82, 38), 108, 27, 27));
  EXPECT_TRUE(около(прочитать_пиксель(126, 82), 27, 27, 108));
  // Around it the background shows, textured and unlit.
  for (const auto& [x, y] : {std::pair{76, 60}, std::pair{132, 60}, std::pair{100, 32}, std::pair{100, 88},
                             std::pair{2, 2}, std::pair{157, 117}}) {
    EXPECT_TRUE(около(прочитать_пиксель(x, y), 0, 200, 0)) << x << ", " << y;
  }
}

TEST_F(ВизуализаторТест, ПрозрачныйОбъектСмешиваетсяСНепрозрачнымЗаНим) {
  повесить_лампу(*м().начальное_место);
  auto красный = std::make_shared<Материал>();
  красный->установить_диффузный_цвет(0.8f, 0.1f, 0.1f, 1.0f);
  auto синий = std::make_shared<Материал>();
  синий->установить_диффузный_цвет(0.1f, 0.1f, 0.8f, 0.5f);
  синий->установить_прозрачность(true);
  // The transparent quad is nearer and first in scene order: drawn in the same pass, it would hide the opaque one
  // through the depth test instead of letting it show through.
  повесить(*м().начальное_место, "а_прозрачный", 1.0f, квадрат(0.0f, -1.0f, 2.0f, 1.0f), синий);
  повесить(*м().начальное_место, "б_непрозрачный", 0.0f, квадрат(-2.0f, -1.0f, 0.5f, 1.0f), красный);

  кадр();
  сохранить("vis_prozrachnost.png");
  // z = 0 lands at 80 + 24x, z = 1 at 80 + 30x.
  const Пиксель непрозрачный = прочитать_пиксель(56, 60);
  const Пиксель над_чёрным = прочитать_пиксель(125, 60);
  const Пиксель смесь = прочитать_пиксель(86, 60);
  EXPECT_GT(непрозрачный.r, 150);
  EXPECT_LT(непрозрачный.b, 60);
  EXPECT_GT(над_чёрным.b, 60);
  EXPECT_LT(над_чёрным.b, 140) << "half of the lit blue over the black clear colour";
  // Half the transparent colour plus half of what lies behind.
  EXPECT_TRUE(около(смесь, над_чёрным.r + непрозрачный.r / 2, над_чёрным.g + непрозрачный.g / 2,
                    над_чёрным.b + непрозрачный.b / 2));
}

TEST_F(ВизуализаторТест, НовыйЦветФонаВиденСоСледующегоКадра) {
  в().установить_цвет_фона({0.0f, 0.0f, 1.0f, 1.0f});
  кадр();
  EXPECT_TRUE(около(прочитать_пиксель(5, 5), 0, 0, 0, 0));
  кадр();
  EXPECT_TRUE(около(прочитать_пиксель(5, 5), 0, 0, 255, 0));
  в().установить_цвет_фона({1.0f, 0.0f, 0.0f, 1.0f});
  кадр();
  EXPECT_TRUE(около(прочитать_пиксель(5, 5), 0, 0, 255, 0));
  кадр();
  EXPECT_TRUE(около(прочитать_пиксель(5, 5), 255, 0, 0, 0));
}

std::shared_ptr<Инфопанель> панель_цвета(const std::string& имя, float x, float y, RGB цвет) {
  auto панель = std::make_shared<Инфопанель>(имя, ИсточникиИнфопанели{}, ТипКоординат::Абсолютно, x, y, 100.0f, 100.0f);
  auto фон = std::make_shared<ЭлементИнфопанели>("фон", false, 0.0f, 0.0f, 1.0f, 1.0f);
  фон->установить_текстуру(текстура_полос({цвет}));
  панель->добавить_элемент(фон);
  return панель;
}

TEST_F(ВизуализаторТест, ПанелиПоверхСценыВПорядкеПоказа) {
  // The scene fills the window with a lit grey quad; the panels lie over it: red at (0..100, 0..100), green at
  // (60..160, 20..120).
  повесить_лампу(*м().начальное_место);
  повесить(*м().начальное_место, "стена", 0.0f, квадрат(-10.0f, -10.0f, 10.0f, 10.0f), std::make_shared<Материал>());
  const auto красная = панель_цвета("красная", 0.0f, 0.0f, {255, 0, 0});
  const auto зелёная = панель_цвета("зелёная", 60.0f, 20.0f, {0, 255, 0});
  м().показать_инфопанель(красная);
  м().показать_инфопанель(зелёная);
  кадр();
  EXPECT_TRUE(около(прочитать_пиксель(20, 50), 255, 0, 0, 0));
  EXPECT_TRUE(около(прочитать_пиксель(80, 50), 0, 255, 0, 0)) << "the panel shown last lies on top";
  EXPECT_TRUE(около(прочитать_пиксель(140, 110), 0, 255, 0, 0));
  const Пиксель стена = прочитать_пиксель(20, 110);
  EXPECT_GT(стена.r, 100);
  EXPECT_EQ(стена.r, стена.b);

  // Shown again, red comes to the top.
  м().показать_инфопанель(красная);
  кадр();
  EXPECT_TRUE(около(прочитать_пиксель(80, 50), 255, 0, 0, 0));
  м().скрыть_инфопанель(*красная);
  кадр();
  EXPECT_TRUE(около(прочитать_пиксель(80, 50), 0, 255, 0, 0));
  EXPECT_EQ(прочитать_пиксель(20, 50), стена);
}

// What an object or panel file can ask for (a shininess above 128, a panel of negative size) must leave no GL
// error behind: the next texture upload would take it for its own failure and the score text would vanish.
TEST_F(ВизуализаторТест, ЗаданноеФайламиНеОставляетОшибокGL) {
  повесить_лампу(*м().начальное_место);
  const auto блестящий = material::материал_из_json(nlohmann::json::parse(R"({"степень_блика": 200.0})"), {});
  ASSERT_NE(блестящий, nullptr);
  повесить(*м().начальное_место, "блестящий", 0.0f, квадрат(-1.0f, -1.0f, 1.0f, 1.0f), блестящий);
  м().показать_инфопанель(std::make_shared<Инфопанель>("вывернутая", ИсточникиИнфопанели{}, ТипКоординат::Абсолютно,
                                                       10.0f, 10.0f, -50.0f, -20.0f));
  кадр();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// ---- the frame loop ----

TEST_F(ВизуализаторТест, НольКадровНеТрогаетОчередьИНеТикает) {
  int тактов = 0;
  м().установить_обработчик_кадра([&](float) { ++тактов; });
  положить_событие(SDL_QUIT);
  const int в_очереди = событий_в_очереди();
  EXPECT_EQ(в().запустить(0), 0);
  EXPECT_EQ(тактов, 0);
  EXPECT_EQ(событий_в_очереди(), в_очереди);
  EXPECT_EQ(строки_визуализатора(), std::vector<std::string>{"Закончили рендерить 0 кадров"});
}

TEST_F(ВизуализаторТест, ТриКадраТриТактаБезЗапросаОстановки) {
  std::vector<float> такты;
  м().установить_обработчик_кадра([&](float dt) { такты.push_back(dt); });
  EXPECT_TRUE(м().нет_обработчика_событий());
  EXPECT_EQ(в().запустить(3), 3);
  ASSERT_EQ(такты.size(), 3u);
  for (const float dt : такты) {
    EXPECT_GE(dt, 0.0f);
    EXPECT_LT(dt, 10.0f);
  }
  // Without a handler of its own the first frame installed the standard one.
  EXPECT_NE(dynamic_cast<СтандартныйОбработчикСобытий*>(м().получить_обработчик_событий().get()), nullptr);
  const auto строки = строки_визуализатора();
  ASSERT_EQ(строки.size(), 1u);
  EXPECT_EQ(строки[0], "Закончили рендерить 3 кадров");
  EXPECT_EQ(журнал.строки.back(), (СтрокаЖурнала{"визуализатор", УровниЖурнала::Информация, строки[0]}));
}

TEST_F(ВизуализаторТест, ВыходВПервомКадреБезТактаИРисования) {
  int тактов = 0;
  м().установить_обработчик_кадра([&](float) { ++тактов; });
  в().установить_цвет_фона({1.0f, 1.0f, 1.0f, 1.0f});
  положить_событие(SDL_QUIT);
  EXPECT_EQ(в().запустить(-1), 0);
  EXPECT_EQ(тактов, 0);
  EXPECT_TRUE(журнал.есть("Окно закрыто пользователем"));
  EXPECT_EQ(строки_визуализатора(), std::vector<std::string>{"Закончили рендерить 0 кадров"});
}

TEST_F(ВизуализаторТест, EscapeОстанавливаетЦиклТолькоОтпусканием) {
  положить_событие(SDL_KEYDOWN, SDLK_ESCAPE);
  EXPECT_EQ(в().запустить(2), 2);
  EXPECT_FALSE(журнал.есть("Сработала клавиша Esc"));
  положить_событие(SDL_KEYUP, SDLK_ESCAPE);
  EXPECT_EQ(в().запустить(-1), 0);
  EXPECT_TRUE(журнал.есть("Сработала клавиша Esc"));
  EXPECT_EQ(строки_визуализатора(),
            (std::vector<std::string>{"Закончили рендерить 2 кадров", "Закончили рендерить 0 кадров"}));
}

TEST_F(ВизуализаторТест, СобытияДоходятДоПривязанныхФункцийАВыходСбрасываетОстаток) {
  const auto обработчик = создать_обработчик<МинимальныйОбработчикСобытий>();
  std::vector<std::string> пришло;
  обработчик->установить_подобработчик(SDL_KEYDOWN, SDLK_SPACE, [&](SDL_Event) {
    пришло.push_back("пробел");
    return false;
  });
  обработчик->установить_обработчик(SDL_MOUSEBUTTONUP, [&](SDL_Event) {
    пришло.push_back("кнопка");
    return false;
  });
  м().установить_обработчик_событий(обработчик);
  int тактов = 0;
  м().установить_обработчик_кадра([&](float) { ++тактов; });

  // Pushed between frames: all reach their functions in the next frame.
  EXPECT_EQ(в().запустить(1), 1);
  пришло.clear();
  положить_событие(SDL_KEYDOWN, SDLK_SPACE);
  положить_событие(SDL_MOUSEBUTTONUP);
  положить_событие(SDL_KEYDOWN, 'x');  // no binding: the default handler
  EXPECT_EQ(в().запустить(1), 1);
  EXPECT_EQ(пришло, (std::vector<std::string>{"пробел", "кнопка"}));
  EXPECT_EQ(тактов, 2);

  пришло.clear();
  положить_событие(SDL_KEYDOWN, SDLK_SPACE);
  положить_событие(SDL_QUIT);
  положить_событие(SDL_MOUSEBUTTONUP);
  положить_событие(SDL_KEYDOWN, SDLK_SPACE);
  EXPECT_EQ(в().запустить(-1), 0);
  EXPECT_EQ(пришло, std::vector<std::string>{"пробел"});
  EXPECT_EQ(событий_в_очереди(), 0) << "the rest of the queue is dropped";
  EXPECT_EQ(тактов, 2);
}

TEST_F(ВизуализаторТест, ОбработчикЗаменённыйВоВремяРазбораДоразбираетОчередь) {
  auto старый = создать_обработчик<МинимальныйОбработчикСобытий>();
  const auto новый = создать_обработчик<МинимальныйОбработчикСобытий>();
  std::vector<std::string> пришло;
  старый->установить_подобработчик(SDL_KEYDOWN, 'a', [&, новый](SDL_Event) {
    nastroyki_ozo::менеджер->установить_обработчик_событий(новый);
    return false;
  });
  старый->установить_подобработчик(SDL_KEYDOWN, 'b', [&](SDL_Event) {
    пришло.push_back("старый");
    return false;
  });
  новый->установить_подобработчик(SDL_KEYDOWN, 'b', [&](SDL_Event) {
    пришло.push_back("новый");
    return false;
  });
  м().установить_обработчик_событий(старый);
  std::weak_ptr<ОбработчикСобытий> слабый = старый;
  // Only the manager holds the old handler now: the switch must not pull it from under its own dispatch loop.
  старый.reset();
  положить_событие(SDL_KEYDOWN, 'a');
  положить_событие(SDL_KEYDOWN, 'b');
  EXPECT_EQ(в().запустить(1), 1);
  EXPECT_TRUE(слабый.expired()) << "dropped once its queue was drained";
  положить_событие(SDL_KEYDOWN, 'b');
  EXPECT_EQ(в().запустить(1), 1);
  EXPECT_EQ(пришло, (std::vector<std::string>{"старый", "новый"}));
}

}  // namespace
}  // namespace ozo::test
