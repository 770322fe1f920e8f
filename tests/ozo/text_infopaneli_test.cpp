// Text elements without a GL context: what happens without a font, and fitting to the size of the picture.
// Rendering into a texture needs GL and is tested in the GL suite.
#include "ozo/text_infopaneli.h"

#include <gtest/gtest.h>

#include "tests/ozo/infopanel_pomoshniki.h"
#include "tests/ozo/texture_fixtures.h"

namespace ozo {
namespace {

constexpr const char* ТЕГ = "текст_инфоп.";

std::shared_ptr<ЭлементИнфопанели> корень(std::int32_t ширина, std::int32_t высота) {
  auto к = std::make_shared<ЭлементИнфопанели>("корень", true, 0.0f, 0.0f, 1.0f, 1.0f);
  к->вычислить_пиксели(ширина, высота);
  return к;
}

TEST(ТекстовыйЭлементИнфопанели, БезШрифтаНичегоНеМеняется) {
  int запросов = 0;
  ИсточникиИнфопанели источники;
  источники.получить_шрифт = [&](const std::string& имя) -> std::shared_ptr<TTFШрифт> {
    EXPECT_EQ(имя, "НетТакого_40");
    ++запросов;
    return nullptr;
  };
  auto картинка = std::make_shared<test::ТекстураБезGL>(10, 10);
  ТекстовыйЭлементИнфопанели э("очки", false, 0.6f, 0.9f, 0.1f, 0.1f);
  э.установить_текстуру(картинка);
  э.установить_координаты_текстуры(0.1f, 0.2f, 0.3f, 0.4f);
  э.установить_текст(источники, "Очки: 10", "НетТакого_40", {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(запросов, 1);
  EXPECT_EQ(э.текстура(), картинка);
  EXPECT_EQ(э.текстура_текста(), nullptr);
  EXPECT_EQ(э.координаты_текстуры(), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
  // No font getter at all is the same as no font.
  э.установить_текст({}, "Очки: 10", "НетТакого_40", {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(э.текстура(), картинка);
}

TEST(ТекстовыйЭлементИнфопанели, ПодгонкаБезТекстурыИлиРодителяЛишьПредупреждает) {
  test::ПерехватЖурнала журнал;
  ТекстовыйЭлементИнфопанели э("очки", false, 0.6f, 0.9f, 0.1f, 0.1f);
  э.подогнать_размер();
  EXPECT_TRUE(журнал.есть(ТЕГ, "Изменение размеров не получилось очки текстура=null, _родитель=null"));
  EXPECT_EQ(журнал.строки.at(0).уровень, my_utils::journal::УровниЖурнала::Предупреждение);
  EXPECT_FLOAT_EQ(э.отн_ш(), 0.1f);

  // A parent but no texture: the parent is named by its text form.
  auto к = корень(300, 100);
  auto в_контейнере = std::make_shared<ТекстовыйЭлементИнфопанели>("жизни", false, 0.8f, 0.9f, 0.1f, 0.1f);
  к->добавить_элемент(в_контейнере);
  журнал.очистить();
  в_контейнере->подогнать_размер();
  EXPECT_TRUE(журнал.есть(ТЕГ, "Изменение размеров не получилось жизни текстура=null, _родитель=" + к->toString()));
  EXPECT_FLOAT_EQ(в_контейнере->отн_ш(), 0.1f);

  // A texture but no parent.
  журнал.очистить();
  э.установить_текстуру(std::make_shared<test::ТекстураБезGL>(20, 10));
  э.подогнать_размер();
  EXPECT_EQ(журнал.начинающихся(ТЕГ, "Изменение размеров не получилось очки текстура=Текстура("), 1u);
  EXPECT_EQ(журнал.начинающихся(ТЕГ, "Изменение размеров не получилось очки текстура=null"), 0u);
}

TEST(ТекстовыйЭлементИнфопанели, ПодгонкаКРазмеруКартинкиСОбрезкой) {
  auto к = корень(300, 100);
  auto э = std::make_shared<ТекстовыйЭлементИнфопанели>("очки", false, 0.5f, 0.2f, 0.1f, 0.1f);
  к->добавить_элемент(э);
  э->установить_текстуру(std::make_shared<test::ТекстураБезGL>(200, 40));
  э->подогнать_размер();
  EXPECT_EQ(э->ширина(), 150);
  EXPECT_FLOAT_EQ(э->отн_ш(), 0.5f);
  EXPECT_FLOAT_EQ(э->координаты_текстуры()[2], 0.75f);
  EXPECT_EQ(э->высота(), 40);
  EXPECT_FLOAT_EQ(э->отн_в(), 0.4f);
  EXPECT_FLOAT_EQ(э->координаты_текстуры()[3], 1.0f);
}

}  // namespace
}  // namespace ozo
