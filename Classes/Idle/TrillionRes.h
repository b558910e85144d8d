// The idle counter's table, read once from "Trillion/trillion.xml": global amounts, tap levels,
// fever and sleep rules, and one row per producer item.
#pragma once

#include "GameEngine/XmlRes.h"

#include <array>
#include <cstdint>
#include <memory>

/// One producer item's row of the table.
class TrillionItemInfo {
public:
    /// Score per second at `level`: ProduceAmount per level, plus ProduceAmountLv10Bonus for every
    /// full ten levels from level 2 on. Stops at the 64-bit limits.
    int64_t getProduceRate(int level) const;
    /// The price ratio for step `k`: IncCostRatio[0] up to IncCostLevel[0], IncCostRatio[1] above.
    float getIncCostRatio(int k) const;

    int64_t ProduceAmount = 0;
    int64_t ProduceAmountLv10Bonus = 0;
    int64_t BaseCost = 0;
    bool hasCustomIncCost = false;
    std::array<int64_t, 20> CustomIncCost{};
    std::array<int, 2> IncCostLevel{};
    std::array<float, 2> IncCostRatio{};
    std::array<int, 3> ItemUpgradeUnlockLevel{};
    std::array<int, 3> ItemUpgradeCost{};
};

class TrillionRes : public XmlRes {
public:
    static constexpr int ITEM_COUNT = 10;
    static constexpr const char* PATH = "Trillion/trillion.xml";

    TrillionRes();
    /// Reads the packaged table.
    void init();
    /// Fills the table from `root`; a null root leaves every value 0 with ten empty rows.
    void readData(tinyxml2::XMLElement* root) override;
    /// The row of item `id` (0 to 9); null outside that range.
    const TrillionItemInfo* getItemInfo(int id) const;

    std::array<std::unique_ptr<TrillionItemInfo>, ITEM_COUNT> itemInfos;
    int64_t BaseProduceAmount = 0;
    std::array<int, 3> ItemUpgradeBonus{};
    std::array<int64_t, 6> TapScore{};
    std::array<int64_t, 6> TapCost{};
    std::array<int64_t, 6> TapUpgradeUnlockCount{};
    std::array<int64_t, 6> TapProduceAmount{};
    int MaxSleepHour = 0;   // seconds
    int SleepFirstHour = 0; // seconds
    int SleepRatio = 0;
    int FeverSecond = 0;
    float FeverRatio = 0;
};
