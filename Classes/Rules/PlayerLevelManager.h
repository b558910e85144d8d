// Player levels: the accumulated final scores of every game give a level from 0 to 10, each level
// unlocks the bonus of the same number, and newly reached levels stay marked until the player
// has seen them. Saved encrypted under "KEY_PLAYER_TOTAL_SCORE" and "KEY_PLAYER_LEVEL_IS_NEW_0".."9".
#pragma once

#include "Rules/GameConstant.h"
#include "Rules/GameStorage.h"

#include <array>

class PlayerLevelManager {
public:
    /// Loads the saved total and marks from `storage`, which must outlive the manager.
    explicit PlayerLevelManager(GameStorage& storage);

    /// Once only: level 0, total 0, marks cleared, then the saved state.
    void init();
    /// Reads the total and the marks (current values as defaults) and recomputes the level.
    void loadData();
    /// Writes the total and the ten marks.
    void saveData();

    /// The level (0 to 10) for a total score.
    static int calculateLevel(int total);
    /// Total score at which level n is reached (0 for n <= 0).
    static int calculateTotalScore(int n);

    int getLevel() const { return level; }
    int getTotalScore() const { return totalScore; }
    /// Score earned inside the current level; 0 at level 10.
    int getCurrLevelScore() const;
    /// Span of the current level; 0 at level 10.
    int getCurrLevelRequiredScore() const { return getCurrLevelRequiredScore(level); }
    /// Span of level i; 0 at level 10 and for an i outside the table.
    int getCurrLevelRequiredScore(int i) const;
    /// Score still needed for the next level; 0 at level 10.
    int getNextLevelRemainScore() const { return getNextLevelRemainScore(level, totalScore); }
    static int getNextLevelRemainScore(int lv, int total);
    /// True while level n (1 to 10) has been reached and not yet acknowledged.
    bool isNewLevel(int n) const;
    /// True when any reached level is still marked new.
    bool hasNewLevel() const;
    /// True when the player level grants the bonus.
    bool canGetBonus(GameConstant::PlayerLevelBonus bonus) const { return level >= bonus; }
    /// Clears every new-level mark and saves.
    void resetNewLevelBoolean();
    /// Adds a final score (the total stops at the largest int), marks each level it reaches as
    /// new, and saves.
    void addScore(int s);

private:
    GameStorage& storage;
    bool initialised = false;
    int level = 0;
    int totalScore = 0;
    std::array<bool, GameConstant::PLAYER_MAX_LEVEL> isNewLevelFlags{};
};
