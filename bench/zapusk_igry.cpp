// From nothing to the first frame of the start screen, in process, on SDL's offscreen driver at 800 × 600: the
// engine's start (settings, SDL, window, GL context, manager with the generated resource folders), the state
// switcher and the start screen with its panel and buttons, then one frame through the renderer's loop (events,
// tick, drawing, swap). Ending the engine is not timed. The data generator is not part of it: the run directory is
// built beforehand.
//   SDL_VIDEODRIVER=offscreen build/bench/bench_zapusk_igry --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/obshchee.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "ozo/vis.h"
#include "src/dialogy.h"
#include "src/igra.h"
#include "src/sostojanie.h"

namespace {

namespace fs = std::filesystem;

void ДоПервогоКадра(benchmark::State& состояние) {
  const auto запуск = bench_obshchee::подготовить_запуск_игры("bench_zapusk_igry");

  for (auto _ : состояние) {
    ozo::nastroyki_ozo::запустить_движок(запуск.ресурсы, запуск.файл_настроек);
    auto переключатель = std::make_unique<sostojanie::ПереключательСостояний>();
    переключатель->добавить(std::make_shared<dialogy::НачальнаяЗаставка>());
    const auto кадров = ozo::движок().визуализатор->запустить(1);
    benchmark::DoNotOptimize(кадров);
    состояние.PauseTiming();
    переключатель.reset();
    igra::освободить_игру();
    ozo::nastroyki_ozo::остановить_движок();
    состояние.ResumeTiming();
  }
  fs::remove_all(запуск.папка);
}

BENCHMARK(ДоПервогоКадра)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
