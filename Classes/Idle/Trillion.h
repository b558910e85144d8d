// The idle production counter: a 64-bit score that grows by a production rate per second (a base
// amount, the tap level's amount and ten producer items with levels and upgrades), multiplied for
// a while by a fever. It goes on producing while the game is closed: the time since its clock was
// last saved is credited on start-up and on every return to the foreground, capped and slowed by
// the table's sleep rules.
//
// The owner drives it like this:
//   start-up:   init(), then catch up
//   background: saveLocalTime()
//   foreground: catch up
// where catching up is: seconds = loadLocalTime(); produce them with processAddScore() in slices
// of at most 3600 s; then save(), which stamps the clock anew, so each absence is credited once.
// The stamp is the latest clock seen: each real hour is credited once, however the system clock
// jumps back and forth.
//
// Scores and prices stop at the largest 64-bit value. An item index outside 0 to 9, an upgrade
// outside 0 to 2 or a tap level outside 2 to 6 is refused: queries give 0, false or "", actions
// do nothing. A purchase and its price are saved as one batch, and so are the score and the clock.
#pragma once

#include "Idle/TrillionItem.h"
#include "Idle/TrillionRes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class Trillion {
public:
    static constexpr int ITEM_COUNT = TrillionRes::ITEM_COUNT;
    static constexpr int TAP_LEVEL_COUNT = 6;
    /// Longest slice of offline time to produce at once, in seconds, so that fever and carries
    /// apply per slice.
    static constexpr int CATCH_UP_SLICE = 3600;

    Trillion();
    ~Trillion();
    Trillion(const Trillion&) = delete;
    Trillion& operator=(const Trillion&) = delete;

    /// Reads the table and the ten items, sets tap level 1, then load().
    void init();
    /// Reads the score, the highest score, the bought tap levels and the tap counters.
    void load();
    /// Saves the tap counters, the score and the clock, all in one batch.
    void save();
    /// Saves the clock, with the fever time and the total time: the current system time, unless
    /// the saved clock is later (the system clock went back), which then stays.
    void saveLocalTime();
    /// Reads the clock, the fever time and the total time and returns the offline seconds to
    /// credit: 0 when the clock was never saved or lies ahead; otherwise the time away, capped at
    /// MaxSleepHour, the first SleepFirstHour in full and the rest divided by SleepRatio. Since the
    /// saved clock never moves back, a system clock set back earns nothing until it passes the
    /// latest time the counter has seen.
    int loadLocalTime();

    /// One frame of `dt` seconds: production, the running time, and a save every 5 s (the first
    /// call saves at once).
    void process(float dt);
    /// Produces `dt` seconds' worth of score at the current rate, fever included; fractions of a
    /// point carry over to later calls.
    void processAddScore(float dt);
    /// Adds `n` (may be negative) to the score; a positive `n` also raises the highest score.
    /// `saveNow` saves both.
    void addScore(int64_t n, bool saveNow);

    /// Score per second without fever.
    int64_t getTotalProduceRate() const;
    /// Score per second of item `i`, multiplied by the bonus of its highest bought upgrade.
    int64_t getItemProduceRate(int i) const;
    int getItemLevel(int i) const;
    /// The price of the next level of item `i`.
    int64_t getBuyItemCost(int i) const;
    bool canBuyItem(int i) const;
    /// Pays the price and raises the item's level; refused when the score does not cover it.
    void buyItem(int i);
    bool canUpgradeItem(int i, int j) const;
    /// Pays for and marks upgrade `j` of item `i`; refused unless canUpgradeItem().
    void upgradeItem(int i, int j);

    /// Adds the tap level's score per tap; every tenth tap saves.
    void tap();
    /// 1 plus the highest bought tap level index (1 when only the first is set).
    int getTapLevel() const;
    bool canUpgradeTap(int level) const;
    /// Pays for and sets tap level `level` (2 to 6); refused unless canUpgradeTap().
    void upgradeTap(int level);
    /// Starts a fever of FeverSecond seconds and saves.
    void enableFever();

    std::string getScoreDisplay() const;
    std::string getProduceRateDisplay(int64_t n) const;
    /// The total rate, times FeverRatio while a fever runs.
    std::string getTotalProduceRateDisplay() const;
    /// The score per tap at tap level `level` (1 to 6).
    std::string getTapScoreDisplay(int level) const;
    /// `n` in decimal with `separator` between every group of three digits from the right; the
    /// minus sign stays outside the groups.
    static std::string getNumStringWithSymbol(int64_t n, const std::string& separator);
    /// "h:mm:ss".
    static std::string getTimeString(int64_t seconds);

    int64_t getScore() const { return score; }
    int64_t getMaxScore() const { return maxScore; }
    int64_t getTapCount() const { return tapCount; }
    int64_t getTapScore() const { return tapScore; }
    int64_t getTotalTime() const { return totalTime; }
    float getFeverTime() const { return feverTime; }
    const TrillionRes* getRes() const { return res.get(); }

private:
    const TrillionItem* item(int i) const;
    const TrillionItemInfo* info(int i) const;
    static int32_t now();

    std::array<std::unique_ptr<TrillionItem>, ITEM_COUNT> items;
    double produceCarry = 0;
    std::array<bool, TAP_LEVEL_COUNT> tapUpgrade{};
    float saveCountdown = 0;
    int32_t localTime = 0;
    float secondCarry = 0;
    std::unique_ptr<TrillionRes> res;
    int64_t tapCount = 0;
    int64_t tapScore = 0;
    int64_t score = 0;
    int64_t maxScore = 0;
    int64_t totalTime = 0;
    float feverTime = 0;
};
