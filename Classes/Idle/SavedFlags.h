// Reading the idle counter's saved clock and upgrade flags so that damage never pays: a value that
// cannot be read counts as never saved, not as the full sleep or an upgrade bought.
#pragma once

#include "GameEngine/DataManager.h"

#include <cstdint>

namespace idle {

// The saved values' own reading gives -1 for a whole number it cannot read, and true for such a
// flag; read as whole numbers, both can tell damage from a value.

/// A saved clock (whole seconds since the epoch); 0, never saved, when it is absent or cannot be
/// read. No clock before the epoch is ever saved.
inline int32_t loadClock(const char* key) {
    const int value = DataManager::getInstance()->loadData(key, 0, true);
    return value < 0 ? 0 : value;
}

/// A saved upgrade flag, saved as 1 or 0: bought only when it reads as 1 or more.
inline bool loadBought(const char* key) {
    return DataManager::getInstance()->loadData(key, 0, true) > 0;
}

} // namespace idle
