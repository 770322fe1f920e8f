/*
 * Loads a binary skeleton file into bone names, rest poses, a parent hierarchy and named keyframe
 * animations, and turns those animations into per-bone states. Читатель walks the bytes
 * little-endian and checks the remaining length before every read. Скелет::прочитать parses into
 * locals and moves them into the members only after every check has passed. поза_кадра builds a
 * pose from one frame, поза blends two neighbouring frames, and состояния_по_именам keys the
 * result by bone name; смешать_анимации blends two such tables. ЗагруженныеСкелеты connects this
 * loader to the generic resource cache and turns every failure into a logged false.
 */
#include "ozo/skelet.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"

namespace ozo {
namespace {

using my_utils::journal::УровниЖурнала;
namespace fs = std::filesystem;

constexpr const char* ТЕГ = "скелет";
// These six bytes must match the start of the file exactly; a file shorter than six bytes fails
// the same check.
constexpr std::uint8_t ЗАГОЛОВОК[6] = {'O', 'Z', 'O', ' ', 2, 0};
// Size of one rest record: three position floats, twelve skipped bytes and four rotation floats,
// 12 + 12 + 16 = 40.
constexpr std::size_t РАЗМЕР_НАЧАЛЬНОЙ_КОСТИ = 40;

// Little-endian reader over the file's bytes. Every read checks the bytes that remain first, so nothing a file
// holds can make it look past the end.
class Читатель {
 public:
  explicit Читатель(std::span<const std::uint8_t> байты) : байты_(байты) {}

  // This cannot underflow, because позиция_ only advances after потребовать has confirmed that the
  // bytes exist.
  std::size_t осталось() const { return байты_.size() - позиция_; }

  // Fails unless n more bytes are there; used before allocating room for a count read from the file.
  void потребовать(std::uint64_t n) const {
    // The count is 64-bit so that a caller's product of 16-bit counts cannot wrap before this
    // comparison.
    if (n > осталось()) throw СкелетИсключение("Файл скелета короче, чем требуют его счётчики");
  }

  std::uint16_t u16() {
    потребовать(2);
    // Low byte first: the bytes 0x34, 0x12 give 0x1234.
    const std::uint16_t значение = static_cast<std::uint16_t>(байты_[позиция_] | (байты_[позиция_ + 1] << 8));
    позиция_ += 2;
    return значение;
  }

  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }

  float f32() {
    потребовать(4);
    std::uint32_t биты = 0;
    // Walks from the last byte down, so the byte at позиция_ ends up least significant, the same
    // order as u16; bit_cast then reinterprets the bits without any numeric conversion.
    for (int i = 3; i >= 0; --i) биты = (биты << 8) | байты_[позиция_ + static_cast<std::size_t>(i)];
    позиция_ += 4;
    return std::bit_cast<float>(биты);
  }

  std::string текст() {
    // A 16-bit length prefix caps a text at 65535 bytes, and a zero length gives an empty string;
    // the bytes are copied as they are, with no encoding check.
    const std::uint16_t длина = u16();
    потребовать(длина);
    std::string значение(reinterpret_cast<const char*>(байты_.data() + позиция_), длина);
    позиция_ += длина;
    return значение;
  }

  void пропустить(std::size_t n) {
    потребовать(n);
    позиция_ += n;
  }

 private:
  std::span<const std::uint8_t> байты_;
  std::size_t позиция_ = 0;
};

// a·(1 − s) + b·s
Вектор3 смесь(const Вектор3& a, const Вектор3& b, float s) {
  // s = 0 gives a and s = 1 gives b; values of s outside [0, 1] extrapolate.
  return a.умножить_на_число(1.0f - s).плюс(b.умножить_на_число(s));
}

// Reads the channels and rows of one animation and checks them against the format's limits, which evaluation
// relies on: a row for every frame of the range, and channels that name existing bones.
Анимация прочитать_анимацию(Читатель& читатель, std::size_t число_костей, const std::string& имя) {
  Анимация анимация;
  const std::uint16_t каналов = читатель.u16();
  const std::uint16_t строк = читатель.u16();
  анимация.первый_кадр = читатель.i16();
  анимация.последний_кадр = читатель.i16();
  // The frame range is inclusive, so equal first and last frames make one frame.
  if (анимация.последний_кадр < анимация.первый_кадр) {
    throw СкелетИсключение(my_utils::сформатировать("Последний кадр анимации %s раньше первого", имя.c_str()));
  }
  // Widened to 32 bits: with first −32768 and last 32767 the count is 65536, which fits in none of
  // the 16-bit types.
  const std::int32_t кадров = std::int32_t{анимация.последний_кадр} - анимация.первый_кадр + 1;
  // Rows beyond the frame count are allowed and read, but evaluation never addresses them.
  if (строк < кадров) {
    throw СкелетИсключение(my_utils::сформатировать("В анимации %s %u строк на %d кадров", имя.c_str(),
                                                    unsigned{строк}, int{кадров}));
  }
  // Each channel header is two u16 values (4 bytes), and each row holds one float per channel. For
  // example, 3 channels and 10 rows need 12 + 120 = 132 bytes. The check runs before resize, so a
  // large count in a short file throws instead of allocating.
  читатель.потребовать(4ULL * каналов + 4ULL * каналов * строк);
  анимация.диспетчер.resize(каналов);
  for (КаналАнимации& канал : анимация.диспетчер) {
    канал.номер_кости = читатель.u16();
    канал.тип_кривой = читатель.u16();
    // The check uses the bone count read earlier, so for a skeleton read from a file поза_кадра
    // never meets a channel whose bone is missing.
    if (канал.номер_кости >= число_костей) {
      throw СкелетИсключение(my_utils::сформатировать("Канал анимации %s ссылается на отсутствующую кость %u",
                                                      имя.c_str(), unsigned{канал.номер_кости}));
    }
  }
  анимация.число_строк = строк;
  // Values are stored row by row, каналов floats per row, in file order.
  анимация.кривые.resize(std::size_t{каналов} * строк);
  for (float& значение : анимация.кривые) значение = читатель.f32();
  return анимация;
}

std::vector<std::uint8_t> прочитать_файл(const std::string& путь) {
  const fs::path путь_файла(std::u8string(путь.begin(), путь.end()));
  std::ifstream файл(путь_файла, std::ios::binary);
  // Open and read failures surface as std::filesystem::filesystem_error carrying the path; the
  // cache's catch of std::exception turns that into a logged false.
  if (!файл) {
    throw fs::filesystem_error("не удалось открыть файл", путь_файла, std::error_code(errno, std::generic_category()));
  }
  // Reads to the end of the stream; the extra parentheses stop the declaration from parsing as a
  // function.
  std::vector<std::uint8_t> байты((std::istreambuf_iterator<char>(файл)), std::istreambuf_iterator<char>());
  // Only bad() counts as an error here, since end of input is the normal way the copy above stops.
  if (файл.bad()) {
    throw fs::filesystem_error("не удалось прочитать файл", путь_файла, std::make_error_code(std::errc::io_error));
  }
  return байты;
}

}  // namespace

// ---- text forms ----

std::string Анимация::toString() const {
  std::string текст = my_utils::сформатировать("Анимация((%d,  %d), диспетчер=[", первый_кадр, последний_кадр);
  for (const КаналАнимации& канал : диспетчер) {
    текст += my_utils::сформатировать("(%u, %u),", unsigned{канал.номер_кости}, unsigned{канал.тип_кривой});
  }
  текст += "], кривые=[";
  // Stops at the first row that would run past кривые, so an animation built by hand with
  // mismatched sizes prints only its complete rows.
  for (std::size_t k = 0; k < число_строк && (k + 1) * диспетчер.size() <= кривые.size(); ++k) {
    текст += "[";
    for (float значение : строка(k)) текст += my_utils::сформатировать("%.2g, ", значение);
    текст += "],";
  }
  return текст + ")])";
}

std::string СостояниеАнимацииКости::toString() const {
  return "СостояниеАнимацииКости((" + начальная_кость.позиция.toString() + ", " +
         начальная_кость.поворот.toString() + "), " + std::to_string(флаги) + ", " + сдвиг.toString() + ", " +
         поворот.toString() + ", " + масштаб.toString() + ")";
}

std::string Скелет::toString() const {
  std::string текст = "Скелет(\n";
  текст += my_utils::сформатировать("костей=%zu,  анимаций=%zu,\n", имена_костей.size(), анимации.size());
  текст += "имена костей=[";
  for (std::size_t k = 0; k < имена_костей.size(); ++k) текст += (k ? ", \"" : "\"") + имена_костей[k] + "\"";
  текст += "]\nкости=[";
  for (std::size_t k = 0; k < кости.size(); ++k) {
    текст += (k ? ", (" : "(") + кости[k].позиция.toString() + ", " + кости[k].поворот.toString() + ")";
  }
  текст += "]\nиерархия=[";
  for (std::size_t k = 0; k < корни.size(); ++k) текст += (k ? ", " : "") + std::to_string(корни[k]);
  текст += "], {";
  bool первый = true;
  for (const auto& [родитель, список] : дети) {
    текст += (первый ? "" : ", ") + std::to_string(родитель) + ": [";
    первый = false;
    for (std::size_t k = 0; k < список.size(); ++k) текст += (k ? ", " : "") + std::to_string(список[k]);
    текст += "]";
  }
  текст += "}\nанимации={";
  первый = true;
  for (const auto& [имя, анимация] : анимации) {
    текст += (первый ? "\"" : ", \"") + имя + "\": " + анимация.toString();
    первый = false;
  }
  return текст + "}\n)";
}

// ---- reading ----

Скелет::Скелет(const std::string& путь) {
  my_utils::journal::журналировать(ТЕГ, УровниЖурнала::Информация,
                                   [&] { return "Начинаем загрузку скелета " + путь; });
  const std::vector<std::uint8_t> байты = прочитать_файл(путь);
  прочитать(байты);
}

Скелет Скелет::из_байтов(std::span<const std::uint8_t> байты) {
  Скелет скелет;
  скелет.прочитать(байты);
  return скелет;
}

void Скелет::прочитать(std::span<const std::uint8_t> байты) {
  // Clamped so that the diagnostic loop below prints only bytes that exist; a three-byte file
  // prints three numbers.
  const std::size_t длина_заголовка = std::min<std::size_t>(байты.size(), std::size(ЗАГОЛОВОК));
  if (длина_заголовка < std::size(ЗАГОЛОВОК) || !std::equal(std::begin(ЗАГОЛОВОК), std::end(ЗАГОЛОВОК), байты.begin())) {
    std::string список = "[";
    for (std::size_t i = 0; i < длина_заголовка; ++i) список += (i ? ", " : "") + std::to_string(байты[i]);
    // The header bytes that were received go to stdout as decimal numbers before the exception,
    // not to the journal.
    std::printf("%s]\nСлучилась ошибка заголовка при чтении файла скелета\n", список.c_str());
    std::fflush(stdout);
    throw СкелетИсключение("Заголовок файла не соответствует требуемому для скелета!");
  }
  Читатель читатель(байты);
  читатель.пропустить(std::size(ЗАГОЛОВОК));
  const std::uint16_t число_костей = читатель.u16();
  const std::uint16_t число_анимаций = читатель.u16();

  // Built in locals: a failure part way leaves nothing half-read behind.
  // Each bone takes at least a name length, a parent and a rest record.
  читатель.потребовать(std::uint64_t{число_костей} * (2 + 2 + РАЗМЕР_НАЧАЛЬНОЙ_КОСТИ));
  // Three passes follow the file's layout: all bone names, then all parents, then all rest
  // records.
  std::vector<std::string> новые_имена(число_костей);
  for (std::string& имя : новые_имена) имя = читатель.текст();
  std::vector<std::int16_t> новые_родители(число_костей);
  for (std::int16_t& родитель : новые_родители) {
    родитель = читатель.i16();
    // Only the upper bound is checked; any negative parent, not just −1, makes the bone a root
    // below.
    if (родитель >= число_костей) {
      throw СкелетИсключение(my_utils::сформатировать("Родитель кости %d вне списка костей", int{родитель}));
    }
  }
  std::vector<НачальнаяКость> новые_кости(число_костей);
  for (НачальнаяКость& кость : новые_кости) {
    const float x = читатель.f32(), y = читатель.f32(), z = читатель.f32();
    кость.позиция = Вектор3(x, y, z);
    // The twelve bytes between position and rotation are skipped without being read.
    читатель.пропустить(12);
    const float w = читатель.f32(), qx = читатель.f32(), qy = читатель.f32(), qz = читатель.f32();
    // Stored as read, without normalisation, although повернуть treats the quaternion as unit
    // length.
    кость.поворот = Кватернион(w, qx, qy, qz);
  }

  // Each animation takes at least a name length and an 8-byte body header.
  читатель.потребовать(std::uint64_t{число_анимаций} * (2 + 8));
  // All animation names come before all animation bodies, and the bodies are read in the same
  // order as the names.
  std::vector<std::string> имена_анимаций(число_анимаций);
  for (std::string& имя : имена_анимаций) имя = читатель.текст();
  std::map<std::string, Анимация> новые_анимации;
  for (const std::string& имя : имена_анимаций) {
    // A later animation of the same name replaces the earlier one.
    новые_анимации[имя] = прочитать_анимацию(читатель, число_костей, имя);
  }

  std::map<std::int16_t, std::vector<std::uint16_t>> новые_дети;
  std::vector<std::uint16_t> новые_корни;
  // Bones are visited in ascending index, so every child list in дети and the root list are
  // sorted.
  for (std::uint16_t k = 0; k < число_костей; ++k) {
    if (новые_родители[k] < 0) {
      новые_корни.push_back(k);
    } else {
      новые_дети[новые_родители[k]].push_back(k);
    }
  }

  // Commit point: no step above touches the members, so an exception thrown earlier leaves a
  // skeleton that was already loaded unchanged.
  имена_костей = std::move(новые_имена);
  кости = std::move(новые_кости);
  анимации = std::move(новые_анимации);
  родители = std::move(новые_родители);
  дети = std::move(новые_дети);
  корни = std::move(новые_корни);
}

// ---- queries ----

std::vector<std::string> Скелет::получить_имена_костей() const { return имена_костей; }

std::vector<std::string> Скелет::получить_имена_анимаций() const {
  std::vector<std::string> имена;
  имена.reserve(анимации.size());
  for (const auto& [имя, анимация] : анимации) имена.push_back(имя);
  return имена;
}

СостояниеАнимацииКости Скелет::начальное_состояние(std::uint16_t кость) const {
  СостояниеАнимацииКости состояние;
  // кость must be below кости.size(), because it is used unchecked.
  состояние.начальная_кость = кости[кость];
  return состояние;
}

// ---- evaluation ----

Поза Скелет::поза_кадра(const Анимация& анимация, std::int16_t кадр) const {
  Поза поза;
  // With first frame 5 and кадр 7, the row is 2.
  const std::int32_t номер_строки = std::int32_t{кадр} - анимация.первый_кадр;
  // A read skeleton has a row for every frame of the range; this only keeps a hand-made animation in bounds.
  const std::size_t каналов = анимация.диспетчер.size();
  if (номер_строки < 0 || номер_строки >= анимация.число_строк ||
      (static_cast<std::size_t>(номер_строки) + 1) * каналов > анимация.кривые.size()) {
    // A frame outside the range gives an empty pose, which состояния_по_именам then fills with
    // rest states.
    return поза;
  }
  const std::span<const float> строка = анимация.строка(static_cast<std::size_t>(номер_строки));
  for (std::size_t j = 0; j < каналов; ++j) {
    const КаналАнимации& канал = анимация.диспетчер[j];
    if (канал.номер_кости >= кости.size()) continue;
    // Any channel creates the bone's entry, even one with an unknown curve type; the first channel
    // for that bone seeds the entry with its rest bone.
    auto [запись, новая] = поза.try_emplace(канал.номер_кости);
    СостояниеАнимацииКости& состояние = запись->second;
    if (новая) состояние.начальная_кость = кости[канал.номер_кости];
    const float значение = строка[j];
    // Each channel sets one component and marks its group in флаги; components that no channel
    // sets keep the value the state was constructed with.
    switch (static_cast<ТипКривой>(канал.тип_кривой)) {
      case ТипКривой::СДВИГ_X: состояние.сдвиг.x = значение, состояние.флаги |= ЕСТЬ_СДВИГ; break;
      case ТипКривой::СДВИГ_Y: состояние.сдвиг.y = значение, состояние.флаги |= ЕСТЬ_СДВИГ; break;
      case ТипКривой::СДВИГ_Z: состояние.сдвиг.z = значение, состояние.флаги |= ЕСТЬ_СДВИГ; break;
      case ТипКривой::ПОВОРОТ_W: состояние.поворот.w = значение, состояние.флаги |= ЕСТЬ_ПОВОРОТ; break;
      case ТипКривой::ПОВОРОТ_X: состояние.поворот.x = значение, состояние.флаги |= ЕСТЬ_ПОВОРОТ; break;
      case ТипКривой::ПОВОРОТ_Y: состояние.поворот.y = значение, состояние.флаги |= ЕСТЬ_ПОВОРОТ; break;
      case ТипКривой::ПОВОРОТ_Z: состояние.поворот.z = значение, состояние.флаги |= ЕСТЬ_ПОВОРОТ; break;
      case ТипКривой::МАСШТАБ_X: состояние.масштаб.x = значение, состояние.флаги |= ЕСТЬ_МАСШТАБ; break;
      case ТипКривой::МАСШТАБ_Y: состояние.масштаб.y = значение, состояние.флаги |= ЕСТЬ_МАСШТАБ; break;
      case ТипКривой::МАСШТАБ_Z: состояние.масштаб.z = значение, состояние.флаги |= ЕСТЬ_МАСШТАБ; break;
      default: break;  // other codes are allowed and move nothing; the bone's entry stays
    }
  }
  return поза;
}

void Скелет::смешать_позы(Поза& поза1, const Поза& поза2, float доля) {
  // Only bones present in both poses are blended; a bone found only in поза2 is dropped, and флаги
  // stay those of поза1.
  for (auto& [кость, состояние] : поза1) {
    const auto другое = поза2.find(кость);
    if (другое == поза2.end()) continue;
    const СостояниеАнимацииКости& верх = другое->second;
    if (состояние.флаги & ЕСТЬ_СДВИГ) состояние.сдвиг = смесь(состояние.сдвиг, верх.сдвиг, доля);
    // This is a linear blend of components with no renormalisation, so a rotation between frames
    // can come out shorter than unit length.
    if (состояние.флаги & ЕСТЬ_ПОВОРОТ) состояние.поворот = состояние.поворот.интерполировать(верх.поворот, доля);
    if (состояние.флаги & ЕСТЬ_МАСШТАБ) состояние.масштаб = смесь(состояние.масштаб, верх.масштаб, доля);
  }
}

Поза Скелет::поза(const Анимация& анимация, float время) const {
  // NaN compares false everywhere below and has no frame number; it gets the first frame rather than a
  // meaningless row.
  if (std::isnan(время) || время <= анимация.первый_кадр) return поза_кадра(анимация, анимация.первый_кадр);
  // Together with the check above, this clamps time to the range, so times past either end hold
  // the end frame.
  if (время >= анимация.последний_кадр) return поза_кадра(анимация, анимация.последний_кадр);
  // Strictly inside the range, so both frame numbers fit 16 bits.
  const float низ = std::floor(время);
  // For example, время 3.25 gives frames 3 and 4 with share 0.25, while время 3.0 gives 3 and 3
  // and skips the blend.
  const auto кадр_низ = static_cast<std::int16_t>(низ);
  const auto кадр_верх = static_cast<std::int16_t>(std::ceil(время));
  Поза результат = поза_кадра(анимация, кадр_низ);
  if (кадр_низ != кадр_верх) смешать_позы(результат, поза_кадра(анимация, кадр_верх), время - низ);
  return результат;
}

СостоянияКостей Скелет::состояния_по_именам(const Поза& поза) const {
  СостоянияКостей таблица;
  таблица.reserve(имена_костей.size());
  // Every bone name gets an entry, so the table holds one state for each distinct name, even when
  // the pose is empty.
  for (std::size_t k = 0; k < имена_костей.size(); ++k) {
    const auto найдено = поза.find(static_cast<std::uint16_t>(k));
    // Of two bones with one name, the later one's state stays.
    таблица.insert_or_assign(имена_костей[k], найдено != поза.end() ? найдено->second
                                                                   : начальное_состояние(static_cast<std::uint16_t>(k)));
  }
  return таблица;
}

СостоянияКостей Скелет::состояние_костей(const std::string& имя_анимации, float время) const {
  const auto анимация = анимации.find(имя_анимации);
  if (анимация == анимации.end()) {
    my_utils::journal::журналировать(ТЕГ, УровниЖурнала::Ошибка,
                                     [&] { return "отсутствует анимация с именем " + имя_анимации; });
    // A missing animation still yields every bone at rest, so callers such as смешать_анимации can
    // look up each name.
    return состояния_по_именам({});
  }
  return состояния_по_именам(поза(анимация->second, время));
}

СостоянияКостей Скелет::смешать_анимации(const std::string& анимация1, float время1, const std::string& анимация2,
                                         float время2, float доля) const {
  const СостоянияКостей первые = состояние_костей(анимация1, время1);
  const СостоянияКостей вторые = состояние_костей(анимация2, время2);
  СостоянияКостей результат;
  результат.reserve(имена_костей.size());
  for (const std::string& имя : имена_костей) {
    // at cannot throw here, because both tables come from состояния_по_именам and hold every name
    // in имена_костей.
    const СостояниеАнимацииКости& a = первые.at(имя);
    const СостояниеАнимацииКости& b = вторые.at(имя);
    СостояниеАнимацииКости смешанное = a;
    смешанное.флаги = static_cast<std::uint16_t>(a.флаги | b.флаги);
    // Translation and scale are blended whatever the flags say, unlike in смешать_позы, and
    // rotation uses spherical interpolation.
    смешанное.сдвиг = смесь(a.сдвиг, b.сдвиг, доля);
    смешанное.масштаб = смесь(a.масштаб, b.масштаб, доля);
    смешанное.поворот = a.поворот.сферически_интерполировать(b.поворот, доля);
    результат.insert_or_assign(имя, смешанное);
  }
  return результат;
}

// ---- cache ----

bool ЗагруженныеСкелеты::загрузить(const std::string& имя) {
  std::string путь;
  try {
    // The path is looked up under the resource kind скелет, which the name scan fills from .sk
    // files.
    путь = имена_ресурсов.путь(имя, "скелет");
  } catch (const РесурсыИсключение&) {
    my_utils::journal::журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] { return "Отсутствует файл скелета " + имя; });
    return false;
  }
  try {
    // Only a fully parsed skeleton is stored; any exception from opening, reading or parsing is
    // caught below.
    auto скелет = std::make_shared<Скелет>(путь);
    загруженные.insert_or_assign(имя, std::move(скелет));
    return true;
  } catch (const std::exception&) {
    my_utils::journal::журналировать(ТЕГ, УровниЖурнала::Ошибка, [&] { return "Ошибка в файле скелета " + путь; });
    // After this false, the base cache's получить logs the missing name a second time.
    return false;
  }
}

}  // namespace ozo
