// The log: lines per second from one and from four threads into a real file, and the cost of a call whose level
// does not pass (the message is never built).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"

namespace {

using my_utils::journal::УровниЖурнала;
using my_utils::journal::журналировать;

// Started once, from the first benchmark, which runs on the main thread: the main thread owns the log.
void запустить_журнал_один_раз() {
  static std::once_flag запущен;
  std::call_once(запущен, [] {
    const auto файл =
        std::filesystem::temp_directory_path() / ("bench_journal_" + std::to_string(::getpid()) + ".log");
    my_utils::journal::запустить_журнал(
        файл.string(), "Информация",
        {{"шарики", "Отладка"}, {"меш", "Ошибка"}, {"поле", "Информация"}, {"ресурсы", "Предупреждение"},
         {"окно_SDL2", "Информация"}, {"самолёт", "Ошибка"}, {"игр.статистика", "Информация"}});
    // The logging thread keeps the file open: it is written as usual and leaves nothing behind at exit.
    std::filesystem::remove(файл);
  });
}

void BM_ОтсеянныйВызов_ТегСоСвоимУровнем(benchmark::State& state) {
  запустить_журнал_один_раз();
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
  запустить_журнал_один_раз();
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
  запустить_журнал_один_раз();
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

}  // namespace
