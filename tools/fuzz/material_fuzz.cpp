// Fuzz target: a material description from arbitrary bytes. Any input must end in a material, null or a log line,
// never in a crash; whatever material comes out must give its text form and its GL calls.
// Build and run: bash tools/fuzz.sh material SECONDS -dict=tools/fuzz/opisaniya.dict
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "my_utils/journal.h"
#include "ozo/material.h"
#include "ozo/texture.h"

namespace {

class ТекстураБезGL : public ozo::Текстура {
 public:
  void привязать() override {}
  void загрузить(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* данные, std::size_t размер) {
  static const bool приёмник_установлен = [] {
    // Formats every log line, so the message code runs too, and drops it.
    my_utils::journal::установить_приёмник([](std::string_view, my_utils::journal::УровниЖурнала, const std::string&) {});
    return true;
  }();
  (void)приёмник_установлен;

  const nlohmann::json описание =
      nlohmann::json::parse(данные, данные + размер, nullptr, /*allow_exceptions=*/false);
  if (описание.is_discarded()) return 0;

  static const auto текстура = std::make_shared<ТекстураБезGL>();
  const auto материал = ozo::material::материал_из_json(
      описание, [](const std::string& имя) -> std::shared_ptr<ozo::Текстура> {
        return имя.size() % 2 == 0 ? текстура : nullptr;
      });
  if (материал) {
    (void)материал->toString();
    (void)материал->подготовить_применение();
  }
  return 0;
}
