#pragma once
// Материал: the fixed-function surface a drawable object applies right before its mesh is drawn (colours,
// shininess, a diffuse texture) and the transparency flag that puts its objects in the second drawing pass.
// Materials are built in code or read from the "материал" member of an object descriptor. GL only in material.cpp.
//
// Ownership: textures belong to the texture cache; a material only shares them and never frees one.
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace ozo {

class Текстура;

// A colour that could not be read; the message is the JSON key it was read from. Thrown and caught inside the
// material reader only.
class МатериалИсключение : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What one application of a material sends to OpenGL, worked out without a context; Материал::применить sends
// it, all to GL_FRONT, in this order: ambient, specular (when present), diffuse, the texture, shininess.
struct ВызовыМатериала {
  using Цвет = std::array<float, 4>;
  Цвет окружающий{};
  // Absent while a specular texture is set.
  bool есть_бликовый = false;
  Цвет бликовый{};
  Цвет диффузный{};
  // Bound with Текстура::привязать; null binds texture 0, so that an untextured material never shows the texture
  // of the object drawn before it.
  std::shared_ptr<Текстура> текстура;
  float степень_блика = 0.0f;
};

class Материал {
 public:
  using Цвет = ВызовыМатериала::Цвет;

  // Diffuse (0.7, 0.7, 0.7, 1), ambient (0.1, 0.1, 0.1, 1), specular (0, 0, 0, 1), shininess 5, opaque, no
  // textures.
  Материал() = default;
  virtual ~Материал() = default;

  // Any of them may be null.
  virtual void установить_диффузную_текстуру(std::shared_ptr<Текстура> текстура);
  // Kept, never drawn with.
  virtual void установить_окружающую_текстуру(std::shared_ptr<Текстура> текстура);
  // Never bound; while it is set the specular colour is not sent.
  virtual void установить_бликовую_текстуру(std::shared_ptr<Текстура> текстура);
  // RGBA. Until an ambient colour is set explicitly, the ambient colour follows: the diffuse one divided by 5,
  // with alpha 1.
  virtual void установить_диффузный_цвет(float r, float g, float b, float a);
  // From now on diffuse changes leave the ambient colour alone.
  virtual void установить_окружающий_цвет(float r, float g, float b, float a);
  virtual void установить_бликовый_цвет(float r, float g, float b, float a);
  // GL takes a specular exponent in 0..128 only and refuses the whole call otherwise, leaving an error behind for
  // the next caller to trip over: a value outside is clamped to the nearer end, NaN becomes 0.
  virtual void установить_степень_блика(float степень);
  // A transparent material's objects are drawn in pass 2, all others in pass 1.
  virtual void установить_прозрачность(bool прозрачность);
  virtual bool прозрачен_ли() const;
  // Sends the material to OpenGL. Needs a current GL context.
  virtual void применить();

  // "Материал: Диффуз(0.7, 0.7, 0.7, 1) Окружающий(0.1, 0.1, 0.1, 1) Блик(0, 0, 0, 1) " (components "%.2g"); with
  // a diffuse texture "Диффузная текстура(...) " stands in place of the diffuse colour.
  virtual std::string toString() const;

  // What применить sends.
  ВызовыМатериала подготовить_применение() const;

  const Цвет& получить_диффузный_цвет() const { return диффузный_цвет; }
  const Цвет& получить_окружающий_цвет() const { return окружающий_цвет; }
  const Цвет& получить_бликовый_цвет() const { return бликовый_цвет; }
  float получить_степень_блика() const { return степень_блика; }
  bool окружающий_задан_ли() const { return окружающий_задан; }
  const std::shared_ptr<Текстура>& получить_диффузную_текстуру() const { return диффузная_текстура; }
  const std::shared_ptr<Текстура>& получить_окружающую_текстуру() const { return окружающая_текстура; }
  const std::shared_ptr<Текстура>& получить_бликовую_текстуру() const { return бликовая_текстура; }

 private:
  Цвет диффузный_цвет{0.7f, 0.7f, 0.7f, 1.0f};
  Цвет окружающий_цвет{0.1f, 0.1f, 0.1f, 1.0f};
  Цвет бликовый_цвет{0.0f, 0.0f, 0.0f, 1.0f};
  float степень_блика = 5.0f;
  bool окружающий_задан = false;
  bool прозрачность = false;
  std::shared_ptr<Текстура> диффузная_текстура;
  std::shared_ptr<Текстура> окружающая_текстура;
  std::shared_ptr<Текстура> бликовая_текстура;
};

}  // namespace ozo

namespace ozo::material {

// Where a material description gets a texture by image resource name; null when there is none. The engine manager
// passes its texture cache's getter.
using ПолучениеТекстуры = std::function<std::shared_ptr<Текстура>(const std::string& имя)>;

// A material from the JSON value of an object descriptor's "материал" member; null, without a message, when the
// value is not an object. Keys that are absent or unusable leave their defaults (a bad colour is logged under
// "материал"). получить_текстуру may be empty: a "диффузная_текстура" is then ignored.
std::shared_ptr<Материал> материал_из_json(const nlohmann::json& описание,
                                           const ПолучениеТекстуры& получить_текстуру);

// Reads the colour under ключ, when описание (an object) has it: an array whose first four elements are numbers,
// integers or not. установить gets the four; anything else is logged as "не получилось создать <ключ>" and
// установить is not called.
void прочитать_цвет(const nlohmann::json& описание, const std::string& ключ,
                    const std::function<void(float, float, float, float)>& установить);

}  // namespace ozo::material
