/*
 * Tests a settings record that is declared from a table of key and default pairs, with each
 * default landing in the map for its type. The record is filled from "key = value" text by
 * разобрать or from a file by загрузить, and written back out by в_строку. Most value tests go
 * through прочитать, which applies the defaults with an empty parse, parses one line and returns
 * the converted value. The file tests run in a fresh temporary directory per test and capture
 * std::cout with ПерехватВывода, because загрузить reports missing and unreadable files as printed
 * lines that are compared word for word.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "my_utils/nastroyki_struct.h"

namespace {

using my_utils::СловарьСтрок;
using my_utils::СписокВещественных;
using my_utils::СписокСтрок;
using my_utils::СписокЦелых;
using my_utils::СтруктураНастроек;
using testing::ElementsAre;
using testing::IsEmpty;

// One key of every kind, defaults written as a real key table would write them.
СтруктураНастроек образец() {
  // The bool default for флаг ends up in the integer map as 1, as the first test checks.
  return {
      {"целое", 200},
      {"флаг", true},
      {"вещественное", 7.2},
      {"текст", "журнал.log"},
      {"строки", СписокСтрок{"."}},
      {"целые", СписокЦелых{100, 200, 300}},
      {"вещественные", СписокВещественных{1, 1, 1, 1}},
      {"словарь", СловарьСтрок{{"nastroyki", "Информация"}}},
  };
}

// Swaps std::cout's buffer for a string while alive.
class ПерехватВывода {
 public:
  // буфер_ is declared before прежний_, so it is already constructed when this initializer hands
  // its buffer to std::cout; swapping the two declarations would pass the buffer of a stream not
  // yet built.
  ПерехватВывода() : прежний_(std::cout.rdbuf(буфер_.rdbuf())) {}
  // The destructor body runs before the members are destroyed, so std::cout gets its old buffer
  // back while буфер_ still exists.
  ~ПерехватВывода() { std::cout.rdbuf(прежний_); }
  std::string текст() const { return буфер_.str(); }

 private:
  std::ostringstream буфер_;
  std::streambuf* прежний_;
};

TEST(СтруктураНастроек, ОбъявлениеКладётКлючВСловарьЕгоТипа) {
  СтруктураНастроек н = образец();
  // Before the first разобрать call the declared defaults are not in the maps yet, so the dump is
  // empty.
  EXPECT_EQ(н.в_строку(), "");
  // Empty text sets no key, so разобрать returns false, yet this call is what copies the defaults
  // into the typed maps checked below.
  EXPECT_FALSE(н.разобрать("", '\n'));
  EXPECT_EQ(н.целые, (std::unordered_map<std::string, std::int64_t>{{"целое", 200}, {"флаг", 1}}));
  EXPECT_EQ(н.вещественные.size(), 1u);
  EXPECT_DOUBLE_EQ(н.вещественные["вещественное"], 7.2);
  EXPECT_EQ(н.строки.size(), 1u);
  EXPECT_EQ(н.строки["текст"], "журнал.log");
  EXPECT_THAT(н.списки_строк["строки"], ElementsAre("."));
  EXPECT_THAT(н.списки_целых["целые"], ElementsAre(100, 200, 300));
  EXPECT_THAT(н.списки_вещественных["вещественные"], ElementsAre(1, 1, 1, 1));
  EXPECT_EQ(н.словари_строк["словарь"], (СловарьСтрок{{"nastroyki", "Информация"}}));
  // Defaults alone list no failed keys and do not mark the record as read from a file.
  EXPECT_THAT(н.незагруженные, IsEmpty());
  EXPECT_FALSE(н.взято_из_файла);
}

TEST(СтруктураНастроек, КлючОбъявленныйДваждыОтвергается) {
  // A name may appear once across all types, so a second "а" declared as a double makes
  // construction throw std::invalid_argument.
  EXPECT_THROW((СтруктураНастроек{{"а", 1}, {"а", 2.0}}), std::invalid_argument);
}

TEST(СтруктураНастроек, ЗаписьБезТаблицыОстаётсяПустой) {
  СтруктураНастроек н;
  // With no key table every key in the text is unknown, so nothing is set, разобрать returns false
  // and the dump stays empty.
  EXPECT_FALSE(н.разобрать("а = 1\n", '\n'));
  EXPECT_EQ(н.в_строку(), "");
}

// Parses "ключ = значение" into a fresh sample record; the converted value, or nothing when the key was listed
// as failed (it then must have kept its default).
template <class Значение>
std::optional<Значение> прочитать(const std::string& ключ, const std::string& значение,
                                  std::unordered_map<std::string, Значение> СтруктураНастроек::*словарь) {
  СтруктураНастроек н = образец();
  // The empty parse copies the defaults into the maps, so operator[] on the next line finds the
  // declared default rather than inserting a zero.
  н.разобрать("", '\n');
  const Значение по_умолчанию = (н.*словарь)[ключ];
  // The line is built as "key = value\n"; for example прочитать("целое", "+5", ...) parses "целое
  // = +5\n" and returns 5.
  н.разобрать(ключ + " = " + значение + "\n", '\n');
  // Exact equality with the one key matters: any other failed key, or this key listed twice, falls
  // through to the success branch and then fails its IsEmpty check.
  if (н.незагруженные == std::vector<std::string>{ключ}) {
    EXPECT_EQ((н.*словарь)[ключ], по_умолчанию) << "a failed key keeps its value";
    EXPECT_FALSE(н.взято_из_файла);
    return std::nullopt;
  }
  EXPECT_THAT(н.незагруженные, IsEmpty());
  EXPECT_TRUE(н.взято_из_файла);
  return (н.*словарь)[ключ];
}

// Integers must be plain decimal with at most one sign and must fit std::int64_t; one step past
// either end, as in 9223372036854775808, is rejected, as are fractions, exponents, hex, digit
// separators, brackets and trailing comments.
TEST(ТекстовыеФормы, Целые) {
  const struct {
    const char* текст;
    std::optional<std::int64_t> значение;
  } случаи[] = {
      {"0", 0},
      {"+5", 5},
      {"-5", -5},
      {"007", 7},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"\"42\"", 42},  // one pair of enclosing quotes goes before the conversion
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"5.0", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"--5", std::nullopt},
      {"5 # пять", std::nullopt},
      {"1_000", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"[5]", std::nullopt},
      {"пять", std::nullopt},
  };
  for (const auto& случай : случаи) {
    SCOPED_TRACE(случай.текст);
    EXPECT_EQ(прочитать("целое", случай.текст, &СтруктураНастроек::целые), случай.значение);
  }
}

// Floating values accept decimal and hexadecimal mantissas with exponents, a sign, and inf in any
// case, but not "infinity", a point with no digit on one side, a comma as the decimal mark or a
// trailing comment. Overflow to infinity or underflow to zero, as with 1e999 or 1e-999, is
// rejected, while the subnormal 4.9e-324 is kept; 0xffp-2 is 255 / 4 = 63.75.
TEST(ТекстовыеФормы, Вещественные) {
  const struct {
    const char* текст;
    std::optional<double> значение;
  } случаи[] = {
      {"5", 5.0},
      {"-5", -5.0},
      {"7.2", 7.2},
      {"+0.25", 0.25},
      {"-1.5e3", -1500.0},
      {"1E-2", 0.01},
      {"2e+2", 200.0},
      {"inf", INFINITY},
      {"-INF", -INFINITY},
      {"+InF", INFINITY},
      {"0x1p3", 8.0},
      {"0X1.8P1", 3.0},
      {"-0x10", -16.0},
      {"0xffp-2", 63.75},
      {"4.9e-324", 4.9e-324},
      {"1e999", std::nullopt},
      {"0x1p99999", std::nullopt},
      {"1e-999", std::nullopt},
      {"5.", std::nullopt},
      {".5", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1,5", std::nullopt},
      {"0x", std::nullopt},
      {"0xg", std::nullopt},
      {"0x-1p3", std::nullopt},
      {"0x1p", std::nullopt},
      {"infinity", std::nullopt},
      {"nan(1)", std::nullopt},
      {"--1", std::nullopt},
      {"", std::nullopt},
      {"7.2 # радиус", std::nullopt},
  };
  for (const auto& случай : случаи) {
    SCOPED_TRACE(случай.текст);
    EXPECT_EQ(прочитать("вещественное", случай.текст, &СтруктураНастроек::вещественные), случай.значение);
  }
  // NaN is checked separately because it never compares equal, so EXPECT_EQ on the optional would
  // fail even for a correct parse; each spelling only has to yield some NaN.
  for (const char* не_число : {"nan", "NaN", "-nAn"}) {
    SCOPED_TRACE(не_число);
    const std::optional<double> значение = прочитать("вещественное", не_число, &СтруктураНастроек::вещественные);
    ASSERT_TRUE(значение.has_value());
    EXPECT_TRUE(std::isnan(*значение));
  }
}

// The line is split at the first '=', blanks and a trailing carriage return are cut from both
// sides, and one pair of quotes is removed only when the value both starts and ends with one. So
// "\"\"\"" loses its outer pair and leaves one quote, a lone quote stays, a quoted key is
// unwrapped too, no escapes are decoded and a '#' after the value is kept.
TEST(ТекстовыеФормы, ТекстБерётсяКакЕсть) {
  const struct {
    const char* строка;
    const char* значение;
  } случаи[] = {
      {"текст = журнал 2.log", "журнал 2.log"},
      {"текст = \"a b\"", "a b"},
      {"\"текст\" = \"a b\"", "a b"},
      {"текст = \"abc", "\"abc"},
      {"текст = abc\"", "abc\""},
      {"текст = a\"b\"c", "a\"b\"c"},
      {"текст = \"\"\"", "\""},
      {"текст = \"", "\""},
      {"текст = \"\"", ""},
      {"текст =", ""},
      {"текст = a = b", "a = b"},
      {"текст = 5 # не комментарий", "5 # не комментарий"},
      {"текст = \\n\\x41", "\\n\\x41"},
      {"\tтекст\t=\t  x y  \r", "x y"},
      // U+3000, U+00A0, U+2003, U+2028 and U+0085 are blanks too.
      {"\u3000текст\u00A0=\u2003значение\u2028\u0085", "значение"},
  };
  for (const auto& случай : случаи) {
    SCOPED_TRACE(случай.строка);
    СтруктураНастроек н = образец();
    // Each case is parsed into a fresh sample, so no case depends on an earlier one; разобрать
    // returns true because the text key was set.
    EXPECT_TRUE(н.разобрать(std::string(случай.строка) + "\n", '\n'));
    EXPECT_EQ(н.строки["текст"], случай.значение);
    EXPECT_THAT(н.незагруженные, IsEmpty());
  }
}

TEST(ТекстовыеФормы, СпискиСтрокИЭкранирование) {
  const struct {
    const char* текст;
    std::optional<СписокСтрок> значение;
  } случаи[] = {
      {"[]", СписокСтрок{}},
      {"[ \t]", СписокСтрок{}},
      {"[\"a\"]", СписокСтрок{"a"}},
      {"[ \"a\" ,\t\"б в\" ]", СписокСтрок{"a", "б в"}},
      {"[\"a\",]", СписокСтрок{"a"}},
      {"[\"a\", ]", СписокСтрок{"a"}},
      {"[\"\"]", СписокСтрок{""}},
      {"[\"a, b]\"]", СписокСтрок{"a, b]"}},
      {R"(["\"\'\?\\"])", СписокСтрок{"\"'?\\"}},
      {R"(["\a\b\f\n\r\t\v"])", СписокСтрок{"\a\b\f\n\r\t\v"}},
      {R"(["\x41\x7a"])", СписокСтрок{"Az"}},
      {R"(["\x80"])", СписокСтрок{"\u0080"}},
      {R"(["\u0416\u00e9"])", СписокСтрок{"Жé"}},
      {R"(["\U0001F600"])", СписокСтрок{"\U0001F600"}},
      {R"(["\101\60\7"])", СписокСтрок{"A0\a"}},
      {R"(["\1234"])", СписокСтрок{"S4"}},
      {R"(["\377"])", СписокСтрок{"\u00FF"}},
      {R"(["\0"])", СписокСтрок{std::string(1, '\0')}},
      {R"(["\x00a"])", СписокСтрок{std::string("\0a", 2)}},
      {"[,]", std::nullopt},
      {"[\"a\",,]", std::nullopt},
      {"[\"a\",\"b\",,]", std::nullopt},
      {"[\"a\" \"b\"]", std::nullopt},
      {"[a]", std::nullopt},
      {"[\"a\", b]", std::nullopt},
      {"[\"a]", std::nullopt},
      {"[\"a\"", std::nullopt},
      {"[\"a\"] x", std::nullopt},
      {"\"a\"", std::nullopt},
      {"a", std::nullopt},
      {"[", std::nullopt},
      {"]", std::nullopt},
      {"[\u00A0\"a\"]", std::nullopt},  // only ASCII blanks inside a list
      {R"(["\q"])", std::nullopt},
      {R"(["\8"])", std::nullopt},
      {R"(["\400"])", std::nullopt},
      {R"(["\x4"])", std::nullopt},
      {R"(["\x4g"])", std::nullopt},
      {R"(["\u12"])", std::nullopt},
      {R"(["\u123"])", std::nullopt},
      {R"(["\uD800"])", std::nullopt},
      {R"(["\UFFFFFFFF"])", std::nullopt},
      {R"(["\U00110000"])", std::nullopt},
      {R"(["\"])", std::nullopt},
      // Truncated escapes at the very end of the value.
      {R"(["\)", std::nullopt},
      {R"(["\x)", std::nullopt},
      {R"(["\x4)", std::nullopt},
      {R"(["\u004)", std::nullopt},
      {R"(["\U0000004)", std::nullopt},
      {R"(["\12)", std::nullopt},
  };
  for (const auto& случай : случаи) {
    SCOPED_TRACE(случай.текст);
    EXPECT_EQ(прочитать("строки", случай.текст, &СтруктураНастроек::списки_строк), случай.значение);
  }
}

// Number lists follow the same bracket and comma rules as string lists, and each item must pass as
// a single value of its type, so a quoted number, 1.0 in an integer list or an out-of-range item
// rejects the whole list.
TEST(ТекстовыеФормы, СпискиЧисел) {
  const struct {
    const char* текст;
    std::optional<СписокЦелых> значение;
  } целые[] = {
      {"[]", СписокЦелых{}},
      {"[5]", СписокЦелых{5}},
      {"[ -1 ,+2,3 ]", СписокЦелых{-1, 2, 3}},
      {"[1, 2,]", СписокЦелых{1, 2}},
      {"[1, 2, ]", СписокЦелых{1, 2}},
      {"[1 2]", std::nullopt},
      {"[1, , 2]", std::nullopt},
      {"[,]", std::nullopt},
      {"[\"1\"]", std::nullopt},
      {"[1.0]", std::nullopt},
      {"[1, 9223372036854775808]", std::nullopt},
      {"[1, 2", std::nullopt},
      {"5", std::nullopt},
  };
  for (const auto& случай : целые) {
    SCOPED_TRACE(случай.текст);
    EXPECT_EQ(прочитать("целые", случай.текст, &СтруктураНастроек::списки_целых), случай.значение);
  }
  // A floating list accepts the single-value forms, e.g. 0x1p1 gives 2 and 3e2 gives 300; a
  // semicolon is not a separator.
  const struct {
    const char* текст;
    std::optional<СписокВещественных> значение;
  } вещественные[] = {
      {"[1, 2.5, -inf, 0x1p1, 3e2,]", СписокВещественных{1, 2.5, -INFINITY, 2, 300}},
      {"[0, -150, 150]", СписокВещественных{0, -150, 150}},
      {"[1.5.]", std::nullopt},
      {"[1e999]", std::nullopt},
      {"[1;2]", std::nullopt},
      {"7.2", std::nullopt},
  };
  for (const auto& случай : вещественные) {
    SCOPED_TRACE(случай.текст);
    EXPECT_EQ(прочитать("вещественные", случай.текст, &СтруктураНастроек::списки_вещественных), случай.значение);
  }
}

// Dictionaries are bracketed "key":"value" pairs with the string-list escapes. Unlike lists they
// reject a trailing comma, and a repeated key keeps its last value, so ["к":"з", "к":"з2"] gives к
// → з2. Both key and value must be quoted and present.
TEST(ТекстовыеФормы, СловариСтрок) {
  const struct {
    const char* текст;
    std::optional<СловарьСтрок> значение;
  } случаи[] = {
      {"[]", СловарьСтрок{}},
      {"[\"шарики\":\"Предупреждение\"]", СловарьСтрок{{"шарики", "Предупреждение"}}},
      {"[ \"к\" : \"з\" ,\t\"к2\":\"з2\" ]", СловарьСтрок{{"к", "з"}, {"к2", "з2"}}},
      {"[\"к\":\"з\", \"к\":\"з2\"]", СловарьСтрок{{"к", "з2"}}},
      {R"(["a\tb":"\u0416:\""])", СловарьСтрок{{"a\tb", "Ж:\""}}},
      {"[\"к\":\"з\",]", std::nullopt},
      {"[\"к\":\"з\", ]", std::nullopt},
      {"[,]", std::nullopt},
      {"[\"к\" \"з\"]", std::nullopt},
      {"[\"к\":з]", std::nullopt},
      {"[к:\"з\"]", std::nullopt},
      {"[:\"з\"]", std::nullopt},
      {"[\"к\":]", std::nullopt},
      {"[\"к\"]", std::nullopt},
      {"[\"к\":\"з\"", std::nullopt},
      {"[\"к\":\"з\"]]", std::nullopt},
      {R"(["к":"\x"])", std::nullopt},
  };
  for (const auto& случай : случаи) {
    SCOPED_TRACE(случай.текст);
    EXPECT_EQ(прочитать("словарь", случай.текст, &СтруктураНастроек::словари_строк), случай.значение);
  }
}

TEST(Разбор, ПолнаяЗамена) {
  СтруктураНастроек н = образец();
  // A parsed list or dictionary replaces the stored value wholesale: [7] drops 100, 200 and 300,
  // and the old nastroyki pair is gone.
  EXPECT_TRUE(н.разобрать("целые = [7]\nсловарь = [\"шарики\":\"Отладка\"]\n", '\n'));
  EXPECT_THAT(н.списки_целых["целые"], ElementsAre(7));
  EXPECT_EQ(н.словари_строк["словарь"], (СловарьСтрок{{"шарики", "Отладка"}}));
}

TEST(Разбор, СтрокиКоторыеНеЗадаютНичего) {
  // "=" alone is too short to count; "=" with a carriage return gives the empty key, declared here on purpose.
  СтруктураНастроек н{{"", "прежнее"}, {"целое", 1}};
  // None of these lines sets a known key: a line without '=', comments starting with '#' after
  // optional blanks, a blank line and the undeclared key чужой, which is skipped without being
  // listed as failed.
  EXPECT_FALSE(н.разобрать("=\nx\n#целое = 5\n   # целое = 6\n\t\nцелое 7\nчужой = 8\n\n", '\n'));
  EXPECT_EQ(н.строки[""], "прежнее");
  EXPECT_EQ(н.целые["целое"], 1);
  EXPECT_THAT(н.незагруженные, IsEmpty());
  // After the carriage return is trimmed, the empty key declared above takes the empty value and
  // loses "прежнее".
  EXPECT_TRUE(н.разобрать("=\r\n", '\n'));
  EXPECT_EQ(н.строки[""], "");
}

TEST(Разбор, ПоследнееВхождениеКлючаПобеждает) {
  СтруктураНастроек н = образец();
  // Only the last line for a key is converted, so the bad middle line goes unreported; the final
  // line has no newline and still counts.
  н.разобрать("целое = 1\nцелое = x\nцелое = 3", '\n');
  EXPECT_EQ(н.целые["целое"], 3);
  EXPECT_THAT(н.незагруженные, IsEmpty());
  // Here the last line is bad, so the earlier "целое = 4" is never applied, the value from the
  // previous call (3) stays, and the key is reported as failed.
  н.разобрать("целое = 4\nцелое = x", '\n');
  EXPECT_EQ(н.целые["целое"], 3);
  EXPECT_THAT(н.незагруженные, ElementsAre("целое"));
}

// Every value form is parsed once with LF and once with CRLF endings; equal dumps show the
// carriage return is stripped before conversion, even before the quotes around "ж" come off.
TEST(Разбор, CRLFКакLF) {
  const std::string строки[] = {"целое = -3", "вещественное = 0.5", "текст = \"ж\"", "строки = [\"a\",\"b\"]",
                                "целые = [1,2]", "вещественные = [2]", "словарь = [\"к\":\"з\"]", "флаг = 1"};
  std::string lf, crlf;
  for (const std::string& строка : строки) {
    lf += строка + "\n";
    crlf += строка + "\r\n";
  }
  СтруктураНастроек а = образец(), б = образец();
  EXPECT_TRUE(а.разобрать(lf, '\n'));
  EXPECT_TRUE(б.разобрать(crlf, '\n'));
  EXPECT_THAT(б.незагруженные, IsEmpty());
  EXPECT_EQ(а.в_строку(), б.в_строку());
  EXPECT_EQ(б.строки["текст"], "ж");
  EXPECT_THAT(б.списки_строк["строки"], ElementsAre("a", "b"));
}

TEST(Разбор, ДругойРазделитель) {
  СтруктураНастроек н = образец();
  // The separator is a parameter: ';' splits the lines here, the last item needs no terminator and
  // blanks around '=' are optional.
  EXPECT_TRUE(н.разобрать("целое = 1;текст = a b;вещественное=2", ';'));
  EXPECT_EQ(н.целые["целое"], 1);
  EXPECT_EQ(н.строки["текст"], "a b");
  EXPECT_EQ(н.вещественные["вещественное"], 2.0);
}

// A UTF-8 byte-order mark is not stripped: it stays in the first key, which then matches nothing
// and is skipped silently, so целое keeps 200 while the second line still applies.
TEST(Разбор, МеткаПорядкаБайтовОстаётсяВПервомКлюче) {
  СтруктураНастроек н = образец();
  EXPECT_TRUE(н.разобрать("\xEF\xBB\xBFцелое = 5\nвещественное = 1.5\n", '\n'));
  EXPECT_EQ(н.целые["целое"], 200);
  EXPECT_EQ(н.вещественные["вещественное"], 1.5);
  EXPECT_THAT(н.незагруженные, IsEmpty());
}

TEST(Разбор, НеудачныеКлючиВПорядкеПроходовИОбъявления) {
  СтруктураНастроек н{{"список", СписокЦелых{1}}, {"б", 1}, {"вещ", 1.0}, {"а", 1}, {"словарь", СловарьСтрок{}},
                      {"текст", ""}};
  // The expected failed list groups keys by type: integers, then floating values, then integer
  // lists, then dictionaries, each group in declaration order, so б and а come before список
  // although it was declared first. The text key is never listed.
  EXPECT_TRUE(н.разобрать("словарь = [\"a\":\"b\",]\nа = x\nтекст = y\nвещ = z\nсписок = 5\nб = 1.0\n", '\n'));
  EXPECT_THAT(н.незагруженные, ElementsAre("б", "а", "вещ", "список", "словарь"));
  // The text key took its value, so the record counts as read from a file; the others keep their defaults.
  EXPECT_TRUE(н.взято_из_файла);
  EXPECT_THAT(н.списки_целых["список"], ElementsAre(1));
}

TEST(Разбор, ТекстовыйКлючВзятИзФайла) {
  СтруктураНастроек н{{"целое", 1}, {"текст", "x"}};
  // An empty value is valid text, so текст becomes "", while an empty integer fails and keeps its
  // default.
  EXPECT_TRUE(н.разобрать("текст =\nцелое =\n", '\n'));
  EXPECT_EQ(н.строки["текст"], "");
  EXPECT_EQ(н.целые["целое"], 1);
  EXPECT_THAT(н.незагруженные, ElementsAre("целое"));
}

TEST(Разбор, ВтороеЧтениеНеВозвращаетУмолчаний) {
  СтруктураНастроек н = образец();
  EXPECT_TRUE(н.разобрать("целое = 1\nтекст = a\n", '\n'));
  // A later parse starts from the values the earlier one set, not from the defaults: the failed
  // целое keeps 1, and текст keeps "a" though this text does not mention it.
  EXPECT_TRUE(н.разобрать("целое = x\nвещественное = 3\n", '\n'));
  EXPECT_EQ(н.целые["целое"], 1);
  EXPECT_EQ(н.строки["текст"], "a");
  EXPECT_EQ(н.вещественные["вещественное"], 3.0);
  EXPECT_THAT(н.незагруженные, ElementsAre("целое"));
  // незагруженные is rebuilt by each call, so an empty parse clears it; the test expects true
  // here, after earlier calls have set values.
  EXPECT_TRUE(н.разобрать("", '\n'));
  EXPECT_THAT(н.незагруженные, IsEmpty());
  EXPECT_EQ(н.целые["целое"], 1);
}

TEST(ВСтроку, ФорматЗначений) {
  СтруктураНастроек н{{"ц", -5},
                      {"в", 7.2},
                      {"т", "журнал.log"},
                      {"сс", СписокСтрок{"a\"b\\c", "\n\t\x01\x7f", "ж'"}},
                      {"сц", СписокЦелых{100, -200}},
                      {"св", СписокВещественных{1, 0.5, 1e20}},
                      {"сл", СловарьСтрок{{"nastroyki", "Информация"}}}};
  н.разобрать("", '\n');
  // Each key is dumped as "key = value " with a trailing space, in declaration order rather than
  // grouped by type. List and dictionary strings are quoted, with ", \\, \n and \t escaped and
  // other control bytes such as 0x01 and 0x7f written as two-digit \x; the apostrophe and Cyrillic
  // stay raw, and plain text is unquoted.
  EXPECT_EQ(н.в_строку(),
            "ц = -5 \n"
            "в = 7.2 \n"
            "т = журнал.log \n"
            R"(сс = ["a\"b\\c", "\n\t\x01\x7f", "ж'"] )"
            "\n"
            "сц = [100, -200] \n"
            "св = [1, 0.5, 1e+20] \n"
            R"(сл = ["nastroyki":"Информация"] )"
            "\n");
}

TEST(ВСтроку, ВещественныеИПустые) {
  СтруктураНастроек н{{"время_паузы", 5.0}, {"с", СписокСтрок{}}, {"сл", СловарьСтрок{}}};
  н.разобрать("", '\n');
  // Values set straight in the maps after the first parse are what в_строку prints.
  н.вещественные["время_паузы"] = 5;
  EXPECT_EQ(н.в_строку(), "время_паузы = 5 \nс = [] \nсл = [] \n");
  const struct {
    double значение;
    const char* текст;
  } случаи[] = {{200.0, "200"}, {1.0e20, "1e+20"}, {0.1 + 0.2, "0.3"}, {1234567.0, "1.23457e+06"}, {-INFINITY, "-inf"}};
  for (const auto& случай : случаи) {
    н.вещественные["время_паузы"] = случай.значение;
    EXPECT_EQ(н.в_строку(), std::string("время_паузы = ") + случай.текст + " \nс = [] \nсл = [] \n");
  }
}

TEST(ВСтроку, СписокСтрокЧитаетсяОбратно) {
  const СписокСтрок исходный{"a\"b", "\\", "\a\b\f\n\r\t\v\x01\x1f\x7f", "Ж, ]"};
  СтруктураНастроек н{{"с", исходный}};
  н.разобрать("", '\n');
  const std::string дамп = н.в_строку();
  СтруктураНастроек другая{{"с", СписокСтрок{}}};
  // Reading the dump back yields the same items, so each byte the dump escapes, including a comma
  // and bracket inside an item, decodes back to itself.
  EXPECT_TRUE(другая.разобрать(дамп, '\n'));
  EXPECT_EQ(другая.списки_строк["с"], исходный);
}

class Файлы : public testing::Test {
 protected:
  void SetUp() override {
    const auto* тест = testing::UnitTest::GetInstance()->current_test_info();
    каталог_ = std::filesystem::temp_directory_path() /
               (std::string("настройки_") + std::to_string(getpid()) + "_" + тест->name());
    std::filesystem::remove_all(каталог_);
    std::filesystem::create_directories(каталог_);
  }
  void TearDown() override {
    std::error_code ошибка;
    // The error_code overloads keep TearDown from throwing; owner permissions come back on
    // закрытый.cfg first, and in tests that never made that file the call just fails quietly.
    std::filesystem::permissions(каталог_ / "закрытый.cfg", std::filesystem::perms::owner_all, ошибка);
    std::filesystem::remove_all(каталог_, ошибка);
  }
  // Writes the bytes and returns the file's name as UTF-8.
  std::string записать(const std::string& имя, const std::string& байты) {
    const std::filesystem::path путь = каталог_ / имя;
    // Binary mode keeps \r\n and any bytes exactly as given; the temporary stream closes at the
    // end of this statement, so the file is complete before its name is returned.
    std::ofstream(путь, std::ios::binary) << байты;
    return путь.string();
  }
  std::filesystem::path каталог_;
};

TEST_F(Файлы, КириллическоеИмяЧитается) {
  std::filesystem::create_directories(каталог_ / "данные игры");
  // A path with Cyrillic letters and a space loads; CRLF endings and the '#' line are handled as
  // in text, and a good file prints nothing.
  const std::string имя = записать("данные игры/настройки.cfg", "# Настройки\r\nцелое = 12\r\nтекст = ё\r\n");
  СтруктураНастроек н = образец();
  ПерехватВывода вывод;
  EXPECT_TRUE(н.загрузить(имя, '\n'));
  EXPECT_EQ(вывод.текст(), "");
  EXPECT_EQ(н.целые["целое"], 12);
  EXPECT_EQ(н.строки["текст"], "ё");
}

TEST_F(Файлы, НетФайла) {
  const std::string имя = (каталог_ / "нет_такого.cfg").string();
  СтруктураНастроек н = образец();
  ПерехватВывода вывод;
  EXPECT_FALSE(н.загрузить(имя, '\n'));
  // A missing file prints one line naming the path and returns false, yet the defaults are in the
  // maps afterwards although no разобрать call came first.
  EXPECT_EQ(вывод.текст(), "Не найден файл с настройками " + имя + "\n");
  EXPECT_EQ(н.целые["целое"], 200);
  EXPECT_EQ(н.строки["текст"], "журнал.log");
  EXPECT_THAT(н.незагруженные, IsEmpty());
}

TEST_F(Файлы, ПустойФайл) {
  const std::string имя = записать("пустой.cfg", "");
  СтруктураНастроек н = образец();
  ПерехватВывода вывод;
  // An empty file prints nothing and sets nothing, so загрузить returns false and the maps hold
  // exactly the defaults, compared through the dump of a sample given only the empty parse.
  EXPECT_FALSE(н.загрузить(имя, '\n'));
  EXPECT_EQ(вывод.текст(), "");
  EXPECT_EQ(н.в_строку(), [] {
    СтруктураНастроек умолчания = образец();
    умолчания.разобрать("", '\n');
    return умолчания.в_строку();
  }());
}

TEST_F(Файлы, НечитаемыйФайлОставляетУмолчания) {
  const struct {
    const char* имя;
    std::string байты;
  } случаи[] = {
      {"utf16le.cfg", std::string("\xFF\xFE" "ц\0=\0", 6)},
      {"utf16be.cfg", std::string("\xFE\xFF\0ц", 4)},
      {"utf32le.cfg", std::string("\xFF\xFE\0\0ц\0\0\0", 8)},
      {"utf32be.cfg", std::string("\0\0\xFE\xFF\0\0\0ц", 8)},
      {"latin1.cfg", "текст = caf\xE9\n"},
      {"обрезанный.cfg", "целое = 5\nтекст = \xD0"},
      {"overlong.cfg", "текст = \xC0\xAF\n"},
      {"surrogate.cfg", "текст = \xED\xA0\x80\n"},
      {"beyond.cfg", "текст = \xF4\x90\x80\x80\n"},
  };
  for (const auto& случай : случаи) {
    SCOPED_TRACE(случай.имя);
    // Byte-order marks of UTF-16 and UTF-32 and invalid UTF-8 (a Latin-1 byte, a sequence cut off
    // at file end, an overlong form, a surrogate, a code point above U+10FFFF) make the whole file
    // unreadable. The valid "целое = 5" written first is not applied either.
    const std::string имя = записать(случай.имя, "целое = 5\n" + случай.байты);
    СтруктураНастроек н = образец();
    ПерехватВывода вывод;
    EXPECT_FALSE(н.загрузить(имя, '\n'));
    EXPECT_EQ(вывод.текст(), "Файл с настройками " + имя + " не читается!\n");
    EXPECT_EQ(н.целые["целое"], 200);
  }
}

TEST_F(Файлы, КаталогНеЧитается) {
  std::filesystem::create_directories(каталог_ / "настройки.cfg");
  const std::string имя = (каталог_ / "настройки.cfg").string();
  СтруктураНастроек н = образец();
  ПерехватВывода вывод;
  EXPECT_FALSE(н.загрузить(имя, '\n'));
  // A directory where the file should be gets the unreadable message, not the missing-file one.
  EXPECT_EQ(вывод.текст(), "Файл с настройками " + имя + " не читается!\n");
  EXPECT_EQ(н.целые["целое"], 200);
}

TEST_F(Файлы, ЗакрытыйФайлНеЧитается) {
  // A process with effective uid 0 ignores permission bits, so the file cannot be made unreadable
  // and the test is skipped.
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  const std::string имя = записать("закрытый.cfg", "целое = 5\n");
  std::filesystem::permissions(каталог_ / "закрытый.cfg", std::filesystem::perms::none);
  СтруктураНастроек н = образец();
  ПерехватВывода вывод;
  EXPECT_FALSE(н.загрузить(имя, '\n'));
  EXPECT_EQ(вывод.текст(), "Файл с настройками " + имя + " не читается!\n");
}

TEST_F(Файлы, МеткаПорядкаБайтовUTF8НеМешаетЧтению) {
  const std::string имя = записать("bom.cfg", "\xEF\xBB\xBFцелое = 5\nвещественное = 1.5\n");
  СтруктураНастроек н = образец();
  ПерехватВывода вывод;
  EXPECT_TRUE(н.загрузить(имя, '\n'));
  EXPECT_EQ(вывод.текст(), "");
  // In a file the UTF-8 mark does not make it unreadable, but as with разобрать it stays in the
  // first key, so целое keeps 200.
  EXPECT_EQ(н.целые["целое"], 200);
  EXPECT_EQ(н.вещественные["вещественное"], 1.5);
}

}  // namespace
