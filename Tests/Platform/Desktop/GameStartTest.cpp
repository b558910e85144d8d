// The game process's start-up: files, settings, the store, the HTTP trust file and the language.
#include "Desktop/GameStart.h"
#include "Engine/Base/Log.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameEngine/Settings.h"
#include "Platform/Desktop/GameProcess.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

using namespace desktop;
namespace fs = std::filesystem;

namespace {

// The sink set in SetUp captures this fixture, and the environment variables belong to the whole
// process. TearDown therefore undoes both: a sink left in place would write into a destroyed log,
// and a variable left set would reach the next test.
class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(assets.path() / "a");
        fs::create_directories(data.path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test starts the game on it.
        std::ofstream(assets.path() / "a/config.json")
            << R"({"SAVE_KEY":"Start#Key123","VESTRA_HOST":"login.qorvane.invalid","CA_FILE":""})";
        config = {(assets.path() / "a").string(), data.path().string(), eng::Language::Japanese};
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink({});
        unsetenv("QORVANE_VESTRA_HOST");
        unsetenv("QORVANE_CA_FILE");
    }
    // Matches a part of a line, so a test need not repeat the whole message or its paths.
    bool logged(const std::string& part) const {
        for (const auto& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    test::TempFolder assets, data;
    GameStartConfig config;
    std::vector<std::string> log;
};

class LanguageProbe final : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// Kept until the process ends, as the game's start hook keeps its own.
eng::Application* makeProbe() {
    static std::unique_ptr<LanguageProbe> app;
    // The new probe is built before the old one is destroyed, and a pointer from an earlier call
    // is dead after this line.
    app = std::make_unique<LanguageProbe>();
    return app.get();
}

TEST_F(GameStartTest, SetsUpFilesSettingsAndTheStoreThenMakesTheApplicationInItsLanguage) {
    // Must be set before startGame. The environment wins over config.json, so
    // login.qorvane.invalid gives way to this host while SAVE_KEY still comes from the file.
    setenv("QORVANE_VESTRA_HOST", "from.environment.invalid", 1);
    std::string error;
    const auto app = startGame(config, makeProbe, &error);
    ASSERT_TRUE(app) << error;
    EXPECT_EQ(app->languageCode(), eng::Language::Japanese);

    EXPECT_EQ(eng::FileUtils::instance().assetsRoot(), config.assetsDir);
    EXPECT_EQ(fs::path(eng::FileUtils::instance().writablePathFor("houseads.png")), data.path() / "houseads.png");
    EXPECT_EQ(Settings::get("SAVE_KEY"), "Start#Key123");
    EXPECT_EQ(Settings::get("VESTRA_HOST"), "from.environment.invalid");

    // The process's store is the data folder's file, and what is written there lasts.
    EXPECT_EQ(fs::path(eng::SettingsStore::instance().path()), data.path() / SETTINGS_FILE);
    eng::SettingsStore::instance().setString("probe", "kept");
    // A second store opened on the same path can only know the value if setString has already
    // reached the disk.
    EXPECT_EQ(eng::SettingsStore::open((data.path() / SETTINGS_FILE).string())->getString("probe"), "kept");

    // Without a trust file the client trusts the system's authorities alone.
    EXPECT_EQ(eng::HttpClient::instance().options().caFile, "");
}

TEST_F(GameStartTest, TheTrustFileIsTakenOnlyWhenItCanBeRead) {
    const fs::path bundle = data.path() / "authorities.pem";
    // One header line is enough: the test asks for a file that can be read, not for a valid
    // certificate.
    std::ofstream(bundle) << "-----BEGIN CERTIFICATE-----\n";
    setenv("QORVANE_CA_FILE", bundle.c_str(), 1);
    std::string error;
    ASSERT_TRUE(startGameServices(config, &error)) << error;
    EXPECT_EQ(eng::HttpClient::instance().options().caFile, bundle.string());

    // The client is shared by the process and still holds the first bundle. Clearing it makes the
    // empty caFile below a result of the second start alone.
    eng::HttpClient::instance().setOptions({});
    setenv("QORVANE_CA_FILE", (data.path() / "absent.pem").c_str(), 1);
    ASSERT_TRUE(startGameServices(config, &error)) << error;
    EXPECT_EQ(eng::HttpClient::instance().options().caFile, "");
    EXPECT_TRUE(logged("absent.pem cannot be read"));
}

TEST_F(GameStartTest, WithoutItsSettingsTheGameDoesNotStart) {
    // Without config.json the save key would be wrong and every saved value unreadable.
    fs::remove(assets.path() / "a/config.json");
    std::string error;
    EXPECT_FALSE(startGame(config, makeProbe, &error));
    EXPECT_NE(error.find("config.json"), std::string::npos) << error;

    // With the settings back, the start gets as far as the factory, whose null result is the
    // failure checked next.
    std::ofstream(assets.path() / "a/config.json") << R"({"SAVE_KEY":"Start#Key123"})";
    EXPECT_FALSE(startGame(
        config, [] { return nullptr; }, &error));
    EXPECT_EQ(error, "the game's application could not be made");
}

} // namespace
