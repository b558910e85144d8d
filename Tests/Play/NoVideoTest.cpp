// Every video button by touch while the video network fails, to load or to play: the free coins,
// the bonus and the double coins each pay nothing, say so where no video is ready, give the
// sound back, and leave their offer open to be tried again or closed.
#include "Play/Player.h"

#include "Engine/Base/Log.h"
#include "GameEngine/AudioManager.h"
#include "GameEngine/LocalizationManager.h"

#include <algorithm>
#include <cstdlib>

namespace {

using play::SavedGame;
using namespace GameConstant;

class NoVideo : public play::Player, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        play::Player::TearDown();
        unsetenv("QORVANE_SANDBOX_AD_FAILURE");
    }

    /// Presses a video button; when no video can be had, the player is told or nothing shows,
    /// and nothing is paid.
    void tryVideo(const std::string& button) {
        const int coins = number("coins");
        const int kind = popup();
        pressWhenShown(button);
        ok("wait 1");
        if (std::string(GetParam()) == "load") {
            // Nothing ever loaded: the scene says a video is on its way.
            ASSERT_EQ(sheet(), "message");
            EXPECT_TRUE(showsLabel(LocalizationManager::getInstance()->getString("ADS_VIDEO_LOADING", "")))
                << text(ok("state")["labels"]);
            pressWhenShown("host.ok");
            ok("wait 0.5");
        }
        EXPECT_EQ(sheet(), "");
        EXPECT_EQ(number("coins"), coins);
        EXPECT_EQ(popup(), kind);
        EXPECT_TRUE(isShown(button)) << "the offer went: " << buttonList();
        // The game is itself again: effects on, and no video counted as running.
        EXPECT_TRUE(AudioManager::getInstance()->getSfx());
        EXPECT_FALSE(Game::getInstance()->getIsPurchaseOrVideoActive());
    }
};

TEST_P(NoVideo, EveryVideoButtonPaysNothingAndKeepsItsOffer) {
    setenv("QORVANE_SANDBOX_AD_FAILURE", GetParam(), 1);
    SavedGame game;
    game.steps = 1;
    game.score = 1000000;
    game.pieces = {{{0, 0}, SavedGame::alien(PIECE_COLOR_RED, 1)}, {{2, 2}, SavedGame::alien(PIECE_COLOR_BLUE, 2)}};
    launchPlayer(game, 3);

    // The free coins: on a new install the character comes at once.
    ASSERT_TRUE(waitUntil([&] { return character() != nullptr; }, 3));
    ok("wait 3.2");
    tapCharacter();
    ASSERT_EQ(popup(), POPUP_VIDEO_COIN);
    tryVideo("btn_video_play.png");
    pressWhenShown("btn_popup_close.png");
    ok("wait 0.6");
    EXPECT_EQ(popup(), -1);

    // The bonus, on the last step of the saved game; declined after the failure.
    continueGame();
    dragCells(Move{0, 0, 0, 1});
    ASSERT_TRUE(waitForPopup(POPUP_VIDEO_STEP, 5)) << popup();
    ok("wait 0.5");
    tryVideo("btn_video_play.png");
    EXPECT_EQ(number("status"), GAME_STATUS_OUT_OF_MOVES);
    pressWhenShown("btn_popup_close.png");

    // The double coins on the result.
    ASSERT_TRUE(waitForPopup(POPUP_RESULT, 20)) << popup();
    ok("wait 1");
    const int earned = Game::getInstance()->getGameManager()->calculateCoin(number("score"));
    ASSERT_EQ(number("coins"), 3 + earned);
    tryVideo("btn_video_play_2x_coin.png");
    EXPECT_EQ(saved("KEY_COIN"), std::to_string(3 + earned));
    EXPECT_EQ(ok("state")["missing"].Size(), 0u) << text(ok("state")["missing"]);
}

// The network fails to load its videos again and again while a purchase waits on the store's
// sheet. No video was asked for, so the failures leave the purchase, the player's own sound
// switch and the music alone, and no interstitial is asked for on the return to the foreground.
TEST_P(NoVideo, APurchaseAndThePlayersSoundOutlastTheFailures) {
    setenv("QORVANE_SANDBOX_AD_FAILURE", GetParam(), 1);
    launchPlayer();
    AudioManager* audio = AudioManager::getInstance();
    audio->setSfx(false, true); // the player's own choice, saved
    std::vector<std::string> log;
    eng::setLogSink([&log](const std::string& line) { log.push_back(line); });
    const auto logged = [&log](const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    };

    pressWhenShown("btn_shop.png");
    ok("wait 4.5");
    pressWhenShown("btn_iap01.png");
    ASSERT_TRUE(waitForSheet("store")) << sheet();
    ok("wait 3");
    EXPECT_TRUE(Game::getInstance()->getIsPurchaseOrVideoActive());
    for (int away = 0; away < 2; ++away) { // the first return ends the sign-in that the title began
        ok("background");
        ok("wait 30");
        ok("foreground");
        ok("wait 1");
    }
    EXPECT_FALSE(logged("AdsManager: showChartboost Static-Interstitial")) << "an interstitial over the purchase";
    EXPECT_EQ(sheet(), "store");
    EXPECT_TRUE(Game::getInstance()->getIsPurchaseOrVideoActive());

    pressWhenShown("host.cancel");
    ASSERT_TRUE(waitForSheet("")) << sheet();
    ok("wait 1");
    eng::setLogSink({});
    EXPECT_FALSE(Game::getInstance()->getIsPurchaseOrVideoActive()) << "the purchase has ended";
    EXPECT_FALSE(audio->getSfx());
    EXPECT_FALSE(logged("Ads Video Closed.")) << "a scene took a failed load for its own video";
    EXPECT_EQ(std::string(GetParam()) == "load", logged("AdsManager: onChartboostFailedToLoad CB_LoadErrorNoAdFound"));
    pressWhenShown("btn_home.png"); // the shop answers as before
}

INSTANTIATE_TEST_SUITE_P(Failures, NoVideo, ::testing::Values("load", "play"));

} // namespace
