// The game in progress keeps its values through DataManager, encrypted, one batch per action.
#pragma once

#include "GameEngine/DataManager.h"
#include "Rules/GameStorage.h"

#include <memory>
#include <vector>

class SavedGameStorage final : public GameStorage {
public:
    void saveInt(const std::string& key, int value) override;
    void saveBool(const std::string& key, bool value) override;
    void saveText(const std::string& key, const std::string& value) override;
    int loadInt(const std::string& key, int defaultValue) override;
    bool loadBool(const std::string& key, bool defaultValue) override;
    std::string loadText(const std::string& key, const std::string& defaultValue) override;
    // Calls may nest: each one adds a batch, and endBatch() drops the latest.
    void beginBatch() override;
    void endBatch() override;

private:
    // Open batches, oldest first. They are owned here, so any still open when the storage is
    // destroyed go with it.
    std::vector<std::unique_ptr<DataManager::Batch>> batches_;
};
