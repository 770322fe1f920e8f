#pragma once
// ДвижимыйОбъект: what can hang on a place (drawable object, camera, lamp). It has a name, under which its place
// files it, and knows the one place it hangs on. The place owns it while it is attached; the link back to the place
// is weak and reads as null once the place is gone.
#include <memory>
#include <string>

namespace ozo {

class Место;

class ДвижимыйОбъект {
 public:
  explicit ДвижимыйОбъект(std::string имя);
  virtual ~ДвижимыйОбъект();

  // A copy would carry a place that does not list it; derived copies build a fresh base from a name instead.
  ДвижимыйОбъект(const ДвижимыйОбъект&) = delete;
  ДвижимыйОбъект& operator=(const ДвижимыйОбъект&) = delete;

  virtual const std::string& получить_имя() const;
  // Null when unattached, or once the place has been destroyed.
  virtual std::shared_ptr<Место> получить_место() const;
  // Sets the link only; no place's map changes (Место::прикрепить_объект and the detaching operations use it).
  virtual void установить_место(const std::shared_ptr<Место>& место);
  // Called by the place for every attached object, once with pass 1 and once with pass 2 per frame.
  virtual void нарисовать(int проход) = 0;
  virtual int число_граней() const;

 private:
  std::weak_ptr<Место> место;
  const std::string имя;
};

}  // namespace ozo
