#include "src/shariki.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "src/cifry.h"
#include "src/igrovaja_statistika.h"
#include "src/nastroiki.h"
#include "src/put.h"

namespace shariki {

using my_utils::сформатировать;
using my_utils::journal::УровниЖурнала;
using my_utils::journal::журналировать;

thread_local std::array<std::int32_t, КОЛИЧЕСТВО_ЦВЕТОВ> шаров_каждого_цвета{};
thread_local std::vector<std::uint32_t> имеющиеся_цвета;
thread_local std::int32_t порог_выбега = 0;
thread_local std::map<НомераПутиИШара, std::shared_ptr<ДействующийШарНаПути>> действующие_шары;
thread_local std::forward_list<std::shared_ptr<ШарНаПути>> мёртвые_шары_на_пути;
thread_local std::forward_list<std::shared_ptr<ДействующийШарНаПути>> мёртвые_действующие_шары;
thread_local std::array<ДействиеБонуса, КОЛИЧЕСТВО_ВИДОВ> действия_бонусов;

namespace {

constexpr std::string_view ТЕГ = "шарики";

const char* да_нет(bool b) { return b ? "true" : "false"; }

// Three-way total order on floats: -0 before +0, NaNs ordered by their bits.
int сравнить_полностью(float a, float b) {
  auto ключ = [](float f) {
    std::int32_t i = std::bit_cast<std::int32_t>(f);
    return i ^ ((i >> 31) & 0x7fffffff);
  };
  const std::int32_t ка = ключ(a), кб = ключ(b);
  return ка < кб ? -1 : (ка > кб ? 1 : 0);
}

// Which ball is further along: the segments compared as floats, then the offsets, in the total order.
int сравнить(const ШарНаПути& а, const ШарНаПути& б) {
  const int по_сегменту = сравнить_полностью(static_cast<float>(а.сегмент), static_cast<float>(б.сегмент));
  return по_сегменту != 0 ? по_сегменту : сравнить_полностью(а.смещение, б.смещение);
}

// Bisection of a chain ordered from the furthest ball down: leaves a, z as the neighbours шар falls between, when
// шары[a] is at or beyond it and шары[z] behind it.
void сузить_до_соседей(const std::vector<std::shared_ptr<ШарНаПути>>& шары, const ШарНаПути& шар, std::uint32_t& a,
                       std::uint32_t& z) {
  while (z - a > 1) {
    const std::uint32_t m = (a + z) / 2;
    if (сравнить(*шары[m], шар) < 0)
      z = m;
    else
      a = m;
  }
}

std::uint32_t цвет_шара(const ШарНаПути& шар) { return static_cast<std::uint32_t>(шар.шарик->получить_цвет()); }

// A colour outside the table counts nowhere rather than writing past it.
void изменить_счёт(std::uint32_t цвет, std::int32_t на) {
  if (цвет < КОЛИЧЕСТВО_ЦВЕТОВ) шаров_каждого_цвета[цвет] += на;
}

std::int32_t в_int32(std::int64_t значение, const char* что) {
  if (значение < std::numeric_limits<std::int32_t>::min() || значение > std::numeric_limits<std::int32_t>::max())
    throw std::overflow_error(сформатировать("Переполнение при преобразовании %s", что));
  return static_cast<std::int32_t>(значение);
}

}  // namespace

std::uint32_t очки_за_шар(std::uint32_t уровень) {
  return ОЧКИ_ЗА_ШАР[std::min<std::size_t>(уровень, ОЧКИ_ЗА_ШАР.size() - 1)];
}

void обновить_имеющиеся_цвета() {
  имеющиеся_цвета.clear();
  for (std::uint32_t ц = 0; ц < КОЛИЧЕСТВО_ЦВЕТОВ; ++ц)
    if (шаров_каждого_цвета[ц] > 0) имеющиеся_цвета.push_back(ц);
}

void сбросить() {
  шаров_каждого_цвета.fill(0);
  имеющиеся_цвета.clear();
  порог_выбега = 0;
  действующие_шары.clear();
  мёртвые_шары_на_пути.clear();
  мёртвые_действующие_шары.clear();
  действия_бонусов.fill(ДействиеБонуса{});
}

std::string ГруппаШаров::toString() const {
  return сформатировать("Группа(%u, %u, %u, %s, %s)", начало, конец, состояние, да_нет(в_начале), да_нет(в_конце));
}

std::string Коллизия::toString() const {
  return сформатировать("Коллизия(%f, %u, %s)", static_cast<double>(время), номер_группы, да_нет(начинается));
}

Коллизия ближайшая_коллизия(const Коллизия& первая, std::span<const Коллизия> остальные) {
  Коллизия итог = первая;
  for (const Коллизия& к : остальные)
    if (сравнить_полностью(к.время, итог.время) < 0) итог = к;
  return итог;
}

// ---------------------------------------------------------------------------------------------------------------
// Chain model: construction, emission, path ends, clearing.

ЖивыеШары::ЖивыеШары(std::shared_ptr<put::Путь> путь_) : путь(std::move(путь_)) {
  const std::int64_t всего = nastroiki::настройки.целые.at("количество_шаров_на_пути");
  std::uniform_int_distribution<std::uint32_t> цвет(0, КОЛИЧЕСТВО_ЦВЕТОВ - 1);
  while (static_cast<std::int64_t>(новые_шары.size()) < всего) {
    const std::uint32_t ц = цвет(sharik::генератор);
    новые_шары.push_back(ц);
    изменить_счёт(ц, 1);
  }
  обновить_имеющиеся_цвета();
  журналировать(ТЕГ, УровниЖурнала::Информация, [&] {
    return сформатировать("ЖивыеШары(%zu шаров, %zu новых_шаров)", шары.size(), новые_шары.size());
  });
  if (порог_выбега == 0) {
    const std::int64_t выбег = nastroiki::настройки.целые.at("количество_выбегающих_шаров");
    порог_выбега = в_int32(всего - выбег, "порог_выбега");
  }
}

// A group state indexes the settings' speed table.
static_assert(КОЛИЧЕСТВО_СОСТОЯНИЙ == nastroiki::КОЛИЧЕСТВО_СКОРОСТЕЙ);

float ЖивыеШары::скорость_группы(std::uint32_t i) const {
  const auto& скорости = nastroiki::значения_кадра.скорости;
  const ГруппаШаров& г = группы[i];
  double v = г.состояние < КОЛИЧЕСТВО_СОСТОЯНИЙ ? скорости[г.состояние] : 0.0;
  if (действия_бонусов[БОНУС_ПАУЗА].активно && г.конец + 1 == шары.size() && г.состояние >= ГРУППА_ДВИЖЕНИЕ &&
      г.состояние <= ГРУППА_ВЫБЕГ)
    v = 0.0;
  if (действия_бонусов[БОНУС_НАЗАД].активно && г.начало == 0 && г.состояние > ГРУППА_НАЗАД) v = скорости[ГРУППА_НАЗАД];
  return static_cast<float>(v);
}

void ЖивыеШары::установить_шар(std::shared_ptr<ШарНаПути> шар, std::size_t i) { шары.at(i) = std::move(шар); }

std::shared_ptr<ШарНаПути> ЖивыеШары::получить_шар(std::size_t i) const { return шары.at(i); }

std::size_t ЖивыеШары::длина() const { return шары.size(); }

std::size_t ЖивыеШары::количество() const { return шары.size(); }

std::span<const std::shared_ptr<ШарНаПути>> ЖивыеШары::срез(std::size_t a, std::size_t b) const {
  if (a > b || b > шары.size()) throw std::out_of_range("Выход за пределы массива ЖивыеШары");
  return std::span<const std::shared_ptr<ШарНаПути>>(шары).subspan(a, b - a);
}

std::int32_t ЖивыеШары::найти_по_номеру(std::uint32_t номер) const {
  for (std::size_t i = 0; i < шары.size(); ++i)
    if (static_cast<std::int32_t>(шары[i]->номер) == static_cast<std::int32_t>(номер))
      return static_cast<std::int32_t>(i);
  return -1;
}

bool ЖивыеШары::есть_шары() const { return !шары.empty() || !новые_шары.empty(); }

bool ЖивыеШары::выпустить_шар() {
  // Balls enter at vertex 1, the start of segment 1: a path of one segment (level files refuse one, a path built
  // in code may still be one) has no such place, and a ball built there would read past the path's directions.
  if (новые_шары.empty() || путь->получить_количество_сегментов() < 2) return false;
  float s = 0.0f;
  if (!шары.empty()) {
    const ШарНаПути& последний = *шары.back();
    const float d = путь->расстояние(1, 0.0f, последний.сегмент, последний.смещение);
    if (РАССТОЯНИЕ_КАСАНИЯ > static_cast<double>(d)) return false;
    s = static_cast<float>(static_cast<double>(d) - РАССТОЯНИЕ_ВЫПУСКА);
    if (s < 0.0f) s = 0.0f;
  }
  std::shared_ptr<ШарНаПути> шар;
  if (!мёртвые_шары_на_пути.empty()) {
    шар = std::move(мёртвые_шары_на_пути.front());
    мёртвые_шары_на_пути.pop_front();
    шар->поставить_в_начало(*путь);
  } else {
    шар = std::make_shared<ШарНаПути>(*путь);
  }
  шар->шарик->установить_цвет(static_cast<std::int32_t>(новые_шары.back()));
  новые_шары.pop_back();
  шары.push_back(шар);
  const auto n = static_cast<std::uint32_t>(шары.size() - 1);
  if (!группы.empty()) {
    ГруппаШаров& хвост = группы.back();
    if (хвост.состояние >= ГРУППА_ДВИЖЕНИЕ && хвост.состояние <= ГРУППА_ВЫБЕГ) хвост.состояние = ГРУППА_СТОП;
  }
  группы.emplace_back(n, n, состояние_хвоста);
  if (s != 0.0f) {
    const РезультатДвижения р = сдвинуть_по_пути(*шар, s);
    шар->сегмент = р.сегмент;
    шар->смещение = р.смещение;
    шар->шарик->сдвинуть(р.изменение, false);
  }
  if (состояние_хвоста == ГРУППА_ВЫБЕГ &&
      static_cast<std::uint32_t>(новые_шары.size()) < static_cast<std::uint32_t>(порог_выбега)) {
    журналировать(ТЕГ, УровниЖурнала::Отладка, [] { return std::string("Уменьшение скорости"); });
    состояние_хвоста = ГРУППА_ДВИЖЕНИЕ;
  }
  return true;
}

void ЖивыеШары::проверить_концы_пути() {
  if (шары.empty()) return;
  // ">=": a long frame may carry the head past the last segment's start, not only onto it.
  if (шары.front()->сегмент + 1 >= путь->получить_количество_сегментов()) {
    журналировать(ТЕГ, УровниЖурнала::Информация, [] { return std::string("Удаление нулевого шарика"); });
    включать_бонусы = false;
    удалить_шар(0);
    включать_бонусы = true;
    igrovaja_statistika::получить_статистику().отнять_жизнь();
    if (шары.empty()) return;
  }
  if (шары.back()->сегмент == 0) {
    журналировать(ТЕГ, УровниЖурнала::Информация, [] { return std::string("Удаление последнего шарика"); });
    const std::uint32_t цвет = цвет_шара(*шары.back());
    новые_шары.push_back(цвет);
    включать_бонусы = false;
    удалить_шар(-1);
    включать_бонусы = true;
    изменить_счёт(цвет, 1);
    обновить_имеющиеся_цвета();
    if (шары.size() <= 1) {
      действия_бонусов[БОНУС_ПАУЗА].активно = false;
      действия_бонусов[БОНУС_НАЗАД].активно = false;
    }
  }
}

void ЖивыеШары::очистить() {
  журналировать(ТЕГ, УровниЖурнала::Информация, [] { return std::string("Очистка ЖивыеШары"); });
  for (auto& шар : шары) {
    шар->убить();
    if (шар->действующий) {
      auto д = std::static_pointer_cast<ДействующийШарНаПути>(шар);
      // Its effect never starts: the kind must not stay taken for the rest of the run.
      sharik::освободить_вид(д->вид);
      мёртвые_действующие_шары.push_front(std::move(д));
    } else {
      мёртвые_шары_на_пути.push_front(шар);
    }
  }
  шары.clear();
  группы.clear();
  отмеченные.clear();
  новые_шары.clear();
  путь = nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Motion and contact events.

РезультатДвижения ЖивыеШары::сдвинуть_по_пути(const ШарНаПути& шар, float s) const {
  const ozo::Вектор3 текущая = шар.шарик->получить_позицию();
  std::uint32_t сег = шар.сегмент;
  float см = шар.смещение;
  const std::uint32_t сегментов = путь->получить_количество_сегментов();
  // A move of nothing, or of NaN (which would poison the place for good), leaves the ball where it is.
  if (s == 0.0f || std::isnan(s) || сегментов == 0) return {текущая, сег, см, ozo::vector::НОЛЬ};
  // Every walk stays on the path, from (0, 0) to the end of the last segment: a long frame, a short lead-in or
  // last segment or a fast backward group would otherwise step off it and read segment lengths out of range.
  const std::uint32_t последний = сегментов - 1;
  if (сег > последний) {
    сег = последний;
    см = путь->длина_сегмента(последний);
  }
  if (s < 0.0f) {
    while (!(см >= -s)) {
      if (сег == 0) {
        см = 0.0f;
        s = 0.0f;
        break;
      }
      s += см;
      --сег;
      см = путь->длина_сегмента(сег);
    }
    см += s;
  } else {
    float длина = путь->длина_сегмента(сег);
    if (s > длина - см) {
      do {
        if (сег == последний) {
          см = длина;
          s = 0.0f;
          break;
        }
        s -= длина - см;
        ++сег;
        см = 0.0f;
        длина = путь->длина_сегмента(сег);
      } while (s > длина);
    }
    см += s;
    if (сег == последний && см > длина) см = длина;
  }
  const ozo::Вектор3 точка = путь->точка(сег, см);
  return {точка, сег, см, точка - текущая};
}

const Предсказания& ЖивыеШары::предсказать_движение(float t) {
  предсказания_.resize(шары.size());
  for (std::uint32_t i = 0; i < группы.size(); ++i) {
    const ГруппаШаров& г = группы[i];
    const float v = скорость_группы(i);
    const ШарНаПути& перед = *шары[г.начало];
    предсказания_[г.начало] = сдвинуть_по_пути(перед, перед.сдвиг + v * t);
    if (г.начало != г.конец) {
      const ШарНаПути& зад = *шары[г.конец];
      предсказания_[г.конец] = сдвинуть_по_пути(зад, зад.сдвиг + v * t);
    }
  }
  return предсказания_;
}

void ЖивыеШары::продвинуть_группы(float t) {
  for (std::uint32_t i = 0; i < группы.size(); ++i) {
    const float v = скорость_группы(i);
    if (v == 0.0f) continue;
    const float путь_группы = v * t;
    for (std::uint32_t k = группы[i].начало; k <= группы[i].конец; ++k) шары[k]->сдвиг += путь_группы;
  }
}

void ЖивыеШары::раздвинуть_догнанные() {
  // An overlap can only end by the two groups parting, but the front group may have become the slower one: it
  // joined a fired ball standing ahead of it (and took its state), or a pause holding the tail behind it ended.
  // Joined where they stand, the two would stay inside each other for good, in a group that no longer moves. The
  // group behind pushes it instead, as an inserted ball pushes the groups it overlaps, until the overlap ends and
  // the joint is examined. From the tail forward, so that a pushed group pushes in turn one it overlaps ahead.
  for (auto i = static_cast<std::uint32_t>(группы.size()); i-- > 1;) {
    ГруппаШаров& г = группы[i - 1];
    if (г.в_конце && группы[i].в_начале && скорость_группы(i - 1) < скорость_группы(i)) г.состояние = ГРУППА_РАЗДВИГАЕТ;
  }
}

float ЖивыеШары::время_коллизии(std::uint32_t i) const {
  const ШарНаПути& а = *шары[группы[i].конец];
  const ШарНаПути& б = *шары[группы[i + 1].начало];
  const РезультатДвижения ра = сдвинуть_по_пути(а, а.сдвиг);
  const РезультатДвижения рб = сдвинуть_по_пути(б, б.сдвиг);
  const float va = скорость_группы(i);
  const float vb = скорость_группы(i + 1);
  const float d = va - vb;
  const float l = путь->расстояние(рб.сегмент, рб.смещение, ра.сегмент, ра.смещение);
  // Two separate groups within the contact distance and not moving apart touch now, even at no distance at all
  // (balls held together at a path end). Without this such a pair, left by rounding at an earlier contact or
  // stopped there, is never joined, and the group behind drives through the one ahead once it moves.
  const bool пара_свободна = !группы[i].в_конце && !группы[i + 1].в_начале;
  if (пара_свободна && d <= 0.0f && !(static_cast<double>(l) > РАССТОЯНИЕ_КАСАНИЯ)) return 0.0f;
  // Likewise an overlap that rounding has already carried to the contact distance is over now; waiting for the
  // distance to reach it from below would keep the pair flagged for good.
  if (!пара_свободна && !(РАССТОЯНИЕ_КАСАНИЯ > static_cast<double>(l))) return 0.0f;
  if (!(l > 0.0f)) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] {
      return сформатировать("Ошибка! Новая группа начинается раньше, чем заканчивается старая. %f, %u, %s, %s",
                            static_cast<double>(l), i, а.toString().c_str(), б.toString().c_str());
    });
    return НЕТ_КОЛЛИЗИИ;
  }
  if (static_cast<double>(l) > РАССТОЯНИЕ_КАСАНИЯ && d < 0.0f)
    return static_cast<float>((static_cast<double>(l - ДИАМЕТР) - ТОЧНОСТЬ) / static_cast<double>(-d));
  if (РАССТОЯНИЕ_КАСАНИЯ > static_cast<double>(l) && d > 0.0f)
    return static_cast<float>((РАССТОЯНИЕ_КАСАНИЯ - static_cast<double>(l)) / static_cast<double>(d));
  журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] {
    return сформатировать(
        "Ошибка со знаками при расчете коллизии! расстояние=%f, ДИАМЕТР + ТОЧНОСТЬ=%f, разница_скоростей=%f",
        static_cast<double>(l), РАССТОЯНИЕ_КАСАНИЯ, static_cast<double>(d));
  });
  return НЕТ_КОЛЛИЗИИ;
}

float ЖивыеШары::дш_главная_проверка(const Предсказания& предсказания, float t) {
  if (группы.empty()) return НЕТ_КОЛЛИЗИИ;
  коллизии_.clear();
  for (std::uint32_t i = 0; i + 1 < группы.size(); ++i) {
    const РезультатДвижения& а = предсказания[группы[i].конец];
    const РезультатДвижения& б = предсказания[группы[i + 1].начало];
    // The signed gap, front minus rear: two groups that passed through each other within one long frame have a
    // negative gap and still count as touching, so the contact is found at its time instead of being missed.
    const float зазор = путь->расстояние(б.сегмент, б.смещение, а.сегмент, а.смещение);
    const bool касаются = РАССТОЯНИЕ_КАСАНИЯ > static_cast<double>(зазор);
    if (отладка_)
      журналировать(ТЕГ, УровниЖурнала::Отладка, [&] {
        return сформатировать("дш_главная_проверка: группа1=%s, группа2=%s, случилась_коллизия=%s",
                              группы[i].toString().c_str(), группы[i + 1].toString().c_str(), да_нет(касаются));
      });
    const bool r = группы[i].в_конце;
    const bool f = группы[i + 1].в_начале;
    if (касаются) {
      if (r && f) {
        // An overlap ends by the groups parting; раздвинуть_догнанные pushes a front group that the group behind
        // would catch up with. Only a speed table in which the pushed state is not the fastest leaves one here:
        // the pair touches now instead of passing through each other.
        if (скорость_группы(i) < скорость_группы(i + 1)) коллизии_.push_back({0.0f, i, true});
        continue;
      }
      if (r != f) {
        журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] {
          return сформатировать("Ошибочное состояние при коллизии номер_группы=%u, в_конце=%s, в_начале=%s", i,
                                да_нет(r), да_нет(f));
        });
        continue;
      }
      коллизии_.push_back({время_коллизии(i), i, true});
    } else {
      if (!r && !f) continue;
      if (r && f) {
        коллизии_.push_back({время_коллизии(i), i, false});
        continue;
      }
      журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] {
        return сформатировать("Ошибочное состояние при окончании коллизии номер_группы=%u, в_конце=%s, в_начале=%s", i,
                              да_нет(r), да_нет(f));
      });
    }
  }
  if (коллизии_.empty()) {
    продвинуть_группы(t);
    return 0.0f;
  }
  const Коллизия е = ближайшая_коллизия(коллизии_.front(), std::span<const Коллизия>(коллизии_).subspan(1));
  if (!(t < е.время)) {
    продвинуть_группы(е.время);
    const std::uint32_t i = е.номер_группы;
    const bool перекрывались = группы[i].в_конце;
    группы[i].в_конце = false;
    группы[i + 1].в_начале = false;
    if (!е.начинается && !группы[i + 1].в_конце)
      группы[i + 1].состояние = i + 2 == группы.size() ? состояние_хвоста : ГРУППА_СТОП;
    // The overlap is over, and with it the push of the group ahead: by parting, or by a faster group behind
    // catching up with it. A push kept past it would never end.
    if (перекрывались) {
      группы[i].прежнее_состояние = группы[i].состояние;
      группы[i].состояние = ГРУППА_СТОП;
    }
    обработать_касание(i);
    return t - е.время;
  }
  журналировать(ТЕГ, УровниЖурнала::Ошибка,
                [&] { return сформатировать("Ошибка! Время коллизии > дельта_t, %s", е.toString().c_str()); });
  продвинуть_группы(t);
  return 0.0f;
}

std::vector<ДанныеВзрыва> ЖивыеШары::шаг(float dt) {
  std::vector<ДанныеВзрыва> итог;
  if (шары.empty()) return итог;
  отладка_ = my_utils::journal::проходит(ТЕГ, УровниЖурнала::Отладка);
  float t = dt;
  while (t > 0.0f && t < НЕТ_КОЛЛИЗИИ) {
    раздвинуть_догнанные();
    t = дш_главная_проверка(предсказать_движение(t), t);
    auto удалённые = удалить_отмеченные();
    итог.insert(итог.end(), удалённые.begin(), удалённые.end());
  }
  if (шары.empty()) return итог;
  for (auto& шар : шары) {
    if (шар->сдвиг == 0.0f) continue;
    const РезультатДвижения р = сдвинуть_по_пути(*шар, шар->сдвиг);
    шар->сегмент = р.сегмент;
    шар->смещение = р.смещение;
    шар->шарик->сдвинуть(р.изменение, true);
    шар->сдвиг = 0.0f;
  }
  обновить_состояния_групп();
  проверить_концы_пути();
  return итог;
}

// ---------------------------------------------------------------------------------------------------------------
// Matching, joining and scoring.

void ЖивыеШары::обработать_касание(std::uint32_t i) {
  const ГруппаШаров& г = группы[i];
  const ГруппаШаров& х = группы[i + 1];
  const std::uint32_t c = цвет_шара(*шары[г.конец]);
  if (г.состояние > ГРУППА_ОТКАТ && г.прежнее_состояние > ГРУППА_ОТКАТ) return объединить_группы(i);
  if (цвет_шара(*шары[х.начало]) != c) return объединить_группы(i);
  std::uint32_t s = г.конец;
  while (s > г.начало && цвет_шара(*шары[s - 1]) == c) --s;
  std::uint32_t e = х.начало;
  while (e < х.конец && цвет_шара(*шары[e + 1]) == c) ++e;
  // A run that reaches into an overlapping neighbour of the same colour is scored when that overlap ends.
  if (s == г.начало && г.в_начале && i > 0 && цвет_шара(*шары[группы[i - 1].конец]) == c) return объединить_группы(i);
  if (e == х.конец && х.в_конце && i + 2 < группы.size() && цвет_шара(*шары[группы[i + 2].начало]) == c)
    return объединить_группы(i);
  if (e - s < 2) return объединить_группы(i);

  std::uint32_t уровень = 0;
  for (std::uint32_t k = s; k <= e; ++k) уровень = std::max(уровень, шары[k]->уровень_объединения);
  for (std::uint32_t k = s; k <= e; ++k)
    if (std::find(отмеченные.begin(), отмеченные.end(), k) == отмеченные.end()) отмеченные.push_back(k);
  журналировать(ТЕГ, УровниЖурнала::Информация, [&] {
    return сформатировать("добавляем очки, уровень_объединения=%u, номер_материала=%u", уровень, c);
  });
  const std::uint32_t очки = очки_за_шар(уровень) * (e - s + 1);
  igrovaja_statistika::получить_статистику().добавить_очки(static_cast<std::int32_t>(очки));
  const ozo::Вектор3 место = шары[(s + e) / 2]->шарик->получить_позицию();
  cifry::выпустить_число(static_cast<std::int32_t>(очки), static_cast<std::int32_t>(c), место);
  if (s > 0) шары[s - 1]->уровень_объединения = уровень + 1;
}

void ЖивыеШары::объединить_группы(std::uint32_t i) {
  ГруппаШаров& г = группы[i];
  const ГруппаШаров х = группы[i + 1];
  шары[г.конец]->уровень_объединения = 0;
  г.конец = х.конец;
  г.в_конце = х.в_конце;
  г.состояние = г.состояние == ГРУППА_ОТКАТ ? х.состояние : std::min(г.состояние, х.состояние);
  группы.erase(группы.begin() + i + 1);
}

void ЖивыеШары::обновить_состояния_групп() {
  if (группы.empty()) return;
  for (std::size_t g = 0; g + 1 < группы.size(); ++g) {
    ГруппаШаров& г = группы[g];
    if (г.состояние < ГРУППА_ОТКАТ) continue;
    ШарНаПути& зад = *шары[г.конец];
    const bool совпадают = цвет_шара(зад) == цвет_шара(*шары[группы[g + 1].начало]);
    if (г.состояние == ГРУППА_ОТКАТ) {
      if (!совпадают) {
        г.состояние = ГРУППА_СТОП;
        зад.уровень_объединения = 0;
      }
    } else if (совпадают) {
      г.состояние = ГРУППА_ОТКАТ;
    } else {
      зад.уровень_объединения = 0;
    }
  }
  // A tail group has nothing behind it to roll back to.
  if (группы.back().состояние == ГРУППА_ОТКАТ) группы.back().состояние = состояние_хвоста;
}

// ---------------------------------------------------------------------------------------------------------------
// Inserting and removing.

std::pair<std::uint32_t, std::uint32_t> ЖивыеШары::вст_номера_шара_и_группы(const ШарНаПути& шар) {
  const auto n = static_cast<std::uint32_t>(шары.size());
  std::uint32_t z = n - 1;
  std::uint32_t a = 0;
  std::uint32_t номер_шара = 0;
  std::uint32_t номер_группы = 0;
  if (сравнить(*шары[z], шар) > 0) {
    номер_шара = n;
    номер_группы = static_cast<std::uint32_t>(группы.size());
    группы.emplace_back(n, n, состояние_хвоста);
  } else if (сравнить(*шары[0], шар) < 0) {
    группы.insert(группы.begin(), ГруппаШаров(0, 0, ГРУППА_СТОП));
  } else {
    сузить_до_соседей(шары, шар, a, z);
    номер_шара = z;
    std::uint32_t j = 0;
    while (группы[j].конец < z) ++j;
    if (группы[j].начало >= z) {
      номер_группы = j;
      группы.insert(группы.begin() + j, ГруппаШаров(z, z, ГРУППА_ОДИНОЧКА));
    } else {
      номер_группы = j + 1;
      ГруппаШаров зад(z, группы[j].конец, группы[j].состояние);
      // The rear part now holds the old rear end, and with it the overlap with the group behind.
      зад.в_конце = группы[j].в_конце;
      группы[j].в_конце = false;
      группы[j].конец = z - 1;
      группы[j].состояние = ГРУППА_СТОП;
      группы.insert(группы.begin() + j + 1, {ГруппаШаров(z, z, ГРУППА_СТОП), зад});
    }
  }
  журналировать(ТЕГ, УровниЖурнала::Отладка, [&] {
    return сформатировать("вст_номера_шара_и_группы: a=%u, b=%u, номер_шара=%u, номер_группы=%u", a, z, номер_шара,
                          номер_группы);
  });
  return {номер_шара, номер_группы};
}

void ЖивыеШары::вставить_шар(std::shared_ptr<ШарНаПути> шар) {
  const auto [f, g] = вст_номера_шара_и_группы(*шар);
  for (std::size_t k = g + 1; k < группы.size(); ++k) {
    ++группы[k].начало;
    ++группы[k].конец;
  }
  шары.insert(шары.begin() + f, шар);
  if (g + 1 < группы.size()) {
    const ШарНаПути& зад = *шары[f + 1];
    const float d = путь->расстояние(зад.сегмент, зад.смещение, шар->сегмент, шар->смещение);
    if (РАССТОЯНИЕ_КАСАНИЯ > static_cast<double>(d)) {
      группы[g].состояние = ГРУППА_РАЗДВИГАЕТ;
      группы[g].в_конце = true;
      группы[g + 1].в_начале = true;
    }
  }
  if (g > 0) {
    const ШарНаПути& перед = *шары[f - 1];
    const float d = путь->расстояние(шар->сегмент, шар->смещение, перед.сегмент, перед.смещение);
    if (РАССТОЯНИЕ_КАСАНИЯ > static_cast<double>(d)) {
      группы[g - 1].состояние = ГРУППА_РАЗДВИГАЕТ;
      группы[g - 1].в_конце = true;
      группы[g].в_начале = true;
    } else {
      группы[g - 1].состояние = ГРУППА_СТОП;
    }
  }
  изменить_счёт(цвет_шара(*шар), 1);
  обновить_имеющиеся_цвета();
}

void ЖивыеШары::удалить_шар(std::int64_t k_) {
  const std::int64_t всего = static_cast<std::int64_t>(шары.size());
  std::int64_t k = k_;
  if (k < 0) k += всего;
  if (k < 0 || k >= всего) throw std::out_of_range("Выход за пределы массива ЖивыеШары");
  const auto номер = static_cast<std::uint32_t>(k);
  std::size_t j = 0;
  while (группы[j].конец < номер) ++j;
  std::size_t сдвигать_с = 0;
  ГруппаШаров& г = группы[j];
  // The group ahead of the gap the ball leaves overlaps nothing behind it any more, and a push lasts only while that
  // overlap does: left pushed, nothing would ever end it, and it would drive the chain ahead of it off the path.
  auto открыть_зазор_впереди = [this](std::size_t перед) {
    группы[перед].в_конце = false;
    if (группы[перед].состояние == ГРУППА_РАЗДВИГАЕТ) группы[перед].состояние = ГРУППА_СТОП;
  };
  if (г.начало == г.конец) {
    if (j + 1 == группы.size() && группы.size() >= 2)
      группы[j - 1].состояние = std::min(группы[j - 1].состояние, г.состояние);
    группы.erase(группы.begin() + static_cast<std::ptrdiff_t>(j));
    if (j > 0 && j < группы.size() && перекрываются(номер - 1, номер + 1)) {
      // The ball held apart two groups that it overlapped, and they now overlap each other: they stay a pushed
      // pair that parts before its joint is examined. Left free, they would be joined at once, inside each other.
      группы[j - 1].в_конце = true;
      группы[j].в_начале = true;
    } else {
      if (j > 0) открыть_зазор_впереди(j - 1);
      if (j < группы.size()) группы[j].в_начале = false;
    }
    сдвигать_с = j;
  } else if (номер == г.конец) {
    --г.конец;
    открыть_зазор_впереди(j);
    if (j + 1 < группы.size()) группы[j + 1].в_начале = false;
    сдвигать_с = j + 1;
  } else if (номер == г.начало) {
    --г.конец;
    г.в_начале = false;
    if (j > 0) открыть_зазор_впереди(j - 1);
    сдвигать_с = j + 1;
  } else {
    ГруппаШаров зад(номер, г.конец - 1, г.состояние);
    зад.в_конце = г.в_конце;
    г.в_конце = false;
    г.конец = номер - 1;
    г.состояние = ГРУППА_СТОП;
    группы.insert(группы.begin() + static_cast<std::ptrdiff_t>(j) + 1, зад);
    сдвигать_с = j + 2;
  }
  for (std::size_t q = сдвигать_с; q < группы.size(); ++q) {
    --группы[q].начало;
    --группы[q].конец;
  }
  std::shared_ptr<ШарНаПути> шар = std::move(шары[номер]);
  шары.erase(шары.begin() + static_cast<std::ptrdiff_t>(номер));
  изменить_счёт(цвет_шара(*шар), -1);
  обновить_имеющиеся_цвета();
  шар->убить();
  if (шар->действующий)
    убрать_действующий(шар);
  else
    мёртвые_шары_на_пути.push_front(std::move(шар));
}

bool ЖивыеШары::перекрываются(std::uint32_t перед, std::uint32_t зад) const {
  // Removal runs between the sub-steps of a frame too, so the balls are where their pending shifts put them.
  const РезультатДвижения п = сдвинуть_по_пути(*шары[перед], шары[перед]->сдвиг);
  const РезультатДвижения з = сдвинуть_по_пути(*шары[зад], шары[зад]->сдвиг);
  return РАССТОЯНИЕ_КАСАНИЯ > static_cast<double>(путь->расстояние(з.сегмент, з.смещение, п.сегмент, п.смещение));
}

void ЖивыеШары::убрать_действующий(const std::shared_ptr<ШарНаПути>& шар) {
  auto д = std::static_pointer_cast<ДействующийШарНаПути>(шар);
  if (включать_бонусы && д->вид < КОЛИЧЕСТВО_ВИДОВ) {
    действия_бонусов[д->вид] = ДействиеБонуса{true, 0.0f, д->шарик->получить_позицию()};
  } else {
    // Gone without its effect (blast, path end, back to the queue, lost game): no flight will end to free the
    // kind, so it is freed here or it would stay taken for the rest of the run.
    sharik::освободить_вид(д->вид);
  }
  действующие_шары.erase(НомераПутиИШара{д->номер_пути, д->номер});
  мёртвые_действующие_шары.push_front(std::move(д));
}

std::vector<ДанныеВзрыва> ЖивыеШары::удалить_отмеченные() {
  std::vector<ДанныеВзрыва> итог;
  if (!отмеченные.empty()) {
    журналировать(ТЕГ, УровниЖурнала::Отладка,
                  [&] { return сформатировать("Удаление!!!, группы=%s", группы_строкой().c_str()); });
    std::sort(отмеченные.begin(), отмеченные.end(), std::greater<>());
    for (std::size_t q = 0; q < отмеченные.size(); ++q) {
      const std::uint32_t k = отмеченные[q];
      if (q > 0 && k == отмеченные[q - 1]) continue;
      const ШарНаПути& шар = *шары.at(k);
      итог.push_back(ДанныеВзрыва{цвет_шара(шар), шар.шарик->получить_позицию()});
      журналировать(ТЕГ, УровниЖурнала::Отладка, [&] { return сформатировать("Удаление шарика %u", k); });
      удалить_шар(k);
    }
    журналировать(ТЕГ, УровниЖурнала::Отладка,
                  [&] { return сформатировать("Окончание удаление!!!, группы=%s", группы_строкой().c_str()); });
    журналировать(ТЕГ, УровниЖурнала::Отладка,
                  [&] { return сформатировать("После удаления:, шары=%s", шары_строкой().c_str()); });
  }
  отмеченные.clear();
  return итог;
}

std::vector<ДанныеВзрыва> ЖивыеШары::удалить_все() {
  отмеченные.resize(шары.size());
  for (std::uint32_t k = 0; k < отмеченные.size(); ++k) отмеченные[k] = k;
  включать_бонусы = false;
  auto итог = удалить_отмеченные();
  включать_бонусы = true;
  return итог;
}

std::vector<ДанныеВзрыва> ЖивыеШары::удалить_шары(std::vector<std::uint32_t> индексы) {
  const bool были = включать_бонусы;
  включать_бонусы = false;
  отмеченные = std::move(индексы);
  auto итог = удалить_отмеченные();
  включать_бонусы = были;
  return итог;
}

// ---------------------------------------------------------------------------------------------------------------
// Bonus balls.

void ЖивыеШары::превратить_в_действующий(std::uint32_t номер_пути, float dt) {
  const std::size_t n = шары.size();
  // A bonus ball that would live no time would turn back in the next frame, unseen, yet its effect could still
  // start if it were scored in between: with no life time there are no bonus balls.
  if (n == 0 || !(nastroiki::значения_кадра.время_жизни_действующего_шарика > 0.0)) return;
  const float p = dt * ЧАСТОТА_БОНУСОВ * (static_cast<float>(n) * ПРИБАВКА_ЧАСТОТЫ + 1.0f);
  const double r = std::uniform_real_distribution<double>(0.0, 1.0)(sharik::генератор);
  if (!(r < static_cast<double>(p))) return;
  const std::size_t k = std::uniform_int_distribution<std::size_t>(0, n - 1)(sharik::генератор);
  if (шары[k]->действующий) return;
  std::shared_ptr<ДействующийШарНаПути> д;
  if (!мёртвые_действующие_шары.empty()) {
    д = std::move(мёртвые_действующие_шары.front());
    мёртвые_действующие_шары.pop_front();
    д->занять_место(*шары[k]);
  } else {
    д = std::make_shared<ДействующийШарНаПути>(*шары[k]);
  }
  д->номер_пути = номер_пути;
  действующие_шары[НомераПутиИШара{номер_пути, д->номер}] = д;
  шары[k]->убить();
  мёртвые_шары_на_пути.push_front(std::move(шары[k]));
  шары[k] = std::move(д);
}

bool ЖивыеШары::проверить_попадание(const ШарНаПути& шар) const {
  if (шары.empty()) return false;
  std::uint32_t a = 0;
  auto z = static_cast<std::uint32_t>(шары.size() - 1);
  if (!(сравнить(*шары[z], шар) > 0) && !(сравнить(*шары[0], шар) < 0)) {
    сузить_до_соседей(шары, шар, a, z);
  }
  const ozo::Вектор3 где = шар.шарик->получить_позицию();
  auto близко = [&](std::uint32_t k) {
    return static_cast<double>(где.расстояние_до(шары[k]->шарик->получить_позицию())) < РАССТОЯНИЕ_КАСАНИЯ;
  };
  if (близко(z) || близко(a)) {
    журналировать(ТЕГ, УровниЖурнала::Информация,
                  [&] { return сформатировать("Попадание! новый_шар: %s", шар.toString().c_str()); });
    журналировать(ТЕГ, УровниЖурнала::Информация, [&] {
      return сформатировать("шар a: %s, шар b: %s", шары[a]->toString().c_str(), шары[z]->toString().c_str());
    });
    return true;
  }
  return false;
}

std::string ЖивыеШары::группы_строкой() const {
  std::string итог = "[";
  for (std::size_t i = 0; i < группы.size(); ++i) итог += (i ? ", " : "") + группы[i].toString();
  return итог + "]";
}

std::string ЖивыеШары::шары_строкой() const {
  std::string итог = "[";
  for (std::size_t i = 0; i < шары.size(); ++i) итог += (i ? ", " : "") + шары[i]->toString();
  return итог + "]";
}

}  // namespace shariki
