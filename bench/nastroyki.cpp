// Parsing a 1000-line settings text into the game's own settings record.
#include <benchmark/benchmark.h>

#include <string>

#include "my_utils/nastroyki_struct.h"
#include "src/nastroiki.h"

namespace {

using my_utils::СтруктураНастроек;

// A settings file padded to 1000 lines: the real keys over and over, comments, blank and unknown lines.
std::string текст_1000_строк() {
  // Twenty-two lines, so the loop below makes 45 full passes (990 lines) and ten lines of a 46th,
  // ending after "время_паузы".
  const char* строки[] = {
      "# Настройки игры",
      R"(ресурсы = ["ресурсы/модели", "ресурсы/объекты", "ресурсы/картинки", "ресурсы/интерфейс"])",
      "данные = ресурсы/данные/",
      "общий_уровень = Информация",
      "файл_журнала = журнал.log",
      R"(уровни_модулей = ["шарики":"Предупреждение", "поле":"Отладка"])",
      "скорости = [0, -150, 150, -60, -20, 5, 10, 15, 60, 0, 0]",
      "время_жизни_действующего_шарика = 20",
      "",
      "время_паузы = 5.5",
      "время_назад = 5",
      "время_прицела = 2e1",
      "радиус_взрыва_бомбы = 40",
      "радиус_взрыва_авиабомбы = 30",
      "количество_шаров_на_пути = 120",
      "количество_выбегающих_шаров = 15",
      "неизвестный_ключ = что-то",
      "скорость_ядра = 200",
      "высота_унитаза = 14",
      "стоимости_бонусов = [100, 200, 300]",
      "паника = 0",
      R"(цвет_лампы1 = [1, 0.5, 0.25, 1])",
  };
  std::string текст;
  int n = 0;
  // The inner check stops at exactly 1000 lines: when n is 1000 it breaks the pass, and since n is
  // then 1001 the while ends too.
  while (n < 1000)
    for (const char* строка : строки) {
      if (n++ == 1000) break;
      текст += строка;
      // Lines end in "\r\n" while the parse splits on '\n', so each line it meets carries a
      // trailing carriage return.
      текст += "\r\n";
    }
  return текст;
}

void разобрать_1000_строк(benchmark::State& состояние) {
  const std::string текст = текст_1000_строк();
  // Built once, outside the timed loop, so every iteration parses into the same record.
  СтруктураНастроек настройки = nastroiki::новая_запись();
  for (auto _ : состояние) {
    benchmark::DoNotOptimize(настройки.разобрать(текст, '\n'));
    benchmark::ClobberMemory();
  }
  // Checked after all iterations, so a conversion failure fails the run.
  if (!настройки.незагруженные.empty()) состояние.SkipWithError("a key failed to convert");
  // The byte rate counts the whole text, carriage returns included.
  состояние.SetBytesProcessed(static_cast<std::int64_t>(состояние.iterations() * текст.size()));
}
BENCHMARK(разобрать_1000_строк);

}  // namespace
