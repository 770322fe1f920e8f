#pragma once
// The scenery of a level: a ground square of ±280 about the cannon at y = 0 with the level's tunnels on it, and
// its texture (grass, the tracks, the pits, the cannon's pad, the toilet spots). The texture covers the square
// once, u along x and v along z; its far corner, which no camera position ever sees, holds the tunnels' stone and
// their dark inside, so ground and tunnels are one mesh with one material.
#include "tools/generator/holst.h"
#include "tools/generator/setka.h"
#include "tools/generator/urovni.h"

namespace dannye {

inline constexpr double ПОЛОВИНА_ЗЕМЛИ = 280.0;
inline constexpr int РАЗМЕР_ТЕКСТУРЫ_ЗЕМЛИ = 1024;

Сетка земля(const Уровень& у);
Холст текстура_земли(const Уровень& у, std::uint32_t зерно);

}  // namespace dannye
