// The player's state of one producer item of the idle counter: its level and which of its three
// upgrades are bought, saved per item.
#pragma once

class TrillionItem {
public:
    static constexpr int UPGRADE_COUNT = 3;

    /// Sets the id (0 to 9) with level 0 and no upgrades.
    void init(int id);
    /// Reads the saved level and upgrades; a damaged level reads as 0.
    void load();
    /// Raises the level by one and saves it.
    void buy();
    /// Marks upgrade `j` (0 to 2) as bought and saves it; another `j` is refused.
    void upgrade(int j);

    int getId() const { return id; }
    int getLevel() const { return level; }
    bool hasUpgrade(int j) const { return j >= 0 && j < UPGRADE_COUNT && upgrades[j]; }

private:
    int id = 0;
    int level = 0;
    bool upgrades[UPGRADE_COUNT] = {};
};
