/*
 * Tests the settings. загрузить reads a file into typed tables of strings, numbers, lists and
 * dictionaries in настройки, keeping defaults when the file is missing or a value can't be used.
 * It records each unused key for сообщить_о_незагруженных to log. значения_кадра is a snapshot of
 * values from these tables that changes only on загрузить, сбросить or взять_значения_кадра. The
 * fixture resets the game before and after each test and gives it a temporary folder for setting
 * files.
 */
#include "src/nastroiki.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "src/igra.h"
#include "tests/obshchee/pomoshniki.h"

namespace {

using my_utils::journal::УровниЖурнала;
using nastroiki::настройки;

struct НастройкиТест : ::testing::Test {
  НастройкиТест() { igra::сбросить_игру(); }
  ~НастройкиТест() override { igra::сбросить_игру(); }
  obshchee::ВременнаяПапка папка{"настройки_игры"};
};

TEST_F(НастройкиТест, БезФайлаВсёПоУмолчанию) {
  // Anything загрузить prints is captured and discarded.
  testing::internal::CaptureStdout();
  nastroiki::загрузить(папка.файл("нет_такого.cfg"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(настройки.списки_строк.at("ресурсы"), (std::vector<std::string>{"."}));
  EXPECT_EQ(настройки.строки.at("данные"), ".");
  EXPECT_EQ(настройки.строки.at("файл_журнала"), "журнал.log");
  EXPECT_EQ(настройки.строки.at("общий_уровень"), "Информация");
  // The default speed list has eleven entries, the length of the frame snapshot's array.
  EXPECT_EQ(настройки.списки_вещественных.at("скорости"),
            (std::vector<double>{0, -150, 150, -60, -20, 5, 10, 15, 60, 0, 0}));
  EXPECT_DOUBLE_EQ(настройки.вещественные.at("время_паузы"), 5.0);
  EXPECT_DOUBLE_EQ(настройки.вещественные.at("время_прицела"), 20.0);
  EXPECT_DOUBLE_EQ(настройки.вещественные.at("радиус_унитаза"), 7.2);
  EXPECT_EQ(настройки.целые.at("количество_шаров_на_пути"), 200);
  EXPECT_EQ(настройки.целые.at("количество_выбегающих_шаров"), 15);
  EXPECT_EQ(настройки.целые.at("паника"), 0);
  EXPECT_EQ(настройки.списки_целых.at("стоимости_бонусов"), (std::vector<std::int64_t>{100, 200, 300}));
  // A missing file is not counted as unread keys.
  EXPECT_TRUE(nastroiki::незагруженные().empty());
}

TEST_F(НастройкиТест, СписокИСловарьЗаменяютсяЦеликом) {
  // A list or dictionary given in the file replaces the stored one whole instead of merging with
  // it, so уровни_модулей ends with only its one entry.
  const auto файл = папка.записать("н.cfg",
                                   "уровни_модулей = [\"поле\": \"Отладка\"]\n"
                                   "данные = \"уровни/\"\n"
                                   "стоимости_бонусов = [5]\n");
  nastroiki::загрузить(файл);
  const auto& уровни = настройки.словари_строк.at("уровни_модулей");
  EXPECT_EQ(уровни.size(), 1u);
  EXPECT_EQ(уровни.count("nastroyki"), 0u);
  EXPECT_EQ(уровни.at("поле"), "Отладка");
  EXPECT_EQ(настройки.строки.at("данные"), "уровни/");
  EXPECT_EQ(настройки.списки_целых.at("стоимости_бонусов"), (std::vector<std::int64_t>{5}));
}

// The values play reads each frame follow the record when it is loaded, reset or taken again, and only then.
TEST_F(НастройкиТест, ЗначенияКадраИзЗаписи) {
  // з is a reference, so each check reads the snapshot as it stands at that moment.
  const auto& з = nastroiki::значения_кадра;
  nastroiki::загрузить(папка.записать("н.cfg",
                                      "скорость_ядра = 300\nвремя_паузы = 1\nвремя_назад = 2\nвремя_прицела = 3\n"
                                      "радиус_взрыва_бомбы = 4\nрадиус_взрыва_авиабомбы = 5\n"
                                      "время_жизни_действующего_шарика = 6\nвысота_унитаза = 7\nпаника = 1\n"
                                      "скорости = [0, -1, 2, -3, -4, 5, 6, 7, 8, 9, 10]\n"));
  EXPECT_EQ(з.скорость_ядра, 300.0);
  EXPECT_EQ(з.время_паузы, 1.0);
  EXPECT_EQ(з.время_назад, 2.0);
  EXPECT_EQ(з.время_прицела, 3.0);
  EXPECT_EQ(з.радиус_взрыва_бомбы, 4.0);
  EXPECT_EQ(з.радиус_взрыва_авиабомбы, 5.0);
  EXPECT_EQ(з.время_жизни_действующего_шарика, 6.0);
  EXPECT_EQ(з.высота_унитаза, 7.0);
  EXPECT_EQ(з.паника, 1);
  EXPECT_EQ(з.скорости, (std::array<double, 11>{0, -1, 2, -3, -4, 5, 6, 7, 8, 9, 10}));
  // Editing the tables directly leaves the snapshot at its loaded values until
  // взять_значения_кадра copies them in.
  настройки.вещественные.at("скорость_ядра") = 250.0;
  настройки.списки_вещественных.at("скорости")[5] = 50.0;
  EXPECT_EQ(з.скорость_ядра, 300.0);
  EXPECT_EQ(з.скорости[5], 5.0);
  nastroiki::взять_значения_кадра();
  EXPECT_EQ(з.скорость_ядра, 250.0);
  EXPECT_EQ(з.скорости[5], 50.0);
  // сбросить restores the defaults and refreshes the snapshot with them, speed 200 included.
  nastroiki::сбросить();
  EXPECT_EQ(з.скорость_ядра, 200.0);
  EXPECT_EQ(з.паника, 0);
  EXPECT_EQ(з.скорости, (std::array<double, 11>{0, -150, 150, -60, -20, 5, 10, 15, 60, 0, 0}));
}

TEST_F(НастройкиТест, НомераИдутСНуляИРастут) {
  // After the fixture's reset, numbering starts at 0. Each call returns the counter and then
  // advances it, so two calls leave it at 2.
  EXPECT_EQ(nastroiki::следующий_номер(), 0u);
  EXPECT_EQ(nastroiki::следующий_номер(), 1u);
  EXPECT_EQ(nastroiki::счётчик_объектов, 2u);
}

// A value the game can't use keeps its default, and once the log runs each such key is reported.
TEST_F(НастройкиТест, НепригодноеЗначениеОстаётсяПоУмолчаниюИСообщается) {
  struct Случай {
    std::string строка;
    std::string ключ;
  };
  // Four failures: text where a number goes, and a speed list of 3 where 11 are needed. The other
  // two are a negative cost and a cost above 2147483647, the largest 32-bit signed value, even
  // though the list holds std::int64_t. Each names only its key and leaves the whole default in
  // place.
  const std::vector<Случай> случаи = {
      {"скорость_ядра = быстро\n", "скорость_ядра"},
      {"скорости = [1, 2, 3]\n", "скорости"},
      {"стоимости_бонусов = [100, -5, 300]\n", "стоимости_бонусов"},
      {"стоимости_бонусов = [100, 3000000000]\n", "стоимости_бонусов"},
  };
  for (const auto& с : случаи) {
    SCOPED_TRACE(с.строка);
    // Each case starts from defaults, so only its own key can appear in the unread list.
    nastroiki::сбросить();
    testing::internal::CaptureStdout();
    nastroiki::загрузить(папка.записать("н.cfg", с.строка));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(nastroiki::незагруженные(), (std::vector<std::string>{с.ключ}));
    EXPECT_DOUBLE_EQ(настройки.вещественные.at("скорость_ядра"), 200.0);
    EXPECT_EQ(настройки.списки_вещественных.at("скорости").size(), 11u);
    EXPECT_EQ(настройки.списки_целых.at("стоимости_бонусов"), (std::vector<std::int64_t>{100, 200, 300}));
    // The capture starts after loading, so only the report's warnings are checked.
    obshchee::ПерехватЖурнала журнал;
    nastroiki::сообщить_о_незагруженных();
    EXPECT_EQ(журнал.тексты(УровниЖурнала::Предупреждение),
              (std::vector<std::string>{"Настройка " + с.ключ + " не прочитана, взято значение по умолчанию"}));
  }
}

}  // namespace
