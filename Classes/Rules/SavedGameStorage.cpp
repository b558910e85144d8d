/*
 * Passes every save and load on to the shared DataManager, with true as the last argument each
 * time. Open batches form a stack, so begin and end calls may nest and the latest one closes
 * first.
 */
#include "Rules/SavedGameStorage.h"

void SavedGameStorage::saveInt(const std::string& key, int value) {
    DataManager::getInstance()->saveData(key.c_str(), value, true);
}

void SavedGameStorage::saveBool(const std::string& key, bool value) {
    DataManager::getInstance()->saveData(key.c_str(), value, true);
}

void SavedGameStorage::saveText(const std::string& key, const std::string& value) {
    DataManager::getInstance()->saveData(key.c_str(), value, true);
}

int SavedGameStorage::loadInt(const std::string& key, int defaultValue) {
    return DataManager::getInstance()->loadData(key.c_str(), defaultValue, true);
}

bool SavedGameStorage::loadBool(const std::string& key, bool defaultValue) {
    return DataManager::getInstance()->loadData(key.c_str(), defaultValue, true);
}

std::string SavedGameStorage::loadText(const std::string& key, const std::string& defaultValue) {
    return DataManager::getInstance()->loadData(key.c_str(), defaultValue, true);
}

void SavedGameStorage::beginBatch() {
    batches_.push_back(std::make_unique<DataManager::Batch>());
}

void SavedGameStorage::endBatch() {
    // Popping destroys the newest Batch object. An end without a begin is ignored, since pop_back
    // on an empty vector is undefined behaviour.
    if (!batches_.empty()) batches_.pop_back();
}
