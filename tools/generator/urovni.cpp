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

std::vector<Уровень> построить_уровни() {
  std::vector<Уровень> у(12);
  // 1. One long serpentine in front of the cannon.
  у[0].пути = {Трасса({-100, 140}, 0).прямо(180).поворот(22.5, -180).прямо(170).поворот(22.5, 180).прямо(150).построить()};
  у[0].унитазы = {{0, 117.5}, {-135, 40}, {120, 60}};
  // 2. A spiral winding in towards a point ahead; the balls leave a short tunnel first.
  у[1].пути = {Трасса({65, 142.5}, -60).тоннель_начало().спираль({0, 105}, 73.2, -20).тоннель_конец()
                   .спираль({0, 105}, 30, -484).построить()};
  у[1].унитазы = {{0, 105}, {-110, 60}, {110, 60}};
  // 3. An S over the whole field, with a tunnel over its first bend.
  у[2].пути = {Трасса({130, 30}, 90).прямо(60).поворот(50, 50).тоннель_начало().поворот(50, 80).тоннель_конец()
                   .поворот(50, 50).прямо(10).поворот(30, -180).прямо(20).поворот(50, 180).прямо(60).построить()};
  у[2].унитазы = {{80, 90}, {-80, 100}, {0, 130}};
  // 4. Two hooks, mirror images, closing in on the cannon from both sides.
  у[3].пути = {Трасса({-50, 145}, 180).прямо(40).поворот(40, 90).прямо(10).тоннель_начало().прямо(30).тоннель_конец()
                   .прямо(10).поворот(40, 90).прямо(40).поворот(20, 90).прямо(40).построить(),
               Трасса({50, 145}, 0).тоннель_начало().прямо(30).тоннель_конец().прямо(10).поворот(40, -90).прямо(50)
                   .поворот(40, -90).прямо(40).поворот(20, -90).прямо(40).построить()};
  у[3].унитазы = {{0, 130}, {-80, 90}, {80, 90}};
  // 5. Two arcs about the cannon running opposite ways; the outer one dives under a hill at the top.
  у[4].пути = {по_кругу(165, 150, true).спираль(ЦЕНТР, 150, -65).тоннель_начало().спираль(ЦЕНТР, 150, -20)
                   .тоннель_конец().спираль(ЦЕНТР, 150, -65).построить(),
               по_кругу(15, 90, false).тоннель_начало().спираль(ЦЕНТР, 90, 16).тоннель_конец()
                   .спираль(ЦЕНТР, 90, 134).построить()};
  у[4].унитазы = {{60, 104}, {-60, 104}, {0, 40}};
  // 6. Two zigzags at the sides: the cannon has to turn.
  у[5].пути = {Трасса({-140, 110}, 270).прямо(60).поворот(22.5, 180).прямо(15).тоннель_начало().прямо(25)
                   .тоннель_конец().прямо(15).поворот(22.5, -180).прямо(75).построить(),
               Трасса({140, 110}, 270).прямо(60).поворот(22.5, -180).прямо(15).тоннель_начало().прямо(25)
                   .тоннель_конец().прямо(15).поворот(22.5, 180).прямо(75).построить()};
  у[5].унитазы = {{0, 80}, {0, 150}, {-117.5, 95}, {117.5, 95}};
  // 7. A wide arc coming round from behind the cannon, and an inner one from behind the other way.
  у[6].пути = {по_кругу(270, 130, true).спираль(ЦЕНТР, 130, -60).тоннель_начало().спираль(ЦЕНТР, 130, -40)
                   .тоннель_конец().спираль(ЦЕНТР, 130, -110).построить(),
               по_кругу(-80, 75, false).тоннель_начало().спираль(ЦЕНТР, 75, 23).тоннель_конец()
                   .спираль(ЦЕНТР, 75, 177).построить()};
  у[6].унитазы = {{72, 72}, {-72, 72}, {0, -102}};
  // 8. Three chains: a wiggle down the middle and two hooks at the sides.
  у[7].пути = {Трасса({0, 175}, 270).тоннель_начало().прямо(25).тоннель_конец().поворот(30, 60).поворот(30, -120)
                   .поворот(30, 60).построить(),
               Трасса({-150, 20}, 90).прямо(60).поворот(30, -90).прямо(30).поворот(30, -90).прямо(20).построить(),
               Трасса({150, 20}, 90).прямо(60).поворот(30, 90).прямо(30).поворот(30, 90).прямо(20).построить()};
  у[7].унитазы = {{-105, 55}, {105, 55}, {-40, 130}};
  // 9. Three arcs about the cannon, alternating in direction.
  у[8].пути = {по_кругу(160, 160, true).спираль(ЦЕНТР, 160, -60).тоннель_начало().спираль(ЦЕНТР, 160, -20)
                   .тоннель_конец().спираль(ЦЕНТР, 160, -60).построить(),
               по_кругу(20, 115, false).спираль(ЦЕНТР, 115, 50).тоннель_начало().спираль(ЦЕНТР, 115, 20)
                   .тоннель_конец().спираль(ЦЕНТР, 115, 70).построить(),
               по_кругу(160, 70, true).тоннель_начало().спираль(ЦЕНТР, 70, -17).тоннель_конец()
                   .спираль(ЦЕНТР, 70, -123).построить()};
  у[8].унитазы = {{0, 137.5}, {0, 92.5}, {-140, 5}, {140, 5}};
  // 10. A short serpentine ahead and two spirals running in behind the cannon.
  у[9].пути = {Трасса({-90, 150}, 0).прямо(150).поворот(25, -180).прямо(150).построить(),
               по_кругу(160, 150, false).спираль(ЦЕНТР, 130, 35).тоннель_начало().спираль(ЦЕНТР, 120, 20)
                   .тоннель_конец().спираль(ЦЕНТР, 100, 35).построить(),
               по_кругу(20, 150, true).тоннель_начало().спираль(ЦЕНТР, 143.3, -12).тоннель_конец()
                   .спираль(ЦЕНТР, 100, -78).построить()};
  у[9].унитазы = {{0, 125}, {-60, 20}, {60, 20}, {0, -55}};
  // 11. Three arcs; the outer one goes all round the front, twice under ground.
  у[10].пути = {по_кругу(200, 165, true).спираль(ЦЕНТР, 165, -50).тоннель_начало().спираль(ЦЕНТР, 165, -40)
                    .тоннель_конец().спираль(ЦЕНТР, 165, -50).тоннель_начало().спираль(ЦЕНТР, 165, -30)
                    .тоннель_конец().спираль(ЦЕНТР, 165, -50).построить(),
                по_кругу(30, 110, false).тоннель_начало().спираль(ЦЕНТР, 110, 21).тоннель_конец()
                    .спираль(ЦЕНТР, 110, 99).построить(),
                по_кругу(160, 60, true).спираль(ЦЕНТР, 60, -60).тоннель_начало().спираль(ЦЕНТР, 60, -20)
                    .тоннель_конец().спираль(ЦЕНТР, 60, -60).построить()};
  у[10].унитазы = {{135.4, 23.9}, {-135.4, 23.9}, {0, 85}, {0, -60}};
  // 12. Three short spiral arms closing in from three sides, one of them behind the cannon.
  for (int к = 0; к < 3; ++к) {
    const double угол = 150.0 + 120.0 * к;
    у[11].пути.push_back(по_кругу(угол, 170, true).спираль(ЦЕНТР, 147.3, -25).тоннель_начало()
                             .спираль(ЦЕНТР, 136.4, -12).тоннель_конец().спираль(ЦЕНТР, 70, -73).построить());
    у[11].унитазы.push_back(полярно(35.0 + 120.0 * к, 120));
  }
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
