/*
 * Builds triangle meshes in double precision for the generator. Each primitive adds vertices
 * through Сетка::вершина, which normalises the normal and returns the new index, and then joins
 * them with треугольник_по_нормали. That function picks each triangle's winding from the summed
 * vertex normals, so the builders never track orientation themselves. Flat faces get their own
 * copies of shared corners, which keeps their normals sharp. The transforms edit positions and
 * normals in place, добавить merges meshes by offsetting indices, and описание narrows everything
 * to float and 16-bit indices for the writer.
 */
#include "tools/generator/setka.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace dannye {
namespace {

constexpr double ПИ = std::numbers::pi;

// Outline point (a, b) to the ground plane: x = a, z = -b.
В3 на_земле(В2 т, double y) { return {т.x, y, -т.y}; }

// A flat polygon (convex, points in order) facing нормаль, as a fan.
void плоский_многоугольник(Сетка& с, const std::vector<В3>& точки, В3 нормаль, const std::vector<std::array<double, 2>>& uv) {
  // A fan from point 0: n points give n - 2 triangles, which is correct only for a convex polygon.
  // uv needs at least as many entries as точки.
  std::vector<std::uint32_t> номера;
  for (std::size_t i = 0; i < точки.size(); ++i) номера.push_back(с.вершина(точки[i], uv[i], нормаль));
  for (std::size_t i = 1; i + 1 < номера.size(); ++i) треугольник_по_нормали(с, номера[0], номера[i], номера[i + 1]);
}

// ось 0, 1 and 2 rotate about x, y and z by the right-hand rule, and any other value leaves the
// mesh unchanged. For example, (1, 0, 0) turned by π/2 about y becomes (0, 0, -1). Normals use the
// same orthogonal matrix, so they stay unit length.
void повернуть(Сетка& с, int ось, double угол) {
  const double к = std::cos(угол), s = std::sin(угол);
  auto поворот = [&](В3& в) {
    if (ось == 0) в = {в.x, к * в.y - s * в.z, s * в.y + к * в.z};
    if (ось == 1) в = {к * в.x + s * в.z, в.y, -s * в.x + к * в.z};
    if (ось == 2) в = {к * в.x - s * в.y, s * в.x + к * в.y, в.z};
  };
  for (В3& п : с.позиции) поворот(п);
  for (В3& н : с.нормали) поворот(н);
}

}  // namespace

void треугольник_по_нормали(Сетка& с, std::uint32_t а, std::uint32_t б, std::uint32_t в) {
  // The cross product of the two edges gives the face direction for the current order. A near-zero
  // length means a degenerate triangle, which is skipped, but its vertices stay in the mesh.
  const В3 грань = вектор(с.позиции[б] - с.позиции[а], с.позиции[в] - с.позиции[а]);
  if (длина(грань) < 1e-12) return;
  const В3 нормаль = с.нормали[а] + с.нормали[б] + с.нормали[в];
  // If the face points against the summed vertex normals, б and в are swapped so the
  // counter-clockwise side faces the normals.
  if (скаляр(грань, нормаль) < 0.0)
    с.треугольник(а, в, б);
  else
    с.треугольник(а, б, в);
}

void четырёхугольник_по_нормали(Сетка& с, std::uint32_t а, std::uint32_t б, std::uint32_t в, std::uint32_t г) {
  // Each half is oriented and checked for degeneracy on its own, so one collapsed half can be
  // dropped while the other is kept.
  треугольник_по_нормали(с, а, б, в);
  треугольник_по_нормали(с, а, в, г);
}

double длина(В3 а) { return std::sqrt(скаляр(а, а)); }

В3 нормировать(В3 а) {
  const double д = длина(а);
  // A zero vector is returned as it is, so a zero normal stays zero.
  return д > 0.0 ? а * (1.0 / д) : а;
}

// All three per-vertex arrays grow together and must stay the same length, because описание
// indexes them in step.
std::uint32_t Сетка::вершина(В3 позиция, std::array<double, 2> текстура, В3 нормаль) {
  позиции.push_back(позиция);
  uv.push_back(текстура);
  нормали.push_back(нормировать(нормаль));
  return static_cast<std::uint32_t>(позиции.size() - 1);
}

void Сетка::четырёхугольник(std::uint32_t а, std::uint32_t б, std::uint32_t в, std::uint32_t г) {
  треугольник(а, б, в);
  треугольник(а, в, г);
}

void Сетка::добавить(const Сетка& другая) {
  // The offset is taken before the inserts. For example, if this mesh has 10 vertices, the other
  // mesh's triangle {0, 1, 2} becomes {10, 11, 12}.
  const auto начало = static_cast<std::uint32_t>(позиции.size());
  позиции.insert(позиции.end(), другая.позиции.begin(), другая.позиции.end());
  uv.insert(uv.end(), другая.uv.begin(), другая.uv.end());
  нормали.insert(нормали.end(), другая.нормали.begin(), другая.нормали.end());
  for (const auto& т : другая.треугольники) треугольник(т[0] + начало, т[1] + начало, т[2] + начало);
}

ozo::zapis::ОписаниеМеша Сетка::описание() const {
  // Indices are narrowed to uint16 below. Every triangle index is below the vertex count, so this
  // one check keeps each cast in range.
  if (позиции.size() > 65535) throw std::invalid_argument("в сетке больше 65535 вершин");
  ozo::zapis::ОписаниеМеша м;
  for (std::size_t i = 0; i < позиции.size(); ++i) {
    м.позиции.push_back({static_cast<float>(позиции[i].x), static_cast<float>(позиции[i].y),
                         static_cast<float>(позиции[i].z)});
    м.текстурные_координаты.push_back({static_cast<float>(uv[i][0]), static_cast<float>(uv[i][1])});
    м.нормали.push_back({static_cast<float>(нормали[i].x), static_cast<float>(нормали[i].y),
                         static_cast<float>(нормали[i].z)});
  }
  for (const auto& т : треугольники)
    м.треугольники.push_back(
        {static_cast<std::uint16_t>(т[0]), static_cast<std::uint16_t>(т[1]), static_cast<std::uint16_t>(т[2])});
  return м;
}

void сдвинуть(Сетка& с, В3 сдвиг) {
  for (В3& п : с.позиции) п = п + сдвиг;
}

void масштабировать(Сетка& с, В3 м) {
  // For example, scaling by (2, 1, 1) turns the normal (1, 1, 0) into the direction (0.5, 1, 0),
  // which is then normalised.
  for (В3& п : с.позиции) п = {п.x * м.x, п.y * м.y, п.z * м.z};
  // Normals transform with the inverse transpose.
  for (В3& н : с.нормали) н = нормировать({н.x / м.x, н.y / м.y, н.z / м.z});
}

void повернуть_x(Сетка& с, double угол) { повернуть(с, 0, угол); }
void повернуть_y(Сетка& с, double угол) { повернуть(с, 1, угол); }
void повернуть_z(Сетка& с, double угол) { повернуть(с, 2, угол); }

void закрасить(Сетка& с, std::array<double, 2> uv) {
  for (auto& т : с.uv) т = uv;
}

Сетка коробка(В3 а, В3 б) {
  Сетка с;
  // Each of the six faces gets four vertices of its own, so the box has 24 vertices and sharp
  // edges.
  const std::array<В3, 6> нормали{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
  for (const В3& н : нормали) {
    // Two axes spanning the face.
    const В3 ось1 = std::abs(н.y) > 0.5 ? В3{1, 0, 0} : В3{0, 1, 0};
    // For the face +x: ось1 is (0, 1, 0) and ось2 = н × ось1 = (0, 0, 1). The corner for (s1, s2)
    // = (-1, -1) is then (1, -1, -1), which picks (б.x, а.y, а.z).
    const В3 ось2 = вектор(н, ось1);
    std::vector<В3> точки;
    std::vector<std::array<double, 2>> uv;
    for (auto [s1, s2] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
      const В3 к = н + ось1 * s1 + ось2 * s2;  // corner of the cube [-1, 1]^3
      точки.push_back({к.x < 0 ? а.x : б.x, к.y < 0 ? а.y : б.y, к.z < 0 ? а.z : б.z});
      uv.push_back({(s1 + 1) * 0.5, (s2 + 1) * 0.5});
    }
    плоский_многоугольник(с, точки, н, uv);
  }
  return с;
}

Сетка сфера(double r, int сегменты, int кольца) {
  Сетка с;
  auto точка = [&](int i, double u) {
    // θ runs from 0 at +y to π at -y. At the poles the position is the same for every φ, and only
    // u differs.
    const double θ = ПИ * i / кольца, φ = 2.0 * ПИ * u;
    const В3 н{std::sin(θ) * std::cos(φ), std::cos(θ), -std::sin(θ) * std::sin(φ)};
    return с.вершина(н * r, {u, static_cast<double>(i) / кольца}, н);
  };
  // Ring i holds сегменты + 1 vertices (the seam is doubled); each pole has one vertex per segment.
  std::vector<std::vector<std::uint32_t>> кольцо(кольца + 1);
  // Needs кольца ≥ 2. For example, сегменты = 8 and кольца = 4 give 3 inner rings of 9 vertices
  // plus 2 poles of 8, so 43 vertices.
  for (int i = 0; i <= кольца; ++i)
    for (int j = 0; j <= сегменты; ++j) {
      const bool полюс = i == 0 || i == кольца;
      if (полюс && j == сегменты) break;
      // Each pole vertex is shifted by half a segment in u, so it sits above the middle of its
      // triangle's edge.
      кольцо[i].push_back(точка(i, (j + (полюс ? 0.5 : 0.0)) / сегменты));
    }
  for (int j = 0; j < сегменты; ++j) {
    треугольник_по_нормали(с, кольцо[0][j], кольцо[1][j], кольцо[1][j + 1]);
    треугольник_по_нормали(с, кольцо[кольца - 1][j], кольцо[кольца][j], кольцо[кольца - 1][j + 1]);
    for (int i = 1; i + 1 < кольца; ++i)
      четырёхугольник_по_нормали(с, кольцо[i][j], кольцо[i + 1][j], кольцо[i + 1][j + 1], кольцо[i][j + 1]);
  }
  return с;
}

Сетка тело_вращения(const std::vector<В2>& п, int сегменты) {
  Сетка с;
  const std::size_t n = п.size();
  if (n < 2) return с;
  // Outward normal of each profile edge, in (r, y).
  std::vector<В2> нормаль_ребра;
  std::vector<double> длина_до{0.0};
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const double dr = п[k + 1].x - п[k].x, dy = п[k + 1].y - п[k].y, д = std::hypot(dr, dy);
    // Outward normal (dy, -dr) / length. The bottom edge (0, y0)→(r, y0) gives (0, -1), and a
    // vertical side gives (1, 0). A zero-length edge falls back to (1, 0) and adds no length.
    нормаль_ребра.push_back(д > 0 ? В2{dy / д, -dr / д} : В2{1, 0});
    длина_до.push_back(длина_до.back() + д);
  }
  // v is 1 at the first profile point and 0 at the last, measured by arc length. The fallback to 1
  // avoids dividing by zero when every profile point coincides.
  const double всего = длина_до.back() > 0 ? длина_до.back() : 1.0;
  // cos 40° ≈ 0.766. Two edges whose normals are closer than 40° share a smoothed normal.
  const double ПОРОГ = std::cos(40.0 * ПИ / 180.0);
  // Normal at profile point k as seen from edge e (e = k - 1 or k).
  auto нормаль_в = [&](std::size_t k, std::size_t e) {
    В2 н = нормаль_ребра[e];
    const std::size_t соседнее = (e == k) ? k - 1 : k;  // the other edge at point k
    // The first and last profile points have only one edge, so there is nothing to blend.
    if ((e == k && k == 0) || (e + 1 == k && k == n - 1)) return н;
    const В2 д = нормаль_ребра[соседнее];
    // The sum is the same whichever of the two edges is asking, so the duplicated vertices at a
    // smoothed joint get equal normals after вершина normalises them. A cylinder's 90° corners
    // give a dot product of 0 and stay hard.
    if (н.x * д.x + н.y * д.y > ПОРОГ) н = {н.x + д.x, н.y + д.y};
    return н;
  };
  for (std::size_t e = 0; e + 1 < n; ++e) {
    std::vector<std::uint32_t> низ, верх;
    for (int j = 0; j <= сегменты; ++j) {
      const double u = static_cast<double>(j) / сегменты, φ = 2.0 * ПИ * u;
      const double к = std::cos(φ), s = std::sin(φ);
      // Each edge gets its own pair of vertex rows. The rows at j = 0 and j = сегменты coincide in
      // position but have u = 0 and u = 1.
      for (std::size_t k : {e, e + 1}) {
        const В2 н = нормаль_в(k, e);
        const std::uint32_t в = с.вершина({п[k].x * к, п[k].y, -п[k].x * s}, {u, 1.0 - длина_до[k] / всего},
                                          {н.x * к, н.y, -н.x * s});
        (k == e ? низ : верх).push_back(в);
      }
    }
    // Points on the axis (r = 0) make one triangle of each quad collapse. For example, on the
    // bottom disc низ[j] and низ[j + 1] are the same centre point, so only верх[j], низ[j + 1],
    // верх[j + 1] is kept.
    for (int j = 0; j < сегменты; ++j) четырёхугольник_по_нормали(с, верх[j], низ[j], низ[j + 1], верх[j + 1]);
  }
  return с;
}

Сетка цилиндр(double r, double y0, double y1, int сегменты) {
  // Four profile points give a bottom disc, the side and a top disc, with hard 90° edges.
  return тело_вращения({{0, y0}, {r, y0}, {r, y1}, {0, y1}}, сегменты);
}

Сетка тор(double R, double r, int сегменты, int сегменты_трубы, double угол0, double угол1) {
  Сетка с;
  // A span of 2π within 1e-9 counts as a full ring. The first and last sections then coincide in
  // position, differing only in u, and no caps are added.
  const bool кольцо = std::abs(std::abs(угол1 - угол0) - 2.0 * ПИ) < 1e-9;
  auto центр = [&](double α) { return В3{R * std::cos(α), 0.0, -R * std::sin(α)}; };
  auto наружу = [&](double α) { return В3{std::cos(α), 0.0, -std::sin(α)}; };
  std::vector<std::vector<std::uint32_t>> сечения;
  for (int i = 0; i <= сегменты; ++i) {
    const double α = угол0 + (угол1 - угол0) * i / сегменты;
    std::vector<std::uint32_t> сечение;
    for (int j = 0; j <= сегменты_трубы; ++j) {
      const double β = 2.0 * ПИ * j / сегменты_трубы;
      const В3 н = наружу(α) * std::cos(β) + В3{0, std::sin(β), 0};
      сечение.push_back(с.вершина(центр(α) + н * r, {static_cast<double>(i) / сегменты,
                                                     static_cast<double>(j) / сегменты_трубы}, н));
    }
    сечения.push_back(сечение);
  }
  for (int i = 0; i < сегменты; ++i)
    for (int j = 0; j < сегменты_трубы; ++j)
      четырёхугольник_по_нормали(с, сечения[i][j], сечения[i + 1][j], сечения[i + 1][j + 1], сечения[i][j + 1]);
  if (!кольцо) {
    for (double α : {угол0, угол1}) {
      // The cap faces along the ring, away from the tube.
      const В3 касательная{-std::sin(α), 0.0, -std::cos(α)};
      // The tangent points towards growing α. At угол0 with угол1 > угол0, the tube lies ahead, so
      // the cap takes the negative tangent; the other three cases follow from the same equality.
      const В3 н = (α == угол0) == (угол1 > угол0) ? касательная * -1.0 : касательная;
      std::vector<В3> точки;
      std::vector<std::array<double, 2>> uv;
      // The point j = сегменты_трубы is left out here because it would repeat point 0 of the cap's
      // fan.
      for (int j = 0; j < сегменты_трубы; ++j) {
        const double β = 2.0 * ПИ * j / сегменты_трубы;
        точки.push_back(центр(α) + (наружу(α) * std::cos(β) + В3{0, std::sin(β), 0}) * r);
        uv.push_back({0.5 + 0.5 * std::cos(β), 0.5 + 0.5 * std::sin(β)});
      }
      плоский_многоугольник(с, точки, н, uv);
    }
  }
  return с;
}

Сетка призма(const std::vector<В2>& контур_, double y0, double y1) {
  Сетка с;
  std::vector<В2> контур = контур_;
  double площадь = 0.0;
  for (std::size_t i = 0; i < контур.size(); ++i) {
    const В2 а = контур[i], б = контур[(i + 1) % контур.size()];
    // The shoelace sum is twice the signed area, and it is negative for a clockwise outline.
    площадь += а.x * б.y - б.x * а.y;
  }
  // The side normals below assume a counter-clockwise outline.
  if (площадь < 0.0) std::reverse(контур.begin(), контур.end());
  const std::size_t n = контур.size();
  std::vector<В3> верх, низ;
  std::vector<std::array<double, 2>> uv;
  for (const В2& т : контур) {
    верх.push_back(на_земле(т, y1));
    низ.push_back(на_земле(т, y0));
    uv.push_back({0.5, 0.5});
  }
  плоский_многоугольник(с, верх, {0, 1, 0}, uv);
  плоский_многоугольник(с, низ, {0, -1, 0}, uv);
  for (std::size_t i = 0; i < n; ++i) {
    const В2 а = контур[i], б = контур[(i + 1) % n];
    // (dy, -dx) is the right-hand normal, which points outward on a counter-clockwise outline. For
    // example, the edge (0, 0)→(1, 0) gives (0, -1), which lies on the ground as (0, 0, 1).
    const В3 н = на_земле({б.y - а.y, -(б.x - а.x)}, 0.0);
    плоский_многоугольник(с, {на_земле(а, y0), на_земле(б, y0), на_земле(б, y1), на_земле(а, y1)}, н,
                          {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}});
  }
  return с;
}

Сетка штрих(const std::vector<В2>& линия_, double ширина, double y0, double y1) {
  Сетка с;
  std::vector<В2> линия = линия_;
  // A polyline whose last point repeats its first (more than two points, within 1e-9) is treated
  // as closed. The repeated point is dropped, and the extra edge wraps back to point 0.
  const bool замкнута =
      линия.size() > 2 && std::hypot(линия.front().x - линия.back().x, линия.front().y - линия.back().y) < 1e-9;
  if (замкнута) линия.pop_back();
  const std::size_t n = линия.size();
  if (n < 2) return с;
  const std::size_t рёбер = замкнута ? n : n - 1;
  auto нормаль_ребра = [&](std::size_t e) {  // left-hand normal of edge e
    const В2 а = линия[e], б = линия[(e + 1) % n];
    const double д = std::hypot(б.x - а.x, б.y - а.y);
    return В2{-(б.y - а.y) / д, (б.x - а.x) / д};
  };
  // Left and right outline points with mitred joints.
  std::vector<В2> лево, право;
  for (std::size_t k = 0; k < n; ++k) {
    В2 н;
    if (!замкнута && k == 0)
      н = нормаль_ребра(0);
    else if (!замкнута && k == n - 1)
      н = нормаль_ребра(n - 2);
    else {
      const В2 н1 = нормаль_ребра((k + n - 1) % n), н2 = нормаль_ребра(k);
      В2 с2{н1.x + н2.x, н1.y + н2.y};
      const double д = std::hypot(с2.x, с2.y);
      с2 = {с2.x / д, с2.y / д};
      // The offset along the averaged normal is divided by the cosine of half the turn. For a
      // right angle that cosine is 0.707, so the offset grows to 1.41 half-widths. The clamp at
      // 0.3 keeps sharper turns to at most 3.33 half-widths.
      const double косинус = std::max(0.3, с2.x * н1.x + с2.y * н1.y);
      н = {с2.x / косинус, с2.y / косинус};
    }
    лево.push_back({линия[k].x + н.x * ширина / 2, линия[k].y + н.y * ширина / 2});
    право.push_back({линия[k].x - н.x * ширина / 2, линия[k].y - н.y * ширина / 2});
  }
  const std::array<double, 2> uv{0.5, 0.5};
  for (std::size_t e = 0; e < рёбер; ++e) {
    const std::size_t а = e, б = (e + 1) % n;
    for (double y : {y0, y1}) {
      const В3 н{0, y == y1 ? 1.0 : -1.0, 0};
      // Every face gets four fresh vertices with one flat normal: a top and a bottom quad, and two
      // side quads per edge.
      четырёхугольник_по_нормали(с, с.вершина(на_земле(лево[а], y), uv, н), с.вершина(на_земле(право[а], y), uv, н),
                                 с.вершина(на_земле(право[б], y), uv, н), с.вершина(на_земле(лево[б], y), uv, н));
    }
    const В2 нл = нормаль_ребра(e);
    for (int сторона : {1, -1}) {
      const auto& к = сторона > 0 ? лево : право;
      const В3 н = на_земле({нл.x * сторона, нл.y * сторона}, 0.0);
      четырёхугольник_по_нормали(с, с.вершина(на_земле(к[а], y0), uv, н), с.вершина(на_земле(к[б], y0), uv, н),
                                 с.вершина(на_земле(к[б], y1), uv, н), с.вершина(на_земле(к[а], y1), uv, н));
    }
  }
  if (!замкнута) {
    for (std::size_t k : {std::size_t{0}, n - 1}) {
      const В2 н2 = нормаль_ребра(k == 0 ? 0 : n - 2);
      // Along the line, pointing out of the stroke.
      const double знак = k == 0 ? -1.0 : 1.0;
      // For k = 0 this is the first edge's direction reversed, and for the last point it is the
      // last edge's direction, so both end caps face away from the stroke.
      const В3 н = на_земле({н2.y * знак, -н2.x * знак}, 0.0);
      четырёхугольник_по_нормали(с, с.вершина(на_земле(лево[k], y0), uv, н), с.вершина(на_земле(право[k], y0), uv, н),
                                 с.вершина(на_земле(право[k], y1), uv, н), с.вершина(на_земле(лево[k], y1), uv, н));
    }
  }
  return с;
}

Сетка октаэдр(double r) {
  Сетка с;
  const std::array<В3, 6> в{{{r, 0, 0}, {-r, 0, 0}, {0, r, 0}, {0, -r, 0}, {0, 0, r}, {0, 0, -r}}};
  for (int sx : {0, 1})
    for (int sy : {2, 3})
      for (int sz : {4, 5}) {
        // Each of the eight sign combinations is one face. Its normal is (±1, ±1, ±1)/√3, and each
        // face has its own three vertices, so there are 24 vertices in all.
        const В3 н = нормировать(в[sx] + в[sy] + в[sz]);
        треугольник_по_нормали(с, с.вершина(в[sx], {0.5, 0.3}, н), с.вершина(в[sy], {0.6, 0.4}, н),
                               с.вершина(в[sz], {0.4, 0.4}, н));
      }
  return с;
}

// Returns отрезки + 1 points. For example, centre (0, 0), radius 1, angles 0 to π/2 and 2 segments
// give (1, 0), (0.707, 0.707), (0, 1).
std::vector<В2> дуга(В2 центр, double r, double угол0, double угол1, int отрезки) {
  std::vector<В2> точки;
  for (int i = 0; i <= отрезки; ++i) {
    const double а = угол0 + (угол1 - угол0) * i / отрезки;
    точки.push_back({центр.x + r * std::cos(а), центр.y + r * std::sin(а)});
  }
  return точки;
}

}  // namespace dannye
