/*
 * Holds one producer item's level and upgrade flags, saved under keys built from its id. init()
 * must come before load(), which reads by that id. buy() and upgrade() write their change at once
 * and leave price and unlock checks to the caller.
 */
#include "Idle/TrillionItem.h"

#include "GameEngine/DataManager.h"
#include "Idle/SavedFlags.h"

#include <climits>
#include <cstdio>
#include <string>

namespace {

std::string levelKey(int id) {
    char key[64];
    std::snprintf(key, sizeof key, "TRILLION_KEY_ITEM_LEVEL[%d]", id);
    return key;
}

std::string upgradeKey(int id, int j) {
    char key[64];
    std::snprintf(key, sizeof key, "TRILLION_KEY_ITEM_UPGRADE[%d][%d]", id, j);
    return key;
}

} // namespace

void TrillionItem::init(int itemId) {
    id = itemId;
    level = 0;
    for (bool& u : upgrades)
        u = false;
}

void TrillionItem::load() {
    DataManager& dm = *DataManager::getInstance();
    level = dm.loadData(levelKey(id).c_str(), 0, true);
    // A negative saved level counts as none owned.
    if (level < 0) level = 0;
    for (int j = 0; j < UPGRADE_COUNT; ++j)
        upgrades[j] = idle::loadBought(upgradeKey(id, j).c_str());
}

void TrillionItem::buy() {
    // Stays at the largest int, since going past it would be undefined.
    if (level < INT_MAX) ++level;
    DataManager::getInstance()->saveData(levelKey(id).c_str(), level, true);
}

void TrillionItem::upgrade(int j) {
    if (j < 0 || j >= UPGRADE_COUNT) return;
    upgrades[j] = true;
    DataManager::getInstance()->saveData(upgradeKey(id, j).c_str(), true, true);
}
