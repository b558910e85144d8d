// The driver against a small application of known layout: answers, touches under both screen
// policies, screenshots, saved values and the virtual clock.
#include "Desktop/Host/Sheets.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Render/Texture.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameEngine/DataManager.h"
#include "GameEngine/NotificationManager.h"
#include "Play/PlayFixture.h"
#include "Tools/Drive/ProbeApplication.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using test::ProbeApplication;
using test::probeRecord;

class DriveTest : public play::PlayTest {
protected:
    void launchProbe(std::vector<std::string> args = {}) {
        launch(std::move(args), [] {
            // Kept until the next launch, as the game's start hook keeps its own.
            static std::unique_ptr<ProbeApplication> app;
            app = std::make_unique<ProbeApplication>();
            return app.get();
        });
        // The facade opens the weekly like-page prompt on a first run; these tests want a bare screen.
        desktop::host::Sheets::instance().clear();
    }
    ProbeApplication& probe() { return static_cast<ProbeApplication&>(driver->application()); }
    static std::string point(float x, float y) { return std::to_string(x) + " " + std::to_string(y); }
};

TEST_F(DriveTest, EveryCommandAnswersOneLineOfJson) {
    launchProbe();
    const struct {
        const char* line;
        const char* answer;
    } script[] = {
        {"wait 0.1", R"({"ok":true})"},
        {"seed 7", R"({"ok":true})"},
        {"get KEY_NEVER_SAVED", R"({"ok":true,"value":null})"},
        {"", R"({"ok":false,"error":"empty command"})"},
        {"jump 1", R"({"ok":false,"error":"unknown command 'jump'"})"},
        {"wait x", R"({"ok":false,"error":"bad wait 'x': use 0 to 86400 seconds"})"},
        {"up 10 10", R"({"ok":false,"error":"finger 0 is not down"})"},
        {"down 10 10", R"({"ok":true})"},
        {"down 11 11", R"({"ok":false,"error":"finger 0 is already down"})"},
        {"press bg_black.png", R"({"ok":false,"error":"finger 0 is down"})"},
        {"down 20 20 1", R"({"ok":true})"},
        {"move 30 30 1", R"({"ok":true})"},
        {"cancel", R"({"ok":true})"},
        {"up 30 30 1", R"({"ok":true})"},
        {"cancel", R"({"ok":false,"error":"finger 0 is not down"})"},
        {"press btn_none.png", R"({"ok":false,"error":"no visible button 'btn_none.png'"})"},
        {"press bg_black.png", R"({"ok":true})"},
        {"shot /nonexistent-folder/x.png", R"({"ok":false,"error":"cannot write /nonexistent-folder/x.png"})"},
        {"foreground", R"({"ok":false,"error":"not in the background"})"},
        {"down 5 5", R"({"ok":true})"},
        {"background", R"({"ok":true})"},
        {"background", R"({"ok":false,"error":"already in the background"})"},
        {"up 5 5", R"({"ok":false,"error":"the game is in the background"})"},
        {"press bg_black.png", R"({"ok":false,"error":"the game is in the background"})"},
        {"shot x.png", R"({"ok":false,"error":"the game is in the background and draws nothing"})"},
        {"wait 5", R"({"ok":true})"},
        {"foreground", R"({"ok":true})"},
        {"down 5 5", R"({"ok":true})"}, // the background let go of every finger
    };
    for (const auto& step : script)
        EXPECT_EQ(driver->execute(step.line), step.answer) << "'" << step.line << "'";
    EXPECT_EQ(probeRecord().backgrounds, 1);
    EXPECT_EQ(probeRecord().foregrounds, 1);

    // The generator is the process's own 48-bit one.
    ok("seed 42");
    const long drawn = lrand48();
    srand48(42);
    EXPECT_EQ(drawn, lrand48());
}

TEST_F(DriveTest, StateReadsTheSceneItsPopupAndItsVisibleTexts) {
    launchProbe();
    auto state = ok("state");
    EXPECT_STREQ(state["scene"].GetString(), "title");
    EXPECT_EQ(state["popup"].GetInt(), -1);
    std::vector<std::string> labels;
    for (const auto& label : state["labels"].GetArray())
        labels.push_back(label.GetString());
    EXPECT_EQ(labels, (std::vector<std::string>{"Score", "Play"})) << text(state);

    probe().dialog.lock()->show(GameConstant::POPUP_CONFIRM_HOME);
    ok("wait 0.5");
    EXPECT_EQ(ok("state")["popup"].GetInt(), GameConstant::POPUP_CONFIRM_HOME);

    // A resource the game asks for and lacks is listed once, with its kind.
    eng::Missing::report("frame", "probe_missing.png");
    eng::Missing::report("frame", "probe_missing.png");
    state = ok("state");
    int found = 0;
    for (const auto& entry : state["missing"].GetArray())
        found += entry["kind"] == "frame" && entry["name"] == "probe_missing.png";
    EXPECT_EQ(found, 1) << text(state);
}

TEST_F(DriveTest, PressTouchesTheFrontMostVisibleButtonOfThatImage) {
    launchProbe();
    ok("press bg_black.png");
    ok("press " + std::string(ProbeApplication::BLACK)); // the full name works as well
    EXPECT_EQ(probeRecord().clicks["black front"], 2);
    EXPECT_EQ(probeRecord().clicks["black back"], 0);
    EXPECT_EQ(probeRecord().clicks["black hidden"], 0);
    EXPECT_EQ(probeRecord().clicks["black off screen"], 0);
    EXPECT_EQ(probeRecord().clicks["black clipped"], 0);
    EXPECT_TRUE(probeRecord().sceneTouches.empty());
}

TEST_F(DriveTest, WhileAFadeRunsTheSceneIsItsDestinationAndPressWaitsForItsEnd) {
    launchProbe();
    probe().fadeTo("game", 1);
    ok("wait 0.5");
    EXPECT_STREQ(ok("state")["scene"].GetString(), "game");
    EXPECT_EQ(driver->execute("press bg_white.png"), R"({"ok":false,"error":"a scene change is under way"})");
    ok("wait 0.6");
    ok("press bg_white.png");
    EXPECT_EQ(probeRecord().clicks["white after fade"], 1);
    EXPECT_EQ(probeRecord().clicks["white"], 0);
}

TEST_F(DriveTest, AHostSheetIsReportedAndOnlyItsButtonsCanBePressed) {
    launchProbe();
    bool confirmed = false;
    desktop::host::Sheet sheet;
    sheet.kind = desktop::host::SheetKind::Dialog;
    sheet.title = "Probe title";
    sheet.body = "Probe words";
    sheet.buttons = {{desktop::host::SHEET_CANCEL, "No", {}},
                     {desktop::host::SHEET_OK, "Yes", [&confirmed] { confirmed = true; }}};
    desktop::host::Sheets::instance().open(std::move(sheet));
    ok("wait 0.5");
    auto state = ok("state");
    EXPECT_STREQ(state["sheet"].GetString(), "dialog");
    std::vector<std::string> labels;
    for (const auto& label : state["labels"].GetArray())
        labels.push_back(label.GetString());
    for (const char* wanted : {"Score", "Probe title", "Probe words"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), wanted), labels.end()) << wanted << ": " << text(state);

    EXPECT_EQ(driver->execute("press bg_black.png"),
              R"({"ok":false,"error":"the host's dialog sheet has no button 'bg_black.png'"})");
    // Moved down until its buttons' centres leave the screen, the sheet cannot be answered.
    eng::Node& overlay = desktop::host::Sheets::instance().overlay();
    overlay.setPosition(0, -600);
    EXPECT_EQ(driver->execute("press host.ok"),
              R"({"ok":false,"error":"the host's dialog sheet has its button 'host.ok' off the screen"})");
    EXPECT_FALSE(confirmed);
    overlay.setPosition(0, 0);
    ok("press host.ok");
    ok("wait 0.5");
    EXPECT_TRUE(confirmed);
    EXPECT_STREQ(ok("state")["sheet"].GetString(), "");
    EXPECT_EQ(probeRecord().clicks["black front"], 0);
    ok("press bg_black.png");
    EXPECT_EQ(probeRecord().clicks["black front"], 1);
}

// Both policies, at one pixel a point and at larger scales: 768x1024 and 1536x2048 fit the design
// height to the frame, 640x1024 and 1080x2160 its width. A touch sent as a design point must
// arrive as that point.
TEST_F(DriveTest, TouchesArriveAtTheirDesignPointUnderBothScreenPolicies) {
    for (const char* frame : {"768x1024", "640x1024", "1536x2048", "1080x2160"}) {
        SCOPED_TRACE(frame);
        launchProbe({"--frame", frame});
        const float x = ProbeApplication::WHITE_X, y = ProbeApplication::WHITE_Y;
        const float edge = x + ProbeApplication::WHITE_W / 2;

        ok("down " + point(x, y));
        ok("up " + point(x, y));
        ok("press bg_white.png");
        EXPECT_EQ(probeRecord().clicks["white"], 2);

        // Just past the button's right edge, the touch is the scene's, at the point sent.
        ok("down " + point(edge + 2, y));
        ok("up " + point(edge + 2, y));
        EXPECT_EQ(probeRecord().clicks["white"], 2);
        ASSERT_EQ(probeRecord().sceneTouches.size(), 1u);
        EXPECT_NEAR(probeRecord().sceneTouches[0].x, edge + 2, 0.01);
        EXPECT_NEAR(probeRecord().sceneTouches[0].y, y, 0.01);
        end();
    }
}

TEST_F(DriveTest, ShotWritesTheDrawnFrameAsPng) {
    // Fitted to the width at one pixel a point, and to the height at two.
    for (const auto& [frame, width, height, scale] :
         {std::tuple{"640x1024", 640, 1024, 1}, std::tuple{"1536x2048", 1536, 2048, 2}}) {
        SCOPED_TRACE(frame);
        launchProbe({"--frame", frame});
        const fs::path file = data.path() / (std::string(frame) + ".png");
        ok("shot " + file.string());
        std::string error;
        const eng::Image image = eng::Image::loadPng(file.string(), &error);
        ASSERT_EQ(image.width, width) << error;
        ASSERT_EQ(image.height, height);
        const auto pixel = [&](int px, int py) {
            const uint8_t* p = &image.pixels[(static_cast<size_t>(py) * image.width + px) * 4];
            return std::vector<int>{p[0], p[1], p[2]};
        };
        // The white button, 960 points up a 1024-point screen, is 64 points down the picture;
        // the screen around it is dark.
        const int bx = scale * static_cast<int>(ProbeApplication::WHITE_X);
        const int by = scale * (1024 - static_cast<int>(ProbeApplication::WHITE_Y));
        EXPECT_EQ(pixel(bx, by), (std::vector<int>{255, 255, 255}));
        EXPECT_EQ(pixel(bx, by + scale * 40), (std::vector<int>{0, 0, 0}));
        end();
    }
}

TEST_F(DriveTest, SetValuesAreSavedEncryptedAndGetReadsThemBack) {
    const std::string tricky = "h\xC3\xA9llo \"w\xC3\xB6rld\" \\ 1";
    launchProbe({"--set", "KEY_PROBE_TEXT=" + tricky, "--set", "KEY_PROBE_EMPTY="});
    EXPECT_EQ(ok("get KEY_PROBE_TEXT")["value"].GetString(), tricky);
    EXPECT_STREQ(ok("get KEY_PROBE_EMPTY")["value"].GetString(), "");
    EXPECT_TRUE(ok("get KEY_PROBE_NONE")["value"].IsNull());

    // What the game saves during play reads back the same way.
    DataManager::getInstance()->saveData("KEY_PROBE_COUNT", 12, true);
    EXPECT_STREQ(ok("get KEY_PROBE_COUNT")["value"].GetString(), "12");

    // On disk, in the data folder's store, the value is not in the clear.
    const auto onDisk = eng::SettingsStore::open((data.path() / desktop::SETTINGS_FILE).string());
    const std::string stored = onDisk->getString("KEY_PROBE_TEXT");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("llo"), std::string::npos) << stored;
}

TEST_F(DriveTest, OnlyWaitMovesTheVirtualClock) {
    launchProbe({"--clock", "1000000"});
    const eng::Clock& clock = eng::Clock::current();
    EXPECT_EQ(clock.epochSeconds(), 1000000);
    const double start = clock.monotonicSeconds();
    for (const char* line : {"state", "press bg_white.png", "down 100 500", "move 200 500", "up 200 500", "seed 1",
                             "get KEY_X", "background", "foreground"})
        ok(line);
    ok("shot " + (data.path() / "still.png").string());
    EXPECT_EQ(clock.monotonicSeconds(), start);
    EXPECT_EQ(probeRecord().updateSeconds, 0);

    // Frames of 1/60 s, then a short one for what is left.
    const int frames = probeRecord().frames;
    ok("wait 1.51");
    EXPECT_NEAR(clock.monotonicSeconds() - start, 1.51, 1e-9);
    EXPECT_EQ(probeRecord().frames - frames, 91);
    EXPECT_NEAR(probeRecord().updateSeconds, 1.51, 1e-4);
    EXPECT_EQ(clock.epochSeconds(), 1000001);

    // In the background the clock moves and the game runs no frame; the first frame back has no
    // elapsed time.
    ok("background");
    ok("wait 100");
    EXPECT_EQ(probeRecord().frames - frames, 91);
    EXPECT_EQ(clock.epochSeconds(), 1000101);
    ok("foreground");
    ok("wait 1");
    EXPECT_NEAR(probeRecord().updateSeconds, 1.51 + 59.0 / 60, 1e-4);
}

TEST_F(DriveTest, InTheBackgroundRemindersFallDueWithTheClock) {
    unsetenv("DBUS_SESSION_BUS_ADDRESS"); // the host then logs a delivery instead of showing it
    std::vector<std::string> log;
    launchProbe();
    eng::setLogSink([&log](const std::string& line) { log.push_back(line); });
    NotificationManager::getInstance()->scheduleNotification("Probe reminder", "PROBE", 60, 0, false, 0);
    ok("background");
    ok("wait 3590");
    EXPECT_TRUE(NotificationManager::getInstance()->isNotificationScheduled("PROBE"));
    ok("wait 20");
    eng::setLogSink({});
    EXPECT_FALSE(NotificationManager::getInstance()->isNotificationScheduled("PROBE"));
    EXPECT_NE(std::find(log.begin(), log.end(), "DesktopHost: notification (no notification service): Probe reminder"),
              log.end());
}

TEST_F(DriveTest, TheEndSendsNoLifecycleEvent) {
    launchProbe();
    ok("wait 1");
    end();
    EXPECT_EQ(probeRecord().backgrounds, 0);
    EXPECT_EQ(probeRecord().foregrounds, 0);
}

} // namespace
