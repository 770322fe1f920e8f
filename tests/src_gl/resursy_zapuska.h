#pragma once
// The generated run directory's resource folders by name, and the small window the game's module tests run in.
#include <filesystem>
#include <string>
#include <vector>

namespace src_gl_test {

// No vertical sync: a test's frames never wait for a display.
inline constexpr const char* МАЛОЕ_ОКНО = "размеры_окна = [64, 64]\nсинхронизация_экрана = 0\n";

inline std::string ресурсы(const char* папка) {
  return (std::filesystem::path(КАТАЛОГ_ЗАПУСКА) / "ресурсы" / папка).string();
}

// Only the folders named: a test leaves one out to take away the meshes, icons or textures in it.
inline std::vector<std::string> ресурсы(const std::vector<std::string>& папки) {
  std::vector<std::string> пути;
  for (const auto& п : папки) пути.push_back(ресурсы(п.c_str()));
  return пути;
}

}  // namespace src_gl_test
