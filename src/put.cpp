#include "src/put.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <random>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "src/cifry.h"
#include "src/igrovaja_statistika.h"
#include "src/nastroiki.h"
#include "src/sharik.h"
#include "src/shariki.h"

namespace put {

using my_utils::journal::журналировать;
using my_utils::journal::УровниЖурнала;
using ozo::Вектор3;

namespace {

constexpr const char* ТЕГ = "путь";
// A point this close to a vertex's perpendicular plane projects onto the vertex itself.
constexpr float БЛИЗКО = 1e-4f;
constexpr int ПРОХОДОВ = 4;

float длина(const Вектор3& d) {
  const long double x = d.x, y = d.y, z = d.z;
  return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}

// One candidate segment of a projection: where the point lies against its ends' perpendicular planes.
struct Попытка {
  std::uint32_t сегмент;
  float до_начала;  // (V[c] - P) · d: positive when the point lies before the segment's start
  float до_конца;   // (V[c+1] - P) · d: negative when the point lies past its end
  bool вырожден;
};

}  // namespace

std::string в_строку(const Пределы& п) {
  return my_utils::сформатировать("Пределы(%g, %g, %g, %g)", static_cast<double>(п.мин_x),
                                  static_cast<double>(п.макс_x), static_cast<double>(п.мин_z),
                                  static_cast<double>(п.макс_z));
}

Путь::Путь(const std::vector<Вектор3>& вершины, const std::vector<Разрыв>& разрывы) {
  const std::size_t n = вершины.size();
  if (n < 2) return;
  вершины_ = вершины;

  пределы_ = {вершины[1].x, вершины[1].x, вершины[1].z, вершины[1].z};
  for (std::size_t i = 2; i < n; ++i) {
    const Вектор3& v = вершины[i];
    if (пределы_.мин_x > v.x) пределы_.мин_x = v.x;
    if (пределы_.макс_x < v.x) пределы_.макс_x = v.x;
    if (пределы_.мин_z > v.z) пределы_.мин_z = v.z;
    if (пределы_.макс_z < v.z) пределы_.макс_z = v.z;
  }

  направления_.reserve(n - 1);
  длины_.reserve(n - 1);
  for (std::size_t i = 1; i < n; ++i) {
    const Вектор3 d = вершины[i] - вершины[i - 1];
    const float L = длина(d);
    направления_.push_back(L > 0 ? d * (1.0f / L) : d);
    длины_.push_back(L);
  }
  журналировать(ТЕГ, УровниЖурнала::Информация, [&] { return "Путь.пределы = " + в_строку(пределы_); });
  количество_сегментов_ = static_cast<std::uint32_t>(n - 1);

  for (const auto& [a, b] : разрывы) {
    const std::uint32_t от = std::min(a, b);
    // Segments past the last one don't exist: listing them would only cost memory, up to 2^32 entries for one
    // mistyped row.
    const std::uint32_t до = std::min(std::max(a, b), количество_сегментов_);
    for (std::uint32_t s = от; s < до; ++s) скрытые_сегменты_.push_back(s);
  }
  построен_ = true;
}

Вектор3 Путь::точка(std::uint32_t сегмент, float смещение) const {
  return вершины_[сегмент] + направления_[сегмент] * смещение;
}

float Путь::расстояние(std::uint32_t сегмент1, float смещение1, std::uint32_t сегмент2, float смещение2) const {
  // The sums run in increasing segment order from 0 so that the same pair of places always gives the same float.
  if (сегмент1 < сегмент2) {
    float сумма = 0;
    for (std::uint32_t i = сегмент1; i < сегмент2; ++i) сумма += длины_[i];
    return сумма - смещение1 + смещение2;
  }
  if (сегмент1 > сегмент2) {
    float сумма = 0;
    for (std::uint32_t i = сегмент2; i < сегмент1; ++i) сумма += длины_[i];
    return смещение2 - сумма - смещение1;
  }
  return смещение2 - смещение1;
}

bool Путь::сегмент_виден(std::uint32_t i) const {
  return std::find(скрытые_сегменты_.begin(), скрытые_сегменты_.end(), i) == скрытые_сегменты_.end();
}

Пересечение Путь::проекция(std::uint32_t номер_пути, std::uint32_t сегмент, const Вектор3& P) const {
  std::array<Попытка, 2 * ПРОХОДОВ> попытки{};
  std::size_t сделано = 0;
  Пересечение итог;
  итог.номер_пути = номер_пути;

  const auto попробовать = [&](std::uint32_t c) {
    const Вектор3& d = направления_[c];
    const float a = (вершины_[c] - P).скалярное(d);
    const float b = (вершины_[c + 1] - P).скалярное(d);
    // A segment of length 0 has no direction, so every point would seem to lie on its start plane: it answers
    // nothing, or a hit far down the path would land on it.
    const bool вырожден = длины_[c] == 0;
    попытки[сделано++] = {c, a, b, вырожден};
    if (вырожден) return false;
    if (std::fabs(a) < БЛИЗКО) {
      итог.сегмент = c, итог.смещение = 0, итог.точка = вершины_[c];
      return true;
    }
    if (std::fabs(b) < БЛИЗКО) {
      итог.сегмент = c + 1, итог.смещение = 0, итог.точка = вершины_[c + 1];
      return true;
    }
    if (a * b < 0) {
      const float L = длины_[c];
      const float l = длина(вершины_[c] - P);
      const float w = длина(вершины_[c + 1] - P);
      const float o = (L * L + (l * l - w * w)) / 2 / L;
      итог.сегмент = c, итог.смещение = o, итог.точка = вершины_[c] + d * o;
      return true;
    }
    return false;
  };

  // Forward from the given segment, backward from the one before it; never segment 0 nor the last one.
  std::uint64_t вперёд = сегмент;
  std::int64_t назад = static_cast<std::int64_t>(сегмент) - 1;
  for (int проход = 0; проход < ПРОХОДОВ; ++проход) {
    if (вперёд + 1 < количество_сегментов_) {
      if (попробовать(static_cast<std::uint32_t>(вперёд))) return итог;
      ++вперёд;
    }
    if (назад >= 1) {
      if (попробовать(static_cast<std::uint32_t>(назад))) return итог;
      --назад;
    }
  }

  // No segment holds the point between its planes: the nearest vertex of the segments tried is the answer.
  float наименьшее = std::numeric_limits<float>::infinity();
  std::uint32_t ближайшая = сегмент;
  for (std::size_t i = 0; i < сделано; ++i) {
    for (const std::uint32_t v : {попытки[i].сегмент, попытки[i].сегмент + 1}) {
      const float расстояние_до = длина(вершины_[v] - P);
      if (расстояние_до < наименьшее) наименьшее = расстояние_до, ближайшая = v;
    }
  }
  // The vertex is the polyline's nearest point when the point lies past the end of a segment that ends there and
  // before the start of one that begins there: the outer side of a bend. Compared by position, so that a
  // zero-length segment at the bend changes nothing.
  const Вектор3& угол = вершины_[ближайшая];
  bool после_конца = false, до_начала = false;
  for (std::size_t i = 0; i < сделано; ++i) {
    const Попытка& п = попытки[i];
    if (п.вырожден) continue;
    после_конца = после_конца || (вершины_[п.сегмент + 1] == угол && п.до_конца < 0);
    до_начала = до_начала || (вершины_[п.сегмент] == угол && п.до_начала > 0);
  }
  if (сделано == 0 || !после_конца || !до_начала) журналировать(ТЕГ, УровниЖурнала::Ошибка, [] { return "Поиск не удался"; });
  итог.сегмент = ближайшая, итог.смещение = 0, итог.точка = угол;
  return итог;
}

// --- Пути ---

namespace {

constexpr std::uint32_t ВИД_ПАУЗА = 0;
constexpr std::uint32_t ВИД_НАЗАД = 1;
constexpr std::uint32_t ВИД_ПРИЦЕЛ = 2;
constexpr std::uint32_t ВИД_БОМБА = 3;
constexpr std::uint32_t ВИД_САМОЛЁТ = 4;
constexpr std::int32_t ОЧКИ_ЗА_ВЗОРВАННЫЙ = 10;

// The running effect of a kind (module state of the chains).
shariki::ДействиеБонуса& действие(std::uint32_t вид) { return shariki::действия_бонусов[вид]; }

template <class T>
void дописать(std::vector<T>& куда, std::vector<T>&& что) {
  куда.insert(куда.end(), std::make_move_iterator(что.begin()), std::make_move_iterator(что.end()));
}

}  // namespace

Пути::Пути(const std::vector<std::vector<ozo::Вектор3>>& вершины, const std::vector<std::vector<Разрыв>>& разрывы,
           const std::string& файл_траектории) {
  // Every level builds its paths: what its frames read of the settings is taken here, once.
  nastroiki::взять_значения_кадра();
  shariki::шаров_каждого_цвета.fill(0);
  shariki::обновить_имеющиеся_цвета();
  for (std::size_t i = 0; i < вершины.size(); ++i) {
    auto путь = std::make_shared<Путь>(вершины[i], i < разрывы.size() ? разрывы[i] : std::vector<Разрыв>{});
    if (!путь->является_построенным()) break;
    живые_шары.push_back(std::make_unique<shariki::ЖивыеШары>(путь));
    пути.push_back(std::move(путь));
  }
  самолёт = std::make_unique<samolet::Самолёт>(файл_траектории);
  самолёт->убить();
  shariki::действующие_шары.clear();
  for (auto& д : shariki::действия_бонусов) д.активно = false;
  // A kind taken on the previous level (its flight cut short by the level's end) must not stay taken.
  for (std::uint32_t вид = 0; вид < sharik::КОЛИЧЕСТВО_ВИДОВ; ++вид) sharik::освободить_вид(вид);
}

Пути::~Пути() = default;

bool Пути::выпустить_шары() {
  bool вышел = false;
  for (auto& ш : живые_шары) вышел = ш->выпустить_шар() || вышел;
  return вышел;
}

std::vector<vzryv::ДанныеВзрыва> Пути::шаг(float dt) {
  std::vector<vzryv::ДанныеВзрыва> итог;
  for (auto& ш : живые_шары) дописать(итог, ш->шаг(dt));
  return итог;
}

void Пути::очистить() {
  for (auto& ш : живые_шары) ш->очистить();
  if (shariki::действия_бонусов[ВИД_САМОЛЁТ].активно || самолёт->является_живым()) завершить_полёт();
  самолёт->убрать_бомбы();
}

std::vector<vzryv::ДанныеВзрыва> Пути::удалить_все() {
  std::vector<vzryv::ДанныеВзрыва> итог;
  for (auto& ш : живые_шары) дописать(итог, ш->удалить_все());
  return итог;
}

std::shared_ptr<sharik::ШарНаПути> Пути::создать_шар(std::uint64_t номер_пути, std::uint32_t цвет,
                                                     std::uint32_t сегмент, float смещение, std::uint32_t уровень) {
  const Путь& путь = *пути[номер_пути];
  std::shared_ptr<sharik::ШарНаПути> шар;
  auto& пул = shariki::мёртвые_шары_на_пути;
  if (!пул.empty()) {
    шар = std::move(пул.front());
    пул.pop_front();
    шар->оживить(путь, static_cast<int>(цвет));
  } else {
    шар = std::make_shared<sharik::ШарНаПути>(путь);
    шар->шарик->установить_цвет(static_cast<int>(цвет));
  }
  // Segment 0 (the lead-in) and the last segment (the exit) take no ball: the nearest place that does.
  const std::uint32_t сегментов = путь.получить_количество_сегментов();
  if (сегментов >= 3) {
    if (сегмент < 1) {
      сегмент = 1;
      смещение = 0.0f;
    } else if (сегмент > сегментов - 2) {
      сегмент = сегментов - 2;
      смещение = путь.длина_сегмента(сегмент);
    }
  }
  шар->установить_место(путь, сегмент, смещение);
  шар->уровень_объединения = уровень;
  return шар;
}

bool Пути::проверить_попадание_ядра(const jadro::СостояниеЯдра& с) {
  for (std::size_t i = 0; i < живые_шары.size(); ++i) {
    auto& цепь = *живые_шары[i];
    for (std::size_t k = 0; k < цепь.количество(); ++k) {
      const auto шар = цепь.получить_шар(k);
      // A ball on a hidden segment is out of reach, however close.
      if (!шар->шарик->касается(с.положение) || !пути[i]->сегмент_виден(шар->сегмент)) continue;
      const Пересечение п = пути[i]->проекция(static_cast<std::uint32_t>(i), шар->сегмент, с.положение);
      цепь.вставить_шар(создать_шар(i, с.цвет, п.сегмент, п.смещение, 0));
      return true;
    }
  }
  return false;
}

void Пути::обновить_действующие(float dt) {
  auto& действующие = shariki::действующие_шары;
  std::vector<shariki::НомераПутиИШара> истекли;
  for (auto& [ключ, шар] : действующие) {
    шар->время_жизни -= dt;
    if (шар->время_жизни < 0.0f) истекли.push_back(ключ);
  }
  for (const auto& ключ : истекли) {
    const auto найден = действующие.find(ключ);
    auto шар = std::move(найден->second);
    действующие.erase(найден);
    if (ключ.номер_пути < живые_шары.size()) {
      auto& цепь = *живые_шары[ключ.номер_пути];
      const std::int32_t индекс = цепь.найти_по_номеру(ключ.номер_шара);
      if (индекс >= 0) {
        цепь.установить_шар(создать_шар(ключ.номер_пути, static_cast<std::uint32_t>(шар->шарик->получить_цвет()),
                                        шар->сегмент, шар->смещение, шар->уровень_объединения),
                            static_cast<std::size_t>(индекс));
      }
    }
    sharik::освободить_вид(шар->вид);
    шар->убить();
    shariki::мёртвые_действующие_шары.push_front(std::move(шар));
  }
  for (std::size_t i = 0; i < живые_шары.size(); ++i)
    живые_шары[i]->превратить_в_действующий(static_cast<std::uint32_t>(i), dt);
}

void Пути::завершить_полёт() {
  shariki::действия_бонусов[ВИД_САМОЛЁТ].активно = false;
  sharik::освободить_вид(ВИД_САМОЛЁТ);
  самолёт->убить();
}

РезультатБонусов Пути::обновить_бонусы(float dt) {
  const auto& н = nastroiki::значения_кадра;
  const double длительности[3] = {н.время_паузы, н.время_назад, н.время_прицела};
  for (std::uint32_t вид : {ВИД_ПАУЗА, ВИД_НАЗАД, ВИД_ПРИЦЕЛ}) {
    auto& д = действие(вид);
    if (!д.активно) continue;
    д.прошло += dt;
    if (!(длительности[вид] >= static_cast<double>(д.прошло))) д.активно = false;
  }

  std::vector<shariki::НомераПутиИШара> задетые;
  if (действие(ВИД_БОМБА).активно) {
    дописать(задетые, взорвать(действие(ВИД_БОМБА).место, static_cast<float>(н.радиус_взрыва_бомбы)));
    действие(ВИД_БОМБА).активно = false;
  }

  const auto радиус_авиабомбы = static_cast<float>(н.радиус_взрыва_авиабомбы);
  bool бомбы_шагнули = false;
  if (действие(ВИД_САМОЛЁТ).активно) {
    if (самолёт->является_живым()) {
      const samolet::РезультатПолёта р = самолёт->лететь(dt);
      if (р.летит) {
        бомбы_шагнули = true;
        for (const auto& точка : р.точки_взрывов) дописать(задетые, взорвать(точка, радиус_авиабомбы));
      } else {
        завершить_полёт();
      }
    } else {
      самолёт->оживить();
    }
  }
  // Bombs dropped before the flight ended still fall and blast.
  if (!бомбы_шагнули && !самолёт->бомбы.empty()) {
    for (const auto& точка : самолёт->опустить_бомбы(dt)) дописать(задетые, взорвать(точка, радиус_авиабомбы));
  }

  РезультатБонусов итог;
  if (!задетые.empty()) {
    for (std::size_t d = 0; d < живые_шары.size(); ++d) {
      std::vector<std::uint32_t> индексы;
      for (const auto& з : задетые)
        if (з.номер_пути == d) индексы.push_back(з.номер_шара);
      if (!индексы.empty()) дописать(итог.взорванные, живые_шары[d]->удалить_шары(std::move(индексы)));
    }
  }
  итог.прицел = действие(ВИД_ПРИЦЕЛ).активно;
  return итог;
}

std::vector<shariki::НомераПутиИШара> Пути::взорвать(const ozo::Вектор3& точка, float радиус) {
  std::vector<shariki::НомераПутиИШара> задетые;
  for (std::size_t i = 0; i < живые_шары.size(); ++i) {
    const auto& цепь = *живые_шары[i];
    for (std::size_t k = 0; k < цепь.количество(); ++k) {
      const float d = точка.расстояние_до(цепь.получить_шар(k)->шарик->получить_позицию());
      if (радиус > d) задетые.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(k)});
    }
  }
  if (задетые.empty()) return задетые;
  const auto очки = static_cast<std::int32_t>(задетые.size()) * ОЧКИ_ЗА_ВЗОРВАННЫЙ;
  igrovaja_statistika::получить_статистику().добавить_очки(очки);
  const auto& цвета = shariki::имеющиеся_цвета;
  std::int32_t цвет = 0;
  if (!цвета.empty())
    цвет = static_cast<std::int32_t>(
        цвета[std::uniform_int_distribution<std::size_t>(0, цвета.size() - 1)(sharik::генератор)]);
  cifry::выпустить_число(очки, цвет, точка);
  return задетые;
}

void Пути::запустить_самолёт() {
  if (самолёт->является_живым()) самолёт->убить();
  shariki::действия_бонусов[ВИД_САМОЛЁТ].активно = true;
  самолёт->оживить();
}

bool Пути::пусты() const {
  for (const auto& ш : живые_шары)
    if (ш->есть_шары()) return false;
  return true;
}

}  // namespace put
