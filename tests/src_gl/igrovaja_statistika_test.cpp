// The statistics HUD on the generated run directory's panel "статистика": what its texts show after each change,
// read back from their GL textures and compared with the same text rendered on its own.
#ifdef КАТАЛОГ_ЗАПУСКА

#include "src/igrovaja_statistika.h"

#include <SDL2/SDL_opengl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "ozo/infopanel.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "ozo/text_infopaneli.h"
#include "ozo/zavisimost/shrift_SDL2.h"
#include "ozo/zavisimost/texture_SDL2_GL.h"
#include "src/igra.h"

namespace {

namespace fs = std::filesystem;
using igrovaja_statistika::ИгроваяСтатистика;
using my_utils::journal::УровниЖурнала;
using Байты = std::vector<std::uint8_t>;

std::string ресурс(const char* имя) { return (fs::path(КАТАЛОГ_ЗАПУСКА) / "ресурсы" / имя).string(); }

Байты прочитать(const ozo::Текстура& текстура) {
  glBindTexture(GL_TEXTURE_2D, текстура.получить_номер());
  GLint ш = 0, в = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &ш);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &в);
  Байты байты(static_cast<std::size_t>(ш) * static_cast<std::size_t>(в) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, байты.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return байты;
}

struct СтатистикаGLТест : ozo::test::ОкноGLТест {
  void SetUp() override {
    igra::сбросить_игру();
    настройки_окна = "размеры_окна = [640, 480]\nсинхронизация_экрана = 0\n";
    ASSERT_NO_THROW(запустить(настройки_окна, ресурсы));
  }
  // The texts own GL textures: they go while the context is still there.
  void TearDown() override {
    igra::сбросить_игру();
    ozo::test::ОкноGLТест::TearDown();
  }

  // What the HUD would show for this text, rendered alone with the HUD's font and colour.
  static Байты образец(const std::string& текст) {
    auto шрифт = ozo::движок().получить_шрифт("LiberationSerif-Italic_32");
    EXPECT_NE(шрифт, nullptr);
    if (!шрифт) return {};
    ozo::Текстура_SDL2_GL т;
    т.создать_из_текста(*шрифт, текст, {0.8f, 0.0f, 0.4f});
    return прочитать(т);
  }
  static Байты показано(const std::shared_ptr<ozo::ТекстовыйЭлементИнфопанели>& элемент) {
    EXPECT_NE(элемент, nullptr);
    if (!элемент || !элемент->текстура_текста()) return {};
    return прочитать(*элемент->текстура_текста());
  }
  static bool на_экране(const std::shared_ptr<ozo::Инфопанель>& панель) {
    const auto& видимые = ozo::движок().получить_видимые_инфопанели();
    return std::find(видимые.begin(), видимые.end(), панель) != видимые.end();
  }

  std::vector<std::string> ресурсы{ресурс("интерфейс"), ресурс("картинки"), ресурс("шрифты")};
};

TEST_F(СтатистикаGLТест, ПостроенаИПоказана) {
  ИгроваяСтатистика с;
  ASSERT_NE(с.получить_инфопанель(), nullptr);
  EXPECT_EQ(с.получить_инфопанель(), ozo::движок().получить_инфопанель("статистика"));
  EXPECT_TRUE(на_экране(с.получить_инфопанель()));
  EXPECT_TRUE(с.получить_инфопанель()->включено_ли());
  EXPECT_EQ(с.получить_инфопанель()->найти_элемент("очки"), с.получить_текст_очков());
  EXPECT_EQ(с.получить_инфопанель()->найти_элемент("жизни"), с.получить_текст_жизней());
  ASSERT_NE(с.получить_метку_паузы(), nullptr);
  EXPECT_FALSE(с.получить_метку_паузы()->включено_ли());
  EXPECT_EQ(показано(с.получить_текст_очков()), образец("Очки: 0"));
  EXPECT_EQ(показано(с.получить_текст_жизней()), образец("Жизни: 1"));
  // Fitted to the rendered text, not the 0.1 × 0.1 it was made with.
  EXPECT_EQ(с.получить_текст_очков()->ширина(), с.получить_текст_очков()->текстура_текста()->получить_ширину());
  EXPECT_EQ(журнал.начинающихся("игр.статистика", "Создан объект игровой статистики. Инфопанель: статистика"), 1u);
  // A healthy HUD reports no failure: neither text is ever built empty.
  EXPECT_TRUE(журнал.ошибки().empty()) << testing::PrintToString(журнал.ошибки());

  с.показать_паузу();
  EXPECT_TRUE(с.получить_метку_паузы()->включено_ли());
  с.скрыть_паузу();
  EXPECT_FALSE(с.получить_метку_паузы()->включено_ли());
}

// The end sequence must not show the life that was just lost.
TEST_F(СтатистикаGLТест, ПоследняяОтнятаяЖизньПерерисована) {
  ИгроваяСтатистика с;
  с.отнять_жизнь();
  ASSERT_TRUE(с.окончена_игра());
  EXPECT_EQ(показано(с.получить_текст_жизней()), образец("Жизни: 0"));

  с.сбросить();
  с.показать();
  с.добавить_жизнь();
  EXPECT_EQ(показано(с.получить_текст_жизней()), образец("Жизни: 2"));
  с.отнять_жизнь();
  EXPECT_TRUE(с.потеряна_жизнь());
  EXPECT_EQ(показано(с.получить_текст_жизней()), образец("Жизни: 1"));
}

TEST_F(СтатистикаGLТест, СбросНеПерерисовываетАНольОчковПерерисовывает) {
  ИгроваяСтатистика с;
  с.добавить_очки(1280);
  EXPECT_EQ(показано(с.получить_текст_очков()), образец("Очки: 1280"));
  с.сбросить();
  EXPECT_EQ(показано(с.получить_текст_очков()), образец("Очки: 1280"));
  с.добавить_очки(0);
  EXPECT_EQ(показано(с.получить_текст_очков()), образец("Очки: 0"));
}

// A menu hides every panel; the next level's reset and показать bring the HUD back fresh.
TEST_F(СтатистикаGLТест, ВторойУровеньПослеПобеды) {
  auto& с = igrovaja_statistika::получить_статистику();
  с.добавить_очки(300);
  с.показать_паузу();
  ozo::движок().скрыть_все_инфопанели();
  ASSERT_FALSE(на_экране(с.получить_инфопанель()));

  с.сбросить();
  с.показать();
  EXPECT_TRUE(на_экране(с.получить_инфопанель()));
  EXPECT_FALSE(с.получить_метку_паузы()->включено_ли());
  EXPECT_EQ(показано(с.получить_текст_очков()), образец("Очки: 0"));
  EXPECT_EQ(показано(с.получить_текст_жизней()), образец("Жизни: 1"));
}

struct СтатистикаБезПанелиТест : СтатистикаGLТест {
  void SetUp() override {
    ресурсы = {ресурс("шрифты")};
    СтатистикаGLТест::SetUp();
  }
};

TEST_F(СтатистикаБезПанелиТест, СчитаетБезHUD) {
  ИгроваяСтатистика с;
  EXPECT_EQ(с.получить_инфопанель(), nullptr);
  EXPECT_EQ(с.получить_текст_очков(), nullptr);
  с.показать();
  с.показать_паузу();
  с.добавить_очки(40);
  с.отнять_жизнь();
  EXPECT_EQ(с.получить_очки(), 40);
  EXPECT_TRUE(с.окончена_игра());
  EXPECT_TRUE(ozo::движок().получить_видимые_инфопанели().empty());
}

}  // namespace

#endif  // КАТАЛОГ_ЗАПУСКА
