#pragma once
// Writers of the engine's binary mesh files (".me"), version 1 (static) and version 2 (with vertex groups and
// weights), from a plain description. Tests build their fixtures with it; the data generator writes the game's meshes.
// Counts and array lengths must fit the format; triangle and weight numbers are written as given, unchecked, so a
// test can also write a file the engine has to refuse.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ozo::zapis {

struct ОписаниеМеша {
  std::vector<std::array<float, 3>> позиции;
  // One (u, v) per vertex, passed to the pipeline unchanged.
  std::vector<std::array<float, 2>> текстурные_координаты;
  std::vector<std::array<float, 3>> нормали;
  // Vertex numbers, counter-clockwise for a front face.
  std::vector<std::array<std::uint16_t, 3>> треугольники;
};

struct ЗаписьВеса {
  std::uint16_t группа = 0;
  std::uint16_t вершина = 0;
  float вес = 0.0f;
};

struct ОписаниеМешаСоСкелетом : ОписаниеМеша {
  // A group whose name equals a bone name follows that bone.
  std::vector<std::string> имена_групп;
  std::vector<ЗаписьВеса> веса;
};

// The file's bytes. Throws std::invalid_argument when a count exceeds 65535, a group name is longer than 65535
// bytes, or the per-vertex arrays differ in length.
std::vector<std::uint8_t> байты_меша(const ОписаниеМеша& меш);
std::vector<std::uint8_t> байты_меша_со_скелетом(const ОписаниеМешаСоСкелетом& меш);

// Writes the bytes to a file; a failure to write throws std::runtime_error.
void записать_байты(const std::filesystem::path& путь, const std::vector<std::uint8_t>& байты);
void записать_меш(const std::filesystem::path& путь, const ОписаниеМеша& меш);
void записать_меш_со_скелетом(const std::filesystem::path& путь, const ОписаниеМешаСоСкелетом& меш);

}  // namespace ozo::zapis
