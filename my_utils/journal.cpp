// Placeholder until the logging thread lands: only the test sink receives anything.
#include "my_utils/journal.h"

namespace my_utils::journal {
namespace {
Приёмник приёмник_;
УровниЖурнала порог_приёмника_ = УровниЖурнала::КритическаяОшибка;
}  // namespace

bool проходит(std::string_view, УровниЖурнала уровень) noexcept {
  return приёмник_ && уровень <= порог_приёмника_;
}
std::int64_t ключ_времени() noexcept { return 0; }
void отправить(std::string_view тег, УровниЖурнала уровень, std::int64_t, const std::string& сообщение) {
  if (приёмник_) приёмник_(тег, уровень, сообщение);
}
std::string выровнять_строки(std::string_view текст) { return std::string(текст); }
void запустить_журнал(const std::string&, const std::string&, const std::unordered_map<std::string, std::string>&) {}
void установить_приёмник(Приёмник приёмник, УровниЖурнала общий_уровень) {
  приёмник_ = std::move(приёмник);
  порог_приёмника_ = общий_уровень;
}

}  // namespace my_utils::journal
