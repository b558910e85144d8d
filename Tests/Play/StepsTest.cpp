// The top bar's paid steps by touch: extra steps and an undo, each confirmed in its popup,
// refused into the shop while the coins fall short (the popup waits under it), the third pack
// the last one; a step skipped after a skip declined; everything kept over a restart.
#include "Play/Player.h"

namespace {

using play::SavedGame;
using namespace GameConstant;

class Steps : public play::Player {
protected:
    /// Opens a confirmation from the top bar and waits until its buttons take touches.
    void openConfirm(const std::string& button, int kind) {
        pressWhenShown(button);
        ASSERT_TRUE(waitForPopup(kind, 2)) << button << ": " << popup();
        ok("wait 0.5");
    }
    /// Presses the open popup's confirm button and lets it close.
    void confirm() {
        pressWhenShown("btn_confirm.png");
        ok("wait 0.6");
    }
    /// One step's move: the alien of (0, 0) to (0, 1) or back.
    void moveOnce() {
        const bool atStart = !piece(0, 0).empty();
        dragCells(atStart ? Move{0, 0, 0, 1} : Move{0, 1, 0, 0});
        ok("wait 0.5");
    }
};

TEST_F(Steps, ExtraStepsUndoAndSkipCostWhatTheySayAndAreKept) {
    SavedGame game;
    game.steps = 30;
    game.pieces = {{{0, 0}, SavedGame::alien(PIECE_COLOR_RED, 1)},
                   {{2, 2}, SavedGame::alien(PIECE_COLOR_BLUE, 1)},
                   {{4, 4}, SavedGame::alien(PIECE_COLOR_GREEN, 1)}};
    launchPlayer(game, 9);
    continueGame();

    // Nothing to take back yet: the undo button does not open its popup.
    send("press btn_step_return.png");
    ok("wait 0.5");
    EXPECT_EQ(popup(), -1);

    // Extra steps with 9 coins: the shop opens over the popup, which waits; a pack bought there
    // pays for the steps when the popup is confirmed again.
    openConfirm("btn_step_add.png", POPUP_CONFIRM_ADD_STEP);
    confirm();
    EXPECT_TRUE(shopIsOpen());
    EXPECT_EQ(popup(), POPUP_CONFIRM_ADD_STEP);
    EXPECT_EQ(number("coins"), 9);
    EXPECT_EQ(number("steps"), 30);
    pressWhenShown("btn_iap01.png");
    ASSERT_TRUE(waitForSheet("store")) << sheet();
    pressWhenShown("host.ok");
    ASSERT_TRUE(waitUntil([&] { return number("coins") == 59; }, 3)) << number("coins");
    pressWhenShown("btn_item_bar_close.png"); // the shop's close, in front of the popup's cancel
    ok("wait 0.6");
    EXPECT_FALSE(shopIsOpen());
    EXPECT_EQ(popup(), POPUP_CONFIRM_ADD_STEP);
    confirm();
    EXPECT_EQ(popup(), -1);
    EXPECT_EQ(number("coins"), 49);
    EXPECT_EQ(number("steps"), 60);

    // An undo takes back the move and its step for 10 coins.
    const std::string before = board();
    moveOnce();
    EXPECT_EQ(number("steps"), 59);
    ASSERT_NE(board(), before);
    openConfirm("btn_step_return.png", POPUP_CONFIRM_RESTORE_STEP);
    confirm();
    EXPECT_EQ(number("coins"), 39);
    EXPECT_EQ(number("steps"), 60);
    EXPECT_EQ(board(), before);

    // Two more packs make three, and the button then stays shut.
    for (int pack = 2; pack <= 3; ++pack) {
        openConfirm("btn_step_add.png", POPUP_CONFIRM_ADD_STEP);
        confirm();
    }
    EXPECT_EQ(number("coins"), 19);
    EXPECT_EQ(number("steps"), 120);
    send("press btn_step_add.png");
    ok("wait 0.5");
    EXPECT_EQ(popup(), -1) << "a fourth pack was offered";

    // A second undo leaves 9 coins, too few for a third: that one opens the shop, and the popup
    // cancelled under it leaves the move in place.
    moveOnce();
    openConfirm("btn_step_return.png", POPUP_CONFIRM_RESTORE_STEP);
    confirm();
    EXPECT_EQ(number("coins"), 9);
    EXPECT_EQ(number("steps"), 120);
    moveOnce();
    const std::string moved = board();
    openConfirm("btn_step_return.png", POPUP_CONFIRM_RESTORE_STEP);
    confirm();
    EXPECT_TRUE(shopIsOpen());
    pressWhenShown("btn_item_bar_close.png");
    ok("wait 0.6");
    EXPECT_EQ(popup(), POPUP_CONFIRM_RESTORE_STEP);
    pressWhenShown("btn_item_bar_close.png"); // now the popup's cancel
    ok("wait 0.6");
    EXPECT_EQ(popup(), -1);
    EXPECT_EQ(number("coins"), 9);
    EXPECT_EQ(number("steps"), 119);
    EXPECT_EQ(board(), moved);

    // A skip declined costs nothing; a skip confirmed spends one step and no coins.
    openConfirm("btn_step_skip.png", POPUP_CONFIRM_SKIP_STEP);
    pressWhenShown("btn_item_bar_close.png");
    ok("wait 0.6");
    EXPECT_EQ(number("steps"), 119);
    openConfirm("btn_step_skip.png", POPUP_CONFIRM_SKIP_STEP);
    confirm();
    EXPECT_EQ(number("steps"), 118);
    EXPECT_EQ(number("coins"), 9);
    EXPECT_EQ(board(), moved);

    // The next run continues with the same steps, coins and board, and still no fourth pack.
    end();
    launchPlayer();
    continueGame();
    EXPECT_EQ(number("steps"), 118);
    EXPECT_EQ(number("coins"), 9);
    EXPECT_EQ(board(), moved);
    send("press btn_step_add.png");
    ok("wait 0.5");
    EXPECT_EQ(popup(), -1);
    EXPECT_EQ(ok("state")["missing"].Size(), 0u) << text(ok("state")["missing"]);
}

} // namespace
