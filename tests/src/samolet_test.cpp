#include "src/samolet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "src/igra.h"
#include "src/nastroiki.h"
#include "src/sharik.h"
#include "tests/obshchee/pomoshniki.h"

namespace {

using my_utils::journal::УровниЖурнала;
using ozo::Вектор3;
using samolet::АвиаБомба;
using samolet::Самолёт;

struct СамолётТест : ::testing::Test {
  СамолётТест() { igra::сбросить_игру(); }
  ~СамолётТест() override { igra::сбросить_игру(); }
  std::string нет_файла() const { return папка.файл("нет_такого.csv"); }

  obshchee::ПерехватЖурнала журнал;
  obshchee::ВременнаяПапка папка{"траектории"};
};

void ожидать_точку(const Вектор3& факт, const Вектор3& ожидание, float допуск = 1e-4f) {
  EXPECT_NEAR(факт.x, ожидание.x, допуск);
  EXPECT_NEAR(факт.y, ожидание.y, допуск);
  EXPECT_NEAR(факт.z, ожидание.z, допуск);
}

// A trajectory of n points 100 units apart along -z, so each leg lasts 10 s.
std::vector<Вектор3> прямая(int n) {
  std::vector<Вектор3> точки;
  for (int i = 0; i < n; ++i) точки.push_back({0.0f, 0.0f, -100.0f * static_cast<float>(i)});
  return точки;
}

TEST_F(СамолётТест, ЧтениеФайлаТраектории) {
  struct Случай {
    const char* имя;
    const char* текст;
    std::vector<Вектор3> точки;  // empty: the built-in trajectory with a warning
  };
  const std::vector<Случай> случаи{
      {"оси", "1,2,3\n4,5,6\n", {{1, 3, -2}, {4, 6, -5}}},
      {"пустая_строка_завершает", "1,2,3\n4,5,6\n  \n7,8,9\n", {{1, 3, -2}, {4, 6, -5}}},
      {"повтор_подряд_выброшен", "1,2,3\n1,2,3\n4,5,6\n1,2,3\n", {{1, 3, -2}, {4, 6, -5}, {1, 3, -2}}},
      {"первая_строка_пустая", "\n1,2,3\n4,5,6\n", {}},
      {"одна_точка", "1,2,3\n", {}},
      {"одна_точка_дважды", "1,2,3\n1,2,3\n", {}},
      {"разная_ширина", "1,2,3\n4,5\n", {}},
      {"два_поля", "1,2\n4,5\n", {}},
      {"не_число", "1,2,3\n4,x,6\n", {}},
      {"пробел_после_числа", "1,2,3 \n4,5,6\n", {}},
      {"бесконечность", "1,2,3\ninf,5,6\n", {}},
      {"кавычки", "\"1\",2,3\n4,5,\"6\"\n", {{1, 3, -2}, {4, 6, -5}}},
      {"кавычка_не_закрыта", "1,2,3\n4,5,\"6\n", {}},
      {"не_utf8", "1,2,3\n4,5,6\xff\n", {}},
      {"лишнее_поле_не_мешает", "1,2,3,9\n4,5,6,9\n", {{1, 3, -2}, {4, 6, -5}}},
  };
  for (const auto& с : случаи) {
    SCOPED_TRACE(с.имя);
    журнал.очистить();
    Самолёт самолёт(папка.записать(std::string(с.имя) + ".csv", с.текст));
    const auto& ожидание = с.точки.empty() ? samolet::встроенная_траектория() : с.точки;
    ASSERT_EQ(самолёт.траектория.size(), ожидание.size());
    for (std::size_t i = 0; i < ожидание.size(); ++i) ожидать_точку(самолёт.траектория[i], ожидание[i]);
    // One line or the other, never both: a file that was not used is not reported as loaded.
    EXPECT_EQ(журнал.начинающихся("самолёт", "Траектория самолёта не загружена"), с.точки.empty() ? 1u : 0u);
    EXPECT_EQ(журнал.начинающихся("самолёт", "Траектория самолёта загружена!"), с.точки.empty() ? 0u : 1u);
  }
}

#ifdef КАТАЛОГ_ЗАПУСКА
TEST_F(СамолётТест, ФайлЗапускаИЗаписьВЖурнал) {
  const auto точки = samolet::прочитать_траекторию(std::string(КАТАЛОГ_ЗАПУСКА) + "/" + samolet::ФАЙЛ_ТРАЕКТОРИИ);
  ASSERT_EQ(точки.size(), 10u);
  ожидать_точку(точки[0], {0, 0, 160});
  EXPECT_TRUE(журнал.есть("самолёт", "Траектория самолёта загружена! Количество сегментов = 10"));
}
#endif

TEST_F(СамолётТест, БезФайлаВстроеннаяСПредупреждением) {
  Самолёт самолёт(нет_файла());
  EXPECT_EQ(самолёт.траектория.size(), 3u);
  ASSERT_EQ(журнал.тексты(УровниЖурнала::Предупреждение).size(), 1u);
  EXPECT_NE(журнал.тексты(УровниЖурнала::Предупреждение)[0].find("Не найден файл"), std::string::npos);
}

TEST_F(СамолётТест, ВстроенныйПолётДваСегментаИСбросыВсюДорогу) {
  Самолёт самолёт(нет_файла());
  самолёт.убить();
  EXPECT_FALSE(самолёт.является_живым());
  самолёт.оживить();
  ASSERT_TRUE(самолёт.является_живым());
  ожидать_точку(самолёт.место_самолёта->получить_позицию(), {0, 0, 20});

  const float dt = 0.01f;
  float время = 0.0f, поворот = -1.0f;
  int сбросов_на_втором = 0;
  std::size_t было_бомб = 0;
  for (int шаг = 0; шаг < 2000; ++шаг) {
    const auto р = самолёт.лететь(dt);
    время += dt;
    if (!р.летит) break;
    if (поворот < 0.0f && самолёт.номер_цели == 2) поворот = время;
    if (самолёт.номер_цели == 2 && самолёт.бомбы.size() > было_бомб) ++сбросов_на_втором;
    было_бомб = самолёт.бомбы.size();
  }
  // First leg √2000 units at 10 units/s, the second 40 units from about where the turn happened.
  EXPECT_NEAR(поворот, std::sqrt(2000.0f) / 10.0f, 0.02f);
  EXPECT_NEAR(время, std::sqrt(2000.0f) / 10.0f + 4.0f, 0.03f);
  EXPECT_FALSE(самолёт.является_живым());
  EXPECT_FALSE(самолёт.место_самолёта->включено_ли());
  // Three points: bombs all the way, about one every 0.7 s to 1.4 s.
  EXPECT_GT(сбросов_на_втором, 0);
}

TEST_F(СамолётТест, НаДлиннойТраекторииБомбыТолькоДоПятойЦели) {
  Самолёт самолёт(нет_файла());
  самолёт.траектория = прямая(15);
  самолёт.убить();
  самолёт.оживить();
  int сбросов_до = 0, сбросов_после = 0;
  std::size_t было = 0;
  int всего_упало = 0;
  for (int шаг = 0; шаг < 20000; ++шаг) {
    const auto р = самолёт.лететь(0.05f);
    if (!р.летит) break;
    всего_упало += static_cast<int>(р.точки_взрывов.size());
    const std::size_t стало = самолёт.бомбы.size() + static_cast<std::size_t>(всего_упало);
    if (стало > было) (самолёт.номер_цели <= 5 ? сбросов_до : сбросов_после) += 1;
    было = стало;
  }
  EXPECT_GT(сбросов_до, 10);
  EXPECT_EQ(сбросов_после, 0);
}

TEST_F(СамолётТест, БомбаСВысоты30ПадаетЗа048Секунды) {
  АвиаБомба бомба({0.0f, 30.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, ozo::quaternion::ЕДИНИЧНЫЙ);
  EXPECT_FLOAT_EQ(бомба.позиция.y, 25.0f);
  EXPECT_FALSE(бомба.жива);  // no model without the engine
  EXPECT_TRUE(журнал.есть("самолёт", "Проблемы с созданием авиабомбы"));
  int шагов = 0;
  while (!бомба.падать(0.01f)) ASSERT_LT(++шагов, 1000);
  ++шагов;
  // The first step whose accumulated time exceeds √0.23 s.
  EXPECT_EQ(шагов, 48);
  EXPECT_NEAR(бомба.позиция.x, 4.8f, 1e-3f);  // drifting at 10 units/s
  EXPECT_LT(бомба.позиция.y, 2.0f);
  EXPECT_FALSE(бомба.место->включено_ли());
}

TEST_F(СамолётТест, УпавшаяБомбаИдётВПулИСлужитСнова) {
  Самолёт самолёт(нет_файла());
  самолёт.траектория = прямая(3);
  самолёт.оживить();
  std::vector<Вектор3> взрывы;
  while (взрывы.empty()) {
    auto р = самолёт.лететь(0.05f);
    ASSERT_TRUE(р.летит);
    взрывы = р.точки_взрывов;
  }
  ASSERT_FALSE(samolet::мёртвые_авиабомбы.empty());
  const std::string номер = samolet::мёртвые_авиабомбы.front()->номер;
  // The blast point lies under the plane's path in the turned frame, below height 2.
  EXPECT_LT(взрывы[0].y, 2.0f);
  // The next drop takes the pooled bomb back, with its number.
  const std::size_t было = самолёт.бомбы.size();
  while (самолёт.бомбы.size() == было) ASSERT_TRUE(самолёт.лететь(0.05f).летит);
  bool найдена = false;
  for (const auto& б : самолёт.бомбы) найдена = найдена || б->номер == номер;
  EXPECT_TRUE(найдена);
}

// When the flight ends, bombs already dropped keep falling through опустить_бомбы and still blast; the level's end
// pools whatever is left.
TEST_F(СамолётТест, БомбыПослеКонцаПолётаДопадаютИВзрываются) {
  Самолёт самолёт(нет_файла());
  самолёт.оживить();
  while (самолёт.лететь(0.05f).летит) {
  }
  // Drop one by hand as the flight ends, so one is surely in the air.
  самолёт.бомбы.push_back(std::make_unique<АвиаБомба>(Вектор3{0, 30, 0}, Вектор3{1, 0, 0}, ozo::quaternion::ЕДИНИЧНЫЙ));
  const std::size_t в_воздухе = самолёт.бомбы.size();
  std::size_t упало = 0;
  for (int i = 0; i < 40; ++i) упало += самолёт.опустить_бомбы(0.05f).size();
  EXPECT_EQ(упало, в_воздухе);
  EXPECT_TRUE(самолёт.бомбы.empty());

  самолёт.бомбы.push_back(std::make_unique<АвиаБомба>(Вектор3{0, 30, 0}, Вектор3{1, 0, 0}, ozo::quaternion::ЕДИНИЧНЫЙ));
  const auto в_пуле = std::distance(samolet::мёртвые_авиабомбы.begin(), samolet::мёртвые_авиабомбы.end());
  самолёт.убрать_бомбы();
  EXPECT_TRUE(самолёт.бомбы.empty());
  EXPECT_EQ(std::distance(samolet::мёртвые_авиабомбы.begin(), samolet::мёртвые_авиабомбы.end()), в_пуле + 1);
  EXPECT_FALSE(samolet::мёртвые_авиабомбы.front()->место->включено_ли());
}

// A step after the flight ended finds the plane past its end again; it never starts a segment beyond the last point.
TEST_F(СамолётТест, ПослеКонцаПолётаОстаётсяВКонце) {
  Самолёт самолёт(нет_файла());
  самолёт.оживить();
  int шагов = 0;
  while (самолёт.лететь(0.05f).летит) ASSERT_LT(++шагов, 1000);
  ASSERT_FALSE(самолёт.является_живым());
  const Вектор3 последняя = самолёт.траектория.back();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto р = самолёт.лететь(0.05f);
    EXPECT_FALSE(р.летит);
    EXPECT_TRUE(р.точки_взрывов.empty());
    EXPECT_FALSE(самолёт.является_живым());
    EXPECT_FALSE(самолёт.место_самолёта->включено_ли());
    ожидать_точку(самолёт.цель, последняя);
  }
}

TEST_F(СамолётТест, БезМоделейЛетаетИБомбит) {
  Самолёт самолёт(нет_файла());
  EXPECT_EQ(самолёт.место_самолёта->число_объектов(), 0);
  EXPECT_EQ(самолёт.место_винта->число_объектов(), 0);
  EXPECT_TRUE(журнал.есть("самолёт", "Создан самолёт " + самолёт.номер));
  самолёт.убить();
  самолёт.оживить();
  int взрывов = 0;
  for (int i = 0; i < 200; ++i) {
    auto р = самолёт.лететь(0.05f);
    if (!р.летит) break;
    взрывов += static_cast<int>(р.точки_взрывов.size());
  }
  EXPECT_GT(взрывов, 0);
}

TEST_F(СамолётТест, ПоворотНаНовыйСегментИВинт) {
  Самолёт самолёт(нет_файла());
  самолёт.оживить();
  // Flying along (-2, 0, 1)/√5 first, then along -z: the plane's nose turns from the one onto the other.
  while (самолёт.номер_цели == 1) самолёт.лететь(0.05f);
  const ozo::Кватернион q = самолёт.место_самолёта->получить_ориентацию();
  ожидать_точку(q.повернуть(Вектор3{-2, 0, 1}.нормализованный()), самолёт.направление, 1e-5f);
  const auto до = самолёт.место_винта->получить_ориентацию();
  самолёт.вращать_винт(0.001f);
  EXPECT_NE(самолёт.место_винта->получить_ориентацию(), до);
}

}  // namespace
