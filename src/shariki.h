#pragma once
// The chain of balls on one path: groups of touching balls that move at the speed of their state, the contact and
// overlap-end events between neighbouring groups found in time order within a frame, matching and scoring at the
// joints, insertion of fired balls, removal, and the bonus balls. It needs the path, the balls on a path, the
// statistics and the score numbers; it never calls GL itself, so it runs in tests with no window.
//
// Places on a path are (segment, offset); "further along" means towards the path's end. Speeds are path units per
// second, times are seconds. Module tables are per thread and shared by every chain of the level.
#include <array>
#include <cstdint>
#include <forward_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ozo/vector.h"
#include "src/sharik.h"
#include "src/vzryv.h"

namespace put {
class Путь;
}

namespace shariki {

using sharik::ДействующийШарНаПути;
using sharik::ШарНаПути;
using vzryv::ДанныеВзрыва;

inline constexpr float ДИАМЕТР = 9.334f;
inline constexpr double ТОЧНОСТЬ = 0.05;
// Two balls touch when they are nearer than this along the path (ДИАМЕТР + ТОЧНОСТЬ, kept as the double literal so
// that every comparison uses the same value).
inline constexpr double РАССТОЯНИЕ_КАСАНИЯ = 9.384;
// A ball entering behind the last one is put this far behind it (ДИАМЕТР + 2 ТОЧНОСТЬ), just out of contact.
inline constexpr double РАССТОЯНИЕ_ВЫПУСКА = 9.434;
// The time of an event that cannot happen: it loses against any real event and ends a frame's sub-steps.
inline constexpr float НЕТ_КОЛЛИЗИИ = 1000.0f;

inline constexpr float ЧАСТОТА_БОНУСОВ = 0.07f;
inline constexpr float ПРИБАВКА_ЧАСТОТЫ = 0.01f;

// Points per ball by chain-reaction level; a higher level scores as the last entry.
inline constexpr std::array<std::uint32_t, 17> ОЧКИ_ЗА_ШАР = {10,   20,   40,   80,   160,  320,  640,  1280, 2560,
                                                              5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000};
std::uint32_t очки_за_шар(std::uint32_t уровень);

// Group states; the state is also the index into the speed table "скорости" (11 entries).
inline constexpr std::uint32_t ГРУППА_ОДИНОЧКА = 0;
inline constexpr std::uint32_t ГРУППА_РАЗДВИГАЕТ = 2;
inline constexpr std::uint32_t ГРУППА_ОТКАТ = 3;
inline constexpr std::uint32_t ГРУППА_НАЗАД = 4;
inline constexpr std::uint32_t ГРУППА_ДВИЖЕНИЕ = 5;
inline constexpr std::uint32_t ГРУППА_ВЫБЕГ = 8;
inline constexpr std::uint32_t ГРУППА_СТОП = 9;
inline constexpr std::size_t КОЛИЧЕСТВО_СОСТОЯНИЙ = 11;
inline constexpr std::size_t КОЛИЧЕСТВО_ЦВЕТОВ = 6;
inline constexpr std::size_t КОЛИЧЕСТВО_ВИДОВ = 5;

// Bonus kinds by number: the index into действия_бонусов.
inline constexpr std::uint32_t БОНУС_ПАУЗА = 0;
inline constexpr std::uint32_t БОНУС_НАЗАД = 1;

struct НомераПутиИШара {
  std::uint32_t номер_пути = 0;
  std::uint32_t номер_шара = 0;
  auto operator<=>(const НомераПутиИШара&) const = default;
};

struct ДействиеБонуса {
  bool активно = false;
  float прошло = 0.0f;
  ozo::Вектор3 место;
};

// Balls of each colour in all queues plus on all paths.
extern thread_local std::array<std::int32_t, КОЛИЧЕСТВО_ЦВЕТОВ> шаров_каждого_цвета;
// The colours whose count is above 0, ascending; the cannon loads only these.
extern thread_local std::vector<std::uint32_t> имеющиеся_цвета;
// Queue length below which the opening rush ends; set by the first chain of the run.
extern thread_local std::int32_t порог_выбега;
// Bonus balls in play on every path.
extern thread_local std::map<НомераПутиИШара, std::shared_ptr<ДействующийШарНаПути>> действующие_шары;
// Pools of killed balls: push_front when retired, reuse the front first.
extern thread_local std::forward_list<std::shared_ptr<ШарНаПути>> мёртвые_шары_на_пути;
extern thread_local std::forward_list<std::shared_ptr<ДействующийШарНаПути>> мёртвые_действующие_шары;
// The running bonus effects, by kind.
extern thread_local std::array<ДействиеБонуса, КОЛИЧЕСТВО_ВИДОВ> действия_бонусов;

void обновить_имеющиеся_цвета();

// Every module table back to its program-start value: between tests, and at the program's end before the engine
// stops, after the screens have handed their balls back (pooled balls hold scene places, objects and materials).
void сбросить();

struct ГруппаШаров {
  std::uint32_t начало;
  std::uint32_t конец;
  std::uint32_t состояние;
  std::uint32_t прежнее_состояние;
  bool в_начале = false;
  bool в_конце = false;

  ГруппаШаров(std::uint32_t начало_, std::uint32_t конец_, std::uint32_t состояние_)
      : начало(начало_), конец(конец_), состояние(состояние_), прежнее_состояние(состояние_) {}
  bool operator==(const ГруппаШаров&) const = default;
  // "Группа(%d, %d, %d, %s, %s)"
  std::string toString() const;
};

// Where a ball ends up after a move along its path.
struct РезультатДвижения {
  ozo::Вектор3 позиция;
  std::uint32_t сегмент = 0;
  float смещение = 0.0f;
  // The new point minus the visible ball's current position.
  ozo::Вектор3 изменение;
};

// One event between groups номер_группы and номер_группы + 1: a contact begins, or an overlap ends.
struct Коллизия {
  float время;
  std::uint32_t номер_группы;
  bool начинается;
  std::string toString() const;
};

// The earliest event; among equal times the first in order (the pair nearest the head).
Коллизия ближайшая_коллизия(const Коллизия& первая, std::span<const Коллизия> остальные);

// Predicted places of the front and rear ball of every group, indexed by ball index (other entries unused).
using Предсказания = std::vector<РезультатДвижения>;

class ЖивыеШары {
 public:
  explicit ЖивыеШары(std::shared_ptr<put::Путь> путь_);
  virtual ~ЖивыеШары() = default;
  ЖивыеШары(const ЖивыеШары&) = delete;
  ЖивыеШары& operator=(const ЖивыеШары&) = delete;

  virtual void установить_шар(std::shared_ptr<ШарНаПути> шар, std::size_t i);
  virtual std::shared_ptr<ШарНаПути> получить_шар(std::size_t i) const;
  virtual std::size_t длина() const;
  virtual std::size_t количество() const;
  virtual std::span<const std::shared_ptr<ШарНаПути>> срез(std::size_t a, std::size_t b) const;
  virtual void удалить_шар(std::int64_t k);
  virtual void вставить_шар(std::shared_ptr<ШарНаПути> шар);
  virtual std::vector<ДанныеВзрыва> шаг(float dt);
  virtual bool выпустить_шар();
  virtual void очистить();
  virtual std::vector<ДанныеВзрыва> удалить_все();
  virtual bool проверить_попадание(const ШарНаПути& шар) const;
  virtual void превратить_в_действующий(std::uint32_t номер_пути, float dt);
  virtual std::int32_t найти_по_номеру(std::uint32_t номер) const;
  virtual std::vector<ДанныеВзрыва> удалить_шары(std::vector<std::uint32_t> индексы);
  virtual bool есть_шары() const;

  // Frame machinery, public for the tests that drive one sub-step at a time.
  const Предсказания& предсказать_движение(float t);
  РезультатДвижения сдвинуть_по_пути(const ШарНаПути& шар, float s) const;
  float дш_главная_проверка(const Предсказания& предсказания, float t);
  float время_коллизии(std::uint32_t i) const;
  void продвинуть_группы(float t);
  // Before every sub-step: a group that overlaps a faster group behind it is pushed forward.
  void раздвинуть_догнанные();
  void проверить_концы_пути();
  // The speed of group i now, single precision, with the pause and back rules applied.
  float скорость_группы(std::uint32_t i) const;

  void обработать_касание(std::uint32_t i);
  void объединить_группы(std::uint32_t i);
  void обновить_состояния_групп();

  std::pair<std::uint32_t, std::uint32_t> вст_номера_шара_и_группы(const ШарНаПути& шар);
  std::vector<ДанныеВзрыва> удалить_отмеченные();

  // "[Группа(...), ...]" and "[ШарНаПути(...), ...]" for the log.
  std::string группы_строкой() const;
  std::string шары_строкой() const;

  std::shared_ptr<put::Путь> путь;
  std::vector<std::shared_ptr<ШарНаПути>> шары;
  std::vector<ГруппаШаров> группы;
  std::vector<std::uint32_t> отмеченные;
  bool включать_бонусы = true;
  std::vector<std::uint32_t> новые_шары;
  std::uint32_t состояние_хвоста = ГРУППА_ВЫБЕГ;

 private:
  // Balls перед and зад, the one ahead of the other, are nearer than the contact distance.
  bool перекрываются(std::uint32_t перед, std::uint32_t зад) const;
  // A bonus ball leaves play: starts its effect when allowed, otherwise frees its kind; pools it.
  void убрать_действующий(const std::shared_ptr<ШарНаПути>& шар);

  Предсказания предсказания_;
  std::vector<Коллизия> коллизии_;
  bool отладка_ = false;
};

}  // namespace shariki
