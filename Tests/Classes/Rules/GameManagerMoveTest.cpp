// Moves, combinations, items and their arithmetic.
#include "GameManagerTestSupport.h"

using namespace GameConstant;
using namespace rulestest;

// The points fit a base for the level, half that base for each alien beyond three, and the combo
// multiplier. At level 1 a chain of 10 gives 1000 x (1 + 7 x 0.5) = 4500. A chain of 1, as for a
// broken alien, pays the full base and is not reduced.
TEST(GameManagerScoring, PiecesChainsAndCombos) {
    const struct {
        int level, chain, combo, points, coins, steps;
    } cases[] = {
        {1, 3, 1, 1000, 0, 0},  {1, 4, 3, 1949, 1, 2},  // single precision: not 1950
        {1, 10, 1, 4500, 5, 0}, {1, 14, 1, 6500, 5, 0}, // chains of 10 and more pay 5 coins
        {2, 3, 7, 13000, 0, 3}, {1, 3, 11, 5000, 0, 3},  {1, 3, 25, 5000, 0, 3},
        {4, 1, 1, 20000, 0, 0}, {7, 1, 1, 100000, 0, 0}, {6, 5, 2, 176000, 1, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PuzzleGame::calculatePieceScore(c.level, c.chain, c.combo), c.points)
            << c.level << "/" << c.chain << "/" << c.combo;
        EXPECT_EQ(PuzzleGame::calculateCoin(c.chain, c.combo), c.coins) << c.chain;
        EXPECT_EQ(PuzzleGame::calculateStep(c.chain, c.combo), c.steps) << c.combo;
    }
    // The multiplier is level at 5 by combo 11, so combos 11 and 25 pay the same in the table
    // above.
    EXPECT_FLOAT_EQ(PuzzleGame::calculateComboMultiplier(12), 5.0f);
}

TEST(GameManagerScoring, CoinsOfAFinalScoreFollowTheCoinRateBonus) {
    MemoryStorage plain;
    Session low(plain);
    EXPECT_EQ(low.game->calculateCoin(1000000), 5);
    // Coins are counted in full 200000s, so one point short of that pays nothing.
    EXPECT_EQ(low.game->calculateCoin(199999), 0);
    EXPECT_EQ(low.game->calculateFinalCoin(7), 0);

    MemoryStorage rich;
    rich.saveInt("KEY_PLAYER_TOTAL_SCORE", PlayerLevelManager::calculateTotalScore(9));
    Session high(rich);
    EXPECT_EQ(high.game->calculateCoin(1000000), 7);
    // At this level 5 coins bring 2 more, which makes the 7 above. Four bring none, so the extra
    // is not simply 40 percent rounded down, which would give 1.
    EXPECT_EQ(high.game->calculateFinalCoin(5), 2);
    EXPECT_EQ(high.game->calculateFinalCoin(4), 0);
}

TEST(GameManagerMoves, FourAliensAtComboThreeThroughTheTouchPath) {
    MemoryStorage store;
    // The saved combo count is 2, so this combination is the third in a row.
    writeSavedGame(store, {{"G1 G1 G1 . . G1"}, 10, GAME_STATUS_PLAYING, 0, 2});
    Session s(store);
    s.resume();
    EXPECT_TRUE(s.drag({0, 5}, {0, 2}));

    EXPECT_EQ(s.game->getScore(), 1949);
    EXPECT_EQ(s.game->getCoin(), 1);
    // The combination itself costs one step like any move, and the combo gives two back.
    EXPECT_EQ(s.game->getTotalStep(), 10 + 2 - 1);
    EXPECT_EQ(s.game->getComboCount(), 3);
    const auto& made = s.game->getBoardManager().getPiece(0, 2);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->toString(), "0,0,-1,2");
    for (int col : {0, 1, 5})
        EXPECT_FALSE(s.game->getBoardManager().getPiece(0, col));

    ASSERT_EQ(s.view->combineTexts.size(), 1u);
    const auto& text = s.view->combineTexts[0];
    EXPECT_EQ(std::make_tuple(text.chain, text.combo, text.coins, text.steps, text.points),
              std::make_tuple(4, 3, 1, 2, 1949));
    EXPECT_FLOAT_EQ(text.multiplier, 1.3f);
    // The chain is four but there are three effects: the size of the group on the board around the
    // target, without the cell the drag started from.
    EXPECT_EQ(s.view->effects.back().size(), 3u);
    EXPECT_EQ(s.view->shownText(), s.board());
    EXPECT_TRUE(s.game->isDiscoveredAlien(PIECE_COLOR_GREEN, 2));
    EXPECT_TRUE(s.game->isNewAlien(PIECE_COLOR_GREEN, 2));
    // The key numbers levels from 0, so green level 2 is stored under colour 0 and index 1.
    EXPECT_EQ(store.raw("KEY_IS_DISCOVERED_ALIEN_0_1"), "1");
    EXPECT_EQ(store.raw("KEY_BOARD_CURR_DATA_STRING"), s.board());
}

TEST(GameManagerMoves, LevelSixMakesLevelSevenAndNoFurther) {
    MemoryStorage store;
    writeSavedGame(store, {{"R6 R6 . R6 . ."}});
    Session s(store);
    s.resume();
    EXPECT_TRUE(s.drag({0, 3}, {0, 1}));
    EXPECT_EQ(s.game->getBoardManager().getPiece(0, 1)->getLevel(), 7);
    EXPECT_FALSE(s.game->onTouchBegan(s.view->world(5, 5))); // empty cell
}

TEST(GameManagerMoves, PlainDropsCostAStepOnlyWhenAnAlienMoves) {
    MemoryStorage store;
    writeSavedGame(store, {{"G1 X S W . ."}, 10});
    Session s(store);
    s.resume();
    EXPECT_FALSE(s.drag({0, 0}, {0, 0})); // back on its own cell
    EXPECT_EQ(s.game->getTotalStep(), 10);
    // The drag reports false as nothing combined, yet the item did move; the board must still be
    // saved although no step was taken.
    EXPECT_FALSE(s.drag({0, 1}, {3, 3})); // an item moves for free
    EXPECT_EQ(s.game->getTotalStep(), 10);
    EXPECT_TRUE(s.game->getBoardManager().getPiece(3, 3)->isItem());
    EXPECT_EQ(store.raw("KEY_BOARD_CURR_DATA_STRING"), s.board());
    EXPECT_FALSE(s.drag({0, 0}, {5, 5}));
    EXPECT_EQ(s.game->getTotalStep(), 9);
    EXPECT_FALSE(s.game->onTouchBegan(s.view->world(0, 2))); // stone
    EXPECT_FALSE(s.game->onTouchBegan(s.view->world(0, 3))); // warning
    EXPECT_EQ(s.view->shownText(), s.board());
}

TEST(GameManagerMoves, AlienDroppedOnAnItemMovesAndUsesIt) {
    MemoryStorage store;
    // The yellow alien carried onto the green colour changer turns green there.
    writeSavedGame(store, {{"Y2 . DG . . ."}, 10});
    Session s(store);
    s.resume();
    // True although no group was formed: using the item counts as success. The alien keeps its
    // level 2, and the move costs one step because an alien was carried.
    EXPECT_TRUE(s.drag({0, 0}, {0, 2}));
    EXPECT_EQ(s.game->getBoardManager().getPiece(0, 2)->toString(), "0,0,-1,2");
    EXPECT_FALSE(s.game->getBoardManager().getPiece(0, 0));
    EXPECT_EQ(s.game->getTotalStep(), 9);
    // Uses are counted by index: 0 is the green colour changer, 3 the blue one, 4 the level-up and
    // 5 the break.
    EXPECT_EQ(s.game->getItemUseCount(0), 1);
    EXPECT_EQ(s.view->shownText(), s.board());
}

TEST(GameManagerMoves, ItemsOnAliens) {
    MemoryStorage store;
    writeSavedGame(store, {{"B4 R1 R1 Y3 . ."}, 10});
    Session s(store);
    s.resume();
    auto& board = s.game->getBoardManager();

    // A colour changer does not work on a level-4 alien. The refusal leaves the steps alone even
    // though the last argument asks for one to be charged.
    EXPECT_FALSE(s.game->putItemInBoard(0, 0, Piece::createItemPiece(ITEM_TYPE_DNA, PIECE_COLOR_RED), true));
    EXPECT_EQ(s.game->getTotalStep(), 10);

    EXPECT_TRUE(s.game->putItemInBoard(0, 0, Piece::createItemPiece(ITEM_TYPE_BREAK), true));
    EXPECT_EQ(s.game->getScore(), 20000); // a broken level-4 alien
    EXPECT_EQ(s.view->breakTexts, std::vector<int>{20000});
    EXPECT_FALSE(board.getPiece(0, 0));
    EXPECT_EQ(s.game->getTotalStep(), 9);
    EXPECT_EQ(s.game->getComboCount(), 0);

    // With false as the last argument the item is used without costing a step, so the count stays
    // at 9.
    EXPECT_TRUE(s.game->putItemInBoard(0, 1, Piece::createItemPiece(ITEM_TYPE_LEVEL_UP), false));
    EXPECT_EQ(board.getPiece(0, 1)->toString(), "0,1,-1,2");
    EXPECT_FALSE(board.getPiece(0, 2));
    EXPECT_EQ(s.view->effects.back().size(), 2u);
    EXPECT_EQ(s.game->getScore(), 20000); // level-up pays nothing
    EXPECT_EQ(s.game->getTotalStep(), 9);
    EXPECT_TRUE(s.game->isNewAlien(PIECE_COLOR_RED, 2));

    // Level 3 can still be recoloured, unlike the level 4 above.
    EXPECT_TRUE(s.game->putItemInBoard(0, 3, Piece::createItemPiece(ITEM_TYPE_DNA, PIECE_COLOR_BLUE), false));
    EXPECT_EQ(board.getPiece(0, 3)->toString(), "0,3,-1,3");
    EXPECT_EQ(s.game->getItemUseCount(3), 1);
    EXPECT_EQ(s.game->getItemUseCount(4), 1);
    EXPECT_EQ(s.game->getItemUseCount(5), 1);
    EXPECT_EQ(s.view->shownText(), s.board());
    EXPECT_EQ(store.raw("KEY_BOARD_CURR_DATA_STRING"), s.board());
    EXPECT_EQ(store.raw("KEY_BOARD_ITEM_USE_COUNT_5"), "1");
}

TEST(GameManagerMoves, PiecesAreFreedWhenNothingRefersToThem) {
    MemoryStorage store;
    writeSavedGame(store, {{"G1 G1 . G1 . ."}});
    Session s(store);
    s.resume();
    // Weak pointers watch the pieces without owning them; a shared pointer here would keep the
    // piece alive and spoil the test.
    std::weak_ptr<Piece> consumed = s.game->getBoardManager().getPiece(0, 0);
    std::weak_ptr<Piece> kept = s.game->getBoardManager().getPiece(0, 3);
    // The dragged piece itself lives on as the level-2 alien, while the one at (0,0) is used up.
    EXPECT_TRUE(s.drag({0, 3}, {0, 1}));
    EXPECT_TRUE(consumed.expired()); // neither the board nor an image holds it
    EXPECT_FALSE(kept.expired());    // it is the new level-2 alien
    // The board and the view's images can both own the piece, so both are let go before the last
    // check.
    s.game->removeBoard();
    s.view.reset();
    s.game->resetBoard();
    EXPECT_TRUE(kept.expired());
}
