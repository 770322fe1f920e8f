/*
 * Builds scene objects from a mesh and a material, and loads them from descriptor files. On a
 * cache miss, ЗагруженныеОбъекты::получить calls загрузить, which resolves the path through the
 * name table, reads and parses the JSON, and hands it to объект_из_json. That function builds the
 * mesh with the mesh reader and the material with the material reader. Every Объект constructor
 * takes a fresh number from the thread's counter, so each object, copy or not, gets a name of its
 * own.
 */
#include "ozo/ozo_object.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"

namespace ozo::ozo_object {

// Shared by both constructors through пронумерованное. Because it is thread_local, each thread
// numbers its objects from 1.
thread_local std::int32_t счётчик_объектов = 0;

}  // namespace ozo::ozo_object

namespace ozo {
namespace {

using my_utils::journal::УровниЖурнала;
using nlohmann::json;

constexpr const char* ТЕГ = "объект";
constexpr const char* ВИД = "объект";

void сообщить(const char* формат, const std::string& значение) {
  my_utils::journal::журналировать(ТЕГ, УровниЖурнала::Ошибка,
                                   [&] { return my_utils::сформатировать(формат, значение.c_str()); });
}

// Raises the counter before appending it: with the counter at 0, "шар" becomes "шар1" and the
// counter is left at 1.
std::string пронумерованное(const std::string& имя) {
  ++ozo_object::счётчик_объектов;
  return имя + std::to_string(ozo_object::счётчик_объектов);
}

// Both failures throw std::runtime_error, which загрузить catches together with parse errors and
// logs as an error in the file.
std::string прочитать_файл(const std::string& путь) {
  std::ifstream файл(std::filesystem::path(путь), std::ios::binary);
  if (!файл) throw std::runtime_error("не открывается");
  std::string текст{std::istreambuf_iterator<char>(файл), std::istreambuf_iterator<char>()};
  if (файл.bad()) throw std::runtime_error("не читается");
  return текст;
}

}  // namespace

Объект::Объект(const std::string& имя, std::shared_ptr<Меш> меш_, std::shared_ptr<Материал> материал_)
    : ДвижимыйОбъект(пронумерованное(имя)),
      меш(std::move(меш_)),
      материал(материал_ ? std::move(материал_) : std::make_shared<Материал>()),
      базовое_имя(имя) {}

// Numbered from the source's base name, not its full name: with the counter at 1, copying "шар1"
// gives "шар2", not "шар12".
Объект::Объект(const Объект& другой)
    : ДвижимыйОбъект(пронумерованное(другой.базовое_имя)),
      меш(другой.меш),
      материал(другой.материал),
      базовое_имя(другой.базовое_имя) {}

void Объект::нарисовать(int проход) {
  if (!меш || !материал) return;
  // A transparent material draws only in pass 2 and any other only in pass 1, so an object draws
  // in just one of the two passes.
  if (проход != (материал->прозрачен_ли() ? 2 : 1)) return;
  материал->применить();
  меш->нарисовать();
}

int Объект::число_граней() const { return меш ? меш->число_граней() : 0; }

void Объект::установить_меш(std::shared_ptr<Меш> меш_) { меш = std::move(меш_); }

void Объект::установить_материал(std::shared_ptr<Материал> материал_) { материал = std::move(материал_); }

std::shared_ptr<Материал> Объект::получить_материал() const { return материал; }

std::shared_ptr<Меш> Объект::получить_меш() const { return меш; }

ЗагруженныеОбъекты::ЗагруженныеОбъекты(const ИменаРесурсов& имена, ozo_object::ИсточникиОбъекта источники_)
    : ЗагруженныеРесурсы<Объект>(имена), источники(std::move(источники_)) {}

bool ЗагруженныеОбъекты::загрузить(const std::string& имя) {
  std::string путь;
  try {
    путь = имена_ресурсов.путь(имя, ВИД);
  } catch (const РесурсыИсключение&) {
    сообщить("Отсутствует файл объекта %s", имя);
    return false;
  }

  json описание;
  try {
    // The parser checks the UTF-8 of every string and allows nothing but ASCII outside them, so a file that is
    // not UTF-8 fails here too. It keeps its own stack, so deep nesting costs memory, not the call stack.
    описание = json::parse(прочитать_файл(путь));
  } catch (const std::exception&) {
    сообщить("Ошибка в файле объекта %s", путь);
    return false;
  }

  auto объект = ozo_object::объект_из_json(описание, источники);
  if (!объект) {
    сообщить("Ошибка в файле объекта или меша %s", путь);
    return false;
  }
  // Stored under the requested resource name; the descriptor's "имя" only becomes the object's
  // base name.
  загруженные[имя] = std::move(объект);
  return true;
}

std::shared_ptr<Объект> ЗагруженныеОбъекты::получить(const std::string& имя) {
  if (const auto найден = загруженные.find(имя); найден != загруженные.end()) {
    // A hit returns a new copy, never the stored prototype, so the caller gets an unattached
    // object with its own number.
    return std::make_shared<Объект>(*найден->second);
  }
  if (!загрузить(имя)) {
    сообщить("Отсутствует ресурс объекта с именем: %s", имя);
    return nullptr;
  }
  // The request that loaded the file gets the prototype itself, so later copies share its mesh and
  // material.
  return загруженные.at(имя);
}

}  // namespace ozo

namespace ozo::ozo_object {

std::shared_ptr<Объект> объект_из_json(const nlohmann::json& описание, const ИсточникиОбъекта& источники) {
  if (!описание.is_object()) return nullptr;
  const auto имя = описание.find("имя");
  if (имя == описание.end() || !имя->is_string()) return nullptr;
  const auto описание_меша = описание.find("меш");
  if (описание_меша == описание.end()) return nullptr;

  std::shared_ptr<Меш> меш;
  try {
    меш = mesh::меш_из_json(*описание_меша, источники.меш);
  } catch (const std::exception&) {
    // The mesh reader has logged why.
    return nullptr;
  }
  if (!меш) return nullptr;

  std::shared_ptr<Материал> материал;
  if (const auto описание_материала = описание.find("материал"); описание_материала != описание.end()) {
    // Without "материал" the pointer stays null and the constructor substitutes a default
    // material.
    материал = material::материал_из_json(*описание_материала, источники.получить_текстуру);
  }
  return std::make_shared<Объект>(имя->get<std::string>(), std::move(меш), std::move(материал));
}

}  // namespace ozo::ozo_object
