#pragma once
// The program: settings, log and engine brought up in a fixed order, the start screen pushed, the engine's frame
// loop run until a handler ends it, then everything the game and the engine hold released in order. Main thread
// only.
#include <memory>

#include "src/sostojanie.h"

namespace igra {

// Made by main, stepped once per frame by обработать_кадр.
extern thread_local std::unique_ptr<sostojanie::ПереключательСостояний> переключатель;

// 0 after an orderly end; 1, with the error's text on standard error, when an error leaves start-up or the frame
// loop.
int main();

// The engine's per-frame callback: steps the top screen; dt in seconds.
void обработать_кадр(float dt);

}  // namespace igra
