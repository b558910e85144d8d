#include "Desktop/Host/SampleBanners.h"
#include "Desktop/Sandbox/SandboxAds.h"
#include "Desktop/Sandbox/SandboxGameServices.h"
#include "Desktop/Sandbox/SandboxSocial.h"
#include "Desktop/Sandbox/SandboxStore.h"
#include "Platform/Desktop/HostFixture.h"

using namespace desktop::host;
using namespace desktop::sandbox;

namespace {

// The fixture is built anew for each test, data folder included, so purchases and scores from one
// test do not reach the next.
class Sandbox : public test::HostTest {};

/// Writes every store event as a line.
class StoreLog final : public plugins::StoreListener {
public:
    std::vector<std::string> lines;
    void onStoreInitialized(bool ok) override { lines.push_back(ok ? "init" : "init failed"); }
    void onPurchaseSuccess(const plugins::Product& p) override { lines.push_back("success " + p.name); }
    // The reason is left out of the line, so the tests depend on which product failed and not on
    // the wording.
    void onPurchaseFailure(const plugins::Product& p, const std::string&) override {
        lines.push_back("failure " + p.name);
    }
    void onPurchaseCanceled(const plugins::Product& p) override { lines.push_back("cancel " + p.name); }
    void onPurchaseRestored(const plugins::Product& p) override { lines.push_back("restored " + p.name); }
    void onProductRequestSuccess(const std::vector<plugins::Product>&) override { lines.push_back("products"); }
    void onProductRequestFailure(const std::string&) override { lines.push_back("products failed"); }
    void onRestoreComplete(bool ok, const std::string&) override {
        lines.push_back(ok ? "restore complete" : "restore failed");
    }
};

class GamesLog final : public plugins::GameServicesListener {
public:
    std::vector<std::string> lines;
    void onConnectionStatusChanged(int status) override { lines.push_back("status " + std::to_string(status)); }
    // The three flags become digits in the order all time, week, today: "submitted 700 001" is a
    // score that is the best of today only.
    void onScoreSubmitted(const std::string&, long score, bool all, bool week, bool today) override {
        lines.push_back("submitted " + std::to_string(score) + " " + std::to_string(all) + std::to_string(week) +
                        std::to_string(today));
    }
    // Records the span and the score. The third argument is not written down, so a test cannot see
    // it in the log.
    void onMyScore(const std::string&, int span, int, long score) override {
        lines.push_back("mine " + std::to_string(span) + " " + std::to_string(score));
    }
    void onPlayerCenteredScores(const std::string&, int, int, const std::string& json) override {
        lines.push_back("rank " + json);
    }
    void onIncrementalAchievementUnlocked(const std::string& a) override { lines.push_back("unlocked " + a); }
    void onIncrementalAchievementStep(const std::string& a, int step) override {
        lines.push_back("step " + a + " " + std::to_string(step));
    }
    void onAchievementUnlocked(const std::string& a, bool newly) override {
        lines.push_back("achieved " + a + (newly ? " new" : " again"));
    }
};

// One object listens to both kinds of ad, so interstitial and banner events share a single list in
// the order they came.
class AdLog final : public plugins::AdInterstitialListener, public plugins::AdBannerListener {
public:
    std::vector<std::string> lines;
    // The answer that shouldDisplay gives. Set it to false before show() to decline the ad.
    bool display = true;
    // Runs inside onAdReceived, after the line is written, so a test can call back into the
    // service at that very moment. It may stay empty.
    std::function<void(const std::string&)> onReceived;
    void onCached(const std::string& l) override { lines.push_back("cached " + l); }
    bool shouldDisplay(const std::string& l) override {
        lines.push_back("should " + l);
        return display;
    }
    void onDisplay(const std::string& l) override { lines.push_back("display " + l); }
    void onDismiss(const std::string& l) override { lines.push_back("dismiss " + l); }
    void onClose(const std::string& l) override { lines.push_back("close " + l); }
    void onClick(const std::string& l) override { lines.push_back("click " + l); }
    void onReward(const std::string& l, int amount) override {
        lines.push_back("reward " + l + " " + std::to_string(amount));
    }
    void onFailedToLoad(const std::string& l, int code) override {
        lines.push_back("failed " + l + " " + std::to_string(code));
    }
    void onFailToRecordClick(const std::string&, unsigned) override {}
    void onConfirmation() override {}
    void onCompleteStore() override {}
    void onAdReceived(const std::string& name) override {
        lines.push_back("received " + name);
        if (onReceived) onReceived(name);
    }
    void onAdFailedToReceive(const std::string& name, const std::string&) override { lines.push_back("no ad " + name); }
    void onAdWillPresentScreen(const std::string&) override {}
    void onAdDidDismissScreen(const std::string&) override {}
    void onAdWillDismissScreen(const std::string&) override {}
    void onAdWillLeaveApplication(const std::string&) override {}
};

} // namespace

TEST_F(Sandbox, TheStoreBuysCancelsRestoresAndRefusesToSellRemoveAdsTwice) {
    StoreLog log;
    auto store = std::make_unique<SandboxStore>();
    store->setListener(&log);
    store->init();
    // Plays one purchase from the sheet to its result. The closing frame(0) gives callbacks that
    // wait for a frame their turn without moving the clock, so each result is in the log before
    // the next purchase begins.
    auto buy = [&](SandboxStore& s, const std::string& id, const char* button) {
        s.purchase(id);
        EXPECT_EQ(sheets().frontKind(), "store");
        EXPECT_EQ(buttonNames(), (std::vector<std::string>{SHEET_CANCEL, SHEET_OK}));
        EXPECT_TRUE(sheets().press(button));
        frame(0);
    };
    buy(*store, "Qorvane-IAP-Coin-50", SHEET_CANCEL);
    buy(*store, "Qorvane-IAP-Coin-50", SHEET_OK);
    buy(*store, "Qorvane-IAP-Coin-50", SHEET_OK); // coins may be bought again and again
    buy(*store, "Remove-Ads", SHEET_OK);
    // The sheet still opens for something already owned. The refusal comes after OK, as a failure
    // and not as a second success.
    buy(*store, "Remove-Ads", SHEET_OK);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"init", "cancel Qorvane-IAP-Coin-50", "success Qorvane-IAP-Coin-50",
                                        "success Qorvane-IAP-Coin-50", "success Remove-Ads", "failure Remove-Ads"}));

    // Another run: the purchase is remembered apart from the game's saved values. Restoring shows
    // no sheet, always completes, and buying again straight after still fails.
    log.lines.clear();
    // Only the data folder links this store to the last one. init() is not called on it, so no
    // "init" line is expected below.
    store = std::make_unique<SandboxStore>();
    store->setListener(&log);
    store->restore();
    EXPECT_EQ(sheets().count(), 0u);
    frame(0);
    buy(*store, "Remove-Ads", SHEET_OK);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"restored Remove-Ads", "restore complete", "failure Remove-Ads"}));

    // With nothing bought, a restore only completes.
    std::filesystem::remove(data.path() / SandboxStore::FILE_NAME);
    log.lines.clear();
    // The store object is the same as before, so this holds only if the purchase is looked up in
    // the file at each restore and not remembered in the object.
    store->restore();
    frame(0);
    EXPECT_EQ(log.lines, std::vector<std::string>{"restore complete"});
}

// Like a real store's, the sheet names the pack and its price in the player's language, as the
// game's shop does; the identifier is only for the purchase, whose result still carries it.
TEST_F(Sandbox, TheStoreSheetShowsThePacksNameAndPriceInThePlayersLanguage) {
    // Each row gives a device language, a product identifier, and the name and price the sheet
    // must show for them. Prices differ by language and not only in their sign, as with $1.99 and
    // 300円 for the same product.
    const struct {
        int language;
        const char* product;
        const char* name;
        const char* price;
    } cases[] = {
        {eng::Language::English, "Qorvane-IAP-Coin-500", "500 Coins", "$6.99"},
        {eng::Language::English, "Qorvane-IAP-Coin-50", "50 Coins", "$0.99"},
        {eng::Language::English, "Remove-Ads", "Remove Ads", "$1.99"},
        {eng::Language::Japanese, "Qorvane-IAP-Coin-500", "コイン500枚", "1100円"},
        {eng::Language::Japanese, "Remove-Ads", "広告削除", "300円"},
        {eng::Language::ChineseTraditional, "Qorvane-IAP-Coin-200", "200枚金幣", "NT$90"},
        {eng::Language::ChineseSimplified, "Qorvane-IAP-Coin-350", "350枚金币", "¥30"},
        {eng::Language::ChineseSimplified, "Remove-Ads", "移除广告", "¥12"},
    };
    StoreLog log;
    SandboxStore store;
    store.setListener(&log);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + c.product);
        // Must come before purchase(), because the sheet takes its words from the string table and
        // setLanguage drops the table of the previous row.
        setLanguage(c.language);
        store.purchase(c.product);
        ASSERT_EQ(sheets().frontKind(), "store");
        const Sheet& sheet = *sheets().front();
        ASSERT_EQ(sheet.rows.size(), 1u);
        EXPECT_EQ(sheet.rows[0].left, c.name);
        EXPECT_EQ(sheet.rows[0].right, c.price);
        // The identifier has hyphens where the English name has a space, so "Remove Ads" in the
        // text would not be mistaken for "Remove-Ads".
        EXPECT_EQ(sheet.body.find(c.product), std::string::npos);
        // Drops the previous row's cancel line, so the comparison below sees this row's alone.
        log.lines.clear();
        EXPECT_TRUE(sheets().press(SHEET_CANCEL));
        frame(0);
        EXPECT_EQ(log.lines, std::vector<std::string>{std::string("cancel ") + c.product});
    }
    // A product that the game does not sell can only be named by its identifier.
    store.purchase("Qorvane-Unknown");
    // An unknown product still gets its one row, with an empty price. The sheet stays open here,
    // and the fixture's TearDown closes it.
    ASSERT_EQ(sheets().front()->rows.size(), 1u);
    EXPECT_EQ(sheets().front()->rows[0].left, "Qorvane-Unknown");
    EXPECT_EQ(sheets().front()->rows[0].right, "");
}

TEST_F(Sandbox, GameServicesSignInWithoutASheetAndRankTheLatestScore) {
    GamesLog log;
    SandboxGameServices games;
    games.setListener(&log);
    games.init();
    EXPECT_FALSE(games.isSignedIn());
    games.signIn();
    // The state changes within signIn() itself, while the listener hears of it only once a frame
    // has run.
    EXPECT_TRUE(games.isSignedIn());
    EXPECT_EQ(sheets().count(), 0u);
    EXPECT_TRUE(log.lines.empty()); // in a later frame
    frame(0);
    EXPECT_EQ(log.lines, std::vector<std::string>{"status 1000"});

    const std::string board = "qorvane_highest_score";
    // A board without scores has no rank and answers with an empty list, not with a rank of zero.
    EXPECT_EQ(games.rankJson(board, 2), "[]");
    games.submitScore(board, 500);
    games.submitScore(board, 900);
    // Moves the virtual clock by 172800 seconds in a single frame, so 500 and 900 stop being
    // today's scores without any real waiting.
    frame(2 * 86400); // two days later
    games.submitScore(board, 700);
    // The rank is that of the latest score, not the best: over all time 700 stands behind 900 and
    // ahead of 500, which makes it 2.
    games.requestPlayerCenteredScores(board, 2, 2, 1);
    // Span 0 is today and span 2 is all time, so the two requests for this board answer 700 and
    // 900. A board that has no score answers -1.
    games.requestMyScore(board, 0, 2);
    games.requestMyScore(board, 2, 2);
    games.requestMyScore("nothing", 2, 2);
    frame(0);
    // The first line is skipped because "status 1000" from signing in is still in the log. 500 and
    // 900 were each the best of every span when sent, while 700 comes after 900 and leads only
    // today.
    EXPECT_EQ(std::vector<std::string>(log.lines.begin() + 1, log.lines.end()),
              (std::vector<std::string>{"submitted 500 111", "submitted 900 111", "submitted 700 001",
                                        "rank [{\"rank\":2}]", "mine 0 700", "mine 2 900", "mine 2 -1"}));
    EXPECT_EQ(games.rankJson(board, 0), "[{\"rank\":1}]"); // only today's scores count for today
    EXPECT_EQ(games.rankJson("qorvane_level_7_combined", 2), "[]");

    // The board is kept on this machine and shown as local, the latest score marked.
    SandboxGameServices later;
    // This object was given no scores itself, so the rank it reports must come from what the first
    // one stored.
    later.init();
    EXPECT_EQ(later.rankJson(board, 2), "[{\"rank\":2}]");
    later.showLeaderboard(board);
    ASSERT_EQ(sheets().frontKind(), "leaderboard");
    // A reference into the front sheet, so it must not be used after the press below closes that
    // sheet.
    const auto& rows = sheets().front()->rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].right, "900");
    // Rows run from the highest score down: 900, then 700, then 500. The second is the latest one
    // sent, in line with the rank of 2.
    EXPECT_TRUE(rows[1].highlight);
    EXPECT_EQ(sheets().front()->title, LocalizedString("HOST_LEADERBOARD_TITLE", "?"));
    EXPECT_TRUE(sheets().press(SHEET_OK));

    EXPECT_EQ(games.accountId(), SandboxGameServices::ACCOUNT_ID);
    EXPECT_EQ(games.accountInfo("id"), SandboxGameServices::ACCOUNT_ID);
    games.unlockAchievement("first");
    games.unlockAchievement("first");
    // Steps add up across calls: 3 is reported as 3, and 4 more as 7.
    games.incrementAchievement("steps", 3);
    games.incrementAchievement("steps", 4);
    // Clearing after the calls is deliberate in its order: the reports come only with the next
    // frame, and one sent at once would be lost here and fail the comparison.
    log.lines.clear();
    frame(0);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"achieved first new", "achieved first again", "step steps 3", "step steps 7"}));
    games.signOut();
    EXPECT_FALSE(games.isSignedIn());
}

TEST_F(Sandbox, RewardedVideosAndInterstitialsReportInTheNetworksOrder) {
    const std::string video = "Rewarded-Video", still = "Static-Interstitial";
    // Each row names the ad, the failure to simulate, whether the video is watched to its end, and
    // the full list of events expected. A skipped video differs from a watched one only by the
    // missing reward line. When loading fails, the same failure is reported twice, once for
    // cache() and once more after show().
    const struct {
        const char* name;
        std::string location;
        AdFailure failure;
        bool watch;
        std::vector<std::string> events;
    } cases[] = {
        {"video watched",
         video,
         AdFailure::None,
         true,
         {"cached " + video, "should " + video, "display " + video, "reward " + video + " 1", "dismiss " + video,
          "close " + video, "cached " + video}},
        {"video skipped",
         video,
         AdFailure::None,
         false,
         {"cached " + video, "should " + video, "display " + video, "dismiss " + video, "close " + video,
          "cached " + video}},
        {"interstitial",
         still,
         AdFailure::None,
         false,
         {"cached " + still, "should " + still, "display " + still, "dismiss " + still, "close " + still,
          "cached " + still}},
        {"no ad loads", video, AdFailure::Load, true, {"failed " + video + " 6", "failed " + video + " 6"}},
        {"fails to play", video, AdFailure::Play, true, {"failed " + video + " 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the service, so it is destroyed after it and the listener pointer stays
        // valid for as long as the service lives.
        AdLog log;
        SandboxInterstitials ads;
        ads.setListener(&log);
        ads.setAutoCacheAds(true);
        // A video that fails to play has loaded first.
        if (c.failure != AdFailure::Play) setAdFailure(c.failure);
        ads.cache(c.location);
        run(1); // ready within a second
        setAdFailure(c.failure);
        // In the playing failure the ad counts as cached although show() is about to fail.
        EXPECT_EQ(ads.hasCached(c.location), c.failure != AdFailure::Load);
        ads.show(c.location);
        frame(0);
        if (c.failure == AdFailure::None) {
            ASSERT_EQ(sheets().frontKind(), c.location == video ? "video" : "interstitial");
            EXPECT_TRUE(ads.isAnyViewVisible());
            if (c.watch) {
                // Five seconds are 300 frames of virtual time. They bring the video to its end,
                // where OK is the only button and earns the reward.
                run(5);
                EXPECT_EQ(buttonNames(), std::vector<std::string>{SHEET_OK});
                EXPECT_TRUE(sheets().press(SHEET_OK));
            } else {
                // Before the video ends, and on a still ad, cancel is the only button, so closing
                // there brings no reward.
                EXPECT_EQ(buttonNames(), std::vector<std::string>{SHEET_CANCEL});
                EXPECT_TRUE(sheets().press(SHEET_CANCEL));
            }
            EXPECT_FALSE(ads.isAnyViewVisible());
        } else {
            EXPECT_EQ(sheets().count(), 0u);
        }
        // Caching by itself was turned on above, which accounts for the last "cached" line of the
        // ads that were shown.
        run(1); // cached again within a second
        auto events = log.lines;
        // The log starts with "cached Rewarded-Video" from before the failure was switched on.
        // Without it only "failed Rewarded-Video 1" is left to compare.
        if (c.failure == AdFailure::Play) events.erase(events.begin()); // the caching before the switch
        EXPECT_EQ(events, c.events);
        // Sheets and the failure setting are shared and outlive this pass, so both are put back
        // before the next row.
        sheets().clear();
        setAdFailure(AdFailure::None);
    }
}

TEST_F(Sandbox, AnInterstitialNeedsNoCachingAndTheListenerMayDeclineIt) {
    AdLog log;
    SandboxInterstitials ads;
    ads.setListener(&log);
    // Neither cache() nor automatic caching was asked for, yet the ad must open on the next frame.
    ads.show("Static-Interstitial");
    frame(0);
    EXPECT_EQ(sheets().frontKind(), "interstitial");
    EXPECT_TRUE(sheets().press(SHEET_CANCEL));
    log.display = false;
    ads.show("Static-Interstitial");
    // A whole second passes, so the missing sheet means that the ad was declined and not merely
    // that it is late.
    run(1);
    EXPECT_EQ(sheets().count(), 0u);
    EXPECT_FALSE(ads.isAnyViewVisible());
}

TEST_F(Sandbox, BannersArriveOnCachingNeverOnShowingAndKeepToTheBottom) {
    AdLog log;
    SandboxBanners banners;
    banners.setListener(&log);
    // The ads hub shows a wanted banner again whenever one arrives: that must not loop.
    log.onReceived = [&](const std::string& name) { banners.show(name); };
    banners.cache("Banner");
    // Asked for before the banner has arrived, so the service has to remember the wish until then.
    banners.show("Banner");
    // Over 180 frames, a show() that reported an arrival would call itself again through
    // onReceived and add more "received" lines than the one expected.
    run(3);
    EXPECT_EQ(log.lines, std::vector<std::string>{"received Banner"});
    EXPECT_TRUE(isBannerVisible("Banner"));
    EXPECT_LE(bannerArea("Banner").maxY(), BANNER_BAND);
    banners.cache("IABRect");
    banners.show("IABRect");
    run(1);
    const eng::Rect visible = eng::Director::instance().visibleRect();
    // The view and the design are both 640x1024, so half the visible height is 512. The
    // rectangle's top edge must stay POPUP_HALF_HEIGHT below that middle, clear of a popup centred
    // on the screen.
    EXPECT_LE(bannerArea("IABRect").maxY(), visible.size.height / 2 - POPUP_HALF_HEIGHT);
    EXPECT_GE(bannerArea("IABRect").minY(), BANNER_BAND); // above the strip
    banners.hide("Banner");
    EXPECT_FALSE(isBannerVisible("Banner"));

    setAdFailure(AdFailure::Load);
    // Removes the lines of the two arrivals above, so only the failed load remains to be compared.
    log.lines.clear();
    banners.cache("Banner");
    run(1);
    EXPECT_EQ(log.lines, std::vector<std::string>{"no ad Banner"});
}

TEST_F(Sandbox, TheRatingPromptAndTheSocialServiceAnswerWhatTheGameAsks) {
    struct RatingLog final : plugins::RatingListener {
        std::vector<std::string> lines;
        void onRatingPromptDisplayed() override { lines.push_back("shown"); }
        void onRatingDeclined() override { lines.push_back("declined"); }
        void onRatingRate() override { lines.push_back("rate"); }
        void onRatingRemindLater() override { lines.push_back("later"); }
    } log;
    SandboxRating rating;
    rating.setListener(&log);
    // The argument decides whether the prompt may open: false leaves the screen empty, and the
    // same call with true further down brings up the dialog.
    rating.userDidSignificantEvent(false);
    EXPECT_EQ(sheets().count(), 0u);
    rating.show(true);
    ASSERT_EQ(sheets().frontKind(), "dialog");
    EXPECT_TRUE(sheets().press(SHEET_OK));
    rating.userDidSignificantEvent(true);
    EXPECT_TRUE(sheets().press(SHEET_CANCEL));
    frame(0);
    // OK stands for rating and cancel for declining. Each answer follows its own "shown" line, and
    // neither button leads to "later".
    EXPECT_EQ(log.lines, (std::vector<std::string>{"shown", "rate", "shown", "declined"}));

    SandboxSocial social;
    EXPECT_FALSE(social.isLoggedIn());
    social.login();
    // Logging in and out takes effect at once, with no frame in between.
    EXPECT_TRUE(social.isLoggedIn());
    social.logout();
    EXPECT_FALSE(social.isLoggedIn());
}

TEST_F(Sandbox, ASheetWhoseServiceHasGoneClosesQuietly) {
    StoreLog log;
    auto store = std::make_unique<SandboxStore>();
    store->setListener(&log);
    store->purchase("Remove-Ads");
    auto ads = std::make_unique<SandboxInterstitials>();
    ads->show("Rewarded-Video");
    frame(0);
    // Both services go while their sheets are still open. The presses below must then reach
    // neither the destroyed objects nor the log.
    store.reset();
    ads.reset();
    EXPECT_TRUE(sheets().press(SHEET_OK)); // the store's
    run(6);                                // the video's countdown ends with nobody to tell
    EXPECT_TRUE(sheets().press(SHEET_OK)); // the video's
    run(1);
    EXPECT_TRUE(log.lines.empty());
    // OK on the orphaned store sheet must not record a purchase either, so the store's file was
    // never written.
    EXPECT_FALSE(std::filesystem::exists(data.path() / SandboxStore::FILE_NAME));
}
