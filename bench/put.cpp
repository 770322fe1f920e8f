// The projection search of a path (run once per fired ball that touches a chain) and reading the largest level
// file of the run directory, beside a plain read of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "my_utils/fajl.h"
#include "my_utils/tekst.h"
#include "src/nastroiki.h"
#include "src/pole.h"
#include "src/put.h"

namespace {

const std::string КАТАЛОГ_УРОВНЕЙ = КАТАЛОГ_ЗАПУСКА "/ресурсы/данные/";

// The level whose file is the largest.
std::int32_t наибольший_уровень() {
  std::int32_t номер = 1;
  std::uintmax_t размер = 0;
  for (std::int32_t н = 1; н <= 12; ++н) {
    const auto путь = my_utils::путь_из_utf8(КАТАЛОГ_УРОВНЕЙ + my_utils::сформатировать("поле%02d.txt", н));
    if (std::filesystem::file_size(путь) > размер) размер = std::filesystem::file_size(путь), номер = н;
  }
  return номер;
}

pole::ДанныеПоля прочитать_наибольший() {
  nastroiki::сбросить();
  nastroiki::настройки.строки.at("данные") = КАТАЛОГ_УРОВНЕЙ;
  return pole::прочитать_поле(наибольший_уровень());
}

// The longest path of the largest level, and a point beside the middle of every segment but the first and last.
struct Образец {
  Образец() {
    const pole::ДанныеПоля поле = прочитать_наибольший();
    for (std::size_t i = 0; i < поле.вершины.size(); ++i)
      if (поле.вершины[i].size() > вершины.size()) вершины = поле.вершины[i], разрывы = поле.разрывы[i];
  }
  std::vector<ozo::Вектор3> вершины;
  std::vector<put::Разрыв> разрывы;
};

void Проекция(benchmark::State& state) {
  const Образец образец;
  const put::Путь путь(образец.вершины, образец.разрывы);
  const std::uint32_t n = путь.получить_количество_сегментов();
  if (n < 3) throw std::runtime_error("path too short");
  // The guess is `сдвиг` segments behind the answer: 0 finds it at once, 3 in the last pass.
  const auto сдвиг = static_cast<std::uint32_t>(state.range(0));
  std::vector<std::pair<std::uint32_t, ozo::Вектор3>> запросы;
  for (std::uint32_t s = 1 + сдвиг; s + 1 < n; ++s)
    запросы.emplace_back(s - сдвиг, путь.точка(s, путь.длина_сегмента(s) / 2) + ozo::Вектор3{0.5f, 0, 0.5f});
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [сегмент, точка] = запросы[i];
    benchmark::DoNotOptimize(путь.проекция(0, сегмент, точка));
    if (++i == запросы.size()) i = 0;
  }
}
BENCHMARK(Проекция)->Arg(0)->Arg(1)->Arg(3);

void ЧтениеНаибольшегоУровня(benchmark::State& state) {
  nastroiki::сбросить();
  nastroiki::настройки.строки.at("данные") = КАТАЛОГ_УРОВНЕЙ;
  const std::int32_t номер = наибольший_уровень();
  for (auto _ : state) benchmark::DoNotOptimize(pole::прочитать_поле(номер));
}
BENCHMARK(ЧтениеНаибольшегоУровня);

// The floor: the same file's bytes, read the plainest way the library offers.
void ЧтениеБайтовТогоЖеФайла(benchmark::State& state) {
  const std::string имя = КАТАЛОГ_УРОВНЕЙ + my_utils::сформатировать("поле%02d.txt", наибольший_уровень());
  std::string байты;
  for (auto _ : state) {
    my_utils::прочитать_байты(имя, байты);
    benchmark::DoNotOptimize(байты.data());
  }
}
BENCHMARK(ЧтениеБайтовТогоЖеФайла);

}  // namespace
