/*
 * Fills the idle counter's settings and its ten producer rows from an XML tree, and answers price
 * and rate questions from them. The constructor puts an empty row in each slot and readData
 * replaces the rows it finds in the table, so a valid id gets a row even before anything is read.
 * Values are read as 64-bit numbers and clamped where the field is an int.
 */
#include "Idle/TrillionRes.h"

#include "Engine/Base/Log.h"
#include "Idle/SaturatingMath.h"

#include <tinyxml2.h>

#include <climits>

namespace {

// Hours from the table, held in seconds; an absurd number of hours stops at the int range.
int hoursToSeconds(int64_t hours) {
    // The product saturates in 64 bits before it is narrowed, so a huge entry ends at INT_MAX
    // instead of wrapping to a negative time.
    const int64_t seconds = idle::mulSaturating(hours, 3600);
    return seconds > INT_MAX ? INT_MAX : seconds < INT_MIN ? INT_MIN : static_cast<int>(seconds);
}

int toInt(int64_t v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

} // namespace

int64_t TrillionItemInfo::getProduceRate(int level) const {
    int64_t rate = idle::mulSaturating(ProduceAmount, level);
    // The integer division counts full tens, so levels 2 to 9 add nothing yet. With an amount of 5
    // and a bonus of 20, level 25 gives 125 + 2 * 20 = 165.
    if (level >= 2) rate = idle::addSaturating(rate, idle::mulSaturating(ProduceAmountLv10Bonus, level / 10));
    return rate;
}

float TrillionItemInfo::getIncCostRatio(int k) const {
    // The boundary step itself still takes the first ratio.
    return k <= IncCostLevel[0] ? IncCostRatio[0] : IncCostRatio[1];
}

TrillionRes::TrillionRes() {
    for (auto& info : itemInfos)
        info = std::make_unique<TrillionItemInfo>();
}

void TrillionRes::init() {
    XmlRes::init(PATH);
}

const TrillionItemInfo* TrillionRes::getItemInfo(int id) const {
    // The row stays owned by the array: a pointer kept by a caller dangles once readData replaces
    // the rows.
    return id >= 0 && id < ITEM_COUNT ? itemInfos[static_cast<size_t>(id)].get() : nullptr;
}

// Starts from fresh rows, so a second read keeps no row of the first, and items absent from the
// table stay at zero.
void TrillionRes::readData(tinyxml2::XMLElement* root) {
    for (auto& info : itemInfos)
        info = std::make_unique<TrillionItemInfo>();
    if (!root) return;
    getXMLintArray(root->FirstChildElement("ItemUpgradeBonus"), ItemUpgradeBonus.data(), 3);
    // Table-wide values for these three settings, held locally so they can be copied into each
    // item's row below.
    std::array<int, 3> unlockLevel{};
    std::array<int, 2> incCostLevel{};
    std::array<float, 2> incCostRatio{};
    getXMLintArray(root->FirstChildElement("ItemUpgradeUnlockLevel"), unlockLevel.data(), 3);
    getXMLintArray(root->FirstChildElement("IncCostLevel"), incCostLevel.data(), 2);
    getXMLfloatArray(root->FirstChildElement("IncCostRatio"), incCostRatio.data(), 2);
    getXMLlonglongArray(root->FirstChildElement("TapScore"), TapScore.data(), 6);
    getXMLlonglongArray(root->FirstChildElement("TapCost"), TapCost.data(), 6);
    getXMLlonglongArray(root->FirstChildElement("TapUpgradeUnlockCount"), TapUpgradeUnlockCount.data(), 6);
    getXMLlonglongArray(root->FirstChildElement("TapProduceAmount"), TapProduceAmount.data(), 6);
    BaseProduceAmount = getXMLLongLongValue(root, "BaseProduceAmount");
    // Despite their names, the two hour fields hold seconds from here on: 8 in the table becomes
    // 28800.
    MaxSleepHour = hoursToSeconds(getXMLLongLongValue(root, "MaxSleepHour"));
    SleepFirstHour = hoursToSeconds(getXMLLongLongValue(root, "SleepFirstHour"));
    SleepRatio = toInt(getXMLLongLongValue(root, "SleepRatio"));
    FeverSecond = toInt(getXMLLongLongValue(root, "FeverSecond"));
    FeverRatio = getXMLfloatValue(root, "FeverRatio");

    tinyxml2::XMLElement* items = root->FirstChildElement("ItemArray");
    for (tinyxml2::XMLElement* item = items ? items->FirstChildElement() : nullptr; item;
         item = item->NextSiblingElement()) {
        // The table numbers items from 1 while slots start at 0, so Id 10 lands in slot 9. A bad
        // Id loses only its own row.
        const int64_t id = getXMLLongLongValue(item, "Id");
        if (id < 1 || id > ITEM_COUNT) {
            eng::logLine("TrillionRes error: ID out range!");
            continue;
        }
        auto info = std::make_unique<TrillionItemInfo>();
        // The table-wide values go in before the item's own elements are read into the same
        // arrays; the reverse order would overwrite the item's own settings.
        info->ItemUpgradeUnlockLevel = unlockLevel;
        info->IncCostLevel = incCostLevel;
        info->IncCostRatio = incCostRatio;
        info->ProduceAmount = getXMLLongLongValue(item, "ProduceAmount");
        info->ProduceAmountLv10Bonus = getXMLLongLongValue(item, "ProduceAmountLv10Bonus");
        info->BaseCost = getXMLLongLongValue(item, "BaseCost");
        getXMLintArray(item->FirstChildElement("ItemUpgradeCost"), info->ItemUpgradeCost.data(), 3);
        getXMLintArray(item->FirstChildElement("ItemUpgradeUnlockLevel"), info->ItemUpgradeUnlockLevel.data(), 3);
        getXMLintArray(item->FirstChildElement("IncCostLevel"), info->IncCostLevel.data(), 2);
        getXMLfloatArray(item->FirstChildElement("IncCostRatio"), info->IncCostRatio.data(), 2);
        if (tinyxml2::XMLElement* custom = item->FirstChildElement("CustomIncCost")) {
            // The element's presence alone sets the flag, whatever values it holds.
            info->hasCustomIncCost = true;
            getXMLlonglongArray(custom, info->CustomIncCost.data(), 20);
        }
        // The row goes in only when complete; if an Id appears twice, the later row replaces the
        // earlier.
        itemInfos[static_cast<size_t>(id - 1)] = std::move(info);
    }
}
