/*
 * Places a HUD panel in the SDL window and loads panels from JSON files. The panel turns its
 * coordinates, of one of the ТипКоординат kinds, into a pixel viewport and window fractions, then
 * sizes an inner full-size container element to that viewport; all element calls go to this
 * container. Loading runs name → path → bytes → JSON → panel, and logs and stops at the first
 * failing step.
 */
#include "ozo/infopanel.h"

#include <SDL_opengl.h>

#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/zavisimost/okno_SDL2.h"

namespace ozo {
namespace {

using element_infopaneli::усечь;
using my_utils::journal::журналировать;
using my_utils::journal::УровниЖурнала;

constexpr const char* ТЕГ = "инфопанель";

const char* да_нет(bool значение) { return значение ? "true" : "false"; }

struct ЗакрытьФайл {
  void operator()(std::FILE* файл) const noexcept { std::fclose(файл); }
};

// The whole file as bytes; false when it cannot be opened or read to its end (a folder, for one).
bool прочитать_файл(const std::string& путь, std::string& куда) {
  std::unique_ptr<std::FILE, ЗакрытьФайл> файл(std::fopen(путь.c_str(), "rb"));
  if (!файл) return false;
  std::string байты;
  char кусок[1 << 14];
  std::size_t прочитано = 0;
  while ((прочитано = std::fread(кусок, 1, sizeof кусок, файл.get())) > 0) байты.append(кусок, прочитано);
  if (std::ferror(файл.get())) return false;
  куда = std::move(байты);
  return true;
}

}  // namespace

Инфопанель::Инфопанель(std::string имя, ИсточникиИнфопанели менеджер, ТипКоординат тип, float x, float y, float ш,
                       float в)
    : менеджер_(std::move(менеджер)),
      имя_(std::move(имя)),
      контейнер_(std::make_shared<ЭлементИнфопанели>(имя_ + "_контейнер", true, 0.0f, 0.0f, 1.0f, 1.0f)) {
  // A throw from усечь propagates out of the constructor; создать_инфопанель_из_json catches it.
  Инфопанель::установить_координаты(тип, x, y, ш, в);
}

Инфопанель::~Инфопанель() = default;

void Инфопанель::установить_координаты(ТипКоординат тип, float x, float y, float ш, float в) {
  // The window size is read at the time of the call; the stored pixels do not follow later window
  // changes until the coordinates are set again.
  const auto& окно = zavisimost::okno_SDL2::параметры_окна;
  const float W = static_cast<float>(окно.ширина);
  const float H = static_cast<float>(окно.высота);
  // Worked out in locals and stored at the end, so a failed truncation leaves the panel as it was.
  float отн_x = 0.0f, отн_y = 0.0f, отн_ш = 0.0f, отн_в = 0.0f;
  std::int32_t px = 0, py = 0, ширина = 0, высота = 0;
  switch (тип) {
    case ТипКоординат::Относительно:
      // Both axes are fractions of the window; a negative x or y counts from the right or top.
      отн_x = x < 0.0f ? x + 1.0f : x;
      отн_y = y < 0.0f ? y + 1.0f : y;
      px = усечь(отн_x * W);
      py = усечь(отн_y * H);
      ширина = усечь(W * ш);
      высота = усечь(H * в);
      отн_ш = ш;
      отн_в = в;
      break;
    case ТипКоординат::ОтносительноX:
      // Sizes and y are in units of window width, so a square stays square. Example: in 800 × 600
      // with ш = в = 0.25, both sizes are 200 pixels and отн_в is about 0.33; y = 0.3 gives отн_y
      // = 0.4.
      отн_x = x < 0.0f ? x + 1.0f : x;
      px = усечь(отн_x * W);
      отн_ш = ш;
      ширина = усечь(W * ш);
      высота = усечь(W * в);
      отн_в = static_cast<float>(высота) / H;
      отн_y = W * y / H;
      // A negative y gets +1 after scaling: y = -0.3 becomes -0.4 + 1 = 0.6.
      if (y < 0.0f) отн_y += 1.0f;
      py = усечь(отн_y * H);
      break;
    case ТипКоординат::ОтносительноY:
      // This is the mirror case: sizes and x are in units of window height.
      отн_y = y < 0.0f ? y + 1.0f : y;
      py = усечь(H * отн_y);
      отн_в = в;
      высота = усечь(H * в);
      ширина = усечь(H * ш);
      отн_ш = static_cast<float>(ширина) / W;
      отн_x = H * x / W;
      if (x < 0.0f) отн_x += 1.0f;
      px = усечь(W * отн_x);
      break;
    case ТипКоординат::Абсолютно:
    default:
      // Values are in pixels, and a negative x or y counts back from the right or top edge.
      // Example: x = -100 in an 800-wide window is 700 pixels, отн_x 0.875. The default case also
      // catches any other enum value.
      px = x < 0.0f ? усечь(W + x) : усечь(x);
      py = y < 0.0f ? усечь(H + y) : усечь(y);
      ширина = усечь(ш);
      высота = усечь(в);
      отн_x = static_cast<float>(px) / W;
      // The fractional sizes come from ш and в as given, not from the truncated pixels.
      отн_ш = ш / W;
      отн_y = static_cast<float>(py) / H;
      отн_в = в / H;
      break;
  }
  тип_координат_ = тип;
  отн_x_ = отн_x;
  отн_y_ = отн_y;
  отн_ш_ = отн_ш;
  отн_в_ = отн_в;
  x_ = px;
  y_ = py;
  ширина_ = ширина;
  высота_ = высота;
  // The container's rectangle is the unit square, so its pixels are exact and cannot fail.
  контейнер_->вычислить_пиксели(ширина_, высота_);
}

void Инфопанель::установить_включено(bool включено) { включено_ = включено; }
bool Инфопанель::включено_ли() const { return включено_; }
void Инфопанель::переключить_включено() { включено_ = !включено_; }
const std::string& Инфопанель::получить_имя() const { return имя_; }

// Every element call goes to the container, so its rules apply: a name already present replaces
// its child, and an element that is null or already parented is refused.
void Инфопанель::добавить_элемент(const std::shared_ptr<ЭлементИнфопанели>& e) { контейнер_->добавить_элемент(e); }

std::shared_ptr<ЭлементИнфопанели> Инфопанель::удалить_элемент(const ЭлементИнфопанели& e) {
  return контейнер_->удалить_элемент(e);
}

std::shared_ptr<ЭлементИнфопанели> Инфопанель::удалить_элемент_по_имени(std::string_view имя) {
  return контейнер_->удалить_элемент_по_имени(имя);
}

std::shared_ptr<ЭлементИнфопанели> Инфопанель::найти_элемент(std::string_view имя) const {
  return контейнер_->найти_элемент(имя);
}

void Инфопанель::нарисовать() {
  // A negative size (a descriptor can ask for one) is not a viewport GL takes: nothing to draw.
  if (!включено_ || ширина_ < 0 || высота_ < 0) return;
  // The viewport is the panel; with the 0..1 orthographic projection, the container's unit square
  // fills it.
  glViewport(x_, y_, ширина_, высота_);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Lighting and the depth test stay off afterwards. Only the blend function is set; GL_BLEND is
  // left as the caller has it.
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  контейнер_->нарисовать();
}

bool Инфопанель::содержит_пиксель(std::int32_t px, std::int32_t py) const {
  // In 64 bits: x + ширина may not fit 32.
  const std::int64_t x = x_, y = y_;
  // Example: x 100 with width 200 holds px 100 through 300.
  return x <= px && px <= x + ширина_ && y <= py && py <= y + высота_;
}

Координаты2D<float> Инфопанель::в_относительные_координаты(std::int32_t px, std::int32_t py) const {
  // The subtraction is in 64 bits, so it cannot overflow. Example: x 100, width 200, px 200 gives
  // 0.5; a zero width gives infinity or NaN.
  const auto dx = static_cast<float>(std::int64_t{px} - x_);
  const auto dy = static_cast<float>(std::int64_t{py} - y_);
  return {dx / static_cast<float>(ширина_), dy / static_cast<float>(высота_)};
}

std::string Инфопанель::toString() const {
  return my_utils::сформатировать(
      "%s включено=%s, x=%d, y=%d, ширина=%d, высота=%d \nотн_x=%g, отн_y=%g, отн_ш=%g, отн_в=%g, \nконтейнер=%s",
      имя_.c_str(), да_нет(включено_), x_, y_, ширина_, высота_, отн_x_, отн_y_, отн_ш_, отн_в_,
      контейнер_->toString().c_str());
}

ЗагруженныеИнфопанели::ЗагруженныеИнфопанели(const ИменаРесурсов& имена_ресурсов, ИсточникиИнфопанели менеджер)
    : ЗагруженныеРесурсы<Инфопанель>(имена_ресурсов), менеджер(std::move(менеджер)) {}

bool ЗагруженныеИнфопанели::загрузить(const std::string& имя) {
  std::string путь;
  try {
    // An unknown name throws РесурсыИсключение, which is turned into a logged false.
    путь = имена_ресурсов.путь(имя, "инфопанель");
  } catch (const РесурсыИсключение&) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка,
                  [&] { return my_utils::сформатировать("Отсутствует файл инфопанели %s", имя.c_str()); });
    return false;
  }
  std::string текст;
  if (!прочитать_файл(путь, текст)) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка,
                  [&] { return my_utils::сформатировать("Ошибка чтения файла инфопанели %s", путь.c_str()); });
    return false;
  }
  // The parser accepts only well-formed UTF-8, so a file in another encoding fails here like any bad syntax; a
  // number too large for a double is its out_of_range error, not a parse_error, and fails here too.
  nlohmann::json описание;
  try {
    описание = nlohmann::json::parse(текст);
  } catch (const nlohmann::json::exception&) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка,
                  [&] { return my_utils::сформатировать("Ошибка парсера в файле инфопанели %s", путь.c_str()); });
    return false;
  }
  // The builder logs nothing for the panel itself, so the failure is logged here together with the
  // path.
  auto панель = infopanel::создать_инфопанель_из_json(описание, менеджер);
  if (!панель) {
    журналировать(ТЕГ, УровниЖурнала::Ошибка,
                  [&] { return my_utils::сформатировать("Ошибка построения в файле инфопанели %s", путь.c_str()); });
    return false;
  }
  // The panel is stored only after every step has succeeded, so a failed load leaves any panel
  // already stored under имя untouched.
  загруженные[имя] = std::move(панель);
  return true;
}

}  // namespace ozo

namespace ozo::infopanel {

ТипКоординат тип_координат_из_json(const nlohmann::json* значение) {
  // Absent, non-string or unrecognised values all give Абсолютно. The comparison is exact, so
  // "относительно" in lower case is absolute too.
  if (значение == nullptr || !значение->is_string()) return ТипКоординат::Абсолютно;
  const auto& имя = значение->get_ref<const std::string&>();
  if (имя == "Относительно") return ТипКоординат::Относительно;
  if (имя == "ОтносительноX") return ТипКоординат::ОтносительноX;
  if (имя == "ОтносительноY") return ТипКоординат::ОтносительноY;
  return ТипКоординат::Абсолютно;
}

std::shared_ptr<Инфопанель> создать_инфопанель_из_json(const nlohmann::json& описание,
                                                       const ИсточникиИнфопанели& менеджер) {
  if (!описание.is_object()) return nullptr;
  const auto имя = описание.find("имя");
  const auto координаты = описание.find("координаты");
  if (имя == описание.end() || !имя->is_string() || координаты == описание.end() || !координаты->is_array()) {
    return nullptr;
  }
  const auto тип_в_описании = описание.find("тип_координат");
  // &* turns the found iterator into a pointer; an absent key passes null.
  const ТипКоординат тип = тип_координат_из_json(тип_в_описании == описание.end() ? nullptr : &*тип_в_описании);
  std::array<float, 4> прямоугольник{};
  if (!element_infopaneli::прочитать_четыре_дробных(*координаты, прямоугольник)) return nullptr;

  std::shared_ptr<Инфопанель> панель;
  try {
    // ОшибкаПреобразования comes from a value that does not fit 32-bit pixels, for example a
    // coordinate made infinite by в_float.
    панель = std::make_shared<Инфопанель>(имя->get_ref<const std::string&>(), менеджер, тип, прямоугольник[0],
                                          прямоугольник[1], прямоугольник[2], прямоугольник[3]);
  } catch (const ОшибкаПреобразования&) {
    return nullptr;
  }
  // Elements are added in order; a faulty one is logged and dropped while the others stay.
  if (const auto элементы = описание.find("элементы"); элементы != описание.end() && элементы->is_array()) {
    const auto добавить = [&панель](const std::shared_ptr<ЭлементИнфопанели>& e) { панель->добавить_элемент(e); };
    for (const nlohmann::json& элемент : *элементы) {
      element_infopaneli::добавить_построенный(добавить, element_infopaneli::создать_элемент_из_json(элемент, менеджер));
    }
  }
  return панель;
}

}  // namespace ozo::infopanel
