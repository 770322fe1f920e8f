/*
 * Formats printf-style text into a std::string: one vsnprintf pass measures the length, a second
 * pass writes the text.
 */
#include "my_utils/tekst.h"

#include <cstdio>

namespace my_utils {

std::string сформатировать_список(const char* формат, std::va_list аргументы) {
  std::va_list копия;
  // Measuring consumes a va_list, so it runs on a copy and the original is still usable for the
  // write.
  va_copy(копия, аргументы);
  const int длина = std::vsnprintf(nullptr, 0, формат, копия);
  va_end(копия);
  if (длина <= 0) return {};
  std::string результат(static_cast<std::size_t>(длина), '\0');
  std::vsnprintf(результат.data(), результат.size() + 1, формат, аргументы);
  return результат;
}

std::string сформатировать(const char* формат, ...) {
  std::va_list аргументы;
  va_start(аргументы, формат);
  std::string результат = сформатировать_список(формат, аргументы);
  va_end(аргументы);
  return результат;
}

}  // namespace my_utils
