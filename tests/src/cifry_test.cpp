// Score numbers without a window: layout, life time, the refused colours and digit values. With no manager there
// are no digit meshes, so every digit logs its missing mesh and none is pooled; pooling is tested with GL.
#include "src/cifry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ozo/material.h"
#include "ozo/mesto.h"
#include "src/igra.h"
#include "src/nastroiki.h"
#include "tests/obshchee/pomoshniki.h"

namespace {

using cifry::Число;
using my_utils::journal::УровниЖурнала;

// Constructor and destructor both reset the game, so the number lists and digit pools start empty
// and nothing a test leaves reaches the next.
struct ЦифрыБезОкнаТест : ::testing::Test {
  ЦифрыБезОкнаТест() { igra::сбросить_игру(); }
  ~ЦифрыБезОкнаТест() override { igra::сбросить_игру(); }
  obshchee::ПерехватЖурнала журнал;
};

TEST_F(ЦифрыБезОкнаТест, РаскладкаЦифрВокругЦентра) {
  struct Случай {
    int значение;
    std::vector<int> цифры;
    std::vector<float> x;
  };
  // Slots sit 0.7 apart around the number's centre, one per character: four slots give (i − 1.5) ×
  // 0.7, that is −1.05, −0.35, 0.35, 1.05; two give ±0.35.
  const Случай случаи[] = {
      {0, {0}, {0.0f}},
      {42, {4, 2}, {-0.35f, 0.35f}},
      {1280, {1, 2, 8, 0}, {-1.05f, -0.35f, 0.35f, 1.05f}},
      // The minus keeps its slot at -1.05 but gets no digit.
      {-105, {1, 0, 5}, {-0.35f, 0.35f, 1.05f}},
      {-7, {7}, {0.35f}},
  };
  for (const Случай& сл : случаи) {
    SCOPED_TRACE(сл.значение);
    const auto число = cifry::получить_число(сл.значение, 2, {10.0f, 1.0f, -3.0f});
    EXPECT_EQ(число->получить_текст(), std::to_string(сл.значение));
    ASSERT_EQ(число->получить_цифры().size(), сл.цифры.size());
    for (std::size_t i = 0; i < сл.цифры.size(); ++i) {
      const auto& ц = *число->получить_цифры()[i];
      EXPECT_EQ(ц.получить_значение(), сл.цифры[i]);
      EXPECT_FLOAT_EQ(ц.получить_позицию().x, сл.x[i]);
      EXPECT_EQ(ц.получить_позицию().y, 0.0f);
      ASSERT_NE(ц.получить_место(), nullptr);
      // Each digit's place is a child of the number's place and carries the same x as the digit.
      EXPECT_EQ(ц.получить_место()->получить_родителя(), число->получить_место());
      EXPECT_FLOAT_EQ(ц.получить_место()->получить_позицию().x, сл.x[i]);
    }
    EXPECT_TRUE(число->является_живым());
    // The number's place is scaled 6 whatever the value or the digit count.
    EXPECT_EQ(число->получить_место()->получить_масштаб(), (ozo::Вектор3{6.0f, 6.0f, 6.0f}));
  }
  // No digit was asked for a minus sign; the only errors are the meshes a test without a window cannot have.
  for (const auto& о : журнал.ошибки()) EXPECT_TRUE(о.starts_with("цифры: Меш цифры ")) << о;
}

TEST_F(ЦифрыБезОкнаТест, ЖивётПятьСекундИПоднимается) {
  // Starting at y = 10, half a second lifts it to 12.5, so the rise is 5 units per second.
  const auto число = cifry::получить_число(5, 0, {0.0f, 10.0f, 0.0f});
  EXPECT_FALSE(число->обновить(0.5f));
  EXPECT_FLOAT_EQ(число->получить_место()->получить_позицию().y, 12.5f);
  // 50 degrees about y after half a second.
  const auto q = число->получить_место()->получить_ориентацию();
  // A turn of angle a about y is the quaternion w = cos(a/2), y = sin(a/2); here a is 0.5 s times
  // the rate 1.7453293.
  EXPECT_NEAR(q.w, std::cos(0.5f * 1.7453293f / 2.0f), 1e-6f);
  EXPECT_NEAR(q.y, std::sin(0.5f * 1.7453293f / 2.0f), 1e-6f);
  EXPECT_NEAR(q.x, 0.0f, 1e-7f);
  EXPECT_FALSE(число->обновить(2.0f));
  // 0.5 + 2 + 2.5 uses the whole five seconds; at exactly zero the number still reports it is not
  // finished.
  EXPECT_FALSE(число->обновить(2.5f));  // exactly 0 left
  EXPECT_EQ(число->получить_время_жизни(), 0.0f);
  const auto высота = число->получить_место()->получить_позицию().y;
  // The next update, of any length, finishes it and returns true without moving it.
  EXPECT_TRUE(число->обновить(0.01f));
  EXPECT_EQ(число->получить_место()->получить_позицию().y, высота);  // nothing moves in the last frame
}

TEST_F(ЦифрыБезОкнаТест, КадрУбираетЗаконченныеЧисла) {
  cifry::числа.push_back(cifry::получить_число(1, 0, {}));
  // The first number has already aged 3 seconds before the others are made, so it ends one update
  // ahead of them.
  cifry::обновить_числа(3.0f);
  cifry::числа.push_back(cifry::получить_число(2, 0, {}));
  cifry::числа.push_back(cifry::получить_число(3, 0, {}));
  const auto первое = cifry::числа[0];
  const auto остальные = std::vector{cifry::числа[1], cifry::числа[2]};
  cifry::обновить_числа(2.0f);  // the first has exactly 0 left
  EXPECT_EQ(cifry::числа.size(), 3u);
  // Now below zero: the first number leaves числа for мёртвые_числа and its place is detached from
  // its parent.
  cifry::обновить_числа(1.0f);
  EXPECT_EQ(cifry::числа, остальные);
  ASSERT_FALSE(cifry::мёртвые_числа.empty());
  EXPECT_EQ(cifry::мёртвые_числа.front(), первое);
  EXPECT_EQ(первое->получить_место()->получить_родителя(), nullptr);
  // The others have aged 3 seconds; 2.5 more takes them past five and empties the list.
  cifry::обновить_числа(2.5f);
  EXPECT_TRUE(cifry::числа.empty());
}

TEST_F(ЦифрыБезОкнаТест, ЧислоНедопустимогоЦветаНеСтроитсяИНеПопадаетВПул) {
  // Colours on each side of the allowed range.
  for (int цвет : {-1, 6}) {
    SCOPED_TRACE(цвет);
    журнал.очистить();
    testing::internal::CaptureStdout();
    const auto число = cifry::получить_число(300, цвет, {0.0f, 0.0f, 0.0f});
    // The refusal is also printed to stdout, captured here and matched to the exact text.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "add chislo error!!! " + std::to_string(цвет) + "\n");
    EXPECT_EQ(журнал.ошибки(),
              (std::vector<std::string>{"цифры: Попытка построения числа с недопустимым номером цвета " +
                                        std::to_string(цвет)}));
    EXPECT_EQ(число->получить_место(), nullptr);
    EXPECT_TRUE(число->получить_цифры().empty());
    EXPECT_FALSE(число->является_живым());
    // Over at once, and nothing to reuse.
    EXPECT_TRUE(число->обновить(0.001f));
    число->убить();
    // Killing a refused number does not put it in the pool of dead numbers.
    EXPECT_TRUE(cifry::мёртвые_числа.empty());
  }
}

TEST_F(ЦифрыБезОкнаТест, НевозможнаяЦифраНеТрогаетПулы) {
  auto родитель = ozo::Место::создать("родитель");
  struct Случай {
    int значение;
    int цвет;
    std::string ошибка;
  };
  const Случай случаи[] = {
      {-3, 0, "цифры: Попытка построения невозможной цифры -3"},
      {10, 0, "цифры: Попытка построения невозможной цифры 10"},
      {4, 6, "цифры: Попытка построения цифры с недопустимым номером цвета 6"},
      {4, -1, "цифры: Попытка построения цифры с недопустимым номером цвета -1"},
  };
  for (const Случай& сл : случаи) {
    SCOPED_TRACE(сл.ошибка);
    журнал.очистить();
    // Digit values outside 0–9 and the same bad colours are refused one by one, each with a single
    // error line.
    const auto цифра = cifry::получить_цифру(сл.значение, сл.цвет, родитель, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(журнал.ошибки(), std::vector<std::string>{сл.ошибка});
    EXPECT_FALSE(цифра->жива_ли());
    EXPECT_EQ(цифра->получить_место(), nullptr);
    EXPECT_TRUE(цифра->получить_номер().empty());
    цифра->убить();
  }
  // After all four refusals the parent has no child, each value's pool of dead digits is empty and
  // the number counter is still at 0.
  EXPECT_EQ(родитель->число_мест(), 0);
  EXPECT_EQ(cifry::текст_мёртвых_цифр(), "0:[] 1:[] 2:[] 3:[] 4:[] 5:[] 6:[] 7:[] 8:[] 9:[]");
  EXPECT_EQ(nastroiki::следующий_номер(), 0u);  // no number was taken
}

TEST_F(ЦифрыБезОкнаТест, МатериалыЦифр) {
  cifry::построить_материалы_цифр();
  ASSERT_EQ(cifry::материалы_цифр.size(), 6u);
  for (const auto& м : cifry::материалы_цифр) {
    EXPECT_EQ(м->получить_окружающий_цвет(), (ozo::Материал::Цвет{0.6f, 0.6f, 0.6f, 1.0f}));
    EXPECT_EQ(м->получить_бликовый_цвет(), (ozo::Материал::Цвет{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(м->получить_диффузный_цвет(), (ozo::Материал::Цвет{0.7f, 0.7f, 0.7f, 1.0f}));
    EXPECT_EQ(м->получить_степень_блика(), 12.5f);
    EXPECT_FALSE(м->прозрачен_ли());
  }
  // Built again at a second start, not appended to.
  cifry::построить_материалы_цифр();
  EXPECT_EQ(cifry::материалы_цифр.size(), 6u);
}

}  // namespace
