/*
 * Tests ozo's resource-name index and its generic cache, using real folders under a temporary root
 * and the captured log. ИменаРесурсов takes a list of folders and looks only at the top-level
 * entries of each. It maps the extension, compared without letter case, to a kind, and the rest of
 * the name, with its case kept, to the full path. Later folders and later names win. путь throws
 * РесурсыИсключение whose what() is "kind[name]". A subclass of ЗагруженныеРесурсы<int> that
 * counts its loads shows that получить keeps successes as shared instances, and that failures are
 * retried and logged on every call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "my_utils/journal.h"
#include "ozo/resources.h"
#include "tests/obshchee/pomoshniki.h"

namespace {

using my_utils::journal::УровниЖурнала;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using Строка = obshchee::СтрокаЖурнала;

// A resource tree under a fresh temporary folder with a Cyrillic name; the log goes to `строки`.
class Ресурсы : public ::testing::Test {
 protected:
  // Creates the file (and its folders) under the root; returns the folder's UTF-8 path.
  std::string файл(const std::string& относительный, const std::string& содержимое = "") {
    return корень_.записать(относительный, содержимое);
  }
  std::string каталог(const std::string& относительный) { return корень_.каталог(относительный); }
  std::string под_корнем(const std::string& относительный) const { return корень_.файл(относительный); }

  obshchee::ВременнаяПапка корень_{"ресурсы_тест"};
  obshchee::ПерехватЖурнала журнал_;
  // A reference into the captured lines, so tests can read and clear them directly; it binds to
  // журнал_, which is declared above it.
  std::vector<Строка>& строки = журнал_.строки;
};

// Returns the exception's text, or "(нет исключения)" when путь finds the name, so a wrong lookup
// shows as a readable mismatch in EXPECT_EQ.
std::string сообщение_об_ошибке(const ozo::ИменаРесурсов& имена, const std::string& имя, const std::string& вид) {
  try {
    имена.путь(имя, вид);
  } catch (const ozo::РесурсыИсключение& e) {
    return e.what();
  }
  return "(нет исключения)";
}

TEST_F(Ресурсы, ВидПоРасширениюБезУчётаРегистраИмяСРегистром) {
  const std::string модели = каталог("модели");
  // There are eighteen entries, and 13 of them become resources. Five are rejected: the dot-file
  // .me, README with no extension, точка. with an empty one, .wav, which is no kind, and
  // похоже.МЕ, whose Cyrillic МЕ lowers to ме and not to the Latin me.
  for (const char* имя : {"Шар.PNG", "a.b.me", "кость.Sk", "взрыв.S\u212A", "фон.JpG", "дерево.tga", "карта.TIF",
                          "мат.ma", "куб.OB", "панель.Ip", "шрифт.ttf", "старый.FON", "атрибуты.FnAttr", ".me",
                          "README", "точка.", "звук.wav", "похоже.МЕ"}) {
    файл(std::string("модели/") + имя);
  }
  const ozo::ИменаРесурсов имена({модели});

  EXPECT_EQ(имена.путь("Шар", "картинка"), модели + "/Шар.PNG");
  // The name is split at the last dot, so a.b.me is the mesh named a.b.
  EXPECT_EQ(имена.путь("a.b", "меш"), модели + "/a.b.me");
  EXPECT_EQ(имена.путь("кость", "скелет"), модели + "/кость.Sk");
  // The Kelvin sign lower-cases to k.
  EXPECT_EQ(имена.путь("взрыв", "скелет"), модели + "/взрыв.S\u212A");
  EXPECT_EQ(имена.путь("фон", "картинка"), модели + "/фон.JpG");
  EXPECT_EQ(имена.путь("дерево", "картинка"), модели + "/дерево.tga");
  EXPECT_EQ(имена.путь("карта", "картинка"), модели + "/карта.TIF");
  EXPECT_EQ(имена.путь("мат", "материал"), модели + "/мат.ma");
  EXPECT_EQ(имена.путь("куб", "объект"), модели + "/куб.OB");
  EXPECT_EQ(имена.путь("панель", "инфопанель"), модели + "/панель.Ip");
  EXPECT_EQ(имена.путь("шрифт", "TTF_шрифт"), модели + "/шрифт.ttf");
  EXPECT_EQ(имена.путь("старый", "TTF_шрифт"), модели + "/старый.FON");
  EXPECT_EQ(имена.путь("атрибуты", "texfontattr"), модели + "/атрибуты.FnAttr");

  // Names keep their letter case; a dot-file, a name without extension and unknown extensions are not resources.
  EXPECT_EQ(сообщение_об_ошибке(имена, "шар", "картинка"), "картинка[шар]");
  EXPECT_EQ(сообщение_об_ошибке(имена, "", "меш"), "меш[]");
  EXPECT_EQ(сообщение_об_ошибке(имена, "точка", "меш"), "меш[точка]");
  std::size_t всего = 0;
  for (const auto& [вид, таблица] : имена.имена) всего += таблица.size();
  EXPECT_EQ(всего, 13u);
  EXPECT_EQ(имена.каталоги, std::vector<std::string>{модели});
  // Each kind keeps its extensions in lower case, in this order. The eight kinds are the ones the
  // lookups above use: картинка, меш, скелет, материал, объект, инфопанель, TTF_шрифт and
  // texfontattr.
  EXPECT_EQ(имена.расширения.at("картинка"), (std::vector<std::string>{".jpg", ".png", ".tga", ".tif"}));
  EXPECT_EQ(имена.расширения.size(), 8u);
}

TEST_F(Ресурсы, ОтсутствующийВидИлиИмяДаютИсключениеСВидомИИменем) {
  // An empty folder leaves no kinds at all, yet an unknown kind such as звук is still reported in
  // the same kind[name] form.
  const ozo::ИменаРесурсов имена({каталог("пусто")});
  EXPECT_TRUE(имена.имена.empty());
  EXPECT_EQ(сообщение_об_ошибке(имена, "взрыв", "скелет"), "скелет[взрыв]");
  EXPECT_EQ(сообщение_об_ошибке(имена, "x", "звук"), "звук[x]");
  EXPECT_THROW(имена.путь("x", "меш"), ozo::РесурсыИсключение);
}

TEST_F(Ресурсы, ПодкаталогСчитаетсяЗаписьюНоВнутрьНеЗаходим) {
  const std::string общие = каталог("общие");
  // A folder named x.me counts as a mesh entry, but the file inside вложенный is not found,
  // because subfolders are not searched.
  каталог("общие/x.me");
  файл("общие/вложенный/глубже.me");
  const ozo::ИменаРесурсов имена({общие});
  EXPECT_EQ(имена.путь("x", "меш"), общие + "/x.me");
  EXPECT_THROW(имена.путь("глубже", "меш"), ozo::РесурсыИсключение);
}

TEST_F(Ресурсы, ПозднийКаталогПобеждаетОтсутствующийПропускается) {
  const std::string общие = каталог("общие");
  const std::string уровень = каталог("уровень");
  файл("общие/шар.me");
  файл("общие/только_общий.me");
  файл("уровень/шар.me");
  // The missing path and the plain file are skipped without an error, but каталоги still keeps all
  // four as given. уровень comes after общие, so its шар replaces the earlier one, while
  // только_общий survives.
  const ozo::ИменаРесурсов имена({общие, под_корнем("нет_такого"), файл("не_каталог.txt"), уровень});
  EXPECT_EQ(имена.путь("шар", "меш"), уровень + "/шар.me");
  EXPECT_EQ(имена.путь("только_общий", "меш"), общие + "/только_общий.me");
  EXPECT_EQ(имена.каталоги.size(), 4u);
}

TEST_F(Ресурсы, ВОдномКаталогеПобеждаетПозднееИмяВПорядкеБайтов) {
  // Created in reverse so that creation order cannot be what decides.
  for (const char* имя : {"a.tif", "a.png", "a.jpg", "b.PNG", "b.jpg"}) файл(std::string("к/") + имя);
  const ozo::ИменаРесурсов имена({под_корнем("к")});
  // Within one folder, entries are taken in byte order of their names, and a later one replaces an
  // earlier one: a.jpg < a.png < a.tif, so a.tif wins.
  EXPECT_EQ(имена.путь("a", "картинка"), под_корнем("к") + "/a.tif");
  // "b.PNG" sorts before "b.jpg" as bytes.
  EXPECT_EQ(имена.путь("b", "картинка"), под_корнем("к") + "/b.jpg");
}

TEST_F(Ресурсы, ПутьКаталогаСохраняетсяКакПередан) {
  файл("к/шар.me");
  const std::string с_чертой = под_корнем("к") + "/";
  const ozo::ИменаРесурсов имена({с_чертой});
  // The trailing slash is not doubled in the found path, while каталоги keeps the string exactly
  // as passed.
  EXPECT_EQ(имена.путь("шар", "меш"), под_корнем("к") + "/шар.me");
  EXPECT_EQ(имена.каталоги.front(), с_чертой);
}

TEST_F(Ресурсы, ЖурналПеречисляетВидыВПорядкеКарты) {
  const std::string к = каталог("к");
  файл("к/шар.me");
  файл("к/куб.me");
  файл("к/взрыв.sk");
  const ozo::ИменаРесурсов имена({к});
  ASSERT_EQ(строки.size(), 1u);
  EXPECT_EQ(строки[0].тег, "ресурсы");
  EXPECT_EQ(строки[0].уровень, УровниЖурнала::Информация);
  // One line lists the kinds in the map's byte order, меш before скелет, and within each kind the
  // names in the same order, куб before шар. Entries are written as "name":"path" joined by ", ",
  // and each kind starts on a new line.
  EXPECT_EQ(строки[0].текст, "Загруженные имена ресурсов: \nмеш: [\"куб\":\"" + к + "/куб.me\", \"шар\":\"" + к +
                                     "/шар.me\"], \nскелет: [\"взрыв\":\"" + к + "/взрыв.sk\"]");
}

TEST_F(Ресурсы, ЖурналНеСобираетсяНижеПорога) {
  // With the threshold raised to Ошибка, the information line about loaded names is not recorded.
  журнал_.установить_порог(УровниЖурнала::Ошибка);
  файл("к/шар.me");
  const ozo::ИменаРесурсов имена({под_корнем("к")});
  EXPECT_TRUE(строки.empty());
}

TEST(НижнийРегистр, ТаблицаСимволов) {
  using ozo::resources::в_нижний_регистр;
  // The pairs probe range edges: @ and [ sit just outside A–Z, and ` and { just outside a–z. İ
  // becomes a plain i while ı stays, and bytes that are not valid UTF-8 are copied as they are.
  const std::vector<std::pair<std::string, std::string>> случаи = {
      {".ME", ".me"},
      {".Png", ".png"},
      {"AZaz09@[`{", "azaz09@[`{"},
      {"ÀÉÎÕÜÝÞ", "àéîõüýþ"},
      {"×ßÿµ", "×ßÿµ"},  // the multiplication sign and lower-case letters stay
      {"ĀĆĲĹŁŊŸŹŽ", "āćĳĺłŋÿźž"},
      {"İı", "iı"},
      {"ЁЂЏАЯ", "ёђџая"},
      {"ШАР.ПНГ", "шар.пнг"},
      {"ѢѲҊҾӀӁӍӐӸԀԮ", "ѣѳҋҿӏӂӎӑӹԁԯ"},
      {"ѣӂԯ", "ѣӂԯ"},
      {"ΣΑΡ.ΩＡ", "σαρ.ωａ"},                           // Greek, the Ohm sign, fullwidth
      {"\u212A\u0531\U00010400", "k\u0561\U00010428"},  // the Kelvin sign, Armenian, Deseret
      {"\u1E9E😀", "ß😀"},                                // capital sharp s; no case
      {"A\xFFZ", "a\xFFz"},                             // malformed bytes pass through
      {"\xD0", "\xD0"},                                 // truncated sequence
      {"\xC0\x81", "\xC0\x81"},                         // overlong encoding is not a letter
      {"", ""},
  };
  for (const auto& [вход, выход] : случаи) EXPECT_EQ(в_нижний_регистр(вход), выход) << вход;
}

// A cache of numbers for testing the generic behaviour: names in `годные` load, others fail.
class ЗагруженныеЧисла : public ozo::ЗагруженныеРесурсы<int> {
 public:
  using ozo::ЗагруженныеРесурсы<int>::ЗагруженныеРесурсы;
  // Counts every attempt, failed ones included, and stores an instance in загруженные only for a
  // name in годные; returning false reports the failure to the cache.
  bool загрузить(const std::string& имя) override {
    ++загрузок[имя];
    const auto годное = годные.find(имя);
    if (годное == годные.end()) return false;
    загруженные[имя] = std::make_shared<int>(годное->second);
    return true;
  }
  std::map<std::string, int> годные;
  std::map<std::string, int> загрузок;
};

TEST_F(Ресурсы, КешОтдаётТотЖеЭкземплярИПовторяетНеудачи) {
  const ozo::ИменаРесурсов имена({});
  // Drops whatever constructing the index logged, so only the cache's own lines are checked below.
  строки.clear();
  ЗагруженныеЧисла кеш(имена);
  кеш.годные = {{"один", 1}};

  const std::shared_ptr<int> первый = кеш.получить("один");
  const std::shared_ptr<int> второй = кеш.получить("один");
  ASSERT_NE(первый, nullptr);
  EXPECT_EQ(*первый, 1);
  // The second call is served from the cache: it returns the same pointer, makes one load in all,
  // and logs nothing.
  EXPECT_EQ(первый, второй);
  EXPECT_EQ(кеш.загрузок["один"], 1);
  EXPECT_TRUE(строки.empty());

  EXPECT_EQ(кеш.получить("нет"), nullptr);
  EXPECT_EQ(кеш.получить("нет"), nullptr);
  // A failure is not remembered: each call loads again, logs the error again, and keeps no entry.
  EXPECT_EQ(кеш.загрузок["нет"], 2);
  EXPECT_FALSE(кеш.загруженные.contains("нет"));
  const Строка ожидаемая{"ресурсы", УровниЖурнала::Ошибка, "Отсутствует ресурс с именем: нет"};
  EXPECT_THAT(строки, ElementsAre(ожидаемая, ожидаемая));
}

TEST_F(Ресурсы, ЗагрузкаСпискаИПерезагрузка) {
  const ozo::ИменаРесурсов имена({});
  ЗагруженныеЧисла кеш(имена);
  кеш.годные = {{"а", 1}, {"б", 2}};
  const std::shared_ptr<int> старый = кеш.получить("а");

  // With true, a name already loaded is skipped, so а keeps its single load and its instance,
  // while б and в are tried once each.
  кеш.загрузить_список({"а", "б", "в"}, true);
  EXPECT_EQ(кеш.загрузок, (std::map<std::string, int>{{"а", 1}, {"б", 1}, {"в", 1}}));
  EXPECT_EQ(кеш.получить("а"), старый);

  // загрузить_все loads each listed name again and replaces the instances. в is not listed, so it
  // stays at one attempt, and having failed it holds no entry, which leaves two.
  кеш.загрузить_все({"а", "б"});
  EXPECT_EQ(кеш.загрузок, (std::map<std::string, int>{{"а", 2}, {"б", 2}, {"в", 1}}));
  EXPECT_NE(кеш.получить("а"), старый);  // replaced by the new instance
  EXPECT_EQ(*кеш.получить("а"), 1);
  EXPECT_EQ(кеш.загруженные.size(), 2u);
}

}  // namespace
