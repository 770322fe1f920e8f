// Counting without a window: the chains and the toilets score and take lives in tests that have no engine.
#include "src/igrovaja_statistika.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "src/igra.h"
#include "tests/obshchee/pomoshniki.h"

namespace {

using igrovaja_statistika::ИгроваяСтатистика;
using my_utils::journal::УровниЖурнала;

struct СтатистикаБезОкнаТест : ::testing::Test {
  СтатистикаБезОкнаТест() { igra::сбросить_игру(); }
  ~СтатистикаБезОкнаТест() override { igra::сбросить_игру(); }
  obshchee::ПерехватЖурнала журнал;
};

TEST_F(СтатистикаБезОкнаТест, БезМенеджераСчитаетИПредупреждает) {
  ИгроваяСтатистика с;
  EXPECT_EQ(журнал.тексты(УровниЖурнала::Предупреждение),
            (std::vector<std::string>{"Нет менеджера движка: игровая статистика ведётся без инфопанели"}));
  EXPECT_EQ(с.получить_инфопанель(), nullptr);
  EXPECT_EQ(с.получить_очки(), 0);
  EXPECT_EQ(с.получить_жизни(), 1);

  // Every operation that would touch the HUD is a no-op here, not a crash.
  с.показать();
  с.скрыть();
  с.показать_паузу();
  с.скрыть_паузу();
  с.добавить_очки(30);
  с.добавить_очки(0);
  с.добавить_очки(120);
  EXPECT_EQ(с.получить_очки(), 150);
  с.сбросить();
  EXPECT_EQ(с.получить_очки(), 0);
  EXPECT_TRUE(журнал.ошибки().empty());
}

TEST_F(СтатистикаБезОкнаТест, ПотеряЖизниИКонецИгры) {
  struct Случай {
    int добавлено_жизней;
    int жизней_после;
    bool потеряна;
    bool окончена;
  };
  // With one life the first ball at the path's end ends the game; only with more left is a life "lost".
  for (const Случай& сл : {Случай{0, 0, false, true}, Случай{1, 1, true, false}, Случай{2, 2, true, false}}) {
    SCOPED_TRACE(сл.добавлено_жизней);
    ИгроваяСтатистика с;
    for (int i = 0; i < сл.добавлено_жизней; ++i) с.добавить_жизнь();
    с.отнять_жизнь();
    EXPECT_EQ(с.получить_жизни(), сл.жизней_после);
    EXPECT_EQ(с.потеряна_жизнь(), сл.потеряна);
    EXPECT_EQ(с.окончена_игра(), сл.окончена);
    с.сбросить_флаги();
    EXPECT_FALSE(с.потеряна_жизнь());
    EXPECT_FALSE(с.окончена_игра());
  }
}

// Toilet costs may be as large as the score itself can hold; the total never wraps to a negative.
TEST_F(СтатистикаБезОкнаТест, ОчкиНеПереходятЧерезКрай) {
  constexpr std::int32_t МАКС = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t МИН = std::numeric_limits<std::int32_t>::min();
  struct Случай {
    const char* что;
    std::vector<std::int32_t> добавки;
    std::int32_t итог;
  };
  const std::vector<Случай> случаи{
      {"ровно до края", {МАКС - 100, 100}, МАКС},
      {"на одно за край", {МАКС - 100, 101}, МАКС},
      {"две наибольшие цены", {МАКС, МАКС}, МАКС},
      {"у края остаётся после новых добавок", {МАКС, 1, 300, 0}, МАКС},
      {"обычные суммы как прежде", {30, 0, 120, 2'000'000'000}, 2'000'000'150},
      {"вычитание от края", {МАКС, -1}, МАКС - 1},
      {"вниз до нижнего края", {-5, МИН}, МИН},
  };
  for (const Случай& сл : случаи) {
    SCOPED_TRACE(сл.что);
    ИгроваяСтатистика с;
    for (std::int32_t n : сл.добавки) с.добавить_очки(n);
    EXPECT_EQ(с.получить_очки(), сл.итог);
  }
}

TEST_F(СтатистикаБезОкнаТест, СбросВозвращаетУровеньКНачалу) {
  ИгроваяСтатистика с;
  с.добавить_очки(500);
  с.добавить_жизнь();
  с.отнять_жизнь();
  с.отнять_жизнь();
  ASSERT_TRUE(с.окончена_игра());
  с.сбросить();
  EXPECT_EQ(с.получить_очки(), 0);
  EXPECT_EQ(с.получить_жизни(), 1);
  EXPECT_FALSE(с.потеряна_жизнь());
  EXPECT_FALSE(с.окончена_игра());
}

TEST_F(СтатистикаБезОкнаТест, ОдинЭкземплярНаПотокДоОсвобождения) {
  EXPECT_EQ(igrovaja_statistika::статистика, nullptr);
  auto& первая = igrovaja_statistika::получить_статистику();
  первая.добавить_очки(70);
  EXPECT_EQ(&igrovaja_statistika::получить_статистику(), &первая);
  EXPECT_EQ(igrovaja_statistika::получить_статистику().получить_очки(), 70);

  igrovaja_statistika::освободить();
  EXPECT_EQ(igrovaja_statistika::статистика, nullptr);
  EXPECT_EQ(igrovaja_statistika::получить_статистику().получить_очки(), 0);
}

}  // namespace
