// The playing field on the real engine with a generated level: its tick order, reload, pause, end sequence and
// teardown, and what it does with an error of the tick, a long frame and input after the level is over. The
// paths, cannon, cannonball and toilet spots are the real ones, wrapped to write down what the field asks of them.
#ifdef КАТАЛОГ_ЗАПУСКА

#include "src/pole.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ekrany_fikstura.h"
#include "ozo/mesto.h"
#include "src/cifry.h"
#include "src/dialogy.h"
#include "src/igra.h"
#include "src/igrovaja_statistika.h"
#include "src/jadro.h"
#include "src/nastroiki.h"
#include "src/pushka.h"
#include "src/put.h"
#include "src/samolet.h"
#include "src/sharik.h"
#include "src/shariki.h"
#include "src/unitaz.h"
#include "src/vzryv.h"

namespace ekrany_test {
namespace {

using pole::Поле;
using sostojanie::КодСостояния;

using Дневник = std::vector<std::string>;

struct ПишущиеПути : put::Пути {
  ПишущиеПути(const pole::ДанныеПоля& д, Дневник& дн) : put::Пути(д.вершины, д.разрывы), дневник(дн) {}
  bool выпустить_шары() override {
    дневник.push_back("выпустить_шары");
    return put::Пути::выпустить_шары();
  }
  std::vector<vzryv::ДанныеВзрыва> шаг(float dt) override {
    дневник.push_back("пути.шаг");
    шаги.push_back(dt);
    if (сломаться) throw std::out_of_range("индекс шара вне цепочки");
    return put::Пути::шаг(dt);
  }
  bool проверить_попадание_ядра(const jadro::СостояниеЯдра& с) override {
    дневник.push_back("проверить_попадание_ядра");
    return put::Пути::проверить_попадание_ядра(с);
  }
  void обновить_действующие(float dt) override {
    дневник.push_back("обновить_действующие");
    put::Пути::обновить_действующие(dt);
  }
  put::РезультатБонусов обновить_бонусы(float dt) override {
    дневник.push_back("обновить_бонусы");
    return put::Пути::обновить_бонусы(dt);
  }
  void запустить_самолёт() override {
    дневник.push_back("запустить_самолёт");
    put::Пути::запустить_самолёт();
  }
  bool пусты() const override { return пустые || put::Пути::пусты(); }

  Дневник& дневник;
  std::vector<float> шаги;
  bool сломаться = false;
  bool пустые = false;
};

struct ПишущаяПушка : pushka::Пушка {
  explicit ПишущаяПушка(Дневник& дн) : pushka::Пушка({0.0f, 10.0f, 0.0f}), дневник(дн) {}
  jadro::Заряд выстрелить() override {
    дневник.push_back("выстрелить");
    return pushka::Пушка::выстрелить();
  }
  void шаг_отката(float dt) override {
    дневник.push_back("шаг_отката");
    pushka::Пушка::шаг_отката(dt);
  }
  void поменять_цвета() override {
    дневник.push_back("поменять_цвета");
    pushka::Пушка::поменять_цвета();
  }
  void выбрать_цвета() override {
    дневник.push_back("выбрать_цвета");
    pushka::Пушка::выбрать_цвета();
  }
  void показать_прицел(bool п) override {
    дневник.push_back("показать_прицел");
    pushka::Пушка::показать_прицел(п);
  }
  Дневник& дневник;
};

struct ПишущееЯдро : jadro::Ядро {
  explicit ПишущееЯдро(Дневник& дн) : jadro::Ядро(jadro::Заряд{0, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f}), дневник(дн) {}
  jadro::СостояниеЯдра шаг(float dt) override {
    дневник.push_back("ядро.шаг");
    return jadro::Ядро::шаг(dt);
  }
  Дневник& дневник;
};

struct ПишущиеБонусы : unitaz::Бонусы {
  ПишущиеБонусы(const pole::ДанныеПоля& д, Дневник& дн) : unitaz::Бонусы(д.унитазы), дневник(дн) {}
  void обновить(float dt) override {
    дневник.push_back("бонусы.обновить");
    unitaz::Бонусы::обновить(dt);
  }
  bool проверить_попадание(const jadro::СостояниеЯдра& с) override {
    дневник.push_back("бонусы.проверить_попадание");
    return unitaz::Бонусы::проверить_попадание(с);
  }
  Дневник& дневник;
};

class ПолеТест : public ЭкраныТест {
 protected:
  void SetUp() override {
    // Before the switcher is made: the reset lets go of the event handler too.
    igra::сбросить_игру();
    ЭкраныТест::SetUp();
    nastroiki::настройки.строки.at("данные") = std::string(КАТАЛОГ_ЗАПУСКА) + "/ресурсы/данные/";
    sharik::построить_материалы();
    cifry::построить_материалы_цифр();
  }
  void TearDown() override {
    поле = nullptr;
    ЭкраныТест::TearDown();
  }

  // The field of level n on the stack, with its parts wrapped.
  Поле& открыть(std::int32_t n = 1) {
    переключатель->добавить(std::make_shared<Поле>(n));
    поле = верхнее<Поле>();
    const auto данные = pole::прочитать_поле(n);
    // The wrapped parts replace the field's own, whose scene places go with them.
    поле->пути->очистить();
    auto пути = std::make_unique<ПишущиеПути>(данные, дневник);
    пишущие_пути = пути.get();
    поле->пути = std::move(пути);
    поле->бонусы = std::make_unique<ПишущиеБонусы>(данные, дневник);
    поле->ядро = std::make_unique<ПишущееЯдро>(дневник);
    поле->пушка = std::make_unique<ПишущаяПушка>(дневник);
    return *поле;
  }
  // The field's own errors; the parts it builds answer for theirs in their own tests.
  std::vector<std::string> ошибки_поля() const {
    std::vector<std::string> итог;
    for (const auto& о : журнал.ошибки())
      if (о.starts_with("поле: ")) итог.push_back(о);
    return итог;
  }
  sostojanie::РезультатСостояния шаг(float dt) {
    дневник.clear();
    return поле->шаг(dt);
  }

  Дневник дневник;
  Поле* поле = nullptr;
  ПишущиеПути* пишущие_пути = nullptr;
};

TEST_F(ПолеТест, ПостроениеПишетНомерСтроитСценуИЗахватываетМышь) {
  auto& п = открыть(3);
  EXPECT_TRUE(журнал.есть("поле", "Состояние Поле 003"));
  EXPECT_EQ(п.номер, 3);
  EXPECT_TRUE(м().начальное_место->получить_место("Место лампы0"));
  EXPECT_TRUE(м().начальное_место->получить_место("место_поля"));
  ASSERT_TRUE(п.место_камеры);
  EXPECT_EQ(м().место_камеры->получить_родителя(), п.место_камеры);
  EXPECT_TRUE(sobytija::события_игры->захват_мыши);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  auto& статистика = igrovaja_statistika::получить_статистику();
  EXPECT_EQ(статистика.получить_очки(), 0);
  EXPECT_EQ(статистика.получить_жизни(), 1);
}

TEST_F(ПолеТест, ТактИдётВЗаданномПорядке) {
  открыть();
  шаг(0.02f);
  // The cannonball is not flying: neither target is asked.
  const Дневник начало{"выпустить_шары", "пути.шаг"};
  ASSERT_GE(дневник.size(), 2u);
  EXPECT_EQ(Дневник(дневник.begin(), дневник.begin() + 2), начало);
  Дневник без_выбора;
  for (const auto& с : дневник)
    if (с != "выбрать_цвета") без_выбора.push_back(с);
  EXPECT_EQ(без_выбора, (Дневник{"выпустить_шары", "пути.шаг", "шаг_отката", "ядро.шаг", "обновить_действующие",
                                 "обновить_бонусы", "показать_прицел", "бонусы.обновить"}));
}

// A frame of any length simulates at most a quarter second, in equal steps of at most 1/20 s.
TEST_F(ПолеТест, ДолгийКадрДелитсяНаКороткиеШаги) {
  открыть();
  struct Случай {
    float dt;
    std::vector<float> шаги;
  };
  for (const Случай& с : {Случай{0.02f, {0.02f}}, Случай{0.12f, {0.04f, 0.04f, 0.04f}},
                          Случай{5.0f, {0.05f, 0.05f, 0.05f, 0.05f, 0.05f}}, Случай{-1.0f, {0.0f}}}) {
    SCOPED_TRACE(с.dt);
    пишущие_пути->шаги.clear();
    шаг(с.dt);
    ASSERT_EQ(пишущие_пути->шаги.size(), с.шаги.size());
    for (std::size_t i = 0; i < с.шаги.size(); ++i) EXPECT_NEAR(пишущие_пути->шаги[i], с.шаги[i], 1e-6);
  }
}

// An error inside the tick is logged and ends the level through its game-over screen; nothing steps again.
TEST_F(ПолеТест, ОшибкаТактаЗаканчиваетУровень) {
  открыть();
  пишущие_пути->сломаться = true;
  const auto р = шаг(0.02f);
  EXPECT_EQ(р.код, КодСостояния::Открыть);
  EXPECT_TRUE(std::dynamic_pointer_cast<dialogy::КонецИгры>(р.следующее));
  EXPECT_TRUE(журнал.есть("поле", "индекс шара вне цепочки"));
  EXPECT_EQ(ошибки_поля(), (std::vector<std::string>{"поле: индекс шара вне цепочки"}));
  EXPECT_TRUE(поле->закончено);
  EXPECT_EQ(шаг(0.02f).код, КодСостояния::Закрыть);
  EXPECT_TRUE(дневник.empty());
}

TEST_F(ПолеТест, ПерезарядкаДвеДесятыхСекунды) {
  открыть();
  const SDL_Event правая = мышь(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_RIGHT);
  разобрать({правая});
  EXPECT_EQ(std::count(дневник.begin(), дневник.end(), "поменять_цвета"), 1);
  поле->пауза = true;  // the cooldown runs while paused
  шаг(0.1f);
  разобрать({правая});
  EXPECT_TRUE(std::find(дневник.begin(), дневник.end(), "поменять_цвета") == дневник.end());
  шаг(0.1f);
  разобрать({правая});
  EXPECT_EQ(std::count(дневник.begin(), дневник.end(), "поменять_цвета"), 1);
}

TEST_F(ПолеТест, ПаузаОстанавливаетТактНоНеПобеду) {
  открыть();
  разобрать({клавиша(SDLK_SPACE)});
  EXPECT_TRUE(поле->пауза);
  EXPECT_TRUE(журнал.есть("поле", "Сработала клавиша Пробел"));
  шаг(0.02f);
  EXPECT_TRUE(дневник.empty());
  разобрать({клавиша(SDLK_SPACE)});
  EXPECT_FALSE(поле->пауза);
  шаг(0.02f);
  EXPECT_FALSE(дневник.empty());
  // A cleared level is won even while paused.
  поле->пауза = true;
  пишущие_пути->пустые = true;
  const auto р = шаг(0.02f);
  EXPECT_TRUE(std::dynamic_pointer_cast<dialogy::Победа>(р.следующее));
}

// A lost level: every ball goes, the explosions run for half a second, then the game-over screen; at a constant
// 0.1 s that is the sixth step after the loss.
TEST_F(ПолеТест, ФиналДлитсяПолсекунды) {
  открыть();
  igrovaja_statistika::получить_статистику().отнять_жизнь();
  шаг(0.1f);
  ASSERT_TRUE(поле->финал);
  EXPECT_TRUE(поле->закончено);
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(шаг(0.1f).код, КодСостояния::Продолжить);
  }
  const auto р = шаг(0.1f);
  EXPECT_EQ(р.код, КодСостояния::Открыть);
  EXPECT_TRUE(std::dynamic_pointer_cast<dialogy::КонецИгры>(р.следующее));
  EXPECT_TRUE(журнал.есть("поле", "Игра закончилась"));
  EXPECT_TRUE(vzryv::взрывы.empty());
}

// Under the victory panel the field's 'm' and Space do nothing: the finished level's aeroplane stays grounded.
TEST_F(ПолеТест, ПослеКонцаУровняВводПоляМолчит) {
  открыть();
  пишущие_пути->пустые = true;
  auto р = шаг(0.02f);
  ASSERT_TRUE(std::dynamic_pointer_cast<dialogy::Победа>(р.следующее));
  переключатель->добавить(р.следующее);
  журнал.очистить();
  дневник.clear();
  разобрать({клавиша(SDLK_m), мышь(SDL_MOUSEMOTION, 30, 30)});
  EXPECT_FALSE(журнал.есть("поле", "Сработала клавиша M"));
  EXPECT_TRUE(дневник.empty());
  EXPECT_EQ(поле->сдвиг_мыши_x, 0.0f);
  // Closing the panel brings back the field, which closes on its next step, and the level selection's turn.
  разобрать({клавиша(SDLK_RETURN)});
  переключатель->шаг(0.02f);
  ASSERT_EQ(верхнее<Поле>(), поле);
  EXPECT_EQ(поле->шаг(0.02f).код, КодСостояния::Закрыть);
}

TEST_F(ПолеТест, ЗавершениеУбираетВсё) {
  открыть();
  разобрать({клавиша(SDLK_ESCAPE)});
  EXPECT_TRUE(стек().empty());
  EXPECT_EQ(м().начальное_место->число_мест(), 0);
  EXPECT_FALSE(м().место_камеры->получить_родителя());
  EXPECT_FALSE(sobytija::события_игры->захват_мыши);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  const auto& обработчики = sobytija::события_игры->получить_обработчики();
  EXPECT_EQ(обработчики.count(SDL_MOUSEBUTTONUP) + обработчики.count(SDL_MOUSEMOTION), 0u);
  const auto& клавиши = sobytija::события_игры->получить_подобработчики().at(SDL_KEYUP);
  EXPECT_EQ(клавиши.count(SDLK_SPACE) + клавиши.count(SDLK_m), 0u);
  поле = nullptr;
}

TEST_F(ПолеТест, ВыборУровняОткрываетПоле) {
  переключатель->добавить(std::make_shared<dialogy::ВыборУровней>());
  щёлкнуть(*верхнее<dialogy::ВыборУровней>()->кнопки[0].получить_элемент());
  переключатель->шаг(0.02f);
  ASSERT_NE(верхнее<Поле>(), nullptr);
  EXPECT_TRUE(ошибки_поля().empty()) << ошибки_поля()[0];
  // Escape gives the selection back with its panel and bindings.
  разобрать({клавиша(SDLK_ESCAPE)});
  EXPECT_NE(верхнее<dialogy::ВыборУровней>(), nullptr);
  EXPECT_EQ(видимые_панели(), (std::vector<std::string>{"выбор_уровней"}));
}

// A level chosen and Escape released in one frame: the field built by the click is never shown, Escape brings the
// start screen back, and the field goes only after that screen has bound its mouse again. The start screen must
// keep it.
TEST_F(ПолеТест, ВыборИEscapeВОдномКадреОставляютЗаставкеМышь) {
  переключатель->добавить(std::make_shared<dialogy::НачальнаяЗаставка>());
  разобрать({клавиша(SDLK_RETURN)});
  переключатель->шаг(0.02f);
  auto* в = верхнее<dialogy::ВыборУровней>();
  ASSERT_NE(в, nullptr);
  const auto [x, y] = центр(*в->кнопки[0].получить_элемент());
  EXPECT_FALSE(разобрать({мышь(SDL_MOUSEMOTION, x, y), мышь(SDL_MOUSEBUTTONDOWN, x, y), мышь(SDL_MOUSEBUTTONUP, x, y),
                          клавиша(SDLK_ESCAPE)}));
  EXPECT_TRUE(журнал.есть("диалоги", "Выбран уровень 1"));
  EXPECT_TRUE(журнал.есть("поле", "Состояние Поле 001"));
  ASSERT_EQ(стек().size(), 1u);
  переключатель->шаг(0.02f);
  auto* з = верхнее<dialogy::НачальнаяЗаставка>();
  ASSERT_NE(з, nullptr);
  EXPECT_FALSE(sobytija::события_игры->захват_мыши);

  // Hovering lights "Игра" up and a click on it opens the selection again.
  журнал.очистить();
  const auto [иx, иy] = центр(*з->кнопка_игра.получить_элемент());
  разобрать({мышь(SDL_MOUSEMOTION, иx, иy)});
  EXPECT_EQ(з->кнопка_игра.получить_вид(), igrovoe_menu::ВидКнопки::ПодКурсором);
  EXPECT_FALSE(щёлкнуть(*з->кнопка_игра.получить_элемент()));
  EXPECT_EQ(журнал.сколько("игровое_меню", "Сработала кнопка «Игра»"), 1u);
  EXPECT_EQ(з->результат.код, КодСостояния::Открыть);
}

}  // namespace
}  // namespace ekrany_test

#endif  // КАТАЛОГ_ЗАПУСКА
