/*
 * Paints pictures into a float RGBA canvas and saves them as PNG. Every shape is a signed distance
 * function passed to фигура, which gives pixels within half a pixel of the edge partial coverage
 * and blends them through наложить. Text is rendered white by SDL_ttf, and only its alpha is
 * resampled bilinearly onto the canvas in the caller's colour. сохранить_png converts each channel
 * to 8 bits and writes through SDL_image. Value noise hashes integer lattice points and
 * interpolates between them smoothly.
 */
#include "tools/generator/holst.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace dannye {
namespace {

std::uint8_t байт(double значение) {
  // Clamps before scaling, so out-of-range values saturate: 0.5 → 127.5 → 128, −0.2 → 0, 1.3 →
  // 255.
  return static_cast<std::uint8_t>(std::lround(std::clamp(значение, 0.0, 1.0) * 255.0));
}

// Equals 3t² − 2t³. It is 0 at 0, 1 at 1 and 0.5 at 0.5, with zero slope at both ends, so
// interpolated noise shows no creases along lattice lines.
double гладкий_шаг(double t) { return t * t * (3.0 - 2.0 * t); }

// With these deleters, surfaces and fonts are released on every throw path below.
struct УдалитьПоверхность {
  void operator()(SDL_Surface* п) const { SDL_FreeSurface(п); }
};
using Поверхность = std::unique_ptr<SDL_Surface, УдалитьПоверхность>;

struct ЗакрытьШрифт {
  void operator()(TTF_Font* ш) const { TTF_CloseFont(ш); }
};

}  // namespace

Цвет смесь(const Цвет& а, const Цвет& б, double д) {
  // Linear per channel, alpha included. д = 0 gives а and д = 1 gives б; there is no clamping, so
  // д outside 0..1 extrapolates.
  return {а[0] + (б[0] - а[0]) * д, а[1] + (б[1] - а[1]) * д, а[2] + (б[2] - а[2]) * д, а[3] + (б[3] - а[3]) * д};
}

Цвет с_прозрачностью(Цвет ц, double альфа) {
  ц[3] = альфа;
  return ц;
}

// Negative coordinates wrap when converted to unsigned and hash like any others. After the mixing
// rounds, the top 53 bits divided by 2^53 give a double in [0, 1) with every step exactly
// representable.
double шум_точки(std::int64_t x, std::int64_t y, std::uint32_t зерно) {
  std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                    (static_cast<std::uint64_t>(y) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full ^
                    (static_cast<std::uint64_t>(зерно) << 17);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 32;
  return static_cast<double>(h >> 11) / static_cast<double>(1ull << 53);
}

double плавный_шум(double x, double y, double шаг, std::uint32_t зерно) {
  // floor rather than truncation puts negative coordinates in the cell below. With шаг 8 and x =
  // 12: fx = 1.5, ix = 1, tx = 0.5.
  const double fx = x / шаг, fy = y / шаг;
  const double ix = std::floor(fx), iy = std::floor(fy);
  const double tx = гладкий_шаг(fx - ix), ty = гладкий_шаг(fy - iy);
  const auto i = static_cast<std::int64_t>(ix), j = static_cast<std::int64_t>(iy);
  const double а = шум_точки(i, j, зерно), б = шум_точки(i + 1, j, зерно);
  const double в = шум_точки(i, j + 1, зерно), г = шум_точки(i + 1, j + 1, зерно);
  // A bilinear blend of the four corner values with smoothed weights. It stays within the corners'
  // range, so the result is in [0, 1).
  return (а + (б - а) * tx) * (1 - ty) + (в + (г - в) * tx) * ty;
}

Холст::Холст(int ширина, int высота, Цвет фон)
    : ширина_(ширина),
      высота_(высота),
      пиксели_(static_cast<std::size_t>(ширина) * высота,
               {static_cast<float>(фон[0]), static_cast<float>(фон[1]), static_cast<float>(фон[2]),
                static_cast<float>(фон[3])}) {}

void Холст::наложить(int x, int y, const Цвет& ц, double доля) {
  // Points off the canvas are ignored, so shape boxes and text may extend past the edges.
  if (x < 0 || y < 0 || x >= ширина_ || y >= высота_) return;
  const double а = std::clamp(ц[3] * доля, 0.0, 1.0);
  if (а <= 0.0) return;
  Цвет п = пиксель(x, y);
  // Source-over on non-premultiplied colours. Half-opaque red over opaque blue gives итог = 1 and
  // a colour of half red, half blue.
  const double итог = а + п[3] * (1.0 - а);
  for (int к = 0; к < 3; ++к)
    п[к] = итог > 0 ? (ц[к] * а + п[к] * п[3] * (1.0 - а)) / итог : ц[к];
  п[3] = итог;
  заменить(x, y, п);
}

void Холст::фигура(int x0, int y0, int x1, int y1, const std::function<double(double, double)>& расстояние,
                   const Цвет& ц, const std::function<Цвет(double, double)>& цвет_в_точке) {
  // The box is clipped to the canvas before the loops.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, ширина_);
  y1 = std::min(y1, высота_);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double д = расстояние(px, py);
      if (д >= 0.5) continue;
      // The distance is taken at the pixel centre. A distance of −0.5 or less gives full coverage,
      // 0 gives half and 0.25 gives a quarter.
      const double покрытие = std::clamp(0.5 - д, 0.0, 1.0);
      наложить(x, y, цвет_в_точке ? цвет_в_точке(px, py) : ц, покрытие);
    }
}

void Холст::круг(double cx, double cy, double r, const Цвет& ц) {
  // The margin of 2 below and 3 above covers the half-pixel soft edge and the truncation of the
  // int casts.
  фигура(static_cast<int>(cx - r - 2), static_cast<int>(cy - r - 2), static_cast<int>(cx + r + 3),
         static_cast<int>(cy + r + 3), [&](double x, double y) { return std::hypot(x - cx, y - cy) - r; }, ц);
}

void Холст::кольцо(double cx, double cy, double r1, double r2, const Цвет& ц) {
  // The distance to the middle circle minus half the width is negative only between the radii. For
  // r1 = 4 and r2 = 6, a point at radius 5 gives −1 and one at radius 6 gives 0.
  const double середина = (r1 + r2) / 2, пол = (r2 - r1) / 2;
  фигура(static_cast<int>(cx - r2 - 2), static_cast<int>(cy - r2 - 2), static_cast<int>(cx + r2 + 3),
         static_cast<int>(cy + r2 + 3),
         [&](double x, double y) { return std::abs(std::hypot(x - cx, y - cy) - середина) - пол; }, ц);
}

void Холст::скруглённый_прямоугольник(double cx, double cy, double пш, double пв, double р, const Цвет& ц) {
  фигура(static_cast<int>(cx - пш - 2), static_cast<int>(cy - пв - 2), static_cast<int>(cx + пш + 3),
         static_cast<int>(cy + пв + 3),
         [&](double x, double y) {
           // q is how far the point lies beyond a rectangle shrunk by the radius. For пш = 10, пв
           // = 5, р = 2 at the centre: qx = −8, qy = −3, so the distance is −3 − 2 = −5.
           const double qx = std::abs(x - cx) - (пш - р), qy = std::abs(y - cy) - (пв - р);
           return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - р;
         },
         ц);
}

void Холст::отрезок(double x0, double y0, double x1, double y1, double т, const Цвет& ц) {
  const double dx = x1 - x0, dy = y1 - y0, дд = dx * dx + dy * dy;
  фигура(static_cast<int>(std::min(x0, x1) - т - 2), static_cast<int>(std::min(y0, y1) - т - 2),
         static_cast<int>(std::max(x0, x1) + т + 3), static_cast<int>(std::max(y0, y1) + т + 3),
         [&](double x, double y) {
           // Projecting onto the segment with t clamped gives rounded ends. A zero-length segment
           // (дд = 0) becomes a disc around its first point.
           const double t = дд > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / дд, 0.0, 1.0) : 0.0;
           return std::hypot(x - x0 - t * dx, y - y0 - t * dy) - т / 2;
         },
         ц);
}

void Холст::сохранить_png(const std::filesystem::path& путь, bool с_альфой) const {
  Поверхность п(SDL_CreateRGBSurfaceWithFormat(0, ширина_, высота_, с_альфой ? 32 : 24,
                                              с_альфой ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24));
  if (!п) throw std::runtime_error(std::string("SDL_CreateRGBSurfaceWithFormat: ") + SDL_GetError());
  const int байт_на_пиксель = с_альфой ? 4 : 3;
  for (int y = 0; y < высота_; ++y) {
    // Rows are reached through pitch, because a surface row may be longer than width × bytes per
    // pixel.
    auto* строка = static_cast<std::uint8_t*>(п->pixels) + static_cast<std::ptrdiff_t>(y) * п->pitch;
    for (int x = 0; x < ширина_; ++x) {
      const Цвет ц = пиксель(x, y);
      // In RGB mode only the first three channels are written, so alpha is dropped; colours are
      // written as stored.
      for (int к = 0; к < байт_на_пиксель; ++к) строка[x * байт_на_пиксель + к] = байт(ц[к]);
    }
  }
  if (IMG_SavePNG(п.get(), путь.string().c_str()) != 0)
    throw std::runtime_error("IMG_SavePNG " + путь.string() + ": " + SDL_GetError());
}

Шрифты::Шрифты(std::filesystem::path каталог) : каталог_(std::move(каталог)) {}
Шрифты::~Шрифты() = default;

void Шрифты::написать(Холст& х, const std::string& текст, const std::string& файл, int размер, double cx, double cy,
                      const Цвет& ц, double растяжение_x, double наибольшая_ширина) {
  const std::filesystem::path путь = каталог_ / файл;
  // The font is opened and closed on every call.
  std::unique_ptr<TTF_Font, ЗакрытьШрифт> шрифт(TTF_OpenFont(путь.string().c_str(), размер));
  if (!шрифт) throw std::runtime_error("TTF_OpenFont " + путь.string() + ": " + TTF_GetError());
  Поверхность исходная(TTF_RenderUTF8_Blended(шрифт.get(), текст.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!исходная) throw std::runtime_error(std::string("TTF_RenderUTF8_Blended: ") + TTF_GetError());
  // Conversion to RGBA32 puts alpha at byte 3 of each pixel, where the lambda below reads it.
  Поверхность п(SDL_ConvertSurfaceFormat(исходная.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!п) throw std::runtime_error(std::string("SDL_ConvertSurfaceFormat: ") + SDL_GetError());
  const int sw = п->w, sh = п->h;
  double масштаб_x = растяжение_x, масштаб_y = 1.0;
  // Both axes shrink by the same factor. For sw = 200, stretch 1.5 and a limit of 240: 300 > 240,
  // so k = 0.8, which gives scales of 1.2 and 0.8.
  if (sw * масштаб_x > наибольшая_ширина) {
    const double к = наибольшая_ширина / (sw * масштаб_x);
    масштаб_x *= к;
    масштаб_y *= к;
  }
  const double ш = sw * масштаб_x, в = sh * масштаб_y;
  const double x0 = cx - ш / 2, y0 = cy - в / 2;
  auto альфа = [&](int x, int y) {
    // Zero outside the surface lets the resampled edges fade out instead of reading past the
    // buffer.
    if (x < 0 || y < 0 || x >= sw || y >= sh) return 0.0;
    return static_cast<const std::uint8_t*>(п->pixels)[y * п->pitch + x * 4 + 3] / 255.0;
  };
  // Bilinear resampling of the glyph coverage into the canvas.
  for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y0 + в)); ++y)
    for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x0 + ш)); ++x) {
      // Maps the canvas pixel centre back to source pixel coordinates. The −0.5 aligns it with
      // source sample centres before the bilinear weights are taken.
      const double sx = (x + 0.5 - x0) / масштаб_x - 0.5, sy = (y + 0.5 - y0) / масштаб_y - 0.5;
      const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
      const double fx = sx - ix, fy = sy - iy;
      const double а = (альфа(ix, iy) * (1 - fx) + альфа(ix + 1, iy) * fx) * (1 - fy) +
                       (альфа(ix, iy + 1) * (1 - fx) + альфа(ix + 1, iy + 1) * fx) * fy;
      х.наложить(x, y, ц, а);
    }
}

}  // namespace dannye
