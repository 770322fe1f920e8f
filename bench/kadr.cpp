// One frame through the renderer's loop (events, tick, projection, drawing, swap) on SDL's offscreen driver at
// 800 × 600: an empty scene against 100 and 600 lit, textured balls. Prints the ratio of the medians at the end;
// the counter "сбоев_страниц" is minor page faults per frame.
//   build/bench/bench_kadr --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
// With --без_удержания_памяти the engine's start-up leaves glibc's allocator at its defaults (freed memory goes
// back to the system), so that two runs show what keeping it is worth.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bench/obshchee.h"
#include "ozo/camera.h"
#include "ozo/lamp.h"
#include "ozo/material.h"
#include "ozo/mesh.h"
#include "ozo/mesto.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "ozo/ozo_object.h"
#include "ozo/zavisimost/texture_SDL2_GL.h"
#include "ozo/zavisimost/vis_gl.h"

bool без_удержания_памяти = false;

// The engine's start-up is the program's only caller of mallopt; this definition stands in for the C library's
// (the executable's symbol comes first) and passes the call on unless the run is to go without it.
extern "C" int mallopt(int параметр, int значение) {
  using Настройка = int (*)(int, int);
  static const auto настоящая = reinterpret_cast<Настройка>(::dlsym(RTLD_NEXT, "mallopt"));
  if (без_удержания_памяти) return 1;
  return настоящая != nullptr ? настоящая(параметр, значение) : 0;
}

namespace {

namespace движок = ozo::nastroyki_ozo;

constexpr int ШАРОВ_В_РЯДУ = 30;
constexpr int РЯДОВ = 20;
constexpr float ДИАМЕТР = 9.334f;
constexpr float ШАГ_СЕТКИ = 10.0f;
constexpr int ДОЛЕК = 32;
constexpr int ПОЯСОВ = 16;
const char* const ПУСТАЯ = "кадр/пустая_сцена";
const char* const ШАРЫ = "кадр/600_шаров";
const char* const СТО_ШАРОВ = "кадр/100_шаров";

// A UV sphere of radius r about the origin: (долек + 1) × (поясов + 1) vertices (the seam column is doubled so
// that u runs 0..1), two triangles per cell, counter-clockwise from outside.
std::shared_ptr<ozo::Меш> сфера(float r, int долек, int поясов) {
  std::vector<float> позиции;
  std::vector<float> uv;
  std::vector<float> нормали;
  for (int j = 0; j <= поясов; ++j) {
    const float тета = std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(поясов);
    for (int i = 0; i <= долек; ++i) {
      const float фи = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(долек);
      const float n[3] = {std::sin(тета) * std::cos(фи), std::cos(тета), -std::sin(тета) * std::sin(фи)};
      for (const float к : n) {
        нормали.push_back(к);
        позиции.push_back(r * к);
      }
      uv.push_back(static_cast<float>(i) / static_cast<float>(долек));
      uv.push_back(1.0f - static_cast<float>(j) / static_cast<float>(поясов));
    }
  }
  std::vector<std::uint16_t> индексы;
  const auto v = [долек](int j, int i) { return static_cast<std::uint16_t>(j * (долек + 1) + i); };
  for (int j = 0; j < поясов; ++j) {
    for (int i = 0; i < долек; ++i) {
      индексы.insert(индексы.end(), {v(j, i), v(j + 1, i), v(j + 1, i + 1), v(j, i), v(j + 1, i + 1), v(j, i + 1)});
    }
  }
  return std::make_shared<ozo::Меш>(позиции, uv, нормали, индексы, false);
}

std::shared_ptr<ozo::Текстура_SDL2_GL> текстура_шара() {
  SDL_Surface* п = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 64; ++y) {
    auto* строка = static_cast<std::uint8_t*>(п->pixels) + y * п->pitch;
    for (int x = 0; x < 64; ++x) {
      const bool полоса = (y / 8) % 2 == 0;
      const std::uint8_t пиксель[4] = {static_cast<std::uint8_t>(полоса ? 230 : 120), 40,
                                       static_cast<std::uint8_t>(4 * x), 255};
      std::copy(std::begin(пиксель), std::end(пиксель), строка + 4 * x);
    }
  }
  auto т = std::make_shared<ozo::Текстура_SDL2_GL>();
  т->загрузить_поверхность(*п);
  SDL_FreeSurface(п);
  return т;
}

void очистить_сцену() {
  auto& м = *движок::менеджер;
  м.начальное_место->удалить_все_места();
  м.начальное_место->открепить_все_объекты();
  м.место_камеры->установить_позицию_xyz(0.0f, 0.0f, 5.0f);
  м.камера->установить_дальнюю_плоскость(100.0f);
}

// рядов × в_ряду balls 10 apart in the z = 0 plane, one shared mesh and material, a lamp, and the camera far enough
// back to see the 30 × 20 grid.
void построить_шары(int рядов, int в_ряду) {
  auto& м = *движок::менеджер;
  очистить_сцену();
  const auto меш = сфера(ДИАМЕТР / 2.0f, ДОЛЕК, ПОЯСОВ);
  auto материал = std::make_shared<ozo::Материал>();
  материал->установить_диффузный_цвет(1.0f, 1.0f, 1.0f, 1.0f);
  материал->установить_бликовый_цвет(0.5f, 0.5f, 0.5f, 1.0f);
  материал->установить_степень_блика(30.0f);
  материал->установить_диффузную_текстуру(текстура_шара());
  for (int ряд = 0; ряд < рядов; ++ряд) {
    for (int i = 0; i < в_ряду; ++i) {
      const std::string имя = "шар_" + std::to_string(ряд * в_ряду + i);
      const ozo::Вектор3 где((static_cast<float>(i) - static_cast<float>(в_ряду - 1) / 2.0f) * ШАГ_СЕТКИ,
                             (static_cast<float>(ряд) - static_cast<float>(рядов - 1) / 2.0f) * ШАГ_СЕТКИ, 0.0f);
      м.начальное_место->создать_место(имя, где, ozo::quaternion::ЕДИНИЧНЫЙ, ozo::vector::ЕДИНИЦЫ)
          ->прикрепить_объект(std::make_shared<ozo::Объект>(имя, меш, материал));
    }
  }
  // A lamp's translation counts twice: this one shines from (0, 0, 200).
  м.начальное_место->создать_место("_лампа", ozo::Вектор3(0.0f, 0.0f, 100.0f), ozo::quaternion::ЕДИНИЧНЫЙ,
                                   ozo::vector::ЕДИНИЦЫ)
      ->прикрепить_объект(std::make_shared<ozo::Лампа>("лампа", 0));
  м.место_камеры->установить_позицию_xyz(0.0f, 0.0f, 230.0f);
  м.камера->установить_дальнюю_плоскость(1000.0f);
}

long сбоев_страниц() {
  rusage р{};
  ::getrusage(RUSAGE_SELF, &р);
  return р.ru_minflt;
}

void кадры(benchmark::State& state) {
  auto& визуализатор = *движок::менеджер->визуализатор;
  const long сбоев_до = сбоев_страниц();
  for (auto _ : state) {
    if (визуализатор.запустить(1) != 1) {
      state.SkipWithError("the frame loop stopped");
      break;
    }
    // The swap hands the frame over; finishing makes its drawing part of the time.
    glFinish();
  }
  state.counters["граней"] = static_cast<double>(движок::менеджер->начальное_место->число_граней());
  state.counters["сбоев_страниц"] = benchmark::Counter(static_cast<double>(сбоев_страниц() - сбоев_до),
                                                       benchmark::Counter::kAvgIterations);
}

void BM_ПустаяСцена(benchmark::State& state) {
  очистить_сцену();
  кадры(state);
}

void BM_ШестьсотШаров(benchmark::State& state) {
  построить_шары(РЯДОВ, ШАРОВ_В_РЯДУ);
  кадры(state);
  очистить_сцену();
}

void BM_СтоШаров(benchmark::State& state) {
  построить_шары(10, 10);
  кадры(state);
  очистить_сцену();
}

}  // namespace

BENCHMARK(BM_ПустаяСцена)->Name(ПУСТАЯ)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_СтоШаров)->Name(СТО_ШАРОВ)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ШестьсотШаров)->Name(ШАРЫ)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // Our own flag goes before the benchmark library sees the arguments.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--без_удержания_памяти") continue;
    без_удержания_памяти = true;
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    break;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const auto папка = std::filesystem::temp_directory_path() / ("bench_kadr_" + std::to_string(::getpid()));
  std::filesystem::create_directories(папка);
  const auto файл = папка / "настройки_ozo.cfg";
  std::ofstream(файл) << "размеры_окна = [800, 600]\nсинхронизация_экрана = 0\nимя_окна = \"Замер кадра\"\n";
  int статус = 0;
  try {
    движок::запустить_движок({}, файл.string());
    bench_obshchee::Отчёт отчёт;
    benchmark::RunSpecifiedBenchmarks(&отчёт);
    std::printf("память: %s\n", без_удержания_памяти ? "возвращается системе (glibc по умолчанию)"
                                                     : "освобождённая остаётся у процесса");
    const auto пустая = отчёт.времена.find(ПУСТАЯ);
    for (const char* шары_имя : {СТО_ШАРОВ, ШАРЫ}) {
      const auto шары = отчёт.времена.find(шары_имя);
      if (пустая == отчёт.времена.end() || шары == отчёт.времена.end() || пустая->second <= 0.0) continue;
      const bool медианы = отчёт.медианы.contains(ПУСТАЯ) && отчёт.медианы.contains(шары_имя);
      std::printf("%s / %s (%s): %.2f\n", шары_имя, ПУСТАЯ, медианы ? "медианы" : "одиночные замеры",
                  шары->second / пустая->second);
    }
  } catch (const std::exception& ошибка) {
    std::fprintf(stderr, "%s\n", ошибка.what());
    статус = 1;
  }
  движок::остановить_движок();
  std::error_code ошибка;
  std::filesystem::remove_all(папка, ошибка);
  benchmark::Shutdown();
  return статус;
}
