// The scripted tutorial: allowed pick-ups and drops, the mask board, and its own coins.
#include "Rules/TutorialManager.h"

#include "GameManagerTestSupport.h"

using namespace GameConstant;
using namespace rulestest;

namespace {

// Runs the tutorial on top of a real player session, with one fake view for the visible board and
// one for the mask board. The tests drive it by touch and then check both boards, and also that
// the player's own game and store were left alone.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The player's 77 coins are saved before the session is built and differ from the
        // tutorial's 100, so a mix-up of the two purses would show.
        store.saveInt("KEY_COIN", 77);
        player = std::make_unique<Session>(store);
        tutorial = std::make_unique<TutorialManager>(*player->game);
        tutorial->init();
        // The views hold references to the tutorial's boards, so the tutorial has to exist first.
        // They are attached before startGame, which reports its status through the callback given
        // here.
        view = std::make_shared<FakeBoardView>(tutorial->getBoard());
        hidden = std::make_shared<FakeBoardView>(tutorial->getHiddenBoard());
        tutorial->addBoardView(
            view, hidden, [this] { statuses.push_back(tutorial->getGameStatus()); }, [this] { ++notices; });
        tutorial->startGame();
    }

    /// A finger put down on one cell, moved to another and lifted; true when it combined.
    bool drag(Cell from, Cell to) {
        // A refused pick-up also returns false, so false alone does not tell a refusal from a
        // plain move; tests look at the board or step count as well.
        if (!tutorial->onTouchBegan(view->world(from.row, from.col))) return false;
        // A false result from onTouchMoved means the drag has already ended in a combination, so
        // no lift may follow it.
        if (!tutorial->onTouchMoved(view->world(to.row, to.col))) return true;
        tutorial->onTouchEnded(view->world(to.row, to.col));
        return false;
    }
    // Text of the piece on the visible board, or an empty string for an empty cell.
    std::string piece(int row, int col) {
        const auto& p = tutorial->getBoard().getPiece(row, col);
        return p ? p->toString() : "";
    }

    // Members are destroyed in reverse order, so the session goes before the store it refers to.
    MemoryStorage store;
    std::unique_ptr<Session> player;
    std::unique_ptr<TutorialManager> tutorial;
    std::shared_ptr<FakeBoardView> view;
    std::shared_ptr<FakeBoardView> hidden;
    std::vector<GameStatus> statuses;
    int notices = 0;
};

} // namespace

TEST_F(TutorialTest, StartsWithItsOwnCoinsAndSteps) {
    EXPECT_EQ(tutorial->getTutorialCoin(), 100);
    EXPECT_EQ(tutorial->getTotalStep(), 6);
    EXPECT_EQ(tutorial->getGameStatus(), GAME_STATUS_PLAYING);
    EXPECT_FALSE(hidden->visible);
    // Starting the game reports its status exactly once.
    EXPECT_EQ(statuses, std::vector<GameStatus>{GAME_STATUS_PLAYING});
}

TEST_F(TutorialTest, StepZeroMovesOnlyTheOpenGreenAndOnlyToItsCell) {
    tutorial->setupTutorial(0);
    EXPECT_EQ(view->shownText(), tutorial->getBoard().getDataString());
    // A stone on the mask board closes its cell to the finger, whatever the visible board shows
    // there.
    EXPECT_EQ(tutorial->getHiddenBoard().getPiece(4, 0)->toString(), "2,-1,-1,-1"); // masked
    EXPECT_FALSE(tutorial->onTouchBegan(view->world(4, 0)));
    EXPECT_FALSE(tutorial->onTouchBegan(view->world(5, 5)));
    EXPECT_FALSE(drag({3, 5}, {6, 2})); // anywhere else: back home, no step
    EXPECT_EQ(piece(3, 5), "0,0,-1,1");
    // The fake view moves the image with the finger, so this checks that the image was sent home
    // along with the piece.
    EXPECT_EQ(view->getPieceImagePosition(3, 5), view->getGridPosition(3, 5));
    EXPECT_EQ(tutorial->getTotalStep(), 6);
    // The scripted move returns false because nothing combines, yet it spends a step, 6 to 5, and
    // is made on both boards.
    EXPECT_FALSE(drag({3, 5}, {5, 0}));
    EXPECT_EQ(piece(5, 0), "0,0,-1,1");
    EXPECT_EQ(piece(3, 5), "");
    EXPECT_EQ(tutorial->getHiddenBoard().getPiece(5, 0)->toString(), "0,0,-1,1");
    EXPECT_EQ(tutorial->getTotalStep(), 5);
    EXPECT_EQ(view->shownText(), tutorial->getBoard().getDataString());
}

// Step 1 builds on step 0: the green dragged to (5,0) is one of the three that combine, so the
// first drag has to be played before the second setup.
TEST_F(TutorialTest, StepOneCombinesOnBothBoards) {
    tutorial->setupTutorial(0);
    drag({3, 5}, {5, 0});
    tutorial->setupTutorial(1);
    EXPECT_TRUE(drag({4, 0}, {5, 0}));
    // Visible: the three greens (4,0), (5,0), (6,0) combine; the mask pair counted only 2.
    EXPECT_EQ(piece(5, 0), "0,0,-1,2");
    EXPECT_EQ(piece(6, 0), "");
    EXPECT_EQ(piece(4, 0), "");
    ASSERT_EQ(view->combineTexts.size(), 1u);
    // The chain, and with it the score, is counted on the visible board, where three pieces match.
    EXPECT_EQ(view->combineTexts[0].chain, 3);
    EXPECT_EQ(tutorial->getTutorialScore(), 1000);
    EXPECT_EQ(tutorial->getTotalStep(), 4);
    EXPECT_EQ(tutorial->getHiddenBoard().getPiece(5, 0)->toString(), "0,0,-1,2");
    // The visible (6,0) was emptied by the combination, but its mask stays a stone, so the cell
    // remains closed.
    EXPECT_EQ(tutorial->getHiddenBoard().getPiece(6, 0)->toString(), "2,-1,-1,-1");
    EXPECT_EQ(view->shownText(), tutorial->getBoard().getDataString());
    // Nothing of the player's changed: no discovery of the green level 2, no coins, no save.
    EXPECT_FALSE(player->game->isDiscoveredAlien(PIECE_COLOR_GREEN, 2));
    EXPECT_EQ(player->game->getCoin(), 77);
    EXPECT_FALSE(store.has("KEY_IS_DISCOVERED_ALIEN_0_1"));
}

// Unlike the scripted move of step 0, a drag at these steps that combines nothing is undone and
// costs no step, even when it ends on an ordinary cell.
TEST_F(TutorialTest, DragsThatDoNotCombineAlwaysReturnAtTheLaterSteps) {
    const struct {
        int step;
        Cell from;
        Cell to;
    } cases[] = {{1, {4, 0}, {3, 3}}, {4, {1, 3}, {5, 5}}, {6, {6, 4}, {3, 3}}};
    for (const auto& c : cases) {
        tutorial->startGame();
        // Setups are run in order from 0 up to the step under test, without playing the moves
        // between them; the step total therefore still stands at 6.
        for (int step = 0; step <= c.step; ++step)
            tutorial->setupTutorial(step);
        const std::string before = tutorial->getBoard().getDataString();
        EXPECT_FALSE(drag(c.from, c.to)) << c.step;
        EXPECT_EQ(tutorial->getBoard().getDataString(), before) << c.step;
        EXPECT_EQ(tutorial->getTotalStep(), 6) << c.step;
    }
}

// Once the script has reached step 10, no cell of the 8 by 6 board can be picked up.
TEST_F(TutorialTest, NoPickUpOutsideTheScriptedSteps) {
    for (int step = 0; step <= 10; ++step)
        tutorial->setupTutorial(step);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 6; ++col)
            EXPECT_FALSE(tutorial->onTouchBegan(view->world(row, col)));
}

TEST_F(TutorialTest, ItemsOnlyOnOpenAliens) {
    tutorial->setupTutorial(0);
    EXPECT_FALSE(tutorial->canPutItemInBoard(4, 0, ITEM_TYPE_BREAK, PIECE_COLOR_NONE)); // masked
    EXPECT_TRUE(tutorial->canPutItemInBoard(3, 5, ITEM_TYPE_BREAK, PIECE_COLOR_NONE));
    // A lone open alien takes the level-up on the mask board, which combines from 2.
    EXPECT_TRUE(tutorial->canPutItemInBoard(3, 5, ITEM_TYPE_LEVEL_UP, PIECE_COLOR_NONE));
    // putItemInBoard refuses the same masked cell that canPutItemInBoard does, and reports it by
    // returning false.
    EXPECT_FALSE(tutorial->putItemInBoard(4, 0, Piece::createItemPiece(ITEM_TYPE_BREAK), true));
    EXPECT_TRUE(tutorial->putItemInBoard(3, 5, Piece::createItemPiece(ITEM_TYPE_BREAK), true));
    EXPECT_EQ(piece(3, 5), "");
    EXPECT_EQ(tutorial->getTutorialScore(), 1000);
    EXPECT_EQ(tutorial->getTotalStep(), 5);
    // Use counts go by item index, where 5 is the break item.
    EXPECT_EQ(tutorial->getItemUseCount(5), 1);
    EXPECT_EQ(player->game->getScore(), 0);
}

TEST_F(TutorialTest, RunningOutOfStepsAndFinalScoring) {
    tutorial->setupTutorial(9);
    tutorial->setupTutorial(10);
    // Six skips use up the six steps the tutorial starts with.
    for (int i = 0; i < 6; ++i)
        tutorial->skipStepByOne();
    EXPECT_EQ(tutorial->getGameStatus(), GAME_STATUS_OUT_OF_MOVES);
    tutorial->endGame();
    EXPECT_EQ(tutorial->getGameStatus(), GAME_STATUS_ENDING);
    // The expected score is added up before update runs: each alien counts by its level alone,
    // with both other factors at 1.
    int aliens = 0;
    int points = 0;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 6; ++col)
            if (tutorial->isAlienPiece(row, col)) {
                ++aliens;
                points += PuzzleGame::calculatePieceScore(tutorial->getBoard().getPiece(row, col)->getLevel(), 1, 1);
            }
    ASSERT_EQ(aliens, 13);
    // Scoring takes one interval of 0.15 s per alien. Twelve intervals leave the last of the 13
    // unscored, so the game is still ending, and one more finishes it.
    tutorial->update(0.15f * 12);
    EXPECT_EQ(tutorial->getGameStatus(), GAME_STATUS_ENDING);
    tutorial->update(0.15f);
    EXPECT_EQ(tutorial->getGameStatus(), GAME_STATUS_OVER);
    EXPECT_EQ(tutorial->getTutorialScore(), points);
    EXPECT_EQ(tutorial->getTutorialCoin(), 100);
    EXPECT_EQ(player->game->getPlayerLevelManager()->getTotalScore(), 0);
    EXPECT_EQ(player->game->getCoin(), 77);
}

TEST(TutorialCoins, FinalCoinsFollowTheRealPlayersBonuses) {
    MemoryStorage store;
    // Level 9 is the lowest level with the coin rate bonus, and the tutorial takes that bonus from
    // the real player.
    store.saveInt("KEY_PLAYER_TOTAL_SCORE", PlayerLevelManager::calculateTotalScore(9));
    Session player(store);
    TutorialManager tutorial(*player.game);
    tutorial.init();
    auto view = std::make_shared<FakeBoardView>(tutorial.getBoard());
    // Both callbacks may be null.
    tutorial.addBoardView(view, std::make_shared<FakeBoardView>(tutorial.getHiddenBoard()), nullptr, nullptr);
    tutorial.startGame();
    // Six aliens of level 7 bring 100000 points each and 2 coins each.
    for (int col = 0; col < 6; ++col)
        tutorial.putPieceInBoard(0, col, Piece::createAlienPiece(PIECE_COLOR_RED, 7), false);
    tutorial.endGame();
    // Six aliens need 6 x 0.15 = 0.9 s, so a single update of one second scores them all.
    tutorial.update(1.0f);
    ASSERT_EQ(tutorial.getGameStatus(), GAME_STATUS_OVER);
    EXPECT_EQ(tutorial.getTutorialScore(), 600000); // no x 1.1 in the tutorial
    // 2 coins an alien of level 5 or more, and 600000 points give 3 coins, x 1.5 = 4.
    EXPECT_EQ(tutorial.getTutorialCoin(), 100 + 12 + 4);
    // The tutorial's points are not added to the player's own total.
    EXPECT_EQ(player.game->getPlayerLevelManager()->getTotalScore(), PlayerLevelManager::calculateTotalScore(9));
}

// Plays each step just as its hint describes, so a change to the hints, the scripted boards or the
// combining rules that no longer fit together fails here with the step number. The results are
// indexed by step and cover steps 0 to 8.
TEST_F(TutorialTest, FollowingTheHintsPlaysTheWholeScript) {
    // What each step should leave on the visible board, checked after its hint was followed.
    const struct {
        Cell cell;
        const char* piece;
    } results[] = {
        {{5, 0}, "0,0,-1,1"}, {{5, 0}, "0,0,-1,2"}, {{4, 3}, "0,3,-1,1"}, {{4, 4}, "0,3,-1,1"},
        {{4, 3}, "0,3,-1,2"}, // with the masked blues at (4,4) and (4,2): a chain of four
        {{3, 0}, "0,2,-1,2"}, {{6, 5}, "0,1,-1,2"}, {{2, 2}, "0,0,-1,2"}, {{6, 5}, "0,0,-1,2"},
    };
    for (int step = 0; step <= 10; ++step) {
        tutorial->setupTutorial(step);
        // View and model are compared both after the setup and after the move, which tells a
        // faulty setup from a faulty move.
        EXPECT_EQ(view->shownText(), tutorial->getBoard().getDataString()) << step;
        const TutorialHint& hint = TutorialManager::getTutorialHint(step);
        const int stepsBefore = tutorial->getTotalStep();
        switch (hint.kind) {
        case TutorialHint::DRAG:
        case TutorialHint::TRACED_PATH: {
            ASSERT_TRUE(tutorial->onTouchBegan(view->world(hint.cells[0].row, hint.cells[0].col))) << step;
            bool dragging = true;
            // The path is followed cell by cell until it ends or a combination stops the drag;
            // only a drag still under way is lifted.
            for (size_t i = 1; i < hint.cells.size() && dragging; ++i)
                dragging = tutorial->onTouchMoved(view->world(hint.cells[i].row, hint.cells[i].col));
            if (dragging) tutorial->onTouchEnded(view->world(hint.cells.back().row, hint.cells.back().col));
            break;
        }
        case TutorialHint::ITEM: {
            const PiecePtr item = hint.color == PIECE_COLOR_NONE ? Piece::createItemPiece(hint.item)
                                                                 : Piece::createItemPiece(hint.item, hint.color);
            EXPECT_TRUE(tutorial->putItemInBoard(hint.cells[0].row, hint.cells[0].col, item, true)) << step;
            break;
        }
        case TutorialHint::SKIP:
            // The scene moves to the next step and then spends the skipped step.
            tutorial->setupTutorial(++step);
            tutorial->skipStepByOne();
            break;
        case TutorialHint::NONE:
            break;
        }
        if (step < static_cast<int>(std::size(results))) {
            const Cell cell = results[step].cell;
            EXPECT_EQ(piece(cell.row, cell.col), results[step].piece) << step;
            // Each move costs one step. From 6, steps 0 to 4 leave 1; step 5 makes it 1 - 1 + 2 =
            // 2, step 6 makes it 3, and steps 7 and 8 bring it back to 1.
            EXPECT_EQ(tutorial->getTotalStep(), stepsBefore - 1 + (step == 5 || step == 6 ? 2 : 0)) << step;
        }
        EXPECT_EQ(view->shownText(), tutorial->getBoard().getDataString()) << step;
    }
    EXPECT_TRUE(tutorial->getBoard().getPieceIndexList(PIECE_TYPE_WARNING).empty());
    // The combos of steps 5 and 6 paid two steps each, so the skip spends the very last one.
    EXPECT_EQ(tutorial->getTotalStep(), 0);
    EXPECT_EQ(tutorial->getGameStatus(), GAME_STATUS_OUT_OF_MOVES);
    // Index 4 is the level-up and index 0 the green colour changer; each was used once.
    EXPECT_EQ(tutorial->getItemUseCount(4), 1);
    EXPECT_EQ(tutorial->getItemUseCount(0), 1);
    // The chain of four at step 4 paid a coin; prices are the scene's to charge.
    EXPECT_EQ(tutorial->getTutorialCoin(), 101);
    // Steps past the end of the script give a hint of kind NONE, so callers may ask without
    // checking the range.
    EXPECT_EQ(TutorialManager::getTutorialHint(11).kind, TutorialHint::NONE);
    EXPECT_EQ(TutorialManager::getTutorialHint(12).kind, TutorialHint::NONE);
}

TEST_F(TutorialTest, AStepSpentOnceTheStepsHaveRunOutOrWhileScoringChangesNothing) {
    tutorial->setupTutorial(10);
    for (int i = 0; i < 6; ++i)
        tutorial->skipStepByOne();
    ASSERT_EQ(tutorial->getGameStatus(), GAME_STATUS_OUT_OF_MOVES);
    // With no steps left a skip is ignored, so the total does not fall below 0.
    tutorial->skipStepByOne();
    EXPECT_EQ(tutorial->getTotalStep(), 0);
    tutorial->endGame();
    // The same holds while the final scoring is under way; no update runs here, so the game stays
    // in that state.
    tutorial->skipStepByOne();
    EXPECT_EQ(tutorial->getTotalStep(), 0);
    // Ignored skips do not call the status callback either, which leaves just the three real
    // changes.
    EXPECT_EQ(statuses.size(), 3u) << "playing, out of steps, scored";
}
