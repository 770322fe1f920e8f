/*
 * Implements the scene-graph node. Each setter of position, orientation or scale stores the value
 * and marks the cached local matrix stale, and получить_локальную_матрицу rebuilds it on the next
 * request. Children and attached objects sit in name-keyed maps the place owns, while the back
 * links are weak, so each tree operation changes the map and then the back link of the node it
 * moves. Drawing saves the GL matrix, multiplies in the local matrix, draws the objects and then
 * the children recursively, and restores the matrix on exit, even when a draw throws. World
 * matrices are built by walking the parents up to the root.
 */
#include "ozo/mesto.h"

#include <GL/gl.h>

#include <cmath>
#include <utility>

#include "ozo/dvigimyi_object.h"

namespace ozo {
namespace {

// Keeps glPushMatrix and glPopMatrix paired even when a drawing in between throws.
class СохранённаяМатрица {
 public:
  СохранённаяМатрица() { glPushMatrix(); }
  ~СохранённаяМатрица() { glPopMatrix(); }
  // Copying is deleted because each copy would run its own glPopMatrix and pop one matrix too
  // many.
  СохранённаяМатрица(const СохранённаяМатрица&) = delete;
  СохранённаяМатрица& operator=(const СохранённаяМатрица&) = delete;
};

// Takes q by value, so the caller's quaternion is untouched and only the copy is normalised.
Кватернион нормализованный(Кватернион q) {
  q.нормализовать();
  return q;
}

}  // namespace

// Ключ can be made only inside Место, so make_shared may call the public constructor while outside
// code cannot.
std::shared_ptr<Место> Место::создать(std::string имя_) { return std::make_shared<Место>(Ключ{}, std::move(имя_)); }

Место::Место(Ключ, std::string имя_) : имя(std::move(имя_)) {}

Место::~Место() = default;

void Место::установить_родителя(const std::shared_ptr<Место>& родитель_) { родитель = родитель_; }

std::shared_ptr<Место> Место::получить_родителя() const { return родитель.lock(); }

const std::string& Место::получить_имя() const { return имя; }

Кватернион Место::получить_ориентацию() const { return ориентация; }
Вектор3 Место::получить_позицию() const { return позиция; }
Вектор3 Место::получить_масштаб() const { return масштаб; }

void Место::установить_ориентацию(const Кватернион& q) {
  // Normalising here keeps the stored orientation at unit length.
  ориентация = нормализованный(q);
  отметить_устаревшей();
}

void Место::сбросить_ориентацию() {
  ориентация = quaternion::ЕДИНИЧНЫЙ;
  отметить_устаревшей();
}

void Место::установить_позицию(const Вектор3& p) {
  позиция = p;
  отметить_устаревшей();
}

void Место::установить_позицию_xyz(float x, float y, float z) { установить_позицию(Вектор3(x, y, z)); }

void Место::установить_масштаб(const Вектор3& s) {
  масштаб = s;
  отметить_устаревшей();
}

void Место::установить_масштаб_xyz(float x, float y, float z) { установить_масштаб(Вектор3(x, y, z)); }

void Место::умножить_масштаб(const Вектор3& s) {
  масштаб.умножить_покомпонентно(s);
  отметить_устаревшей();
}

void Место::умножить_масштаб_xyz(float x, float y, float z) { умножить_масштаб(Вектор3(x, y, z)); }

void Место::сдвинуть(const Вектор3& d) {
  позиция.прибавить(d);
  отметить_устаревшей();
}

void Место::сдвинуть_xyz(float x, float y, float z) { сдвинуть(Вектор3(x, y, z)); }

void Место::повернуть_вокруг_z(float угол) { повернуть_вокруг_оси(vector::ОСЬ_Z, угол); }
void Место::повернуть_вокруг_x(float угол) { повернуть_вокруг_оси(vector::ОСЬ_X, угол); }
void Место::повернуть_вокруг_y(float угол) { повернуть_вокруг_оси(vector::ОСЬ_Y, угол); }

void Место::повернуть_вокруг_оси(const Вектор3& ось, float угол) {
  // The quaternion for a turn by θ about an axis a is (cos θ/2, sin θ/2·a). For example, угол π
  // about (0,0,1) gives половина π/2, sin 1 and cos about 0, so q ≈ (0, 0, 0, 1).
  const float половина = угол / 2.0f;
  const auto синус = static_cast<float>(std::sin(static_cast<long double>(половина)));
  const auto косинус = static_cast<float>(std::cos(static_cast<long double>(половина)));
  повернуть(Кватернион(косинус, синус * ось.x, синус * ось.y, синус * ось.z));
}

void Место::повернуть(const Кватернион& q) {
  ориентация.умножить(нормализованный(q));
  отметить_устаревшей();
}

std::shared_ptr<Место> Место::создать_место(std::string имя_, const Вектор3& сдвиг, const Кватернион& поворот,
                                            const Вектор3& масштаб_) {
  // The offset, turn and scale are applied to a fresh root's defaults before it is filed. A new
  // place has no parent and cannot be an ancestor, so добавить_место always files it, though it
  // may replace a child of the same name.
  auto новое = создать(std::move(имя_));
  новое->сдвинуть(сдвиг);
  новое->повернуть(поворот);
  новое->умножить_масштаб(масштаб_);
  добавить_место(новое);
  return новое;
}

void Место::добавить_место(const std::shared_ptr<Место>& c) {
  // A place that already has a parent is refused rather than moved, so it is never listed in two
  // maps at once.
  if (!c || c->получить_родителя()) return;
  // A place added under itself or under one of its descendants would close a loop that drawing, face counting and
  // world matrices would follow for ever, and that shared ownership would never free.
  for (auto предок = shared_from_this(); предок; предок = предок->получить_родителя()) {
    if (предок == c) return;
  }
  // operator[] overwrites an entry of the same name; the child it replaces leaves the map but
  // keeps its weak parent link.
  места[c->получить_имя()] = c;
  c->установить_родителя(shared_from_this());
}

int Место::число_мест() const { return static_cast<int>(места.size()); }

std::shared_ptr<Место> Место::получить_место(std::string_view имя_) const {
  const auto it = места.find(имя_);
  return it == места.end() ? nullptr : it->second;
}

std::shared_ptr<Место> Место::удалить_место(const Место& c) { return удалить_место_по_имени(c.получить_имя()); }

std::shared_ptr<Место> Место::удалить_место_по_имени(std::string_view имя_) {
  const auto it = места.find(имя_);
  if (it == места.end()) return nullptr;
  // The child is moved out before erase, so the map entry's reference is not the last one dropped,
  // and the child can still be returned and have its link cleared.
  auto ребёнок = std::move(it->second);
  места.erase(it);
  ребёнок->установить_родителя(nullptr);
  return ребёнок;
}

bool Место::отцепить() {
  const auto родитель_ = получить_родителя();
  if (!родитель_ || родитель_->получить_место(имя).get() != this) return false;
  // Held here so that this place, if nothing else holds it, goes only after the removal is done.
  const auto сам = родитель_->удалить_место_по_имени(имя);
  return true;
}

void Место::удалить_все_места() {
  // Taken out of the member first: releasing the last reference to a child runs code of its own, which must not
  // find this map half cleared.
  Места бывшие;
  бывшие.swap(места);
  for (const auto& [_, ребёнок] : бывшие) ребёнок->установить_родителя(nullptr);
}

Матрица4 Место::получить_локальную_матрицу() const {
  // The fields are mutable, so this const getter can rebuild the matrix and clear the flag;
  // repeated calls without a change reuse the cached matrix.
  if (матрица_устарела) {
    локальная_матрица.составить(позиция, масштаб, ориентация);
    матрица_устарела = false;
  }
  return локальная_матрица;
}

void Место::установить_включено(bool значение) { включено = значение; }
bool Место::включено_ли() const { return включено; }
void Место::переключить_включено() { включено = !включено; }

void Место::прикрепить_объект(const std::shared_ptr<ДвижимыйОбъект>& o) {
  if (!o || o->получить_место()) return;
  объекты[o->получить_имя()] = o;
  o->установить_место(shared_from_this());
}

int Место::число_объектов() const { return static_cast<int>(объекты.size()); }

std::shared_ptr<ДвижимыйОбъект> Место::получить_объект(std::string_view имя_) const {
  const auto it = объекты.find(имя_);
  return it == объекты.end() ? nullptr : it->second;
}

std::shared_ptr<ДвижимыйОбъект> Место::открепить_объект(const ДвижимыйОбъект& o) {
  return открепить_объект_по_имени(o.получить_имя());
}

std::shared_ptr<ДвижимыйОбъект> Место::открепить_объект_по_имени(std::string_view имя_) {
  const auto it = объекты.find(имя_);
  if (it == объекты.end()) return nullptr;
  auto объект = std::move(it->second);
  объекты.erase(it);
  объект->установить_место(nullptr);
  return объект;
}

void Место::открепить_все_объекты() {
  Объекты бывшие;
  бывшие.swap(объекты);
  for (const auto& [_, объект] : бывшие) объект->установить_место(nullptr);
}

void Место::нарисовать(int проход) {
  if (!включено) return;
  // Made before glMultMatrixf, so the multiplied matrix is undone when this call returns, and each
  // sibling is drawn under the parent's matrix alone.
  const СохранённаяМатрица сохранённая;
  const Матрица4 локальная = получить_локальную_матрицу();
  glMultMatrixf(локальная.элементы.data());
  for (const auto& [_, объект] : объекты) объект->нарисовать(проход);
  for (const auto& [_, ребёнок] : места) ребёнок->нарисовать(проход);
}

int Место::число_граней() const {
  // A disabled place stops the recursion here, so faces anywhere below it are not counted.
  if (!включено) return 0;
  int граней = 0;
  for (const auto& [_, объект] : объекты) граней += объект->число_граней();
  for (const auto& [_, ребёнок] : места) граней += ребёнок->число_граней();
  return граней;
}

Матрица4 Место::получить_мировую_матрицу() const {
  const auto предок = получить_родителя();
  if (!предок) return получить_локальную_матрицу();
  // For a chain root→A→B, B's world matrix is root·A·B. Each call recomputes every ancestor's
  // product, so the cost grows with depth.
  return предок->получить_мировую_матрицу().умножить(получить_локальную_матрицу());
}

std::string Место::toString() const {
  const auto предок = получить_родителя();
  std::string текст = "Место(";
  текст += имя;
  текст += ": ";
  текст += включено ? "Включено" : "Выключено";
  текст += " родитель=";
  текст += предок ? предок->получить_имя() : std::string("null");
  текст += " позиция=" + позиция.toString();
  текст += " ориентация=" + ориентация.toString();
  текст += " масштаб=" + масштаб.toString();
  текст += ")";
  return текст;
}

}  // namespace ozo
