// Reading the idle counter's saved clock so that damage never pays: a clock that cannot be read
// counts as never saved, not as the full sleep.
#pragma once

#include "GameEngine/DataManager.h"

#include <cstdint>

namespace idle {

/// A saved clock (whole seconds since the epoch); 0, never saved, when it is absent or cannot be
/// read. The saved values' own reading gives -1 for a whole number it cannot read, and no clock
/// before the epoch is ever saved.
inline int32_t loadClock(const char* key) {
    const int value = DataManager::getInstance()->loadData(key, 0, true);
    return value < 0 ? 0 : value;
}

} // namespace idle
