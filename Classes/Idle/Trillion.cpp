/*
 * Turns frame time, time away and taps into a saturating 64-bit score, spends it on item levels,
 * item upgrades and tap levels, and keeps it all in DataManager. Production runs through
 * processAddScore(), which takes the current rate and passes whole points to addScore(), where
 * taps and purchases also change the score. load() does not read the clock, the fever time or the
 * total time, so loadLocalTime() has to run before the first save(), which would otherwise
 * overwrite all three. Each purchase checks its own conditions first, then writes the payment and
 * the goods in one batch.
 */
#include "Idle/Trillion.h"

#include "Engine/Base/Clock.h"
#include "GameEngine/DataManager.h"
#include "GameEngine/StoredTime.h"
#include "Idle/SaturatingMath.h"
#include "Idle/SavedClock.h"
#include "Idle/SavedFlags.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// These names tie the code to existing saves: under a changed name the counters read as 0 and the
// clock as never saved.
constexpr const char* KEY_SCORE = "TRILLION_KEY_SCORE";
constexpr const char* KEY_MAX_SCORE = "TRILLION_KEY_MAX_SCORE";
constexpr const char* KEY_TAP_COUNT = "TRILLION_KEY_TAP_COUNT";
constexpr const char* KEY_TAP_SCORE = "TRILLION_KEY_TAP_SCORE";
constexpr const char* KEY_TOTAL_TIME = "TRILLION_KEY_TOTAL_TIME";
constexpr const char* KEY_LOCAL_TIME = "TRILLION_KEY_LOCAL_TIME";
constexpr const char* KEY_FEVER_TIME = "TRILLION_KEY_FEVER_TIME";
constexpr float SAVE_INTERVAL = 5.0f;

// `level` counts from 1, while the tapUpgrade array counts from 0: index 1 is saved under level 2.
// Index 0 has no saved flag.
std::string tapUpgradeKey(int level) {
    char key[48];
    std::snprintf(key, sizeof key, "TRILLION_KEY_TAP_UPGRADE[%d]", level);
    return key;
}

void saveNumber(const char* key, int64_t value) {
    DataManager::getInstance()->saveData(key, std::to_string(value), true);
}

// Text that does not start with a number gives 0, and a number beyond 64 bits stops at the limit.
int64_t loadNumber(const char* key) {
    return std::strtoll(DataManager::getInstance()->loadData(key, std::string("0"), true).c_str(), nullptr, 10);
}

} // namespace

Trillion::Trillion() = default;
Trillion::~Trillion() = default;

int32_t Trillion::now() {
    return StoredTime::wrap(eng::Clock::current().epochSeconds());
}

// Also null before init() has created the items, so callers need one check for both cases.
const TrillionItem* Trillion::item(int i) const {
    return i >= 0 && i < ITEM_COUNT ? items[static_cast<size_t>(i)].get() : nullptr;
}

const TrillionItemInfo* Trillion::info(int i) const {
    return res ? res->getItemInfo(i) : nullptr;
}

void Trillion::init() {
    res = std::make_unique<TrillionRes>();
    res->init();
    for (int i = 0; i < ITEM_COUNT; ++i) {
        items[static_cast<size_t>(i)] = std::make_unique<TrillionItem>();
        items[static_cast<size_t>(i)]->init(i);
        items[static_cast<size_t>(i)]->load();
    }
    // load() starts at index 1 and leaves this flag alone.
    tapUpgrade[0] = true;
    load();
}

void Trillion::load() {
    score = loadNumber(KEY_SCORE);
    maxScore = loadNumber(KEY_MAX_SCORE);
    for (int k = 1; k < TAP_LEVEL_COUNT; ++k)
        tapUpgrade[static_cast<size_t>(k)] = idle::loadBought(tapUpgradeKey(k + 1).c_str());
    tapCount = loadNumber(KEY_TAP_COUNT);
    tapScore = loadNumber(KEY_TAP_SCORE);
}

void Trillion::save() {
    const DataManager::Batch batch; // the score and the clock are saved together or not at all
    saveNumber(KEY_TAP_COUNT, tapCount);
    saveNumber(KEY_TAP_SCORE, tapScore);
    // Adds nothing; it is called for its saving of score and maxScore.
    addScore(0, true);
    saveLocalTime();
}

void Trillion::saveLocalTime() {
    const DataManager::Batch batch;
    DataManager& dm = *DataManager::getInstance();
    // The saved clock is the latest one the counter has seen and never moves back: a clock set
    // back and then forward again would otherwise pay the same hours twice.
    int32_t latest = now();
    const int32_t saved = idle::loadClock(KEY_LOCAL_TIME);
    // A saved 0 means never saved and must not be taken for a later time.
    if (saved != 0 && StoredTime::elapsed(latest, saved) < 0) latest = saved;
    dm.saveData(KEY_LOCAL_TIME, static_cast<int>(latest), true);
    dm.saveData(KEY_FEVER_TIME, feverTime, true);
    saveNumber(KEY_TOTAL_TIME, totalTime);
}

// Replaces the fever time and total time in memory with the saved ones, so saveLocalTime() must
// come before it when the game goes to the background, or what changed since the last save is
// lost.
int Trillion::loadLocalTime() {
    DataManager& dm = *DataManager::getInstance();
    localTime = idle::loadClock(KEY_LOCAL_TIME);
    feverTime = dm.loadData(KEY_FEVER_TIME, 0.0f, true);
    totalTime = loadNumber(KEY_TOTAL_TIME);
    if (localTime == 0) return 0;
    const int32_t away = StoredTime::elapsed(now(), localTime);
    const int64_t cap = res ? res->MaxSleepHour : 0;
    // Both limits are compared with seconds as they stand. With a cap of 36000, a full part of
    // 7200 and a ratio of 2, 50000 s away becomes 36000, then 7200 + 28800 / 2 = 21600. A negative
    // time away ends as 0.
    int64_t e = std::max<int64_t>(std::min<int64_t>(away, cap), 0);
    const int64_t full = res ? res->SleepFirstHour : 0;
    const int64_t ratio = res && res->SleepRatio >= 1 ? res->SleepRatio : 1;
    if (full <= 0)
        e /= ratio;
    else if (e > full)
        e = full + (e - full) / ratio;
    return static_cast<int>(e);
}

void Trillion::processAddScore(float dt) {
    const double rate = static_cast<double>(getTotalProduceRate());
    double produced = static_cast<double>(dt) * rate;
    if (res && res->FeverRatio > 1.0f && res->FeverSecond > 0 && feverTime > 0) {
        // Only the part of `dt` that the fever still covers earns the bonus: at rate 10, ratio 3,
        // dt 5 and 2 s of fever left, 50 + 2 * 10 * 2 = 90. feverTime then drops to -3, which
        // counts as over because it is tested with > 0.
        const double feverPart = std::min(dt, feverTime);
        produced += feverPart * rate * (static_cast<double>(res->FeverRatio) - 1.0);
        feverTime -= dt;
    }
    const double whole = std::floor(produced);
    // Fractions collect until they make a whole point: 2.75 produced with 0.5 carried adds 2 + 1
    // and keeps 0.25. Without this, a low rate at short frames would never score.
    produceCarry += produced - whole;
    const double carried = std::floor(produceCarry);
    addScore(idle::truncateSaturating(whole + carried), false);
    produceCarry -= carried;
}

void Trillion::process(float dt) {
    processAddScore(dt);
    secondCarry += dt;
    const float whole = std::floor(secondCarry);
    totalTime = idle::addSaturating(totalTime, static_cast<int64_t>(whole));
    secondCarry -= whole;
    saveCountdown -= dt;
    // The countdown starts at 0, so the first frame with a positive `dt` saves and stamps the
    // clock; catching up has to be done by then.
    if (saveCountdown < 0) {
        save();
        saveCountdown = SAVE_INTERVAL;
    }
}

void Trillion::addScore(int64_t n, bool saveNow) {
    score = idle::addSaturating(score, n);
    // Spending does not lower maxScore and later gains still add to it, so it is a running sum of
    // gains: earning 100, paying 60 and earning 50 leaves score 90 and maxScore 150.
    if (n > 0) maxScore = idle::addSaturating(maxScore, n);
    if (saveNow) {
        const DataManager::Batch batch;
        saveNumber(KEY_SCORE, score);
        saveNumber(KEY_MAX_SCORE, maxScore);
    }
}

int64_t Trillion::getTotalProduceRate() const {
    if (!res) return 0;
    int64_t rate = idle::addSaturating(res->BaseProduceAmount, res->TapProduceAmount[getTapLevel() - 1]);
    for (int i = 0; i < ITEM_COUNT; ++i)
        rate = idle::addSaturating(rate, getItemProduceRate(i));
    return rate;
}

// Bonuses do not stack. The search runs down from the highest upgrade and stops at the first one
// bought: a rate of 100 with bonuses 2 and 5 both bought gives 500, not 1000.
int64_t Trillion::getItemProduceRate(int i) const {
    const TrillionItem* it = item(i);
    const TrillionItemInfo* row = info(i);
    if (!it || !row) return 0;
    int64_t rate = row->getProduceRate(it->getLevel());
    for (int j = TrillionItem::UPGRADE_COUNT - 1; j >= 0; --j)
        if (it->hasUpgrade(j)) return idle::mulSaturating(rate, res->ItemUpgradeBonus[static_cast<size_t>(j)]);
    return rate;
}

int Trillion::getItemLevel(int i) const {
    const TrillionItem* it = item(i);
    return it ? it->getLevel() : 0;
}

// Rebuilds the price from BaseCost, one step per level owned; level 0 costs BaseCost itself.
int64_t Trillion::getBuyItemCost(int i) const {
    const TrillionItem* it = item(i);
    const TrillionItemInfo* row = info(i);
    if (!it || !row) return 0;
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    int64_t cost = row->BaseCost;
    int64_t prev = 0;
    double step = 0.0;
    const int level = it->getLevel();
    for (int k = 0; k < level && cost != MAX; ++k) {
        const int64_t before = cost;
        const int64_t prevBefore = prev;
        const double stepBefore = step;
        if (!row->hasCustomIncCost) {
            // Each step is truncated before the next: 100 at ratio 1.5 goes 150, 225, 337.
            cost = idle::truncateSaturating(static_cast<float>(cost) * row->getIncCostRatio(k + 2));
        } else if (k < 20) {
            const int64_t c = row->CustomIncCost[static_cast<size_t>(k)];
            cost = idle::addSaturating(cost, c);
            step = static_cast<double>(c) - static_cast<double>(prev);
            prev = c;
        } else {
            // Past the 20 listed increments, the gap between the last two grows by the ratio:
            // after 80 and 100 the gap is 20, so ratio 1.5 makes it 30 and the next increment 130.
            step = step * row->getIncCostRatio(k + 2);
            prev = idle::truncateSaturating(static_cast<double>(prev) + step);
            cost = idle::addSaturating(cost, prev);
        }
        // Past the last ratio change (and the listed increments) a step that changed nothing will
        // change nothing again, so a damaged, huge level cannot stall the loop.
        const bool settled = k + 2 > row->IncCostLevel[0] && (!row->hasCustomIncCost || k >= 20);
        if (settled && cost == before && prev == prevBefore && step == stepBefore) break;
    }
    return cost;
}

bool Trillion::canBuyItem(int i) const {
    // The index checks matter because getBuyItemCost() gives 0 for a bad index, which a score of 0
    // would cover.
    return item(i) && info(i) && score >= getBuyItemCost(i);
}

void Trillion::buyItem(int i) {
    if (!canBuyItem(i)) return;
    const DataManager::Batch batch; // the item and its price are saved together or not at all
    // Pay before buy(): the price depends on the level, which buy() raises.
    addScore(-getBuyItemCost(i), true);
    items[static_cast<size_t>(i)]->buy();
}

bool Trillion::canUpgradeItem(int i, int j) const {
    const TrillionItem* it = item(i);
    const TrillionItemInfo* row = info(i);
    if (!it || !row || j < 0 || j >= TrillionItem::UPGRADE_COUNT) return false;
    const auto index = static_cast<size_t>(j);
    // Lower upgrades are not required first.
    return it->getLevel() >= row->ItemUpgradeUnlockLevel[index] && !it->hasUpgrade(j) &&
           score >= row->ItemUpgradeCost[index];
}

void Trillion::upgradeItem(int i, int j) {
    if (!canUpgradeItem(i, j)) return;
    const DataManager::Batch batch;
    addScore(-static_cast<int64_t>(info(i)->ItemUpgradeCost[static_cast<size_t>(j)]), true);
    items[static_cast<size_t>(i)]->upgrade(j);
}

void Trillion::tap() {
    const int64_t perTap = res ? res->TapScore[static_cast<size_t>(getTapLevel() - 1)] : 0;
    addScore(perTap, false);
    tapScore = idle::addSaturating(tapScore, perTap);
    tapCount = idle::addSaturating(tapCount, 1);
    // Taps in between stay in memory until the next save.
    if (tapCount % 10 == 0) save();
}

int Trillion::getTapLevel() const {
    // Gaps are allowed: with level 4 bought and level 3 not, the result is 4.
    for (int k = TAP_LEVEL_COUNT - 1; k > 0; --k)
        if (tapUpgrade[static_cast<size_t>(k)]) return k + 1;
    return 1;
}

bool Trillion::canUpgradeTap(int level) const {
    if (!res || level < 2 || level > TAP_LEVEL_COUNT) return false;
    const auto index = static_cast<size_t>(level - 1);
    // Taps only unlock a level and are not spent; the score pays.
    return !tapUpgrade[index] && tapCount >= res->TapUpgradeUnlockCount[index] && score >= res->TapCost[index];
}

void Trillion::upgradeTap(int level) {
    if (!canUpgradeTap(level)) return;
    const DataManager::Batch batch;
    const auto index = static_cast<size_t>(level - 1);
    addScore(-res->TapCost[index], true);
    tapUpgrade[index] = true;
    DataManager::getInstance()->saveData(tapUpgradeKey(level).c_str(), true, true);
}

void Trillion::enableFever() {
    // Sets the time instead of adding to it, so a second call during a fever restarts it.
    feverTime = res ? static_cast<float>(res->FeverSecond) : 0.0f;
    save();
}

std::string Trillion::getScoreDisplay() const {
    return getNumStringWithSymbol(score, ",");
}

std::string Trillion::getProduceRateDisplay(int64_t n) const {
    return getNumStringWithSymbol(n, ",");
}

std::string Trillion::getTotalProduceRateDisplay() const {
    const float ratio = res && feverTime > 0 ? res->FeverRatio : 1.0f;
    return getProduceRateDisplay(idle::truncateSaturating(static_cast<float>(getTotalProduceRate()) * ratio));
}

std::string Trillion::getTapScoreDisplay(int level) const {
    if (!res || level < 1 || level > TAP_LEVEL_COUNT) return "";
    return getProduceRateDisplay(res->TapScore[static_cast<size_t>(level - 1)]);
}

// Works on the text, so even the smallest 64-bit value needs no negation. -1234567 has 7 digits
// and gets separators with 6 and 3 digits left: "-1,234,567".
std::string Trillion::getNumStringWithSymbol(int64_t n, const std::string& separator) {
    const std::string text = std::to_string(n);
    const size_t sign = n < 0 ? 1 : 0;
    const size_t digits = text.size() - sign;
    std::string out = text.substr(0, sign);
    for (size_t i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0) out += separator;
        out += text[sign + i];
    }
    return out;
}

// Hours are not split into days: 3725 gives "1:02:05" and 90000 gives "25:00:00".
std::string Trillion::getTimeString(int64_t seconds) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return buffer;
}
