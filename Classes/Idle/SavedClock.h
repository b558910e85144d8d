// Reading the idle counter's saved clock so that damage never pays: a clock that cannot be read
// counts as never saved, not as the full sleep.
#pragma once

#include "GameEngine/DataManager.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace idle {

/// A saved clock in the stored form (whole seconds since the epoch, signed 32 bits, wrapped);
/// 0, never saved, when it is absent or cannot be read. From January 2038 on every saved clock is
/// negative, so only the saved text tells damage from a time: a clock is saved as a whole number
/// and nothing else, and anything else is damage.
inline int32_t loadClock(const char* key) {
    const std::string text = DataManager::getInstance()->loadData(key, std::string(), true);
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end ? value : 0;
}

} // namespace idle
