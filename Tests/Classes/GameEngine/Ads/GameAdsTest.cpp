// The facade's part: the login and the advertising set-up of the device language at start-up,
// and which banner shows.
#include "AdsFixture.h"

namespace {

// Starts the whole game in a chosen device language and checks which advertising networks that
// sets up. Outside Japanese the calls go to the plugin fakes, in Japanese to the host, and neither
// test expects both. The language has to be set before the Game instance is made, because start-up
// logs in and chooses the networks then.
class GameAds : public adstest::AdsTest {
protected:
    void TearDown() override {
        Game::destroyInstance();
        // Drops callbacks that are still scheduled, so that none runs after the game is gone.
        eng::Director::instance().scheduler().clear();
        AdsTest::TearDown();
    }
    Game& startGame(int language) {
        app.setLanguageCode(language);
        return *Game::getInstance();
    }
};

TEST_F(GameAds, OutsideJapanStartUpLogsInAndSetsUpThePluginNetworks) {
    Game& game = startGame(eng::Language::French);
    EXPECT_TRUE(VESTRA::getInstance()->isRequestInFlight());
    // French is reported to the login service as "en".
    EXPECT_TRUE(logged("VESTRA: logIn post data pn=com.hollowfen.qorvane&pv=&ov=&lang=en&model=&json=1"));
    AdsManager& ads = hub();
    EXPECT_EQ(banners->calls, std::vector<std::string>{"init"});
    EXPECT_EQ(banners->listener, &ads);
    ASSERT_EQ(ads.getBanners().size(), 2u);
    EXPECT_EQ(ads.getBanners()[0]->getName(), "Banner");
    EXPECT_EQ(ads.getBanners()[1]->getName(), "IABRect");
    EXPECT_EQ(interstitials->calls, (std::vector<std::string>{"init", "autoCache on", "cache Rewarded-Video"}));
    EXPECT_TRUE(hostCalls("initImobile").empty());

    banners->calls.clear();
    game.showAdsBanner();
    game.showAdsIABBanner();
    game.showAdsBanner();
    // Switching hides the banner on screen before the next one is cached and shown: two calls for
    // the first banner and three for each change, eight in all.
    EXPECT_EQ(banners->calls,
              (std::vector<std::string>{"cache Banner", "show Banner", "hide Banner", "cache IABRect", "show IABRect",
                                        "hide IABRect", "cache Banner", "show Banner"}));
}

TEST_F(GameAds, InJapanStartUpSetsUpTheHostNetworksInOrderWithTheirSettings) {
    Game::SCREEN_GL_SIZE = {1080, 1728};
    Game& game = startGame(eng::Language::Japanese);
    EXPECT_TRUE(logged("VESTRA: logIn post data pn=com.hollowfen.qorvane&pv=&ov=&lang=ja&model=&json=1"));
    std::vector<std::string> adCalls;
    // Start-up makes other host calls too, so only the advertising names are kept; their order is
    // part of the check.
    for (const std::string& name : host->names())
        if (name.find("Banner") != std::string::npos || name.find("mobile") != std::string::npos ||
            name.find("Adfurikun") != std::string::npos)
            adCalls.push_back(name);
    EXPECT_EQ(adCalls, (std::vector<std::string>{"initAdGenerationBanner", "createAdGenerationBanner",
                                                 "createAdGenerationBanner", "initImobile", "createImobile",
                                                 "createImobile", "initAdfurikunVideo"}));
    const auto banner = hostCalls("createAdGenerationBanner");
    const float w = Game::SCREEN_SIZE.x, h = Game::SCREEN_SIZE.y, cx = Game::SCREEN_CENTER.x;
    // A variant compares equal only if the type matches as well, hence int32_t, std::string and
    // the f suffixes.
    EXPECT_EQ(banner[0], (std::vector<HostValue>{int32_t(0), std::string("10001"), cx, 50.0f, 320.0f, 50.0f, w, h,
                                                 1080.0f, 1728.0f, false, std::string("bottom")}));
    EXPECT_EQ(banner[1], (std::vector<HostValue>{int32_t(1), std::string("10002"), cx, 250.0f, 300.0f, 250.0f, w, h,
                                                 1080.0f, 1728.0f, true, std::string("bottom")}));
    EXPECT_EQ(hostCalls("initImobile")[0], (std::vector<HostValue>{std::string("20001"), std::string("30001")}));
    EXPECT_EQ(hostCalls("createImobile")[1], std::vector<HostValue>{std::string("40002")});
    EXPECT_TRUE(banners->calls.empty());
    EXPECT_TRUE(interstitials->calls.empty());

    game.showAdsIABBanner();
    game.showAdsBanner();
    // The rectangle is index 1 and shows first; changing to index 0 hides only index 1.
    EXPECT_EQ(hostCalls("showAdGenerationBanner"), (std::vector<std::vector<HostValue>>{{int32_t(1)}, {int32_t(0)}}));
    EXPECT_EQ(hostCalls("hideAdGenerationBanner"), (std::vector<std::vector<HostValue>>{{int32_t(1)}}));
}

} // namespace
