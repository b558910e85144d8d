// The step cycle, drops, history and undo, status, paid actions, the bonus and final scoring.
#include "GameManagerTestSupport.h"

#include <array>

using namespace GameConstant;
using namespace rulestest;

namespace {

// Counts cells by piece type. Empty cells hold a null pointer, so that is tested before the type
// is read.
int count(const BoardManager& board, PieceType type) {
    int n = 0;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 6; ++col)
            if (board.getPiece(row, col) && board.getPiece(row, col)->getPieceType() == type) ++n;
    return n;
}

// A chequered board: no alien has an equal one above, below or beside it, so a drag brings
// together at most the dragged alien and its target, two where three are needed. The first string
// is row 7 and the last is row 0, so a test that edits element 7 changes the bottom row.
const std::vector<std::string> FULL_DEAD_BOARD = {"G1 R1 G1 R1 G1 R1", "R1 G1 R1 G1 R1 G1", "G1 R1 G1 R1 G1 R1",
                                                  "R1 G1 R1 G1 R1 G1", "G1 R1 G1 R1 G1 R1", "R1 G1 R1 G1 R1 G1",
                                                  "G1 R1 G1 R1 G1 R1", "R1 G1 R1 G1 R1 G1"};

/// The board as drawBoard() rows, top row first: "." empty, "W" warning, colour letter and level
/// for an alien.
std::vector<std::string> rowsOf(const BoardManager& board) {
    std::vector<std::string> rows;
    for (int row = 7; row >= 0; --row) {
        std::string line;
        for (int col = 0; col < 6; ++col) {
            const PiecePtr& piece = board.getPiece(row, col);
            // Stones and items also stay ".", so this text suits only boards made of aliens and
            // warnings.
            std::string token = ".";
            if (piece && piece->getPieceType() == PIECE_TYPE_WARNING) token = "W";
            if (piece && piece->isAlien())
                token = std::string(1, "GRYB"[piece->getPieceColor()]) + std::to_string(piece->getLevel());
            line += (col ? " " : "") + token;
        }
        rows.push_back(line);
    }
    return rows;
}

/// An empty grid of rowsOf() tokens, indexed [row][col] with row 0 at the bottom.
using Grid = std::array<std::array<std::string, 6>, 8>;
// Writes the same layout as the overload for a board, so an expected grid and a real board can be
// compared directly. An empty string in the grid stands for an empty cell.
std::vector<std::string> rowsOf(const Grid& grid) {
    std::vector<std::string> rows;
    for (int row = 7; row >= 0; --row) {
        std::string line;
        for (int col = 0; col < 6; ++col)
            line += (col ? " " : "") + (grid[row][col].empty() ? std::string(".") : grid[row][col]);
        rows.push_back(line);
    }
    return rows;
}

// Takes the colour as long because it is handed lrand48() % 4 directly; 1 and level 1 give "R1".
std::string alien(long colour, int level) {
    return std::string(1, "GRYB"[colour]) + std::to_string(level);
}

} // namespace

// Pins the exact sequence of random draws: 48 for the order of the cells, then 20 for the colours.
// An added, dropped or reordered draw in the deal gives another board for the same seed.
TEST(GameManagerDeal, ASeededDealShufflesAllCellsThenDrawsTwentyColours) {
    for (const long seed : {1L, 7L, 2027L}) {
        // The deal as told: every cell in row-major order is inserted at a drawn place of the
        // list, then the first twenty of the list get a drawn colour each, in list order.
        srand48(seed);
        // Each cell may go in at any place from the front to just past the end, hence the size
        // plus one. The first insertion has only one possible place but still uses up a draw,
        // which has to be kept to stay in step with the game.
        std::vector<Cell> order;
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 6; ++col)
                order.insert(order.begin() + lrand48() % static_cast<long>(order.size() + 1), Cell{row, col});
        Grid expected;
        for (size_t i = 0; i < 20; ++i)
            expected[order[i].row][order[i].col] = alien(lrand48() % 4, 1);

        MemoryStorage store;
        Session s(store);
        // Seeded again right before the deal, because building the expected board has already
        // moved the shared generator on.
        srand48(seed);
        s.deal();
        EXPECT_EQ(rowsOf(s.game->getBoardManager()), rowsOf(expected)) << "seed " << seed;
    }
}

TEST(GameManagerCycle, ASeededDropDrawsTheCellThenTheKindThenTheOtherColours) {
    // Three kinds up to level 1 are present (red, yellow, blue; the green 2 is above the drop
    // level), so a copy never looks like a random colour drawn modulo 4.
    const std::vector<std::string> rows = {"W . R1 . W .", ". W . Y1 . W", "W . B1 . W G2"};
    const std::vector<Cell> warned = {{0, 0}, {0, 4}, {1, 1}, {1, 5}, {2, 0}, {2, 4}}; // row-major
    // The order matters, as the drawn number indexes this list: by colour, so red, yellow, blue,
    // not by position on the board.
    const char* const kinds[] = {"R1", "Y1", "B1"};
    for (const long seed : {1L, 7L, 2027L}) {
        MemoryStorage store;
        // After the rows come the steps left, status, score, combo count and drop step count, then
        // coins and the player's total score where a test needs them. A drop step count of 5 means
        // that the next step is the one that drops.
        writeSavedGame(store, {rows, 40, GAME_STATUS_PLAYING, 0, 0, 5});
        Session s(store);
        s.resume();
        Grid expected;
        expected[0][2] = "B1", expected[0][5] = "G2", expected[1][3] = "Y1", expected[2][2] = "R1";
        srand48(seed);
        std::vector<Cell> left = warned;
        // The draws must come in the game's order: first which warned cell gets the copy, then
        // which of the three kinds it is, then one colour for each remaining cell.
        const long w = lrand48() % static_cast<long>(left.size());
        const long k = lrand48() % 3;
        expected[left[w].row][left[w].col] = kinds[k];
        // Erasing keeps the remaining cells in row-major order. Filling the gap with the last cell
        // would hand the later colours to other cells.
        left.erase(left.begin() + w);
        for (const Cell& cell : left)
            expected[cell.row][cell.col] = alien(lrand48() % 4, 1);

        srand48(seed);
        // Skipping counts as a step like any other, so this sixth step drops without a piece
        // having to move first.
        s.game->skipStepByOne();
        EXPECT_EQ(rowsOf(s.game->getBoardManager()), rowsOf(expected)) << "seed " << seed;
    }
}

TEST(GameManagerDeal, NewGameFollowsThePlayerLevel) {
    const struct {
        int level, steps, alienLevel;
    } cases[] = {{0, 50, 1}, {1, 60, 1}, {3, 70, 1}, {4, 70, 2}, {6, 90, 2}, {10, 90, 3}};
    for (const auto& c : cases) {
        MemoryStorage store;
        // The player level is derived from the stored total score, so it is set before the session
        // is created. Level 4, for example, must then give 70 steps and a board of level-2 aliens.
        store.saveInt("KEY_PLAYER_TOTAL_SCORE", PlayerLevelManager::calculateTotalScore(c.level));
        Session s(store);
        EXPECT_FALSE(s.game->hasSavedRecord());
        srand48(c.level);
        s.deal();
        EXPECT_EQ(s.game->getTotalStep(), c.steps) << c.level;
        EXPECT_EQ(s.game->getGameStatus(), GAME_STATUS_PLAYING);
        // The count is for exactly this level, so 20 means that all the aliens dealt have it.
        EXPECT_EQ(s.game->getBoardManager().getTotalAlienCount(c.alienLevel), 20) << c.level;
        // The images, the board and the saved text must agree straight after the deal, without a
        // first step to trigger the save.
        EXPECT_EQ(s.view->shownText(), s.board());
        EXPECT_EQ(store.raw("KEY_BOARD_CURR_DATA_STRING"), s.board());
        EXPECT_TRUE(s.game->hasSavedRecord());
        EXPECT_EQ(s.statusCalls, std::vector<GameStatus>{GAME_STATUS_PLAYING});
    }
}

TEST(GameManagerCycle, FifthStepWarnsAndSixthDropsOnExactlyThoseCells) {
    MemoryStorage store;
    writeSavedGame(store, {{"B2 . . . . ."}, 40});
    Session s(store);
    s.resume();
    srand48(11);
    auto& board = s.game->getBoardManager();
    for (int i = 0; i < 4; ++i)
        s.game->skipStepByOne();
    EXPECT_EQ(count(board, PIECE_TYPE_WARNING), 0);
    s.game->skipStepByOne();
    // Has to be noted now, since the drop replaces the warnings and their positions can't be read
    // from the board afterwards.
    const CellList warned = board.getPieceIndexList(PIECE_TYPE_WARNING);
    EXPECT_EQ(warned.size(), 6u);
    EXPECT_EQ(s.view->shownText(), s.board());
    s.game->skipStepByOne();
    EXPECT_EQ(s.game->getDropStepCount(), 0);
    EXPECT_EQ(count(board, PIECE_TYPE_WARNING), 0);
    // The blue alien that was there plus one for each of the six warnings.
    EXPECT_EQ(count(board, PIECE_TYPE_ALIEN), 7);
    for (const Cell& cell : warned)
        EXPECT_TRUE(board.isAlien(cell.row, cell.col));
    // With only a blue level 2 on the board, at level 0 the copy is of no present kind up to
    // level 1, so all six are random level-1 aliens.
    EXPECT_EQ(board.getTotalAlienCount(1), 6);
    EXPECT_EQ(s.view->shownText(), s.board());
    EXPECT_EQ(s.game->getTotalStep(), 34);
}

TEST(GameManagerCycle, DropCopiesAPresentKind) {
    // At level 2 a copy of a present kind up to level 2 goes on one of the warned cells; with a
    // single kind on the board that cell must hold it, unless the random colour made it anyway.
    MemoryStorage store;
    // The same total score goes into the store and into the saved game, so the player is at level
    // 2 whichever of them is read.
    store.saveInt("KEY_PLAYER_TOTAL_SCORE", PlayerLevelManager::calculateTotalScore(2));
    writeSavedGame(store,
                   {{"B2 . . . . ."}, 40, GAME_STATUS_PLAYING, 0, 0, 5, 0, PlayerLevelManager::calculateTotalScore(2)});
    Session s(store);
    s.resume();
    auto& board = s.game->getBoardManager();
    // Replaces the resumed board while the drop step count stays at 5. The next step therefore
    // drops on these three warnings, which no fifth step has placed.
    drawBoard(board, {"W W W . . .", "B2 . . . . ."});
    s.game->skipStepByOne();
    // Three cells are filled: one by the copy of the blue level 2, which makes two of that level,
    // and two by random level-1 aliens.
    EXPECT_EQ(board.getTotalAlienCount(2), 2);
    EXPECT_EQ(board.getTotalAlienCount(1), 2);
}

TEST(GameManagerCycle, FewEmptyCellsAndAFullBoard) {
    std::vector<std::string> almostFull = FULL_DEAD_BOARD;
    // Leaves three free cells in the bottom row, fewer than the usual six warnings, so each of
    // them must be warned once and none twice.
    almostFull[7] = "R1 G1 R1 . . .";
    MemoryStorage store;
    writeSavedGame(store, {almostFull, 40, GAME_STATUS_PLAYING, 0, 0, 4});
    Session s(store);
    s.resume();
    s.game->skipStepByOne();
    EXPECT_EQ(s.game->getBoardManager().getPieceIndexList(PIECE_TYPE_WARNING), (CellList{{0, 3}, {0, 4}, {0, 5}}));
    s.game->skipStepByOne();
    EXPECT_TRUE(s.game->getBoardManager().getEmptyBoardIndexList(false).empty());

    MemoryStorage fullStore;
    writeSavedGame(fullStore, {FULL_DEAD_BOARD, 40, GAME_STATUS_PLAYING, 0, 0, 4});
    Session full(fullStore);
    // A full board with no group of three is out of moves as soon as it is resumed.
    full.resume();
    EXPECT_EQ(full.game->getGameStatus(), GAME_STATUS_OUT_OF_MOVES);
    EXPECT_EQ(full.game->getBonusCount(), 1);
    // Once the game is out of moves, skipping has no effect. Two skips are tried because from a
    // count of 4 the first would warn and the second would drop.
    const std::string before = full.board();
    full.game->skipStepByOne();
    full.game->skipStepByOne();
    EXPECT_EQ(full.board(), before);
}

TEST(GameManagerCycle, NoValidMoveAfterADrop) {
    // Two free cells: the fifth step warns on both, the sixth fills them and the board is full.
    // Whether a group of three is left depends on the colours drawn; the status must follow it.
    std::vector<std::string> rows = FULL_DEAD_BOARD;
    rows[7] = "R1 G1 R1 G1 . .";
    MemoryStorage store;
    writeSavedGame(store, {rows, 40, GAME_STATUS_PLAYING, 0, 0, 4});
    int outOfMoves = 0;
    for (long seed = 0; seed < 40; ++seed) {
        // Each seed starts from its own copy of the saved game, as playing writes to the store and
        // would otherwise change the start of the next round.
        MemoryStorage copy;
        copy.restoreTo(store.values());
        Session t(copy);
        t.resume();
        srand48(seed);
        t.game->skipStepByOne();
        ASSERT_EQ(t.game->getGameStatus(), GAME_STATUS_PLAYING);
        t.game->skipStepByOne();
        ASSERT_TRUE(t.game->getBoardManager().getEmptyBoardIndexList(false).empty());
        // The expected status is taken from hasValidMove() and not from a fixed result, since the
        // two drawn aliens may or may not complete a group.
        const bool stuck = !t.game->hasValidMove();
        EXPECT_EQ(t.game->getGameStatus() == GAME_STATUS_OUT_OF_MOVES, stuck) << seed;
        EXPECT_EQ(t.game->getBonusCount(), stuck ? 1 : 0) << seed;
        outOfMoves += stuck;
    }
    // Both outcomes must turn up among the 40 seeds; otherwise the comparison above would have
    // tested only one side of the rule.
    EXPECT_GT(outOfMoves, 0);
    EXPECT_LT(outOfMoves, 40);
}

TEST(GameManagerCycle, StepNoticeAndRunningOutOfSteps) {
    MemoryStorage store;
    // Starts two steps above the notice: 21 left gives none, 20 gives one.
    writeSavedGame(store, {{"G1 G1 . . . G1"}, 22});
    Session s(store);
    s.resume();
    s.game->skipStepByOne();
    EXPECT_EQ(s.notices, 0);
    s.game->skipStepByOne();
    EXPECT_EQ(s.game->getTotalStep(), 20);
    EXPECT_EQ(s.notices, 1);
    // Twenty-two steps hold at most four drops of six aliens, so with the three already there the
    // board can't fill up. What ends the game here is the step count alone.
    while (s.game->getTotalStep() > 0)
        s.game->skipStepByOne();
    EXPECT_EQ(s.notices, 1);
    EXPECT_EQ(s.game->getGameStatus(), GAME_STATUS_OUT_OF_MOVES);
    EXPECT_EQ(s.game->getBonusCount(), 1);
    EXPECT_TRUE(s.game->canShowBonus());
    EXPECT_TRUE(s.game->hasSavedRecord());
    // An empty choice removes no block but still grants the 30 steps and returns the game to play.
    s.game->bounsRemoveBlock({});
    EXPECT_EQ(s.game->getTotalStep(), 30);
    while (s.game->getTotalStep() > 0)
        s.game->skipStepByOne();
    // Running out a second time is counted as well, but the bonus is offered only on the first
    // occasion.
    EXPECT_EQ(s.game->getBonusCount(), 2);
    EXPECT_FALSE(s.game->canShowBonus());
}

TEST(GameManagerHistory, ElevenStepsKeepTenAndUndoRestoresTheLast) {
    MemoryStorage store;
    // The cycle starts at 1, so ten steps bring it to 11, which is 5 after a full round of six.
    // The eleventh step is then a drop, the step that changes the most and is the hardest to undo.
    writeSavedGame(store, {{"G1 G1 . . . ."}, 40, GAME_STATUS_PLAYING, 500, 0, 1});
    Session s(store);
    s.resume();
    for (int i = 0; i < 10; ++i)
        s.game->skipStepByOne();
    EXPECT_EQ(s.game->getDropStepCount(), 5);
    // Holds the warnings placed by the tenth step, so the undo has to bring those back and not
    // only remove the dropped aliens.
    const std::string boardBeforeLast = s.board();
    s.game->skipStepByOne(); // drops
    // Eleven steps were taken but only ten records are kept; the oldest one goes. The undo then
    // uses up one, leaving nine.
    EXPECT_EQ(s.game->getHistoryCount(), 10);
    EXPECT_EQ(s.game->getDropStepCount(), 0);
    EXPECT_TRUE(s.game->canUndo());
    s.game->undo();
    EXPECT_EQ(s.board(), boardBeforeLast);
    EXPECT_EQ(s.view->shownText(), boardBeforeLast);
    EXPECT_EQ(s.game->getTotalStep(), 30);
    EXPECT_EQ(s.game->getScore(), 500);
    EXPECT_EQ(s.game->getDropStepCount(), 5);
    EXPECT_EQ(s.game->getComboCount(), 0);
    EXPECT_EQ(s.game->getHistoryCount(), 9);
}

TEST(GameManagerHistory, UndoReturnsToTheStateJustBeforeTheStep) {
    // Bought steps, a break and the bonus change the game outside a step; undoing the next step
    // returns to what stood just before it.
    struct Case {
        const char* name;
        std::function<void(Session&)> action;
        // Steps and score expected right after the action and again after the undo. Buying adds 30
        // to the 10. The break is passed with true and so costs one step, and the level-2 alien it
        // destroys pays 5000.
        int steps;
        int score;
    };
    const Case cases[] = {
        {"bought steps", [](Session& s) { s.game->buyStep(); }, 40, 0},
        {"break", [](Session& s) { s.game->putItemInBoard(0, 4, Piece::createItemPiece(ITEM_TYPE_BREAK), true); }, 9,
         5000},
        {"bonus",
         [](Session& s) {
             s.game->setGameStatus(GAME_STATUS_OUT_OF_MOVES);
             // Index 4 is cell (0,4), the red alien. The bonus pays the same 5000 as a break but
             // adds 30 steps.
             s.game->bounsRemoveBlock({4});
         },
         40, 5000},
    };
    for (const auto& c : cases) {
        MemoryStorage store;
        writeSavedGame(store, {{"G1 . . . R2 ."}, 10, GAME_STATUS_PLAYING, 0, 0, 0, 50});
        Session s(store);
        s.resume();
        c.action(s);
        const std::string before = s.board();
        EXPECT_EQ(s.game->getTotalStep(), c.steps) << c.name;
        // A false result only means that nothing combined. The alien did move, which costs a step
        // and writes the history record that the undo needs.
        EXPECT_FALSE(s.drag({0, 0}, {3, 3})) << c.name;
        // If the record held the state after the previous step, this undo would also take back the
        // purchase, the break or the bonus.
        s.game->buyUndo();
        EXPECT_EQ(s.board(), before) << c.name;
        EXPECT_EQ(s.game->getTotalStep(), c.steps) << c.name;
        EXPECT_EQ(s.game->getScore(), c.score) << c.name;
        EXPECT_EQ(store.raw("KEY_BOARD_CURR_DATA_STRING"), before) << c.name;
    }
}

TEST(GameManagerHistory, UndoRightAfterAPurchaseRestoresTheRecordAsItStands) {
    MemoryStorage store;
    writeSavedGame(store, {{"G1 . . . . ."}, 10, GAME_STATUS_PLAYING, 0, 0, 0, 50});
    Session s(store);
    s.resume();
    const std::string start = s.board();
    EXPECT_FALSE(s.drag({0, 0}, {2, 2}));
    s.game->buyStep();
    // 10 less one for the move, plus 30 bought.
    EXPECT_EQ(s.game->getTotalStep(), 39);
    s.game->buyUndo();
    EXPECT_EQ(s.board(), start);
    // Here the purchase came after the recorded step, so the undo goes back to 10 and the bought
    // steps go with it. Coins are not part of what is restored: both purchases stay paid, leaving
    // 30 of the 50.
    EXPECT_EQ(s.game->getTotalStep(), 10);
    EXPECT_EQ(s.game->getCoin(), 30);
    EXPECT_FALSE(s.game->canUndo());
    s.game->undo(); // nothing left
    EXPECT_EQ(s.game->getTotalStep(), 10);
}

TEST(GameManagerPaid, CoinsNeverGoBelowZeroNorOverflow) {
    MemoryStorage store;
    writeSavedGame(store, {{"G1 . . . . ."}, 10, GAME_STATUS_PLAYING, 0, 0, 0, 4});
    Session s(store);
    s.resume();
    s.game->buyStep();
    // The balance stops at 0, and the 30 steps are granted all the same.
    EXPECT_EQ(s.game->getCoin(), 0);
    EXPECT_EQ(s.game->getTotalStep(), 40);
    EXPECT_EQ(s.game->getBuyStepCount(), 1);
    EXPECT_EQ(s.game->getGameStatus(), GAME_STATUS_PLAYING);
    s.game->addCoin(INT_MAX);
    // The sum of the two would overflow an int, which is undefined in C++, so the balance has to
    // be capped before adding and not after.
    s.game->addCoin(INT_MAX);
    EXPECT_EQ(s.game->getCoin(), INT_MAX);
    EXPECT_EQ(store.raw("KEY_COIN"), std::to_string(INT_MAX));
}

TEST(GameManagerBonus, RemovesTheChosenBlocksAndAddsThirtySteps) {
    std::vector<std::string> rows = FULL_DEAD_BOARD;
    rows[0] = "G1 R1 G1 R1 G1 B3";
    MemoryStorage store;
    writeSavedGame(store, {rows, 0, GAME_STATUS_OUT_OF_MOVES, 100});
    Session s(store);
    s.resume();
    // A block index is row times 6 plus column: 0 is the red level 1 at (0,0), and 47 = 7 x 6 + 5
    // is the blue level 3 at (7,5). They pay 1000 and 10000 on top of the 100.
    s.game->bounsRemoveBlock({0, 47});
    EXPECT_FALSE(s.game->getBoardManager().getPiece(0, 0));
    EXPECT_FALSE(s.game->getBoardManager().getPiece(7, 5));
    EXPECT_EQ(s.game->getScore(), 100 + 1000 + 10000);
    EXPECT_EQ(s.game->getTotalStep(), 30);
    EXPECT_EQ(s.game->getGameStatus(), GAME_STATUS_PLAYING);
    EXPECT_EQ(s.view->stars, (std::vector<Cell>{{0, 0}, {7, 5}}));
    // Blocks removed by the bonus count as uses of the break item, one for each block.
    EXPECT_EQ(s.game->getItemUseCount(5), 2);
    // The saved board is the board on screen: a restart does not bring the aliens back.
    MemoryStorage copy;
    copy.restoreTo(store.values());
    Session again(copy);
    again.resume();
    EXPECT_EQ(again.board(), s.board());
    EXPECT_EQ(again.game->getScore(), s.game->getScore());
}

TEST(GameManagerEnd, FinalScoringCountsTopRowFirstEveryFifteenHundredths) {
    MemoryStorage store;
    writeSavedGame(store, {{"G3 . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                            ". . . . . .", ". . . . . B2"},
                           0,
                           GAME_STATUS_OUT_OF_MOVES,
                           1000000,
                           0,
                           0,
                           3});
    Session s(store);
    s.resume();
    s.game->endGame();
    EXPECT_EQ(s.game->getGameStatus(), GAME_STATUS_ENDING);
    // The texts are all handed over at once with their delays, while the score itself only grows
    // in update(). The two have to follow the same timing.
    ASSERT_EQ(s.view->finalTexts.size(), 2u);
    EXPECT_EQ(s.view->finalTexts[0].row, 7);
    EXPECT_FLOAT_EQ(s.view->finalTexts[0].delay, 0.0f);
    EXPECT_EQ(s.view->finalTexts[1].row, 0);
    EXPECT_FLOAT_EQ(s.view->finalTexts[1].delay, 0.15f);
    // The first alien is due at time 0, so even an update of no length counts it: 10000 for the
    // green level 3.
    s.game->update(0.0f);
    EXPECT_EQ(s.game->getScore(), 1010000);
    // Just short of the 0.15 s interval, so the second alien must not be counted yet; the next
    // thousandth brings its 5000.
    s.game->update(0.149f);
    EXPECT_EQ(s.game->getScore(), 1010000);
    s.game->update(0.001f);
    EXPECT_EQ(s.game->getScore(), 1015000);
    // The last alien also gets its full interval before the game is over, so its text isn't cut
    // short.
    s.game->update(0.149f);
    EXPECT_EQ(s.game->getGameStatus(), GAME_STATUS_ENDING);
    s.game->update(0.001f);
    EXPECT_EQ(s.game->getGameStatus(), GAME_STATUS_OVER);
    // One coin for each full 200000 points: 1015000 gives 5, added to the 3 already held.
    EXPECT_EQ(s.game->getCoin(), 3 + 5);
    EXPECT_EQ(s.game->getPlayerLevelManager()->getTotalScore(), 1015000);
    EXPECT_EQ(s.statusCalls.back(), GAME_STATUS_OVER);
    EXPECT_FALSE(s.game->hasSavedRecord());
}

TEST(GameManagerEnd, FinalScoreBonusAndAnEmptyBoard) {
    MemoryStorage store;
    // At this player level the final score grows by a tenth, from 1000000 to 1100000.
    const int level8 = PlayerLevelManager::calculateTotalScore(8);
    writeSavedGame(store, {{". . . . . ."}, 0, GAME_STATUS_OUT_OF_MOVES, 1000000, 0, 0, 0, level8});
    Session s(store);
    s.resume();
    s.game->endGame();
    // With no alien to wait for, a single update of no length finishes the game.
    s.game->update(0.0f);
    EXPECT_EQ(s.game->getGameStatus(), GAME_STATUS_OVER);
    EXPECT_EQ(s.game->getScore(), 1100000);
    EXPECT_EQ(s.game->getCoin(), 5);
    // The player's total receives the score with the bonus included, not the score before it.
    EXPECT_EQ(s.game->getPlayerLevelManager()->getTotalScore(), level8 + 1100000);
}

TEST(GameManagerHistory, StepsBoughtWhenOutOfStepsSurviveAMoveAndAnUndo) {
    MemoryStorage store;
    writeSavedGame(store, {{"G1 . . . . ."}, 0, GAME_STATUS_OUT_OF_MOVES, 0, 0, 0, 50});
    Session s(store);
    s.resume();
    // Play is resumed before buying, because a purchase is ignored while the game is out of moves.
    s.game->setGameStatus(GAME_STATUS_PLAYING);
    s.game->buyStep();
    EXPECT_FALSE(s.drag({0, 0}, {4, 4}));
    EXPECT_EQ(s.game->getTotalStep(), 29);
    s.game->buyUndo();
    // The record must be taken with the bought steps in it. Going back to the 0 of the saved game
    // would leave a game in play without a step.
    EXPECT_EQ(s.game->getTotalStep(), 30);
    for (int i = 0; i < 30; ++i)
        s.game->skipStepByOne();
    EXPECT_EQ(s.game->getTotalStep(), 0);
    EXPECT_EQ(s.game->getGameStatus(), GAME_STATUS_OUT_OF_MOVES);
}

// A press that reaches the game after its steps ran out, while it is scored or once it is over
// finds nothing to act on: the steps never go below 0, nothing is charged, taken back or saved.
TEST(GameManagerStatus, OutOfPlayNoSkipPurchaseUndoItemMoveOrSecondBonusChangesTheGame) {
    struct Case {
        const char* name;
        std::function<void(Session&)> reach; // from the game that has just run out of steps
    };
    const Case cases[] = {
        {"out of steps", [](Session&) {}},
        {"scored", [](Session& s) { s.game->endGame(); }},
        {"over",
         [](Session& s) {
             // Ending only starts the scoring; time has to pass before the game counts as over,
             // which is what separates this case from the one before.
             s.game->endGame();
             s.run(2);
         }},
        {"bonus taken, then out of steps again",
         [](Session& s) {
             // Uses up the single offer and then the 30 steps it granted, so the game is out of
             // steps with no bonus left.
             s.game->bounsRemoveBlock({});
             while (s.game->getTotalStep() > 0)
                 s.game->skipStepByOne();
         }},
    };
    const std::pair<const char*, std::function<void(Session&)>> presses[] = {
        {"skip", [](Session& s) { s.game->skipStepByOne(); }},
        {"steps bought", [](Session& s) { s.game->buyStep(); }},
        {"undo bought", [](Session& s) { s.game->buyUndo(); }},
        {"undo", [](Session& s) { s.game->undo(); }},
        {"break", [](Session& s) { s.game->putItemInBoard(0, 1, Piece::createItemPiece(ITEM_TYPE_BREAK), true); }},
        {"move",
         [](Session& s) {
             s.drag({0, 0}, {3, 3});
         }},
        {"combination",
         [](Session& s) {
             s.drag({0, 3}, {0, 2});
         }},
        {"bonus", [](Session& s) { s.game->bounsRemoveBlock({4}); }},
    };
    for (const auto& c : cases) {
        MemoryStorage store;
        writeSavedGame(store, {{"G1 G1 . G1 R2 ."}, 1, GAME_STATUS_PLAYING, 0, 0, 0, 50});
        Session s(store);
        s.resume();
        // Moving the red alien spends the only step and writes a history record. Without that
        // record the undo presses would have nothing to restore and would prove nothing.
        EXPECT_FALSE(s.drag({0, 4}, {2, 4})); // the last step, which leaves one to undo
        ASSERT_EQ(s.game->getGameStatus(), GAME_STATUS_OUT_OF_MOVES);
        c.reach(s);
        const GameStatus status = s.game->getGameStatus();
        const std::string board = s.board();
        // A copy of the whole store, so a press that writes any key at all is noticed, not just
        // the ones named in other tests.
        const auto saved = store.values();
        const int steps = s.game->getTotalStep();
        const int coins = s.game->getCoin();
        const int score = s.game->getScore();
        const int history = s.game->getHistoryCount();
        // The presses follow one another on the same game, which works because each of them must
        // leave everything as it was.
        for (const auto& [press, act] : presses) {
            // Only the first case skips this press: during scoring and afterwards the status
            // differs, and in the last case the offer has already been used.
            if (std::string(press) == "bonus" && status == GAME_STATUS_OUT_OF_MOVES && s.game->canShowBonus())
                continue; // the one offer, which is the bonus's own business
            act(s);
            EXPECT_EQ(s.game->getGameStatus(), status) << c.name << ": " << press;
            EXPECT_EQ(s.game->getTotalStep(), steps) << c.name << ": " << press;
            EXPECT_EQ(s.game->getCoin(), coins) << c.name << ": " << press;
            EXPECT_EQ(s.game->getScore(), score) << c.name << ": " << press;
            EXPECT_EQ(s.game->getHistoryCount(), history) << c.name << ": " << press;
            EXPECT_EQ(s.board(), board) << c.name << ": " << press;
            EXPECT_TRUE(store.values() == saved) << c.name << ": " << press;
        }
    }
}

TEST(GameManagerPaid, AnUndoWithNothingToTakeBackCostsNothing) {
    MemoryStorage store;
    writeSavedGame(store, {{"G1 . . . . ."}, 10, GAME_STATUS_PLAYING, 0, 0, 0, 50});
    Session s(store);
    s.resume();
    ASSERT_FALSE(s.game->canUndo());
    s.game->buyUndo();
    EXPECT_EQ(s.game->getCoin(), 50);
    // The stored balance is checked too, as a charge that was saved and then reversed only in
    // memory would come back at the next start.
    EXPECT_EQ(store.raw("KEY_COIN"), "50");
}
