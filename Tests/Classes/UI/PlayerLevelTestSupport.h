// Player levels for the tests of the nodes that show them.
#pragma once

#include "Rules/GameManager.h"

namespace uitest {

/// Gives the player `total` points in all; each level reached on the way is marked new.
inline void earnTotal(GameManager& game, int total) {
    PlayerLevelManager& levels = *game.getPlayerLevelManager();
    levels.addScore(total - levels.getTotalScore());
}

} // namespace uitest
