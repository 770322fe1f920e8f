#pragma once
// Level files: the polylines of the paths, their hidden stretches and the toilets' ground spots of one level,
// read once when the level's playing field is built. The reader keeps no state and logs nothing: every fault of
// the file is raised as ОшибкаФайлаПоля with its message.
// The playing field: the screen of one level being played, its scene, its input, its game tick and its end.
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ozo/types.h"
#include "ozo/vector.h"
#include "src/sostojanie.h"

#include <SDL2/SDL_events.h>

#include <exception>
#include <memory>

namespace pole {

// A plain value. For a count greater than 0 `вершины` and `разрывы` have exactly that many entries, for 0 or less
// none. File rows map to the world as (a, b, c) -> (a, c, -b) for vertices, (a, b) -> x a, z -b for spots.
struct ДанныеПоля {
  std::int32_t количество_путей = 0;
  std::vector<std::vector<ozo::Вектор3>> вершины;
  // Vertex-index pairs as written, in either order.
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> разрывы;
  // x is the world x, y the world z.
  std::vector<ozo::Координаты2D<float>> унитазы;
};

class ОшибкаФайлаПоля : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the file named by the setting "данные" followed by "поле%02d.txt" (no separator is put between them).
ДанныеПоля прочитать_поле(std::int32_t номер);

// The same from a text already read.
ДанныеПоля разобрать_поле(std::string_view текст);

// ---- The reader's steps, each consuming from the front of the remaining lines ----

// Views into the text being parsed, which must outlive them.
using СтрокиФайла = std::deque<std::string_view>;

// The text cut at every "\n"; a "\r" right before a "\n" goes with it, so files with CR LF line ends read like the
// others. A text ending in "\n" gives an empty last line.
СтрокиФайла разрезать_на_строки(std::string_view текст);

// The rest of the first line after the key, which it must begin with; the line is removed.
std::string_view взять_строку_с_ключом(СтрокиФайла& строки, std::string_view ключ);

// The whole text as a decimal integer with an optional sign; `имя` only goes into the error message.
std::int32_t прочитать_целое(std::string_view текст, std::string_view имя);

// The lines up to the first blank one (empty once spaces are removed from both ends; a tab is not a space), which
// is removed too, each followed by "\n". A blank first line gives the empty text.
std::string взять_блок(СтрокиФайла& строки);

// ---- The playing field ----

}  // namespace pole

namespace ozo {
class Место;
}
namespace put {
class Пути;
}
namespace pushka {
class Пушка;
}
namespace jadro {
class Ядро;
}
namespace unitaz {
class Бонусы;
}

namespace pole {

// One game tick simulates at most this much time: a longer frame is cut into equal sub-steps, so no frame makes
// a ball jump past what the chains test for contact.
inline constexpr float НАИБОЛЬШИЙ_ШАГ_ИГРЫ = 1.0f / 20.0f;
// A frame longer than this (a stall, a window dragged) counts as this long: the level does not run ahead.
inline constexpr float НАИБОЛЬШИЙ_КАДР = 0.25f;
// After a lost level the remaining balls explode for this long before the game-over screen.
inline constexpr float ДЛИТЕЛЬНОСТЬ_ФИНАЛА = 0.5f;
// Mouse-button releases are ignored this long after an accepted one.
inline constexpr float ПЕРЕЗАРЯДКА = 0.2f;

class Поле : public sostojanie::Состояние {
 public:
  // Reads the level file (its errors leave the constructor before anything of the level exists), builds the
  // paths, the toilet spots and the scene, resets and shows the statistics, and takes the mouse. An error after
  // the file was read takes down what was built and goes on.
  explicit Поле(std::int32_t номер);
  ~Поле() override;

  // The scene detached, the camera given back, the mouse released, the input unbound.
  void завершить() override;
  // Back on top after the result screen: a finished level closes on its next step.
  void возобновить() override;
  // Aims, runs the tick (or the end sequence) and opens the result screen when the level is over.
  sostojanie::РезультатСостояния шаг(float dt) override;

  // Every handler answers false: the field never stops the event loop. Once the level is over (закончено) the
  // field's keys and buttons do nothing: its bindings can outlive it under the result screens.
  virtual bool движение_мыши(SDL_Event событие);
  virtual bool отпущена_кнопка_мыши(SDL_Event событие);
  virtual void подключить_управление();
  virtual void отключить_управление();
  virtual bool запустить_самолёт(SDL_Event событие);
  virtual bool переключить_паузу(SDL_Event событие);

  std::int32_t номер = 0;
  // Pixels of relative mouse motion gathered since the last step.
  float сдвиг_мыши_x = 0.0f;
  float сдвиг_мыши_y = 0.0f;
  std::int32_t отн_x_мыши = 0;
  std::int32_t отн_y_мыши = 0;
  // Radians per pixel per second of frame time.
  float чувствительность_мыши = 0.1f;
  std::unique_ptr<pushka::Пушка> пушка;
  std::unique_ptr<jadro::Ядро> ядро;
  // "место_камеры_у_пушки" under the cannon's base, carrying the engine's camera place; null without a cannon base.
  std::shared_ptr<ozo::Место> место_камеры;
  // Seconds during which mouse-button releases are ignored.
  float перезарядка = 0.0f;
  std::unique_ptr<put::Пути> пути;
  std::unique_ptr<unitaz::Бонусы> бонусы;
  bool пауза = false;
  // The end sequence of a lost level runs.
  bool финал = false;
  // Won or lost: the field closes when it becomes the top again.
  bool закончено = false;
  float время_финала = 0.0f;

 private:
  void построить_сцену();
  // What завершить takes down; also what a failed construction leaves behind.
  void разобрать_сцену();
  void обновить_игру(float dt);
  void проверить_жизни();
  sostojanie::РезультатСостояния шаг_финала(float dt);
  // An error of the tick: logged, and the level ends at once with its game-over screen.
  sostojanie::РезультатСостояния прервать(const std::exception& ошибка);

  bool управление_подключено = false;
};

}  // namespace pole
