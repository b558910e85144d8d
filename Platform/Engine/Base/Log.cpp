/*
 * Passes each finished line to one replaceable sink, or to standard error while that sink is
 * empty; logf() formats its text first and hands it to logLine(), so both take the same route.
 */
#include "Engine/Base/Log.h"

#include "Engine/Base/TextFormat.h"

#include <cstdarg>
#include <cstdio>

namespace eng {
namespace {
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
} // namespace

void logLine(const std::string& line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void logf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatTextV(format, args);
    va_end(args);
    logLine(text);
}

void setLogSink(std::function<void(const std::string&)> s) {
    sink() = std::move(s);
}

} // namespace eng
