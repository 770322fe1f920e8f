#include "tools/generator/urovni.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "my_utils/tekst.h"

namespace dannye {
namespace {

constexpr double ПИ = std::numbers::pi;
constexpr double ГРАД = ПИ / 180.0;
// Segment length along a track: short enough to follow curves, long enough for the four-segment search that
// finds where a fired ball joins a chain.
constexpr double ШАГ = 15.0;
constexpr double ДЛИНА_ВХОДА = 20.0;
constexpr double ДЛИНА_ВЫХОДА = 12.0;
// Track from where balls appear to the pit.
constexpr double МИН_ВИДИМАЯ_ДЛИНА = 400.0;

// A track drawn like a turtle: straight runs, turns of a given radius, spirals about a centre. The start point is
// vertex 1, where balls appear; the end point is the pit.
class Трасса {
 public:
  Трасса(В2 начало, double курс_в_градусах) : курс_(курс_в_градусах * ГРАД) { точки_.push_back(начало); }

  Трасса& прямо(double длина) {
    const В2 н = точки_.back();
    const int шагов = std::max(1, static_cast<int>(std::ceil(длина / 0.25)));
    for (int i = 1; i <= шагов; ++i) {
      const double д = длина * i / шагов;
      добавить({н.x + д * std::cos(курс_), н.y + д * std::sin(курс_)});
    }
    return *this;
  }

  // Positive angles turn left (counter-clockwise seen from above), negative right.
  Трасса& поворот(double радиус, double угол_в_градусах) {
    const double угол = угол_в_градусах * ГРАД, знак = угол > 0 ? 1.0 : -1.0;
    const В2 н = точки_.back();
    const В2 центр{н.x - знак * радиус * std::sin(курс_), н.y + знак * радиус * std::cos(курс_)};
    const double φ0 = std::atan2(н.y - центр.y, н.x - центр.x);
    const int шагов = std::max(2, static_cast<int>(std::ceil(std::abs(угол) * радиус / 0.25)));
    for (int i = 1; i <= шагов; ++i) {
      const double φ = φ0 + угол * i / шагов;
      добавить({центр.x + радиус * std::cos(φ), центр.y + радиус * std::sin(φ)});
    }
    курс_ += угол;
    return *this;
  }

  // About центр by the angle (positive counter-clockwise), the radius changing evenly to радиус_в_конце.
  Трасса& спираль(В2 центр, double радиус_в_конце, double угол_в_градусах) {
    const В2 н = точки_.back();
    const double r0 = std::hypot(н.x - центр.x, н.y - центр.y), φ0 = std::atan2(н.y - центр.y, н.x - центр.x);
    const double угол = угол_в_градусах * ГРАД;
    const int шагов = std::max(2, static_cast<int>(std::ceil(std::abs(угол) * std::max(r0, радиус_в_конце) / 0.25)));
    for (int i = 1; i <= шагов; ++i) {
      const double t = static_cast<double>(i) / шагов, r = r0 + (радиус_в_конце - r0) * t;
      добавить({центр.x + r * std::cos(φ0 + угол * t), центр.y + r * std::sin(φ0 + угол * t)});
    }
    const В2 а = точки_[точки_.size() - 2], б = точки_.back();
    курс_ = std::atan2(б.y - а.y, б.x - а.x);
    return *this;
  }

  // Arcs about the cannon through the angle, back and forth, one for each radius, joined by hairpins; the
  // first radius is where the track already is, and уже degrees of the first arc are drawn already.
  Трасса& веер(double угол_в_градусах, const std::vector<double>& радиусы, double уже = 0.0) {
    double угол = угол_в_градусах;
    for (std::size_t i = 0; i < радиусы.size(); ++i) {
      спираль({0, 0}, радиусы[i], i == 0 ? угол - std::copysign(уже, угол) : угол);
      if (i + 1 == радиусы.size()) break;
      const double д = радиусы[i + 1] - радиусы[i];
      // Going counter-clockwise the cannon is on the left.
      поворот(std::abs(д) / 2, (угол > 0) == (д < 0) ? 180.0 : -180.0);
      угол = -угол;
    }
    return *this;
  }

  Трасса& тоннель_начало() {
    начало_тоннеля_ = длина_;
    return *this;
  }
  Трасса& тоннель_конец() {
    тоннели_.push_back({начало_тоннеля_, длина_});
    return *this;
  }

  // Vertices every ШАГ or so along the track, with the lead-in before it and the exit after it.
  ПутьУровня построить() const {
    const int отрезков = std::max(3, static_cast<int>(std::lround(длина_ / ШАГ)));
    const double шаг = длина_ / отрезков;
    ПутьУровня п;
    const В2 а = точки_[0], б = точки_[1];
    const double д0 = std::hypot(б.x - а.x, б.y - а.y);
    п.вершины.push_back({а.x - (б.x - а.x) / д0 * ДЛИНА_ВХОДА, а.y - (б.y - а.y) / д0 * ДЛИНА_ВХОДА});
    std::size_t j = 0;
    for (int k = 0; k <= отрезков; ++k) {
      const double s = k == отрезков ? длина_ : k * шаг;
      while (j + 1 < длины_.size() - 1 && длины_[j + 1] < s) ++j;
      const double t = std::clamp((s - длины_[j]) / (длины_[j + 1] - длины_[j]), 0.0, 1.0);
      п.вершины.push_back({точки_[j].x + (точки_[j + 1].x - точки_[j].x) * t,
                           точки_[j].y + (точки_[j + 1].y - точки_[j].y) * t});
    }
    const В2 в = точки_[точки_.size() - 2], г = точки_.back();
    const double д1 = std::hypot(г.x - в.x, г.y - в.y);
    п.вершины.push_back({г.x + (г.x - в.x) / д1 * ДЛИНА_ВЫХОДА, г.y + (г.y - в.y) / д1 * ДЛИНА_ВЫХОДА});
    for (const auto& [s0, s1] : тоннели_)
      п.разрывы.push_back({1 + static_cast<int>(std::lround(s0 / шаг)), 1 + static_cast<int>(std::lround(s1 / шаг))});
    return п;
  }

 private:
  void добавить(В2 т) {
    const В2 п = точки_.back();
    длина_ += std::hypot(т.x - п.x, т.y - п.y);
    точки_.push_back(т);
    длины_.push_back(длина_);
  }

  std::vector<В2> точки_;
  std::vector<double> длины_{0.0};
  double курс_;
  double длина_ = 0.0;
  double начало_тоннеля_ = 0.0;
  std::vector<std::pair<double, double>> тоннели_;
};

// A point at the given angle (degrees, counter-clockwise from +a) and radius about the cannon.
В2 полярно(double угол_в_градусах, double радиус) {
  return {радиус * std::cos(угол_в_градусах * ГРАД), радиус * std::sin(угол_в_градусах * ГРАД)};
}

// Heading of a circle about the cannon at that angle: counter-clockwise when по_часовой is false.
double курс_по_кругу(double угол_в_градусах, bool по_часовой) {
  return по_часовой ? угол_в_градусах - 90.0 : угол_в_градусах + 90.0;
}

Трасса по_кругу(double угол, double радиус, bool по_часовой) {
  return Трасса(полярно(угол, радиус), курс_по_кругу(угол, по_часовой));
}

constexpr В2 ЦЕНТР{0, 0};

// A track about the cannon that winds evenly from радиус0 to радиус1 through the angle (positive
// counter-clockwise), with its first стоп degrees hidden: the balls come out of a tunnel.
Трасса спираль_из_тоннеля(double угол, double радиус0, double радиус1, double поворот, double стоп) {
  const double р = радиус0 + (радиус1 - радиус0) * стоп / std::abs(поворот), знак = поворот > 0 ? 1.0 : -1.0;
  Трасса т = по_кругу(угол, радиус0, поворот < 0);
  т.тоннель_начало().спираль(ЦЕНТР, р, знак * стоп).тоннель_конец().спираль(ЦЕНТР, радиус1, поворот - знак * стоп);
  return т;
}

std::vector<Уровень> построить_уровни() {
  std::vector<Уровень> у(12);
  // 1. A switchback of four arcs in front of the cannon, closing in on it.
  у[0].пути = {по_кругу(40, 165, false).веер(100, {165, 125, 85, 45}).построить()};
  у[0].унитазы = {{80, 5}, {-85, 5}, {140, 45}};
  // 2. One spiral all round the cannon, coming out of a tunnel ahead.
  у[1].пути = {спираль_из_тоннеля(100, 170, 50, -450, 20).построить()};
  у[1].унитазы = {{-140, 75}, {-90, 125}, {-50, 5}};
  // 3. A switchback winding outwards from near the cannon, with a tunnel on its first arc.
  у[2].пути = {по_кругу(30, 75, false).тоннель_начало().спираль(ЦЕНТР, 75, 20).тоннель_конец()
                   .веер(110, {75, 120, 165}, 20).построить()};
  у[2].унитазы = {{-155, 5}, {-50, 5}, {115, 5}};
  // 4. Two spiral arms round the outside, half a turn apart.
  for (double угол : {90.0, 270.0}) у[3].пути.push_back(спираль_из_тоннеля(угол, 168, 118, -300, 15).построить());
  у[3].унитазы = {{-55, 75}, {10, 40}, {75, 5}};
  // 5. Two spiral arms running the other way, close about the cannon.
  for (double угол : {90.0, 270.0}) у[4].пути.push_back(спираль_из_тоннеля(угол, 125, 65.4, 390, 20).построить());
  у[4].унитазы = {{-140, 75}, {-40, 5}, {40, 5}};
  // 6. Two switchbacks at the sides, mirror images, each dipping under a hill.
  у[5].пути = {по_кругу(178, 165, true).спираль(ЦЕНТР, 165, -20).тоннель_начало().спираль(ЦЕНТР, 165, -15).тоннель_конец()
                   .веер(-58, {165, 125, 85, 45}, 35).построить(),
               по_кругу(2, 165, false).спираль(ЦЕНТР, 165, 20).тоннель_начало().спираль(ЦЕНТР, 165, 15).тоннель_конец()
                   .веер(58, {165, 125, 85, 45}, 35).построить()};
  у[5].унитазы = {{-20, 155}, {30, 105}, {-150, -55}};
  // 7. A switchback ahead and a hairpin behind the cannon.
  у[6].пути = {по_кругу(50, 165, false).спираль(ЦЕНТР, 165, 30).тоннель_начало().спираль(ЦЕНТР, 165, 20).тоннель_конец()
                   .веер(80, {165, 125, 85}, 50).построить(),
               по_кругу(325, 160, true).тоннель_начало().спираль(ЦЕНТР, 160, -15).тоннель_конец()
                   .веер(-110, {160, 115}, 15).построить()};
  у[6].унитазы = {{-85, 5}, {-20, 35}, {45, 5}};
  // 8. Three spiral arms round the outside, a third of a turn apart.
  for (double угол : {90.0, 210.0, 330.0})
    у[7].пути.push_back(спираль_из_тоннеля(угол, 170, 124.2, -220, 15).построить());
  у[7].унитазы = {{-55, 65}, {10, 95}, {-95, 5}};
  // 9. Three hairpins, one in each third of the field.
  for (double угол : {135.0, 255.0, 15.0})
    у[8].пути.push_back(по_кругу(угол, 160, true).тоннель_начало().спираль(ЦЕНТР, 160, -15).тоннель_конец()
                            .веер(-90, {160, 115}, 15).построить());
  у[8].унитазы = {{-30, 65}, {35, 20}, {-70, 5}, {-40, -60}};
  // 10. Three spiral arms close about the cannon.
  for (double угол : {90.0, 210.0, 330.0})
    у[9].пути.push_back(спираль_из_тоннеля(угол, 140, 89, 245, 20).построить());
  у[9].унитазы = {{5, 45}, {65, 145}, {-55, 5}, {65, 5}};
  // 11. Three rings about the cannon running opposite ways; the outer one goes twice under ground.
  у[10].пути = {по_кругу(200, 165, true).спираль(ЦЕНТР, 165, -40).тоннель_начало().спираль(ЦЕНТР, 165, -30)
                    .тоннель_конец().спираль(ЦЕНТР, 165, -40).тоннель_начало().спираль(ЦЕНТР, 165, -25)
                    .тоннель_конец().спираль(ЦЕНТР, 165, -25).построить(),
                по_кругу(20, 120, false).тоннель_начало().спираль(ЦЕНТР, 120, 20).тоннель_конец()
                    .спираль(ЦЕНТР, 120, 210).построить(),
                по_кругу(160, 78, true).спираль(ЦЕНТР, 78, -60).тоннель_начало().спираль(ЦЕНТР, 78, -25)
                    .тоннель_конец().спираль(ЦЕНТР, 78, -225).построить()};
  у[10].унитазы = {{150, 55}, {-40, 5}, {40, 5}, {115, -25}};
  // 12. Three spiral arms closing in from three sides, one of them behind the cannon.
  for (double угол : {150.0, 270.0, 30.0})
    у[11].пути.push_back(спираль_из_тоннеля(угол, 168, 128, -160, 15).построить());
  у[11].унитазы = {{-60, 65}, {5, 95}, {35, 20}, {-100, 5}};
  return у;
}

bool отрезки_пересекаются(В2 а, В2 б, В2 в, В2 г) {
  auto знак = [](В2 п, В2 к, В2 т) { return (к.x - п.x) * (т.y - п.y) - (к.y - п.y) * (т.x - п.x); };
  const double d1 = знак(а, б, в), d2 = знак(а, б, г), d3 = знак(в, г, а), d4 = знак(в, г, б);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

double между_отрезками(В2 а, В2 б, В2 в, В2 г) {
  if (отрезки_пересекаются(а, б, в, г)) return 0.0;
  return std::min({расстояние_до_отрезка(а, в, г), расстояние_до_отрезка(б, в, г), расстояние_до_отрезка(в, а, б),
                   расстояние_до_отрезка(г, а, б)});
}

// The design rules of a playable level; a level that breaks one stops the generator, so a bad edit never ships.
void проверить(const Уровень& у, int номер, std::string& ошибки) {
  auto ошибка = [&](const std::string& текст) {
    ошибки += my_utils::сформатировать("уровень %d: %s\n", номер, текст.c_str());
  };
  std::vector<std::pair<В2, В2>> все_отрезки;
  for (std::size_t пн = 0; пн < у.пути.size(); ++пн) {
    const auto& в = у.пути[пн].вершины;
    const std::size_t n = в.size();
    if (n < 4) ошибка("путь короче 4 вершин");
    std::vector<double> s{0.0};
    for (std::size_t i = 0; i + 1 < n; ++i) s.push_back(s.back() + std::hypot(в[i + 1].x - в[i].x, в[i + 1].y - в[i].y));
    // The opening rush brings some 140 units of chain in; after it the chain creeps at 5 units a second, so a
    // shorter track is lost before the player has fired more than a few balls.
    if (n >= 4 && s[n - 2] - s[1] < МИН_ВИДИМАЯ_ДЛИНА)
      ошибка(my_utils::сформатировать("путь %zu виден на длине %g, меньше %g", пн, s[n - 2] - s[1], МИН_ВИДИМАЯ_ДЛИНА));
    for (std::size_t i = 1; i + 1 < n; ++i) {
      const double r = std::hypot(в[i].x, в[i].y);
      if (r < 30.0 || r > 180.5) ошибка(my_utils::сформатировать("путь %zu, вершина %zu на расстоянии %g", пн, i, r));
      const double д = s[i + 1] - s[i];
      if (i + 2 < n && (д < 10.0 || д > 40.0)) ошибка(my_utils::сформатировать("путь %zu, отрезок %zu длиной %g", пн, i, д));
      const double к1 = std::atan2(в[i].y - в[i - 1].y, в[i].x - в[i - 1].x);
      const double к2 = std::atan2(в[i + 1].y - в[i].y, в[i + 1].x - в[i].x);
      const double поворот = std::abs(std::remainder(к2 - к1, 2 * ПИ));
      if (поворот > 45.0 * ГРАД) ошибка(my_utils::сформатировать("путь %zu, крутой поворот у вершины %zu", пн, i));
    }
    // Parts of one track more than a few balls apart along it must not touch.
    for (std::size_t i = 0; i + 1 < n; ++i)
      for (std::size_t j = i + 2; j + 1 < n; ++j) {
        if (s[j] - s[i + 1] < 40.0) continue;
        const double д = между_отрезками(в[i], в[i + 1], в[j], в[j + 1]);
        if (д < 20.0) ошибка(my_utils::сформатировать("путь %zu: отрезки %zu и %zu в %g друг от друга", пн, i, j, д));
      }
    for (const auto& [а, б] : все_отрезки)
      for (std::size_t i = 0; i + 1 < n; ++i)
        if (между_отрезками(а, б, в[i], в[i + 1]) < 20.0)
          ошибка(my_utils::сформатировать("путь %zu подходит к другому ближе 20", пн));
    for (std::size_t i = 0; i + 1 < n; ++i) все_отрезки.push_back({в[i], в[i + 1]});
    for (const auto& [а, б] : у.пути[пн].разрывы)
      if (а < 1 || б <= а || б > static_cast<int>(n) - 2) ошибка("разрыв вне пути");
  }
  for (const В2& т : у.унитазы) {
    const double r = std::hypot(т.x, т.y);
    if (r < 30.0 || r > 170.0) ошибка(my_utils::сформатировать("унитаз (%g, %g) на расстоянии %g", т.x, т.y, r));
    for (const auto& [а, б] : все_отрезки)
      if (расстояние_до_отрезка(т, а, б) < 20.0)
        ошибка(my_utils::сформатировать("унитаз (%g, %g) на пути", т.x, т.y));
  }
}

std::string число(double з) {
  if (std::abs(з) < 0.0005) з = 0.0;
  return my_utils::сформатировать("%.3f", з);
}

}  // namespace

double расстояние_до_отрезка(В2 т, В2 а, В2 б) {
  const double dx = б.x - а.x, dy = б.y - а.y, дд = dx * dx + dy * dy;
  const double t = дд > 0 ? std::clamp(((т.x - а.x) * dx + (т.y - а.y) * dy) / дд, 0.0, 1.0) : 0.0;
  return std::hypot(т.x - а.x - t * dx, т.y - а.y - t * dy);
}

const std::vector<Уровень>& уровни() {
  static const std::vector<Уровень> все = [] {
    std::vector<Уровень> у = построить_уровни();
    std::string ошибки;
    for (std::size_t i = 0; i < у.size(); ++i) проверить(у[i], static_cast<int>(i) + 1, ошибки);
    if (!ошибки.empty()) throw std::logic_error(ошибки);
    return у;
  }();
  return все;
}

std::string текст_уровня(const Уровень& у) {
  std::string т = my_utils::сформатировать("количество_путей=%zu\n\n", у.пути.size());
  for (std::size_t i = 0; i < у.пути.size(); ++i) {
    т += my_utils::сформатировать("вершины %zu\n", i);
    for (const В2& в : у.пути[i].вершины) т += число(в.x) + "," + число(в.y) + "," + число(ВЫСОТА_ШАРА) + "\n";
    т += "\n";
  }
  for (std::size_t i = 0; i < у.пути.size(); ++i) {
    т += my_utils::сформатировать("разрывы %zu\n", i);
    for (const auto& [а, б] : у.пути[i].разрывы) т += my_utils::сформатировать("%d,%d\n", а, б);
    т += "\n";
  }
  т += "унитазы\n";
  for (const В2& в : у.унитазы) т += число(в.x) + "," + число(в.y) + "\n";
  return т;
}

std::string текст_траектории() {
  // A loop about the cannon at the frame's height; the first leg points along the model's nose (-z), and with
  // ten points bombs fall all the way.
  return "0,-160,0\n0,-100,0\n40,-60,0\n60,0,0\n40,60,0\n0,80,0\n-40,60,0\n-60,0,0\n-40,-60,0\n-20,-160,0\n";
}

std::vector<std::pair<int, int>> тоннели(const ПутьУровня& п) {
  std::vector<std::pair<int, int>> т{{0, 1}};
  for (auto [а, б] : п.разрывы) {
    const int lo = std::min(а, б), hi = std::max(а, б);
    if (lo == hi) continue;
    if (lo <= т[0].second && т[0].first == 0)
      т[0].second = std::max(т[0].second, hi);
    else
      т.push_back({lo, hi});
  }
  return т;
}

}  // namespace dannye
