#pragma once
// ЭлементИнфопанели: a textured rectangle of a HUD panel, placed inside its parent element in fractions of the
// parent's size; a container element holds named children. The pixel fields mirror the relative rectangle in the
// parent's pixels for hit tests and for fitting to a pixel size. Elements are built in code or from the JSON of a
// panel descriptor. GL is used only in element_infopaneli.cpp.
//
// Conventions: origin at the bottom left, y up, both for the relative rectangle and for the pixels. Texture
// coordinates are (u0, v0, u1, v1) with v0 at the top edge of the quad (image rows run top-down).
// Ownership: elements live in std::shared_ptr (std::make_shared); a container owns its children, the link back to
// the parent is weak. Children are kept, found and drawn in the order they were added. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ozo {

class Меш;
class Текстура;
class ТекстураВПамяти;
class TTFШрифт;

// Where HUD elements and panels get their textures and fonts by resource name; an unset getter or a null result
// means "there is none". The engine manager fills it with its own получить_текстуру and получить_шрифт.
struct ИсточникиИнфопанели {
  std::function<std::shared_ptr<Текстура>(const std::string& имя)> получить_текстуру;
  std::function<std::shared_ptr<TTFШрифт>(const std::string& имя)> получить_шрифт;
};

// A pixel value that is NaN or does not fit a 32-bit signed integer.
class ОшибкаПреобразования : public std::range_error {
 public:
  using std::range_error::range_error;
};

class ЭлементИнфопанели : public std::enable_shared_from_this<ЭлементИнфопанели> {
 public:
  using Элементы = std::vector<std::shared_ptr<ЭлементИнфопанели>>;

  // Enabled, texture rectangle (0, 0, 1, 1), relative rectangle as for установить_относительные_координаты; no
  // parent and zero pixels.
  ЭлементИнфопанели(std::string имя, bool контейнер, float x, float y, float ш, float в);
  virtual ~ЭлементИнфопанели();
  ЭлементИнфопанели(const ЭлементИнфопанели&) = delete;
  ЭлементИнфопанели& operator=(const ЭлементИнфопанели&) = delete;

  // Null without a parent, or once the parent is gone.
  virtual std::shared_ptr<ЭлементИнфопанели> родитель() const;
  // Sets the link only (no container's list changes) and, for a parent, computes the pixels from its pixel size.
  // Throws ОшибкаПреобразования as вычислить_пиксели does; the link is then left unchanged.
  virtual void установить_родителя(const std::shared_ptr<ЭлементИнфопанели>& p);

  // Fractions of the parent; a negative x or y gets +1 (counts from the right or top). Pixels are not recomputed.
  virtual void установить_относительные_координаты(float x, float y, float ш, float в);
  // The pixel rectangle in a parent of W × H pixels, truncated toward zero. Only this element changes. Throws
  // ОшибкаПреобразования for a product that is NaN or outside the 32-bit range, changing nothing.
  virtual void вычислить_пиксели(std::int32_t W, std::int32_t H);
  virtual void вычислить_пиксели_по_размеру(std::pair<std::int32_t, std::int32_t> размер);
  virtual std::pair<std::int32_t, std::int32_t> размер_в_пикселях() const;
  // Fits the element to ширина × высота pixels of its parent. What sticks out past the parent's right or top edge
  // is clipped: the rectangle ends at the edge and u1 (v1) becomes the share of the image that stays visible. An
  // already built quad sees the new u1/v1 only after the next установить_координаты_текстуры. Nothing changes
  // without a parent or when the parent is below 1 pixel in either direction.
  virtual void установить_размер_в_пикселях(std::int32_t ширина, std::int32_t высота);

  // Stores the rectangle and pushes it into the quad when the quad exists.
  virtual void установить_координаты_текстуры(float u0, float v0, float u1, float v1);
  virtual void установить_координаты_текстуры_массивом(const std::array<float, 4>& координаты);
  // (0, 0, 1, 1); an already built quad keeps its texture coordinates.
  virtual void сбросить_координаты_текстуры();
  // The unit quad: two counter-clockwise triangles over (0, 0)-(1, 1), texture coordinates as
  // текстурные_координаты_вершин, zero normals. Needs no GL context.
  virtual void построить_меш();

  virtual void установить_включено(bool включено);
  virtual bool включено_ли() const;
  virtual void переключить_включено();
  virtual const std::string& получить_имя() const;
  // Null: the element draws nothing of its own, its children still draw.
  virtual void установить_текстуру(std::shared_ptr<Текстура> текстура);

  // Under the modelview matrix of the parent's unit square: this element's quad, then its children in the order
  // they were added. A disabled element draws nothing, children included. Needs a current GL context and, for a
  // textured element, the vertex, normal and texture-coordinate client arrays enabled.
  virtual void нарисовать();

  virtual bool контейнер_ли() const;
  // Takes e only when this is a container and e is not null, has no parent, and is neither this element nor one
  // of its ancestors; otherwise nothing happens. A child of the same name is replaced in its place in the drawing
  // order (it keeps its parent link). e's pixels are computed from this element's pixel size; on
  // ОшибкаПреобразования nothing is added and the error goes on.
  virtual void добавить_элемент(const std::shared_ptr<ЭлементИнфопанели>& e);
  // Removes whichever child bears e's name.
  virtual std::shared_ptr<ЭлементИнфопанели> удалить_элемент(const ЭлементИнфопанели& e);
  // Removes the child, clears its parent link (its pixels stay) and returns it; null when there is none.
  virtual std::shared_ptr<ЭлементИнфопанели> удалить_элемент_по_имени(std::string_view имя);
  // The direct child of that name, or null (always null for a non-container).
  virtual std::shared_ptr<ЭлементИнфопанели> найти_элемент(std::string_view имя) const;

  // Hit tests; bounds inclusive on all four sides. Pixels of the parent:
  virtual bool содержит_пиксель(std::int32_t px, std::int32_t py) const;
  // Fractions of the parent; NaN gives false.
  virtual bool содержит_точку(float x, float y) const;
  // The point must lie in the rectangle and, for an RGBA mask, on a texel of non-zero alpha, the mask being read
  // through the element's texture rectangle; a mask of another format leaves the decision to the rectangle. A
  // point on the right or bottom edge reads the last column or row; points mapped outside the image (texture
  // coordinates beyond 0..1) read the nearest edge texel, as a clamped texture shows it. Nothing outside the
  // mask's rows is ever read: a mask without pixels, or whose layout cannot hold its size, gives false.
  virtual bool содержит_точку_по_маске(float x, float y, const ТекстураВПамяти& маска) const;

  // "имя включено=..., x=..., ..., элементы={имя: ..., ...}", children by their own text form.
  virtual std::string toString() const;

  // The texture coordinates of the quad's six vertices, (u, v) each: (u0, v1), (u1, v0), (u0, v0), (u0, v1),
  // (u1, v1), (u1, v0).
  std::vector<float> текстурные_координаты_вершин() const;

  float отн_x() const noexcept { return отн_x_; }
  float отн_y() const noexcept { return отн_y_; }
  float отн_правый() const noexcept { return отн_правый_; }
  float отн_верхний() const noexcept { return отн_верхний_; }
  float отн_ш() const noexcept { return отн_ш_; }
  float отн_в() const noexcept { return отн_в_; }
  const std::array<float, 4>& координаты_текстуры() const noexcept { return координаты_текстуры_; }
  std::int32_t x() const noexcept { return x_; }
  std::int32_t y() const noexcept { return y_; }
  std::int32_t ширина() const noexcept { return ширина_; }
  std::int32_t высота() const noexcept { return высота_; }
  const std::shared_ptr<Текстура>& текстура() const noexcept { return текстура_; }
  // Null until the first draw with a texture (or построить_меш).
  const std::shared_ptr<Меш>& меш() const noexcept { return меш_; }
  // In drawing order.
  const Элементы& элементы() const noexcept { return элементы_; }

 protected:
  bool включено_ = true;
  float отн_x_ = 0.0f;
  float отн_y_ = 0.0f;
  float отн_правый_ = 0.0f;
  float отн_верхний_ = 0.0f;
  float отн_ш_ = 0.0f;
  float отн_в_ = 0.0f;
  std::array<float, 4> координаты_текстуры_{0.0f, 0.0f, 1.0f, 1.0f};
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  std::int32_t ширина_ = 0;
  std::int32_t высота_ = 0;
  std::string имя_;
  bool это_контейнер_ = false;
  Элементы элементы_;
  std::unordered_map<std::string, std::shared_ptr<ЭлементИнфопанели>> по_имени_;
  std::shared_ptr<Текстура> текстура_;
  std::shared_ptr<Меш> меш_;
  std::weak_ptr<ЭлементИнфопанели> родитель_;
};

}  // namespace ozo

namespace ozo::element_infopaneli {

// Element descriptors nested deeper than this below the panel are refused like a faulty element: the builder,
// the drawing and the text form all walk the tree recursively.
inline constexpr int НАИБОЛЬШАЯ_ВЛОЖЕННОСТЬ = 64;

// Truncation toward zero to a 32-bit integer; throws ОшибкаПреобразования for NaN or a value out of range.
std::int32_t усечь(float значение);

// Whether a JSON value is a floating-point literal (with a decimal point or an exponent); an integer literal is not.
bool это_дробное(const nlohmann::json& значение);

// Four floating-point literals from elements 0..3 of a JSON array (more are ignored), as 32-bit floats; false
// when the value is not an array, is shorter, or any of the four is not a floating-point literal.
bool прочитать_четыре_дробных(const nlohmann::json& значение, std::array<float, 4>& куда);

// An element from its descriptor {"имя", "координаты", "контейнер", "текстура", "координаты_текстуры",
// "элементы"}, textures fetched through источники. Every fault is logged under "э-т_инфопанели"; a faulty element
// gives null, a faulty child is dropped and its siblings stay. Never throws for any JSON value.
std::shared_ptr<ЭлементИнфопанели> создать_элемент_из_json(const nlohmann::json& описание,
                                                           const ИсточникиИнфопанели& источники);

// Hands a built child to добавить (a container's or a panel's добавить_элемент); a null child is skipped, and a
// child whose pixels cannot be computed in its new parent (ОшибкаПреобразования) is logged as a faulty element
// and dropped.
void добавить_построенный(const std::function<void(const std::shared_ptr<ЭлементИнфопанели>&)>& добавить,
                          const std::shared_ptr<ЭлементИнфопанели>& ребёнок);

}  // namespace ozo::element_infopaneli
