/*
 * Serialises a mesh into a little-endian binary layout and writes it to a file. Both layouts open
 * with the bytes 'O', 'Z', 'O', ' ', then a u16 version (1 for plain, 2 with skeleton) and u16
 * vertex and triangle counts. Version 2 adds u16 group and weight counts, then, after the shared
 * geometry, appends length-prefixed group names and (group, vertex, weight) records. Any count
 * above 65535 throws before the bytes are returned.
 */
#include "tools/zapis/zapis_mesha.h"

#include <bit>
#include <fstream>
#include <stdexcept>

namespace ozo::zapis {
namespace {

constexpr std::size_t НАИБОЛЬШЕЕ_ЧИСЛО = 65535;

// Low byte first, so the output is little-endian whatever the host's byte order.
void добавить_u16(std::vector<std::uint8_t>& байты, std::uint16_t значение) {
  байты.push_back(static_cast<std::uint8_t>(значение & 0xFFu));
  байты.push_back(static_cast<std::uint8_t>(значение >> 8));
}

// The float's bit pattern is written in the same low-byte-first order.
void добавить_float(std::vector<std::uint8_t>& байты, float значение) {
  const auto слово = std::bit_cast<std::uint32_t>(значение);
  for (int сдвиг = 0; сдвиг < 32; сдвиг += 8) байты.push_back(static_cast<std::uint8_t>(слово >> сдвиг));
}

// Narrows a count to 16 bits; 65535 itself still fits, and anything larger throws with the name of
// what overflowed.
std::uint16_t счётчик(std::size_t число, const char* что) {
  if (число > НАИБОЛЬШЕЕ_ЧИСЛО) throw std::invalid_argument(std::string("в меше больше 65535 ") + что);
  return static_cast<std::uint16_t>(число);
}

// Every vertex needs a texture coordinate and a normal. Lengths that differ throw before any byte
// is produced.
void проверить_массивы(const ОписаниеМеша& меш) {
  if (меш.текстурные_координаты.size() != меш.позиции.size() || меш.нормали.size() != меш.позиции.size())
    throw std::invalid_argument("позиции, текстурные координаты и нормали меша разной длины");
}

void добавить_заголовок(std::vector<std::uint8_t>& байты, std::uint16_t версия, const ОписаниеМеша& меш) {
  for (char буква : {'O', 'Z', 'O', ' '}) байты.push_back(static_cast<std::uint8_t>(буква));
  добавить_u16(байты, версия);
  добавить_u16(байты, счётчик(меш.позиции.size(), "вершин"));
  добавить_u16(байты, счётчик(меш.треугольники.size(), "треугольников"));
}

// Writes all positions, then all texture coordinates, then all normals, then the triangle indices,
// as separate runs rather than interleaved per vertex.
void добавить_геометрию(std::vector<std::uint8_t>& байты, const ОписаниеМеша& меш) {
  for (const auto& п : меш.позиции)
    for (float ч : п) добавить_float(байты, ч);
  for (const auto& т : меш.текстурные_координаты)
    for (float ч : т) добавить_float(байты, ч);
  for (const auto& н : меш.нормали)
    for (float ч : н) добавить_float(байты, ч);
  for (const auto& тр : меш.треугольники)
    for (std::uint16_t в : тр) добавить_u16(байты, в);
}

}  // namespace

std::vector<std::uint8_t> байты_меша(const ОписаниеМеша& меш) {
  проверить_массивы(меш);
  std::vector<std::uint8_t> байты;
  // The 10 header bytes are four magic bytes plus three u16 fields. The reserve is only a capacity
  // hint.
  байты.reserve(10 + 32 * меш.позиции.size() + 6 * меш.треугольники.size());
  добавить_заголовок(байты, 1, меш);
  добавить_геометрию(байты, меш);
  return байты;
}

std::vector<std::uint8_t> байты_меша_со_скелетом(const ОписаниеМешаСоСкелетом& меш) {
  проверить_массивы(меш);
  std::vector<std::uint8_t> байты;
  добавить_заголовок(байты, 2, меш);
  // Version 2 puts the group and weight counts right after the common header and before the
  // geometry.
  добавить_u16(байты, счётчик(меш.имена_групп.size(), "групп"));
  добавить_u16(байты, счётчик(меш.веса.size(), "весов"));
  добавить_геометрию(байты, меш);
  for (const std::string& имя : меш.имена_групп) {
    // The length is the string's byte count, not its character count.
    добавить_u16(байты, счётчик(имя.size(), "байтов в имени группы"));
    байты.insert(байты.end(), имя.begin(), имя.end());
  }
  for (const ЗаписьВеса& з : меш.веса) {
    добавить_u16(байты, з.группа);
    добавить_u16(байты, з.вершина);
    добавить_float(байты, з.вес);
  }
  return байты;
}

void записать_байты(const std::filesystem::path& путь, const std::vector<std::uint8_t>& байты) {
  std::ofstream файл(путь, std::ios::binary | std::ios::trunc);
  файл.write(reinterpret_cast<const char*>(байты.data()), static_cast<std::streamsize>(байты.size()));
  // Closing before testing the stream means a failure while flushing on close also raises the
  // error.
  файл.close();
  if (!файл) throw std::runtime_error("не удалось записать файл " + путь.string());
}

void записать_меш(const std::filesystem::path& путь, const ОписаниеМеша& меш) {
  записать_байты(путь, байты_меша(меш));
}

void записать_меш_со_скелетом(const std::filesystem::path& путь, const ОписаниеМешаСоСкелетом& меш) {
  записать_байты(путь, байты_меша_со_скелетом(меш));
}

}  // namespace ozo::zapis
