// Both shops by touch, through the sandbox store's sheet: purchases cancelled there grant
// nothing, Remove-Ads bought in one shop hides its offer and pays its coins once (a restore in
// either shop adds nothing), and after a reinstall a restore in the other shop brings it back,
// once.
#include "Play/Player.h"

#include "Desktop/Sandbox/SandboxStore.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/LocalizationManager.h"

#include <filesystem>

namespace {

using namespace GameConstant;

/// The shop bought in first and the one restored in after the reinstall.
struct ShopCase {
    const char* name;
    const char* buyIn;     // "title" or "game"
    const char* restoreIn; // the other one
};

class Shops : public play::Player, public ::testing::WithParamInterface<ShopCase> {
protected:
    /// Opens a shop: the title's from its menu, the game's from the top bar's coins in a new game.
    void openShop(const std::string& where) {
        if (where == "title") {
            pressWhenShown("btn_shop.png");
            ok("wait 4.5"); // the menu slides out, then the panel in
        } else {
            pressWhenShown("btn_play_large.png");
            ASSERT_TRUE(waitForScene("game", 10)) << scene();
            ok("wait 6");
            pressWhenShown("frame_coins.png");
            ok("wait 0.6");
        }
        ASSERT_TRUE(shopIsOpen()) << where << ": " << buttonList();
    }
    /// Closes a shop: the title's by its home-look button, the game's by its close button.
    void closeShop(const std::string& where) {
        pressWhenShown(where == "title" ? "btn_home.png" : "btn_item_bar_close.png");
        ok(where == "title" ? "wait 4.5" : "wait 0.6");
        EXPECT_FALSE(shopIsOpen());
    }
    /// Presses an offer, coin pack 0 to 3 or Remove-Ads (-1), and answers the store's sheet,
    /// which must name it and show its price as the shop does, never by its identifier. With
    /// `away`, the player leaves the game and comes back while the sheet is open.
    void buy(const std::string& offer, int pack, bool complete, bool away = false) {
        pressWhenShown(offer);
        ASSERT_TRUE(waitForSheet("store")) << offer << ": " << sheet();
        LocalizationManager& texts = *LocalizationManager::getInstance();
        const bool coins = pack >= 0;
        const std::string id = coins ? IAP_COIN_NAME_ARRAY[pack] : "Remove-Ads";
        const std::string name =
            coins ? texts.getString("IAP_COIN_PACK_NAME_ARRAY", {pack}, "") : texts.getString("IAP_SP_NAME", "");
        const std::string price =
            coins ? texts.getString("IAP_COIN_PRICE_ARRAY", {pack}, "") : texts.getString("IAP_SP_PRICE", "");
        EXPECT_TRUE(showsLabel(name) && showsLabel(price) && !showsLabel(id)) << text(ok("state")["labels"]);
        if (away) {
            ok("wait 1");
            ok("background");
            ok("wait 30");
            ok("foreground");
            ok("wait 1");
        }
        pressWhenShown(complete ? "host.ok" : "host.cancel");
        ASSERT_TRUE(waitForSheet("")) << sheet();
        ok("wait 0.5");
    }
    /// Presses restore and waits for the host's word that the purchases are back.
    void restore() {
        pressWhenShown("btn_restore_purchase.png");
        ASSERT_TRUE(waitForSheet("message")) << sheet();
        const std::string restored = LocalizationManager::getInstance()->getString("IAP_RESTORE_SUCCESS", "");
        EXPECT_TRUE(showsLabel(restored)) << text(ok("state")["labels"]);
        pressWhenShown("host.ok");
        ok("wait 0.5");
    }
    /// The first coin pack's height on screen; it moves up when the offer above it goes.
    static float firstPackY() {
        eng::Button* pack = drive::frontButton(drive::shownScene(), "btn_iap01.png");
        return pack ? drive::worldCentre(*pack).y : -1;
    }
    /// Nothing of a cancelled purchase shows: the coins are as they were and the offer stays.
    void expectNothingGranted(int coins, const std::string& savedCoins) {
        EXPECT_EQ(number("coins"), coins);
        EXPECT_EQ(saved("KEY_COIN"), savedCoins);
        EXPECT_EQ(saved("KEY_IAP_REMOVE_ADS"), "(none)");
        EXPECT_TRUE(isShown("btn_iap_special.png")) << buttonList();
        EXPECT_FALSE(AdsManager::getInstance()->isRemoveAds());
    }
    /// Remove-Ads is in force: saved, ads off, the offer gone and the packs moved up by 85.
    void expectAdsRemoved(float packYWithOffer) {
        EXPECT_EQ(saved("KEY_IAP_REMOVE_ADS"), "1");
        EXPECT_TRUE(AdsManager::getInstance()->isRemoveAds());
        EXPECT_FALSE(isShown("btn_iap_special.png")) << buttonList();
        EXPECT_NEAR(firstPackY() - packYWithOffer, 85, 0.5);
    }
};

TEST_P(Shops, CancelGrantsNothingAndRemoveAdsIsBoughtThenRestoredOnce) {
    const ShopCase& c = GetParam();
    launchPlayer({"--set", "KEY_COIN=7"});

    // Cancelled in the store's sheet, neither a coin pack nor Remove-Ads grants anything.
    openShop(c.buyIn);
    const float packY = firstPackY();
    buy("btn_iap03.png", 2, false);
    expectNothingGranted(7, "7");
    // The remove-ads offer restores first, and that restore ends while its purchase waits on the
    // sheet: a return to the game then still shows no ad over the purchase. (The first return
    // after the start is the sign-in's, which shows none anyway.)
    ok("background");
    ok("foreground");
    buy("btn_iap_special.png", -1, false, true);
    expectNothingGranted(7, "7");

    // Bought: 150 coins and no more ads; a restore afterwards grants nothing more.
    buy("btn_iap_special.png", -1, true);
    EXPECT_EQ(number("coins"), 157);
    EXPECT_EQ(saved("KEY_COIN"), "157");
    expectAdsRemoved(packY);
    restore();
    EXPECT_EQ(number("coins"), 157);

    // A purchase cancelled just before the player leaves for the other scene: that scene's
    // shop takes the purchase overlay over, and its restore still grants nothing more.
    buy("btn_iap01.png", 0, false);
    closeShop(c.buyIn);
    EXPECT_TRUE(showsLabel("157")) << "the balance behind the shop: " << text(ok("state")["labels"]);
    if (std::string(c.buyIn) == "game") {
        pressWhenShown("btn_home.png");
        ASSERT_TRUE(waitForPopup(POPUP_CONFIRM_HOME, 2)) << popup();
        ok("wait 0.5");
        pressWhenShown("btn_confirm.png");
        ASSERT_TRUE(waitForScene("title", 5)) << scene();
        ok("wait 4");
    }
    openShop(c.restoreIn);
    EXPECT_FALSE(isShown("btn_iap_special.png")) << buttonList();
    restore();
    EXPECT_EQ(number("coins"), 157);
    EXPECT_EQ(saved("KEY_COIN"), "157");

    // Reinstalled: the game's data is gone but the store remembers the purchase. The other shop
    // offers Remove-Ads again until a restore brings it back, with its coins, once.
    const auto storeFile = data.path() / desktop::sandbox::SandboxStore::FILE_NAME;
    ASSERT_TRUE(std::filesystem::exists(storeFile));
    end();
    test::TempFolder reinstalled;
    std::filesystem::copy_file(storeFile, reinstalled.path() / desktop::sandbox::SandboxStore::FILE_NAME);
    launchPlayer({"--data", reinstalled.path().string()});
    EXPECT_FALSE(AdsManager::getInstance()->isRemoveAds());
    openShop(c.restoreIn);
    EXPECT_EQ(number("coins"), 0);
    EXPECT_EQ(firstPackY(), packY) << "the offer is missing";
    const std::string savedCoins = saved("KEY_COIN"); // none yet on the title, 0 in a game
    buy("btn_iap01.png", 0, false);
    expectNothingGranted(0, savedCoins);
    restore();
    EXPECT_EQ(number("coins"), 150);
    EXPECT_EQ(saved("KEY_COIN"), "150");
    expectAdsRemoved(packY);
    restore();
    EXPECT_EQ(number("coins"), 150);

    // The next run keeps it, and the first shop no longer offers it either.
    end();
    launchPlayer({"--data", reinstalled.path().string()});
    EXPECT_TRUE(AdsManager::getInstance()->isRemoveAds());
    openShop(c.buyIn);
    EXPECT_FALSE(isShown("btn_iap_special.png")) << buttonList();
    EXPECT_NEAR(firstPackY() - packY, 85, 0.5);
    EXPECT_EQ(number("coins"), 150);
    EXPECT_EQ(ok("state")["missing"].Size(), 0u) << text(ok("state")["missing"]);
}

INSTANTIATE_TEST_SUITE_P(BothShops, Shops,
                         ::testing::Values(ShopCase{"BoughtOnTheTitleRestoredInGame", "title", "game"},
                                           ShopCase{"BoughtInGameRestoredOnTheTitle", "game", "title"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
