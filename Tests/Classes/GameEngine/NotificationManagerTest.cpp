#include "GameEngine/NotificationManager.h"

#include "Engine/Base/Log.h"
#include "Engine/Storage/SettingsStore.h"
#include "FakeHost.h"
#include "GameEngine/CommonFunction.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class Notifications : public ::testing::Test {
protected:
    void SetUp() override {
        dir = temp.path();
        eng::SettingsStore::setInstance(eng::SettingsStore::open((dir / "settings.sqlite").string()));
        auto fake = std::make_unique<FakeHost>();
        host = fake.get();
        for (const char* name :
             {"scheduleNotification", "cancelAllNotifications", "cancelNotification", "unregisterNotifications"})
            host->answer(name);
        host->answer("getScheduledNotifications", std::string("DAY_1"));
        HostRuntime::install(std::move(fake));
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
        NotificationManager::destroyInstance();
    }
    void TearDown() override {
        NotificationManager::destroyInstance();
        HostRuntime::install(nullptr);
        eng::setLogSink(nullptr);
    }

    test::TempFolder temp{"qorvane-notif"};
    std::filesystem::path dir;
    FakeHost* host = nullptr;
    std::vector<std::string> log;
};

TEST_F(Notifications, AbsentSwitchMeansOnAndSchedulesReachTheHost) {
    NotificationManager& n = *NotificationManager::getInstance();
    EXPECT_TRUE(n.getNotifications());
    n.scheduleNotification("See you", "DAY_1", 1440, 0, false, 0);
    ASSERT_EQ(host->calls.size(), 1u);
    EXPECT_EQ(host->calls[0].descriptor, "(Ljava/lang/String;Ljava/lang/String;IIZI)V");
    EXPECT_EQ(std::get<std::string>(host->calls[0].args[0]), "See you");
    EXPECT_EQ(std::get<int32_t>(host->calls[0].args[2]), 1440);
    EXPECT_EQ(n.getScheduledNotifications(), "DAY_1");
}

TEST_F(Notifications, ARefusedRegistrationSwitchesOffSchedulingAndListing) {
    host->answer("registerNotifications", false);
    NotificationManager& n = *NotificationManager::getInstance();
    EXPECT_FALSE(n.setNotifications(true));
    host->calls.clear();
    n.scheduleNotification("x", "DAY_3", 4320, 0, false, 0);
    EXPECT_EQ(n.getScheduledNotifications(), "NotificationManager: Notifications is OFF or no permission.");
    EXPECT_TRUE(host->calls.empty());
    EXPECT_EQ(log.back(), "NotificationManager: getScheduledNotifications return [OFF / no permission]");
    n.cancelAllNotifications(); // cancelling still reaches the host
    EXPECT_EQ(host->names(), std::vector<std::string>{"cancelAllNotifications"});
}

TEST_F(Notifications, StoredSwitchOffIsReadOnceAndDisableCancelsAll) {
    eng::SettingsStore::instance().setBool("KEY_NOTIF", false);
    EXPECT_FALSE(NotificationManager::getInstance()->getNotifications());
    NotificationManager::destroyInstance();
    eng::SettingsStore::instance().setBool("KEY_NOTIF", true);
    NotificationManager& n = *NotificationManager::getInstance();
    EXPECT_TRUE(n.setNotifications(false));
    EXPECT_EQ(host->names(), (std::vector<std::string>{"unregisterNotifications", "cancelAllNotifications"}));
    EXPECT_TRUE(eng::SettingsStore::instance().getBool("KEY_NOTIF", false)); // the switch is never written
}

TEST(HostBridgeNeutral, WithoutAnyHostEveryOperationIsNeutralAndRegistersNothing) {
    HostRuntime::install(nullptr);
    CommonFunction& c = *CommonFunction::getInstance();
    EXPECT_EQ(c.getPackageName(), "");
    EXPECT_EQ(c.getCurrentTime(), 0);
    EXPECT_FALSE(c.isTablet());
    EXPECT_TRUE(c.registerNotifications());
    EXPECT_FALSE(c.getJavaInstance());
    c.setCommonCallback(nullptr);
    c.showGameShare();
}

TEST(HostBridgeNeutral, AMissingMethodIsNeutralWhileOthersAnswer) {
    auto fake = std::make_unique<FakeHost>();
    FakeHost* host = fake.get();
    host->answer("getModelName", std::string("Desk"));
    host->answer("getCurrentTime", int64_t{1767225600});
    HostRuntime::install(std::move(fake));
    CommonFunction& c = *CommonFunction::getInstance();
    EXPECT_EQ(c.getModelName(), "Desk");
    EXPECT_EQ(c.getOSVersion(), "");
    EXPECT_EQ(c.getCurrentTime(), 1767225600);
    EXPECT_TRUE(c.registerNotifications());
    EXPECT_FALSE(c.isAppInstalled("x"));
    HostRuntime::install(nullptr);
}

} // namespace
