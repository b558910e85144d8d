// The scripted tutorial played through the real board views by a finger that follows each hint:
// the visible view shows the visible board after every step and the script ends as designed.
#include "BoardViewTestSupport.h"

#include "Classes/Rules/GameManagerTestSupport.h"
#include "Rules/TutorialManager.h"

#include <algorithm>

using namespace GameConstant;

namespace {

class TutorialOnBoardView : public uitest::UITest {
protected:
    void SetUp() override {
        uitest::UITest::SetUp();
        if (HasFatalFailure()) return;
        player = std::make_unique<GameManager>(store);
        player->init();
        tutorial = std::make_unique<TutorialManager>(*player);
        tutorial->init();
        view = UIBoardNode::create(&tutorial->getBoard());
        hidden = UIBoardNode::create(&tutorial->getHiddenBoard());
        for (const auto& v : {view, hidden}) {
            v->setPosition(320, 512);
            scene->addChild(v);
        }
        tutorial->addBoardView(
            view, hidden, [] {}, [] {});
        tutorial->startGame();
    }
    eng::Vec2 world(Cell cell) const { return view->convertToWorldSpace(view->getGridPosition(cell.row, cell.col)); }
    /// The finger through the cells in moves of about 10 points; false once it combined.
    bool trace(const std::vector<Cell>& cells) {
        eng::Vec2 at = world(cells[0]);
        for (size_t i = 1; i < cells.size(); ++i) {
            const eng::Vec2 to = world(cells[i]);
            const int moves = std::max(1, static_cast<int>(at.distance(to) / 10));
            for (int m = 1; m <= moves; ++m)
                if (!tutorial->onTouchMoved(at + (to - at) * (static_cast<float>(m) / static_cast<float>(moves))))
                    return false;
            at = to;
        }
        tutorial->onTouchEnded(at);
        return true;
    }
    /// The visible view shows exactly the visible board, every picture on its own cell.
    void expectViewShowsBoard(int step) {
        const BoardManager& board = tutorial->getBoard();
        for (int row = 0; row < BOARD_ROWS; ++row)
            for (int col = 0; col < BOARD_COLS; ++col) {
                const PiecePtr& piece = board.getPiece(row, col);
                PieceImage* image = view->getPieceImg(row, col);
                ASSERT_EQ(image != nullptr, piece != nullptr) << step << ": " << row << "," << col;
                if (!piece) continue;
                EXPECT_EQ(image->getPiece(), piece) << step << ": " << row << "," << col;
                EXPECT_EQ(image->position(), view->getGridPosition(row, col)) << step << ": " << row << "," << col;
            }
    }

    rulestest::MemoryStorage store;
    std::unique_ptr<GameManager> player;
    std::unique_ptr<TutorialManager> tutorial;
    std::shared_ptr<UIBoardNode> view;
    std::shared_ptr<UIBoardNode> hidden;
};

TEST_F(TutorialOnBoardView, AFingerFollowingEveryHintPlaysTheWholeScript) {
    frame(0);
    for (int step = 0; step <= 10; ++step) {
        tutorial->setupTutorial(step);
        run(0.5);
        expectViewShowsBoard(step);
        const TutorialHint& hint = TutorialManager::getTutorialHint(step);
        const int stepsBefore = tutorial->getTotalStep();
        switch (hint.kind) {
        case TutorialHint::DRAG:
        case TutorialHint::TRACED_PATH:
            ASSERT_TRUE(tutorial->onTouchBegan(world(hint.cells[0]))) << step;
            trace(hint.cells);
            EXPECT_NE(tutorial->getTotalStep(), stepsBefore) << step; // a move or a paying combination
            break;
        case TutorialHint::ITEM: {
            const PiecePtr item = hint.color == PIECE_COLOR_NONE ? Piece::createItemPiece(hint.item)
                                                                 : Piece::createItemPiece(hint.item, hint.color);
            EXPECT_TRUE(tutorial->putItemInBoard(hint.cells[0].row, hint.cells[0].col, item, true)) << step;
            break;
        }
        case TutorialHint::SKIP:
            tutorial->setupTutorial(++step);
            tutorial->skipStepByOne();
            break;
        case TutorialHint::NONE:
            break;
        }
        run(3.0);
        expectViewShowsBoard(step);
        EXPECT_TRUE(view->pendingRemovals().empty()) << step;
    }
    // Every step of the script was spent, as when the moves land where the script wants them.
    EXPECT_EQ(tutorial->getTotalStep(), 0);
    EXPECT_EQ(tutorial->getGameStatus(), GAME_STATUS_OUT_OF_MOVES);
    EXPECT_EQ(tutorial->getItemUseCount(4), 1);
    EXPECT_EQ(tutorial->getItemUseCount(0), 1);
}

} // namespace
