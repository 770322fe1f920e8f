/*
 * Keeps the explosions for destroyed balls in two per-thread containers: those in play and a pool
 * of retired ones. получить_взрыв revives the pool's front or builds a new explosion, and
 * создать_взрывы appends the results to the play list. обновить_взрывы advances each explosion and
 * retires those past ДЛИТЕЛЬНОСТЬ, and убрать_взрывы kills, pools and erases by index. Each
 * explosion built with its resources copies the skinned mesh, so its animation poses only its own
 * vertices.
 */
#include "src/vzryv.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/mesh.h"
#include "ozo/mesto.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "ozo/ozo_object.h"
#include "src/nastroiki.h"

namespace vzryv {

using my_utils::сформатировать;
using my_utils::journal::журналировать;
using my_utils::journal::УровниЖурнала;

namespace {

constexpr const char* ТЕГ = "взрыв";
constexpr const char* АНИМАЦИЯ = "Action";
// Colour indices 0..5, as for the balls.
constexpr std::int32_t ЧИСЛО_ЦВЕТОВ = 6;

using nastroiki::менеджер;

// The chains report colours as unsigned; a wrapped negative is caught by reading it signed.
bool цвет_годится(std::uint32_t цвет) {
  // E.g. 0xFFFFFFFF reads as -1 and is refused, and 6 is refused as past the last colour.
  const auto со_знаком = static_cast<std::int32_t>(цвет);
  return со_знаком >= 0 && со_знаком < ЧИСЛО_ЦВЕТОВ;
}

void отказать_в_цвете(const char* формат, std::uint32_t цвет) {
  // The colour is logged signed, so a wrapped value prints as a negative number.
  журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] { return сформатировать(формат, static_cast<std::int32_t>(цвет)); });
}

constexpr const char* НЕДОПУСТИМЫЙ_ЦВЕТ = "Попытка построения взрыва с недопустимым номером цвета %d";

}  // namespace

thread_local std::vector<std::shared_ptr<Взрыв>> взрывы;
thread_local std::forward_list<std::shared_ptr<Взрыв>> мёртвые_взрывы;

Взрыв::Взрыв(std::uint32_t номер_, std::uint32_t цвет_, const ozo::Вектор3& позиция_) {
  if (!цвет_годится(цвет_)) {
    отказать_в_цвете(НЕДОПУСТИМЫЙ_ЦВЕТ, цвет_);
    return;
  }
  материалы = &sharik::материалы_шариков;
  цвет = static_cast<int>(цвет_);
  позиция = позиция_;
  номер = сформатировать("%04u", номер_);
  auto* м = менеджер();
  // Without a manager, mesh and skeleton stay null, and the explosion has only its place.
  const auto исходный_меш = м != nullptr ? м->получить_меш("взрыв") : nullptr;
  const ozo::Кватернион поворот = sharik::случайный_поворот();
  место = nastroiki::место_в_сцене("место_взрыва_" + номер, позиция, поворот);
  const auto скелет = м != nullptr ? м->получить_скелет("взрыв") : nullptr;
  const auto скелетный = std::dynamic_pointer_cast<ozo::МешСоСкелетом>(исходный_меш);
  // Logged only when the mesh exists but is not skinned; a missing mesh or skeleton is silent.
  if (исходный_меш && !скелетный) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка,
                  [] { return std::string("Меш \"взрыв\" не со скелетом: взрыв не будет виден"); });
  }
  if (скелетный && скелет) {
    // Each explosion deforms its own vertices on the processor; the cache may hand out its stored mesh.
    меш = std::make_shared<ozo::МешСоСкелетом>(*скелетный);
    объект = std::make_shared<ozo::Объект>("объект_взрыв_" + номер, меш, nullptr);
    if (auto мат = материал(цвет)) объект->установить_материал(std::move(мат));
    место->прикрепить_объект(объект);
    меш->установить_скелет(скелет);
    // Posed at frame 1 straight away, the same frame обновить reaches after 0.02 s.
    меш->анимировать(АНИМАЦИЯ, 1.0f);
    жив = true;
  }
  // Without a mesh, обновить still counts time, so the explosion is retired on schedule.
  время = 0.0f;
}

Взрыв::~Взрыв() = default;

std::string Взрыв::toString() const { return "Взрыв(" + номер + ")"; }

bool Взрыв::обновить(float dt) {
  время += dt;
  // E.g. at time 0.3 the pose is frame 15; the first call past 0.5 s, frame 25, reports the end.
  if (меш) меш->анимировать(АНИМАЦИЯ, время * КАДРОВ_В_СЕКУНДУ);
  return время > ДЛИТЕЛЬНОСТЬ;
}

void Взрыв::оживить_в(std::uint32_t цвет_, const ozo::Вектор3& позиция_) {
  if (!цвет_годится(цвет_)) {
    отказать_в_цвете("Попытка возрождения взрыва с недопустимым номером цвета %d", цвет_);
    return;
  }
  оживить(static_cast<int>(цвет_));
  установить_позицию(позиция_);
  время = 0.0f;
}

std::shared_ptr<Взрыв> получить_взрыв(std::uint32_t цвет, const ozo::Вектор3& позиция) {
  // Refused before the pool is touched: an explosion with no place must never enter play or the pool.
  if (!цвет_годится(цвет)) {
    отказать_в_цвете(НЕДОПУСТИМЫЙ_ЦВЕТ, цвет);
    return nullptr;
  }
  // Only a new explosion takes a new number; a revived one keeps its old number.
  if (мёртвые_взрывы.empty()) return std::make_shared<Взрыв>(nastroiki::следующий_номер(), цвет, позиция);
  auto взрыв = std::move(мёртвые_взрывы.front());
  мёртвые_взрывы.pop_front();
  // The colour has already been checked, so оживить_в cannot refuse here.
  взрыв->оживить_в(цвет, позиция);
  return взрыв;
}

void создать_взрывы(const std::vector<ДанныеВзрыва>& данные) {
  // Under panic no explosions are made at all, pooled or new.
  if (nastroiki::значения_кадра.паника != 0) return;
  for (const auto& д : данные)
    if (auto взрыв = получить_взрыв(д.цвет, д.позиция)) взрывы.push_back(std::move(взрыв));
}

void убрать_взрывы(std::vector<std::uint64_t> индексы) {
  std::sort(индексы.begin(), индексы.end(), std::greater<>());
  // Sorted descending, then repeats removed, so each erase leaves the lower indices valid; e.g.
  // {1, 3, 1} becomes {3, 1}.
  индексы.erase(std::unique(индексы.begin(), индексы.end()), индексы.end());
  for (const std::uint64_t i : индексы) {
    if (i >= взрывы.size()) continue;
    const auto место = взрывы.begin() + static_cast<std::ptrdiff_t>(i);
    (*место)->убить();
    // Pushed to the front, so the most recently killed explosion is the next one revived.
    мёртвые_взрывы.push_front(std::move(*место));
    взрывы.erase(место);
  }
}

void обновить_взрывы(float dt) {
  std::vector<std::uint64_t> законченные;
  for (std::size_t i = 0; i < взрывы.size(); ++i)
    if (взрывы[i]->обновить(dt)) законченные.push_back(i);
  // Indices are gathered first and removed afterwards, so the loop never erases the vector it
  // walks.
  убрать_взрывы(std::move(законченные));
}

void убрать_все_взрывы() {
  std::vector<std::uint64_t> все(взрывы.size());
  // Every index from 0 to size-1; removal runs from the top down, which leaves index 0 at the
  // pool's front.
  for (std::size_t i = 0; i < все.size(); ++i) все[i] = i;
  убрать_взрывы(std::move(все));
}

void освободить() {
  // Drops every reference held here, in play and pooled alike.
  взрывы.clear();
  мёртвые_взрывы.clear();
}

}  // namespace vzryv
