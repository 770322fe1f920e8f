// Materials: defaults, the ambient colour that follows the diffuse one, what an application sends, the text form,
// and materials read from JSON descriptions. No GL context: the tests look at what применить would send.
#include "ozo/material.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ozo/texture.h"
#include "tests/ozo/mesh_pomoshniki.h"

namespace {

using mesh_test::ПерехватЖурнала;
using mesh_test::СтрокаЖурнала;
using my_utils::journal::УровниЖурнала;
using nlohmann::json;
using ozo::Материал;
using Цвет = ozo::Материал::Цвет;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A texture with a size and no GL name: enough for a material, which only holds and binds it.
class ПростаяТекстура : public ozo::Текстура {
 public:
  // Only the size is set; the text form test below expects a 64×32 one made here to print as
  // "Текстура(0, 64x32)".
  ПростаяТекстура(int ш, int в) {
    ширина = ш;
    высота = в;
  }
  // Binding and loading do nothing, so a material can hold and "bind" this texture with no GL
  // context.
  void привязать() override {}
  void загрузить(const std::string&) override {}
};

// Defaults of a new Материал; the ambient 0.1 is not a fifth of this grey (that would be 0.14), so
// the ambient follows the diffuse only once a diffuse colour is set.
const Цвет СЕРЫЙ{0.7f, 0.7f, 0.7f, 1.0f};
const Цвет ОКРУЖАЮЩИЙ_ПО_УМОЛЧАНИЮ{0.1f, 0.1f, 0.1f, 1.0f};
const Цвет ЧЁРНЫЙ{0.0f, 0.0f, 0.0f, 1.0f};

TEST(Материал, НовыйСЗначениямиПоУмолчанию) {
  const Материал м;
  EXPECT_EQ(м.получить_диффузный_цвет(), СЕРЫЙ);
  EXPECT_EQ(м.получить_окружающий_цвет(), ОКРУЖАЮЩИЙ_ПО_УМОЛЧАНИЮ);
  EXPECT_EQ(м.получить_бликовый_цвет(), ЧЁРНЫЙ);
  EXPECT_EQ(м.получить_степень_блика(), 5.0f);
  EXPECT_FALSE(м.окружающий_задан_ли());
  EXPECT_FALSE(м.прозрачен_ли());
  EXPECT_EQ(м.получить_диффузную_текстуру(), nullptr);
  // With no diffuse texture the diffuse colour is printed as "Диффуз(...)"; each part ends with a
  // space, so the text ends with one too.
  EXPECT_EQ(м.toString(), "Материал: Диффуз(0.7, 0.7, 0.7, 1) Окружающий(0.1, 0.1, 0.1, 1) Блик(0, 0, 0, 1) ");
}

TEST(Материал, ОкружающийСледуетЗаДиффузнымПокаНеЗаданЯвно) {
  Материал м;
  м.установить_диффузный_цвет(1.0f, 0.5f, 0.0f, 0.5f);
  EXPECT_EQ(м.получить_диффузный_цвет(), (Цвет{1.0f, 0.5f, 0.0f, 0.5f}));
  // A fifth of each component, but alpha 1 whatever the diffuse alpha.
  EXPECT_EQ(м.получить_окружающий_цвет(), (Цвет{0.2f, 0.1f, 0.0f, 1.0f}));

  // Setting the ambient explicitly marks it as set, after which a new diffuse no longer replaces
  // it; the explicit alpha 0.5 survives, unlike the derived alpha, which is always 1.
  м.установить_окружающий_цвет(0.0f, 0.0f, 1.0f, 0.5f);
  EXPECT_TRUE(м.окружающий_задан_ли());
  м.установить_диффузный_цвет(0.5f, 0.5f, 0.5f, 1.0f);
  EXPECT_EQ(м.получить_окружающий_цвет(), (Цвет{0.0f, 0.0f, 1.0f, 0.5f}));
}

TEST(Материал, ПрименениеБезТекстурыПривязываетНоль) {
  Материал м;
  м.установить_бликовый_цвет(0.3f, 0.3f, 0.3f, 1.0f);
  м.установить_степень_блика(20.0f);
  // подготовить_применение gives the values an application would send, so the test can read them
  // without GL; with no diffuse texture the texture is null.
  const ozo::ВызовыМатериала в = м.подготовить_применение();
  EXPECT_EQ(в.окружающий, ОКРУЖАЮЩИЙ_ПО_УМОЛЧАНИЮ);
  EXPECT_TRUE(в.есть_бликовый);
  EXPECT_EQ(в.бликовый, (Цвет{0.3f, 0.3f, 0.3f, 1.0f}));
  EXPECT_EQ(в.диффузный, СЕРЫЙ);
  EXPECT_EQ(в.текстура, nullptr);
  EXPECT_EQ(в.степень_блика, 20.0f);
}

TEST(Материал, ТекстурыВПримененииИТексте) {
  Материал м;
  const auto диффузная = std::make_shared<ПростаяТекстура>(64, 32);
  м.установить_диффузную_текстуру(диффузная);
  EXPECT_EQ(м.подготовить_применение().текстура, диффузная);
  EXPECT_EQ(м.toString(),
            "Материал: Диффузная текстура(Текстура(0, 64x32)) Окружающий(0.1, 0.1, 0.1, 1) Блик(0, 0, 0, 1) ");

  // The ambient texture is only kept; a specular one keeps the specular colour from being sent.
  м.установить_окружающую_текстуру(std::make_shared<ПростаяТекстура>(1, 1));
  // Only a specular texture turns off sending the specular colour; the ambient texture set just
  // above changes nothing here.
  EXPECT_TRUE(м.подготовить_применение().есть_бликовый);
  м.установить_бликовую_текстуру(std::make_shared<ПростаяТекстура>(1, 1));
  EXPECT_FALSE(м.подготовить_применение().есть_бликовый);
  EXPECT_EQ(м.подготовить_применение().текстура, диффузная);
  // The check is made at each preparation, so removing the specular texture sends the specular
  // colour again.
  м.установить_бликовую_текстуру(nullptr);
  EXPECT_TRUE(м.подготовить_применение().есть_бликовый);

  м.установить_диффузную_текстуру(nullptr);
  EXPECT_EQ(м.подготовить_применение().текстура, nullptr);
}

// Two significant digits: 0.123 prints as 0.12, 1/3 as 0.33, 12.5 as 12, 100 as 1e+02; the derived
// ambient is each diffuse part over five, 0.0246 → 0.025, 0.0667 → 0.067, 2.5, with alpha 1.
TEST(Материал, ТекстДвумяЗначащимиЦифрами) {
  Материал м;
  м.установить_диффузный_цвет(0.123f, 1.0f / 3.0f, 12.5f, 0.0f);
  м.установить_бликовый_цвет(1e-5f, 0.05f, 100.0f, 1.0f);
  EXPECT_EQ(м.toString(),
            "Материал: Диффуз(0.12, 0.33, 12, 0) Окружающий(0.025, 0.067, 2.5, 1) Блик(1e-05, 0.05, 1e+02, 1) ");
}

// ---- From JSON ----

struct ЧтениеМатериала : ::testing::Test {
  // Texture names the getter knows; anything else answers null, as the texture cache does.
  std::shared_ptr<ozo::Текстура> дерево = std::make_shared<ПростаяТекстура>(256, 256);
  // Every name passed to the getter, in order, so a test can check which values ever reached the
  // texture source.
  std::vector<std::string> запрошенные_текстуры;
  ozo::material::ПолучениеТекстуры получить_текстуру = [this](const std::string& имя) {
    запрошенные_текстуры.push_back(имя);
    return имя == "дерево" ? дерево : nullptr;
  };
  // Captures log lines for the whole test; строки_материала keeps only those tagged "материал".
  ПерехватЖурнала журнал;

  std::shared_ptr<Материал> прочитать(const std::string& текст) {
    return ozo::material::материал_из_json(json::parse(текст), получить_текстуру);
  }
  std::vector<СтрокаЖурнала> строки_материала() const {
    std::vector<СтрокаЖурнала> результат;
    for (const auto& с : журнал.строки)
      if (с.тег == "материал") результат.push_back(с);
    return результат;
  }
};

// Any JSON value other than an object yields no material and writes nothing to the log.
TEST_F(ЧтениеМатериала, НеОбъектДаётПустоБезСообщений) {
  for (const char* текст : {"null", "[]", "[1, 0, 0, 1]", "\"красный\"", "5", "true"}) {
    SCOPED_TRACE(текст);
    EXPECT_EQ(прочитать(текст), nullptr);
  }
  EXPECT_THAT(журнал.строки, IsEmpty());
}

// An empty object gives a material whose text form equals that of a default-constructed one.
TEST_F(ЧтениеМатериала, ПустойОбъектДаётМатериалПоУмолчанию) {
  const auto м = прочитать("{}");
  ASSERT_NE(м, nullptr);
  EXPECT_EQ(м->toString(), Материал().toString());
  EXPECT_FALSE(м->прозрачен_ли());
  EXPECT_THAT(журнал.строки, IsEmpty());
}

TEST_F(ЧтениеМатериала, ЯвныйОкружающийПобеждаетВыведенный) {
  // The ambient comes before the diffuse here, yet it keeps its explicit value instead of becoming
  // a fifth of the red.
  const auto оба = прочитать(R"({"окружающий_цвет": [0, 0, 1, 1], "диффузный_цвет": [1, 0, 0, 1]})");
  ASSERT_NE(оба, nullptr);
  EXPECT_EQ(оба->получить_диффузный_цвет(), (Цвет{1, 0, 0, 1}));
  EXPECT_EQ(оба->получить_окружающий_цвет(), (Цвет{0, 0, 1, 1}));

  // With only a diffuse colour, the ambient is derived as 1/5 of it, 0.2, 0, 0 with alpha 1, and
  // is not marked as set.
  const auto только_диффузный = прочитать(R"({"диффузный_цвет": [1, 0, 0, 1]})");
  ASSERT_NE(только_диффузный, nullptr);
  EXPECT_EQ(только_диффузный->получить_окружающий_цвет(), (Цвет{0.2f, 0, 0, 1}));
  EXPECT_FALSE(только_диффузный->окружающий_задан_ли());
  EXPECT_THAT(журнал.строки, IsEmpty());
}

// Integers and floating-point literals both count in a colour; only the first four elements are read.
TEST_F(ЧтениеМатериала, ЦветаПринимаются) {
  struct Случай {
    const char* значение;
    Цвет ожидается;
  } случаи[] = {
      {"[1, 0, 0, 1]", {1, 0, 0, 1}},
      {"[0.5, 0.25, 1e-1, 1.0]", {0.5f, 0.25f, 0.1f, 1}},
      {"[1, 0, 0, 1, 5]", {1, 0, 0, 1}},
      {"[1, 0, 0, 1, \"лишнее\", null]", {1, 0, 0, 1}},
      {"[-1, 2, 300, 0]", {-1, 2, 300, 0}},
  };
  // Each case is tried under all three colour keys; the [-1, 2, 300, 0] case shows that colour
  // components are taken as given, with no clamping.
  for (const auto& с : случаи) {
    SCOPED_TRACE(с.значение);
    for (const char* ключ : {"диффузный_цвет", "окружающий_цвет", "бликовый_цвет"}) {
      const auto м = прочитать(std::string("{\"") + ключ + "\": " + с.значение + "}");
      ASSERT_NE(м, nullptr);
      const std::string к = ключ;
      // Picks the getter that matches the key just written, so one expectation serves all three
      // colours.
      const Цвет прочитанный = к == "диффузный_цвет"    ? м->получить_диффузный_цвет()
                               : к == "окружающий_цвет" ? м->получить_окружающий_цвет()
                                                        : м->получить_бликовый_цвет();
      EXPECT_EQ(прочитанный, с.ожидается) << ключ;
    }
  }
  // Accepted colours, extra elements included, leave no log lines.
  EXPECT_THAT(журнал.строки, IsEmpty());
}

// Too few elements, a non-number among the first four, or a value that is not an array: the colour
// keeps its default and one error naming the key is logged.
TEST_F(ЧтениеМатериала, ПлохойЦветЗаписанИОставленПрежним) {
  const char* значения[] = {
      "[1, 0, 0]", "[1, 0, \"строка\", 1]", "[]", "\"красный\"", "{\"r\": 1, \"g\": 0, \"b\": 0, \"a\": 1}",
      "1", "null", "[true, 0, 0, 1]", "[null, 0, 0, 1]", "[[1], 0, 0, 1]", "[1, 0, 0, {}]",
  };
  for (const char* значение : значения) {
    SCOPED_TRACE(значение);
    // Cleared per case, so the single expected line belongs to this value alone.
    журнал.строки.clear();
    const auto м = прочитать(std::string("{\"диффузный_цвет\": ") + значение + "}");
    ASSERT_NE(м, nullptr);
    EXPECT_EQ(м->получить_диффузный_цвет(), СЕРЫЙ);
    EXPECT_EQ(м->получить_окружающий_цвет(), ОКРУЖАЮЩИЙ_ПО_УМОЛЧАНИЮ);
    EXPECT_THAT(строки_материала(),
                ElementsAre(СтрокаЖурнала{"материал", УровниЖурнала::Ошибка, "не получилось создать диффузный_цвет"}));
  }
}

// Each bad colour is reported under its own key, and the keys after it are still read.
TEST_F(ЧтениеМатериала, ЧтениеИдётДальшеПослеПлохогоЦвета) {
  // Two bad colours are followed by good keys; both failures are logged in key order and the rest
  // is still applied.
  const auto м = прочитать(R"({"диффузный_цвет": [1, 0], "окружающий_цвет": "синий",
                                "бликовый_цвет": [0.5, 0.5, 0.5, 1], "степень_блика": 12.5,
                                "присутствует_прозрачность": true})");
  ASSERT_NE(м, nullptr);
  EXPECT_EQ(м->получить_диффузный_цвет(), СЕРЫЙ);
  EXPECT_EQ(м->получить_окружающий_цвет(), ОКРУЖАЮЩИЙ_ПО_УМОЛЧАНИЮ);
  // A failed ambient does not count as set, so it stays free to follow a later diffuse.
  EXPECT_FALSE(м->окружающий_задан_ли());
  EXPECT_EQ(м->получить_бликовый_цвет(), (Цвет{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(м->получить_степень_блика(), 12.5f);
  EXPECT_TRUE(м->прозрачен_ли());
  EXPECT_THAT(строки_материала(),
              ElementsAre(СтрокаЖурнала{"материал", УровниЖурнала::Ошибка, "не получилось создать диффузный_цвет"},
                          СтрокаЖурнала{"материал", УровниЖурнала::Ошибка, "не получилось создать окружающий_цвет"}));
}

// A specular exponent GL refuses would leave a GL error behind every frame, which fails the next texture upload.
TEST(Материал, СтепеньБликаВПределахGL) {
  // The exponent is clamped to 0..128, both as read back and as it would be sent: 200 and infinity
  // give 128, -1 and NaN give 0.
  const struct {
    float задано, ожидается;
  } случаи[] = {{200.0f, 128.0f},
                {128.0f, 128.0f},
                {0.5f, 0.5f},
                {0.0f, 0.0f},
                {-1.0f, 0.0f},
                {std::numeric_limits<float>::infinity(), 128.0f},
                {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& с : случаи) {
    Материал м;
    м.установить_степень_блика(с.задано);
    EXPECT_EQ(м.получить_степень_блика(), с.ожидается) << с.задано;
    EXPECT_EQ(м.подготовить_применение().степень_блика, с.ожидается) << с.задано;
  }
}

// Only floating-point literals set the exponent, exponent forms like 1e1 included; integers,
// strings, arrays, null and true leave the default 5.
TEST_F(ЧтениеМатериала, СтепеньБликаТолькоИзДробногоЛитерала) {
  struct Случай {
    const char* значение;
    float ожидается;
  } случаи[] = {
      {"10.0", 10.0f},
      {"1e1", 10.0f},
      {"1E1", 10.0f},
      {"2.5e+1", 25.0f},
      {"0.0", 0.0f},
      // Beyond what GL takes: clamped to 0..128.
      {"-0.5", 0.0f},
      {"128.0", 128.0f},
      {"200.0", 128.0f},
      {"1e30", 128.0f},
      // Integer literals are not floating-point numbers, whatever their value.
      {"10", 5.0f},
      {"0", 5.0f},
      {"-3", 5.0f},
      {"\"10.0\"", 5.0f},
      {"[10.0]", 5.0f},
      {"null", 5.0f},
      {"true", 5.0f},
  };
  for (const auto& с : случаи) {
    SCOPED_TRACE(с.значение);
    const auto м = прочитать(std::string("{\"степень_блика\": ") + с.значение + "}");
    ASSERT_NE(м, nullptr);
    EXPECT_EQ(м->получить_степень_блика(), с.ожидается);
  }
  // A rejected or clamped exponent is never logged, unlike a bad colour.
  EXPECT_THAT(журнал.строки, IsEmpty());
}

// Only the boolean true makes the material transparent; 1, 1.0, strings, arrays and null give
// false without a message.
TEST_F(ЧтениеМатериала, ПрозрачностьТолькоОтTrue) {
  struct Случай {
    const char* значение;
    bool ожидается;
  } случаи[] = {
      {"true", true}, {"false", false}, {"1", false}, {"1.0", false},
      {"\"true\"", false}, {"\"да\"", false}, {"[true]", false}, {"null", false},
  };
  for (const auto& с : случаи) {
    SCOPED_TRACE(с.значение);
    const auto м = прочитать(std::string("{\"присутствует_прозрачность\": ") + с.значение + "}");
    ASSERT_NE(м, nullptr);
    EXPECT_EQ(м->прозрачен_ли(), с.ожидается);
  }
  EXPECT_THAT(журнал.строки, IsEmpty());
}

TEST_F(ЧтениеМатериала, ДиффузнаяТекстураПоИмени) {
  const auto с_текстурой = прочитать(R"({"диффузная_текстура": "дерево"})");
  ASSERT_NE(с_текстурой, nullptr);
  EXPECT_EQ(с_текстурой->получить_диффузную_текстуру(), дерево);

  // A name the texture source does not know, or a value that is no name: no texture and no message here.
  const auto без_картинки = прочитать(R"({"диффузная_текстура": "камень"})");
  ASSERT_NE(без_картинки, nullptr);
  EXPECT_EQ(без_картинки->получить_диффузную_текстуру(), nullptr);
  // Values that are not strings never reach the texture source, so only "дерево" and "камень" are
  // recorded below.
  for (const char* значение : {"5", "null", "[\"дерево\"]", "{\"имя\": \"дерево\"}"}) {
    const auto м = прочитать(std::string("{\"диффузная_текстура\": ") + значение + "}");
    ASSERT_NE(м, nullptr);
    EXPECT_EQ(м->получить_диффузную_текстуру(), nullptr) << значение;
  }
  EXPECT_THAT(запрошенные_текстуры, ElementsAre("дерево", "камень"));

  // Without a texture source the name is ignored.
  const auto без_источника = ozo::material::материал_из_json(json::parse(R"({"диффузная_текстура": "дерево"})"), {});
  ASSERT_NE(без_источника, nullptr);
  EXPECT_EQ(без_источника->получить_диффузную_текстуру(), nullptr);
  EXPECT_THAT(журнал.строки, IsEmpty());
}

// A colour nested a hundred thousand arrays deep is just a wrong colour.
TEST_F(ЧтениеМатериала, ГлубокаяВложенностьНеРоняет) {
  // The same 100000-deep array is given to a colour, the exponent and an unknown key: only the
  // colour logs an error, the exponent keeps 5 and the unknown key is ignored.
  const std::size_t глубина = 100000;
  const std::string вложенный = std::string(глубина, '[') + std::string(глубина, ']');
  const auto м = прочитать("{\"бликовый_цвет\": " + вложенный + ", \"степень_блика\": " + вложенный +
                           ", \"лишний\": " + вложенный + "}");
  ASSERT_NE(м, nullptr);
  EXPECT_EQ(м->получить_бликовый_цвет(), ЧЁРНЫЙ);
  EXPECT_EQ(м->получить_степень_блика(), 5.0f);
  EXPECT_THAT(строки_материала(),
              ElementsAre(СтрокаЖурнала{"материал", УровниЖурнала::Ошибка, "не получилось создать бликовый_цвет"}));
}

// прочитать_цвет calls its setter once for a valid colour, does nothing and logs nothing for a
// missing key, and logs an error naming a bad key.
TEST_F(ЧтениеМатериала, ПрочитатьЦветВызываетУстановкуОдинРаз) {
  std::vector<Цвет> вызовы;
  const auto установить = [&](float r, float g, float b, float a) { вызовы.push_back({r, g, b, a}); };
  const json описание = json::parse(R"({"цвет": [0.25, 1, 0, 0.5], "плохой": [1, 2, 3]})");
  ozo::material::прочитать_цвет(описание, "цвет", установить);
  ozo::material::прочитать_цвет(описание, "нет_такого", установить);
  // Three elements are too few, so the setter is not called and the error names "плохой".
  ozo::material::прочитать_цвет(описание, "плохой", установить);
  EXPECT_THAT(вызовы, ElementsAre(Цвет{0.25f, 1, 0, 0.5f}));
  EXPECT_THAT(строки_материала(),
              ElementsAre(СтрокаЖурнала{"материал", УровниЖурнала::Ошибка, "не получилось создать плохой"}));
}

}  // namespace
