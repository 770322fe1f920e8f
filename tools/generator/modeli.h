#pragma once
// The game's models, built in code. Sizes and orientations follow where the game puts each one: the ball's radius
// is the chain's ball radius, the cannon's parts hang in the cannon's frames, the toilets stand on their spot, the
// aeroplane points its nose along -z. Most models take their colours from one small palette texture ("палитра"):
// each part's texture coordinates sit in the centre of its colour's cell, and the material itself is white.
#include <array>
#include <string>
#include <vector>

#include "tools/generator/holst.h"
#include "tools/generator/setka.h"
#include "tools/zapis/zapis_skeleta.h"

namespace dannye {

enum class Краска {
  Чугун,
  Бронза,
  Дерево,
  ТёмноеДерево,
  Камень,
  Фаянс,
  Синий,
  Красный,
  Жёлтый,
  Зелёный,
  Голубой,
  Чёрный,
  Белый,
  Оранжевый,
  Хаки,
  Стекло,
  Серебро,
  Латунь,
  Количество
};

// 64 x 64 pixels, cells of 8 x 8.
Холст палитра();
std::array<double, 2> uv_краски(Краска к);

// Radius of the chain balls: the game's ball diameter is 9.334.
inline constexpr double РАДИУС_ШАРИКА = 4.667;

Сетка шарик();
// A digit 0..9 lying in the x-z plane, face up, its top towards -z; UVs on the ball texture.
Сетка цифра(int n);

Сетка основание();
Сетка лафет();
Сетка дуло();
Сетка индикатор();
Сетка ось();
Сетка колесо();
Сетка луч();

Сетка значок_пауза();
Сетка значок_назад();
Сетка значок_прицел();
Сетка значок_бомба();
Сетка значок_микросамолётик();

Сетка горшок();
Сетка писсуар();
Сетка унитаз();
Сетка бонус_основа();

Сетка самолёт();
Сетка винт();
Сетка авиабомба();

// The explosion: twelve fragments, one vertex group per fragment, named like the bones of взрыв_скелет().
ozo::zapis::ОписаниеМешаСоСкелетом взрыв_меш();
ozo::zapis::ОписаниеСкелета взрыв_скелет();

// The manhole pattern of бонус_основа's texture "люк".
Холст текстура_люка(class Шрифты& шрифты);

}  // namespace dannye
