// Explosions without a window: their time, the order of retirement, the pool and the refused colours. Without a
// manager an explosion has a place but no mesh, which is all the bookkeeping needs.
#include "src/vzryv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ozo/mesto.h"
#include "src/igra.h"
#include "src/nastroiki.h"
#include "src/sharik.h"
#include "tests/obshchee/pomoshniki.h"

namespace {

using my_utils::journal::УровниЖурнала;
using vzryv::Взрыв;
using vzryv::ДанныеВзрыва;

struct ВзрывыБезОкнаТест : ::testing::Test {
  ВзрывыБезОкнаТест() { igra::сбросить_игру(); }
  ~ВзрывыБезОкнаТест() override { igra::сбросить_игру(); }
  // Explosions made the way the field makes them, at x = 0, 10, 20, ...
  static std::vector<Взрыв*> сделать(int сколько) {
    std::vector<ДанныеВзрыва> данные;
    for (int i = 0; i < сколько; ++i)
      данные.push_back({static_cast<std::uint32_t>(i % 6), {10.0f * static_cast<float>(i), 0.0f, 0.0f}});
    vzryv::создать_взрывы(данные);
    return в_игре();
  }
  static std::vector<Взрыв*> в_игре() {
    std::vector<Взрыв*> итог;
    for (const auto& в : vzryv::взрывы) итог.push_back(в.get());
    return итог;
  }
  static std::vector<Взрыв*> в_пуле() {
    std::vector<Взрыв*> итог;
    for (const auto& в : vzryv::мёртвые_взрывы) итог.push_back(в.get());
    return итог;
  }
  obshchee::ПерехватЖурнала журнал;
};

TEST_F(ВзрывыБезОкнаТест, ЗаписиСтановятсяВзрывамиПоПорядку) {
  const auto в = сделать(2);
  ASSERT_EQ(в.size(), 2u);
  EXPECT_EQ(в[0]->toString(), "Взрыв(0000)");
  EXPECT_EQ(в[1]->toString(), "Взрыв(0001)");
  EXPECT_EQ(в[0]->получить_цвет(), 0);
  EXPECT_EQ(в[1]->получить_цвет(), 1);
  EXPECT_EQ(в[1]->получить_позицию(), (ozo::Вектор3{10.0f, 0.0f, 0.0f}));
  ASSERT_NE(в[1]->получить_место(), nullptr);
  EXPECT_EQ(в[1]->получить_место()->получить_имя(), "место_взрыва_0001");
  EXPECT_EQ(в[1]->получить_место()->получить_позицию(), (ozo::Вектор3{10.0f, 0.0f, 0.0f}));
  EXPECT_EQ(в[1]->получить_место_вращения(), nullptr);
  EXPECT_EQ(в[1]->получить_время(), 0.0f);
  EXPECT_TRUE(журнал.ошибки().empty());
}

TEST_F(ВзрывыБезОкнаТест, ПаникаНеДелаетВзрывов) {
  nastroiki::настройки.целые.at("паника") = 1;
  nastroiki::взять_значения_кадра();
  сделать(3);
  EXPECT_TRUE(vzryv::взрывы.empty());
  EXPECT_EQ(nastroiki::следующий_номер(), 0u);  // no number was taken
}

TEST_F(ВзрывыБезОкнаТест, ЗаканчиваетсяПослеБолееЧемПолсекунды) {
  сделать(1);
  // Sums of these steps are exact in float: 0.5 is reached exactly, and is not yet the end.
  for (int кадр = 0; кадр < 4; ++кадр) {
    vzryv::обновить_взрывы(0.125f);
    ASSERT_EQ(vzryv::взрывы.size(), 1u) << кадр;
  }
  EXPECT_EQ(vzryv::взрывы.front()->получить_время(), 0.5f);
  Взрыв* взрыв = vzryv::взрывы.front().get();
  vzryv::обновить_взрывы(0.0078125f);
  EXPECT_TRUE(vzryv::взрывы.empty());
  EXPECT_EQ(в_пуле(), std::vector<Взрыв*>{взрыв});
  EXPECT_FALSE(взрыв->является_живым());
  EXPECT_FALSE(взрыв->получить_место()->включено_ли());
}

TEST_F(ВзрывыБезОкнаТест, УбираютсяОтСтаршегоИндексаКМладшему) {
  const auto в = сделать(4);
  vzryv::убрать_взрывы({3, 0, 2});
  EXPECT_EQ(в_игре(), std::vector<Взрыв*>{в[1]});
  // Retired as 3, 2, 0, each to the front of the pool.
  EXPECT_EQ(в_пуле(), (std::vector<Взрыв*>{в[0], в[2], в[3]}));
  for (Взрыв* убранный : {в[0], в[2], в[3]}) EXPECT_FALSE(убранный->получить_место()->включено_ли());
  EXPECT_TRUE(в[1]->получить_место()->включено_ли());

  // Out of range and repeated indices retire nothing twice and touch nothing past the end.
  vzryv::убрать_взрывы({0, 0, 7});
  EXPECT_TRUE(vzryv::взрывы.empty());
  EXPECT_EQ(в_пуле(), (std::vector<Взрыв*>{в[1], в[0], в[2], в[3]}));
}

TEST_F(ВзрывыБезОкнаТест, ПулОтдаётПоследнийУбранный) {
  const auto в = сделать(3);
  vzryv::убрать_все_взрывы();
  ASSERT_TRUE(vzryv::взрывы.empty());
  vzryv::обновить_взрывы(0.1f);  // nothing in play: nothing happens
  const auto номер = nastroiki::следующий_номер();

  vzryv::создать_взрывы({{5, {1.0f, 2.0f, 3.0f}}});
  ASSERT_EQ(vzryv::взрывы.size(), 1u);
  Взрыв* взрыв = vzryv::взрывы.front().get();
  EXPECT_EQ(взрыв, в[0]);
  EXPECT_EQ(nastroiki::следующий_номер(), номер + 1);  // the revival took no number
  EXPECT_EQ(взрыв->получить_цвет(), 5);
  EXPECT_EQ(взрыв->получить_позицию(), (ozo::Вектор3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(взрыв->получить_место()->получить_позицию(), (ozo::Вектор3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(взрыв->получить_время(), 0.0f);
  // With nothing to draw, the ball's revival says so.
  EXPECT_TRUE(журнал.есть("шарик", "Попытка возрождения шарика №0000 без объекта"));
}

// A colour outside 0..5 never becomes an explosion in play nor takes one from the pool.
TEST_F(ВзрывыБезОкнаТест, НедопустимыйЦветОтвергнут) {
  сделать(1);
  vzryv::убрать_все_взрывы();
  const auto пул = в_пуле();
  for (std::uint32_t цвет : {6u, std::numeric_limits<std::uint32_t>::max()}) {
    SCOPED_TRACE(цвет);
    журнал.очистить();
    vzryv::создать_взрывы({{цвет, {0.0f, 0.0f, 0.0f}}});
    EXPECT_TRUE(vzryv::взрывы.empty());
    EXPECT_EQ(в_пуле(), пул);
    const std::string ожидается = "взрыв: Попытка построения взрыва с недопустимым номером цвета " +
                                  std::to_string(static_cast<std::int32_t>(цвет));
    EXPECT_EQ(журнал.ошибки(), std::vector<std::string>{ожидается});
  }
  // A good record beside a bad one still explodes, and the pooled explosion is the one reused.
  журнал.очистить();
  vzryv::создать_взрывы({{7, {0.0f, 0.0f, 0.0f}}, {2, {0.0f, 0.0f, 0.0f}}});
  EXPECT_EQ(в_игре(), пул);
  EXPECT_EQ(журнал.начинающихся("взрыв", "Попытка построения взрыва"), 1u);

  // Revived by hand with a bad colour: refused, nothing changes.
  журнал.очистить();
  Взрыв& взрыв = *vzryv::взрывы.front();
  взрыв.обновить(0.2f);
  взрыв.оживить_в(6, {9.0f, 9.0f, 9.0f});
  EXPECT_EQ(журнал.ошибки(),
            std::vector<std::string>{"взрыв: Попытка возрождения взрыва с недопустимым номером цвета 6"});
  EXPECT_EQ(взрыв.получить_цвет(), 2);
  EXPECT_EQ(взрыв.получить_время(), 0.2f);
  EXPECT_EQ(взрыв.получить_позицию(), (ozo::Вектор3{0.0f, 0.0f, 0.0f}));
}

TEST_F(ВзрывыБезОкнаТест, КонструкторСНедопустимымЦветомНичегоНеСтроит) {
  Взрыв взрыв(0, 6, {0.0f, 0.0f, 0.0f});
  EXPECT_EQ(журнал.ошибки(),
            std::vector<std::string>{"взрыв: Попытка построения взрыва с недопустимым номером цвета 6"});
  EXPECT_EQ(взрыв.получить_место(), nullptr);
  EXPECT_FALSE(взрыв.является_живым());
  EXPECT_FALSE(взрыв.обновить(0.3f));
  EXPECT_TRUE(взрыв.обновить(0.3f));
}

}  // namespace
