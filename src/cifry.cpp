/*
 * Builds, animates and recycles the floating score numbers. выпустить_число asks получить_число
 * for a number, which revives the front of мёртвые_числа or makes a new one. Each number lays its
 * decimal text out as digits from получить_цифру, which likewise revives a pooled digit of that
 * value or builds one with a mesh and a material from материалы_цифр. обновить_числа counts every
 * number in play down and kills those that are over: their digits return to their value's pool and
 * the number to мёртвые_числа, so later numbers reuse the same places and objects. All lists and
 * pools are thread_local, so each thread has its own.
 */
#include "src/cifry.h"

#include <cstdio>
#include <string>
#include <utility>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/material.h"
#include "ozo/mesto.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "ozo/ozo_object.h"
#include "ozo/quaternion.h"
#include "src/nastroiki.h"

namespace cifry {

using my_utils::сформатировать;
using my_utils::journal::журналировать;
using my_utils::journal::УровниЖурнала;

namespace {

constexpr const char* ТЕГ = "цифры";
// A digit stands upright in its number: the glyph is modelled lying in the x-z plane.
constexpr ozo::Кватернион ПОВОРОТ_ЦИФРЫ{0.70710701f, 0.70710701f, 0.0f, 0.0f};
// The number's place is scaled by 6 in every axis, so ШАГ_ЦИФР of 0.7 becomes 4.2 scene units
// between digits.
constexpr ozo::Вектор3 МАСШТАБ_ЧИСЛА{6.0f, 6.0f, 6.0f};
// 100 degrees a second.
constexpr float СКОРОСТЬ_ПОВОРОТА = 1.7453293f;
// Scene units a second upward, applied in обновить as a shift along y.
constexpr float СКОРОСТЬ_ПОДЪЁМА = 5.0f;

using nastroiki::менеджер;

// Valid indices are 0..5; both the digit and the number constructors refuse anything else.
bool цвет_годится(std::int32_t цвет) { return цвет >= 0 && цвет < ЧИСЛО_ЦВЕТОВ; }

// Null while the materials are not built (a test without a window): the object then keeps its default material.
std::shared_ptr<ozo::Материал> материал(std::int32_t цвет) {
  // A negative colour converts to a huge size_t, so the bounds check below also rejects it and
  // null is returned; Цифра::оживить relies on this, since it does not validate the colour.
  const auto i = static_cast<std::size_t>(цвет);
  return i < материалы_цифр.size() ? материалы_цифр[i] : nullptr;
}

}  // namespace

thread_local std::vector<std::shared_ptr<Число>> числа;
thread_local std::array<ПулЦифр, 10> мёртвые_цифры;
thread_local ПулЧисел мёртвые_числа;
thread_local std::vector<std::shared_ptr<ozo::Материал>> материалы_цифр;

Цифра::Цифра(std::int32_t значение_, std::int32_t цвет_, const std::shared_ptr<ozo::Место>& родитель,
             const ozo::Вектор3& позиция_) {
  if (значение_ < 0 || значение_ > 9) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка,
                  [&] { return сформатировать("Попытка построения невозможной цифры %d", значение_); });
    return;
  }
  if (!цвет_годится(цвет_)) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] {
      return сформатировать("Попытка построения цифры с недопустимым номером цвета %d", цвет_);
    });
    return;
  }
  цвет = цвет_;
  значение = значение_;
  позиция = позиция_;
  // The five-digit, zero-padded serial makes every place and object name unique, e.g.
  // "место_цифры_00007".
  номер = сформатировать("%05u", nastroiki::следующий_номер());
  const auto меш = менеджер() != nullptr ? менеджер()->получить_меш(сформатировать("цифра_%d", значение)) : nullptr;
  // The place is made before the mesh is looked up, so a digit without a mesh still has a place
  // under родитель.
  место = родитель->создать_место("место_цифры_" + номер, позиция, ПОВОРОТ_ЦИФРЫ, ozo::vector::ЕДИНИЦЫ);
  if (меш) {
    объект = std::make_shared<ozo::Объект>("объект_цифра_" + номер, меш, nullptr);
    if (auto м = материал(цвет)) объект->установить_материал(std::move(м));
    место->прикрепить_объект(объект);
    // Only a digit with an object becomes alive; a mesh-less digit is therefore never pooled by
    // убить.
    жива = true;
  } else {
    журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] { return сформатировать("Меш цифры %d не найден", значение); });
  }
}

Цифра::~Цифра() = default;

void Цифра::установить_позицию(const ozo::Вектор3& p) {
  // The position is stored even for an empty digit, so получить_позицию returns it.
  позиция = p;
  if (место) место->установить_позицию(p);
}

ozo::Вектор3 Цифра::получить_позицию() const { return позиция; }

void Цифра::убить() {
  if (место) {
    место->отцепить();
    место->установить_включено(false);
  }
  // Clearing жива before pooling means a second убить hides the place again but never puts the
  // digit into its pool twice.
  if (!жива) return;
  жива = false;
  // A digit made on the stack has no owner to pool; it simply stops being alive.
  if (auto я = weak_from_this().lock()) мёртвые_цифры[static_cast<std::size_t>(значение)].push_front(std::move(я));
  журналировать(ТЕГ, УровниЖурнала::Отладка, [&] {
    return сформатировать("Убили цифру %d, мёртвые_цифры=%s", значение, текст_мёртвых_цифр().c_str());
  });
}

void Цифра::оживить(std::int32_t цвет_, const std::shared_ptr<ozo::Место>& родитель, const ozo::Вектор3& позиция_) {
  // The colour is not checked here; an invalid one finds no material and the object keeps its
  // previous one.
  цвет = цвет_;
  позиция = позиция_;
  if (место) {
    родитель->добавить_место(место);
    место->установить_позицию(позиция);
    место->установить_включено(true);
  }
  if (объект) {
    if (auto м = материал(цвет)) объект->установить_материал(std::move(м));
  }
  жива = true;
}

Число::Число(std::int32_t значение, std::int32_t цвет_, const ozo::Вектор3& позиция_) {
  // On a bad colour nothing is built and живо stays false, so выпустить_число does not keep it.
  if (!принять(значение, цвет_, позиция_, "построения")) return;
  построить_место();
  разложить_цифры();
  живо = true;
}

Число::~Число() = default;

bool Число::принять(std::int32_t значение, std::int32_t цвет_, const ozo::Вектор3& позиция_, const char* что) {
  if (!цвет_годится(цвет_)) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] {
      return сформатировать("Попытка %s числа с недопустимым номером цвета %d", что, цвет_);
    });
    std::printf("add chislo error!!! %d\n", цвет_);
    return false;
  }
  цвет = цвет_;
  // The text is the signed decimal form: -42 gives "-42", whose minus sign gets no digit.
  текст = сформатировать("%d", значение);
  позиция = позиция_;
  время_жизни = ВРЕМЯ_ЖИЗНИ_ЧИСЛА;
  return true;
}

void Число::построить_место() {
  const std::string имя = сформатировать("место_числа_%05u", nastroiki::следующий_номер());
  // With no scene to hang in the number still lives, counts down and pools.
  место = nastroiki::место_в_сцене(имя, позиция, ozo::quaternion::ЕДИНИЧНЫЙ, МАСШТАБ_ЧИСЛА);
}

void Число::разложить_цифры() {
  const auto n = static_cast<float>(текст.size());
  // Digits are centred on the place's origin: for "123", n = 3 and x starts at -(2 × 0.7) / 2 =
  // -0.7, giving -0.7, 0 and 0.7; for "-5" the slots are -0.35 (sign, empty) and 0.35.
  float x = -(n - 1.0f) * ШАГ_ЦИФР / 2.0f;
  for (const char знак : текст) {
    // The minus sign has no model: its slot stays empty rather than asking for digit -3.
    if (знак >= '0' && знак <= '9') цифры.push_back(получить_цифру(знак - '0', цвет, место, {x, 0.0f, 0.0f}));
    x += ШАГ_ЦИФР;
  }
}

bool Число::обновить(float dt) {
  время_жизни -= dt;
  // Lifetime runs down even without a place; on the frame it goes below 0 the number is reported
  // over and no longer moves.
  if (время_жизни < 0.0f) return true;
  if (место) {
    // dt × 1.7453293 radians, e.g. 0.0175 rad (1 degree) for a 10 ms frame.
    место->повернуть_вокруг_y(dt * СКОРОСТЬ_ПОВОРОТА);
    место->сдвинуть_xyz(0.0f, СКОРОСТЬ_ПОДЪЁМА * dt, 0.0f);
  }
  return false;
}

void Число::убить() {
  // Digits are killed and pooled before the place's children are removed, so each keeps its own
  // place for reuse.
  for (const auto& цифра : цифры) цифра->убить();
  цифры.clear();
  // A number that was never built has nothing to reuse.
  if (!место) return;
  место->удалить_все_места();
  место->отцепить();
  // обновить_числа erases a number right after killing it, so each number in play reaches the pool
  // once.
  if (auto я = weak_from_this().lock()) мёртвые_числа.push_front(std::move(я));
}

void Число::оживить(std::int32_t значение, std::int32_t цвет_, const ozo::Вектор3& позиция_) {
  if (!принять(значение, цвет_, позиция_, "возрождения")) return;
  // Normally already empty after убить; this matters for a number revived without having been
  // killed.
  цифры.clear();
  // Only built numbers are pooled; one revived by hand without a place gets its place now.
  if (!место) построить_место();
  разложить_цифры();
  // Hangs the place back under the scene root only when the engine manager exists.
  if (менеджер() != nullptr) менеджер()->начальное_место->добавить_место(место);
  место->установить_позицию(позиция);
  место->установить_включено(true);
  живо = true;
}

bool Число::является_живым() const { return живо; }

std::shared_ptr<Число> получить_число(std::int32_t значение, std::int32_t цвет, const ozo::Вектор3& позиция) {
  // The front of мёртвые_числа is the most recently killed number, so reuse is last in, first out.
  if (мёртвые_числа.empty()) return std::make_shared<Число>(значение, цвет, позиция);
  журналировать(ТЕГ, УровниЖурнала::Отладка,
                [&] { return сформатировать("Производится оживление числа %d", значение); });
  auto число = std::move(мёртвые_числа.front());
  мёртвые_числа.pop_front();
  число->оживить(значение, цвет, позиция);
  return число;
}

void выпустить_число(std::int32_t значение, std::int32_t цвет, const ozo::Вектор3& позиция) {
  if (nastroiki::значения_кадра.паника != 0) return;
  auto число = получить_число(значение, цвет, позиция);
  // A number that is not alive (bad colour) is dropped here instead of joining числа.
  if (число && число->является_живым()) числа.push_back(std::move(число));
}

std::shared_ptr<Цифра> получить_цифру(std::int32_t значение, std::int32_t цвет,
                                      const std::shared_ptr<ozo::Место>& родитель, const ozo::Вектор3& позиция) {
  // The constructor refuses the value with its log line; no pool is looked at.
  if (значение < 0 || значение > 9) return std::make_shared<Цифра>(значение, цвет, родитель, позиция);
  // The value is known to be 0..9 here, so the index is within the ten pools.
  auto& пул = мёртвые_цифры[static_cast<std::size_t>(значение)];
  if (пул.empty()) return std::make_shared<Цифра>(значение, цвет, родитель, позиция);
  журналировать(ТЕГ, УровниЖурнала::Отладка,
                [&] { return сформатировать("Производится оживление цифры %d", значение); });
  auto цифра = std::move(пул.front());
  пул.pop_front();
  журналировать(ТЕГ, УровниЖурнала::Отладка,
                [&] { return сформатировать("Мёртвые_цифры после оживления=%s", текст_мёртвых_цифр().c_str()); });
  цифра->оживить(цвет, родитель, позиция);
  return цифра;
}

void обновить_числа(float dt) {
  // Walking from the back lets erase remove entry i without moving the entries still to be
  // visited; with an empty vector the condition is false at once.
  for (std::size_t i = числа.size(); i-- > 0;) {
    if (!числа[i]->обновить(dt)) continue;
    числа[i]->убить();
    числа.erase(числа.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void построить_материалы_цифр() {
  материалы_цифр.clear();
  // Indices run from 1 so texture names are one-based while materials are stored zero-based:
  // colour 0 uses "текстура_шарик1", colour 5 "текстура_шарик6".
  for (int i = 1; i <= ЧИСЛО_ЦВЕТОВ; ++i) {
    auto м = std::make_shared<ozo::Материал>();
    м->установить_бликовый_цвет(0.5f, 0.5f, 0.5f, 1.0f);
    м->установить_окружающий_цвет(0.6f, 0.6f, 0.6f, 1.0f);
    м->установить_степень_блика(12.5f);
    if (менеджер() != nullptr)
      м->установить_диффузную_текстуру(менеджер()->получить_текстуру(сформатировать("текстура_шарик%d", i)));
    м->установить_прозрачность(false);
    материалы_цифр.push_back(std::move(м));
  }
}

std::string текст_мёртвых_цифр() {
  std::string текст;
  for (std::size_t v = 0; v < мёртвые_цифры.size(); ++v) {
    if (v > 0) текст += ' ';
    текст += std::to_string(v) + ":[";
    bool первая = true;
    for (const auto& цифра : мёртвые_цифры[v]) {
      if (!первая) текст += ',';
      текст += цифра->получить_номер();
      первая = false;
    }
    текст += ']';
  }
  return текст;
}

void освободить() {
  числа.clear();
  for (auto& пул : мёртвые_цифры) пул.clear();
  мёртвые_числа.clear();
  // After this материал() returns null, so digits built before построить_материалы_цифр runs again
  // keep their default material.
  материалы_цифр.clear();
}

}  // namespace cifry
