#pragma once
// Screens and the stack that holds them. Only the top screen is stepped each frame; its step result keeps it,
// closes it or opens a new screen on top of it. The switcher also makes the game's event handler, in which every
// screen binds its input, and binds Escape to closing the top screen. Closing the last screen ends the program.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL2/SDL_events.h>

namespace sostojanie {

enum class КодСостояния : std::int32_t {
  Продолжить = 0,
  Закрыть = 1,
  // Push `следующее` on top (nothing when it is null).
  Открыть = 2,
};

class Состояние;

struct РезультатСостояния {
  КодСостояния код = КодСостояния::Продолжить;
  std::shared_ptr<Состояние> следующее;
};

class Состояние {
 public:
  Состояние() = default;
  // Virtual calls made here reach only this class: a subclass that binds input or builds a scene ends itself in
  // its own destructor while активно is still true.
  virtual ~Состояние();
  Состояние(const Состояние&) = delete;
  Состояние& operator=(const Состояние&) = delete;

  // Another screen was pushed over this one.
  virtual void приостановить() {}
  // Popped or replaced: release scene, panels and bindings here.
  virtual void завершить() { активно = false; }
  // The screen above was popped and this one is the top again.
  virtual void возобновить() { сбросить_результат(); }
  // One frame, dt in seconds; input handlers write результат and it is returned until changed.
  virtual РезультатСостояния шаг(float dt);
  virtual void сбросить_результат() { результат = {}; }

  bool активно = true;
  РезультатСостояния результат;
};

class ПереключательСостояний {
 public:
  // Makes the game's event handler (sobytija::события_игры), installs it in the engine manager when the engine
  // runs, and binds the release of Escape to сработала_esc.
  ПереключательСостояний();
  // Ends the screens still on the stack, top first, and unbinds Escape unless a later switcher has bound it since:
  // the scene, panels and bindings they hold go while the engine is still there.
  virtual ~ПереключательСостояний();
  ПереключательСостояний(const ПереключательСостояний&) = delete;
  ПереключательСостояний& operator=(const ПереключательСостояний&) = delete;

  virtual void добавить(std::shared_ptr<Состояние> s);
  // Ends every screen bottom-up, then holds only s.
  virtual void заменить_все(std::shared_ptr<Состояние> s);
  // Precondition: the stack is not empty. Ends and removes the top; true when the stack is now empty, otherwise the
  // new top is resumed.
  virtual bool снять();
  // Steps the top screen and acts on its result; closing the last screen requests the quit.
  virtual void шаг(float dt);
  // Escape released: true (stop the frame loop) when the stack is or becomes empty.
  virtual bool сработала_esc(SDL_Event событие);

  const std::vector<std::shared_ptr<Состояние>>& получить_стек() const { return стек; }

 protected:
  // The top is the last element.
  std::vector<std::shared_ptr<Состояние>> стек;
};

}  // namespace sostojanie
