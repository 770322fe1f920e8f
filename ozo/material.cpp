/*
 * Holds a material's colours, shininess, textures and transparency flag, and turns them into
 * fixed-function GL_FRONT state. подготовить_применение gathers what to send into a
 * ВызовыМатериала without a context, and применить replays it. The reader in ozo::material builds
 * a material from JSON through the same setters, so their side effects, the derived ambient colour
 * and the clamped shininess, also hold for loaded materials.
 */
#include "ozo/material.h"

#include <GL/gl.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"
#include "ozo/texture.h"

namespace ozo {
namespace {

using my_utils::journal::УровниЖурнала;

constexpr const char* ТЕГ = "материал";
// GL_SHININESS accepts 0..128.
constexpr float НАИБОЛЬШАЯ_СТЕПЕНЬ_БЛИКА = 128.0f;

// "%.2g" drops trailing zeros, so 0.7 prints as 0.7 and 1.0 as 1; the trailing space lets toString
// join the pieces directly.
std::string цвет_текстом(const char* название, const Материал::Цвет& ц) {
  return my_utils::сформатировать("%s(%.2g, %.2g, %.2g, %.2g) ", название, static_cast<double>(ц[0]),
                                  static_cast<double>(ц[1]), static_cast<double>(ц[2]), static_cast<double>(ц[3]));
}

// Textures carry no text form of their own; their GL name and size tell them apart in a log line.
std::string текстура_текстом(const Текстура& т) {
  return my_utils::сформатировать("Текстура(%u, %dx%d)", static_cast<unsigned>(т.получить_номер()),
                                  т.получить_ширину(), т.получить_высоту());
}

}  // namespace

void Материал::установить_диффузную_текстуру(std::shared_ptr<Текстура> текстура) {
  диффузная_текстура = std::move(текстура);
}

void Материал::установить_окружающую_текстуру(std::shared_ptr<Текстура> текстура) {
  окружающая_текстура = std::move(текстура);
}

void Материал::установить_бликовую_текстуру(std::shared_ptr<Текстура> текстура) {
  бликовая_текстура = std::move(текстура);
}

void Материал::установить_диффузный_цвет(float r, float g, float b, float a) {
  диффузный_цвет = {r, g, b, a};
  // Example: diffuse (0.5, 1, 0, 0.3) gives ambient (0.1, 0.2, 0, 1) while no ambient colour has
  // been set.
  if (!окружающий_задан) окружающий_цвет = {r / 5.0f, g / 5.0f, b / 5.0f, 1.0f};
}

void Материал::установить_окружающий_цвет(float r, float g, float b, float a) {
  окружающий_цвет = {r, g, b, a};
  окружающий_задан = true;
}

void Материал::установить_бликовый_цвет(float r, float g, float b, float a) { бликовый_цвет = {r, g, b, a}; }

void Материал::установить_степень_блика(float степень) {
  // The comparison is false for NaN, so NaN takes the 0 branch; 200 becomes 128 and -3 becomes 0.
  степень_блика = степень >= 0.0f ? std::min(степень, НАИБОЛЬШАЯ_СТЕПЕНЬ_БЛИКА) : 0.0f;
}

void Материал::установить_прозрачность(bool значение) { прозрачность = значение; }

bool Материал::прозрачен_ли() const { return прозрачность; }

ВызовыМатериала Материал::подготовить_применение() const {
  ВызовыМатериала вызовы;
  вызовы.окружающий = окружающий_цвет;
  вызовы.есть_бликовый = бликовая_текстура == nullptr;
  вызовы.бликовый = бликовый_цвет;
  вызовы.диффузный = диффузный_цвет;
  вызовы.текстура = диффузная_текстура;
  вызовы.степень_блика = степень_блика;
  return вызовы;
}

void Материал::применить() {
  const ВызовыМатериала вызовы = подготовить_применение();
  glMaterialfv(GL_FRONT, GL_AMBIENT, вызовы.окружающий.data());
  if (вызовы.есть_бликовый) glMaterialfv(GL_FRONT, GL_SPECULAR, вызовы.бликовый.data());
  glMaterialfv(GL_FRONT, GL_DIFFUSE, вызовы.диффузный.data());
  if (вызовы.текстура) {
    вызовы.текстура->привязать();
  } else {
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  glMaterialf(GL_FRONT, GL_SHININESS, вызовы.степень_блика);
}

// Shininess, transparency and the ambient and specular textures are not part of the text.
std::string Материал::toString() const {
  std::string текст = "Материал: ";
  if (диффузная_текстура) {
    текст += "Диффузная текстура(" + текстура_текстом(*диффузная_текстура) + ") ";
  } else {
    текст += цвет_текстом("Диффуз", диффузный_цвет);
  }
  текст += цвет_текстом("Окружающий", окружающий_цвет);
  текст += цвет_текстом("Блик", бликовый_цвет);
  return текст;
}

}  // namespace ozo

namespace ozo::material {

using nlohmann::json;

void прочитать_цвет(const json& описание, const std::string& ключ,
                    const std::function<void(float, float, float, float)>& установить) {
  if (!описание.is_object()) return;
  const auto найдено = описание.find(ключ);
  if (найдено == описание.end()) return;
  try {
    const json& значение = *найдено;
    // Elements past the fourth are ignored; a shorter array or a non-array is an error for this
    // key.
    if (!значение.is_array() || значение.size() < 4) throw МатериалИсключение(ключ);
    std::array<float, 4> цвет{};
    for (std::size_t i = 0; i < цвет.size(); ++i) {
      const json& элемент = значение[i];
      // Integers count too: [1, 0, 0, 1] is a colour.
      if (!элемент.is_number()) throw МатериалИсключение(ключ);
      // A boolean fails the check above, since nlohmann::json does not count it as a number;
      // integers and doubles are converted to float here.
      цвет[i] = элемент.get<float>();
    }
    // Reached only when all four elements passed, so the setter is never called with a partial
    // colour.
    установить(цвет[0], цвет[1], цвет[2], цвет[3]);
  } catch (const МатериалИсключение& и) {
    // Caught here, so one bad colour keeps that colour's default and the rest of the description
    // is still read.
    my_utils::journal::журналировать(ТЕГ, УровниЖурнала::Ошибка,
                                     [&] { return my_utils::сформатировать("не получилось создать %s", и.what()); });
  }
}

std::shared_ptr<Материал> материал_из_json(const json& описание, const ПолучениеТекстуры& получить_текстуру) {
  if (!описание.is_object()) return nullptr;
  auto материал = std::make_shared<Материал>();

  // The diffuse colour goes first: it sets a derived ambient colour that an explicit one then replaces.
  прочитать_цвет(описание, "диффузный_цвет",
                 [&](float r, float g, float b, float a) { материал->установить_диффузный_цвет(r, g, b, a); });
  прочитать_цвет(описание, "окружающий_цвет",
                 [&](float r, float g, float b, float a) { материал->установить_окружающий_цвет(r, g, b, a); });
  прочитать_цвет(описание, "бликовый_цвет",
                 [&](float r, float g, float b, float a) { материал->установить_бликовый_цвет(r, g, b, a); });

  // Only a literal with a fraction or an exponent: 10 is refused, 10.0 and 1e1 are taken.
  if (const auto степень = описание.find("степень_блика");
      степень != описание.end() && степень->is_number_float()) {
    // Goes through the setter, so 500.0 is stored as 128 and a negative value as 0.
    материал->установить_степень_блика(степень->get<float>());
  }

  // An empty получить_текстуру is tested before the call, which would otherwise throw
  // std::bad_function_call.
  if (const auto имя = описание.find("диффузная_текстура");
      имя != описание.end() && имя->is_string() && получить_текстуру) {
    // The texture cache logs a missing image itself.
    if (auto текстура = получить_текстуру(имя->get<std::string>())) {
      // A null result leaves the material untextured, so применить binds texture 0 for it.
      материал->установить_диффузную_текстуру(std::move(текстура));
    }
  }

  // false or a non-boolean value leaves the material opaque, so its objects are drawn in pass 1.
  if (const auto прозрачность = описание.find("присутствует_прозрачность");
      прозрачность != описание.end() && прозрачность->is_boolean() && прозрачность->get<bool>()) {
    материал->установить_прозрачность(true);
  }
  return материал;
}

}  // namespace ozo::material
