#pragma once
// The screens that frame the play: the start screen and the level selection (menus with buttons), and the
// game-over and victory panels that the playing field opens after a level. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "src/igrovoe_menu.h"

namespace dialogy {

class НачальнаяЗаставка : public igrovoe_menu::ИгровоеМеню {
 public:
  НачальнаяЗаставка();
  ~НачальнаяЗаставка() override;

  // The menu's mouse bindings and the release of Return.
  void подписаться() override;
  void отписаться() override;
  void при_кнопке_мыши(SDL_Event событие, ozo::Координаты2D<float> точка) override;
  void при_движении_мыши(SDL_Event событие, ozo::Координаты2D<float> точка) override;
  // Unbinds first: the level selection binds the same mouse events as it is built.
  virtual void начать_игру();
  virtual bool сработала_enter(SDL_Event событие);

  igrovoe_menu::Кнопка кнопка_игра;
  igrovoe_menu::Кнопка кнопка_выход;
};

// Where the picture of level n's button lies: its atlas (1 or 2) and the texture rectangles of its three looks.
struct КлеткиКнопкиУровня {
  std::int32_t атлас = 0;
  std::array<std::int32_t, 3> клетки{};
  igrovoe_menu::Кнопка::Прямоугольники прямоугольники{};
};
// n from 1: eight buttons to an atlas, three cells of a 5-wide grid of 200/1024 squares to a button.
КлеткиКнопкиУровня клетки_кнопки_уровня(std::int32_t n);

class ВыборУровней : public igrovoe_menu::ИгровоеМеню {
 public:
  ВыборУровней();

  void при_кнопке_мыши(SDL_Event событие, ozo::Координаты2D<float> точка) override;
  void при_движении_мыши(SDL_Event событие, ozo::Координаты2D<float> точка) override;

  // In level order; a level whose element the panel lacks has no button.
  std::vector<igrovoe_menu::Кнопка> кнопки;
  // The level of each button, index for index.
  std::vector<std::int32_t> номера;

 private:
  // The field of the clicked level; a level that cannot be built is logged and the selection stays.
  void открыть_уровень(std::int32_t номер);
};

class КонецИгры : public igrovoe_menu::ПростаяИнформационнаяПанель {
 public:
  КонецИгры();
};

class Победа : public igrovoe_menu::ПростаяИнформационнаяПанель {
 public:
  explicit Победа(std::int32_t очки);
};

}  // namespace dialogy
