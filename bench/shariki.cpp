// The chains' frame step: three chains of 200 balls (600 balls) on paths of 100 segments, as a level with three
// paths at its fullest. The counter "на_шар" is the time per ball per frame.
//   build/bench/bench_shariki --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
// ШагБезСобытий: steady drive, one group per chain, no event. ШагССовпадением: every frame a ball is fired into the
// middle of each chain next to two balls of its colour, so each step finds the overlap ends, scores the run of
// three and removes it (the chains are rebuilt outside the timing after each frame). ПростойПроход: each ball
// walked along its path and rolled, with none of the chain's work, as the yardstick; ПроходБезКачения the same
// walk with the visible ball moved but not turned, which shows what the rolling costs.
// No log runs and "паника" is set: formatting log lines and making score numbers are not the chain's cost here.
#include "src/shariki.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "src/igra.h"
#include "src/nastroiki.h"
#include "src/put.h"
#include "src/sharik.h"

namespace {

constexpr int ЦЕПЕЙ = 3;
constexpr int ШАРОВ = 200;
constexpr int СЕГМЕНТОВ = 100;
constexpr float КАДР = 1.0f / 60.0f;
// Balls of a group touch at this spacing.
constexpr float ШАГ_ШАРОВ = 9.334f;

// A zigzag of 100 segments of 40 to 60 units, so that walks cross vertices now and then.
std::shared_ptr<put::Путь> путь_зигзагом(int номер) {
  std::vector<ozo::Вектор3> вершины;
  float x = 0.0f;
  for (int i = 0; i <= СЕГМЕНТОВ; ++i) {
    вершины.push_back({x, 0.0f, static_cast<float>((i % 2) * 20 + номер * 100)});
    x += 40.0f + static_cast<float>((i * 7) % 21);
  }
  return std::make_shared<put::Путь>(вершины, std::vector<put::Разрыв>{});
}

struct Сцена {
  std::vector<std::unique_ptr<shariki::ЖивыеШары>> цепи;

  Сцена() {
    igra::сбросить_игру();
    sharik::построить_материалы();
    nastroiki::настройки.целые.at("количество_шаров_на_пути") = 0;
    nastroiki::настройки.целые.at("паника") = 1;
    nastroiki::взять_значения_кадра();
    for (int ц = 0; ц < ЦЕПЕЙ; ++ц) цепи.push_back(std::make_unique<shariki::ЖивыеШары>(путь_зигзагом(ц)));
    for (auto& ц : цепи) собрать(*ц);
  }
  ~Сцена() {
    цепи.clear();
    igra::сбросить_игру();
  }

  // 200 touching balls in one driving group, the head 2000 units along; colours in pairs 0 0 1 1 2 2 … so that a
  // ball of a pair's colour fired between them makes a run of three.
  static void собрать(shariki::ЖивыеШары& ц) {
    const put::Путь& путь = *ц.путь;
    while (ц.шары.size() < ШАРОВ) {
      std::shared_ptr<sharik::ШарНаПути> шар;
      if (!shariki::мёртвые_шары_на_пути.empty()) {
        шар = std::move(shariki::мёртвые_шары_на_пути.front());
        shariki::мёртвые_шары_на_пути.pop_front();
      } else {
        шар = std::make_shared<sharik::ШарНаПути>(путь);
      }
      ц.шары.push_back(std::move(шар));
    }
    ц.шары.resize(ШАРОВ);
    for (int k = 0; k < ШАРОВ; ++k) {
      auto& шар = *ц.шары[static_cast<std::size_t>(k)];
      поставить(путь, шар, 2000.0f - ШАГ_ШАРОВ * static_cast<float>(k));
      шар.шарик->оживить((k / 2) % 6);
      шар.уровень_объединения = 0;
    }
    ц.группы.assign(1, shariki::ГруппаШаров(0, ШАРОВ - 1, shariki::ГРУППА_ДВИЖЕНИЕ));
    ц.отмеченные.clear();
  }

  static void поставить(const put::Путь& путь, sharik::ШарНаПути& шар, float x) {
    std::uint32_t сег = 0;
    while (сег + 1 < путь.получить_количество_сегментов() && x > путь.длина_сегмента(сег))
      x -= путь.длина_сегмента(сег++);
    шар.сегмент = сег;
    шар.смещение = x;
    шар.сдвиг = 0.0f;
    шар.шарик->установить_позицию(путь.точка(сег, x));
  }
};

void на_шар(benchmark::State& состояние) {
  состояние.counters["на_шар"] =
      benchmark::Counter(ЦЕПЕЙ * ШАРОВ, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// At 5 units a second the chains stay far from the path's end for 10,000 frames; then they start over, untimed.
void начать_заново_через_10000(benchmark::State& состояние, Сцена& сцена, int& кадров) {
  if (++кадров == 10000) {
    состояние.PauseTiming();
    for (auto& ц : сцена.цепи) Сцена::собрать(*ц);
    кадров = 0;
    состояние.ResumeTiming();
  }
}

void ШагБезСобытий(benchmark::State& состояние) {
  Сцена сцена;
  int кадров = 0;
  for (auto _ : состояние) {
    for (auto& ц : сцена.цепи) benchmark::DoNotOptimize(ц->шаг(КАДР));
    начать_заново_через_10000(состояние, сцена, кадров);
  }
  на_шар(состояние);
}
BENCHMARK(ШагБезСобытий);

void ШагССовпадением(benchmark::State& состояние) {
  Сцена сцена;
  std::vector<std::shared_ptr<sharik::ШарНаПути>> запас;
  auto пополнить = [&] {
    while (запас.size() < ЦЕПЕЙ) {
      if (!shariki::мёртвые_шары_на_пути.empty()) {
        запас.push_back(std::move(shariki::мёртвые_шары_на_пути.front()));
        shariki::мёртвые_шары_на_пути.pop_front();
      } else {
        запас.push_back(std::make_shared<sharik::ШарНаПути>(*сцена.цепи[0]->путь));
      }
    }
  };
  пополнить();
  for (auto _ : состояние) {
    for (auto& ц : сцена.цепи) {
      // Balls 100 and 101 are a pair of one colour: the fired ball lands between them.
      auto шар = std::move(запас.back());
      запас.pop_back();
      Сцена::поставить(*ц->путь, *шар, 2000.0f - ШАГ_ШАРОВ * 100.5f);
      шар->шарик->оживить((100 / 2) % 6);
      ц->вставить_шар(std::move(шар));
      benchmark::DoNotOptimize(ц->шаг(КАДР));
    }
    состояние.PauseTiming();
    for (auto& ц : сцена.цепи) Сцена::собрать(*ц);
    пополнить();
    состояние.ResumeTiming();
  }
  на_шар(состояние);
}
BENCHMARK(ШагССовпадением);

void Проход(benchmark::State& состояние, bool катить) {
  Сцена сцена;
  int кадров = 0;
  for (auto _ : состояние) {
    for (auto& ц : сцена.цепи) {
      for (auto& шар : ц->шары) {
        const auto р = ц->сдвинуть_по_пути(*шар, 5.0f * КАДР);
        шар->сегмент = р.сегмент;
        шар->смещение = р.смещение;
        шар->шарик->сдвинуть(р.изменение, катить);
      }
    }
    начать_заново_через_10000(состояние, сцена, кадров);
  }
  на_шар(состояние);
}
void ПростойПроход(benchmark::State& состояние) { Проход(состояние, true); }
BENCHMARK(ПростойПроход);
void ПроходБезКачения(benchmark::State& состояние) { Проход(состояние, false); }
BENCHMARK(ПроходБезКачения);

}  // namespace
