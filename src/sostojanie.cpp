/*
 * Runs the screen stack. The constructor makes and installs the game's event handler and binds
 * Escape to popping the top screen. шаг steps only the top screen and acts on its result code. The
 * destructor ends the remaining screens top-down, then unbinds Escape. Popping the last screen,
 * whether by Escape or by a Закрыть result, stops the frame loop.
 */
#include "src/sostojanie.h"

#include <SDL2/SDL_keycode.h>

#include <utility>

#include "my_utils/journal.h"
#include "ozo/nastroyki_ozo.h"
#include "src/nastroiki.h"
#include "src/sobytija.h"

namespace sostojanie {

using my_utils::journal::УровниЖурнала;

using nastroiki::менеджер;

Состояние::~Состояние() = default;

// The base step returns whatever the input handlers last wrote; a screen whose handlers never
// write keeps returning Продолжить.
РезультатСостояния Состояние::шаг(float) { return результат; }

ПереключательСостояний::ПереключательСостояний() {
  sobytija::события_игры = ozo::zavisimost::sobytija_SDL2::создать_обработчик<sobytija::СобытияИгры>();
  // Without an engine manager the handler still exists for screens to bind to, only uninstalled.
  if (auto* м = менеджер()) м->установить_обработчик_событий(sobytija::события_игры);
  // Registered with this as owner, so the destructor removes only this switcher's binding.
  sobytija::события_игры->установить_подобработчик_владельца(
      SDL_KEYUP, SDLK_ESCAPE, [this](SDL_Event событие) { return сработала_esc(событие); }, this);
}

ПереключательСостояний::~ПереключательСостояний() {
  // A screen below may still hold the one above in its result; ending each one here keeps the order top-down
  // whatever becomes of the objects afterwards.
  while (!стек.empty()) {
    const std::shared_ptr<Состояние> s = std::move(стек.back());
    стек.pop_back();
    // Screens whose активно is already false are not ended again.
    if (s->активно) s->завершить();
  }
  if (sobytija::события_игры) sobytija::события_игры->удалить_подобработчик_владельца(SDL_KEYUP, SDLK_ESCAPE, this);
}

void ПереключательСостояний::добавить(std::shared_ptr<Состояние> s) {
  // Only the old top is paused; the new screen gets no call before its first step.
  if (!стек.empty()) стек.back()->приостановить();
  стек.push_back(std::move(s));
}

void ПереключательСостояний::заменить_все(std::shared_ptr<Состояние> s) {
  for (const auto& с : стек) с->завершить();
  стек.clear();
  стек.push_back(std::move(s));
}

bool ПереключательСостояний::снять() {
  // Kept alive until the new top has been resumed: the popped screen may still be named in its result.
  const std::shared_ptr<Состояние> верхнее = стек.back();
  верхнее->завершить();
  стек.pop_back();
  if (стек.empty()) return true;
  стек.back()->возобновить();
  return false;
}

void ПереключательСостояний::шаг(float dt) {
  if (стек.empty()) return;
  const std::shared_ptr<Состояние> верхнее = стек.back();
  РезультатСостояния р = верхнее->шаг(dt);
  switch (р.код) {
    case КодСостояния::Закрыть:
      // The quit is requested only when this pop left the stack empty.
      if (снять() && sobytija::события_игры) sobytija::события_игры->запросить_выход();
      break;
    case КодСостояния::Открыть:
      if (р.следующее) добавить(std::move(р.следующее));
      break;
    default:
      break;
  }
}

bool ПереключательСостояний::сработала_esc(SDL_Event) {
  my_utils::journal::журналировать("состояние", УровниЖурнала::Информация,
                                   [] { return std::string("Сработала клавиша Esc"); });
  // An empty stack also stops the loop, so Escape never calls снять against its precondition.
  if (стек.empty()) return true;
  return снять();
}

}  // namespace sostojanie
