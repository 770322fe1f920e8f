// Mesh files, static meshes and their copies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "ozo/mesh.h"
#include "tests/ozo/mesh_pomoshniki.h"

namespace {

using namespace mesh_test;
using ozo::Меш;
using ozo::МешИсключение;
using ozo::МешСоСкелетом;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Copies `сколько` floats starting at `начало` into a vector so gmock matchers can compare them;
// the caller keeps the range readable.
std::vector<float> как_числа(const float* начало, std::size_t сколько) { return {начало, начало + сколько}; }

// The bytes of the data block from offset `байт` read as floats.
std::vector<float> числа_данных(const Меш& меш, std::size_t байт, std::size_t сколько) {
  // memcpy from the byte vector avoids reading floats through a possibly misaligned pointer into
  // `данные()`; the caller keeps байт + 4·сколько within the data block, since nothing here checks
  // it.
  std::vector<float> числа(сколько);
  std::memcpy(числа.data(), меш.данные().data() + байт, сколько * sizeof(float));
  return числа;
}

// Only МешИсключение is caught, so a filesystem error or any other exception still escapes and
// fails the test instead of being compared as text.
std::string текст_исключения(const std::function<void()>& действие) {
  try {
    действие();
  } catch (const МешИсключение& и) {
    return и.what();
  }
  // A fixed sentinel makes EXPECT_EQ print a readable mismatch when the action threw nothing.
  return "(нет исключения)";
}

// Thrown by открыть_меш for any header that is neither version 1 nor 2; the constructors use their
// own per-version messages, as the test below shows.
const char* const ОШИБКА_ОТКРЫТИЯ = "Заголовок файла не соответствует требуемому для меша 1 или 2 версии!";

class ФайлМеша : public ПапкаТеста {};

TEST_F(ФайлМеша, ВерсияОдинЧитаетсяВЧередующийсяМассив) {
  const auto байты = ozo::zapis::байты_меша(треугольник());
  // 112 = a 10-byte header (4 magic bytes, a 16-bit version, 16-bit vertex and face counts) + 3
  // vertices × 32 bytes (8 floats) + 3 indices × 2 bytes.
  ASSERT_EQ(байты.size(), 112u);
  const std::string путь = записать("треугольник.me", байты);

  ПерехватЖурнала журнал;
  // The second argument false selects the interleaved mode; true keeps separate arrays, as in the
  // next test.
  Меш меш(путь, false);

  EXPECT_EQ(меш.получить_версию(), 1);
  EXPECT_EQ(меш.количество_вершин(), 3);
  EXPECT_EQ(меш.число_граней(), 1);
  // A version 1 mesh read from a file starts with independent copies off; version 2 starts with
  // them on.
  EXPECT_FALSE(меш.независимые_копии());
  EXPECT_FALSE(меш.раздельные_массивы());
  // u, v, nx, ny, nz, x, y, z per vertex.
  EXPECT_THAT(меш.чередующийся_массив(), ElementsAre(0, 0, 0, 0, 1, 0, 0, 0,  //
                                                     1, 0, 0, 0, 1, 1, 0, 0,  //
                                                     0, 1, 0, 0, 1, 0, 1, 0));
  // The pointer handed to drawing is the interleaved vector's own storage, so it stays valid only
  // while that vector is unchanged.
  EXPECT_EQ(меш.указатель_чередующегося(), меш.чередующийся_массив().data());
  // In interleaved mode the separate position pointer is null.
  EXPECT_EQ(меш.позиции(), nullptr);
  // Only the body is kept: 3 × 32 vertex bytes + 3 × 2 index bytes = 102; the header is dropped.
  ASSERT_EQ(меш.данные().size(), 102u);
  // Indices always follow the vertex bytes, here at 3 × 32 = 96.
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(меш.индексы()), меш.данные().data() + 96);
  EXPECT_THAT(std::vector<std::uint16_t>(меш.индексы(), меш.индексы() + 3), ElementsAre(0, 1, 2));
  // ElementsAre over all captured lines also proves that loading logs nothing else, at any level.
  EXPECT_THAT(журнал.строки,
              ElementsAre(СтрокаЖурнала{"меш", УровниЖурнала::Информация, "Начинаем загрузку меша " + путь},
                          СтрокаЖурнала{"меш", УровниЖурнала::Информация, "вершин=3,  граней=1"},
                          СтрокаЖурнала{"меш", УровниЖурнала::Информация, "Меш, типа, загружен"}));
}

TEST_F(ФайлМеша, РаздельныеМассивыУказываютВДанные) {
  auto байты = ozo::zapis::байты_меша(квадрат());
  байты.insert(байты.end(), {1, 2, 3, 4, 5});  // bytes after the geometry are ignored
  const Меш меш(записать("квадрат.me", байты), true);

  const std::uint8_t* данные = меш.данные().data();
  // 4 vertices × 32 bytes + 2 faces × 3 indices × 2 bytes = 140; the five trailing bytes are not
  // kept.
  ASSERT_EQ(меш.данные().size(), 32u * 4 + 6 * 2);
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(меш.позиции()), данные);
  // The block layout is positions (4 × 12 = 48 bytes), then texture coordinates at 48 (4 × 8 =
  // 32), then normals at 80 (48), then indices at 128.
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(меш.текстурные_координаты()), данные + 48);
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(меш.нормали()), данные + 80);
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(меш.индексы()), данные + 128);
  EXPECT_EQ(меш.указатель_чередующегося(), nullptr);
  EXPECT_TRUE(меш.чередующийся_массив().empty());
  EXPECT_THAT(как_числа(меш.текстурные_координаты(), 8), ElementsAre(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f));
  // Offset 9 = vertex 3 × 3 floats, the last normal of the square.
  EXPECT_THAT(как_числа(меш.нормали() + 9, 3), ElementsAre(0.0f, -0.6f, 0.8f));
  EXPECT_THAT(std::vector<std::uint16_t>(меш.индексы(), меш.индексы() + 6), ElementsAre(0, 1, 2, 0, 2, 3));
}

TEST_F(ФайлМеша, ОткрывательВыбираетКлассПоВерсии) {
  const auto первый = ozo::mesh::открыть_меш(записать("1.me", ozo::zapis::байты_меша(квадрат())));
  EXPECT_EQ(первый->получить_версию(), 1);
  // A version 1 file gives a plain Меш, not the skinned subclass.
  EXPECT_EQ(dynamic_cast<МешСоСкелетом*>(первый.get()), nullptr);
  EXPECT_FALSE(первый->раздельные_массивы());
  // The opener loads version 1 in interleaved mode.
  EXPECT_NE(первый->указатель_чередующегося(), nullptr);

  const auto второй =
      ozo::mesh::открыть_меш(записать("2.me", ozo::zapis::байты_меша_со_скелетом(квадрат_со_скелетом())));
  EXPECT_EQ(второй->получить_версию(), 2);
  EXPECT_NE(dynamic_cast<МешСоСкелетом*>(второй.get()), nullptr);
}

TEST_F(ФайлМеша, ЧужойЗаголовокОтклоняетсяОткрывателемБезВывода) {
  // Each header is refused: empty, magic only, version 3, version 256, lowercase magic, and NUL in
  // place of the space. The version is read little-endian, so bytes 1, 0 mean version 1.
  const std::vector<std::vector<std::uint8_t>> заголовки = {
      {},
      {'O', 'Z', 'O', ' '},
      {'O', 'Z', 'O', ' ', 3, 0, 0, 0, 0, 0},
      {'O', 'Z', 'O', ' ', 0, 1, 0, 0, 0, 0},  // version 256: the high byte counts
      {'o', 'z', 'o', ' ', 1, 0, 0, 0, 0, 0},
      {'O', 'Z', 'O', '\0', 1, 0, 0, 0, 0, 0},
  };
  for (std::size_t i = 0; i < заголовки.size(); ++i) {
    const std::string путь = записать("плохой" + std::to_string(i) + ".me", заголовки[i]);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(текст_исключения([&] { ozo::mesh::открыть_меш(путь); }), ОШИБКА_ОТКРЫТИЯ) << i;
    // Unlike the constructors in the next test, the opener prints nothing to stdout when it
    // rejects a header.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << i;
  }
}

TEST_F(ФайлМеша, КонструкторыПечатаютЧужойЗаголовок) {
  const std::string второй = записать("2.me", ozo::zapis::байты_меша_со_скелетом(квадрат_со_скелетом()));
  const std::string первый = записать("1.me", ozo::zapis::байты_меша(квадрат()));
  // Three bytes, shorter than even the magic and version.
  const std::string короткий = записать("3.me", {'O', 'Z', 'O'});

  ::testing::internal::CaptureStdout();
  // Меш accepts only version 1, so a valid version 2 file is refused here.
  EXPECT_EQ(текст_исключения([&] { Меш меш(второй, false); }),
            "Заголовок файла не соответствует требуемому для меша 1 версии!");
  // Before throwing, the constructors print the first six header bytes (79, 90, 79, 32 are the
  // ASCII codes of "OZO ", then the version) and a line of their own.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "[79, 90, 79, 32, 2, 0]\nСлучилась ошибка заголовка при чтении файла меша\n");

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(текст_исключения([&] { МешСоСкелетом меш(первый); }),
            "Заголовок файла не соответствует требуемому для меша 2 версии!");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "[79, 90, 79, 32, 1, 0]\nСлучилась ошибка заголовка при чтении файла меша\n");

  ::testing::internal::CaptureStdout();
  EXPECT_THROW(Меш(короткий, false), МешИсключение);
  // A file shorter than six bytes prints only the bytes it has.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "[79, 90, 79]\nСлучилась ошибка заголовка при чтении файла меша\n");
}

// Every cut of a valid file, through the header, the geometry, the names and the weights, is refused.
TEST_F(ФайлМеша, ОбрезанныйФайлОтклоняется) {
  auto со_скелетом = квадрат_со_скелетом();
  // An empty name and a third group make zero-length names and a later group index part of what
  // gets cut.
  со_скелетом.имена_групп = {"кость", "", "третья"};
  со_скелетом.веса.push_back({2, 3, 0.25f});
  for (const auto& байты : {ozo::zapis::байты_меша(квадрат()), ozo::zapis::байты_меша_со_скелетом(со_скелетом)}) {
    // The whole file must load, so every failure below comes from the cut alone.
    ASSERT_NO_THROW(ozo::mesh::открыть_меш(записать("целый.me", байты)));
    // Cuts start at 6: a shorter prefix fails the header check with a different message, while
    // from 6 on the version is readable and only the length check remains.
    for (std::size_t длина = 6; длина < байты.size(); ++длина) {
      const std::string путь =
          записать("обрезанный.me", std::vector<std::uint8_t>(байты.begin(), байты.begin() + длина));
      EXPECT_EQ(текст_исключения([&] { ozo::mesh::открыть_меш(путь); }),
                "Файл меша короче, чем требуют его счётчики")
          << длина << " из " << байты.size();
    }
  }
}

TEST_F(ФайлМеша, ЧислаЗаПределамиФайлаОтклоняются) {
  // A label for the failure output, a change applied to a valid skinned square, and the exact
  // message expected.
  struct Случай {
    const char* что;
    std::function<void(ozo::zapis::ОписаниеМешаСоСкелетом&)> испортить;
    const char* ожидается;
  };
  // The numbers in messages are zero-based: "треугольник 1" is the second triangle, "Запись веса
  // 3" the fourth weight record.
  const std::vector<Случай> случаи = {
      {"номер вершины треугольника равен V", [](auto& м) { м.треугольники[1][2] = 4; },
       "Номер вершины 4 в треугольнике 1 не меньше числа вершин 4"},
      {"наибольший номер вершины", [](auto& м) { м.треугольники[0][0] = 65535; },
       "Номер вершины 65535 в треугольнике 0 не меньше числа вершин 4"},
      {"вес отсутствующей группы", [](auto& м) { м.веса[3].группа = 2; },
       "Запись веса 3 ссылается на отсутствующую группу 2"},
      {"вес отсутствующей вершины", [](auto& м) { м.веса[1].вершина = 4; },
       "Запись веса 1 ссылается на отсутствующую вершину 4"},
      {"вес без групп", [](auto& м) { м.имена_групп.clear(); }, "Запись веса 0 ссылается на отсутствующую группу 0"},
  };
  for (const Случай& с : случаи) {
    auto меш = квадрат_со_скелетом();
    с.испортить(меш);
    const std::string второй = записать("2.me", ozo::zapis::байты_меша_со_скелетом(меш));
    EXPECT_EQ(текст_исключения([&] { ozo::mesh::открыть_меш(второй); }), с.ожидается) << с.что;
  }
  auto первый = квадрат();
  // Version 1 files go through the same index check, here on triangle 0 corner 1.
  первый.треугольники[0][1] = 7;
  const std::string путь = записать("1.me", ozo::zapis::байты_меша(первый));
  EXPECT_EQ(текст_исключения([&] { ozo::mesh::открыть_меш(путь); }),
            "Номер вершины 7 в треугольнике 0 не меньше числа вершин 4");
}

// The index check reads indices several at a time: an offender in any position, of a block or of the remainder,
// and one with the top bit set (a signed comparison would take 65535 for -1), must still be found.
TEST_F(ФайлМеша, НомерВершиныВЛюбомМестеОтклоняется) {
  ozo::zapis::ОписаниеМеша меш;
  // Ten vertices and nine triangles give 27 indices, enough for several blocks plus a remainder.
  for (std::uint16_t i = 0; i < 10; ++i) {
    меш.позиции.push_back({static_cast<float>(i), 0.0f, 0.0f});
    меш.текстурные_координаты.push_back({0.0f, 0.0f});
    меш.нормали.push_back({0.0f, 0.0f, 1.0f});
  }
  // Triangle i is (i, i+1, 9), so every index stays in 0..9 and the clean file loads.
  for (std::uint16_t i = 0; i < 9; ++i) меш.треугольники.push_back({i, static_cast<std::uint16_t>(i + 1), 9});
  ASSERT_NO_THROW(ozo::mesh::открыть_меш(записать("целый.me", ozo::zapis::байты_меша(меш))));
  for (const std::uint16_t плохой : {std::uint16_t{10}, std::uint16_t{0x8000}, std::uint16_t{65535}}) {
    for (std::size_t место = 0; место < 27; ++место) {
      // Each case starts from the clean mesh, so exactly one index is bad and the message must
      // name its triangle.
      auto испорченный = меш;
      // Position 14, for example, goes to triangle 4, corner 2.
      испорченный.треугольники[место / 3][место % 3] = плохой;
      const std::string путь = записать("плохой.me", ozo::zapis::байты_меша(испорченный));
      EXPECT_EQ(текст_исключения([&] { ozo::mesh::открыть_меш(путь); }),
                "Номер вершины " + std::to_string(плохой) + " в треугольнике " + std::to_string(место / 3) +
                    " не меньше числа вершин 10")
          << место;
    }
  }
}

// Counts near the 16-bit limit in a short file must be refused before anything is allocated for them.
TEST_F(ФайлМеша, БольшиеСчётчикиВКороткомФайле) {
  // Version 1 claiming 65535 vertices and faces in a 10-byte file; version 2 with no geometry but
  // 65535 groups and weights; and one group whose 16-bit name length exceeds the single byte
  // present.
  const std::vector<std::vector<std::uint8_t>> файлы = {
      {'O', 'Z', 'O', ' ', 1, 0, 0xFF, 0xFF, 0xFF, 0xFF},
      {'O', 'Z', 'O', ' ', 2, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
      // One group whose name claims 65535 bytes.
      {'O', 'Z', 'O', ' ', 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 'a'},
  };
  for (const auto& байты : файлы) {
    const std::string путь = записать("большой.me", байты);
    EXPECT_EQ(текст_исключения([&] { ozo::mesh::открыть_меш(путь); }), "Файл меша короче, чем требуют его счётчики");
  }
}

TEST_F(ФайлМеша, ОшибкиФайловойСистемыПроходятНасквозь) {
  // Filesystem errors are not wrapped in МешИсключение, whether the path is missing or is a
  // folder.
  EXPECT_THROW(ozo::mesh::открыть_меш(путь("нет_такого.me")), std::filesystem::filesystem_error);
  std::filesystem::create_directory(папка / "папка.me");
  EXPECT_THROW(ozo::mesh::открыть_меш(путь("папка.me")), std::filesystem::filesystem_error);
  EXPECT_THROW(Меш(путь("папка.me"), false), std::filesystem::filesystem_error);
}

TEST_F(ФайлМеша, ВерсияДваЧитаетсяСГруппамиИВесами) {
  auto описание = квадрат_со_скелетом();
  // Vertex 2 then ends with group 1 at 0.125, while the log still counts five records.
  описание.веса.push_back({1, 2, 0.125f});  // the same pair again: the later record wins
  const std::string путь = записать("скелетный.me", ozo::zapis::байты_меша_со_скелетом(описание));

  ПерехватЖурнала журнал;
  const МешСоСкелетом меш(путь);

  EXPECT_EQ(меш.получить_версию(), 2);
  // A version 2 mesh starts with independent copies on.
  EXPECT_TRUE(меш.независимые_копии());
  EXPECT_FALSE(меш.раздельные_массивы());
  // Positions point into the data block, indices at 4 × 32 = 128, and no interleaved array is
  // built.
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(меш.позиции()), меш.данные().data());
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(меш.индексы()), меш.данные().data() + 128);
  EXPECT_EQ(меш.указатель_чередующегося(), nullptr);
  EXPECT_THAT(меш.имена_групп(), ElementsAre("кость", "другая"));
  // No skeleton is attached by loading, so no group is bound to one.
  EXPECT_TRUE(меш.группы_в_скелете().empty());
  EXPECT_EQ(меш.скелет(), nullptr);

  // Collects (group, weight) for one vertex in the order веса_вершин returns them.
  const auto пары = [&](std::uint16_t вершина) {
    std::vector<std::pair<int, float>> результат;
    for (const auto& з : меш.веса_вершин().вершины(вершина)) результат.emplace_back(з.группа, з.вес);
    return результат;
  };
  EXPECT_THAT(пары(0), ElementsAre(std::pair(0, 1.0f)));
  EXPECT_THAT(пары(2), ElementsAre(std::pair(0, 0.5f), std::pair(1, 0.125f)));
  // Vertex 3 has no weight records, so it gets an empty list.
  EXPECT_TRUE(пары(3).empty());

  const std::vector<ozo::Вектор3> позиции = {{0, 0, 0.5f}, {1, 0, 0.5f}, {1, 1, 0.5f}, {0, 1, 0.5f}};
  EXPECT_EQ(меш.начальное_положение_вершин(), позиции);
  // Before any deformation the current positions equal the initial ones read from the file.
  EXPECT_EQ(меш.текущее_положение_вершин(), позиции);
  EXPECT_THAT(журнал.тексты(УровниЖурнала::Информация),
              ElementsAre("Начинаем загрузку меша со скелетом " + путь, "вершин=4,  граней=2, групп=2,  весов=5",
                          "Меш, типа, загружен"));
}

TEST_F(ФайлМеша, ВерсияДваБезГруппИВесов) {
  ozo::zapis::ОписаниеМешаСоСкелетом описание;
  static_cast<ozo::zapis::ОписаниеМеша&>(описание) = треугольник();
  const std::string путь = записать("пустой.me", ozo::zapis::байты_меша_со_скелетом(описание));
  // The version 2 header is 14 bytes: the version 1 fields plus 16-bit group and weight counts,
  // followed here by 96 + 6 body bytes.
  ASSERT_EQ(std::filesystem::file_size(путь), 14u + 96 + 6);
  МешСоСкелетом меш(путь);
  EXPECT_TRUE(меш.имена_групп().empty());
  // Deforming with empty input succeeds and leaves the positions unchanged.
  EXPECT_TRUE(меш.деформировать({}));
  EXPECT_EQ(меш.текущее_положение_вершин(), меш.начальное_положение_вершин());
}

TEST_F(ФайлМеша, ПустойМеш) {
  // A default description writes a header with zero counts and no body.
  const Меш меш(записать("пустой.me", ozo::zapis::байты_меша({})), false);
  EXPECT_EQ(меш.количество_вершин(), 0);
  EXPECT_EQ(меш.число_граней(), 0);
  EXPECT_TRUE(меш.данные().empty());
  // Copying a mesh with no data must also work.
  const Меш копия(меш);
  EXPECT_EQ(копия.число_граней(), 0);
}

// ------------------------------------------------------------------------------------------ meshes from arrays

TEST(МешИзМассивов, ПустыеНормалиСтановятсяНулями) {
  ПерехватЖурнала журнал;
  const std::vector<float> позиции = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  const std::vector<float> текстурные = {0, 0, 1, 0, 0, 1, 1, 1};
  const std::vector<std::uint16_t> индексы = {0, 1, 2, 2, 1, 3};
  // Empty normals are accepted, and the last argument true keeps separate arrays, so each pointer
  // gives back its input.
  const Меш меш(позиции, текстурные, {}, индексы, true);

  EXPECT_EQ(меш.получить_версию(), 1);
  EXPECT_EQ(меш.число_граней(), 2);
  EXPECT_EQ(меш.количество_вершин(), 4);
  // Meshes built from arrays start with independent copies off, like version 1 files.
  EXPECT_FALSE(меш.независимые_копии());
  EXPECT_THAT(как_числа(меш.позиции(), 12), ElementsAreArray(позиции));
  EXPECT_THAT(как_числа(меш.текстурные_координаты(), 8), ElementsAreArray(текстурные));
  EXPECT_THAT(как_числа(меш.нормали(), 12), ::testing::Each(0.0f));
  EXPECT_THAT(std::vector<std::uint16_t>(меш.индексы(), меш.индексы() + 6), ElementsAreArray(индексы));
  EXPECT_THAT(журнал.тексты(УровниЖурнала::Информация),
              ElementsAre("Начинаем формирование меша.", "_вершин=4  _граней=2", "Меш, типа, сформирован."));
}

TEST(МешИзМассивов, ЛишниеЧислаОтбрасываютсяНехваткаОтклоняется) {
  // Seven position floats make two vertices; the seventh and a spare index are ignored.
  const Меш меш({0, 0, 0, 1, 1, 1, 9}, {0, 0, 1, 1}, {0, 0, 1, 0, 0, 1}, {0, 1, 1, 0}, false);
  EXPECT_EQ(меш.количество_вершин(), 2);
  EXPECT_EQ(меш.число_граней(), 1);
  // 2 × 32 vertex bytes + 3 × 2 index bytes = 70; the spare index is not stored.
  EXPECT_EQ(меш.данные().size(), 32u * 2 + 6);
  // Interleaved as u, v, nx, ny, nz, x, y, z, so vertex 1 reads 1, 1, 0, 0, 1, 1, 1, 1.
  EXPECT_THAT(меш.чередующийся_массив(), ElementsAre(0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1));

  const std::vector<float> три = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  EXPECT_THROW(Меш(три, {0, 0, 1, 0}, {}, {0, 1, 2}, false), МешИсключение);            // 2 of 3 uv pairs
  EXPECT_THROW(Меш(три, {0, 0, 1, 0, 0, 1}, {0, 0, 1}, {0, 1, 2}, false), МешИсключение);  // 1 of 3 normals
  // An index equal to the vertex count is refused, as it is for files.
  EXPECT_THROW(Меш(три, {0, 0, 1, 0, 0, 1}, {}, {0, 1, 3}, false), МешИсключение);       // index 3 of 3 vertices
}

// ------------------------------------------------------------------------------------- copies and moves

class КопияМеша : public ПапкаТеста {};

TEST_F(КопияМеша, ЧередующаясяКопияРисуетИзСвоихДанных) {
  Меш источник(записать("квадрат.me", ozo::zapis::байты_меша(квадрат())), false);
  // Turned on before copying, so the copy inherits the flag.
  источник.установить_независимые_копии(true);

  ПерехватЖурнала журнал;
  Меш копия(источник);
  EXPECT_THAT(журнал.тексты(УровниЖурнала::Информация), ElementsAre("Меш, типа, скопирован."));
  EXPECT_EQ(копия.получить_версию(), 1);
  EXPECT_TRUE(копия.независимые_копии());
  EXPECT_FALSE(копия.раздельные_массивы());
  // The copy owns a new buffer with equal bytes.
  EXPECT_NE(копия.данные().data(), источник.данные().data());
  EXPECT_TRUE(std::ranges::equal(копия.данные(), источник.данные()));
  EXPECT_TRUE(std::ranges::equal(копия.чередующийся_массив(), источник.чередующийся_массив()));
  // The copy's drawing pointer is its own interleaved array, not the source's.
  EXPECT_EQ(копия.указатель_чередующегося(), копия.чередующийся_массив().data());
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(копия.индексы()), копия.данные().data() + 128);

  const std::vector<float> новые = {9, 9, 8, 8, 7, 7, 6, 6};
  // Changing the copy's texture coordinates switches only the copy to separate arrays.
  копия.установить_текстурные_координаты(новые);
  EXPECT_TRUE(копия.раздельные_массивы());
  EXPECT_THAT(как_числа(копия.текстурные_координаты(), 8), ElementsAreArray(новые));
  EXPECT_FALSE(источник.раздельные_массивы());
  // The source's data block still holds the original texture coordinates at offset 48, and its
  // interleaved array begins with u of vertex 0.
  EXPECT_THAT(числа_данных(источник, 48, 8), ElementsAre(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f));
  EXPECT_EQ(источник.чередующийся_массив()[0], 0.1f);
}

TEST_F(КопияМеша, РаздельнаяКопияИПеремещение) {
  Меш источник(записать("квадрат.me", ozo::zapis::байты_меша(квадрат())), true);
  const Меш копия(источник);
  EXPECT_TRUE(копия.раздельные_массивы());
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(копия.позиции()), копия.данные().data());
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(копия.нормали()), копия.данные().data() + 80);

  // Taken before the move, to check that the buffer is moved and not copied.
  const float* позиции = источник.позиции();
  const Меш перемещённый(std::move(источник));
  EXPECT_EQ(перемещённый.позиции(), позиции);
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(перемещённый.позиции()), перемещённый.данные().data());
  EXPECT_EQ(источник.количество_вершин(), 0);  // NOLINT(bugprone-use-after-move): the source is left empty
  EXPECT_EQ(источник.число_граней(), 0);
  EXPECT_EQ(источник.позиции(), nullptr);
}

TEST_F(КопияМеша, ТекстурныеКоординатыПереводятВРаздельныйРежим) {
  Меш меш(записать("квадрат.me", ozo::zapis::байты_меша(квадрат())), false);
  const std::vector<float> короткий = {1, 2, 3, 4, 5, 6, 7};
  // Four vertices need 8 floats; 7 throws and leaves the mode unchanged.
  EXPECT_THROW(меш.установить_текстурные_координаты(короткий), МешИсключение);
  EXPECT_FALSE(меш.раздельные_массивы());  // unchanged

  // Nine floats are accepted, and only the first 8 are used.
  меш.установить_текстурные_координаты(std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 100});
  EXPECT_TRUE(меш.раздельные_массивы());
  EXPECT_EQ(меш.указатель_чередующегося(), nullptr);
  EXPECT_TRUE(меш.чередующийся_массив().empty());
  // The new values are written over the texture block in the data at offset 48, and the
  // interleaved array is dropped.
  EXPECT_THAT(числа_данных(меш, 48, 8), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
  EXPECT_THAT(числа_данных(меш, 80, 3), ElementsAre(0, 0, 1));  // the normals after them are intact
}

TEST_F(КопияМеша, СтатическийМешНеАнимируется) {
  Меш меш(записать("квадрат.me", ozo::zapis::байты_меша(квадрат())), false);
  // With no skeleton both animation calls return false.
  меш.установить_скелет(nullptr);
  EXPECT_FALSE(меш.анимировать("Action", 1.0f));
  EXPECT_FALSE(меш.смешать_анимации("Action", 1.0f, "Другая", 2.0f, 0.5f));
}

TEST_F(КопияМеша, ТекстоваяФорма) {
  const Меш меш(записать("треугольник.me", ozo::zapis::байты_меша(треугольник())), false);
  // Only the vertex positions are listed; the text ends after them with a comma and a newline.
  EXPECT_EQ(меш.toString(), "Меш(\nвершин=3,  граней=1,\nположение вершин=[0, 0, 0, 1, 0, 0, 0, 1, 0],\n");
  const МешСоСкелетом со_скелетом(записать("квадрат.me", ozo::zapis::байты_меша_со_скелетом(квадрат_со_скелетом())));
  EXPECT_THAT(со_скелетом.toString(),
              ::testing::StartsWith("МешСоСкелетом(\nвершин=4,  граней=2,\nимена групп=[\"кость\", \"другая\"]\n"
                                    "веса вершин=[0: [0: 1], 1: [0: 1], 2: [0: 0.5, 1: 0.5]],\n"
                                    "начальное положение вершин=[Вектор3(0,0,0.5), "));
  EXPECT_THAT(со_скелетом.toString(), HasSubstr("текущее положение вершин=[Вектор3(0,0,0.5), "));
}

}  // namespace
