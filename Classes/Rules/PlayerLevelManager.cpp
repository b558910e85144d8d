/*
 * Turns the final scores of finished games into a player level that unlocks bonuses. The
 * constructor loads the saved total and marks, and addScore later raises the total, the level and
 * the marks and saves them. The level itself is not stored: loading works it out again from the
 * total.
 */
#include "Rules/PlayerLevelManager.h"

#include <algorithm>
#include <climits>
#include <string>

using namespace GameConstant;

namespace {

const char* const TOTAL_SCORE_KEY = "KEY_PLAYER_TOTAL_SCORE";

std::string newLevelKey(int k) {
    return "KEY_PLAYER_LEVEL_IS_NEW_" + std::to_string(k);
}

} // namespace

PlayerLevelManager::PlayerLevelManager(GameStorage& storage) : storage(storage) {
    init();
}

void PlayerLevelManager::init() {
    // A second call keeps the values in memory and does not read the store again.
    if (initialised) return;
    level = 0;
    totalScore = 0;
    isNewLevelFlags.fill(false);
    loadData();
    initialised = true;
}

void PlayerLevelManager::loadData() {
    // A damaged negative total counts as nothing earned rather than as a lower level.
    totalScore = std::max(0, storage.loadInt(TOTAL_SCORE_KEY, totalScore));
    for (int k = 0; k < PLAYER_MAX_LEVEL; ++k)
        isNewLevelFlags[k] = storage.loadBool(newLevelKey(k), isNewLevelFlags[k]);
    level = calculateLevel(totalScore);
}

void PlayerLevelManager::saveData() {
    // The total and its marks go out as one group, so a stored total cannot appear without the
    // marks that belong to it.
    const GameStorage::Batch batch(storage);
    storage.saveInt(TOTAL_SCORE_KEY, totalScore);
    for (int k = 0; k < PLAYER_MAX_LEVEL; ++k)
        storage.saveBool(newLevelKey(k), isNewLevelFlags[k]);
}

// The table holds the span of each level, not running totals, so each span passed is taken off.
// With spans of 100 and 200, a total of 250 leaves 150 after the first, which is less than 200:
// level 1.
int PlayerLevelManager::calculateLevel(int total) {
    int lv = 0;
    long long remainder = total;
    while (lv < PLAYER_MAX_LEVEL && GAME_PLAYER_LEVEL_SCORE_ARRAY[lv] <= remainder) {
        remainder -= GAME_PLAYER_LEVEL_SCORE_ARRAY[lv];
        ++lv;
    }
    return lv;
}

int PlayerLevelManager::calculateTotalScore(int n) {
    int sum = 0;
    // An n above the table's size gives the sum of all the spans.
    for (int k = 0; k < std::min(n, PLAYER_MAX_LEVEL); ++k)
        sum += GAME_PLAYER_LEVEL_SCORE_ARRAY[k];
    return sum;
}

int PlayerLevelManager::getCurrLevelScore() const {
    if (level < 0 || level >= PLAYER_MAX_LEVEL) return 0;
    if (level == 0) return totalScore;
    return totalScore - calculateTotalScore(level);
}

int PlayerLevelManager::getCurrLevelRequiredScore(int i) const {
    if (level < 0 || level >= PLAYER_MAX_LEVEL || i < 0 || i >= PLAYER_MAX_LEVEL) return 0;
    return GAME_PLAYER_LEVEL_SCORE_ARRAY[i];
}

int PlayerLevelManager::getNextLevelRemainScore(int lv, int total) {
    if (lv >= PLAYER_MAX_LEVEL) return 0;
    return calculateTotalScore(lv + 1) - total;
}

bool PlayerLevelManager::isNewLevel(int n) const {
    if (n < 1 || n > PLAYER_MAX_LEVEL) return false;
    // The mark at index k belongs to level k + 1.
    return isNewLevelFlags[n - 1];
}

bool PlayerLevelManager::hasNewLevel() const {
    for (int k = 0; k < level && k < PLAYER_MAX_LEVEL; ++k)
        if (isNewLevelFlags[k]) return true;
    return false;
}

void PlayerLevelManager::resetNewLevelBoolean() {
    isNewLevelFlags.fill(false);
    saveData();
}

void PlayerLevelManager::addScore(int s) {
    // The sum is made in 64 bits so that it can be clamped instead of overflowing.
    const long long sum = static_cast<long long>(totalScore) + s;
    totalScore = static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
    const int reached = calculateLevel(totalScore);
    // A score that passes several levels marks each one: going from 2 to 4 sets indexes 2 and 3,
    // which isNewLevel reports as levels 3 and 4.
    while (level < PLAYER_MAX_LEVEL && level < reached) {
        isNewLevelFlags[level] = true;
        ++level;
    }
    saveData();
}
