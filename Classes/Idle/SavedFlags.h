// Reading the idle counter's saved upgrade flags so that damage never pays: a flag that cannot be
// read counts as not bought.
#pragma once

#include "GameEngine/DataManager.h"

namespace idle {

/// A saved upgrade flag, saved as 1 or 0: bought only when it reads as 1 or more. The saved
/// values' own reading gives -1 for a whole number it cannot read, so damage is never bought.
inline bool loadBought(const char* key) {
    return DataManager::getInstance()->loadData(key, 0, true) > 0;
}

} // namespace idle
