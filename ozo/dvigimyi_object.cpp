/*
 * Gives each movable object the name it was built with and a weak link to its place, which is read
 * by locking it; an object reports zero faces by default.
 */
#include "ozo/dvigimyi_object.h"

#include <utility>

#include "ozo/mesto.h"

namespace ozo {

ДвижимыйОбъект::ДвижимыйОбъект(std::string имя_) : имя(std::move(имя_)) {}

ДвижимыйОбъект::~ДвижимыйОбъект() = default;

const std::string& ДвижимыйОбъект::получить_имя() const { return имя; }

std::shared_ptr<Место> ДвижимыйОбъект::получить_место() const { return место.lock(); }

void ДвижимыйОбъект::установить_место(const std::shared_ptr<Место>& место_) { место = место_; }

int ДвижимыйОбъект::число_граней() const { return 0; }

}  // namespace ozo
