// The application delegate over a recording host, the tests' interstitial network and the real
// facade: the screen policy by the frame's shape, the start-up, the reminders scheduled on the way
// to the background, and what each return to the foreground shows and enables.
#include "GameApplication.h"

#include "Classes/GameEngine/Ads/FakeAdNetworks.h"
#include "Classes/UI/UIGameFixture.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/CommonFunction.h"
#include "GameEngine/DataManager.h"
#include "GameEngine/NotificationManager.h"
#include "Idle/Trillion.h"
#include "Scenes/GameScene.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>

namespace {

/// A view of any frame size that draws into the tests' one offscreen context.
class FramedView final : public eng::GLView {
public:
    explicit FramedView(eng::Size frame) : frame(frame) {}
    // Both sizes return the frame given to the constructor, so a point equals a pixel, and the
    // screen policy depends on that frame's shape alone.
    eng::Size frameSize() const override { return frame; }
    eng::Size drawableSize() const override { return frame; }
    // There is one GL context for all frame sizes, so this makes the shared offscreen one current.
    // Nothing is presented, hence the empty swapBuffers().
    void makeCurrent() override { uitest::OffscreenView::instance().makeCurrent(); }
    void swapBuffers() override {}

private:
    eng::Size frame;
};

// Puts a recording interstitial network under the game fixture. The ads and notification
// singletons are destroyed on both sides of each test, so neither a count nor a pause carries over
// from one test to the next.
class GameApplicationTest : public uitest::GameUITest {
protected:
    void SetUp() override {
        AdsManager::destroyInstance();
        NotificationManager::destroyInstance();
        // The raw pointer is taken before the move, because install() takes ownership. The fake
        // goes in ahead of the base set-up, so whatever is built there already finds it.
        auto i = std::make_unique<adstest::FakeInterstitials>();
        interstitials = i.get();
        plugins::install(std::move(i));
        GameUITest::SetUp();
        // A fatal assertion in the base set-up returns only from that function. Without this check
        // the lines below would go on to use a host that may not be there.
        if (HasFatalFailure()) return;
        // Gives the host an answer for each of these calls, so that the code under test can make
        // them and the tests can find them in host->calls.
        for (const char* name : {"scheduleNotification", "cancelAllNotifications", "getScheduledNotifications",
                                 "startAIDLoading", "stopAIDLoading", "showDialogAds"})
            host->answer(name);
    }
    // The running scene goes first, then the singletons, then the base fixture. The interstitial
    // network is replaced by an empty pointer last, so it outlives everything that might still
    // call it.
    void TearDown() override {
        eng::Director::instance().reset();
        AdsManager::destroyInstance();
        NotificationManager::destroyInstance();
        GameUITest::TearDown();
        plugins::install(std::unique_ptr<plugins::AdInterstitialService>());
    }

    // Returns copies in the order the calls were made, so a result stays valid after host->calls
    // is cleared or grows.
    std::vector<FakeHost::Call> calls(const std::string& name) const {
        std::vector<FakeHost::Call> found;
        for (const FakeHost::Call& c : host->calls)
            if (c.name == name) found.push_back(c);
        return found;
    }
    long interstitialsShown() const {
        return std::count(interstitials->calls.begin(), interstitials->calls.end(), "show Static-Interstitial");
    }
    /// Whether dialog ads are on: a due dialog ad reaches the host only then.
    bool dialogAdsReachHost() {
        // The weekly prompt goes out under the same host call name, so the count before is
        // compared with the count after instead of testing for any call at all.
        const size_t before = calls("showDialogAds").size();
        AdsManager* ads = AdsManager::getInstance();
        ads->setDialogAds("text", "link", 1);
        ads->showDialogAds(true);
        // A last time of 0 makes the ad due whatever the clock says. What is left to decide the
        // result is whether dialog ads have been turned on.
        eng::SettingsStore::instance().setInt("DIALOG_ADS_LAST_TIME", 0);
        ads->processDialogAds(0, nullptr);
        return calls("showDialogAds").size() > before;
    }

    // Borrowed from the plugin registry, which owns the fake; it dangles once TearDown() has
    // installed the empty pointer.
    adstest::FakeInterstitials* interstitials = nullptr;
};

// Keeps each callback as "key=value" in order of arrival, so one comparison checks the key, the
// value and the number of calls.
struct RecordingCommon final : CommonListener {
    std::vector<std::string> heard;
    void onCommonCallback(const std::string& key, const std::string& value) override {
        heard.push_back(key + "=" + value);
    }
};

TEST_F(GameApplicationTest, LaunchBackgroundAndForegroundCallTheHostInOrderAndKeepTheIdleClock) {
    // A first run: a store that no facade has written to yet.
    Game::destroyInstance();
    AdsManager::destroyInstance();
    // A separate database file gives the start-up a store with no keys in it. The facade and the
    // ads hub are destroyed first, so neither brings over state loaded from the fixture's store.
    eng::SettingsStore::setInstance(eng::SettingsStore::open((dir / "first-run.sqlite").string()));
    // The host's time follows the virtual clock, so clock->advance() moves the host's idea of now
    // together with the game's.
    host->methods["getCurrentTime"] = [this](const std::vector<HostValue>&) {
        return HostValue(static_cast<int64_t>(clock->epochSeconds()));
    };
    // Drops what the fixture's set-up recorded; the first sequence compared below then begins with
    // the application's constructor.
    host->calls.clear();
    host->sequence.clear();
    // Keeps only the watched names, in order, and empties the record. Each use therefore covers
    // just what happened since the previous one, and a new host call outside the list does not
    // break the expectations.
    const auto hostSequence = [this] {
        static const std::vector<std::string> watched = {
            "native onCommonCallback", "initGameShare",        "setGameShareInfo",
            "showDialogAds",           "getCurrentTime",       "startAIDLoading",
            "stopAIDLoading",          "scheduleNotification", "cancelAllNotifications"};
        std::vector<std::string> seen;
        for (const std::string& name : host->sequence)
            if (std::find(watched.begin(), watched.end(), name) != watched.end()) seen.push_back(name);
        host->sequence.clear();
        return seen;
    };
    // Reads the idle counter's saved values back through the data manager. The defaults "absent"
    // and -1 differ from a saved zero, so a key that was not written shows up as a mismatch.
    const auto idleKeys = [] {
        const char* const texts[] = {"TRILLION_KEY_SCORE", "TRILLION_KEY_MAX_SCORE", "TRILLION_KEY_TAP_COUNT",
                                     "TRILLION_KEY_TAP_SCORE", "TRILLION_KEY_TOTAL_TIME"};
        DataManager& data = *DataManager::getInstance();
        std::map<std::string, std::string> keys;
        for (const char* key : texts)
            keys[key] = data.loadData(key, std::string("absent"), true);
        keys["TRILLION_KEY_LOCAL_TIME"] = std::to_string(data.loadData("TRILLION_KEY_LOCAL_TIME", -1, true));
        keys["TRILLION_KEY_FEVER_TIME"] = std::to_string(data.loadData("TRILLION_KEY_FEVER_TIME", -1.0f, true));
        return keys;
    };
    // One score serves for both the current and the highest value, because nothing is spent in
    // this test. The tap and total-time keys stay "0" since there is no tap. The fever goes
    // through std::to_string on both sides, so the texts have the same six decimals.
    const auto expectedKeys = [](const std::string& score, int64_t clockTime, float fever) {
        return std::map<std::string, std::string>{{"TRILLION_KEY_SCORE", score},
                                                  {"TRILLION_KEY_MAX_SCORE", score},
                                                  {"TRILLION_KEY_TAP_COUNT", "0"},
                                                  {"TRILLION_KEY_TAP_SCORE", "0"},
                                                  {"TRILLION_KEY_TOTAL_TIME", "0"},
                                                  {"TRILLION_KEY_LOCAL_TIME", std::to_string(clockTime)},
                                                  {"TRILLION_KEY_FEVER_TIME", std::to_string(fever)}};
    };
    // Taken before the start-up; every later clock value in the test is an offset from it.
    const int64_t launch = clock->epochSeconds();

    eng::Director::instance().reset();
    GameApplication application;
    application.setLanguageCode(eng::Language::English);
    ASSERT_TRUE(application.start(uitest::OffscreenView::instance()));
    // A zero-length frame lets the director run its first scene without moving the clock, so the
    // saved local time still equals the launch time.
    frame(0);
    // The fixture's pointers referred to the facade destroyed at the top of the test, so they are
    // taken again from the one the start-up made.
    game = Game::getInstance();
    manager = game->getGameManager();
    // The constructor clears the host's callback; start-up sets it before the idle counter and the
    // game in progress are made, and shows the weekly prompt of a first run in between. The game in
    // progress reads the host clock for its free-coin timer when it is made and on every return.
    EXPECT_EQ(hostSequence(), (std::vector<std::string>{"native onCommonCallback", "initGameShare", "setGameShareInfo",
                                                        "native onCommonCallback", "showDialogAds", "getCurrentTime",
                                                        "startAIDLoading"}));
    EXPECT_EQ(idleKeys(), expectedKeys("0", launch, 0));
    RecordingCommon common;
    game->setCommonListener(&common);
    CommonFunction::deliverCommon("key", "value");
    EXPECT_EQ(common.heard, std::vector<std::string>{"key=value"}) << "the host's callback reaches the facade";
    // The listener is a local of this test, so the facade has to let go of its address before the
    // test ends.
    game->setCommonListener(nullptr);

    // A fever starts an hour in; an hour later the game goes to the background and stays away
    // two hours, all of which are credited. The fever's 30 s count double, in the first slice.
    clock->advance(3600);
    // No frame runs between the two advances, so nothing is produced and the fever does not wear
    // down: the background saves a score of 0 and the full 30 s at launch + 7200.
    game->getTrillion()->enableFever();
    clock->advance(3600);
    application.enterBackground();
    EXPECT_EQ(hostSequence(), (std::vector<std::string>{"stopAIDLoading", "scheduleNotification",
                                                        "scheduleNotification", "scheduleNotification"}));
    EXPECT_EQ(idleKeys(), expectedKeys("0", launch + 7200, 30)) << "the background stamps the idle clock";

    clock->advance(7200);
    application.enterForeground();
    // The ads hub's resume restarts the other-apps loading.
    EXPECT_EQ(hostSequence(), (std::vector<std::string>{"startAIDLoading", "cancelAllNotifications", "getCurrentTime"}))
        << "no weekly prompt four hours after the last";
    // Produced in slices of an hour: the fever ran out 3600 s after it was resumed, and no later
    // slice wore it down further.
    EXPECT_EQ(idleKeys(), expectedKeys(std::to_string(7200 + 30), launch + 4 * 3600, 30 - 3600));

    // A week away: capped at twelve hours, two in full and ten at a quarter, and the prompt is due.
    application.enterBackground();
    // Called only to empty the record, so that the stop and the reminders of this background do
    // not appear in the next comparison.
    hostSequence();
    // 604800 s is seven days. Twelve hours count: 7200 s in full and 36000 s at a quarter, which
    // is 9000. On top of the 7230 from before, the score becomes 23430. The fever stays at -3570,
    // since a spent fever neither doubles nor wears further.
    clock->advance(604800);
    application.enterForeground();
    EXPECT_EQ(hostSequence(), (std::vector<std::string>{"startAIDLoading", "showDialogAds", "cancelAllNotifications",
                                                        "getCurrentTime"}));
    EXPECT_EQ(idleKeys(), expectedKeys(std::to_string(7230 + 7200 + 36000 / 4), clock->epochSeconds(), 30 - 3600));
    // Showing the prompt stamps its time, which is what the next weekly check counts from.
    EXPECT_EQ(eng::SettingsStore::instance().getInt("DIALOG_FB_LAST_TIME", 0),
              static_cast<int32_t>(clock->epochSeconds()));
}

TEST_F(GameApplicationTest, AFrameBelowOneAndAHalfTimesAsTallAsWideIsATabletFittedToTheHeight) {
    struct Case {
        eng::Size frame;
        eng::ResolutionPolicy policy;
    };
    // 1024/768 is about 1.33 and falls below the limit, 1920/1080 is about 1.78 and lies above it.
    // 1500/1000 is exactly 1.5 and still fits to the width, so the limit itself does not count as
    // a tablet.
    const Case cases[] = {{{768, 1024}, eng::ResolutionPolicy::FixedHeight},
                          {{1080, 1920}, eng::ResolutionPolicy::FixedWidth},
                          {{1000, 1500}, eng::ResolutionPolicy::FixedWidth}};
    for (const Case& c : cases) {
        eng::Director::instance().reset();
        // The facade is destroyed for each frame, so every start-up has to build its own and its
        // release mode is not left from the previous case.
        Game::destroyInstance();
        FramedView view(c.frame);
        eng::Director::instance().setView(&view);
        {
            GameApplication application;
            ASSERT_TRUE(application.start(view));
            EXPECT_EQ(view.policy(), c.policy) << c.frame.width << "x" << c.frame.height;
            EXPECT_EQ(view.designResolution().width, 640);
            EXPECT_EQ(view.designResolution().height, 1024);
            EXPECT_EQ(application.getForegroundCount(), 0);
            EXPECT_EQ(Game::getInstance()->getMode(), GAME_MODE_RELEASE);
            EXPECT_DOUBLE_EQ(application.animationInterval(), 1.0 / 60);
            EXPECT_FALSE(eng::Director::instance().isDisplayStats()) << "no statistics in release";
            frame(0);
            eng::Scene* first = eng::Director::instance().runningScene();
            ASSERT_NE(first, nullptr);
            EXPECT_NE(first->childByName("splash"), nullptr) << "the splash comes first";
            EXPECT_EQ(calls("startAIDLoading").size(), 1u);
            // Emptied for the next frame, whose start-up must again make exactly one loading call.
            host->calls.clear();
            eng::Director::instance().reset();
        }
    }
    // The framed views were locals of the loop and are gone, so the director is given the shared
    // view, which outlives the test.
    eng::Director::instance().setView(&uitest::OffscreenView::instance());
}

TEST_F(GameApplicationTest, TheDailyReminderWaitsUntilNineInTheEveningOfTheNextDay) {
    // The expected value is the rest of today plus 21 hours, or 1440 - (60h + m) + 1260. For 10:30
    // that is 1440 - 630 + 1260 = 2070. At 20:59 today's 21:00 is one minute off, yet the answer
    // is 1441, the next day's.
    const std::pair<std::pair<int, int>, int> cases[] = {
        {{21, 0}, 1440}, {{0, 0}, 2700}, {{20, 59}, 1441}, {{10, 30}, 2070}, {{23, 59}, 1261}};
    for (const auto& [time, minutes] : cases)
        EXPECT_EQ(GameApplication::minutesToNextDay2100(time.first, time.second), minutes)
            << time.first << ":" << time.second;
}

TEST_F(GameApplicationTest, TheBackgroundSchedulesThreeRemindersAndSavesTheGameWhileTheFrameLoopStops) {
    GameApplication application;
    application.setLanguageCode(eng::Language::English);
    manager->startGame(false);
    // Lost since the last save: the background writes the game again.
    eng::SettingsStore::instance().remove("KEY_COIN");
    // The loop has to be running first, or the check that the background stops it would pass
    // without proving anything.
    eng::Director::instance().startAnimation();
    application.enterBackground();

    EXPECT_FALSE(eng::Director::instance().isAnimating());
    EXPECT_TRUE(AdsManager::getInstance()->isPaused());
    EXPECT_EQ(calls("stopAIDLoading").size(), 1u);
    const auto reminders = calls("scheduleNotification");
    ASSERT_EQ(reminders.size(), 3u);
    const std::time_t now = static_cast<std::time_t>(clock->epochSeconds());
    std::tm local{};
    // The daily reminder is set by the device's wall clock, so the expected delay is worked out
    // from the same virtual time in the local zone.
    localtime_r(&now, &local);
    // Compared by index, so the order of scheduling counts too. Delays and intervals are in
    // minutes: 1440 is one day, 4320 three. Only the daily reminder repeats.
    const struct {
        const char* tag;
        int delay;
        bool repeat;
        int interval;
    } expected[] = {{"DAY_1", 1440, false, 0},
                    {"DAY_3", 4320, false, 0},
                    {"DAILY_2100", GameApplication::minutesToNextDay2100(local.tm_hour, local.tm_min), true, 1440}};
    for (size_t k = 0; k < 3; ++k) {
        const auto& args = reminders[k].args;
        EXPECT_EQ(std::get<std::string>(args[1]), expected[k].tag);
        EXPECT_EQ(std::get<int32_t>(args[2]), expected[k].delay) << expected[k].tag;
        EXPECT_EQ(std::get<int32_t>(args[3]), 0);
        EXPECT_EQ(std::get<bool>(args[4]), expected[k].repeat);
        EXPECT_EQ(std::get<int32_t>(args[5]), expected[k].interval);
        EXPECT_FALSE(std::get<std::string>(args[0]).empty());
    }
    EXPECT_NE(std::get<std::string>(reminders[0].args[0]), "NOTIFICATION_DAY_1") << "the text comes from the table";
    EXPECT_TRUE(calls("getScheduledNotifications").empty()) << "the list is logged only in the debug modes";
    // The key was removed above and -1 stands for a missing one, so a match with the current coins
    // means that the background wrote it.
    EXPECT_EQ(DataManager::getInstance()->loadData("KEY_COIN", -1, true), manager->getCoin())
        << "the game in progress is saved";

    application.enterForeground();
    EXPECT_TRUE(eng::Director::instance().isAnimating());
    EXPECT_FALSE(AdsManager::getInstance()->isPaused());
    EXPECT_EQ(calls("cancelAllNotifications").size(), 1u);
}

TEST_F(GameApplicationTest, DialogAdsStartOnTheSecondReturnAndAnInterstitialShowsUnlessAVideoOrASignInRuns) {
    GameApplication application;
    application.setLanguageCode(eng::Language::English);
    struct Return {
        bool purchaseOrVideo;
        bool signingIn;
        int foregroundCount;
        bool interstitial;
    };
    // The rows run in order on one application, so each depends on those before it. The count goes
    // to 1, then 2, and stays at 2 on later returns. A video or a sign-in holds back the
    // interstitial but not the count.
    const Return returns[] = {
        {false, false, 1, true}, {true, false, 2, false}, {false, true, 2, false}, {false, false, 2, true}};
    for (const Return& r : returns) {
        // The fake's record grows through the whole loop, so each row looks only at the difference
        // its own return makes.
        const long before = interstitialsShown();
        game->setIsPurchaseOrVideoActive(r.purchaseOrVideo);
        game->setSigningIn(r.signingIn);
        application.enterBackground();
        application.enterForeground();
        EXPECT_EQ(application.getForegroundCount(), r.foregroundCount);
        EXPECT_EQ(interstitialsShown() - before, r.interstitial ? 1 : 0)
            << "video " << r.purchaseOrVideo << ", sign-in " << r.signingIn;
        EXPECT_FALSE(game->isSigningIn()) << "every return clears the sign-in mark";
        // The helper itself calls showDialogAds(true), yet after the first return nothing may
        // reach the host: only the second return opens the way.
        EXPECT_EQ(dialogAdsReachHost(), r.foregroundCount == 2);
    }
    game->setIsPurchaseOrVideoActive(false);
}

TEST_F(GameApplicationTest, GoingToTheBackgroundDuringADragSavesTheBoardWithThePieceBackInItsCell) {
    GameApplication application;
    manager->startGame(false);
    eng::Director::instance().replaceScene(GameScene::scene(true, false));
    frame(0);
    run(0.1);
    // Taken before the touch, so it describes the board with every piece in its cell.
    const std::string before = manager->getBoardManager().getDataString();
    // Scans the 48 cells as 8 rows of 6 and stops at the first alien; index 13, for instance, is
    // row 2, column 1. If there is none, row stays -1 and the assertion ends the test before the
    // position is used.
    int row = -1, col = -1;
    for (int at = 0; at < 48 && row < 0; ++at)
        if (manager->isAlienPiece(at / 6, at % 6)) row = at / 6, col = at % 6;
    ASSERT_GE(row, 0);
    const eng::Vec2 from = manager->getGridPosition(row, col);
    eng::EventDispatcher::instance().touchBegan(1, from);
    // The touch is moved but not ended, so the drag is still open when the background comes. Both
    // the saved string and the live board must then equal the one from before the drag.
    eng::EventDispatcher::instance().touchMoved(1, from + eng::Vec2(45, 0));
    application.enterBackground();
    EXPECT_EQ(DataManager::getInstance()->loadData("KEY_BOARD_CURR_DATA_STRING", std::string(), true), before);
    EXPECT_EQ(manager->getBoardManager().getDataString(), before);
}

TEST_F(GameApplicationTest, AJapaneseDeviceGetsTheResumeSpotOfItsOwnNetworkOnReturn) {
    for (const char* name : {"initImobile", "createImobile", "showImobile"})
        host->answer(name);
    // The facade sets the networks up by the device language when it is built.
    GameApplication application;
    application.setLanguageCode(eng::Language::Japanese);
    // The facade and the ads hub of the set-up were built before the language changed. Both are
    // destroyed after setLanguageCode(), so that the new ones choose their network for Japanese.
    Game::destroyInstance();
    AdsManager::destroyInstance();
    game = Game::getInstance();
    application.enterBackground();
    application.enterForeground();
    const auto shown = calls("showImobile");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(std::get<std::string>(shown[0].args[0]), Settings::get("IMOBILE_SPOT_RESUME"));
    // The return shows one ad in total: the Japanese network's spot takes the place of the usual
    // interstitial and does not come on top of it.
    EXPECT_EQ(interstitialsShown(), 0);
}

} // namespace
