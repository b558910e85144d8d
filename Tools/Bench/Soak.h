// Long play for the memory figures: whole games from the title's play button to the result and
// back home, and the two stories replayed from the title's level page, as a player would play
// them with the mouse.
#pragma once

#include "Session.h"

#include <random>

namespace bench {

/// From the title's play button through a game of random drags (a step skipped when nothing can
/// move), the offers and the result declined or closed, and home to the title with its menu in
/// place. `drags` counts the drags made. False (with the reason on standard error) when the game
/// strays from that road.
bool playWholeGame(Session& s, std::mt19937& random, int* drags);

/// From the title with its menu in place: the level page opened from the level bar, the opening
/// story and then the ending replayed to their ends, and the page closed again.
bool replayBothStories(Session& s);

} // namespace bench
