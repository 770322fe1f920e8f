/*
 * Per-thread game event handler; once a quit is requested, each pump ends before any polling.
 */
#include "src/sobytija.h"

namespace sobytija {

thread_local std::shared_ptr<СобытияИгры> события_игры;

bool СобытияИгры::разобрать_очередь() {
  if (выход_запрошен) return true;
  return МинимальныйОбработчикСобытий::разобрать_очередь();
}

}  // namespace sobytija
