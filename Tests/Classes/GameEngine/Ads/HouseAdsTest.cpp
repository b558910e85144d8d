// The house ad: configured by the login reply, downloaded from loopback, stored, built into its
// layer, shown on its schedule over the banners, and closed or followed.
#include "ServiceFixture.h"

#include "Classes/GameEngine/Ads/FakeAdNetworks.h"

#include "Engine/Widgets/Menu.h"
#include "Platform/Engine/Render/BlackPng.h"

#include <climits>
#include <filesystem>

namespace {

using adstest::ServiceTest;

// Follows a house ad from the login reply to the screen: the reply names a picture, the loopback
// server delivers it, the hub checks and stores it as houseads.png and builds a hidden layer, and
// update() shows that layer when its time has come. Links, frequency, last showing and a
// downloaded flag live in the settings store, so destroying the AdsManager and VESTRA instances
// and logging in again acts as a new run over the same stored state. Server handlers run beside
// the test, so tests wait through logIn() or settleDownloads() before they look at the results.
class HouseAds : public ServiceTest {
protected:
    /// A login reply that configures one house ad with an image served here.
    std::string houseAdReply(const std::string& image, const std::string& frequency = "60") {
        return R"({"HOUSEAD":{"URL_SCHEME":"qorvane-two://","IMG_URL":")" + hostAndPort + "/img/" + image +
               R"(","LINK_URL":"store.example/qorvane-two","FREQUENCY":")" + frequency + R"("}})";
    }
    eng::SettingsStore& store() { return eng::SettingsStore::instance(); }
    std::string imageFile() const { return (dir / "houseads.png").string(); }
};

TEST_F(HouseAds, TheFirstConfigurationDownloadsStoresAndBuildsTheHiddenLayer) {
    replyToLogin(houseAdReply("two"));
    VESTRA::getInstance()->logIn();
    // Waits for the login only and not for the picture, to catch the state in between.
    runFramesUntil([] { return !VESTRA::getInstance()->isRequestInFlight(); });
    // Configured, image still on its way: the links are stored, the picture is not yet.
    EXPECT_EQ(store().getString("HOUSE_ADS_IMAGE_LINK"), hostAndPort + "/img/two");
    EXPECT_EQ(store().getString("HOUSE_ADS_LINK"), "store.example/qorvane-two");
    EXPECT_EQ(store().getInt("HOUSE_ADS_FREQ"), 60);
    // The default of true makes a missing entry fail: the flag has to have been written as false.
    EXPECT_FALSE(store().getBool("HOUSE_ADS_DOWNLOAD_FLAG", true));
    settleDownloads();

    // The configured address ends in "two", without an extension, so "-hd.png" is added for the
    // request.
    EXPECT_EQ(images, std::vector<std::string>{"/img/two-hd.png"});
    EXPECT_TRUE(store().getBool("HOUSE_ADS_DOWNLOAD_FLAG"));
    EXPECT_TRUE(std::filesystem::exists(imageFile()));
    EXPECT_TRUE(logged("AdsManager: Save house ads image success."));
    AdsManager& ads = *AdsManager::getInstance();
    ASSERT_NE(ads.getHouseAdsMenu(), nullptr);
    EXPECT_FALSE(ads.getHouseAdsMenu()->isVisible());
    EXPECT_EQ(ads.getHouseAdsMenu()->parent(), nullptr);
    eng::MenuItemImage& item = *ads.getHouseAdsItem();
    EXPECT_EQ(item.contentSize(), (eng::Size{1036, 600}));
    EXPECT_FLOAT_EQ(item.scale(), 0.5f);
    EXPECT_EQ(item.position(), Game::SCREEN_CENTER);
    ASSERT_EQ(ads.getHouseAdsMenu()->childCount(), 3u);
    const auto& close = ads.getHouseAdsMenu()->children()[2];
    EXPECT_EQ(close->localZOrder(), 10);
    // The close button sits on the picture's top-right corner: at half scale 1036 by 600 covers
    // 518 by 300, so the corner is 259 right of and 150 above the centre at (320, 512).
    EXPECT_EQ(close->position(), (eng::Vec2{320 + 259, 512 + 150}));
}

TEST_F(HouseAds, AShowingCoversTheBannersUntilClosedAndComesAgainAfterItsFrequency) {
    replyToLogin(houseAdReply("two.png", "30"));
    logIn();
    EXPECT_EQ(images, std::vector<std::string>{"/img/two.png"}); // already a PNG address: unchanged
    AdsManager& ads = *AdsManager::getInstance();
    ads.initBannerAdGeneration();
    ads.createBannerAdGeneration("0", "10001", 320, 50, 320, 50, 640, 1024, 640, 1024, false, "bottom");
    host->answer("showAdGenerationBanner");
    host->answer("hideAdGenerationBanner");
    ads.showBanner("0");
    host->calls.clear();

    // This update comes before showHouseAds(true), so the layer must not be attached even though
    // it has never been shown.
    ads.update(1.0f / 60, scene.get());
    EXPECT_EQ(ads.getHouseAdsMenu()->parent(), nullptr) << "house ads are off until allowed";
    ads.showHouseAds(true);
    ads.update(1.0f / 60, scene.get());
    eng::Menu& menu = *ads.getHouseAdsMenu();
    ASSERT_EQ(menu.parent(), scene.get());
    EXPECT_EQ(menu.localZOrder(), 10001);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(host->names(), std::vector<std::string>{"hideAdGenerationBanner"});
    // Covering only hides the banner at its network; the hub still has it as wanted and can bring
    // it back.
    EXPECT_TRUE(ads.getBanners()[0]->isVisible());
    EXPECT_EQ(store().getInt("HOUSE_ADS_LAST_TIME"), int(eng::Clock::current().epochSeconds()));

    const eng::Image shot = draw();
    // The picture's gold band in the middle of the screen, the close button on its top-right corner.
    const eng::Color4B middle = shot.at(shot.width / 2, shot.height / 2);
    EXPECT_GT(middle.r, 200);
    EXPECT_GT(middle.g, 150);
    // Scene heights count from the bottom and picture rows from the top, so the button's centre at
    // y 662 is row 1024 - 662 = 362; 18 rows less is a point a little above it on its face.
    const eng::Color4B closeFace = shot.at(579, 1024 - 662 - 18);
    EXPECT_GT(closeFace.r, 150);

    listenBehind();
    // The picture covers heights 362 to 662, so a touch at 100 is well outside it and would reach
    // the listener behind if nothing took it.
    tap({320, 100}); // the blocker takes every touch around the picture
    EXPECT_EQ(touchesBehind, 0);
    // A banner that gets an ad while the house ad is on screen stays covered.
    auto fakeBanners = std::make_unique<adstest::FakeBanners>();
    // The reference is taken before ownership moves to the plugin registry, and is used only until
    // the fake is replaced below.
    adstest::FakeBanners& network = *fakeBanners;
    plugins::install(std::move(fakeBanners));
    ads.initBannerAdmob();
    ads.createBannerAdmob("Banner");
    ads.getBanners().back()->setVisible(true);
    network.listener->onAdReceived("Banner");
    // The arriving ad causes no show call while the house ad covers the screen.
    EXPECT_EQ(network.calls, std::vector<std::string>{"init"});

    tap(*menu.children()[2]); // the close button
    EXPECT_TRUE(logged("AdsManager: House ads closed."));
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(menu.parent(), scene.get()); // stays until the next showing moves it
    EXPECT_EQ(host->names().back(), "showAdGenerationBanner");
    EXPECT_EQ(network.calls, (std::vector<std::string>{"init", "cache Banner", "show Banner"}));
    // The same event as before, now with nothing in the way, shows the banner at once.
    network.listener->onAdReceived("Banner");
    EXPECT_EQ(network.calls, (std::vector<std::string>{"init", "cache Banner", "show Banner", "show Banner"}));
    plugins::install(std::unique_ptr<plugins::AdBannerService>());
    // The frequency is 30 minutes: after 29 the ad is not due, after one more it is.
    frame(29 * 60);
    ads.update(1.0f / 60, scene.get());
    EXPECT_FALSE(menu.isVisible());
    frame(60);
    ads.update(1.0f / 60, scene.get());
    EXPECT_TRUE(menu.isVisible());

    tap(*ads.getHouseAdsItem());
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/qorvane-two"});
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(HouseAds, ALaterRunWithTheSameLinksReusesTheStoredImageWithoutADownload) {
    replyToLogin(houseAdReply("two.png"));
    logIn();
    ASSERT_EQ(images.size(), 1u);
    // Only the instances go; the settings and the picture file stay behind for the next login.
    AdsManager::destroyInstance();
    VESTRA::destroyInstance();
    logIn();
    EXPECT_EQ(images.size(), 1u);
    ASSERT_NE(AdsManager::getInstance()->getHouseAdsItem(), nullptr);
    // The layer built from the stored file must come out at the same scale as the one built after
    // a download.
    EXPECT_FLOAT_EQ(AdsManager::getInstance()->getHouseAdsItem()->scale(), 0.5f);

    // New links: downloaded again.
    AdsManager::destroyInstance();
    VESTRA::destroyInstance();
    replyToLogin(houseAdReply("three.png"));
    logIn();
    EXPECT_EQ(images.size(), 2u);
}

TEST_F(HouseAds, AReplyThatIsNoPictureOrCannotBeStoredIsNeverMarkedStored) {
    // The server still labels this body image/png, so it has to be refused for its bytes and not
    // for its type.
    imageBody = "<html>not found</html>";
    replyToLogin(houseAdReply("two.png"));
    logIn();
    EXPECT_FALSE(store().getBool("HOUSE_ADS_DOWNLOAD_FLAG", true));
    EXPECT_EQ(AdsManager::getInstance()->getHouseAdsMenu(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(imageFile()));

    // A folder where the file should go: the write fails.
    AdsManager::destroyInstance();
    VESTRA::destroyInstance();
    imageBody = pngOfWidth(518, 300);
    // Makes a folder named houseads.png with another one inside, so that the name can be neither
    // opened as a file nor removed as an empty folder.
    std::filesystem::create_directories(dir / "houseads.png" / "in-the-way");
    logIn();
    EXPECT_FALSE(store().getBool("HOUSE_ADS_DOWNLOAD_FLAG", true));
    EXPECT_EQ(AdsManager::getInstance()->getHouseAdsMenu(), nullptr);
    EXPECT_TRUE(logged("AdsManager: House ads image not stored, cannot write " + imageFile()));
}

TEST_F(HouseAds, APictureTooLargeForAScreenOrAReplyThatFailedIsNeitherStoredNorDrawn) {
    const std::string huge = testing_png::blackPng(30000, 30000); // under 1 MB, 3.6 GB decoded
    // Makes sure that the picture fits under the client's reply bound of 8 MB, so that only the
    // check of its dimensions can refuse it.
    ASSERT_LT(huge.size(), 1u << 20);
    const std::string refused = "AdsManager: House ads image not stored, the reply is not a PNG image fit to show: ";
    const std::string failed = "AdsManager: House ads image download response failed, error buffer: ";
    struct Case {
        const char* name;
        std::string picture, line;
        bool cut = false;
        size_t bound = 8 << 20;
    };
    const std::string wide = pngOfWidth(4097, 300);
    // Each case isolates one check. 4097 is one pixel over the side limit, while 4097 * 300 =
    // 1229100 pixels is far below the total. The cut reply carries the same picture, yet must be
    // reported as a failed transfer, so completeness comes first. The last picture is of a size
    // accepted elsewhere and fails only through the bound of 1000 bytes.
    const Case cases[] = {
        {"30000 by 30000", huge,
         refused + "the picture is 30000 by 30000 pixels, beyond the bound of 4096 a side and 10485760 in all"},
        {"wider than a screen", wide,
         refused + "the picture is 4097 by 300 pixels, beyond the bound of 4096 a side and 10485760 in all"},
        {"cut short", wide, failed + "transfer closed with " + std::to_string(wide.size()) + " bytes remaining to read",
         true},
        {"over the client's bound", pngOfWidth(1036, 600), failed + "the reply is larger than 1000 bytes", false, 1000},
    };
    for (const Case& c : cases) {
        AdsManager::destroyInstance();
        VESTRA::destroyInstance();
        {
            // The server's handler reads the picture and the log sink appends under this same
            // lock.
            const std::lock_guard<std::mutex> lock(mutex);
            log.clear();
            imageBody = c.picture;
        }
        // A smaller picture would slip under the 1000-byte bound and leave the last case testing
        // nothing.
        ASSERT_GT(c.picture.size(), 1000u);
        replyToLogin(houseAdReply("two.png"));
        cutImages = c.cut;
        // The login reply passes through the same client, so it has to fit within the bound too.
        boundReplies(c.bound);
        logIn();
        frame(1.0 / 60); // the game goes on
        cutImages = false;
        boundReplies(8 << 20);
        EXPECT_TRUE(logged(c.line)) << c.name;
        // Exactly one line per failure: a second one would mean that the refused picture went on
        // to a later step.
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& line) { return line.rfind("AdsManager: House ads", 0) == 0; }),
                  1)
            << c.name;
        EXPECT_FALSE(store().getBool("HOUSE_ADS_DOWNLOAD_FLAG", true)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(imageFile())) << c.name;
        EXPECT_EQ(AdsManager::getInstance()->getHouseAdsMenu(), nullptr) << c.name;
    }
}

TEST_F(HouseAds, AStoredPictureThatHasGoneOrNoLongerLoadsCountsAsNeverDownloaded) {
    const std::string picture = pngOfWidth(518, 300);
    const std::string huge = testing_png::blackPng(30000, 30000);
    const std::string refused = "AdsManager: House ads image refused, " + imageFile() + ": ";
    // A PNG starts with 8 bytes of signature and a 25-byte header chunk, so the first 33 bytes
    // keep the dimensions valid. In the damaged case the next chunk length then reads 0x55555555,
    // about 1.4 billion bytes, which runs past the end of the file.
    const struct {
        const char* name;
        bool gone;
        std::string stored, line;
    } cases[] = {
        {"gone", true, "", "AdsManager: House ads image not exist, " + imageFile()},
        {"cut short after its header", false, picture.substr(0, picture.size() / 2),
         refused + "a PNG chunk runs past the end of the file"},
        {"damaged after its header", false, picture.substr(0, 33) + std::string(picture.size() - 33, '\x55'),
         refused + "a PNG chunk runs past the end of the file"},
        {"too large for a screen", false, huge,
         refused + "the picture is 30000 by 30000 pixels, beyond the bound of 4096 a side and 10485760 in all"},
    };
    imageBody = picture;
    replyToLogin(houseAdReply("two.png"));
    logIn();
    ASSERT_NE(AdsManager::getInstance()->getHouseAdsMenu(), nullptr);
    size_t downloads = images.size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the file changes. The links and the downloaded flag still say that the picture is
        // there, so the next run finds out only by loading it.
        if (c.gone)
            std::filesystem::remove(imageFile());
        else
            std::ofstream(imageFile(), std::ios::binary | std::ios::trunc) << c.stored;
        AdsManager::destroyInstance();
        VESTRA::destroyInstance();
        log.clear();
        logIn();
        EXPECT_TRUE(logged(c.line));
        EXPECT_EQ(images.size(), ++downloads) << "downloaded again, once";
        EXPECT_TRUE(store().getBool("HOUSE_ADS_DOWNLOAD_FLAG", false));
        ASSERT_NE(AdsManager::getInstance()->getHouseAdsItem(), nullptr);
        // The size shows that the layer holds the picture downloaded again and not what was left
        // in the file.
        EXPECT_EQ(AdsManager::getInstance()->getHouseAdsItem()->contentSize(), (eng::Size{518, 300}));
    }
    // Once stored whole again, the next run loads it without a download.
    AdsManager::destroyInstance();
    VESTRA::destroyInstance();
    logIn();
    EXPECT_EQ(images.size(), downloads);
    EXPECT_NE(AdsManager::getInstance()->getHouseAdsItem(), nullptr);
}

TEST_F(HouseAds, AHugeFrequencyNeverWrapsIntoDue) {
    replyToLogin(houseAdReply("two.png", std::to_string(INT_MAX)));
    logIn();
    AdsManager& ads = *AdsManager::getInstance();
    // The largest value must arrive whole from its string, or the wrap below would not be tested.
    ASSERT_EQ(ads.getHouseAdsFrequency(), INT_MAX);
    // Shown a day ago: in 32 bits INT_MAX minutes would wrap to -60 seconds and be due at once.
    store().setInt("HOUSE_ADS_LAST_TIME", int(eng::Clock::current().epochSeconds()) - 86400);
    ads.showHouseAds(true);
    ads.update(1.0f / 60, scene.get());
    EXPECT_EQ(ads.getHouseAdsMenu()->parent(), nullptr);
}

TEST_F(HouseAds, BothTimersKeepTheirScheduleAcrossTheEndOf32BitTime) {
    // Two minutes before the signed 32-bit seconds run out; the stored times then wrap negative.
    auto late = std::make_shared<eng::VirtualClock>(int64_t(INT_MAX) - 120);
    // Replaces the fixture's clock, which is put back at the end of the test.
    eng::Clock::install(late);
    replyToLogin(houseAdReply("two.png", "30"));
    logIn();
    AdsManager& ads = *AdsManager::getInstance();
    ASSERT_NE(ads.getHouseAdsMenu(), nullptr);
    ads.showHouseAds(true);
    ads.setDialogAds("A new star is born", "store.example/d", 30);
    ads.setEnableDialogAds(true);
    ads.showDialogAds(true);
    auto dialogs = [this] { return hostCalls("showDialogAds").size(); };
    auto houseAdShown = [&ads] { return ads.getHouseAdsMenu()->isVisible(); };

    // The counts are totals since the start, not per step. Closing by hand is needed because a
    // house ad stays up until closed, which would hide whether a new showing was due.
    struct Step {
        double after; // seconds since the last step
        bool closeHouseAd;
        size_t dialogs;
        bool houseAd;
    };
    // Seen from the start the steps fall at 0, 600, 1799, 1800 and 1801 seconds, with the wrap
    // after 120. The showing at 1800 stores INT_MAX + 1680, which in 32 bits is -2147481969, and
    // one second later the elapsed time must still come out as 1.
    const Step steps[] = {
        {0, false, 1, true},     // nothing shown before: both at once
        {600, true, 1, false},   // across the wrap, ten minutes later: neither is due
        {1199, false, 1, false}, // a second short of thirty minutes
        {1, false, 2, true},     // thirty minutes: both again
        {1, true, 2, false},     // and not on the next frame, whatever the stored time's sign
    };
    for (const Step& s : steps) {
        late->advance(s.after);
        if (s.closeHouseAd && houseAdShown()) ads.houseAdsCloseClicked(nullptr);
        ads.update(1.0f / 60, scene.get());
        EXPECT_EQ(dialogs(), s.dialogs) << "after " << s.after << " s";
        EXPECT_EQ(houseAdShown(), s.houseAd) << "after " << s.after << " s";
    }
    EXPECT_LT(store().getInt("DIALOG_ADS_LAST_TIME", 0), 0) << "the stored form wrapped, as it stays";
    eng::Clock::install(clock);
}

} // namespace
