#pragma once
// The game's screens on the real engine: the engine started with the generated run directory's resources, the
// state switcher made as the game makes it, and SDL events pushed into the queue and drained by the manager, so the
// bindings under test are the ones a player reaches. Game state goes before the engine in TearDown.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "ozo/element_infopaneli.h"
#include "ozo/infopanel.h"
#include "ozo/nastroyki_ozo.h"
#include "ozo/ozo_manager.h"
#include "ozo/zavisimost/okno_SDL2.h"
#include "src/igra.h"
#include "src/sobytija.h"
#include "src/sostojanie.h"
#include "tests/obshchee/sobytija_sdl.h"

namespace ekrany_test {

inline std::vector<std::string> ресурсы_запуска() {
  const std::filesystem::path р = std::filesystem::path(КАТАЛОГ_ЗАПУСКА) / "ресурсы";
  std::vector<std::string> итог;
  for (const char* папка : {"модели", "объекты", "картинки", "интерфейс", "шрифты"}) итог.push_back((р / папка).string());
  return итог;
}

class ЭкраныТест : public ozo::test::ДвижокТест {
 protected:
  static constexpr int W = 400;
  static constexpr int H = 300;

  void SetUp() override {
    ASSERT_NO_THROW(запустить("размеры_окна = [400, 300]\nсинхронизация_экрана = 0\n", ресурсы_запуска()));
    переключатель = std::make_unique<sostojanie::ПереключательСостояний>();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    переключатель.reset();
    igra::сбросить_игру();
    ozo::test::ДвижокТест::TearDown();
  }

  // A fresh switcher (and event handler) for the next case of a table. Not заменить_все: the new screen would be
  // built, and bound, before the old ones unbind.
  void заново() {
    переключатель.reset();
    переключатель = std::make_unique<sostojanie::ПереключательСостояний>();
  }

  static ozo::OZOМенеджер& м() { return ozo::движок(); }

  // One frame's event pump, as the engine runs it; true ends the frame loop.
  bool разобрать(std::vector<SDL_Event> события) {
    for (auto& e : события) SDL_PushEvent(&e);
    return м().обработать_события();
  }
  static SDL_Event клавиша(SDL_Keycode код, std::uint32_t тип = SDL_KEYUP) {
    SDL_Event e{};
    e.type = тип;
    e.key.keysym.sym = код;
    e.key.windowID = ozo::zavisimost::okno_SDL2::параметры_окна.номер_окна;
    return e;
  }
  static SDL_Event мышь(std::uint32_t тип, int x, int y, std::uint8_t кнопка = SDL_BUTTON_LEFT) {
    return obshchee::событие_мыши(тип, x, y, кнопка);
  }
  // The window pixel, in SDL's top-down rows, at the centre of an element of a panel that fills the window.
  static std::pair<int, int> центр(const ozo::ЭлементИнфопанели& э) {
    const float fx = э.отн_x() + э.отн_ш() / 2;
    const float fy = э.отн_y() + э.отн_в() / 2;
    return {static_cast<int>(fx * W), H - static_cast<int>(fy * H)};
  }
  // Press and release in one frame.
  bool щёлкнуть(const ozo::ЭлементИнфопанели& э) {
    const auto [x, y] = центр(э);
    return разобрать({мышь(SDL_MOUSEMOTION, x, y), мышь(SDL_MOUSEBUTTONDOWN, x, y), мышь(SDL_MOUSEBUTTONUP, x, y)});
  }
  std::vector<std::string> видимые_панели() const {
    std::vector<std::string> итог;
    for (const auto& п : м().получить_видимые_инфопанели()) итог.push_back(п->получить_имя());
    return итог;
  }
  const std::vector<std::shared_ptr<sostojanie::Состояние>>& стек() const { return переключатель->получить_стек(); }
  template <class T>
  T* верхнее() const {
    return стек().empty() ? nullptr : dynamic_cast<T*>(стек().back().get());
  }

  std::unique_ptr<sostojanie::ПереключательСостояний> переключатель;
};

}  // namespace ekrany_test
