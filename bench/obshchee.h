#pragma once
// What several benchmark programs share: a console report that keeps each benchmark's time for the ratios printed
// at the end, and the game's engine start on SDL's offscreen driver with the generated run directory's resources.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench_obshchee {

// The console report, keeping each benchmark's median (or its only run) for the ratios.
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
  // The benchmarks whose time is a median rather than a single run.
  std::set<std::string> медианы;
};

#ifdef КАТАЛОГ_ЗАПУСКА
// What запустить_движок needs to bring the game's engine up at 800 × 600 with no vertical sync.
struct ЗапускИгры {
  std::filesystem::path папка;                // scratch folder holding the engine's settings file
  std::string файл_настроек;
  std::filesystem::path каталог_ресурсов;     // the run directory's "ресурсы"
  std::vector<std::string> ресурсы;           // its model, object, picture, interface and font folders
};

// Chooses SDL's offscreen driver unless the environment names another, and writes the engine's settings file into
// a scratch folder named имя_папки under the system's temporary folder.
inline ЗапускИгры подготовить_запуск_игры(const char* имя_папки) {
  namespace fs = std::filesystem;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ЗапускИгры з;
  з.папка = fs::temp_directory_path() / имя_папки;
  fs::create_directories(з.папка);
  з.файл_настроек = (з.папка / "настройки_ozo.cfg").string();
  std::ofstream(з.файл_настроек) << "размеры_окна = [800, 600]\nсинхронизация_экрана = 0\n";
  з.каталог_ресурсов = fs::path(КАТАЛОГ_ЗАПУСКА) / "ресурсы";
  for (const char* п : {"модели", "объекты", "картинки", "интерфейс", "шрифты"})
    з.ресурсы.push_back((з.каталог_ресурсов / п).string());
  return з;
}
#endif

}  // namespace bench_obshchee
