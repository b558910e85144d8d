// Reading the idle counter's saved clock and upgrade flags so that damage never pays: a value that
// cannot be read counts as never saved, not as the full sleep or an upgrade bought.
#pragma once

#include "GameEngine/DataManager.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace idle {

/// The whole decimal number that a saved value's text is, or false when the value is absent, does
/// not decrypt or is not exactly such a number.
inline bool loadWholeNumber(const char* key, long long& out) {
    const std::string text = DataManager::getInstance()->loadData(key, std::string(), true);
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end != text.c_str() && *end == '\0';
}

/// A saved clock in its stored form (whole seconds, signed 32 bits); 0, never saved, when it is
/// absent or cannot be read.
inline int32_t loadClock(const char* key) {
    long long value = 0;
    if (!loadWholeNumber(key, value) || value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<int32_t>(value);
}

/// A saved upgrade flag: bought only when it reads as a number other than 0.
inline bool loadBought(const char* key) {
    long long value = 0;
    return loadWholeNumber(key, value) && value != 0;
}

} // namespace idle
