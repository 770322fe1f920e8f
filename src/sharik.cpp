#include "src/sharik.h"

#include <chrono>
#include <cmath>
#include <numbers>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/material.h"
#include "ozo/mesh.h"
#include "ozo/mesto.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_object.h"
#include "src/nastroiki.h"
#include "src/put.h"

namespace sharik {

using my_utils::сформатировать;
using my_utils::journal::УровниЖурнала;
using ozo::Вектор3;
using ozo::Кватернион;

namespace {

constexpr const char* ТЕГ = "шарик";
constexpr int КОЛИЧЕСТВО_ЦВЕТОВ = 6;
// The ball's diameter: rolling without sliding turns the ball by distance / radius.
constexpr float ДИАМЕТР = 9.334f;
// The single-precision number nearest ДИАМЕТР², so that the touch test is the same comparison everywhere.
constexpr float КВАДРАТ_ДИАМЕТРА = 87.123558f;
constexpr double ОБРАТНЫЙ_ДИАМЕТР = 1.0 / static_cast<double>(ДИАМЕТР);
constexpr double ОБРАТНЫЙ_КВАДРАТ_ДИАМЕТРА = ОБРАТНЫЙ_ДИАМЕТР * ОБРАТНЫЙ_ДИАМЕТР;
// Rolls with a² up to this (moves up to half a diameter) take cos a and sin a / a from their series to the a⁸
// term, whose remainders (below 3e-10) are far under a float's precision.
constexpr double ПРЕДЕЛ_КОРОТКОГО_КАЧЕНИЯ = 0.25;

std::uint32_t зерно_от_часов() {
  const auto тики = std::chrono::system_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(тики) ^ static_cast<std::uint32_t>(static_cast<std::uint64_t>(тики) >> 32);
}

using nastroiki::менеджер;

Материалы новый_список(const char* формат_текстуры, bool прозрачный) {
  Материалы список;
  auto* м = менеджер();
  for (int i = 1; i <= КОЛИЧЕСТВО_ЦВЕТОВ; ++i) {
    auto материал = std::make_shared<ozo::Материал>();
    материал->установить_бликовый_цвет(0.5f, 0.5f, 0.5f, 1.0f);
    материал->установить_степень_блика(12.5f);
    if (м != nullptr) материал->установить_диффузную_текстуру(м->получить_текстуру(сформатировать(формат_текстуры, i)));
    материал->установить_прозрачность(прозрачный);
    список.push_back(std::move(материал));
  }
  return список;
}

}  // namespace

thread_local constinit Материалы материалы_шариков;
thread_local constinit Материалы материалы_прозрачных_шариков;
thread_local std::mt19937 генератор{зерно_от_часов()};
thread_local constinit std::array<bool, КОЛИЧЕСТВО_ВИДОВ> занятые_виды{};

void построить_материалы() {
  материалы_шариков = новый_список("текстура_шарик%d", false);
  материалы_прозрачных_шариков = новый_список("текстура_прозрачный_шарик%d", true);
}

void освободить_материалы() {
  материалы_шариков.clear();
  материалы_прозрачных_шариков.clear();
}

void засеять(std::uint32_t зерно) { генератор.seed(зерно); }

Кватернион случайный_поворот() {
  std::uniform_real_distribution<float> составляющая(-1.0f, 1.0f);
  Вектор3 ось;
  ось.x = составляющая(генератор);
  ось.y = составляющая(генератор);
  ось.z = составляющая(генератор);
  std::uniform_real_distribution<long double> угол_в(-std::numbers::pi_v<long double>,
                                                      std::numbers::pi_v<long double>);
  const auto угол = static_cast<float>(угол_в(генератор));
  if (ось.длина() > 0.0f) ось = ось.нормализованный();
  const float с = std::sin(угол / 2.0f);
  return {std::cos(угол / 2.0f), с * ось.x, с * ось.y, с * ось.z};
}

std::uint32_t выбрать_вид() {
  std::array<std::uint32_t, КОЛИЧЕСТВО_ВИДОВ> свободные{};
  std::size_t сколько = 0;
  for (std::uint32_t вид = 0; вид < КОЛИЧЕСТВО_ВИДОВ; ++вид)
    if (!занятые_виды[вид]) свободные[сколько++] = вид;
  // Only kind 4 is ever taken, so at least four kinds are free.
  const std::uint32_t вид = свободные[std::uniform_int_distribution<std::size_t>(0, сколько - 1)(генератор)];
  if (вид == 4) занятые_виды[4] = true;
  return вид;
}

void освободить_вид(std::uint32_t вид) {
  if (вид < КОЛИЧЕСТВО_ВИДОВ) занятые_виды[вид] = false;
}

void сбросить() {
  освободить_материалы();
  занятые_виды.fill(false);
  засеять(ЗЕРНО_ПО_УМОЛЧАНИЮ);
}

// --- Шарик

bool Шарик::цвет_допустим(int цвет) {
  if (цвет >= 0 && static_cast<std::size_t>(цвет) < материалы_прозрачных_шариков.size()) return true;
  my_utils::journal::журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] {
    return сформатировать("Попытка построения шарика с недопустимым номером цвета %d", цвет);
  });
  return false;
}

std::shared_ptr<ozo::Место> Шарик::корень() {
  auto* м = менеджер();
  return м != nullptr ? м->начальное_место : nullptr;
}

void Шарик::создать_место() {
  место = nastroiki::место_в_сцене("место_шарика_" + номер, позиция);
}

std::shared_ptr<ozo::Материал> Шарик::материал(int цвет) const {
  if (материалы == nullptr || цвет < 0 || static_cast<std::size_t>(цвет) >= материалы->size()) return nullptr;
  return (*материалы)[static_cast<std::size_t>(цвет)];
}

Шарик::Шарик(std::uint32_t номер_, int цвет_, const Вектор3& позиция_) {
  if (!цвет_допустим(цвет_)) return;
  материалы = &материалы_шариков;
  цвет = цвет_;
  позиция = позиция_;
  номер = сформатировать("%04u", номер_);
  auto* м = менеджер();
  auto меш = м != nullptr ? м->получить_меш("шарик") : nullptr;
  const Кватернион поворот = случайный_поворот();
  создать_место();
  место_вращения = место->создать_место("место_вращения_шарика_" + номер, ozo::vector::НОЛЬ, поворот,
                                        ozo::vector::ЕДИНИЦЫ);
  if (!меш) return;
  объект = std::make_shared<ozo::Объект>("объект_шарик_" + номер, std::move(меш), nullptr);
  if (auto мат = материал(цвет)) объект->установить_материал(std::move(мат));
  место_вращения->прикрепить_объект(объект);
  жив = true;
}

Шарик::~Шарик() {
  if (!место) return;
  if (место_вращения) место_вращения->открепить_все_объекты();
  место->удалить_все_места();
  место->отцепить();
}

std::string Шарик::toString() const { return "Шарик(" + номер + ")"; }

void Шарик::сдвинуть(const Вектор3& d, bool катить) {
  if (!место) return;
  if (катить && место_вращения) {
    // The ball rolls by 2a, a = −|d×(0, 1, 0)| / ДИАМЕТР, about the world axis d×(0, 1, 0) = (−d.z, 0, d.x). That
    // turn taken into the ball's own frame and multiplied on the right is the same as the world turn multiplied on
    // the left, so the axis is neither turned into the ball's frame nor normalised there.
    const double dx = d.x, dz = d.z;
    const double квадрат_длины = dx * dx + dz * dz;
    const double a2 = квадрат_длины * ОБРАТНЫЙ_КВАДРАТ_ДИАМЕТРА;
    if (a2 <= ПРЕДЕЛ_КОРОТКОГО_КАЧЕНИЯ) {
      // The moves of a frame: cos a and sin a / a straight from a², with no square root, division or sincos.
      // Every ball rolls every frame, so this is the chains' hottest arithmetic.
      if (a2 > 0.0) {
        const double косинус = 1.0 + a2 * (-1.0 / 2 + a2 * (1.0 / 24 + a2 * (-1.0 / 720 + a2 * (1.0 / 40320))));
        const double синус_на_a = 1.0 + a2 * (-1.0 / 6 + a2 * (1.0 / 120 + a2 * (-1.0 / 5040 + a2 * (1.0 / 362880))));
        // sin a · (−d.z, 0, d.x) / |d×y| with sin a / |d×y| = −(sin a / a) / ДИАМЕТР.
        const double к = синус_на_a * ОБРАТНЫЙ_ДИАМЕТР;
        место_вращения->повернуть_в_осях_родителя(
            {static_cast<float>(косинус), static_cast<float>(dz * к), 0.0f, static_cast<float>(-dx * к)});
      }
    } else if (!(квадрат_длины == 0.0)) {
      // A long move (a long frame, a jump), or a NaN, which goes on into the orientation.
      const float длина = static_cast<float>(std::sqrt(квадрат_длины));
      const float a = -длина / ДИАМЕТР;
      const float к = std::sin(a) / длина;
      место_вращения->повернуть_в_осях_родителя({std::cos(a), -d.z * к, 0.0f, d.x * к});
    }
  }
  позиция += d;
  место->установить_позицию(позиция);
}

void Шарик::установить_позицию(const Вектор3& п) {
  if (!место) return;
  позиция = п;
  место->установить_позицию(позиция);
}

Вектор3 Шарик::получить_позицию() const { return позиция; }

void Шарик::убить() {
  жив = false;
  if (место) место->установить_включено(false);
}

void Шарик::оживить(int цвет_) {
  if (!объект) {
    my_utils::journal::журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] {
      return сформатировать("Попытка возрождения шарика №%s без объекта", номер.c_str());
    });
    // The chains count balls by colour: a ball with nothing to draw must still carry its new colour.
    цвет = цвет_;
    return;
  }
  жив = true;
  цвет = цвет_;
  if (auto мат = материал(цвет)) объект->установить_материал(std::move(мат));
  if (!место) return;
  if (!место->получить_родителя())
    if (auto к = корень()) к->добавить_место(место);
  место->установить_включено(true);
}

bool Шарик::является_живым() const { return жив; }

void Шарик::установить_цвет(int цвет_) {
  цвет = цвет_;
  if (!объект) return;
  if (auto мат = материал(цвет)) объект->установить_материал(std::move(мат));
}

void Шарик::обновить_значок(float) {}

int Шарик::получить_цвет() const { return цвет; }

bool Шарик::касается(const Вектор3& p) const {
  const float dx = позиция.x - p.x;
  const float dz = позиция.z - p.z;
  return dx * dx + dz * dz < КВАДРАТ_ДИАМЕТРА;
}

// --- ДействующийШарик

ДействующийШарик::ДействующийШарик(std::uint32_t номер_, int цвет_, const Вектор3& позиция_, int вид_) {
  if (!цвет_допустим(цвет_)) return;
  if (вид_ < 0 || вид_ >= КОЛИЧЕСТВО_ВИДОВ) {
    my_utils::journal::журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] {
      return сформатировать("Попытка построения действующего шарика с недопустимым номером объекта %d", вид_);
    });
    return;
  }
  материалы = &материалы_прозрачных_шариков;
  цвет = цвет_;
  вид = вид_;
  позиция = позиция_;
  номер = сформатировать("%04u", номер_);
  auto* м = менеджер();
  auto меш = м != nullptr ? м->получить_меш("шарик") : nullptr;
  создать_место();
  место_вращения = место->создать_место("место_вращения_шарика_" + номер, ozo::vector::НОЛЬ,
                                        ozo::quaternion::ЕДИНИЧНЫЙ, ozo::vector::ЕДИНИЦЫ);
  место_объекта = место->создать_место("место_объекта_" + номер, ozo::vector::НОЛЬ, ozo::quaternion::ЕДИНИЧНЫЙ,
                                       ozo::vector::ЕДИНИЦЫ);
  auto значок = м != nullptr ? м->получить_объект(ИМЕНА_ВИДОВ[static_cast<std::size_t>(вид)]) : nullptr;
  if (!меш || !значок) return;
  объект = std::make_shared<ozo::Объект>("объект_шарик_" + номер, std::move(меш), nullptr);
  if (auto мат = материал(цвет)) объект->установить_материал(std::move(мат));
  место_вращения->прикрепить_объект(объект);
  место_объекта->прикрепить_объект(значок);
  жив = true;
}

ДействующийШарик::~ДействующийШарик() {
  // The first icon of a kind is the object cache's own prototype: let it go from the place that dies here.
  if (место_объекта) место_объекта->открепить_все_объекты();
}

std::string ДействующийШарик::toString() const {
  return сформатировать("ДействующийШарик(%s, %d)", номер.c_str(), вид);
}

void ДействующийШарик::обновить_значок(float dt) {
  if (место_объекта) место_объекта->повернуть_вокруг_y(static_cast<float>(2.0 * static_cast<double>(dt)));
}

void ДействующийШарик::установить_вид(int вид_) {
  if (вид_ == вид) return;
  вид = вид_;
  if (!место_объекта) return;
  место_объекта->открепить_все_объекты();
  auto* м = менеджер();
  if (м == nullptr || вид < 0 || вид >= КОЛИЧЕСТВО_ВИДОВ) return;
  if (auto значок = м->получить_объект(ИМЕНА_ВИДОВ[static_cast<std::size_t>(вид)]))
    место_объекта->прикрепить_объект(значок);
}

// --- ШарНаПути

namespace {

// The start of the visible path. Read from the vertices rather than as точка(1, 0), which is the same point but
// reads the direction of segment 1, absent on a path of one segment.
Вектор3 вершина_один(const put::Путь& путь) {
  const auto& вершины = путь.вершины();
  return вершины.size() > 1 ? вершины[1] : Вектор3{};
}

float время_жизни_действующего() {
  return static_cast<float>(nastroiki::значения_кадра.время_жизни_действующего_шарика);
}

}  // namespace

ШарНаПути::ШарНаПути(const put::Путь& путь)
    : номер(nastroiki::следующий_номер()) {
  шарик = std::make_unique<Шарик>(номер, 0, вершина_один(путь));
  сбросить();
}

ШарНаПути::~ШарНаПути() = default;

std::string ШарНаПути::toString() const {
  return сформатировать("ШарНаПути(%s, %u, %f, %f)", шарик->toString().c_str(), сегмент, static_cast<double>(смещение),
                        static_cast<double>(сдвиг));
}

std::strong_ordering ШарНаПути::operator<=>(const ШарНаПути& другой) const {
  if (const auto по_сегменту = std::strong_order(static_cast<float>(сегмент), static_cast<float>(другой.сегмент));
      по_сегменту != 0)
    return по_сегменту;
  return std::strong_order(смещение, другой.смещение);
}

void ШарНаПути::сбросить() {
  сегмент = 1;
  смещение = 0.0f;
  сдвиг = 0.0f;
  уровень_объединения = 0;
}

void ШарНаПути::убить() { шарик->убить(); }

bool ШарНаПути::является_живым() const { return шарик->является_живым(); }

void ШарНаПути::поставить_в_начало(const put::Путь& путь) { оживить(путь, 0); }

void ШарНаПути::установить_место(const put::Путь& путь, std::uint32_t сегмент_, float смещение_) {
  // Neither side may wrap: a path with no segments refuses every place, and so does the largest segment number.
  const std::uint32_t сегментов = путь.получить_количество_сегментов();
  if (сегмент_ == 0 || сегментов < 2 || сегмент_ >= сегментов - 1) return;
  сегмент = сегмент_;
  смещение = смещение_;
  сдвиг = 0.0f;
  шарик->установить_позицию(путь.точка(сегмент, смещение));
}

void ШарНаПути::оживить(const put::Путь& путь, int цвет) {
  шарик->оживить(цвет);
  шарик->установить_позицию(вершина_один(путь));
  сбросить();
}

// --- ДействующийШарНаПути

ДействующийШарНаПути::ДействующийШарНаПути(const ШарНаПути& простой) {
  действующий = true;
  вид = выбрать_вид();
  номер = nastroiki::следующий_номер();
  время_жизни = время_жизни_действующего();
  шарик = std::make_unique<ДействующийШарик>(номер, простой.шарик->получить_цвет(), простой.шарик->получить_позицию(),
                                             static_cast<int>(вид));
  сегмент = простой.сегмент;
  смещение = простой.смещение;
  уровень_объединения = простой.уровень_объединения;
  сдвиг = 0.0f;
}

std::string ДействующийШарНаПути::toString() const {
  return сформатировать("ДействующийШарНаПути(%s, %u, %u, %f, %f)", шарик->toString().c_str(), вид, сегмент,
                        static_cast<double>(смещение), static_cast<double>(сдвиг));
}

void ДействующийШарНаПути::занять_место(const ШарНаПути& простой) {
  вид = выбрать_вид();
  время_жизни = время_жизни_действующего();
  сегмент = простой.сегмент;
  смещение = простой.смещение;
  уровень_объединения = простой.уровень_объединения;
  сдвиг = 0.0f;
  шарик->оживить(простой.шарик->получить_цвет());
  шарик->установить_позицию(простой.шарик->получить_позицию());
  действующий_шарик().установить_вид(static_cast<int>(вид));
}

}  // namespace sharik
