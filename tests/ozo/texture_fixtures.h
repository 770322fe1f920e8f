#pragma once
// Fixtures for the image and font tests: a temporary resource folder with a Cyrillic name, small PNG files
// written in the test (through SDL_image, or byte by byte for the kinds SDL_image cannot write), the Liberation
// font; the folder and the log catcher are the shared ones.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/obshchee/pomoshniki.h"

namespace ozo::test {

namespace fs = std::filesystem;

inline constexpr const char* ФАЙЛ_ШРИФТА = "/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf";

using obshchee::ВременнаяПапка;
using obshchee::ПерехватЖурнала;
using obshchee::СтрокаЖурнала;

// A surface of the given format filled from bytes given row by row, tightly packed (SDL pads each row itself).
inline SDL_Surface* сделать_поверхность(int ширина, int высота, Uint32 формат, const std::vector<std::uint8_t>& байты) {
  SDL_Surface* поверхность = SDL_CreateRGBSurfaceWithFormat(0, ширина, высота, 0, формат);
  const int в_строке = ширина * поверхность->format->BytesPerPixel;
  for (int y = 0; y < высота; ++y) {
    std::copy_n(байты.begin() + y * в_строке, в_строке, static_cast<std::uint8_t*>(поверхность->pixels) + y * поверхность->pitch);
  }
  return поверхность;
}

// Writes a PNG through SDL_image from a surface made of the given bytes.
inline void записать_png(const std::string& путь, int ширина, int высота, Uint32 формат,
                         const std::vector<std::uint8_t>& байты, const std::vector<SDL_Color>& палитра = {}) {
  SDL_Surface* поверхность = сделать_поверхность(ширина, высота, формат, байты);
  if (!палитра.empty()) {
    SDL_SetPaletteColors(поверхность->format->palette, палитра.data(), 0, static_cast<int>(палитра.size()));
  }
  IMG_SavePNG(поверхность, путь.c_str());
  SDL_FreeSurface(поверхность);
}

// Writes a PNG byte by byte (uncompressed deflate blocks), for the colour types and depths SDL_image does not
// write: grey, 16-bit, palettes with transparency (PLTE and tRNS given as their chunk bytes). строки are the
// scanlines without their filter byte.
inline void записать_png_вручную(const std::string& путь, std::uint32_t ширина, std::uint32_t высота,
                                 std::uint8_t тип_цвета, std::uint8_t глубина,
                                 const std::vector<std::vector<std::uint8_t>>& строки,
                                 const std::vector<std::uint8_t>& палитра = {},
                                 const std::vector<std::uint8_t>& прозрачность = {}) {
  auto crc = [](const std::vector<std::uint8_t>& данные) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t б : данные) {
      c ^= б;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  auto be32 = [](std::vector<std::uint8_t>& в, std::uint32_t v) {
    for (int сдвиг = 24; сдвиг >= 0; сдвиг -= 8) в.push_back(static_cast<std::uint8_t>(v >> сдвиг));
  };
  std::vector<std::uint8_t> файл = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto блок = [&](const char* тип, const std::vector<std::uint8_t>& данные) {
    be32(файл, static_cast<std::uint32_t>(данные.size()));
    std::vector<std::uint8_t> с_типом(тип, тип + 4);
    с_типом.insert(с_типом.end(), данные.begin(), данные.end());
    файл.insert(файл.end(), с_типом.begin(), с_типом.end());
    be32(файл, crc(с_типом));
  };
  std::vector<std::uint8_t> заголовок;
  be32(заголовок, ширина);
  be32(заголовок, высота);
  заголовок.insert(заголовок.end(), {глубина, тип_цвета, 0, 0, 0});
  блок("IHDR", заголовок);
  if (!палитра.empty()) блок("PLTE", палитра);
  if (!прозрачность.empty()) блок("tRNS", прозрачность);

  std::vector<std::uint8_t> сырые;
  for (const auto& строка : строки) {
    сырые.push_back(0);  // filter: none
    сырые.insert(сырые.end(), строка.begin(), строка.end());
  }
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t б : сырые) {
    a = (a + б) % 65521u;
    b = (b + a) % 65521u;
  }
  const auto длина = static_cast<std::uint16_t>(сырые.size());
  std::vector<std::uint8_t> поток = {0x78, 0x01, 0x01, static_cast<std::uint8_t>(длина & 0xFF),
                                     static_cast<std::uint8_t>(длина >> 8),
                                     static_cast<std::uint8_t>(~длина & 0xFF),
                                     static_cast<std::uint8_t>((~длина >> 8) & 0xFF)};
  поток.insert(поток.end(), сырые.begin(), сырые.end());
  be32(поток, (b << 16) | a);
  блок("IDAT", поток);
  блок("IEND", {});

  std::ofstream(путь, std::ios::binary).write(reinterpret_cast<const char*>(файл.data()),
                                               static_cast<std::streamsize>(файл.size()));
}

// Pixel (x, y) of a surface as its bytes in memory.
inline std::vector<std::uint8_t> байты_пикселя(const SDL_Surface& поверхность, int x, int y) {
  const int байт = поверхность.format->BytesPerPixel;
  const auto* начало = static_cast<const std::uint8_t*>(поверхность.pixels) + y * поверхность.pitch + x * байт;
  return {начало, начало + байт};
}

}  // namespace ozo::test
