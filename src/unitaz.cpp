/*
 * Builds and animates the bonus toilets. Бонусы owns one Бонус per ground point; each frame it
 * updates every spot and then runs the raise timer, which asks a random spot to raise one of its
 * toilets. Бонус holds a base place and its built toilets, remembers which one is raised, and
 * tests ball hits against it. Each Унитаз steps through down, rising, up and going down, turning
 * its own place about z while the spot's base turns the opposite way.
 */
#include "src/unitaz.h"

#include <numbers>
#include <random>
#include <utility>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_object.h"
#include "src/cifry.h"
#include "src/igrovaja_statistika.h"
#include "src/nastroiki.h"
#include "src/sharik.h"

namespace unitaz {

using my_utils::сформатировать;
using my_utils::journal::журналировать;
using my_utils::journal::УровниЖурнала;
using ozo::Вектор3;
using ozo::Место;

namespace {

constexpr const char* ТЕГ = "унитаз";
constexpr float ПИ = std::numbers::pi_v<float>;
constexpr float ПОЛ_ПИ = ПИ / 2.0f;
// 3π rad/s: a flip from -π/2 to +π/2 takes a third of a second.
constexpr float СКОРОСТЬ_ПЕРЕВОРОТА = 9.424778f;
// Seconds a toilet stays upright before it goes down on its own.
constexpr float ВРЕМЯ_НАВЕРХУ = 15.0f;
// Spin while up, in rad/s; направление_вращения gives the sign.
constexpr float СКОРОСТЬ_ВРАЩЕНИЯ = 0.4f;
// 9.334², the nearest single-precision number.
constexpr float КВАДРАТ_РАДИУСА_ПОПАДАНИЯ = 87.1235580444336f;

}  // namespace

// --- Унитаз ---

Унитаз::Унитаз(std::uint64_t вид, const Вектор3& позиция_) {
  // Kinds 3 and above have no model name, so создан stays false and the spot drops this toilet.
  if (вид >= 3) return;
  auto модель = nastroiki::объект_движка(ВИДЫ_УНИТАЗОВ[вид]);
  if (!модель) return;
  позиция = позиция_;
  const float поворот = std::uniform_real_distribution<float>(-ПИ, ПИ)(sharik::генератор);
  // The zero-padded number keeps place names unique, e.g. 7 gives место_унитаза_0007.
  номер = сформатировать("%04u", nastroiki::следующий_номер());
  место = nastroiki::место_в_сцене("место_унитаза_" + номер, позиция);
  место->повернуть_вокруг_y(поворот);
  // Upside down in the ground until it first rises.
  место->повернуть_вокруг_z(ПИ);
  место->прикрепить_объект(модель);
  // The place stays disabled until поднять enables it.
  место->установить_включено(false);
  const auto& стоимости = nastroiki::настройки.списки_целых.at("стоимости_бонусов");
  // The settings loader keeps every cost within 0..2^31-1, so the narrowing is safe.
  стоимость = стоимости.size() > вид ? static_cast<std::int32_t>(стоимости[вид]) : 100;
  создан = true;
}

Унитаз::~Унитаз() {
  if (место) место->отцепить();
  создан = false;
}

bool Унитаз::является_новым() const { return новый; }
bool Унитаз::поднят() const { return состояние == УНИТАЗ_ПОДНЯТ; }
bool Унитаз::является_созданным() const { return создан; }
std::int32_t Унитаз::получить_стоимость() const { return стоимость; }

void Унитаз::поднять() {
  if (!создан) return;
  место->установить_включено(true);
  новый = false;
  состояние = УНИТАЗ_ПОДНИМАЕТСЯ;
}

void Унитаз::опустить() {
  if (!создан || состояние == УНИТАЗ_ВНИЗУ) return;
  состояние = УНИТАЗ_ОПУСКАЕТСЯ;
  таймер = 0.0f;
}

bool Унитаз::обновить(float dt, Место& основа) {
  // Unbuilt or resting toilets report down, which lets the spot clear its raised flag.
  if (!создан || состояние == УНИТАЗ_ВНИЗУ) return true;
  if (состояние == УНИТАЗ_ПОДНЯТ) {
    таймер -= dt;
    if (таймер <= 0.0f) {
      состояние = УНИТАЗ_ОПУСКАЕТСЯ;
      таймер = 0.0f;
    } else {
      // While up, only the spin about y changes; the angle about z stays at +π/2.
      место->повернуть_вокруг_y(dt * СКОРОСТЬ_ВРАЩЕНИЯ * static_cast<float>(направление_вращения));
    }
    return false;
  }
  if (состояние == УНИТАЗ_ПОДНИМАЕТСЯ) {
    // With dt 0.02 from -π/2, n grows by about 0.1885 per frame and passes +π/2 on the 17th frame,
    // where it is clamped.
    float n = dt * СКОРОСТЬ_ПЕРЕВОРОТА + угол;
    if (n >= ПОЛ_ПИ) {
      состояние = УНИТАЗ_ПОДНЯТ;
      таймер = ВРЕМЯ_НАВЕРХУ;
      n = ПОЛ_ПИ;
      // The spin direction is picked once per rise, -1 or +1 with equal chance.
      static constexpr std::int32_t стороны[2] = {-1, 1};
      направление_вращения = стороны[std::uniform_int_distribution<int>(0, 1)(sharik::генератор)];
    }
    // Only the increment is applied, because the place accumulates rotations; the base receives
    // the same increment with the opposite sign.
    место->повернуть_вокруг_z(n - угол);
    основа.повернуть_вокруг_z(угол - n);
    угол = n;
    return false;
  }
  // Going down.
  float n = угол - dt * СКОРОСТЬ_ПЕРЕВОРОТА;
  const bool внизу = n <= -ПОЛ_ПИ;
  if (внизу) {
    состояние = УНИТАЗ_ВНИЗУ;
    n = -ПОЛ_ПИ;
  }
  место->повернуть_вокруг_z(n - угол);
  основа.повернуть_вокруг_z(угол - n);
  угол = n;
  // True only once the toilet reaches -π/2; after that the early return keeps reporting down.
  return внизу;
}

// --- Бонус ---

Бонус::Бонус(const Вектор3& позиция_) : позиция(позиция_) {
  auto основа = nastroiki::объект_движка("бонус_основа");
  место = nastroiki::место_в_сцене(сформатировать("место_основы_унитаза_%04u", nastroiki::следующий_номер()), позиция);
  место->повернуть_вокруг_z(ПИ);
  // A missing base model still leaves an empty place at the spot.
  if (основа) место->прикрепить_объект(основа);
  // Kinds whose model is missing are dropped, so indices into унитазы need not match kinds.
  for (std::uint64_t вид = 0; вид < 3; ++вид) {
    auto у = std::make_unique<Унитаз>(вид, позиция);
    if (у->является_созданным()) унитазы.push_back(std::move(у));
  }
  поднят = false;
  if (!унитазы.empty()) {
    // A spot counts as usable only with at least one built toilet; Бонусы discards the others.
    годен = true;
    журналировать(ТЕГ, УровниЖурнала::Информация, [&] {
      return сформатировать("Создан объект Бонус в %s, возможных унитазов: %d", позиция.toString().c_str(),
                            static_cast<int>(унитазы.size()));
    });
  } else {
    журналировать(ТЕГ, УровниЖурнала::Ошибка, [] { return std::string("Для объект Бонус не нашлось унитазов"); });
  }
}

Бонус::~Бонус() {
  унитазы.clear();
  if (место) место->отцепить();
  годен = false;
}

bool Бонус::является_годным() const { return годен; }

void Бонус::поднять_унитаз() {
  // поднят keeps a spot from raising a second toilet while one is still out.
  if (!годен || поднят || унитазы.empty()) return;
  // Uniform over the built toilets, e.g. with two built, i is 0 or 1.
  const auto i = std::uniform_int_distribution<std::size_t>(0, унитазы.size() - 1)(sharik::генератор);
  номер_поднятого = static_cast<std::uint32_t>(i);
  журналировать(ТЕГ, УровниЖурнала::Информация, [&] {
    return сформатировать("Поднимается унитаз %d в %s", static_cast<int>(i), позиция.toString().c_str());
  });
  унитазы[i]->поднять();
  поднят = true;
}

void Бонус::обновить(float dt) {
  // поднят clears only when the raised toilet is fully down again.
  if (годен && поднят && унитазы[номер_поднятого]->обновить(dt, *место)) поднят = false;
}

bool Бонус::проверить_попадание(const jadro::СостояниеЯдра& с) {
  // поднят stays true through rising and going down, so hits count in those states too.
  if (!годен || !поднят || с.фаза == jadro::ФазаЯдра::НетЯдра) return false;
  const double высота = nastroiki::значения_кадра.высота_унитаза;
  if (static_cast<double>(с.положение.y) > высота) return false;
  const float dx = с.положение.x - позиция.x;
  const float dz = с.положение.z - позиция.z;
  // Squared distances avoid a square root; with the negated test, a NaN distance counts as a miss.
  if (!(dx * dx + dz * dz <= КВАДРАТ_РАДИУСА_ПОПАДАНИЯ)) return false;

  журналировать(ТЕГ, УровниЖурнала::Информация, [&] {
    return сформатировать("Попадание в унитаз %u в %s!!!", номер_поднятого, позиция.toString().c_str());
  });
  const std::int32_t цена = унитазы[номер_поднятого]->получить_стоимость();
  igrovaja_statistika::получить_статистику().добавить_очки(цена);
  // The points appear above the spot's centre at 0.7 of the hit height.
  cifry::выпустить_число(цена, static_cast<std::int32_t>(с.цвет),
                         {позиция.x, static_cast<float>(0.7 * высота), позиция.z});
  унитазы[номер_поднятого]->опустить();
  return true;
}

// --- Бонусы ---

Бонусы::Бонусы(const std::vector<ozo::Координаты2D<float>>& точки) {
  for (const auto& т : точки) {
    auto бонус = std::make_unique<Бонус>(Вектор3{т.x, 0.0f, т.y});
    if (бонус->является_годным()) бонусы.push_back(std::move(бонус));
  }
  // The first wait is random as well, between 4 and 20 s.
  интервал = std::uniform_real_distribution<float>(4.0f, 20.0f)(sharik::генератор);
  прошло = 0.0f;
}

Бонусы::~Бонусы() { бонусы.clear(); }

void Бонусы::отсчитать(float dt) {
  прошло += dt;
  // Time beyond the interval is dropped, not carried into the next wait.
  if (прошло < интервал) return;
  интервал = std::uniform_real_distribution<float>(4.0f, 20.0f)(sharik::генератор);
  прошло = 0.0f;
  // The timer resets even when there are no spots.
  if (бонусы.empty()) return;
  const auto j = std::uniform_int_distribution<std::size_t>(0, бонусы.size() - 1)(sharik::генератор);
  // A spot that already has a toilet out ignores the request, and that interval passes with no
  // raise.
  бонусы[j]->поднять_унитаз();
}

void Бонусы::обновить(float dt) {
  for (auto& б : бонусы) б->обновить(dt);
  // Spots update before the timer, so a toilet raised this frame first moves on the next frame.
  отсчитать(dt);
}

bool Бонусы::проверить_попадание(const jadro::СостояниеЯдра& с) {
  for (auto& б : бонусы)
    if (б->проверить_попадание(с)) return true;
  return false;
}

}  // namespace unitaz
