// Score numbers on the generated run directory's digit meshes and ball textures: the scene they build, their
// retirement into the pools, and reuse from them.
#ifdef КАТАЛОГ_ЗАПУСКА

#include "src/cifry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "ozo/material.h"
#include "ozo/mesto.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "ozo/ozo_object.h"
#include "src/igra.h"
#include "src/nastroiki.h"

namespace {

namespace fs = std::filesystem;
using cifry::Цифра;
using cifry::Число;
using my_utils::journal::УровниЖурнала;

// Resolves a name under the generated run directory's resources folder. The whole file compiles
// only when КАТАЛОГ_ЗАПУСКА is defined.
std::string ресурс(const char* имя) { return (fs::path(КАТАЛОГ_ЗАПУСКА) / "ресурсы" / имя).string(); }

struct ЦифрыGLТест : ozo::test::ОкноGLТест {
  // The game is reset before the window starts, so no numbers, pools or name counters carry over
  // from an earlier test.
  void SetUp() override {
    igra::сбросить_игру();
    ASSERT_NO_THROW(запустить(настройки_окна, {ресурс("модели"), ресурс("картинки")}));
    // Must come after запустить: the digit materials take their diffuse textures from the started
    // engine, as ЧислоВСцене checks.
    cifry::построить_материалы_цифр();
  }
  void TearDown() override {
    // Game state is cleared before the base class closes the window, so numbers and digits let go
    // of their places and objects while the engine still exists.
    igra::сбросить_игру();
    ozo::test::ОкноGLТест::TearDown();
  }

  // Numbers whose lifetime has run out leave cifry::числа during this call. A total of 5.5 s is
  // past the 5.0 s lifetime that УбитоеЧислоУходитВПулыИВозрождается reads back.
  static void шаг(float dt) { cifry::обновить_числа(dt); }
  // получить_число only gives a number back; the push here is what puts it in play. The same
  // shared pointer is returned so a test can compare it with a revived one.
  static std::shared_ptr<Число> показать(int значение, int цвет, ozo::Вектор3 где) {
    cifry::числа.push_back(cifry::получить_число(значение, цвет, где));
    return cifry::числа.back();
  }
  // Raw pointers let the tests check identity across retirement and revival.
  static std::vector<Цифра*> цифры(const Число& ч) {
    std::vector<Цифра*> итог;
    for (const auto& ц : ч.получить_цифры()) итог.push_back(ц.get());
    return итог;
  }
};

TEST_F(ЦифрыGLТест, ЧислоВСцене) {
  // There is one material per colour 0..5, indexed by colour.
  ASSERT_EQ(cifry::материалы_цифр.size(), 6u);
  EXPECT_EQ(cifry::материалы_цифр[0]->получить_диффузную_текстуру(),
            ozo::движок().получить_текстуру("текстура_шарик1"));
  EXPECT_EQ(cifry::материалы_цифр[5]->получить_диффузную_текстуру(),
            ozo::движок().получить_текстуру("текстура_шарик6"));
  ASSERT_NE(cifry::материалы_цифр[0]->получить_диффузную_текстуру(), nullptr);

  // The number takes name 00000, then its digits take 00001..00004 in reading order, most
  // significant first.
  const auto ч = показать(1280, 3, {1.0f, 2.0f, 3.0f});
  const auto& место = ч->получить_место();
  EXPECT_EQ(место->получить_имя(), "место_числа_00000");
  EXPECT_EQ(место->получить_родителя(), ozo::движок().начальное_место);
  EXPECT_EQ(место->получить_позицию(), (ozo::Вектор3{1.0f, 2.0f, 3.0f}));
  const char* имена[] = {"00001", "00002", "00003", "00004"};
  const int значения[] = {1, 2, 8, 0};
  ASSERT_EQ(ч->получить_цифры().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& ц = *ч->получить_цифры()[i];
    SCOPED_TRACE(i);
    EXPECT_TRUE(ц.жива_ли());
    EXPECT_EQ(ц.получить_номер(), имена[i]);
    EXPECT_EQ(ц.получить_место()->получить_имя(), std::string("место_цифры_") + имена[i]);
    EXPECT_EQ(место->получить_место(ц.получить_место()->получить_имя()), ц.получить_место());
    const auto q = ц.получить_место()->получить_ориентацию();
    // w = x ≈ 0.7071 is a quarter turn about the x axis (cos 45° = sin 45°).
    EXPECT_FLOAT_EQ(q.w, 0.70710701f);
    EXPECT_FLOAT_EQ(q.x, 0.70710701f);
    ASSERT_NE(ц.получить_объект(), nullptr);
    EXPECT_EQ(ц.получить_объект()->получить_место(), ц.получить_место());
    // The mesh name is "цифра_" plus the digit's value: 1280 gives 1, 2, 8, 0.
    EXPECT_EQ(ц.получить_объект()->получить_меш(), ozo::движок().получить_меш("цифра_" + std::to_string(значения[i])));
    EXPECT_EQ(ц.получить_объект()->получить_материал(), cifry::материалы_цифр[3]);
  }
  EXPECT_TRUE(журнал.ошибки().empty());
}

TEST_F(ЦифрыGLТест, УбитоеЧислоУходитВПулыИВозрождается) {
  const auto ч11 = показать(11, 0, {0.0f, 0.0f, 0.0f});
  const auto цифры11 = цифры(*ч11);
  // The orientation is captured after 1.0 s, while the number is still in play. Another 4.5 s (5.5
  // s in total) retires it.
  шаг(1.0f);
  const auto поворот = ч11->получить_место()->получить_ориентацию();
  шаг(4.5f);
  ASSERT_TRUE(cifry::числа.empty());

  // Detached, hidden digits; the number keeps its turn and height, out of the scene.
  EXPECT_EQ(ч11->получить_место()->получить_родителя(), nullptr);
  EXPECT_EQ(ч11->получить_место()->число_мест(), 0);
  EXPECT_EQ(ч11->получить_место()->получить_ориентацию(), поворот);
  EXPECT_FLOAT_EQ(ч11->получить_место()->получить_позицию().y, 5.0f);
  for (Цифра* ц : цифры11) {
    EXPECT_FALSE(ц->жива_ли());
    EXPECT_FALSE(ц->получить_место()->включено_ли());
    EXPECT_EQ(ц->получить_место()->получить_родителя(), nullptr);
  }
  // Digit 00001 retired first and 00002 after it; each goes to the front of its value's pool, so
  // the newest comes out first.
  EXPECT_EQ(cifry::текст_мёртвых_цифр(), "0:[] 1:[00002,00001] 2:[] 3:[] 4:[] 5:[] 6:[] 7:[] 8:[] 9:[]");
  ASSERT_EQ(std::distance(cifry::мёртвые_числа.begin(), cifry::мёртвые_числа.end()), 1);

  // 101 takes the number back and, for each one, the most recently killed one; only the zero is new.
  журнал.очистить();
  // The number 00000 is revived. The leading 1 takes 00002 and the trailing 1 takes 00001. The
  // zero has no pooled digit, so the counter gives it the next name, 00003.
  const auto ч101 = показать(101, 4, {7.0f, 8.0f, 9.0f});
  EXPECT_EQ(ч101, ч11);
  EXPECT_TRUE(cifry::мёртвые_числа.empty());
  const auto цифры101 = цифры(*ч101);
  ASSERT_EQ(цифры101.size(), 3u);
  EXPECT_EQ(цифры101[0], цифры11[1]);
  EXPECT_EQ(цифры101[2], цифры11[0]);
  EXPECT_EQ(цифры101[1]->получить_номер(), "00003");
  EXPECT_EQ(cifry::текст_мёртвых_цифр(), "0:[] 1:[] 2:[] 3:[] 4:[] 5:[] 6:[] 7:[] 8:[] 9:[]");
  EXPECT_TRUE(журнал.есть("цифры", "Производится оживление числа 101"));
  EXPECT_EQ(журнал.сколько("цифры", "Производится оживление цифры 1"), 2u);

  EXPECT_EQ(ч101->получить_место()->получить_родителя(), ozo::движок().начальное_место);
  EXPECT_EQ(ч101->получить_место()->получить_позицию(), (ozo::Вектор3{7.0f, 8.0f, 9.0f}));
  EXPECT_EQ(ч101->получить_место()->получить_ориентацию(), поворот);
  // Revival restarts the lifetime at its full 5.0 s.
  EXPECT_FLOAT_EQ(ч101->получить_время_жизни(), 5.0f);
  // Three digits sit 0.7 apart, centred on the number: (i − 1) × 0.7 gives −0.7, 0 and 0.7.
  const float x[] = {-0.7f, 0.0f, 0.7f};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(цифры101[i]->жива_ли());
    EXPECT_TRUE(цифры101[i]->получить_место()->включено_ли());
    EXPECT_EQ(цифры101[i]->получить_место()->получить_родителя(), ч101->получить_место());
    EXPECT_FLOAT_EQ(цифры101[i]->получить_место()->получить_позицию().x, x[i]);
    // The revived digits take colour 4's material in place of colour 0's.
    EXPECT_EQ(цифры101[i]->получить_объект()->получить_материал(), cifry::материалы_цифр[4]);
  }
}

// Pools stocked with every digit value: a negative number takes only the digits it shows.
TEST_F(ЦифрыGLТест, ОтрицательноеЧислоБерётТолькоСвоиЦифры) {
  // Ten digits, one of each value, get names 00001..00010. The final 0 is 00010.
  показать(1234567890, 1, {0.0f, 0.0f, 0.0f});
  шаг(5.5f);
  ASSERT_EQ(cifry::текст_мёртвых_цифр(),
            "0:[00010] 1:[00001] 2:[00002] 3:[00003] 4:[00004] 5:[00005] 6:[00006] 7:[00007] 8:[00008] 9:[00009]");
  журнал.очистить();
  // −105 takes only a 1, a 0 and a 5 from the pools. The minus sign is not among its three digits.
  const auto ч = показать(-105, 2, {0.0f, 0.0f, 0.0f});
  ASSERT_EQ(ч->получить_цифры().size(), 3u);
  EXPECT_EQ(cifry::текст_мёртвых_цифр(),
            "0:[] 1:[] 2:[00002] 3:[00003] 4:[00004] 5:[] 6:[00006] 7:[00007] 8:[00008] 9:[00009]");
  EXPECT_TRUE(журнал.ошибки().empty());
  шаг(5.5f);
  EXPECT_EQ(cifry::текст_мёртвых_цифр(),
            "0:[00010] 1:[00001] 2:[00002] 3:[00003] 4:[00004] 5:[00005] 6:[00006] 7:[00007] 8:[00008] 9:[00009]");
}

TEST_F(ЦифрыGLТест, ЖивыеЧислаНеДелятЦифр) {
  // Retiring 7 stocks the pool with exactly one 7.
  показать(7, 0, {0.0f, 0.0f, 0.0f});
  шаг(5.5f);
  // а takes the pooled 7 and б must build new digits, giving four distinct non-null objects.
  const auto а = показать(77, 0, {0.0f, 0.0f, 0.0f});
  const auto б = показать(77, 1, {0.0f, 0.0f, 0.0f});
  std::set<const ozo::Объект*> объекты;
  for (const auto* ч : {а.get(), б.get()})
    for (const auto& ц : ч->получить_цифры()) объекты.insert(ц->получить_объект().get());
  EXPECT_EQ(объекты.size(), 4u);
  EXPECT_EQ(объекты.count(nullptr), 0u);
}

struct ЦифрыБезМешейТест : ЦифрыGLТест {
  void SetUp() override {
    igra::сбросить_игру();
    // Only pictures are loaded, so the digit meshes cannot be found.
    ASSERT_NO_THROW(запустить(настройки_окна, {ресурс("картинки")}));
    cifry::построить_материалы_цифр();
  }
};

// A digit without its mesh shows nothing and is never pooled; the number still lives and retires.
TEST_F(ЦифрыБезМешейТест, ЦифрыБезОбъектов) {
  const auto ч = показать(30, 0, {0.0f, 0.0f, 0.0f});
  // Both missing meshes, 3 and 0, are logged, possibly with other errors.
  EXPECT_EQ(журнал.тексты(УровниЖурнала::Ошибка).size() >= 2u, true);
  EXPECT_TRUE(журнал.есть("цифры", "Меш цифры 3 не найден"));
  EXPECT_TRUE(журнал.есть("цифры", "Меш цифры 0 не найден"));
  // A digit without an object is not alive, but it still has its place.
  for (const auto& ц : ч->получить_цифры()) {
    EXPECT_FALSE(ц->жива_ли());
    EXPECT_EQ(ц->получить_объект(), nullptr);
    EXPECT_NE(ц->получить_место(), nullptr);
  }
  шаг(5.5f);
  EXPECT_TRUE(cifry::числа.empty());
  // Digits without objects are dropped rather than pooled, while the number itself goes to its
  // pool.
  EXPECT_EQ(cifry::текст_мёртвых_цифр(), "0:[] 1:[] 2:[] 3:[] 4:[] 5:[] 6:[] 7:[] 8:[] 9:[]");
  EXPECT_EQ(std::distance(cifry::мёртвые_числа.begin(), cifry::мёртвые_числа.end()), 1);
}

}  // namespace

#endif  // КАТАЛОГ_ЗАПУСКА
