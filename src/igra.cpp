#include "src/igra.h"

#include <exception>
#include <iostream>
#include <string>

#include "my_utils/journal.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/zavisimost/vis_gl.h"
#include "src/dialogy.h"
#include "src/nastroiki.h"
#include "src/sobytija.h"

namespace igra {

thread_local std::unique_ptr<sostojanie::ПереключательСостояний> переключатель;

namespace {

using my_utils::journal::УровниЖурнала;

// The game's holders of scene objects, panels, textures and bindings go first, while the manager and the GL
// context they point into still exist; then the engine ends in its own order.
void освободить() {
  переключатель.reset();
  sobytija::события_игры.reset();
  ozo::nastroyki_ozo::остановить_движок();
}

}  // namespace

void обработать_кадр(float dt) {
  if (переключатель) переключатель->шаг(dt);
}

int main() {
  try {
    nastroiki::загрузить("настройки.cfg");
    const auto& н = nastroiki::настройки;
    my_utils::journal::запустить_журнал(н.строки.at("файл_журнала"), н.строки.at("общий_уровень"),
                                        н.словари_строк.at("уровни_модулей"));
    nastroiki::сообщить_о_незагруженных();
    ozo::nastroyki_ozo::запустить_движок(н.списки_строк.at("ресурсы"), "");
    auto& менеджер = *ozo::nastroyki_ozo::менеджер;
    переключатель = std::make_unique<sostojanie::ПереключательСостояний>();
    переключатель->добавить(std::make_shared<dialogy::НачальнаяЗаставка>());
    менеджер.установить_обработчик_кадра(обработать_кадр);
    менеджер.визуализатор->запустить(-1);
    освободить();
    return 0;
  } catch (const std::exception& ошибка) {
    const std::string текст = ошибка.what();
    my_utils::journal::журналировать("игра", УровниЖурнала::КритическаяОшибка, [&] { return текст; });
    освободить();
    std::cerr << текст << std::endl;
    return 1;
  }
}

}  // namespace igra
