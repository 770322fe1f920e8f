// The logging thread: its buffer and file, its mailbox, the ways it ends, and several senders at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "journal_pomoshch.h"
#include "my_utils/journal.h"
#include "my_utils/journal_potok.h"

using namespace my_utils::journal;
using namespace журнал_тест;

namespace {

std::string строка(int номер) { return "строка " + std::to_string(номер) + "\n"; }

// Records every flush with the number of lines buffered at that moment.
class СчётныйЖурнал : public ЖурналОбъект {
 public:
  using ЖурналОбъект::ЖурналОбъект;
  void сбросить(std::int32_t n) override {
    сбросы.push_back({n, количество});
    ЖурналОбъект::сбросить(n);
  }
  std::int32_t буферизовано() const { return количество; }
  std::vector<std::pair<std::int32_t, std::int32_t>> сбросы;
};

TEST(ЖурналОбъект, ПервыйСбросРовноНа200йСтроке) {
  ВременнаяПапка папка;
  const auto файл = папка / "журнал.log";
  {
    СчётныйЖурнал журнал(файл.string(), РАЗМЕР_БУФЕРА, ПОРЦИЯ_ЗАПИСИ);
    for (int i = 0; i < 199; ++i) журнал.добавить(i, строка(i));
    EXPECT_TRUE(журнал.сбросы.empty());
    EXPECT_EQ(fs::file_size(файл), 0u);
    журнал.добавить(199, строка(199));
    ASSERT_EQ(журнал.сбросы.size(), 1u);
    EXPECT_EQ(журнал.сбросы[0], std::make_pair(50, 200));
    EXPECT_EQ(журнал.буферизовано(), 150);
    // 150 + 49 lines: the next flush waits for the 200th again.
    for (int i = 200; i < 249; ++i) журнал.добавить(i, строка(i));
    EXPECT_EQ(журнал.сбросы.size(), 1u);
    журнал.добавить(249, строка(249));
    EXPECT_EQ(журнал.сбросы.size(), 2u);
  }
  std::string ожидается;
  for (int i = 0; i < 250; ++i) ожидается += строка(i);
  EXPECT_EQ(прочитать(файл), ожидается);
}

TEST(ЖурналОбъект, ПорцияНеБольшеБуфера) {
  ВременнаяПапка папка;
  СчётныйЖурнал журнал((папка / "ж.log").string(), 3, 10);
  for (int i = 0; i < 3; ++i) журнал.добавить(i, строка(i));
  ASSERT_EQ(журнал.сбросы.size(), 1u);
  EXPECT_EQ(журнал.сбросы[0].first, 3);
  EXPECT_EQ(журнал.буферизовано(), 0);
}

TEST(ЖурналОбъект, ПоздниеКлючиВстаютНаСвоёМесто) {
  ВременнаяПапка папка;
  const auto файл = папка / "журнал.log";
  {
    // A small buffer: the order must hold across flushes too.
    ЖурналОбъект журнал(файл.string(), 4, 2);
    for (std::int64_t ключ : {30, 10, 40, 20, 5, 50, 45, 60, 55}) журнал.добавить(ключ, строка(static_cast<int>(ключ)));
  }
  // 30 10 40 20 -> writes 10 20; 30 40 5 50 -> writes 5 30; 40 50 45 60 -> writes 40 45; 50 60 55 at the end.
  EXPECT_EQ(прочитать(файл), строка(10) + строка(20) + строка(5) + строка(30) + строка(40) + строка(45) + строка(50) +
                                 строка(55) + строка(60));
}

TEST(ЖурналОбъект, РавныеКлючиСохраняютсяВПорядкеПрихода) {
  ВременнаяПапка папка;
  const auto файл = папка / "журнал.log";
  {
    ЖурналОбъект журнал(файл.string(), РАЗМЕР_БУФЕРА, ПОРЦИЯ_ЗАПИСИ);
    журнал.добавить(10, "а\n");
    журнал.добавить(10, "б\n");
    журнал.добавить(5, "в\n");
    журнал.добавить(10, "г\n");
    журнал.добавить(7, "д\n");
    журнал.добавить(5, "е\n");
  }
  EXPECT_EQ(прочитать(файл), "в\nе\nд\nа\nб\nг\n");
}

TEST(ЖурналОбъект, РавныеКлючиПоОбеСтороныСброса) {
  ВременнаяПапка папка;
  const auto файл = папка / "журнал.log";
  {
    ЖурналОбъект журнал(файл.string(), 3, 2);
    журнал.добавить(7, "первая\n");
    журнал.добавить(7, "вторая\n");
    журнал.добавить(7, "третья\n");  // flush: the first two
    журнал.добавить(7, "четвёртая\n");
  }
  EXPECT_EQ(прочитать(файл), "первая\nвторая\nтретья\nчетвёртая\n");
}

TEST(ЖурналОбъект, ФайлОчищаетсяПриОткрытии) {
  ВременнаяПапка папка;
  const auto файл = папка / "журнал.log";
  {
    std::ofstream(файл) << "старое содержимое\n";
  }
  ЖурналОбъект журнал(файл.string(), РАЗМЕР_БУФЕРА, ПОРЦИЯ_ЗАПИСИ);
  EXPECT_EQ(fs::file_size(файл), 0u);
}

TEST(ЖурналОбъект, НеоткрываемыйФайлДаётИсключение) {
  ВременнаяПапка папка;
  EXPECT_THROW(ЖурналОбъект((папка / "нет_папки" / "журнал.log").string(), 200, 50), std::system_error);
  EXPECT_THROW(ЖурналОбъект(папка.путь().string(), 200, 50), std::system_error);
}

// ---- Mailbox and registry ----

TEST(ПочтовыйЯщик, ПолныйЯщикДержитОтправителяДоМеста) {
  ПочтовыйЯщик ящик;
  ящик.ограничить(2);
  ASSERT_TRUE(ящик.положить(СообщениеЖурнала{{}, 1, "1"}));
  ASSERT_TRUE(ящик.положить(СообщениеЖурнала{{}, 2, "2"}));
  std::atomic<bool> положено{false};
  std::thread отправитель([&] {
    EXPECT_TRUE(ящик.положить(СообщениеЖурнала{{}, 3, "3"}));
    положено = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(положено.load());
  EXPECT_EQ(std::get<СообщениеЖурнала>(ящик.взять()).время, 1);
  отправитель.join();
  EXPECT_TRUE(положено.load());
  EXPECT_EQ(std::get<СообщениеЖурнала>(ящик.взять()).время, 2);
  EXPECT_EQ(std::get<СообщениеЖурнала>(ящик.взять()).время, 3);
}

TEST(ПочтовыйЯщик, ЗакрытиеОтпускаетЖдущихИОтбрасываетПисьма) {
  ПочтовыйЯщик ящик;
  ящик.ограничить(1);
  ASSERT_TRUE(ящик.положить(КонецВладельца{}));
  std::vector<std::thread> отправители;
  std::atomic<int> отброшено{0};
  for (int i = 0; i < 3; ++i) {
    отправители.emplace_back([&] {
      if (!ящик.положить(СообщениеЖурнала{{}, 1, "x"})) ++отброшено;
    });
  }
  ящик.закрыть();
  for (auto& п : отправители) п.join();
  EXPECT_EQ(отброшено.load(), 3);
  EXPECT_FALSE(ящик.положить(КонецВладельца{}));
  EXPECT_TRUE(std::holds_alternative<КонецВладельца>(ящик.взять()));
}

// A receiver waiting on an empty mailbox is woken by a batch, not by each letter; whatever stays below the fill
// mark must still reach it, and so must a lone letter that is not a line, and every letter when the mailbox's
// limit is below the mark and the senders block.
TEST(ПочтовыйЯщик, ПисьмаНижеМеткиНаполненияДоходят) {
  struct Случай {
    const char* что;
    std::size_t предел;
    std::vector<Письмо> письма;
  };
  std::vector<Случай> случаи = {
      {"одна строка", РАЗМЕР_ОЧЕРЕДИ, {СообщениеЖурнала{{}, 1, "1"}}},
      {"строки и конец владельца", РАЗМЕР_ОЧЕРЕДИ,
       {СообщениеЖурнала{{}, 1, "1"}, СообщениеЖурнала{{}, 2, "2"}, КонецВладельца{}}},
      {"просьба остановиться", РАЗМЕР_ОЧЕРЕДИ, {СообщениеЖурнала{{}, -1, ""}}},
      {"чужое письмо", РАЗМЕР_ОЧЕРЕДИ, {std::any(7)}},
      {"предел ниже метки", 2, {}},
  };
  for (int i = 0; i < 10; ++i) случаи.back().письма.push_back(СообщениеЖурнала{{}, i, std::to_string(i)});
  for (Случай& с : случаи) {
    ПочтовыйЯщик ящик;
    ящик.ограничить(с.предел);
    const std::size_t всего = с.письма.size();
    std::vector<std::size_t> виды;
    std::thread получатель([&] {
      for (std::size_t i = 0; i < всего; ++i) виды.push_back(ящик.взять().index());
    });
    std::vector<std::size_t> ожидается;
    for (Письмо& п : с.письма) {
      ожидается.push_back(п.index());
      ASSERT_TRUE(ящик.положить(std::move(п))) << с.что;
    }
    получатель.join();
    EXPECT_EQ(виды, ожидается) << с.что;
  }
}

TEST(РеестрПотоков, ИмяВедётКЖивомуПотокуИИсчезаетСНим) {
  std::atomic<bool> принято{false};
  Поток поток([&] {
    while (!std::holds_alternative<КонецВладельца>(получить())) {
    }
    принято = true;
  });
  ASSERT_TRUE(зарегистрировать("тестовый_поток", поток.адрес()));
  EXPECT_FALSE(зарегистрировать("тестовый_поток", поток.адрес()));
  const Адрес адрес = найти("тестовый_поток");
  ASSERT_TRUE(адрес);
  EXPECT_EQ(адрес.поток, поток.адрес().поток);
  EXPECT_FALSE(найти("другой_поток"));
  EXPECT_TRUE(адрес.ящик->положить(СообщениеЖурнала{{}, 1, "x"}));
  EXPECT_TRUE(адрес.ящик->положить(КонецВладельца{}));
  поток.дождаться();
  EXPECT_TRUE(принято.load());
  EXPECT_FALSE(найти("тестовый_поток"));
  EXPECT_FALSE(адрес.ящик->положить(СообщениеЖурнала{{}, 2, "y"}));
  // The name is free again, but not for a thread that has ended.
  EXPECT_FALSE(зарегистрировать("тестовый_поток", поток.адрес()));
  Поток следующий([] { получить(); });
  EXPECT_TRUE(зарегистрировать("тестовый_поток", следующий.адрес()));
  следующий.адрес().ящик->положить(КонецВладельца{});
}

// ---- The thread body ----

class ЦиклПотока : public ::testing::Test {
 protected:
  void запустить(std::int32_t размер = РАЗМЕР_БУФЕРА, std::int32_t порция = ПОРЦИЯ_ЗАПИСИ) {
    поток = Поток([this, размер, порция] { цикл_потока_журналирования(файл.string(), размер, порция); });
    поток.адрес().ящик->ограничить(РАЗМЕР_ОЧЕРЕДИ);
  }
  bool послать(std::int64_t время, std::string текст) {
    return поток.адрес().ящик->положить(СообщениеЖурнала{std::this_thread::get_id(), время, std::move(текст)});
  }
  ВременнаяПапка папка;
  fs::path файл = папка / "журнал.log";
  Поток поток;
};

TEST_F(ЦиклПотока, КонецВладельцаЗаписываетВсёМолча) {
  testing::internal::CaptureStdout();
  запустить();
  for (int i = 9; i >= 0; --i) послать(i, строка(i));
  поток.адрес().ящик->положить(КонецВладельца{});
  поток.дождаться();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  std::string ожидается;
  for (int i = 0; i < 10; ++i) ожидается += строка(i);
  EXPECT_EQ(прочитать(файл), ожидается);
}

TEST_F(ЦиклПотока, ОтрицательныйКлючОстанавливаетПоток) {
  запустить();
  послать(2, "б\n");
  послать(1, "а\n");
  послать(-1, "стоп\n");
  поток.дождаться();
  EXPECT_EQ(прочитать(файл), "а\nб\n");
  // The thread has ended: later letters are dropped at once instead of blocking.
  for (int i = 0; i < 1000; ++i) ASSERT_FALSE(послать(3, "поздно\n"));
}

TEST_F(ЦиклПотока, ЧужоеПисьмоСообщаетсяИЗавершаетПоток) {
  testing::internal::CaptureStdout();
  запустить();
  послать(1, "до\n");
  поток.адрес().ящик->положить(std::any(42));
  поток.дождаться();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "случилась ошибка MessageMismatch\n");
  EXPECT_EQ(прочитать(файл), "до\n");
}

TEST_F(ЦиклПотока, НеоткрываемыйФайлСообщаетсяОдинРаз) {
  файл = папка / "нет_папки" / "журнал.log";
  testing::internal::CaptureStderr();
  запустить();
  for (int i = 0; i < 2 * static_cast<int>(РАЗМЕР_ОЧЕРЕДИ); ++i) послать(i, строка(i));
  поток.дождаться();
  const std::string ошибки = testing::internal::GetCapturedStderr();
  EXPECT_EQ(строки(ошибки).size(), 1u) << ошибки;
  EXPECT_NE(ошибки.find("нет_папки"), std::string::npos) << ошибки;
  EXPECT_FALSE(fs::exists(файл));
}

TEST_F(ЦиклПотока, ЧетыреОтправителяСРавнымиКлючами) {
  запустить();
  constexpr int ОТПРАВИТЕЛЕЙ = 4, КЛЮЧЕЙ = 45;  // 180 lines: all of them sorted before the single write
  std::vector<std::thread> отправители;
  for (int о = 0; о < ОТПРАВИТЕЛЕЙ; ++о) {
    отправители.emplace_back([&, о] {
      for (int к = 0; к < КЛЮЧЕЙ; ++к) послать(к, std::to_string(к) + ":" + std::to_string(о) + "\n");
    });
  }
  for (auto& п : отправители) п.join();
  поток.адрес().ящик->положить(КонецВладельца{});
  поток.дождаться();
  const auto части = строки(прочитать(файл));
  ASSERT_EQ(части.size(), static_cast<std::size_t>(ОТПРАВИТЕЛЕЙ * КЛЮЧЕЙ));
  std::set<std::string> все(части.begin(), части.end());
  EXPECT_EQ(все.size(), части.size());
  for (std::size_t i = 0; i < части.size(); ++i) {
    EXPECT_EQ(std::stoi(части[i]), static_cast<int>(i) / ОТПРАВИТЕЛЕЙ) << части[i];
  }
}

// ---- The whole path: журналировать from several threads into the file ----

// Runs СТРОК log calls in each of ПОТОКОВ threads ("<thread> <number>") and returns the records after the header.
std::vector<std::string> журнал_потоков(int потоков, int строк) {
  ВременнаяПапка папка;
  const auto файл = папка / "журнал.log";
  в_потоке_владельца([&] {
    запустить_поток_журналирования(файл.string(), УровниЖурнала::Информация, {});
    std::vector<std::thread> потоки;
    for (int п = 0; п < потоков; ++п) {
      потоки.emplace_back([п, строк] {
        for (int i = 0; i < строк; ++i) {
          журналировать("поток", УровниЖурнала::Информация,
                        [&] { return std::to_string(п) + " " + std::to_string(i); });
        }
      });
    }
    for (auto& п : потоки) п.join();
  });
  auto части = строки(прочитать(файл));
  EXPECT_GE(части.size(), 4u);
  части.erase(части.begin(), части.begin() + std::min<std::size_t>(4, части.size()));
  return части;
}

// Checks the columns and that every thread's lines are all there, in the order the thread logged them.
void проверить_потоки(const std::vector<std::string>& части, int потоков, int строк) {
  ASSERT_EQ(части.size(), static_cast<std::size_t>(потоков * строк));
  std::vector<int> следующая(static_cast<std::size_t>(потоков), 0);
  for (const std::string& с : части) {
    ASSERT_EQ(позиции(с, '|'), (std::vector<int>{10, 26, 39})) << с;
    const std::string сообщение = с.substr(с.rfind("| ") + 2);
    const auto п = static_cast<std::size_t>(std::stoi(сообщение));
    ASSERT_LT(п, следующая.size()) << с;
    ASSERT_EQ(std::stoi(сообщение.substr(сообщение.find(' ') + 1)), следующая[п]) << с;
    ++следующая[п];
  }
}

TEST(ЖурналПоток, ЧетыреПотокаВПорядкеВремени) {
  // Fewer lines than the buffer holds: all of them are sorted before the one write at the end.
  constexpr int ПОТОКОВ = 4, СТРОК = 45;
  const auto части = журнал_потоков(ПОТОКОВ, СТРОК);
  проверить_потоки(части, ПОТОКОВ, СТРОК);
  for (std::size_t i = 1; i < части.size(); ++i) {
    EXPECT_LE(std::stod(части[i - 1].substr(0, 10)), std::stod(части[i].substr(0, 10))) << части[i];
  }
}

TEST(ЖурналПоток, ЧетыреПотокаНичегоНеТеряют) {
  // Many flushes and a mailbox that fills up. Across threads the file is in time order only within the buffer's
  // reach (a sender held up for longer than 150 younger lines arrives after they were written), so only
  // completeness and each thread's own order are required here.
  constexpr int ПОТОКОВ = 4, СТРОК = 2000;
  проверить_потоки(журнал_потоков(ПОТОКОВ, СТРОК), ПОТОКОВ, СТРОК);
}

TEST(ЖурналПоток, НеоткрываемыйФайлНеДержитВызовы) {
  ВременнаяПапка папка;
  testing::internal::CaptureStderr();
  в_потоке_владельца([&] {
    запустить_поток_журналирования((папка / "нет_папки" / "журнал.log").string(), УровниЖурнала::Отладка, {});
    // Far more than the mailbox holds: a dead logging thread must not leave a sender waiting.
    for (int i = 0; i < 10 * static_cast<int>(РАЗМЕР_ОЧЕРЕДИ); ++i) {
      журналировать("поле", УровниЖурнала::Информация, [i] { return std::to_string(i); });
    }
  });
  const std::string ошибки = testing::internal::GetCapturedStderr();
  EXPECT_EQ(строки(ошибки).size(), 1u) << ошибки;
  EXPECT_FALSE(найти(ИМЯ_ПОТОКА));
}

}  // namespace
