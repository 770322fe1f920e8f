// The game's tick on the largest generated level (поле11: three paths) with every chain filled, the aeroplane
// flying and a toilet up on every spot, against one frame of the renderer drawing the same scene (the level's
// scenery, the cannon, the balls, toilets and plane) at 800 × 600 on SDL's offscreen driver, as bench_kadr does.
// Prints the tick's share of the frame from the two medians. The run directory is build/zapusk beside this
// program's folder, or the folder given in OZO_ZAPUSK.
//   build/bench/bench_puti --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/obshchee.h"
#include "ozo/camera.h"
#include "ozo/lamp.h"
#include "ozo/mesto.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "ozo/ozo_object.h"
#include "ozo/vis.h"
#include "src/cifry.h"
#include "src/igra.h"
#include "src/igrovaja_statistika.h"
#include "src/jadro.h"
#include "src/nastroiki.h"
#include "src/pole.h"
#include "src/pushka.h"
#include "src/put.h"
#include "src/samolet.h"
#include "src/sharik.h"
#include "src/shariki.h"
#include "src/unitaz.h"
#include "src/vzryv.h"

namespace {

namespace fs = std::filesystem;
namespace движок = ozo::nastroyki_ozo;

constexpr int УРОВЕНЬ = 11;
constexpr float DT = 1.0f / 60.0f;
const char* const ШАГ = "пути/шаг_цепей";
const char* const ТАКТ = "пути/такт_игры";
const char* const КАДР = "пути/кадр_сцены";

struct Сцена {
  std::unique_ptr<put::Пути> пути;
  std::unique_ptr<unitaz::Бонусы> бонусы;
  std::unique_ptr<pushka::Пушка> пушка;
  std::unique_ptr<jadro::Ядро> ядро;
};
Сцена сцена;

// The field's scene: lamp, scenery, cannon with the camera riding on it, cannonball; then the level's paths and
// toilet spots.
void построить_сцену() {
  auto& м = ozo::движок();
  auto лампа = std::make_shared<ozo::Лампа>("свет0", 0);
  лампа->установить_диффузный_цвет(1, 1, 1, 1);
  лампа->установить_окружающий_цвет(0.5f, 0.5f, 0.5f, 1);
  м.начальное_место->создать_место("Место лампы0", {0, 50, 0}, ozo::quaternion::ЕДИНИЧНЫЙ, ozo::vector::ЕДИНИЦЫ)
      ->прикрепить_объект(лампа);
  if (auto поле = м.получить_объект("Поле011"))
    м.начальное_место->создать_место("место_поля", ozo::vector::НОЛЬ, ozo::quaternion::ЕДИНИЧНЫЙ,
                                     ozo::vector::ЕДИНИЦЫ)
        ->прикрепить_объект(поле);
  сцена.пушка = std::make_unique<pushka::Пушка>(ozo::Вектор3{0, 10, 0});
  сцена.пушка->место_основания
      ->создать_место("место_камеры_у_пушки", {0, 30, 60}, ozo::quaternion::ЕДИНИЧНЫЙ, ozo::vector::ЕДИНИЦЫ)
      ->добавить_место(м.место_камеры);
  сцена.ядро = std::make_unique<jadro::Ядро>(jadro::Заряд{0, {0, 0, 0}, 0, 0});
  м.камера->установить_дальнюю_плоскость(250.0f);
  м.камера->установить_ближнюю_плоскость(4.0f);
  м.место_камеры->установить_позицию_xyz(0, 0, 5);
  м.место_камеры->установить_ориентацию({std::cos(0.15f), -std::sin(0.15f), 0, 0});

  const auto данные = pole::прочитать_поле(УРОВЕНЬ);
  сцена.пути = std::make_unique<put::Пути>(данные.вершины, данные.разрывы);
  сцена.бонусы = std::make_unique<unitaz::Бонусы>(данные.унитазы);
}

// Lets every queued ball in (the level file's paths hold about as many as fit).
void заполнить() {
  auto& п = *сцена.пути;
  for (int кадр = 0; кадр < 200000; ++кадр) {
    п.выпустить_шары();
    п.шаг(0.05f);
    bool очередь = false;
    for (const auto& ц : п.живые_шары) очередь = очередь || !ц->новые_шары.empty();
    if (!очередь) break;
  }
  // The bombs scan every ball as in play but remove none, so the chains stay full however long the run.
  nastroiki::настройки.вещественные.at("радиус_взрыва_авиабомбы") = 0.0;
  nastroiki::взять_значения_кадра();
}

// Keeps the scene busy: the plane flying, a toilet up on every spot, balls coming in.
void поддержать() {
  if (!shariki::действия_бонусов[4].активно) сцена.пути->запустить_самолёт();
  // Balls leave at the paths' ends as the chains roll on: the queues are topped up so new ones keep coming in.
  for (auto& ц : сцена.пути->живые_шары) {
    if (ц->новые_шары.size() >= 4) continue;
    for (std::uint32_t цвет = 0; цвет < 6; ++цвет) {
      ц->новые_шары.push_back(цвет);
      ++shariki::шаров_каждого_цвета[цвет];
    }
    shariki::обновить_имеющиеся_цвета();
  }
  for (auto& б : сцена.бонусы->бонусы) б->поднять_унитаз();
}

std::size_t шаров() {
  std::size_t n = 0;
  for (const auto& ц : сцена.пути->живые_шары) n += ц->количество();
  return n;
}

// The field's game tick without its input: chains, cannon, cannonball, bonus balls and effects, explosions,
// numbers, toilets.
void такт(float dt) {
  auto& п = *сцена.пути;
  п.выпустить_шары();
  vzryv::создать_взрывы(п.шаг(dt));
  for (auto& [ключ, шар] : shariki::действующие_шары) шар->шарик->обновить_значок(dt);
  сцена.пушка->шаг_отката(dt);
  сцена.ядро->шаг(dt);
  п.обновить_действующие(dt);
  const auto р = п.обновить_бонусы(dt);
  сцена.пушка->показать_прицел(р.прицел);
  vzryv::создать_взрывы(р.взорванные);
  vzryv::обновить_взрывы(dt);
  cifry::обновить_числа(dt);
  сцена.бонусы->обновить(dt);
}

// Пути::шаг alone: the chains' motion and contacts.
void BM_Шаг(benchmark::State& state) {
  for (auto _ : state) {
    поддержать();
    сцена.пути->выпустить_шары();
    benchmark::DoNotOptimize(сцена.пути->шаг(DT));
  }
  state.counters["шаров"] = static_cast<double>(шаров());
}

void BM_Такт(benchmark::State& state) {
  for (auto _ : state) {
    поддержать();
    такт(DT);
  }
  state.counters["шаров"] = static_cast<double>(шаров());
}

void BM_Кадр(benchmark::State& state) {
  auto& визуализатор = *ozo::движок().визуализатор;
  for (auto _ : state) {
    if (визуализатор.запустить(1) != 1) {
      state.SkipWithError("the frame loop stopped");
      break;
    }
    glFinish();
  }
  state.counters["граней"] = static_cast<double>(ozo::движок().начальное_место->число_граней());
}

fs::path каталог_запуска() {
  if (const char* к = std::getenv("OZO_ZAPUSK")) return к;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "zapusk";
}

}  // namespace

// A fixed count: 50 s of game time per run, so every run sees the same busy scene.
BENCHMARK(BM_Шаг)->Name(ШАГ)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(3000);
BENCHMARK(BM_Такт)->Name(ТАКТ)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(3000);
BENCHMARK(BM_Кадр)->Name(КАДР)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const fs::path запуск = каталог_запуска();
  const auto папка = fs::temp_directory_path() / ("bench_puti_" + std::to_string(::getpid()));
  fs::create_directories(папка);
  const auto файл = папка / "настройки_ozo.cfg";
  std::ofstream(файл) << "размеры_окна = [800, 600]\nсинхронизация_экрана = 0\nимя_окна = \"Замер путей\"\n";
  int статус = 0;
  try {
    // The level files, the trajectory and the resource folders are named relative to the run directory.
    fs::current_path(запуск);
    nastroiki::загрузить("настройки.cfg");
    движок::запустить_движок(nastroiki::настройки.списки_строк.at("ресурсы"), файл.string());
    sharik::построить_материалы();
    cifry::построить_материалы_цифр();
    построить_сцену();
    заполнить();
    поддержать();
    bench_obshchee::Отчёт отчёт;
    benchmark::RunSpecifiedBenchmarks(&отчёт);
    const auto т = отчёт.времена.find(ТАКТ);
    const auto к = отчёт.времена.find(КАДР);
    const auto ш = отчёт.времена.find(ШАГ);
    const char* вид = отчёт.медианы.size() == 3 ? "медианы" : "одиночные замеры";
    if (к != отчёт.времена.end() && к->second > 0.0) {
      if (ш != отчёт.времена.end())
        std::printf("%s / %s (%s): %.2f %%\n", ШАГ, КАДР, вид, 100.0 * ш->second / к->second);
      if (т != отчёт.времена.end())
        std::printf("%s / %s (%s): %.2f %%\n", ТАКТ, КАДР, вид, 100.0 * т->second / к->second);
    }
  } catch (const std::exception& ошибка) {
    std::fprintf(stderr, "%s\n", ошибка.what());
    статус = 1;
  }
  сцена.пути.reset();
  сцена.бонусы.reset();
  сцена.ядро.reset();
  сцена.пушка.reset();
  // The game's pools (the air bombs among them) and materials hold GL textures: they go while the context lives.
  igra::освободить_игру();
  движок::остановить_движок();
  std::error_code ошибка;
  fs::remove_all(папка, ошибка);
  return статус;
}
