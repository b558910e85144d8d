// A real settings store in a fresh temporary folder, installed as the process-wide store, with the
// game's settings read from config.json. Tests of anything that saves through DataManager use it.
#pragma once

#include "Engine/Base/Log.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameEngine/Settings.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

class SavedStateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Settings::loadDefaults(std::string(QORVANE_SOURCE_DIR) + "/Resources/config.json"));
        dir = temp.path();
        path = (dir / "settings.sqlite").string();
        reopen();
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink({});
        eng::SettingsStore::setInstance(nullptr);
    }

    /// Closes the store and opens the same file again, as a restart of the game does.
    void reopen() {
        eng::SettingsStore::setInstance(nullptr);
        eng::SettingsStore::setInstance(eng::SettingsStore::open(path));
    }
    eng::SettingsStore& store() { return eng::SettingsStore::instance(); }

    test::TempFolder temp{"qorvane-saved"};
    std::filesystem::path dir;
    std::string path;
    std::vector<std::string> log;
};
