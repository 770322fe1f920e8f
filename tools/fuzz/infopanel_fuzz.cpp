// libFuzzer target: any bytes as a ".ip" panel descriptor, loaded through the panel cache like a resource file.
// Whatever the bytes, the loader must answer a panel or null without throwing, and a panel it builds must stand
// its hit tests (alpha masks read exactly inside their pixels), text forms, quads and re-placement.
// Build and run: bash tools/fuzz.sh infopanel SECONDS -dict=tools/fuzz/infopanel.dict
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "my_utils/journal.h"
#include "ozo/element_infopaneli.h"
#include "ozo/infopanel.h"
#include "ozo/mesh.h"
#include "ozo/texture.h"
#include "ozo/zavisimost/okno_SDL2.h"

namespace {

volatile std::size_t сток;

// A texture with a size and nothing to bind: nothing here draws.
class ТекстураБезGL : public ozo::Текстура {
 public:
  ТекстураБезGL() {
    ширина = 16;
    высота = 8;
    формат = ozo::texture::ФОРМАТ_RGBA;
  }
  void привязать() override {}
  void загрузить(const std::string&) override {}
};

// Rows exactly as long as the pixels, so a read past the image is a read past the vector.
class Маска : public ozo::ТекстураВПамяти {
 public:
  Маска(int w, int h, int формат_, int на_пиксель) : байты(static_cast<std::size_t>(w * h * на_пиксель), 1), н(на_пиксель) {
    ширина = w;
    высота = h;
    формат = формат_;
    for (std::size_t i = 3; i < байты.size(); i += 8) байты[i] = 0;
  }
  void загрузить(const std::string&) override {}
  const std::uint8_t* пиксели() const override { return байты.data(); }
  int шаг_строки() const override { return ширина * н; }
  int байт_на_пиксель() const override { return н; }

 private:
  std::vector<std::uint8_t> байты;
  int н;
};

struct Папка {
  std::filesystem::path путь;
  ~Папка() {
    std::error_code ошибка;
    std::filesystem::remove_all(путь, ошибка);
  }
};

// One scratch folder per process holding the one descriptor, in memory where the system has such a folder.
const Папка& папка() {
  static const Папка п{[] {
    const std::filesystem::path корень = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    auto путь = корень / ("ozo_infopanel_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(путь);
    std::ofstream(путь / "панель.ip");
    return путь;
  }()};
  return п;
}

const ozo::ИменаРесурсов& имена() {
  static const ozo::ИменаРесурсов и({папка().путь.string()});
  return и;
}

ozo::ИсточникиИнфопанели источники() {
  ozo::ИсточникиИнфопанели и;
  // Names starting with "нет" have no image, as a missing file would.
  и.получить_текстуру = [](const std::string& имя) -> std::shared_ptr<ozo::Текстура> {
    if (имя.rfind("нет", 0) == 0) return nullptr;
    return std::make_shared<ТекстураБезGL>();
  };
  return и;
}

void проверить_элемент(ozo::ЭлементИнфопанели& э, const Маска& rgba, const Маска& rgb, const Маска& узкая) {
  std::size_t попаданий = 0;
  for (float x : {-0.5f, 0.0f, 0.25f, 0.5f, 0.999f, 1.0f, 1.5f}) {
    for (float y : {0.0f, 0.5f, 1.0f}) {
      попаданий += э.содержит_точку(x, y);
      попаданий += э.содержит_точку_по_маске(x, y, rgba);
      попаданий += э.содержит_точку_по_маске(x, y, rgb);
      попаданий += э.содержит_точку_по_маске(x, y, узкая);
      // The element's own corners and far ends map onto the mask's last column and row, or beyond.
      попаданий += э.содержит_точку_по_маске(э.отн_x() + x * э.отн_ш(), э.отн_y() + y * э.отн_в(), rgba);
    }
  }
  попаданий += э.содержит_пиксель(э.x(), э.y());
  попаданий += э.содержит_пиксель(э.x() + э.ширина(), э.y() + э.высота());
  попаданий += э.текстурные_координаты_вершин().size();
  сток = попаданий;

  for (const auto& ребёнок : э.элементы()) проверить_элемент(*ребёнок, rgba, rgb, узкая);

  // Fitting may refuse a size it cannot express in pixels; that is its documented failure.
  try {
    э.установить_размер_в_пикселях(100, 3000);
  } catch (const ozo::ОшибкаПреобразования&) {
  }
  э.построить_меш();
  э.установить_координаты_текстуры_массивом(э.координаты_текстуры());
  сток = э.меш()->количество_вершин();
}

}  // namespace

// An empty corpus folder gets a few valid descriptors to start from.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const char* затравки[][2] = {
      {"меню.ip",
       R"({"имя": "меню", "тип_координат": "Относительно", "координаты": [0.0, 0.0, 1.0, 1.0], "элементы": [
  {"имя": "группа", "контейнер": true, "координаты": [0.0, 0.0, 1.0, 1.0], "текстура": "фон",
   "координаты_текстуры": [0.0, 0.0, 1.0, 0.75], "элементы": [
    {"имя": "кнопка", "координаты": [0.35, 0.42, 0.3, 0.234], "текстура": "кнопки",
     "координаты_текстуры": [0.0, 0.0, 0.5, 0.29296875]},
    {"имя": "выход", "координаты": [-0.35, -0.12, 0.3, 0.234], "текстура": "нет_картинки"}]}]})"},
      {"x.ip", R"({"имя": "x", "тип_координат": "ОтносительноX", "координаты": [0.1, -0.05, 0.2, 0.2]})"},
      {"y.ip", R"({"имя": "y", "тип_координат": "ОтносительноY", "координаты": [-0.3, 0.1, 0.3, 0.3]})"},
      {"абс.ip", R"({"имя": "абс", "координаты": [-200.0, -100.0, 150.0, 80.0], "элементы": [
  {"имя": "э", "координаты": [0.5, 0.5, 2.0, 2.0], "контейнер": false, "координаты_текстуры": [1.0, 1.0, -1.0, 2.0]}]})"},
  };
  for (int i = 1; i < *argc; ++i) {
    const char* аргумент = (*argv)[i];
    if (аргумент[0] == '-' || !std::filesystem::is_directory(аргумент) || !std::filesystem::is_empty(аргумент)) {
      continue;
    }
    for (const auto& [имя, текст] : затравки) std::ofstream(std::filesystem::path(аргумент) / имя) << текст;
  }
  // Every log line is formatted and dropped, so the message texts are built as in a real run.
  my_utils::journal::установить_приёмник([](std::string_view, my_utils::journal::УровниЖурнала, const std::string& с) {
    сток = с.size();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* данные, std::size_t размер) {
  // The window size comes from the input too, down to a window of no pixels at all.
  static constexpr std::array<std::array<std::int32_t, 2>, 3> ОКНА{{{800, 600}, {1, 1}, {0, 0}}};
  const auto& окно = ОКНА[размер % ОКНА.size()];
  ozo::zavisimost::okno_SDL2::параметры_окна.ширина = окно[0];
  ozo::zavisimost::okno_SDL2::параметры_окна.высота = окно[1];

  {
    std::ofstream файл(папка().путь / "панель.ip", std::ios::binary | std::ios::trunc);
    файл.write(reinterpret_cast<const char*>(данные), static_cast<std::streamsize>(размер));
  }
  ozo::ЗагруженныеИнфопанели кэш(имена(), источники());
  const std::shared_ptr<ozo::Инфопанель> панель = кэш.получить("панель");
  if (!панель) return 0;
  if (кэш.получить("панель") != панель) __builtin_trap();

  const Маска rgba(3, 2, ozo::texture::ФОРМАТ_RGBA, 4), rgb(3, 2, ozo::texture::ФОРМАТ_RGB, 3),
      узкая(1, 1, ozo::texture::ФОРМАТ_RGBA, 4);
  сток = панель->toString().size();
  сток = панель->содержит_пиксель(панель->x(), панель->y() + панель->высота());
  const auto точка = панель->в_относительные_координаты(400, 300);
  сток = static_cast<std::size_t>(точка.x == точка.y);
  проверить_элемент(*панель->контейнер(), rgba, rgb, узкая);
  try {
    ozo::zavisimost::okno_SDL2::параметры_окна.ширина = 1920;
    ozo::zavisimost::okno_SDL2::параметры_окна.высота = 1080;
    панель->установить_координаты(панель->тип_координат(), панель->отн_x(), панель->отн_y(), панель->отн_ш(),
                                  панель->отн_в());
  } catch (const ozo::ОшибкаПреобразования&) {
  }
  return 0;
}
