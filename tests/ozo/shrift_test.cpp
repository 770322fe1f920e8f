// TrueType fonts and the font cache: names that carry the point size, the Liberation font opened from a resource
// folder with a Cyrillic name, and files that are missing or cannot be opened.
#include "ozo/zavisimost/shrift_SDL2.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>

#include "tests/ozo/texture_fixtures.h"

namespace ozo {
namespace {

constexpr const char* ТЕГ = "шрифт_SDL";

struct ШрифтыТест : ::testing::Test {
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
  // Every font of a test has closed by now: the fixture's members go before this runs.
  static void TearDownTestSuite() { TTF_Quit(); }

  void SetUp() override {
    test::fs::copy_file(test::ФАЙЛ_ШРИФТА, каталог.файл("LiberationSerif-Italic.ttf"));
    test::fs::copy_file(test::ФАЙЛ_ШРИФТА, каталог.файл("my_font.ttf"));
    std::ofstream(каталог.файл("битый.ttf")) << "не шрифт";
    имена = std::make_unique<ИменаРесурсов>(std::vector<std::string>{каталог.строка()});
    кэш = std::make_unique<ЗагруженныеTTFШрифты>(*имена);
    журнал.очистить();
  }

  test::ВременнаяПапка каталог{"шрифты_тест"};
  test::ПерехватЖурнала журнал;
  std::unique_ptr<ИменаРесурсов> имена;
  std::unique_ptr<ЗагруженныеTTFШрифты> кэш;
};

TEST_F(ШрифтыТест, ОткрытиеФайлаПишетДваОтладочныхСообщения) {
  TTFШрифт шрифт;
  EXPECT_EQ(шрифт.получить_шрифт(), nullptr);
  шрифт.загрузить(test::ФАЙЛ_ШРИФТА, 32);
  ASSERT_NE(шрифт.получить_шрифт(), nullptr);
  ASSERT_EQ(журнал.строки.size(), 2u);
  EXPECT_EQ(журнал.строки[0].уровень, my_utils::journal::УровниЖурнала::Отладка);
  EXPECT_EQ(журнал.строки[0].текст, std::string("Щас шрифт ") + test::ФАЙЛ_ШРИФТА + " грузить будем!");
  EXPECT_EQ(журнал.строки[1].уровень, my_utils::journal::УровниЖурнала::Отладка);
  EXPECT_EQ(журнал.строки[1].текст, std::string("Шрифт ") + test::ФАЙЛ_ШРИФТА + "_32 загрузили!");
}

TEST_F(ШрифтыТест, ФайлКоторыйНеОткрываетсяНеДаётШрифта) {
  TTFШрифт шрифт;
  const std::string путь = каталог.файл("битый.ttf");
  шрифт.загрузить(путь, 20);
  EXPECT_EQ(шрифт.получить_шрифт(), nullptr);
  EXPECT_EQ(журнал.начинающихся(ТЕГ, "Шрифт " + путь + "_20 не загрузился. Ошибка: "), 1u);
  EXPECT_TRUE(журнал.строки.back().текст.ends_with(" "));
  EXPECT_EQ(журнал.начинающихся(ТЕГ, "Шрифт " + путь + "_20 загрузили!"), 0u);
}

// Each size of a file is its own entry; one name always gives the same font.
TEST_F(ШрифтыТест, ИмяСРазмеромДаётОдинШрифтНаИмя) {
  const std::shared_ptr<TTFШрифт> ш32 = кэш->получить("LiberationSerif-Italic_32");
  const std::shared_ptr<TTFШрифт> ш40 = кэш->получить("LiberationSerif-Italic_40");
  ASSERT_TRUE(ш32 && ш40);
  EXPECT_NE(ш32, ш40);
  EXPECT_EQ(кэш->получить("LiberationSerif-Italic_40"), ш40);
  EXPECT_LT(TTF_FontHeight(ш32->получить_шрифт()), TTF_FontHeight(ш40->получить_шрифт()));
  EXPECT_EQ(журнал.сколько(ТЕГ, "Шрифт " + каталог.файл("LiberationSerif-Italic.ttf") + "_40 загрузили!"), 1u);

  // The name splits at its last underscore; a plus sign is allowed.
  const std::shared_ptr<TTFШрифт> мой = кэш->получить("my_font_+20");
  ASSERT_TRUE(мой);
  EXPECT_EQ(журнал.сколько(ТЕГ, "Шрифт " + каталог.файл("my_font.ttf") + "_20 загрузили!"), 1u);
}

TEST_F(ШрифтыТест, НеверныеИменаИОтсутствующиеФайлыНеЗапоминаются) {
  struct Случай {
    std::string имя;
    std::string сообщение;
  };
  const Случай случаи[] = {
      {"шрифт", "Имя шрифта шрифт неверно построено."},
      {"шрифт_", "Размер шрифта шрифт_ не определяется."},
      {"шрифт_12pt", "Размер шрифта шрифт_12pt не определяется."},
      {"шрифт_99999999999", "Размер шрифта шрифт_99999999999 не определяется."},
      {"шрифт_2147483648", "Размер шрифта шрифт_2147483648 не определяется."},
      {"шрифт_+-5", "Размер шрифта шрифт_+-5 не определяется."},
      {"шрифт_ 12", "Размер шрифта шрифт_ 12 не определяется."},
      {"шрифт_-", "Размер шрифта шрифт_- не определяется."},
      {"LiberationSerif-Italic_40_", "Размер шрифта LiberationSerif-Italic_40_ не определяется."},
      {"нет_такого_12", "Отсутствует файл шрифта нет_такого_12"},
      {"liberationserif-italic_12", "Отсутствует файл шрифта liberationserif-italic_12"},
  };
  for (const Случай& с : случаи) {
    SCOPED_TRACE(с.имя);
    журнал.очистить();
    EXPECT_EQ(кэш->получить(с.имя), nullptr);
    EXPECT_EQ(кэш->получить(с.имя), nullptr);
    EXPECT_EQ(журнал.сколько(ТЕГ, с.сообщение), 2u);
    EXPECT_EQ(журнал.сколько("ресурсы", "Отсутствует ресурс с именем: " + с.имя), 2u);
  }
  EXPECT_TRUE(кэш->загруженные.empty());
}

// A file SDL2_ttf cannot open is not kept as a font that renders nothing: every request says why again.
TEST_F(ШрифтыТест, ШрифтКоторыйНеОткрылсяНеЗапоминается) {
  EXPECT_EQ(кэш->получить("битый_20"), nullptr);
  EXPECT_EQ(кэш->получить("битый_20"), nullptr);
  EXPECT_TRUE(кэш->загруженные.empty());
  EXPECT_EQ(журнал.начинающихся(ТЕГ, "Шрифт " + каталог.файл("битый.ttf") + "_20 не загрузился. Ошибка: "), 2u);
  EXPECT_EQ(журнал.сколько("ресурсы", "Отсутствует ресурс с именем: битый_20"), 2u);
}

TEST_F(ШрифтыТест, ОсвобождениеКэшаЗакрываетШрифтыКоторыхНиктоНеДержит) {
  std::weak_ptr<TTFШрифт> ничей = кэш->получить("LiberationSerif-Italic_32");
  std::shared_ptr<TTFШрифт> удержанный = кэш->получить("LiberationSerif-Italic_40");
  ASSERT_FALSE(ничей.expired());
  кэш->освободить();
  EXPECT_TRUE(кэш->загруженные.empty());
  EXPECT_TRUE(ничей.expired());
  ASSERT_TRUE(удержанный);
  EXPECT_NE(удержанный->получить_шрифт(), nullptr);
}

}  // namespace
}  // namespace ozo
