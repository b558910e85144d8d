#include "Engine/Base/TextFormat.h"

#include <cstdio>

namespace eng {

std::string formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

std::string formatTextV(const char* format, va_list args) {
    va_list measuring;
    va_copy(measuring, args);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<size_t>(length));
        // The terminating zero goes where the string keeps its own.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    return text;
}

} // namespace eng
