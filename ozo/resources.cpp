#include "ozo/resources.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "my_utils/journal.h"

namespace ozo {
namespace {

using my_utils::journal::УровниЖурнала;
namespace fs = std::filesystem;

// Each extension belongs to exactly one kind.
const std::vector<std::pair<std::string, std::vector<std::string>>> ВИДЫ_РЕСУРСОВ = {
    {"меш", {".me"}},
    {"скелет", {".sk"}},
    {"картинка", {".jpg", ".png", ".tga", ".tif"}},
    {"материал", {".ma"}},
    {"объект", {".ob"}},
    {"инфопанель", {".ip"}},
    {"TTF_шрифт", {".ttf", ".fon"}},
    {"texfontattr", {".fnattr"}},
};

// Paths travel through the engine as UTF-8 strings; the file system gets them as UTF-8 explicitly so that
// Cyrillic folder names work wherever the narrow encoding is not UTF-8.
fs::path путь_из_utf8(const std::string& текст) {
  return fs::path(std::u8string(текст.begin(), текст.end()));
}

std::string utf8_из_пути(const fs::path& путь) {
  const std::u8string текст = путь.u8string();
  return std::string(текст.begin(), текст.end());
}

// The C library's Unicode case tables, reached through a locale object so that no global locale changes. Made
// once and kept for the life of the program; null where the system has no C.UTF-8 locale.
locale_t локаль_utf8() {
  static const locale_t локаль = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return локаль;
}

// The fallback without a UTF-8 locale: ASCII, Latin-1, Latin Extended-A and Cyrillic.
char32_t строчная_по_таблице(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 0x20 : c;
  if (c >= 0xC0 && c <= 0xDE) return c == 0xD7 ? c : c + 0x20;  // U+00D7 is the multiplication sign
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130) return 0x69;  // capital I with dot above
    if (c == 0x178) return 0xFF;  // capital Y with diaeresis
    const bool чётные_заглавные = (c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool нечётные_заглавные = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (чётные_заглавные && c % 2 == 0) return c + 1;
    if (нечётные_заглавные && c % 2 == 1) return c + 1;
    return c;
  }
  if (c >= 0x400 && c <= 0x52F) {
    if (c <= 0x40F) return c + 0x50;  // Ѐ..Џ
    if (c <= 0x42F) return c + 0x20;  // А..Я
    if (c == 0x4C0) return 0x4CF;     // palochka
    const bool чётные_заглавные = (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0);
    if (чётные_заглавные && c % 2 == 0) return c + 1;
    if (c >= 0x4C1 && c <= 0x4CE && c % 2 == 1) return c + 1;
    return c;
  }
  return c;
}

char32_t строчная(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 0x20 : c;
  static_assert(sizeof(wint_t) >= sizeof(char32_t));
  if (const locale_t локаль = локаль_utf8()) {
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), локаль));
  }
  return строчная_по_таблице(c);
}

// Decodes one well-formed UTF-8 sequence at позиция; returns its length, 0 when the bytes are malformed.
std::size_t декодировать(std::string_view текст, std::size_t позиция, char32_t& c) {
  const auto байт = [&](std::size_t i) { return static_cast<unsigned char>(текст[i]); };
  const unsigned char первый = байт(позиция);
  std::size_t длина;
  char32_t минимум;
  if (первый < 0x80) {
    c = первый;
    return 1;
  } else if ((первый & 0xE0) == 0xC0) {
    длина = 2, c = первый & 0x1F, минимум = 0x80;
  } else if ((первый & 0xF0) == 0xE0) {
    длина = 3, c = первый & 0x0F, минимум = 0x800;
  } else if ((первый & 0xF8) == 0xF0) {
    длина = 4, c = первый & 0x07, минимум = 0x10000;
  } else {
    return 0;
  }
  if (позиция + длина > текст.size()) return 0;
  for (std::size_t i = 1; i < длина; ++i) {
    if ((байт(позиция + i) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (байт(позиция + i) & 0x3F);
  }
  if (c < минимум || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return длина;
}

void закодировать(char32_t c, std::string& выход) {
  if (c < 0x80) {
    выход += static_cast<char>(c);
  } else if (c < 0x800) {
    выход += static_cast<char>(0xC0 | (c >> 6));
    выход += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    выход += static_cast<char>(0xE0 | (c >> 12));
    выход += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    выход += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    выход += static_cast<char>(0xF0 | (c >> 18));
    выход += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    выход += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    выход += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// ["имя":"путь", ...], the conventional text form of a map of texts.
std::string текст_таблицы(const std::map<std::string, std::string>& таблица) {
  std::string текст = "[";
  bool первая = true;
  for (const auto& [имя, путь] : таблица) {
    if (!первая) текст += ", ";
    первая = false;
    текст += "\"" + имя + "\":\"" + путь + "\"";
  }
  return текст + "]";
}

}  // namespace

namespace resources {

std::string в_нижний_регистр(std::string_view текст) {
  std::string выход;
  выход.reserve(текст.size());
  for (std::size_t i = 0; i < текст.size();) {
    char32_t c = 0;
    const std::size_t длина = декодировать(текст, i, c);
    if (длина == 0) {
      выход += текст[i++];
      continue;
    }
    закодировать(строчная(c), выход);
    i += длина;
  }
  return выход;
}

void сообщить_об_отсутствии(const std::string& имя) {
  my_utils::journal::журналировать("ресурсы", УровниЖурнала::Ошибка, [&] {
    return "Отсутствует ресурс с именем: " + имя;
  });
}

}  // namespace resources

ИменаРесурсов::ИменаРесурсов(const std::vector<std::string>& каталоги_) : каталоги(каталоги_) {
  for (const auto& [вид, список] : ВИДЫ_РЕСУРСОВ) расширения[вид] = список;
  просмотреть_каталоги(каталоги);
  my_utils::journal::журналировать("ресурсы", УровниЖурнала::Информация, [&] {
    std::string текст = "Загруженные имена ресурсов: ";
    bool первый = true;
    for (const auto& [вид, таблица] : имена) {
      if (!первый) текст += ", ";
      первый = false;
      текст += "\n" + вид + ": " + текст_таблицы(таблица);
    }
    return текст;
  });
}

void ИменаРесурсов::просмотреть_каталоги(const std::vector<std::string>& список) {
  std::map<std::string, std::string> вид_расширения;
  for (const auto& [вид, список_расширений] : расширения) {
    for (const std::string& расширение : список_расширений) вид_расширения[расширение] = вид;
  }
  for (const std::string& каталог : список) {
    const fs::path путь_каталога = путь_из_utf8(каталог);
    std::error_code ошибка;
    if (!fs::is_directory(путь_каталога, ошибка)) continue;

    // The listing order of a folder differs between file systems; sorting makes the winner of two files of one
    // kind and name (a.jpg, a.png) the same everywhere: the later name in byte order.
    std::vector<std::string> имена_файлов;
    for (const fs::directory_entry& запись : fs::directory_iterator(путь_каталога)) {
      имена_файлов.push_back(utf8_из_пути(запись.path().filename()));
    }
    std::sort(имена_файлов.begin(), имена_файлов.end());

    for (const std::string& имя_файла : имена_файлов) {
      const std::size_t точка = имя_файла.rfind('.');
      if (точка == std::string::npos || точка == 0) continue;
      const auto вид = вид_расширения.find(resources::в_нижний_регистр(std::string_view(имя_файла).substr(точка)));
      if (вид == вид_расширения.end()) continue;
      имена[вид->second][имя_файла.substr(0, точка)] = utf8_из_пути(путь_каталога / путь_из_utf8(имя_файла));
    }
  }
}

std::string ИменаРесурсов::путь(const std::string& имя, const std::string& вид) const {
  const auto таблица = имена.find(вид);
  if (таблица != имена.end()) {
    const auto запись = таблица->second.find(имя);
    if (запись != таблица->second.end()) return запись->second;
  }
  throw РесурсыИсключение(вид + "[" + имя + "]");
}

}  // namespace ozo
