#pragma once
// Stand-ins for the HUD tests that run without a GL context: a texture that only has a size, an in-memory mask
// built from bytes, and a texture source that counts what it was asked for.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ozo/element_infopaneli.h"
#include "ozo/texture.h"

namespace ozo::test {

// A GL texture that never touches GL: a size and nothing to bind.
class ТекстураБезGL : public Текстура {
 public:
  ТекстураБезGL(int ширина_, int высота_) {
    ширина = ширина_;
    высота = высота_;
    формат = texture::ФОРМАТ_RGBA;
  }
  void привязать() override {}
  void загрузить(const std::string&) override {}
};

// An image in memory whose rows are exactly шаг bytes long: the vector ends where the last row ends, so a read past
// the image is a read past the vector, which AddressSanitizer reports.
class МаскаВПамяти : public ТекстураВПамяти {
 public:
  МаскаВПамяти(int ширина_, int высота_, int формат_, int байт_на_пиксель_, std::vector<std::uint8_t> байты,
               int шаг = 0)
      : байты_(std::move(байты)), на_пиксель_(байт_на_пиксель_), шаг_(шаг > 0 ? шаг : ширина_ * байт_на_пиксель_) {
    ширина = ширина_;
    высота = высота_;
    формат = формат_;
    байты_.shrink_to_fit();
  }
  // An RGBA mask whose alpha is given per pixel, row by row from the top; colour bytes are 7.
  static МаскаВПамяти из_альфы(int ширина_, int высота_, const std::vector<std::uint8_t>& альфа) {
    std::vector<std::uint8_t> байты;
    for (std::uint8_t a : альфа) байты.insert(байты.end(), {7, 7, 7, a});
    return МаскаВПамяти(ширина_, высота_, texture::ФОРМАТ_RGBA, 4, std::move(байты));
  }
  void загрузить(const std::string&) override {}
  const std::uint8_t* пиксели() const override { return байты_.empty() ? nullptr : байты_.data(); }
  int шаг_строки() const override { return шаг_; }
  int байт_на_пиксель() const override { return на_пиксель_; }

 private:
  std::vector<std::uint8_t> байты_;
  int на_пиксель_;
  int шаг_;
};

// Textures by name from a table; counts every request.
struct ТаблицаТекстур {
  std::map<std::string, std::shared_ptr<Текстура>> текстуры;
  std::map<std::string, int> запросы;

  ИсточникиИнфопанели источники() {
    ИсточникиИнфопанели и;
    и.получить_текстуру = [this](const std::string& имя) -> std::shared_ptr<Текстура> {
      ++запросы[имя];
      const auto найдена = текстуры.find(имя);
      return найдена == текстуры.end() ? nullptr : найдена->second;
    };
    return и;
  }
};

}  // namespace ozo::test
