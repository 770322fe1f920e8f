#pragma once
// Event dispatch: SDL's event queue turned into calls of handler functions chosen by event type and, for keys and
// window events, by key code or window event id. The engine manager owns the installed handler and drains the
// queue through it once per frame; the first handler function that returns true stops the frame loop.
//
// Handlers are made with создать_обработчик, which registers the tables on the finished object (so a subclass's
// registration is the one that runs). A handler made any other way would have empty tables and silently ignore
// window close and every key, so every constructor takes a КлючОбработчика that only создать_обработчик can make:
// a subclass inherits the constructor (using Base::Base;) or takes the key first and hands it to its base. Bindings to
// the handler's own operations call them virtually: an override in a subclass is what gets called. The bound functions
// hold a plain `this`, so a handler is neither copied nor moved.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_scancode.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

namespace ozo {

class Место;
class OZOМенеджер;

}  // namespace ozo

namespace ozo::zavisimost::sobytija_SDL2 {

template <class Обработчик, class... Аргументы>
std::shared_ptr<Обработчик> создать_обработчик(Аргументы&&... аргументы);

}  // namespace ozo::zavisimost::sobytija_SDL2

namespace ozo {

// The pass that only создать_обработчик hands out; it proves a handler is being made the way that registers it.
class КлючОбработчика {
  КлючОбработчика() = default;
  template <class Обработчик, class... Аргументы>
  friend std::shared_ptr<Обработчик> zavisimost::sobytija_SDL2::создать_обработчик(Аргументы&&... аргументы);
};

// true = stop the frame loop, false = go on.
using ФункцияОбработчика = std::function<bool(SDL_Event)>;

class ОбработчикСобытий {
 public:
  explicit ОбработчикСобытий(КлючОбработчика) {}
  virtual ~ОбработчикСобытий() = default;
  ОбработчикСобытий(const ОбработчикСобытий&) = delete;
  ОбработчикСобытий& operator=(const ОбработчикСобытий&) = delete;

  // The registration step, run once right after construction (создать_обработчик does it): the most-derived
  // зарегистрировать_обработчики, then the most-derived зарегистрировать_подобработчики.
  void зарегистрировать();

  virtual void зарегистрировать_обработчики() {}
  virtual void зарегистрировать_подобработчики() {}
  // Called once per frame by the manager; true ends the frame loop.
  virtual bool обработать_события();
  // Polls every pending event. Until a handler function returns true, each event goes to the function bound to
  // its type (or the default one); after that the rest of the queue is polled and dropped undispatched.
  virtual bool разобрать_очередь();
  virtual bool обработчик_по_умолчанию(SDL_Event событие);
  // Binds a type and gives it a sub-table whose fallback (subtype -1) is the default handler; replaces an earlier
  // binding of the type.
  virtual void установить_обработчик(std::int32_t тип, ФункцияОбработчика обработчик);
  // Forgets the type together with all its subtype bindings; an absent type is ignored.
  virtual void удалить_обработчик(std::int32_t тип);
  virtual void установить_подобработчик(std::int32_t тип, std::int32_t подтип, ФункцияОбработчика обработчик);
  virtual void удалить_подобработчик(std::int32_t тип, std::int32_t подтип);

  // Bindings made for an owner (any object that binds and later unbinds, by its address): the owner's removal
  // takes the slot away only while it still holds that owner's function. Whoever bound the slot since, with or
  // without an owner, keeps it; so a screen going away late cannot unbind the screen that took its slots. Named
  // apart from the virtual plain forms: a subclass overriding one of those would otherwise hide these.
  void установить_обработчик_владельца(std::int32_t тип, ФункцияОбработчика обработчик, const void* владелец);
  void удалить_обработчик_владельца(std::int32_t тип, const void* владелец);
  void установить_подобработчик_владельца(std::int32_t тип, std::int32_t подтип, ФункцияОбработчика обработчик,
                                          const void* владелец);
  void удалить_подобработчик_владельца(std::int32_t тип, std::int32_t подтип, const void* владелец);
  // Read by the manager when the handler is installed: true hides the cursor and grabs the mouse in relative mode.
  virtual bool захватывает_мышь() const { return false; }

  // This object's обработчик_по_умолчанию as a handler function, for events that have no binding.
  ФункцияОбработчика делегат_по_умолчанию();

  using Таблица = std::unordered_map<std::int32_t, ФункцияОбработчика>;
  const Таблица& получить_обработчики() const { return обработчики; }
  const std::unordered_map<std::int32_t, Таблица>& получить_подобработчики() const { return подобработчики; }

 protected:
  // The sub-table's entry for подтип, or the default handler when the subtype (or the whole type) is unbound.
  ФункцияОбработчика найти_подобработчик(std::int32_t тип, std::int32_t подтип);

  // Event type -> handler function.
  Таблица обработчики;
  // Event type -> subtype (key code for key events, window event id for window events) -> handler function.
  std::unordered_map<std::int32_t, Таблица> подобработчики;

 private:
  // Who holds each slot bound for an owner; a slot bound, rebound or removed otherwise has no entry.
  std::unordered_map<std::int32_t, const void*> владельцы;
  std::unordered_map<std::int32_t, std::unordered_map<std::int32_t, const void*>> владельцы_подтипов;
};

// Window close, key release and press, and window events.
class МинимальныйОбработчикСобытий : public ОбработчикСобытий {
 public:
  using ОбработчикСобытий::ОбработчикСобытий;
  void зарегистрировать_обработчики() override;
  void зарегистрировать_подобработчики() override;

  // Both dispatch on the key code through the sub-table of the event's type.
  virtual bool клавиша_отпущена(SDL_Event событие);
  virtual bool клавиша_нажата(SDL_Event событие);
  // The window was closed: ends the frame loop.
  virtual bool выход(SDL_Event событие);
  // Dispatches on the window event id.
  virtual bool событие_окна(SDL_Event событие);
  virtual bool окно_минимизировано(SDL_Event событие);
  // Exposed again: restores the recorded window size unless the window is still minimized.
  virtual bool окно_показано(SDL_Event событие);
};

// Adds ending the program when Escape is released (a press does nothing).
class СтандартныйОбработчикСобытий : public МинимальныйОбработчикСобытий {
 public:
  using МинимальныйОбработчикСобытий::МинимальныйОбработчикСобытий;
  // The window bindings, then Escape on key release. An override calls this first.
  void зарегистрировать_подобработчики() override;
  virtual bool нажата_Esc(SDL_Event событие);
};

// Free-flight camera control: arrow keys (or W/A/S/D) move, relative mouse motion turns. The user calls
// зарегистрировать_движение after creation and применить once per frame.
class ОбработчикСобытийСДвижением : public СтандартныйОбработчикСобытий {
 public:
  using СтандартныйОбработчикСобытий::СтандартныйОбработчикСобытий;
  bool захватывает_мышь() const override { return true; }

  // Mouse motion, then the arrow keys when стрелки, then W/A/S/D when клавиши_wasd.
  virtual void зарегистрировать_движение();
  // Key press and release both re-read the keyboard, so holding a key keeps the input set.
  virtual bool клавиша_вбок(SDL_Event событие);
  virtual bool клавиша_вперёд(SDL_Event событие);
  // Adds SDL's relative mouse motion to the sums; the event's own motion fields are not used.
  virtual bool движение_мыши(SDL_Event событие);
  // Applies the gathered input to the manager's camera place over dt seconds.
  virtual void применить(OZOМенеджер& менеджер, float dt);
  virtual void установить_шаг(float шаг_) { шаг = шаг_; }
  virtual float получить_шаг() const { return шаг; }
  virtual void установить_чувствительность(float ч) { чувствительность = ч; }
  virtual float получить_чувствительность() const { return чувствительность; }

  // Binds press and release of the four keys (SDL key codes) to the sideways and forward inputs.
  void назначить_клавиши(std::int32_t вправо, std::int32_t влево, std::int32_t вперёд, std::int32_t назад);
  // What применить does to the place: turns about its own y by the mouse x sum and about its own x by the y sum
  // (each times чувствительность and dt), empties the sums, then moves it in the parent's frame by the key input
  // turned by its orientation, so forward is the place's own -z.
  void применить_к_месту(Место& место, float dt);

  float сдвиг_вбок = 0.0f;
  float сдвиг_вперёд = 0.0f;
  float накоплено_dx = 0.0f;
  float накоплено_dy = 0.0f;
  bool стрелки = true;
  bool клавиши_wasd = false;
  std::int32_t мышь_dx = 0;
  std::int32_t мышь_dy = 0;
  // Movement per second while a key is held.
  float шаг = 1.0f;
  // Mouse turning factor: a turn is чувствительность × pixels × dt radians.
  float чувствительность = 0.1f;

 protected:
  // The platform's input state; tests stand in for the keyboard and the mouse here.
  virtual bool клавиша_зажата(SDL_Scancode код) const;
  virtual void прочитать_движение_мыши(int& dx, int& dy);
};

}  // namespace ozo

namespace ozo::zavisimost::sobytija_SDL2 {

// Makes a handler and runs its registration step on the finished object. The handler's constructor gets the key
// first, then аргументы.
template <class Обработчик, class... Аргументы>
std::shared_ptr<Обработчик> создать_обработчик(Аргументы&&... аргументы) {
  auto обработчик = std::make_shared<Обработчик>(КлючОбработчика{}, std::forward<Аргументы>(аргументы)...);
  обработчик->зарегистрировать();
  return обработчик;
}

}  // namespace ozo::zavisimost::sobytija_SDL2
