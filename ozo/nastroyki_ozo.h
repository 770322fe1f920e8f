#pragma once
// Engine settings ("настройки_ozo.cfg") and engine start-up: settings, log report, SDL, window and GL context, then
// the engine manager. Main thread only: the module state is per thread.
#include <cstdint>
#include <functional>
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

// The orderly end: first the releases registered with зарегистрировать_освобождение (last registered first),
// then the manager (owner of GL names and fonts) while the context exists, then the context, the window, the font
// library and SDL. Safe to call twice; also runs by itself when the thread ends (then the releases run during
// thread-exit destruction: a release that touches thread_local state of its own must not rely on it still being
// there, so the game calls остановить_движок itself when its loop returns).
void остановить_движок();

// How the game hands its release to the engine's end. Whatever holds engine resources (textures, fonts, panels,
// objects, handlers, places) in module state that outlives a frame registers a function that lets them go;
// остановить_движок runs every registered function before the manager goes, in reverse order of registration,
// and forgets them. A function may register another (it runs next) or throw (logged, the rest still run).
// Registering needs a started engine: without one nothing is registered, an error is logged and 0 is returned.
// Otherwise the result is a non-zero number for отменить_освобождение.
//
// Anything still holding a texture or a font after the end is reported in the log when it lets go ("... после
// остановки движка"), because by then its GL name or font can no longer be freed.
using ФункцияОсвобождения = std::function<void()>;
std::uint64_t зарегистрировать_освобождение(ФункцияОсвобождения освободить);
// Forgets a registered function without running it (for an owner that goes before the engine). False for an
// unknown number or one that already ran.
bool отменить_освобождение(std::uint64_t номер);

}  // namespace ozo::nastroyki_ozo

namespace ozo {

// The engine's one manager: short for *nastroyki_ozo::менеджер. Throws std::logic_error when the engine is not
// started (before запустить_движок, after остановить_движок), rather than handing out a null reference.
OZOМенеджер& движок();

}  // namespace ozo
