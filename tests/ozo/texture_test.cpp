// Images decoded into main memory, the copy a surface gets before it goes to GL, text rendered into surfaces, and
// the two image caches as far as they run without a GL context. Fixtures are small PNGs written here into a
// folder with a Cyrillic name.
#include "ozo/texture.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "ozo/zavisimost/shrift_SDL2.h"
#include "ozo/zavisimost/texture_SDL2_GL.h"
#include "tests/ozo/texture_fixtures.h"

namespace ozo {
namespace {

using test::байты_пикселя;
using test::записать_png;
using test::записать_png_вручную;
using Байты = std::vector<std::uint8_t>;

constexpr const char* ТЕГ_SDLGL = "текстура_SDLGL";

// The bytes of pixel (x, y) of an in-memory texture, read the way the HUD's alpha test reads them.
Байты пиксель(const ТекстураВПамяти& т, int x, int y) {
  const std::uint8_t* начало = т.пиксели() + y * т.шаг_строки() + x * т.байт_на_пиксель();
  return {начало, начало + т.байт_на_пиксель()};
}

struct КартинкиТест : ::testing::Test {
  test::ВременнаяПапка каталог{"картинки_тест"};
  test::ПерехватЖурнала журнал;
};

// Every kind of PNG arrives as rows of R, G, B (3 bytes) or R, G, B, A (4 bytes); what is not RGB or RGBA to begin
// with is converted, so nothing reads a 1-byte palette index as three colour bytes.
struct ВидКартинки {
  const char* название;
  void (*записать)(const std::string& путь);
  int формат;
  std::vector<Байты> пиксели;  // 3 x 2, row by row
};

const std::vector<SDL_Color> ПАЛИТРА = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 99, 199, 255}};

const ВидКартинки ВИДЫ[] = {
    {"RGB",
     [](const std::string& п) {
       записать_png(п, 3, 2, SDL_PIXELFORMAT_RGB24, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90});
     },
     texture::ФОРМАТ_RGB,
     {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}}},
    {"RGBA",
     [](const std::string& п) {
       записать_png(п, 3, 2, SDL_PIXELFORMAT_RGBA32,
                    {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
     },
     texture::ФОРМАТ_RGBA,
     {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}},
    {"палитра",
     [](const std::string& п) { записать_png(п, 3, 2, SDL_PIXELFORMAT_INDEX8, {0, 1, 2, 3, 3, 0}, ПАЛИТРА); },
     texture::ФОРМАТ_RGBA,
     {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 99, 199, 255}, {9, 99, 199, 255}, {255, 0, 0, 255}}},
    {"серый",
     [](const std::string& п) { записать_png_вручную(п, 3, 2, 0, 8, {{0, 128, 255}, {1, 2, 3}}); },
     texture::ФОРМАТ_RGBA,
     {{0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}, {1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}}},
    {"серый_16_бит",
     [](const std::string& п) {
       записать_png_вручную(п, 3, 2, 0, 16, {{0, 0, 128, 7, 255, 255}, {1, 0, 2, 0, 3, 0}});
     },
     texture::ФОРМАТ_RGBA,
     {{0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}, {1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}}},
    {"серый_с_прозрачностью",
     [](const std::string& п) {
       записать_png_вручную(п, 3, 2, 4, 8, {{10, 0, 20, 128, 30, 255}, {40, 1, 50, 2, 60, 3}});
     },
     texture::ФОРМАТ_RGBA,
     {{10, 10, 10, 0}, {20, 20, 20, 128}, {30, 30, 30, 255}, {40, 40, 40, 1}, {50, 50, 50, 2}, {60, 60, 60, 3}}},
    {"RGB_16_бит",
     [](const std::string& п) {
       записать_png_вручную(п, 3, 2, 2, 16,
                            {{255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0},
                             {10, 0, 20, 0, 30, 0, 40, 0, 50, 0, 60, 0, 70, 0, 80, 0, 90, 0}});
     },
     texture::ФОРМАТ_RGB,
     {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}}},
};

TEST_F(КартинкиТест, ЛюбаяКартинкаВПамятиЛежитСтрокамиRGBИлиRGBA) {
  for (const ВидКартинки& вид : ВИДЫ) {
    SCOPED_TRACE(вид.название);
    const std::string путь = каталог.файл(std::string("картинка_") + вид.название + ".png");
    вид.записать(путь);

    ТекстураВПамяти_SDL2 текстура;
    текстура.загрузить(путь);
    ASSERT_NE(текстура.пиксели(), nullptr);
    EXPECT_EQ(текстура.получить_ширину(), 3);
    EXPECT_EQ(текстура.получить_высоту(), 2);
    EXPECT_EQ(текстура.получить_формат(), вид.формат);
    const int байт = вид.формат == texture::ФОРМАТ_RGBA ? 4 : 3;
    EXPECT_EQ(текстура.байт_на_пиксель(), байт);
    EXPECT_GE(текстура.шаг_строки(), 3 * байт);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) EXPECT_EQ(пиксель(текстура, x, y), вид.пиксели[y * 3 + x]) << x << "," << y;
    }
  }
  EXPECT_TRUE(журнал.строки.empty());
}

// A colour-keyed palette entry becomes transparent, so a paletted mask still works for the alpha hit test.
TEST_F(КартинкиТест, ПрозрачныйЦветПалитрыСтановитсяПрозрачнымПикселем) {
  const std::string путь = каталог.файл("маска.png");
  записать_png_вручную(путь, 3, 1, 3, 8, {{0, 1, 0}}, {255, 0, 0, 0, 255, 0}, {255, 0});

  ТекстураВПамяти_SDL2 маска;
  маска.загрузить(путь);
  ASSERT_EQ(маска.получить_формат(), texture::ФОРМАТ_RGBA);
  EXPECT_EQ(пиксель(маска, 0, 0), (Байты{255, 0, 0, 255}));
  EXPECT_EQ(пиксель(маска, 1, 0)[3], 0);
  EXPECT_EQ(пиксель(маска, 2, 0), (Байты{255, 0, 0, 255}));
}

TEST_F(КартинкиТест, ОтношениеСторон) {
  const std::string путь = каталог.файл("широкая.png");
  записать_png(путь, 256, 128, SDL_PIXELFORMAT_RGB24, Байты(256 * 128 * 3, 7));
  ТекстураВПамяти_SDL2 текстура;
  EXPECT_EQ(текстура.отношение_сторон(), -1.0f);
  текстура.загрузить(путь);
  EXPECT_EQ(текстура.отношение_сторон(), 2.0f);
}

TEST_F(КартинкиТест, НеразобраннаяКартинкаОставляетПустуюТекстуруИДваСообщения) {
  const std::string битая = каталог.файл("битая.png");
  std::ofstream(битая) << "это не картинка";
  const std::string обрезанная = каталог.файл("обрезанная.png");
  записать_png(каталог.файл("целая.png"), 8, 8, SDL_PIXELFORMAT_RGB24, Байты(8 * 8 * 3, 1));
  {
    std::ifstream целая(каталог.файл("целая.png"), std::ios::binary);
    std::string начало(40, '\0');
    целая.read(начало.data(), 40);
    std::ofstream(обрезанная, std::ios::binary) << начало;
  }
  for (const std::string& путь : {каталог.файл("нет_такой.png"), битая, обрезанная}) {
    SCOPED_TRACE(путь);
    журнал.очистить();
    ТекстураВПамяти_SDL2 текстура;
    текстура.загрузить(путь);
    EXPECT_EQ(текстура.пиксели(), nullptr);
    EXPECT_EQ(текстура.шаг_строки(), -1);
    EXPECT_EQ(текстура.байт_на_пиксель(), -1);
    EXPECT_EQ(текстура.получить_формат(), 0);
    EXPECT_EQ(текстура.получить_ширину(), 0);
    EXPECT_EQ(текстура.отношение_сторон(), -1.0f);
    ASSERT_EQ(журнал.строки.size(), 2u);
    EXPECT_EQ(журнал.строки[0].тег, ТЕГ_SDLGL);
    EXPECT_EQ(журнал.строки[0].уровень, my_utils::journal::УровниЖурнала::Ошибка);
    EXPECT_EQ(журнал.строки[0].текст, "Картинка " + путь + " не загрузилась");
    EXPECT_EQ(журнал.строки[1].тег, ТЕГ_SDLGL);
    EXPECT_FALSE(журнал.строки[1].текст.empty());  // SDL's own error text
  }
}

TEST_F(КартинкиТест, НеудачнаяПерезагрузкаОставляетПрежнююКартинку) {
  const std::string путь = каталог.файл("картинка.png");
  записать_png(путь, 4, 2, SDL_PIXELFORMAT_RGBA32, Байты(4 * 2 * 4, 200));
  ТекстураВПамяти_SDL2 текстура;
  текстура.загрузить(путь);
  const std::uint8_t* пиксели = текстура.пиксели();
  ASSERT_NE(пиксели, nullptr);
  текстура.загрузить(каталог.файл("нет_такой.png"));
  EXPECT_EQ(текстура.пиксели(), пиксели);
  EXPECT_EQ(текстура.получить_ширину(), 4);
  EXPECT_EQ(текстура.получить_формат(), texture::ФОРМАТ_RGBA);
}

// What GL would read: 3 or 4 bytes per pixel, each row at a multiple of 4 bytes. Surfaces laid out otherwise are
// copied, keeping their byte order when only the row pitch is off (the text surfaces depend on that).
TEST(КопияДляВыгрузкиТест, ПриводитПикселиИСтрокиКВидуДляGL) {
  struct Случай {
    const char* название;
    Uint32 формат;
    int ширина;
    int шаг;  // 0: SDL's own pitch
    Байты байты;
    bool нужна_копия;
    Uint32 формат_копии;
    std::vector<Байты> пиксели_копии;
  };
  const Случай случаи[] = {
      {"RGB24_шаг_16", SDL_PIXELFORMAT_RGB24, 5, 0, Байты(15, 3), false, 0, {}},
      {"RGBA32", SDL_PIXELFORMAT_RGBA32, 3, 0, Байты(12, 4), false, 0, {}},
      {"ARGB8888_без_запаса", SDL_PIXELFORMAT_ARGB8888, 3, 0, Байты(12, 5), false, 0, {}},
      {"RGB565", SDL_PIXELFORMAT_RGB565, 2, 0, {0x00, 0xF8, 0x1F, 0x00}, true, SDL_PIXELFORMAT_RGBA32,
       {{255, 0, 0, 255}, {0, 0, 255, 255}}},
      {"ARGB8888_с_запасом", SDL_PIXELFORMAT_ARGB8888, 3, 20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 128}, true,
       SDL_PIXELFORMAT_ARGB8888, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 128}}},
      {"RGB24_шаг_15", SDL_PIXELFORMAT_RGB24, 5, 15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, true,
       SDL_PIXELFORMAT_RGB24, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}}},
  };
  for (const Случай& с : случаи) {
    SCOPED_TRACE(с.название);
    ПоверхностьSDL исходная;
    std::vector<std::uint8_t> память;
    if (с.шаг == 0) {
      исходная.reset(test::сделать_поверхность(с.ширина, 1, с.формат, с.байты));
    } else {
      память = с.байты;
      память.resize(static_cast<std::size_t>(с.шаг), 0xEE);
      исходная.reset(SDL_CreateRGBSurfaceWithFormatFrom(память.data(), с.ширина, 1, 0, с.шаг, с.формат));
    }
    ASSERT_TRUE(исходная);
    EXPECT_EQ(texture_SDL2_GL::годится_для_выгрузки(*исходная), !с.нужна_копия);
    ПоверхностьSDL копия = texture_SDL2_GL::копия_для_выгрузки(*исходная);
    ASSERT_EQ(static_cast<bool>(копия), с.нужна_копия);
    if (!копия) continue;
    EXPECT_TRUE(texture_SDL2_GL::годится_для_выгрузки(*копия));
    EXPECT_EQ(копия->format->format, с.формат_копии);
    for (int x = 0; x < с.ширина; ++x) EXPECT_EQ(байты_пикселя(*копия, x, 0), с.пиксели_копии[x]) << x;
  }
}

// Text rendering needs SDL2_ttf but no window.
struct ТекстТест : ::testing::Test {
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
  static void TearDownTestSuite() { TTF_Quit(); }

  void SetUp() override {
    шрифт.загрузить(test::ФАЙЛ_ШРИФТА, 40);
    ASSERT_NE(шрифт.получить_шрифт(), nullptr);
    журнал.очистить();
  }

  // The bytes, in memory order, that the covered pixels of поверхность carry; fails when they differ.
  static Байты цвет_глифов(const SDL_Surface& поверхность, std::uint8_t* наибольшая_альфа) {
    Байты цвет;
    *наибольшая_альфа = 0;
    for (int y = 0; y < поверхность.h; ++y) {
      for (int x = 0; x < поверхность.w; ++x) {
        const Байты б = байты_пикселя(поверхность, x, y);
        if (б[3] == 0) continue;
        *наибольшая_альфа = std::max(*наибольшая_альфа, б[3]);
        const Байты rgb(б.begin(), б.begin() + 3);
        if (цвет.empty()) цвет = rgb;
        EXPECT_EQ(rgb, цвет) << x << "," << y;
        if (rgb != цвет) return цвет;
      }
    }
    return цвет;
  }

  TTFШрифт шрифт;
  test::ПерехватЖурнала журнал;
};

// The surface's bytes read as R, G, B, A give the asked colour: the upload reads them so.
TEST_F(ТекстТест, КрасныйТекстНепрозрачныйИКрасныйВПорядкеВыгрузки) {
  ПоверхностьSDL текст = texture_SDL2_GL::построить_текст(шрифт, "ABC", {1.0f, 0.0f, 0.0f});
  ASSERT_TRUE(текст);
  EXPECT_EQ(текст->format->BytesPerPixel, 4);
  EXPECT_GT(текст->w, 0);
  std::uint8_t альфа = 0;
  EXPECT_EQ(цвет_глифов(*текст, &альфа), (Байты{255, 0, 0}));
  EXPECT_EQ(альфа, 255);  // the renderer got alpha 0 and still drew the glyphs opaque
}

TEST_F(ТекстТест, КомпонентыЦветаУсекаютсяДоБайта) {
  ПоверхностьSDL текст = texture_SDL2_GL::построить_текст(шрифт, "Счёт 42", {0.5f, 0.25f, 1.0f});
  ASSERT_TRUE(текст);
  std::uint8_t альфа = 0;
  EXPECT_EQ(цвет_глифов(*текст, &альфа), (Байты{127, 63, 255}));
}

TEST_F(ТекстТест, ЦветВнеПромежуткаБросаетОшибкуПреобразования) {
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  for (const std::array<float, 3>& цвет : {std::array{1.2f, 0.0f, 0.0f}, std::array{0.0f, -0.1f, 0.0f},
                                          std::array{0.0f, 0.0f, NaN}}) {
    EXPECT_THROW(texture_SDL2_GL::построить_текст(шрифт, "ABC", цвет), std::out_of_range);
    Текстура_SDL2_GL текстура;
    EXPECT_THROW(текстура.создать_из_текста(шрифт, "ABC", цвет), std::out_of_range);
  }
  EXPECT_TRUE(журнал.строки.empty());
}

TEST_F(ТекстТест, ТекстБезШрифтаИПустойТекстНеСтроятся) {
  TTFШрифт неоткрытый;
  EXPECT_FALSE(texture_SDL2_GL::построить_текст(неоткрытый, "ABC", {1.0f, 1.0f, 1.0f}));
  EXPECT_FALSE(texture_SDL2_GL::построить_текст(шрифт, "", {1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(журнал.сколько(ТЕГ_SDLGL, "Текст \"ABC\" не построился"), 1u);
  EXPECT_EQ(журнал.сколько(ТЕГ_SDLGL, "Текст \"\" не построился"), 1u);

  // Nothing rendered, nothing uploaded: the texture keeps its (empty) image without GL being called.
  Текстура_SDL2_GL текстура;
  текстура.создать_из_текста(неоткрытый, "ABC", {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(текстура.получить_номер(), 0u);
  EXPECT_EQ(текстура.получить_ширину(), 0);
}

TEST_F(ТекстТест, ДлинныйТекстПереносится) {
  ПоверхностьSDL строка = texture_SDL2_GL::построить_текст(шрифт, "слово", {1.0f, 1.0f, 1.0f});
  std::string длинный;
  for (int i = 0; i < 30; ++i) длинный += "слово ";
  ПоверхностьSDL абзац = texture_SDL2_GL::построить_текст(шрифт, длинный, {1.0f, 1.0f, 1.0f});
  ASSERT_TRUE(строка && абзац);
  EXPECT_LE(абзац->w, texture_SDL2_GL::ШИРИНА_ПЕРЕНОСА);
  EXPECT_GE(абзац->h, 3 * строка->h);
}

// The caches, up to the point where a GL texture would be uploaded.
struct КэшиКартинокТест : КартинкиТест {
  void SetUp() override {
    записать_png(каталог.файл("Шар.PNG"), 2, 2, SDL_PIXELFORMAT_RGBA32, Байты(16, 99));
    std::ofstream(каталог.файл("битая.png")) << "не картинка";
    имена = std::make_unique<ИменаРесурсов>(std::vector<std::string>{каталог.строка()});
    журнал.очистить();
  }
  std::unique_ptr<ИменаРесурсов> имена;
};

TEST_F(КэшиКартинокТест, КартинкаВПамятиОдинЭкземплярНаИмя) {
  ЗагруженныеВПамятьТекстуры кэш(*имена);
  const std::shared_ptr<ТекстураВПамяти> первая = кэш.получить("Шар");
  ASSERT_TRUE(первая);
  EXPECT_EQ(кэш.получить("Шар"), первая);
  EXPECT_EQ(первая->получить_ширину(), 2);
  EXPECT_EQ(первая->получить_формат(), texture::ФОРМАТ_RGBA);
  EXPECT_TRUE(журнал.строки.empty());

  кэш.освободить();
  EXPECT_TRUE(кэш.загруженные.empty());
  EXPECT_NE(первая->пиксели(), nullptr);  // a holder keeps its image
}

// Neither a missing file nor a broken one is stored: each request tries again and says so again.
TEST_F(КэшиКартинокТест, ОтсутствующаяИБитаяКартинкиНеЗапоминаются) {
  ЗагруженныеВПамятьТекстуры в_памяти(*имена);
  ЗагруженныеТекстуры gl(*имена);
  for (int раз = 0; раз < 2; ++раз) {
    EXPECT_EQ(в_памяти.получить("шар"), nullptr);  // names keep their case
    EXPECT_EQ(gl.получить("шар"), nullptr);
    EXPECT_EQ(в_памяти.получить("битая"), nullptr);
    EXPECT_EQ(gl.получить("битая"), nullptr);
  }
  EXPECT_TRUE(в_памяти.загруженные.empty());
  EXPECT_TRUE(gl.загруженные.empty());
  EXPECT_EQ(журнал.сколько("текстура", "Отсутствует файл текстуры шар"), 4u);
  EXPECT_EQ(журнал.сколько("ресурсы", "Отсутствует ресурс с именем: шар"), 4u);
  EXPECT_EQ(журнал.сколько(ТЕГ_SDLGL, "Картинка " + каталог.файл("битая.png") + " не загрузилась"), 4u);
  EXPECT_EQ(журнал.сколько("ресурсы", "Отсутствует ресурс с именем: битая"), 4u);
}

}  // namespace
}  // namespace ozo
