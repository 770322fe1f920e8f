/*
 * Reads a level file and runs the level built from it. The text is cut into line views, keyed
 * header lines are consumed from the front, and each block up to a blank line is parsed as CSV
 * into path vertices, gaps and toilet spots. Поле turns that data into paths, bonuses, cannon,
 * cannonball and scene. Each frame it applies the gathered mouse motion, splits the frame into
 * sub-steps of the game tick, and moves from play to the end sequence or to a result screen
 * through финал, закончено and результат. Its input handlers are bound to the game's events with
 * this field as owner and are removed the same way.
 */
#include "src/pole.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "my_utils/csv.h"
#include "my_utils/fajl.h"
#include "my_utils/tekst.h"
#include "src/nastroiki.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "my_utils/journal.h"
#include "ozo/camera.h"
#include "ozo/lamp.h"
#include "ozo/mesto.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_object.h"
#include "ozo/quaternion.h"
#include "ozo/vis.h"
#include "ozo/zavisimost/okno_SDL2.h"
#include "src/cifry.h"
#include "src/dialogy.h"
#include "src/igrovaja_statistika.h"
#include "src/jadro.h"
#include "src/pushka.h"
#include "src/put.h"
#include "src/shariki.h"
#include "src/sobytija.h"
#include "src/unitaz.h"
#include "src/vzryv.h"

namespace pole {

using my_utils::сформатировать;

namespace {

// Every fault the reader finds leaves through this one exception type.
[[noreturn]] void ошибка(const std::string& сообщение) { throw ОшибкаФайлаПоля(сообщение); }

[[noreturn]] void ошибка_строки(std::size_t строка, const std::string& блок, const std::string& причина) {
  ошибка(сформатировать("Ошибка в строке %zu %s: %s", строка, блок.c_str(), причина.c_str()));
}

// The block's rows, each at least `нужно` fields wide: a short row would leave coordinates unset and poison the
// simulation with NaNs, so it is refused like any other fault of the file.
std::vector<my_utils::СтрокаCSV> строки_блока(std::string_view содержимое, const std::string& блок,
                                              std::size_t нужно) {
  std::vector<my_utils::СтрокаCSV> строки;
  try {
    строки = my_utils::разобрать_csv(содержимое);
  } catch (const my_utils::ОшибкаCSV& е) {
    // The CSV parser's own row and reason are reported under this block's name.
    ошибка_строки(е.строка, блок, е.причина);
  }
  // An empty block gives no rows and no error.
  if (!строки.empty() && строки.front().size() < нужно)
    ошибка_строки(1, блок, сформатировать("полей %zu, а нужно %zu", строки.front().size(), нужно));
  return строки;
}

float вещественное(const my_utils::СтрокаCSV& строка, std::size_t поле, std::size_t номер_строки,
                   const std::string& блок) {
  // The column in the message is 1-based and the row is counted within the block.
  const std::optional<float> число = my_utils::вещественное_из_поля(строка[поле]);
  if (!число)
    ошибка_строки(номер_строки, блок,
                  сформатировать("поле %zu «%s» не является конечным числом", поле + 1, строка[поле].c_str()));
  return *число;
}

std::uint32_t беззнаковое(const my_utils::СтрокаCSV& строка, std::size_t поле, std::size_t номер_строки,
                          const std::string& блок) {
  const std::optional<std::uint32_t> число = my_utils::беззнаковое_из_поля(строка[поле]);
  if (!число)
    ошибка_строки(номер_строки, блок,
                  сформатировать("поле %zu «%s» не является целым числом от 0 до 4294967295", поле + 1,
                                 строка[поле].c_str()));
  return *число;
}

std::vector<ozo::Вектор3> вершины_блока(std::string_view содержимое, std::int32_t путь) {
  const std::string блок = сформатировать("массива с вершинами № %d", путь);
  std::vector<ozo::Вектор3> вершины;
  const auto строки = строки_блока(содержимое, блок, 3);
  for (std::size_t i = 0; i < строки.size(); ++i) {
    // Example: the row "10, 20, 5" becomes the vertex (10, 5, -20).
    const float a = вещественное(строки[i], 0, i + 1, блок);
    const float b = вещественное(строки[i], 1, i + 1, блок);
    const float c = вещественное(строки[i], 2, i + 1, блок);
    // The file's third column is the height; its second is the ground axis pointing away from the camera.
    вершины.emplace_back(a, c, -b);
  }
  return вершины;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> разрывы_блока(std::string_view содержимое, std::int32_t путь) {
  const std::string блок = сформатировать("массива с разрывами № %d", путь);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> разрывы;
  const auto строки = строки_блока(содержимое, блок, 2);
  for (std::size_t i = 0; i < строки.size(); ++i)
    разрывы.emplace_back(беззнаковое(строки[i], 0, i + 1, блок), беззнаковое(строки[i], 1, i + 1, блок));
  return разрывы;
}

std::vector<ozo::Координаты2D<float>> унитазы_блока(std::string_view содержимое) {
  const std::string блок = "массива с унитазами";
  std::vector<ozo::Координаты2D<float>> унитазы;
  const auto строки = строки_блока(содержимое, блок, 2);
  for (std::size_t i = 0; i < строки.size(); ++i)
    унитазы.emplace_back(вещественное(строки[i], 0, i + 1, блок), -вещественное(строки[i], 1, i + 1, блок));
  return унитазы;
}

bool пустая(std::string_view строка) {
  // Only spaces count, so a line with a tab is not blank; an empty line is.
  return строка.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

// Example: "a\r\nb\n" gives "a", "b" and "". Even an empty text gives one empty line.
СтрокиФайла разрезать_на_строки(std::string_view текст) {
  СтрокиФайла строки;
  for (std::size_t начало = 0;;) {
    const std::size_t конец = текст.find('\n', начало);
    if (конец == std::string_view::npos) {
      строки.push_back(текст.substr(начало));
      return строки;
    }
    std::string_view строка = текст.substr(начало, конец - начало);
    if (строка.ends_with('\r')) строка.remove_suffix(1);
    строки.push_back(строка);
    начало = конец + 1;
  }
}

std::string_view взять_строку_с_ключом(СтрокиФайла& строки, std::string_view ключ) {
  // A missing line and a line with another key both end the read; the key is a prefix, so "вершины
  // " with its space leaves only the number behind.
  if (строки.empty() || !строки.front().starts_with(ключ))
    ошибка(сформатировать("В файле отсутствует%.*s", static_cast<int>(ключ.size()), ключ.data()));
  const std::string_view остаток = строки.front().substr(ключ.size());
  строки.pop_front();
  return остаток;
}

std::int32_t прочитать_целое(std::string_view текст, std::string_view имя) {
  // from_chars takes "-" but not "+".
  if (текст.size() >= 2 && текст[0] == '+' && текст[1] != '-') текст.remove_prefix(1);
  std::int32_t значение = 0;
  const char* конец = текст.data() + текст.size();
  const auto [где, код] = std::from_chars(текст.data(), конец, значение);
  // The whole text must be the number: "12 ", a leading space, an empty text or a value beyond
  // int32 all raise the error.
  if (код != std::errc{} || где != конец)
    ошибка(сформатировать("Ошибка с определением %.*s", static_cast<int>(имя.size()), имя.data()));
  return значение;
}

std::string взять_блок(СтрокиФайла& строки) {
  std::string блок;
  // Running out of lines also ends the block, without an error.
  while (!строки.empty()) {
    const std::string_view строка = строки.front();
    строки.pop_front();
    if (пустая(строка)) break;
    блок += строка;
    блок += '\n';
  }
  return блок;
}

ДанныеПоля разобрать_поле(std::string_view текст) {
  ДанныеПоля поле;
  СтрокиФайла строки = разрезать_на_строки(текст);
  // The file's order is fixed: the count, one skipped line, the vertex blocks of paths 0 up to
  // count-1, then their gap blocks, then the toilets; anything after the toilets' block is not
  // read.
  поле.количество_путей =
      прочитать_целое(взять_строку_с_ключом(строки, "количество_путей="), "количество_путей");
  // The line after the count is skipped unread: customarily blank.
  if (!строки.empty()) строки.pop_front();

  // A count of 0 or less runs neither loop.
  for (std::int32_t i = 0; i < поле.количество_путей; ++i) {
    const std::int32_t k = прочитать_целое(взять_строку_с_ключом(строки, "вершины "), "вершины");
    // Paths must come in order: "вершины 1" where path 0 is expected is refused and reports 1.
    if (k != i) ошибка(сформатировать("Ошибка массива с вершинами № %d", k));
    поле.вершины.push_back(вершины_блока(взять_блок(строки), i));
    // A ball enters a path over its first segment and rolls on from vertex 1, so a path needs two segments at
    // least; with fewer no ball ever enters and the level could neither be won nor lost.
    if (поле.вершины.back().size() < 3)
      ошибка(сформатировать("Ошибка массива с вершинами № %d: вершин %zu, а нужно не меньше трёх", i,
                            поле.вершины.back().size()));
  }
  for (std::int32_t i = 0; i < поле.количество_путей; ++i) {
    const std::int32_t k = прочитать_целое(взять_строку_с_ключом(строки, "разрывы "), "разрывы");
    if (k != i) ошибка(сформатировать("Ошибка массива с разрывами № %d", k));
    поле.разрывы.push_back(разрывы_блока(взять_блок(строки), i));
  }
  // Whatever follows the key on its line is discarded.
  взять_строку_с_ключом(строки, "унитазы");
  поле.унитазы = унитазы_блока(взять_блок(строки));
  return поле;
}

ДанныеПоля прочитать_поле(std::int32_t номер) {
  // For level 7 the name is the "данные" setting followed by "поле07.txt"; std::map::at throws
  // std::out_of_range if the setting is absent.
  const std::string имя = nastroiki::настройки.строки.at("данные") + сформатировать("поле%02d.txt", номер);
  std::string текст;
  switch (my_utils::прочитать_текст(имя, текст)) {
    case my_utils::ЧтениеФайла::прочитан:
      break;
    // ошибка never returns, so neither fault case falls through to the next label.
    case my_utils::ЧтениеФайла::не_найден:
      ошибка(сформатировать("Не найден файл %s", имя.c_str()));
    case my_utils::ЧтениеФайла::не_читается:
      ошибка(сформатировать("Файл %s не читается!", имя.c_str()));
  }
  return разобрать_поле(текст);
}

// ---- Поле ----

namespace {

using my_utils::journal::УровниЖурнала;
using sostojanie::КодСостояния;
using sostojanie::РезультатСостояния;

void записать(УровниЖурнала уровень, const std::string& текст) {
  my_utils::journal::журналировать("поле", уровень, [&] { return текст; });
}

using nastroiki::менеджер;

}  // namespace

Поле::Поле(std::int32_t номер_) {
  записать(УровниЖурнала::Информация, сформатировать("Состояние Поле %03d", номер_));
  // The file is read before anything is built, so a file error leaves nothing to take down.
  const ДанныеПоля данные = прочитать_поле(номер_);
  // Set before построить_сцену, which names the level's decoration object by it.
  номер = номер_;
  try {
    пути = std::make_unique<put::Пути>(данные.вершины, данные.разрывы);
    бонусы = std::make_unique<unitaz::Бонусы>(данные.унитазы);
    построить_сцену();
    пауза = false;
    подключить_управление();
  } catch (...) {
    // Nothing of a level that failed half-way may stay in the scene, hold the mouse or keep bindings to it.
    разобрать_сцену();
    throw;
  }
}

Поле::~Поле() {
  // завершить clears активно, so a field that was finished is not taken down twice.
  if (активно) Поле::завершить();
}

void Поле::построить_сцену() {
  auto* м = менеджер();
  const auto корень = м ? м->начальное_место : nullptr;
  const ozo::Кватернион нет_поворота{1.0f, 0.0f, 0.0f, 0.0f};
  const ozo::Вектор3 единичный{1.0f, 1.0f, 1.0f};
  // Without an engine no light, background or decoration is made; the cannon, the cannonball and
  // the statistics are still set up.
  if (корень) {
    auto лампа = std::make_shared<ozo::Лампа>("свет0", 0);
    лампа->установить_диффузный_цвет(1.0f, 1.0f, 1.0f, 1.0f);
    лампа->установить_окружающий_цвет(0.5f, 0.5f, 0.5f, 1.0f);
    корень->создать_место("Место лампы0", {0.0f, 50.0f, 0.0f}, нет_поворота, единичный)->прикрепить_объект(лампа);
    м->визуализатор->установить_цвет_фона({0.2f, 0.2f, 0.2f, 1.0f});
    // For level 7 the decoration is "Поле007"; a level without one is built without it.
    if (auto декорация = м->получить_объект(сформатировать("Поле%03d", номер))) {
      корень->создать_место("место_поля", {0.0f, 0.0f, 0.0f}, нет_поворота, единичный)->прикрепить_объект(декорация);
    }
  }
  пушка = std::make_unique<pushka::Пушка>(ozo::Вектор3{0.0f, 10.0f, 0.0f});
  if (м && пушка->место_основания) {
    // The engine's camera rides under the cannon's base, 30 up and 60 back, so it follows the
    // cannon.
    место_камеры = пушка->место_основания->создать_место("место_камеры_у_пушки", {0.0f, 30.0f, 60.0f}, нет_поворота,
                                                          единичный);
    место_камеры->добавить_место(м->место_камеры);
  }
  // A placeholder charge: the cannonball's constructor leaves the ball hidden and idle until the
  // first shot.
  ядро = std::make_unique<jadro::Ядро>(jadro::Заряд{0, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f});
  if (м) {
    м->камера->установить_дальнюю_плоскость(250.0f);
    м->камера->установить_ближнюю_плоскость(4.0f);
    м->место_камеры->установить_позицию({0.0f, 0.0f, 5.0f});
    // A quaternion with w first: a turn of 2 × 0.15 = 0.3 rad about the x axis in the negative
    // sense.
    м->место_камеры->установить_ориентацию({std::cos(0.15f), -std::sin(0.15f), 0.0f, 0.0f});
  }
  auto& статистика = igrovaja_statistika::получить_статистику();
  статистика.сбросить();
  статистика.показать();
}

void Поле::разобрать_сцену() {
  auto* м = менеджер();
  if (место_камеры && м) {
    // The engine's camera place is unhooked from the level's camera place before the root is
    // emptied, so it is not removed with the level's places.
    место_камеры->удалить_место(*м->место_камеры);
  }
  место_камеры.reset();
  if (пути) {
    try {
      пути->очистить();
    } catch (const std::exception& ошибка) {
      // The scene still goes: the balls' places hang under the root, which is emptied next.
      записать(УровниЖурнала::Ошибка, ошибка.what());
    }
  }
  if (м) м->начальное_место->удалить_все_места();
  отключить_управление();
}

void Поле::завершить() {
  // Cleared first so the destructor does not run the teardown again.
  активно = false;
  разобрать_сцену();
}

void Поле::возобновить() {
  if (закончено) {
    // The stored Закрыть is what the next шаг returns, since a finished field returns результат
    // unchanged.
    результат = {КодСостояния::Закрыть, nullptr};
  } else {
    сбросить_результат();
  }
}

РезультатСостояния Поле::шаг(float dt) {
  // A NaN or negative time (a clock that stepped back) moves nothing.
  if (!(dt > 0.0f)) dt = 0.0f;
  // Example: 0.12 s stays and is split below into ceil(0.12 / 0.05) = 3 sub-steps of 0.04; 1 s is
  // cut to 0.25 and gives 5 sub-steps of 0.05.
  dt = std::min(dt, НАИБОЛЬШИЙ_КАДР);
  if (сдвиг_мыши_x != 0.0f) {
    // Example: 10 pixels in a 0.016 s frame turn the cannon 0.1 × 10 × 0.016 = 0.016 rad. Aiming
    // runs before the pause and end checks, so the cannon turns while paused and during the end
    // sequence.
    if (пушка) пушка->повернуть(чувствительность_мыши * сдвиг_мыши_x * dt);
    сдвиг_мыши_x = 0.0f;
  }
  if (сдвиг_мыши_y != 0.0f) {
    if (пушка) пушка->наклонить(чувствительность_мыши * сдвиг_мыши_y * dt);
    сдвиг_мыши_y = 0.0f;
  }
  if (финал) return шаг_финала(dt);
  if (закончено) return результат;
  // Counts down in frame time even while paused.
  if (перезарядка > 0.0f) перезарядка -= dt;
  // Tested before the tick and regardless of pause, so a win shows on the step after the last ball
  // is gone; Закрыть is stored for when the field is on top again.
  if (пути->пусты()) {
    результат = {КодСостояния::Закрыть, nullptr};
    закончено = true;
    return {КодСостояния::Открыть,
            std::make_shared<dialogy::Победа>(igrovaja_statistika::получить_статистику().получить_очки())};
  }
  if (!пауза) {
    try {
      const int частей = std::max(1, static_cast<int>(std::ceil(dt / НАИБОЛЬШИЙ_ШАГ_ИГРЫ)));
      // Stops at the sub-step in which проверить_жизни ended the level.
      for (int i = 0; i < частей && !закончено; ++i) обновить_игру(dt / static_cast<float>(частей));
    } catch (const std::exception& ошибка) {
      return прервать(ошибка);
    }
  }
  return результат;
}

РезультатСостояния Поле::прервать(const std::exception& ошибка) {
  записать(УровниЖурнала::Ошибка, ошибка.what());
  закончено = true;
  // Cleared so the end sequence cannot run and open a second result screen.
  финал = false;
  // Whatever the tick left half-done is not stepped again: the field waits under the game-over screen and its
  // scene goes when it closes.
  try {
    // A failure here is swallowed so the game-over screen still opens.
    vzryv::убрать_все_взрывы();
  } catch (const std::exception&) {
  }
  результат = {КодСостояния::Закрыть, nullptr};
  return {КодСостояния::Открыть, std::make_shared<dialogy::КонецИгры>()};
}

void Поле::обновить_игру(float dt) {
  bool изменилось = false;
  // изменилось marks a sub-step in which balls were released or destroyed; only then does the
  // cannon pick its colours again.
  if (пути->выпустить_шары()) изменилось = true;
  const auto разбитые = пути->шаг(dt);
  if (!разбитые.empty()) {
    vzryv::создать_взрывы(разбитые);
    изменилось = true;
  }
  for (auto& [ключ, шар] : shariki::действующие_шары) шар->шарик->обновить_значок(dt);
  пушка->шаг_отката(dt);
  const jadro::СостояниеЯдра с = ядро->шаг(dt);
  if (с.фаза != jadro::ФазаЯдра::НетЯдра) {
    // Toilets are tested in every phase and chains only once the ball is on the ground; at most
    // one test stops the ball in a sub-step. If the ball's step already stopped it at the time
    // limit, a hit in that frame still counts and the second stop does nothing.
    if (бонусы->проверить_попадание(с)) {
      ядро->остановить();
    } else if (с.фаза == jadro::ФазаЯдра::НаЗемле && пути->проверить_попадание_ядра(с)) {
      ядро->остановить();
    }
  }
  пути->обновить_действующие(dt);
  const auto р = пути->обновить_бонусы(dt);
  // The sight the bonuses report is shown each sub-step.
  пушка->показать_прицел(р.прицел);
  if (!р.взорванные.empty()) {
    vzryv::создать_взрывы(р.взорванные);
    изменилось = true;
  }
  if (изменилось) пушка->выбрать_цвета();
  vzryv::обновить_взрывы(dt);
  cifry::обновить_числа(dt);
  бонусы->обновить(dt);
  // Checked last, after everything the sub-step destroyed has been counted.
  проверить_жизни();
}

void Поле::проверить_жизни() {
  auto& статистика = igrovaja_statistika::получить_статистику();
  // A lost life and the end of the game take the same way: the chains are cleared, their balls
  // explode, and the end sequence leads to the game-over screen.
  if (!статистика.потеряна_жизнь() && !статистика.окончена_игра()) return;
  статистика.сбросить_флаги();
  закончено = true;
  const auto разбитые = пути->удалить_все();
  пушка->выбрать_цвета();
  vzryv::создать_взрывы(разбитые);
  время_финала = 0.0f;
  финал = true;
}

РезультатСостояния Поле::шаг_финала(float dt) {
  время_финала += dt;
  // Strictly greater: with frames cut to 0.25 s, 0.25 + 0.25 = 0.5 does not end it and the third
  // frame does. The end sequence gets the whole frame time, with no sub-steps.
  if (время_финала > ДЛИТЕЛЬНОСТЬ_ФИНАЛА) {
    записать(УровниЖурнала::Информация, "Игра закончилась");
    vzryv::убрать_все_взрывы();
    финал = false;
    результат = {КодСостояния::Закрыть, nullptr};
    return {КодСостояния::Открыть, std::make_shared<dialogy::КонецИгры>()};
  }
  vzryv::обновить_взрывы(dt);
  return результат;
}

bool Поле::движение_мыши(SDL_Event) {
  int x = 0;
  int y = 0;
  // Relative state is read on every motion event, so the motion since the last read is taken even
  // when it is then dropped below.
  SDL_GetRelativeMouseState(&x, &y);
  отн_x_мыши = x;
  отн_y_мыши = y;
  // Under a result screen the cannon stays put; during the end sequence it still turns.
  if (закончено && !финал) return false;
  // Summed until шаг turns it into rotation and clears it.
  сдвиг_мыши_x += static_cast<float>(отн_x_мыши);
  сдвиг_мыши_y += static_cast<float>(отн_y_мыши);
  return false;
}

bool Поле::отпущена_кнопка_мыши(SDL_Event событие) {
  // Both buttons share the cooldown.
  if (закончено || перезарядка > 0.0f) return false;
  const auto кнопка = событие.button.button;
  // A left release while the ball flies does nothing and starts no cooldown.
  if (кнопка == SDL_BUTTON_LEFT && !ядро->летит()) {
    // The cooldown starts even when the cannon hands over no shot (colour below 0).
    перезарядка = ПЕРЕЗАРЯДКА;
    const jadro::Заряд заряд = пушка->выстрелить();
    if (заряд.цвет >= 0) ядро->выстрелить(заряд);
  } else if (кнопка == SDL_BUTTON_MIDDLE || кнопка == SDL_BUTTON_RIGHT) {
    перезарядка = ПЕРЕЗАРЯДКА;
    пушка->поменять_цвета();
  }
  return false;
}

bool Поле::переключить_паузу(SDL_Event) {
  if (закончено) return false;
  записать(УровниЖурнала::Информация, "Сработала клавиша Пробел");
  // Pausing stops only the game tick: aiming and the cooldown still run in шаг.
  пауза = !пауза;
  auto& статистика = igrovaja_statistika::получить_статистику();
  if (пауза) {
    статистика.показать_паузу();
  } else {
    статистика.скрыть_паузу();
  }
  return false;
}

bool Поле::запустить_самолёт(SDL_Event) {
  if (закончено) return false;
  записать(УровниЖурнала::Информация, "Сработала клавиша M");
  пути->запустить_самолёт();
  return false;
}

void Поле::подключить_управление() {
  auto* с = sobytija::события_игры.get();
  // The mouse is taken from the events object and from the engine, whichever exist.
  if (с) с->захватить_мышь();
  if (auto* м = менеджер()) м->захватить_мышь(true);
  // Set before the early return, so отключить_управление still releases the engine's mouse when
  // there is no events object.
  управление_подключено = true;
  if (!с) return;
  // Bound with this field as owner, so отключить_управление removes exactly these bindings by
  // owner.
  с->установить_обработчик_владельца(SDL_MOUSEBUTTONUP, [this](SDL_Event e) { return отпущена_кнопка_мыши(e); }, this);
  с->установить_обработчик_владельца(SDL_MOUSEMOTION, [this](SDL_Event e) { return движение_мыши(e); }, this);
  с->установить_подобработчик_владельца(
      SDL_KEYUP, SDLK_SPACE, [this](SDL_Event e) { return переключить_паузу(e); }, this);
  с->установить_подобработчик_владельца(
      SDL_KEYUP, SDLK_m, [this](SDL_Event e) { return запустить_самолёт(e); }, this);
}

void Поле::отключить_управление() {
  // Only what this field took: a field that failed before taking the mouse leaves the menus' bindings alone.
  if (!управление_подключено) return;
  управление_подключено = false;
  auto* с = sobytija::события_игры.get();
  // Releases in the same order as they were taken, then unbinds by owner.
  if (с) с->отпустить_мышь();
  if (auto* м = менеджер()) м->захватить_мышь(false);
  if (!с) return;
  с->удалить_обработчик_владельца(SDL_MOUSEBUTTONUP, this);
  с->удалить_обработчик_владельца(SDL_MOUSEMOTION, this);
  с->удалить_подобработчик_владельца(SDL_KEYUP, SDLK_SPACE, this);
  с->удалить_подобработчик_владельца(SDL_KEYUP, SDLK_m, this);
}

}  // namespace pole
