#pragma once
// Объект: the drawable thing of the scene, a mesh with a material hung on a place. Objects are made in code or
// from object descriptor files (kind "объект", ".ob") through ЗагруженныеОбъекты, which keeps the first object
// built from a file and hands out copies of it afterwards. Needs meshes and materials; GL only through them.
//
// Ownership: objects live in std::shared_ptr like every movable object. Meshes and materials are shared: a copy
// of an object draws the very mesh and material of its source, so changing a shared material's colour changes
// every object that uses it.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "ozo/dvigimyi_object.h"
#include "ozo/material.h"
#include "ozo/mesh.h"
#include "ozo/resources.h"

namespace ozo {

class Объект : public ДвижимыйОбъект {
 public:
  // Own name: имя followed by the next value of ozo_object::счётчик_объектов (шар1 for the first object ever
  // made). A null материал becomes a new default material; меш may be null until set.
  Объект(const std::string& имя, std::shared_ptr<Меш> меш, std::shared_ptr<Материал> материал);
  // The same mesh and material, the source's base name and a number of its own; unattached.
  Объект(const Объект& другой);
  Объект& operator=(const Объект&) = delete;

  // Applies the material and draws the mesh in pass 2 for a transparent material, in pass 1 for any other; in
  // every other pass nothing. Without a mesh or a material nothing is drawn. Needs a current GL context when
  // something is drawn.
  void нарисовать(int проход) override;
  // The mesh's faces; 0 without a mesh.
  int число_граней() const override;

  virtual void установить_меш(std::shared_ptr<Меш> меш);
  virtual void установить_материал(std::shared_ptr<Материал> материал);
  virtual std::shared_ptr<Материал> получить_материал() const;
  virtual std::shared_ptr<Меш> получить_меш() const;
  // The name given at construction, without the number.
  const std::string& получить_базовое_имя() const { return базовое_имя; }

 private:
  std::shared_ptr<Меш> меш;
  std::shared_ptr<Материал> материал;
  std::string базовое_имя;
};

}  // namespace ozo

namespace ozo::ozo_object {

// Raised by every construction of an Объект, both constructors; numbering is global over all objects of the
// thread. Starts at 0, so the first object gets 1.
extern thread_local std::int32_t счётчик_объектов;

// Where an object descriptor gets its mesh, skeleton and texture by resource name. The engine manager fills it
// with its own cache getters.
struct ИсточникиОбъекта {
  mesh::ИсточникиМеша меш;
  material::ПолучениеТекстуры получить_текстуру;
};

// An object from a parsed descriptor {"имя": string, "меш": mesh descriptor, "материал": material description}.
// Null when описание is no object, "имя" is missing or no string, "меш" is missing or yields no mesh; logs nothing
// itself (the mesh reader logs its own failures). A missing or unusable "материал" gives a default material.
std::shared_ptr<Объект> объект_из_json(const nlohmann::json& описание, const ИсточникиОбъекта& источники);

}  // namespace ozo::ozo_object

namespace ozo {

// The object cache. The first request for a name gets the object built from its file, which the cache keeps as
// the prototype; every later request gets a fresh copy of the prototype, so each caller can hang its object on a
// place of its own. NOTE: changes to the first caller's object (its mesh or material) are thus seen by later
// copies. A failed load stores nothing: the next request reads the file again and logs again.
class ЗагруженныеОбъекты : public ЗагруженныеРесурсы<Объект> {
 public:
  // имена must outlive the cache.
  ЗагруженныеОбъекты(const ИменаРесурсов& имена, ozo_object::ИсточникиОбъекта источники);

  // Reads the descriptor file of имя and stores its object. Logs under "объект" and returns false when there is
  // no file, the file is no valid UTF-8 JSON, or the descriptor yields no object.
  bool загрузить(const std::string& имя) override;
  // A copy of the stored prototype; the prototype itself when this request loaded it; null (logged) when the
  // load fails.
  std::shared_ptr<Объект> получить(const std::string& имя) override;

  ozo_object::ИсточникиОбъекта источники;
};

}  // namespace ozo
