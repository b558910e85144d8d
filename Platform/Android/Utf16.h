// UTF-8 to UTF-16 and back. The JVM's own "modified UTF-8" cannot carry characters outside the
// basic plane (emoji among them) in the standard form, so texts cross the bridge as UTF-16.
#pragma once

#include <string>

namespace jnibridge {

/// Malformed input becomes U+FFFD; characters above U+FFFF become surrogate pairs.
std::u16string utf8ToUtf16(const std::string& text);
/// Lone surrogates become U+FFFD.
std::string utf16ToUtf8(const std::u16string& text);

} // namespace jnibridge
