/*
 * Checks the file readers. прочитать_текст yields прочитан only for bytes that are valid UTF-8 and
 * leaves the output empty on any other result. прочитать_байты returns any regular file's bytes
 * unchanged. Paths that name nothing give не_найден, while directories and permission-blocked
 * paths give не_читается. прочитать_текстовый_файл turns a failed read into ОшибкаФайла, which
 * carries the message and the reason. Every test writes its files into the scratch folder that the
 * fixture owns, and passes the returned path strings to the readers.
 */
#include "my_utils/fajl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/obshchee/pomoshniki.h"

namespace {

using my_utils::ЧтениеФайла;

class ЧтениеФайлов : public testing::Test {
 protected:
  obshchee::ВременнаяПапка папка_{"файлы"};
};

TEST_F(ЧтениеФайлов, ТекстЧитаетсяЦеликомИлиНеЧитается) {
  // Longer than the reader's buffer, with a two-byte letter across the buffer's edge.
  const std::string длинный = std::string(16383, 'a') + "ж" + std::string(20000, 'b');
  // Only the text reader's result varies by case; the byte reader is expected to return прочитан
  // and the exact bytes for every row.
  const struct {
    const char* имя;
    std::string байты;
    ЧтениеФайла итог;
  } случаи[] = {
      {"обычный.txt", "количество_путей=1\nвершины 0\n", ЧтениеФайла::прочитан},
      {"пустой.txt", "", ЧтениеФайла::прочитан},
      {"длинный.txt", длинный, ЧтениеФайла::прочитан},
      // The mark stays: a reader that wants to see the first line as written sees it with the mark.
      {"bom.txt", "\xEF\xBB\xBFключ=1\n", ЧтениеФайла::прочитан},
      {"нуль.txt", std::string("a\0b", 3), ЧтениеФайла::прочитан},
      {"utf16le.txt", std::string("\xFF\xFEk\0", 4), ЧтениеФайла::не_читается},
      {"utf32be.txt", std::string("\0\0\xFE\xFF", 4), ЧтениеФайла::не_читается},
      {"latin1.txt", "caf\xE9\n", ЧтениеФайла::не_читается},
      {"обрезанный.txt", "ключ\xD0", ЧтениеФайла::не_читается},
      {"overlong.txt", "\xC0\xAF", ЧтениеФайла::не_читается},
      {"surrogate.txt", "\xED\xA0\x80", ЧтениеФайла::не_читается},
  };
  // The failing rows break UTF-8 in distinct ways: a UTF-16 or UTF-32 byte-order mark, a lone
  // Latin-1 byte, a lead byte cut off at end of file, an overlong form and an encoded surrogate. A
  // NUL byte is valid UTF-8 and is read like any other.
  for (const auto& случай : случаи) {
    SCOPED_TRACE(случай.имя);
    const std::string имя = папка_.записать(случай.имя, случай.байты);
    // The output starts non-empty, so a success must replace it rather than append, and a failure
    // must clear it.
    std::string текст = "старое";
    EXPECT_EQ(my_utils::прочитать_текст(имя, текст), случай.итог);
    EXPECT_EQ(текст, случай.итог == ЧтениеФайла::прочитан ? случай.байты : "");
    // Bytes are bytes: only the text reader asks for UTF-8.
    std::string байты;
    // Run on the same file after the text reader, so both readers see identical bytes.
    EXPECT_EQ(my_utils::прочитать_байты(имя, байты), ЧтениеФайла::прочитан);
    EXPECT_EQ(байты, случай.байты);
  }
}

// A missing name, a missing parent, and a path through a plain file are all не_найден; an existing
// directory is не_читается for both readers.
TEST_F(ЧтениеФайлов, НетФайлаИНечитаемоеМесто) {
  папка_.записать("файл.txt", "x");
  папка_.каталог("каталог.txt");
  std::string текст;
  EXPECT_EQ(my_utils::прочитать_текст(папка_.файл("нет.txt"), текст), ЧтениеФайла::не_найден);
  EXPECT_EQ(my_utils::прочитать_текст(папка_.файл("нет/нет.txt"), текст), ЧтениеФайла::не_найден);
  // A path that goes on through a plain file names nothing either.
  EXPECT_EQ(my_utils::прочитать_текст(папка_.файл("файл.txt/нет.txt"), текст), ЧтениеФайла::не_найден);
  EXPECT_EQ(my_utils::прочитать_текст(папка_.файл("каталог.txt"), текст), ЧтениеФайла::не_читается);
  EXPECT_EQ(my_utils::прочитать_байты(папка_.файл("каталог.txt"), текст), ЧтениеФайла::не_читается);
}

TEST_F(ЧтениеФайлов, ЗакрытыйФайлИЗакрытыйКаталог) {
  // Permission bits do not stop the superuser, so the не_читается expectations would fail.
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  const std::string файл = папка_.записать("закрытый.txt", "x");
  const std::string в_каталоге = папка_.записать("закрытый/файл.txt", "x");
  // Permissions are removed after writing, because the helper could not create the inner file once
  // the folder is closed.
  std::filesystem::permissions(папка_ / "закрытый.txt", std::filesystem::perms::none);
  std::filesystem::permissions(папка_ / "закрытый", std::filesystem::perms::none);
  std::string текст;
  EXPECT_EQ(my_utils::прочитать_текст(файл, текст), ЧтениеФайла::не_читается);
  // The name may exist behind the closed folder: it cannot be read, which is not the same as missing.
  EXPECT_EQ(my_utils::прочитать_текст(в_каталоге, текст), ЧтениеФайла::не_читается);
  // Gives the folder back its owner's rights before the test ends; without them the file inside
  // stays unreachable.
  std::filesystem::permissions(папка_ / "закрытый", std::filesystem::perms::owner_all);
}

// The thrown error's what() names the path, and причина repeats the reader's own result.
TEST_F(ЧтениеФайлов, ТекстовыйФайлИлиОшибкаСИменем) {
  const std::string хороший = папка_.записать("уровни/поле01.txt", "количество_путей=0\n");
  const std::string плохой = папка_.записать("уровни/поле02.txt", "\xFF");
  const std::string нет = папка_.файл("уровни/поле03.txt");
  EXPECT_EQ(my_utils::прочитать_текстовый_файл(хороший), "количество_путей=0\n");
  try {
    my_utils::прочитать_текстовый_файл(нет);
    // Reached only when the call returned instead of throwing.
    ADD_FAILURE() << "no error";
  } catch (const my_utils::ОшибкаФайла& ошибка) {
    EXPECT_EQ(ошибка.what(), "Не найден файл " + нет);
    EXPECT_EQ(ошибка.причина, ЧтениеФайла::не_найден);
  }
  try {
    my_utils::прочитать_текстовый_файл(плохой);
    ADD_FAILURE() << "no error";
  } catch (const my_utils::ОшибкаФайла& ошибка) {
    EXPECT_EQ(ошибка.what(), "Файл " + плохой + " не читается!");
    EXPECT_EQ(ошибка.причина, ЧтениеФайла::не_читается);
  }
}

}  // namespace
