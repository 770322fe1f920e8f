#pragma once
// Triangle meshes: the static Меш (version 1 ".me" file, or arrays given in code) drawn with client-side vertex
// arrays, the skinned МешСоСкелетом (version 2 file) deformed on the CPU from a skeleton's bone states, the reader
// of mesh descriptors and the mesh cache. Needs the skeleton module for bone states; GL only in mesh.cpp.
//
// Ownership: every mesh owns its data block, its interleaved array and its current positions, and every pointer it
// draws from points into its own storage, also after a copy or a move. Copies of a МешСоСкелетом share what never
// changes after loading (rest positions, group names, weights) and the skeleton, through shared_ptr to const.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ozo/resources.h"
#include "ozo/skelet.h"
#include "ozo/vector.h"

namespace ozo {

namespace mesh {
// A mesh file opened for reading, its first bytes already taken for the label check; made only in mesh.cpp.
class ОткрытыйФайл;

// Storage that is about to be overwritten whole: growing it leaves the new elements uninitialised instead of
// zero-filling them first.
template <class Т>
struct БезЗаполнения : std::allocator<Т> {
  template <class Другой>
  struct rebind {
    using other = БезЗаполнения<Другой>;
  };
  БезЗаполнения() noexcept = default;
  template <class Другой>
  БезЗаполнения(const БезЗаполнения<Другой>&) noexcept {}
  template <class Что>
  void construct(Что* где) noexcept(std::is_nothrow_default_constructible_v<Что>) {
    ::new (static_cast<void*>(где)) Что;
  }
  template <class Что, class... Аргументы>
  void construct(Что* где, Аргументы&&... аргументы) {
    ::new (static_cast<void*>(где)) Что(std::forward<Аргументы>(аргументы)...);
  }
};
template <class Т>
using Буфер = std::vector<Т, БезЗаполнения<Т>>;
}  // namespace mesh

// A faulty mesh file or descriptor; carries a message only.
class МешИсключение : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Меш {
 public:
  // Reads a version 1 file (UTF-8 path). раздельные: draw from three separate arrays instead of one interleaved
  // array. Throws МешИсключение for a faulty file; file system errors propagate as std::filesystem errors.
  Меш(const std::string& путь, bool раздельные);
  // The same from a file открыть_меш has opened, so the file is opened once.
  Меш(mesh::ОткрытыйФайл& файл, bool раздельные);
  // From arrays given in code: V = позиции.size() / 3, F = индексы.size() / 3. An empty normal list means zero
  // normals. Throws МешИсключение when a count exceeds 65535, текстурные_координаты hold fewer than 2V floats,
  // нормали are neither empty nor at least 3V floats, or an index is not below V.
  Меш(const std::vector<float>& позиции, const std::vector<float>& текстурные_координаты,
      const std::vector<float>& нормали, const std::vector<std::uint16_t>& индексы, bool раздельные);
  // A version 1 copy with its own data, in the source's drawing mode.
  Меш(const Меш& другой);
  // Takes the source's storage; the source is left an empty mesh (no vertices, no triangles).
  Меш(Меш&& другой) noexcept;
  // Assignment could slice a МешСоСкелетом into a Меш; copies are made by construction only.
  Меш& operator=(const Меш&) = delete;
  Меш& operator=(Меш&&) = delete;
  virtual ~Меш() = default;

  // Points the four drawing pointers into the data block.
  virtual void указать_раздельные_массивы();
  // Builds the interleaved array (u, v, nx, ny, nz, x, y, z per vertex) and points the indices into the data.
  virtual void построить_чередующийся_массив();
  // Issues the vertex-array calls and one glDrawElements. The caller has enabled the vertex, normal and
  // texture-coordinate client arrays and applied the material.
  virtual void нарисовать() const;
  virtual std::uint16_t число_граней() const;
  // Static meshes ignore skeletons and animations.
  virtual void установить_скелет(std::shared_ptr<const Скелет> скелет);
  virtual bool анимировать(const std::string& анимация, float время);
  virtual bool смешать_анимации(const std::string& анимация1, float время1, const std::string& анимация2,
                                float время2, float доля);
  // Moves the mesh to separate arrays for good.
  virtual void перейти_на_раздельные_массивы();
  // Overwrites the texture coordinates with the first 2V floats of uv, switching to separate arrays first.
  // Throws МешИсключение, changing nothing, when uv holds fewer than 2V floats.
  virtual void установить_текстурные_координаты(const std::vector<float>& uv);
  virtual std::uint16_t получить_версию() const;
  // Diagnostic text form.
  virtual std::string toString() const;

  // What the mesh draws from. In interleaved mode позиции, нормали and текстурные_координаты are null.
  const float* позиции() const noexcept { return позиции_; }
  const float* текстурные_координаты() const noexcept { return текстурные_координаты_; }
  const std::uint16_t* индексы() const noexcept { return индексы_; }
  const float* нормали() const noexcept { return нормали_; }
  // 32V + 6F bytes laid out like the file's geometry block: positions, texture coordinates, normals, indices.
  std::span<const std::uint8_t> данные() const noexcept { return данные_; }
  // 8V floats in interleaved mode, empty in separate mode.
  std::span<const float> чередующийся_массив() const noexcept { return чередующийся_массив_; }
  const float* указатель_чередующегося() const noexcept { return указатель_чередующегося_; }
  std::uint16_t количество_граней() const noexcept { return количество_граней_; }
  std::uint16_t количество_вершин() const noexcept { return количество_вершин_; }
  // True only after a switch to separate arrays; a МешСоСкелетом draws separately with it false.
  bool раздельные_массивы() const noexcept { return раздельные_массивы_; }
  // When true the mesh cache hands out copies after the first request.
  bool независимые_копии() const noexcept { return независимые_копии_; }
  void установить_независимые_копии(bool значение) noexcept { независимые_копии_ = значение; }

 protected:
  struct БезНастройки {};
  // Fields only, no drawing set-up and no log line: the start of every constructor of this class and the next.
  explicit Меш(БезНастройки) noexcept {}
  Меш(const Меш& другой, БезНастройки);

  // Reads a version 1 file past its label: the counts and the geometry block.
  void загрузить_версию_1(mesh::ОткрытыйФайл& файл, bool раздельные);
  // Takes the geometry block of V vertices and F triangles as the data, after checking its size and every index.
  // Throws МешИсключение before anything is stored. The block is the buffer the file was read into, so loading
  // copies the file's bytes only once.
  void принять_геометрию(mesh::Буфер<std::uint8_t>&& блок, std::uint16_t вершин, std::uint16_t граней);
  // Interleaved or separate, by the separate flag.
  void настроить_отрисовку();
  std::string положение_вершин_в_данных() const;
  float* изменяемые_позиции() noexcept;

  const float* позиции_ = nullptr;
  const float* текстурные_координаты_ = nullptr;
  const std::uint16_t* индексы_ = nullptr;
  const float* нормали_ = nullptr;
  mesh::Буфер<std::uint8_t> данные_;
  mesh::Буфер<float> чередующийся_массив_;
  const float* указатель_чередующегося_ = nullptr;
  std::uint16_t количество_граней_ = 0;
  std::uint16_t количество_вершин_ = 0;
  bool раздельные_массивы_ = false;
  std::uint16_t версия_ = 0;
  bool независимые_копии_ = false;
};

// The weights of the vertices: the records of vertex i are записи[начала[i]] .. записи[начала[i + 1] - 1], one per
// group, ascending by group. начала has V + 1 entries.
struct ВесаВершин {
  struct Вес {
    std::uint16_t группа = 0;
    float вес = 0.0f;
  };
  std::vector<std::uint32_t> начала;
  std::vector<Вес> записи;

  std::span<const Вес> вершины(std::uint16_t вершина) const {
    return std::span<const Вес>(записи).subspan(начала[вершина], начала[вершина + 1u] - начала[вершина]);
  }
};

class МешСоСкелетом : public Меш {
 public:
  // Reads a version 2 file. Throws МешИсключение for a faulty file, including triangle indices not below V and
  // weight records naming a group or vertex the file does not have.
  explicit МешСоСкелетом(const std::string& путь);
  // The same from a file открыть_меш has opened.
  explicit МешСоСкелетом(mesh::ОткрытыйФайл& файл);
  // Own data and current positions; shares rest positions, group names, weights and skeleton with the source.
  // The copy moves no vertex until установить_скелет is called on it.
  МешСоСкелетом(const МешСоСкелетом& другой);
  МешСоСкелетом(МешСоСкелетом&& другой) noexcept;

  // Always from separate arrays; the positions are the current ones after a deformation.
  void нарисовать() const override;
  // скелет must not be null. Records which groups are named after its bones.
  void установить_скелет(std::shared_ptr<const Скелет> скелет) override;
  // время in frames. False, changing nothing, without a skeleton.
  bool анимировать(const std::string& анимация, float время) override;
  bool смешать_анимации(const std::string& анимация1, float время1, const std::string& анимация2, float время2,
                        float доля) override;
  std::string toString() const override;

  // Moves every vertex to the weighted mean, over its moving bones, of R·(x − p)·S + p + T, and draws the result.
  // Always true.
  bool деформировать(const СостоянияКостей& состояния);

  const std::vector<std::string>& имена_групп() const noexcept { return *имена_групп_; }
  // Ascending numbers of the groups named after a bone of the current skeleton.
  const std::vector<std::uint16_t>& группы_в_скелете() const noexcept { return группы_в_скелете_; }
  const ВесаВершин& веса_вершин() const noexcept { return *веса_вершин_; }
  const std::vector<Вектор3>& начальное_положение_вершин() const noexcept { return *начальное_положение_вершин_; }
  const std::vector<Вектор3>& текущее_положение_вершин() const noexcept { return текущее_положение_вершин_; }
  const std::shared_ptr<const Скелет>& скелет() const noexcept { return скелет_; }

 private:
  // Reads a version 2 file past its label.
  void загрузить(mesh::ОткрытыйФайл& файл);

  std::shared_ptr<const std::vector<std::string>> имена_групп_;
  std::vector<std::uint16_t> группы_в_скелете_;
  std::shared_ptr<const ВесаВершин> веса_вершин_;
  std::shared_ptr<const std::vector<Вектор3>> начальное_положение_вершин_;
  std::vector<Вектор3> текущее_положение_вершин_;
  std::shared_ptr<const Скелет> скелет_;
};

// The mesh cache. A mesh whose independent-copies flag is set is handed out as a new copy on every request after
// the first; the first caller always gets the stored mesh.
class ЗагруженныеМеши : public ЗагруженныеРесурсы<Меш> {
 public:
  using ЗагруженныеРесурсы<Меш>::ЗагруженныеРесурсы;
  bool загрузить(const std::string& имя) override;
  std::shared_ptr<Меш> получить(const std::string& имя) override;
};

}  // namespace ozo

namespace ozo::mesh {

// The state of a group that has no bone state: zero rest pose, flags 0, so it moves nothing.
extern const СостояниеАнимацииКости СОСТОЯНИЕ_БЕЗ_АНИМАЦИИ;

// Reads the first 6 bytes and builds a Меш (version 1, interleaved) or a МешСоСкелетом (version 2) from the file,
// which stays open between the two. Throws МешИсключение for any other header; file system errors propagate.
std::unique_ptr<Меш> открыть_меш(const std::string& путь);

// Where a mesh descriptor gets its mesh and skeleton by resource name; null when there is none. The engine
// manager passes its own getters.
struct ИсточникиМеша {
  std::function<std::shared_ptr<Меш>(const std::string& имя)> получить_меш;
  std::function<std::shared_ptr<const Скелет>(const std::string& имя)> получить_скелет;
};

// The mesh of a descriptor {"имя", "тип_отрисовки", "независимые_копии", "скелет"}, with its settings applied.
// Throws МешИсключение when the descriptor names no mesh that can be had.
std::shared_ptr<Меш> меш_из_json(const nlohmann::json& описание, const ИсточникиМеша& источники);

}  // namespace ozo::mesh
