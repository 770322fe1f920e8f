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

// Everything of the game that holds scene places, objects, panels, textures or bindings, released in an order
// that hands balls and explosions back to the pools first. main registers it to run at the start of
// остановить_движок; anything else that brings the game up in process calls it before stopping the engine.
void освободить_игру();

// освободить_игру, then the settings, the object numbering, the random sequence and the bonus kinds back to their
// start: what a test or a benchmark calls to begin from, and end with, a fresh game.
void сбросить_игру();

// The engine's per-frame callback: steps the top screen; dt in seconds.
void обработать_кадр(float dt);

}  // namespace igra
