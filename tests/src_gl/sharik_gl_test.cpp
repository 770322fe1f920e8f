// Balls and their materials with the engine running on the offscreen driver and the run directory's resources:
// textures of the materials, the ball's place under the scene root, its object and icon, and what happens when
// the mesh or the icons are missing.
#ifdef КАТАЛОГ_ЗАПУСКА

#include "src/sharik.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "resursy_zapuska.h"
#include "my_utils/tekst.h"
#include "ozo/material.h"
#include "ozo/mesto.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "ozo/ozo_object.h"
#include "src/igra.h"
#include "src/nastroiki.h"

namespace {

namespace fs = std::filesystem;
using my_utils::сформатировать;
using ozo::Вектор3;
using sharik::ДействующийШарик;
using sharik::Шарик;

using src_gl_test::ресурсы;

// The number the next Объект gets, read from a probe's name.
int номер_следующего_объекта() {
  const ozo::Объект проба("проба", nullptr, nullptr);
  return std::stoi(проба.получить_имя().substr(std::string("проба").size())) + 1;
}

std::string базовое_имя(const std::shared_ptr<ozo::ДвижимыйОбъект>& о) {
  auto объект = std::dynamic_pointer_cast<ozo::Объект>(о);
  return объект ? объект->получить_базовое_имя() : std::string("(нет)");
}

struct ШарикGLТест : ozo::test::ДвижокТест {
  // Each test picks the resource folders it needs: leaving out "модели" or "объекты" takes away the mesh or the
  // icons.
  void запустить_с(const std::vector<std::string>& папки) {
    ASSERT_NO_THROW(запустить(src_gl_test::МАЛОЕ_ОКНО, ресурсы(папки)));
    igra::сбросить_игру();
    sharik::построить_материалы();
  }
  // The materials hold textures: they go before the engine and its context.
  void TearDown() override {
    igra::сбросить_игру();
    ДвижокТест::TearDown();
  }
};

TEST_F(ШарикGLТест, МатериалыБерутТекстурыСНомеромНаЕдиницуБольше) {
  запустить_с({"картинки"});
  ASSERT_EQ(sharik::материалы_шариков.size(), 6u);
  ASSERT_EQ(sharik::материалы_прозрачных_шариков.size(), 6u);
  for (int цвет = 0; цвет < 6; ++цвет) {
    SCOPED_TRACE(цвет);
    const auto& о = sharik::материалы_шариков[цвет];
    const auto& п = sharik::материалы_прозрачных_шариков[цвет];
    ASSERT_NE(о->получить_диффузную_текстуру(), nullptr);
    ASSERT_NE(п->получить_диффузную_текстуру(), nullptr);
    EXPECT_EQ(о->получить_диффузную_текстуру(),
              ozo::движок().получить_текстуру(сформатировать("текстура_шарик%d", цвет + 1)));
    EXPECT_EQ(п->получить_диффузную_текстуру(),
              ozo::движок().получить_текстуру(сформатировать("текстура_прозрачный_шарик%d", цвет + 1)));
    EXPECT_FALSE(о->прозрачен_ли());
    EXPECT_TRUE(п->прозрачен_ли());
  }
  EXPECT_TRUE(журнал.ошибки().empty()) << testing::PrintToString(журнал.ошибки());
}

TEST_F(ШарикGLТест, МатериалБезТекстурыКогдаКартинкиНет) {
  запустить_с({});
  ASSERT_EQ(sharik::материалы_шариков.size(), 6u);
  for (const auto& мат : sharik::материалы_шариков) EXPECT_EQ(мат->получить_диффузную_текстуру(), nullptr);
  // The texture cache says why, once per texture asked for.
  EXPECT_FALSE(журнал.ошибки().empty());
}

// Built, killed, revived with another colour, taken off the scene and revived again, then destroyed.
TEST_F(ШарикGLТест, ЖизньШарикаВСцене) {
  запустить_с({"модели", "картинки"});
  const auto корень = ozo::движок().начальное_место;
  const int мест_до = корень->число_мест();
  {
    Шарик ш(31, 2, {1.f, 2.f, 3.f});
    ASSERT_NE(ш.получить_объект(), nullptr);
    EXPECT_TRUE(ш.является_живым());
    EXPECT_EQ(ш.получить_место()->получить_родителя(), корень);
    EXPECT_EQ(корень->получить_место("место_шарика_0031"), ш.получить_место());
    EXPECT_EQ(ш.получить_объект()->получить_место(), ш.получить_место_вращения());
    EXPECT_EQ(ш.получить_объект()->получить_материал(), sharik::материалы_шариков[2]);

    ш.убить();
    EXPECT_FALSE(ш.является_живым());
    EXPECT_FALSE(ш.получить_место()->включено_ли());
    ш.оживить(3);
    EXPECT_TRUE(ш.является_живым());
    EXPECT_TRUE(ш.получить_место()->включено_ли());
    EXPECT_EQ(ш.получить_цвет(), 3);
    EXPECT_EQ(ш.получить_объект()->получить_материал(), sharik::материалы_шариков[3]);

    // A level's scene taken down leaves the pooled ball without a parent; revival puts it back.
    ш.убить();
    корень->удалить_место(*ш.получить_место());
    ASSERT_EQ(ш.получить_место()->получить_родителя(), nullptr);
    ш.оживить(0);
    EXPECT_EQ(ш.получить_место()->получить_родителя(), корень);

    ш.установить_цвет(5);
    EXPECT_EQ(ш.получить_объект()->получить_материал(), sharik::материалы_шариков[5]);
  }
  EXPECT_EQ(корень->получить_место("место_шарика_0031"), nullptr);
  EXPECT_EQ(корень->число_мест(), мест_до);
  EXPECT_TRUE(журнал.ошибки().empty()) << testing::PrintToString(журнал.ошибки());
}

TEST_F(ШарикGLТест, ДействующийШарикИЕгоЗначок) {
  запустить_с({"модели", "объекты", "картинки"});
  const int первый = номер_следующего_объекта();
  ДействующийШарик ш(40, 4, {0.f, 0.f, 0.f}, 0);
  ASSERT_TRUE(ш.является_живым());
  EXPECT_EQ(ш.получить_объект()->получить_материал(), sharik::материалы_прозрачных_шариков[4]);
  ASSERT_EQ(ш.получить_место_объекта()->число_объектов(), 1);

  // Object names carry the engine's running number: the one icon is found by trying the numbers given since the
  // probe made before the ball.
  auto значок = [&] {
    const auto& место = *ш.получить_место_объекта();
    for (const char* имя : sharik::ИМЕНА_ВИДОВ)
      for (int н = первый; н < первый + 100; ++н)
        if (auto о = место.получить_объект(имя + std::to_string(н))) return о;
    return std::shared_ptr<ozo::ДвижимыйОбъект>();
  };
  const auto значок_паузы = значок();
  ASSERT_NE(значок_паузы, nullptr);
  EXPECT_EQ(базовое_имя(значок_паузы), "пауза");

  ш.установить_вид(0);
  EXPECT_EQ(значок(), значок_паузы);

  ш.установить_вид(3);
  EXPECT_EQ(ш.получить_вид(), 3);
  ASSERT_EQ(ш.получить_место_объекта()->число_объектов(), 1);
  EXPECT_EQ(базовое_имя(значок()), "бомба");
  EXPECT_EQ(значок_паузы->получить_место(), nullptr);
  EXPECT_EQ(ш.toString(), "ДействующийШарик(0040, 3)");
}

// Models present, icons missing: the bonus ball has its places but nothing to draw.
TEST_F(ШарикGLТест, БезЗначкаДействующийШарикНеЖив) {
  запустить_с({"модели", "картинки"});
  ДействующийШарик ш(41, 1, {0.f, 0.f, 0.f}, 2);
  EXPECT_NE(ш.получить_место(), nullptr);
  EXPECT_EQ(ш.получить_место()->получить_родителя(), ozo::движок().начальное_место);
  EXPECT_EQ(ш.получить_объект(), nullptr);
  EXPECT_FALSE(ш.является_живым());
  EXPECT_EQ(ш.получить_место_объекта()->число_объектов(), 0);
}

// No mesh "шарик" with the engine running: colour changes and revival keep the colour and touch nothing else.
TEST_F(ШарикGLТест, БезМешаЦветХранитсяИНичегоНеПадает) {
  запустить_с({"картинки"});
  журнал.очистить();
  Шарик ш(42, 1, {0.f, 0.f, 0.f});
  EXPECT_EQ(ш.получить_объект(), nullptr);
  EXPECT_EQ(ш.получить_место()->получить_родителя(), ozo::движок().начальное_место);
  ш.установить_цвет(4);
  EXPECT_EQ(ш.получить_цвет(), 4);
  ш.убить();
  ш.оживить(2);
  EXPECT_EQ(ш.получить_цвет(), 2);
  EXPECT_TRUE(журнал.есть("шарик", "Попытка возрождения шарика №0042 без объекта"));
}

}  // namespace

#endif  // КАТАЛОГ_ЗАПУСКА
