/*
 * Checks how Settings::get() resolves a name: an environment variable with the QORVANE_ prefix
 * wins over the loaded defaults, and an unknown name gives an empty string. The tests load
 * defaults from JSON text or a file and read them back as strings. The fixture reloads the
 * packaged config after each test.
 */
#include "GameEngine/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Puts the packaged defaults back, since the settings are process-wide.
class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { Settings::loadDefaults(std::string(QORVANE_SOURCE_DIR) + "/Resources/config.json"); }
};

TEST_F(SettingsTest, EnvironmentOverridesTheDefaults) {
    ASSERT_TRUE(Settings::loadDefaultsFromText(R"({"NAME_A":"from file","NUMBER":42,"FLAG":true})"));
    EXPECT_EQ(Settings::get("NAME_A"), "from file");
    // Values come back as text whatever their JSON type: the number 42 reads as "42" and true as
    // "true".
    EXPECT_EQ(Settings::get("NUMBER"), "42");
    EXPECT_EQ(Settings::get("FLAG"), "true");
    EXPECT_EQ(Settings::get("ABSENT"), "");
    setenv("QORVANE_NAME_A", "from environment", 1);
    setenv("QORVANE_ABSENT", "", 1);
    EXPECT_EQ(Settings::get("NAME_A"), "from environment");
    EXPECT_EQ(Settings::get("ABSENT"), ""); // set but empty still overrides
    // The environment is consulted on each get(), so removing the variable brings the file's value
    // back at once. TearDown() does not clear variables, so one left set would reach later tests.
    unsetenv("QORVANE_NAME_A");
    unsetenv("QORVANE_ABSENT");
    EXPECT_EQ(Settings::get("NAME_A"), "from file");
}

TEST_F(SettingsTest, BadFilesKeepTheEarlierDefaults) {
    ASSERT_TRUE(Settings::loadDefaultsFromText(R"({"KEPT":"yes"})"));
    // Well-formed JSON, but an array rather than an object, is refused just like broken text.
    EXPECT_FALSE(Settings::loadDefaultsFromText("[1,2]"));
    EXPECT_FALSE(Settings::loadDefaultsFromText("{broken"));
    EXPECT_FALSE(Settings::loadDefaults("/nonexistent/config.json"));
    EXPECT_EQ(Settings::get("KEPT"), "yes");
}

TEST_F(SettingsTest, PackagedConfigHoldsTheLibrarySettings) {
    ASSERT_TRUE(Settings::loadDefaults(std::string(QORVANE_SOURCE_DIR) + "/Resources/config.json"));
    EXPECT_EQ(Settings::get("SAVE_KEY").size(), 12u);
    const std::string base = Settings::get("SERVER_TIME_BASE_URL");
    ASSERT_FALSE(base.empty());
    EXPECT_EQ(base.back(), '/');
    EXPECT_NE(base.find(".invalid/"), std::string::npos); // unconfigured: sends nothing anywhere
    EXPECT_EQ(Settings::get("SERVER_TIME_AUTH"), "");
}

} // namespace
