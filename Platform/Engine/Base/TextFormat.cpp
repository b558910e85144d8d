#include "Engine/Base/TextFormat.h"

#include <cstdint>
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

namespace {

// The length of the UTF-8 character at `at` (`left` bytes remain), or 0 when the bytes there are
// not one. C1 control characters (U+0080 to U+009F) count as not one, since a terminal obeys them.
size_t utf8Length(const unsigned char* at, size_t left) {
    const unsigned char lead = at[0];
    size_t length = 0;
    uint32_t point = 0;
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2, point = lead & 0x1fu;
    else if (lead >= 0xe0 && lead <= 0xef)
        length = 3, point = lead & 0x0fu;
    else if (lead >= 0xf0 && lead <= 0xf4)
        length = 4, point = lead & 0x07u;
    else
        return 0;
    if (left < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((at[i] & 0xc0) != 0x80) return 0;
        point = point << 6 | (at[i] & 0x3fu);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < least[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return 0;
    if (point <= 0x9f) return 0;
    return length;
}

} // namespace

std::string logExcerpt(const std::string& text, size_t maxBytes) {
    std::string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t at = 0;
    while (at < text.size()) {
        const unsigned char c = bytes[at];
        const size_t length = c >= 0x80 ? utf8Length(bytes + at, text.size() - at) : 1;
        const size_t taken = length == 0 ? 1 : length;
        if (at + taken > maxBytes) break;
        if (c == '\\') {
            out += "\\\\";
        } else if (length == 0 || c < 0x20 || c == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out.append(text, at, length);
        }
        at += taken;
    }
    if (at < text.size()) out += formatText("... (%zu more bytes)", text.size() - at);
    return out;
}

} // namespace eng
