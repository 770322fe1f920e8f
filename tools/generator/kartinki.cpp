#include "tools/generator/kartinki.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace dannye {
namespace {

const std::string ЗАГОЛОВКИ = "LiberationSerif-BoldItalic.ttf";
const std::string НАДПИСИ = "LiberationSans-Bold.ttf";
const Цвет ЗОЛОТО{1.0, 0.82, 0.25, 1};

Цвет светлее(Цвет ц, double д) { return смесь(ц, {1, 1, 1, ц[3]}, д); }
Цвет темнее(Цвет ц, double д) { return смесь(ц, {0, 0, 0, ц[3]}, д); }

// A lit ball for the pictures: light from the upper left, a white highlight.
void шар(Холст& х, double cx, double cy, double r, const Цвет& ц) {
  х.фигура(static_cast<int>(cx - r - 2), static_cast<int>(cy - r - 2), static_cast<int>(cx + r + 3),
           static_cast<int>(cy + r + 3), [&](double x, double y) { return std::hypot(x - cx, y - cy) - r; }, ц,
           [&](double x, double y) {
             const double nx = (x - cx) / r, ny = (y - cy) / r, nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
             const double свет = std::max(0.0, -0.5 * nx - 0.5 * ny + 0.7 * nz);
             const double блик = std::pow(std::max(0.0, -0.4 * nx - 0.4 * ny + 0.82 * nz), 30);
             Цвет р = темнее(ц, 0.7 - 0.7 * свет);
             return светлее(р, блик);
           });
}

// Text with a dark shadow under it.
void надпись(Шрифты& ш, Холст& х, const std::string& текст, const std::string& шрифт, int размер, double cx,
             double cy, const Цвет& ц, double растяжение = 1.0, double ширина = 1e9) {
  const double с = std::max(2.0, размер / 24.0);
  ш.написать(х, текст, шрифт, размер, cx + с, cy + с, {0, 0, 0, 0.6 * ц[3]}, растяжение, ширина);
  ш.написать(х, текст, шрифт, размер, cx, cy, ц, растяжение, ширина);
}

// Vertical gradient over the whole canvas.
void градиент(Холст& х, const Цвет& верх, const Цвет& низ, int высота) {
  for (int y = 0; y < х.высота(); ++y)
    for (int x = 0; x < х.ширина(); ++x) х.заменить(x, y, смесь(верх, низ, std::min(1.0, static_cast<double>(y) / высота)));
}

// A chain of balls along a sine wave, for the menu backgrounds.
void цепочка(Холст& х, double x0, double x1, double y, double амплитуда, double r, int сдвиг_цвета) {
  const int n = static_cast<int>((x1 - x0) / (2 * r));
  for (int i = 0; i < n; ++i) {
    const double x = x0 + r + i * 2 * r;
    шар(х, x, y + амплитуда * std::sin(x / 90.0), r, цвет_шарика((i / 2 + сдвиг_цвета) % 6));
  }
}

// A button face: a rounded slab with a bevel, its look chosen by вид (0 normal, 1 under the cursor, 2 pressed).
void плита(Холст& х, double cx, double cy, double пш, double пв, double р, const Цвет& ц, int вид) {
  const Цвет основа = вид == 1 ? светлее(ц, 0.25) : вид == 2 ? темнее(ц, 0.25) : ц;
  if (вид == 1) х.скруглённый_прямоугольник(cx, cy, пш + 4, пв + 4, р + 4, ЗОЛОТО);
  х.скруглённый_прямоугольник(cx, cy, пш, пв, р, темнее(основа, 0.45));
  х.фигура(static_cast<int>(cx - пш), static_cast<int>(cy - пв), static_cast<int>(cx + пш) + 1,
           static_cast<int>(cy + пв) + 1,
           [&](double x, double y) {
             const double и = р - 6, qx = std::abs(x - cx) - (пш - 6 - и), qy = std::abs(y - cy) - (пв - 6 - и);
             return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - и;
           },
           основа,
           [&](double, double y) {
             const double t = (y - (cy - пв)) / (2 * пв);
             return вид == 2 ? смесь(темнее(основа, 0.15), светлее(основа, 0.1), t)
                             : смесь(светлее(основа, 0.35), темнее(основа, 0.2), t);
           });
}

}  // namespace

Цвет цвет_шарика(int к) {
  static const std::array<Цвет, 6> цвета{{{1.0, 0.16, 0.12, 1},
                                          {0.18, 0.92, 0.22, 1},
                                          {0.22, 0.45, 1.0, 1},
                                          {1.0, 0.92, 0.12, 1},
                                          {0.78, 0.30, 1.0, 1},
                                          {1.0, 0.56, 0.08, 1}}};
  return цвета[static_cast<std::size_t>(к) % 6];
}

Холст текстура_шарика(int к, double альфа) {
  Холст х(256, 256);
  const Цвет ц = с_прозрачностью(цвет_шарика(к), альфа);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const double v = (y + 0.5) / 256.0;
      // Soft-edged light band round the equator and light caps at the poles.
      const double пояс = std::clamp((0.075 - std::abs(v - 0.5)) * 256.0 / 2.0 + 0.5, 0.0, 1.0);
      const double шапка = std::clamp((0.11 - std::min(v, 1.0 - v)) * 256.0 / 2.0 + 0.5, 0.0, 1.0);
      const double пятна = 0.96 + 0.04 * плавный_шум(x, y, 16, 7u + static_cast<std::uint32_t>(к));
      Цвет р = ц;
      for (int i = 0; i < 3; ++i) р[i] *= пятна;
      р = светлее(р, 0.75 * пояс + 0.55 * шапка);
      р[3] = std::min(1.0, альфа + 0.15 * (пояс + шапка) * (альфа < 1.0));
      х.заменить(x, y, р);
    }
  return х;
}

Холст кнопки_заставки(Шрифты& ш) {
  Холст х(1024, 1024);
  const std::array<std::string, 2> подписи{"Игра", "Выход"};
  const std::array<Цвет, 2> цвета{{{0.20, 0.62, 0.25, 1}, {0.72, 0.22, 0.16, 1}}};
  for (int кнопка = 0; кнопка < 2; ++кнопка)
    for (int вид = 0; вид < 3; ++вид) {
      const double cx = 256 + 512 * кнопка, cy = 150 + 300 * вид, сдвиг = вид == 2 ? 4 : 0;
      плита(х, cx, cy, 236, 130, 56, цвета[кнопка], вид);
      надпись(ш, х, подписи[кнопка], ЗАГОЛОВКИ, 130, cx + сдвиг, cy + сдвиг, вид == 1 ? ЗОЛОТО : Цвет{1, 1, 1, 1});
    }
  return х;
}

Холст кнопки_уровней(Шрифты& ш, int атлас) {
  Холст х(1024, 1024);
  const int первый = атлас == 1 ? 1 : 9, последний = атлас == 1 ? 8 : 12;
  for (int уровень = первый; уровень <= последний; ++уровень) {
    const int k = уровень - первый;
    // Buttons grow warmer in colour as the levels grow harder.
    const Цвет ц = смесь({0.15, 0.45, 0.85, 1}, {0.85, 0.2, 0.25, 1}, (уровень - 1) / 11.0);
    for (int вид = 0; вид < 3; ++вид) {
      const int клетка = 3 * k + вид;
      const double cx = (клетка % 5) * 200 + 100, cy = (клетка / 5) * 200 + 100, сдвиг = вид == 2 ? 3 : 0;
      const Цвет основа = вид == 1 ? светлее(ц, 0.25) : вид == 2 ? темнее(ц, 0.25) : ц;
      if (вид == 1) х.круг(cx, cy, 95, ЗОЛОТО);
      шар(х, cx, cy, 88, основа);
      х.кольцо(cx, cy, 80, 88, с_прозрачностью(темнее(основа, 0.4), 0.8));
      надпись(ш, х, std::to_string(уровень), НАДПИСИ, уровень < 10 ? 96 : 84, cx + сдвиг, cy + сдвиг + 2,
              вид == 1 ? ЗОЛОТО : Цвет{1, 1, 1, 1});
    }
  }
  return х;
}

Холст фон_заставки(Шрифты& ш) {
  // Shown with the texture rectangle (0, 0, 1, 0.75): only the top 1024 x 768 is seen, on the whole window.
  Холст х(1024, 1024);
  градиент(х, {0.05, 0.08, 0.25, 1}, {0.12, 0.35, 0.22, 1}, 768);
  цепочка(х, 0, 330, 560, 60, 26, 0);
  цепочка(х, 700, 1024, 560, 60, 26, 3);
  цепочка(х, 0, 1024, 720, 14, 20, 1);
  надпись(ш, х, "Шарики", ЗАГОЛОВКИ, 180, 512, 130, ЗОЛОТО);
  return х;
}

Холст фон_выбора(Шрифты& ш) {
  Холст х(1024, 1024);
  градиент(х, {0.08, 0.10, 0.28, 1}, {0.10, 0.28, 0.20, 1}, 768);
  цепочка(х, 0, 1024, 740, 8, 14, 2);
  надпись(ш, х, "Выбор уровня", ЗАГОЛОВКИ, 84, 512, 62, ЗОЛОТО);
  return х;
}

Холст фон_конца_игры(Шрифты& ш) {
  // Shown on 0.6 x 0.5 of a 4:3 window: an aspect of 1.6 against the picture's 2, so text is drawn 1.25 wide.
  Холст х(512, 256);
  х.скруглённый_прямоугольник(256, 128, 252, 124, 30, {0.9, 0.75, 0.3, 0.95});
  х.скруглённый_прямоугольник(256, 128, 244, 116, 24, {0.35, 0.05, 0.06, 0.92});
  надпись(ш, х, "Игра окончена", ЗАГОЛОВКИ, 52, 256, 100, {1, 0.85, 0.8, 1}, 1.25, 470);
  надпись(ш, х, "Пробел — продолжить", НАДПИСИ, 24, 256, 185, {0.95, 0.9, 0.7, 1}, 1.25, 470);
  return х;
}

Холст надпись_победы(Шрифты& ш) {
  // Shown at 0.63 x 0.35 of a 4:3 window (aspect 2.4) from a picture of aspect 2.
  Холст х(512, 256);
  надпись(ш, х, "Победа!", ЗАГОЛОВКИ, 130, 256, 128, ЗОЛОТО, 1.0 / 1.2, 500);
  return х;
}

Холст фон_победы() {
  // The whole victory panel. The game writes the score in dark magenta over panel widths 0.2 to 0.8 and heights
  // 0.2 to 0.33, after this picture: an opaque light plate there keeps it readable whatever field lies behind.
  Холст х(512, 512);
  х.скруглённый_прямоугольник(256, 256, 252, 252, 40, {0.95, 0.8, 0.3, 0.95});
  х.скруглённый_прямоугольник(256, 256, 244, 244, 34, {0.10, 0.16, 0.40, 0.88});
  х.скруглённый_прямоугольник(256, (1.0 - 0.265) * 512, 0.33 * 512, 0.085 * 512, 18, {0.95, 0.8, 0.3, 1.0});
  х.скруглённый_прямоугольник(256, (1.0 - 0.265) * 512, 0.32 * 512, 0.075 * 512, 14, {0.99, 0.96, 0.86, 1.0});
  for (int i = 0; i < 12; ++i) шар(х, 58 + i * 36, 462, 15, цвет_шарика(i % 6));
  return х;
}

Холст пауза(Шрифты& ш) {
  // Shown at 0.4 x 0.1 of a 4:3 window (aspect 5.33) from a picture of aspect 4.
  Холст х(512, 128);
  х.скруглённый_прямоугольник(256, 64, 250, 60, 28, {0.05, 0.05, 0.1, 0.7});
  надпись(ш, х, "ПАУЗА", ЗАГОЛОВКИ, 90, 256, 64, ЗОЛОТО, 0.75);
  return х;
}

}  // namespace dannye
