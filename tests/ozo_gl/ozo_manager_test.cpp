// The engine manager as запустить_движок makes it: its scene roots and camera, the caches wired to one another
// through its getters, the panels on screen, the mouse rules of installed handlers, the frame clock, and the
// release of every GL name and font while the context is still there.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "gl_fixture.h"
#include "ozo/camera.h"
#include "ozo/infopanel.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "ozo/resources.h"
#include "ozo/skelet.h"
#include "ozo/text_infopaneli.h"
#include "ozo/texture.h"
#include "ozo/zavisimost/shrift_SDL2.h"
#include "ozo/zavisimost/sobytija_SDL2.h"
#include "ozo/zavisimost/texture_SDL2_GL.h"
#include "ozo/zavisimost/vis_gl.h"
#include "scena_pomoshniki.h"
#include "tools/zapis/zapis_mesha.h"

namespace ozo::test {
namespace {

using my_utils::journal::УровниЖурнала;
using zavisimost::sobytija_SDL2::создать_обработчик;
namespace fs = std::filesystem;

constexpr const char* НАСТРОЙКИ = "размеры_окна = [160, 120]\nсинхронизация_экрана = 0\n";
constexpr const char* ФАЙЛ_ШРИФТА = "/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf";
constexpr const char* ШРИФТ = "LiberationSerif-Italic_24";

OZOМенеджер& м() { return *nastroyki_ozo::менеджер; }

void не_считать_утечкой([[maybe_unused]] const void* память) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_ignore_object(память);
#endif
}

using МенеджерТест = ОкноGLТест;

TEST_F(МенеджерТест, КорниКамераИСтрокиЖурнала) {
  ASSERT_NE(nastroyki_ozo::менеджер, nullptr);
  ASSERT_NE(м().визуализатор, nullptr);
  EXPECT_EQ(м().начальное_место->получить_имя(), "Начальное место");
  EXPECT_EQ(м().место_фона->получить_имя(), "Место фона");
  EXPECT_EQ(м().место_камеры->получить_имя(), "Место камеры");
  EXPECT_EQ(м().камера->получить_имя(), "Камера по-умолчанию");
  EXPECT_EQ(м().камера->получить_место(), м().место_камеры);
  EXPECT_EQ(м().место_камеры->получить_объект("Камера по-умолчанию"), м().камера);
  EXPECT_EQ(м().место_камеры->получить_позицию(), Вектор3(0.0f, 0.0f, 5.0f));
  EXPECT_EQ(м().место_камеры->получить_ориентацию(), quaternion::ЕДИНИЧНЫЙ);
  // The game decides where the camera hangs; the scene starts empty.
  EXPECT_EQ(м().место_камеры->получить_родителя(), nullptr);
  EXPECT_EQ(м().начальное_место->число_мест(), 0);
  EXPECT_EQ(м().место_фона->число_мест(), 0);
  EXPECT_TRUE(м().нет_обработчика_событий());
  EXPECT_FALSE(м().есть_обработчик_кадра());
  EXPECT_TRUE(м().получить_видимые_инфопанели().empty());

  const std::vector<СтрокаЖурнала> ожидается = {
      {"ozo_менеджер", УровниЖурнала::Отладка, "Сейчас будем создавать визуализатор"},
      {"ozo_менеджер", УровниЖурнала::Отладка, м().место_камеры->toString()},
  };
  std::vector<СтрокаЖурнала> строки;
  for (const auto& с : журнал.строки) {
    if (с.тег == "ozo_менеджер") строки.push_back(с);
  }
  EXPECT_EQ(строки, ожидается);
  EXPECT_NE(ожидается[1].текст.find("Место камеры"), std::string::npos);
}

TEST_F(МенеджерТест, ПанелиНаЭкранеПоИмениВПорядкеПоказа) {
  const auto панель = [](const std::string& имя) {
    return std::make_shared<Инфопанель>(имя, ИсточникиИнфопанели{}, ТипКоординат::Абсолютно, 0.0f, 0.0f, 10.0f, 10.0f);
  };
  const auto а = панель("а");
  const auto б = панель("б");
  const auto а2 = панель("а");
  using Панели = std::vector<std::shared_ptr<Инфопанель>>;
  м().показать_инфопанель(а);
  м().показать_инфопанель(б);
  EXPECT_EQ(м().получить_видимые_инфопанели(), (Панели{а, б}));
  // Two panels of one name are never on screen together; the one shown later goes on top.
  м().показать_инфопанель(а2);
  EXPECT_EQ(м().получить_видимые_инфопанели(), (Панели{б, а2}));
  м().показать_инфопанель(nullptr);
  м().скрыть_инфопанель_по_имени("в");
  EXPECT_EQ(м().получить_видимые_инфопанели(), (Панели{б, а2}));
  // Hiding goes by name: the panel handed in need not be the one shown.
  м().скрыть_инфопанель(*а);
  EXPECT_EQ(м().получить_видимые_инфопанели(), (Панели{б}));
  м().показать_инфопанель(а);
  м().скрыть_все_инфопанели();
  EXPECT_TRUE(м().получить_видимые_инфопанели().empty());
}

TEST_F(МенеджерТест, ОбработчикСЗахватомМышиПрячетКурсорИДержитОкно) {
  м().установить_обработчик_событий(создать_обработчик<ОбработчикСобытийСДвижением>());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  // SDL grabs the mouse only while the window has the input focus, which nothing has on the offscreen driver; the
  // window carries the request.
  EXPECT_NE(SDL_GetWindowFlags(окно()) & SDL_WINDOW_MOUSE_GRABBED, 0u);

  // Installing one that does not capture the mouse undoes both.
  м().установить_обработчик_событий(создать_обработчик<СтандартныйОбработчикСобытий>());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  EXPECT_EQ(SDL_GetWindowFlags(окно()) & SDL_WINDOW_MOUSE_GRABBED, 0u);
  EXPECT_FALSE(SDL_GetRelativeMouseMode());
  EXPECT_FALSE(м().нет_обработчика_событий());

  // Null clears the slot; the next frame puts the standard handler in.
  м().установить_обработчик_событий(nullptr);
  EXPECT_TRUE(м().нет_обработчика_событий());
  EXPECT_FALSE(м().обработать_события());
  EXPECT_NE(dynamic_cast<СтандартныйОбработчикСобытий*>(м().получить_обработчик_событий().get()), nullptr);
}

TEST_F(МенеджерТест, ЗахватМышиОднойОперациейБезСменыОбработчика) {
  м().установить_обработчик_событий(создать_обработчик<СтандартныйОбработчикСобытий>());
  const auto обработчик = м().получить_обработчик_событий();
  м().захватить_мышь(true);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_NE(SDL_GetWindowFlags(окно()) & SDL_WINDOW_MOUSE_GRABBED, 0u);
  м().захватить_мышь(false);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  EXPECT_EQ(SDL_GetWindowFlags(окно()) & SDL_WINDOW_MOUSE_GRABBED, 0u);
  EXPECT_FALSE(SDL_GetRelativeMouseMode());
  EXPECT_EQ(м().получить_обработчик_событий(), обработчик);
}

TEST_F(МенеджерТест, ДвижокЭтоМенеджерАБезНегоИсключение) {
  EXPECT_EQ(&движок(), nastroyki_ozo::менеджер.get());
  // The renderer is reached through its base type, for the loop and the background colour.
  Визуализатор& визуализатор = *движок().визуализатор;
  визуализатор.установить_цвет_фона({0.0f, 0.5f, 0.0f, 1.0f});
  EXPECT_EQ(визуализатор.получить_цвет_фона(), (Визуализатор::Цвет{0.0f, 0.5f, 0.0f, 1.0f}));
  nastroyki_ozo::остановить_движок();
  EXPECT_THROW(движок(), std::logic_error);
}

// The manager with a clock the test moves by hand. Its first tick only syncs with the hand clock.
class МенеджерСЧасами : public OZOМенеджер {
 public:
  using OZOМенеджер::OZOМенеджер;
  void сдвинуть(std::chrono::nanoseconds на) {
    тики += std::chrono::duration_cast<std::chrono::steady_clock::duration>(на).count();
  }

 protected:
  std::int64_t прочитать_часы() const override { return тики; }

 private:
  std::int64_t тики = 0;
};

TEST_F(МенеджерТест, ТактМеряетВремяЦелымиМикросекундами) {
  МенеджерСЧасами ручной(std::vector<std::string>{});
  ручной.выполнить_такт();
  std::vector<float> такты;
  ручной.установить_обработчик_кадра([&](float dt) { такты.push_back(dt); });
  using namespace std::chrono_literals;
  ручной.сдвинуть(999ns);
  ручной.выполнить_такт();
  ручной.сдвинуть(2500ns);
  ручной.выполнить_такт();
  ручной.сдвинуть(1500ms);
  ручной.выполнить_такт();
  EXPECT_EQ(такты, (std::vector<float>{0.0f, 2.0f / 1000000.0f, 1.5f}));

  // Without a frame function the time is still taken: a function set later does not get the frames before it.
  ручной.установить_обработчик_кадра(nullptr);
  ручной.сдвинуть(7s);
  ручной.выполнить_такт();
  такты.clear();
  ручной.установить_обработчик_кадра([&](float dt) { такты.push_back(dt); });
  ручной.сдвинуть(16ms);
  ручной.выполнить_такт();
  EXPECT_EQ(такты, std::vector<float>{0.016f});
}

TEST_F(МенеджерТест, ФункцияКадраМожетЗаменитьСебя) {
  std::vector<std::string> было;
  // The text lives in the function object: a replaced function that went at once would read freed memory.
  const std::string имя_первой(40, 'x');
  м().установить_обработчик_кадра([&, имя_первой](float) {
    м().установить_обработчик_кадра([&](float) { было.push_back("вторая"); });
    было.push_back(имя_первой);
  });
  м().выполнить_такт();
  м().выполнить_такт();
  EXPECT_EQ(было, (std::vector<std::string>{имя_первой, "вторая"}));
}

// The engine started with a resource folder: a picture, a mesh, an object and a panel that use them, and a font.
class МенеджерСРесурсамиТест : public ДвижокТест {
 protected:
  void SetUp() override {
    const fs::path р = папка.путь() / "ресурсы";
    fs::create_directories(р);
    записать_png(р / "кирпич.png", {{200, 60, 40}});
    zapis::ОписаниеМеша квадрат;
    квадрат.позиции = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    квадрат.текстурные_координаты = {{0, 0}, {1, 0}, {1, 1}};
    квадрат.нормали = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    квадрат.треугольники = {{0, 1, 2}};
    zapis::записать_меш(р / "квадрат.me", квадрат);
    папка.записать("ресурсы/стена.ob",
                   R"({"имя": "стена", "меш": {"имя": "квадрат"}, "материал": {"диффузная_текстура": "кирпич"}})");
    папка.записать("ресурсы/меню.ip", R"({"имя": "меню", "координаты": [0.0, 0.0, 1.0, 1.0],
        "тип_координат": "Относительно",
        "элементы": [{"имя": "фон", "координаты": [0.0, 0.0, 1.0, 1.0], "текстура": "кирпич"}]})");
    fs::copy_file(ФАЙЛ_ШРИФТА, р / "LiberationSerif-Italic.ttf");
    ASSERT_NO_THROW(запустить(НАСТРОЙКИ, {р.string()}));
  }
};

TEST_F(МенеджерСРесурсамиТест, ПолученияИдутЧерезКэшиИОбъектыСПанелямиБерутИхЖе) {
  const auto кирпич = м().получить_текстуру("кирпич");
  ASSERT_NE(кирпич, nullptr);
  EXPECT_NE(кирпич->получить_номер(), 0u);
  EXPECT_EQ(м().получить_текстуру("кирпич"), кирпич);
  const auto маска = м().получить_текстуру_в_памяти("кирпич");
  ASSERT_NE(маска, nullptr);
  EXPECT_NE(маска->пиксели(), nullptr);
  const auto шрифт = м().получить_шрифт(ШРИФТ);
  ASSERT_NE(шрифт, nullptr);
  EXPECT_NE(шрифт->получить_шрифт(), nullptr);

  // The object's mesh and texture come from the manager's caches.
  const auto стена = м().получить_объект("стена");
  ASSERT_NE(стена, nullptr);
  EXPECT_EQ(стена->получить_меш(), м().получить_меш("квадрат"));
  EXPECT_EQ(стена->получить_материал()->получить_диффузную_текстуру(), кирпич);
  const auto вторая = м().получить_объект("стена");
  ASSERT_NE(вторая, nullptr);
  EXPECT_NE(вторая, стена) << "later requests get copies";
  EXPECT_EQ(вторая->получить_меш(), стена->получить_меш());

  // So do the panel's picture and the fonts of its text.
  const auto меню = м().получить_инфопанель("меню");
  ASSERT_NE(меню, nullptr);
  EXPECT_EQ(м().получить_инфопанель("меню"), меню);
  ASSERT_NE(меню->найти_элемент("фон"), nullptr);
  EXPECT_EQ(меню->найти_элемент("фон")->текстура(), кирпич);
  EXPECT_EQ(меню->менеджер().получить_шрифт(ШРИФТ), шрифт);
  EXPECT_EQ(меню->менеджер().получить_текстуру("кирпич"), кирпич);

  // A name nobody has: null, after the cache's own log line.
  журнал.очистить();
  for (const auto& получить : std::vector<std::function<bool()>>{
           [] { return м().получить_меш("нет") == nullptr; }, [] { return м().получить_скелет("нет") == nullptr; },
           [] { return м().получить_текстуру("нет") == nullptr; },
           [] { return м().получить_текстуру_в_памяти("нет") == nullptr; },
           [] { return м().получить_объект("нет") == nullptr; }, [] { return м().получить_шрифт("нет_12") == nullptr; },
           [] { return м().получить_инфопанель("нет") == nullptr; }}) {
    EXPECT_TRUE(получить());
  }
  EXPECT_GE(журнал.строки.size(), 7u);
}

TEST_F(МенеджерСРесурсамиТест, МенеджерОтпускаетGLИменаИШрифтыПокаЖивКонтекст) {
  std::weak_ptr<Текстура> кирпич = м().получить_текстуру("кирпич");
  std::weak_ptr<TTFШрифт> шрифт = м().получить_шрифт(ШРИФТ);
  std::weak_ptr<Инфопанель> меню = м().получить_инфопанель("меню");
  ASSERT_FALSE(кирпич.expired());
  const GLuint номер = кирпич.lock()->получить_номер();
  ASSERT_TRUE(glIsTexture(номер));
  // Everything the game hands the manager holds resources too: an object in the scene, a text on a panel on
  // screen, a frame function and an event handler.
  std::weak_ptr<Объект> стена = м().получить_объект("стена");
  м().начальное_место->создать_место("стена", vector::НОЛЬ, quaternion::ЕДИНИЧНЫЙ, vector::ЕДИНИЦЫ)
      ->прикрепить_объект(стена.lock());
  auto надпись = std::make_shared<ТекстовыйЭлементИнфопанели>("надпись", false, 0.0f, 0.0f, 0.5f, 0.5f);
  меню.lock()->добавить_элемент(надпись);
  надпись->установить_текст(меню.lock()->менеджер(), "Очки", ШРИФТ, {1.0f, 1.0f, 1.0f});
  ASSERT_NE(надпись->текстура(), nullptr);
  const GLuint номер_надписи = надпись->текстура()->получить_номер();
  надпись.reset();
  м().показать_инфопанель(меню.lock());
  auto обработчик = создать_обработчик<СтандартныйОбработчикСобытий>();
  обработчик->установить_обработчик(SDL_USEREVENT, [кирпич = кирпич.lock()](SDL_Event) { return false; });
  м().установить_обработчик_событий(std::move(обработчик));
  м().установить_обработчик_кадра([шрифт = шрифт.lock()](float) {});
  const auto источники = меню.lock()->менеджер();
  const std::shared_ptr<Место> корень = м().начальное_место;
  ASSERT_EQ(м().визуализатор->запустить(2), 2);

  // The manager goes, the window and its context stay.
  nastroyki_ozo::менеджер.reset();
  ASSERT_NE(SDL_GL_GetCurrentContext(), nullptr);
  EXPECT_TRUE(кирпич.expired());
  EXPECT_TRUE(шрифт.expired());
  EXPECT_TRUE(меню.expired());
  EXPECT_FALSE(glIsTexture(номер));
  EXPECT_FALSE(glIsTexture(номер_надписи));
  EXPECT_TRUE(стена.expired());
  // The root stays usable for whoever kept it, without the tree the manager hung on it.
  EXPECT_EQ(корень->число_мест(), 0);
  // The getters handed to panels and objects no longer reach into the manager.
  EXPECT_EQ(источники.получить_текстуру("кирпич"), nullptr);
  EXPECT_EQ(источники.получить_шрифт(ШРИФТ), nullptr);
}

TEST_F(МенеджерСРесурсамиТест, ЗапускКадрыОстановкаАУдержанноеИгройУходитПотомБезSDLИGL) {
  // The game holds an object, a panel and a text element of its own; the scene and the screen hold them too.
  auto стена = м().получить_объект("стена");
  auto меню = м().получить_инфопанель("меню");
  ASSERT_NE(стена, nullptr);
  ASSERT_NE(меню, nullptr);
  м().начальное_место->создать_место("стена", vector::НОЛЬ, quaternion::ЕДИНИЧНЫЙ, vector::ЕДИНИЦЫ)
      ->прикрепить_объект(м().получить_объект("стена"));
  auto надпись = std::make_shared<ТекстовыйЭлементИнфопанели>("надпись", false, 0.0f, 0.0f, 0.5f, 0.5f);
  меню->добавить_элемент(надпись);
  надпись->установить_текст(меню->менеджер(), "Очки", ШРИФТ, {1.0f, 1.0f, 1.0f});
  ASSERT_NE(надпись->текстура(), nullptr);
  м().показать_инфопанель(меню);
  int тактов = 0;
  м().установить_обработчик_кадра([&тактов, стена](float) { ++тактов; });
  ASSERT_EQ(м().визуализатор->запустить(3), 3);
  EXPECT_EQ(тактов, 3);

  nastroyki_ozo::остановить_движок();
  EXPECT_EQ(nastroyki_ozo::менеджер, nullptr);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
  EXPECT_EQ(TTF_WasInit(), 0);
  EXPECT_EQ(SDL_WasInit(0), 0u);
  // The game's own holds go last, with no context and no font library: nothing of theirs may call into either,
  // and each lost texture name is reported.
  журнал.очистить();
  надпись.reset();
  стена.reset();
  меню.reset();
  EXPECT_EQ(журнал.начинающихся("текстура", "Текстура GL "), 2u);  // the text's and the brick's
}

TEST_F(МенеджерСРесурсамиТест, ИсточникиПанелейУМенеджераДляТекстаБезПанели) {
  const ИсточникиИнфопанели& источники = м().источники_инфопанели();
  EXPECT_EQ(источники.получить_текстуру("кирпич"), м().получить_текстуру("кирпич"));
  EXPECT_EQ(источники.получить_шрифт(ШРИФТ), м().получить_шрифт(ШРИФТ));
  // A score text made before its panel exists.
  auto надпись = std::make_shared<ТекстовыйЭлементИнфопанели>("очки", false, 0.0f, 0.0f, 0.5f, 0.5f);
  надпись->установить_текст(источники, "Очки: 0", ШРИФТ, {1.0f, 1.0f, 1.0f});
  ASSERT_NE(надпись->текстура(), nullptr);
  EXPECT_NE(надпись->текстура()->получить_номер(), 0u);

  const ИсточникиИнфопанели копия = источники;
  nastroyki_ozo::менеджер.reset();
  EXPECT_EQ(копия.получить_текстуру("кирпич"), nullptr);
  EXPECT_EQ(копия.получить_шрифт(ШРИФТ), nullptr);
}

// What the game registers runs before the manager goes, newest first, with the engine still whole.
TEST_F(МенеджерСРесурсамиТест, ОсвобожденияИдутДоМенеджераВОбратномПорядке) {
  std::vector<std::string> было;
  bool был_движок = true;
  const auto отметить = [&](std::string имя) {
    return [&, имя] {
      было.push_back(имя);
      был_движок = был_движок && nastroyki_ozo::менеджер != nullptr && SDL_GL_GetCurrentContext() != nullptr &&
                   TTF_WasInit() > 0;
    };
  };
  EXPECT_NE(nastroyki_ozo::зарегистрировать_освобождение(отметить("первое")), 0u);
  const auto второе = nastroyki_ozo::зарегистрировать_освобождение(отметить("второе"));
  nastroyki_ozo::зарегистрировать_освобождение([&] { throw std::runtime_error("сломалось"); });
  nastroyki_ozo::зарегистрировать_освобождение([&] {
    было.push_back("третье");
    // Registered during the end: runs next.
    nastroyki_ozo::зарегистрировать_освобождение(отметить("из третьего"));
  });
  nastroyki_ozo::зарегистрировать_освобождение(отметить("отменённое"));
  const auto отменённое = nastroyki_ozo::зарегистрировать_освобождение(отметить("отменённое"));
  EXPECT_TRUE(nastroyki_ozo::отменить_освобождение(отменённое));
  EXPECT_FALSE(nastroyki_ozo::отменить_освобождение(отменённое));
  EXPECT_NE(отменённое, второе);

  nastroyki_ozo::остановить_движок();
  EXPECT_EQ(было, (std::vector<std::string>{"отменённое", "третье", "из третьего", "второе", "первое"}));
  EXPECT_TRUE(был_движок);
  EXPECT_TRUE(журнал.есть("ozo", "Освобождение при остановке движка не удалось: сломалось"));
  // They ran once and are forgotten.
  EXPECT_FALSE(nastroyki_ozo::отменить_освобождение(второе));
  было.clear();
  nastroyki_ozo::остановить_движок();
  EXPECT_TRUE(было.empty());
  // Without an engine there is no end to run them at.
  EXPECT_EQ(nastroyki_ozo::зарегистрировать_освобождение(отметить("без движка")), 0u);
  EXPECT_TRUE(журнал.есть("ozo", "Освобождение не зарегистрировано: движок не запущен"));
}

TEST_F(МенеджерСРесурсамиТест, ОтпущенноеВОсвобожденииУдаляетсяВКонтексте) {
  // The game's own text texture, held by nothing but its module state.
  auto очки = std::make_shared<Текстура_SDL2_GL>();
  очки->создать_из_текста(*м().получить_шрифт(ШРИФТ), "Очки: 10", {1.0f, 1.0f, 1.0f});
  const GLuint номер = очки->получить_номер();
  ASSERT_NE(номер, 0u);
  bool удалено = false;
  nastroyki_ozo::зарегистрировать_освобождение([&] { удалено = !glIsTexture(номер); });
  nastroyki_ozo::зарегистрировать_освобождение([&] { очки.reset(); });
  журнал.очистить();
  nastroyki_ozo::остановить_движок();
  EXPECT_TRUE(удалено);
  EXPECT_TRUE(журнал.ошибки().empty()) << ::testing::PrintToString(журнал.ошибки());
}

// Whatever still holds a texture or a font after the end is named in the log when it lets go: its GL name or
// font can no longer be freed.
TEST_F(МенеджерСРесурсамиТест, ДержавшееПослеОстановкиПопадаетВЖурнал) {
  struct Случай {
    const char* что;
    std::function<std::shared_ptr<void>()> взять;
    const char* тег;
    std::string строка;
  };
  const std::string строка_текстуры_начало = "Текстура GL ";
  const std::vector<Случай> случаи = {
      {"текстура", [] { return std::shared_ptr<void>(м().получить_текстуру("кирпич")); }, "текстура", ""},
      {"шрифт",
       [] {
         auto шрифт = м().получить_шрифт(ШРИФТ);
         // A font outliving its library cannot be closed: its memory is lost, which is what the log line reports.
         // The leak check is told so, or it would fail the whole program for this one deliberate case.
         if (шрифт) не_считать_утечкой(шрифт->получить_шрифт());
         return std::shared_ptr<void>(шрифт);
       },
       "шрифт_SDL", "Шрифт отпущен после остановки движка: его держали слишком долго"},
      {"панель", [] { return std::shared_ptr<void>(м().получить_инфопанель("меню")); }, "текстура", ""},
      {"объект", [] { return std::shared_ptr<void>(м().получить_объект("стена")); }, "текстура", ""},
  };
  for (const Случай& с : случаи) {
    SCOPED_TRACE(с.что);
    if (nastroyki_ozo::менеджер == nullptr) {
      ASSERT_NO_THROW(запустить(НАСТРОЙКИ, {(папка.путь() / "ресурсы").string()}));
    }
    std::shared_ptr<void> держатель = с.взять();
    ASSERT_NE(держатель, nullptr);
    nastroyki_ozo::остановить_движок();
    журнал.очистить();
    держатель.reset();
    const auto ошибки = журнал.ошибки();
    ASSERT_EQ(ошибки.size(), 1u) << ::testing::PrintToString(ошибки);
    if (с.строка.empty()) {
      EXPECT_TRUE(ошибки[0].starts_with(std::string(с.тег) + ": " + строка_текстуры_начало)) << ошибки[0];
      EXPECT_TRUE(ошибки[0].ends_with("отпущена после остановки движка: её держали слишком долго")) << ошибки[0];
    } else {
      EXPECT_EQ(ошибки[0], std::string(с.тег) + ": " + с.строка);
    }
  }
}

// A texture kept across a restart must not delete the number it had: in the new context it may name another
// texture.
TEST_F(МенеджерСРесурсамиТест, ТекстураИзПрошлогоЗапускаНеУдаляетЧужуюВНовом) {
  auto старая = м().получить_текстуру("кирпич");
  ASSERT_NE(старая, nullptr);
  const GLuint номер = старая->получить_номер();
  ASSERT_NO_THROW(запустить(НАСТРОЙКИ, {(папка.путь() / "ресурсы").string()}));
  const auto новая = м().получить_текстуру("кирпич");
  ASSERT_NE(новая, nullptr);
  ASSERT_EQ(новая->получить_номер(), номер) << "a fresh context hands out the same first numbers";
  журнал.очистить();
  старая.reset();
  EXPECT_TRUE(glIsTexture(номер));
  EXPECT_EQ(журнал.ошибки().size(), 1u);
}

// A font kept across a restart must not be closed: its face went with the font library of its own start, and the
// library of the new start is running by then.
TEST_F(МенеджерСРесурсамиТест, ШрифтИзПрошлогоЗапускаНеЗакрываетсяВНовом) {
  auto старый = м().получить_шрифт(ШРИФТ);
  ASSERT_NE(старый, nullptr);
  не_считать_утечкой(старый->получить_шрифт());
  nastroyki_ozo::остановить_движок();
  ASSERT_NO_THROW(запустить(НАСТРОЙКИ, {(папка.путь() / "ресурсы").string()}));
  ASSERT_GT(TTF_WasInit(), 0);
  журнал.очистить();
  старый.reset();
  EXPECT_EQ(журнал.ошибки(),
            std::vector<std::string>{"шрифт_SDL: Шрифт отпущен после остановки движка: его держали слишком долго"});
  // The new start's library is untouched: its fonts still draw.
  const auto новый = м().получить_шрифт(ШРИФТ);
  ASSERT_NE(новый, nullptr);
  Текстура_SDL2_GL надпись;
  надпись.создать_из_текста(*новый, "Очки: 10", {1.0f, 1.0f, 1.0f});
  EXPECT_NE(надпись.получить_номер(), 0u);
}

}  // namespace
}  // namespace ozo::test
