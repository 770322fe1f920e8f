// The victory panel as a player sees it, over a level's scenery: drawn by the engine and saved to
// kadry/pobeda.png for the eye. The test holds that the score reads: inside the score's rectangle the text's colour
// stands out from whatever lies under it, which a see-through band over a busy field does not guarantee.
#ifdef КАТАЛОГ_ЗАПУСКА

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "ekrany_fikstura.h"
#include "ozo/camera.h"
#include "ozo/lamp.h"
#include "ozo/mesto.h"
#include "ozo/ozo_object.h"
#include "ozo/quaternion.h"
#include "ozo/vis.h"
#include "src/dialogy.h"

#ifndef OZO_KADRY
#define OZO_KADRY "kadry"
#endif

namespace ekrany_test {
namespace {

using ozo::test::Пиксель;

using ПобедаКадрТест = ЭкраныТест;

TEST_F(ПобедаКадрТест, ОчкиЧитаютсяНадПолем) {
  // The field's own scene, as the level builds it, without the cannon: lamp, scenery, camera above and behind.
  auto& корень = *м().начальное_место;
  const ozo::Кватернион нет{1.0f, 0.0f, 0.0f, 0.0f};
  auto лампа = std::make_shared<ozo::Лампа>("свет0", 0);
  лампа->установить_диффузный_цвет(1.0f, 1.0f, 1.0f, 1.0f);
  лампа->установить_окружающий_цвет(0.5f, 0.5f, 0.5f, 1.0f);
  корень.создать_место("Место лампы0", {0.0f, 50.0f, 0.0f}, нет, {1.0f, 1.0f, 1.0f})->прикрепить_объект(лампа);
  корень.создать_место("место_поля", {0.0f, 0.0f, 0.0f}, нет, {1.0f, 1.0f, 1.0f})
      ->прикрепить_объект(м().получить_объект("Поле001"));
  м().визуализатор->установить_цвет_фона({0.2f, 0.2f, 0.2f, 1.0f});
  м().камера->установить_дальнюю_плоскость(250.0f);
  м().камера->установить_ближнюю_плоскость(4.0f);
  корень.добавить_место(м().место_камеры);
  м().место_камеры->установить_позицию({0.0f, 40.0f, 65.0f});
  м().место_камеры->установить_ориентацию({std::cos(0.15f), -std::sin(0.15f), 0.0f, 0.0f});

  переключатель->добавить(std::make_shared<dialogy::Победа>(1250));
  м().визуализатор->настроить_проекцию();
  м().визуализатор->нарисовать_кадр();
  const auto пиксели = ozo::test::прочитать_пиксели(0, 0, W, H);

  SDL_Surface* кадр = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(кадр, nullptr);
  for (int y = 0; y < H; ++y) {
    std::memcpy(static_cast<std::uint8_t*>(кадр->pixels) + y * кадр->pitch, пиксели.data() + (H - 1 - y) * W, 4 * W);
  }
  std::filesystem::create_directories(OZO_KADRY);
  EXPECT_EQ(IMG_SavePNG(кадр, (std::string(OZO_KADRY) + "/pobeda.png").c_str()), 0) << SDL_GetError();
  SDL_FreeSurface(кадр);

  // The score's rectangle in window pixels: the panel spans 0.15..0.85 of the window, the text 0.2..0.8 by
  // 0.2..0.33 of the panel. Text pixels are near the text colour (0.8, 0, 0.4); the rest is what lies under them.
  const auto в_окно = [](float доля_панели, int размер) {
    return static_cast<int>((0.15f + 0.7f * доля_панели) * static_cast<float>(размер));
  };
  const int x0 = в_окно(0.2f, W), x1 = в_окно(0.8f, W), y0 = в_окно(0.2f, H), y1 = в_окно(0.33f, H);
  const auto близко_к_тексту = [](const Пиксель& п) {
    return std::abs(п.r - 204) + std::abs(п.g - 0) + std::abs(п.b - 102) < 60;
  };
  int текст = 0;
  int фон = 0;
  double яркость_фона = 0.0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Пиксель& п = пиксели[static_cast<std::size_t>(y * W + x)];
      if (близко_к_тексту(п)) {
        ++текст;
      } else {
        ++фон;
        яркость_фона += (п.r + п.g + п.b) / 3.0;
      }
    }
  ASSERT_GT(фон, 0);
  // The text is there, and what lies around it is plain and light enough for dark magenta to stand out.
  EXPECT_GT(текст, (текст + фон) / 50) << "пикселей текста " << текст << " из " << текст + фон;
  EXPECT_GT(яркость_фона / фон, 150.0) << "средняя яркость под текстом";
}

}  // namespace
}  // namespace ekrany_test

#endif  // КАТАЛОГ_ЗАПУСКА
