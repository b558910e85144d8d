// The facade against fake plugin services and a fake host, on the virtual clock.
#include "Game.h"

#include "Engine/App/Application.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameEngine/DataManager.h"
#include "GameEngine/FakeHost.h"
#include "GameEngine/LocalizationManager.h"
#include "Idle/Trillion.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Records what the facade asks for and answers nothing by itself. The tests play the store's part
// by calling the listener with a result when they choose.
struct FakeStore final : plugins::StoreService {
    plugins::StoreListener* listener = nullptr;
    std::vector<std::string> bought;
    void init() override {}
    void setListener(plugins::StoreListener* l) override { listener = l; }
    void purchase(const std::string& id) override { bought.push_back(id); }
    // Goes into the same list as the purchases, which keeps the order of the two kinds of request.
    void restore() override { bought.push_back("restore"); }
};

// Records requests as text. Signing in leaves signedIn as it is, so a test decides itself when the
// player counts as signed in.
struct FakeGameServices final : plugins::GameServicesService {
    plugins::GameServicesListener* listener = nullptr;
    bool signedIn = false;
    std::vector<std::string> asked;
    void init() override {}
    void setListener(plugins::GameServicesListener* l) override { listener = l; }
    void signIn() override { asked.push_back("signIn"); }
    void signOut() override {}
    bool isSignedIn() override { return signedIn; }
    std::string accountId() override { return {}; }
    std::string accountInfo(const std::string&) override { return {}; }
    void submitScore(const std::string& board, long score) override {
        asked.push_back("submit " + board + " " + std::to_string(score));
    }
    void requestMyScore(const std::string&, int, int) override { asked.push_back("myScore"); }
    void requestPlayerCenteredScores(const std::string& board, int span, int type, int count) override {
        // The three numbers are joined without separators: 2, 2 and 1 read as "221".
        asked.push_back("centred " + board + " " + std::to_string(span) + std::to_string(type) + std::to_string(count));
    }
    void showLeaderboard(const std::string& board) override { asked.push_back("show [" + board + "]"); }
    void unlockAchievement(const std::string&) override {}
    void incrementAchievement(const std::string&, int) override {}
    void showAchievements() override {}
};

struct RecordingPurchases final : InAppPurchaseListener {
    std::vector<std::string> events;
    void onInAppPurchaseSuccess(const std::string& name) override { events.push_back("success " + name); }
    void onInAppPurchaseRestored(const std::string& name) override { events.push_back("restored " + name); }
};

// Keeps only the ranks; the other reports are ignored.
struct RecordingRanks final : GameCenterListener {
    std::vector<std::pair<std::string, int>> ranks;
    void onGameCenterConnectionStatusChanged(int) override {}
    void onGameCenterScoreSubmitted(const std::string&, long, bool, bool, bool) override {}
    void onGameCenterScoreRetrieved(const std::string&, int, int, long) override {}
    void onGameCenterRankRetrieved(const std::string& key, int rank) override { ranks.emplace_back(key, rank); }
    void onGameCenterIncrementalAchievementUnlocked(const std::string&) override {}
    void onGameCenterIncrementalAchievementStep(const std::string&, int) override {}
    void onGameCenterAchievementUnlocked(const std::string&, bool) override {}
};

// Gives each test a fresh game over fake services, a fake host, a virtual clock and its own
// settings file. All of these are installed before Game::getInstance(), because start-up already
// calls the host and registers the service listeners.
class Facade : public ::testing::Test {
protected:
    void SetUp() override {
        dir = temp.path();
        // The database lies in this test's temporary folder, so the game sees a first run with
        // nothing saved.
        eng::SettingsStore::setInstance(eng::SettingsStore::open((dir / "settings.sqlite").string()));
        eng::FileUtils::instance().setAssetsRoot(std::string(QORVANE_BINARY_DIR) + "/assets");
        eng::FileUtils::instance().setWritablePath(dir.string());
        eng::Clock::install(clock);
        auto fakeHost = std::make_unique<FakeHost>();
        // Ownership moves to HostRuntime below; this plain pointer is kept to inspect the calls
        // and is valid until TearDown() installs null. The store and the services are handled in
        // the same way.
        host = fakeHost.get();
        for (const char* name : {"showDialogAds", "adBrixIAPTracking", "initGameShare", "setGameShareInfo"})
            host->answer(name);
        HostRuntime::install(std::move(fakeHost));
        auto s = std::make_unique<FakeStore>();
        store = s.get();
        plugins::install(std::move(s));
        auto g = std::make_unique<FakeGameServices>();
        services = g.get();
        plugins::install(std::move(g));
        // Drops an instance left by an earlier test, so nothing it holds carries over.
        LocalizationManager::destroyInstance();
        game = Game::getInstance();
    }
    void TearDown() override {
        // The game goes first, while the services, host and clock it uses are still installed.
        Game::destroyInstance();
        // The scheduler outlives the test, so a delayed step still waiting in it could otherwise
        // run during the next one.
        eng::Director::instance().scheduler().clear();
        plugins::install(std::unique_ptr<plugins::StoreService>());
        plugins::install(std::unique_ptr<plugins::GameServicesService>());
        HostRuntime::install(nullptr);
        eng::Clock::install(nullptr);
    }
    // Moves the clock and the scheduler together in steps of a sixtieth of a second. Only whole
    // steps are taken, so the time passed can exceed the request by up to about a frame; tests
    // therefore stay clear of a limit, such as 0.45 and then 0.1 around half a second.
    void passTime(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            clock->advance(1.0 / 60);
            eng::Director::instance().scheduler().update(1.0f / 60);
        }
    }
    std::vector<std::string> hostCalls(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& c : host->calls)
            if (c.name == name) out.push_back(c.name);
        return out;
    }

    test::TempFolder temp{"qorvane-facade"};
    std::filesystem::path dir;
    // A fixed starting second, so no result depends on the machine's time.
    std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>(1767225600);
    FakeHost* host = nullptr;
    FakeStore* store = nullptr;
    FakeGameServices* services = nullptr;
    Game* game = nullptr;
};

// Follows the flag through overlapping requests: each result starts a half-second wait, and a wait
// that runs out must not clear the flag while a newer request is still open.
TEST_F(Facade, APurchaseFlagClearsHalfASecondAfterItsResultAndANewPurchaseKeepsIt) {
    RecordingPurchases purchases;
    game->setInAppPurchaseListener(&purchases);
    game->purchase("coin_pack_1");
    EXPECT_TRUE(game->getIsPurchaseOrVideoActive());
    ASSERT_NE(store->listener, nullptr);
    plugins::Product product{"coin_pack_1", "coin_pack_1", "t1", "$0.99", 0.99f, "USD"};
    store->listener->onPurchaseSuccess(product);
    EXPECT_EQ(purchases.events, std::vector<std::string>{"success coin_pack_1"});
    EXPECT_EQ(hostCalls("adBrixIAPTracking").size(), 1u);
    passTime(0.3f);
    game->restore(); // a new purchase before the clearing: the clearing must not end it
    // Now 0.8 seconds after the purchase's result, so its wait is over; only the open restore
    // keeps the flag set.
    passTime(0.5f);
    EXPECT_TRUE(game->getIsPurchaseOrVideoActive());
    store->listener->onRestoreComplete(true, "");
    // The half second counts from the restore's end: the flag is still set at 0.45 and gone at
    // 0.55.
    passTime(0.45f);
    EXPECT_TRUE(game->getIsPurchaseOrVideoActive());
    passTime(0.1f);
    EXPECT_FALSE(game->getIsPurchaseOrVideoActive());
    // Without a listener the result is still tracked and the flag still clears.
    game->setInAppPurchaseListener(nullptr);
    game->purchase("Remove-Ads");
    // The result names another product than the one just asked for, and still ends the purchase:
    // the flag does not depend on matching ids.
    store->listener->onPurchaseSuccess(product);
    passTime(0.6f);
    EXPECT_FALSE(game->getIsPurchaseOrVideoActive());
    EXPECT_EQ(hostCalls("adBrixIAPTracking").size(), 2u);
}

// With a restore and a purchase open at once, the flag may clear only after both have ended, in
// whatever order the store reports them.
TEST_F(Facade, APurchaseFlagLastsUntilEveryPurchaseAndRestoreAskedForHasEnded) {
    // The remove-ads offer restores first and then buys: the restore ends first, the purchase
    // is still on the store's sheet.
    const plugins::Product product{"Remove-Ads", "Remove-Ads", "", "$1.99", 1.99f, "USD"};
    game->restore();
    game->purchase("Remove-Ads");
    ASSERT_NE(store->listener, nullptr);
    store->listener->onPurchaseRestored(product); // one restored product does not end the restore
    store->listener->onRestoreComplete(true, "");
    // Twice the usual wait, to show that the restore's end alone clears nothing while the purchase
    // is open.
    passTime(1.0f);
    EXPECT_TRUE(game->getIsPurchaseOrVideoActive());
    // A cancellation ends a purchase just as a success does, with the same half-second wait.
    store->listener->onPurchaseCanceled(product);
    passTime(0.45f);
    EXPECT_TRUE(game->getIsPurchaseOrVideoActive());
    passTime(0.1f);
    EXPECT_FALSE(game->getIsPurchaseOrVideoActive());
    // A result the store sends unasked (an earlier purchase delivered late) ends nothing more.
    store->listener->onPurchaseSuccess(product);
    // The unasked result must not upset the bookkeeping: this new purchase needs just one result
    // of its own, here a failure, for the flag to clear.
    game->purchase("coin_pack_1");
    store->listener->onPurchaseFailure(product, "declined");
    passTime(0.6f);
    EXPECT_FALSE(game->getIsPurchaseOrVideoActive());
}

TEST_F(Facade, TheReviewIsOfferedAtExactlyThreeResults) {
    // Each tuple holds the result count, whether the review was already shown, and the expected
    // answer. A count of 4 is refused like 2, so the offer is not made up for later.
    for (const auto& [count, shown, expected] : {std::tuple{2, false, false}, std::tuple{3, false, true},
                                                 std::tuple{4, false, false}, std::tuple{3, true, false}}) {
        game->setGameResultCount(count);
        game->setIsShownReview(shown);
        EXPECT_EQ(game->canShowReview(), expected) << count << shown;
    }
}

TEST_F(Facade, GameServicesSignInWhereTheyMustAndRankingAsksOnlyWhenSignedIn) {
    // Signed out, a ranking request is dropped silently and does not start a sign-in.
    game->retrieveRanking("best");
    EXPECT_TRUE(services->asked.empty());
    // Signed out, this asks for a sign-in instead of showing the board. It does not set the
    // signing-in state, which signInGameCenter() does below.
    game->showLeaderboard("best", false);
    EXPECT_EQ(services->asked, std::vector<std::string>{"signIn"});
    EXPECT_FALSE(game->isSigningIn());
    services->signedIn = true;
    services->asked.clear();
    // With true the board name is left out and the service gets an empty one; with false it gets
    // "best".
    game->showLeaderboard("best", true);
    game->showLeaderboard("best", false);
    game->retrieveRanking("best");
    EXPECT_EQ(services->asked, (std::vector<std::string>{"show []", "show [best]", "centred best 221"}));
    game->signInGameCenter();
    EXPECT_TRUE(game->isSigningIn());
}

TEST_F(Facade, PlayerCentredScoresReportOnlyAUsableRank) {
    RecordingRanks ranks;
    game->setGameCenterListener(&ranks);
    auto* listener = services->listener;
    ASSERT_NE(listener, nullptr);
    // In turn: no entry, an entry without a rank, a rank given as text, a rank too large for an
    // int, text that is not JSON, and an object where an array is expected. None may reach the
    // listener.
    for (const char* json : {"[]", "[{}]", "[{\"rank\":\"3\"}]", "[{\"rank\":1e20}]", "not json", "{\"rank\":2}"})
        listener->onPlayerCenteredScores("best", 2, 2, json);
    EXPECT_TRUE(ranks.ranks.empty());
    // The fraction is cut off, so 12.9 reports 12, under a key made of "GameCenter_Rank_" and the
    // board's name.
    listener->onPlayerCenteredScores("best", 2, 2, "[{\"rank\":12.9}]");
    EXPECT_EQ(ranks.ranks, (std::vector<std::pair<std::string, int>>{{"GameCenter_Rank_best", 12}}));
}

TEST_F(Facade, TheHostCallbackGoesToTheFirstListenerThatTakesIt) {
    RecordingRanks ranks;
    game->setGameCenterListener(&ranks);
    Game::onCommonCallback("GameShare", "1"); // no share listener: falls through to the rank test, then drops
    // The number is read past the leading space and up to the first other character, so " 42 more"
    // gives 42. The key is passed on whole.
    Game::onCommonCallback("GameCenter_Rank_best", " 42 more");
    EXPECT_EQ(ranks.ranks, (std::vector<std::pair<std::string, int>>{{"GameCenter_Rank_best", 42}}));
}

TEST_F(Facade, TheWeeklyPromptComesOnTheFirstRunAndThenNoSoonerThanAWeek) {
    EXPECT_EQ(hostCalls("showDialogAds").size(), 1u); // during init, on a first run
    // One second short of a week (7 * 86400 = 604800), so the prompt must not come again yet.
    clock->advance(604799);
    game->showFBPromoteDialog();
    EXPECT_EQ(hostCalls("showDialogAds").size(), 1u);
    // Exactly a week now: the limit itself already counts as due.
    clock->advance(1);
    game->showFBPromoteDialog();
    EXPECT_EQ(hostCalls("showDialogAds").size(), 2u);
}

// Covers the points credited for time away: the full and reduced rates, that no absence is paid
// twice, that the result reaches the disk, and how a fever is used up by the slices.
TEST_F(Facade, TheIdleCatchUpProducesEachAbsenceOnceInSlicesOfAnHour) {
    // The packaged table: 1 point a second, a fever doubles, two hours of sleep count in full and
    // the rest at a quarter, twelve at most.
    Trillion& idle = *game->getTrillion();
    // At one point a second the scores below can be read directly as seconds.
    ASSERT_EQ(idle.getTotalProduceRate(), 1);
    DataManager& data = *DataManager::getInstance();
    const auto saved = [&](const char* key) { return data.loadData(key, std::string(), true); };
    EXPECT_EQ(saved("TRILLION_KEY_SCORE"), "0");

    Game::destroyInstance(); // killed without a background event
    clock->advance(10 * 3600);
    // The earlier game and its Trillion are gone, so the pointer has to be fetched anew before
    // use, and references into the old game must not be used again.
    game = Game::getInstance();
    // Ten hours are 36000 seconds: the first 7200 count in full and the other 28800 at a quarter,
    // also 7200, which makes 14400.
    EXPECT_EQ(game->getTrillion()->getScore(), 7200 + 28800 / 4);
    // The start-up above has already credited the absence, so a second call at the same moment
    // must add nothing.
    game->calcTrillionAfterSleep(); // a return with no time away
    EXPECT_EQ(game->getTrillion()->getScore(), 14400);
    // Closing the store and opening it again from its file shows that the score was written out
    // and not just held in memory.
    eng::SettingsStore::setInstance(nullptr);
    eng::SettingsStore::setInstance(eng::SettingsStore::open((dir / "settings.sqlite").string()));
    EXPECT_EQ(saved("TRILLION_KEY_SCORE"), "14400");
    EXPECT_EQ(saved("TRILLION_KEY_MAX_SCORE"), "14400");

    // Thirty seconds of fever when the game left: the first slice uses them up and ends the fever
    // its own length after it resumed, so what is left tells the first slice's length.
    const struct {
        int away;
        // With 3601 seconds away the first slice is 3600 long and leaves 30 - 3600 = -3570; the
        // remaining second no longer changes it. 7200 seconds make two full slices and the same
        // value.
        float feverLeft;
    } cases[] = {{0, 30}, {1800, 30 - 1800}, {3601, 30 - 3600}, {7200, 30 - 3600}};
    for (const auto& c : cases) {
        Trillion& t = *game->getTrillion();
        // The score grows from case to case, so only the difference is compared.
        const int64_t before = t.getScore();
        // Puts the saved state where it would be had the game left c.away seconds ago in the
        // middle of a fever; the call below reads both values.
        data.saveData("TRILLION_KEY_FEVER_TIME", 30.0f, true);
        data.saveData("TRILLION_KEY_LOCAL_TIME", static_cast<int>(clock->epochSeconds() - c.away), true);
        game->calcTrillionAfterSleep();
        // The fever doubles 30 of the seconds, which adds 30 points: 1800 seconds give 1830. Even
        // 7200 seconds stay within the two hours at full rate, so nothing is reduced.
        EXPECT_EQ(t.getScore() - before, c.away > 0 ? c.away + 30 : 0) << c.away << " s away";
        EXPECT_EQ(data.loadData("TRILLION_KEY_FEVER_TIME", 0.0f, true), c.feverLeft) << c.away << " s away";
        EXPECT_EQ(data.loadData("TRILLION_KEY_LOCAL_TIME", 0, true), static_cast<int>(clock->epochSeconds()))
            << "saved and stamped anew, even with nothing to produce";
    }
}

TEST_F(Facade, StartUpPreparesSharingWithPlaceholderTextsAndAWebLink) {
    // The size of the list stands for "not found yet", so the loop keeps only the first call of
    // each name.
    size_t init = host->calls.size();
    size_t info = host->calls.size();
    for (size_t i = 0; i < host->calls.size(); ++i) {
        if (host->calls[i].name == "initGameShare" && init == host->calls.size()) init = i;
        if (host->calls[i].name == "setGameShareInfo" && info == host->calls.size()) info = i;
    }
    ASSERT_LT(init, info); // set up first, then given its texts
    const auto& args = host->calls[info].args;
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(std::get<std::string>(args[0]), "Title");
    EXPECT_EQ(std::get<std::string>(args[1]), "Desc");
    // A search backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    EXPECT_EQ(std::get<std::string>(args[2]).rfind("https://", 0), 0u) << std::get<std::string>(args[2]);
    EXPECT_EQ(std::get<std::string>(args[3]), "share.png");
}

// The least an Application needs to be created; the test uses it just to set the language code.
class NoApp final : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

TEST_F(Facade, LanguageForTheMakersServiceAndTheModes) {
    NoApp app;
    // LANGUAGE_CHINESE gives "cn" while LANGUAGE_CHINESE_CN gives "en", so the two codes must not
    // be treated as one.
    const std::pair<int, const char*> languages[] = {
        {LANGUAGE_ENGLISH, "en"}, {LANGUAGE_CHINESE, "cn"}, {LANGUAGE_CHINESE_CN, "en"}, {LANGUAGE_JAPANESE, "ja"}};
    for (const auto& [code, expected] : languages) {
        // The game is not handed this object, yet getLanguage() follows the code set on it.
        app.setLanguageCode(code);
        EXPECT_EQ(game->getLanguage(), expected) << code;
    }
    std::vector<std::string> log;
    // The sink writes into the local log, so it has to be removed before that goes out of scope.
    eng::setLogSink([&](const std::string& line) { log.push_back(line); });
    // A value without a known name is accepted and logged as Unknown.
    game->setMode(static_cast<GameMode>(7));
    eng::setLogSink(nullptr);
    EXPECT_EQ(log.back(), "Game mode set to Unknown");
    game->setMode(GAME_MODE_CHEAT);
    EXPECT_TRUE(game->isCheatMode());
    EXPECT_FALSE(game->isDebugMode());
    // The combined mode answers yes to both the cheat and the debug question, while the plain
    // cheat mode above leaves debug off.
    game->setMode(GAME_MODE_DEBUG_CHEAT);
    EXPECT_TRUE(game->isCheatMode() && game->isDebugMode() && !game->isHintMode());
}

} // namespace
