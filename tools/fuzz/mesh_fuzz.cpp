// libFuzzer target: any bytes as a ".me" file. A file the opener accepts must give a mesh whose every drawing
// pointer and index stays inside its own storage, through copies, a switch to separate arrays, new texture
// coordinates and (version 2) a deformation by a skeleton named after its groups.
// Build and run: bash tools/fuzz.sh mesh SECONDS
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "ozo/mesh.h"
#include "ozo/skelet.h"
#include "tools/zapis/zapis_mesha.h"
#include "tools/zapis/zapis_skeleta.h"

namespace {

volatile float сток;

// Reads everything glDrawElements would read for this mesh.
void как_при_отрисовке(const ozo::Меш& меш) {
  const std::uint16_t* индексы = меш.индексы();
  float сумма = 0.0f;
  for (std::size_t i = 0; i < 3u * меш.количество_граней(); ++i) {
    const std::size_t в = индексы[i];
    if (меш.указатель_чередующегося() != nullptr) {
      for (std::size_t k = 0; k < 8; ++k) сумма += меш.указатель_чередующегося()[8 * в + k];
    } else {
      сумма += меш.позиции()[3 * в] + меш.позиции()[3 * в + 2];
      сумма += меш.нормали()[3 * в] + меш.нормали()[3 * в + 2];
      сумма += меш.текстурные_координаты()[2 * в] + меш.текстурные_координаты()[2 * в + 1];
    }
  }
  сток = сумма;
}

// A skeleton with one bone per group name (at most eight), each at its own pivot, and one animation that moves,
// turns and scales them.
std::shared_ptr<const ozo::Скелет> скелет_для(const std::vector<std::string>& группы) {
  ozo::zapis::ОписаниеСкелета описание;
  ozo::zapis::ОписаниеАнимации анимация{"Action", 0, 1, {}, {{}, {}}};
  for (std::size_t i = 0; i < группы.size() && i < 8; ++i) {
    ozo::zapis::ОписаниеКости кость;
    кость.имя = группы[i];
    кость.позиция = {float(i), 1.0f, -float(i)};
    описание.кости.push_back(кость);
    for (std::uint16_t тип : {1, 8, 64, 128, 512}) {
      анимация.каналы.push_back({static_cast<std::uint16_t>(i), тип});
      анимация.строки[0].push_back(тип == 8 ? 1.0f : 0.0f);
      анимация.строки[1].push_back(тип == 8 ? 0.6f : 0.8f);
    }
  }
  описание.анимации.push_back(анимация);
  return std::make_shared<const ozo::Скелет>(ozo::Скелет::из_байтов(ozo::zapis::байты_скелета(описание)));
}

void проверить(ozo::Меш& меш) {
  как_при_отрисовке(меш);
  if (меш.количество_вершин() <= 16) сток = static_cast<float>(меш.toString().size());

  if (auto* со_скелетом = dynamic_cast<ozo::МешСоСкелетом*>(&меш)) {
    со_скелетом->установить_скелет(скелет_для(со_скелетом->имена_групп()));
    со_скелетом->смешать_анимации("Action", 0.25f, "нет_такой", 0.0f, 0.5f);
    как_при_отрисовке(*со_скелетом);
    ozo::МешСоСкелетом копия(*со_скелетом);
    копия.анимировать("Action", 0.75f);
    как_при_отрисовке(копия);
    копия.установить_текстурные_координаты(std::vector<float>(2u * копия.количество_вершин(), 0.5f));
    как_при_отрисовке(копия);
  } else {
    ozo::Меш копия(меш);
    как_при_отрисовке(копия);
    копия.установить_текстурные_координаты(std::vector<float>(2u * копия.количество_вершин(), 0.5f));
    как_при_отрисовке(копия);
    меш.перейти_на_раздельные_массивы();
    как_при_отрисовке(меш);
  }
}

// One scratch file per process, in memory where the system has such a folder; removed at exit.
struct ВременныйФайл {
  std::string путь;
  ~ВременныйФайл() {
    std::error_code ошибка;
    std::filesystem::remove(путь, ошибка);
  }
};

const std::string& путь_файла() {
  static const ВременныйФайл файл{[] {
    const std::filesystem::path папка = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    return (папка / ("ozo_mesh_fuzz_" + std::to_string(::getpid()) + ".me")).string();
  }()};
  return файл.путь;
}

void записать_затравку(const std::filesystem::path& папка, const char* имя, const std::vector<std::uint8_t>& байты) {
  ozo::zapis::записать_байты(папка / имя, байты);
}

}  // namespace

// An empty corpus folder gets a few valid files to start from.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    const char* аргумент = (*argv)[i];
    if (аргумент[0] == '-' || !std::filesystem::is_directory(аргумент) || !std::filesystem::is_empty(аргумент)) {
      continue;
    }
    ozo::zapis::ОписаниеМеша квадрат;
    квадрат.позиции = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    квадрат.текстурные_координаты = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    квадрат.нормали = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    квадрат.треугольники = {{0, 1, 2}, {0, 2, 3}};
    записать_затравку(аргумент, "1.me", ozo::zapis::байты_меша(квадрат));
    ozo::zapis::ОписаниеМешаСоСкелетом скелетный;
    static_cast<ozo::zapis::ОписаниеМеша&>(скелетный) = квадрат;
    скелетный.имена_групп = {"кость", "Bone.001", ""};
    скелетный.веса = {{0, 0, 1.0f}, {1, 1, 0.5f}, {0, 1, 0.5f}, {2, 3, 2.0f}, {1, 2, 1.0f}, {0, 0, 0.25f}};
    записать_затравку(аргумент, "2.me", ozo::zapis::байты_меша_со_скелетом(скелетный));
    записать_затравку(аргумент, "пустой.me", ozo::zapis::байты_меша({}));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* данные, std::size_t размер) {
  const std::string& путь = путь_файла();
  ozo::zapis::записать_байты(путь, std::vector<std::uint8_t>(данные, данные + размер));
  std::unique_ptr<ozo::Меш> меш;
  try {
    меш = ozo::mesh::открыть_меш(путь);
  } catch (const ozo::МешИсключение&) {
    return 0;
  }
  проверить(*меш);
  return 0;
}
