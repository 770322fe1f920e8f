#include "src/pole.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "my_utils/csv.h"
#include "my_utils/fajl.h"
#include "my_utils/tekst.h"
#include "src/nastroiki.h"

namespace pole {

using my_utils::сформатировать;

namespace {

[[noreturn]] void ошибка(const std::string& сообщение) { throw ОшибкаФайлаПоля(сообщение); }

[[noreturn]] void ошибка_строки(std::size_t строка, const std::string& блок, const std::string& причина) {
  ошибка(сформатировать("Ошибка в строке %zu %s: %s", строка, блок.c_str(), причина.c_str()));
}

// The block's rows, each at least `нужно` fields wide: a short row would leave coordinates unset and poison the
// simulation with NaNs, so it is refused like any other fault of the file.
std::vector<my_utils::СтрокаCSV> строки_блока(std::string_view содержимое, const std::string& блок,
                                              std::size_t нужно) {
  std::vector<my_utils::СтрокаCSV> строки;
  try {
    строки = my_utils::разобрать_csv(содержимое);
  } catch (const my_utils::ОшибкаCSV& е) {
    ошибка_строки(е.строка, блок, е.причина);
  }
  if (!строки.empty() && строки.front().size() < нужно)
    ошибка_строки(1, блок, сформатировать("полей %zu, а нужно %zu", строки.front().size(), нужно));
  return строки;
}

float вещественное(const my_utils::СтрокаCSV& строка, std::size_t поле, std::size_t номер_строки,
                   const std::string& блок) {
  const std::optional<float> число = my_utils::вещественное_из_поля(строка[поле]);
  if (!число)
    ошибка_строки(номер_строки, блок,
                  сформатировать("поле %zu «%s» не является конечным числом", поле + 1, строка[поле].c_str()));
  return *число;
}

std::uint32_t беззнаковое(const my_utils::СтрокаCSV& строка, std::size_t поле, std::size_t номер_строки,
                          const std::string& блок) {
  const std::optional<std::uint32_t> число = my_utils::беззнаковое_из_поля(строка[поле]);
  if (!число)
    ошибка_строки(номер_строки, блок,
                  сформатировать("поле %zu «%s» не является целым числом от 0 до 4294967295", поле + 1,
                                 строка[поле].c_str()));
  return *число;
}

std::vector<ozo::Вектор3> вершины_блока(std::string_view содержимое, std::int32_t путь) {
  const std::string блок = сформатировать("массива с вершинами № %d", путь);
  std::vector<ozo::Вектор3> вершины;
  const auto строки = строки_блока(содержимое, блок, 3);
  for (std::size_t i = 0; i < строки.size(); ++i) {
    const float a = вещественное(строки[i], 0, i + 1, блок);
    const float b = вещественное(строки[i], 1, i + 1, блок);
    const float c = вещественное(строки[i], 2, i + 1, блок);
    // The file's third column is the height; its second is the ground axis pointing away from the camera.
    вершины.emplace_back(a, c, -b);
  }
  return вершины;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> разрывы_блока(std::string_view содержимое, std::int32_t путь) {
  const std::string блок = сформатировать("массива с разрывами № %d", путь);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> разрывы;
  const auto строки = строки_блока(содержимое, блок, 2);
  for (std::size_t i = 0; i < строки.size(); ++i)
    разрывы.emplace_back(беззнаковое(строки[i], 0, i + 1, блок), беззнаковое(строки[i], 1, i + 1, блок));
  return разрывы;
}

std::vector<ozo::Координаты2D<float>> унитазы_блока(std::string_view содержимое) {
  const std::string блок = "массива с унитазами";
  std::vector<ozo::Координаты2D<float>> унитазы;
  const auto строки = строки_блока(содержимое, блок, 2);
  for (std::size_t i = 0; i < строки.size(); ++i)
    унитазы.emplace_back(вещественное(строки[i], 0, i + 1, блок), -вещественное(строки[i], 1, i + 1, блок));
  return унитазы;
}

bool пустая(std::string_view строка) {
  return строка.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

СтрокиФайла разрезать_на_строки(std::string_view текст) {
  СтрокиФайла строки;
  for (std::size_t начало = 0;;) {
    const std::size_t конец = текст.find('\n', начало);
    if (конец == std::string_view::npos) {
      строки.push_back(текст.substr(начало));
      return строки;
    }
    std::string_view строка = текст.substr(начало, конец - начало);
    if (строка.ends_with('\r')) строка.remove_suffix(1);
    строки.push_back(строка);
    начало = конец + 1;
  }
}

std::string_view взять_строку_с_ключом(СтрокиФайла& строки, std::string_view ключ) {
  if (строки.empty() || !строки.front().starts_with(ключ))
    ошибка(сформатировать("В файле отсутствует%.*s", static_cast<int>(ключ.size()), ключ.data()));
  const std::string_view остаток = строки.front().substr(ключ.size());
  строки.pop_front();
  return остаток;
}

std::int32_t прочитать_целое(std::string_view текст, std::string_view имя) {
  // from_chars takes "-" but not "+".
  if (текст.size() >= 2 && текст[0] == '+' && текст[1] != '-') текст.remove_prefix(1);
  std::int32_t значение = 0;
  const char* конец = текст.data() + текст.size();
  const auto [где, код] = std::from_chars(текст.data(), конец, значение);
  if (код != std::errc{} || где != конец)
    ошибка(сформатировать("Ошибка с определением %.*s", static_cast<int>(имя.size()), имя.data()));
  return значение;
}

std::string взять_блок(СтрокиФайла& строки) {
  std::string блок;
  while (!строки.empty()) {
    const std::string_view строка = строки.front();
    строки.pop_front();
    if (пустая(строка)) break;
    блок += строка;
    блок += '\n';
  }
  return блок;
}

ДанныеПоля разобрать_поле(std::string_view текст) {
  ДанныеПоля поле;
  СтрокиФайла строки = разрезать_на_строки(текст);
  поле.количество_путей =
      прочитать_целое(взять_строку_с_ключом(строки, "количество_путей="), "количество_путей");
  // The line after the count is skipped unread: customarily blank.
  if (!строки.empty()) строки.pop_front();

  for (std::int32_t i = 0; i < поле.количество_путей; ++i) {
    const std::int32_t k = прочитать_целое(взять_строку_с_ключом(строки, "вершины "), "вершины");
    if (k != i) ошибка(сформатировать("Ошибка массива с вершинами № %d", k));
    поле.вершины.push_back(вершины_блока(взять_блок(строки), i));
    // A path needs one segment at least; without one the level could neither be played nor lost.
    if (поле.вершины.back().size() < 2)
      ошибка(сформатировать("Ошибка массива с вершинами № %d: вершин %zu, а нужно не меньше двух", i,
                            поле.вершины.back().size()));
  }
  for (std::int32_t i = 0; i < поле.количество_путей; ++i) {
    const std::int32_t k = прочитать_целое(взять_строку_с_ключом(строки, "разрывы "), "разрывы");
    if (k != i) ошибка(сформатировать("Ошибка массива с разрывами № %d", k));
    поле.разрывы.push_back(разрывы_блока(взять_блок(строки), i));
  }
  взять_строку_с_ключом(строки, "унитазы");
  поле.унитазы = унитазы_блока(взять_блок(строки));
  return поле;
}

ДанныеПоля прочитать_поле(std::int32_t номер) {
  const std::string имя = nastroiki::настройки.строки.at("данные") + сформатировать("поле%02d.txt", номер);
  std::string текст;
  switch (my_utils::прочитать_текст(имя, текст)) {
    case my_utils::ЧтениеФайла::прочитан:
      break;
    case my_utils::ЧтениеФайла::не_найден:
      ошибка(сформатировать("Не найден файл %s", имя.c_str()));
    case my_utils::ЧтениеФайла::не_читается:
      ошибка(сформатировать("Файл %s не читается!", имя.c_str()));
  }
  return разобрать_поле(текст);
}

}  // namespace pole
