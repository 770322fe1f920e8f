// GL textures uploaded from image files and from rendered text, read back from GL; the GL texture cache; the owner
// of a texture name. Runs with a hidden window's GL context on SDL's offscreen driver.
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string_view>

#include "ozo/texture.h"
#include "ozo/zavisimost/shrift_SDL2.h"
#include "ozo/zavisimost/texture_SDL2_GL.h"
#include "tests/ozo/texture_fixtures.h"
#include "tests/ozo_gl/gl_fixture.h"

namespace ozo {
namespace {

using test::записать_png;
using Байты = std::vector<std::uint8_t>;

constexpr const char* ТЕГ_SDLGL = "текстура_SDLGL";

GLint параметр_уровня(GLenum параметр) {
  GLint значение = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, параметр, &значение);
  return значение;
}

GLint параметр_текстуры(GLenum параметр) {
  GLint значение = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, параметр, &значение);
  return значение;
}

GLint привязанная() {
  GLint номер = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &номер);
  return номер;
}

// The texture's level 0 as R, G, B, A bytes, rows from texture row 0, tightly packed.
Байты прочитать(const Текстура& текстура) {
  glBindTexture(GL_TEXTURE_2D, текстура.получить_номер());
  Байты байты(static_cast<std::size_t>(параметр_уровня(GL_TEXTURE_WIDTH) * параметр_уровня(GL_TEXTURE_HEIGHT) * 4));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, байты.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return байты;
}

// A window with its GL context, started the way the game starts the engine (which also starts SDL2_ttf).
struct ТекстурыGLТест : test::ОкноGLТест {
  void SetUp() override {
    test::ОкноGLТест::SetUp();
    if (HasFatalFailure()) return;
    шрифт = std::make_unique<TTFШрифт>();
    шрифт->загрузить(test::ФАЙЛ_ШРИФТА, 40);
    ASSERT_NE(шрифт->получить_шрифт(), nullptr);
    журнал.очистить();
  }
  // The font closes before the engine's end shuts the font library down.
  void TearDown() override {
    шрифт.reset();
    test::ОкноGLТест::TearDown();
  }

  std::size_t сколько(std::string_view тег, std::string_view текст) const {
    const std::vector<std::string> тексты = журнал.тексты(тег);
    return static_cast<std::size_t>(std::count(тексты.begin(), тексты.end(), текст));
  }

  test::ВременнаяПапка каталог{"текстуры_gl_тест"};
  std::unique_ptr<TTFШрифт> шрифт;
};

// Image rows go to GL top row first, as R, G, B (, A); paletted and grey files arrive converted.
TEST_F(ТекстурыGLТест, КартинкиВыгружаютсяВСвоёмФорматеИПорядкеСтрок) {
  struct Случай {
    const char* название;
    void (*записать)(const std::string& путь);
    GLint формат;
    Байты rgba;  // 3 x 2, as GL gives it back
  };
  const Случай случаи[] = {
      {"RGB",
       [](const std::string& п) {
         записать_png(п, 3, 2, SDL_PIXELFORMAT_RGB24,
                      {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90});
       },
       GL_RGB,
       {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255}},
      {"RGBA",
       [](const std::string& п) {
         записать_png(п, 3, 2, SDL_PIXELFORMAT_RGBA32,
                      {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
       },
       GL_RGBA,
       {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"палитра",
       [](const std::string& п) {
         записать_png(п, 3, 2, SDL_PIXELFORMAT_INDEX8, {0, 1, 2, 2, 1, 0},
                      {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}});
       },
       GL_RGBA,
       {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255}},
      {"серый",
       [](const std::string& п) { test::записать_png_вручную(п, 3, 2, 0, 8, {{0, 128, 255}, {1, 2, 3}}); },
       GL_RGBA,
       {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255, 1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255}},
  };
  for (const Случай& с : случаи) {
    SCOPED_TRACE(с.название);
    const std::string путь = каталог.файл(std::string("картинка_") + с.название + ".png");
    с.записать(путь);
    Текстура_SDL2_GL текстура;
    текстура.загрузить(путь);
    ASSERT_NE(текстура.получить_номер(), 0u);
    EXPECT_EQ(текстура.получить_формат(), с.формат);
    EXPECT_EQ(текстура.получить_ширину(), 3);
    EXPECT_EQ(текстура.получить_высоту(), 2);
    EXPECT_EQ(прочитать(текстура), с.rgba);
    EXPECT_EQ(параметр_уровня(GL_TEXTURE_INTERNAL_FORMAT), с.формат);
    EXPECT_EQ(параметр_текстуры(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(параметр_текстуры(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(параметр_текстуры(GL_TEXTURE_WRAP_S), GL_CLAMP);
    EXPECT_EQ(параметр_текстуры(GL_TEXTURE_WRAP_T), GL_CLAMP);
  }
  EXPECT_TRUE(журнал.строки.empty());
}

// The text lands in GL in the asked colour, and row for row as rendered (the renderer pads its rows).
TEST_F(ТекстурыGLТест, ТекстВТекстуреКрасныйИСтрокаВСтроку) {
  ПоверхностьSDL образец = texture_SDL2_GL::построить_текст(*шрифт, "ABC", {1.0f, 0.0f, 0.0f});
  ASSERT_TRUE(образец);
  ASSERT_NE(образец->pitch, образец->w * 4);  // the case the packing is for

  Текстура_SDL2_GL текстура;
  текстура.создать_из_текста(*шрифт, "ABC", {1.0f, 0.0f, 0.0f});
  ASSERT_NE(текстура.получить_номер(), 0u);
  EXPECT_EQ(текстура.получить_формат(), GL_RGBA);
  ASSERT_EQ(текстура.получить_ширину(), образец->w);
  ASSERT_EQ(текстура.получить_высоту(), образец->h);
  const Байты gl = прочитать(текстура);
  int непрозрачных = 0;
  for (int y = 0; y < образец->h; ++y) {
    for (int x = 0; x < образец->w; ++x) {
      const std::uint8_t* п = &gl[static_cast<std::size_t>((y * образец->w + x) * 4)];
      ASSERT_EQ(п[3], test::байты_пикселя(*образец, x, y)[3]) << x << "," << y;
      if (п[3] == 0) continue;
      ASSERT_EQ((Байты{п[0], п[1], п[2]}), (Байты{255, 0, 0})) << x << "," << y;
      непрозрачных += п[3] == 255;
    }
  }
  EXPECT_GT(непрозрачных, 0);
}

TEST_F(ТекстурыGLТест, НовыйТекстТемЖеИменемИРазмеромНовогоТекста) {
  Текстура_SDL2_GL текстура;
  текстура.создать_из_текста(*шрифт, "Счёт: 0", {1.0f, 1.0f, 1.0f});
  const std::uint32_t номер = текстура.получить_номер();
  ASSERT_NE(номер, 0u);
  const int ширина = текстура.получить_ширину();

  текстура.создать_из_текста(*шрифт, "Счёт: 1000000", {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(текстура.получить_номер(), номер);
  EXPECT_GT(текстура.получить_ширину(), ширина);
  EXPECT_EQ(параметр_уровня(GL_TEXTURE_WIDTH), текстура.получить_ширину());

  // A text that does not render leaves the last picture.
  текстура.создать_из_текста(*шрифт, "", {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(текстура.получить_номер(), номер);
  EXPECT_EQ(сколько(ТЕГ_SDLGL, "Текст \"\" не построился"), 1u);
  glBindTexture(GL_TEXTURE_2D, номер);
  EXPECT_EQ(параметр_уровня(GL_TEXTURE_WIDTH), текстура.получить_ширину());
}

TEST_F(ТекстурыGLТест, ПривязкаТекстурыИПустойТекстуры) {
  const std::string путь = каталог.файл("картинка.png");
  записать_png(путь, 2, 2, SDL_PIXELFORMAT_RGB24, Байты(12, 1));
  Текстура_SDL2_GL текстура;
  текстура.загрузить(путь);
  Текстура_SDL2_GL пустая;
  glBindTexture(GL_TEXTURE_2D, 0);
  текстура.привязать();
  EXPECT_EQ(привязанная(), static_cast<GLint>(текстура.получить_номер()));
  пустая.привязать();
  EXPECT_EQ(привязанная(), 0);
}

// GL refuses an image wider than it can take: the texture is left without a name, and without the size and
// format of the picture it no longer has.
TEST_F(ТекстурыGLТест, ОтказGLОставляетТекстуруБезИмениИРазмера) {
  GLint наибольшая = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &наибольшая);
  ПоверхностьSDL широкая(SDL_CreateRGBSurfaceWithFormat(0, наибольшая + 1, 1, 0, SDL_PIXELFORMAT_RGBA32));
  ASSERT_TRUE(широкая);

  Текстура_SDL2_GL текстура;
  текстура.создать_из_текста(*шрифт, "ABC", {1.0f, 1.0f, 1.0f});
  const GLuint прежний = текстура.получить_номер();
  ASSERT_NE(прежний, 0u);
  ASSERT_GT(текстура.получить_ширину(), 0);

  текстура.загрузить_поверхность(*широкая);
  EXPECT_EQ(текстура.получить_номер(), 0u);
  EXPECT_EQ(glIsTexture(прежний), GL_FALSE);
  EXPECT_EQ(текстура.получить_ширину(), 0);
  EXPECT_EQ(текстура.получить_высоту(), 0);
  EXPECT_EQ(текстура.получить_формат(), 0);
  EXPECT_EQ(текстура.отношение_сторон(), -1.0f);
  EXPECT_EQ(сколько(ТЕГ_SDLGL, "Ошибка копирования текстуры 1281"), 1u);  // GL_INVALID_VALUE
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// An error some earlier call left in GL's queue (here a shininess GL refuses) is not this upload's failure.
TEST_F(ТекстурыGLТест, ОшибкаОставленнаяРаньшеНеВалитЗагрузку) {
  for (const GLenum оставленная : {GL_INVALID_VALUE, GL_INVALID_ENUM}) {
    SCOPED_TRACE(оставленная);
    if (оставленная == GL_INVALID_VALUE) glMaterialf(GL_FRONT, GL_SHININESS, 200.0f);
    if (оставленная == GL_INVALID_ENUM) glEnable(0xFFFF);
    Текстура_SDL2_GL текстура;
    текстура.создать_из_текста(*шрифт, "Очки: 10", {1.0f, 1.0f, 1.0f});
    EXPECT_NE(текстура.получить_номер(), 0u);
    EXPECT_GT(текстура.получить_ширину(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  EXPECT_EQ(журнал.начинающихся(ТЕГ_SDLGL, "Ошибка копирования текстуры"), 0u);
}

TEST_F(ТекстурыGLТест, ВладелецИмениТекстуры) {
  GLuint имена[2] = {0, 0};
  glGenTextures(2, имена);
  for (GLuint имя : имена) glBindTexture(GL_TEXTURE_2D, имя);  // a name is a texture once bound
  glBindTexture(GL_TEXTURE_2D, 0);
  {
    НомерТекстурыGL первый(имена[0]);
    НомерТекстурыGL второй(std::move(первый));
    EXPECT_EQ(первый.получить(), 0u);
    EXPECT_EQ(второй.получить(), имена[0]);

    НомерТекстурыGL третий(имена[1]);
    третий = std::move(второй);
    EXPECT_EQ(glIsTexture(имена[1]), GL_FALSE);  // the one it held before
    EXPECT_EQ(glIsTexture(имена[0]), GL_TRUE);
  }
  EXPECT_EQ(glIsTexture(имена[0]), GL_FALSE);
}

struct КэшТекстурGLТест : ТекстурыGLТест {
  void SetUp() override {
    ТекстурыGLТест::SetUp();
    if (HasFatalFailure()) return;
    записать_png(каталог.файл("текстура_шарик1.png"), 4, 4, SDL_PIXELFORMAT_RGBA32, Байты(64, 200));
    GLint наибольшая = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &наибольшая);
    записать_png(каталог.файл("слишком_широкая.png"), наибольшая + 1, 1, SDL_PIXELFORMAT_RGB24,
                 Байты(static_cast<std::size_t>(наибольшая + 1) * 3, 0));
    имена = std::make_unique<ИменаРесурсов>(std::vector<std::string>{каталог.строка()});
    журнал.очистить();
  }
  std::unique_ptr<ИменаРесурсов> имена;
};

TEST_F(КэшТекстурGLТест, ОдинЭкземплярНаИмяИОсвобождение) {
  ЗагруженныеТекстуры кэш(*имена);
  std::shared_ptr<Текстура> первая = кэш.получить("текстура_шарик1");
  ASSERT_TRUE(первая);
  EXPECT_EQ(кэш.получить("текстура_шарик1"), первая);
  EXPECT_EQ(первая->получить_формат(), GL_RGBA);
  const GLuint номер = первая->получить_номер();
  EXPECT_EQ(glIsTexture(номер), GL_TRUE);

  первая.reset();
  кэш.освободить();
  EXPECT_TRUE(кэш.загруженные.empty());
  EXPECT_EQ(glIsTexture(номер), GL_FALSE);
}

TEST_F(КэшТекстурGLТест, КартинкаКоторуюGLНеПринялНеЗапоминается) {
  ЗагруженныеТекстуры кэш(*имена);
  EXPECT_EQ(кэш.получить("слишком_широкая"), nullptr);
  EXPECT_EQ(кэш.получить("слишком_широкая"), nullptr);
  EXPECT_TRUE(кэш.загруженные.empty());
  EXPECT_EQ(сколько(ТЕГ_SDLGL, "Ошибка копирования текстуры 1281"), 2u);
  EXPECT_EQ(сколько("ресурсы", "Отсутствует ресурс с именем: слишком_широкая"), 2u);
}

}  // namespace
}  // namespace ozo
