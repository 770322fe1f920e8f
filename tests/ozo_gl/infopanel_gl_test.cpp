// HUD panels drawn with a real GL context (SDL's offscreen driver): a panel with a textured element and a text
// element over a cleared and lit frame, checked by reading the pixels back; the frame is saved as a PNG for a
// person to look at. The frame's start (blending, 2D texturing, client arrays) is set up here as the renderer
// does it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ozo/infopanel.h"
#include "ozo/mesh.h"
#include "ozo/text_infopaneli.h"
#include "ozo/zavisimost/okno_SDL2.h"
#include "ozo/zavisimost/shrift_SDL2.h"
#include "ozo/zavisimost/texture_SDL2_GL.h"
#include "tests/ozo_gl/gl_fixture.h"

#ifndef OZO_KADRY
#define OZO_KADRY "kadry"
#endif

namespace ozo {
namespace {

constexpr int ШИРИНА = 320;
constexpr int ВЫСОТА = 240;
constexpr const char* ФАЙЛ_ШРИФТА = "/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf";

using Пиксель = std::array<int, 4>;

class ИнфопанельGL : public test::ОкноGLТест {
 protected:
  ИнфопанельGL() { настройки_окна = "размеры_окна = [320, 240]\nсинхронизация_экрана = 0\n"; }

  void SetUp() override {
    test::ОкноGLТест::SetUp();
    ASSERT_EQ(zavisimost::okno_SDL2::параметры_окна.ширина, ШИРИНА);
    ASSERT_EQ(zavisimost::okno_SDL2::параметры_окна.высота, ВЫСОТА);
    шрифт = std::make_shared<TTFШрифт>();
    шрифт->загрузить(ФАЙЛ_ШРИФТА, 24);
    ASSERT_NE(шрифт->получить_шрифт(), nullptr);
    источники.получить_шрифт = [this](const std::string& имя) -> std::shared_ptr<TTFШрифт> {
      return имя == "LiberationSerif-Italic_24" ? шрифт : nullptr;
    };
  }
  // Fonts close before the engine quits the font library.
  void TearDown() override {
    источники = {};
    шрифт.reset();
    test::ОкноGLТест::TearDown();
  }

  // The part of a frame before the HUD: a dark clear colour, and a lit green quad over the left three quarters
  // of the window (x below 280).
  static void нарисовать_сцену() {
    glViewport(0, 0, ШИРИНА, ВЫСОТА);
    glClearColor(0.1f, 0.1f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat направление[] = {0.0f, 0.0f, 1.0f, 0.0f};
    const GLfloat белый[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat зелёный[] = {0.1f, 0.7f, 0.1f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, направление);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, белый);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, зелёный);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glVertex3f(0.75f, -1.0f, 0.0f);
    glVertex3f(0.75f, 1.0f, 0.0f);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();
    // What the renderer switches on at the start of every frame.
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  }

  // The frame's pixels, bottom row first, as GL reads them.
  static std::vector<test::Пиксель> прочитать_кадр() { return test::прочитать_пиксели(0, 0, ШИРИНА, ВЫСОТА); }

  static Пиксель пиксель(const std::vector<test::Пиксель>& кадр, int x, int y) {
    const test::Пиксель& п = кадр[static_cast<std::size_t>(y * ШИРИНА + x)];
    return {п.r, п.g, п.b, п.a};
  }

  // Writes the frame top row first, as images are stored.
  static void сохранить_png(const std::vector<test::Пиксель>& кадр, const std::string& имя) {
    std::filesystem::create_directories(OZO_KADRY);
    SDL_Surface* поверхность = SDL_CreateRGBSurfaceWithFormat(0, ШИРИНА, ВЫСОТА, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(поверхность, nullptr);
    for (int y = 0; y < ВЫСОТА; ++y) {
      std::memcpy(static_cast<std::uint8_t*>(поверхность->pixels) + y * поверхность->pitch,
                  кадр.data() + (ВЫСОТА - 1 - y) * ШИРИНА, 4 * ШИРИНА);
    }
    const std::string путь = std::string(OZO_KADRY) + "/" + имя;
    EXPECT_EQ(IMG_SavePNG(поверхность, путь.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(поверхность);
  }

  // A 64 × 64 texture in four quadrants: top left red, top right green, bottom left blue, bottom right white at
  // half alpha. Large enough that linear filtering blurs only a thin seam.
  static std::shared_ptr<Текстура_SDL2_GL> картинка_из_четвертей() {
    SDL_Surface* поверхность = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        std::array<std::uint8_t, 4> цвет = y < 32 ? (x < 32 ? std::array<std::uint8_t, 4>{255, 0, 0, 255}
                                                           : std::array<std::uint8_t, 4>{0, 255, 0, 255})
                                                  : (x < 32 ? std::array<std::uint8_t, 4>{0, 0, 255, 255}
                                                           : std::array<std::uint8_t, 4>{255, 255, 255, 128});
        std::copy(цвет.begin(), цвет.end(), static_cast<std::uint8_t*>(поверхность->pixels) + y * поверхность->pitch + 4 * x);
      }
    }
    auto текстура = std::make_shared<Текстура_SDL2_GL>();
    текстура->загрузить_поверхность(*поверхность);
    SDL_FreeSurface(поверхность);
    return текстура;
  }

  std::shared_ptr<TTFШрифт> шрифт;
  ИсточникиИнфопанели источники;
};

bool близко(const Пиксель& п, const Пиксель& ожидаемый, int допуск = 12) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(п[i] - ожидаемый[i]) > допуск) return false;
  }
  return true;
}

::testing::AssertionResult цвет(const Пиксель& п, const Пиксель& ожидаемый) {
  if (близко(п, ожидаемый)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "пиксель (" << п[0] << ", " << п[1] << ", " << п[2] << "), ожидался ("
                                       << ожидаемый[0] << ", " << ожидаемый[1] << ", " << ожидаемый[2] << ")";
}

bool жёлтый(const Пиксель& п) { return п[0] > 180 && п[1] > 180 && п[2] < 120; }

TEST_F(ИнфопанельGL, ПанельСКартинкойИТекстомПоверхСцены) {
  // The window is 320 × 240: the panel covers x 80..240, y 60..180.
  Инфопанель панель("тест", источники, ТипКоординат::Относительно, 0.25f, 0.25f, 0.5f, 0.5f);
  ASSERT_EQ(панель.x(), 80);
  ASSERT_EQ(панель.ширина(), 160);
  auto картинка = std::make_shared<ЭлементИнфопанели>("картинка", false, 0.0f, 0.0f, 0.5f, 1.0f);
  картинка->установить_текстуру(картинка_из_четвертей());
  панель.добавить_элемент(картинка);
  auto надпись = std::make_shared<ТекстовыйЭлементИнфопанели>("надпись", false, 0.5f, 0.5f, 0.1f, 0.1f);
  панель.добавить_элемент(надпись);
  надпись->установить_текст(источники, "Очки: 1000", "LiberationSerif-Italic_24", {1.0f, 1.0f, 0.0f});
  ASSERT_NE(надпись->текстура(), nullptr);
  const int ширина_текста = надпись->текстура()->получить_ширину();
  const int высота_текста = надпись->текстура()->получить_высоту();
  ASSERT_GT(ширина_текста, 80) << "the text must stick out of the panel to be clipped";
  ASSERT_LT(высота_текста, 60);
  надпись->подогнать_размер();
  EXPECT_EQ(надпись->ширина(), 80);
  EXPECT_EQ(надпись->высота(), высота_текста);
  EXPECT_NEAR(надпись->координаты_текстуры()[2], 80.0f / static_cast<float>(ширина_текста), 1e-5f);

  нарисовать_сцену();
  const auto сцена = прочитать_кадр();
  панель.нарисовать();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const auto кадр = прочитать_кадр();
  сохранить_png(кадр, "infopanel.png");

  const Пиксель фон = пиксель(сцена, 300, 10);
  const Пиксель освещённый = пиксель(сцена, 100, 10);
  ASSERT_TRUE(цвет(фон, {26, 26, 77, 255}));
  ASSERT_GT(освещённый[1], 150) << "the lit quad is green";
  ASSERT_LT(освещённый[0], 80);

  // The picture stands upright in the left half of the panel: its top row at the top.
  EXPECT_TRUE(цвет(пиксель(кадр, 100, 150), {255, 0, 0, 255}));
  EXPECT_TRUE(цвет(пиксель(кадр, 140, 150), {0, 255, 0, 255}));
  EXPECT_TRUE(цвет(пиксель(кадр, 100, 90), {0, 0, 255, 255}));
  // Half-transparent white over the lit quad.
  const Пиксель смесь = пиксель(кадр, 140, 90);
  const Пиксель под_смесью = пиксель(сцена, 140, 90);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(смесь[i], (255 + под_смесью[i]) / 2, 12) << i;

  // The text sits from the panel's middle (160, 120) upwards, clipped at the panel's right edge (x 240).
  int жёлтых = 0;
  for (int y = 120; y < 120 + высота_текста; ++y) {
    for (int x = 160; x < 240; ++x) жёлтых += жёлтый(пиксель(кадр, x, y));
  }
  EXPECT_GT(жёлтых, 60);
  for (int y = 0; y < ВЫСОТА; ++y) {
    for (int x = 0; x < ШИРИНА; ++x) {
      const bool в_надписи = x >= 160 && x < 240 && y >= 120 && y < 120 + высота_текста;
      if (!в_надписи && жёлтый(пиксель(кадр, x, y))) {
        ADD_FAILURE() << "yellow outside the text rectangle at " << x << ", " << y;
        return;
      }
    }
  }
  // Where no element is, the panel lets the scene through: the container has no picture.
  EXPECT_EQ(пиксель(кадр, 200, 80), пиксель(сцена, 200, 80));
  EXPECT_EQ(пиксель(кадр, 230, 175), пиксель(сцена, 230, 175));
  // Outside the panel nothing changed.
  EXPECT_EQ(пиксель(кадр, 60, 150), пиксель(сцена, 60, 150));
  EXPECT_EQ(пиксель(кадр, 260, 150), пиксель(сцена, 260, 150));
}

TEST_F(ИнфопанельGL, ВыключенныйКонтейнерПрячетДетейАВыключеннаяПанельВсё) {
  Инфопанель панель("тест", источники, ТипКоординат::Абсолютно, 0.0f, 0.0f, 320.0f, 240.0f);
  auto группа = std::make_shared<ЭлементИнфопанели>("группа", true, 0.0f, 0.0f, 1.0f, 1.0f);
  auto картинка = std::make_shared<ЭлементИнфопанели>("картинка", false, 0.0f, 0.0f, 1.0f, 1.0f);
  картинка->установить_текстуру(картинка_из_четвертей());
  группа->добавить_элемент(картинка);
  панель.добавить_элемент(группа);

  нарисовать_сцену();
  const auto сцена = прочитать_кадр();
  группа->установить_включено(false);
  панель.нарисовать();
  EXPECT_EQ(прочитать_кадр(), сцена);

  группа->установить_включено(true);
  панель.установить_включено(false);
  панель.нарисовать();
  EXPECT_EQ(прочитать_кадр(), сцена);

  панель.установить_включено(true);
  панель.нарисовать();
  EXPECT_TRUE(цвет(пиксель(прочитать_кадр(), 40, 200), {255, 0, 0, 255}));
}

TEST_F(ИнфопанельGL, ОбрезанныйКвадратПолучаетНовыеКоординатыТолькоЯвно) {
  // The quad is built at the first draw; a later fit changes the stored u1 but not the quad until the texture
  // rectangle is set again.
  Инфопанель панель("тест", источники, ТипКоординат::Абсолютно, 0.0f, 0.0f, 320.0f, 240.0f);
  auto картинка = std::make_shared<ЭлементИнфопанели>("картинка", false, 0.75f, 0.0f, 0.25f, 0.5f);
  картинка->установить_текстуру(картинка_из_четвертей());
  панель.добавить_элемент(картинка);
  нарисовать_сцену();
  панель.нарисовать();
  ASSERT_NE(картинка->меш(), nullptr);
  картинка->установить_размер_в_пикселях(160, 120);  // 80 of the 160 pixels fit
  EXPECT_FLOAT_EQ(картинка->координаты_текстуры()[2], 0.5f);
  EXPECT_EQ(картинка->меш()->текстурные_координаты(), nullptr) << "still the interleaved quad";

  картинка->установить_координаты_текстуры_массивом(картинка->координаты_текстуры());
  нарисовать_сцену();
  панель.нарисовать();
  const auto кадр = прочитать_кадр();
  // Only the left half of the image shows: red above, blue below, across the whole 80-pixel width.
  EXPECT_TRUE(цвет(пиксель(кадр, 250, 100), {255, 0, 0, 255}));
  EXPECT_TRUE(цвет(пиксель(кадр, 310, 100), {255, 0, 0, 255}));
  EXPECT_TRUE(цвет(пиксель(кадр, 310, 20), {0, 0, 255, 255}));
}

TEST_F(ИнфопанельGL, ТекстПерерисовываетсяВТуЖеТекстуру) {
  Инфопанель панель("тест", источники, ТипКоординат::Абсолютно, 0.0f, 0.0f, 320.0f, 240.0f);
  auto надпись = std::make_shared<ТекстовыйЭлементИнфопанели>("надпись", false, 0.0f, 0.0f, 0.1f, 0.1f);
  панель.добавить_элемент(надпись);
  надпись->установить_текст(источники, "1", "LiberationSerif-Italic_24", {1.0f, 1.0f, 1.0f});
  const auto первая = надпись->текстура_текста();
  ASSERT_NE(первая, nullptr);
  const auto номер = первая->получить_номер();
  ASSERT_NE(номер, 0u);
  const int узкая = первая->получить_ширину();

  надпись->установить_координаты_текстуры(0.1f, 0.1f, 0.5f, 0.5f);
  надпись->установить_текст(источники, "1000000", "LiberationSerif-Italic_24", {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(надпись->текстура_текста(), первая);
  EXPECT_EQ(первая->получить_номер(), номер);
  EXPECT_GT(первая->получить_ширину(), узкая);
  EXPECT_EQ(надпись->координаты_текстуры(), (std::array<float, 4>{0.0f, 0.0f, 1.0f, 1.0f}));

  // Another picture shown: the text still goes into the text texture, which stays hidden.
  auto другая = картинка_из_четвертей();
  надпись->установить_текстуру(другая);
  надпись->установить_текст(источники, "2", "LiberationSerif-Italic_24", {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(надпись->текстура(), другая);
  EXPECT_EQ(надпись->текстура_текста(), первая);

  // No picture at all: a new text texture is made and shown.
  надпись->установить_текстуру(nullptr);
  надпись->установить_текст(источники, "3", "LiberationSerif-Italic_24", {1.0f, 1.0f, 1.0f});
  ASSERT_NE(надпись->текстура_текста(), nullptr);
  EXPECT_NE(надпись->текстура_текста(), первая);
  EXPECT_EQ(надпись->текстура(), надпись->текстура_текста());
}

TEST_F(ИнфопанельGL, ДлинныйТекстПереноситсяИПодгонкаБерётВсеСтроки) {
  Инфопанель панель("тест", источники, ТипКоординат::Абсолютно, 0.0f, 0.0f, 320.0f, 240.0f);
  auto надпись = std::make_shared<ТекстовыйЭлементИнфопанели>("надпись", false, 0.0f, 0.0f, 0.1f, 0.1f);
  панель.добавить_элемент(надпись);
  надпись->установить_текст(источники, "строка", "LiberationSerif-Italic_24", {1.0f, 1.0f, 1.0f});
  const int одна_строка = надпись->текстура()->получить_высоту();
  std::string текст;
  for (int i = 0; i < 12; ++i) текст += "набрано очков ";
  надпись->установить_текст(источники, текст, "LiberationSerif-Italic_24", {1.0f, 1.0f, 1.0f});
  const int высота = надпись->текстура()->получить_высоту();
  EXPECT_GE(высота, 2 * одна_строка);
  EXPECT_LE(надпись->текстура()->получить_ширину(), texture_SDL2_GL::ШИРИНА_ПЕРЕНОСА);
  надпись->подогнать_размер();
  EXPECT_EQ(надпись->высота(), высота);
}

}  // namespace
}  // namespace ozo
