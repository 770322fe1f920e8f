#pragma once
// Comma-separated values for the blocks of the level files and of the aeroplane's trajectory, over Debian's libcsv
// in strict mode. Fields are split at ","; a field may be enclosed in double quotes and then hold commas, line ends
// and doubled quotes (""); a quote inside a field that does not begin with one, text after a closing quote and a
// quote left open are errors. Rows end at "\n" alone (a "\r" is part of the field it stands in) and empty rows are
// skipped. Fields are never trimmed, so that the conversions below can refuse blanks after a number. Every row
// must be as wide as the first.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace my_utils {

class ОшибкаCSV : public std::runtime_error {
 public:
  ОшибкаCSV(std::size_t строка, std::string причина);
  // The row the fault is in, counted from 1 (a quoted field across line ends makes one row of several lines).
  std::size_t строка;
  // What is wrong, without the row: "полей 2, а в первой строке 3", "кавычка внутри поля без кавычек",
  // "текст после закрывающей кавычки", "кавычка не закрыта".
  std::string причина;
};

using СтрокаCSV = std::vector<std::string>;

// The rows of the text in order; a text without fields gives no rows. Raises ОшибкаCSV, whose what() reads
// "Ошибка CSV в строке <n>: <причина>".
std::vector<СтрокаCSV> разобрать_csv(std::string_view текст);

// Field conversions. White space before the number is skipped (" 5" is 5); anything else around it, white space
// after it included, fails. An optional sign, decimal digits with "." as the decimal point, an exponent. A value
// out of the type's range fails, and so do infinities and NaNs, which would poison every sum they enter.
std::optional<float> вещественное_из_поля(std::string_view поле);
std::optional<std::uint32_t> беззнаковое_из_поля(std::string_view поле);

}  // namespace my_utils
