// Placeholder until the logging thread lands: nothing passes, so nothing is sent.
#include "my_utils/journal.h"

namespace my_utils::journal {

bool проходит(std::string_view, УровниЖурнала) noexcept { return false; }
std::int64_t ключ_времени() noexcept { return 0; }
void отправить(std::string_view, УровниЖурнала, std::int64_t, const std::string&) {}
std::string выровнять_строки(std::string_view текст) { return std::string(текст); }
void запустить_журнал(const std::string&, const std::string&, const std::unordered_map<std::string, std::string>&) {}

}  // namespace my_utils::journal
