#pragma once
// The program's one log. Modules call журналировать under their own tag; a message passing its tag's threshold
// becomes one line sent to the logging thread, which orders lines by time and writes them to the log file.
// Thresholds are written once at start-up (запустить_журнал) and only read afterwards.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace my_utils::journal {

// A lower value is more severe; a message is written when its level is <= its tag's threshold.
enum class УровниЖурнала : std::int32_t {
  КритическаяОшибка = 0,
  Ошибка = 1,
  Предупреждение = 2,
  Информация = 3,
  Отладка = 4,
};

// True when a message of this level under this tag would be written: one map lookup and one comparison.
bool проходит(std::string_view тег, УровниЖурнала уровень) noexcept;

// Time since program start in 100 ns units, from the monotonic clock.
std::int64_t ключ_времени() noexcept;

// Formats the line and sends it to the logging thread; never fails the caller.
void отправить(std::string_view тег, УровниЖурнала уровень, std::int64_t время, const std::string& сообщение);

// The log call. сообщение is any callable returning text; it is evaluated at most once, and only when the level
// passes, after the time has been taken.
template <class Сообщение>
void журналировать(std::string_view тег, УровниЖурнала уровень, Сообщение&& сообщение) {
  if (!проходит(тег, уровень)) return;
  const std::int64_t время = ключ_времени();
  отправить(тег, уровень, время, std::string(std::invoke(std::forward<Сообщение>(сообщение))));
}

// Joins the lines of a multi-line text with the continuation prefix, so they sit under the message column.
std::string выровнять_строки(std::string_view текст);

// Starts the log: thresholds from level names, the logging thread, the header. Called once, on the main thread.
// The thread that calls it owns the log: when that thread ends (main returns, or an error leaves it), every queued
// message is written before the process exits.
void запустить_журнал(const std::string& файл, const std::string& общий_уровень,
                      const std::unordered_map<std::string, std::string>& уровни_модулей);

// Test seam: while a sink is set, every message passing the given general threshold (per-tag thresholds are
// ignored) goes to it synchronously, on the caller's thread, instead of to the logging thread. An empty sink
// removes it. Not for production code: thresholds are otherwise written only by запустить_журнал.
using Приёмник = std::function<void(std::string_view тег, УровниЖурнала уровень, const std::string& сообщение)>;
void установить_приёмник(Приёмник приёмник, УровниЖурнала общий_уровень = УровниЖурнала::Отладка);

}  // namespace my_utils::journal
