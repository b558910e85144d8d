// The hub's set-up, the remove-ads rule, pause and resume.
#include "AdsFixture.h"

#include "GameEngine/DataManager.h"

#include <functional>

namespace {

using adstest::AdsTest;

// The language is chosen before the first hub() call because the addresses are put together when
// the hub starts: l=ja comes from the language and pn from the package name the fake host answers.
TEST_F(AdsTest, InitBuildsTheMakersPagesHiddenForTheLanguageAndPackage) {
    app.setLanguageCode(eng::Language::Japanese);
    AdsManager& ads = hub();
    EXPECT_TRUE(logged("AdsManager: moreAppUrl "
                       "https://www.qorvane.invalid/app/apps2.php?l=ja&os=android&pn=com.hollowfen.qorvane"));
    EXPECT_TRUE(logged("AdsManager: webViewIconUrl "
                       "https://www.qorvane.invalid/ad/android/house_top/?pn=com.hollowfen.qorvane&l=ja"));
    ASSERT_NE(ads.getMoreApp(), nullptr);
    EXPECT_FALSE(ads.getMoreApp()->isVisible());
    // The page is 50 lower than the 1024 of the screen. With its anchor at the middle of its lower
    // edge and its position at (320, 0), it covers x from 0 to 640 and y from 0 to 974.
    EXPECT_EQ(ads.getMoreApp()->contentSize(), (eng::Size{640, 974}));
    EXPECT_EQ(ads.getMoreApp()->anchorPoint(), (eng::Vec2{0.5f, 0}));
    EXPECT_EQ(ads.getMoreApp()->position(), (eng::Vec2{320, 0}));
    ASSERT_NE(ads.getWebViewIcon(), nullptr);
    EXPECT_FALSE(ads.getWebViewIcon()->isVisible());
    EXPECT_FALSE(ads.getWebViewIcon()->isFocusEnabled());
    EXPECT_EQ(ads.getWebViewIcon()->contentSize(), (eng::Size{640, 100}));
    EXPECT_FALSE(ads.isRemoveAds());
    EXPECT_FALSE(ads.isPaused());
}

TEST_F(AdsTest, ASavedPurchaseAtStartUpBuildsNoPagesOrBannersButVideosAndInterstitialsStillSetUp) {
    // Saved before the hub exists, since the hub looks at the purchase while starting up. This is
    // the other way into the rule, next to calling removeAds() on a running hub.
    DataManager::getInstance()->saveData("KEY_IAP_REMOVE_ADS", true, true);
    AdsManager& ads = hub();
    EXPECT_TRUE(logged("AdsManager: init return [RemoveAds]"));
    EXPECT_EQ(ads.getMoreApp(), nullptr);
    EXPECT_EQ(ads.getWebViewIcon(), nullptr);

    ads.initBannerAdmob();
    ads.createBannerAdmob("Banner");
    ads.initChartboost();
    ads.initVideoAdfurikun("key");
    EXPECT_TRUE(logged("AdsManager: initBannerAdmob return [RemoveAds]"));
    EXPECT_TRUE(logged("AdsManager: createBannerAdmob return [RemoveAds]"));
    EXPECT_TRUE(ads.getBanners().empty());
    EXPECT_TRUE(banners->calls.empty());
    // Set-up turns automatic caching on and asks for the rewarded video at once, in this order.
    // The static interstitial is not requested here.
    EXPECT_EQ(interstitials->calls, (std::vector<std::string>{"init", "autoCache on", "cache Rewarded-Video"}));
    EXPECT_EQ(hostCalls("initAdfurikunVideo").size(), 1u);
}

// Every operation of the rule, with the one line it writes once the purchase holds. None of them
// may reach a network or the host.
TEST_F(AdsTest, AfterThePurchaseEachOperationOfTheRuleOnlyLogsItsRefusal) {
    AdsManager& ads = hub();
    // These networks are set up before the purchase, so a refusal further down cannot come from a
    // missing set-up and must come from the purchase.
    ads.initImobile("1", "2");
    ads.initNend();
    ads.initInterstitialAdstir("m", {1});
    ads.removeAds();
    ASSERT_TRUE(ads.isRemoveAds());
    // Start-up and set-up have already used the host. Clearing the records here makes the empty
    // checks after the table speak only for calls made after the purchase.
    host->calls.clear();
    banners->calls.clear();
    interstitials->calls.clear();
    log.clear();

    // The text is the name written in the log, which is not always the method called:
    // createInterstitialNend logs "initInterstitialNend" and initImobile logs
    // "initInterstitialImobile". Overloads with and without an argument have a row each because
    // each has to refuse by itself.
    const std::vector<std::pair<std::string, std::function<void()>>> table = {
        {"init", [&] { ads.init(); }},
        {"pause", [&] { ads.pause(); }},
        {"resume", [&] { ads.resume(); }},
        {"removeAds", [&] { ads.removeAds(); }},
        {"showHouseAds", [&] { ads.showHouseAds(true); }},
        {"setHouseAds", [&] { ads.setHouseAds("img.example/a.png", "link.example", 5); }},
        {"showDialogAds", [&] { ads.showDialogAds(true); }},
        {"showBanner", [&] { ads.showBanner(); }},
        {"showBanner", [&] { ads.showBanner("Banner"); }},
        {"initBannerAdmob", [&] { ads.initBannerAdmob(); }},
        {"createBannerAdmob", [&] { ads.createBannerAdmob("Banner"); }},
        {"initBannerAdstir", [&] { ads.initBannerAdstir("m"); }},
        {"createBannerAdstir", [&] { ads.createBannerAdstir("0", 1, 2, 3, 4, 5, 6, 7, 8, "bottom"); }},
        {"initInterstitialAdstir", [&] { ads.initInterstitialAdstir("m", {1}); }},
        {"showInterstitialAdstir", [&] { ads.showInterstitialAdstir("1"); }},
        {"initBannerAdGeneration", [&] { ads.initBannerAdGeneration(); }},
        {"createBannerAdGeneration",
         [&] { ads.createBannerAdGeneration("0", "id", 1, 2, 3, 4, 5, 6, 7, 8, false, "bottom"); }},
        {"createWebViewIcon", [&] { ads.createWebViewIcon("https://www.qorvane.invalid/icon"); }},
        {"showWebViewIcon", [&] { ads.showWebViewIcon(scene.get(), 1); }},
        {"hideWebViewIcon", [&] { ads.hideWebViewIcon(); }},
        {"createWebViewAds",
         [&] {
             ads.createWebViewAds(1, "https://www.qorvane.invalid/ad", {300, 250}, {1, 1});
         }},
        {"showWebViewAds", [&] { ads.showWebViewAds(scene.get()); }},
        {"showWebViewAds", [&] { ads.showWebViewAds(scene.get(), 1); }},
        {"hideWebViewAds", [&] { ads.hideWebViewAds(); }},
        {"hideWebViewAds", [&] { ads.hideWebViewAds(1); }},
        {"setInterstitialRatio", [&] { ads.setInterstitialRatio("https://www.qorvane.invalid/ratio"); }},
        {"showInterstitial", [&] { ads.showInterstitial(true); }},
        {"initNend", [&] { ads.initNend(); }},
        {"initInterstitialNend", [&] { ads.createInterstitialNend("a", "b"); }},
        {"showInterstitialNend", [&] { ads.showInterstitialNend(); }},
        {"createFullBoardNend", [&] { ads.createFullBoardNend("a", "b"); }},
        {"showFullBoardNend", [&] { ads.showFullBoardNend("a"); }},
        {"initInterstitialImobile", [&] { ads.initImobile("1", "2"); }},
        {"createImobile", [&] { ads.createImobile("3"); }},
        {"showImobile", [&] { ads.showImobile("3"); }},
        {"initOtherAID", [&] { ads.initOtherAID("c"); }},
        {"showOtherAID", [&] { ads.showOtherAID(); }},
    };
    for (const auto& [name, operation] : table) {
        // With the log emptied for each row, comparing all of it catches a missing refusal as well
        // as a second line, such as one from an inner call that refuses again.
        log.clear();
        operation();
        EXPECT_EQ(log, std::vector<std::string>{"AdsManager: " + name + " return [RemoveAds]"}) << name;
    }
    EXPECT_TRUE(host->calls.empty());
    EXPECT_TRUE(banners->calls.empty());
    EXPECT_TRUE(interstitials->calls.empty());
    // No request may be waiting either, which covers rows that take an address, such as
    // setInterstitialRatio.
    EXPECT_EQ(eng::HttpClient::instance().pending(), 0u);
    EXPECT_TRUE(ads.getBanners().empty());
    EXPECT_TRUE(ads.getWebViewAds().empty());
    EXPECT_EQ(ads.getWebViewIcon(), nullptr);
    // The table called pause(), so a false here shows that the refusal came before the mark was
    // changed. In the same way the empty setting below shows that setHouseAds stored nothing.
    EXPECT_FALSE(ads.isPaused());
    EXPECT_TRUE(eng::SettingsStore::instance().getString("HOUSE_ADS_IMAGE_LINK").empty());
}

// Unlike the table test, this one has ads on screen when the purchase arrives, so it covers the
// clearing up and not only the refusals that follow.
TEST_F(AdsTest, RemoveAdsDropsBannersWebViewAdsAndTheIconStripButKeepsTheMoreAppsPageAndClickAds) {
    AdsManager& ads = hub();
    ads.initBannerAdmob();
    ads.createBannerAdmob("Banner");
    ads.createBannerAdmob("IABRect");
    ads.showBanner("Banner");
    ads.createWebViewAds(7, "https://www.qorvane.invalid/ad", {300, 250}, {320, 512});
    ads.showWebViewAds(scene.get(), 7);
    ads.showWebViewIcon(scene.get(), 1);
    ads.createClickAd(3, "https://www.qorvane.invalid/click", {300, 250}, {320, 512});
    // The two children are web view ad 7 and the icon strip. The click ad has only been created
    // and the more-apps page is still hidden, so neither counts.
    ASSERT_EQ(scene->childCount(), 2u);
    banners->calls.clear();

    ads.removeAds();
    // Only the visible banner needs a hide call. "IABRect" was never shown and is dropped from the
    // list without one.
    EXPECT_EQ(banners->calls, std::vector<std::string>{"hide Banner"});
    EXPECT_TRUE(ads.getBanners().empty());
    EXPECT_TRUE(ads.getWebViewAds().empty());
    EXPECT_EQ(ads.getWebViewIcon(), nullptr);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_NE(ads.getMoreApp(), nullptr);
    EXPECT_EQ(ads.getClickAds().size(), 1u);

    log.clear();
    ads.hideBanner("Banner"); // finds nothing, says nothing
    EXPECT_TRUE(log.empty());
    ads.showBanner("Banner");
    ads.removeAds();
    EXPECT_EQ(log, (std::vector<std::string>{"AdsManager: showBanner return [RemoveAds]",
                                             "AdsManager: removeAds return [RemoveAds]"}));
    ads.update(0.016f, scene.get()); // neither house ads nor dialog ads any more
    // Still the two refusals from above: update() runs each frame, so a refusal line from it would
    // fill the log.
    EXPECT_EQ(log.size(), 2u);
}

// Both pause() and resume() refuse after the purchase, so the mark keeps the value it had at that
// moment. Paused, then bought, then resumed therefore still reads as paused, and the host is not
// asked to start loading a second time.
TEST_F(AdsTest, PauseAndResumeFollowTheAppButThePurchaseFreezesThePausedMark) {
    AdsManager& ads = hub();
    ads.pause();
    EXPECT_TRUE(ads.isPaused());
    ads.resume();
    EXPECT_FALSE(ads.isPaused());
    EXPECT_EQ(hostCalls("startAIDLoading").size(), 1u);
    EXPECT_TRUE(logged("AdsManager: pause"));
    EXPECT_TRUE(logged("AdsManager: resume"));

    ads.pause();
    ads.removeAds();
    ads.resume();
    EXPECT_TRUE(ads.isPaused());
    EXPECT_EQ(hostCalls("startAIDLoading").size(), 1u);
}

// update() has to accept a null layer. Dialog ads need a configured frequency besides being
// enabled and shown, so with none set neither the host nor the log hears anything.
TEST_F(AdsTest, UpdateWithNoLayerAndNothingConfiguredDoesNothing) {
    AdsManager& ads = hub();
    log.clear();
    ads.update(0.016f, nullptr);
    ads.setEnableDialogAds(true);
    ads.showDialogAds(true); // no frequency configured: still off
    ads.update(0.016f, nullptr);
    EXPECT_TRUE(hostCalls("showDialogAds").empty());
    EXPECT_TRUE(log.empty());
}

} // namespace
