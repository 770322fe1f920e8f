// Every object of the generated run directory, and the ball in each of its six colours, drawn alone by the engine
// into one contact sheet (kadry/kontakt.png) for a person to look at. The test itself only holds that each model
// loads without an error and puts pixels on screen; how it looks is for the eye.
#ifdef КАТАЛОГ_ЗАПУСКА

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_opengl.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "my_utils/tekst.h"
#include "ozo/camera.h"
#include "ozo/lamp.h"
#include "ozo/material.h"
#include "ozo/mesh.h"
#include "ozo/mesto.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "ozo/ozo_object.h"
#include "ozo/zavisimost/vis_gl.h"
#include "ozo/zavisimost/shrift_SDL2.h"

#ifndef OZO_KADRY
#define OZO_KADRY "kadry"
#endif

namespace ozo::test {
namespace {

namespace fs = std::filesystem;
using my_utils::journal::УровниЖурнала;

constexpr int КЛЕТКА = 160;
constexpr int СТОЛБЦОВ = 8;
constexpr int ЦВЕТОВ_ШАРИКА = 6;
// The camera looks down -z from here at a model scaled into the unit sphere: the near plane (2) stays in front of
// it, and the frustum (±1 at the near plane) leaves a small margin around it.
constexpr float РАССТОЯНИЕ_КАМЕРЫ = 3.05f;
constexpr Визуализатор::Цвет ФОН{0.22f, 0.24f, 0.30f, 1.0f};

fs::path ресурсы() { return fs::path(КАТАЛОГ_ЗАПУСКА) / "ресурсы"; }
OZOМенеджер& м() { return *nastroyki_ozo::менеджер; }

struct Клетка {
  std::string подпись;
  std::vector<Пиксель> пиксели;  // rows from the bottom, as GL reads them
};

// Centre and radius of the mesh's bounding box, from the positions at the head of its data block.
struct Габарит {
  Вектор3 центр;
  float радиус = 0.0f;
};

Габарит габарит(const Меш& меш) {
  const std::size_t вершин = меш.количество_вершин();
  std::vector<float> xyz(3 * вершин);
  const auto данные = меш.данные();
  if (данные.size() >= xyz.size() * sizeof(float)) std::memcpy(xyz.data(), данные.data(), xyz.size() * sizeof(float));
  float мин[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                  std::numeric_limits<float>::max()};
  float макс[3] = {-мин[0], -мин[1], -мин[2]};
  for (std::size_t в = 0; в < вершин; ++в) {
    for (std::size_t к = 0; к < 3; ++к) {
      мин[к] = std::min(мин[к], xyz[3 * в + к]);
      макс[к] = std::max(макс[к], xyz[3 * в + к]);
    }
  }
  if (вершин == 0) return {};
  const float dx = макс[0] - мин[0], dy = макс[1] - мин[1], dz = макс[2] - мин[2];
  return {Вектор3((мин[0] + макс[0]) / 2, (мин[1] + макс[1]) / 2, (мин[2] + макс[2]) / 2),
          std::sqrt(dx * dx + dy * dy + dz * dz) / 2};
}

class КонтактныйЛист : public ОкноGLТест {
 protected:
  КонтактныйЛист() {
    настройки_окна = my_utils::сформатировать("размеры_окна = [%d, %d]\nсинхронизация_экрана = 0\n", КЛЕТКА, КЛЕТКА);
  }

  void SetUp() override {
    ASSERT_NO_THROW(запустить(настройки_окна, {(ресурсы() / "картинки").string(), (ресурсы() / "модели").string(),
                                               (ресурсы() / "объекты").string(), (ресурсы() / "шрифты").string()}));
    м().визуализатор->установить_цвет_фона(ФОН);
    // Models are scaled to fit their cell; the lighting needs the normals back at unit length.
    glEnable(GL_NORMALIZE);
    м().место_камеры->установить_позицию_xyz(0.0f, 0.0f, РАССТОЯНИЕ_КАМЕРЫ);
    м().визуализатор->настроить_проекцию();
    // The clear colour takes effect from the second frame.
    м().визуализатор->нарисовать_кадр();
  }

  // Draws объект alone, turned three-quarters towards the camera from above, and reads the frame back.
  Клетка нарисовать(const std::string& подпись, const std::shared_ptr<Объект>& объект) {
    Место& корень = *м().начальное_место;
    корень.удалить_все_места();
    // Lamps are switched on when drawn: "_" sorts before any Cyrillic name, so the lamp goes before the model.
    корень.создать_место("_лампа", Вектор3(15.0f, 25.0f, 40.0f), quaternion::ЕДИНИЧНЫЙ, vector::ЕДИНИЦЫ)
        ->прикрепить_объект(std::make_shared<Лампа>("лампа", 0));
    auto поворот = корень.создать_место("поворот", vector::НОЛЬ, quaternion::ЕДИНИЧНЫЙ, vector::ЕДИНИЦЫ);
    поворот->повернуть_вокруг_x(0.45f);
    поворот->повернуть_вокруг_y(-0.6f);
    const Габарит г = габарит(*объект->получить_меш());
    const float масштаб = г.радиус > 0.0f ? 1.0f / г.радиус : 1.0f;
    auto модель = поворот->создать_место("модель", vector::НОЛЬ, quaternion::ЕДИНИЧНЫЙ, vector::ЕДИНИЦЫ);
    модель->установить_масштаб_xyz(масштаб, масштаб, масштаб);
    модель->установить_позицию_xyz(-г.центр.x * масштаб, -г.центр.y * масштаб, -г.центр.z * масштаб);
    модель->прикрепить_объект(объект);
    м().визуализатор->нарисовать_кадр();
    Клетка к{подпись, прочитать_пиксели(0, 0, КЛЕТКА, КЛЕТКА)};
    м().визуализатор->обменять_буферы();
    корень.удалить_все_места();
    return к;
  }

  static int не_фон(const Клетка& к) {
    const auto ф = [](float c) { return static_cast<int>(std::lround(c * 255.0f)); };
    return static_cast<int>(std::count_if(к.пиксели.begin(), к.пиксели.end(), [&](const Пиксель& п) {
      return std::abs(п.r - ф(ФОН[0])) + std::abs(п.g - ф(ФОН[1])) + std::abs(п.b - ф(ФОН[2])) > 12;
    }));
  }

  // All cells in rows of СТОЛБЦОВ, each with its name in the top left corner, top row first as images are stored.
  void сохранить(const std::vector<Клетка>& клетки) {
    const int строк = (static_cast<int>(клетки.size()) + СТОЛБЦОВ - 1) / СТОЛБЦОВ;
    SDL_Surface* лист =
        SDL_CreateRGBSurfaceWithFormat(0, СТОЛБЦОВ * КЛЕТКА, строк * КЛЕТКА, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(лист, nullptr) << SDL_GetError();
    SDL_FillRect(лист, nullptr, SDL_MapRGBA(лист->format, 0, 0, 0, 255));
    const auto шрифт = м().получить_шрифт("LiberationSerif-Italic_14");
    for (std::size_t н = 0; н < клетки.size(); ++н) {
      const int x0 = static_cast<int>(н) % СТОЛБЦОВ * КЛЕТКА;
      const int y0 = static_cast<int>(н) / СТОЛБЦОВ * КЛЕТКА;
      for (int y = 0; y < КЛЕТКА; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(лист->pixels) + (y0 + y) * лист->pitch + 4 * x0,
                    клетки[н].пиксели.data() + (КЛЕТКА - 1 - y) * КЛЕТКА, 4 * КЛЕТКА);
      }
      if (шрифт == nullptr || шрифт->получить_шрифт() == nullptr) continue;
      SDL_Surface* надпись =
          TTF_RenderUTF8_Blended(шрифт->получить_шрифт(), клетки[н].подпись.c_str(), SDL_Color{255, 255, 255, 255});
      if (надпись == nullptr) continue;
      SDL_Rect куда{x0 + 3, y0 + 1, 0, 0};
      SDL_BlitSurface(надпись, nullptr, лист, &куда);
      SDL_FreeSurface(надпись);
    }
    fs::create_directories(OZO_KADRY);
    const std::string путь = std::string(OZO_KADRY) + "/kontakt.png";
    EXPECT_EQ(IMG_SavePNG(лист, путь.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(лист);
  }
};

TEST_F(КонтактныйЛист, КаждыйОбъектИШарикКаждогоЦветаВидны) {
  std::vector<std::string> имена;
  for (const auto& з : fs::directory_iterator(ресурсы() / "объекты"))
    if (з.path().extension() == ".ob") имена.push_back(з.path().stem().string());
  std::sort(имена.begin(), имена.end());
  ASSERT_FALSE(имена.empty());

  std::vector<Клетка> клетки;
  for (const auto& имя : имена) {
    const auto объект = м().получить_объект(имя);
    EXPECT_NE(объект, nullptr) << имя;
    if (объект == nullptr || объект->получить_меш() == nullptr) continue;
    клетки.push_back(нарисовать(имя, объект));
  }
  const auto шарик = м().получить_меш("шарик");
  ASSERT_NE(шарик, nullptr);
  for (int цвет = 1; цвет <= ЦВЕТОВ_ШАРИКА; ++цвет) {
    const std::string текстура = my_utils::сформатировать("текстура_шарик%d", цвет);
    auto материал = std::make_shared<Материал>();
    материал->установить_диффузную_текстуру(м().получить_текстуру(текстура));
    EXPECT_NE(материал->получить_диффузную_текстуру(), nullptr) << текстура;
    клетки.push_back(нарисовать(текстура, std::make_shared<Объект>(текстура, шарик, материал)));
  }
  for (const auto& с : журнал.строки) EXPECT_GT(с.уровень, УровниЖурнала::Ошибка) << с;

  for (const auto& к : клетки) EXPECT_GT(не_фон(к), КЛЕТКА * КЛЕТКА / 100) << к.подпись << " is not visible";
  сохранить(клетки);
}

}  // namespace
}  // namespace ozo::test

#endif  // КАТАЛОГ_ЗАПУСКА
