#pragma once
// Triangle meshes built in code for the data generator: a growable list of vertices (position, texture coordinate,
// normal) and counter-clockwise triangles, the primitives the game's models are made of, and rigid transforms.
// Works in double precision; the writer narrows to float. Lengths are model units, angles radians, y is up.
#include <array>
#include <cstdint>
#include <vector>

#include "tools/zapis/zapis_mesha.h"

namespace dannye {

struct В3 {
  double x = 0.0, y = 0.0, z = 0.0;
};
inline В3 operator+(В3 а, В3 б) { return {а.x + б.x, а.y + б.y, а.z + б.z}; }
inline В3 operator-(В3 а, В3 б) { return {а.x - б.x, а.y - б.y, а.z - б.z}; }
inline В3 operator*(В3 а, double к) { return {а.x * к, а.y * к, а.z * к}; }
inline double скаляр(В3 а, В3 б) { return а.x * б.x + а.y * б.y + а.z * б.z; }
inline В3 вектор(В3 а, В3 б) { return {а.y * б.z - а.z * б.y, а.z * б.x - а.x * б.z, а.x * б.y - а.y * б.x}; }
double длина(В3 а);
В3 нормировать(В3 а);

// A point of a 2D outline or profile.
struct В2 {
  double x = 0.0, y = 0.0;
};

struct Сетка {
  std::vector<В3> позиции;
  std::vector<std::array<double, 2>> uv;
  std::vector<В3> нормали;
  std::vector<std::array<std::uint32_t, 3>> треугольники;

  std::uint32_t вершина(В3 позиция, std::array<double, 2> текстура, В3 нормаль);
  void треугольник(std::uint32_t а, std::uint32_t б, std::uint32_t в) { треугольники.push_back({а, б, в}); }
  // Two triangles а-б-в, а-в-г of a counter-clockwise quad.
  void четырёхугольник(std::uint32_t а, std::uint32_t б, std::uint32_t в, std::uint32_t г);
  void добавить(const Сетка& другая);

  // For the writer. Throws std::invalid_argument when the mesh has more than 65535 vertices.
  ozo::zapis::ОписаниеМеша описание() const;
};

// A triangle (or a quad а-б-в-г) whose winding follows its vertex normals, so its front (counter-clockwise)
// side faces the way the normals point; degenerate triangles are dropped.
void треугольник_по_нормали(Сетка& с, std::uint32_t а, std::uint32_t б, std::uint32_t в);
void четырёхугольник_по_нормали(Сетка& с, std::uint32_t а, std::uint32_t б, std::uint32_t в, std::uint32_t г);

// Rigid and scaling transforms, applied to positions and normals (normals stay unit length).
void сдвинуть(Сетка& с, В3 сдвиг);
void масштабировать(Сетка& с, В3 масштаб);
void повернуть_x(Сетка& с, double угол);
void повернуть_y(Сетка& с, double угол);
void повернуть_z(Сетка& с, double угол);
// Every texture coordinate set to one point: the way a model takes one colour cell of a palette texture.
void закрасить(Сетка& с, std::array<double, 2> uv);

// Box between two corners; flat faces; uv of each face 0..1.
Сетка коробка(В3 мин, В3 макс);
// UV sphere about the origin: u around y (0 at +x, growing towards -z), v = 0 at the +y pole. Closed.
Сетка сфера(double радиус, int сегменты, int кольца);
// Solid of revolution about y of the profile (r, y), listed from bottom to top (r >= 0; r = 0 closes the end).
// Profile corners sharper than about 40 degrees get their own normals, gentler ones are smoothed. u around, v
// along the profile.
Сетка тело_вращения(const std::vector<В2>& профиль, int сегменты);
// Closed cylinder about y.
Сетка цилиндр(double радиус, double y0, double y1, int сегменты);
// Torus about the y axis (ring in the x-z plane) with major radius R and tube radius r, over the angles
// угол0..угол1 about y (a full ring when they differ by 2π; otherwise the tube ends get flat caps).
Сетка тор(double R, double r, int сегменты, int сегменты_трубы, double угол0, double угол1);
// Outlines and strokes are drawings (a, b) laid on the ground: x = a, z = -b, so a drawing seen from above (+y)
// keeps its orientation, its up being -z.
// Prism of a convex outline (either winding), extruded over y0..y1.
Сетка призма(const std::vector<В2>& контур, double y0, double y1);
// A stroke of the given width along a polyline, extruded over y0..y1; closed ends.
// Joints are mitred, so the polyline must not turn back on itself.
Сетка штрих(const std::vector<В2>& линия, double ширина, double y0, double y1);
// Regular octahedron of the given radius about the origin, flat faces.
Сетка октаэдр(double радиус);

// Points of a circular arc about the centre, angles in radians from +x towards +y, both ends included.
std::vector<В2> дуга(В2 центр, double радиус, double угол0, double угол1, int отрезки);

}  // namespace dannye
