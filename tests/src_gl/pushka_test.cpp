// The cannon with the engine running and the run directory's models: its parts on their places, the indicator
// showing the loaded colour, and a cannon built without its indicator model.
#ifdef КАТАЛОГ_ЗАПУСКА

#include "src/pushka.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "resursy_zapuska.h"
#include "my_utils/tekst.h"
#include "ozo/mesto.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "src/igra.h"
#include "src/nastroiki.h"
#include "src/sharik.h"
#include "src/shariki.h"

namespace {

namespace fs = std::filesystem;

using src_gl_test::ресурсы;

struct ПушкаGLТест : ozo::test::ДвижокТест {
  void запустить_с(const std::vector<std::string>& пути) {
    ASSERT_NO_THROW(запустить(src_gl_test::МАЛОЕ_ОКНО, пути));
    igra::сбросить_игру();
  }
  void TearDown() override {
    igra::сбросить_игру();
    ДвижокТест::TearDown();
  }
};

TEST_F(ПушкаGLТест, ЧастиИИндикатор) {
  запустить_с({ресурсы("модели"), ресурсы("объекты"), ресурсы("картинки")});
  pushka::Пушка п({0, 10, 0});
  auto& корень = ozo::движок().начальное_место;
  EXPECT_EQ(п.место_основания->получить_родителя(), корень);
  EXPECT_EQ(п.место_основания->число_объектов(), 1);
  for (const auto& [ключ, часть] : pushka::части_пушки()) {
    SCOPED_TRACE(ключ);
    EXPECT_EQ(п.место_отката->получить_место(часть.место)->число_объектов(), 1);
  }
  EXPECT_EQ(п.место_луча->число_объектов(), 1);
  ASSERT_NE(п.индикатор, nullptr);
  const auto свой = п.материалы.at(0);
  ASSERT_NE(свой, nullptr);
  EXPECT_EQ(п.индикатор->получить_материал(), свой);
  for (int i = 1; i <= 6; ++i)
    EXPECT_EQ(п.материалы.at(i)->получить_диффузную_текстуру(),
              ozo::движок().получить_текстуру(my_utils::сформатировать("текстура_шарик%d", i)));

  shariki::имеющиеся_цвета = {3};
  п.выбрать_цвета();
  EXPECT_EQ(п.индикатор->получить_материал(), п.материалы.at(4));
  // No colour left: the indicator shows its own material again.
  shariki::имеющиеся_цвета.clear();
  п.выбрать_цвета();
  EXPECT_EQ(п.индикатор->получить_материал(), свой);
}

// Without the indicator's model the cannon is built, aims, fires and recoils; nothing reads a missing material.
TEST_F(ПушкаGLТест, БезИндикатора) {
  obshchee::ВременнаяПапка объекты{"объекты_без_индикатора"};
  for (const auto& ф : fs::directory_iterator(ресурсы("объекты")))
    if (ф.path().stem() != "индикатор") fs::copy_file(ф.path(), объекты.путь() / ф.path().filename());
  запустить_с({ресурсы("модели"), объекты.строка(), ресурсы("картинки")});
  pushka::Пушка п({0, 10, 0});
  EXPECT_EQ(п.индикатор, nullptr);
  EXPECT_EQ(п.материалы.at(0), nullptr);
  EXPECT_EQ(п.место_отката->получить_место("место_индикатора")->число_объектов(), 0);
  EXPECT_EQ(п.место_отката->получить_место("место_дула")->число_объектов(), 1);
  EXPECT_EQ(журнал.сколько("объект", "Отсутствует ресурс объекта с именем: индикатор"), 1u);
  shariki::имеющиеся_цвета = {0, 5};
  п.выбрать_цвета();
  п.наклонить(0.3f);
  const auto заряд = п.выстрелить();
  EXPECT_GE(заряд.цвет, 0);
  for (int i = 0; i < 4; ++i) п.шаг_отката(0.05f);
  EXPECT_FALSE(п.откат);
  shariki::имеющиеся_цвета.clear();
  п.выбрать_цвета();
  EXPECT_EQ(п.текущий_цвет, 0);
}

}  // namespace

#endif
