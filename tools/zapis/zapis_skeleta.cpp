/*
 * Turns a skeleton description into ".sk" bytes and saves them to disk. Писатель gathers the
 * output as little-endian fields and checks each count. байты_скелета writes a tag and version 2,
 * the bone and animation counts, then each bone field in its own run: all names, then all parents,
 * then all rest records. After the animation names come each animation's header, channels and
 * rows. записать_скелет builds these bytes and writes them in binary mode.
 */
#include "tools/zapis/zapis_skeleta.h"

#include <bit>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace ozo::zapis {
namespace {

// 65535, the largest value a u16 count field can hold.
constexpr std::size_t НАИБОЛЬШИЙ_СЧЁТЧИК = std::numeric_limits<std::uint16_t>::max();

class Писатель {
 public:
  // Low byte first: 0x1234 is written as 34 12.
  void u16(std::uint16_t значение) {
    байты.push_back(static_cast<std::uint8_t>(значение & 0xFF));
    байты.push_back(static_cast<std::uint8_t>(значение >> 8));
  }
  // The two's-complement bits are kept, so -1 is written as FF FF.
  void i16(std::int16_t значение) { u16(static_cast<std::uint16_t>(значение)); }
  void f32(float значение) {
    // bit_cast keeps the float's exact bit pattern, which is then written low byte first.
    const auto биты = std::bit_cast<std::uint32_t>(значение);
    for (int i = 0; i < 4; ++i) байты.push_back(static_cast<std::uint8_t>(биты >> (8 * i)));
  }
  // Throws before appending, so no part of an oversized field is written.
  void счётчик(std::size_t значение, const char* что) {
    if (значение > НАИБОЛЬШИЙ_СЧЁТЧИК) throw std::invalid_argument(std::string("слишком много: ") + что);
    u16(static_cast<std::uint16_t>(значение));
  }
  void текст(const std::string& значение) {
    // The prefix counts bytes, not letters, so a Cyrillic UTF-8 name uses two bytes per letter.
    счётчик(значение.size(), "байтов в имени");
    байты.insert(байты.end(), значение.begin(), значение.end());
  }

  std::vector<std::uint8_t> байты;
};

}  // namespace

std::vector<std::uint8_t> байты_скелета(const ОписаниеСкелета& описание) {
  Писатель п;
  for (char c : std::string("OZO ")) п.байты.push_back(static_cast<std::uint8_t>(c));
  п.u16(2);
  п.счётчик(описание.кости.size(), "костей");
  п.счётчик(описание.анимации.size(), "анимаций");
  for (const ОписаниеКости& кость : описание.кости) п.текст(кость.имя);
  for (const ОписаниеКости& кость : описание.кости) п.i16(кость.родитель);
  for (const ОписаниеКости& кость : описание.кости) {
    // Each rest record is 12 position bytes, 12 zero bytes and 16 rotation bytes, 40 in all.
    for (float значение : кость.позиция) п.f32(значение);
    п.байты.insert(п.байты.end(), 12, 0);  // unused part of the rest record
    for (float значение : кость.поворот) п.f32(значение);
  }
  for (const ОписаниеАнимации& анимация : описание.анимации) п.текст(анимация.имя);
  for (const ОписаниеАнимации& анимация : описание.анимации) {
    п.счётчик(анимация.каналы.size(), "каналов");
    п.счётчик(анимация.строки.size(), "строк");
    п.i16(анимация.первый_кадр);
    п.i16(анимация.последний_кадр);
    for (const ОписаниеКанала& канал : анимация.каналы) {
      п.u16(канал.кость);
      п.u16(канал.тип_кривой);
    }
    for (const std::vector<float>& строка : анимация.строки) {
      // With 3 channels, every row must hold exactly 3 floats.
      if (строка.size() != анимация.каналы.size()) {
        throw std::invalid_argument("ширина строки анимации " + анимация.имя + " не равна числу каналов");
      }
      for (float значение : строка) п.f32(значение);
    }
  }
  return std::move(п.байты);
}

void записать_скелет(const std::string& путь, const ОписаниеСкелета& описание) {
  const std::vector<std::uint8_t> байты = байты_скелета(описание);
  // The u8string makes the path be read as UTF-8 whatever the locale.
  std::ofstream файл(std::filesystem::path(std::u8string(путь.begin(), путь.end())), std::ios::binary);
  файл.write(reinterpret_cast<const char*>(байты.data()), static_cast<std::streamsize>(байты.size()));
  файл.close();
  // Checking after close also catches errors raised while flushing.
  if (!файл) throw std::runtime_error("не удалось записать файл " + путь);
}

}  // namespace ozo::zapis
