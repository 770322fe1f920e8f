// Engine start-up in its fixed order, and the orderly end that releases GL owners before the context.
#include "ozo/nastroyki_ozo.h"

#include <malloc.h>

#include <cinttypes>
#include <exception>
#include <limits>
#include <stdexcept>
#include <utility>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"

namespace ozo::nastroyki_ozo {

thread_local my_utils::СтруктураНастроек настройки;
thread_local bool движок_запущен = false;
thread_local std::unique_ptr<OZOМенеджер> менеджер;

namespace {

// The GL driver frees and allocates its per-draw buffers again every frame. With glibc's defaults the freed memory
// goes back to the system and is faulted in again on the next frame (about 1,400 page faults a frame at 100 balls,
// nearly half the frame's cost), so the process keeps it: no trimming of the heap, and blocks below 32 MiB (the
// largest threshold glibc would reach by itself) come from the heap rather than from mmap.
void удерживать_освобождённую_память() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
}

using my_utils::journal::УровниЖурнала;
namespace okno = zavisimost::okno_SDL2;

constexpr const char* РАЗМЕРЫ = "размеры_окна";

template <class Поле>
Поле в_поле(std::int64_t значение, const char* ключ) {
  if (значение < static_cast<std::int64_t>(std::numeric_limits<Поле>::min()) ||
      значение > static_cast<std::int64_t>(std::numeric_limits<Поле>::max())) {
    throw std::out_of_range(my_utils::сформатировать("Значение %" PRId64 " настройки \"%s\" не помещается в поле окна",
                                                     значение, ключ));
  }
  return static_cast<Поле>(значение);
}

// ["ключ1", "ключ2"]
std::string список_в_строку(const std::vector<std::string>& список) {
  std::string текст = "[";
  for (std::size_t i = 0; i < список.size(); ++i) {
    if (i > 0) текст += ", ";
    текст += '"';
    for (const char c : список[i]) {
      if (c == '"' || c == '\\') текст += '\\';
      текст += c;
    }
    текст += '"';
  }
  return текст + "]";
}

// The registered releases, in order of registration.
thread_local std::vector<std::pair<std::uint64_t, ФункцияОсвобождения>> освобождения;
thread_local std::uint64_t последний_номер_освобождения = 0;

void выполнить_освобождения() {
  // One at a time from the back: a release may register another, which then runs next.
  while (!освобождения.empty()) {
    ФункцияОсвобождения освободить = std::move(освобождения.back().second);
    освобождения.pop_back();
    try {
      if (освободить) освободить();
    } catch (const std::exception& ошибка) {
      my_utils::journal::журналировать("ozo", УровниЖурнала::Ошибка, [&] {
        return my_utils::сформатировать("Освобождение при остановке движка не удалось: %s", ошибка.what());
      });
    } catch (...) {
      my_utils::journal::журналировать("ozo", УровниЖурнала::Ошибка,
                                       [] { return std::string("Освобождение при остановке движка не удалось"); });
    }
  }
}

// Ends the engine when the thread that started it ends without остановить_движок. Made after the manager and the
// window owner were first touched, so it is destroyed before them and still finds them alive.
struct Завершение {
  Завершение() noexcept {}  // user-provided: dynamic initialisation, run where it is declared
  ~Завершение() { остановить_движок(); }
};

}  // namespace

my_utils::СтруктураНастроек новые_настройки() {
  return my_utils::СтруктураНастроек{
      {РАЗМЕРЫ, my_utils::СписокЦелых{okno::ШИРИНА_ПО_УМОЛЧАНИЮ, okno::ВЫСОТА_ПО_УМОЛЧАНИЮ}},
      {"общий_уровень", std::string("Информация")},
      {"имя_окна", std::string("Тест OZO")},
      {"полный_экран", std::int64_t{0}},
      {"синхронизация_экрана", std::int64_t{1}},
      {"режим_desktop", std::int64_t{1}},
  };
}

void проверить_размеры_окна(my_utils::СтруктураНастроек& н) {
  auto& размеры = н.списки_целых[РАЗМЕРЫ];
  // Only the too-small case is mended here; a size beyond 32 bits is a conversion error later.
  if (размеры.size() >= 2 && размеры[0] >= 1 && размеры[1] >= 1) return;
  размеры = {okno::ШИРИНА_ПО_УМОЛЧАНИЮ, okno::ВЫСОТА_ПО_УМОЛЧАНИЮ};
  н.незагруженные.emplace_back(РАЗМЕРЫ);
}

ПараметрыОкна параметры_из_настроек(const my_utils::СтруктураНастроек& н) {
  const auto& размеры = н.списки_целых.at(РАЗМЕРЫ);
  if (размеры.size() < 2) throw std::out_of_range("Настройка \"размеры_окна\" короче двух чисел");
  ПараметрыОкна п;
  п.ширина = в_поле<std::int32_t>(размеры[0], РАЗМЕРЫ);
  п.высота = в_поле<std::int32_t>(размеры[1], РАЗМЕРЫ);
  п.флаги = в_поле<std::uint32_t>(н.целые.at("полный_экран"), "полный_экран");
  п.интервал_обмена = в_поле<std::int32_t>(н.целые.at("синхронизация_экрана"), "синхронизация_экрана");
  п.режим_desktop = в_поле<std::int32_t>(н.целые.at("режим_desktop"), "режим_desktop");
  п.имя_окна = н.строки.at("имя_окна");
  return п;
}

bool запустить_движок(const std::vector<std::string>& ресурсы, const std::string& файл_настроек) {
  // A second start begins from nothing: the previous engine is ended and the defaults are fresh.
  остановить_движок();
  удерживать_освобождённую_память();
  thread_local Завершение завершение;
  настройки = новые_настройки();
  настройки.загрузить(файл_настроек.empty() ? ФАЙЛ_НАСТРОЕК : файл_настроек, '\n');
  проверить_размеры_окна(настройки);

  if (!настройки.незагруженные.empty()) {
    my_utils::journal::журналировать("ozo", УровниЖурнала::Предупреждение, [] {
      return "Незагруженные переменные конфигурации ozo: " + список_в_строку(настройки.незагруженные);
    });
  }
  my_utils::journal::журналировать("ozo", УровниЖурнала::Отладка, [] {
    return my_utils::journal::выровнять_строки("настройки ozo = \n" + настройки.в_строку());
  });

  движок_запущен = okno::создать_окно(параметры_из_настроек(настройки));
  if (!движок_запущен) return false;
  try {
    менеджер = std::make_unique<OZOМенеджер>(ресурсы);
  } catch (...) {
    // A failed start leaves nothing open, as a failure of the window itself does.
    okno::закрыть_окно();
    движок_запущен = false;
    throw;
  }
  return true;
}

void остановить_движок() {
  выполнить_освобождения();
  менеджер.reset();
  okno::закрыть_окно();
  движок_запущен = false;
}

std::uint64_t зарегистрировать_освобождение(ФункцияОсвобождения освободить) {
  if (!менеджер) {
    my_utils::journal::журналировать("ozo", УровниЖурнала::Ошибка,
                                     [] { return std::string("Освобождение не зарегистрировано: движок не запущен"); });
    return 0;
  }
  освобождения.emplace_back(++последний_номер_освобождения, std::move(освободить));
  return последний_номер_освобождения;
}

bool отменить_освобождение(std::uint64_t номер) {
  return std::erase_if(освобождения, [номер](const auto& о) { return о.first == номер; }) > 0;
}

}  // namespace ozo::nastroyki_ozo

namespace ozo {

OZOМенеджер& движок() {
  if (!nastroyki_ozo::менеджер) throw std::logic_error("Движок не запущен: менеджера нет");
  return *nastroyki_ozo::менеджер;
}

}  // namespace ozo
