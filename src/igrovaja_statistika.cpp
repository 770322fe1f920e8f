#include "src/igrovaja_statistika.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/infopanel.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/text_infopaneli.h"

namespace igrovaja_statistika {

using my_utils::сформатировать;
using my_utils::journal::журналировать;
using my_utils::journal::УровниЖурнала;

namespace {

constexpr const char* ТЕГ = "игр.статистика";
constexpr const char* ШРИФТ = "LiberationSerif-Italic_32";
constexpr std::array<float, 3> ЦВЕТ{0.8f, 0.0f, 0.4f};
constexpr const char* ФОРМАТ_ОЧКОВ = "Очки: %d";
constexpr const char* ФОРМАТ_ЖИЗНЕЙ = "Жизни: %d";

// NOTE: reached through a function of its own, out of line and without UBSan's null check: GCC 12 checks another
// file's thread_local against flags of an instruction the linker later rewrites, and reports a null pointer that
// is not there, in the sanitizer build.
[[gnu::noinline, gnu::no_sanitize("null")]] ozo::OZOМенеджер* менеджер() {
  return ozo::nastroyki_ozo::менеджер.get();
}

}  // namespace

thread_local std::unique_ptr<ИгроваяСтатистика> статистика;

ИгроваяСтатистика::ИгроваяСтатистика() {
  if (менеджер() == nullptr) {
    журналировать(ТЕГ, УровниЖурнала::Предупреждение,
                  [] { return std::string("Нет менеджера движка: игровая статистика ведётся без инфопанели"); });
    сбросить();
    return;
  }
  инфопанель = менеджер()->получить_инфопанель("статистика");
  if (!инфопанель) {
    сбросить();
    return;
  }
  метка_паузы = инфопанель->найти_элемент("статистика.пауза");

  текст_очков = std::make_shared<ozo::ТекстовыйЭлементИнфопанели>("очки", false, 0.6f, 0.9f, 0.1f, 0.1f);
  текст_очков->установить_текст(инфопанель->менеджер(), "0", ШРИФТ, ЦВЕТ);
  инфопанель->добавить_элемент(текст_очков);
  текст_очков->подогнать_размер();

  текст_жизней = std::make_shared<ozo::ТекстовыйЭлементИнфопанели>("жизни", false, 0.8f, 0.9f, 0.1f, 0.1f);
  // Made with its value: an empty text renders nothing, and the engine logs that as a failed text.
  текст_жизней->установить_текст(инфопанель->менеджер(), сформатировать(ФОРМАТ_ЖИЗНЕЙ, жизни), ШРИФТ, ЦВЕТ);
  инфопанель->добавить_элемент(текст_жизней);
  текст_жизней->подогнать_размер();

  сбросить();
  менеджер()->показать_инфопанель(инфопанель);
  показать();
  журналировать(ТЕГ, УровниЖурнала::Информация, [&] {
    return сформатировать("Создан объект игровой статистики. Инфопанель: %s", инфопанель->toString().c_str());
  });
}

ИгроваяСтатистика::~ИгроваяСтатистика() = default;

void ИгроваяСтатистика::сбросить() {
  очки = 0;
  жизни = 1;
  скрыть_паузу();
  жизнь_потеряна = false;
  игра_окончена = false;
}

void ИгроваяСтатистика::скрыть_паузу() {
  if (метка_паузы) метка_паузы->установить_включено(false);
}

void ИгроваяСтатистика::показать_паузу() {
  if (метка_паузы) метка_паузы->установить_включено(true);
}

void ИгроваяСтатистика::скрыть() {
  if (инфопанель) инфопанель->установить_включено(false);
}

void ИгроваяСтатистика::показать() {
  if (!инфопанель) return;
  обновить_очки();
  обновить_жизни();
  инфопанель->установить_включено(true);
  // The engine may have stopped while this instance lived on (a test's end); the panel then has nowhere to go.
  if (менеджер() != nullptr) менеджер()->показать_инфопанель(инфопанель);
}

void ИгроваяСтатистика::показать_текст(ozo::ТекстовыйЭлементИнфопанели& текст, const char* формат,
                                       std::int32_t значение) {
  текст.установить_текст(инфопанель->менеджер(), сформатировать(формат, значение), ШРИФТ, ЦВЕТ);
  текст.подогнать_размер();
}

void ИгроваяСтатистика::обновить_очки() {
  if (текст_очков) показать_текст(*текст_очков, ФОРМАТ_ОЧКОВ, очки);
}

void ИгроваяСтатистика::обновить_жизни() {
  if (текст_жизней) показать_текст(*текст_жизней, ФОРМАТ_ЖИЗНЕЙ, жизни);
}

void ИгроваяСтатистика::добавить_очки(std::int32_t n) {
  // Toilet costs alone may reach the largest 32-bit value: the sum stops at the ends rather than wrap to a negative
  // score on the HUD and the victory screen.
  const std::int64_t сумма = static_cast<std::int64_t>(очки) + n;
  очки = static_cast<std::int32_t>(std::clamp<std::int64_t>(сумма, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
  обновить_очки();
}

void ИгроваяСтатистика::добавить_жизнь() {
  жизни += 1;
  обновить_жизни();
}

void ИгроваяСтатистика::отнять_жизнь() {
  жизни -= 1;
  if (жизни <= 0)
    игра_окончена = true;
  else
    жизнь_потеряна = true;
  обновить_жизни();
}

bool ИгроваяСтатистика::потеряна_жизнь() const { return жизнь_потеряна; }

bool ИгроваяСтатистика::окончена_игра() const { return игра_окончена; }

std::int32_t ИгроваяСтатистика::получить_очки() const { return очки; }

void ИгроваяСтатистика::сбросить_флаги() {
  жизнь_потеряна = false;
  игра_окончена = false;
}

ИгроваяСтатистика& получить_статистику() {
  if (!статистика) статистика = std::make_unique<ИгроваяСтатистика>();
  return *статистика;
}

void освободить() { статистика.reset(); }

}  // namespace igrovaja_statistika
