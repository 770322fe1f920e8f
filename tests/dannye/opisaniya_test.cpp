// Object and panel descriptors, pictures and file names of the generated run directory: every resource the game
// asks for by name is there, under its exact (precomposed) name; descriptors name only resources that exist; panel
// coordinates are floating literals; pictures are 8-bit RGB or RGBA PNGs with alpha where the game needs it.
//
// Each descriptor kind is checked as JSON here. The engine's object, material and panel loaders read the same
// files; a test per loader belongs beside these, iterating over файлы(..., ".ob") or (..., ".ip") like the mesh
// tests do.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "my_utils/tekst.h"
#include "pomoshch.h"

namespace dannye_test {
namespace {

using nlohmann::json;

std::set<std::string> имена_в(const fs::path& каталог, const std::string& расширение) {
  std::set<std::string> р;
  for (const fs::path& п : файлы(каталог, расширение)) р.insert(имя(п));
  return р;
}

const std::set<std::string>& картинки() {
  static const std::set<std::string> р = имена_в(ресурсы() / "картинки", ".png");
  return р;
}

TEST(Объекты, ВсеОбъектыИгрыНаМестеИСсылаютсяНаСуществующее) {
  std::set<std::string> нужные{"основание", "лафет", "дуло", "индикатор", "ось", "колесо", "луч", "пауза", "назад",
                               "прицел", "бомба", "микросамолётик", "горшок", "писсуар", "унитаз", "бонус_основа",
                               "самолёт", "винт", "авиабомба"};
  for (int n = 1; n <= 12; ++n) нужные.insert(my_utils::сформатировать("Поле%03d", n));
  EXPECT_EQ(имена_в(ресурсы() / "объекты", ".ob"), нужные);
  const auto меши = имена_в(ресурсы() / "модели", ".me");
  for (const fs::path& п : файлы(ресурсы() / "объекты", ".ob")) {
    SCOPED_TRACE(п.filename().string());
    const json j = json::parse(прочитать(п));
    ASSERT_TRUE(j.at("имя").is_string());
    ASSERT_TRUE(j.at("меш").is_object());
    EXPECT_TRUE(меши.contains(j.at("меш").at("имя").get<std::string>()));
    const json& м = j.at("материал");
    for (const char* цвет : {"диффузный_цвет", "окружающий_цвет", "бликовый_цвет"})
      if (м.contains(цвет)) {
        ASSERT_GE(м.at(цвет).size(), 4u);
        for (const json& к : м.at(цвет)) EXPECT_TRUE(к.is_number());
      }
    // An integer shininess is ignored by the material reader.
    if (м.contains("степень_блика")) {
      EXPECT_TRUE(м.at("степень_блика").is_number_float());
    }
    if (м.contains("диффузная_текстура")) {
      EXPECT_TRUE(картинки().contains(м.at("диффузная_текстура").get<std::string>()));
    }
  }
  // Only the aiming marker is see-through; the indicator shows its own material when no colour is left.
  const json луч = json::parse(прочитать(ресурсы() / "объекты" / "луч.ob"));
  EXPECT_EQ(луч.at("материал").at("присутствует_прозрачность"), true);
  EXPECT_LT(луч.at("материал").at("диффузный_цвет")[3].get<double>(), 1.0);
}

// Every number under "координаты" and "координаты_текстуры" of an element tree; names collected on the way.
void обойти(const json& э, std::vector<std::string>& имена, std::vector<std::string>& ошибки) {
  имена.push_back(э.at("имя").get<std::string>());
  for (const char* ключ : {"координаты", "координаты_текстуры"})
    if (э.contains(ключ)) {
      if (э.at(ключ).size() != 4) ошибки.push_back(имена.back() + ": " + ключ + " не из 4 чисел");
      for (const json& ч : э.at(ключ))
        if (!ч.is_number_float()) ошибки.push_back(имена.back() + ": " + ключ + " с целым " + ч.dump());
    }
  if (э.contains("текстура") && !картинки().contains(э.at("текстура").get<std::string>()))
    ошибки.push_back(имена.back() + ": нет картинки " + э.at("текстура").dump());
  if (э.contains("элементы")) {
    if (э.value("контейнер", false) != true) ошибки.push_back(имена.back() + ": элементы не у контейнера");
    // A button tests the point in panel fractions against its rectangle in its parent's: containers span all.
    if (э.at("координаты") != json::array({0.0, 0.0, 1.0, 1.0})) ошибки.push_back(имена.back() + ": не во всю панель");
    for (const json& р : э.at("элементы")) обойти(р, имена, ошибки);
  }
}

TEST(Панели, ИменаКоторыеИщетИграИКоординатыДробями) {
  const std::map<std::string, std::vector<std::string>> нужные{
      {"начальная_заставка",
       {"начальная заставка", "начальная_заставка.кнопка_игра", "начальная_заставка.кнопка_выход"}},
      {"выбор_уровней", {"выбор уровня"}},
      {"конец_игры", {}},
      {"победа", {}},
      {"статистика", {"статистика.пауза"}}};
  EXPECT_EQ(имена_в(ресурсы() / "интерфейс", ".ip").size(), нужные.size());
  for (const auto& [панель, элементы] : нужные) {
    SCOPED_TRACE(панель);
    const json j = json::parse(прочитать(ресурсы() / "интерфейс" / (панель + ".ip")));
    EXPECT_EQ(j.at("имя"), панель);
    EXPECT_EQ(j.at("тип_координат"), "Относительно");
    for (const json& ч : j.at("координаты")) EXPECT_TRUE(ч.is_number_float());
    std::vector<std::string> имена, ошибки;
    for (const json& э : j.at("элементы")) обойти(э, имена, ошибки);
    EXPECT_TRUE(ошибки.empty()) << ошибки.front();
    for (const std::string& э : элементы) EXPECT_NE(std::find(имена.begin(), имена.end(), э), имена.end()) << э;
    // The game adds these itself and replaces anything of the same name.
    for (const std::string своё : {"очки", "жизни"}) EXPECT_EQ(std::find(имена.begin(), имена.end(), своё), имена.end());
  }
  // Level buttons: the atlas of their level and their normal-look cell (3k of a 5-wide grid of 200-pixel cells).
  const json выбор = json::parse(прочитать(ресурсы() / "интерфейс" / "выбор_уровней.ip"));
  const json& кнопки = выбор.at("элементы")[0].at("элементы");
  ASSERT_EQ(кнопки.size(), 12u);
  for (int n = 1; n <= 12; ++n) {
    const json& к = кнопки[n - 1];
    EXPECT_EQ(к.at("имя"), my_utils::сформатировать("выбор_уровня.кнопка_поле%03d", n));
    EXPECT_EQ(к.at("текстура"), my_utils::сформатировать("выбор_уровней_кнопки%d", (n - 1) / 8 + 1));
    const int клетка = 3 * ((n - 1) % 8);
    const double s = 0.1953125;
    EXPECT_EQ(к.at("координаты_текстуры"),
              json::array({(клетка % 5) * s, (клетка / 5) * s, (клетка % 5 + 1) * s, (клетка / 5 + 1) * s}));
  }
}

struct УдалитьПоверхность {
  void operator()(SDL_Surface* п) const { SDL_FreeSurface(п); }
};
using Поверхность = std::unique_ptr<SDL_Surface, УдалитьПоверхность>;

Поверхность загрузить(const std::string& имя) {
  return Поверхность(IMG_Load((ресурсы() / "картинки" / (имя + ".png")).string().c_str()));
}

std::uint8_t альфа(const SDL_Surface* п, int x, int y) {
  return static_cast<const std::uint8_t*>(п->pixels)[y * п->pitch + x * 4 + 3];
}

TEST(Картинки, ВосьмибитныеRgbИлиRgbaСоСторонамиСтепенямиДвойки) {
  ASSERT_GE(картинки().size(), 35u);
  for (const std::string& к : картинки()) {
    const std::string байты = прочитать(ресурсы() / "картинки" / (к + ".png"));
    ASSERT_GE(байты.size(), 26u) << к;
    // IHDR: bit depth at byte 24, colour type at 25 (2 RGB, 6 RGBA), interlace at 28.
    EXPECT_EQ(байты[24], 8) << к;
    EXPECT_TRUE(байты[25] == 2 || байты[25] == 6) << к;
    EXPECT_EQ(байты[28], 0) << к;
    const auto п = загрузить(к);
    ASSERT_NE(п, nullptr) << к << ": " << IMG_GetError();
    EXPECT_EQ(п->w & (п->w - 1), 0) << к;
    EXPECT_EQ(п->h & (п->h - 1), 0) << к;
  }
}

TEST(Картинки, ШарыНепрозрачныеИПрозрачные) {
  for (int i = 1; i <= 6; ++i) {
    const auto непрозрачный = загрузить(my_utils::сформатировать("текстура_шарик%d", i));
    ASSERT_NE(непрозрачный, nullptr);
    EXPECT_EQ(непрозрачный->format->BytesPerPixel, 3);
    // The see-through balls get their transparency from the texture alone.
    const auto прозрачный = загрузить(my_utils::сформатировать("текстура_прозрачный_шарик%d", i));
    ASSERT_NE(прозрачный, nullptr);
    ASSERT_EQ(прозрачный->format->BytesPerPixel, 4);
    for (int y = 0; y < прозрачный->h; y += 7)
      for (int x = 0; x < прозрачный->w; x += 7) ASSERT_LT(альфа(прозрачный.get(), x, y), 255) << i;
  }
}

TEST(Картинки, КнопкиПрозрачныВокругИНепрозрачныВСередине) {
  // Level atlases: cells of 200 pixels, five to a row; the alpha is the click mask.
  for (const auto& [атлас, кнопок] : {std::pair{1, 8}, {2, 4}}) {
    const auto п = загрузить(my_utils::сформатировать("выбор_уровней_кнопки%d", атлас));
    ASSERT_NE(п, nullptr);
    ASSERT_EQ(п->format->BytesPerPixel, 4);
    for (int клетка = 0; клетка < 3 * кнопок; ++клетка) {
      const int x = (клетка % 5) * 200, y = (клетка / 5) * 200;
      EXPECT_EQ(альфа(п.get(), x + 2, y + 2), 0) << клетка;
      EXPECT_EQ(альфа(п.get(), x + 197, y + 197), 0) << клетка;
      EXPECT_EQ(альфа(п.get(), x + 100, y + 100), 255) << клетка;
    }
  }
  const auto п = загрузить("начальная_заставка_кнопки");
  ASSERT_NE(п, nullptr);
  ASSERT_EQ(п->format->BytesPerPixel, 4);
  for (int кнопка = 0; кнопка < 2; ++кнопка)
    for (int вид = 0; вид < 3; ++вид) {
      EXPECT_EQ(альфа(п.get(), 512 * кнопка + 2, 300 * вид + 2), 0);
      EXPECT_EQ(альфа(п.get(), 512 * кнопка + 256, 300 * вид + 150), 255);
    }
  // The victory panel's background is opaque under the score (widths 0.2 to 0.8, heights 0.2 to 0.33), so the
  // field behind never shows through the text.
  const auto победа = загрузить("победа_фон");
  ASSERT_NE(победа, nullptr);
  for (double высота = 0.2; высота <= 0.33; высота += 0.01)
    for (double ширина : {0.2, 0.5, 0.8})
      EXPECT_EQ(альфа(победа.get(), static_cast<int>(ширина * 511), static_cast<int>((1.0 - высота) * 512)), 255)
          << ширина << ", " << высота;
}

TEST(Имена, СоставныеБуквыИПрочиеРесурсы) {
  // A decomposed ё or й (a letter followed by a combining mark) is another name to the game.
  for (const auto& з : fs::recursive_directory_iterator(каталог_запуска())) {
    const std::string и = з.path().filename().string();
    EXPECT_EQ(и.find("\xCC\x86"), std::string::npos) << и;
    EXPECT_EQ(и.find("\xCC\x88"), std::string::npos) << и;
  }
  for (const fs::path& п : {ресурсы() / "данные" / "путь_самолёта.csv", ресурсы() / "шрифты" / "LiberationSerif-Italic.ttf",
                            ресурсы() / "модели" / "взрыв.sk"})
    EXPECT_TRUE(fs::exists(п)) << п;
  std::set<std::string> нужные_картинки{"начальная_заставка_кнопки", "выбор_уровней_кнопки1", "выбор_уровней_кнопки2"};
  for (int i = 1; i <= 6; ++i) {
    нужные_картинки.insert(my_utils::сформатировать("текстура_шарик%d", i));
    нужные_картинки.insert(my_utils::сформатировать("текстура_прозрачный_шарик%d", i));
  }
  for (const std::string& к : нужные_картинки) EXPECT_TRUE(картинки().contains(к)) << к;
}

}  // namespace
}  // namespace dannye_test
