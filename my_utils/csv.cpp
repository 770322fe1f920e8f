#include "my_utils/csv.h"

#include <csv.h>

#include <charconv>
#include <cmath>
#include <exception>
#include <system_error>
#include <utility>

#include "my_utils/tekst.h"

namespace my_utils {
namespace {

// Rows are lines: libcsv would also end a row at "\r".
int конец_строки(unsigned char c) { return c == '\n'; }
// No character counts as a blank, so libcsv trims nothing and a blank next to a quote is the strict error.
int без_пробелов(unsigned char) { return 0; }

// What the callbacks build. They run inside C code, so nothing may be thrown from them.
struct Сборка {
  std::vector<СтрокаCSV> строки;
  СтрокаCSV текущая;
  std::optional<ОшибкаCSV> ошибка;
  // An allocation failure inside a callback, raised again once libcsv has returned.
  std::exception_ptr сбой;
};

void поле_готово(void* байты, std::size_t длина, void* данные) {
  auto& сборка = *static_cast<Сборка*>(данные);
  if (сборка.сбой) return;
  try {
    сборка.текущая.emplace_back(static_cast<const char*>(байты), длина);
  } catch (...) {
    сборка.сбой = std::current_exception();
  }
}

void строка_готова(int, void* данные) {
  auto& сборка = *static_cast<Сборка*>(данные);
  if (сборка.сбой) return;
  try {
    const std::size_t номер = сборка.строки.size() + 1;
    if (!сборка.ошибка && !сборка.строки.empty() && сборка.текущая.size() != сборка.строки.front().size())
      сборка.ошибка.emplace(номер, сформатировать("полей %zu, а в первой строке %zu", сборка.текущая.size(),
                                                  сборка.строки.front().size()));
    сборка.строки.push_back(std::move(сборка.текущая));
    сборка.текущая.clear();
  } catch (...) {
    сборка.сбой = std::current_exception();
  }
}

class Разборщик {
 public:
  Разборщик() {
    if (csv_init(&п_, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
    csv_set_space_func(&п_, без_пробелов);
    csv_set_term_func(&п_, конец_строки);
  }
  ~Разборщик() { csv_free(&п_); }
  Разборщик(const Разборщик&) = delete;
  Разборщик& operator=(const Разборщик&) = delete;
  csv_parser* get() { return &п_; }

 private:
  csv_parser п_{};
};

std::string_view без_ведущих_пробелов(std::string_view поле) {
  while (!поле.empty() && (поле.front() == ' ' || (поле.front() >= '\t' && поле.front() <= '\r')))
    поле.remove_prefix(1);
  return поле;
}

// from_chars takes "-" but not "+"; a "+" before another sign is still refused.
std::string_view без_плюса(std::string_view поле) {
  if (поле.size() >= 2 && поле[0] == '+' && поле[1] != '+' && поле[1] != '-') поле.remove_prefix(1);
  return поле;
}

}  // namespace

ОшибкаCSV::ОшибкаCSV(std::size_t строка_, std::string причина_)
    : std::runtime_error(сформатировать("Ошибка CSV в строке %zu: %s", строка_, причина_.c_str())),
      строка(строка_),
      причина(std::move(причина_)) {}

std::vector<СтрокаCSV> разобрать_csv(std::string_view текст) {
  Разборщик разборщик;
  Сборка сборка;
  const std::size_t прочитано =
      csv_parse(разборщик.get(), текст.data(), текст.size(), поле_готово, строка_готова, &сборка);
  if (сборка.сбой) std::rethrow_exception(сборка.сбой);
  // A row of the wrong width comes before wherever the parser may have stopped.
  if (сборка.ошибка) throw *сборка.ошибка;
  if (csv_error(разборщик.get()) != CSV_SUCCESS) {
    if (csv_error(разборщик.get()) != CSV_EPARSE) throw std::bad_alloc();
    // The strict mode stops at the offending byte: a quote in an unquoted field, or whatever follows a closing
    // quote other than a comma or a line end.
    const bool кавычка = прочитано < текст.size() && текст[прочитано] == '"';
    throw ОшибкаCSV(сборка.строки.size() + 1,
                    кавычка ? "кавычка внутри поля без кавычек" : "текст после закрывающей кавычки");
  }
  if (csv_fini(разборщик.get(), поле_готово, строка_готова, &сборка) != 0)
    throw ОшибкаCSV(сборка.строки.size() + 1, "кавычка не закрыта");
  if (сборка.сбой) std::rethrow_exception(сборка.сбой);
  if (сборка.ошибка) throw *сборка.ошибка;
  return std::move(сборка.строки);
}

std::optional<float> вещественное_из_поля(std::string_view поле) {
  поле = без_плюса(без_ведущих_пробелов(поле));
  float значение = 0;
  const char* конец = поле.data() + поле.size();
  const auto [где, ошибка] = std::from_chars(поле.data(), конец, значение, std::chars_format::general);
  if (ошибка != std::errc{} || где != конец || !std::isfinite(значение)) return std::nullopt;
  return значение;
}

std::optional<std::uint32_t> беззнаковое_из_поля(std::string_view поле) {
  поле = без_плюса(без_ведущих_пробелов(поле));
  std::uint32_t значение = 0;
  const char* конец = поле.data() + поле.size();
  const auto [где, ошибка] = std::from_chars(поле.data(), конец, значение);
  if (ошибка != std::errc{} || где != конец) return std::nullopt;
  return значение;
}

}  // namespace my_utils
