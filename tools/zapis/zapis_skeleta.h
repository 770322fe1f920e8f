#pragma once
// Writes skeleton files (".sk", version 2) from a plain description: for test fixtures and the data generator.
// The writer writes what it is given, faithfully, including values the reader refuses (rows missing for a frame
// range, channels naming absent bones), so tests can build faulty files too. It refuses only what the format
// cannot express at all.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ozo::zapis {

struct ОписаниеКости {
  std::string имя;
  std::int16_t родитель = -1;  // negative: a root
  std::array<float, 3> позиция{0.0f, 0.0f, 0.0f};       // rest position, the pivot
  std::array<float, 4> поворот{1.0f, 0.0f, 0.0f, 0.0f};  // rest rotation w, x, y, z
};

struct ОписаниеКанала {
  std::uint16_t кость = 0;
  std::uint16_t тип_кривой = 0;  // 1, 2, 4 translation; 8..64 rotation w..z; 128..512 scale
};

struct ОписаниеАнимации {
  std::string имя;
  std::int16_t первый_кадр = 0;
  std::int16_t последний_кадр = 0;
  std::vector<ОписаниеКанала> каналы;
  // Row k holds the values of frame (первый_кадр + k), one per channel.
  std::vector<std::vector<float>> строки;
};

struct ОписаниеСкелета {
  std::vector<ОписаниеКости> кости;
  std::vector<ОписаниеАнимации> анимации;
};

// The file's bytes. Throws std::invalid_argument when a count or a name length exceeds 65535 or a row is not
// exactly as wide as its animation's channel list.
std::vector<std::uint8_t> байты_скелета(const ОписаниеСкелета& описание);

// Writes the bytes to путь (UTF-8). Throws std::invalid_argument as above, std::runtime_error when the file
// cannot be written.
void записать_скелет(const std::string& путь, const ОписаниеСкелета& описание);

}  // namespace ozo::zapis
