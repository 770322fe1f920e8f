// Drawable objects: numbering, copies, the drawing pass; object descriptors; the object cache with its prototype
// and copies, and its log lines for missing and broken files. Meshes come from arrays, no GL context: drawing is
// watched through a mesh and a material that record their calls.
#include "ozo/ozo_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ozo/mesto.h"
#include "tests/ozo/mesh_pomoshniki.h"

namespace {

using mesh_test::ПапкаТеста;
using mesh_test::ПерехватЖурнала;
using mesh_test::СтрокаЖурнала;
using my_utils::journal::УровниЖурнала;
using nlohmann::json;
using ozo::Материал;
using ozo::Меш;
using ozo::Объект;
using ozo::ozo_object::счётчик_объектов;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A one-face mesh built from arrays with no normals and no GL context, shared by the objects that
// use it.
std::shared_ptr<Меш> треугольник() {
  return std::make_shared<Меш>(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}, std::vector<float>{0, 0, 1, 0, 0, 1},
                               std::vector<float>{}, std::vector<std::uint16_t>{0, 1, 2}, false);
}

// Drawing calls go to one shared list, so that their order shows.
using Журнал = std::vector<std::string>;

// A two-face square whose drawing only appends "меш" to the shared list, so no GL call is made.
class ЗаписывающийМеш : public Меш {
 public:
  explicit ЗаписывающийМеш(Журнал& журнал_)
      : Меш({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 0, 1, 0, 0, 1, 1, 1}, {}, {0, 1, 2, 1, 3, 2}, false),
        журнал(журнал_) {}
  void нарисовать() const override { журнал.push_back("меш"); }

 private:
  // A reference: the list must outlive the mesh.
  Журнал& журнал;
};

class ЗаписывающийМатериал : public Материал {
 public:
  // Appends "материал" on each применить, in the same list as the mesh, so the order is visible.
  explicit ЗаписывающийМатериал(Журнал& журнал_) : журнал(журнал_) {}
  void применить() override { журнал.push_back("материал"); }

 private:
  Журнал& журнал;
};

// Object names are checked against the counter, which every test starts from zero.
struct ОбъектТест : ::testing::Test {
  // The counter is global and only grows, so it is reset before each test.
  void SetUp() override { счётчик_объектов = 0; }
};

TEST_F(ОбъектТест, ИмяСНомеромИМатериалПоУмолчанию) {
  const auto меш = треугольник();
  const Объект шар("шар", меш, nullptr);
  // The name is the base name followed by the counter after it is incremented: the first object
  // gets 1.
  EXPECT_EQ(шар.получить_имя(), "шар1");
  EXPECT_EQ(шар.получить_базовое_имя(), "шар");
  EXPECT_EQ(шар.получить_меш(), меш);
  ASSERT_NE(шар.получить_материал(), nullptr);
  // A null material is replaced by a default Материал, compared through its text form.
  EXPECT_EQ(шар.получить_материал()->toString(), Материал().toString());
  EXPECT_EQ(шар.число_граней(), 1);

  const auto материал = std::make_shared<Материал>();
  const Объект кольцо("кольцо", меш, материал);
  EXPECT_EQ(кольцо.получить_имя(), "кольцо2");
  EXPECT_EQ(кольцо.получить_материал(), материал);
  EXPECT_EQ(счётчик_объектов, 2);
}

TEST_F(ОбъектТест, КопияДелитМешИМатериалНоНеМесто) {
  auto место = ozo::Место::создать("место");
  const auto исходный = std::make_shared<Объект>("шар", треугольник(), nullptr);
  место->прикрепить_объект(исходный);
  // Made between original and copy, it takes number 2 with no mesh or material, so the copy gets 3
  // from the global counter and not from its original.
  const Объект между("другой", nullptr, nullptr);

  const Объект копия(*исходный);
  EXPECT_EQ(копия.получить_имя(), "шар3");
  EXPECT_EQ(копия.получить_базовое_имя(), "шар");
  EXPECT_EQ(копия.получить_меш(), исходный->получить_меш());
  EXPECT_EQ(копия.получить_материал(), исходный->получить_материал());
  // The copy starts with no place, while the original stays attached to its own.
  EXPECT_EQ(копия.получить_место(), nullptr);
  EXPECT_EQ(исходный->получить_место(), место);

  // A shared material: a colour change shows in both.
  копия.получить_материал()->установить_диффузный_цвет(1, 0, 0, 1);
  EXPECT_EQ(исходный->получить_материал()->получить_диффузный_цвет(), (Материал::Цвет{1, 0, 0, 1}));
}

TEST_F(ОбъектТест, РисуетсяВПроходеСвоегоМатериала) {
  // An opaque object draws only in pass 1, a transparent one only in pass 2; passes 0, 3 and -1
  // draw nothing, and the material is applied before the mesh.
  for (const bool прозрачный : {false, true}) {
    Журнал журнал;
    auto материал = std::make_shared<ЗаписывающийМатериал>(журнал);
    материал->установить_прозрачность(прозрачный);
    Объект о("о", std::make_shared<ЗаписывающийМеш>(журнал), материал);
    for (const int проход : {0, 1, 2, 3, -1}) {
      SCOPED_TRACE(testing::Message() << "прозрачный " << прозрачный << ", проход " << проход);
      журнал.clear();
      о.нарисовать(проход);
      if (проход == (прозрачный ? 2 : 1)) {
        EXPECT_THAT(журнал, ElementsAre("материал", "меш"));
      } else {
        EXPECT_THAT(журнал, IsEmpty());
      }
    }
  }
}

TEST_F(ОбъектТест, БезМешаИлиМатериалаНичегоНеРисует) {
  Журнал журнал;
  Объект о("о", nullptr, std::make_shared<ЗаписывающийМатериал>(журнал));
  // With no mesh nothing is drawn and the face count is 0.
  о.нарисовать(1);
  EXPECT_EQ(о.число_граней(), 0);
  EXPECT_THAT(журнал, IsEmpty());

  о.установить_меш(std::make_shared<ЗаписывающийМеш>(журнал));
  EXPECT_EQ(о.число_граней(), 2);
  // Unlike the constructor, the setter leaves a null material null, and then nothing is drawn in
  // either pass.
  о.установить_материал(nullptr);
  о.нарисовать(1);
  о.нарисовать(2);
  EXPECT_THAT(журнал, IsEmpty());
  EXPECT_EQ(о.получить_материал(), nullptr);
}

// ---- Descriptors ----

// Meshes by name, as the mesh cache would hand them out.
struct Источники {
  // Two separate triangle meshes, so a test can tell which name was looked up.
  std::map<std::string, std::shared_ptr<Меш>> меши{{"шар", треугольник()}, {"колесо", треугольник()}};
  std::shared_ptr<ozo::Текстура> текстура;

  // The callback captures this, so the Источники must outlive every use of the result; an unknown
  // name gives nullptr.
  ozo::ozo_object::ИсточникиОбъекта сделать() {
    ozo::ozo_object::ИсточникиОбъекта и;
    и.меш.получить_меш = [this](const std::string& имя) -> std::shared_ptr<Меш> {
      const auto найден = меши.find(имя);
      return найден == меши.end() ? nullptr : найден->second;
    };
    return и;
  }
};

TEST_F(ОбъектТест, ИзОписания) {
  Источники источники;
  // The name comes from "имя" and the mesh from "меш"."имя"; the unknown key "лишний" is ignored.
  const auto о = ozo::ozo_object::объект_из_json(
      json::parse(R"({"имя": "колёсико", "меш": {"имя": "колесо"}, "лишний": 1,
                      "материал": {"диффузный_цвет": [1.0, 0.2, 0.1, 0.6], "присутствует_прозрачность": true}})"),
      источники.сделать());
  ASSERT_NE(о, nullptr);
  EXPECT_EQ(о->получить_имя(), "колёсико1");
  EXPECT_EQ(о->получить_меш(), источники.меши["колесо"]);
  EXPECT_TRUE(о->получить_материал()->прозрачен_ли());
  EXPECT_EQ(о->получить_материал()->получить_диффузный_цвет(), (Материал::Цвет{1.0f, 0.2f, 0.1f, 0.6f}));
}

TEST_F(ОбъектТест, НепригодныйМатериалДаётСерыйНепрозрачный) {
  Источники источники;
  // A string, null, an array, a number or an empty object each gives the default opaque material,
  // and the object is still made.
  for (const char* материал : {"\"стекло\"", "null", "[1, 0, 0, 1]", "5", "{}"}) {
    SCOPED_TRACE(материал);
    const auto о = ozo::ozo_object::объект_из_json(
        json::parse(std::string(R"({"имя": "шар", "меш": {"имя": "шар"}, "материал": )") + материал + "}"),
        источники.сделать());
    ASSERT_NE(о, nullptr);
    ASSERT_NE(о->получить_материал(), nullptr);
    EXPECT_EQ(о->получить_материал()->toString(), Материал().toString());
    EXPECT_FALSE(о->получить_материал()->прозрачен_ли());
  }
}

TEST_F(ОбъектТест, НепригодноеОписаниеДаётПусто) {
  Источники источники;
  // Each gives no object: a non-object, a missing or non-string name, a missing or non-object
  // mesh, a mesh without a name, or an unknown mesh name.
  const char* описания[] = {
      "null", "[]", "\"шар\"",
      R"({"меш": {"имя": "шар"}})",
      R"({"имя": 5, "меш": {"имя": "шар"}})",
      R"({"имя": ["шар"], "меш": {"имя": "шар"}})",
      R"({"имя": "шар"})",
      R"({"имя": "шар", "меш": "шар"})",
      R"({"имя": "шар", "меш": {}})",
      R"({"имя": "шар", "меш": {"имя": "нет_такого"}})",
  };
  ПерехватЖурнала журнал;
  for (const char* описание : описания) {
    SCOPED_TRACE(описание);
    // A fresh set of sources for each call, since the callback refers to them.
    EXPECT_EQ(ozo::ozo_object::объект_из_json(json::parse(описание), источники.сделать()), nullptr);
  }
  // No object was made, so no number was taken; and this function itself says nothing.
  EXPECT_EQ(счётчик_объектов, 0);
  for (const auto& с : журнал.строки) EXPECT_NE(с.тег, "объект") << с.текст;
}

// ---- The cache ----

class КэшОбъектов : public ПапкаТеста {
 protected:
  void SetUp() override {
    // The base SetUp runs first so the folder fixture is ready before the counter is reset.
    ПапкаТеста::SetUp();
    счётчик_объектов = 0;
  }

  void записать_текст(const std::string& файл, const std::string& текст) {
    // Binary mode and default truncation put exactly these bytes in the file, invalid UTF-8 and
    // NUL included, replacing any earlier content.
    std::ofstream(папка / файл, std::ios::binary) << текст;
  }

  // The cache over the test folder as it is now.
  ozo::ЗагруженныеОбъекты& кэш() {
    // Both the name table and the cache are rebuilt from the folder as it is at this call, so
    // files must exist first, and an earlier reference from кэш() is left dangling.
    имена = std::make_unique<ozo::ИменаРесурсов>(std::vector<std::string>{папка.строка()});
    кэш_ = std::make_unique<ozo::ЗагруженныеОбъекты>(*имена, источники.сделать());
    return *кэш_;
  }

  // Keeps only lines tagged "объект", so lines from other parts do not disturb the checks.
  std::vector<СтрокаЖурнала> строки_объекта() const {
    std::vector<СтрокаЖурнала> результат;
    for (const auto& с : журнал.строки)
      if (с.тег == "объект") результат.push_back(с);
    return результат;
  }

  static СтрокаЖурнала ошибка(const std::string& текст) { return {"объект", УровниЖурнала::Ошибка, текст}; }

  // Declared before кэш_ and so destroyed after it, because the cache's callback refers to these
  // sources.
  Источники источники;
  // Built with the fixture, so it captures every line the test produces.
  ПерехватЖурнала журнал;
  std::unique_ptr<ozo::ИменаРесурсов> имена;
  std::unique_ptr<ozo::ЗагруженныеОбъекты> кэш_;
};

TEST_F(КэшОбъектов, ПервыйРазПрототипПотомКопии) {
  записать_текст("шар.ob", R"({"имя": "шар", "меш": {"имя": "шар"}})");
  auto& к = кэш();

  const auto первый = к.получить("шар");
  const auto второй = к.получить("шар");
  const auto третий = к.получить("шар");
  ASSERT_TRUE(первый && второй && третий);
  // The first request stores and returns the prototype itself; each later one returns a new copy
  // with the next number.
  EXPECT_EQ(первый, к.загруженные.at("шар"));
  EXPECT_EQ(первый->получить_имя(), "шар1");
  EXPECT_EQ(второй->получить_имя(), "шар2");
  EXPECT_EQ(третий->получить_имя(), "шар3");
  EXPECT_NE(второй, первый);
  EXPECT_NE(третий, второй);
  for (const auto& о : {первый, второй, третий}) EXPECT_EQ(о->получить_меш(), источники.меши["шар"]);
  // Copies share the prototype's material and mesh.
  EXPECT_EQ(второй->получить_материал(), первый->получить_материал());
  EXPECT_THAT(строки_объекта(), IsEmpty());

  // Copies hang on places of their own.
  auto место1 = ozo::Место::создать("1");
  auto место2 = ozo::Место::создать("2");
  место1->прикрепить_объект(второй);
  место2->прикрепить_объект(третий);
  EXPECT_EQ(второй->получить_место(), место1);
  EXPECT_EQ(третий->получить_место(), место2);
}

// Copies are made from the prototype the first caller holds, and numbering counts every object made anywhere.
TEST_F(КэшОбъектов, КопииИдутОтПрототипаСОбщейНумерацией) {
  записать_текст("шар.ob", R"({"имя": "шар", "меш": {"имя": "шар"}})");
  auto& к = кэш();
  // Changes made to the prototype after loading carry over to later copies.
  const auto прототип = к.получить("шар");
  ASSERT_NE(прототип, nullptr);
  const auto красный = std::make_shared<Материал>();
  прототип->установить_материал(красный);
  const Объект сделанный_игрой("цифра", треугольник(), nullptr);
  // An object made outside the cache takes number 2, so the next copy gets 3.
  EXPECT_EQ(сделанный_игрой.получить_имя(), "цифра2");

  const auto копия = к.получить("шар");
  ASSERT_NE(копия, nullptr);
  EXPECT_EQ(копия->получить_имя(), "шар3");
  EXPECT_EQ(копия->получить_материал(), красный);
}

TEST_F(КэшОбъектов, ИмяОбъектаИзОписанияАНеИзФайла) {
  записать_текст("ring.ob", R"({"имя": "кольцо", "меш": {"имя": "колесо"}})");
  auto& к = кэш();
  const auto первый = к.получить("ring");
  const auto второй = к.получить("ring");
  ASSERT_TRUE(первый && второй);
  EXPECT_EQ(первый->получить_имя(), "кольцо1");
  EXPECT_EQ(второй->получить_имя(), "кольцо2");
  // The cache key is the file name without extension; the name inside the descriptor does not find
  // it.
  EXPECT_EQ(к.получить("кольцо"), nullptr);
}

TEST_F(КэшОбъектов, НетФайла) {
  auto& к = кэш();
  EXPECT_EQ(к.получить("призрак"), nullptr);
  // A missing file logs two errors, and nothing is stored.
  EXPECT_THAT(строки_объекта(), ElementsAre(ошибка("Отсутствует файл объекта призрак"),
                                            ошибка("Отсутствует ресурс объекта с именем: призрак")));
  EXPECT_FALSE(к.загруженные.contains("призрак"));
}

TEST_F(КэшОбъектов, БезМешаОшибкаПриКаждомЗапросе) {
  записать_текст("пустой.ob", R"({"имя": "пустой", "материал": {}})");
  auto& к = кэш();
  const std::string путь = (папка / "пустой.ob").string();
  for (int раз = 0; раз < 2; ++раз) {
    журнал.строки.clear();
    EXPECT_EQ(к.получить("пустой"), nullptr);
    // A descriptor without a mesh gives the "объекта или меша" message with the full path; since
    // the failure is not stored, each request repeats it.
    EXPECT_THAT(строки_объекта(), ElementsAre(ошибка("Ошибка в файле объекта или меша " + путь),
                                              ошибка("Отсутствует ресурс объекта с именем: пустой")));
  }
  EXPECT_TRUE(к.загруженные.empty());
}

// Nothing is stored after a failure, so a file mended in the meantime is read on the next request.
TEST_F(КэшОбъектов, ПослеНеудачиФайлЧитаетсяСнова) {
  записать_текст("шар.ob", R"({"имя": "шар", "меш": {"имя": "нет_такого"}})");
  auto& к = кэш();
  EXPECT_EQ(к.получить("шар"), nullptr);
  записать_текст("шар.ob", R"({"имя": "шар", "меш": {"имя": "шар"}})");
  // The number is 1 because the failed attempt made no object.
  const auto о = к.получить("шар");
  ASSERT_NE(о, nullptr);
  EXPECT_EQ(о, к.загруженные.at("шар"));
  EXPECT_EQ(о->получить_имя(), "шар1");
}

TEST_F(КэшОбъектов, ИспорченныйФайл) {
  const std::size_t глубина = 100000;
  const std::string содержимое[] = {
      "",
      "   ",
      "{\"имя\": \"шар\", \"меш\": {\"имя\": \"шар\"}",
      "{\"имя\": \"шар\", \"меш\": {\"имя\": \"шар\"}} лишнее",
      "{'имя': 'шар'}",
      // Not UTF-8: a Windows-1251 "шар" inside a string, a stray byte outside one, a lone continuation byte.
      "{\"имя\": \"\xF8\xE0\xF0\", \"меш\": {\"имя\": \"шар\"}}",
      "\xFF{\"имя\": \"шар\", \"меш\": {\"имя\": \"шар\"}}",
      "{\"имя\": \"\x80\", \"меш\": {\"имя\": \"шар\"}}",
      // An encoded surrogate and an overlong encoding are not UTF-8 either.
      "{\"имя\": \"\xED\xA0\x80\", \"меш\": {\"имя\": \"шар\"}}",
      "{\"имя\": \"\xC0\xAF\", \"меш\": {\"имя\": \"шар\"}}",
      std::string("{\"имя\": \"ш") + '\0' + "р\", \"меш\": {\"имя\": \"шар\"}}",
      std::string(глубина, '['),
  };
  // Created before кэш() so that the name table lists it; later writes only replace its content.
  записать_текст("шар.ob", "");
  auto& к = кэш();
  const std::string путь = (папка / "шар.ob").string();
  for (const std::string& текст : содержимое) {
    // Only the first 60 characters are shown, keeping the 100000-bracket case readable.
    SCOPED_TRACE(testing::PrintToString(текст.substr(0, 60)));
    записать_текст("шар.ob", текст);
    журнал.строки.clear();
    EXPECT_EQ(к.получить("шар"), nullptr);
    // Unreadable JSON gives "Ошибка в файле объекта" without "или меша", unlike a valid descriptor
    // that lacks a mesh.
    EXPECT_THAT(строки_объекта(), ElementsAre(ошибка("Ошибка в файле объекта " + путь),
                                              ошибка("Отсутствует ресурс объекта с именем: шар")));
  }
}

TEST_F(КэшОбъектов, ГлубокоВложенныйДескрипторЧитается) {
  const std::size_t глубина = 100000;
  const std::string вложенный = std::string(глубина, '[') + std::string(глубина, ']');
  // Nesting 100000 levels deep in two unknown keys and in the colour must still load: the keys are
  // ignored and the unusable colour falls back to the default.
  записать_текст("шар.ob", R"({"имя": "шар", "меш": {"имя": "шар", "лишний": )" + вложенный +
                               R"(}, "материал": {"диффузный_цвет": )" + вложенный + "}, \"лишний\": " + вложенный +
                               "}");
  auto& к = кэш();
  const auto о = к.получить("шар");
  ASSERT_NE(о, nullptr);
  EXPECT_EQ(о->получить_материал()->получить_диффузный_цвет(), Материал().получить_диффузный_цвет());
  EXPECT_THAT(строки_объекта(), IsEmpty());
}

// A folder of that name is found by the name table but cannot be read as a file.
TEST_F(КэшОбъектов, КаталогВместоФайла) {
  std::filesystem::create_directory(папка / "шар.ob");
  auto& к = кэш();
  // The test runs only when the name table has an entry for the "объект" kind, that is, when it
  // lists this folder under that kind; otherwise it is skipped.
  if (!имена->имена.contains("объект")) GTEST_SKIP() << "the name table lists files only";
  EXPECT_EQ(к.получить("шар"), nullptr);
  const std::string путь = (папка / "шар.ob").string();
  EXPECT_THAT(строки_объекта(), ElementsAre(ошибка("Ошибка в файле объекта " + путь),
                                            ошибка("Отсутствует ресурс объекта с именем: шар")));
}

}  // namespace
