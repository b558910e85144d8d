// Banners: remembered visibility, finding by name, the two networks, and the ad-received event.
#include "AdsFixture.h"

namespace {

using adstest::AdsTest;

// Names need not be unique, so a call by name stops at the first banner that carries it, in
// creation order. The plugin only sees the name, which both "Banner" entries share, so the hub's
// own visible marks are what tell them apart.
TEST_F(AdsTest, BannersByNameReachOnlyTheFirstOfTheirNameAndShowOnlyOnce) {
    AdsManager& ads = hub();
    ads.initBannerAdmob();
    EXPECT_EQ(banners->listener, &ads);
    ads.createBannerAdmob("Banner");
    ads.createBannerAdmob("IABRect");
    ads.createBannerAdmob("Banner");
    // Forgets what set-up recorded, so the exact comparisons below cover showing and hiding alone.
    banners->calls.clear();

    ads.hideBanner("Banner"); // never shown: nothing to hide
    ads.showBanner("Banner");
    ads.showBanner("Banner");
    ads.showBanner("Nothing");
    // Four calls leave one cache and show pair: the hide finds a banner not visible, the second
    // show finds it already visible, and "Nothing" matches no name.
    EXPECT_EQ(banners->calls, (std::vector<std::string>{"cache Banner", "show Banner"}));
    const auto& list = ads.getBanners();
    EXPECT_TRUE(list[0]->isVisible());
    EXPECT_FALSE(list[2]->isVisible());

    banners->calls.clear();
    // Without a name, showing goes through the whole list and skips what is visible. Each hidden
    // banner is cached directly before it is shown, not all cached first.
    ads.showBanner(); // the other two
    EXPECT_EQ(banners->calls,
              (std::vector<std::string>{"cache IABRect", "show IABRect", "cache Banner", "show Banner"}));
    banners->calls.clear();
    // Hiding by name also stops at the first match, so the second "Banner" stays up until the call
    // without a name.
    ads.hideBanner("Banner");
    EXPECT_FALSE(list[0]->isVisible());
    EXPECT_TRUE(list[2]->isVisible());
    ads.hideBanner();
    EXPECT_EQ(banners->calls, (std::vector<std::string>{"hide Banner", "hide IABRect", "hide Banner"}));
    for (const auto& banner : list)
        EXPECT_FALSE(banner->isVisible());
}

// A received ad passes from the plugin through the listener to the hub, which checks its own
// visible mark before showing. "IABRect" was created but never shown, so an ad arriving for it
// must not put it on screen.
TEST_F(AdsTest, AnAdReceivedShowsAgainOnlyABannerTheGameWantsVisible) {
    AdsManager& ads = hub();
    ads.initBannerAdmob();
    ads.createBannerAdmob("Banner");
    ads.createBannerAdmob("IABRect");
    ads.showBanner("Banner");
    banners->calls.clear();

    banners->listener->onAdReceived("IABRect");
    EXPECT_TRUE(banners->calls.empty());
    banners->listener->onAdReceived("Banner");
    EXPECT_EQ(banners->calls, std::vector<std::string>{"show Banner"}); // no caching, which would loop
    EXPECT_TRUE(logged("AdsManager: adViewDidReceiveAd Banner"));
    banners->listener->onAdFailedToReceive("Banner", "no fill");
    EXPECT_TRUE(logged("AdsManager: adViewDidFailToReceiveAdWithError Banner no fill"));
}

TEST_F(AdsTest, HostBannersAreNumberedByTheirNameAndCreatedAtOnce) {
    AdsManager& ads = hub();
    ads.initBannerAdGeneration();
    // The host gets the name as a number and the eight sizes as floats. The comparison below
    // spells out int32_t and float because a host value also has to match in type.
    ads.createBannerAdGeneration("1", "10002", 320, 250, 300, 250, 640, 1024, 1080, 1728, true, "bottom");
    ads.createBannerAdstir(" 2", 1, 2, 3, 4, 5, 6, 7, 8, "top");
    EXPECT_TRUE(logged("Ads...... Alignment top"));
    EXPECT_EQ(hostCalls("initAdGenerationBanner").size(), 1u);
    const auto created = hostCalls("createAdGenerationBanner");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0], (std::vector<HostValue>{int32_t(1), std::string("10002"), 320.0f, 250.0f, 300.0f, 250.0f,
                                                  640.0f, 1024.0f, 1080.0f, 1728.0f, true, std::string("bottom")}));
    ASSERT_EQ(hostCalls("createAdstirBanner").size(), 1u);
    EXPECT_EQ(hostCalls("createAdstirBanner")[0][0], HostValue(int32_t(2)));

    ads.showBanner("1");
    ads.hideBanner("1");
    // The banner is looked up by its full name, space included, while the host is given the number
    // 2.
    ads.showBanner(" 2");
    EXPECT_EQ(hostCalls("showAdGenerationBanner"), (std::vector<std::vector<HostValue>>{{int32_t(1)}}));
    EXPECT_EQ(hostCalls("hideAdGenerationBanner"), (std::vector<std::vector<HostValue>>{{int32_t(1)}}));
    EXPECT_EQ(hostCalls("showAdstirBanner"), (std::vector<std::vector<HostValue>>{{int32_t(2)}}));
}

// Leading spaces are skipped and text after the digits is ignored, so " 7x" gives 7. With no
// number at the start, or one too large for an int such as 99999999999, the result is -1 and no
// exception escapes.
TEST_F(AdsTest, ABannerNameReadsAsTheNumberAtItsStart) {
    for (const auto& [name, number] : std::vector<std::pair<std::string, int>>{
             {"0", 0}, {"12", 12}, {" 7x", 7}, {"-3", -3}, {" ", -1}, {"", -1}, {"Banner", -1}, {"99999999999", -1}}) {
        // The brackets in the failure text keep the name " " distinguishable from the empty one.
        EXPECT_EQ(AdsBannerAdGeneration::stoi(name), number) << "[" << name << "]";
        EXPECT_EQ(AdsBannerAdstir::stoi(name), number) << "[" << name << "]";
    }
    AdsBanner unnamed;
    EXPECT_EQ(unnamed.getName(), " ");
    EXPECT_EQ(AdsBannerAdGeneration::stoi(unnamed.getName()), -1);
}

} // namespace
