/*
 * Builds, lays out, draws and hit-tests HUD panel elements. Each element holds its rectangle as
 * fractions of its parent and mirrors it in pixels whenever a parent size is given, truncating
 * through усечь, which may throw ОшибкаПреобразования. A container keeps its children both in a
 * drawing-order vector and in a map by name, and changes the two together. The JSON builder
 * recurses with a depth counter, logs each fault and drops faulty children one at a time.
 */
#include "ozo/element_infopaneli.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/mesh.h"
#include "ozo/texture.h"

namespace ozo {
namespace {

using my_utils::journal::журналировать;
using my_utils::journal::УровниЖурнала;

constexpr const char* ТЕГ = "э-т_инфопанели";

void ошибка(const std::string& текст) {
  журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] { return текст; });
}

// The two counter-clockwise triangles of the unit square; a vertex at x = 1 carries u1, at y = 1 carries v0.
const std::vector<float> ВЕРШИНЫ_КВАДРАТА = {0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0};
// Each of the six vertices is listed once; no vertex is shared.
const std::vector<std::uint16_t> ИНДЕКСЫ_КВАДРАТА = {0, 1, 2, 3, 4, 5};

const char* да_нет(bool значение) { return значение ? "true" : "false"; }

// A double outside float's range becomes the infinity of its sign, as the hardware would make it, without the
// undefined conversion.
float в_float(double значение) {
  // Example: 1e39 is beyond float's largest finite value, about 3.4e38, so it becomes +infinity.
  constexpr double НАИБОЛЬШЕЕ = std::numeric_limits<float>::max();
  if (значение > НАИБОЛЬШЕЕ) return std::numeric_limits<float>::infinity();
  if (значение < -НАИБОЛЬШЕЕ) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(значение);
}

// Recursive worker: глубина is 0 for the top element and goes up by one for each level of
// children.
std::shared_ptr<ЭлементИнфопанели> построить(const nlohmann::json& описание, const ИсточникиИнфопанели& источники,
                                             int глубина) {
  if (!описание.is_object()) {
    ошибка("Ошибка получения данных для создания ЭлементИнфопанели");
    return nullptr;
  }
  const auto имя_в_описании = описание.find("имя");
  const auto координаты = описание.find("координаты");
  if (имя_в_описании == описание.end() || !имя_в_описании->is_string() || координаты == описание.end() ||
      !координаты->is_array()) {
    ошибка("Ошибка получения данных для создания ЭлементИнфопанели");
    return nullptr;
  }
  const std::string& имя = имя_в_описании->get_ref<const std::string&>();

  // A flag of the wrong type is logged, and the element is still built as a non-container, so its
  // children are never read.
  bool контейнер = false;
  if (const auto флаг = описание.find("контейнер"); флаг != описание.end()) {
    if (флаг->is_boolean()) {
      контейнер = флаг->get<bool>();
    } else {
      ошибка("Ошибка определения наличия контейнера для ЭлементИнфопанели с именем " + имя);
    }
  }

  std::array<float, 4> прямоугольник{};
  // Levels 0 to 63 pass; a descriptor at level 64 is refused together with everything under it.
  // Integer literals fail the coordinates, so [0, 0, 1, 1] is refused.
  if (глубина >= element_infopaneli::НАИБОЛЬШАЯ_ВЛОЖЕННОСТЬ ||
      !element_infopaneli::прочитать_четыре_дробных(*координаты, прямоугольник)) {
    ошибка("Ошибка создания ЭлементИнфопанели с именем " + имя);
    return nullptr;
  }
  auto элемент = std::make_shared<ЭлементИнфопанели>(имя, контейнер, прямоугольник[0], прямоугольник[1],
                                                     прямоугольник[2], прямоугольник[3]);

  if (const auto текстура = описание.find("текстура"); текстура != описание.end()) {
    // A wrongly typed key is logged; the element stays untextured, as it does when the getter is
    // unset or finds nothing.
    if (!текстура->is_string()) {
      ошибка("Ошибка получения текстуры для ЭлементИнфопанели с именем " + имя);
    } else if (источники.получить_текстуру) {
      // A missing image is logged by the texture cache itself.
      if (auto найдена = источники.получить_текстуру(текстура->get_ref<const std::string&>())) {
        элемент->установить_текстуру(std::move(найдена));
      }
    }
  }

  if (const auto окно = описание.find("координаты_текстуры"); окно != описание.end()) {
    std::array<float, 4> uv{};
    if (element_infopaneli::прочитать_четыре_дробных(*окно, uv)) {
      элемент->установить_координаты_текстуры_массивом(uv);
    } else {
      ошибка("Ошибка получения координат текстуры для ЭлементИнфопанели с именем " + имя);
    }
  }

  if (контейнер) {
    if (const auto дети = описание.find("элементы"); дети != описание.end() && дети->is_array()) {
      const auto добавить = [&элемент](const std::shared_ptr<ЭлементИнфопанели>& e) { элемент->добавить_элемент(e); };
      // A child's pixels are computed against this element's pixel size, which is still zero here.
      // A coordinate made infinite by в_float gives infinity × 0 = NaN, so усечь throws, and only
      // that child is logged and dropped.
      for (const nlohmann::json& ребёнок : *дети) {
        element_infopaneli::добавить_построенный(добавить, построить(ребёнок, источники, глубина + 1));
      }
    }
  }
  return элемент;
}

}  // namespace

ЭлементИнфопанели::ЭлементИнфопанели(std::string имя, bool контейнер, float x, float y, float ш, float в)
    : имя_(std::move(имя)), это_контейнер_(контейнер) {
  // Not the virtual calls: a derived class is not built yet.
  ЭлементИнфопанели::сбросить_координаты_текстуры();
  ЭлементИнфопанели::установить_относительные_координаты(x, y, ш, в);
}

ЭлементИнфопанели::~ЭлементИнфопанели() = default;

std::shared_ptr<ЭлементИнфопанели> ЭлементИнфопанели::родитель() const { return родитель_.lock(); }

void ЭлементИнфопанели::установить_родителя(const std::shared_ptr<ЭлементИнфопанели>& p) {
  // Pixels come first: a throw from вычислить_пиксели leaves before the link is stored.
  if (p) вычислить_пиксели(p->ширина_, p->высота_);
  родитель_ = p;
}

void ЭлементИнфопанели::установить_относительные_координаты(float x, float y, float ш, float в) {
  // Example: x = -0.25 becomes 0.75, and with ш = 0.2 the right edge lands near 0.95.
  отн_x_ = x < 0.0f ? x + 1.0f : x;
  отн_y_ = y < 0.0f ? y + 1.0f : y;
  отн_ш_ = ш;
  отн_в_ = в;
  отн_правый_ = отн_x_ + ш;
  отн_верхний_ = отн_y_ + в;
}

void ЭлементИнфопанели::вычислить_пиксели(std::int32_t W, std::int32_t H) {
  const float ширина_родителя = static_cast<float>(W);
  const float высота_родителя = static_cast<float>(H);
  // All four values are truncated before any field is written, so a throw changes nothing.
  // Example: a parent of 800 × 600 with отн_x 0.25 and отн_в 0.5 gives x = 200 and height 300.
  const std::int32_t x = element_infopaneli::усечь(отн_x_ * ширина_родителя);
  const std::int32_t y = element_infopaneli::усечь(отн_y_ * высота_родителя);
  const std::int32_t ширина = element_infopaneli::усечь(отн_ш_ * ширина_родителя);
  const std::int32_t высота = element_infopaneli::усечь(отн_в_ * высота_родителя);
  x_ = x;
  y_ = y;
  ширина_ = ширина;
  высота_ = высота;
}

void ЭлементИнфопанели::вычислить_пиксели_по_размеру(std::pair<std::int32_t, std::int32_t> размер) {
  вычислить_пиксели(размер.first, размер.second);
}

std::pair<std::int32_t, std::int32_t> ЭлементИнфопанели::размер_в_пикселях() const { return {ширина_, высота_}; }

void ЭлементИнфопанели::установить_размер_в_пикселях(std::int32_t ширина, std::int32_t высота) {
  const auto p = родитель();
  if (!p) return;
  const auto [ширина_родителя, высота_родителя] = p->размер_в_пикселях();
  if (ширина_родителя < 1 || высота_родителя < 1) return;
  const float PW = static_cast<float>(ширина_родителя);
  const float PH = static_cast<float>(высота_родителя);
  const float ш = static_cast<float>(ширина);
  const float в = static_cast<float>(высота);

  // Worked out in locals and stored at the end, so a failed truncation leaves the element as it was.
  float отн_ш = отн_ш_, отн_правый = отн_правый_, отн_в = отн_в_, отн_верхний = отн_верхний_;
  std::int32_t новая_ширина = ширина, новая_высота = высота;
  std::array<float, 4> uv = координаты_текстуры_;
  // The width fits when the left edge plus the asked width stays inside the parent. Example:
  // parent 800 wide, отн_x 0.75, asked 100: 600 + 100 ≤ 800, so отн_ш = 0.125 and the width stays
  // 100.
  if (PW >= отн_x_ * PW + ш) {
    отн_ш = ш / PW;
    отн_правый = отн_x_ + отн_ш;
  } else {
    // Asked for 400 instead, the element would reach 1000. It ends at the edge with отн_ш 0.25 and
    // width 200, and u1 = 0.25 / (400 / 800) = 0.5, the half of the image that stays visible.
    отн_правый = 1.0f;
    отн_ш = 1.0f - отн_x_;
    новая_ширина = element_infopaneli::усечь(отн_ш * PW);
    uv[2] = отн_ш / (ш / PW);
  }
  if (PH >= отн_y_ * PH + в) {
    отн_в = в / PH;
    отн_верхний = отн_y_ + отн_в;
  } else {
    отн_верхний = 1.0f;
    отн_в = 1.0f - отн_y_;
    новая_высота = element_infopaneli::усечь(отн_в * PH);
    uv[3] = отн_в / (в / PH);
  }
  отн_ш_ = отн_ш;
  отн_правый_ = отн_правый;
  отн_в_ = отн_в;
  отн_верхний_ = отн_верхний;
  ширина_ = новая_ширина;
  высота_ = новая_высота;
  координаты_текстуры_ = uv;
}

void ЭлементИнфопанели::установить_координаты_текстуры(float u0, float v0, float u1, float v1) {
  координаты_текстуры_ = {u0, v0, u1, v1};
  // Without a quad, the values wait for построить_меш, which reads them.
  if (меш_) меш_->установить_текстурные_координаты(текстурные_координаты_вершин());
}

void ЭлементИнфопанели::установить_координаты_текстуры_массивом(const std::array<float, 4>& к) {
  установить_координаты_текстуры(к[0], к[1], к[2], к[3]);
}

void ЭлементИнфопанели::сбросить_координаты_текстуры() { координаты_текстуры_ = {0.0f, 0.0f, 1.0f, 1.0f}; }

void ЭлементИнфопанели::построить_меш() {
  меш_ = std::make_shared<Меш>(ВЕРШИНЫ_КВАДРАТА, текстурные_координаты_вершин(), std::vector<float>{},
                               ИНДЕКСЫ_КВАДРАТА, false);
}

std::vector<float> ЭлементИнфопанели::текстурные_координаты_вершин() const {
  const auto [u0, v0, u1, v1] = координаты_текстуры_;
  // The pairs follow ВЕРШИНЫ_КВАДРАТА: (0,0) takes (u0, v1) and (1,1) takes (u1, v0), so the
  // bottom of the quad shows v1.
  return {u0, v1, u1, v0, u0, v0, u0, v1, u1, v1, u1, v0};
}

void ЭлементИнфопанели::установить_включено(bool включено) { включено_ = включено; }
bool ЭлементИнфопанели::включено_ли() const { return включено_; }
void ЭлементИнфопанели::переключить_включено() { включено_ = !включено_; }
const std::string& ЭлементИнфопанели::получить_имя() const { return имя_; }
void ЭлементИнфопанели::установить_текстуру(std::shared_ptr<Текстура> текстура) { текстура_ = std::move(текстура); }
bool ЭлементИнфопанели::контейнер_ли() const { return это_контейнер_; }

void ЭлементИнфопанели::нарисовать() {
  if (!включено_) return;
  // The quad is built on the first textured draw, so an element that is never given a texture
  // never makes one.
  if (текстура_ && !меш_) построить_меш();
  glPushMatrix();
  // Translate then scale maps the unit quad onto this element's rectangle. Children drawn inside
  // inherit this transform, so their fractions are fractions of this element.
  glTranslatef(отн_x_, отн_y_, 0.0f);
  glScalef(отн_ш_, отн_в_, 1.0f);
  if (текстура_) {
    текстура_->привязать();
    меш_->нарисовать();
  }
  if (это_контейнер_) {
    for (const auto& ребёнок : элементы_) ребёнок->нарисовать();
  }
  glPopMatrix();
}

void ЭлементИнфопанели::добавить_элемент(const std::shared_ptr<ЭлементИнфопанели>& e) {
  // A child that is linked elsewhere is refused, not moved.
  if (!это_контейнер_ || !e || e->родитель()) return;
  // Only an element owned by a shared_ptr can be linked to as a parent.
  std::shared_ptr<ЭлементИнфопанели> я = weak_from_this().lock();
  if (!я) return;
  // An element inside itself would be drawn, and kept alive, forever.
  for (auto предок = я; предок; предок = предок->родитель()) {
    if (предок == e) return;
  }
  // Linking can throw, so it comes before either list changes, and a failure adds nothing.
  e->установить_родителя(я);
  // A second child with the same name takes the old child's slot in the vector instead of being
  // appended, so the vector and the map keep the same children.
  const auto [место, новое] = по_имени_.try_emplace(e->имя_, e);
  if (новое) {
    элементы_.push_back(e);
  } else {
    std::replace(элементы_.begin(), элементы_.end(), место->second, e);
    место->second = e;
  }
}

std::shared_ptr<ЭлементИнфопанели> ЭлементИнфопанели::удалить_элемент(const ЭлементИнфопанели& e) {
  return удалить_элемент_по_имени(e.имя_);
}

std::shared_ptr<ЭлементИнфопанели> ЭлементИнфопанели::удалить_элемент_по_имени(std::string_view имя) {
  if (!это_контейнер_) return nullptr;
  const auto найден = по_имени_.find(std::string(имя));
  if (найден == по_имени_.end()) return nullptr;
  // Moving the pointer out first keeps the child alive through both erasures.
  std::shared_ptr<ЭлементИнфопанели> ребёнок = std::move(найден->second);
  по_имени_.erase(найден);
  std::erase(элементы_, ребёнок);
  // The link is reset directly, not through установить_родителя, so no pixels are recomputed.
  ребёнок->родитель_.reset();
  return ребёнок;
}

std::shared_ptr<ЭлементИнфопанели> ЭлементИнфопанели::найти_элемент(std::string_view имя) const {
  if (!это_контейнер_) return nullptr;
  const auto найден = по_имени_.find(std::string(имя));
  return найден == по_имени_.end() ? nullptr : найден->second;
}

bool ЭлементИнфопанели::содержит_пиксель(std::int32_t px, std::int32_t py) const {
  // In 64 bits: x + ширина may not fit 32.
  const std::int64_t x = x_, y = y_;
  // Example: x 200 with width 100 holds px 200 through 300.
  return x <= px && px <= x + ширина_ && y <= py && py <= y + высота_;
}

bool ЭлементИнфопанели::содержит_точку(float x, float y) const {
  return отн_x_ <= x && x <= отн_правый_ && отн_y_ <= y && y <= отн_верхний_;
}

bool ЭлементИнфопанели::содержит_точку_по_маске(float x, float y, const ТекстураВПамяти& маска) const {
  if (!содержит_точку(x, y)) return false;
  if (маска.получить_формат() != texture::ФОРМАТ_RGBA) return true;
  const std::uint8_t* пиксели = маска.пиксели();
  const std::int64_t ширина = маска.получить_ширину();
  const std::int64_t высота = маска.получить_высоту();
  const std::int64_t на_пиксель = маска.байт_на_пиксель();
  const std::int64_t шаг = маска.шаг_строки();
  // A row step shorter than a row would make rows overlap, so such a mask is refused before any
  // indexing.
  if (пиксели == nullptr || ширина < 1 || высота < 1 || на_пиксель < 4 || шаг < ширина * на_пиксель) return false;

  const auto [u0, v0, u1, v1] = координаты_текстуры_;
  // The mapping is linear across the window: the left edge gives u0 and the right edge u1; the
  // bottom gives v1 and the top v0. Example: with 64 rows, v0 0 and v1 1, the bottom edge reads
  // row 64, which is clamped to 63.
  const float tu = u0 + (u1 - u0) * (x - отн_x_) / отн_ш_;
  const float tv = v1 + (v0 - v1) * (y - отн_y_) / отн_в_;
  // A product that overflows is infinite and clamps like any other point beyond the image.
  const double столбец_точно = std::round(static_cast<float>(ширина) * tu);
  const double строка_точно = std::round(static_cast<float>(высота) * tv);
  // On a zero-size element, a point on its edge gives 0 / 0, which is NaN, so the test fails
  // instead of clamping.
  if (std::isnan(столбец_точно) || std::isnan(строка_точно)) return false;
  const auto столбец = static_cast<std::int64_t>(std::clamp(столбец_точно, 0.0, static_cast<double>(ширина - 1)));
  const auto строка = static_cast<std::int64_t>(std::clamp(строка_точно, 0.0, static_cast<double>(высота - 1)));
  // Byte 3 of an RGBA texel is its alpha.
  return пиксели[столбец * на_пиксель + строка * шаг + 3] != 0;
}

std::string ЭлементИнфопанели::toString() const {
  // The size test skips the separator before the first child, when only "{" has been written.
  std::string дети = "{";
  for (const auto& ребёнок : элементы_) {
    if (дети.size() > 1) дети += ", ";
    дети += ребёнок->имя_ + ": " + ребёнок->toString();
  }
  дети += "}";
  return my_utils::сформатировать(
      "%s включено=%s, x=%d, y=%d, ширина=%d, высота=%d отн_x=%g, отн_y=%g, отн_ш=%g, отн_в=%g, это_контейнер=%s, "
      "элементы=%s",
      имя_.c_str(), да_нет(включено_), x_, y_, ширина_, высота_, отн_x_, отн_y_, отн_ш_, отн_в_,
      да_нет(это_контейнер_), дети.c_str());
}

}  // namespace ozo

namespace ozo::element_infopaneli {

std::int32_t усечь(float значение) {
  // Exactly representable bounds: -2^31 fits, 2^31 does not; NaN fails both comparisons.
  if (!(значение >= -2147483648.0f && значение < 2147483648.0f)) {
    throw ОшибкаПреобразования(my_utils::сформатировать("Значение %g не переводится в 32-битное целое", значение));
  }
  // Example: 3.9 gives 3, and -3.9 gives -3.
  return static_cast<std::int32_t>(значение);
}

// 1 is refused where 1.0 is accepted.
bool это_дробное(const nlohmann::json& значение) { return значение.is_number_float(); }

bool прочитать_четыре_дробных(const nlohmann::json& значение, std::array<float, 4>& куда) {
  // Values are read into a local array, so a failure at any of the four leaves куда as it was.
  if (!значение.is_array() || значение.size() < 4) return false;
  std::array<float, 4> прочитано{};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!это_дробное(значение[i])) return false;
    прочитано[i] = в_float(значение[i].get<double>());
  }
  куда = прочитано;
  return true;
}

std::shared_ptr<ЭлементИнфопанели> создать_элемент_из_json(const nlohmann::json& описание,
                                                           const ИсточникиИнфопанели& источники) {
  return построить(описание, источники, 0);
}

void добавить_построенный(const std::function<void(const std::shared_ptr<ЭлементИнфопанели>&)>& добавить,
                          const std::shared_ptr<ЭлементИнфопанели>& ребёнок) {
  // Only ОшибкаПреобразования is caught; any other exception from добавить goes on to the caller.
  if (!ребёнок) return;
  try {
    добавить(ребёнок);
  } catch (const ОшибкаПреобразования&) {
    ошибка("Ошибка создания ЭлементИнфопанели с именем " + ребёнок->получить_имя());
  }
}

}  // namespace ozo::element_infopaneli
