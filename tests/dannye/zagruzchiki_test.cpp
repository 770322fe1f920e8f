// The object, panel, image and font resources of the generated run directory, read through the engine's own caches
// over the game's resource folders, the way the game asks for them: each loads, and no loader logs an error.
// GL textures need a context; their names are checked through the in-memory image cache, which decodes the same
// files.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>

#include "my_utils/tekst.h"
#include "ozo/infopanel.h"
#include "ozo/mesh.h"
#include "ozo/ozo_object.h"
#include "ozo/skelet.h"
#include "ozo/texture.h"
#include "ozo/zavisimost/okno_SDL2.h"
#include "ozo/zavisimost/shrift_SDL2.h"
#include "pomoshch.h"

namespace dannye_test {
namespace {

using ozo::zavisimost::okno_SDL2::параметры_окна;

class Загрузчики : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
  static void TearDownTestSuite() { TTF_Quit(); }

  void SetUp() override {
    окно_было = параметры_окна;
    параметры_окна.ширина = 1024;
    параметры_окна.высота = 768;
    std::vector<std::string> папки;
    for (const char* п : {"модели", "объекты", "картинки", "интерфейс", "шрифты"}) папки.push_back((ресурсы() / п).string());
    имена = std::make_unique<ozo::ИменаРесурсов>(папки);
    меши = std::make_unique<ozo::ЗагруженныеМеши>(*имена);
    скелеты = std::make_unique<ozo::ЗагруженныеСкелеты>(*имена);
    картинки = std::make_unique<ozo::ЗагруженныеВПамятьТекстуры>(*имена);
  }
  void TearDown() override { параметры_окна = окно_было; }

  // Stands in for the GL texture cache: the image must decode; the element or material then goes untextured.
  std::function<std::shared_ptr<ozo::Текстура>(const std::string&)> текстуры() {
    return [this](const std::string& имя) -> std::shared_ptr<ozo::Текстура> {
      запрошенные.insert(имя);
      EXPECT_NE(картинки->получить(имя), nullptr) << имя;
      return nullptr;
    };
  }

  ozo::ПараметрыОкна окно_было;
  std::unique_ptr<ozo::ИменаРесурсов> имена;
  std::unique_ptr<ozo::ЗагруженныеМеши> меши;
  std::unique_ptr<ozo::ЗагруженныеСкелеты> скелеты;
  std::unique_ptr<ozo::ЗагруженныеВПамятьТекстуры> картинки;
  std::set<std::string> запрошенные;
};

TEST_F(Загрузчики, ОбъектыСоСвоимиМешамиИМатериалами) {
  ozo::ozo_object::ИсточникиОбъекта источники;
  источники.меш.получить_меш = [this](const std::string& и) { return меши->получить(и); };
  источники.меш.получить_скелет = [this](const std::string& и) -> std::shared_ptr<const ozo::Скелет> {
    return скелеты->получить(и);
  };
  источники.получить_текстуру = текстуры();
  ozo::ЗагруженныеОбъекты объекты(*имена, источники);
  const auto файлы_объектов = файлы(ресурсы() / "объекты", ".ob");
  ASSERT_EQ(файлы_объектов.size(), 31u);
  ПерехватЖурнала журнал;
  for (const fs::path& ф : файлы_объектов) {
    const auto о = объекты.получить(имя(ф));
    ASSERT_NE(о, nullptr) << имя(ф);
    EXPECT_NE(о->получить_меш(), nullptr) << имя(ф);
    ASSERT_NE(о->получить_материал(), nullptr) << имя(ф);
    // Only the aiming marker is drawn in the transparent pass.
    EXPECT_EQ(о->получить_материал()->прозрачен_ли(), имя(ф) == "луч") << имя(ф);
  }
  // The cannon and the toilets ask for their parts twice: later requests are copies.
  EXPECT_NE(объекты.получить("колесо"), nullptr);
  EXPECT_TRUE(журнал.ошибки().empty()) << журнал.ошибки().front();
  for (int n = 1; n <= 12; ++n) EXPECT_TRUE(запрошенные.contains(my_utils::сформатировать("поле%03d_земля", n)));
  EXPECT_TRUE(запрошенные.contains("палитра"));
  EXPECT_TRUE(запрошенные.contains("люк"));
}

TEST_F(Загрузчики, ПанелиСЭлементамиКоторыеИщетИгра) {
  ozo::ИсточникиИнфопанели источники;
  источники.получить_текстуру = текстуры();
  ozo::ЗагруженныеИнфопанели панели(*имена, источники);
  ПерехватЖурнала журнал;
  const auto найти = [&](const std::string& панель, const std::string& группа, const std::string& элемент) {
    const auto п = панели.получить(панель);
    if (!п) return false;
    auto э = п->найти_элемент(группа);
    if (э && !элемент.empty()) э = э->найти_элемент(элемент);
    return э != nullptr;
  };
  EXPECT_TRUE(найти("начальная_заставка", "начальная заставка", "начальная_заставка.кнопка_игра"));
  EXPECT_TRUE(найти("начальная_заставка", "начальная заставка", "начальная_заставка.кнопка_выход"));
  for (int n = 1; n <= 12; ++n)
    EXPECT_TRUE(найти("выбор_уровней", "выбор уровня", my_utils::сформатировать("выбор_уровня.кнопка_поле%03d", n)))
        << n;
  EXPECT_TRUE(найти("статистика", "статистика.пауза", ""));
  EXPECT_TRUE(найти("победа", "победа.фон", "победа.надпись"));
  EXPECT_TRUE(найти("конец_игры", "конец_игры.фон", ""));
  EXPECT_TRUE(журнал.ошибки().empty()) << журнал.ошибки().front();
  EXPECT_TRUE(запрошенные.contains("выбор_уровней_кнопки2"));
}

TEST_F(Загрузчики, КартинкиВПамятиВНужномФормате) {
  ПерехватЖурнала журнал;
  for (const fs::path& ф : файлы(ресурсы() / "картинки", ".png")) EXPECT_NE(картинки->получить(имя(ф)), nullptr) << ф;
  // The level buttons' mask works only from an RGBA image; see-through balls need their alpha too.
  for (const std::string к : {"выбор_уровней_кнопки1", "выбор_уровней_кнопки2", "текстура_прозрачный_шарик1"})
    EXPECT_EQ(картинки->получить(к)->получить_формат(), ozo::texture::ФОРМАТ_RGBA) << к;
  EXPECT_EQ(картинки->получить("текстура_шарик1")->получить_формат(), ozo::texture::ФОРМАТ_RGB);
  EXPECT_TRUE(журнал.ошибки().empty()) << журнал.ошибки().front();
}

TEST_F(Загрузчики, ШрифтВОбоихРазмерахИгры) {
  ozo::ЗагруженныеTTFШрифты шрифты(*имена);
  ПерехватЖурнала журнал;
  EXPECT_NE(шрифты.получить("LiberationSerif-Italic_40"), nullptr);
  EXPECT_NE(шрифты.получить("LiberationSerif-Italic_32"), nullptr);
  EXPECT_TRUE(журнал.ошибки().empty()) << журнал.ошибки().front();
}

}  // namespace
}  // namespace dannye_test
