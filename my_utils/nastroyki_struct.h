#pragma once
// The settings record: seven typed maps declared once per key table, filled with the table's defaults and then
// from a text of "ключ = значение" lines. It runs before the log exists, so whatever it has to say about a file
// goes to standard output. Needs nothing but the standard library.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace my_utils {

using СписокСтрок = std::vector<std::string>;
using СписокЦелых = std::vector<std::int64_t>;
using СписокВещественных = std::vector<double>;
using СловарьСтрок = std::unordered_map<std::string, std::string>;

// The default's C++ type picks the key's map. Narrowing conversions are not considered, so a literal 200 (or
// true) is an integer, 7.2 a real and "журнал.log" a text; lists and maps are written with the aliases above.
using ЗначениеНастройки = std::variant<std::int64_t, double, std::string, СписокСтрок, СписокЦелых,
                                       СписокВещественных, СловарьСтрок>;

struct ОбъявлениеНастройки {
  template <class Значение>
    requires std::is_constructible_v<ЗначениеНастройки, Значение&&>
  ОбъявлениеНастройки(std::string ключ_, Значение&& по_умолчанию_)
      : ключ(std::move(ключ_)), по_умолчанию(std::forward<Значение>(по_умолчанию_)) {}

  std::string ключ;
  ЗначениеНастройки по_умолчанию;
};

// Declared once, e.g.
//   СтруктураНастроек настройки{{"размеры_окна", СписокЦелых{800, 600}}, {"имя_окна", "Тест OZO"},
//                               {"полный_экран", 0}};
// The maps stay empty until the first разобрать/загрузить, which puts every declared key into its map, so
// readers then index without a presence test: настройки.целые["полный_экран"].
class СтруктураНастроек {
 public:
  СтруктураНастроек() = default;
  // Declaration order is kept: defaults and the list of failed keys follow it. A key declared twice throws
  // std::invalid_argument.
  СтруктураНастроек(std::initializer_list<ОбъявлениеНастройки> таблица);

  // Keys whose file value failed to convert in the last parse, in the order of the conversion passes.
  std::vector<std::string> незагруженные;
  // Set once any declared key has taken a value from a text; never cleared.
  bool взято_из_файла = false;
  // Flags live here as 0 and non-zero.
  std::unordered_map<std::string, std::int64_t> целые;
  std::unordered_map<std::string, double> вещественные;
  std::unordered_map<std::string, std::string> строки;
  std::unordered_map<std::string, СписокСтрок> списки_строк;
  std::unordered_map<std::string, СписокЦелых> списки_целых;
  std::unordered_map<std::string, СписокВещественных> списки_вещественных;
  std::unordered_map<std::string, СловарьСтрок> словари_строк;

  // Reads the file (its name is UTF-8) and parses it; a missing or unreadable file is reported on standard
  // output and leaves the values as they are. Returns взято_из_файла.
  bool загрузить(const std::string& имя_файла, char разделитель);
  // Parses a text cut into lines at разделитель. Returns взято_из_файла.
  bool разобрать(std::string_view текст, char разделитель);
  // Every entry of the seven maps, one "ключ = значение \n" line each, map by map in field order.
  std::string в_строку() const;

 private:
  std::vector<ОбъявлениеНастройки> объявления_;
};

}  // namespace my_utils
