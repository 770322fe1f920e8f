// Levels, thresholds, time keys, line format and the start of the log. Thresholds are published once, as an
// immutable table behind an atomic pointer, so a filtered call costs one lookup and one comparison without a lock.
#include "my_utils/journal.h"

#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <optional>
#include <vector>

#include "my_utils/journal_potok.h"
#include "my_utils/tekst.h"

namespace my_utils::journal {
namespace {

constexpr std::array<std::string_view, 5> ИМЕНА_УРОВНЕЙ = {"КритическаяОшибка", "Ошибка", "Предупреждение",
                                                           "Информация", "Отладка"};
constexpr std::array<std::string_view, 5> КОЛОНКИ_УРОВНЕЙ = {"Крит.ошибка", "Ошибка     ", "Предупрежд.",
                                                             "Информация ", "Отладка    "};

// ---- Time ----

std::chrono::steady_clock::time_point время_старта;
[[maybe_unused]] const bool старт_запомнен = (запомнить_время_старта(), true);

float секунды(std::int64_t время) { return static_cast<float>(время) / ЕДИНИЦ_В_СЕКУНДЕ; }

// ---- Thresholds ----

struct Пороги {
  УровниЖурнала общий = УровниЖурнала::КритическаяОшибка;
  УровниМодулей по_тегам;
};

// Null until the start: then only level 0 would pass (and find no logging thread).
std::atomic<const Пороги*> пороги{nullptr};

// Every published table stays alive: a reader may still hold the previous one.
struct ВсеПороги {
  std::mutex м;
  std::vector<std::unique_ptr<const Пороги>> таблицы;
};

void опубликовать_пороги(УровниЖурнала общий, const УровниМодулей& по_тегам) {
  static Вечный<ВсеПороги> все;
  auto таблица = std::make_unique<const Пороги>(Пороги{общий, по_тегам});
  std::lock_guard л(все.значение.м);
  пороги.store(таблица.get(), std::memory_order_release);
  все.значение.таблицы.push_back(std::move(таблица));
}

// ---- Test sink ----

// The flag and the threshold are read without the lock on every log call; the sink itself is called and replaced
// only under it, so a sink is never replaced (or destroyed with its catcher) while another thread is in it, and
// calls from several threads reach it one at a time. Recursive: a sink may log.
std::atomic<bool> приёмник_включён{false};
std::atomic<УровниЖурнала> порог_приёмника{УровниЖурнала::КритическаяОшибка};
struct Приёмная {
  std::recursive_mutex м;
  Приёмник приёмник;
};
Приёмная& приёмная() {
  static Вечный<Приёмная> п;
  return п.значение;
}

// ---- Ownership of the logging thread ----

// The running logging thread. Whoever ends the log (the owner's end, an uncaught exception, exit from elsewhere)
// sends КонецВладельца and joins; the mutex makes a second caller wait until the log is written out.
struct Писатель {
  std::recursive_mutex м;
  Поток поток;
  std::atomic<std::thread::id> id;
};

Писатель& писатель() {
  static Вечный<Писатель> п;
  return п.значение;
}

// Ends the running log (only the one with this id, if given) and waits until it has written everything.
void завершить_журнал(std::optional<std::thread::id> только) noexcept {
  Писатель& п = писатель();
  // The logging thread itself can't wait for its own end (an exception escaping it, say).
  if (п.id.load() == std::this_thread::get_id()) return;
  std::lock_guard л(п.м);
  if (!п.поток.идёт()) return;
  if (только && п.поток.адрес().поток != *только) return;
  try {
    п.поток.адрес().ящик->положить(КонецВладельца{});
  } catch (...) {
    // Without the letter the thread is told to stop by closing its mailbox; buffered lines are still written.
    п.поток.адрес().ящик->закрыть();
  }
  п.поток.дождаться();
  п.поток = Поток();
  п.id.store(std::thread::id());
}

// Lives in the owner thread: its end (for the main thread: return from main or exit()) ends the log.
class СтражВладельца {
 public:
  explicit СтражВладельца(std::thread::id писатель) : писатель_(писатель) {}
  СтражВладельца(const СтражВладельца&) = delete;
  СтражВладельца& operator=(const СтражВладельца&) = delete;
  ~СтражВладельца() { завершить_журнал(писатель_); }

 private:
  std::thread::id писатель_;
};
thread_local std::optional<СтражВладельца> страж_владельца;

std::terminate_handler предыдущий_обработчик = nullptr;

// An uncaught exception leaving main unwinds nothing, so no thread-local destructor runs: write the log out here.
[[noreturn]] void при_завершении() {
  завершить_журнал(std::nullopt);
  if (предыдущий_обработчик) предыдущий_обработчик();
  std::abort();
}

// exit() called from a thread other than the owner.
struct СтражВыхода {
  ~СтражВыхода() { завершить_журнал(std::nullopt); }
} страж_выхода;

void принять_владение(Поток поток) {
  static std::once_flag обработчик_поставлен;
  std::call_once(обработчик_поставлен, [] { предыдущий_обработчик = std::set_terminate(при_завершении); });
  const std::thread::id id = поток.адрес().поток;
  {
    Писатель& п = писатель();
    std::lock_guard л(п.м);
    п.поток = std::move(поток);
    п.id.store(id);
  }
  страж_владельца.emplace(id);
}

// ---- State of the thread that starts the log ----

thread_local Адрес поток;
thread_local std::vector<std::string> модули_с_ошибкой;

void отправить_сырую_строку(std::string текст) {
  if (!поток) return;
  try {
    поток.ящик->положить(СообщениеЖурнала{std::this_thread::get_id(), ключ_времени(), std::move(текст)});
  } catch (...) {
  }
}

std::optional<УровниЖурнала> уровень_по_имени(std::string_view имя) {
  for (std::size_t i = 0; i < ИМЕНА_УРОВНЕЙ.size(); ++i) {
    if (ИМЕНА_УРОВНЕЙ[i] == имя) return static_cast<УровниЖурнала>(i);
  }
  return std::nullopt;
}

// Characters as a reader sees them: UTF-8 lead bytes, not counting combining marks, which sit on the character
// before them.
int число_символов(std::string_view текст) {
  int символов = 0;
  const std::size_t n = текст.size();
  for (std::size_t i = 0; i < n;) {
    const auto б = static_cast<unsigned char>(текст[i]);
    std::size_t длина = 1;
    char32_t код = б;
    if (б >= 0xF0) {
      длина = 4;
      код = б & 0x07;
    } else if (б >= 0xE0) {
      длина = 3;
      код = б & 0x0F;
    } else if (б >= 0xC0) {
      длина = 2;
      код = б & 0x1F;
    } else if (б >= 0x80) {
      ++i;  // a stray continuation byte
      continue;
    }
    std::size_t к = 1;
    for (; к < длина && i + к < n; ++к) {
      const auto с = static_cast<unsigned char>(текст[i + к]);
      if ((с & 0xC0) != 0x80) break;
      код = (код << 6) | (с & 0x3F);
    }
    const bool составной = к == длина && ((код >= 0x0300 && код <= 0x036F) || (код >= 0x1AB0 && код <= 0x1AFF) ||
                                          (код >= 0x1DC0 && код <= 0x1DFF) || (код >= 0x20D0 && код <= 0x20FF) ||
                                          (код >= 0xFE20 && код <= 0xFE2F));
    if (!составной) ++символов;
    i += к;
  }
  return символов;
}

std::string_view колонка_уровня(УровниЖурнала уровень) {
  const auto i = static_cast<std::int32_t>(уровень);
  if (i < 0 || i >= static_cast<std::int32_t>(КОЛОНКИ_УРОВНЕЙ.size())) return "           ";
  return КОЛОНКИ_УРОВНЕЙ[static_cast<std::size_t>(i)];
}

}  // namespace

// ---- Time keys ----

void запомнить_время_старта() noexcept { время_старта = std::chrono::steady_clock::now(); }

std::int64_t ключ_времени() noexcept {
  using Часы = std::chrono::steady_clock;
  static_assert(Часы::period::num == 1, "the clock counts whole fractions of a second");
  constexpr std::int64_t f = Часы::period::den;
  constexpr std::int64_t ЕДИНИЦ = 10000000;
  const std::int64_t d = (Часы::now() - время_старта).count();
  // Split so that d * 10^7 can't overflow however long the program runs.
  return d / f * ЕДИНИЦ + d % f * ЕДИНИЦ / f;
}

// ---- Filtering and sending ----

bool проходит(std::string_view тег, УровниЖурнала уровень) noexcept {
  if (приёмник_включён.load(std::memory_order_acquire)) {
    return уровень <= порог_приёмника.load(std::memory_order_relaxed);
  }
  const Пороги* п = пороги.load(std::memory_order_acquire);
  if (!п) return уровень <= УровниЖурнала::КритическаяОшибка;
  if (!п->по_тегам.empty()) {
    if (auto it = п->по_тегам.find(тег); it != п->по_тегам.end()) return уровень <= it->second;
  }
  return уровень <= п->общий;
}

std::string_view время_колонкой(std::int64_t время, std::span<char, ДЛИНА_ВРЕМЕНИ> куда) noexcept {
  // The same digits as "%10.5f" of the seconds as a double (the standard defines to_chars with a precision by
  // printf's rules), without printf's parsing of the format and its locale, the larger part of a line's cost.
  constexpr std::size_t ШИРИНА = 10;
  char* const конец = куда.data() + куда.size();
  char* const цифры = куда.data() + ШИРИНА;  // room for the padding in front
  const auto [после, ошибка] =
      std::to_chars(цифры, конец, static_cast<double>(секунды(время)), std::chars_format::fixed, 5);
  if (ошибка != std::errc()) return {};
  const auto длина = static_cast<std::size_t>(после - цифры);
  const std::size_t отступ = длина < ШИРИНА ? ШИРИНА - длина : 0;
  std::memset(цифры - отступ, ' ', отступ);
  return {цифры - отступ, длина + отступ};
}

std::string строка_журнала(std::string_view тег, УровниЖурнала уровень, std::int64_t время,
                           std::string_view сообщение) {
  std::array<char, ДЛИНА_ВРЕМЕНИ> буфер;
  const std::string_view время_текст = время_колонкой(время, буфер);
  const int символов = число_символов(тег);
  const std::size_t отступ = символов < ШИРИНА_МОДУЛЯ ? static_cast<std::size_t>(ШИРИНА_МОДУЛЯ - символов) : 0;
  const std::string_view колонка = колонка_уровня(уровень);
  // The exact length first: the line is one allocation.
  std::string строка;
  строка.reserve(время_текст.size() + 1 + тег.size() + отступ + 1 + колонка.size() + 3 + сообщение.size() + 1);
  строка += время_текст;
  строка += '|';
  строка += тег;
  строка.append(отступ, ' ');
  строка += '|';
  строка += колонка;
  строка += " | ";
  строка += сообщение;
  строка += '\n';
  return строка;
}

void отправить(std::string_view тег, УровниЖурнала уровень, std::int64_t время, const std::string& сообщение) {
  try {
    if (приёмник_включён.load(std::memory_order_acquire)) {
      Приёмная& п = приёмная();
      std::lock_guard л(п.м);
      if (п.приёмник) {
        п.приёмник(тег, уровень, сообщение);
        return;
      }
    }
    // The logging thread is found by its name on every call; the answer is kept while the registry is unchanged,
    // which spares each line the registry's lock and search.
    struct Найденный {
      std::uint64_t поколение = 0;
      Адрес адрес;
    };
    thread_local Найденный найденный;
    const std::uint64_t поколение = поколение_реестра();
    if (найденный.поколение != поколение) найденный = {поколение, найти(ИМЯ_ПОТОКА)};
    const Адрес& адрес = найденный.адрес;
    if (!адрес) return;
    адрес.ящик->положить(
        СообщениеЖурнала{std::this_thread::get_id(), время, строка_журнала(тег, уровень, время, сообщение)});
  } catch (...) {
    // A log call never fails its caller; the line is lost.
  }
}

std::string выровнять_строки(std::string_view текст) {
  std::string результат;
  const std::size_t n = текст.size();
  std::size_t начало = 0;
  bool первая = true;
  auto строка_до = [&](std::size_t конец) {
    if (!первая) результат += ПРЕФИКС_ПРОДОЛЖЕНИЯ;
    результат.append(текст.substr(начало, конец - начало));
    первая = false;
  };
  for (std::size_t i = 0; i < n;) {
    const auto б = static_cast<unsigned char>(текст[i]);
    std::size_t разрыв = 0;
    if (б == '\n' || б == '\v' || б == '\f') {
      разрыв = 1;
    } else if (б == '\r') {
      разрыв = (i + 1 < n && текст[i + 1] == '\n') ? 2 : 1;
    } else if (б == 0xC2 && i + 1 < n && static_cast<unsigned char>(текст[i + 1]) == 0x85) {
      разрыв = 2;  // U+0085
    } else if (б == 0xE2 && i + 2 < n && static_cast<unsigned char>(текст[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(текст[i + 2]) == 0xA8 || static_cast<unsigned char>(текст[i + 2]) == 0xA9)) {
      разрыв = 3;  // U+2028, U+2029
    }
    if (разрыв == 0) {
      ++i;
      continue;
    }
    строка_до(i);
    i += разрыв;
    начало = i;
  }
  // A final line break makes no empty last line.
  if (начало < n) строка_до(n);
  return результат;
}

// ---- Start ----

УровниМодулей преобразовать_уровни_модулей(const std::unordered_map<std::string, std::string>& уровни) {
  УровниМодулей результат;
  for (const auto& [тег, имя] : уровни) {
    if (const auto уровень = уровень_по_имени(имя)) {
      результат.emplace(тег, *уровень);
    } else {
      модули_с_ошибкой.push_back(тег);
    }
  }
  return результат;
}

std::string построить_шапку() {
  const std::string черта(75, '-');
  return "Начало работы журнала\n" + черта + "\n" +
         "   Время  |  Модуль       |  Уровень   |           Сообщение \n" + черта + "\n";
}

void запустить_поток_журналирования(const std::string& файл, УровниЖурнала общий_уровень,
                                    const УровниМодулей& уровни_модулей) {
  завершить_журнал(std::nullopt);
  опубликовать_пороги(общий_уровень, уровни_модулей);
  Поток писатель_журнала([файл] { цикл_потока_журналирования(файл, РАЗМЕР_БУФЕРА, ПОРЦИЯ_ЗАПИСИ); });
  зарегистрировать(ИМЯ_ПОТОКА, писатель_журнала.адрес());
  поток = писатель_журнала.адрес();
  поток.ящик->ограничить(РАЗМЕР_ОЧЕРЕДИ);
  const std::int64_t время = ключ_времени();
  std::array<char, ДЛИНА_ВРЕМЕНИ> буфер;
  отправить_сырую_строку(std::string(время_колонкой(время, буфер)) + "  " + построить_шапку());
  принять_владение(std::move(писатель_журнала));
}

void запустить_журнал(const std::string& файл, const std::string& общий_уровень,
                      const std::unordered_map<std::string, std::string>& уровни_модулей) {
  модули_с_ошибкой.clear();
  const УровниМодулей по_тегам = преобразовать_уровни_модулей(уровни_модулей);
  const std::optional<УровниЖурнала> общий = уровень_по_имени(общий_уровень);
  запустить_поток_журналирования(файл, общий.value_or(УровниЖурнала::Предупреждение), по_тегам);
  if (!общий) {
    отправить_сырую_строку(
        "Конвертация общего уровня журналирования прошла с ошибкой, используется уровень по-умолчанию. \n");
  }
  if (!модули_с_ошибкой.empty()) {
    std::string список = "[";
    for (std::size_t i = 0; i < модули_с_ошибкой.size(); ++i) {
      if (i > 0) список += ", ";
      список += '"' + модули_с_ошибкой[i] + '"';
    }
    список += ']';
    отправить_сырую_строку(сформатировать("Следующие модули будут журналироваться общим уровнем %s. \n",
                                          список.c_str()));
  }
}

void установить_приёмник(Приёмник приёмник, УровниЖурнала общий_уровень) {
  Приёмная& п = приёмная();
  Приёмник прежний;
  {
    std::lock_guard л(п.м);
    const bool включить = static_cast<bool>(приёмник);
    прежний = std::exchange(п.приёмник, std::move(приёмник));
    порог_приёмника.store(общий_уровень, std::memory_order_relaxed);
    приёмник_включён.store(включить, std::memory_order_release);
  }
  // The previous sink is destroyed outside the lock: its captures may log.
}

}  // namespace my_utils::journal
