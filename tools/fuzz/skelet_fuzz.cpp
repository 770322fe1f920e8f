// Fuzz target: any bytes given to the skeleton reader either fail with СкелетИсключение or give a skeleton whose
// every animation evaluates and blends without touching memory it does not own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "ozo/skelet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* данные, std::size_t размер) {
  // The first four bytes, when present, pick the evaluation time; the rest is the file.
  float время = 0.5f;
  if (размер >= 4) {
    std::memcpy(&время, данные, 4);
    данные += 4;
    размер -= 4;
  }
  try {
    const ozo::Скелет скелет = ozo::Скелет::из_байтов(std::span<const std::uint8_t>(данные, размер));
    const auto имена = скелет.получить_имена_анимаций();
    for (const std::string& имя : имена) {
      const ozo::Анимация& анимация = скелет.анимации.at(имя);
      for (const float t : {время, static_cast<float>(анимация.первый_кадр) - 1.0f,
                            static_cast<float>(анимация.последний_кадр) + 1.0f,
                            std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        скелет.состояние_костей(имя, t);
      }
      скелет.смешать_анимации(имя, время, имена.front(), время + 0.25f, 0.5f);
    }
    скелет.состояние_костей("", время);
    // The text form lists every row, up to 65535 empty ones for a channel-less animation; a few thousand are
    // enough to exercise it and keep the run fast.
    std::size_t строк = 0;
    for (const auto& [имя, анимация] : скелет.анимации) строк += анимация.число_строк;
    if (строк <= 4096) (void)скелет.toString();
  } catch (const ozo::СкелетИсключение&) {
  }
  return 0;
}
