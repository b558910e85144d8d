/*
 * Exercises the Trillion score state and its TrillionRes table: production, time away, prices,
 * upgrades, saving and number texts. The fixture adds a virtual clock and a replaceable assets
 * folder to the saved store of SavedStateFixture. A test first puts its table, and any saved item
 * levels, in place, then calls init(), which reads them, and only then plays. A restart is acted
 * out by a second Trillion that reads what the first one saved, in several tests after reopen().
 */
#include "Idle/Trillion.h"

#include "Classes/GameEngine/SavedStateFixture.h"
#include "Engine/Base/Clock.h"
#include "Engine/Files/FileUtils.h"
#include "GameEngine/DataManager.h"

#include <fstream>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr int64_t MAX64 = std::numeric_limits<int64_t>::max();

class TrillionTest : public SavedStateFixture {
protected:
    void SetUp() override {
        SavedStateFixture::SetUp();
        // The test keeps its own pointer to the installed clock, so that advanceHours() moves the
        // time the game code reads.
        clock = std::make_shared<eng::VirtualClock>(1767225600);
        eng::Clock::install(clock);
        // The assets root is shared by the whole process. It is remembered here and put back in
        // TearDown(), or later tests would read a table written by this one.
        previousRoot = eng::FileUtils::instance().assetsRoot();
        usePackagedTable();
    }
    void TearDown() override {
        eng::FileUtils::instance().setAssetsRoot(previousRoot);
        eng::Clock::install(nullptr);
        SavedStateFixture::TearDown();
    }

    void usePackagedTable() {
        eng::FileUtils::instance().setAssetsRoot(std::string(QORVANE_SOURCE_DIR) + "/Resources");
    }
    // Installs a table of the given body (inside <data>) as the packaged one.
    void useTable(const std::string& body) {
        const auto root = dir / "assets";
        std::filesystem::create_directories(root / "Trillion");
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the root is pointed at it.
        std::ofstream(root / "Trillion" / "trillion.xml") << "<data>" << body << "</data>";
        eng::FileUtils::instance().setAssetsRoot(root.string());
    }
    // Fractions are allowed, and a negative number sets the clock back.
    void advanceHours(double hours) { clock->advance(hours * 3600); }
    bool saved(const char* key) { return store().has(key); }

    std::shared_ptr<eng::VirtualClock> clock;
    std::string previousRoot;
};

// Under these rules time away is cut to 12 hours; the first 2 hours count in full and the rest is
// divided by 4.
const char* const SLEEP_RULES = "<MaxSleepHour>12</MaxSleepHour><SleepFirstHour>2</SleepFirstHour>"
                                "<SleepRatio>4</SleepRatio>";

TEST_F(TrillionTest, PackagedTableHasTenGrowingItemsAndTheSleepRules) {
    Trillion t;
    t.init();
    const TrillionRes& res = *t.getRes();
    EXPECT_GT(res.BaseProduceAmount, 0);
    // The table gives hours, but the loaded fields hold seconds despite their names.
    EXPECT_EQ(res.SleepFirstHour, 2 * 3600);
    EXPECT_EQ(res.SleepRatio, 4);
    EXPECT_EQ(res.MaxSleepHour, 12 * 3600);
    for (int i = 0; i < 10; ++i) {
        const TrillionItemInfo& row = *res.getItemInfo(i);
        EXPECT_GT(row.getProduceRate(1), 0) << i;
        EXPECT_GT(row.BaseCost, 0) << i;
        for (const int cost : row.ItemUpgradeCost)
            EXPECT_GT(cost, 0) << i;
        if (i > 0) {
            EXPECT_GT(row.BaseCost, res.getItemInfo(i - 1)->BaseCost) << i;
            EXPECT_GT(row.ProduceAmount, res.getItemInfo(i - 1)->ProduceAmount) << i;
        }
    }
    // With no item bought, the base amount is the whole rate.
    EXPECT_EQ(t.getTotalProduceRate(), res.BaseProduceAmount);
    EXPECT_GT(t.getBuyItemCost(0), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "TrillionRes error: ID out range!"), 0);
}

TEST_F(TrillionTest, TableRowsDefaultsAndBadIds) {
    // Ids in the table start at 1 while getItemInfo() counts from 0, so ids 0 and 11 both fall
    // outside the ten items. Each is skipped with one log line.
    useTable("<IncCostLevel>10,50</IncCostLevel><IncCostRatio>1.1,1.2</IncCostRatio>"
             "<ItemUpgradeUnlockLevel>5,6,7</ItemUpgradeUnlockLevel><ItemArray>"
             "<Item><Id>0</Id><BaseCost>1</BaseCost></Item>"
             "<Item><Id>11</Id><BaseCost>1</BaseCost></Item>"
             "<Item><Id>1</Id><ProduceAmount>5</ProduceAmount><ProduceAmountLv10Bonus>100</ProduceAmountLv10Bonus>"
             "<BaseCost>7</BaseCost></Item>"
             "<Item><Id>2</Id><IncCostLevel>3,4</IncCostLevel><BaseCost>1</BaseCost></Item>"
             "<Item><Id>2</Id><IncCostLevel>8,9</IncCostLevel><BaseCost>2</BaseCost></Item>"
             "</ItemArray>");
    TrillionRes res;
    res.init();
    EXPECT_EQ(std::count(log.begin(), log.end(), "TrillionRes error: ID out range!"), 2);
    const TrillionItemInfo& first = *res.getItemInfo(0);
    EXPECT_EQ(first.BaseCost, 7);
    // The row has no lists of its own and takes those given at the top of the table.
    EXPECT_EQ(first.IncCostLevel, (std::array<int, 2>{10, 50}));
    EXPECT_EQ(first.ItemUpgradeUnlockLevel, (std::array<int, 3>{5, 6, 7}));
    EXPECT_EQ(first.getProduceRate(1), 5);
    EXPECT_EQ(first.getProduceRate(9), 45);
    // Each full ten levels add the bonus of 100 once: level 10 gives 10 * 5 + 100 = 150, level 21
    // gives 21 * 5 + 200 = 305.
    EXPECT_EQ(first.getProduceRate(10), 150);
    EXPECT_EQ(first.getProduceRate(21), 305);
    // The first ratio holds up to and including level 10. The second covers all levels above, even
    // those past the last limit of 50.
    for (const int k : {0, 10})
        EXPECT_EQ(first.getIncCostRatio(k), 1.1f) << k;
    for (const int k : {11, 50, 51, 1000})
        EXPECT_EQ(first.getIncCostRatio(k), 1.2f) << k;
    // A later row of the same id wins.
    EXPECT_EQ(res.getItemInfo(1)->BaseCost, 2);
    EXPECT_EQ(res.getItemInfo(1)->IncCostLevel, (std::array<int, 2>{8, 9}));
    // An item without a row is a record of zeros; null is kept for an index outside the ten.
    EXPECT_EQ(res.getItemInfo(5)->BaseCost, 0);
    EXPECT_EQ(res.getItemInfo(10), nullptr);
    EXPECT_EQ(res.getItemInfo(-1), nullptr);
}

TEST_F(TrillionTest, MissingTableProducesNothingAndCreditsNothing) {
    eng::FileUtils::instance().setAssetsRoot((dir / "nowhere").string());
    Trillion t;
    t.init();
    EXPECT_EQ(t.getTotalProduceRate(), 0);
    // The clock is saved and five hours pass, so the 0 below comes from the missing table and not
    // from a missing save.
    t.saveLocalTime();
    advanceHours(5);
    EXPECT_EQ(t.loadLocalTime(), 0);
}

TEST_F(TrillionTest, OfflineSecondsFollowTheSleepRules) {
    // Ten hours pay 7200 s in full plus 28800 / 4, in all 14400; twenty hours are first cut to
    // twelve and pay 7200 + 9000. With no full-rate hours, 4 hours pay 14400 / 4 = 3600. A ratio
    // of 0 means no reduction, so 5 hours pay in full.
    const struct {
        const char* rules;
        double hoursAway;
        int credited;
    } cases[] = {
        {SLEEP_RULES, 10, 7200 + 28800 / 4},
        {SLEEP_RULES, 20, 7200 + 36000 / 4},
        {SLEEP_RULES, 1, 3600},
        {SLEEP_RULES, 2, 7200},
        {SLEEP_RULES, -3, 0}, // a clock set back credits nothing
        {"<MaxSleepHour>12</MaxSleepHour><SleepFirstHour>0</SleepFirstHour><SleepRatio>4</SleepRatio>", 4, 3600},
        {"<MaxSleepHour>12</MaxSleepHour><SleepFirstHour>2</SleepFirstHour><SleepRatio>0</SleepRatio>", 5, 5 * 3600},
    };
    for (const auto& c : cases) {
        store().remove("TRILLION_KEY_LOCAL_TIME"); // the clock of the case before, set back, stays
        useTable(c.rules);
        Trillion t;
        t.init();
        t.saveLocalTime();
        advanceHours(c.hoursAway);
        EXPECT_EQ(t.loadLocalTime(), c.credited) << c.rules << " " << c.hoursAway << " h";
    }
    Trillion never;
    // A saved 0 stands for no saved clock. Taken as a real time it would look like a very long
    // absence.
    DataManager::getInstance()->saveData("TRILLION_KEY_LOCAL_TIME", 0, true);
    never.init();
    EXPECT_EQ(never.loadLocalTime(), 0);
}

TEST_F(TrillionTest, DamagedSavedValuesNeverPay) {
    useTable(std::string(SLEEP_RULES) + "<ItemUpgradeBonus>2,3,5</ItemUpgradeBonus><ItemArray><Item><Id>1</Id>"
                                        "<ProduceAmount>10</ProduceAmount></Item></ItemArray>");
    DataManager& dm = *DataManager::getInstance();
    // One level of the item makes the upgrade visible: the rate is 10 without it and 20 with it.
    dm.saveData("TRILLION_KEY_ITEM_LEVEL[0]", 1, true);
    // The first case writes to the store directly, past DataManager. The other two are saved
    // through it, so they decrypt well but hold neither a number nor a flag.
    const struct {
        const char* name;
        std::function<void(const char* key)> damage;
    } cases[] = {
        {"does not decrypt", [this](const char* key) { store().setString(key, "%%not-a-saved-value%%"); }},
        {"decrypts to words", [&dm](const char* key) { dm.saveData(key, std::string("yesterday"), true); }},
        {"decrypts to nothing", [&dm](const char* key) { dm.saveData(key, std::string(), true); }},
    };
    for (const auto& c : cases) {
        for (const char* key :
             {"TRILLION_KEY_LOCAL_TIME", "TRILLION_KEY_TAP_UPGRADE[2]", "TRILLION_KEY_ITEM_UPGRADE[0][0]"})
            c.damage(key);
        Trillion t;
        t.init();
        // Twenty hours pass so that a damaged clock mistaken for an old one would pay something.
        advanceHours(20);
        EXPECT_EQ(t.loadLocalTime(), 0) << c.name << ": a clock that cannot be read was never saved";
        EXPECT_EQ(t.getTapLevel(), 1) << c.name;
        EXPECT_EQ(t.getItemProduceRate(0), 10) << c.name << ": the upgrade is not bought";
    }
    // A clock is saved as a whole number and nothing more: a number with words after it is damage.
    const int64_t hourAgo = eng::Clock::current().epochSeconds() - 3600;
    // Reading just the leading digits would find a valid time one hour ago and pay 3600.
    dm.saveData("TRILLION_KEY_LOCAL_TIME", std::to_string(hourAgo) + " o'clock", true);
    Trillion worded;
    worded.init();
    EXPECT_EQ(worded.loadLocalTime(), 0);
    // Values that read back as saved still count.
    dm.saveData("TRILLION_KEY_TAP_UPGRADE[2]", true, true);
    dm.saveData("TRILLION_KEY_ITEM_UPGRADE[0][0]", true, true);
    dm.saveData("TRILLION_KEY_LOCAL_TIME", int(eng::Clock::current().epochSeconds()) - 3600, true);
    Trillion t;
    t.init();
    EXPECT_EQ(t.loadLocalTime(), 3600);
    EXPECT_EQ(t.getTapLevel(), 2);
    // One level * 10 * the first bonus of 2.
    EXPECT_EQ(t.getItemProduceRate(0), 20);
}

// The hour away crosses the signed 32-bit limit, lies past it, crosses 2^32, or starts just past
// that, where the low 32 bits are only 5. The difference must come out as 3600 each time.
TEST_F(TrillionTest, OfflineTimeAcrossThe32BitWrap) {
    useTable(SLEEP_RULES);
    const int64_t wrap = int64_t(1) << 32;
    // Saved clocks that read as negative in 32 bits: from January 2038 on, every one of them.
    for (const int64_t start : {int64_t(INT32_MAX) - 1800, (int64_t(1) << 31) + 600, wrap - 1, wrap + 5}) {
        // The starts have to rise, because a saved clock is not moved back: a smaller start after
        // a larger one would credit nothing.
        clock = std::make_shared<eng::VirtualClock>(start);
        eng::Clock::install(clock);
        Trillion t;
        t.init();
        t.saveLocalTime();
        advanceHours(1);
        EXPECT_EQ(t.loadLocalTime(), 3600) << "saved at " << start;
    }
}

TEST_F(TrillionTest, EachRealHourPaysOnceWhateverTheClockDoes) {
    useTable(SLEEP_RULES);
    // Each start catches up as the game does: read the time away, then save, which stamps the clock.
    const auto start = [] {
        Trillion t;
        t.init();
        const int paid = t.loadLocalTime();
        t.save();
        return paid;
    };
    // The paid list has one entry more than the hours, for the first start, which finds no saved
    // clock and pays 0. In the second case the latest clock seen is hour 1; the starts at hours -2
    // and 0 pay nothing, and the one at hour 2 pays only the hour beyond it.
    const struct {
        const char* name;
        std::vector<double> hoursBetweenStarts;
        std::vector<int> paid;
    } cases[] = {
        {"forward, back, forward", {1, -1, 1, -1, 1}, {0, 3600, 0, 0, 0, 0}},
        {"back, then on past the latest clock", {1, -3, 2, 2}, {0, 3600, 0, 0, 3600}},
        {"back a day while away, then a day on", {-24, 25}, {0, 0, 3600}},
    };
    for (const auto& c : cases) {
        // The store outlives a case. Without this the latest clock of the case before could lie
        // ahead of the fresh one and swallow its hours.
        store().remove("TRILLION_KEY_LOCAL_TIME");
        clock = std::make_shared<eng::VirtualClock>();
        eng::Clock::install(clock);
        std::vector<int> paid{start()};
        for (const double hours : c.hoursBetweenStarts) {
            advanceHours(hours);
            paid.push_back(start());
        }
        EXPECT_EQ(paid, c.paid) << c.name;
    }
}

TEST_F(TrillionTest, FractionsOfAPointCarryOver) {
    useTable("<BaseProduceAmount>3</BaseProduceAmount>");
    Trillion t;
    t.init();
    const int64_t expected[] = {1, 3, 4};
    for (const int64_t score : expected) {
        // Each step adds 3 * 0.5 = 1.5, so the exact totals are 1.5, 3 and 4.5. Dropping the
        // fraction at every step would show 1, 2, 3 instead.
        t.processAddScore(0.5f);
        EXPECT_EQ(t.getScore(), score);
    }
}

TEST_F(TrillionTest, FeverMultipliesOnlyItsOwnSeconds) {
    useTable("<BaseProduceAmount>2</BaseProduceAmount><FeverSecond>10</FeverSecond><FeverRatio>2</FeverRatio>");
    Trillion t;
    t.init();
    t.enableFever();
    EXPECT_EQ(t.getFeverTime(), 10.0f);
    EXPECT_EQ(t.getTotalProduceRateDisplay(), "4");
    // One long step must be split where the fever ends: 10 s at rate 4 plus 3590 s at rate 2 make
    // 7220, the same as 3610 * 2.
    t.processAddScore(3600);
    EXPECT_EQ(t.getScore(), 3610 * 2);
    // The timer runs on below zero, and the shown rate is the plain one again.
    EXPECT_EQ(t.getFeverTime(), -3590.0f);
    EXPECT_EQ(t.getTotalProduceRateDisplay(), "2");
}

TEST_F(TrillionTest, SavedNumbersRestoreExact64BitValues) {
    Trillion t;
    t.init();
    // This is 2^53 + 1, the first whole number a double cannot hold, so any detour through
    // floating point would change the restored score.
    t.addScore(9007199254740993LL, true);
    // Ten taps are needed for the tap count to be saved; nine would leave it unsaved.
    for (int i = 0; i < 10; ++i)
        t.tap();
    reopen();
    Trillion back;
    back.init();
    EXPECT_EQ(back.getScore(), 9007199254740993LL + 10 * t.getRes()->TapScore[0]);
    EXPECT_EQ(back.getMaxScore(), back.getScore());
    EXPECT_EQ(back.getTapCount(), 10);
    EXPECT_EQ(back.getTapScore(), 10 * t.getRes()->TapScore[0]);
}

TEST_F(TrillionTest, TheTenthTapSaves) {
    Trillion t;
    t.init();
    for (int i = 0; i < 9; ++i)
        t.tap();
    EXPECT_FALSE(saved("TRILLION_KEY_TAP_COUNT"));
    t.tap();
    EXPECT_TRUE(saved("TRILLION_KEY_TAP_COUNT"));
    // The save made by a tap also stamps the clock from which time away is counted.
    EXPECT_TRUE(saved("TRILLION_KEY_LOCAL_TIME"));
}

TEST_F(TrillionTest, ScoresStopAtTheLargest64BitValue) {
    Trillion t;
    t.init();
    t.addScore(MAX64, false);
    // The second addition would overflow, so the score must stop at the limit instead of wrapping
    // to a negative number.
    t.addScore(MAX64, false);
    EXPECT_EQ(t.getScore(), MAX64);
    EXPECT_EQ(t.getMaxScore(), MAX64);
    t.addScore(-MAX64, false);
    EXPECT_EQ(t.getScore(), 0);
    // Losing score does not lower the maximum.
    EXPECT_EQ(t.getMaxScore(), MAX64);
}

TEST_F(TrillionTest, TotalTimeCountsWholeSecondsPast194Days) {
    Trillion t;
    t.init();
    // This is 2^24 + 1, the first whole number a float cannot hold. A total kept in a float would
    // stop growing here when one second is added at a time.
    DataManager::getInstance()->saveData("TRILLION_KEY_TOTAL_TIME", std::string("16777217"), true);
    t.loadLocalTime();
    t.process(1.0f);
    EXPECT_EQ(t.getTotalTime(), 16777218);
    // The first frame saves at once, the next not until 5 s later.
    EXPECT_EQ(DataManager::getInstance()->loadData("TRILLION_KEY_TOTAL_TIME", std::string(), true), "16777218");
    for (int i = 0; i < 4; ++i)
        t.process(1.0f);
    EXPECT_EQ(DataManager::getInstance()->loadData("TRILLION_KEY_TOTAL_TIME", std::string(), true), "16777218");
    // Four seconds have gone by since the last save, and this step brings them to 5.5, past the
    // limit. The total is then 16777223.5, and its whole part is saved.
    t.process(1.5f);
    EXPECT_EQ(DataManager::getInstance()->loadData("TRILLION_KEY_TOTAL_TIME", std::string(), true), "16777223");
}

TEST_F(TrillionTest, ItemPricesByRatioByIncrementsAndAtTheLimit) {
    std::string increments;
    // Builds the list "1,2,...,20" of price steps for the second item.
    for (int k = 1; k <= 20; ++k)
        increments += (k > 1 ? "," : "") + std::to_string(k);
    useTable("<IncCostLevel>3,50</IncCostLevel><IncCostRatio>2,3</IncCostRatio><ItemArray>"
             "<Item><Id>1</Id><BaseCost>100</BaseCost></Item>"
             "<Item><Id>2</Id><BaseCost>10</BaseCost><CustomIncCost>" +
             increments +
             "</CustomIncCost></Item>"
             "<Item><Id>3</Id><BaseCost>5000000000000000000</BaseCost></Item>"
             "<Item><Id>4</Id><BaseCost>7</BaseCost><IncCostRatio>1,1</IncCostRatio></Item>"
             "</ItemArray>");
    // Items count from 0, so item 0 is the row with Id 1. Its price goes 100, 200, 400 and then
    // 1200, as level 3 already takes the second ratio. Item 1 adds its own steps, 10 + 1 + 2 + 3 =
    // 16 at level 3 and 10 + 210 = 220 at level 20, and keeps rising past the end of the list.
    // Item 2 would double to 10^19, which does not fit 64 bits, so it stops at the maximum.
    const struct {
        int item;
        int level;
        int64_t cost;
    } cases[] = {
        {0, 0, 100},  {0, 1, 200},  {0, 2, 400},   {0, 3, 1200},  {1, 0, 10},         {1, 3, 16}, {1, 20, 220},
        {1, 21, 243}, {1, 22, 275}, {2, 1, MAX64}, {2, 5, MAX64}, {3, 2000000000, 7}, // a constant price settles at
                                                                                      // once, however high the level
    };
    for (const auto& c : cases) {
        char key[64];
        std::snprintf(key, sizeof key, "TRILLION_KEY_ITEM_LEVEL[%d]", c.item);
        // The level is saved before the object exists and init() picks it up, since buying this
        // many levels one by one is not practical.
        DataManager::getInstance()->saveData(key, c.level, true);
        Trillion t;
        t.init();
        EXPECT_EQ(t.getBuyItemCost(c.item), c.cost) << "item " << c.item << " level " << c.level;
    }
}

TEST_F(TrillionTest, BuyingPaysThePriceAndSurvivesRestart) {
    // The only row has Id 3, which is item 2 in the calls below. Its price starts at 50 and
    // doubles with each level.
    useTable("<ItemUpgradeBonus>2,3,5</ItemUpgradeBonus><ItemUpgradeUnlockLevel>1,2,9</ItemUpgradeUnlockLevel>"
             "<IncCostLevel>100,100</IncCostLevel><IncCostRatio>2,2</IncCostRatio><ItemArray>"
             "<Item><Id>3</Id><ProduceAmount>10</ProduceAmount><BaseCost>50</BaseCost>"
             "<ItemUpgradeCost>30,40,50</ItemUpgradeCost></Item></ItemArray>");
    Trillion t;
    t.init();
    EXPECT_FALSE(t.canBuyItem(2));
    t.buyItem(2); // refused: no score
    EXPECT_EQ(t.getItemLevel(2), 0);
    t.addScore(200, true);
    t.buyItem(2);
    EXPECT_EQ(t.getItemLevel(2), 1);
    EXPECT_EQ(t.getScore(), 150);
    EXPECT_EQ(t.getBuyItemCost(2), 100);
    EXPECT_EQ(t.getItemProduceRate(2), 10);
    EXPECT_FALSE(t.canUpgradeItem(2, 1)); // needs level 2
    EXPECT_TRUE(t.canUpgradeItem(2, 0));
    t.upgradeItem(2, 0);
    EXPECT_EQ(t.getScore(), 120);
    EXPECT_EQ(t.getItemProduceRate(2), 20);
    EXPECT_FALSE(t.canUpgradeItem(2, 0)); // bought already
    t.buyItem(2);
    // The second level cost 100, which leaves 20 of the 120.
    EXPECT_EQ(t.getScore(), 20);
    t.upgradeItem(2, 1); // refused: costs 40
    EXPECT_EQ(t.getScore(), 20);
    // Brings the score to exactly 40, so a price equal to the score can still be paid.
    t.addScore(20, false);
    t.upgradeItem(2, 1);
    EXPECT_EQ(t.getScore(), 0);
    EXPECT_EQ(t.getItemProduceRate(2), 2 * 10 * 3); // only the highest upgrade counts

    reopen();
    Trillion back;
    back.init();
    EXPECT_EQ(back.getItemLevel(2), 2);
    EXPECT_EQ(back.getItemProduceRate(2), 60);
    EXPECT_EQ(back.getScore(), 0);
    // Spending leaves this figure alone. It is 200 + 20, all that was earned, although the score
    // itself never stood above 200.
    EXPECT_EQ(back.getMaxScore(), 220);
}

TEST_F(TrillionTest, OutOfRangeItemsUpgradesAndTapLevelsAreRefused) {
    Trillion t;
    t.init();
    // With the largest possible score no refusal below can be put down to a lack of points.
    t.addScore(MAX64, true);
    for (const int i : {-1, 10, 1000}) {
        EXPECT_FALSE(t.canBuyItem(i));
        t.buyItem(i);
        EXPECT_EQ(t.getItemLevel(i), 0);
        EXPECT_EQ(t.getItemProduceRate(i), 0);
        EXPECT_FALSE(t.canUpgradeItem(i, 0));
        t.upgradeItem(i, 0);
    }
    for (const int j : {-1, 3}) {
        EXPECT_FALSE(t.canUpgradeItem(0, j));
        t.upgradeItem(0, j);
    }
    // Tap levels count from 1, where play begins, so an upgrade must aim at 2 or higher; 7 lies
    // past the end of the table.
    for (const int level : {-1, 0, 1, 7}) {
        EXPECT_FALSE(t.canUpgradeTap(level));
        t.upgradeTap(level);
        // Level 1 is a real level with a score to show, so 0 is asked for in its place.
        EXPECT_EQ(t.getTapScoreDisplay(level == 1 ? 0 : level), "");
    }
    // An untouched score shows that no refused call took a payment.
    EXPECT_EQ(t.getScore(), MAX64);
    EXPECT_EQ(t.getTapLevel(), 1);
}

TEST_F(TrillionTest, TapLevelsNeedTapsAndScore) {
    // The columns are tap levels from 1 up. Level 2 costs 20 points, needs 10 taps, makes a tap
    // worth 5 and adds 7 to the production rate.
    useTable("<TapScore>1,5,25,0,0,0</TapScore><TapCost>0,20,0,0,0,0</TapCost>"
             "<TapUpgradeUnlockCount>0,10,0,0,0,0</TapUpgradeUnlockCount>"
             "<TapProduceAmount>0,7,0,0,0,0</TapProduceAmount>");
    Trillion t;
    t.init();
    for (int i = 0; i < 9; ++i)
        t.tap();
    EXPECT_FALSE(t.canUpgradeTap(2)); // 9 taps, 9 points
    t.tap();
    // Ten taps gave 10 points; with these 10 the score is exactly the price of 20.
    t.addScore(10, false);
    EXPECT_TRUE(t.canUpgradeTap(2));
    t.upgradeTap(2);
    EXPECT_EQ(t.getTapLevel(), 2);
    EXPECT_EQ(t.getScore(), 0);
    EXPECT_EQ(t.getTotalProduceRate(), 7);
    t.tap();
    EXPECT_EQ(t.getScore(), 5);
    // The score of a level can be shown before that level is bought.
    EXPECT_EQ(t.getTapScoreDisplay(3), "25");
    reopen();
    Trillion back;
    back.init();
    EXPECT_EQ(back.getTapLevel(), 2);
}

// The sign must not count as a digit, or -123 would get a separator after the minus. The smallest
// 64-bit value is included because its positive counterpart does not fit the type.
TEST(TrillionTextTest, SeparatorsGoBetweenDigitsOnly) {
    const struct {
        int64_t n;
        const char* text;
    } cases[] = {
        {0, "0"},
        {123, "123"},
        {1234, "1,234"},
        {-123, "-123"},
        {-1234, "-1,234"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Trillion::getNumStringWithSymbol(c.n, ","), c.text) << c.n;
    EXPECT_EQ(Trillion::getNumStringWithSymbol(1234567, "'"), "1'234'567");
    EXPECT_EQ(Trillion::getTimeString(0), "0:00:00");
    EXPECT_EQ(Trillion::getTimeString(3661), "1:01:01");
    // Hours are not folded into days: 90059 s is 25 * 3600 + 59.
    EXPECT_EQ(Trillion::getTimeString(90059), "25:00:59");
}

} // namespace
