#pragma once
// Scene pieces made in code for the renderer's and the manager's tests: textures of solid colour stripes, a quad
// mesh facing +z, objects and places hung under a root, and SDL events to push.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "ozo/lamp.h"
#include "ozo/material.h"
#include "ozo/mesh.h"
#include "ozo/mesto.h"
#include "ozo/ozo_object.h"
#include "ozo/zavisimost/texture_SDL2_GL.h"

namespace ozo::test {

using RGB = std::array<std::uint8_t, 3>;

// A 64 × 64 opaque surface in vertical stripes of equal width, left to right. The caller frees it.
inline SDL_Surface* поверхность_полос(const std::vector<RGB>& полосы) {
  SDL_Surface* п = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  if (п == nullptr) return nullptr;
  const int ширина_полосы = 64 / static_cast<int>(полосы.size());
  for (int y = 0; y < 64; ++y) {
    auto* строка = static_cast<std::uint8_t*>(п->pixels) + y * п->pitch;
    for (int x = 0; x < 64; ++x) {
      const RGB& ц = полосы[static_cast<std::size_t>(std::min(x / ширина_полосы, static_cast<int>(полосы.size()) - 1))];
      строка[4 * x + 0] = ц[0];
      строка[4 * x + 1] = ц[1];
      строка[4 * x + 2] = ц[2];
      строка[4 * x + 3] = 255;
    }
  }
  return п;
}

// A GL texture of the stripes; needs the context.
inline std::shared_ptr<Текстура_SDL2_GL> текстура_полос(const std::vector<RGB>& полосы) {
  SDL_Surface* п = поверхность_полос(полосы);
  auto текстура = std::make_shared<Текстура_SDL2_GL>();
  if (п != nullptr) {
    текстура->загрузить_поверхность(*п);
    SDL_FreeSurface(п);
  }
  return текстура;
}

// The stripes as a PNG file.
inline void записать_png(const std::filesystem::path& путь, const std::vector<RGB>& полосы) {
  SDL_Surface* п = поверхность_полос(полосы);
  ASSERT_NE(п, nullptr) << SDL_GetError();
  EXPECT_EQ(IMG_SavePNG(п, путь.string().c_str()), 0) << SDL_GetError();
  SDL_FreeSurface(п);
}

// A quad in the z = 0 plane from (x0, y0) to (x1, y1), facing +z, u running 0..1 left to right and v 0..1 bottom
// to top.
inline std::shared_ptr<Меш> квадрат(float x0, float y0, float x1, float y1) {
  return std::make_shared<Меш>(std::vector<float>{x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0},
                               std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1},
                               std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1},
                               std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}, false);
}

// A child place of корень at (0, 0, z) carrying an object of меш and материал.
inline std::shared_ptr<Объект> повесить(Место& корень, const std::string& имя, float z, std::shared_ptr<Меш> меш,
                                        std::shared_ptr<Материал> материал) {
  auto место = корень.создать_место(имя, Вектор3(0.0f, 0.0f, z), quaternion::ЕДИНИЧНЫЙ, vector::ЕДИНИЦЫ);
  auto объект = std::make_shared<Объект>(имя, std::move(меш), std::move(материал));
  место->прикрепить_объект(объект);
  return объект;
}

// A white light far up the +z axis, so every face turned to the camera gets the full diffuse light. A lamp's
// position counts twice (its place's translation and the modelview it is drawn under): 50 puts it at 100. A
// light is switched on when its lamp is drawn: the place's name sorts before any Cyrillic name, so the lamp is
// drawn before the objects of the same root in the very first frame.
inline void повесить_лампу(Место& корень) {
  auto место = корень.создать_место("_лампа", Вектор3(0.0f, 0.0f, 50.0f), quaternion::ЕДИНИЧНЫЙ, vector::ЕДИНИЦЫ);
  место->прикрепить_объект(std::make_shared<Лампа>("лампа", 0));
}

inline void положить_событие(Uint32 тип, SDL_Keycode код = 0) {
  SDL_Event с{};
  с.type = тип;
  if (тип == SDL_KEYUP || тип == SDL_KEYDOWN) с.key.keysym.sym = код;
  ASSERT_EQ(SDL_PushEvent(&с), 1) << SDL_GetError();
}

inline int событий_в_очереди() { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT); }

}  // namespace ozo::test
