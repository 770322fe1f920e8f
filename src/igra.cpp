#include "src/igra.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/vis.h"
#include "src/cifry.h"
#include "src/dialogy.h"
#include "src/igrovaja_statistika.h"
#include "src/nastroiki.h"
#include "src/samolet.h"
#include "src/sharik.h"
#include "src/shariki.h"
#include "src/sobytija.h"
#include "src/vzryv.h"

namespace igra {

thread_local std::unique_ptr<sostojanie::ПереключательСостояний> переключатель;

namespace {

using my_utils::journal::УровниЖурнала;

// Test-only, off unless the environment sets them: every frame counts as this many seconds, so a scripted run
// plays the same game however fast the machine draws.
float фиксированный_шаг = 0.0f;

void прочитать_испытательные_настройки() {
  if (const char* шаг = std::getenv("SHARIKI_TEST_SHAG_KADRA")) {
    const float с = std::strtof(шаг, nullptr);
    if (std::isfinite(с) && с > 0.0f) фиксированный_шаг = с;
    my_utils::journal::журналировать("игра", УровниЖурнала::Предупреждение,
                                     [&] { return my_utils::сформатировать("Испытание: шаг кадра %g с", фиксированный_шаг); });
  }
  if (const char* зерно = std::getenv("SHARIKI_TEST_ZERNO")) {
    const auto з = static_cast<std::uint32_t>(std::strtoul(зерно, nullptr, 10));
    sharik::засеять(з);
    my_utils::journal::журналировать("игра", УровниЖурнала::Предупреждение,
                                     [&] { return my_utils::сформатировать("Испытание: зерно %u", з); });
  }
}

}  // namespace

// Everything of the game that holds scene places, objects, panels, textures or bindings, screens first (they
// hand their balls and explosions back to the pools), then the pools, the in-game display and the materials.
// Registered with the engine, so it runs at the start of остановить_движок, before the manager and the GL context
// go, however the program ends.
void освободить_игру() {
  переключатель.reset();
  shariki::сбросить();
  vzryv::освободить();
  cifry::освободить();
  samolet::очистить_пул();
  igrovaja_statistika::освободить();
  sharik::освободить_материалы();
  sobytija::события_игры.reset();
}

void сбросить_игру() {
  освободить_игру();
  sharik::сбросить();
  nastroiki::сбросить();
}

void обработать_кадр(float dt) {
  if (фиксированный_шаг > 0.0f) dt = фиксированный_шаг;
  if (переключатель) переключатель->шаг(dt);
}

int main() {
  try {
    nastroiki::загрузить("настройки.cfg");
    const auto& н = nastroiki::настройки;
    my_utils::journal::запустить_журнал(н.строки.at("файл_журнала"), н.строки.at("общий_уровень"),
                                        н.словари_строк.at("уровни_модулей"));
    nastroiki::сообщить_о_незагруженных();
    прочитать_испытательные_настройки();
    ozo::nastroyki_ozo::запустить_движок(н.списки_строк.at("ресурсы"), "");
    ozo::nastroyki_ozo::зарегистрировать_освобождение(освободить_игру);
    переключатель = std::make_unique<sostojanie::ПереключательСостояний>();
    переключатель->добавить(std::make_shared<dialogy::НачальнаяЗаставка>());
    ozo::движок().установить_обработчик_кадра(обработать_кадр);
    // Opaque balls, see-through balls, then digits, six colours each.
    sharik::построить_материалы();
    cifry::построить_материалы_цифр();
    ozo::движок().визуализатор->запустить(-1);
    ozo::nastroyki_ozo::остановить_движок();
    return 0;
  } catch (const std::exception& ошибка) {
    const std::string текст = ошибка.what();
    my_utils::journal::журналировать("игра", УровниЖурнала::КритическаяОшибка, [&] { return текст; });
    ozo::nastroyki_ozo::остановить_движок();
    std::cerr << текст << std::endl;
    return 1;
  }
}

}  // namespace igra
