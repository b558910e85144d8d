/*
 * Checks how a player's total score turns into a level from 0 to 10, the progress inside that
 * level, its bonuses and the marks for newly reached levels. The tests put a total into a memory
 * store before they build the manager, so it starts from that saved value. Building a second
 * manager over the same store stands for a restart and shows what was really saved.
 */
#include "Rules/PlayerLevelManager.h"

#include "RulesTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using namespace GameConstant;
using rulestest::MemoryStorage;

// Most thresholds are tried from both sides or exactly: 199999 is still level 0 and 200000 is
// level 1. Negative totals count as level 0, and everything from 84700000 up is level 10.
TEST(PlayerLevelManagerTest, LevelOfATotal) {
    const struct {
        int total;
        int level;
    } cases[] = {{-5, 0},       {0, 0},        {199999, 0},    {200000, 1},   {699999, 1},   {700000, 2},
                 {1700000, 3},  {3700000, 4},  {7700000, 5},   {14700000, 6}, {24700000, 7}, {39700000, 8},
                 {59700000, 9}, {84699999, 9}, {84700000, 10}, {INT_MAX, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(PlayerLevelManager::calculateLevel(c.total), c.level) << c.total;
    // The inverse gives the smallest total of a level, so level 3 starts at 1700000; zero and
    // negative levels give 0.
    EXPECT_EQ(PlayerLevelManager::calculateTotalScore(0), 0);
    EXPECT_EQ(PlayerLevelManager::calculateTotalScore(-1), 0);
    EXPECT_EQ(PlayerLevelManager::calculateTotalScore(3), 1700000);
    EXPECT_EQ(PlayerLevelManager::calculateTotalScore(10), 84700000);
}

// Level 3 runs from 1700000 to 3700000. A total of 2000000 is thus 300000 into a level 2000000
// wide, with 1700000 left to go.
TEST(PlayerLevelManagerTest, ScoresInsideALevel) {
    MemoryStorage store;
    store.saveInt("KEY_PLAYER_TOTAL_SCORE", 2000000);
    PlayerLevelManager levels(store);
    EXPECT_EQ(levels.getLevel(), 3);
    EXPECT_EQ(levels.getCurrLevelScore(), 300000);
    EXPECT_EQ(levels.getCurrLevelRequiredScore(), 2000000);
    EXPECT_EQ(levels.getCurrLevelRequiredScore(0), 200000);
    // Levels outside 0..9 have no next level to reach, so they require 0.
    EXPECT_EQ(levels.getCurrLevelRequiredScore(-1), 0);
    EXPECT_EQ(levels.getCurrLevelRequiredScore(10), 0);
    EXPECT_EQ(levels.getNextLevelRemainScore(), 1700000);
    EXPECT_FALSE(levels.canGetBonus(LEVEL_BONUS_NEW_LEVEL_2));
    EXPECT_TRUE(levels.canGetBonus(LEVEL_BONUS_START_STEPS_2));
}

// 90000000 lies well past the start of level 10, yet progress reads 0 because no further level
// exists. The required score is 0 even for lower levels passed explicitly, unlike the 200000 that
// level 0 gives a level 3 player.
TEST(PlayerLevelManagerTest, AtLevelTenNothingRemains) {
    MemoryStorage store;
    store.saveInt("KEY_PLAYER_TOTAL_SCORE", 90000000);
    PlayerLevelManager levels(store);
    EXPECT_EQ(levels.getLevel(), 10);
    EXPECT_EQ(levels.getCurrLevelScore(), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(levels.getCurrLevelRequiredScore(i), 0);
    EXPECT_EQ(levels.getNextLevelRemainScore(), 0);
    EXPECT_TRUE(levels.canGetBonus(LEVEL_BONUS_COIN_RATE));
}

// One addition can cross several levels: 1000000 passes 200000 and 700000 but not 1700000, so
// levels 1 and 2 are both marked new.
TEST(PlayerLevelManagerTest, AddingScoreMarksEveryLevelReachedAndSaves) {
    MemoryStorage store;
    PlayerLevelManager levels(store);
    levels.addScore(1000000);
    EXPECT_EQ(levels.getLevel(), 2);
    EXPECT_TRUE(levels.isNewLevel(1));
    EXPECT_TRUE(levels.isNewLevel(2));
    EXPECT_FALSE(levels.isNewLevel(3));
    EXPECT_TRUE(levels.hasNewLevel());
    EXPECT_EQ(store.loadInt("KEY_PLAYER_TOTAL_SCORE", 0), 1000000);
    EXPECT_TRUE(store.loadBool("KEY_PLAYER_LEVEL_IS_NEW_1", false));

    PlayerLevelManager reloaded(store);
    EXPECT_EQ(reloaded.getLevel(), 2);
    EXPECT_TRUE(reloaded.isNewLevel(2));
    reloaded.resetNewLevelBoolean();
    EXPECT_FALSE(reloaded.hasNewLevel());
    // A fresh manager finds no marks, which proves the reset was written to the store and not just
    // held in memory.
    EXPECT_FALSE(PlayerLevelManager(store).hasNewLevel());
}

TEST(PlayerLevelManagerTest, BonusesFollowTheLevel) {
    for (int level = 8; level <= 10; ++level) {
        MemoryStorage store;
        store.saveInt("KEY_PLAYER_TOTAL_SCORE", PlayerLevelManager::calculateTotalScore(level));
        PlayerLevelManager levels(store);
        EXPECT_EQ(levels.canGetBonus(LEVEL_BONUS_COIN_RATE), level >= 9) << level;
    }
}

// INT_MAX - 10 plus 1000 would overflow an int, so the sum is held at INT_MAX; a wrapped negative
// total would drop the player to level 0.
TEST(PlayerLevelManagerTest, TotalStopsAtTheLargestValueAndNeverDropsALevel) {
    MemoryStorage store;
    store.saveInt("KEY_PLAYER_TOTAL_SCORE", INT_MAX - 10);
    PlayerLevelManager levels(store);
    levels.addScore(1000);
    EXPECT_EQ(levels.getTotalScore(), INT_MAX);
    EXPECT_EQ(levels.getLevel(), 10);
    EXPECT_EQ(PlayerLevelManager(store).getLevel(), 10);

    // A negative saved total is read as 0.
    MemoryStorage damaged;
    damaged.saveInt("KEY_PLAYER_TOTAL_SCORE", -300);
    EXPECT_EQ(PlayerLevelManager(damaged).getTotalScore(), 0);
}
