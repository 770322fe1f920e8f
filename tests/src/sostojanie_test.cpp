#include "src/sostojanie.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <memory>
#include <string>
#include <vector>

#include "src/igra.h"
#include "src/sobytija.h"
#include "tests/obshchee/pomoshniki.h"

namespace {

using sostojanie::КодСостояния;
using sostojanie::ПереключательСостояний;
using sostojanie::РезультатСостояния;
using sostojanie::Состояние;

// Writes every call it gets into a shared diary as "имя.операция"; its step returns what the test put in ответ.
struct ПробноеСостояние : Состояние {
  ПробноеСостояние(std::string имя_, std::vector<std::string>& дневник_) : имя(std::move(имя_)), дневник(дневник_) {}
  ~ПробноеСостояние() override { дневник.push_back(имя + ".удалено"); }
  void приостановить() override { дневник.push_back(имя + ".приостановить"); }
  void завершить() override {
    Состояние::завершить();
    дневник.push_back(имя + ".завершить");
  }
  void возобновить() override {
    Состояние::возобновить();
    дневник.push_back(имя + ".возобновить");
  }
  РезультатСостояния шаг(float dt) override {
    дневник.push_back(имя + ".шаг");
    последний_dt = dt;
    return результат;
  }

  std::string имя;
  std::vector<std::string>& дневник;
  float последний_dt = 0.0f;
};

SDL_Event отпущена(SDL_Keycode клавиша) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = клавиша;
  return e;
}

struct ПереключательТест : ::testing::Test {
  ~ПереключательТест() override {
    переключатель.reset();
    igra::сбросить_игру();
  }
  std::shared_ptr<ПробноеСостояние> новое(const std::string& имя) {
    return std::make_shared<ПробноеСостояние>(имя, дневник);
  }
  // The way the engine dispatches a key release: the handler bound to the event type, then the key's sub-table.
  bool отпустить(SDL_Keycode клавиша) {
    return sobytija::события_игры->получить_обработчики().at(SDL_KEYUP)(отпущена(клавиша));
  }

  obshchee::ПерехватЖурнала журнал;
  std::vector<std::string> дневник;
  std::unique_ptr<ПереключательСостояний> переключатель = std::make_unique<ПереключательСостояний>();
};

TEST_F(ПереключательТест, СоздаётОбработчикИгрыБезЗахватаМыши) {
  ASSERT_TRUE(sobytija::события_игры);
  EXPECT_FALSE(sobytija::события_игры->захватывает_мышь());
  EXPECT_FALSE(sobytija::события_игры->выход_запрошен);
  EXPECT_EQ(sobytija::события_игры->получить_подобработчики().at(SDL_KEYUP).count(SDLK_ESCAPE), 1u);
}

TEST_F(ПереключательТест, ДобавлениеПриостанавливаетВерхнееКромеПервого) {
  переключатель->добавить(новое("а"));
  переключатель->добавить(новое("б"));
  EXPECT_EQ(дневник, (std::vector<std::string>{"а.приостановить"}));
  ASSERT_EQ(переключатель->получить_стек().size(), 2u);
  переключатель->шаг(0.25f);
  EXPECT_EQ(дневник.back(), "б.шаг");
  EXPECT_FLOAT_EQ(static_cast<ПробноеСостояние&>(*переключатель->получить_стек().back()).последний_dt, 0.25f);
}

TEST_F(ПереключательТест, ОткрытьКладётНовоеНаВерхИНеШагаетЕгоВЭтомКадре) {
  auto а = новое("а");
  переключатель->добавить(а);
  а->результат = {КодСостояния::Открыть, новое("б")};
  переключатель->шаг(0.1f);
  EXPECT_EQ(дневник, (std::vector<std::string>{"а.шаг", "а.приостановить"}));
  EXPECT_EQ(переключатель->получить_стек().size(), 2u);

  // Closing the new top resumes the one below, whose result is back to "keep".
  static_cast<ПробноеСостояние&>(*переключатель->получить_стек().back()).результат = {КодСостояния::Закрыть, nullptr};
  дневник.clear();
  переключатель->шаг(0.1f);
  EXPECT_EQ(дневник, (std::vector<std::string>{"б.шаг", "б.завершить", "а.возобновить", "б.удалено"}));
  EXPECT_EQ(а->результат.код, КодСостояния::Продолжить);
  EXPECT_FALSE(а->результат.следующее);
  EXPECT_FALSE(sobytija::события_игры->выход_запрошен);
}

TEST_F(ПереключательТест, ОткрытьБезНовогоСостоянияНичегоНеДелает) {
  auto а = новое("а");
  переключатель->добавить(а);
  а->результат = {КодСостояния::Открыть, nullptr};
  переключатель->шаг(0.1f);
  переключатель->шаг(0.1f);
  EXPECT_EQ(переключатель->получить_стек().size(), 1u);
  EXPECT_EQ(дневник, (std::vector<std::string>{"а.шаг", "а.шаг"}));
}

// The last screen closed by its own step: that frame goes on, the next event pump ends the loop without polling.
TEST_F(ПереключательТест, ЗакрытиеПоследнегоЗапрашиваетВыход) {
  auto а = новое("а");
  переключатель->добавить(а);
  а->результат = {КодСостояния::Закрыть, nullptr};
  переключатель->шаг(0.1f);
  EXPECT_TRUE(переключатель->получить_стек().empty());
  EXPECT_FALSE(а->активно);
  EXPECT_TRUE(sobytija::события_игры->выход_запрошен);
  // SDL is not even started here: a poll would find nothing, so true can only come from the request.
  EXPECT_TRUE(sobytija::события_игры->разобрать_очередь());
  EXPECT_TRUE(sobytija::события_игры->разобрать_очередь());
  переключатель->шаг(0.1f);  // an empty stack steps nothing
  EXPECT_EQ(дневник, (std::vector<std::string>{"а.шаг", "а.завершить"}));
}

TEST_F(ПереключательТест, EscapeПриОдномСостоянииЗавершаетЦикл) {
  auto а = новое("а");
  переключатель->добавить(а);
  EXPECT_TRUE(отпустить(SDLK_ESCAPE));
  EXPECT_TRUE(переключатель->получить_стек().empty());
  EXPECT_FALSE(а->активно);
  EXPECT_EQ(дневник, (std::vector<std::string>{"а.завершить"}));
  EXPECT_EQ(журнал.сколько("состояние", "Сработала клавиша Esc"), 1u);
  // The loop ends through the handler's result, not through the quit request.
  EXPECT_FALSE(sobytija::события_игры->выход_запрошен);
}

TEST_F(ПереключательТест, EscapeПриДвухСостоянияхСнимаетВерхнее) {
  переключатель->добавить(новое("а"));
  переключатель->добавить(новое("б"));
  дневник.clear();
  EXPECT_FALSE(отпустить(SDLK_ESCAPE));
  EXPECT_EQ(дневник, (std::vector<std::string>{"б.завершить", "а.возобновить", "б.удалено"}));
  EXPECT_EQ(переключатель->получить_стек().size(), 1u);
  EXPECT_EQ(журнал.сколько("состояние", "Сработала клавиша Esc"), 1u);
}

TEST_F(ПереключательТест, EscapeНаПустомСтекеЗавершаетЦикл) {
  EXPECT_TRUE(отпустить(SDLK_ESCAPE));
  EXPECT_EQ(журнал.сколько("состояние", "Сработала клавиша Esc"), 1u);
}

TEST_F(ПереключательТест, ДругиеКлавишиНеСнимают) {
  переключатель->добавить(новое("а"));
  EXPECT_FALSE(отпустить(SDLK_RETURN));
  EXPECT_EQ(переключатель->получить_стек().size(), 1u);
  EXPECT_TRUE(дневник.empty());
}

TEST_F(ПереключательТест, ЗаменитьВсеЗавершаетСнизуВверх) {
  переключатель->добавить(новое("а"));
  переключатель->добавить(новое("б"));
  дневник.clear();
  переключатель->заменить_все(новое("в"));
  EXPECT_EQ(дневник, (std::vector<std::string>{"а.завершить", "б.завершить", "а.удалено", "б.удалено"}));
  ASSERT_EQ(переключатель->получить_стек().size(), 1u);
  EXPECT_EQ(static_cast<ПробноеСостояние&>(*переключатель->получить_стек().back()).имя, "в");
}

// What is left on the stack at the end is ended top first, even when a screen below still names the one above in
// its result; the Escape binding goes with the switcher.
TEST_F(ПереключательТест, УничтожениеЗавершаетОставшиесяСверхуВниз) {
  auto а = новое("а");
  переключатель->добавить(а);
  а->результат = {КодСостояния::Открыть, новое("б")};
  переключатель->шаг(0.1f);
  а.reset();
  дневник.clear();
  переключатель.reset();
  EXPECT_EQ(дневник, (std::vector<std::string>{"б.завершить", "а.завершить", "а.удалено", "б.удалено"}));
  EXPECT_EQ(sobytija::события_игры->получить_подобработчики().at(SDL_KEYUP).count(SDLK_ESCAPE), 0u);
}

// A second switcher made while the first still lives binds Escape in its own handler; the first one's end must not
// take that binding away.
TEST_F(ПереключательТест, УничтожениеПрежнегоНеСнимаетEscapeНового) {
  auto второй = std::make_unique<ПереключательСостояний>();
  второй->добавить(новое("а"));
  переключатель.reset();
  EXPECT_EQ(sobytija::события_игры->получить_подобработчики().at(SDL_KEYUP).count(SDLK_ESCAPE), 1u);
  EXPECT_TRUE(отпустить(SDLK_ESCAPE));
  EXPECT_TRUE(второй->получить_стек().empty());
  EXPECT_EQ(журнал.сколько("состояние", "Сработала клавиша Esc"), 1u);
}

}  // namespace
