// The lamp's bookkeeping: which GL light, where, and which colours one drawing sends. No GL context here: the
// tests look at what a drawing would send, not at OpenGL.
#include "ozo/lamp.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ozo/mesto.h"

namespace ozo {
namespace {

using Цвет = Лампа::Цвет;

constexpr std::uint32_t GL_LIGHT0_ЗНАЧЕНИЕ = 0x4000;

// The game's arrangement: a lamp on a place at (0, 50, 0) under the scene root.
struct ЛампаТест : ::testing::Test {
  std::shared_ptr<Место> корень = Место::создать("корень");
  std::shared_ptr<Место> место =
      корень->создать_место("место_лампы", {0, 50, 0}, quaternion::ЕДИНИЧНЫЙ, vector::ЕДИНИЦЫ);
  std::shared_ptr<Лампа> лампа = std::make_shared<Лампа>("лампа", 0);

  void SetUp() override { место->прикрепить_объект(лампа); }
};

TEST_F(ЛампаТест, ПерваяОтрисовкаВключаетСтавитИШлётВсеЦвета) {
  const ВызовыЛампы в = лампа->подготовить_рисование(1);
  EXPECT_TRUE(в.есть);
  EXPECT_EQ(в.свет, GL_LIGHT0_ЗНАЧЕНИЕ);
  EXPECT_TRUE(в.включить);
  EXPECT_EQ(в.позиция, (std::array<float, 4>{0, 50, 0, 1}));
  EXPECT_EQ(в.окружающий, (Цвет{0.2f, 0.2f, 0.2f, 1}));
  EXPECT_EQ(в.диффузный, (Цвет{1, 1, 1, 1}));
  EXPECT_EQ(в.бликовый, (Цвет{1, 1, 1, 1}));

  // Colours once; the position every time, following the place.
  место->сдвинуть_xyz(1, 0, -2);
  const ВызовыЛампы потом = лампа->подготовить_рисование(1);
  EXPECT_TRUE(потом.включить);
  EXPECT_EQ(потом.позиция, (std::array<float, 4>{1, 50, -2, 1}));
  EXPECT_FALSE(потом.окружающий);
  EXPECT_FALSE(потом.диффузный);
  EXPECT_FALSE(потом.бликовый);
}

TEST_F(ЛампаТест, ВоВторомПроходеНиОдногоВызова) {
  for (const bool включено : {true, false}) {
    лампа->установить_включено(включено);
    EXPECT_FALSE(лампа->подготовить_рисование(2).есть);
    EXPECT_FALSE(лампа->подготовить_рисование(0).есть);
  }
  // Nothing was used up: the first pass-1 drawing still sends every colour.
  лампа->установить_включено(true);
  const ВызовыЛампы в = лампа->подготовить_рисование(1);
  EXPECT_TRUE(в.окружающий && в.диффузный && в.бликовый);
}

TEST_F(ЛампаТест, ЦветУходитОдинРазИПоследним) {
  лампа->подготовить_рисование(1);
  лампа->установить_диффузный_цвет(1, 0, 0, 1);
  лампа->установить_диффузный_цвет(0, 1, 0, 0.5f);
  const ВызовыЛампы в = лампа->подготовить_рисование(1);
  EXPECT_EQ(в.диффузный, (Цвет{0, 1, 0, 0.5f}));
  EXPECT_FALSE(в.окружающий);
  EXPECT_FALSE(в.бликовый);
  EXPECT_FALSE(лампа->подготовить_рисование(1).диффузный);

  лампа->установить_окружающий_цвет(0.1f, 0.2f, 0.3f, 1);
  лампа->установить_бликовый_цвет(0.4f, 0.5f, 0.6f, 1);
  const ВызовыЛампы оба = лампа->подготовить_рисование(1);
  EXPECT_EQ(оба.окружающий, (Цвет{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(оба.бликовый, (Цвет{0.4f, 0.5f, 0.6f, 1}));
  EXPECT_FALSE(оба.диффузный);
}

TEST_F(ЛампаТест, ВыключеннаяТолькоГаситСвет) {
  лампа->подготовить_рисование(1);
  лампа->переключить_включено();
  EXPECT_FALSE(лампа->включено_ли());
  лампа->установить_бликовый_цвет(0, 0, 1, 1);  // waits until the lamp is on again
  const ВызовыЛампы выкл = лампа->подготовить_рисование(1);
  EXPECT_TRUE(выкл.есть);
  EXPECT_FALSE(выкл.включить);
  EXPECT_FALSE(выкл.окружающий || выкл.диффузный || выкл.бликовый);

  лампа->переключить_включено();
  const ВызовыЛампы вкл = лампа->подготовить_рисование(1);
  EXPECT_TRUE(вкл.включить);
  EXPECT_EQ(вкл.позиция, (std::array<float, 4>{0, 50, 0, 1}));
  EXPECT_FALSE(вкл.окружающий);
  EXPECT_FALSE(вкл.диффузный);
  EXPECT_EQ(вкл.бликовый, (Цвет{0, 0, 1, 1}));
}

TEST_F(ЛампаТест, ПозицияБерётсяИзМировойМатрицы) {
  корень->установить_позицию_xyz(10, 0, 0);
  корень->установить_масштаб_xyz(2, 2, 2);
  место->повернуть_вокруг_z(1.0f);  // a turn of its own does not move the light
  const ВызовыЛампы в = лампа->подготовить_рисование(1);
  EXPECT_FLOAT_EQ(в.позиция[0], 10);
  EXPECT_FLOAT_EQ(в.позиция[1], 100);
  EXPECT_FLOAT_EQ(в.позиция[2], 0);
  EXPECT_FLOAT_EQ(в.позиция[3], 1);
}

TEST(ЛампаНомерТест, НомерВыбираетСветИПроверяется) {
  for (int номер = 0; номер < 8; ++номер) {
    Лампа лампа("л", номер);
    EXPECT_EQ(лампа.подготовить_рисование(1).свет, GL_LIGHT0_ЗНАЧЕНИЕ + static_cast<std::uint32_t>(номер));
    EXPECT_EQ(лампа.число_граней(), 0);
  }
  EXPECT_THROW(Лампа("л", -1), std::out_of_range);
  EXPECT_THROW(Лампа("л", 8), std::out_of_range);
}

TEST(ЛампаНомерТест, БезМестаОстаётсяПрежняяПозиция) {
  Лампа лампа("л", 1);
  EXPECT_EQ(лампа.подготовить_рисование(1).позиция, (std::array<float, 4>{0, 0, 0, 1}));
}

}  // namespace
}  // namespace ozo
