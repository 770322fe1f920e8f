// The log: lines per second from one and from four threads into a real file, side by side with spdlog's
// asynchronous logger writing the same lines, and the cost of a call whose level does not pass.
//   build/bench/bench_journal --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
//                              --benchmark_report_aggregates_only=true
// At the end it prints the ratio of the two loggers' median rates (ours / spdlog) per thread count.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"

#ifdef OZO_SPDLOG
#include <spdlog/async.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#endif

namespace {

using my_utils::journal::УровниЖурнала;
using my_utils::journal::журналировать;

std::filesystem::path файл_замера(const char* имя) {
  return std::filesystem::temp_directory_path() / (std::string(имя) + "_" + std::to_string(::getpid()) + ".log");
}

// Started by main before any benchmark: the thread that starts the log owns it, and the log ends with its owner,
// so a benchmark's worker thread must not be the one (its lines, and everyone's after it, would be dropped).
void запустить_журнал() {
  const auto файл = файл_замера("bench_journal");
  my_utils::journal::запустить_журнал(
      файл.string(), "Информация",
      {{"шарики", "Отладка"}, {"меш", "Ошибка"}, {"поле", "Информация"}, {"ресурсы", "Предупреждение"},
       {"окно_SDL2", "Информация"}, {"самолёт", "Ошибка"}, {"игр.статистика", "Информация"}});
  // The logging thread keeps the file open: it is written as usual and leaves nothing behind at exit.
  std::filesystem::remove(файл);
}

void BM_ОтсеянныйВызов_ТегСоСвоимУровнем(benchmark::State& state) {
  int построено = 0;
  for (auto _ : state) {
    журналировать("меш", УровниЖурнала::Отладка, [&] {
      ++построено;
      return std::string("не строится");
    });
    benchmark::ClobberMemory();
  }
  if (построено != 0) state.SkipWithError("a filtered message was built");
}
BENCHMARK(BM_ОтсеянныйВызов_ТегСоСвоимУровнем);

void BM_ОтсеянныйВызов_ОбщийУровень(benchmark::State& state) {
  int построено = 0;
  for (auto _ : state) {
    журналировать("текстура_SDLGL", УровниЖурнала::Отладка, [&] {
      ++построено;
      return std::string("не строится");
    });
    benchmark::ClobberMemory();
  }
  if (построено != 0) state.SkipWithError("a filtered message was built");
}
BENCHMARK(BM_ОтсеянныйВызов_ОбщийУровень);

// Steady state: the mailbox is full most of the time, so this is the rate the logging thread writes at.
void BM_ЗаписьВФайл(benchmark::State& state) {
  int номер = 0;
  for (auto _ : state) {
    журналировать("поле", УровниЖурнала::Информация,
                  [&] {
                    ++номер;
                    return my_utils::сформатировать("шар %d попал в цепочку %d", номер, номер % 7);
                  });
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ЗаписьВФайл)->Threads(1)->Iterations(200000)->UseRealTime();
BENCHMARK(BM_ЗаписьВФайл)->Threads(4)->Iterations(100000)->UseRealTime();

#ifdef OZO_SPDLOG
// The first column as ours: seconds since the logger started, "%10.5f".
class СекундыОтСтарта : public spdlog::custom_flag_formatter {
 public:
  void format(const spdlog::details::log_msg& сообщение, const std::tm&, spdlog::memory_buf_t& куда) override {
    const double секунды = std::chrono::duration<double>(сообщение.time - старт()).count();
    fmt::format_to(std::back_inserter(куда), "{:10.5f}", секунды);
  }
  std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<СекундыОтСтарта>(); }
  static spdlog::log_clock::time_point старт() {
    static const auto т = spdlog::log_clock::now();
    return т;
  }
};

// The asynchronous logger with its defaults (a queue of 8192 lines, one writer thread, senders block when it is
// full) on a file sink, writing lines of the same shape and length as ours.
spdlog::logger& spdlog_журнал() {
  static const std::shared_ptr<spdlog::logger> журнал = [] {
    СекундыОтСтарта::старт();
    const auto файл = файл_замера("bench_journal_spdlog");
    auto ж = spdlog::create_async<spdlog::sinks::basic_file_sink_mt>("поле", файл.string(), true);
    auto формат = std::make_unique<spdlog::pattern_formatter>();
    формат->add_flag<СекундыОтСтарта>('*').set_pattern("%*|%-15n|Информация  | %v");
    ж->set_formatter(std::move(формат));
    std::filesystem::remove(файл);
    return ж;
  }();
  return *журнал;
}

void BM_spdlog_ЗаписьВФайл(benchmark::State& state) {
  spdlog::logger& журнал = spdlog_журнал();
  int номер = 0;
  for (auto _ : state) {
    ++номер;
    журнал.info("шар {} попал в цепочку {}", номер, номер % 7);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_spdlog_ЗаписьВФайл)->Threads(1)->Iterations(200000)->UseRealTime();
BENCHMARK(BM_spdlog_ЗаписьВФайл)->Threads(4)->Iterations(100000)->UseRealTime();
#endif

// The console report, keeping each writing benchmark's median rate (or its only run) for the ratio.
class Отчёт : public benchmark::ConsoleReporter {
 public:
  Отчёт() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool медиана = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!медиана && run.run_type != Run::RT_Iteration) continue;
      const auto скорость = run.counters.find("items_per_second");
      if (скорость == run.counters.end()) continue;
      auto& запись = скорости[{run.run_name.function_name, run.threads}];
      if (медиана || !запись.медиана) запись = {скорость->second.value, медиана};
    }
  }
  struct Скорость {
    double строк_в_секунду = 0.0;
    bool медиана = false;
  };
  std::map<std::pair<std::string, int>, Скорость> скорости;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  запустить_журнал();
#ifdef OZO_SPDLOG
  spdlog_журнал();
#endif
  Отчёт отчёт;
  benchmark::RunSpecifiedBenchmarks(&отчёт);
  for (int потоков : {1, 4}) {
    const auto наш = отчёт.скорости.find({"BM_ЗаписьВФайл", потоков});
    const auto чужой = отчёт.скорости.find({"BM_spdlog_ЗаписьВФайл", потоков});
    if (наш == отчёт.скорости.end() || чужой == отчёт.скорости.end() || чужой->second.строк_в_секунду <= 0.0) continue;
    std::printf("наш / spdlog, потоков %d (%s): %.2f (%.2f M строк/с против %.2f M)\n", потоков,
                наш->second.медиана && чужой->second.медиана ? "медианы" : "одиночные замеры",
                наш->second.строк_в_секунду / чужой->second.строк_в_секунду, наш->second.строк_в_секунду / 1e6,
                чужой->second.строк_в_секунду / 1e6);
  }
  benchmark::Shutdown();
  return 0;
}
