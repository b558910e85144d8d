// Texts built from a printf format at whatever length they take: the log's lines, and any name,
// key or caption made of a pattern and a few values.
#pragma once

#include <cstdarg>
#include <string>

namespace eng {

/// `format` filled in with the arguments as printf fills it, at whatever length that takes. Only
/// the format is interpreted; pass outside text as an argument ("%s"), never as the format.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// The same with the arguments of a variadic caller; `args` is left for the caller to end.
std::string formatTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

} // namespace eng
