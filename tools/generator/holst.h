#pragma once
// Pictures painted in code for the data generator: a canvas of linear RGBA in 0..1 with antialiased shapes given
// by signed distance functions, text rendered with SDL2_ttf, and PNG output through SDL2_image (8-bit truecolour,
// RGB or RGBA). Row 0 is the top of the picture. Everything here is deterministic: no clocks, no shared random state.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dannye {

using Цвет = std::array<double, 4>;  // r, g, b, a in 0..1

Цвет смесь(const Цвет& а, const Цвет& б, double доля);
Цвет с_прозрачностью(Цвет ц, double альфа);

// A deterministic hash of integer coordinates into [0, 1).
double шум_точки(std::int64_t x, std::int64_t y, std::uint32_t зерно);
// Smooth value noise with period-free lattice spacing `шаг` pixels, in [0, 1).
double плавный_шум(double x, double y, double шаг, std::uint32_t зерно);

class Холст {
 public:
  Холст(int ширина, int высота, Цвет фон = {0, 0, 0, 0});

  int ширина() const { return ширина_; }
  int высота() const { return высота_; }
  Цвет пиксель(int x, int y) const {
    const auto& п = пиксели_[static_cast<std::size_t>(y) * ширина_ + x];
    return {п[0], п[1], п[2], п[3]};
  }

  // Source-over blend of the colour with coverage `доля` (0..1) times its alpha.
  void наложить(int x, int y, const Цвет& ц, double доля);
  // Replaces the pixel outright (alpha included).
  void заменить(int x, int y, const Цвет& ц) {
    пиксели_[static_cast<std::size_t>(y) * ширина_ + x] = {static_cast<float>(ц[0]), static_cast<float>(ц[1]),
                                                            static_cast<float>(ц[2]), static_cast<float>(ц[3])};
  }

  // Paints where расстояние(x, y) < 0, with a one-pixel soft edge; (x, y) are pixel-centre coordinates. Only the
  // box [x0, x1) x [y0, y1) is visited. цвет_в_точке, when given, colours each pixel instead of ц.
  void фигура(int x0, int y0, int x1, int y1, const std::function<double(double, double)>& расстояние, const Цвет& ц,
              const std::function<Цвет(double, double)>& цвет_в_точке = {});
  void круг(double cx, double cy, double r, const Цвет& ц);
  void кольцо(double cx, double cy, double r_внутр, double r_внеш, const Цвет& ц);
  // Rounded rectangle, centre and half sizes, corner radius.
  void скруглённый_прямоугольник(double cx, double cy, double пш, double пв, double радиус, const Цвет& ц);
  void отрезок(double x0, double y0, double x1, double y1, double толщина, const Цвет& ц);

  // Writes a PNG, 3 bytes per pixel (alpha dropped) or 4. Throws std::runtime_error on failure.
  void сохранить_png(const std::filesystem::path& путь, bool с_альфой) const;

 private:
  int ширина_, высота_;
  // Single precision keeps a 1024 x 1024 canvas at 16 MiB.
  std::vector<std::array<float, 4>> пиксели_;
};

// Text through SDL2_ttf. The library must be initialised (TTF_Init) while a Шрифты lives.
class Шрифты {
 public:
  explicit Шрифты(std::filesystem::path каталог);
  ~Шрифты();
  Шрифты(const Шрифты&) = delete;
  Шрифты& operator=(const Шрифты&) = delete;

  // Paints UTF-8 text centred on (cx, cy) with the font file (in the fonts folder) at the point size; the glyphs
  // are stretched by растяжение_x horizontally (to undo a stretch the picture gets on screen) and shrunk as a
  // whole when wider than наибольшая_ширина. Throws std::runtime_error when the font or the text fails.
  void написать(Холст& х, const std::string& текст, const std::string& файл, int размер, double cx, double cy,
                const Цвет& ц, double растяжение_x = 1.0, double наибольшая_ширина = 1e9);

 private:
  std::filesystem::path каталог_;
};

}  // namespace dannye
