// The game in progress driving the real board view through the touch path: after every move the
// view shows exactly the model's pieces, each on its own cell.
#include "BoardViewTestSupport.h"

#include <algorithm>

#include "Classes/Rules/GameManagerTestSupport.h"

using namespace GameConstant;

namespace {

class GameOnBoardView : public uitest::UITest {
protected:
    void start(const std::vector<std::string>& rows) {
        rulestest::SavedState saved;
        saved.rows = rows;
        rulestest::writeSavedGame(store, saved);
        game = std::make_unique<GameManager>(store);
        game->init();
        view = UIBoardNode::create(&game->getBoardManager());
        view->setPosition(320, 512);
        scene->addChild(view);
        game->addBoardView(
            view, [] {}, [] {});
        game->startGame(true);
        frame(0);
        run(0.5);
    }
    eng::Vec2 world(int row, int col) const { return view->convertToWorldSpace(view->getGridPosition(row, col)); }
    /// A finger from one cell centre to another in moves of about 10 points, then lifted;
    /// true when the drag ended in a combination.
    bool drag(int fromRow, int fromCol, int toRow, int toCol) {
        const eng::Vec2 a = world(fromRow, fromCol);
        const eng::Vec2 b = world(toRow, toCol);
        if (!game->onTouchBegan(a)) return false;
        const int moves = std::max(1, static_cast<int>(a.distance(b) / 10));
        for (int i = 1; i <= moves; ++i)
            if (!game->onTouchMoved(a + (b - a) * (static_cast<float>(i) / static_cast<float>(moves)))) return true;
        game->onTouchEnded(b);
        return false;
    }
    /// Every cell shows the model's own piece at its centre, and nothing is left lifted or floating.
    void expectViewMatchesModel() {
        const BoardManager& model = game->getBoardManager();
        for (int row = 0; row < BOARD_ROWS; ++row)
            for (int col = 0; col < BOARD_COLS; ++col) {
                SCOPED_TRACE(testing::Message() << "cell " << row << "," << col);
                const PiecePtr& piece = model.getPiece(row, col);
                PieceImage* image = view->getPieceImg(row, col);
                if (!piece) {
                    EXPECT_EQ(image, nullptr);
                    continue;
                }
                ASSERT_NE(image, nullptr);
                EXPECT_EQ(image->getPiece(), piece);
                EXPECT_EQ(image->position(), view->getGridPosition(row, col));
                EXPECT_EQ(image->localZOrder(), UIBoardNode::PIECE_Z - row);
                EXPECT_EQ(image->scale(), 1);
            }
        EXPECT_TRUE(view->pendingRemovals().empty());
        EXPECT_FALSE(view->getGridSelectedImg()->isVisible());
        int images = 0;
        for (const auto& child : view->children())
            images += dynamic_cast<PieceImage*>(child.get()) != nullptr;
        int pieces = 0;
        for (int i = 0; i < BOARD_CELLS; ++i)
            pieces += model.getPiece(i / BOARD_COLS, i % BOARD_COLS) != nullptr;
        EXPECT_EQ(images, pieces);
    }

    rulestest::MemoryStorage store;
    std::unique_ptr<GameManager> game;
    std::shared_ptr<UIBoardNode> view;
};

TEST_F(GameOnBoardView, MovesBlocksAndCombinationsKeepViewAndModelTogether) {
    start({
        "G1 G1 .  .  .  .",
        ".  .  G1 R1 B2 S",
    });
    expectViewMatchesModel();
    const int steps = game->getTotalStep();

    // To an empty cell: the piece moves and a step is spent.
    EXPECT_FALSE(drag(0, 3, 1, 3));
    run(0.5);
    EXPECT_EQ(game->getBoardManager().getPiece(1, 3)->getPieceColor(), PIECE_COLOR_RED);
    EXPECT_EQ(game->getTotalStep(), steps - 1);
    expectViewMatchesModel();

    // Into a stone: the piece stays where it was and no step is spent.
    EXPECT_FALSE(drag(0, 4, 0, 5));
    run(0.5);
    EXPECT_EQ(game->getBoardManager().getPiece(0, 4)->getLevel(), 2);
    EXPECT_EQ(game->getTotalStep(), steps - 1);
    expectViewMatchesModel();

    // Diagonally onto a pair of its own kind: the three combine into one level 2.
    EXPECT_TRUE(drag(0, 2, 1, 1));
    run(3.0);
    int level2 = 0;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            if (const PiecePtr& p = game->getBoardManager().getPiece(row, col))
                level2 += p->getPieceColor() == PIECE_COLOR_GREEN && p->getLevel() == 2;
    EXPECT_EQ(level2, 1);
    expectViewMatchesModel();
    for (const auto& child : view->children())
        EXPECT_NE(child->localZOrder(), UIBoardNode::TEXT_Z);
}

} // namespace
