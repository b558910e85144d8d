// Web pages over the scene: which addresses load in place, postponed and retried loads, the
// icon strip, the more-apps page, web-view ads and click ads.
#include "AdsFixture.h"

namespace {

// Plays the web view's side of the conversation: the tests call the hub's page callbacks by hand
// and check the returned verdict, the addresses handed to the app to open, the log and the state
// of the page nodes. The trusted hosts come from two environment settings, which SetUp fills
// before the base fixture starts. A test that needs other settings or another screen size changes
// them before its first call of hub(). An ad's own isVisible() says that the game wants it, while
// its node's isVisible() says that the page is on screen, and several tests depend on the two
// differing.
class WebViews : public adstest::AdsTest {
protected:
    void SetUp() override {
        // The first setting is trusted by both the web-view ads and the icon strip, the second by
        // the web-view ads alone. The blank after the comma in the list is deliberate:
        // a.other.example is expected to pass, so the entry must match without it.
        setenv("QORVANE_MAKER_WEB_DOMAIN", "maker.example", 1);
        setenv("QORVANE_IMOBILE_WEBVIEW_HOSTS", "spot.network.example, other.example", 1);
        AdsTest::SetUp();
    }
    void TearDown() override {
        // The base goes down while the settings still stand; after that they are removed so that
        // no later test in the process inherits them.
        AdsTest::TearDown();
        unsetenv("QORVANE_MAKER_WEB_DOMAIN");
        unsetenv("QORVANE_IMOBILE_WEBVIEW_HOSTS");
    }
    /// Frames of one second until `seconds` have passed.
    void run(int seconds) {
        for (int i = 0; i < seconds; ++i)
            frame(1.0);
    }
    /// A view to hand to the page callbacks.
    std::shared_ptr<WebViewNode> view = WebViewNode::create();
};

// Keeps the results in the order they arrive, so that a test can check both which one came and
// that it came only once.
struct ClickResults final : AdsClickListener {
    std::vector<std::string> results;
    void onAdsClickOK() override { results.push_back("OK"); }
    void onAdsClickNG() override { results.push_back("NG"); }
};

TEST_F(WebViews, OnlyAnAddressWhoseRealHostIsTrustedLoadsInPlaceTheRestOpenInTheBrowser) {
    AdsManager& ads = hub();
    const std::vector<std::tuple<std::string, bool, bool>> cases = {
        // address, may a web-view ad load it, may the icon strip load it
        {"https://maker.example/ad/1", true, true},
        {"https://cdn.maker.example/ad/1", true, true},
        {"https://MAKER.Example:8443/ad", true, true},
        {"https://spot.network.example/p?x=1", true, false},
        {"https://a.other.example/p", true, false},
        {"https://evil.example/?maker.example", false, false},
        {"https://maker.example@evil.example/", false, false},
        {"https://maker.example.evil.example/", false, false},
        {"https://notmaker.example/", false, false},
        {"https://evil.example/spot.network.example", false, false},
        {"not an address maker.example", false, false},
    };
    for (const auto& [url, adAllowed, iconAllowed] : cases) {
        // Emptied for each address, so that the count below belongs to this case alone.
        app.opened.clear();
        EXPECT_EQ(ads.webViewAdsShouldStartLoadWithRequest(*view, url), adAllowed) << url;
        EXPECT_EQ(ads.webViewIconShouldStartLoadWithRequest(*view, url), iconAllowed) << url;
        // Each refusal opens the address once in the browser: none for maker.example, 0 + 1 = 1
        // for spot.network.example, which only the icon strip refuses, and 1 + 1 = 2 for
        // evil.example.
        EXPECT_EQ(app.opened.size(), size_t(!adAllowed) + size_t(!iconAllowed)) << url;
    }
    EXPECT_TRUE(logged("AdsWebView: webViewAdsShouldStartLoadWithRequest https://maker.example/ad/1"));
    EXPECT_TRUE(logged("AdsManager: webViewIconShouldStartLoadWithRequest https://maker.example/ad/1"));
}

TEST_F(WebViews, WithoutAMakersDomainNothingIsTrustedAndTheHubLoadsNoPageOfItsOwn) {
    // Replaces what SetUp stored, and has to come before hub().
    setenv("QORVANE_MAKER_WEB_DOMAIN", "", 1);
    setenv("QORVANE_IMOBILE_WEBVIEW_HOSTS", "", 1);
    AdsManager& ads = hub();
    // The page node is made even without a domain; it just has nothing to load.
    ASSERT_NE(ads.getMoreApp(), nullptr);
    EXPECT_FALSE(ads.getMoreApp()->page().isLoading());
    EXPECT_FALSE(ads.getWebViewIcon()->page().isLoading());
    EXPECT_TRUE(logged("AdsManager: createMoreApp no page loaded, not on the maker's web domain"));
    // An address with no host between its slashes must be refused like an ordinary unknown one,
    // and not pass as a match for a domain that is not set.
    for (const char* url : {"https:///app/apps2.php", "https://anything.example/"}) {
        EXPECT_FALSE(ads.webViewAdsShouldStartLoadWithRequest(*view, url));
        EXPECT_FALSE(ads.webViewIconShouldStartLoadWithRequest(*view, url));
    }
}

TEST_F(WebViews, WhilePausedAdsPostponeTheirLoadsByThirtySecondsAndTheIconStripRefuses) {
    AdsManager& ads = hub();
    ads.createWebViewAds(5, "https://maker.example/ad/5", {300, 250}, {320, 512});
    AdsWebView& ad = *ads.getWebViewAds()[0];
    ads.showWebViewAds(scene.get(), 5);
    ads.pause();
    // Creating and showing the ad may have logged; from here an empty log means that the two
    // paused requests left no line.
    log.clear();
    EXPECT_FALSE(ads.webViewAdsShouldStartLoadWithRequest(*ad.getWebView(), "https://maker.example/ad/5?p"));
    EXPECT_FALSE(ads.webViewIconShouldStartLoadWithRequest(*view, "https://maker.example/icon"));
    EXPECT_TRUE(log.empty());
    // Being paused is different from being refused: the callbacks return false, yet nothing goes
    // to the browser.
    EXPECT_TRUE(app.opened.empty());

    ads.resume();
    // Both sides of the thirty seconds are checked: after 29 frames of one second nothing has been
    // asked again, after 29 + 2 = 31 it has.
    run(29);
    EXPECT_FALSE(logged("AdsWebView: webViewAdsShouldStartLoadWithRequest https://maker.example/ad/5?p"));
    run(2);
    EXPECT_TRUE(logged("AdsWebView: webViewAdsShouldStartLoadWithRequest https://maker.example/ad/5?p"));
}

TEST_F(WebViews, AFailedPageOfTheMakerIsHiddenAndRetriedEveryThirtySecondsOthersAreNot) {
    AdsManager& ads = hub();
    ads.createWebViewAds(1, "https://spot.network.example/a", {300, 250}, {320, 512});
    AdsWebView& ad = *ads.getWebViewAds()[0];
    ads.showWebViewAds(scene.get());
    WebViewNode& page = *ad.getWebView();
    ASSERT_TRUE(page.isVisible());

    // This host may load in a web-view ad but is not the maker's, so its failure changes nothing.
    // No action running on the node is taken as the sign that no retry waits.
    ads.webViewAdsDidFailLoad(page, "https://spot.network.example/a");
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.numberOfRunningActions(), 0u);

    // The same node now reports a failure of the maker's address, although the ad was created with
    // another one: the address passed to the callback decides, and it is also the one asked for
    // again below.
    ads.webViewAdsDidFailLoad(page, "https://maker.example/a");
    EXPECT_TRUE(logged("AdsWebView: webViewAdsDidFailLoad https://maker.example/a"));
    EXPECT_FALSE(page.isVisible());
    EXPECT_TRUE(ad.isVisible()); // still wanted
    // Cleared so that the line found after the wait can only come from the retry.
    log.clear();
    run(31);
    // The retry asks again (and, the domain being unreachable here, fails again and waits again).
    EXPECT_TRUE(logged("AdsWebView: webViewAdsShouldStartLoadWithRequest https://maker.example/a"));
}

TEST_F(WebViews, AFinishedPageIsZoomedToItsWidthAndShownOnlyWhenTheGameWantsIt) {
    Game::SCREEN_GL_SIZE = {1080, 1728};
    AdsManager& ads = hub();
    ads.createWebViewAds(2, "https://maker.example/b", {320, 100}, {320, 50});
    WebViewNode& page = *ads.getWebViewAds()[0]->getWebView();
    ads.webViewAdsDidFinishLoad(page, "https://maker.example/b");
    // Finishing to load does not show a page by itself; nobody has asked for this ad yet.
    EXPECT_FALSE(page.isVisible());
    // Converts the ad's width from design units to device pixels: with a design width of 640 that
    // is 320 / 640 * 1080 = 540. At a devicePixelRatio of 2 the script then sets a zoom of 540 /
    // 320 = 1.6875.
    const float zoom = 320.0f / eng::Director::instance().designSize().width * 1080.0f;
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "javascript:(function() { document.body.style.zoom = (%f / (%f * (window.devicePixelRatio / 2))); "
                  "})()",
                  zoom, 320.0f);
    // Checked before the second finish below, as each finished load may evaluate scripts again.
    // The second script keeps a drag from scrolling the page inside its frame.
    ASSERT_EQ(page.page().evaluatedScripts().size(), 2u);
    EXPECT_EQ(page.page().evaluatedScripts()[0], expected);
    EXPECT_EQ(page.page().evaluatedScripts()[1],
              "javascript:(function() { $('body').bind('touchmove', function(e) { e.preventDefault() }) })()");

    ads.showWebViewAds(nullptr, 2); // wanted, but nowhere to go yet
    ads.webViewAdsDidFinishLoad(page, "https://maker.example/b");
    EXPECT_TRUE(page.isVisible());
}

TEST_F(WebViews, ShowingAnAttachedAdAgainMovesItAndANullParentLeavesItDetachedButWanted) {
    AdsManager& ads = hub();
    // Two ads share the id 3 on purpose, to tell showing by id from showing all.
    ads.createWebViewAds(3, "https://maker.example/c", {300, 250}, {320, 512});
    ads.createWebViewAds(3, "https://maker.example/d", {300, 250}, {320, 512});
    AdsWebView& first = *ads.getWebViewAds()[0];
    AdsWebView& second = *ads.getWebViewAds()[1];
    EXPECT_EQ(first.getWebView()->tag(), 3);
    EXPECT_EQ(first.getWebView()->anchorPoint(), (eng::Vec2{0.5f, 0.5f}));
    ads.showWebViewAds(scene.get(), 3);
    EXPECT_EQ(first.getWebView()->parent(), scene.get());
    EXPECT_EQ(first.getWebView()->localZOrder(), ADS_VIEW_Z_ORDER);
    EXPECT_FALSE(second.isVisible()); // by id only the first
    EXPECT_TRUE(ads.isWebViewAdsVisible(3));
    EXPECT_FALSE(ads.isWebViewAdsVisible(4));

    // The node is already in the scene, so the call logs, takes it out and, with no new parent,
    // leaves it detached; the ad still counts as wanted.
    first.show(nullptr, true);
    EXPECT_TRUE(logged("AdsWebView: show Error to add WebViewAds to scene, already added."));
    EXPECT_EQ(first.getWebView()->parent(), nullptr);
    EXPECT_TRUE(first.isVisible());

    // Without an id the ads already wanted are skipped, so the first stays detached although it is
    // on no parent, and only the second is attached.
    ads.showWebViewAds(scene.get()); // only those not yet wanted
    EXPECT_EQ(first.getWebView()->parent(), nullptr);
    EXPECT_EQ(second.getWebView()->parent(), scene.get());
    ads.hideWebViewAds(3);
    EXPECT_FALSE(first.isVisible());
    ads.hideWebViewAds();
    EXPECT_EQ(second.getWebView()->parent(), nullptr);
    EXPECT_FALSE(second.getWebView()->isVisible());
}

TEST_F(WebViews, TheIconStripSitsAtTheBottomForGravityOneAndAtTheTopOtherwise) {
    AdsManager& ads = hub();
    WebViewNode& icon = *ads.getWebViewIcon();
    // The anchor is the point of the strip placed at the position: y 0 puts its bottom edge at 0,
    // y 1 its top edge at 1024. Gravity 2 stands for the values other than 1.
    for (const auto& [gravity, anchor, position] : std::vector<std::tuple<int, eng::Vec2, eng::Vec2>>{
             {1, {0.5f, 0}, {320, 0}}, {0, {0.5f, 1}, {320, 1024}}, {2, {0.5f, 1}, {320, 1024}}}) {
        ads.showWebViewIcon(scene.get(), gravity);
        EXPECT_EQ(icon.anchorPoint(), anchor) << gravity;
        EXPECT_EQ(icon.position(), position) << gravity;
        EXPECT_EQ(icon.parent(), scene.get());
        EXPECT_TRUE(icon.isVisible());
    }
    // Three showings without hiding in between: the first attaches the strip, the other two find
    // it attached and log once each.
    EXPECT_EQ(countLogged("AdsManager: showWebViewIcon Error to add _webViewIcon to scene, already added."), 2u);
    ads.hideWebViewIcon();
    EXPECT_EQ(icon.parent(), nullptr);
    EXPECT_FALSE(icon.isVisible());
}

TEST_F(WebViews, TheMoreAppsPageShowsOverTheSceneAndHidesAgain) {
    AdsManager& ads = hub();
    WebViewNode& page = *ads.getMoreApp();
    ads.hideMoreApp(); // already hidden
    ads.showMoreApp(scene.get());
    EXPECT_EQ(page.parent(), scene.get());
    EXPECT_EQ(page.localZOrder(), ADS_VIEW_Z_ORDER);
    EXPECT_TRUE(page.isVisible());
    // Showing a page that is already up logs, but must leave it in the scene.
    ads.showMoreApp(scene.get());
    EXPECT_TRUE(logged("AdsManager: showMoreApp Error to add _moreApp to scene, already added."));
    EXPECT_EQ(page.parent(), scene.get());
    ads.hideMoreApp();
    EXPECT_EQ(page.parent(), nullptr);
    EXPECT_FALSE(page.isVisible());
}

TEST_F(WebViews, AClickAdReportsItsResultOnceAndCoversTheOtherAdsWhileShowing) {
    AdsManager& ads = hub();
    ClickResults results;
    ads.setAdsClickListener(&results);
    ads.initBannerAdmob();
    ads.createBannerAdmob("Banner");
    ads.showBanner("Banner");
    ads.createWebViewAds(1, "https://maker.example/w", {300, 250}, {320, 512});
    ads.showWebViewAds(scene.get());
    ads.showWebViewIcon(scene.get(), 1);
    ads.createClickAd(9, "https://maker.example/click", {400, 400}, {320, 512});
    AdsClick& click = *ads.getClickAds()[0];
    WebViewNode& clickPage = *click.getWebView();
    // Drops the calls made while setting up, so that the comparison below sees only what covering
    // causes.
    banners->calls.clear();

    ads.showClickAd(scene.get(), 9);
    // The pending reward is set by the showing and stays set until a result address arrives.
    EXPECT_TRUE(ads.getClickAdReward());
    EXPECT_EQ(clickPage.parent(), scene.get());
    EXPECT_TRUE(clickPage.isVisible());
    EXPECT_EQ(banners->calls, std::vector<std::string>{"hide Banner"});
    EXPECT_TRUE(ads.getBanners()[0]->isVisible()); // covered, still wanted
    EXPECT_FALSE(ads.getWebViewIcon()->isVisible());
    EXPECT_FALSE(ads.getWebViewAds()[0]->getWebView()->isVisible());

    // The markers: "_OK" wins over "_NG"; "click-reward" navigates in place; the rest leaves.
    EXPECT_TRUE(ads.clickAdsShouldStartLoadWithRequest(clickPage, "https://maker.example/click-reward/2"));
    EXPECT_FALSE(ads.clickAdsShouldStartLoadWithRequest(clickPage, "https://evil.example/x"));
    EXPECT_EQ(app.opened, std::vector<std::string>{"https://evil.example/x"});
    // Carries both markers, and the result page itself is not loaded: the address serves only as a
    // message.
    EXPECT_FALSE(ads.clickAdsShouldStartLoadWithRequest(clickPage, "https://maker.example/r_OK_NG"));
    EXPECT_EQ(results.results, std::vector<std::string>{"OK"});
    EXPECT_FALSE(ads.getClickAdReward());
    EXPECT_FALSE(ads.clickAdsShouldStartLoadWithRequest(clickPage, "https://maker.example/r_OK"));
    EXPECT_EQ(results.results.size(), 1u); // nothing pending: no second reward

    // Hiding the click ad uncovers the rest: the banner is cached and shown again because it was
    // still wanted, and both pages return without a new request.
    banners->calls.clear();
    ads.hideClickAd();
    EXPECT_EQ(clickPage.parent(), nullptr);
    EXPECT_FALSE(click.isVisible());
    EXPECT_EQ(banners->calls, (std::vector<std::string>{"cache Banner", "show Banner"}));
    EXPECT_TRUE(ads.getWebViewIcon()->isVisible());
    EXPECT_TRUE(ads.getWebViewAds()[0]->getWebView()->isVisible());

    // Hidden without a result: the reward stays pending and a new showing is refused.
    ads.showClickAd(scene.get(), 9);
    ads.hideClickAd();
    log.clear();
    ads.showClickAd(scene.get(), 9);
    // The whole log is compared, so the refusal must be the only line the call leaves.
    EXPECT_EQ(log, std::vector<std::string>{"AdsManager: showClickAd return [_clickAdsShowing==true]"});
    // A result settles the pending reward even with the ad off screen, and NG clears it just as OK
    // does.
    EXPECT_FALSE(ads.clickAdsShouldStartLoadWithRequest(clickPage, "https://maker.example/r_NG"));
    EXPECT_EQ(results.results, (std::vector<std::string>{"OK", "NG"}));
    EXPECT_FALSE(ads.getClickAdReward());
}

} // namespace
