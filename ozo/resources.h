#pragma once
// Resources are asked for by kind and short name, never by path. ИменаРесурсов scans the resource folders once
// and maps (kind, name) to a file; ЗагруженныеРесурсы<T> is the cache of one resource type that loads a name on
// its first request and keeps it for the rest of the run. Main thread only.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ozo {

// The one failure of a name lookup; its message is the kind followed by the name in brackets, e.g. меш[шар].
class РесурсыИсключение : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ИменаРесурсов {
 public:
  // Scans каталоги in order, one level deep; a later folder overrides an earlier one. Missing folders are
  // skipped silently; a folder that exists but cannot be listed throws std::filesystem::filesystem_error.
  explicit ИменаРесурсов(const std::vector<std::string>& каталоги);
  virtual ~ИменаРесурсов() = default;

  // Adds the entries of the given folders to имена. Entries of one folder are taken in byte order of their file
  // names, so that of a.jpg and a.png the same one wins on every machine.
  virtual void просмотреть_каталоги(const std::vector<std::string>& каталоги);

  // The path recorded for (имя, вид); names and kinds compare exactly. Throws РесурсыИсключение.
  virtual std::string путь(const std::string& имя, const std::string& вид) const;

  // kind -> (name -> path); a kind appears only once a file of it was found.
  std::map<std::string, std::map<std::string, std::string>> имена;
  std::vector<std::string> каталоги;
  // kind -> its extensions, with the dot, lower case.
  std::map<std::string, std::vector<std::string>> расширения;
};

namespace resources {

// Unicode simple lower-case mapping of UTF-8 text, from the C library's tables for the C.UTF-8 locale (on a
// system without that locale: ASCII, Latin-1, Latin Extended-A and Cyrillic only); malformed bytes pass through
// unchanged.
std::string в_нижний_регистр(std::string_view текст);

// The generic cache's log line for a name that could not be loaded.
void сообщить_об_отсутствии(const std::string& имя);

}  // namespace resources

// Cache of one resource type. Loaded resources are shared: every caller of a name gets the same instance, unless a
// derived cache overrides получить. A failed load stores nothing, so the next request tries (and logs) again.
template <class T>
class ЗагруженныеРесурсы {
 public:
  // имена_ресурсов is not owned and must outlive the cache (the engine manager owns both).
  explicit ЗагруженныеРесурсы(const ИменаРесурсов& имена_ресурсов) : имена_ресурсов(имена_ресурсов) {}
  virtual ~ЗагруженныеРесурсы() = default;
  ЗагруженныеРесурсы(const ЗагруженныеРесурсы&) = delete;
  ЗагруженныеРесурсы& operator=(const ЗагруженныеРесурсы&) = delete;

  // Loads each name in order, skipping names already present when только_новые; results are ignored.
  virtual void загрузить_список(const std::vector<std::string>& список, bool только_новые) {
    for (const std::string& имя : список) {
      if (только_новые && загруженные.contains(имя)) continue;
      загрузить(имя);
    }
  }

  // Finds the file of имя, reads it and stores the result under имя. On any failure: logs, stores nothing and
  // returns false.
  virtual bool загрузить(const std::string& имя) = 0;

  // The stored instance, loading it first when needed; null (after the log lines) when the load fails.
  virtual std::shared_ptr<T> получить(const std::string& имя) {
    auto найден = загруженные.find(имя);
    if (найден == загруженные.end()) {
      if (!загрузить(имя)) {
        resources::сообщить_об_отсутствии(имя);
        return nullptr;
      }
      найден = загруженные.find(имя);
      if (найден == загруженные.end()) return nullptr;
    }
    return найден->second;
  }

  // Loads every listed name again; a new instance replaces the stored one.
  virtual void загрузить_все(const std::vector<std::string>& список) { загрузить_список(список, false); }

  const ИменаРесурсов& имена_ресурсов;
  std::map<std::string, std::shared_ptr<T>> загруженные;
};

}  // namespace ozo
