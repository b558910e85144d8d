// The item bar played by touch on a board laid out by hand: every item refused while the coins
// fall short (the shop opens, nothing is spent), coins bought in the game's shop after a
// cancelled purchase, items dropped where they cannot go costing nothing, then every item used,
// paid for and kept over a restart.
#include "Play/Player.h"

#include <tuple>

namespace {

using play::SavedGame;
using namespace GameConstant;

class Items : public play::Player {};

/// One item of the bar, where it goes on the board below, and what it leaves there.
struct ItemUse {
    const char* name;
    int slot;
    int row, col;
    int price;
    /// Cells and the piece each holds afterwards ("" for empty).
    std::vector<std::tuple<int, int, std::string>> after;
};

SavedGame itemBoard() {
    SavedGame game;
    game.steps = 30;
    game.pieces = {
        {{1, 1}, SavedGame::alien(PIECE_COLOR_RED, 1)},    {{1, 4}, SavedGame::alien(PIECE_COLOR_GREEN, 1)},
        {{3, 1}, SavedGame::alien(PIECE_COLOR_BLUE, 1)},   {{3, 4}, SavedGame::alien(PIECE_COLOR_YELLOW, 1)},
        {{5, 0}, SavedGame::alien(PIECE_COLOR_GREEN, 2)},  {{5, 1}, SavedGame::alien(PIECE_COLOR_GREEN, 2)},
        {{5, 4}, SavedGame::alien(PIECE_COLOR_RED, 1)},    {{6, 4}, SavedGame::alien(PIECE_COLOR_RED, 1)},
        {{7, 4}, SavedGame::alien(PIECE_COLOR_YELLOW, 1)}, {{7, 5}, SavedGame::alien(PIECE_COLOR_BLUE, 1)},
    };
    return game;
}

// In the order they are used: the level-up and the break first, so that the warnings the fifth
// step announces cannot fall on the cells they empty before those are looked at.
const std::vector<ItemUse> ITEM_USES = {
    {"level-up", 4, 5, 0, 50, {{5, 0, SavedGame::alien(PIECE_COLOR_GREEN, 3)}, {5, 1, ""}}},
    {"break", 5, 7, 5, 20, {{7, 5, ""}, {7, 4, ""}, {6, 4, ""}, {5, 4, SavedGame::alien(PIECE_COLOR_RED, 1)}}},
    {"green colour changer", 0, 1, 1, 5, {{1, 1, SavedGame::alien(PIECE_COLOR_GREEN, 1)}}},
    {"red colour changer", 1, 1, 4, 5, {{1, 4, SavedGame::alien(PIECE_COLOR_RED, 1)}}},
    {"yellow colour changer", 2, 3, 1, 5, {{3, 1, SavedGame::alien(PIECE_COLOR_YELLOW, 1)}}},
    {"blue colour changer", 3, 3, 4, 5, {{3, 4, SavedGame::alien(PIECE_COLOR_BLUE, 1)}}},
};

TEST_F(Items, EachItemIsRefusedWithoutItsPriceAndUsedWithIt) {
    launchPlayer(itemBoard(), 4);
    ok("seed 7");
    continueGame();
    ASSERT_EQ(number("steps"), 30);
    const std::string start = board();

    // Four coins pay for nothing: each item, dropped where it would work, opens the shop instead.
    openItemBar();
    for (const auto& use : ITEM_USES) {
        SCOPED_TRACE(use.name);
        dragItem(use.slot, use.row, use.col);
        ok("wait 0.5");
        EXPECT_TRUE(shopIsOpen()) << buttonList();
        EXPECT_EQ(number("coins"), 4);
        EXPECT_EQ(number("steps"), 30);
        EXPECT_EQ(board(), start);
        if (&use == &ITEM_USES.back()) {
            shot("items-refused");
            break; // the shop stays open for the purchase below
        }
        pressWhenShown("btn_item_bar_close.png");
        ok("wait 0.6");
        EXPECT_FALSE(shopIsOpen());
        EXPECT_TRUE(isShown("btn_popup_close.png")) << "the item bar closed";
    }

    // A cancelled purchase in the game's shop grants nothing; a completed one credits the pack.
    pressWhenShown("btn_iap02.png");
    ASSERT_TRUE(waitForSheet("store")) << sheet();
    pressWhenShown("host.cancel");
    ok("wait 0.5");
    EXPECT_EQ(sheet(), "");
    EXPECT_EQ(number("coins"), 4);
    EXPECT_EQ(saved("KEY_COIN"), "4");
    pressWhenShown("btn_iap02.png");
    ASSERT_TRUE(waitForSheet("store")) << sheet();
    pressWhenShown("host.ok");
    ASSERT_TRUE(waitUntil([&] { return number("coins") == 204; }, 3)) << number("coins");
    EXPECT_EQ(saved("KEY_COIN"), "204");
    EXPECT_TRUE(showsLabel("204")) << text(ok("state")["labels"]); // the shop's and the item bar's balance
    pressWhenShown("btn_item_bar_close.png");
    ok("wait 0.6");

    // Coins enough, but nowhere the item can go: nothing is spent and the item bar stays open.
    const struct {
        const char* name;
        int slot;
        eng::Vec2 at;
    } misses[] = {
        {"a colour changer onto its own colour", 0, cellPoint(5, 0)},
        {"a level-up onto a lone alien", 4, cellPoint(1, 1)},
        {"a break dropped below the board", 5, cellPoint(0, 2) - eng::Vec2{0, 100}},
    };
    for (const auto& miss : misses) {
        SCOPED_TRACE(miss.name);
        dragAlong({slotPoint(miss.slot), miss.at});
        ok("wait 0.6");
        EXPECT_EQ(number("coins"), 204);
        EXPECT_EQ(number("steps"), 30);
        EXPECT_EQ(board(), start);
        EXPECT_FALSE(shopIsOpen());
        EXPECT_TRUE(isShown("btn_popup_close.png")) << "the item bar closed";
    }

    // Each item used: its price taken, one step spent, the board changed as the item says.
    int coins = 204;
    int steps = 30;
    for (const auto& use : ITEM_USES) {
        SCOPED_TRACE(use.name);
        if (!isShown("btn_popup_close.png")) openItemBar();
        dragItem(use.slot, use.row, use.col);
        coins -= use.price;
        --steps;
        EXPECT_EQ(number("coins"), coins);
        EXPECT_EQ(number("steps"), steps);
        for (const auto& [row, col, piece] : use.after)
            EXPECT_EQ(this->piece(row, col), piece) << "cell " << row << "," << col;
        EXPECT_FALSE(shopIsOpen());
        ok("wait 0.6"); // a used item closes the item bar and brings the top bar back
        EXPECT_TRUE(isShown("btn_item.png")) << buttonList();
    }
    EXPECT_EQ(saved("KEY_COIN"), std::to_string(coins));
    const std::string played = board();
    const int score = number("score");
    EXPECT_GT(score, 0) << "the break scored nothing";

    // A new run on the same data continues from exactly here.
    end();
    launchPlayer();
    continueGame();
    EXPECT_EQ(board(), played);
    EXPECT_EQ(number("coins"), coins);
    EXPECT_EQ(number("steps"), steps);
    EXPECT_EQ(number("score"), score);
    EXPECT_EQ(ok("state")["missing"].Size(), 0u) << text(ok("state")["missing"]);
}

} // namespace
