#pragma once
// Whole-file reading shared by the settings, the level files and the aeroplane's trajectory, so that every text
// file of the program meets the same rules: the name is UTF-8 whatever the platform, and a text must be strict
// UTF-8. A UTF-8 byte-order mark is not removed (it stays at the start of the text); UTF-16 and UTF-32 texts, whose
// marks hold bytes that never occur in UTF-8, are unreadable. Needs nothing but the standard library.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace my_utils {

enum class ЧтениеФайла {
  прочитан,
  // Nothing of that name exists.
  не_найден,
  // It exists but cannot be opened or read (a directory, no access, an I/O error), or is not UTF-8 text.
  не_читается,
};

// The path of a file name written in UTF-8.
std::filesystem::path путь_из_utf8(std::string_view имя);

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool это_utf8(std::string_view текст);

// The whole file into `байты` / `текст` (replaced, left empty on failure).
ЧтениеФайла прочитать_байты(const std::string& имя_файла, std::string& байты);
ЧтениеФайла прочитать_текст(const std::string& имя_файла, std::string& текст);

class ОшибкаФайла : public std::runtime_error {
 public:
  ОшибкаФайла(ЧтениеФайла причина, const std::string& сообщение) : std::runtime_error(сообщение), причина(причина) {}
  ЧтениеФайла причина;
};

// The text of the file; raises ОшибкаФайла with "Не найден файл <имя>" or "Файл <имя> не читается!".
std::string прочитать_текстовый_файл(const std::string& имя_файла);

}  // namespace my_utils
