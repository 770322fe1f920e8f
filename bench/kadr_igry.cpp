// A frame of the largest level in play through the game's own frame loop (events, the field's tick and HUD,
// drawing, swap) at 800 × 600 on SDL's offscreen driver, against the engine drawing the very same scene with no game
// logic (the frame callback taken away). The level is played first until half a second before its first ball would reach a path's end, so its chains are as
// long as they get.
// Prints the ratio of the medians and the game's share of the frame. Each benchmark also counts the heap
// allocations of the main thread a frame ("new_за_кадр"), and of those the game's own, in its frame callback
// ("new_игры_за_кадр").
//   build/bench/bench_kadr_igry --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/obshchee.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "ozo/vis.h"
#include "src/cifry.h"
#include "src/igra.h"
#include "src/igrovaja_statistika.h"
#include "src/nastroiki.h"
#include "src/pole.h"
#include "src/put.h"
#include "src/samolet.h"
#include "src/sharik.h"
#include "src/shariki.h"
#include "src/sobytija.h"
#include "src/sostojanie.h"
#include "src/vzryv.h"

namespace {

// The main thread's: the frame runs there, and other threads would only blur the count.
thread_local std::uint64_t выделений = 0;
std::uint64_t выделений_игры = 0;

}  // namespace

// Counting replacements of the global allocation functions; the other forms of new and delete reach these. GCC,
// seeing free inlined where new was called, takes the pair for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t размер) {
  ++выделений;
  if (void* п = std::malloc(размер ? размер : 1)) return п;
  throw std::bad_alloc();
}
void operator delete(void* п) noexcept { std::free(п); }
void operator delete(void* п, std::size_t) noexcept { std::free(п); }
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

constexpr int УРОВЕНЬ = 11;
const char* const С_ИГРОЙ = "кадр_игры/с_игрой";
const char* const БЕЗ_ИГРЫ = "кадр_игры/без_игры";

std::map<std::string, double> медианы;

// The engine and the game as igra::main brings them up, with level УРОВЕНЬ open on top of the start screen.
pole::Поле* начать() {
  const auto запуск = bench_obshchee::подготовить_запуск_игры("bench_kadr_igry");
  igra::сбросить_игру();
  nastroiki::настройки.строки.at("данные") = (запуск.каталог_ресурсов / "данные").string() + "/";
  ozo::nastroyki_ozo::запустить_движок(запуск.ресурсы, запуск.файл_настроек);
  sharik::построить_материалы();
  cifry::построить_материалы_цифр();
  igra::переключатель = std::make_unique<sostojanie::ПереключательСостояний>();
  // A first run of the level with a fixed seed finds the step in which its first ball reaches a path's end; the
  // measured run, with the same seed, stops half a second before it, when the chains are as long as they get.
  int шагов = 0;
  {
    sharik::засеять(1);
    pole::Поле проба(УРОВЕНЬ);
    while (шагов < 6000 && !проба.закончено) {
      проба.шаг(0.05f);
      ++шагов;
    }
    проба.завершить();
  }
  shariki::сбросить();
  vzryv::освободить();
  sharik::засеять(1);
  auto поле = std::make_shared<pole::Поле>(УРОВЕНЬ);
  igra::переключатель->добавить(поле);
  for (int i = 0; i < шагов - 10; ++i) поле->шаг(0.05f);
  if (поле->закончено) std::fprintf(stderr, "уровень закончился до замера: кадр не тот\n");
  std::fprintf(stderr, "уровень %d сыгран %.2f с\n", УРОВЕНЬ, 0.05 * (шагов - 10));
  return поле.get();
}

void закончить() {
  igra::освободить_игру();
  ozo::nastroyki_ozo::остановить_движок();
}

void Кадр(benchmark::State& состояние, bool с_игрой) {
  начать();
  // The game's own callback, with each frame counted as 0.1 ms of game time: every part of the tick runs, and the
  // level stays as full as it was for the whole measurement instead of running into its end.
  const ozo::OZOМенеджер::ФункцияКадра игра = [](float) {
    const std::uint64_t до = выделений;
    igra::обработать_кадр(1e-4f);
    выделений_игры += выделений - до;
  };
  ozo::движок().установить_обработчик_кадра(с_игрой ? игра : ozo::OZOМенеджер::ФункцияКадра{});
  const std::uint64_t до = выделений;
  выделений_игры = 0;
  for (auto _ : состояние) benchmark::DoNotOptimize(ozo::движок().визуализатор->запустить(1));
  состояние.counters["new_за_кадр"] =
      benchmark::Counter(static_cast<double>(выделений - до), benchmark::Counter::kAvgIterations);
  состояние.counters["new_игры_за_кадр"] =
      benchmark::Counter(static_cast<double>(выделений_игры), benchmark::Counter::kAvgIterations);
  закончить();
}

void КадрСИгрой(benchmark::State& с) { Кадр(с, true); }
void КадрБезИгры(benchmark::State& с) { Кадр(с, false); }

BENCHMARK(КадрСИгрой)->Name(С_ИГРОЙ)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(КадрБезИгры)->Name(БЕЗ_ИГРЫ)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the medians (or the plain times of a run without repetitions) to compare them at the end.
class Отчёт : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& прогоны) override {
    for (const auto& п : прогоны) {
      const std::string имя = п.run_name.function_name;
      if (п.run_type == Run::RT_Aggregate && п.aggregate_name != "median") continue;
      медианы[имя] = п.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(прогоны);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Отчёт отчёт;
  benchmark::RunSpecifiedBenchmarks(&отчёт);
  if (медианы.count(С_ИГРОЙ) && медианы.count(БЕЗ_ИГРЫ) && медианы[БЕЗ_ИГРЫ] > 0) {
    const double с = медианы[С_ИГРОЙ], без = медианы[БЕЗ_ИГРЫ];
    std::printf("кадр с игрой / без игры = %.3f; доля игры в кадре = %.1f %%; кадров в секунду с игрой = %.1f\n",
                с / без, 100.0 * (с - без) / с, 1000.0 / с);
  }
  benchmark::Shutdown();
  return 0;
}
