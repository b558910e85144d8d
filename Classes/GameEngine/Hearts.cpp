/*
 * Keeps the heart count in step with the refill clock held by the heart manager. Loading credits
 * the periods that passed since the saved refill time, and tick then adds one heart per call as
 * further periods complete. The clock matters only below the maximum: spending from a full count
 * restarts it, and filling up makes its old value irrelevant. The maximum and period must be set
 * before loading, because both decide what is credited.
 */
#include "GameEngine/Hearts.h"

#include "GameEngine/DataManager.h"
#include "GameEngine/Settings.h"

#include <climits>

namespace {

constexpr const char* KEY_HEART_COUNT = "HEART_COUNT";

// Sums in 64 bits and clamps, so INT_MAX plus 1 stays INT_MAX instead of overflowing.
int addClamped(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

} // namespace

Heart::Heart() : heartManager(std::make_unique<HeartManager>()) {
    setServerInform(Settings::get("SERVER_TIME_BASE_URL"), SERVER_TIME_FILE, Settings::get("SERVER_TIME_AUTH"));
}

Heart::~Heart() = default;

void Heart::init(int maximum, int secondsPerHeart) {
    maxHeart = maximum;
    secondPerHeart = secondsPerHeart;
    loadData();
    saveData();
}

void Heart::setServerInform(const std::string& base, const std::string& path, const std::string& credential) {
    heartManager->setServerInform(base, path, credential);
}

void Heart::setCanGetServerTime(bool allowed) {
    heartManager->setCanGetServerTime(allowed);
}

void Heart::updateServerTime() {
    heartManager->updateServerTime();
}

int Heart::getTimerCountToNextHeart() {
    return heartManager->getNextHeartTime(secondPerHeart);
}

void Heart::tick() {
    if (heartManager->getStatus() == HeartManager::STATUS_REQUESTING) return;
    if (heartCount < maxHeart && heartManager->getNewHeartsCount(secondPerHeart) > 0) addHeart(1, true);
}

// Tests the clock condition against the old count, so the clock must move before the count
// changes. The batch commits both entries together.
void Heart::addHeart(int amount, bool advanceClock) {
    const DataManager::Batch batch;
    if (advanceClock && addClamped(heartCount, amount) < maxHeart)
        heartManager->addLastSaveTime(amount, secondPerHeart);
    heartCount = addClamped(heartCount, amount);
    saveData();
}

bool Heart::removeHeart(int amount) {
    if (amount < 1 || heartCount < amount) return false;
    const DataManager::Batch batch; // the count and the refill clock belong together
    // Only the step from full to not full restarts the clock. With a maximum of 5, going from 5 to
    // 4 starts a period, while going from 3 to 2 keeps the progress already made.
    if (heartCount >= maxHeart && heartCount - amount < maxHeart) heartManager->saveToCurrentTime();
    heartCount -= amount;
    saveData();
    return true;
}

void Heart::loadData() {
    heartCount = DataManager::getInstance()->loadData(KEY_HEART_COUNT, maxHeart, true);
    if (heartCount < 0) // a damaged entry
        heartCount = 0;
    const int earned = heartManager->getNewHeartsCount(secondPerHeart);
    const int status = heartManager->getStatus();
    if (status == HeartManager::STATUS_NO_REFILL_TIME) {
        heartCount = maxHeart;
        heartManager->saveToCurrentTime();
    } else if (status == HeartManager::STATUS_READY && earned > 0 && heartCount < maxHeart) {
        // With a maximum of 5 and 2 hearts, 2 earned give 4 and the clock moves two periods,
        // keeping the remainder; 3 earned fill the count and the clock restarts now.
        if (addClamped(heartCount, earned) < maxHeart) {
            addHeart(earned, true);
        } else {
            heartCount = maxHeart;
            heartManager->saveToCurrentTime();
        }
    }
}

void Heart::saveData() {
    DataManager::getInstance()->saveData(KEY_HEART_COUNT, heartCount, true);
}
