// The aeroplane with the engine running and the run directory's resources: its models on their places, and the
// flight without them.
#ifdef КАТАЛОГ_ЗАПУСКА

#include "src/samolet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "resursy_zapuska.h"
#include "ozo/mesto.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "src/igra.h"
#include "src/nastroiki.h"
#include "src/sharik.h"

namespace {

namespace fs = std::filesystem;

using src_gl_test::ресурсы;
std::string траектория() { return (fs::path(КАТАЛОГ_ЗАПУСКА) / samolet::ФАЙЛ_ТРАЕКТОРИИ).string(); }

struct СамолётGLТест : ozo::test::ДвижокТест {
  void запустить_с(const std::vector<std::string>& папки) {
    ASSERT_NO_THROW(запустить(src_gl_test::МАЛОЕ_ОКНО, ресурсы(папки)));
    igra::сбросить_игру();
  }
  // Pooled bombs hold models: they go before the engine.
  void TearDown() override {
    igra::сбросить_игру();
    ДвижокТест::TearDown();
  }
};

TEST_F(СамолётGLТест, МоделиНаСвоихМестах) {
  запустить_с({"модели", "объекты"});
  {
    samolet::Самолёт самолёт(траектория());
    auto& корень = ozo::движок().начальное_место;
    EXPECT_EQ(самолёт.место_траектории->получить_родителя(), корень);
    EXPECT_EQ(самолёт.место_самолёта->число_объектов(), 1);
    EXPECT_EQ(самолёт.место_винта->число_объектов(), 1);
    EXPECT_EQ(самолёт.траектория.size(), 10u);
    samolet::АвиаБомба бомба({0, 30, 0}, {1, 0, 0}, ozo::quaternion::ЕДИНИЧНЫЙ);
    EXPECT_TRUE(бомба.жива);
    EXPECT_EQ(бомба.место->число_объектов(), 1);
    EXPECT_EQ(бомба.место->получить_родителя(), корень);
  }
  // Gone with its places.
  EXPECT_EQ(ozo::движок().начальное_место->число_мест(), 0);
}

// Without its models the plane is still built, flies and bombs; each missing model is reported once, by the cache.
TEST_F(СамолётGLТест, БезМоделейЛетаетИБомбит) {
  запустить_с({"модели"});
  samolet::Самолёт самолёт(траектория());
  EXPECT_EQ(журнал.сколько("объект", "Отсутствует ресурс объекта с именем: самолёт"), 1u);
  EXPECT_EQ(журнал.сколько("объект", "Отсутствует ресурс объекта с именем: винт"), 1u);
  EXPECT_EQ(самолёт.место_самолёта->число_объектов(), 0);
  самолёт.убить();
  самолёт.оживить();
  std::size_t взрывов = 0;
  for (int i = 0; i < 400 && взрывов == 0; ++i) {
    auto р = самолёт.лететь(0.05f);
    ASSERT_TRUE(р.летит);
    взрывов += р.точки_взрывов.size();
  }
  EXPECT_GT(взрывов, 0u);
  EXPECT_EQ(журнал.сколько("объект", "Отсутствует ресурс объекта с именем: самолёт"), 1u);
}

// The level's end detaches everything under the root; a pooled bomb comes back under it when reused.
TEST_F(СамолётGLТест, БомбаИзПулаВозвращаетсяВСцену) {
  запустить_с({"модели", "объекты"});
  auto& корень = ozo::движок().начальное_место;
  auto бомба = std::make_unique<samolet::АвиаБомба>(ozo::Вектор3{0, 30, 0}, ozo::Вектор3{1, 0, 0},
                                                    ozo::quaternion::ЕДИНИЧНЫЙ);
  while (!бомба->падать(0.05f)) {
  }
  корень->удалить_все_места();
  EXPECT_EQ(бомба->место->получить_родителя(), nullptr);
  бомба->оживить({5, 30, 5}, {0, 0, 1}, ozo::quaternion::ЕДИНИЧНЫЙ);
  EXPECT_EQ(бомба->место->получить_родителя(), корень);
  EXPECT_TRUE(бомба->место->включено_ли());
  EXPECT_FLOAT_EQ(бомба->место->получить_позицию().y, 25.0f);
}

// Through the game's release, registered as the game registers it.
TEST_F(СамолётGLТест, ПулПустеетПриОстановкеДвижка) {
  запустить_с({"модели", "объекты"});
  ASSERT_NE(ozo::nastroyki_ozo::зарегистрировать_освобождение(igra::освободить_игру), 0u);
  samolet::мёртвые_авиабомбы.push_front(std::make_unique<samolet::АвиаБомба>(
      ozo::Вектор3{0, 30, 0}, ozo::Вектор3{1, 0, 0}, ozo::quaternion::ЕДИНИЧНЫЙ));
  ozo::nastroyki_ozo::остановить_движок();
  EXPECT_TRUE(samolet::мёртвые_авиабомбы.empty());
}

}  // namespace

#endif
