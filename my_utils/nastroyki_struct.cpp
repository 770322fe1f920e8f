/*
 * Turns a settings text into the seven typed maps of СтруктураНастроек and writes them back as
 * text. The text is cut at the separator into pieces. Each piece yields a key and a value, trimmed
 * of ASCII and Unicode white space and of one pair of outer quotes, and a later duplicate key
 * replaces an earlier one. разобрать puts the defaults into an empty record, then makes one
 * conversion pass per map type: each declared key found in both the file and that map goes through
 * the преобразовать specialisation for the map's value type, and a failure is listed in
 * незагруженные.
 */
#include "my_utils/nastroyki_struct.h"

#include <array>
#include <charconv>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "my_utils/fajl.h"
#include "my_utils/tekst.h"

namespace my_utils {
namespace {

// Key text -> value text as cut out of the lines, before any conversion.
using ФайловыйСловарь = std::unordered_map<std::string, std::string>;

// Space plus the five characters from tab to carriage return: the C locale's isspace set, without
// depending on the current locale.
bool пробел_ascii(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool цифра(char c) { return c >= '0' && c <= '9'; }
bool цифра_16(char c) { return цифра(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The Unicode White_Space characters beyond ASCII, in UTF-8. U+FEFF is not among them, so a byte-order mark is
// never trimmed away.
constexpr std::array<std::string_view, 19> ПРОБЕЛЫ_ЮНИКОДА = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
    "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};

// Length in bytes of the white-space character at the start (or the end) of the text; 0 when there is none.
std::size_t пробел_в_начале(std::string_view текст) {
  if (текст.empty()) return 0;
  if (пробел_ascii(текст.front())) return 1;
  // An ASCII byte that is not a blank can't begin a multi-byte character, so the table scan is
  // skipped.
  if (static_cast<unsigned char>(текст.front()) < 0x80) return 0;
  for (const std::string_view пробел : ПРОБЕЛЫ_ЮНИКОДА)
    if (текст.starts_with(пробел)) return пробел.size();
  return 0;
}
std::size_t пробел_в_конце(std::string_view текст) {
  if (текст.empty()) return 0;
  if (пробел_ascii(текст.back())) return 1;
  // The last byte of a multi-byte UTF-8 character is always 0x80 or above, so an ASCII last byte
  // ends the search here.
  if (static_cast<unsigned char>(текст.back()) < 0x80) return 0;
  for (const std::string_view пробел : ПРОБЕЛЫ_ЮНИКОДА)
    if (текст.ends_with(пробел)) return пробел.size();
  return 0;
}

std::string_view срезать_начало(std::string_view текст) {
  while (const std::size_t n = пробел_в_начале(текст)) текст.remove_prefix(n);
  return текст;
}
std::string_view срезать(std::string_view текст) {
  текст = срезать_начало(текст);
  while (const std::size_t n = пробел_в_конце(текст)) текст.remove_suffix(n);
  return текст;
}

// Removes one pair only. A lone quote of size 1 stays as it is, and "\"\"" becomes empty.
std::string_view снять_кавычки(std::string_view текст) {
  if (текст.size() >= 2 && текст.front() == '"' && текст.back() == '"') return текст.substr(1, текст.size() - 2);
  return текст;
}

// Quotes are removed after trimming, so blanks inside them survive: `  "имя" = " x "` gives key
// имя and value " x ". A piece shorter than 2 characters, a comment line, or one without '=' is
// ignored.
void прочитать_кусок(std::string_view кусок, ФайловыйСловарь& файл) {
  кусок = срезать_начало(кусок);
  if (кусок.size() < 2 || кусок.front() == '#') return;
  const std::size_t равно = кусок.find('=');
  if (равно == std::string_view::npos) return;
  const std::string_view ключ = снять_кавычки(срезать(кусок.substr(0, равно)));
  const std::string_view значение = снять_кавычки(срезать(кусок.substr(равно + 1)));
  файл.insert_or_assign(std::string(ключ), std::string(значение));
}

// The piece after the last separator is read too, so a text without a final separator loses
// nothing. With '\n' as separator, a CRLF line's trailing '\r' is an ASCII blank and is trimmed
// away.
ФайловыйСловарь прочитать_куски(std::string_view текст, char разделитель) {
  ФайловыйСловарь файл;
  for (std::size_t начало = 0;;) {
    const std::size_t конец = текст.find(разделитель, начало);
    if (конец == std::string_view::npos) {
      прочитать_кусок(текст.substr(начало), файл);
      return файл;
    }
    прочитать_кусок(текст.substr(начало, конец - начало), файл);
    начало = конец + 1;
  }
}

// ---- Text forms of single values ----

std::optional<std::int64_t> целое(std::string_view текст) {
  // "", "+" and "-" hold no digits and fail here. This test also makes текст[0] below safe to
  // read.
  const std::size_t начало_цифр = !текст.empty() && (текст[0] == '+' || текст[0] == '-') ? 1 : 0;
  if (начало_цифр == текст.size()) return std::nullopt;
  for (std::size_t i = начало_цифр; i < текст.size(); ++i)
    if (!цифра(текст[i])) return std::nullopt;
  // from_chars takes "-" but not "+".
  const char* начало = текст.data() + (текст[0] == '+' ? 1 : 0);
  const char* конец = текст.data() + текст.size();
  std::int64_t значение = 0;
  const auto [где, ошибка] = std::from_chars(начало, конец, значение);
  // A value outside int64_t makes from_chars report result_out_of_range, so "9223372036854775808"
  // fails while "-9223372036854775808" fits.
  if (ошибка != std::errc{} || где != конец) return std::nullopt;
  return значение;
}

// Only the text is folded to lower case, so the pattern must be given in lower case: "INF" matches
// "inf".
bool равно_без_регистра(std::string_view текст, std::string_view образец) {
  if (текст.size() != образец.size()) return false;
  for (std::size_t i = 0; i < текст.size(); ++i) {
    const char c = текст[i] >= 'A' && текст[i] <= 'Z' ? static_cast<char>(текст[i] - 'A' + 'a') : текст[i];
    if (c != образец[i]) return false;
  }
  return true;
}

// Skips a run of digits of the given kind; false when there is none.
template <class Цифра>
bool пропустить_цифры(std::string_view текст, std::size_t& i, Цифра это_цифра) {
  const std::size_t начало = i;
  while (i < текст.size() && это_цифра(текст[i])) ++i;
  return i > начало;
}

// digits ["." digits] [exponent letter [sign] decimal digits], the whole text.
template <class Цифра>
bool форма_числа(std::string_view текст, Цифра это_цифра, char буква_порядка) {
  // A digit is needed on both sides of a point, so ".5" and "5." fail. The exponent's digits are
  // always decimal, even in hexadecimal form, and "1e" fails for lack of them.
  std::size_t i = 0;
  if (!пропустить_цифры(текст, i, это_цифра)) return false;
  if (i < текст.size() && текст[i] == '.' && !пропустить_цифры(текст, ++i, это_цифра)) return false;
  if (i < текст.size() && (текст[i] == буква_порядка || текст[i] == буква_порядка - 'a' + 'A')) {
    ++i;
    if (i < текст.size() && (текст[i] == '+' || текст[i] == '-')) ++i;
    if (!пропустить_цифры(текст, i, цифра)) return false;
  }
  return i == текст.size();
}

// The sign is taken off and put back at the end, and "0x" is removed before from_chars, which
// accepts neither a leading '+' nor a "0x" prefix. For example "-0x1p3" gives -8. "inf" and "nan"
// match in any case.
std::optional<double> вещественное(std::string_view текст) {
  bool минус = false;
  if (!текст.empty() && (текст[0] == '+' || текст[0] == '-')) {
    минус = текст[0] == '-';
    текст.remove_prefix(1);
  }
  double значение = 0;
  if (равно_без_регистра(текст, "inf")) {
    значение = std::numeric_limits<double>::infinity();
  } else if (равно_без_регистра(текст, "nan")) {
    значение = std::numeric_limits<double>::quiet_NaN();
  } else {
    // Needs more than two characters, so a bare "0x" goes to the decimal check and fails at the
    // 'x'.
    const bool шестнадцатеричное = текст.size() > 2 && текст[0] == '0' && (текст[1] == 'x' || текст[1] == 'X');
    if (шестнадцатеричное) текст.remove_prefix(2);
    const bool форма = шестнадцатеричное ? форма_числа(текст, цифра_16, 'p') : форма_числа(текст, цифра, 'e');
    if (!форма) return std::nullopt;
    const char* конец = текст.data() + текст.size();
    const auto [где, ошибка] = std::from_chars(
        текст.data(), конец, значение, шестнадцатеричное ? std::chars_format::hex : std::chars_format::general);
    // Out of range covers both overflow and a value too small to be anything but zero.
    if (ошибка != std::errc{} || где != конец) return std::nullopt;
  }
  return минус ? -значение : значение;
}

// Writes 1 to 4 bytes by range: U+00E9 gives 0xC3 0xA9. Callers pass only values up to U+10FFFF
// outside the surrogates.
void добавить_utf8(std::string& куда, char32_t код) {
  const auto байт = [&](char32_t b) { куда += static_cast<char>(b); };
  if (код < 0x80) {
    байт(код);
  } else if (код < 0x800) {
    байт(0xC0 | (код >> 6));
    байт(0x80 | (код & 0x3F));
  } else if (код < 0x10000) {
    байт(0xE0 | (код >> 12));
    байт(0x80 | ((код >> 6) & 0x3F));
    байт(0x80 | (код & 0x3F));
  } else {
    байт(0xF0 | (код >> 18));
    байт(0x80 | ((код >> 12) & 0x3F));
    байт(0x80 | ((код >> 6) & 0x3F));
    байт(0x80 | (код & 0x3F));
  }
}

// Exactly `сколько` hexadecimal digits at i.
std::optional<char32_t> шестнадцатеричный_код(std::string_view текст, std::size_t i, std::size_t сколько) {
  if (текст.size() - i < сколько) return std::nullopt;
  char32_t код = 0;
  for (std::size_t k = i; k < i + сколько; ++k) {
    const char c = текст[k];
    if (!цифра_16(c)) return std::nullopt;
    // OR-ing 0x20 lowers an ASCII letter, so 'A' and 'a' both give 10.
    const char32_t цифра_ = цифра(c) ? c - '0' : (c | 0x20) - 'a' + 10;
    код = код * 16 + цифра_;
  }
  return код;
}

// A double-quoted element with its escapes, starting at текст[i]. On success the element's text is in `элемент`
// and i is just past the closing quote.
bool прочитать_в_кавычках(std::string_view текст, std::size_t& i, std::string& элемент) {
  элемент.clear();
  if (i >= текст.size() || текст[i] != '"') return false;
  ++i;
  while (i < текст.size()) {
    const char c = текст[i++];
    if (c == '"') return true;
    if (c != '\\') {
      элемент += c;
      continue;
    }
    if (i >= текст.size()) return false;
    const char знак = текст[i++];
    switch (знак) {
      case '"': case '\'': case '?': case '\\': элемент += знак; continue;
      case 'a': элемент += '\a'; continue;
      case 'b': элемент += '\b'; continue;
      case 'f': элемент += '\f'; continue;
      case 'n': элемент += '\n'; continue;
      case 'r': элемент += '\r'; continue;
      case 't': элемент += '\t'; continue;
      case 'v': элемент += '\v'; continue;
      default: break;
    }
    std::optional<char32_t> код;
    if (знак == 'x' || знак == 'u' || знак == 'U') {
      const std::size_t сколько = знак == 'x' ? 2 : знак == 'u' ? 4 : 8;
      код = шестнадцатеричный_код(текст, i, сколько);
      if (код) i += сколько;
    } else if (знак >= '0' && знак <= '7') {
      код = static_cast<char32_t>(знак - '0');
      for (int ещё = 0; ещё < 2 && i < текст.size() && текст[i] >= '0' && текст[i] <= '7'; ++ещё)
        *код = *код * 8 + static_cast<char32_t>(текст[i++] - '0');
      // Three octal digits reach 0777, which is 511 and too large: only up to 0377 (255) is
      // accepted.
      if (*код > 0377) return false;
    }
    // A surrogate or a value past U+10FFFF names no character.
    if (!код || *код > 0x10FFFF || (*код >= 0xD800 && *код <= 0xDFFF)) return false;
    добавить_utf8(элемент, *код);
  }
  return false;
}

void пропустить_пробелы(std::string_view текст, std::size_t& i) {
  while (i < текст.size() && пробел_ascii(текст[i])) ++i;
}

// "[" elements "," ... "]" with ASCII blanks around every part; `читать` reads one element at i and moves i.
template <class Читатель>
bool форма_списка(std::string_view текст, bool запятая_в_конце, Читатель читать) {
  // "[]" is accepted. With запятая_в_конце a final comma before ']' is allowed too, as in "[1,
  // 2,]". Anything but ASCII blanks after the ']' fails.
  std::size_t i = 0;
  пропустить_пробелы(текст, i);
  if (i >= текст.size() || текст[i] != '[') return false;
  пропустить_пробелы(текст, ++i);
  bool конец = i < текст.size() && текст[i] == ']';
  while (!конец) {
    if (!читать(i)) return false;
    пропустить_пробелы(текст, i);
    if (i >= текст.size()) return false;
    if (текст[i] == ']') break;
    if (текст[i] != ',') return false;
    пропустить_пробелы(текст, ++i);
    конец = запятая_в_конце && i < текст.size() && текст[i] == ']';
  }
  // Both ways out of the loop leave i on the ']', which this step passes.
  пропустить_пробелы(текст, ++i);
  return i == текст.size();
}

// A number element runs up to a blank, a comma or the closing bracket.
template <class Число, class Преобразователь>
std::optional<std::vector<Число>> список_чисел(std::string_view текст, Преобразователь преобразовать) {
  // An empty element, as in "[1,,2]", hands "" to the converter, which fails the whole list.
  std::vector<Число> список;
  const bool форма = форма_списка(текст, true, [&](std::size_t& i) {
    const std::size_t начало = i;
    while (i < текст.size() && текст[i] != ',' && текст[i] != ']' && !пробел_ascii(текст[i])) ++i;
    const std::optional<Число> число = преобразовать(текст.substr(начало, i - начало));
    if (число) список.push_back(*число);
    return число.has_value();
  });
  if (!форма) return std::nullopt;
  return список;
}

// Declared only: each map's value type has its own specialisation below, and the text one never
// fails.
template <class Значение>
std::optional<Значение> преобразовать(std::string_view текст);

template <>
std::optional<std::int64_t> преобразовать(std::string_view текст) {
  return целое(текст);
}
template <>
std::optional<double> преобразовать(std::string_view текст) {
  return вещественное(текст);
}
template <>
std::optional<std::string> преобразовать(std::string_view текст) {
  return std::string(текст);
}
template <>
std::optional<СписокЦелых> преобразовать(std::string_view текст) {
  return список_чисел<std::int64_t>(текст, целое);
}
template <>
std::optional<СписокВещественных> преобразовать(std::string_view текст) {
  return список_чисел<double>(текст, вещественное);
}
template <>
std::optional<СписокСтрок> преобразовать(std::string_view текст) {
  СписокСтрок список;
  std::string элемент;
  const bool форма = форма_списка(текст, true, [&](std::size_t& i) {
    if (!прочитать_в_кавычках(текст, i, элемент)) return false;
    список.push_back(элемент);
    return true;
  });
  if (!форма) return std::nullopt;
  return список;
}
// Reads without a trailing comma: after a ',' the reader expects a quote, so "[\"a\":\"b\",]"
// fails. A repeated key keeps its last value.
template <>
std::optional<СловарьСтрок> преобразовать(std::string_view текст) {
  СловарьСтрок словарь;
  std::string ключ, значение;
  const bool форма = форма_списка(текст, false, [&](std::size_t& i) {
    if (!прочитать_в_кавычках(текст, i, ключ)) return false;
    пропустить_пробелы(текст, i);
    if (i >= текст.size() || текст[i] != ':') return false;
    пропустить_пробелы(текст, ++i);
    if (!прочитать_в_кавычках(текст, i, значение)) return false;
    словарь.insert_or_assign(ключ, значение);
    return true;
  });
  if (!форма) return std::nullopt;
  return словарь;
}

// One conversion pass: the declared keys, in declaration order, that are both in the file and in this map.
template <class Значение>
void преобразовать_значения(const std::vector<ОбъявлениеНастройки>& объявления, const ФайловыйСловарь& файл,
                            std::unordered_map<std::string, Значение>& словарь, СтруктураНастроек& настройки) {
  // A key absent from the file keeps its current value, whether default or earlier. A key whose
  // text fails keeps it too and is listed. The map lookup limits each pass to keys of its own
  // type.
  for (const ОбъявлениеНастройки& объявление : объявления) {
    const auto в_файле = файл.find(объявление.ключ);
    if (в_файле == файл.end()) continue;
    const auto в_словаре = словарь.find(объявление.ключ);
    if (в_словаре == словарь.end()) continue;
    if (std::optional<Значение> значение = преобразовать<Значение>(в_файле->second)) {
      в_словаре->second = std::move(*значение);
      настройки.взято_из_файла = true;
    } else {
      настройки.незагруженные.push_back(объявление.ключ);
    }
  }
}

// Picked by overload on the type of the variant's alternative inside std::visit; the value serves
// only to choose the map.
auto& словарь_для(СтруктураНастроек& н, const std::int64_t&) { return н.целые; }
auto& словарь_для(СтруктураНастроек& н, const double&) { return н.вещественные; }
auto& словарь_для(СтруктураНастроек& н, const std::string&) { return н.строки; }
auto& словарь_для(СтруктураНастроек& н, const СписокСтрок&) { return н.списки_строк; }
auto& словарь_для(СтруктураНастроек& н, const СписокЦелых&) { return н.списки_целых; }
auto& словарь_для(СтруктураНастроек& н, const СписокВещественных&) { return н.списки_вещественных; }
auto& словарь_для(СтруктураНастроек& н, const СловарьСтрок&) { return н.словари_строк; }

// ---- Printing ----

void напечатать(std::string& куда, std::int64_t значение) { куда += std::to_string(значение); }
void напечатать(std::string& куда, double значение) { куда += сформатировать("%g", значение); }
void напечатать(std::string& куда, const std::string& значение) { куда += значение; }

// Quoted so that the list reads back as written.
void напечатать_в_кавычках(std::string& куда, const std::string& текст) {
  куда += '"';
  for (const char c : текст) {
    switch (c) {
      case '"': куда += "\\\""; break;
      case '\\': куда += "\\\\"; break;
      case '\a': куда += "\\a"; break;
      case '\b': куда += "\\b"; break;
      case '\f': куда += "\\f"; break;
      case '\n': куда += "\\n"; break;
      case '\r': куда += "\\r"; break;
      case '\t': куда += "\\t"; break;
      case '\v': куда += "\\v"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
          куда += сформатировать("\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
        else
          куда += c;
    }
  }
  куда += '"';
}

template <class Число>
void напечатать(std::string& куда, const std::vector<Число>& список) {
  куда += '[';
  for (std::size_t i = 0; i < список.size(); ++i) {
    if (i > 0) куда += ", ";
    напечатать(куда, список[i]);
  }
  куда += ']';
}
void напечатать(std::string& куда, const СписокСтрок& список) {
  куда += '[';
  for (std::size_t i = 0; i < список.size(); ++i) {
    if (i > 0) куда += ", ";
    напечатать_в_кавычках(куда, список[i]);
  }
  куда += ']';
}
// Entries come out in the unordered_map's iteration order, which is unspecified.
void напечатать(std::string& куда, const СловарьСтрок& словарь) {
  куда += '[';
  bool первая = true;
  for (const auto& [ключ, значение] : словарь) {
    if (!первая) куда += ", ";
    первая = false;
    напечатать_в_кавычках(куда, ключ);
    куда += ':';
    напечатать_в_кавычках(куда, значение);
  }
  куда += ']';
}

// The blank before the line feed is trimmed off again when the text is read back.
template <class Значение>
void напечатать_словарь(std::string& куда, const std::unordered_map<std::string, Значение>& словарь) {
  for (const auto& [ключ, значение] : словарь) {
    куда += ключ;
    куда += " = ";
    напечатать(куда, значение);
    куда += " \n";
  }
}

}  // namespace

// The views point into объявления_, which is no longer changed after construction, so they stay
// valid during the check.
СтруктураНастроек::СтруктураНастроек(std::initializer_list<ОбъявлениеНастройки> таблица) : объявления_(таблица) {
  std::unordered_set<std::string_view> ключи;
  for (const ОбъявлениеНастройки& объявление : объявления_)
    if (!ключи.insert(объявление.ключ).second)
      throw std::invalid_argument("настройка объявлена дважды: " + объявление.ключ);
}

// разобрать runs after every outcome, so an empty record still receives its defaults even when the
// file is missing.
bool СтруктураНастроек::загрузить(const std::string& имя_файла, char разделитель) {
  std::string текст;
  switch (прочитать_текст(имя_файла, текст)) {
    case ЧтениеФайла::прочитан:
      break;
    case ЧтениеФайла::не_найден:
      std::cout << "Не найден файл с настройками " << имя_файла << std::endl;
      break;
    case ЧтениеФайла::не_читается:
      std::cout << "Файл с настройками " << имя_файла << " не читается!" << std::endl;
      break;
  }
  return разобрать(текст, разделитель);
}

bool СтруктураНастроек::разобрать(std::string_view текст, char разделитель) {
  // Defaults only go into an empty record: a second text overlays the values of the first.
  const bool пусто = целые.empty() && вещественные.empty() && строки.empty() && списки_строк.empty() &&
                     списки_целых.empty() && списки_вещественных.empty() && словари_строк.empty();
  // Each default goes, by its variant alternative, into the map of its type; a key is never in two
  // maps, since the constructor rejects duplicates.
  if (пусто) {
    for (const ОбъявлениеНастройки& объявление : объявления_)
      std::visit([&](const auto& значение) { словарь_для(*this, значение)[объявление.ключ] = значение; },
                 объявление.по_умолчанию);
  }
  const ФайловыйСловарь файл = прочитать_куски(текст, разделитель);
  // Cleared before the passes, so the list describes this text alone. взято_из_файла is not
  // cleared and may stay true from an earlier text.
  незагруженные.clear();
  преобразовать_значения(объявления_, файл, целые, *this);
  преобразовать_значения(объявления_, файл, вещественные, *this);
  преобразовать_значения(объявления_, файл, строки, *this);
  преобразовать_значения(объявления_, файл, списки_строк, *this);
  преобразовать_значения(объявления_, файл, списки_целых, *this);
  преобразовать_значения(объявления_, файл, списки_вещественных, *this);
  преобразовать_значения(объявления_, файл, словари_строк, *this);
  return взято_из_файла;
}

// Maps come in field order, but the lines within each map follow unordered_map's unspecified
// order.
std::string СтруктураНастроек::в_строку() const {
  std::string текст;
  напечатать_словарь(текст, целые);
  напечатать_словарь(текст, вещественные);
  напечатать_словарь(текст, строки);
  напечатать_словарь(текст, списки_строк);
  напечатать_словарь(текст, списки_целых);
  напечатать_словарь(текст, списки_вещественных);
  напечатать_словарь(текст, словари_строк);
  return текст;
}

}  // namespace my_utils
