/*
 * Reads a whole file, named in UTF-8, into a string and reports whether it was read, not found or
 * unreadable. прочитать_байты looks the name up before opening it, so a missing entry is told
 * apart from one that fails later. прочитать_текст adds a strict UTF-8 check, and
 * прочитать_текстовый_файл turns the outcome into the text or an ОшибкаФайла. On every failure the
 * output string is left empty.
 */
#include "my_utils/fajl.h"

#include <array>
#include <fstream>
#include <system_error>

namespace my_utils {

std::filesystem::path путь_из_utf8(std::string_view имя) {
  // Built through std::u8string, the path takes the bytes as UTF-8 rather than the platform's
  // narrow encoding.
  return std::filesystem::path(std::u8string(имя.begin(), имя.end()));
}

bool это_utf8(std::string_view текст) {
  std::size_t i = 0;
  while (i < текст.size()) {
    const unsigned char первый = static_cast<unsigned char>(текст[i]);
    if (первый < 0x80) {
      ++i;
      continue;
    }
    std::size_t длина = 0;
    char32_t код = 0, наименьший = 0;
    // 0xC0 and 0xC1 are left out because they can only begin overlong two-byte forms.
    if (первый >= 0xC2 && первый <= 0xDF) {
      длина = 2, код = первый & 0x1F, наименьший = 0x80;
    } else if (первый >= 0xE0 && первый <= 0xEF) {
      длина = 3, код = первый & 0x0F, наименьший = 0x800;
    } else if (первый >= 0xF0 && первый <= 0xF4) {
      длина = 4, код = первый & 0x07, наименьший = 0x10000;
    } else {
      return false;
    }
    // This check comes first, so a sequence cut off at the end of the text (a lone final 0xE2)
    // fails before any byte past the end is read.
    if (текст.size() - i < длина) return false;
    for (std::size_t k = 1; k < длина; ++k) {
      const unsigned char следующий = static_cast<unsigned char>(текст[i + k]);
      if ((следующий & 0xC0) != 0x80) return false;
      код = (код << 6) | (следующий & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (код < наименьший || код > 0x10FFFF || (код >= 0xD800 && код <= 0xDFFF)) return false;
    i += длина;
  }
  return true;
}

ЧтениеФайла прочитать_байты(const std::string& имя_файла, std::string& байты) {
  байты.clear();
  const std::filesystem::path путь = путь_из_utf8(имя_файла);
  std::error_code ошибка;
  const std::filesystem::file_status состояние = std::filesystem::status(путь, ошибка);
  // A failed look-up other than "no such entry" (a folder on the way without access) means the name may well
  // exist: that is a file that cannot be read, not a missing one.
  if (состояние.type() == std::filesystem::file_type::not_found) return ЧтениеФайла::не_найден;
  if (ошибка) return ЧтениеФайла::не_читается;
  std::ifstream файл(путь, std::ios::binary);
  if (!файл) return ЧтениеФайла::не_читается;
  // A directory opens but fails at the first read, which leaves the stream bad.
  std::array<char, 16384> буфер;
  // The count from gcount is appended even when read fails, so the last partial block is kept. A
  // 16484-byte file gives 16384 bytes and then 100.
  do {
    файл.read(буфер.data(), буфер.size());
    байты.append(буфер.data(), static_cast<std::size_t>(файл.gcount()));
  } while (файл);
  // The end of the file sets only eof and fail; bad marks a real read error, so the partial bytes
  // are dropped.
  if (файл.bad()) {
    байты.clear();
    return ЧтениеФайла::не_читается;
  }
  return ЧтениеФайла::прочитан;
}

ЧтениеФайла прочитать_текст(const std::string& имя_файла, std::string& текст) {
  const ЧтениеФайла итог = прочитать_байты(имя_файла, текст);
  if (итог != ЧтениеФайла::прочитан) return итог;
  if (!это_utf8(текст)) {
    текст.clear();
    return ЧтениеФайла::не_читается;
  }
  return итог;
}

std::string прочитать_текстовый_файл(const std::string& имя_файла) {
  std::string текст;
  switch (прочитать_текст(имя_файла, текст)) {
    case ЧтениеФайла::прочитан:
      return текст;
    case ЧтениеФайла::не_найден:
      throw ОшибкаФайла(ЧтениеФайла::не_найден, "Не найден файл " + имя_файла);
    case ЧтениеФайла::не_читается:
      break;
  }
  throw ОшибкаФайла(ЧтениеФайла::не_читается, "Файл " + имя_файла + " не читается!");
}

}  // namespace my_utils
