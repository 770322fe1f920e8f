#pragma once
// Images as the engine sees them: GL textures that materials and HUD elements bind, and images kept in main
// memory for the HUD's pixel-exact hit tests, with one cache of each kind over the image resources ("картинка").
// The SDL2_image / SDL2_ttf / OpenGL implementations live in ozo/zavisimost/texture_SDL2_GL.h.
// Main thread only; everything that touches a GL name needs the window's GL context to be current.
#include <cstdint>
#include <string>
#include <utility>

#include "ozo/resources.h"

namespace ozo {

namespace texture {

// The OpenGL pixel formats an image is taken in as, spelt out so that users need no GL header.
inline constexpr int ФОРМАТ_RGB = 0x1907;   // GL_RGB
inline constexpr int ФОРМАТ_RGBA = 0x1908;  // GL_RGBA

}  // namespace texture

// Owner of one OpenGL texture name: move-only, deletes a non-zero name when it goes. A name outlives its context
// when its owner is let go after the engine stopped (or restarted): it is not deleted then (it died with its
// context, and the same number may name another texture in a newer one), and the log says so, since such an
// owner kept the engine's resources past the end.
class НомерТекстурыGL {
 public:
  НомерТекстурыGL() noexcept = default;
  // номер belongs to the context current now.
  explicit НомерТекстурыGL(std::uint32_t номер) noexcept;
  НомерТекстурыGL(const НомерТекстурыGL&) = delete;
  НомерТекстурыGL& operator=(const НомерТекстурыGL&) = delete;
  НомерТекстурыGL(НомерТекстурыGL&& другой) noexcept
      : номер_(std::exchange(другой.номер_, 0)), поколение_(std::exchange(другой.поколение_, 0)) {}
  НомерТекстурыGL& operator=(НомерТекстурыGL&& другой) noexcept {
    if (this != &другой) {
      освободить();
      номер_ = std::exchange(другой.номер_, 0);
      поколение_ = std::exchange(другой.поколение_, 0);
    }
    return *this;
  }
  ~НомерТекстурыGL() { освободить(); }

  std::uint32_t получить() const noexcept { return номер_; }
  // Deletes the name now (the only place texture names are deleted); the owner is empty afterwards.
  void освободить() noexcept;

 private:
  std::uint32_t номер_ = 0;
  // zavisimost::okno_SDL2::поколение_контекста() when the name was taken.
  std::uint64_t поколение_ = 0;
};

// Size and pixel format of an image; all zero until an image is taken in.
class БазоваяТекстура {
 public:
  БазоваяТекстура() = default;
  virtual ~БазоваяТекстура() = default;
  БазоваяТекстура(const БазоваяТекстура&) = delete;
  БазоваяТекстура& operator=(const БазоваяТекстура&) = delete;

  virtual int получить_ширину() const { return ширина; }
  virtual int получить_высоту() const { return высота; }
  // ширина / высота, or -1 for an image without height (one that never loaded).
  virtual float отношение_сторон() const;
  // texture::ФОРМАТ_RGB or texture::ФОРМАТ_RGBA, 0 before any image.
  virtual int получить_формат() const { return формат; }
  // Takes in the image file at путь. A file that cannot be decoded is logged, not thrown.
  virtual void загрузить(const std::string& путь) = 0;

 protected:
  int ширина = 0;
  int высота = 0;
  int формат = 0;
};

// A GL texture; without a name (номер 0) it binds "no texture".
class Текстура : public БазоваяТекстура {
 public:
  virtual void привязать() = 0;
  std::uint32_t получить_номер() const noexcept { return номер.получить(); }

 protected:
  НомерТекстурыGL номер;
};

// An image in main memory. Its pixel rows start at пиксели() and lie шаг_строки() bytes apart, байт_на_пиксель()
// bytes per pixel in the order R, G, B (, A). Without an image: null, -1, -1. The memory stays valid as long as
// the texture lives.
class ТекстураВПамяти : public БазоваяТекстура {
 public:
  virtual const std::uint8_t* пиксели() const = 0;
  virtual int шаг_строки() const = 0;
  virtual int байт_на_пиксель() const = 0;
};

// The cache of GL textures. Only a texture that holds an image is stored: a name without a file, an image that
// does not decode and one that GL refuses are logged, not stored, and tried again on the next request.
class ЗагруженныеТекстуры : public ЗагруженныеРесурсы<Текстура> {
 public:
  using ЗагруженныеРесурсы<Текстура>::ЗагруженныеРесурсы;
  bool загрузить(const std::string& имя) override;
  // Drops every stored texture; the GL names go as soon as no one else holds them.
  void освободить() { загруженные.clear(); }
};

// The cache of images kept in main memory; the same rules as ЗагруженныеТекстуры.
class ЗагруженныеВПамятьТекстуры : public ЗагруженныеРесурсы<ТекстураВПамяти> {
 public:
  using ЗагруженныеРесурсы<ТекстураВПамяти>::ЗагруженныеРесурсы;
  bool загрузить(const std::string& имя) override;
  void освободить() { загруженные.clear(); }
};

}  // namespace ozo
