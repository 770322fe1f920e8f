// Bone states of a skeleton per frame: one animation, and a blend of two. Every bone is animated in all ten
// components, so the times grow with the bone count and show the cost per frame of an animated mesh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "ozo/skelet.h"
#include "tools/zapis/zapis_skeleta.h"

namespace {

using ozo::zapis::ОписаниеАнимации;
using ozo::zapis::ОписаниеСкелета;

constexpr std::uint16_t ВСЕ_ТИПЫ[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512};

ОписаниеАнимации анимация(const std::string& имя, int костей, int кадров, float сдвиг_фазы) {
  ОписаниеАнимации а{имя, 1, static_cast<std::int16_t>(кадров), {}, {}};
  for (int к = 0; к < костей; ++к) {
    for (std::uint16_t тип : ВСЕ_ТИПЫ) а.каналы.push_back({static_cast<std::uint16_t>(к), тип});
  }
  for (int кадр = 0; кадр < кадров; ++кадр) {
    std::vector<float> строка;
    for (int к = 0; к < костей; ++к) {
      const float ф = 0.1f * static_cast<float>(кадр + к) + сдвиг_фазы;
      const float с = std::cos(ф / 2), н = std::sin(ф / 2);
      for (float значение : {ф, -ф, 0.5f * ф, с, н, 0.0f, 0.0f, 1 + 0.01f * ф, 1.0f, 1 - 0.01f * ф}) {
        строка.push_back(значение);
      }
    }
    а.строки.push_back(std::move(строка));
  }
  return а;
}

ozo::Скелет скелет(int костей) {
  ОписаниеСкелета описание;
  for (int к = 0; к < костей; ++к) {
    описание.кости.push_back({"кость_" + std::to_string(к), static_cast<std::int16_t>(к - 1),
                              {static_cast<float>(к), 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
  }
  описание.анимации = {анимация("Action", костей, 60, 0.0f), анимация("Бег", костей, 40, 1.0f)};
  return ozo::Скелет::из_байтов(ozo::zapis::байты_скелета(описание));
}

// A time that moves between frames, as in play.
float следующее_время(float& время) {
  время += 0.37f;
  if (время > 60.0f) время -= 59.0f;
  return время;
}

void СостояниеКостей(benchmark::State& состояние) {
  const ozo::Скелет с = скелет(static_cast<int>(состояние.range(0)));
  float время = 1.0f;
  for (auto _ : состояние) {
    benchmark::DoNotOptimize(с.состояние_костей("Action", следующее_время(время)));
  }
  состояние.SetItemsProcessed(состояние.iterations() * состояние.range(0));
}
BENCHMARK(СостояниеКостей)->Arg(8)->Arg(32)->Arg(128);

void СмешатьАнимации(benchmark::State& состояние) {
  const ozo::Скелет с = скелет(static_cast<int>(состояние.range(0)));
  float время = 1.0f;
  for (auto _ : состояние) {
    const float t = следующее_время(время);
    benchmark::DoNotOptimize(с.смешать_анимации("Action", t, "Бег", t * 0.5f, 0.3f));
  }
  состояние.SetItemsProcessed(состояние.iterations() * состояние.range(0));
}
BENCHMARK(СмешатьАнимации)->Arg(8)->Arg(32)->Arg(128);

}  // namespace
