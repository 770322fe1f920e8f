/*
 * Builds a level's ground mesh and its texture on one shared mapping between world units and
 * pixels. The mesh is a flat square at y = 0. For every tunnel range of every track it adds a
 * stone outer shell, a dark inner shell and portal faces at both ends. The texture is painted in
 * layers: grass first, then a road, kerb and shadow driven by each pixel's distance to the nearest
 * track centre line, then the cannon's pad, toilet rings, pits and flowers. The stone and dark
 * patches go in last, and the tunnel UVs point into them, so the mesh and texture must agree on
 * КАМЕНЬ_*, ТЬМА_* and ПАТЧ.
 */
#include "tools/generator/zemlya.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dannye {
namespace {

constexpr double ПИ = std::numbers::pi;
constexpr int N = РАЗМЕР_ТЕКСТУРЫ_ЗЕМЛИ;
// About 0.547 world units per pixel: 560 units spread over 1024 pixels.
constexpr double ЕДИНИЦ_НА_ПИКСЕЛЬ = 2.0 * ПОЛОВИНА_ЗЕМЛИ / N;

// Tunnel cross-section: walls up to the ball's centre height, then a half circle.
constexpr double РАДИУС_ТОННЕЛЯ = 8.5;
// One unit less than the outer radius, which makes each shell one unit thick; it is still wider
// than the ball's radius of 4.667.
constexpr double РАДИУС_ПРОХОДА = 7.5;

// Texture patches in the far corner (pixels): stone and the dark inside of a tunnel.
constexpr int КАМЕНЬ_X = 4, КАМЕНЬ_Y = 4, ТЬМА_X = 68, ТЬМА_Y = 4, ПАТЧ = 56;

// World to pixel: a = -280 maps to column 0 and a = 280 to 1024. b runs the other way, so b = 280,
// far in front of the cannon, is row 0.
double пиксель_x(double a) { return (a + ПОЛОВИНА_ЗЕМЛИ) / ЕДИНИЦ_НА_ПИКСЕЛЬ; }
double пиксель_y(double b) { return (ПОЛОВИНА_ЗЕМЛИ - b) / ЕДИНИЦ_НА_ПИКСЕЛЬ; }
// The inverse of the two above, returning the centre of a pixel: pixel (0, 0) is about (-279.73,
// 279.73).
В2 мир(int px, int py) { return {(px + 0.5) * ЕДИНИЦ_НА_ПИКСЕЛЬ - ПОЛОВИНА_ЗЕМЛИ, ПОЛОВИНА_ЗЕМЛИ - (py + 0.5) * ЕДИНИЦ_НА_ПИКСЕЛЬ}; }
В3 в_мир(В2 т, double y) { return {т.x, y, -т.y}; }

// Smoothstep: 0 up to край0, 1 from край1, and the cubic 3t² − 2t³ between them. It gives soft
// bands by distance below.
double гладко(double край0, double край1, double x) {
  const double t = std::clamp((x - край0) / (край1 - край0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

struct ТочкаСечения {
  double l, h;    // across the track (left positive) and up
  double nl, nh;  // outward normal
};

// Returns 11 points, starting at the bottom-left corner and going up the left wall to ball height.
// The points then follow the arch at angles 7π/8 … π/8 about (0, ВЫСОТА_ШАРА) and come down the
// right wall to the bottom. The arch's ends at π and 0 coincide with the wall tops, so those two
// points close it. Normals point away from the track.
std::vector<ТочкаСечения> сечение(double R) {
  std::vector<ТочкаСечения> с{{-R, 0, -1, 0}, {-R, ВЫСОТА_ШАРА, -1, 0}};
  for (int j = 1; j < 8; ++j) {
    const double t = ПИ - ПИ * j / 8;
    с.push_back({R * std::cos(t), ВЫСОТА_ШАРА + R * std::sin(t), std::cos(t), std::sin(t)});
  }
  с.push_back({R, ВЫСОТА_ШАРА, 1, 0});
  с.push_back({R, 0, 1, 0});
  return с;
}

// Keeps samples two pixels in from each edge of the patch. So v = 1 lands at y0 + 54 pixels, and
// filtering near an edge does not reach the neighbouring pixels.
std::array<double, 2> uv_патча(int x0, int y0, double u, double v) {
  return {(x0 + 2 + u * (ПАТЧ - 4)) / N, (y0 + 2 + v * (ПАТЧ - 4)) / N};
}

// Each segment lo..hi − 1 gets its own pair of rings per layer, with no vertices shared between
// segments. This lets the stone v coordinate restart at 0 on every segment.
void добавить_тоннель(Сетка& с, const std::vector<В2>& в, int lo, int hi) {
  // Mitred sideways vectors (left of the direction of travel) at every vertex of the stretch.
  auto направление = [&](int i) {
    const В2 а = в[i], б = в[i + 1];
    const double д = std::hypot(б.x - а.x, б.y - а.y);
    return В2{(б.x - а.x) / д, (б.y - а.y) / д};
  };
  // End vertices use their single segment's left normal. Inner vertices average the two
  // neighbouring normals and divide by the cosine of half the turn, so the walls keep their width
  // through a bend. For a 30° turn the cosine is about 0.966, and the vector grows to about 1.035.
  // The floor of 0.5 caps the growth at 2, which is reached only for turns of 120° or more.
  std::vector<В2> вбок(hi + 1);
  for (int i = lo; i <= hi; ++i) {
    const В2 д1 = направление(i == lo ? lo : i - 1), д2 = направление(i == hi ? hi - 1 : i);
    const В2 н1{-д1.y, д1.x}, н2{-д2.y, д2.x};
    В2 н{н1.x + н2.x, н1.y + н2.y};
    const double д = std::hypot(н.x, н.y);
    н = {н.x / д, н.y / д};
    const double косинус = std::max(0.5, н.x * н1.x + н.y * н1.y);
    вбок[i] = {н.x / косинус, н.y / косинус};
  }
  // Both profiles have K = 11 points, so point k of the outer shell lines up with point k of the
  // inner shell for the portals.
  const auto наружное = сечение(РАДИУС_ТОННЕЛЯ), внутреннее = сечение(РАДИУС_ПРОХОДА);
  const std::size_t K = наружное.size();
  for (int i = lo; i < hi; ++i) {
    const double длина = std::hypot(в[i + 1].x - в[i].x, в[i + 1].y - в[i].y);
    for (int слой = 0; слой < 2; ++слой) {
      const auto& сеч = слой == 0 ? наружное : внутреннее;
      const double знак = слой == 0 ? 1.0 : -1.0;  // the inside faces the track
      std::vector<std::array<std::uint32_t, 2>> кольца;
      for (std::size_t k = 0; k < K; ++k) {
        std::array<std::uint32_t, 2> пара{};
        for (int конец = 0; конец < 2; ++конец) {
          const int j = i + конец;
          const В2 б = вбок[j];
          const double дб = std::hypot(б.x, б.y);
          const В2 п{в[j].x + б.x * сеч[k].l, в[j].y + б.y * сеч[k].l};
          // The normal uses the unit sideways direction rather than the mitred one. It is weighted
          // by the profile normal and flipped for the inner layer.
          const В3 н = в_мир({б.x / дб * сеч[k].nl * знак, б.y / дб * сеч[k].nl * знак}, сеч[k].nh * знак);
          // Stone u runs across the profile from the bottom left (0) to the bottom right (1).
          // Stone v runs along the segment at one patch per 40 units, capped at 1, so a 15-unit
          // segment ends at v = 0.375. The inner layer samples one point of the dark patch, which
          // gives it a flat colour.
          const auto uv = слой == 0 ? uv_патча(КАМЕНЬ_X, КАМЕНЬ_Y, static_cast<double>(k) / (K - 1),
                                               конец * std::min(1.0, длина / 40.0))
                                    : uv_патча(ТЬМА_X, ТЬМА_Y, 0.5, 0.5);
          пара[конец] = с.вершина(в_мир(п, сеч[k].h), uv, н);
        }
        кольца.push_back(пара);
      }
      for (std::size_t k = 0; k + 1 < K; ++k)
        четырёхугольник_по_нормали(с, кольца[k][0], кольца[k + 1][0], кольца[k + 1][1], кольца[k][1]);
    }
  }
  // Portal faces at both ends, between the outer and inner outlines.
  for (int j : {lo, hi}) {
    // At lo the face points back along the first segment, and at hi forward along the last, so
    // each portal faces out of the tunnel.
    const В2 д = направление(j == lo ? lo : hi - 1);
    const double знак = j == lo ? -1.0 : 1.0;
    const В3 н = в_мир({д.x * знак, д.y * знак}, 0.0);
    const В2 б = вбок[j];
    for (std::size_t k = 0; k + 1 < K; ++k) {
      std::array<std::uint32_t, 4> т{};
      int m = 0;
      // Outer k, outer k + 1, inner k + 1 and inner k make one quad, closing the one-unit gap
      // between the shells over the walls and the arch.
      for (auto [сеч, kk] : {std::pair{&наружное, k}, {&наружное, k + 1}, {&внутреннее, k + 1}, {&внутреннее, k}}) {
        const В2 п{в[j].x + б.x * (*сеч)[kk].l, в[j].y + б.y * (*сеч)[kk].l};
        т[m++] = с.вершина(в_мир(п, (*сеч)[kk].h), uv_патча(КАМЕНЬ_X, КАМЕНЬ_Y, 0.3 + 0.02 * kk, 0.5), н);
      }
      четырёхугольник_по_нормали(с, т[0], т[1], т[2], т[3]);
    }
  }
}

}  // namespace

// A 32×32-cell ground with u along x and v along z, both starting from -280. Since z = -b, v = 0
// is the far edge b = 280, which matches row 0 of the texture.
Сетка земля(const Уровень& у) {
  Сетка с;
  constexpr int КЛЕТОК = 32;
  std::vector<std::uint32_t> узлы;
  for (int j = 0; j <= КЛЕТОК; ++j)
    for (int i = 0; i <= КЛЕТОК; ++i) {
      const double u = static_cast<double>(i) / КЛЕТОК, v = static_cast<double>(j) / КЛЕТОК;
      const В3 п{-ПОЛОВИНА_ЗЕМЛИ + 2 * ПОЛОВИНА_ЗЕМЛИ * u, 0.0, -ПОЛОВИНА_ЗЕМЛИ + 2 * ПОЛОВИНА_ЗЕМЛИ * v};
      узлы.push_back(с.вершина(п, {u, v}, {0, 1, 0}));
    }
  for (int j = 0; j < КЛЕТОК; ++j)
    for (int i = 0; i < КЛЕТОК; ++i) {
      const auto к = [&](int ii, int jj) { return узлы[jj * (КЛЕТОК + 1) + ii]; };
      четырёхугольник_по_нормали(с, к(i, j), к(i, j + 1), к(i + 1, j + 1), к(i + 1, j));
    }
  // тоннели() always includes the lead-in segment 0, so every track starts from a tunnel mouth.
  for (const ПутьУровня& п : у.пути)
    for (auto [lo, hi] : тоннели(п)) добавить_тоннель(с, п.вершины, lo, hi);
  return с;
}

Холст текстура_земли(const Уровень& у, std::uint32_t зерно) {
  Холст х(N, N);
  // Grass: three octaves of value noise between a darker and a lighter green.
  for (int py = 0; py < N; ++py)
    for (int px = 0; px < N; ++px) {
      // Three noise calls at different scales and seeds, weighted 0.5, 0.3 and 0.2, which sum to
      // 1.
      const double n = 0.5 * плавный_шум(px, py, 96, зерно) + 0.3 * плавный_шум(px, py, 24, зерно + 1) +
                       0.2 * плавный_шум(px, py, 5, зерно + 2);
      х.заменить(px, py, смесь({0.20, 0.42, 0.13, 1}, {0.40, 0.64, 0.22, 1}, n));
    }
  // Distance of every pixel to the nearest track centre line, in world units.
  std::vector<float> до_пути(static_cast<std::size_t>(N) * N, 1e9f);
  // Only pixels inside a segment's box widened by ОХВАТ get a real distance. All others keep 1e9
  // and are skipped by the painting loop.
  constexpr double ОХВАТ = 9.0;
  for (const ПутьУровня& п : у.пути)
    for (std::size_t i = 0; i + 1 < п.вершины.size(); ++i) {
      const В2 а = п.вершины[i], б = п.вершины[i + 1];
      const int x0 = std::max(0, static_cast<int>(пиксель_x(std::min(а.x, б.x) - ОХВАТ)));
      const int x1 = std::min(N, static_cast<int>(пиксель_x(std::max(а.x, б.x) + ОХВАТ)) + 1);
      // y0 comes from the larger b, because pixel rows grow as b falls.
      const int y0 = std::max(0, static_cast<int>(пиксель_y(std::max(а.y, б.y) + ОХВАТ)));
      const int y1 = std::min(N, static_cast<int>(пиксель_y(std::min(а.y, б.y) - ОХВАТ)) + 1);
      for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
          float& д = до_пути[static_cast<std::size_t>(py) * N + px];
          д = std::min(д, static_cast<float>(расстояние_до_отрезка(мир(px, py), а, б)));
        }
    }
  const Цвет песок{0.82, 0.70, 0.47, 1}, бордюр{0.40, 0.28, 0.16, 1};
  for (int py = 0; py < N; ++py)
    for (int px = 0; px < N; ++px) {
      const double д = до_пути[static_cast<std::size_t>(py) * N + px];
      if (д > ОХВАТ) continue;
      const Цвет трава = х.пиксель(px, py);
      const double зерн = 0.92 + 0.08 * шум_точки(px, py, зерно + 3);
      // Sand on the centre line shifts towards the kerb colour by 0.35·(д/5.2)², which gives 35%
      // at 5.2 units.
      Цвет дорога = смесь(песок, бордюр, 0.35 * (д / 5.2) * (д / 5.2));
      for (int к = 0; к < 3; ++к) дорога[к] *= зерн;
      // The kerb takes over between 5.0 and 5.6 units. The shadowed grass replaces it between 6.3
      // and 6.9, and the shadow darkens the grass to 75% up to 6.6 units, fading out by 8.5.
      const Цвет край = смесь(дорога, бордюр, гладко(5.0, 5.6, д));
      // A soft shadow where the kerb meets the grass.
      Цвет тень = трава;
      for (int к = 0; к < 3; ++к) тень[к] *= 0.75 + 0.25 * гладко(6.6, 8.5, д);
      х.заменить(px, py, смесь(край, тень, гладко(6.3, 6.9, д)));
    }
  // The cannon's stone pad.
  х.круг(пиксель_x(0), пиксель_y(0), 19 / ЕДИНИЦ_НА_ПИКСЕЛЬ, {0.45, 0.43, 0.40, 1});
  // Drawn over the darker disc of radius 19, this leaves a 1.5-unit rim.
  х.круг(пиксель_x(0), пиксель_y(0), 17.5 / ЕДИНИЦ_НА_ПИКСЕЛЬ, {0.62, 0.60, 0.55, 1});
  х.кольцо(пиксель_x(0), пиксель_y(0), 11 / ЕДИНИЦ_НА_ПИКСЕЛЬ, 12 / ЕДИНИЦ_НА_ПИКСЕЛЬ, {0.50, 0.48, 0.44, 1});
  // Toilet spots: a ring of trodden earth round each hatch.
  for (const В2& т : у.унитазы)
    х.кольцо(пиксель_x(т.x), пиксель_y(т.y), 9.0 / ЕДИНИЦ_НА_ПИКСЕЛЬ, 12.0 / ЕДИНИЦ_НА_ПИКСЕЛЬ,
             {0.42, 0.32, 0.20, 0.9});
  // Pits at the last-but-one vertex: where a ball that gets there costs the level.
  for (const ПутьУровня& п : у.пути) {
    // Two discs of radius 10.5 and 9 make the rim. The hole inside 8 units is given as a distance
    // that is negative inside, and it shades from black at the centre (t = 0) to dark brown at its
    // edge (t = 1).
    const В2 яма = п.вершины[п.вершины.size() - 2];
    const double cx = пиксель_x(яма.x), cy = пиксель_y(яма.y), r = 1.0 / ЕДИНИЦ_НА_ПИКСЕЛЬ;
    х.круг(cx, cy, 10.5 * r, {0.55, 0.18, 0.10, 1});
    х.круг(cx, cy, 9.0 * r, {0.30, 0.20, 0.15, 1});
    х.фигура(static_cast<int>(cx - 9 * r), static_cast<int>(cy - 9 * r), static_cast<int>(cx + 9 * r) + 1,
             static_cast<int>(cy + 9 * r) + 1,
             [&](double x, double y) { return std::hypot(x - cx, y - cy) - 8.0 * r; }, {0, 0, 0, 1},
             [&](double x, double y) {
               const double t = std::hypot(x - cx, y - cy) / (8.0 * r);
               return Цвет{0.18 * t, 0.12 * t, 0.08 * t, 1};
             });
  }
  // Flowers scattered over the grass, away from tracks, spots and the pad.
  for (int i = 0; i < 1400; ++i) {
    const int px = static_cast<int>(шум_точки(i, 1, зерно + 4) * N), py = static_cast<int>(шум_точки(i, 2, зерно + 4) * N);
    const В2 м = мир(px, py);
    // Rejects spots on the track band, whose shadow ends by 8.5 units. It also rejects spots
    // within 24 units of the cannon, since the pad reaches 19, and within 14 of a toilet spot,
    // whose ring reaches 12.
    if (до_пути[static_cast<std::size_t>(py) * N + px] < 11.0 || std::hypot(м.x, м.y) < 24.0) continue;
    bool у_люка = false;
    for (const В2& т : у.унитазы) у_люка = у_люка || std::hypot(м.x - т.x, м.y - т.y) < 14.0;
    if (у_люка) continue;
    static const std::array<Цвет, 4> цвета{{{1, 0.95, 0.3, 1}, {1, 1, 1, 1}, {0.95, 0.45, 0.7, 1}, {0.6, 0.6, 1, 1}}};
    х.круг(px + 0.5, py + 0.5, 1.6, цвета[static_cast<std::size_t>(шум_точки(i, 3, зерно + 4) * 4)]);
  }
  // The tunnels' patches: stone blocks, and the dark inside.
  for (int py = 0; py < ПАТЧ; ++py)
    for (int px = 0; px < ПАТЧ; ++px) {
      // Lays stone courses 8 pixels high with a mortar row on every multiple of 8. Vertical joints
      // fall every 14 pixels, shifted by 7 on alternate courses so the blocks are staggered. The
      // shading noise changes per 3×3 block of pixels.
      const bool шов = (py % 8 == 0) || ((px + ((py / 8) % 2) * 7) % 14 == 0);
      const double n = 0.85 + 0.15 * шум_точки(px / 3, py / 3, зерно + 5);
      // These patches are painted last, so they overwrite anything drawn earlier in the corner,
      // such as a flower.
      х.заменить(КАМЕНЬ_X + px, КАМЕНЬ_Y + py,
                 шов ? Цвет{0.30, 0.28, 0.25, 1} : Цвет{0.62 * n, 0.58 * n, 0.50 * n, 1});
      х.заменить(ТЬМА_X + px, ТЬМА_Y + py, {0.05, 0.04, 0.04, 1});
    }
  return х;
}

}  // namespace dannye
