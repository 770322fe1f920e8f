// The engine manager: caches wired to each other through its getters, the scene roots, the per-frame steps and
// the orderly release of everything that holds GL names or fonts.
#include "ozo/ozo_manager.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>

#include "my_utils/journal.h"
#include "ozo/camera.h"
#include "ozo/element_infopaneli.h"
#include "ozo/infopanel.h"
#include "ozo/mesh.h"
#include "ozo/mesto.h"
#include "ozo/ozo_object.h"
#include "ozo/quaternion.h"
#include "ozo/resources.h"
#include "ozo/skelet.h"
#include "ozo/texture.h"
#include "ozo/zavisimost/okno_SDL2.h"
#include "ozo/zavisimost/shrift_SDL2.h"
#include "ozo/zavisimost/sobytija_SDL2.h"
#include "ozo/zavisimost/vis_gl.h"

namespace ozo {

namespace {

using my_utils::journal::УровниЖурнала;

constexpr const char* ТЕГ = "ozo_менеджер";

void записать(УровниЖурнала уровень, const std::string& текст) {
  my_utils::journal::журналировать(ТЕГ, уровень, [&] { return текст; });
}

// A getter of the manager as a plain function for the caches and what they build. Panels and objects keep it
// and may outlive the manager; then it answers null.
template <class T>
std::function<std::shared_ptr<T>(const std::string&)> через_менеджер(
    const std::shared_ptr<OZOМенеджер*>& жив, std::shared_ptr<T> (OZOМенеджер::*получить)(const std::string&)) {
  return [слабый = std::weak_ptr<OZOМенеджер*>(жив), получить](const std::string& имя) -> std::shared_ptr<T> {
    const auto менеджер = слабый.lock();
    if (!менеджер) return nullptr;
    return ((*менеджер)->*получить)(имя);
  };
}

SDL_Window* окно() { return SDL_GetWindowFromID(zavisimost::okno_SDL2::параметры_окна.номер_окна); }

}  // namespace

OZOМенеджер::OZOМенеджер(const std::vector<std::string>& ресурсы)
    : жив(std::make_shared<OZOМенеджер*>(this)) {
  имена_ресурсов = std::make_unique<ИменаРесурсов>(ресурсы);
  меши = std::make_unique<ЗагруженныеМеши>(*имена_ресурсов);
  скелеты = std::make_unique<ЗагруженныеСкелеты>(*имена_ресурсов);
  текстуры = std::make_unique<ЗагруженныеТекстуры>(*имена_ресурсов);
  текстуры_в_памяти = std::make_unique<ЗагруженныеВПамятьТекстуры>(*имена_ресурсов);
  шрифты = std::make_unique<ЗагруженныеTTFШрифты>(*имена_ресурсов);
  источники_инфопанели_ = std::make_unique<ИсточникиИнфопанели>(ИсточникиИнфопанели{
      через_менеджер(жив, &OZOМенеджер::получить_текстуру), через_менеджер(жив, &OZOМенеджер::получить_шрифт)});
  инфопанели = std::make_unique<ЗагруженныеИнфопанели>(*имена_ресурсов, *источники_инфопанели_);
  объекты = std::make_unique<ЗагруженныеОбъекты>(
      *имена_ресурсов,
      ozo_object::ИсточникиОбъекта{
          mesh::ИсточникиМеша{через_менеджер(жив, &OZOМенеджер::получить_меш),
                              [получить = через_менеджер(жив, &OZOМенеджер::получить_скелет)](
                                  const std::string& имя) -> std::shared_ptr<const Скелет> { return получить(имя); }},
          через_менеджер(жив, &OZOМенеджер::получить_текстуру)});

  записать(УровниЖурнала::Отладка, "Сейчас будем создавать визуализатор");
  визуализатор = vis::создать<Визуализатор_gl>(*this);

  начальное_место = Место::создать("Начальное место");
  место_фона = Место::создать("Место фона");
  камера = std::make_shared<Камера>("Камера по-умолчанию");
  место_камеры = Место::создать("Место камеры");
  место_камеры->установить_позицию_xyz(0.0f, 0.0f, 5.0f);
  место_камеры->установить_ориентацию(quaternion::ЕДИНИЧНЫЙ);
  записать(УровниЖурнала::Отладка, место_камеры->toString());
  место_камеры->прикрепить_объект(камера);

  время_прошлого_кадра = прочитать_часы();
}

OZOМенеджер::~OZOМенеджер() {
  // From here on the getters handed out answer null.
  жив.reset();
  // What the game hands the manager may hold textures, fonts and objects of its own: it goes first.
  видимые_инфопанели.clear();
  обработчик_кадра = nullptr;
  обработчик_событий.reset();
  // The scene roots stay usable for anyone still holding them, but no longer keep the tree alive through us.
  for (const auto& корень : {начальное_место, место_фона, место_камеры}) {
    if (!корень) continue;
    корень->удалить_все_места();
    корень->открепить_все_объекты();
  }
  место_камеры.reset();
  камера.reset();
  место_фона.reset();
  начальное_место.reset();
  // Builders of objects and panels first: their instances hold meshes, textures and fonts of the caches below.
  объекты.reset();
  инфопанели.reset();
  шрифты.reset();
  текстуры_в_памяти.reset();
  текстуры.reset();
  скелеты.reset();
  меши.reset();
  визуализатор.reset();
  имена_ресурсов.reset();
}

bool OZOМенеджер::нет_обработчика_событий() const { return обработчик_событий == nullptr; }

bool OZOМенеджер::обработать_события() {
  if (!обработчик_событий) {
    установить_обработчик_событий(
        zavisimost::sobytija_SDL2::создать_обработчик<СтандартныйОбработчикСобытий>());
  }
  // A handler function may install another handler; this one must live until its queue is drained.
  const std::shared_ptr<ОбработчикСобытий> обработчик = обработчик_событий;
  return обработчик->обработать_события();
}

void OZOМенеджер::установить_обработчик_событий(std::shared_ptr<ОбработчикСобытий> обработчик) {
  обработчик_событий = std::move(обработчик);
  if (обработчик_событий) захватить_мышь(обработчик_событий->захватывает_мышь());
}

void OZOМенеджер::захватить_мышь(bool захватить) {
  SDL_Window* const о = окно();
  if (захватить) {
    SDL_ShowCursor(SDL_DISABLE);
    SDL_SetWindowGrab(о, SDL_TRUE);
    SDL_SetRelativeMouseMode(SDL_TRUE);
  } else {
    SDL_ShowCursor(SDL_ENABLE);
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_SetWindowGrab(о, SDL_FALSE);
    const auto& п = zavisimost::okno_SDL2::параметры_окна;
    const auto [x, y] = ozo_manager::центр_окна(п.ширина, п.высота);
    // Null: the window that has the mouse focus.
    SDL_WarpMouseInWindow(nullptr, x, y);
  }
}

void OZOМенеджер::установить_обработчик_кадра(ФункцияКадра функция) { обработчик_кадра = std::move(функция); }

void OZOМенеджер::выполнить_такт() {
  const std::int64_t сейчас = прочитать_часы();
  const auto прошло = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::duration(сейчас - время_прошлого_кадра))
                          .count();
  время_прошлого_кадра = сейчас;
  if (!обработчик_кадра) return;
  // A copy: the frame function may replace itself while it runs.
  const ФункцияКадра функция = обработчик_кадра;
  функция(static_cast<float>(прошло) / 1000000.0f);
}

std::int64_t OZOМенеджер::прочитать_часы() const {
  return static_cast<std::int64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::shared_ptr<Меш> OZOМенеджер::получить_меш(const std::string& имя) {
  return меши ? меши->получить(имя) : nullptr;
}

std::shared_ptr<Скелет> OZOМенеджер::получить_скелет(const std::string& имя) {
  return скелеты ? скелеты->получить(имя) : nullptr;
}

std::shared_ptr<Текстура> OZOМенеджер::получить_текстуру(const std::string& имя) {
  return текстуры ? текстуры->получить(имя) : nullptr;
}

std::shared_ptr<ТекстураВПамяти> OZOМенеджер::получить_текстуру_в_памяти(const std::string& имя) {
  return текстуры_в_памяти ? текстуры_в_памяти->получить(имя) : nullptr;
}

std::shared_ptr<Объект> OZOМенеджер::получить_объект(const std::string& имя) {
  return объекты ? объекты->получить(имя) : nullptr;
}

std::shared_ptr<TTFШрифт> OZOМенеджер::получить_шрифт(const std::string& имя) {
  return шрифты ? шрифты->получить(имя) : nullptr;
}

std::shared_ptr<Инфопанель> OZOМенеджер::получить_инфопанель(const std::string& имя) {
  return инфопанели ? инфопанели->получить(имя) : nullptr;
}

void OZOМенеджер::показать_инфопанель(const std::shared_ptr<Инфопанель>& панель) {
  if (!панель) return;
  скрыть_инфопанель_по_имени(панель->получить_имя());
  видимые_инфопанели.push_back(панель);
}

void OZOМенеджер::скрыть_инфопанель(const Инфопанель& панель) { скрыть_инфопанель_по_имени(панель.получить_имя()); }

void OZOМенеджер::скрыть_инфопанель_по_имени(std::string_view имя) {
  std::erase_if(видимые_инфопанели, [имя](const auto& панель) { return панель->получить_имя() == имя; });
}

void OZOМенеджер::скрыть_все_инфопанели() { видимые_инфопанели.clear(); }

void OZOМенеджер::нарисовать_инфопанели() {
  for (const auto& панель : видимые_инфопанели) панель->нарисовать();
}

}  // namespace ozo

namespace ozo::ozo_manager {

std::pair<int, int> центр_окна(std::int32_t ширина, std::int32_t высота) { return {ширина / 2, высота / 2}; }

}  // namespace ozo::ozo_manager
