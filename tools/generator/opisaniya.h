#pragma once
// Text files of the run directory: both settings files, the object descriptors (".ob") and the HUD panel
// descriptors (".ip"). JSON is written by nlohmann-json; every coordinate is a double so it prints as a floating
// literal (1.0, never 1), which the panel reader insists on.
#include <string>
#include <utility>
#include <vector>

namespace dannye {

std::string настройки_игры();
std::string настройки_движка();

// Material of an object descriptor.
enum class ВидМатериала {
  Палитра,     // white, textured with the palette: the colours come from the mesh's texture coordinates
  Фаянс,       // the palette, with a porcelain shine
  Металл,      // the palette, with a metal shine
  Индикатор,   // plain dark grey: what the cannon's indicator shows when no colour is left
  Луч,         // see-through red, untextured
  Земля,       // white, textured with the level's ground; bright ambient so the far ground is not black
  Люк,         // the manhole texture
};

// The descriptor text of object `имя` whose mesh has the same name. текстура names the ground texture for Земля.
std::string описание_объекта(const std::string& имя, ВидМатериала вид, const std::string& текстура = "");

// The five panels: (name, descriptor text).
std::vector<std::pair<std::string, std::string>> описания_панелей();

}  // namespace dannye
