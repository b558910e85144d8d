// The end of a game by touch, from a saved game one step from its end: the bonus video skipped
// before its reward and the offer then declined; the result's double coins, skipped once and
// then watched; and the review prompt, from each place it opens, with each answer.
#include "Play/Player.h"

#include "GameEngine/LocalizationManager.h"

#include <cstdlib>

namespace {

using play::SavedGame;
using namespace GameConstant;

/// A game with one step left and a score that earns coins at the end.
SavedGame lastStep(int bonusCount) {
    SavedGame game;
    game.steps = 1;
    game.score = 1000000;
    game.bonusCount = bonusCount;
    game.pieces = {{{0, 0}, SavedGame::alien(PIECE_COLOR_RED, 1)},
                   {{2, 2}, SavedGame::alien(PIECE_COLOR_BLUE, 2)},
                   {{4, 4}, SavedGame::alien(PIECE_COLOR_GREEN, 3)}};
    return game;
}

class EndOfGame : public play::Player {
protected:
    /// The last step: the alien of (0, 0) moved to (0, 1).
    void spendLastStep() {
        ASSERT_EQ(number("steps"), 1);
        dragCells(Move{0, 0, 0, 1});
        ASSERT_EQ(number("steps"), 0);
        EXPECT_EQ(number("status"), GAME_STATUS_OUT_OF_MOVES);
    }
    /// Plays a rewarded video on the host's sheet: to its end and its reward, or skipped.
    void playVideo(const std::string& button, bool toTheEnd) {
        pressWhenShown(button);
        ASSERT_TRUE(waitForSheet("video")) << sheet();
        if (toTheEnd) {
            ok("wait 5.5"); // the sheet counts five seconds down
            pressWhenShown("host.ok");
        } else {
            ok("wait 1");
            pressWhenShown("host.cancel");
        }
        ASSERT_TRUE(waitForSheet("")) << sheet();
        ok("wait 0.6");
    }
    /// The coins the result popup shows, from its "+N" label; -1 when none shows.
    int resultCoins() {
        const auto state = ok("state");
        for (const auto& label : state["labels"].GetArray())
            if (label.GetString()[0] == '+') return std::atoi(label.GetString() + 1);
        return -1;
    }
    /// From the result popup through the level popup to the end-of-game menu.
    void closeResultAndLevel() {
        pressWhenShown("btn_popup_close.png");
        ASSERT_TRUE(waitForPopup(POPUP_LEVEL, 3)) << popup();
        pressWhenShown("btn_popup_close.png", 6); // shown once the level bar rests
        ASSERT_TRUE(waitForPopup(-1, 3)) << popup();
        ok("wait 1");
    }
};

// In each language with its own video network: Japanese has one of its own.
class Videos : public EndOfGame, public ::testing::WithParamInterface<const char*> {};

TEST_P(Videos, TheBonusSkippedThenDeclinedAndTheResultCoinsDoubledOnce) {
    launchPlayer(lastStep(0), 0, {"--language", GetParam()});
    continueGame();
    spendLastStep();
    ASSERT_TRUE(waitForPopup(POPUP_VIDEO_STEP, 5)) << popup();
    ok("wait 0.5");

    // The bonus video skipped before its reward gives nothing and leaves the offer open.
    playVideo("btn_video_play.png", false);
    EXPECT_EQ(popup(), POPUP_VIDEO_STEP);
    EXPECT_EQ(number("status"), GAME_STATUS_OUT_OF_MOVES);
    EXPECT_EQ(number("steps"), 0);
    EXPECT_FALSE(isShown("btn_confirm.png")) << "the block marking opened";

    // Declined: the board is scored and the result offers to double its coins.
    pressWhenShown("btn_popup_close.png");
    ASSERT_TRUE(waitForPopup(POPUP_RESULT, 20)) << popup();
    ok("wait 1");
    EXPECT_EQ(number("status"), GAME_STATUS_OVER);
    const int earned = Game::getInstance()->getGameManager()->calculateCoin(number("score"));
    ASSERT_GT(earned, 0);
    EXPECT_EQ(resultCoins(), earned);
    EXPECT_EQ(number("coins"), earned);
    ASSERT_TRUE(isShown("btn_video_play_2x_coin.png")) << buttonList();

    // Skipped, the double-coins video pays nothing and stays on offer; watched, it pays the
    // coins once more and goes away.
    playVideo("btn_video_play_2x_coin.png", false);
    EXPECT_EQ(number("coins"), earned);
    EXPECT_EQ(resultCoins(), earned);
    EXPECT_TRUE(isShown("btn_video_play_2x_coin.png"));
    playVideo("btn_video_play_2x_coin.png", true);
    EXPECT_EQ(number("coins"), 2 * earned);
    EXPECT_EQ(resultCoins(), 2 * earned);
    EXPECT_FALSE(isShown("btn_video_play_2x_coin.png"));
    EXPECT_EQ(saved("KEY_COIN"), std::to_string(2 * earned));
    EXPECT_EQ(popup(), POPUP_RESULT);
    ok("wait 1"); // the top bar's counter runs to the new balance
    EXPECT_TRUE(showsLabel(std::to_string(2 * earned))) << text(ok("state")["labels"]);

    closeResultAndLevel();
    EXPECT_EQ(number("coins"), 2 * earned);
    EXPECT_TRUE(isShown("btn_retry.png")) << buttonList();
    EXPECT_EQ(saved("KEY_GAME_RESULT_COUNT"), "1");
    EXPECT_EQ(ok("state")["missing"].Size(), 0u) << text(ok("state")["missing"]);
}

INSTANTIATE_TEST_SUITE_P(Networks, Videos, ::testing::Values("en", "ja"));

/// Where the review prompt opens, and the answer given.
struct ReviewCase {
    const char* name;
    const char* from; // "home" or "retry" of a finished third game, or "title" on entering it
    bool rate;        // confirmed (the store page opens) or closed
};

class Review : public EndOfGame, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(Review, OpensOnceAfterTheThirdResultAndEachAnswerGoesOn) {
    const ReviewCase& c = GetParam();
    const std::string from = c.from;
    if (from == "title") {
        launchPlayer({"--set", "KEY_GAME_RESULT_COUNT=3"});
        ASSERT_TRUE(waitForPopup(POPUP_REVIEW, 2)) << popup();
    } else {
        launchPlayer(lastStep(1), 0, {"--set", "KEY_GAME_RESULT_COUNT=2"});
        EXPECT_EQ(popup(), -1) << "the title asked before the third result";
        continueGame();
        spendLastStep(); // the bonus has had its offer: straight to the final scoring
        ASSERT_TRUE(waitForPopup(POPUP_RESULT, 20)) << popup();
        // Every third result brings an interstitial with it.
        ASSERT_TRUE(waitForSheet("interstitial")) << sheet();
        pressWhenShown("host.cancel");
        ok("wait 0.5");
        EXPECT_EQ(saved("KEY_GAME_RESULT_COUNT"), "3");
        closeResultAndLevel();
        if (from == "home") {
            pressWhenShown("btn_home.png");
        } else {
            pressWhenShown("btn_retry.png");
            ASSERT_TRUE(waitForPopup(POPUP_CONFIRM_NEW_GAME, 2)) << popup();
            ok("wait 0.5");
            pressWhenShown("btn_confirm.png");
        }
        ASSERT_TRUE(waitForPopup(POPUP_REVIEW, 2)) << popup();
    }
    EXPECT_EQ(saved("KEY_IS_SHOWN_REVIEW"), "1"); // saved as it opens: it never asks twice
    ok("wait 0.5");
    shot(std::string("review-") + c.name);

    pressWhenShown(c.rate ? "btn_confirm.png" : "btn_item_bar_close.png");
    ok("wait 0.2");
    // Rating opens the game's store page; no store is configured here, and the host says so.
    const std::string noAddress = LocalizationManager::getInstance()->getString("HOST_NO_ADDRESS", "");
    if (c.rate) {
        EXPECT_EQ(sheet(), "message");
        EXPECT_TRUE(showsLabel(noAddress)) << text(ok("state")["labels"]);
        pressWhenShown("host.ok");
    } else {
        EXPECT_EQ(sheet(), "");
    }

    // Either answer goes on to where the player was going.
    const std::string next = from == "retry" ? "game" : "title";
    ASSERT_TRUE(waitForScene(next, 5)) << scene();
    ok("wait 2");
    EXPECT_EQ(popup(), -1);
    if (from == "retry") {
        EXPECT_EQ(number("status"), GAME_STATUS_PLAYING);
        EXPECT_EQ(number("score"), 0);
        EXPECT_TRUE(isShown("btn_item.png")) << "the new game dropped in: " << buttonList();
    }

    // Not again, in this run or the next.
    end();
    launchPlayer();
    ok("wait 2");
    EXPECT_EQ(popup(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Review,
    ::testing::Values(ReviewCase{"HomeRated", "home", true}, ReviewCase{"HomeClosed", "home", false},
                      ReviewCase{"RetryRated", "retry", true}, ReviewCase{"RetryClosed", "retry", false},
                      ReviewCase{"TitleRated", "title", true}, ReviewCase{"TitleClosed", "title", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
