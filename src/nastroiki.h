#pragma once
// What every game module shares: the game's settings record and the running number that makes the names of the
// scene nodes and objects the game creates at run time unique.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "my_utils/nastroyki_struct.h"
#include "ozo/mesto.h"
#include "ozo/ozo_object.h"
#include "ozo/vector.h"

namespace ozo {
class OZOМенеджер;
}  // namespace ozo

namespace nastroiki {

// Declared with its twenty keys and their defaults; every key is present once the record has been loaded or reset.
extern thread_local my_utils::СтруктураНастроек настройки;
extern thread_local std::uint32_t счётчик_объектов;

// The chains' speeds, one per group state.
inline constexpr std::size_t КОЛИЧЕСТВО_СКОРОСТЕЙ = 11;

// What play reads of настройки frame by frame, taken out of it once per level: a look-up by key builds its key
// string on the heap at every call. Taken by сбросить, загрузить and взять_значения_кадра, which the paths'
// construction calls (every level builds its paths); a change to настройки after those shows here only after the
// next взять_значения_кадра. The types are the record's own, so readers convert as they did; the speed list is
// held as a table of fixed length.
struct ЗначенияКадра {
  // "скорости"; a table of another length (the file's is refused, one set in code is not) gives the defaults, so
  // that a group state always indexes inside it.
  std::array<double, КОЛИЧЕСТВО_СКОРОСТЕЙ> скорости;
  double скорость_ядра;
  double время_паузы;
  double время_назад;
  double время_прицела;
  double радиус_взрыва_бомбы;
  double радиус_взрыва_авиабомбы;
  double время_жизни_действующего_шарика;
  double высота_унитаза;
  std::int64_t паника;
};
extern thread_local ЗначенияКадра значения_кадра;
void взять_значения_кадра();

// The record as declared, with its keys and defaults but not yet parsed: the maps fill on its first разобрать or
// загрузить. настройки starts from one of these; the settings benchmark parses into one.
my_utils::СтруктураНастроек новая_запись();

// The current number, then one more for the next caller.
std::uint32_t следующий_номер();

// Reads the settings file into настройки (complaints go to standard output: the log does not exist yet), then
// puts back the defaults of values the game could not use safely: a speed table of other than 11 entries, toilet
// costs outside 0 .. 2^31-1. Returns the result of the record's own загрузить.
bool загрузить(const std::string& имя_файла);

// Once the log runs: one warning under "nastroyki" for each key that kept its default because its value failed
// to convert or could not be used.
void сообщить_о_незагруженных();

// The keys that kept their default, in the order found (the record's own list, then the rejected values).
const std::vector<std::string>& незагруженные();

// The engine's manager while the engine runs, null when it is not running (tests without a window): how every game
// module that also runs without an engine reaches it.
ozo::OZOМенеджер* менеджер();

// A new place named имя under the scene root while the engine runs; with no engine (tests without a window) a root
// of its own with the same transform, so the game's objects still live, move and pool.
std::shared_ptr<ozo::Место> место_в_сцене(std::string имя, const ozo::Вектор3& сдвиг,
                                          const ozo::Кватернион& поворот = ozo::quaternion::ЕДИНИЧНЫЙ,
                                          const ozo::Вектор3& масштаб = ozo::vector::ЕДИНИЦЫ);
// The object of that name from the engine's cache; null when the engine is not running.
std::shared_ptr<ozo::Объект> объект_движка(const std::string& имя);

// Every key back to its default and the numbering back to 0: each test starts from a fresh game.
void сбросить();

}  // namespace nastroiki
