// Fuzz target: an object descriptor file from arbitrary bytes, read through the object cache as the engine reads
// it (file, UTF-8, JSON, descriptor, mesh descriptor, material). Any input must end in an object or in log lines
// and null, never in a crash; an object that comes out is asked for twice more, so copies are made too.
// Build and run: bash tools/fuzz.sh ozo_object SECONDS -dict=tools/fuzz/opisaniya.dict
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "my_utils/journal.h"
#include "ozo/mesh.h"
#include "ozo/ozo_object.h"
#include "ozo/resources.h"

namespace {

namespace fs = std::filesystem;

struct Окружение {
  fs::path папка;
  fs::path файл;
  std::unique_ptr<ozo::ИменаРесурсов> имена;
  std::shared_ptr<ozo::Меш> меш;

  Окружение() {
    my_utils::journal::установить_приёмник([](std::string_view, my_utils::journal::УровниЖурнала, const std::string&) {});
    папка = fs::temp_directory_path() / ("объекты_fuzz_" + std::to_string(::getpid()));
    fs::create_directories(папка);
    файл = папка / "объект.ob";
    std::ofstream(файл, std::ios::binary) << "{}";
    имена = std::make_unique<ozo::ИменаРесурсов>(std::vector<std::string>{папка.string()});
    меш = std::make_shared<ozo::Меш>(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}, std::vector<float>{0, 0, 1, 0, 0, 1},
                                     std::vector<float>{}, std::vector<std::uint16_t>{0, 1, 2}, false);
  }
  ~Окружение() {
    std::error_code ошибка;
    fs::remove_all(папка, ошибка);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* данные, std::size_t размер) {
  static Окружение окружение;
  {
    std::ofstream файл(окружение.файл, std::ios::binary | std::ios::trunc);
    файл.write(reinterpret_cast<const char*>(данные), static_cast<std::streamsize>(размер));
  }

  ozo::ozo_object::ИсточникиОбъекта источники;
  // Some mesh names are known, the rest are not; the skeleton source knows none.
  источники.меш.получить_меш = [](const std::string& имя) -> std::shared_ptr<ozo::Меш> {
    return имя.size() % 2 == 0 ? окружение.меш : nullptr;
  };
  источники.меш.получить_скелет = [](const std::string&) { return std::shared_ptr<const ozo::Скелет>(); };
  источники.получить_текстуру = [](const std::string&) { return std::shared_ptr<ozo::Текстура>(); };

  ozo::ЗагруженныеОбъекты кэш(*окружение.имена, источники);
  if (const auto прототип = кэш.получить("объект")) {
    const auto копия = кэш.получить("объект");
    if (!копия || копия == прототип || копия->получить_меш() != прототип->получить_меш()) __builtin_trap();
    (void)копия->получить_материал()->toString();
    (void)копия->число_граней();
  }
  (void)кэш.получить("нет_такого");
  return 0;
}
