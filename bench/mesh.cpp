// Mesh loading against a plain read of the same file, and CPU skinning per vertex.
//   build/bench/bench_mesh --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
// The counter "отношение" of ЗагрузкаКЧтению is the loader's time over a plain read's, measured in turn within each
// iteration, for a 65,535-vertex mesh and for the largest mesh of the generated run directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "ozo/mesh.h"
#include "ozo/skelet.h"
#include "tools/zapis/zapis_mesha.h"
#include "tools/zapis/zapis_skeleta.h"

namespace {

constexpr std::size_t НАИБОЛЬШЕ_ВЕРШИН = 65535;
// Four weight records per vertex, and the file holds at most 65535 records.
constexpr std::size_t ВЕРШИН_СО_СКЕЛЕТОМ = 65535 / 4;
constexpr int КОСТЕЙ = 4;

// The fixtures' folder, removed at exit.
struct ПапкаЗамеров {
  std::filesystem::path путь =
      std::filesystem::temp_directory_path() / ("bench_mesh_" + std::to_string(::getpid()));
  ПапкаЗамеров() { std::filesystem::create_directories(путь); }
  ~ПапкаЗамеров() {
    std::error_code ошибка;
    std::filesystem::remove_all(путь, ошибка);
  }
};

const std::filesystem::path& папка() {
  static const ПапкаЗамеров п;
  return п.путь;
}

// A strip of V vertices on a wavy surface with V triangles (i, i + 1, i + 2).
ozo::zapis::ОписаниеМеша полоса(std::size_t вершин) {
  ozo::zapis::ОписаниеМеша м;
  for (std::size_t i = 0; i < вершин; ++i) {
    const float x = static_cast<float>(i % 256);
    const float z = static_cast<float>(i / 256);
    м.позиции.push_back({x, std::sin(x * 0.1f) * std::cos(z * 0.1f), z});
    м.текстурные_координаты.push_back({x / 256.0f, z / 256.0f});
    м.нормали.push_back({0.0f, 1.0f, 0.0f});
    const auto в = [&](std::size_t k) { return static_cast<std::uint16_t>((i + k) % вершин); };
    м.треугольники.push_back({в(0), в(1), в(2)});
  }
  return м;
}

const std::string& файл_меша() {
  static const std::string путь = [] {
    const auto п = (папка() / "большой.me").string();
    ozo::zapis::записать_меш(п, полоса(НАИБОЛЬШЕ_ВЕРШИН));
    return п;
  }();
  return путь;
}

// The whole file into memory in one read: the floor for any loader of it.
std::vector<char> прочитать_как_есть(const std::string& путь) {
  std::ifstream файл(путь, std::ios::binary);
  std::vector<char> байты(std::filesystem::file_size(путь));
  файл.read(байты.data(), static_cast<std::streamsize>(байты.size()));
  return байты;
}

void ПростоеЧтениеФайла(benchmark::State& состояние) {
  const std::string& путь = файл_меша();
  for (auto _ : состояние) benchmark::DoNotOptimize(прочитать_как_есть(путь));
  состояние.SetBytesProcessed(static_cast<std::int64_t>(состояние.iterations() * std::filesystem::file_size(путь)));
}
BENCHMARK(ПростоеЧтениеФайла)->Unit(benchmark::kMillisecond);

void ЗагрузкаМешаВерсии1(benchmark::State& состояние) {
  const std::string& путь = файл_меша();
  for (auto _ : состояние) benchmark::DoNotOptimize(ozo::Меш(путь, false));
  состояние.SetBytesProcessed(static_cast<std::int64_t>(состояние.iterations() * std::filesystem::file_size(путь)));
}
BENCHMARK(ЗагрузкаМешаВерсии1)->Unit(benchmark::kMillisecond);

// The largest version 1 mesh of the run directory the data generator writes; empty when there is none.
std::string наибольший_меш_запуска() {
#ifdef КАТАЛОГ_ЗАПУСКА
  std::error_code ошибка;
  std::string наибольший;
  std::uintmax_t размер = 0;
  for (const auto& запись : std::filesystem::recursive_directory_iterator(КАТАЛОГ_ЗАПУСКА, ошибка)) {
    if (!запись.is_regular_file() || запись.path().extension() != ".me") continue;
    std::ifstream файл(запись.path(), std::ios::binary);
    char метка[6] = {};
    файл.read(метка, sizeof метка);
    if (std::string(метка, 6) != std::string("OZO \1\0", 6) || запись.file_size() <= размер) continue;
    размер = запись.file_size();
    наибольший = запись.path().string();
  }
  return наибольший;
#else
  return {};
#endif
}

// Both in turn, each timed on its own; the counter "отношение" is loading time / reading time. Loading goes through
// the opener, the way the mesh cache loads.
void ЗагрузкаКЧтению(benchmark::State& состояние, std::string (*какой)()) {
  using Часы = std::chrono::steady_clock;
  const std::string путь = какой();
  if (путь.empty()) {
    состояние.SkipWithError("no run directory with meshes");
    return;
  }
  Часы::duration чтение{}, загрузка{};
  for (auto _ : состояние) {
    const auto т0 = Часы::now();
    benchmark::DoNotOptimize(прочитать_как_есть(путь));
    const auto т1 = Часы::now();
    benchmark::DoNotOptimize(ozo::mesh::открыть_меш(путь));
    const auto т2 = Часы::now();
    чтение += т1 - т0;
    загрузка += т2 - т1;
  }
  состояние.counters["отношение"] =
      std::chrono::duration<double>(загрузка).count() / std::chrono::duration<double>(чтение).count();
  состояние.counters["байт"] = static_cast<double>(std::filesystem::file_size(путь));
}
BENCHMARK_CAPTURE(ЗагрузкаКЧтению, 65535_вершин, [] { return файл_меша(); })->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ЗагрузкаКЧтению, наибольший_в_каталоге_запуска, наибольший_меш_запуска)
    ->Unit(benchmark::kMicrosecond);

// Every vertex is weighted to all four bones, each of which moves, turns and scales.
struct Скиннинг {
  std::unique_ptr<ozo::МешСоСкелетом> меш;
  ozo::СостоянияКостей состояния;

  Скиннинг() {
    ozo::zapis::ОписаниеМешаСоСкелетом описание;
    static_cast<ozo::zapis::ОписаниеМеша&>(описание) = полоса(ВЕРШИН_СО_СКЕЛЕТОМ);
    ozo::zapis::ОписаниеСкелета скелет;
    ozo::zapis::ОписаниеАнимации анимация{"Action", 1, 2, {}, {{}, {}}};
    for (int к = 0; к < КОСТЕЙ; ++к) {
      const std::string имя = "кость." + std::to_string(к);
      описание.имена_групп.push_back(имя);
      ozo::zapis::ОписаниеКости кость;
      кость.имя = имя;
      кость.позиция = {64.0f * к, 0.0f, 16.0f * к};
      скелет.кости.push_back(кость);
      // translation x, rotation w and y, scale y: all three flags
      for (std::uint16_t тип : {1, 8, 32, 256}) {
        анимация.каналы.push_back({static_cast<std::uint16_t>(к), тип});
        анимация.строки[0].push_back(тип == 8 ? 1.0f : 0.0f);
        анимация.строки[1].push_back(тип == 8 ? 0.8f : 0.6f);
      }
    }
    скелет.анимации.push_back(анимация);
    for (std::size_t в = 0; в < ВЕРШИН_СО_СКЕЛЕТОМ; ++в) {
      for (std::uint16_t к = 0; к < КОСТЕЙ; ++к) {
        описание.веса.push_back({к, static_cast<std::uint16_t>(в), 0.1f + 0.2f * к});
      }
    }
    const auto путь = (папка() / "скелетный.me").string();
    ozo::zapis::записать_меш_со_скелетом(путь, описание);
    меш = std::make_unique<ozo::МешСоСкелетом>(путь);
    const auto с = std::make_shared<const ozo::Скелет>(ozo::Скелет::из_байтов(ozo::zapis::байты_скелета(скелет)));
    меш->установить_скелет(с);
    состояния = с->состояние_костей("Action", 1.5f);
  }
};

void ДеформацияЧетырьмяКостями(benchmark::State& состояние) {
  Скиннинг с;
  for (auto _ : состояние) benchmark::DoNotOptimize(с.меш->деформировать(с.состояния));
  состояние.counters["на_вершину"] = benchmark::Counter(static_cast<double>(ВЕРШИН_СО_СКЕЛЕТОМ),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(ДеформацияЧетырьмяКостями)->Unit(benchmark::kMicrosecond);

// The same with the skeleton's evaluation of the animation at a time between two frames.
void АнимацияЧетырьмяКостями(benchmark::State& состояние) {
  Скиннинг с;
  for (auto _ : состояние) benchmark::DoNotOptimize(с.меш->анимировать("Action", 1.5f));
  состояние.counters["на_вершину"] = benchmark::Counter(static_cast<double>(ВЕРШИН_СО_СКЕЛЕТОМ),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(АнимацияЧетырьмяКостями)->Unit(benchmark::kMicrosecond);

}  // namespace
