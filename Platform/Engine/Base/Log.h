// The engine's log: one line per call, to standard error unless a sink is installed.
//
// Game code writes lines such as "AdsManager: pause return [RemoveAds]". Tests install a sink
// to read what was logged.
#pragma once

#include <functional>
#include <string>

namespace eng {

/// Writes one line (no trailing newline needed).
void logLine(const std::string& line);
/// Formats like printf and writes one line. Only the format is interpreted; pass outside text as
/// an argument ("%s"), never as the format.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Routes every line to `sink` instead of standard error; an empty function restores the default.
void setLogSink(std::function<void(const std::string&)> sink);

} // namespace eng
