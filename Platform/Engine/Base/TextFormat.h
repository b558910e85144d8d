// Texts built from a printf format at whatever length they take: the log's lines, and any name,
// key or caption made of a pattern and a few values; and outside text made fit for a log line.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace eng {

/// `format` filled in with the arguments as printf fills it, at whatever length that takes. Only
/// the format is interpreted; pass outside text as an argument ("%s"), never as the format.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// The same with the arguments of a variadic caller; `args` is left for the caller to end.
std::string formatTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

/// Bytes of outside text that one log line shows: an address or a sentence whole, never a reply.
inline constexpr size_t LOG_EXCERPT_BYTES = 256;
/// Text from outside (a reply, a message from a service, an address) as a log line may show it:
/// its first `maxBytes` bytes, cut between characters, and then how many bytes were left out.
/// Control characters (those of a terminal's escape sequences among them), bytes that are not
/// UTF-8 and the backslash come out as \xNN or \\, so the line stays one line and a terminal
/// shows it as it is; other characters of any script stay as they are.
std::string logExcerpt(const std::string& text, size_t maxBytes = LOG_EXCERPT_BYTES);

} // namespace eng
