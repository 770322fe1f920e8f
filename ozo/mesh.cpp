/*
 * Loads triangle meshes from little-endian files that start with the letters "OZO " and a two-byte
 * version, and draws them through fixed-function OpenGL vertex arrays. ОткрытыйФайл does bounded
 * sequential reads. Меш keeps the geometry block (positions at 12 bytes, texture coordinates at 8
 * and normals at 12 per vertex, then three 16-bit indices per triangle) as one byte buffer, and
 * draws either from pointers into that buffer or from an interleaved copy. МешСоСкелетом reads
 * version 2, which adds group names and per-vertex weights, and draws deformed positions kept in
 * an array of its own. ЗагруженныеМеши caches meshes by name, and меш_из_json applies JSON options
 * to a mesh it gets from a cache. принять_геометрию must run before the drawing setup, which reads
 * данные_ and количество_вершин_.
 */
#include "ozo/mesh.h"

#include <GL/gl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <system_error>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "my_utils/journal.h"
#include "my_utils/tekst.h"

namespace ozo {
namespace {

using my_utils::journal::УровниЖурнала;

// The data block is the file's geometry block byte for byte, so floats and indices are used in place.
static_assert(std::endian::native == std::endian::little, "the mesh file is little-endian");

// Tag under which every message of this file reaches the journal.
constexpr const char* ТЕГ = "меш";
// Four letters followed by the two version bytes.
constexpr std::size_t ДЛИНА_МЕТКИ = 6;

template <class Сообщение>
void журнал(УровниЖурнала уровень, Сообщение&& сообщение) {
  my_utils::journal::журналировать(ТЕГ, уровень, std::forward<Сообщение>(сообщение));
}

// The text is built only when the level passes.
template <class Сообщение>
void информация(Сообщение&& сообщение) {
  // The lambda is forwarded unevaluated, so formatting only happens when the journal accepts the
  // level.
  журнал(УровниЖурнала::Информация, std::forward<Сообщение>(сообщение));
}

bool метка_совпадает(std::span<const std::uint8_t> байты, std::uint16_t версия) {
  // The version is low byte first: version 2 gives the bytes 2, 0.
  const std::uint8_t метка[ДЛИНА_МЕТКИ] = {'O', 'Z', 'O', ' ', static_cast<std::uint8_t>(версия & 0xFFu),
                                          static_cast<std::uint8_t>(версия >> 8)};
  // The size test comes first, so std::equal never reads past a file shorter than six bytes.
  return байты.size() >= ДЛИНА_МЕТКИ && std::equal(метка, метка + ДЛИНА_МЕТКИ, байты.begin());
}

// The constructors' header check: the first six bytes to standard output, then the failure.
void проверить_заголовок(std::span<const std::uint8_t> байты, std::uint16_t версия, const char* текст_ошибки) {
  if (метка_совпадает(байты, версия)) return;
  std::string список = "[";
  // Prints at most the six header bytes as decimal numbers; a file of three bytes prints just
  // those three.
  for (std::size_t i = 0; i < std::min(байты.size(), ДЛИНА_МЕТКИ); ++i) {
    if (i > 0) список += ", ";
    список += std::to_string(байты[i]);
  }
  список += "]";
  std::cout << список << '\n' << "Случилась ошибка заголовка при чтении файла меша" << std::endl;
  throw МешИсключение(текст_ошибки);
}

// Eight lanes at a time: without it the compiler keeps a scalar loop whose every step waits on the previous one,
// the largest single cost of loading a mesh after the read itself.
std::uint16_t наибольший_номер(const std::uint8_t* индексы, std::size_t сколько) {
  using Восемь = std::uint16_t __attribute__((vector_size(16)));
  Восемь наибольшие{};
  std::size_t i = 0;
  // Whole groups of eight indices; whatever remains is handled by the scalar tail at 212.
  for (; i + 8 <= сколько; i += 8) {
    Восемь номера;
    // Copied with memcpy because the block gives no alignment for 16-byte or 2-byte loads; the
    // bytes are read as native little-endian.
    std::memcpy(&номера, индексы + 2 * i, sizeof номера);
    // Lane-wise maximum: each of the eight lanes keeps the larger of its old value and the new
    // index.
    наибольшие = наибольшие > номера ? наибольшие : номера;
  }
  std::uint16_t наибольший = 0;
  // Reduces the eight lanes to one value; lanes that saw nothing still hold 0, which cannot raise
  // the result.
  for (int k = 0; k < 8; ++k) наибольший = std::max<std::uint16_t>(наибольший, наибольшие[k]);
  // The tail: 15 indices give one vector step over 0–7 and scalar steps over 8–14.
  for (; i < сколько; ++i) {
    std::uint16_t номер;
    std::memcpy(&номер, индексы + 2 * i, sizeof номер);
    наибольший = std::max(наибольший, номер);
  }
  return наибольший;
}

std::size_t размер_геометрии(std::uint16_t вершин, std::uint16_t граней) {
  // Computed in size_t: 100 vertices and 50 triangles need 32·100 + 6·50 = 3500 bytes.
  return 32u * std::size_t{вершин} + 6u * std::size_t{граней};
}

template <class Элемент, class Вывод>
std::string список(std::span<const Элемент> элементы, Вывод&& вывод) {
  // An empty span gives "[]".
  std::string текст = "[";
  for (std::size_t i = 0; i < элементы.size(); ++i) {
    if (i > 0) текст += ", ";
    текст += вывод(элементы[i]);
  }
  return текст + "]";
}

std::string число(float значение) { return my_utils::сформатировать("%g", static_cast<double>(значение)); }

}  // namespace

// ---------------------------------------------------------------------------------------------- ОткрытыйФайл

namespace mesh {

// Sequential little-endian reads from the file that refuse to pass its end. When the file's size is known, a
// count that claims more bytes than are left is refused before anything is allocated for it.
class ОткрытыйФайл {
 public:
  // A missing or unreadable file (a folder, for one) throws std::filesystem::filesystem_error.
  explicit ОткрытыйФайл(std::string путь) : путь_(std::move(путь)) {
    // Opened in binary mode, so no bytes are translated on reading.
    файл_.reset(std::fopen(путь_.c_str(), "rb"));
    if (!файл_) {
      // errno still holds the reason fopen failed.
      throw std::filesystem::filesystem_error("не удалось открыть файл меша", путь_,
                                              std::error_code(errno, std::generic_category()));
    }
    struct stat сведения {};
    // Only a regular file's size is trusted; for anything else осталось_ stays at its maximum and
    // only the short reads themselves reveal truncation.
    if (::fstat(::fileno(файл_.get()), &сведения) == 0 && S_ISREG(сведения.st_mode)) {
      осталось_ = static_cast<std::size_t>(сведения.st_size);
    }
    // The header is consumed here, so every loader starts reading right after it.
    длина_метки_ = прочитать(метка_.data(), метка_.size());
  }

  const std::string& путь() const noexcept { return путь_; }
  // The first bytes of the file, six unless it is shorter.
  std::span<const std::uint8_t> метка() const noexcept { return {метка_.data(), длина_метки_}; }

  // Throws МешИсключение when the file's size already says fewer bytes are left.
  void проверить_остаток(std::size_t сколько) const {
    // With 8 bytes left, asking for 10 throws before anything is read.
    if (сколько > осталось_) throw МешИсключение(КОРОТКИЙ_ФАЙЛ);
  }
  void взять(void* куда, std::size_t сколько) {
    проверить_остаток(сколько);
    // The actual count is still checked, which catches truncation when the size was unknown.
    if (прочитать(куда, сколько) < сколько) throw МешИсключение(КОРОТКИЙ_ФАЙЛ);
  }
  // сколько bytes straight into new uninitialised storage.
  Буфер<std::uint8_t> взять_блок(std::size_t сколько) {
    // Checked before the buffer is allocated, so a huge count in a small file costs no memory.
    проверить_остаток(сколько);
    Буфер<std::uint8_t> блок(сколько);
    взять(блок.data(), сколько);
    return блок;
  }
  std::uint16_t u16() {
    std::uint8_t б[2];
    взять(б, sizeof б);
    // Assembled byte by byte: bytes 0x34, 0x12 give 0x1234 on any host.
    return static_cast<std::uint16_t>(б[0] | (б[1] << 8));
  }
  float f32() {
    float значение;
    // Raw bytes into the float, relying on the little-endian host the static_assert requires.
    взять(&значение, sizeof значение);
    return значение;
  }

 private:
  static constexpr const char* КОРОТКИЙ_ФАЙЛ = "Файл меша короче, чем требуют его счётчики";

  // Fewer bytes than asked only at the end of the file.
  std::size_t прочитать(void* куда, std::size_t сколько) {
    // A zero-length read returns at once without touching the stream.
    if (сколько == 0) return 0;
    const std::size_t прочитано = std::fread(куда, 1, сколько, файл_.get());
    // A short read without a stream error means end of file; the callers decide whether that is a
    // failure.
    if (прочитано < сколько && std::ferror(файл_.get())) {
      throw std::filesystem::filesystem_error("не удалось прочитать файл меша", путь_,
                                              std::error_code(errno, std::generic_category()));
    }
    // The min keeps осталось_ from wrapping when more is read than fstat reported, and leaves the
    // unknown value near its maximum.
    осталось_ -= std::min(осталось_, прочитано);
    return прочитано;
  }

  struct ЗакрытьФайл {
    // Runs once, when the owning unique_ptr is destroyed.
    void operator()(std::FILE* файл) const noexcept { std::fclose(файл); }
  };
  std::string путь_;
  std::unique_ptr<std::FILE, ЗакрытьФайл> файл_;
  // Bytes left by the size the file had when opened; unknown (the largest value) for anything but a regular file.
  std::size_t осталось_ = std::numeric_limits<std::size_t>::max();
  std::array<std::uint8_t, ДЛИНА_МЕТКИ> метка_{};
  std::size_t длина_метки_ = 0;
};

}  // namespace mesh

// ---------------------------------------------------------------------------------------------------------- Меш

Меш::Меш(const std::string& путь, bool раздельные) {
  информация([&] { return my_utils::сформатировать("Начинаем загрузку меша %s", путь.c_str()); });
  // The file closes when this local goes out of scope, also when loading throws.
  mesh::ОткрытыйФайл файл(путь);
  загрузить_версию_1(файл, раздельные);
}

Меш::Меш(mesh::ОткрытыйФайл& файл, bool раздельные) {
  информация([&] { return my_utils::сформатировать("Начинаем загрузку меша %s", файл.путь().c_str()); });
  загрузить_версию_1(файл, раздельные);
}

void Меш::загрузить_версию_1(mesh::ОткрытыйФайл& файл, bool раздельные) {
  проверить_заголовок(файл.метка(), 1, "Заголовок файла не соответствует требуемому для меша 1 версии!");
  версия_ = 1;
  // A version-1 mesh is handed out shared by default; JSON can change that.
  независимые_копии_ = false;
  // The two counts follow directly after the header.
  const std::uint16_t вершин = файл.u16();
  const std::uint16_t граней = файл.u16();
  информация([&] { return my_utils::сформатировать("вершин=%u,  граней=%u", unsigned{вершин}, unsigned{граней}); });
  // Bytes after the block are never read.
  принять_геометрию(файл.взять_блок(размер_геометрии(вершин, граней)), вершин, граней);
  // Must be set before настроить_отрисовку, which branches on it.
  раздельные_массивы_ = раздельные;
  настроить_отрисовку();
  информация([] { return std::string("Меш, типа, загружен"); });
}

Меш::Меш(const std::vector<float>& позиции, const std::vector<float>& текстурные_координаты,
         const std::vector<float>& нормали, const std::vector<std::uint16_t>& индексы, bool раздельные) {
  информация([] { return std::string("Начинаем формирование меша."); });
  версия_ = 1;
  // Floats beyond a multiple of three are ignored: 10 floats give 3 vertices.
  const std::size_t вершин = позиции.size() / 3;
  const std::size_t граней = индексы.size() / 3;
  // Checked before the casts at 356 so the counts cannot be truncated to 16 bits.
  if (вершин > 65535 || граней > 65535) throw МешИсключение("В меше больше 65535 вершин или граней");
  информация([&] { return my_utils::сформатировать("_вершин=%zu  _граней=%zu", вершин, граней); });
  // Only the minimum length is enforced; extra coordinates are ignored.
  if (текстурные_координаты.size() < 2 * вершин) throw МешИсключение("Текстурных координат меньше, чем вершин");
  // Missing normals are allowed and become zeros below.
  if (!нормали.empty() && нормали.size() < 3 * вершин) throw МешИсключение("Нормалей меньше, чем вершин");

  // Exactly the size принять_геометрию demands, filled below in file order.
  mesh::Буфер<std::uint8_t> блок(размер_геометрии(static_cast<std::uint16_t>(вершин),
                                                   static_cast<std::uint16_t>(граней)));
  std::uint8_t* место = блок.data();
  // Skips memcpy for zero bytes, since data() of an empty vector may be null.
  const auto добавить = [&место](const void* откуда, std::size_t байтов) {
    if (байтов > 0) std::memcpy(место, откуда, байтов);
    место += байтов;
  };
  добавить(позиции.data(), 12 * вершин);
  добавить(текстурные_координаты.data(), 8 * вершин);
  if (нормали.empty()) {
    // Zero normals keep the 12-byte-per-vertex layout that the pointer offsets assume.
    if (вершин > 0) std::memset(место, 0, 12 * вершин);
    место += 12 * вершин;
  } else {
    добавить(нормали.data(), 12 * вершин);
  }
  // Three 16-bit indices per triangle; indices beyond a multiple of three are left out.
  добавить(индексы.data(), 6 * граней);
  // Index range is validated there, the same as for a file.
  принять_геометрию(std::move(блок), static_cast<std::uint16_t>(вершин), static_cast<std::uint16_t>(граней));
  раздельные_массивы_ = раздельные;
  настроить_отрисовку();
  информация([] { return std::string("Меш, типа, сформирован."); });
}

// Sets no drawing pointers; the caller must set them so they refer to this object's данные_ and
// not the source's.
Меш::Меш(const Меш& другой, БезНастройки)
    : данные_(другой.данные_),
      количество_граней_(другой.количество_граней_),
      количество_вершин_(другой.количество_вершин_),
      раздельные_массивы_(другой.раздельные_массивы_),
      версия_(другой.версия_),
      независимые_копии_(другой.независимые_копии_) {}

// The copy builds its own drawing setup over its own data.
Меш::Меш(const Меш& другой) : Меш(другой, БезНастройки{}) {
  версия_ = 1;
  настроить_отрисовку();
  информация([] { return std::string("Меш, типа, скопирован."); });
}

Меш::Меш(Меш&& другой) noexcept
    // A moved vector keeps its heap block, so the pointers taken from the source still point into this mesh.
    : позиции_(std::exchange(другой.позиции_, nullptr)),
      текстурные_координаты_(std::exchange(другой.текстурные_координаты_, nullptr)),
      индексы_(std::exchange(другой.индексы_, nullptr)),
      нормали_(std::exchange(другой.нормали_, nullptr)),
      данные_(std::move(другой.данные_)),
      чередующийся_массив_(std::move(другой.чередующийся_массив_)),
      указатель_чередующегося_(std::exchange(другой.указатель_чередующегося_, nullptr)),
      количество_граней_(std::exchange(другой.количество_граней_, 0)),
      количество_вершин_(std::exchange(другой.количество_вершин_, 0)),
      раздельные_массивы_(другой.раздельные_массивы_),
      версия_(другой.версия_),
      независимые_копии_(другой.независимые_копии_) {
  // Leaves the source with empty buffers and zero counts, so it draws nothing.
  другой.данные_.clear();
  другой.чередующийся_массив_.clear();
}

void Меш::принять_геометрию(mesh::Буфер<std::uint8_t>&& блок, std::uint16_t вершин, std::uint16_t граней) {
  // A shorter block is reported as a file too short for its counts.
  if (блок.size() != размер_геометрии(вершин, граней)) {
    throw МешИсключение("Файл меша короче, чем требуют его счётчики");
  }
  // Indices start after 32 bytes per vertex.
  const std::uint8_t* индексы = блок.data() + 32u * std::size_t{вершин};
  const std::size_t индексов = 3u * std::size_t{граней};
  const auto номер = [индексы](std::size_t i) {
    std::uint16_t н;
    std::memcpy(&н, индексы + 2 * i, sizeof н);
    return н;
  };
  // The largest index first, the offender only when there is one.
  if (индексов > 0 && наибольший_номер(индексы, индексов) >= вершин) {
    // Runs only when an offending index exists, so the search stops on it: with 4 vertices and
    // index 4 at position 7 it reports triangle 2.
    std::size_t i = 0;
    while (номер(i) < вершин) ++i;
    throw МешИсключение(my_utils::сформатировать("Номер вершины %u в треугольнике %zu не меньше числа вершин %u",
                                                 unsigned{номер(i)}, i / 3, unsigned{вершин}));
  }
  // The block is adopted only after validation, so a rejected load changes none of these members.
  данные_ = std::move(блок);
  количество_вершин_ = вершин;
  количество_граней_ = граней;
}

void Меш::настроить_отрисовку() {
  if (раздельные_массивы_) {
    указать_раздельные_массивы();
  } else {
    построить_чередующийся_массив();
  }
}

void Меш::указать_раздельные_массивы() {
  const std::size_t v = количество_вершин_;
  const std::uint8_t* начало = данные_.data();
  // Offsets for v = 3: positions at 0, texture coordinates at 36, normals at 60, indices at 96.
  позиции_ = reinterpret_cast<const float*>(начало);
  текстурные_координаты_ = reinterpret_cast<const float*>(начало + 12 * v);
  нормали_ = reinterpret_cast<const float*>(начало + 20 * v);
  индексы_ = reinterpret_cast<const std::uint16_t*>(начало + 32 * v);
}

void Меш::построить_чередующийся_массив() {
  const std::size_t v = количество_вершин_;
  const float* позиции = reinterpret_cast<const float*>(данные_.data());
  const float* текстурные = reinterpret_cast<const float*>(данные_.data() + 12 * v);
  const float* нормали = reinterpret_cast<const float*>(данные_.data() + 20 * v);
  // Every element is written below, so the array is not filled first.
  mesh::Буфер<float> массив(8 * v);
  float* __restrict вершина = массив.data();
  // Eight floats per vertex in the order GL_T2F_N3F_V3F expects: texture coordinates, normal,
  // position.
  for (std::size_t i = 0; i < v; ++i, вершина += 8) {
    std::memcpy(вершина, текстурные + 2 * i, 2 * sizeof(float));
    std::memcpy(вершина + 2, нормали + 3 * i, 3 * sizeof(float));
    std::memcpy(вершина + 5, позиции + 3 * i, 3 * sizeof(float));
  }
  чередующийся_массив_ = std::move(массив);
  // A non-null pointer is what makes нарисовать take the interleaved path.
  указатель_чередующегося_ = чередующийся_массив_.data();
  // Indices are still read straight from the data block.
  индексы_ = reinterpret_cast<const std::uint16_t*>(данные_.data() + 32 * v);
}

void Меш::нарисовать() const {
  if (указатель_чередующегося_ != nullptr) {
    // Stride 0 means tightly packed, which the 8-float layout satisfies.
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, указатель_чередующегося_);
  } else {
    glVertexPointer(3, GL_FLOAT, 0, позиции_);
    glNormalPointer(GL_FLOAT, 0, нормали_);
    glTexCoordPointer(2, GL_FLOAT, 0, текстурные_координаты_);
  }
  // Three indices per triangle, multiplied as GLsizei: 50 triangles draw 150 indices.
  glDrawElements(GL_TRIANGLES, 3 * GLsizei{количество_граней_}, GL_UNSIGNED_SHORT, индексы_);
}

std::uint16_t Меш::число_граней() const { return количество_граней_; }

// A plain mesh ignores a skeleton; the calls below return false to say nothing moved.
void Меш::установить_скелет(std::shared_ptr<const Скелет>) {}

bool Меш::анимировать(const std::string&, float) { return false; }

bool Меш::смешать_анимации(const std::string&, float, const std::string&, float, float) { return false; }

void Меш::перейти_на_раздельные_массивы() {
  // Frees the interleaved copy; нарисовать then takes the separate-array path.
  чередующийся_массив_ = {};
  указатель_чередующегося_ = nullptr;
  раздельные_массивы_ = true;
  указать_раздельные_массивы();
}

void Меш::установить_текстурные_координаты(const std::vector<float>& uv) {
  const std::size_t v = количество_вершин_;
  if (uv.size() < 2 * v) throw МешИсключение("Текстурных координат меньше, чем вершин");
  // New coordinates go into the data block, which the interleaved copy would not reflect, so the
  // mesh switches to separate arrays first.
  if (!раздельные_массивы_) перейти_на_раздельные_массивы();
  // Texture coordinates sit at 12 bytes per vertex into the block, 8 bytes each.
  if (v > 0) std::memcpy(данные_.data() + 12 * v, uv.data(), 8 * v);
}

std::uint16_t Меш::получить_версию() const { return версия_; }

std::string Меш::положение_вершин_в_данных() const {
  // Positions as stored in the data block, not the deformed ones of a skinned mesh.
  std::vector<float> позиции(3u * std::size_t{количество_вершин_});
  if (!позиции.empty()) std::memcpy(позиции.data(), данные_.data(), позиции.size() * sizeof(float));
  return список(std::span<const float>(позиции), число);
}

std::string Меш::toString() const {
  return "Меш(\n" +
         my_utils::сформатировать("вершин=%u,  граней=%u,\n", unsigned{количество_вершин_},
                                  unsigned{количество_граней_}) +
         "положение вершин=" + положение_вершин_в_данных() + ",\n";
}

// ------------------------------------------------------------------------------------------------ МешСоСкелетом

namespace {

// What a moved-from skinned mesh is left with; made at start-up so that moving cannot fail.
const auto ПУСТЫЕ_ИМЕНА = std::make_shared<const std::vector<std::string>>();
// Shared read-only, so every moved-from skinned mesh can point at it.
const auto ПУСТЫЕ_ВЕСА = std::make_shared<const ВесаВершин>(ВесаВершин{{0}, {}});
const auto ПУСТЫЕ_ПОЛОЖЕНИЯ = std::make_shared<const std::vector<Вектор3>>();

// Weight records in the order of the file; a later record for the same (group, vertex) replaces the earlier.
ВесаВершин разложить_веса(mesh::ОткрытыйФайл& файл, std::uint16_t записей, std::uint16_t вершин,
                          std::uint16_t групп) {
  // порядок is the record's position in the file and breaks ties so the later record sorts last.
  struct Запись {
    std::uint16_t вершина;
    std::uint16_t группа;
    std::uint16_t порядок;
    float вес;
  };
  // All records in one read, then taken apart in memory.
  const mesh::Буфер<std::uint8_t> байты = файл.взять_блок(8u * std::size_t{записей});
  std::vector<Запись> записи;
  записи.reserve(записей);
  for (unsigned i = 0; i < записей; ++i) {
    const std::uint8_t* запись = байты.data() + 8u * i;
    // The file puts the group before the vertex.
    const auto группа = static_cast<std::uint16_t>(запись[0] | (запись[1] << 8));
    const auto вершина = static_cast<std::uint16_t>(запись[2] | (запись[3] << 8));
    float вес;
    std::memcpy(&вес, запись + 4, sizeof вес);
    // A group or vertex out of range rejects the whole file, naming the record.
    if (группа >= групп) {
      throw МешИсключение(my_utils::сформатировать("Запись веса %u ссылается на отсутствующую группу %u", i,
                                                   unsigned{группа}));
    }
    if (вершина >= вершин) {
      throw МешИсключение(my_utils::сформатировать("Запись веса %u ссылается на отсутствующую вершину %u", i,
                                                   unsigned{вершина}));
    }
    // i fits 16 bits because записей does.
    записи.push_back({вершина, группа, static_cast<std::uint16_t>(i), вес});
  }
  // Sorting by vertex, group and file order puts each pair's records together with the latest one
  // last.
  std::sort(записи.begin(), записи.end(), [](const Запись& а, const Запись& б) {
    return std::tie(а.вершина, а.группа, а.порядок) < std::tie(б.вершина, б.группа, б.порядок);
  });

  ВесаВершин веса;
  // One more slot than vertices, so vertex k's range is начала[k] to начала[k+1].
  веса.начала.assign(std::size_t{вершин} + 1, 0);
  for (std::size_t i = 0; i < записи.size(); ++i) {
    // Only the last record of each run is kept: (group 0, vertex 1, 0.2) then (group 0, vertex 1,
    // 0.7) keeps 0.7.
    const bool последняя_пары = i + 1 == записи.size() || записи[i + 1].вершина != записи[i].вершина ||
                                записи[i + 1].группа != записи[i].группа;
    if (!последняя_пары) continue;
    веса.записи.push_back({записи[i].группа, записи[i].вес});
    // Counts go into slot vertex + 1 so that the prefix sum below turns them into start offsets.
    ++веса.начала[std::size_t{записи[i].вершина} + 1];
  }
  // Counts [0, 2, 0, 1] become [0, 2, 2, 3]; the records were appended in vertex order, so the
  // ranges match.
  for (std::size_t i = 1; i < веса.начала.size(); ++i) веса.начала[i] += веса.начала[i - 1];
  return веса;
}

}  // namespace

// The base is built without drawing setup; загрузить sets the pointers.
МешСоСкелетом::МешСоСкелетом(const std::string& путь) : Меш(БезНастройки{}) {
  информация([&] { return my_utils::сформатировать("Начинаем загрузку меша со скелетом %s", путь.c_str()); });
  mesh::ОткрытыйФайл файл(путь);
  загрузить(файл);
}

МешСоСкелетом::МешСоСкелетом(mesh::ОткрытыйФайл& файл) : Меш(БезНастройки{}) {
  информация(
      [&] { return my_utils::сформатировать("Начинаем загрузку меша со скелетом %s", файл.путь().c_str()); });
  загрузить(файл);
}

void МешСоСкелетом::загрузить(mesh::ОткрытыйФайл& файл) {
  проверить_заголовок(файл.метка(), 2, "Заголовок файла не соответствует требуемому для меша 2 версии!");
  // Each caller gets its own copy by default, because deformation writes into the mesh.
  независимые_копии_ = true;
  версия_ = 2;
  const std::uint16_t вершин = файл.u16();
  const std::uint16_t граней = файл.u16();
  const std::uint16_t групп = файл.u16();
  const std::uint16_t весов = файл.u16();
  информация([&] {
    return my_utils::сформатировать("вершин=%u,  граней=%u, групп=%u,  весов=%u", unsigned{вершин}, unsigned{граней},
                                    unsigned{групп}, unsigned{весов});
  });
  // The indices are checked only after the names and weights, so a short file is reported as short first.
  mesh::Буфер<std::uint8_t> геометрия = файл.взять_блок(размер_геометрии(вершин, граней));

  // Each name takes at least its two length bytes.
  файл.проверить_остаток(2u * std::size_t{групп});
  auto имена = std::make_shared<std::vector<std::string>>();
  имена->reserve(групп);
  for (unsigned g = 0; g < групп; ++g) {
    const std::uint16_t длина = файл.u16();
    // Checked before the string of that length is allocated.
    файл.проверить_остаток(длина);
    std::string имя(длина, '\0');
    файл.взять(имя.data(), длина);
    имена->push_back(std::move(имя));
  }
  auto веса = std::make_shared<ВесаВершин>(разложить_веса(файл, весов, вершин, групп));

  // The index check happens only here, after everything else was read.
  принять_геометрию(std::move(геометрия), вершин, граней);
  // A skinned mesh always draws from separate arrays, never from an interleaved copy.
  указать_раздельные_массивы();
  auto начальное = std::make_shared<std::vector<Вектор3>>(вершин);
  // The positions are copied from the block into Вектор3 values, three floats each.
  if (вершин > 0) std::memcpy(начальное->data(), данные_.data(), 12u * std::size_t{вершин});
  // Until the first deformation позиции_ still points into данные_.
  текущее_положение_вершин_ = *начальное;
  начальное_положение_вершин_ = std::move(начальное);
  имена_групп_ = std::move(имена);
  веса_вершин_ = std::move(веса);
  информация([] { return std::string("Меш, типа, загружен"); });
}

МешСоСкелетом::МешСоСкелетом(const МешСоСкелетом& другой)
    : Меш(другой, БезНастройки{}),
      имена_групп_(другой.имена_групп_),
      веса_вершин_(другой.веса_вершин_),
      начальное_положение_вершин_(другой.начальное_положение_вершин_),
      текущее_положение_вершин_(другой.текущее_положение_вершин_),
      скелет_(другой.скелет_) {
  // The base copy leaves the version as it was; the skinned copy sets 2.
  версия_ = 2;
  // Until its first deformation the copy draws the positions of its own data block.
  указать_раздельные_массивы();
  информация([] { return std::string("Меш, типа, скопирован."); });
}

// The shared members are copied, not moved, and the source then gets the shared empty values, so
// it never holds null pointers.
МешСоСкелетом::МешСоСкелетом(МешСоСкелетом&& другой) noexcept
    : Меш(std::move(другой)),
      имена_групп_(другой.имена_групп_),
      группы_в_скелете_(std::move(другой.группы_в_скелете_)),
      веса_вершин_(другой.веса_вершин_),
      начальное_положение_вершин_(другой.начальное_положение_вершин_),
      текущее_положение_вершин_(std::move(другой.текущее_положение_вершин_)),
      скелет_(std::move(другой.скелет_)) {
  // The source is left a valid mesh of no vertices and no groups.
  другой.текущее_положение_вершин_.clear();
  другой.группы_в_скелете_.clear();
  другой.имена_групп_ = ПУСТЫЕ_ИМЕНА;
  другой.веса_вершин_ = ПУСТЫЕ_ВЕСА;
  другой.начальное_положение_вершин_ = ПУСТЫЕ_ПОЛОЖЕНИЯ;
}

// Always separate arrays; позиции_ may point at the deformed positions.
void МешСоСкелетом::нарисовать() const {
  glVertexPointer(3, GL_FLOAT, 0, позиции_);
  glNormalPointer(GL_FLOAT, 0, нормали_);
  glTexCoordPointer(2, GL_FLOAT, 0, текстурные_координаты_);
  glDrawElements(GL_TRIANGLES, 3 * GLsizei{количество_граней_}, GL_UNSIGNED_SHORT, индексы_);
}

void МешСоСкелетом::установить_скелет(std::shared_ptr<const Скелет> скелет) {
  // A null skeleton keeps whatever skeleton was set before.
  if (!скелет) return;
  const std::vector<std::string> кости = скелет->получить_имена_костей();
  std::vector<std::string> отсортированные(кости.begin(), кости.end());
  // Sorted once so each group name is a binary search: groups × log(bones).
  std::sort(отсортированные.begin(), отсортированные.end());
  std::vector<std::uint16_t> группы;
  for (std::size_t g = 0; g < имена_групп_->size(); ++g) {
    // Keeps the indices of groups whose name is also a bone name.
    if (std::binary_search(отсортированные.begin(), отсортированные.end(), (*имена_групп_)[g])) {
      группы.push_back(static_cast<std::uint16_t>(g));
    }
  }
  скелет_ = std::move(скелет);
  группы_в_скелете_ = std::move(группы);
}

bool МешСоСкелетом::анимировать(const std::string& анимация, float время) {
  // Without a skeleton the positions stay as they are.
  if (!скелет_) return false;
  return деформировать(скелет_->состояние_костей(анимация, время));
}

bool МешСоСкелетом::смешать_анимации(const std::string& анимация1, float время1, const std::string& анимация2,
                                     float время2, float доля) {
  if (!скелет_) return false;
  return деформировать(скелет_->смешать_анимации(анимация1, время1, анимация2, время2, доля));
}

bool МешСоСкелетом::деформировать(const СостоянияКостей& состояния) {
  // Per group the state that moves its vertices, or null: a group named after no bone of the skeleton, or whose
  // state has no flags, moves nothing and its weight does not count.
  std::vector<const СостояниеАнимацииКости*> движущие(имена_групп_->size(), nullptr);
  // Groups outside the skeleton stay null and never move.
  for (std::uint16_t g : группы_в_скелете_) {
    const auto найдено = состояния.find((*имена_групп_)[g]);
    const СостояниеАнимацииКости& состояние =
        найдено != состояния.end() ? найдено->second : mesh::СОСТОЯНИЕ_БЕЗ_АНИМАЦИИ;
    if (состояние.флаги != 0) движущие[g] = &состояние;
  }

  const std::vector<Вектор3>& начальные = *начальное_положение_вершин_;
  const ВесаВершин& веса = *веса_вершин_;
  for (std::size_t i = 0; i < начальные.size(); ++i) {
    const Вектор3 x = начальные[i];
    Вектор3 сумма = vector::НОЛЬ;
    float всего = 0.0f;
    for (const ВесаВершин::Вес& запись : веса.вершины(static_cast<std::uint16_t>(i))) {
      const СостояниеАнимацииКости* состояние = движущие[запись.группа];
      if (состояние == nullptr) continue;
      // Only weights of moving groups count towards the normalisation.
      всего += запись.вес;
      const Вектор3& опора = состояние->начальная_кость.позиция;
      // The bone's start position is the pivot for rotation and scaling; the shift is added after
      // both.
      Вектор3 v = x - опора;
      if (состояние->флаги & ЕСТЬ_ПОВОРОТ) состояние->поворот.повернуть_на_месте(v);
      if (состояние->флаги & ЕСТЬ_МАСШТАБ) v *= состояние->масштаб;
      if (состояние->флаги & ЕСТЬ_СДВИГ) v += состояние->сдвиг;
      // Adds the vertex's displacement, weighted.
      сумма += ((v + опора) - x) * запись.вес;
    }
    // Half weight to a group shifted by (2, 0, 0) and half to a still group gives sum (1, 0, 0)
    // and total 0.5, so the vertex moves the full (2, 0, 0).
    текущее_положение_вершин_[i] = всего > 0.0f ? x + сумма * (1.0f / всего) : x;
  }
  // From now on the mesh draws the deformed positions.
  позиции_ = reinterpret_cast<const float*>(текущее_положение_вершин_.data());
  return true;
}

std::string МешСоСкелетом::toString() const {
  const auto вектор = [](const Вектор3& v) { return v.toString(); };
  std::string веса = "[";
  for (std::size_t i = 0; i < количество_вершин_; ++i) {
    const auto записи = веса_вершин_->вершины(static_cast<std::uint16_t>(i));
    // Vertices with no weights are left out of the listing.
    if (записи.empty()) continue;
    if (веса.size() > 1) веса += ", ";
    веса += std::to_string(i) + ": " + список(записи, [](const ВесаВершин::Вес& з) {
      return std::to_string(з.группа) + ": " + число(з.вес);
    });
  }
  веса += "]";
  return "МешСоСкелетом(\n" +
         my_utils::сформатировать("вершин=%u,  граней=%u,\n", unsigned{количество_вершин_},
                                  unsigned{количество_граней_}) +
         "имена групп=" +
         список(std::span<const std::string>(*имена_групп_), [](const std::string& с) { return "\"" + с + "\""; }) +
         "\n" + "веса вершин=" + веса + ",\n" + "начальное положение вершин=" +
         список(std::span<const Вектор3>(*начальное_положение_вершин_), вектор) + ",\n" +
         "текущее положение вершин=" + список(std::span<const Вектор3>(текущее_положение_вершин_), вектор) + ")";
}

// ------------------------------------------------------------------------------------------------ ЗагруженныеМеши

bool ЗагруженныеМеши::загрузить(const std::string& имя) {
  std::string путь;
  try {
    // An unknown name throws; it is logged and reported as false.
    путь = имена_ресурсов.путь(имя, "меш");
  } catch (const РесурсыИсключение&) {
    журнал(УровниЖурнала::Ошибка, [&] { return my_utils::сформатировать("Отсутствует файл меша %s", имя.c_str()); });
    return false;
  }
  try {
    // Any failure while loading, whether opening, reading or validating, is logged with the path.
    загруженные[имя] = mesh::открыть_меш(путь);
  } catch (const std::exception&) {
    журнал(УровниЖурнала::Ошибка, [&] { return my_utils::сформатировать("Ошибка в файле меша %s", путь.c_str()); });
    return false;
  }
  return true;
}

std::shared_ptr<Меш> ЗагруженныеМеши::получить(const std::string& имя) {
  auto найден = загруженные.find(имя);
  if (найден == загруженные.end()) {
    if (!загрузить(имя)) {
      журнал(УровниЖурнала::Ошибка,
             [&] { return my_utils::сформатировать("Отсутствует ресурс меша с именем: %s", имя.c_str()); });
      return nullptr;
    }
    // The first caller gets the stored mesh itself, never a copy.
    return загруженные.at(имя);
  }
  const std::shared_ptr<Меш>& меш = найден->second;
  // A shared mesh is returned as the stored instance itself.
  if (!меш->независимые_копии()) return меш;
  // A skinned mesh is copied through its own copy constructor so the copy keeps its weights and
  // deforms independently.
  if (const auto* со_скелетом = dynamic_cast<const МешСоСкелетом*>(меш.get())) {
    return std::make_shared<МешСоСкелетом>(*со_скелетом);
  }
  return std::make_shared<Меш>(*меш);
}

}  // namespace ozo

namespace ozo::mesh {

// Flags 0: a bone with this state moves no vertices.
const СостояниеАнимацииКости СОСТОЯНИЕ_БЕЗ_АНИМАЦИИ{
    НачальнаяКость{vector::НОЛЬ, quaternion::ЕДИНИЧНЫЙ}, 0, vector::НОЛЬ, quaternion::ЕДИНИЧНЫЙ, vector::ЕДИНИЦЫ};

std::unique_ptr<Меш> открыть_меш(const std::string& путь) {
  ОткрытыйФайл файл(путь);
  // Version-1 files found this way draw from an interleaved array.
  if (метка_совпадает(файл.метка(), 1)) return std::make_unique<Меш>(файл, false);
  if (метка_совпадает(файл.метка(), 2)) return std::make_unique<МешСоСкелетом>(файл);
  throw МешИсключение("Заголовок файла не соответствует требуемому для меша 1 или 2 версии!");
}

std::shared_ptr<Меш> меш_из_json(const nlohmann::json& описание, const ИсточникиМеша& источники) {
  std::string имя;
  std::shared_ptr<Меш> меш;
  // No object or no string name leaves меш null, which throws below.
  if (описание.is_object()) {
    const auto найдено = описание.find("имя");
    if (найдено != описание.end() && найдено->is_string()) {
      имя = найдено->get<std::string>();
      // An empty получить_меш also ends in the error below.
      if (источники.получить_меш) меш = источники.получить_меш(имя);
    }
  }
  if (!меш) {
    журнал(УровниЖурнала::Ошибка, [] { return std::string("Ошибка получения данных из json для создания меша"); });
    throw МешИсключение("Не удалось создать меш из json-файла!");
  }

  // Only version-1 meshes read this option; true switches to separate arrays, false never switches
  // back.
  if (const auto тип = описание.find("тип_отрисовки"); тип != описание.end() && меш->получить_версию() == 1) {
    if (!тип->is_boolean()) {
      журнал(УровниЖурнала::Ошибка, [&] { return "Ошибка определения типа отрисовки для Меша с именем " + имя; });
    } else if (тип->get<bool>() && !меш->раздельные_массивы()) {
      меш->перейти_на_раздельные_массивы();
    }
  }

  if (const auto копии = описание.find("независимые_копии"); копии != описание.end()) {
    if (копии->is_boolean()) {
      // A value that is not boolean is logged and leaves the setting unchanged.
      меш->установить_независимые_копии(копии->get<bool>());
    } else {
      журнал(УровниЖурнала::Ошибка,
             [&] { return "Ошибка определения независимости копий для Меша с именем " + имя; });
    }
  }

  // A skeleton that cannot be had leaves the mesh as it is, without a message of its own: the skeleton cache has
  // already said why.
  if (const auto скелет = описание.find("скелет"); скелет != описание.end() && скелет->is_string()) {
    // An unset источники.получить_скелет leaves the mesh without a skeleton.
    if (источники.получить_скелет) {
      if (auto найденный = источники.получить_скелет(скелет->get<std::string>())) {
        меш->установить_скелет(std::move(найденный));
      }
    }
  }
  return меш;
}

}  // namespace ozo::mesh
