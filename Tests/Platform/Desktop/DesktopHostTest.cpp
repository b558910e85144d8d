/*
 * Drives the desktop host through CommonFunction, the bridge the game calls, and checks what comes
 * back: return values, sheets, banners, notifications and callbacks. The fixture installs a new
 * DesktopHost for each test and collects its deliveries and video events in vectors. Sheets are
 * answered by pressing their buttons, and the tests move the virtual clock themselves, so due
 * times and countdowns need no real waiting. Callbacks may arrive in a later frame than the call
 * that caused them, which is why many checks follow a frame(0).
 */
#include "Desktop/Host/DesktopHost.h"
#include "Desktop/Host/SampleBanners.h"
#include "Desktop/Sandbox/SandboxAds.h"
#include "Desktop/Sandbox/SandboxStore.h"
#include "Engine/Base/Log.h"
#include "Engine/Nodes/Sprite.h"
#include "GameEngine/CommonFunction.h"
#include "Platform/Desktop/HostFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <rapidjson/document.h>

using namespace desktop::host;
namespace fs = std::filesystem;

namespace {

class DesktopHosts : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Stands in for the desktop's notifications: each delivery is kept as "title: message"
        // instead of being shown.
        auto runtime = std::make_unique<DesktopHost>([this](const std::string& title, const std::string& message) {
            delivered.push_back(title + ": " + message);
        });
        // HostRuntime takes ownership, so `host` is a plain pointer that holds good only until
        // another runtime is installed.
        host = runtime.get();
        HostRuntime::install(std::move(runtime));
    }
    // The bridge is a singleton that outlives the fixture, and the recorders capture `this`, so
    // they are removed before the vectors they write to are gone.
    void TearDown() override {
        bridge.setCommonCallback(nullptr);
        bridge.setAdsVideoCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
        HostTest::TearDown();
    }
    /// Records the five video natives as they arrive.
    void recordVideoEvents() {
        // note() builds one recorder for each event. The inner function copies the pointer to the
        // literal, so it stays valid after note() itself is gone.
        auto note = [this](const char* name) { return [this, name] { videoEvents.push_back(name); }; };
        bridge.setAdsVideoCallback(note("ready"), note("started"), note("reward"), note("closed"), note("failed"));
    }
    /// Runs frames until no picture is still decoding.
    void loadPictures() {
        // Frames of zero length let decoding go on without moving the clock. The limit of 10000
        // ends the loop if a picture never finishes, so the test goes on to its checks instead of
        // hanging.
        for (int frames = 0; eng::TextureCache::instance().loadingInSlices() > 0 && frames < 10000; ++frames)
            frame(0);
    }

    CommonFunction& bridge = *CommonFunction::getInstance();
    DesktopHost* host = nullptr;
    std::vector<std::string> delivered;
    std::vector<std::string> videoEvents;
};

} // namespace

TEST_F(DesktopHosts, AnswersDeviceFactsAndTheClockAndLacksWhatHasNoMeaningHere) {
    EXPECT_EQ(bridge.getPackageName(), "com.hollowfen.qorvane");
    EXPECT_FALSE(bridge.getPackageVersion().empty());
    EXPECT_FALSE(bridge.getOSVersion().empty());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(bridge.getModelName().rfind("Desktop", 0), 0u);
    EXPECT_EQ(bridge.getCurrentTime(), int32_t(eng::Clock::current().epochSeconds()));
    frame(90);
    EXPECT_EQ(bridge.getCurrentTime(), int32_t(clock->epochSeconds())); // the virtual clock moves the host's
    EXPECT_FALSE(bridge.isTablet());
    // Absent here: the caller gets the neutral result.
    EXPECT_FALSE(host->call("isAppInstalled", "(Ljava/lang/String;)Z", {std::string("fb://")}));
    EXPECT_FALSE(host->call("showAmazon", "()V", {}));
    // A known name with another descriptor is not the same method.
    EXPECT_FALSE(host->call("getPackageName", "(I)Ljava/lang/String;", {int32_t(1)}));
}

TEST_F(DesktopHosts, NotificationsAreListedCancelledAndDeliveredWhenDue) {
    // The third argument is a delay in minutes: 1440 is one day, 4320 three. The last two make a
    // notification repeat, here DAILY_2100 every 1440 minutes after a first delay of 60.
    bridge.scheduleNotification("See you tomorrow", "DAY_1", 1440, 0, false, 0);
    bridge.scheduleNotification("Three days", "DAY_3", 4320, 0, false, 0);
    bridge.scheduleNotification("Nine o'clock", "DAILY_2100", 60, 0, true, 1440);
    bridge.scheduleNotification("Tomorrow, again", "DAY_1", 1440, 0, false, 0); // replaces the first
    EXPECT_TRUE(bridge.isNotificationScheduled("DAY_3"));
    EXPECT_FALSE(bridge.isNotificationScheduled("DAY_7"));
    rapidjson::Document list;
    list.Parse(bridge.getScheduledNotifications().c_str());
    ASSERT_TRUE(list.IsArray());
    // Four calls leave three entries because the tag identifies a notification, and DAY_1 was
    // scheduled twice.
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_STREQ(list[0]["tag"].GetString(), "DAILY_2100"); // soonest first
    EXPECT_STREQ(list[1]["message"].GetString(), "Tomorrow, again");
    EXPECT_EQ(list[2]["due"].GetInt64(), clock->epochSeconds() + 4320 * 60);

    bridge.cancelNotification("DAY_3");
    // In the background no frame runs: the shell sleeps until the next one is due, then delivers.
    EXPECT_EQ(backgroundWaitMilliseconds(), 60 * 1000); // a minute at a time at most
    // 59 minutes and 30 seconds of the hour have passed, so 30 seconds remain and the wait falls
    // below its one-minute limit.
    clock->advance(59 * 60 + 30);
    EXPECT_EQ(backgroundWaitMilliseconds(), 30 * 1000);
    deliverBackgroundNotifications();
    EXPECT_TRUE(delivered.empty());
    // Now 3601 seconds have passed, one more than the 60 minutes asked for.
    clock->advance(31);
    deliverBackgroundNotifications();
    EXPECT_EQ(delivered, std::vector<std::string>{"Qorvane: Nine o'clock"});
    EXPECT_TRUE(bridge.isNotificationScheduled("DAILY_2100")); // repeats
    // One frame covers a whole day, to 90001 seconds after scheduling. DAY_1 was due at 86400 and
    // the daily one is due a day after its first delivery, so two more join the one already
    // delivered.
    frame(1440 * 60);
    EXPECT_EQ(delivered.size(), 3u); // the reminder of the next day and the daily one, once each
    EXPECT_FALSE(bridge.isNotificationScheduled("DAY_1"));
    bridge.cancelAllNotifications();
    EXPECT_EQ(bridge.getScheduledNotifications(), "[]");

    // Once unregistered, the host drops new requests instead of keeping them for later.
    bridge.unregisterNotifications();
    bridge.scheduleNotification("Ignored", "DAY_1", 1, 0, false, 0);
    EXPECT_FALSE(bridge.isNotificationScheduled("DAY_1"));
    EXPECT_TRUE(bridge.registerNotifications());
}

TEST_F(DesktopHosts, AddressesOpenOnlyOverTheWebWithoutAShell) {
    // An address the game has not been given ends in .invalid: a message says so.
    EXPECT_FALSE(openAddress("https://store.qorvane.invalid/store/apps/details?id=x"));
    EXPECT_EQ(sheets().frontKind(), "message");
    EXPECT_EQ(sheets().front()->body, LocalizedString("HOST_NO_ADDRESS", "?"));
    sheets().clear();
    // Another scheme, a local file, an address with a space and a bare option are all turned down
    // without a sheet, unlike the .invalid address above.
    for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "https://a.example/x y", "--help"}) {
        EXPECT_FALSE(openAddress(refused)) << refused;
        EXPECT_EQ(sheets().count(), 0u) << refused;
    }
    // A stand-in browser records the one argument it is given; a shell would have run the $(...).
    const fs::path bin = data.path() / "bin";
    fs::create_directories(bin);
    const fs::path got = data.path() / "got.txt";
    {
        // The inner scope closes the file, so the script is completely written before it is made
        // executable and run.
        std::ofstream script(bin / "xdg-open");
        // The script writes to a ".part" file and then renames it, so got.txt appears only once
        // its contents are complete and the polling below can't read half an address.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << got.string() << ".part' && mv '" << got.string() << ".part' '"
               << got.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // Copied into a string because the pointer from getenv may no longer be valid after setenv
    // changes the variable.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The test's folder comes first in PATH, so its xdg-open is found before any installed one.
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    // An address with a space would be refused, so ${IFS} takes its place: a shell would expand it
    // to a separator and create the file "pwned". The absence of that file, and an argument equal
    // to the address, show that no expansion took place.
    const std::string url = "https://a.example/$(touch${IFS}" + (data.path() / "pwned").string() + ")";
    EXPECT_TRUE(openAddress(url));
    setenv("PATH", oldPath.c_str(), 1);
    // The browser runs as a process of its own, so its file may appear some time after openAddress
    // has returned.
    ASSERT_TRUE(test::pollUntil([&] { return fs::exists(got); }));
    std::ifstream in(got);
    const std::string argument((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(argument, url);
    EXPECT_FALSE(fs::exists(data.path() / "pwned"));
}

TEST_F(DesktopHosts, TheInstallerPutsEveryServiceInPlaceAndRoutesTheApplicationsCalls) {
    // The variable is needed only during installation: the failure mode it sets is still in force
    // after it has been unset.
    setenv("QORVANE_SANDBOX_AD_FAILURE", "play", 1);
    installDesktopServices(app);
    unsetenv("QORVANE_SANDBOX_AD_FAILURE");
    EXPECT_NE(dynamic_cast<DesktopHost*>(HostRuntime::current()), nullptr);
    EXPECT_NE(dynamic_cast<desktop::sandbox::SandboxStore*>(&plugins::store()), nullptr);
    EXPECT_NE(dynamic_cast<desktop::sandbox::SandboxInterstitials*>(&plugins::adInterstitials()), nullptr);
    EXPECT_EQ(adFailure(), AdFailure::Play);
    app.showMessageBox("Title", "Words");
    EXPECT_FALSE(app.openURL("https://more.qorvane.invalid/apps"));
    // The message box and the notice about the .invalid address are both waiting. The front is
    // still the first one, so a later sheet queues behind it.
    EXPECT_EQ(sheets().count(), 2u);
    EXPECT_EQ(sheets().front()->title, "Title");
}

/// Whether a sprite below `node` draws a texture `width` pixels wide.
bool drawsPictureOfWidth(const eng::Node& node, int width) {
    // A sprite may have no frame or no texture, so each pointer is tested before the next is
    // followed. A sprite that does not match still has its children searched.
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(&node))
        if (sprite->spriteFrame() && sprite->spriteFrame()->texture &&
            sprite->spriteFrame()->texture->pixelWidth() == width)
            return true;
    for (const auto& child : node.children())
        if (drawsPictureOfWidth(*child, width)) return true;
    return false;
}

TEST_F(DesktopHosts, ShareShowsTheScreenshotAndReportsThroughTheCommonCallback) {
    // The screenshot is a file in the data folder: one wider than any screen the game draws is
    // refused from its header, and the sheet opens and answers without it.
    const struct {
        // The refused pictures are only 2 pixels high, so it is the length of a side that rules
        // them out, not the amount of data.
        int width, height;
        bool shown;
    } cases[] = {{64, 100, true}, {6000, 2, false}, {30000, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        std::vector<std::string> logged;
        eng::setLogSink([&](const std::string& line) { logged.push_back(line); });
        std::vector<std::pair<std::string, std::string>> heard;
        bridge.setCommonCallback([&](const std::string& k, const std::string& v) { heard.emplace_back(k, v); });
        const std::string shot = (data.path() / "screenshot.png").string();
        ASSERT_TRUE(eng::Image::filled(c.width, c.height, {40, 30, 90, 255}).savePng(shot));
        bridge.setGameShareInfo("Qorvane", "Look!", "https://qorvane.invalid/app", shot.c_str());
        bridge.showGameShareTwitter();
        loadPictures();
        // The sink writes to `logged`, which belongs to this pass, so it is removed once the
        // pictures are loaded.
        eng::setLogSink({});
        ASSERT_EQ(sheets().frontKind(), "share");
        // The sheet keeps the path of the screenshot even when the picture itself is refused.
        EXPECT_EQ(sheets().front()->detail, shot);
        EXPECT_EQ(drawsPictureOfWidth(sheets().overlay(), c.width), c.shown);
        // A refusal is logged exactly once, and a picture that is shown leaves no such line.
        EXPECT_EQ(
            std::count_if(logged.begin(), logged.end(),
                          [](const std::string& line) { return line.find("share picture") != std::string::npos; }),
            c.shown ? 0 : 1);
        EXPECT_TRUE(sheets().press(SHEET_CANCEL));
        EXPECT_TRUE(heard.empty()); // in a later frame, never from inside the call
        frame(0);
        // Closing the sheet with cancel is reported as "0" under the key "GameShare".
        EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::string>>{{"GameShare", "0"}}));
    }
}

/// A window of a dense screen: its drawable has `density` pixels for each pixel of its frame.
class DenseView final : public test::GLTestContext {
public:
    DenseView(int width, int height, float density) : GLTestContext(width, height), density_(density) {}
    // Worked out from the frame size at each call: 640 by 1024 at a density of 6.5 gives 4160 by
    // 6656.
    eng::Size drawableSize() const override { return {frameSize().width * density_, frameSize().height * density_}; }

private:
    float density_;
};

TEST_F(DesktopHosts, TheShareSheetShowsAScreenshotAsLargeAsTheDrawableThatTheCaptureWrites) {
    // 640 by 1024 at 6.5 pixels a point: the capture is 4160 by 6656 pixels, larger than any
    // screen and the frame, but no larger than what the game draws; a side longer than the
    // drawable's longer one is still refused.
    DenseView dense(640, 1024, 6.5f);
    ASSERT_GL_READY(dense);
    dense.setDesignResolution({640, 1024}, eng::ResolutionPolicy::FixedWidth);
    // The director now points at a local object, so the fixture's view has to be put back before
    // this test ends.
    eng::Director::instance().setView(&dense);
    // The limit is the drawable's longer side, 6656, whichever side of the picture is measured: a
    // width of 6656 passes although the drawable is only 4160 wide, and one pixel more is refused.
    const std::pair<int, bool> cases[] = {{4160, true}, {6656, true}, {6657, false}};
    for (const auto& [width, shown] : cases) {
        SCOPED_TRACE(width);
        // Each pass writes over the same path, so the sheet has to read the file anew: if the
        // first picture were kept, no texture 6656 wide would be found.
        const std::string shot = (data.path() / "screenshot.png").string();
        ASSERT_TRUE(eng::Image::filled(width, 2, {40, 30, 90, 255}).savePng(shot));
        bridge.setGameShareInfo("Qorvane", "Look!", "https://qorvane.invalid/app", shot.c_str());
        bridge.showGameShareTwitter();
        ASSERT_EQ(sheets().frontKind(), "share");
        EXPECT_FALSE(drawsPictureOfWidth(sheets().overlay(), width)) << "the sheet opens before the picture decodes";
        loadPictures();
        EXPECT_EQ(drawsPictureOfWidth(sheets().overlay(), width), shown);
        EXPECT_TRUE(sheets().press(SHEET_CANCEL));
        frame(0);
    }
    // The fixture's context is made current again before the director returns to its view, since
    // `dense` is destroyed at the end of the test.
    view.makeCurrent();
    eng::Director::instance().setView(&view);
}

TEST_F(DesktopHosts, TheLinkDialogOpensItsLinkOnConfirmOnly) {
    bridge.showDialogAds("Hollowfen Tech.", "Like us", "Later", "Sure", "https://social.qorvane.invalid/");
    ASSERT_EQ(sheets().frontKind(), "dialog");
    EXPECT_TRUE(sheets().press(SHEET_CANCEL));
    // No message about a missing address appears, so cancelling did not try to open the link.
    EXPECT_EQ(sheets().count(), 0u);
    bridge.showDialogAds("Hollowfen Tech.", "Like us", "Later", "Sure", "https://social.qorvane.invalid/");
    EXPECT_TRUE(sheets().press(SHEET_OK));
    EXPECT_EQ(sheets().frontKind(), "message"); // the link has no address yet
}

// The Japanese set-up's rewarded video comes back through the video natives.
TEST_F(DesktopHosts, TheRewardedVideoRunsItsCountdownAndReportsInOrder) {
    // `watch` chooses between waiting for the end and cancelling early, and matters only when the
    // ad plays. A skipped video still reports "closed" but never "reward". One that fails to play
    // is not used up: it stays ready without a second "ready".
    const struct {
        const char* name;
        AdFailure failure;
        bool watch;
        std::vector<std::string> events;
    } cases[] = {
        {"watched", AdFailure::None, true, {"ready", "started", "reward", "closed", "ready"}},
        {"skipped", AdFailure::None, false, {"ready", "started", "closed", "ready"}},
        {"no ad loads", AdFailure::Load, true, {"failed", "failed", "failed"}},
        {"fails to play", AdFailure::Play, true, {"ready", "failed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new host, so no loaded ad carries over from the one before. `host` is
        // set again because installing replaces the runtime it pointed to.
        auto runtime = std::make_unique<DesktopHost>();
        host = runtime.get();
        HostRuntime::install(std::move(runtime));
        setAdFailure(c.failure);
        videoEvents.clear();
        recordVideoEvents();
        bridge.initAdfurikunVideo("app-key");
        run(1); // ready within a second
        bridge.showAdfurikunVideo();
        if (c.failure == AdFailure::None) {
            frame(0);
            ASSERT_EQ(sheets().frontKind(), "video");
            // The video on screen no longer counts as ready; the next one has to load first.
            EXPECT_FALSE(bridge.isAdfurikunVideoReady());
            EXPECT_EQ(buttonNames(), std::vector<std::string>{SHEET_CANCEL});
            if (c.watch) {
                // 4.9 and then 5.1 seconds in all lie on either side of the five-second countdown.
                // Before its end the sheet can only be cancelled; after it, the reward has been
                // reported and SHEET_OK is the only button.
                run(4.9);
                EXPECT_EQ(videoEvents.back(), "started");
                run(0.2);
                EXPECT_EQ(videoEvents.back(), "reward");
                EXPECT_EQ(buttonNames(), std::vector<std::string>{SHEET_OK});
                EXPECT_TRUE(sheets().press(SHEET_OK));
            } else {
                run(2);
                EXPECT_TRUE(sheets().press(SHEET_CANCEL));
            }
        } else {
            EXPECT_EQ(sheets().count(), 0u);
        }
        // Gives the callbacks time to arrive and, after a video that was shown, the next one time
        // to load.
        run(1);
        EXPECT_EQ(videoEvents, c.events);
        EXPECT_EQ(bridge.isAdfurikunVideoReady(), c.failure != AdFailure::Load);
        // Sheets and recorders are cleared here so that the next case starts with neither.
        sheets().clear();
        bridge.setAdsVideoCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

TEST_F(DesktopHosts, InterstitialsAreSheetsThatCancelCloses) {
    bridge.showImobile("resume"); // nothing set up: no sheet
    EXPECT_EQ(sheets().count(), 0u);
    bridge.initImobile("publisher", "media");
    bridge.createImobile("resume");
    bridge.showImobile("resume");
    ASSERT_EQ(sheets().frontKind(), "interstitial");
    EXPECT_EQ(buttonNames(), std::vector<std::string>{SHEET_CANCEL});
    EXPECT_TRUE(sheets().press(SHEET_CANCEL));
    // The failure is set after the ad was created and still takes effect, so it is looked up when
    // the ad is shown.
    setAdFailure(AdFailure::Load);
    bridge.showImobile("resume");
    EXPECT_EQ(sheets().count(), 0u);
}

TEST_F(DesktopHosts, BannersKeepToTheirPlaces) {
    // Positions are taken from the visible area rather than from fixed numbers, so the checks hold
    // for whatever size the fixture's view has.
    const eng::Rect visible = eng::Director::instance().visibleRect();
    const float cx = visible.size.width / 2, top = visible.size.height, width = visible.size.width;
    bridge.initAdGenerationBanner();
    // As the ads hub creates them: the strip at y 50, the rectangle at y 250; and a strip asked too high.
    bridge.createAdGenerationBanner(0, "strip", cx, 50, 320, 50, width, top, width, top, false, "bottom");
    bridge.createAdGenerationBanner(1, "rect", cx, 250, 300, 250, width, top, width, top, true, "bottom");
    bridge.createAdGenerationBanner(2, "high", cx, 700, 320, 50, width, top, width, top, false, "bottom");
    // The position given is the banner's centre: 320 by 50 at y 50 starts at cx - 160 and at 50 -
    // 25 = 25.
    EXPECT_EQ(bannerArea("adgeneration.0"), (eng::Rect{cx - 160, 25, 320, 50}));
    // Centred at y 700 this strip would reach up to 725, but the host moves it down until its top
    // is at 100 or lower.
    EXPECT_LE(bannerArea("adgeneration.2").maxY(), 100);
    // The rectangle has to end below the area a popup takes up around the middle of the screen.
    EXPECT_LE(bannerArea("adgeneration.1").maxY(), visible.size.height / 2 - POPUP_HALF_HEIGHT);
    // Creating a banner does not show it; it stays hidden until it is asked for by its number.
    EXPECT_FALSE(isBannerVisible("adgeneration.0"));
    bridge.showAdGenerationBanner(0);
    EXPECT_TRUE(isBannerVisible("adgeneration.0"));
    bridge.hideAdGenerationBanner(0);
    EXPECT_FALSE(isBannerVisible("adgeneration.0"));
}
