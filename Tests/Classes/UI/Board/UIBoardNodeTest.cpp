// The board view's layout, cells, pick-up, drag, drop and item marks over a real board model.
#include "BoardViewTestSupport.h"

#include "Classes/Rules/AllocationCounter.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Widgets/Button.h"

using namespace GameConstant;
using boardtest::BoardViewTest;

namespace {

/// Counts the view's questions to the model.
class CountingBoardNode : public UIBoardNode {
public:
    // Raised by each askCanCombine call and never reset, so a test that wants the cost of one drag
    // must use a fresh node.
    int asked = 0;

protected:
    // Counts first, then hands the question to the base class, so a drag on this node behaves as
    // it does on a plain UIBoardNode.
    bool askCanCombine(int row, int col, int toRow, int toCol) override {
        ++asked;
        return UIBoardNode::askCanCombine(row, col, toRow, toCol);
    }
};

// Positions are relative to the middle of the view. Cells are 90 points square, so column 0 is
// centred at -270 + 45 = -225 and row 0 at -360 + 45 = -315; rows count upwards from the bottom.
TEST_F(BoardViewTest, SetUpBuildsTheGridMarksAndHiddenMarkers) {
    EXPECT_EQ(view->contentSize(), (eng::Size{540, 720}));
    EXPECT_EQ(centre(0, 0), (eng::Vec2{-225, -315}));
    EXPECT_EQ(centre(7, 5), (eng::Vec2{225, 315}));
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col) {
            EXPECT_EQ(view->getGridImg(row, col)->position(), centre(row, col));
            EXPECT_TRUE(view->getGridImg(row, col)->isVisible());
            EXPECT_FALSE(view->getCellMark(row, col)->isVisible());
            EXPECT_FALSE(view->getCellBlock(row, col)->isVisible());
            EXPECT_EQ(view->getPieceImg(row, col), nullptr);
        }
    EXPECT_FALSE(view->getStartMark()->isVisible());
    EXPECT_FALSE(view->getGridSelectedImg()->isVisible());
    EXPECT_FALSE(view->getTouchBlocker()->isVisible());
    // The marker animations are already selected while the markers are hidden, so showing one
    // later needs no further choice of movement.
    EXPECT_EQ(view->getStartMark()->getAnimation()->currentMovementID(), "start_point");
    EXPECT_EQ(view->getGridSelectedImg()->getAnimation()->currentMovementID(), "grid_marker");
    EXPECT_EQ(view->getCellBlock(3, 3)->getAnimation()->currentMovementID(), "grid_block");
}

// A point's column is (x + 270) / 90 rounded down, and its row (y + 360) / 90. The point (0, 0)
// gives 3 and 4; (-181, -271) gives 89 / 90, still cell 0, while (-180, -270) is the first point
// of cell 1. The far edge would come out as column 6 and row 8, but it counts as the last cell.
TEST_F(BoardViewTest, PointsMapToCellsWithTheEdgesInside) {
    struct Case {
        eng::Vec2 point;
        int row, col;
        bool inside;
    };
    const Case cases[] = {
        {{-270, -360}, 0, 0, true},    {{270, 360}, 7, 5, true},     {{0, 0}, 4, 3, true},
        {{-181, -271}, 0, 0, true},    {{-180, -270}, 1, 1, true},   {{270.5f, 0}, -1, -1, false},
        {{0, -360.5f}, -1, -1, false}, {{-271, 100}, -1, -1, false},
    };
    for (const Case& c : cases) {
        // 99 is neither a cell nor the -1 reported outside, so the checks below prove that both
        // outputs are written on a miss as well as on a hit.
        int row = 99, col = 99;
        EXPECT_EQ(view->isTouchBoard(c.point, row, col), c.inside) << c.point.x << "," << c.point.y;
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(col, c.col);
    }
    // The index is in cells from the lower left corner and keeps its fraction, with the column in
    // x and the row in y: (-225 + 270) / 90 = 0.5.
    EXPECT_EQ(view->getTouchIndex({-225, -315}), (eng::Vec2{0.5f, 0.5f}));
}

TEST_F(BoardViewTest, PiecesStandOnTheirCellsLowerRowsInFront) {
    alien(0, 0);
    alien(7, 5, PIECE_COLOR_RED);
    EXPECT_EQ(imagePos(0, 0), centre(0, 0));
    // A settled image has the order 3008 minus its row, so row 0 gets 3008 and row 7 gets 3001. A
    // piece lower on the screen therefore covers the one above it.
    EXPECT_EQ(view->getPieceImg(0, 0)->localZOrder(), 3008);
    EXPECT_EQ(view->getPieceImg(7, 5)->localZOrder(), 3001);
    // Putting again replaces the image; removing and resetting take it off the board.
    PieceImage* first = view->getPieceImg(0, 0);
    alien(0, 0, PIECE_COLOR_BLUE);
    EXPECT_NE(view->getPieceImg(0, 0), first);
    // Row 0 holds a single piece here, so one child at this order means the replaced image has
    // left the scene and not just its slot.
    EXPECT_EQ(childrenAt(3008).size(), 1u);
    view->removePiece(0, 0);
    EXPECT_EQ(view->getPieceImg(0, 0), nullptr);
    EXPECT_TRUE(childrenAt(3008).empty());
    // A warning marker hides the grid square under it. That makes this cell the one that shows
    // whether reset() restores the squares as well as removing the images.
    place(2, 2, Piece::createWarningPiece());
    EXPECT_FALSE(view->getGridImg(2, 2)->isVisible());
    view->reset();
    EXPECT_EQ(view->getPieceImg(7, 5), nullptr);
    EXPECT_TRUE(view->getGridImg(2, 2)->isVisible());
    EXPECT_TRUE(childrenAt(3001).empty());
}

TEST_F(BoardViewTest, PickUpLiftsTheImageAndShowsTheMarks) {
    alien(3, 2);
    view->pickUpPiece(3, 2);
    PieceImage* lifted = view->getPieceImg(3, 2);
    // 3020 is above the whole 3001 to 3008 range of settled images, so the lifted piece is drawn
    // over any row it is dragged across.
    EXPECT_EQ(lifted->localZOrder(), 3020);
    EXPECT_TRUE(lifted->getPickUpEffect()->isActive());
    EXPECT_TRUE(view->getStartMark()->isVisible());
    EXPECT_EQ(view->getStartMark()->position(), centre(3, 2));
    EXPECT_TRUE(view->getGridSelectedImg()->isVisible());
    EXPECT_EQ(view->getGridSelectedImg()->position(), centre(3, 2));
    // An empty cell lifts nothing.
    view->pickUpPiece(0, 0);
    // The failed pick-up must leave the marks of the piece already lifted alone; they still stand
    // on (3, 2) and do not jump to (0, 0).
    EXPECT_EQ(view->getStartMark()->position(), centre(3, 2));
}

// A drag has two stages. movePiece moves the picture and reports the cell it is over, while the
// slots stay as they were; dropOffPiece then moves the image to the reported slot, centres it,
// gives it the order of its new row and hides the marks.
TEST_F(BoardViewTest, DragToAnEmptyCellAndDropMovesTheImageToThatSlot) {
    alien(2, 2);
    view->pickUpPiece(2, 2);
    PieceImage* lifted = view->getPieceImg(2, 2);
    int toRow = -9, toCol = -9;
    // The result is true just for reaching a piece that can combine. Arriving over an empty cell
    // is an ordinary move and gives false, so the caller has to read the target from toRow and
    // toCol.
    EXPECT_FALSE(view->movePiece(2, 2, centre(2, 3), toRow, toCol));
    // The last one-point pass carries the picture a point past the finger.
    EXPECT_EQ(lifted->position(), (centre(2, 3) + eng::Vec2{1, 0}));
    EXPECT_EQ(toRow, 2);
    EXPECT_EQ(toCol, 3);
    EXPECT_EQ(view->getGridSelectedImg()->position(), centre(2, 3));
    EXPECT_EQ(view->getPieceImg(2, 2), lifted); // still in the slot it came from

    view->dropOffPiece(2, 2, toRow, toCol);
    EXPECT_EQ(toRow, 2);
    EXPECT_EQ(toCol, 3);
    EXPECT_EQ(view->getPieceImg(2, 2), nullptr);
    EXPECT_EQ(view->getPieceImg(2, 3), lifted);
    EXPECT_EQ(lifted->position(), centre(2, 3));
    EXPECT_EQ(lifted->localZOrder(), 3006);
    EXPECT_FALSE(lifted->getPickUpEffect()->isActive());
    EXPECT_FALSE(view->getStartMark()->isVisible());
    EXPECT_FALSE(view->getGridSelectedImg()->isVisible());
}

// The neighbour's square begins 45 points before its centre and the dragged image reaches 36
// points ahead of its own. With centres 90 points apart they touch after 90 - 81 = 9 points, so
// the last free one-point step is the eighth.
TEST_F(BoardViewTest, AnOccupiedCellThatCannotCombineStopsTheImageEightPointsOut) {
    // Not combinable for different reasons: another colour, a stone, and a warning marker whose
    // cell shows no grid square (collisions use the designed square, not the art).
    struct Case {
        const char* what;
        std::function<PiecePtr()> make;
    };
    const Case cases[] = {
        {"red alien", [] { return Piece::createAlienPiece(PIECE_COLOR_RED, 1); }},
        {"stone", [] { return Piece::createStonePiece(); }},
        {"warning", [] { return Piece::createWarningPiece(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one model and one view and use the same two cells, so both are emptied
        // before the next pair is placed.
        model.reset();
        view->reset();
        alien(4, 1);
        place(4, 2, c.make());
        view->pickUpPiece(4, 1);
        int toRow = -9, toCol = -9;
        EXPECT_FALSE(view->movePiece(4, 1, centre(4, 2), toRow, toCol));
        EXPECT_EQ(imagePos(4, 1), (centre(4, 1) + eng::Vec2{8, 0}));
        // A blocked image is still over its own cell, so the pick-up cell is reported and the drop
        // below brings the piece back there.
        EXPECT_EQ(toRow, 4);
        EXPECT_EQ(toCol, 1);
        EXPECT_EQ(view->getGridSelectedImg()->position(), centre(4, 1));
        view->dropOffPiece(4, 1, toRow, toCol);
        EXPECT_EQ(imagePos(4, 1), centre(4, 1));
        EXPECT_EQ(toCol, 1);
    }
}

TEST_F(BoardViewTest, CollisionDoesNotDependOnTheGridArt) {
    alien(4, 1);
    alien(4, 2, PIECE_COLOR_RED);
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col)
            view->getGridImg(row, col)->setVisible(false);
    // The square of the blocking cell is shrunk as well as hidden. If collisions used the sprite's
    // visibility or size, the image would run on towards (4, 3) instead of stopping after 8
    // points.
    view->getGridImg(4, 2)->setScale(0.1f);
    view->pickUpPiece(4, 1);
    int toRow = 0, toCol = 0;
    view->movePiece(4, 1, centre(4, 3), toRow, toCol);
    EXPECT_EQ(imagePos(4, 1), (centre(4, 1) + eng::Vec2{8, 0}));
}

// The alien at (3, 1) is the third of the group; without it the pair would block. The drag ends as
// soon as the combination is found, so the image halts at the cell boundary and does not go on to
// the finger.
TEST_F(BoardViewTest, ACombinableAlienReportsOnceTheCentreIsInsideItsCell) {
    alien(2, 0);
    alien(2, 1);
    alien(3, 1);
    view->pickUpPiece(2, 0);
    int toRow = -9, toCol = -9;
    EXPECT_TRUE(view->movePiece(2, 0, centre(2, 1), toRow, toCol));
    EXPECT_EQ(toRow, 2);
    EXPECT_EQ(toCol, 1);
    // The first point past the boundary between the cells, 45 points from the start.
    EXPECT_EQ(imagePos(2, 0), (centre(2, 0) + eng::Vec2{45, 0}));
}

// The same drag as in the test above without a third alien. A matching neighbour that cannot
// combine is as solid as one of another colour, hence the same 8 points.
TEST_F(BoardViewTest, TwoIdenticalAliensAloneDoNotCombineAndBlock) {
    alien(2, 0);
    alien(2, 1);
    view->pickUpPiece(2, 0);
    int toRow = 0, toCol = 0;
    EXPECT_FALSE(view->movePiece(2, 0, centre(2, 1), toRow, toCol));
    EXPECT_EQ(imagePos(2, 0), (centre(2, 0) + eng::Vec2{8, 0}));
}

TEST_F(BoardViewTest, AnImageLeftOverlappingASideNeighbourIsPushedToTheBoundary) {
    // Lifted from (2, 2), slid 20 points right by hand, then stepped up: the right-hand
    // neighbour (2, 3), combinable or not, pushes it back to 45 + 36 points from its centre.
    for (PieceColor neighbour : {PIECE_COLOR_RED, PIECE_COLOR_GREEN}) {
        model.reset();
        view->reset();
        alien(2, 2);
        alien(2, 3, neighbour);
        // The third piece in the row makes the green case a combinable group of three, while the
        // red case stays uncombinable.
        alien(2, 4, neighbour);
        view->pickUpPiece(2, 2);
        // Setting the position directly skips the collision checks. It leaves the centres 90 - 20
        // = 70 points apart, closer than the 81 that a drag would keep.
        view->setPieceImagePosition(2, 2, centre(2, 2) + eng::Vec2{20, 0});
        // This overload takes a distance and a direction in place of a finger position, so one
        // upward step can be tested alone.
        EXPECT_FALSE(view->movePiece(2, 2, 1, UIBoardNode::MOVE_DIRECTION_UP));
        // In numbers, x becomes 45 - 81 = -36, which is 9 points right of the image's own column
        // centre at -45. The upward point still counts: the push corrects x and does not cancel
        // the step.
        EXPECT_EQ(imagePos(2, 2), ((eng::Vec2{centre(2, 3).x - 81, centre(2, 2).y + 1})));
    }
}

TEST_F(BoardViewTest, AVerticalDragAlongAnOccupiedColumnStaysClearOfIt) {
    alien(0, 1);
    for (int row = 0; row < BOARD_ROWS; ++row)
        alien(row, 2, PIECE_COLOR_RED);
    view->pickUpPiece(0, 1);
    int toRow = 0, toCol = 0;
    // Aimed up and into the red column: the image climbs column 1 and stays out of column 2.
    view->movePiece(0, 1, centre(5, 1) + eng::Vec2{30, 0}, toRow, toCol);
    // The limit is -45 - 81 = -126, 9 points right of the centre of column 1 at -135, although the
    // finger asks for 30.
    EXPECT_LE(imagePos(0, 1).x, centre(0, 2).x - 81);
    EXPECT_EQ(toRow, 5);
    EXPECT_EQ(toCol, 1);
}

TEST_F(BoardViewTest, TheFingerFarOutsideDragsTheImageToTheGridEdge) {
    alien(4, 3);
    view->pickUpPiece(4, 3);
    int toRow = 0, toCol = 0;
    view->movePiece(4, 3, {5000, 5000}, toRow, toCol);
    // The image stays wholly inside the grid, so its centre stops 36 points short of each edge:
    // 270 - 36 = 234 and 360 - 36 = 324. The cell comes from the image and not from the finger,
    // which is why a finger far outside still gives a valid corner cell.
    EXPECT_EQ(imagePos(4, 3), ((eng::Vec2{234, 324})));
    EXPECT_EQ(toRow, 7);
    EXPECT_EQ(toCol, 5);
    view->movePiece(4, 3, {-5000, -5000}, toRow, toCol);
    EXPECT_EQ(imagePos(4, 3), ((eng::Vec2{-234, -324})));
    EXPECT_EQ(toRow, 0);
    EXPECT_EQ(toCol, 0);
}

TEST_F(BoardViewTest, MovesOfLessThanAPointOrOnAnEmptySlotDoNothing) {
    alien(4, 3);
    view->pickUpPiece(4, 3);
    int toRow = -9, toCol = -9;
    EXPECT_FALSE(view->movePiece(4, 3, centre(4, 3) + eng::Vec2{0.9f, -0.9f}, toRow, toCol));
    EXPECT_FALSE(view->movePiece(4, 3, centre(4, 3), toRow, toCol));
    EXPECT_FALSE(view->movePiece(1, 1, centre(1, 2), toRow, toCol));
    view->dropOffPiece(1, 1, toRow, toCol);
    // None of these calls writes the outputs, so callers must give them sensible values before a
    // drag begins.
    EXPECT_EQ(toRow, -9);
    EXPECT_EQ(toCol, -9);
    EXPECT_EQ(imagePos(4, 3), centre(4, 3));
}

TEST_F(BoardViewTest, ADiagonalDragOvershootsByAStepAndComesBack) {
    alien(0, 0);
    view->pickUpPiece(0, 0);
    const eng::Vec2 s = centre(0, 0);
    // The longer distance is scaled so that the shorter axis moves one point per pass: 100 / 1.5 =
    // 66.67. After one pass y is still half a point short, so a second pass follows and carries x
    // to 133.
    const eng::Vec2 finger = s + eng::Vec2{100, 1.5f};
    int toRow = 0, toCol = 0;
    // Steps of (66.67, 1): two passes, the second past the finger.
    view->movePiece(0, 0, finger, toRow, toCol);
    EXPECT_EQ(imagePos(0, 0), (s + eng::Vec2{133, 2}));
    EXPECT_EQ(toCol, 1);
    view->movePiece(0, 0, finger, toRow, toCol);
    // The finger is now 33 points to the left and half a point down. Half a point is below the
    // one-point minimum, so y stays at 2, while x goes back 33 points and one more, to 99.
    EXPECT_EQ(imagePos(0, 0), (s + eng::Vec2{99, 2}));
}

TEST_F(BoardViewTest, DroppingOnThePickUpCellOnlySnapsBack) {
    alien(1, 1);
    alien(1, 2, PIECE_COLOR_YELLOW);
    view->pickUpPiece(1, 1);
    PieceImage* lifted = view->getPieceImg(1, 1);
    PieceImage* other = view->getPieceImg(1, 2);
    int toRow = 0, toCol = 0;
    // The drag is short enough to keep the image's centre in cell (1, 1), so the reported target
    // equals the pick-up cell.
    view->movePiece(1, 1, centre(1, 1) + eng::Vec2{30, 20}, toRow, toCol);
    view->dropOffPiece(1, 1, toRow, toCol);
    EXPECT_EQ(toRow, 1);
    EXPECT_EQ(toCol, 1);
    // With source and target the same, the slot must not be cleared after it is filled, or the
    // piece would vanish from the view.
    EXPECT_EQ(view->getPieceImg(1, 1), lifted);
    EXPECT_EQ(view->getPieceImg(1, 2), other);
    EXPECT_EQ(lifted->position(), centre(1, 1));
    EXPECT_EQ(lifted->localZOrder(), 3007);
}

TEST_F(BoardViewTest, ResetSelectedPieceSettlesWithoutChangingSlots) {
    alien(1, 1);
    view->pickUpPiece(1, 1);
    PieceImage* lifted = view->getPieceImg(1, 1);
    // The last two arguments say where the picture settles, not which slot owns it. The image is
    // drawn at (3, 4) with the order of row 3, 3008 - 3 = 3005, yet is still found under (1, 1).
    view->resetSelectedPiece(1, 1, 3, 4);
    EXPECT_EQ(lifted->position(), centre(3, 4));
    EXPECT_EQ(lifted->localZOrder(), 3005);
    EXPECT_EQ(view->getPieceImg(1, 1), lifted);
    EXPECT_EQ(view->getPieceImg(3, 4), nullptr);
    EXPECT_FALSE(view->getGridSelectedImg()->isVisible());
    // Without a target the image returns to the cell of its own slot.
    view->resetSelectedPiece(1, 1);
    EXPECT_EQ(lifted->position(), centre(1, 1));
}

TEST_F(BoardViewTest, EachStepAsksTheModelAtMostTwiceAndTheDragAllocatesNothing) {
    auto counting = std::make_shared<CountingBoardNode>();
    // This node shares the fixture's model but has its own images, so pieces below go into the
    // model and this node by hand; the alien() helper fills the fixture's view instead.
    counting->setup(&model);
    counting->setPosition(320, 512);
    scene->addChild(counting);
    // A crowded board of aliens that never combine with the dragged one.
    const PieceColor colors[] = {PIECE_COLOR_RED, PIECE_COLOR_YELLOW, PIECE_COLOR_BLUE};
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col) {
            // Column 2 is left free as the lane for the drag, with occupied cells on both sides of
            // it in each row.
            if (col == 2) continue;
            PiecePtr p = Piece::createAlienPiece(colors[(row + col) % 3], 1 + (row % 2));
            model.putPiece(row, col, p);
            counting->putPiece(row, col, p, false);
        }
    PiecePtr dragged = Piece::createAlienPiece(PIECE_COLOR_GREEN, 1);
    model.putPiece(0, 2, dragged);
    counting->putPiece(0, 2, dragged, false);
    counting->pickUpPiece(0, 2);
    int toRow = 0, toCol = 0;
    // Read after the pick-up, so that setting up the board and lifting the piece are not charged
    // to the drag.
    const long before = rulestest::allocationCount();
    counting->movePiece(0, 2, counting->getGridPosition(7, 2), toRow, toCol);
    EXPECT_EQ(rulestest::allocationCount(), before);
    EXPECT_EQ(toRow, 7);
    // 630 one-point steps up the empty column: at most two questions each.
    EXPECT_GT(counting->asked, 0);
    EXPECT_LE(counting->asked, 2 * 630);
}

TEST_F(BoardViewTest, ItemMarksShowWhereAnItemMayAndMayNotGo) {
    alien(0, 0, PIECE_COLOR_RED, 1); // red colour changer: same colour, blocked
    alien(0, 1, PIECE_COLOR_GREEN, 2);
    alien(0, 2, PIECE_COLOR_GREEN, 5); // level 4 and above: blocked
    place(0, 3, Piece::createWarningPiece());
    place(0, 4, Piece::createStonePiece());
    view->showItemGridArea(*Piece::createItemPiece(ITEM_TYPE_DNA, PIECE_COLOR_RED), model);
    EXPECT_TRUE(view->getCellBlock(0, 0)->isVisible());
    EXPECT_FALSE(view->getCellBlock(0, 1)->isVisible());
    EXPECT_TRUE(view->getCellBlock(0, 2)->isVisible());
    EXPECT_FALSE(view->getCellBlock(0, 3)->isVisible()); // warning marker: unmarked
    EXPECT_TRUE(view->getCellBlock(0, 4)->isVisible());  // a stone takes no item
    EXPECT_FALSE(view->getCellBlock(0, 5)->isVisible()); // empty
    // A colour changer shows where it may not go; a permitted cell is simply left without a block
    // and gets no positive mark.
    EXPECT_FALSE(view->getCellMark(0, 1)->isVisible());

    // Level-up: only an alien whose group would then combine is marked.
    alien(1, 1, PIECE_COLOR_GREEN, 2);
    view->showItemGridArea(*Piece::createItemPiece(ITEM_TYPE_LEVEL_UP), model);
    // (0, 0) was blocked for the colour changer. Showing another item must first clear the earlier
    // marks, or the two sets would mix.
    EXPECT_FALSE(view->getCellBlock(0, 0)->isVisible());
    EXPECT_TRUE(view->getCellMark(0, 1)->isVisible());
    EXPECT_TRUE(view->getCellMark(1, 1)->isVisible());
    EXPECT_FALSE(view->getCellMark(0, 0)->isVisible());

    // The break item marks no cell through this call, but the call still removes the level-up
    // marks. Its area has a method of its own, tested next.
    view->showItemGridArea(*Piece::createItemPiece(ITEM_TYPE_BREAK), model);
    for (int col = 0; col < BOARD_COLS; ++col) {
        EXPECT_FALSE(view->getCellMark(0, col)->isVisible());
        EXPECT_FALSE(view->getCellBlock(0, col)->isVisible());
    }
}

// The area is the cell and its eight neighbours. Around (0, 5) that means rows -1 to 1 and columns
// 4 to 6, of which rows 0 to 1 and columns 4 to 5 exist, leaving four cells.
TEST_F(BoardViewTest, TheBreakAreaIsClippedToTheBoard) {
    view->showItemBreakGridArea(0, 5);
    int marked = 0;
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col)
            marked += view->getCellMark(row, col)->isVisible();
    EXPECT_EQ(marked, 4);
    for (auto [row, col] : {std::pair{0, 4}, {0, 5}, {1, 4}, {1, 5}})
        EXPECT_TRUE(view->getCellMark(row, col)->isVisible());
    view->showItemBreakGridArea(4, 2);
    // Moving the area takes the old marks away. The next two checks look at opposite corners of
    // the new block, (4 - 1, 2 - 1) and (4 + 1, 2 + 1).
    EXPECT_FALSE(view->getCellMark(0, 5)->isVisible());
    EXPECT_TRUE(view->getCellMark(3, 1)->isVisible());
    EXPECT_TRUE(view->getCellMark(5, 3)->isVisible());
    view->hideItemGridArea();
    EXPECT_FALSE(view->getCellMark(4, 2)->isVisible());
}

TEST_F(BoardViewTest, TouchOffCoversTheGridAndSwallowsTouches) {
    listenBehind();
    const bool widgetTouch = view->isTouchEnabled();
    view->setTouchEnabled(false);
    EXPECT_TRUE(view->getTouchBlocker()->isVisible());
    // The view's setTouchEnabled shows or hides the blocker and leaves the widget's own flag
    // alone, so isTouchEnabled does not tell whether the board is blocked.
    EXPECT_EQ(view->isTouchEnabled(), widgetTouch);
    tap({320, 512});
    EXPECT_EQ(touchesBehind, 0);
    tap({320, 1000}); // above the grid
    EXPECT_EQ(touchesBehind, 1);
    view->setTouchEnabled(true);
    EXPECT_FALSE(view->getTouchBlocker()->isVisible());
    tap({320, 512});
    EXPECT_EQ(touchesBehind, 2);
}

TEST_F(BoardViewTest, PiecesAreFreedWhenNeitherModelNorViewRefersToThem) {
    // A weak pointer watches the piece without owning it, so it expires when the last shared owner
    // lets go. The two halves of the test release the owners in opposite orders.
    std::weak_ptr<Piece> watched = alien(3, 3);
    view->removePiece(3, 3);
    EXPECT_FALSE(watched.expired()); // the model still holds it
    model.removePiece(3, 3);
    EXPECT_TRUE(watched.expired());

    watched = alien(3, 3);
    model.removePiece(3, 3);
    EXPECT_FALSE(watched.expired()); // the image still shows it
    view->reset();
    EXPECT_TRUE(watched.expired());
}

} // namespace

namespace {

/// Pixels that differ between two drawings of the same size.
int differingPixels(const eng::Image& a, const eng::Image& b) {
    int n = 0;
    // Four bytes make one pixel, and a pixel counts once however many of its channels differ.
    // Testing i + 3 against the size, rather than subtracting 3 from it, keeps an empty image from
    // wrapping the unsigned value.
    for (size_t i = 0; i + 3 < a.pixels.size(); i += 4)
        n += !std::equal(a.pixels.begin() + long(i), a.pixels.begin() + long(i) + 4, b.pixels.begin() + long(i));
    return n;
}

TEST_F(BoardViewTest, AFullBoardDrawsEveryKindOfPieceAndTheDragMarks) {
    // Drawn before anything is placed, because this picture is the baseline for the comparison at
    // the end.
    const eng::Image empty = draw();
    // Aliens of every colour and level, the items, stones and warning markers.
    const PieceColor colors[] = {PIECE_COLOR_GREEN, PIECE_COLOR_RED, PIECE_COLOR_YELLOW, PIECE_COLOR_BLUE};
    // Columns stand for colours and rows for levels 1 to 7, which gives 28 different aliens.
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 4; ++col)
            alien(row, col, colors[col], row + 1);
    place(0, 4, Piece::createItemPiece(ITEM_TYPE_DNA, PIECE_COLOR_BLUE));
    place(1, 4, Piece::createItemPiece(ITEM_TYPE_LEVEL_UP));
    place(2, 4, Piece::createItemPiece(ITEM_TYPE_BREAK));
    place(3, 4, Piece::createStonePiece());
    place(4, 4, Piece::createWarningPiece());
    place(5, 5, Piece::createWarningPiece());
    place(6, 5, Piece::createStonePiece());
    alien(0, 5, PIECE_COLOR_RED, 1);
    view->pickUpPiece(0, 5);
    int toRow = 0, toCol = 0;
    // (1, 5) is empty, so the piece hangs over it without combining. It is never dropped, which
    // keeps the lifted image and the drag marks in the picture.
    view->movePiece(0, 5, centre(1, 5), toRow, toCol);
    view->showItemBreakGridArea(7, 1);
    frame(0);
    run(1.0);
    const eng::Image full = draw();
    ASSERT_EQ(full.width, empty.width);
    ASSERT_TRUE(full.savePng(std::string(QORVANE_BINARY_DIR) + "/board-view-full.png"));
    // The pieces cover a good part of the 540 by 720 grid.
    const double covered = double(differingPixels(empty, full)) / (540.0 * 720.0);
    // A fifth of the grid is 0.2 * 388800 = 77760 changed pixels. The bound is loose so that
    // changes to the art do not break the test, while a board that draws next to nothing does.
    EXPECT_GT(covered, 0.2);
}

} // namespace
