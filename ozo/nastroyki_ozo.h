#pragma once
// Engine settings ("настройки_ozo.cfg") and engine start-up: settings, log report, SDL, window and GL context, then
// the engine manager. Main thread only: the module state is per thread.
#include <memory>
#include <string>
#include <vector>

#include "my_utils/nastroyki_struct.h"
#include "ozo/ozo_manager.h"
#include "ozo/zavisimost/okno_SDL2.h"

namespace ozo::nastroyki_ozo {

inline constexpr const char* ФАЙЛ_НАСТРОЕК = "настройки_ozo.cfg";

// A fresh record declared with the six engine keys and their defaults (nothing parsed yet).
my_utils::СтруктураНастроек новые_настройки();

// The engine settings in force: "размеры_окна", "общий_уровень", "имя_окна", "полный_экран",
// "синхронизация_экрана", "режим_desktop".
extern thread_local my_utils::СтруктураНастроек настройки;
// The result of создать_окно at the last start.
extern thread_local bool движок_запущен;
// Null until start-up succeeds; every later engine or game operation reaches the engine through it.
extern thread_local std::unique_ptr<OZOМенеджер> менеджер;

// Mends "размеры_окна" in a loaded record: a list shorter than two, or a width or height below 1, goes back to the
// default [800, 600] and the key joins незагруженные.
void проверить_размеры_окна(my_utils::СтруктураНастроек& н);

// The window parameters the settings ask for; throws std::out_of_range when a value does not fit its field (a
// negative "полный_экран", a width beyond 32 bits).
ПараметрыОкна параметры_из_настроек(const my_utils::СтруктураНастроек& н);

// Reads файл_настроек ("настройки_ozo.cfg" when empty), logs the settings, opens the window with its GL context and
// makes the manager with the resource directories. Returns true; every failure throws (ОшибкаЗапуска,
// std::out_of_range) and leaves nothing of SDL open.
bool запустить_движок(const std::vector<std::string>& ресурсы, const std::string& файл_настроек = "");

// The orderly end: the manager (owner of GL names and fonts) while the context exists, then the context, the
// window, the font library and SDL. Safe to call twice; also runs by itself when the thread ends.
void остановить_движок();

}  // namespace ozo::nastroyki_ozo
