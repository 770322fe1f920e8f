#pragma once
// printf-style formatting into a std::string: the log lines, text forms and scene names all use C formats.
#include <cstdarg>
#include <string>

namespace my_utils {

std::string сформатировать(const char* формат, ...) __attribute__((format(printf, 1, 2)));
std::string сформатировать_список(const char* формат, std::va_list аргументы);

}  // namespace my_utils
