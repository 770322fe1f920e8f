// One frame through the renderer's loop (events, tick, projection, drawing, swap) on SDL's offscreen driver at
// 800 × 600: an empty scene against 600 lit, textured balls. Prints the ratio of the two medians at the end.
//   build/bench/bench_kadr --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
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
#include <system_error>
#include <vector>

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

// 30 × 20 balls 10 apart in the z = 0 plane, one shared mesh and material, a lamp, and the camera far enough back
// to see them all.
void построить_шары() {
  auto& м = *движок::менеджер;
  очистить_сцену();
  const auto меш = сфера(ДИАМЕТР / 2.0f, ДОЛЕК, ПОЯСОВ);
  auto материал = std::make_shared<ozo::Материал>();
  материал->установить_диффузный_цвет(1.0f, 1.0f, 1.0f, 1.0f);
  материал->установить_бликовый_цвет(0.5f, 0.5f, 0.5f, 1.0f);
  материал->установить_степень_блика(30.0f);
  материал->установить_диффузную_текстуру(текстура_шара());
  for (int ряд = 0; ряд < РЯДОВ; ++ряд) {
    for (int i = 0; i < ШАРОВ_В_РЯДУ; ++i) {
      const std::string имя = "шар_" + std::to_string(ряд * ШАРОВ_В_РЯДУ + i);
      const ozo::Вектор3 где((static_cast<float>(i) - (ШАРОВ_В_РЯДУ - 1) / 2.0f) * ШАГ_СЕТКИ,
                             (static_cast<float>(ряд) - (РЯДОВ - 1) / 2.0f) * ШАГ_СЕТКИ, 0.0f);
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

void кадры(benchmark::State& state) {
  auto& визуализатор = *движок::менеджер->визуализатор;
  for (auto _ : state) {
    if (визуализатор.запустить(1) != 1) {
      state.SkipWithError("the frame loop stopped");
      break;
    }
    // The swap hands the frame over; finishing makes its drawing part of the time.
    glFinish();
  }
  state.counters["граней"] = static_cast<double>(движок::менеджер->начальное_место->число_граней());
}

void BM_ПустаяСцена(benchmark::State& state) {
  очистить_сцену();
  кадры(state);
}

void BM_ШестьсотШаров(benchmark::State& state) {
  построить_шары();
  кадры(state);
  очистить_сцену();
}

// The console report, keeping each benchmark's median (or its only run) for the ratio.
class Отчёт : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal.
  Отчёт() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool медиана = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (медиана || run.run_type == Run::RT_Iteration) {
        времена[run.run_name.function_name] = run.GetAdjustedRealTime();
        if (медиана) медианы.insert(run.run_name.function_name);
      }
    }
  }
  std::map<std::string, double> времена;
  std::set<std::string> медианы;
};

}  // namespace

BENCHMARK(BM_ПустаяСцена)->Name(ПУСТАЯ)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ШестьсотШаров)->Name(ШАРЫ)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const auto папка = std::filesystem::temp_directory_path() / ("bench_kadr_" + std::to_string(::getpid()));
  std::filesystem::create_directories(папка);
  const auto файл = папка / "настройки_ozo.cfg";
  std::ofstream(файл) << "размеры_окна = [800, 600]\nсинхронизация_экрана = 0\nимя_окна = \"Замер кадра\"\n";
  int статус = 0;
  try {
    движок::запустить_движок({}, файл.string());
    Отчёт отчёт;
    benchmark::RunSpecifiedBenchmarks(&отчёт);
    const auto пустая = отчёт.времена.find(ПУСТАЯ);
    const auto шары = отчёт.времена.find(ШАРЫ);
    if (пустая != отчёт.времена.end() && шары != отчёт.времена.end() && пустая->second > 0.0) {
      std::printf("%s / %s (%s): %.2f\n", ШАРЫ, ПУСТАЯ, отчёт.медианы.size() == 2 ? "медианы" : "одиночные замеры",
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
