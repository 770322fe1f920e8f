// Writes the game's whole run directory: both settings files, the level files and the aeroplane's trajectory, and
// the resource folders with every mesh, skeleton, object and panel descriptor, picture and the font.
//
//   generator RUN_DIRECTORY FONT_DIRECTORY
//
// The folder "ресурсы" of the run directory is removed and written anew; the log the game leaves there stays.
// The output is the same byte for byte on every run: no clocks, fixed seeds, sorted writing order.
#define SDL_MAIN_HANDLED
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "my_utils/tekst.h"
#include "tools/generator/kartinki.h"
#include "tools/generator/modeli.h"
#include "tools/generator/opisaniya.h"
#include "tools/generator/urovni.h"
#include "tools/generator/zemlya.h"
#include "tools/zapis/zapis_skeleta.h"

namespace fs = std::filesystem;
using namespace dannye;

namespace {

// Opens in binary so the text is written byte for byte with no newline translation, and truncates
// any older file. A failed open or write only shows up as a bad stream state, so the check after
// the flush turns it into an exception that main reports with exit code 1.
void записать_текст(const fs::path& путь, const std::string& текст) {
  std::ofstream ф(путь, std::ios::binary | std::ios::trunc);
  ф << текст;
  if (!ф.flush()) throw std::runtime_error("не удалось записать " + путь.string());
}

// The six folders under "ресурсы". main creates all of them before any writer runs, so writers
// never create folders themselves.
struct Каталоги {
  fs::path модели, объекты, картинки, интерфейс, шрифты, данные;
};

// Each listed model gets a mesh file "имя.me" in the models folder and an object descriptor
// "имя.ob" in the objects folder under the same name. The descriptor carries the model's material
// kind. The builder is a std::function so that plain building functions fit in the table.
void записать_модели(const Каталоги& к) {
  struct Модель {
    const char* имя;
    std::function<Сетка()> построить;
    ВидМатериала материал;
  };
  const std::vector<Модель> модели{
      {"основание", основание, ВидМатериала::Палитра},
      {"лафет", лафет, ВидМатериала::Палитра},
      {"дуло", дуло, ВидМатериала::Металл},
      {"индикатор", индикатор, ВидМатериала::Индикатор},
      {"ось", ось, ВидМатериала::Металл},
      {"колесо", колесо, ВидМатериала::Палитра},
      {"луч", луч, ВидМатериала::Луч},
      {"пауза", значок_пауза, ВидМатериала::Палитра},
      {"назад", значок_назад, ВидМатериала::Палитра},
      {"прицел", значок_прицел, ВидМатериала::Палитра},
      {"бомба", значок_бомба, ВидМатериала::Палитра},
      {"микросамолётик", значок_микросамолётик, ВидМатериала::Палитра},
      {"горшок", горшок, ВидМатериала::Фаянс},
      {"писсуар", писсуар, ВидМатериала::Фаянс},
      {"унитаз", унитаз, ВидМатериала::Фаянс},
      {"бонус_основа", бонус_основа, ВидМатериала::Люк},
      {"самолёт", самолёт, ВидМатериала::Палитра},
      {"винт", винт, ВидМатериала::Палитра},
      {"авиабомба", авиабомба, ВидМатериала::Палитра},
  };
  for (const Модель& м : модели) {
    // The builder runs once per model, and the built mesh is written at once; the descriptor is
    // made from the name and the material kind only.
    ozo::zapis::записать_меш(к.модели / (std::string(м.имя) + ".me"), м.построить().описание());
    записать_текст(к.объекты / (std::string(м.имя) + ".ob"), описание_объекта(м.имя, м.материал));
  }
  // Fetched by the game as meshes, without descriptors.
  ozo::zapis::записать_меш(к.модели / "шарик.me", шарик().описание());
  // n runs from 0 to 9 inclusive, which gives ten digit meshes named цифра_0.me through
  // цифра_9.me.
  for (int n = 0; n <= 9; ++n)
    ozo::zapis::записать_меш(к.модели / my_utils::сформатировать("цифра_%d.me", n), цифра(n).описание());
  // The explosion is a mesh with skeleton groups plus a separate skeleton file, both written to
  // the models folder.
  ozo::zapis::записать_меш_со_скелетом(к.модели / "взрыв.me", взрыв_меш());
  ozo::zapis::записать_скелет((к.модели / "взрыв.sk").string(), взрыв_скелет());
}

// Level i (counted from 0) is numbered n = i + 1. For i = 0 this writes поле01.txt, a mesh and
// descriptor named Поле001, and a descriptor that points at the texture поле001_земля.
// записать_текстуры_земли names its PNG with the same three-digit number, so the two formats must
// stay in step.
void записать_уровни(const Каталоги& к) {
  const auto& все = уровни();
  for (std::size_t i = 0; i < все.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    записать_текст(к.данные / my_utils::сформатировать("поле%02d.txt", n), текст_уровня(все[i]));
    const std::string объект = my_utils::сформатировать("Поле%03d", n);
    const std::string текстура = my_utils::сформатировать("поле%03d_земля", n);
    ozo::zapis::записать_меш(к.модели / (объект + ".me"), земля(все[i]).описание());
    записать_текст(к.объекты / (объект + ".ob"), описание_объекта(объект, ВидМатериала::Земля, текстура));
  }
  записать_текст(к.данные / "путь_самолёта.csv", текст_траектории());
}

// The ground pictures are the slow part: one thread per level. Each writes its own file, so the result does not
// depend on the order they finish in.
void записать_текстуры_земли(const Каталоги& к) {
  // One canvas per level, painted with seed 1000 + i, so each level's ground is the same on every
  // run.
  const auto& все = уровни();
  std::vector<std::exception_ptr> ошибки(все.size());
  std::vector<std::thread> потоки;
  // Painting runs in parallel; the PNG writer is used by one thread at a time.
  std::mutex запись;
  // hardware_concurrency may report 0, and max(1u, …) keeps the batch step nonzero so the outer
  // loop always advances. With 10 levels and 4 threads, the batches are levels 0–3, 4–7 and 8–9.
  const unsigned одновременно = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  for (std::size_t начало = 0; начало < все.size(); начало += одновременно) {
    for (std::size_t i = начало; i < std::min(все.size(), начало + одновременно); ++i)
      потоки.emplace_back([&, i] {
        // An exception that escaped a thread function would call std::terminate. Each one is
        // therefore stored in its level's slot and rethrown after all batches, the lowest level
        // first.
        try {
          const Холст х = текстура_земли(все[i], 1000u + static_cast<std::uint32_t>(i));
          const std::lock_guard замок(запись);
          х.сохранить_png(к.картинки / my_utils::сформатировать("поле%03zu_земля.png", i + 1), false);
        } catch (...) {
          ошибки[i] = std::current_exception();
        }
      });
    // Each batch is joined before the next starts, and the vector is cleared so the next batch
    // does not join finished threads again.
    for (std::thread& п : потоки) п.join();
    потоки.clear();
  }
  for (const auto& о : ошибки)
    if (о) std::rethrow_exception(о);
}

void записать_картинки(const Каталоги& к, Шрифты& ш) {
  // For each of six balls, the texture at full opacity is saved without alpha and the
  // half-transparent one with alpha. Index i names file i + 1.
  for (int i = 0; i < 6; ++i) {
    текстура_шарика(i, 1.0).сохранить_png(к.картинки / my_utils::сформатировать("текстура_шарик%d.png", i + 1), false);
    текстура_шарика(i, 0.5).сохранить_png(
        к.картинки / my_utils::сформатировать("текстура_прозрачный_шарик%d.png", i + 1), true);
  }
  кнопки_заставки(ш).сохранить_png(к.картинки / "начальная_заставка_кнопки.png", true);
  кнопки_уровней(ш, 1).сохранить_png(к.картинки / "выбор_уровней_кнопки1.png", true);
  кнопки_уровней(ш, 2).сохранить_png(к.картинки / "выбор_уровней_кнопки2.png", true);
  фон_заставки(ш).сохранить_png(к.картинки / "начальная_заставка_фон.png", false);
  фон_выбора(ш).сохранить_png(к.картинки / "выбор_уровней_фон.png", false);
  фон_конца_игры(ш).сохранить_png(к.картинки / "конец_игры_фон.png", true);
  надпись_победы(ш).сохранить_png(к.картинки / "победа_надпись.png", true);
  фон_победы().сохранить_png(к.картинки / "победа_фон.png", true);
  пауза(ш).сохранить_png(к.картинки / "статистика_пауза.png", true);
  палитра().сохранить_png(к.картинки / "палитра.png", false);
  текстура_люка(ш).сохранить_png(к.картинки / "люк.png", false);
}

void записать_шрифт(const Каталоги& к, const fs::path& шрифты) {
  fs::copy_file(шрифты / "LiberationSerif-Italic.ttf", к.шрифты / "LiberationSerif-Italic.ttf",
                fs::copy_options::overwrite_existing);
  // The font's licence travels with it; the game lists no ".txt" files as resources.
  const fs::path лицензия = "/usr/share/doc/fonts-liberation/copyright";
  // The licence is copied only where that path exists; without it the font is still copied.
  if (fs::exists(лицензия))
    fs::copy_file(лицензия, к.шрифты / "LiberationFonts-copyright.txt", fs::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count exits with 2, separate from the 1 used for failures during generation.
  if (argc != 3) {
    std::cerr << "usage: generator RUN_DIRECTORY FONT_DIRECTORY\n";
    return 2;
  }
  try {
    const fs::path корень = argv[1], шрифты = argv[2];
    const fs::path ресурсы = корень / "ресурсы";
    // Only the resources folder is wiped. The two settings files in the root are overwritten in
    // place, and other files there stay.
    fs::remove_all(ресурсы);
    const Каталоги к{ресурсы / "модели", ресурсы / "объекты", ресурсы / "картинки",
                     ресурсы / "интерфейс", ресурсы / "шрифты", ресурсы / "данные"};
    for (const fs::path& п : {к.модели, к.объекты, к.картинки, к.интерфейс, к.шрифты, к.данные})
      fs::create_directories(п);

    записать_текст(корень / "настройки.cfg", настройки_игры());
    записать_текст(корень / "настройки_ozo.cfg", настройки_движка());
    записать_уровни(к);
    записать_модели(к);
    for (const auto& [имя, текст] : описания_панелей()) записать_текст(к.интерфейс / (имя + ".ip"), текст);
    записать_шрифт(к, шрифты);

    // SDL_image must be initialised before any PNG is saved, and SDL_ttf before a Шрифты exists.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) throw std::runtime_error(std::string("IMG_Init: ") + IMG_GetError());
    if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
    {
      Шрифты ш(шрифты);
      записать_картинки(к, ш);
    }
    TTF_Quit();
    записать_текстуры_земли(к);
    IMG_Quit();
  } catch (const std::exception& e) {
    std::cerr << "generator: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
