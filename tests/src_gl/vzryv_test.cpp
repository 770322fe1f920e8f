// Explosions on the generated run directory's skinned mesh and skeleton "взрыв": the scene each one builds, its
// own copy of the mesh posed along the animation, and reuse from the pool.
#ifdef КАТАЛОГ_ЗАПУСКА

#include "src/vzryv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "ozo/mesh.h"
#include "ozo/mesto.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "ozo/ozo_object.h"
#include "src/igra.h"
#include "src/nastroiki.h"
#include "src/sharik.h"

namespace {

namespace fs = std::filesystem;
using vzryv::Взрыв;

// Path of one folder under the run directory's "ресурсы".
std::string ресурс(const char* имя) { return (fs::path(КАТАЛОГ_ЗАПУСКА) / "ресурсы" / имя).string(); }

// Each test starts the window engine with the `ресурсы` field below as its resource folders; a
// subclass swaps that field before calling this SetUp.
struct ВзрывыGLТест : ozo::test::ОкноGLТест {
  void SetUp() override {
    igra::сбросить_игру();
    ASSERT_NO_THROW(запустить(настройки_окна, ресурсы));
    // Built only after the engine starts, since the materials take their textures from the running
    // engine.
    sharik::построить_материалы();
  }
  void TearDown() override {
    // The pool of explosions holds meshes and places, so the game is reset before the window and
    // its engine go.
    igra::сбросить_игру();
    ozo::test::ОкноGLТест::TearDown();
  }

  // The vertices of a fresh copy of the mesh posed at this time, independently of any explosion.
  static std::vector<ozo::Вектор3> поза(float время_в_кадрах) {
    // If the engine has no "взрыв" mesh, the check fails and an empty pose comes back, so later
    // comparisons fail instead of crashing.
    const auto исходный = std::dynamic_pointer_cast<ozo::МешСоСкелетом>(ozo::движок().получить_меш("взрыв"));
    EXPECT_NE(исходный, nullptr);
    if (!исходный) return {};
    ozo::МешСоСкелетом копия(*исходный);
    копия.установить_скелет(ozo::движок().получить_скелет("взрыв"));
    EXPECT_TRUE(копия.анимировать("Action", время_в_кадрах));
    return копия.текущее_положение_вершин();
  }

  // Read by SetUp, so it must be set before SetUp runs.
  std::vector<std::string> ресурсы{ресурс("модели"), ресурс("картинки")};
};

TEST_F(ВзрывыGLТест, ПостроенВСценеИПоставленВПервыйКадр) {
  // The colour (3) picks the material, as checked below; this is the first explosion since the
  // game reset, so its place is numbered 0000.
  vzryv::создать_взрывы({{3, {5.0f, 4.7f, -2.0f}}});
  ASSERT_EQ(vzryv::взрывы.size(), 1u);
  const Взрыв& в = *vzryv::взрывы.front();
  EXPECT_TRUE(в.является_живым());
  const auto& место = в.получить_место();
  ASSERT_NE(место, nullptr);
  EXPECT_EQ(место->получить_родителя(), ozo::движок().начальное_место);
  EXPECT_EQ(место->получить_имя(), "место_взрыва_0000");
  EXPECT_EQ(место->получить_позицию(), (ozo::Вектор3{5.0f, 4.7f, -2.0f}));
  const auto q = место->получить_ориентацию();
  // The turn isn't fixed by the test, only checked to be a unit quaternion.
  EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0f, 1e-5f);

  ASSERT_NE(в.получить_объект(), nullptr);
  EXPECT_EQ(в.получить_объект()->получить_место(), место);
  EXPECT_EQ(в.получить_объект()->получить_материал(), sharik::материалы_шариков[3]);
  ASSERT_NE(в.получить_меш(), nullptr);
  EXPECT_EQ(в.получить_объект()->получить_меш(), в.получить_меш());
  EXPECT_EQ(в.получить_меш()->скелет(), ozo::движок().получить_скелет("взрыв"));
  // A fresh explosion is posed at frame 1, not at its rest vertices.
  EXPECT_EQ(в.получить_меш()->текущее_положение_вершин(), поза(1.0f));
  EXPECT_TRUE(журнал.ошибки().empty());
}

TEST_F(ВзрывыGLТест, ПозаВСерединеАнимации) {
  vzryv::создать_взрывы({{0, {0.0f, 0.0f, 0.0f}}, {1, {20.0f, 0.0f, 0.0f}}});
  ASSERT_EQ(vzryv::взрывы.size(), 2u);
  const auto& первый = *vzryv::взрывы[0];
  const auto& второй = *vzryv::взрывы[1];
  // Each explosion deforms a mesh of its own.
  ASSERT_NE(первый.получить_меш(), второй.получить_меш());

  vzryv::обновить_взрывы(0.25f);  // frame 12.5 of 25
  const auto середина = поза(12.5f);
  EXPECT_EQ(первый.получить_меш()->текущее_положение_вершин(), середина);
  // The middle pose differs from both ends and from the rest pose, so the equality above can't
  // pass on an unanimated mesh.
  EXPECT_NE(середина, поза(1.0f));
  EXPECT_NE(середина, поза(25.0f));
  EXPECT_NE(середина, первый.получить_меш()->начальное_положение_вершин());
  // Both explosions run on the same clock, so their separate meshes reach the same pose.
  EXPECT_EQ(второй.получить_меш()->текущее_положение_вершин(), середина);
}

TEST_F(ВзрывыGLТест, ВозрождённыйВзрывНачинаетСначала) {
  vzryv::создать_взрывы({{1, {0.0f, 0.0f, 0.0f}}});
  const auto взрыв = vzryv::взрывы.front();
  const auto меш = взрыв->получить_меш();
  const auto поворот = взрыв->получить_место()->получить_ориентацию();
  // Time runs at 50 frames a second (0.25 s is frame 12.5), so 0.6 s in all passes frame 25 at 0.5
  // s and the explosion leaves the active list.
  vzryv::обновить_взрывы(0.3f);
  vzryv::обновить_взрывы(0.3f);
  ASSERT_TRUE(vzryv::взрывы.empty());
  EXPECT_FALSE(взрыв->получить_место()->включено_ли());
  // Finished, it stays pooled: disabled but still under the root.
  EXPECT_EQ(взрыв->получить_место()->получить_родителя(), ozo::движок().начальное_место);

  // The level's scene is dismantled: the revival hangs the place under the root again.
  ozo::движок().начальное_место->удалить_все_места();
  vzryv::создать_взрывы({{4, {30.0f, 0.0f, 10.0f}}});
  ASSERT_EQ(vzryv::взрывы.size(), 1u);
  // Revival reuses the pooled explosion itself, with its place's turn and its mesh.
  EXPECT_EQ(vzryv::взрывы.front(), взрыв);
  EXPECT_TRUE(взрыв->является_живым());
  EXPECT_TRUE(взрыв->получить_место()->включено_ли());
  EXPECT_EQ(взрыв->получить_место()->получить_родителя(), ozo::движок().начальное_место);
  EXPECT_EQ(взрыв->получить_место()->получить_позицию(), (ozo::Вектор3{30.0f, 0.0f, 10.0f}));
  EXPECT_EQ(взрыв->получить_место()->получить_ориентацию(), поворот);
  EXPECT_EQ(взрыв->получить_объект()->получить_материал(), sharik::материалы_шариков[4]);
  EXPECT_EQ(взрыв->получить_меш(), меш);
  EXPECT_EQ(взрыв->получить_время(), 0.0f);
  // 0.02 s is frame 1 at 50 frames a second.
  vzryv::обновить_взрывы(0.02f);
  EXPECT_EQ(меш->текущее_положение_вершин(), поза(1.0f));
  EXPECT_TRUE(журнал.ошибки().empty());
}

struct ВзрывыБезСкелетаТест : ВзрывыGLТест {
  void SetUp() override {
    // Without "модели" there is no mesh or skeleton; the field is replaced before the base SetUp
    // reads it.
    ресурсы = {ресурс("картинки")};
    ВзрывыGLТест::SetUp();
  }
};

// Nothing to draw, but the explosion runs its course, pools and comes back.
TEST_F(ВзрывыБезСкелетаТест, ВзрывБезМеша) {
  vzryv::создать_взрывы({{2, {0.0f, 0.0f, 0.0f}}});
  ASSERT_EQ(vzryv::взрывы.size(), 1u);
  const auto взрыв = vzryv::взрывы.front();
  EXPECT_NE(взрыв->получить_место(), nullptr);
  EXPECT_EQ(взрыв->получить_объект(), nullptr);
  EXPECT_EQ(взрыв->получить_меш(), nullptr);
  // With no object it isn't counted as alive.
  EXPECT_FALSE(взрыв->является_живым());
  // Just past the 0.5 s length, so even this explosion ends and is pooled.
  vzryv::обновить_взрывы(0.51f);
  EXPECT_TRUE(vzryv::взрывы.empty());
  vzryv::создать_взрывы({{2, {0.0f, 0.0f, 0.0f}}});
  EXPECT_EQ(vzryv::взрывы.front(), взрыв);
  // Its revival is logged under the ball's tag, with its number 0000.
  EXPECT_TRUE(журнал.есть("шарик", "Попытка возрождения шарика №0000 без объекта"));
}

}  // namespace

#endif  // КАТАЛОГ_ЗАПУСКА
