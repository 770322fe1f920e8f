// Toilet targets with the engine running and the run directory's models: the flip, the time up, the costs, the hit
// test and its score, and spots whose models are missing.
#ifdef КАТАЛОГ_ЗАПУСКА

#include "src/unitaz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "resursy_zapuska.h"
#include "ozo/mesto.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "src/cifry.h"
#include "src/igra.h"
#include "src/igrovaja_statistika.h"
#include "src/nastroiki.h"
#include "src/sharik.h"

namespace {

namespace fs = std::filesystem;
using jadro::ФазаЯдра;
using jadro::СостояниеЯдра;
using ozo::Вектор3;
using unitaz::Бонус;
using unitaz::Бонусы;
using unitaz::Унитаз;

constexpr float ПИ = std::numbers::pi_v<float>;

using src_gl_test::ресурсы;

struct УнитазТест : ozo::test::ДвижокТест {
  void запустить_с(const std::vector<std::string>& папки) {
    ASSERT_NO_THROW(запустить(src_gl_test::МАЛОЕ_ОКНО, ресурсы(папки)));
    igra::сбросить_игру();
  }
  void TearDown() override {
    igra::сбросить_игру();
    ДвижокТест::TearDown();
  }
  // A toilet of the spot raised all the way up.
  static void поднять_до_верха(Бонус& б) {
    б.поднять_унитаз();
    for (int i = 0; i < 10; ++i) б.обновить(0.1f);
    ASSERT_TRUE(б.унитазы[б.номер_поднятого]->поднят());
  }
  static СостояниеЯдра ядро_в(float x, float y, float z, ФазаЯдра фаза = ФазаЯдра::ВВоздухе) {
    return {фаза, 2, {x, y, z}};
  }
  static std::int32_t очки() { return igrovaja_statistika::получить_статистику().получить_очки(); }
};

TEST_F(УнитазТест, ТочкаСТремяУнитазамиИСтоимостиПоВидам) {
  запустить_с({"модели", "объекты"});
  nastroiki::настройки.списки_целых.at("стоимости_бонусов") = {50};
  Бонус б({10, 0, 20});
  EXPECT_TRUE(б.является_годным());
  ASSERT_EQ(б.унитазы.size(), 3u);
  EXPECT_TRUE(журнал.есть("унитаз", "Создан объект Бонус в Вектор3(10,0,20), возможных унитазов: 3"));
  // A list shorter than three gives 100 to the missing kinds.
  EXPECT_EQ(б.унитазы[0]->получить_стоимость(), 50);
  EXPECT_EQ(б.унитазы[1]->получить_стоимость(), 100);
  EXPECT_EQ(б.унитазы[2]->получить_стоимость(), 100);
  for (const auto& у : б.унитазы) {
    EXPECT_TRUE(у->является_новым());
    EXPECT_FALSE(у->место->включено_ли());
    EXPECT_EQ(у->место->получить_родителя(), ozo::движок().начальное_место);
  }
  EXPECT_FALSE(Унитаз(3, {0, 0, 0}).является_созданным());
}

// A cost that does not fit 32 bits is refused when the settings are read; the toilets then use the defaults.
TEST_F(УнитазТест, НепригоднаяСтоимостьИзФайлаДаётУмолчания) {
  запустить_с({"модели", "объекты"});
  const auto файл = папка.записать("н.cfg", "стоимости_бонусов = [5, -7, 3000000000]\n");
  nastroiki::загрузить(файл);
  Бонус б({0, 0, 0});
  ASSERT_EQ(б.унитазы.size(), 3u);
  EXPECT_EQ(б.унитазы[0]->получить_стоимость(), 100);
  EXPECT_EQ(б.унитазы[2]->получить_стоимость(), 300);
}

TEST_F(УнитазТест, ПодъёмЗаТретьСекундыИОбратныйПоворотОсновы) {
  запустить_с({"модели", "объекты"});
  Бонус б({0, 0, 0});
  б.поднять_унитаз();
  ASSERT_TRUE(б.поднят);
  auto& у = *б.унитазы[б.номер_поднятого];
  EXPECT_FALSE(у.является_новым());
  EXPECT_TRUE(у.место->включено_ли());
  EXPECT_EQ(у.состояние, unitaz::УНИТАЗ_ПОДНИМАЕТСЯ);
  const auto основа_до = б.место->получить_ориентацию();
  const float ожидаемые[] = {-ПИ / 2 + 0.3f * ПИ, -ПИ / 2 + 0.6f * ПИ, -ПИ / 2 + 0.9f * ПИ, ПИ / 2};
  for (float угол : ожидаемые) {
    б.обновить(0.1f);
    EXPECT_NEAR(у.угол, угол, 1e-5f);
  }
  EXPECT_EQ(у.состояние, unitaz::УНИТАЗ_ПОДНЯТ);
  EXPECT_FLOAT_EQ(у.таймер, 15.0f);
  EXPECT_TRUE(у.направление_вращения == -1 || у.направление_вращения == 1);
  // The base turned by -π about its own z axis in all.
  auto ожидание = основа_до;
  ожидание.умножить({std::cos(-ПИ / 2), 0, 0, std::sin(-ПИ / 2)});
  const auto основа = б.место->получить_ориентацию();
  EXPECT_NEAR(std::fabs(основа.w * ожидание.w + основа.x * ожидание.x + основа.y * ожидание.y +
                        основа.z * ожидание.z),
              1.0f, 1e-5f);
  // A spot whose toilet is up ignores another raise.
  const auto номер = б.номер_поднятого;
  б.поднять_унитаз();
  EXPECT_EQ(б.номер_поднятого, номер);
}

// Up for 15 s in frames of 1 s: the 15th frame ends it and does not spin; then it goes down and the spot is free.
TEST_F(УнитазТест, ПятнадцатьСекундНаверхуИСпуск) {
  запустить_с({"модели", "объекты"});
  Бонус б({0, 0, 0});
  поднять_до_верха(б);
  auto& у = *б.унитазы[б.номер_поднятого];
  for (int i = 1; i <= 14; ++i) б.обновить(1.0f);
  EXPECT_EQ(у.состояние, unitaz::УНИТАЗ_ПОДНЯТ);
  const auto поворот = у.место->получить_ориентацию();
  б.обновить(1.0f);
  EXPECT_EQ(у.состояние, unitaz::УНИТАЗ_ОПУСКАЕТСЯ);
  EXPECT_EQ(у.место->получить_ориентацию(), поворот);
  for (int i = 0; i < 3; ++i) б.обновить(0.1f);
  EXPECT_TRUE(б.поднят);
  б.обновить(0.1f);
  EXPECT_EQ(у.состояние, unitaz::УНИТАЗ_ВНИЗУ);
  EXPECT_FLOAT_EQ(у.угол, -ПИ / 2);
  EXPECT_FALSE(б.поднят);
  // After its first rise the toilet stays enabled, upside down in the ground.
  EXPECT_TRUE(у.место->включено_ли());
}

TEST_F(УнитазТест, ГраницыПопадания) {
  запустить_с({"модели", "объекты"});
  struct Случай {
    const char* имя;
    СостояниеЯдра ядро;
    bool попадание;
  };
  const Случай случаи[] = {
      {"высота_14_0", ядро_в(0, 14.0f, 0), true},
      {"высота_14_1", ядро_в(0, 14.1f, 0), false},
      {"расстояние_9_334", ядро_в(9.334f, 5, 0), true},
      {"расстояние_9_34", ядро_в(0, 5, 9.34f), false},
      {"на_земле", ядро_в(3, 4.667f, 3, ФазаЯдра::НаЗемле), true},
      {"нет_ядра", ядро_в(0, 5, 0, ФазаЯдра::НетЯдра), false},
  };
  for (const auto& с : случаи) {
    SCOPED_TRACE(с.имя);
    Бонус б({0, 0, 0});
    EXPECT_FALSE(б.проверить_попадание(с.ядро));  // nothing raised yet
    поднять_до_верха(б);
    const auto до = очки();
    EXPECT_EQ(б.проверить_попадание(с.ядро), с.попадание);
    EXPECT_EQ(очки() - до, с.попадание ? б.унитазы[б.номер_поднятого]->получить_стоимость() : 0);
  }
}

TEST_F(УнитазТест, ПопаданиеСчитаетсяИПоказываетЧисло) {
  запустить_с({"модели", "объекты"});
  Бонус б({10, 0, -30});
  поднять_до_верха(б);
  auto& у = *б.унитазы[б.номер_поднятого];
  ASSERT_TRUE(б.проверить_попадание(ядро_в(12, 10, -31)));
  EXPECT_EQ(очки(), у.получить_стоимость());
  EXPECT_EQ(у.состояние, unitaz::УНИТАЗ_ОПУСКАЕТСЯ);
  ASSERT_EQ(cifry::числа.size(), 1u);
  EXPECT_EQ(cifry::числа[0]->получить_текст(), std::to_string(у.получить_стоимость()));
  EXPECT_EQ(cifry::числа[0]->получить_цвет(), 2);
  const auto где = cifry::числа[0]->получить_позицию();
  EXPECT_FLOAT_EQ(где.x, 10.0f);
  EXPECT_FLOAT_EQ(где.y, static_cast<float>(0.7 * 14.0));
  EXPECT_FLOAT_EQ(где.z, -30.0f);
  EXPECT_TRUE(журнал.есть("унитаз", "Попадание в унитаз " + std::to_string(б.номер_поднятого) +
                                         " в Вектор3(10,0,-30)!!!"));
  // Going down it can be hit again and scores again; with "паника" no number shows.
  nastroiki::настройки.целые.at("паника") = 1;
  nastroiki::взять_значения_кадра();
  ASSERT_TRUE(б.проверить_попадание(ядро_в(10, 10, -30)));
  EXPECT_EQ(очки(), 2 * у.получить_стоимость());
  EXPECT_EQ(у.состояние, unitaz::УНИТАЗ_ОПУСКАЕТСЯ);
  EXPECT_EQ(cifry::числа.size(), 1u);
}

TEST_F(УнитазТест, ДвеТочкиРядомСчитаетТолькоПервая) {
  запустить_с({"модели", "объекты"});
  Бонусы бонусы({{0, 0}, {5, 0}});
  ASSERT_EQ(бонусы.бонусы.size(), 2u);
  for (auto& б : бонусы.бонусы) поднять_до_верха(*б);
  ASSERT_TRUE(бонусы.проверить_попадание(ядро_в(2.5f, 5, 0)));
  EXPECT_EQ(бонусы.бонусы[0]->унитазы[бонусы.бонусы[0]->номер_поднятого]->состояние, unitaz::УНИТАЗ_ОПУСКАЕТСЯ);
  EXPECT_EQ(бонусы.бонусы[1]->унитазы[бонусы.бонусы[1]->номер_поднятого]->состояние, unitaz::УНИТАЗ_ПОДНЯТ);
}

TEST_F(УнитазТест, ТаймерПоднимаетСлучайнуюТочку) {
  запустить_с({"модели", "объекты"});
  Бонусы бонусы({{0, 0}, {50, 50}, {-50, 50}});
  EXPECT_GE(бонусы.интервал, 4.0f);
  EXPECT_LT(бонусы.интервал, 20.0f);
  const float интервал = бонусы.интервал;
  бонусы.отсчитать(интервал - 0.01f);
  for (auto& б : бонусы.бонусы) EXPECT_FALSE(б->поднят);
  бонусы.отсчитать(0.02f);
  int поднято = 0;
  for (auto& б : бонусы.бонусы) поднято += б->поднят ? 1 : 0;
  EXPECT_EQ(поднято, 1);
  EXPECT_FLOAT_EQ(бонусы.прошло, 0.0f);
}

// Without the toilet models a spot is logged and left out; the level still counts time and raises nothing.
TEST_F(УнитазТест, БезМоделейТочкиНет) {
  запустить_с({"модели"});
  Бонусы бонусы({{0, 0}});
  EXPECT_TRUE(бонусы.бонусы.empty());
  EXPECT_TRUE(журнал.есть("унитаз", "Для объект Бонус не нашлось унитазов"));
  for (int i = 0; i < 30; ++i) бонусы.обновить(1.0f);
  EXPECT_FALSE(бонусы.проверить_попадание(ядро_в(0, 5, 0)));
  // The spot's base leaves the scene with the spot.
  EXPECT_EQ(ozo::движок().начальное_место->число_мест(), 0);
}

}  // namespace

#endif
