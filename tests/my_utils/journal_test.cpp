// Levels, thresholds, line format, header and the start of the log.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "journal_pomoshch.h"
#include "my_utils/journal.h"
#include "my_utils/journal_potok.h"

using namespace my_utils::journal;
using namespace журнал_тест;

namespace {

// Continuation break: a newline, 39 blanks, then "| ", so the following text sits under the
// message column, whose '|' is at character 39.
const std::string П = "\n" + std::string(39, ' ') + "| ";

// Size counts bytes, not characters: 41 + 76 + 89 + 76 = 282, each Cyrillic letter taking two
// bytes. The column bars in the third line are still at characters 10, 26 and 39.
TEST(ЖурналШапка, ЧетыреСтрокиИз282БайтСКолонкамиНаМестах) {
  const std::string шапка = построить_шапку();
  EXPECT_EQ(шапка.size(), 282u);
  const auto части = строки(шапка);
  ASSERT_EQ(части.size(), 4u);
  EXPECT_EQ(части[0], "Начало работы журнала");
  EXPECT_EQ(части[1], std::string(75, '-'));
  EXPECT_EQ(части[2], "   Время  |  Модуль       |  Уровень   |           Сообщение ");
  EXPECT_EQ(позиции(части[2], '|'), (std::vector<int>{10, 26, 39}));
  EXPECT_EQ(части[3], std::string(75, '-'));
  EXPECT_EQ(шапка.back(), '\n');
}

// The line layout is: a time column of 10 characters, '|', the tag padded to 15 characters, '|',
// the level padded to 12, '|', a blank, the message and a newline. Keys are in units of 10^-7 s,
// so 123456789 becomes 12.3456789 s, shown as "  12.34568".
TEST(ЖурналСтрока, ТочныйВид) {
  struct Случай {
    std::string тег;
    УровниЖурнала уровень;
    std::int64_t время;
    std::string ожидается;
  };
  const std::vector<Случай> случаи = {
      {"поле", УровниЖурнала::Информация, 123456789, "  12.34568|поле           |Информация  | сообщение\n"},
      {"меш", УровниЖурнала::КритическаяОшибка, 0, "   0.00000|меш            |Крит.ошибка | сообщение\n"},
      {"ozo", УровниЖурнала::Ошибка, 5000000, "   0.50000|ozo            |Ошибка      | сообщение\n"},
      {"шарики", УровниЖурнала::Предупреждение, 1, "   0.00000|шарики         |Предупрежд. | сообщение\n"},
      {"э-т_инфопанели", УровниЖурнала::Отладка, 10000000, "   1.00000|э-т_инфопанели |Отладка     | сообщение\n"},
      // Seconds in single precision: 1234.56789 s shows as 1234.56787.
      {"ядро", УровниЖурнала::Отладка, 12345678901, "1234.56787|ядро           |Отладка     | сообщение\n"},
      // 10000 s and more widen the time column; nothing is cut.
      {"ядро", УровниЖурнала::Отладка, 100000000000, "10000.00000|ядро           |Отладка     | сообщение\n"},
      // A tag of exactly 15 characters, and one of 16 that widens the line.
      {"текстура_SDLGL1", УровниЖурнала::Ошибка, 0, "   0.00000|текстура_SDLGL1|Ошибка      | сообщение\n"},
      {"текстура_SDLGL12", УровниЖурнала::Ошибка, 0, "   0.00000|текстура_SDLGL12|Ошибка      | сообщение\n"},
      // "й" written as "и" and a combining breve is one character to the reader.
      {"и\u0306од", УровниЖурнала::Ошибка, 0, "   0.00000|и\u0306од            |Ошибка      | сообщение\n"},
  };
  // Every case formats the same message, so only the time, tag and level columns differ.
  for (const Случай& с : случаи) {
    const std::string строка = строка_журнала(с.тег, с.уровень, с.время, "сообщение");
    EXPECT_EQ(строка, с.ожидается) << с.тег;
    // Its length was known before the first byte was written: no second allocation grew it.
    EXPECT_EQ(строка.capacity(), строка.size()) << с.тег;
  }
}

// The time column is written without printf; it must show exactly what "%10.5f" of the seconds shows, also where
// the fifth decimal is a tie (1/64 s, 3/64 s: printf rounds the exact binary value half to even), at the width
// boundary of 10 characters, and for the largest keys.
TEST(ЖурналСтрока, КолонкаВремениКакPrintf) {
  // The reference converts the key to float before dividing, matching the single precision the
  // formatter is expected to reproduce.
  const auto как_printf = [](std::int64_t время) {
    char текст[64];
    std::snprintf(текст, sizeof текст, "%10.5f", static_cast<double>(static_cast<float>(время) / ЕДИНИЦ_В_СЕКУНДЕ));
    return std::string(текст);
  };
  // 156250 and 468750 are 1/64 s and 3/64 s, which are exact ties at the fifth decimal. The
  // 999999... keys sit just below and above the point where the column grows past 10 characters.
  // The last two keys test extreme magnitudes.
  std::vector<std::int64_t> ключи = {0,           1,          4,           5,           6,           49,
                                     50,          51,         99,          100,         156250,      468750,
                                     781250,      99999999,   999999999,   9999999999,  99999949999, 99999950000,
                                     99999999999, 100000000000, 123456789012345, std::numeric_limits<std::int64_t>::max()};
  // Every key of the first second in coarse steps, and a spread of keys up to about ten days.
  for (std::int64_t к = 0; к < 10000000; к += 997) ключи.push_back(к);
  // A fixed-seed xorshift with shifts 13, 7 and 17 gives the same 200000 keys on every run. Taking
  // each modulo 10^13 keeps them below 10^6 s.
  std::uint64_t x = 88172645463325252ull;
  for (int i = 0; i < 200000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    ключи.push_back(static_cast<std::int64_t>(x % 10000000000000ull));
  }
  for (const std::int64_t ключ : ключи) {
    // Each key gets a fresh buffer of ДЛИНА_ВРЕМЕНИ characters, and the result is copied into a
    // string before the buffer goes away.
    std::array<char, ДЛИНА_ВРЕМЕНИ> буфер;
    ASSERT_EQ(std::string(время_колонкой(ключ, буфер)), как_printf(ключ)) << ключ;
  }
  EXPECT_EQ(как_printf(156250), "   0.01562");
  EXPECT_EQ(как_printf(468750), "   0.04688");
}

// The key 98765432109 gives "9876.54321", the widest time that still fits in 10 characters. The
// '|' inside the message must land at character 42: bar at 39, blank at 40, "ж" at 41.
TEST(ЖурналСтрока, КолонкиНаМестахДляВсехТегов) {
  const std::vector<std::string> теги = {"шарики", "меш", "окно_SDL2", "цифры", "самолёт", "шрифт_SDL", "диалоги",
                                         "текстура_SDLGL", "э-т_инфопанели", "игр.статистика", "текст_инфоп.",
                                         "ozo_менеджер", "ozo", "визуализатор", "события"};
  for (const std::string& тег : теги) {
    const std::string строка = строка_журнала(тег, УровниЖурнала::Информация, 98765432109, "ж|з");
    EXPECT_EQ(позиции(строка, '|'), (std::vector<int>{10, 26, 39, 42})) << строка;
    // The last 6 bytes are "ж"(2) + '|'(1) + "з"(2) + '\n'(1).
    EXPECT_EQ(строка.substr(строка.size() - 6), "ж|з\n");
  }
}

// CR LF counts as one break, but LF CR counts as two. Each break, including NEL, LS and PS,
// becomes П. Only the final break is dropped, so "а\r\n\r\n" keeps one П, and a lone "\n" gives an
// empty string. Characters near the break code points, and a cut-off three-byte sequence, pass
// through unchanged.
TEST(ЖурналВыровнятьСтроки, КаждыйРазрывСтроки) {
  struct Случай {
    std::string текст;
    std::string ожидается;
  };
  const std::vector<Случай> случаи = {
      {"", ""},
      {"одна", "одна"},
      {"а\nб", "а" + П + "б"},
      {"а\rб", "а" + П + "б"},
      {"а\r\nб", "а" + П + "б"},
      {"а\vб", "а" + П + "б"},
      {"а\fб", "а" + П + "б"},
      {"а\u0085б", "а" + П + "б"},
      {"а\u2028б", "а" + П + "б"},
      {"а\u2029б", "а" + П + "б"},
      {"а\n", "а"},
      {"\n", ""},
      {"а\n\nб", "а" + П + П + "б"},
      {"а\n\rб", "а" + П + П + "б"},
      {"\nа", П + "а"},
      {"а\r\n\r\n", "а" + П},
      // Neighbours of the multi-byte breaks are ordinary text.
      {"ą\u2027ш\u00A0", "ą\u2027ш\u00A0"},
      {"обрыв\xE2\x80", "обрыв\xE2\x80"},
  };
  for (const Случай& с : случаи) EXPECT_EQ(выровнять_строки(с.текст), с.ожидается) << с.текст;
}

// Continuation lines contain no time, tag or level columns, only blanks up to the message bar.
TEST(ЖурналВыровнятьСтроки, ПродолженияПодКолонкойСообщения) {
  const std::string строка =
      строка_журнала("ресурсы", УровниЖурнала::Информация, 0, выровнять_строки("первая\nвторая\r\nтретья"));
  const auto части = строки(строка);
  ASSERT_EQ(части.size(), 3u);
  EXPECT_EQ(позиции(части[0], '|'), (std::vector<int>{10, 26, 39}));
  EXPECT_EQ(части[1], std::string(39, ' ') + "| вторая");
  EXPECT_EQ(части[2], std::string(39, ' ') + "| третья");
}

// Ordering in the logging thread relies on these keys; the first one is measured from start and so
// is not negative.
TEST(ЖурналВремя, КлючНеУбываетИСчитаетсяОтСтарта) {
  const std::int64_t первый = ключ_времени();
  EXPECT_GE(первый, 0);
  std::int64_t прежний = первый;
  for (int i = 0; i < 1000; ++i) {
    const std::int64_t ключ = ключ_времени();
    ASSERT_GE(ключ, прежний);
    прежний = ключ;
  }
}

// A started log whose file the test reads back once the owner thread has ended.
class ЖурналЗапущенный : public ::testing::Test {
 protected:
  // Clears any sink a test installed, so it cannot catch lines from the next test.
  void TearDown() override { установить_приёмник(nullptr); }
  std::string запустить_и_выполнить(const std::string& общий,
                                    const std::unordered_map<std::string, std::string>& уровни,
                                    const std::function<void()>& тело) {
    const auto файл = папка / "журнал.log";
    // The log is started inside the helper's owner thread, whose end writes the file out before
    // прочитать runs.
    в_потоке_владельца([&] {
      запустить_журнал(файл.string(), общий, уровни);
      тело();
    });
    return прочитать(файл);
  }
  ВременнаяПапка папка;
};

// The general threshold is Информация, overridden per tag. Of five calls only three pass, and the
// counter shows that message lambdas run only for those.
TEST_F(ЖурналЗапущенный, ПорогиПоТегамИЛенивоеСообщение) {
  int вычислено = 0;
  const std::string текст = запустить_и_выполнить(
      "Информация", {{"шарики", "Отладка"}, {"меш", "Ошибка"}}, [&] {
        EXPECT_TRUE(проходит("шарики", УровниЖурнала::Отладка));
        EXPECT_FALSE(проходит("меш", УровниЖурнала::Предупреждение));
        EXPECT_TRUE(проходит("меш", УровниЖурнала::Ошибка));
        EXPECT_TRUE(проходит("поле", УровниЖурнала::Информация));
        EXPECT_FALSE(проходит("поле", УровниЖурнала::Отладка));
        // Tags match exactly: a different tag falls back to the general level.
        EXPECT_FALSE(проходит("шарик", УровниЖурнала::Отладка));
        auto сообщение = [&](const char* т) {
          return [&вычислено, т] {
            ++вычислено;
            return std::string(т);
          };
        };
        журналировать("шарики", УровниЖурнала::Отладка, сообщение("отладка шариков"));
        журналировать("меш", УровниЖурнала::Информация, сообщение("не должно появиться: меш"));
        журналировать("поле", УровниЖурнала::Информация, сообщение("информация поля"));
        журналировать("поле", УровниЖурнала::Отладка, сообщение("не должно появиться: поле"));
        журналировать("меш", УровниЖурнала::Ошибка, сообщение("ошибка меша"));
      });
  EXPECT_EQ(вычислено, 3);
  const auto части = строки(текст);
  // Four header lines plus three records.
  ASSERT_EQ(части.size(), 7u) << текст;
  // The header record: the time without "|", two blanks, then the header itself.
  EXPECT_EQ(части[0].substr(10), "  Начало работы журнала");
  EXPECT_EQ(части[0].find('|'), std::string::npos);
  EXPECT_EQ(части[2], "   Время  |  Модуль       |  Уровень   |           Сообщение ");
  EXPECT_EQ(части[4].substr(10), "|шарики         |Отладка     | отладка шариков");
  EXPECT_EQ(части[5].substr(10), "|поле           |Информация  | информация поля");
  EXPECT_EQ(части[6].substr(10), "|меш            |Ошибка      | ошибка меша");
  EXPECT_EQ(текст.find("не должно"), std::string::npos);
}

// The English name is not a known level, so the default applies. It passes Предупреждение but not
// Информация, and a raw warning line without columns follows the header.
TEST_F(ЖурналЗапущенный, НеверныйОбщийУровеньДаётПредупреждениеИСыруюСтроку) {
  const std::string текст = запустить_и_выполнить("Information", {}, [] {
    EXPECT_TRUE(проходит("поле", УровниЖурнала::Предупреждение));
    EXPECT_FALSE(проходит("поле", УровниЖурнала::Информация));
    журналировать("поле", УровниЖурнала::Предупреждение, [] { return std::string("после"); });
  });
  const auto части = строки(текст);
  ASSERT_EQ(части.size(), 6u) << текст;
  EXPECT_EQ(части[4], "Конвертация общего уровня журналирования прошла с ошибкой, используется уровень по-умолчанию. ");
  EXPECT_EQ(части[5].substr(10), "|поле           |Предупрежд. | после");
}

// Lower-case "информация" and "Debug" are rejected and fall back to the general Ошибка; "Отладка"
// is valid and kept.
TEST_F(ЖурналЗапущенный, НеверныеУровниМодулейПереходятНаОбщийИПеречисляются) {
  const std::string текст =
      запустить_и_выполнить("Ошибка", {{"меш", "информация"}, {"поле", "Debug"}, {"ядро", "Отладка"}}, [] {
        EXPECT_TRUE(проходит("меш", УровниЖурнала::Ошибка));
        EXPECT_FALSE(проходит("меш", УровниЖурнала::Предупреждение));
        EXPECT_FALSE(проходит("поле", УровниЖурнала::Предупреждение));
        EXPECT_TRUE(проходит("ядро", УровниЖурнала::Отладка));
      });
  const auto части = строки(текст);
  ASSERT_EQ(части.size(), 5u) << текст;
  // The tags come in the settings map's own order.
  const std::string начало = "Следующие модули будут журналироваться общим уровнем ";
  // The settings come in an unordered_map, so either order of the rejected tags is accepted.
  EXPECT_TRUE(части[4] == начало + "[\"меш\", \"поле\"]. " || части[4] == начало + "[\"поле\", \"меш\"]. ") << части[4];
}

// Empty strings are invalid for both settings; the general-level warning comes before the list of
// tags.
TEST_F(ЖурналЗапущенный, ОбеСырыеСтрокиВПорядке) {
  const std::string текст = запустить_и_выполнить("", {{"меш", ""}}, [] {});
  const auto части = строки(текст);
  ASSERT_EQ(части.size(), 6u) << текст;
  EXPECT_EQ(части[4].rfind("Конвертация общего уровня", 0), 0u);
  EXPECT_EQ(части[5], "Следующие модули будут журналироваться общим уровнем [\"меш\"]. ");
}

// The trailing newline is dropped by выровнять_строки, so the record spans exactly two file lines.
TEST_F(ЖурналЗапущенный, МногострочноеСообщениеОднойЗаписью) {
  const std::string текст = запустить_и_выполнить("Отладка", {}, [] {
    журналировать("диалоги", УровниЖурнала::Информация, [] { return выровнять_строки("раз\nдва\n"); });
  });
  const auto части = строки(текст);
  ASSERT_EQ(части.size(), 6u) << текст;
  EXPECT_EQ(части[4].substr(10), "|диалоги        |Информация  | раз");
  EXPECT_EQ(части[5], std::string(39, ' ') + "| два");
}

// While a sink is set, its threshold replaces the per-tag ones, and passing lines go to the sink,
// not the file. Setting nullptr brings back the file thresholds, so only "в файл" follows the four
// header lines.
TEST_F(ЖурналЗапущенный, ПриёмникВидитСообщенияАПорогиВозвращаются) {
  const std::string текст = запустить_и_выполнить("Информация", {{"меш", "Ошибка"}}, [] {
    std::vector<std::string> принятые;
    установить_приёмник(
        [&](std::string_view тег, УровниЖурнала уровень, const std::string& сообщение) {
          принятые.push_back(std::string(тег) + "/" + std::to_string(static_cast<int>(уровень)) + "/" + сообщение);
        },
        УровниЖурнала::Отладка);
    // The sink's own threshold applies to every tag.
    EXPECT_TRUE(проходит("меш", УровниЖурнала::Отладка));
    журналировать("меш", УровниЖурнала::Отладка, [] { return std::string("в приёмник"); });
    журналировать("поле", УровниЖурнала::Отладка, [] { return std::string("тоже"); });
    // Level Отладка shows as 4 when cast to int.
    EXPECT_EQ(принятые, (std::vector<std::string>{"меш/4/в приёмник", "поле/4/тоже"}));

    установить_приёмник([&](std::string_view, УровниЖурнала, const std::string&) { принятые.push_back("x"); },
                        УровниЖурнала::Ошибка);
    // Below the second sink's Ошибка threshold, so neither sink is called.
    журналировать("поле", УровниЖурнала::Предупреждение, [] { return std::string("мимо"); });
    EXPECT_EQ(принятые.size(), 2u);

    установить_приёмник(nullptr);
    EXPECT_FALSE(проходит("меш", УровниЖурнала::Предупреждение));
    EXPECT_TRUE(проходит("поле", УровниЖурнала::Информация));
    журналировать("поле", УровниЖурнала::Информация, [] { return std::string("в файл"); });
  });
  const auto части = строки(текст);
  ASSERT_EQ(части.size(), 5u) << текст;
  EXPECT_EQ(части[4].substr(10), "|поле           |Информация  | в файл");
}

// Two threads log while the sink is replaced again and again: every line reaches exactly one sink, and calls reach
// a sink one at a time (each appends to a plain vector, as the tests' log catcher does).
TEST(ЖурналПриёмник, ЗаменаПриёмникаПокаДваПотокаПишут) {
  // This test never starts the log; only sinks receive lines.
  std::vector<std::string> первый, второй;
  const auto в = [](std::vector<std::string>& куда) {
    return [&куда](std::string_view, УровниЖурнала, const std::string& сообщение) { куда.push_back(сообщение); };
  };
  установить_приёмник(в(первый));
  std::atomic<bool> стоп{false};
  std::atomic<int> отправлено{0};
  const auto пишущий = [&](std::string имя) {
    while (!стоп.load()) {
      журналировать("поле", УровниЖурнала::Информация, [&] { return имя; });
      ++отправлено;
    }
  };
  std::thread а(пишущий, "а"), б(пишущий, "б");
  // The sinks are swapped at least 2000 times and until at least 2000 calls are sent. Alternating
  // targets means a line sent during a swap must land in exactly one vector.
  for (int i = 0; i < 2000 || отправлено.load() < 2000; ++i) установить_приёмник(в(i % 2 == 0 ? второй : первый));
  стоп = true;
  а.join();
  б.join();
  установить_приёмник(nullptr);
  // A lost or doubled line, or two calls appending at once to one vector, would break this total.
  EXPECT_EQ(первый.size() + второй.size(), static_cast<std::size_t>(отправлено.load()));
}

}  // namespace
