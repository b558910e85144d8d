// The game's ads hub on the desktop's own networks, for both language set-ups: the events come
// back by each network's route and the scenes' video listener hears them in order.
#include "Desktop/Host/DesktopHost.h"
#include "Desktop/Host/SampleBanners.h"
#include "Desktop/Sandbox/SandboxAds.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/Ads/AdsVideoListener.h"
#include "Platform/Desktop/HostFixture.h"

using namespace desktop::host;

namespace {

// Each callback appends one word, so a single vector comparison checks the order of the events as
// well as their number.
struct VideoLog final : AdsVideoListener {
    std::vector<std::string> events;
    void onAdsVideoReady() override { events.push_back("ready"); }
    void onAdsVideoStarted() override { events.push_back("started"); }
    void onAdsVideoReward() override { events.push_back("reward"); }
    void onAdsVideoClosed() override { events.push_back("closed"); }
    void onAdsVideoFailed() override { events.push_back("failed"); }
};

class AdsOnTheDesktop : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        eng::SettingsStore::setInstance(eng::SettingsStore::open((data.path() / "settings.sqlite").string()));
        HostRuntime::install(std::make_unique<DesktopHost>());
        plugins::install(std::make_unique<desktop::sandbox::SandboxBanners>());
        plugins::install(std::make_unique<desktop::sandbox::SandboxInterstitials>());
    }
    // The hub goes first, while the host and the settings store are still in place; the store is
    // taken away last, after the base fixture has cleaned up.
    void TearDown() override {
        AdsManager::destroyInstance();
        HostTest::TearDown();
        eng::SettingsStore::setInstance(nullptr);
    }
};

} // namespace

TEST_F(AdsOnTheDesktop, BothLanguageSetUpsShowBannersInterstitialsAndVideos) {
    // The hub and the host may name the same banner differently: the Ad Generation strip "0" is
    // "adgeneration.0" when asking the host, while the AdMob one is "Banner" on both sides.
    const struct {
        int language;
        const char* strip;
        const char* bannerKey;
    } setUps[] = {{eng::Language::English, "Banner", "Banner"}, {eng::Language::Japanese, "0", "adgeneration.0"}};
    for (const auto& s : setUps) {
        SCOPED_TRACE(s.language);
        setLanguage(s.language);
        // The hub is a singleton, so without this the Japanese pass would go on with the hub of
        // the English one. The language is set before the new hub is made.
        AdsManager::destroyInstance();
        AdsManager& hub = *AdsManager::getInstance();
        const bool japanese = s.language == eng::Language::Japanese;
        if (japanese) {
            hub.initBannerAdGeneration();
            hub.createBannerAdGeneration("0", "strip", 320, 50, 320, 50, 640, 1024, 640, 1024, false, "bottom");
            hub.initImobile("publisher", "media");
            hub.createImobile("resume");
            hub.initVideoAdfurikun("app-key");
        } else {
            hub.initBannerAdmob();
            hub.createBannerAdmob("Banner");
            hub.initChartboost();
        }
        VideoLog listener;
        hub.setAdsVideoListener(&listener);
        run(1); // a rewarded video is ready within a second of set-up
        EXPECT_TRUE(hub.isVideoReady());
        EXPECT_EQ(listener.events, std::vector<std::string>{"ready"});

        hub.showBanner(s.strip);
        run(1);
        EXPECT_TRUE(isBannerVisible(s.bannerKey));
        EXPECT_LE(bannerArea(s.bannerKey).maxY(), BANNER_BAND);

        if (japanese)
            hub.showImobile("resume");
        else
            hub.showChartboost("Static-Interstitial");
        // A frame of no length lets the request become a sheet without moving the clock.
        frame(0);
        EXPECT_EQ(sheets().frontKind(), "interstitial");
        EXPECT_TRUE(sheets().press(SHEET_CANCEL));

        if (japanese)
            hub.showVideoAdfurikun();
        else
            hub.showChartboost("Rewarded-Video");
        frame(0);
        ASSERT_EQ(sheets().frontKind(), "video");
        // Five seconds bring the video to its end, so it is confirmed with SHEET_OK. The second
        // after that gives the next video time to load, hence the second "ready". The interstitial
        // closed earlier adds nothing to the list.
        run(5);
        EXPECT_TRUE(sheets().press(SHEET_OK));
        run(1);
        EXPECT_EQ(listener.events, (std::vector<std::string>{"ready", "started", "reward", "closed", "ready"}));
        // The listener lives only for this pass and the hub holds its address, so it has to be
        // taken off before the scope ends.
        hub.setAdsVideoListener(nullptr);
        hub.hideBanner(s.strip);
        EXPECT_FALSE(isBannerVisible(s.bannerKey));
    }
}
