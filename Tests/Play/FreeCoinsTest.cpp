// The title's free coins by touch: the character keeps away until the wait is over and while
// the menu is away, its video skipped pays nothing, watched pays ten coins once and starts the wait again, and the
// character returns when a full wait has passed with the game in the background.
#include "Play/Player.h"

#include "Engine/Base/Clock.h"
#include "GameEngine/LocalizationManager.h"

namespace {

using namespace GameConstant;

// In each language with its own video network: Japanese has one of its own.
class FreeCoins : public play::Player, public ::testing::WithParamInterface<const char*> {
protected:
    static float wait() { return Game::getInstance()->getGameManager()->getFreeCoinTimer(); }

    /// Waits for the character, failing if it shows while some of the wait is left.
    bool waitForCharacter(double seconds) {
        return waitUntil(
            [&] {
                if (!character()) return false;
                EXPECT_EQ(wait(), 0.0f) << "the character came before the wait was over";
                return true;
            },
            seconds);
    }
    /// Closes whatever the host put in front on the return to the foreground.
    void dismissSheets() {
        for (int i = 0; i < 3 && !sheet().empty(); ++i) {
            pressWhenShown("host.cancel");
            ok("wait 0.5");
        }
    }
};

TEST_P(FreeCoins, TheCharacterWaitsItsTimePaysTenCoinsOncePerVideoAndComesBack) {
    const int64_t start = eng::VirtualClock().epochSeconds();
    const int64_t claimed = start - (GameManager::FREE_COIN_INTERVAL - 20); // 20 s of the wait left
    launchPlayer({"--language", GetParam(), "--set", "KEY_COIN=3", "--set",
                  "KEY_LAST_FREE_COIN_TIME=" + std::to_string(claimed)});

    // No character while the wait lasts; it walks in when the wait is over.
    ASSERT_GT(wait(), 5.0f);
    EXPECT_FALSE(character());
    ASSERT_TRUE(waitForCharacter(25)) << wait();

    // It leaves with the menu when the shop opens, and comes back with it.
    pressWhenShown("btn_shop.png");
    ok("wait 4.5");
    EXPECT_FALSE(character());
    pressWhenShown("btn_home.png");
    ok("wait 2");
    ASSERT_TRUE(waitForCharacter(3));
    ok("wait 3.2"); // its walk in; it takes touches once it stands
    tapCharacter();
    ASSERT_EQ(popup(), POPUP_VIDEO_COIN);
    EXPECT_TRUE(isShown("btn_video_play.png")) << buttonList();
    shot(std::string("free-coins-") + GetParam());

    // A video skipped before its end pays nothing; the offer and the character stay.
    pressWhenShown("btn_video_play.png");
    ASSERT_TRUE(waitForSheet("video")) << sheet();
    ok("wait 1");
    pressWhenShown("host.cancel");
    ok("wait 0.6");
    EXPECT_EQ(number("coins"), 3);
    EXPECT_EQ(popup(), POPUP_VIDEO_COIN);
    EXPECT_TRUE(character());

    // Watched to its end: ten coins, said in a message, the balance on the title renewed, the
    // wait started again and the character sent away.
    pressWhenShown("btn_video_play.png");
    ASSERT_TRUE(waitForSheet("video")) << sheet();
    ok("wait 5.5");
    pressWhenShown("host.ok");
    ASSERT_TRUE(waitForSheet("message")) << sheet();
    std::string thanks = LocalizationManager::getInstance()->getString("IAP_FREE_COIN_GET_TXT", "");
    ASSERT_NE(thanks.find("%d"), std::string::npos);
    thanks.replace(thanks.find("%d"), 2, "10");
    EXPECT_TRUE(showsLabel(thanks)) << text(ok("state")["labels"]);
    pressWhenShown("host.ok");
    EXPECT_EQ(number("coins"), 13);
    EXPECT_EQ(saved("KEY_COIN"), "13");
    EXPECT_TRUE(showsLabel("13")) << text(ok("state")["labels"]);
    EXPECT_EQ(popup(), -1);
    EXPECT_GT(std::stoll(saved("KEY_LAST_FREE_COIN_TIME")), claimed);
    EXPECT_GT(wait(), GameManager::FREE_COIN_INTERVAL - 5.0f); // a whole wait from the reward on
    ok("wait 3.5");
    EXPECT_FALSE(character());

    // Nothing more within the wait; after a full wait in the background the character is back.
    ok("wait 60");
    EXPECT_FALSE(character());
    ok("background");
    ok("wait " + std::to_string(GameManager::FREE_COIN_INTERVAL));
    ok("foreground");
    dismissSheets();
    ASSERT_TRUE(waitForCharacter(6)) << wait();
    EXPECT_EQ(number("coins"), 13);
    EXPECT_EQ(ok("state")["missing"].Size(), 0u) << text(ok("state")["missing"]);
}

INSTANTIATE_TEST_SUITE_P(VideoNetworks, FreeCoins, ::testing::Values("en", "ja"));

} // namespace
