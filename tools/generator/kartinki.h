#pragma once
// The pictures of the menus and HUD (start screen, level selection, game over, victory, pause), the button atlases
// with their click masks, and the six ball colours, opaque and see-through.
#include <filesystem>

#include "tools/generator/holst.h"

namespace dannye {

// Colour k (0..5) of the balls: red, green, blue, yellow, violet, orange.
Цвет цвет_шарика(int к);
// 256 x 256: the colour with a light band round the equator and light polar caps, so rolling shows.
Холст текстура_шарика(int к, double альфа);

Холст кнопки_заставки(Шрифты& ш);
// Atlas 1 holds levels 1..8, atlas 2 levels 9..12.
Холст кнопки_уровней(Шрифты& ш, int атлас);
Холст фон_заставки(Шрифты& ш);
Холст фон_выбора(Шрифты& ш);
Холст фон_конца_игры(Шрифты& ш);
Холст надпись_победы(Шрифты& ш);
Холст фон_победы();
Холст пауза(Шрифты& ш);

}  // namespace dannye
