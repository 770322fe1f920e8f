#pragma once
// The game's event handler: the engine's minimal handler (window close, keys, window events) plus a quit request
// that ends the frame loop at the next event pump, and the flag the manager reads to decide whether the mouse is
// captured. Every screen binds its input here. Main thread only.
#include <memory>

#include "ozo/zavisimost/sobytija_SDL2.h"

namespace sobytija {

class СобытияИгры : public ozo::МинимальныйОбработчикСобытий {
 public:
  using МинимальныйОбработчикСобытий::МинимальныйОбработчикСобытий;

  // Once a quit is requested, true at once without polling: the frame loop ends before anything else runs.
  bool разобрать_очередь() override;
  bool захватывает_мышь() const override { return захват_мыши; }

  // Irrevocable: nothing clears the request.
  virtual void запросить_выход() { выход_запрошен = true; }
  // Only the flag: the screen that captures the mouse changes the cursor and the grab itself.
  virtual void захватить_мышь() { захват_мыши = true; }
  virtual void отпустить_мышь() { захват_мыши = false; }

  bool выход_запрошен = false;
  bool захват_мыши = false;
};

// Made by the state switcher's constructor, through создать_обработчик (a handler made otherwise has no tables).
extern thread_local std::shared_ptr<СобытияИгры> события_игры;

}  // namespace sobytija
