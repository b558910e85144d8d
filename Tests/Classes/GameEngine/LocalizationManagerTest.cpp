#include "GameEngine/LocalizationManager.h"

#include "Engine/App/Application.h"
#include "Engine/Base/Log.h"
#include "Engine/Files/FileUtils.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class TestApp final : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

class Texts : public ::testing::Test {
protected:
    void SetUp() override {
        dir = temp.path();
        write("localized_en.json", R"({"A":"en-a","ARR":["x","y","z"],"NEST":[["p","q","r"],["s"]],"NUM":3})");
        write("localized_ja.json", R"({"A":"ja-a"})");
        write("localized_sh.json", R"({"A": broken)");
        saved = eng::FileUtils::instance().assetsRoot();
        eng::FileUtils::instance().setAssetsRoot(dir.string());
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
        LocalizationManager::destroyInstance();
    }
    void TearDown() override {
        LocalizationManager::destroyInstance();
        eng::FileUtils::instance().setAssetsRoot(saved);
        eng::setLogSink(nullptr);
    }
    void write(const char* name, const char* text) { std::ofstream(dir / name) << text; }
    LocalizationManager& load(int language) {
        app.setLanguageCode(language);
        LocalizationManager::destroyInstance();
        return *LocalizationManager::getInstance();
    }

    TestApp app;
    test::TempFolder temp{"qorvane-texts"};
    std::filesystem::path dir;
    std::string saved;
    std::vector<std::string> log;
};

TEST_F(Texts, TheLanguageChoosesTheTableAndAMissingOneFallsBackToJapanese) {
    EXPECT_EQ(load(eng::Language::French).getString("A", ""), "en-a");
    EXPECT_EQ(load(eng::Language::Japanese).getString("A", ""), "ja-a");
    EXPECT_EQ(load(eng::Language::ChineseTraditional).getString("A", ""), "ja-a");
    EXPECT_EQ(log.front(), "LocalizationManager: file[localized_zh.json] not exist, use [localized_ja.json] instead.");
    LocalizationManager& broken = load(eng::Language::ChineseSimplified);
    EXPECT_EQ(log.back(), "LocalizationManager: document parsing error.");
    EXPECT_EQ(broken.getString("A", ""), "A");
    EXPECT_EQ(log.back(), "LocalizationManager: getString error, the document is not an object.");
}

TEST_F(Texts, LookupsFallBackToTheDefaultOrTheKey) {
    LocalizationManager& t = load(eng::Language::English);
    EXPECT_EQ(t.getString("MISSING", ""), "MISSING");
    EXPECT_EQ(log.back(), "LocalizationManager: getString error, the document has no member [MISSING].");
    EXPECT_EQ(t.getString("MISSING", "dflt"), "dflt");
    EXPECT_EQ(t.getString("NUM", ""), "NUM"); // a member of the wrong type counts as absent
    EXPECT_EQ(t.getString("ARR", {1}, ""), "y");
    EXPECT_EQ(t.getString("ARR", {3}, ""), "ARR");
    EXPECT_EQ(log.back(), "LocalizationManager: getStringFromArray error, the value size [3] has no index [3].");
    EXPECT_EQ(t.getString("ARR", {}, "none"), "none");
    EXPECT_EQ(t.getString("NEST", {0, 2}, ""), "r");
    EXPECT_EQ(t.getString("NEST", {1, 1}, ""), "NEST");
    EXPECT_EQ(t.getString("A", {5, 5}, ""), "en-a");
    EXPECT_EQ(t.getStringArraySize("ARR"), 3);
    EXPECT_EQ(t.getStringArraySize("A"), 0);
    EXPECT_EQ(log.back(), "LocalizationManager: getStringSize error, the object is not an array.");
}

} // namespace
