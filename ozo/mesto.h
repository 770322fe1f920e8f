#pragma once
// Место: a node of the scene graph. A named local frame (position, orientation, scale relative to the parent)
// holding named child places and named attached movable objects; drawn by the renderer once per pass.
// Needs the math types; GL is used only inside mesto.cpp.
//
// Ownership: places live in std::shared_ptr (make them with Место::создать or создать_место). A parent owns its
// listed children and attached objects; game code may hold them too, so a detached place or object stays usable.
// The back links (a child's parent, an object's place) are weak: they never keep anything alive, and they read as
// null once the parent is gone.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ozo/matrix.h"
#include "ozo/quaternion.h"
#include "ozo/vector.h"

namespace ozo {

class ДвижимыйОбъект;

class Место : public std::enable_shared_from_this<Место> {
  // Only Место::создать can make a place, so every place sits in a shared_ptr and can hand out weak links to itself.
  struct Ключ {
    explicit Ключ() = default;
  };

 public:
  using Места = std::map<std::string, std::shared_ptr<Место>, std::less<>>;
  using Объекты = std::map<std::string, std::shared_ptr<ДвижимыйОбъект>, std::less<>>;

  // A root place: at the origin, no rotation, unit scale, enabled, no parent, no children, no objects.
  static std::shared_ptr<Место> создать(std::string имя);
  Место(Ключ, std::string имя);
  virtual ~Место();

  Место(const Место&) = delete;
  Место& operator=(const Место&) = delete;

  // Sets the back link only; no map of any place changes (the tree operations below keep both sides in step).
  virtual void установить_родителя(const std::shared_ptr<Место>& родитель);
  // Null for a root, or once the parent has been destroyed.
  virtual std::shared_ptr<Место> получить_родителя() const;
  virtual const std::string& получить_имя() const;

  virtual Кватернион получить_ориентацию() const;
  virtual Вектор3 получить_позицию() const;
  virtual Вектор3 получить_масштаб() const;

  // Every change of the transform marks the local matrix stale; it is rebuilt on the next request.
  // Stores q normalised.
  virtual void установить_ориентацию(const Кватернион& q);
  virtual void сбросить_ориентацию();
  virtual void установить_позицию(const Вектор3& p);
  virtual void установить_позицию_xyz(float x, float y, float z);
  virtual void установить_масштаб(const Вектор3& s);
  virtual void установить_масштаб_xyz(float x, float y, float z);
  // Component-wise.
  virtual void умножить_масштаб(const Вектор3& s);
  virtual void умножить_масштаб_xyz(float x, float y, float z);
  // Moves in the parent's frame: d is not turned by this place's orientation.
  virtual void сдвинуть(const Вектор3& d);
  virtual void сдвинуть_xyz(float x, float y, float z);
  // Angles in radians; turns are about the place's own current axes (post-multiplied).
  virtual void повернуть_вокруг_z(float угол);
  virtual void повернуть_вокруг_x(float угол);
  virtual void повернуть_вокруг_y(float угол);
  // NOTE: the axis is not normalised: an axis of length 2 turns by more than угол.
  virtual void повернуть_вокруг_оси(const Вектор3& ось, float угол);
  // q is normalised, then ориентация = ориентация·q; the product is not normalised again.
  virtual void повернуть(const Кватернион& q);
  // ориентация = q·ориентация: a turn about the parent's axes. q is taken as it is, not normalised (a q of length
  // 2 scales the orientation by 2): for a caller that builds a unit turn every frame for many places, where the
  // square root and the calls of получить_ориентацию/повернуть cost more than the turn. Inline and not virtual
  // for the same reason.
  void повернуть_в_осях_родителя(const Кватернион& q) {
    const Кватернион o = ориентация;
    ориентация = {q.w * o.w - q.x * o.x - q.y * o.y - q.z * o.z, q.w * o.x + q.x * o.w + q.y * o.z - q.z * o.y,
                  q.w * o.y - q.x * o.z + q.y * o.w + q.z * o.x, q.w * o.z + q.x * o.y - q.y * o.x + q.z * o.w};
    отметить_устаревшей();
  }

  // A new child: moved by сдвиг, turned by поворот (normalised), scale multiplied by масштаб; returns it.
  virtual std::shared_ptr<Место> создать_место(std::string имя, const Вектор3& сдвиг, const Кватернион& поворот,
                                               const Вектор3& масштаб);
  // Files c under its name, replacing any child of that name (the replaced child keeps its parent link).
  // Ignored without a word when c is null, already has a parent, or is this place or one of its ancestors.
  virtual void добавить_место(const std::shared_ptr<Место>& c);
  virtual int число_мест() const;
  // Null when there is no child of that name.
  virtual std::shared_ptr<Место> получить_место(std::string_view имя) const;
  // Removes whichever child bears c's name, which need not be c itself.
  virtual std::shared_ptr<Место> удалить_место(const Место& c);
  // Removes the child, clears its parent link and returns it; null when there is none.
  virtual std::shared_ptr<Место> удалить_место_по_имени(std::string_view имя);
  virtual void удалить_все_места();
  // Takes this place out of its parent, but only while the parent's child of its name is this place: removal goes
  // by name, and a namesake that replaced it must stay. Returns whether it was taken out.
  bool отцепить();

  // T(позиция)·R(ориентация)·S(масштаб), rebuilt only when stale.
  virtual Матрица4 получить_локальную_матрицу() const;

  // A disabled place draws nothing and counts no faces, with its whole subtree.
  virtual void установить_включено(bool включено);
  virtual bool включено_ли() const;
  virtual void переключить_включено();

  // Files o under its name and sets its place; ignored when o is null or already attached somewhere.
  virtual void прикрепить_объект(const std::shared_ptr<ДвижимыйОбъект>& o);
  virtual int число_объектов() const;
  virtual std::shared_ptr<ДвижимыйОбъект> получить_объект(std::string_view имя) const;
  // Detaches whichever object bears o's name, which need not be o itself.
  virtual std::shared_ptr<ДвижимыйОбъект> открепить_объект(const ДвижимыйОбъект& o);
  // Removes the object, clears its place and returns it; null when there is none.
  virtual std::shared_ptr<ДвижимыйОбъект> открепить_объект_по_имени(std::string_view имя);
  virtual void открепить_все_объекты();

  // Draws the subtree under the modelview matrix the caller loaded: this place's local matrix is multiplied in,
  // then the attached objects are drawn, then the children, each in map order. Pass 1 is opaque (and lamps),
  // pass 2 transparent. Needs a current GL context unless the place is disabled.
  virtual void нарисовать(int проход);
  // 0 when disabled; otherwise the faces of the attached objects and of the children.
  virtual int число_граней() const;
  // The parent's world matrix times the local one, walked up to the root on every call.
  virtual Матрица4 получить_мировую_матрицу() const;

  // "Место(имя: Включено родитель=null позиция=Вектор3(...) ориентация=Кватернион(...) масштаб=Вектор3(...))"
  virtual std::string toString() const;

 private:
  void отметить_устаревшей() { матрица_устарела = true; }

  std::weak_ptr<Место> родитель;
  Места места;
  Объекты объекты;
  const std::string имя;
  Кватернион ориентация = quaternion::ЕДИНИЧНЫЙ;
  Вектор3 позиция = vector::НОЛЬ;
  Вектор3 масштаб = vector::ЕДИНИЦЫ;
  bool включено = true;
  // A cache of позиция/ориентация/масштаб, so rebuilding it is no change of the place's state.
  mutable Матрица4 локальная_матрица;
  mutable bool матрица_устарела = true;
};

}  // namespace ozo
