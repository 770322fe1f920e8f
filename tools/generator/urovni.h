#pragma once
// The twelve levels: the tracks the chains roll along, their hidden stretches (tunnels) and the toilet spots, and
// the texts of the level files and of the aeroplane's trajectory.
//
// Coordinates are those of the level files: a point (a, b) on the ground is world (x = a, z = -b), so b is the
// distance in front of the cannon, which stands at the origin and first fires towards -z.
#include <string>
#include <utility>
#include <vector>

#include "tools/generator/setka.h"

namespace dannye {

struct ПутьУровня {
  // Vertex 0 starts the lead-in (balls enter at vertex 1), the last but one is the pit, the last ends the exit.
  std::vector<В2> вершины;
  // Hidden stretches as vertex pairs (lo, hi): segments lo .. hi - 1 lie in a tunnel.
  std::vector<std::pair<int, int>> разрывы;
};

struct Уровень {
  std::vector<ПутьУровня> пути;
  std::vector<В2> унитазы;
};

// Height of a ball's centre above the ground: the ball radius.
inline constexpr double ВЫСОТА_ШАРА = 4.667;

// Levels 1..12 in order, easiest first.
const std::vector<Уровень>& уровни();

// The level file (LF line ends, no byte-order mark).
std::string текст_уровня(const Уровень& у);
// The aeroplane's trajectory file.
std::string текст_траектории();

// The vertex ranges [lo, hi] that lie under a tunnel: every hidden stretch, and segment 0 (the lead-in), joined
// with a stretch that starts at vertex 1.
std::vector<std::pair<int, int>> тоннели(const ПутьУровня& п);

// Distance from a point to the segment а-б.
double расстояние_до_отрезка(В2 т, В2 а, В2 б);

}  // namespace dannye
