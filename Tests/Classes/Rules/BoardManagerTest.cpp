/*
 * Exercises the board rules on small boards drawn from text tokens, without a game around them.
 * Most tests draw a board, call one operation and compare cells, cell lists or the board text with
 * values worked out by hand. The board text serves as both a storage format and a snapshot, so
 * equal text before and after a call shows that nothing moved. Row 0 is the bottom row throughout,
 * and cell lists are compared in row-major order from there. Two tests rely on something global:
 * one reads the program-wide allocation counter, another seeds the random generator for the
 * shuffled cell list.
 */
#include "Rules/BoardManager.h"

#include "AllocationCounter.h"
#include "RulesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace GameConstant;
using rulestest::drawBoard;

namespace {

// One question to canCombine(): may the piece on `from` be dropped onto `to` when a group needs
// `minCount` members? The name is printed on failure, as the table is walked in a single test.
struct CombineCase {
    const char* name;
    std::vector<std::string> rows; // top row first; the rows drawn are the lowest ones
    int minCount;
    Cell from;
    Cell to;
    bool expected;
};

} // namespace

// The dragged piece counts towards the minimum but no longer holds its old cell. With "G1 G1 G1",
// dragging (0,0) onto (0,1) gives the dragged one plus (0,1) and (0,2), which makes three.
// Dragging the middle one onto (0,0) cuts (0,2) off, so only two are left and the answer is no. A
// level-up item counts in the same way: one item and a pair reach 3, while one item and a lone
// alien reach only 2.
TEST(BoardManagerTest, CombineRule) {
    // Rows are drawn from the bottom: with two rows, the first string is row 1, the second row 0.
    const CombineCase cases[] = {
        {"identical target with an identical neighbour", {"G1 G1 G1 . . ."}, 3, {0, 0}, {0, 1}, true},
        {"middle of three onto an end", {"G1 G1 G1 . . ."}, 3, {0, 1}, {0, 0}, false},
        {"identical target alone, minimum 3", {"G1 G1 . . . ."}, 3, {0, 0}, {0, 1}, false},
        {"identical target alone, minimum 2", {"G1 G1 . . . ."}, 2, {0, 0}, {0, 1}, true},
        {"another colour", {"G1 R1 R1 . . ."}, 3, {0, 0}, {0, 1}, false},
        {"another level", {"G1 G2 G2 . . ."}, 3, {0, 0}, {0, 1}, false},
        {"group of the target counted vertically", {". G1 . . . .", "G1 G1 . . . ."}, 3, {0, 0}, {0, 1}, true},
        {"dragged level 7", {"G7 G7 G7 . . ."}, 3, {0, 0}, {0, 1}, false},
        {"level 6 makes level 7", {"G6 G6 G6 . . ."}, 3, {0, 0}, {0, 1}, true},
        {"onto an empty cell", {"G1 . G1 G1 . ."}, 3, {0, 0}, {0, 1}, false},
        {"from an empty cell", {". G1 G1 . . ."}, 3, {0, 0}, {0, 1}, false},
        {"onto its own cell", {"G1 G1 G1 . . ."}, 3, {0, 1}, {0, 1}, false},
        {"item onto item", {"X U . . . ."}, 3, {0, 0}, {0, 1}, false},
        {"alien onto stone", {"G1 S . . . ."}, 3, {0, 0}, {0, 1}, false},
        {"stone onto alien", {"S G1 G1 . . ."}, 2, {0, 0}, {0, 1}, false},
        {"alien onto warning", {"G1 W . . . ."}, 3, {0, 0}, {0, 1}, false},
        {"break onto any alien", {"X R5 . . . ."}, 3, {0, 0}, {0, 1}, true},
        {"break onto level 7", {"X R7 . . . ."}, 3, {0, 0}, {0, 1}, true},
        {"colour changer onto another colour", {"DG R3 . . . ."}, 3, {0, 0}, {0, 1}, true},
        {"colour changer onto its own colour", {"DR R1 . . . ."}, 3, {0, 0}, {0, 1}, false},
        {"colour changer onto level 4", {"DG R4 . . . ."}, 3, {0, 0}, {0, 1}, false},
        {"level-up onto a lone alien", {"U R1 . . . ."}, 3, {0, 0}, {0, 1}, false},
        {"level-up onto a pair", {"U R1 R1 . . ."}, 3, {0, 0}, {0, 1}, true},
        {"level-up onto a lone alien, minimum 2", {"U R1 . . . ."}, 2, {0, 0}, {0, 1}, true},
        {"level-up onto level 7", {"U R7 R7 . . ."}, 3, {0, 0}, {0, 1}, false},
        {"alien onto an item judges the alien", {"R1 DG . . . ."}, 3, {0, 0}, {0, 1}, true},
        {"alien of the changer's colour onto it", {"G1 DG . . . ."}, 3, {0, 0}, {0, 1}, false},
    };
    for (const auto& c : cases) {
        BoardManager board;
        board.setMinCombineCount(c.minCount);
        drawBoard(board, c.rows);
        // The text is taken after drawing and compared after the question, so a check that lifts a
        // piece to count the group and fails to put it back would show here.
        const std::string before = board.getDataString();
        EXPECT_EQ(board.canCombine(c.from.row, c.from.col, c.to.row, c.to.col), c.expected) << c.name;
        EXPECT_EQ(board.getDataString(), before) << c.name << ": the question changed the board";
    }
}

// Asks about all 48 x 48 pairs of cells, including empty ones and a cell paired with itself, so
// that refusals as well as accepted combinations run under the counter.
TEST(BoardManagerTest, CanCombineAllocatesNothing) {
    BoardManager board;
    drawBoard(board, {"G1 G1 G1 G1 G1 G1", "G1 G1 G1 G1 G1 G1", "U  R2 R2 X  DB B1"});
    // Must be read after drawBoard(), since drawing creates pieces and strings that would
    // otherwise be counted.
    const long before = rulestest::allocationCount();
    int yes = 0;
    for (int r1 = 0; r1 < 8; ++r1)
        for (int c1 = 0; c1 < 6; ++c1)
            for (int r2 = 0; r2 < 8; ++r2)
                for (int c2 = 0; c2 < 6; ++c2)
                    yes += board.canCombine(r1, c1, r2, c2);
    EXPECT_EQ(rulestest::allocationCount(), before);
    // Guards against an empty proof: if each question were refused early, the paths that count a
    // group would never have run.
    EXPECT_GT(yes, 0);
    // The counter does see allocations: the group list allocates.
    board.getNearSameAlienPieceIndexList(0, 1, board.getPiece(0, 1).get());
    // Without this control, a counter that stands still would let the check above pass for the
    // wrong reason.
    EXPECT_GT(rulestest::allocationCount(), before);
}

// The reference is a fresh piece that is not on the board, so the match goes by colour and level
// and not by identity. The expected list runs from the lowest row up, whatever order the search
// visits the cells in; here the start cell (2,1) comes last.
TEST(BoardManagerTest, GroupIsRowMajorAndNeedsAnAlienReference) {
    BoardManager board;
    drawBoard(board, {"B1 B1 . . . .", ". B1 . . . .", ". B1 B1 R1 . ."});
    const auto red = Piece::createAlienPiece(PIECE_COLOR_RED, 1);
    const auto blue = Piece::createAlienPiece(PIECE_COLOR_BLUE, 1);
    EXPECT_EQ(board.getNearSameAlienPieceIndexList(2, 1, blue.get()),
              (CellList{{0, 1}, {0, 2}, {1, 1}, {2, 0}, {2, 1}}));
    // Another reference from a cell of the group: the start cell is not in it.
    EXPECT_TRUE(board.getNearSameAlienPieceIndexList(2, 1, red.get()).empty());
    // A lone alien forms a group of one. The list does not apply the combine minimum, so callers
    // have to compare its size themselves.
    EXPECT_EQ(board.getNearSameAlienPieceIndexList(0, 3, red.get()), (CellList{{0, 3}}));
    // An empty start cell, a null reference and a reference that is not an alien each give an
    // empty list, so callers need no check of their own before asking.
    EXPECT_TRUE(board.getNearSameAlienPieceIndexList(5, 5, blue.get()).empty());
    EXPECT_TRUE(board.getNearSameAlienPieceIndexList(2, 1, nullptr).empty());
    EXPECT_TRUE(board.getNearSameAlienPieceIndexList(2, 1, Piece::createStonePiece().get()).empty());
}

TEST(BoardManagerTest, CombineRaisesTheCellAndEmptiesTheRestOfTheGroup) {
    BoardManager board;
    drawBoard(board, {"Y6 Y6 Y6 G1 . ."});
    const PiecePtr kept = board.getPiece(0, 1);
    EXPECT_EQ(board.combineAlienPiece(0, 1), (CellList{{0, 0}, {0, 1}, {0, 2}}));
    // The comparison is by pointer: the alien is raised in place and not replaced, so whoever
    // already holds this piece sees level 7 too.
    EXPECT_EQ(board.getPiece(0, 1), kept);
    EXPECT_EQ(kept->getLevel(), 7);
    EXPECT_FALSE(board.getPiece(0, 0));
    EXPECT_FALSE(board.getPiece(0, 2));
    EXPECT_TRUE(board.getPiece(0, 3));
    // Combining on an empty cell changes nothing and reports an empty list.
    EXPECT_TRUE(board.combineAlienPiece(0, 5).empty());
}

TEST(BoardManagerTest, PutPieceAppliesItemsToOccupants) {
    BoardManager board;
    drawBoard(board, {"R1 R1 R1 B2 . ."});
    // A piece's text is type, colour, -1 for an alien, and level, with colours numbered green 0,
    // red 1, yellow 2, blue 3. The blue level 2 therefore reads 0,0,-1,2 once the green changer
    // has acted: a new colour, the same level.
    board.putPiece(0, 3, Piece::createItemPiece(ITEM_TYPE_DNA, PIECE_COLOR_GREEN));
    EXPECT_EQ(board.getPiece(0, 3)->toString(), "0,0,-1,2");
    // The level-up works on the whole group: (0,0) rises to level 2 and its two red neighbours are
    // used up.
    board.putPiece(0, 0, Piece::createItemPiece(ITEM_TYPE_LEVEL_UP));
    EXPECT_EQ(board.getPiece(0, 0)->toString(), "0,1,-1,2");
    EXPECT_FALSE(board.getPiece(0, 1));
    board.putPiece(0, 3, Piece::createItemPiece(ITEM_TYPE_BREAK));
    EXPECT_FALSE(board.getPiece(0, 3));
    board.putPiece(0, 5, Piece::createItemPiece(ITEM_TYPE_BREAK));
    EXPECT_TRUE(board.getPiece(0, 5)->isItem()); // an item on an empty cell is stored
    // Moving a piece differs from putting one: the stored break does not act on the arriving
    // alien, which simply takes the cell.
    board.changePiecePos(0, 0, 0, 5);
    EXPECT_FALSE(board.getPiece(0, 0));
    EXPECT_TRUE(board.getPiece(0, 5)->isAlien());
}

TEST(BoardManagerTest, BoardTextRoundTrip) {
    BoardManager board;
    // An empty cell is written as its row and column alone, so an empty board still has 48
    // entries, with a semicolon between them and none at the end.
    EXPECT_EQ(board.getDataString().substr(0, 16), "0,0;0,1;0,2;0,3;");
    // Eight strings fill the board, so the first one is row 7 and the last one, with the yellow
    // level 3, is row 0.
    drawBoard(board, {"S W U X DY .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                      ". . . . . B7", ". Y3 . . . ."});
    const std::string text = board.getDataString();
    EXPECT_EQ(text.substr(0, 20), "0,0;0,1,0,2,-1,3;0,2");
    EXPECT_EQ(text.substr(text.size() - 4), ";7,5");
    BoardManager copy;
    EXPECT_TRUE(copy.loadData(text));
    EXPECT_EQ(copy.getDataString(), text);
    EXPECT_NE(copy.getPiece(0, 1), board.getPiece(0, 1)); // new pieces, not the old ones
}

TEST(BoardManagerTest, MalformedTextIsRejected) {
    BoardManager source;
    drawBoard(source, {"G1 R2 . . . ."});
    const std::string good = source.getDataString();
    // Cutting at the last semicolon drops the entry of cell (7,5) and leaves 47 of the 48.
    std::string entries47 = good.substr(0, good.rfind(';'));
    struct {
        const char* name;
        std::string text;
        // The expected result of loadData(). A wrong number of entries fails the whole text and
        // leaves the board empty. A bad single entry only leaves its own cell empty: the load
        // still reports true and the red level 2 at (0,1) is read as usual.
        bool complete;
        const char* cell00;
        const char* cell01;
    } cases[] = {
        {"empty text", "", false, "", ""},
        {"47 entries", entries47, false, "", ""},
        {"49 entries", good + ";8,0", false, "", ""},
        {"four numbers", "0,0,0,1;" + good.substr(good.find(';') + 1), true, "", "0,1,-1,2"},
        {"alien of level 9", "0,0,0,0,-1,9;" + good.substr(good.find(';') + 1), true, "", "0,1,-1,2"},
        {"unknown colour", "0,0,0,7,-1,1;" + good.substr(good.find(';') + 1), true, "", "0,1,-1,2"},
        {"unknown type", "0,0,9,-1,-1,-1;" + good.substr(good.find(';') + 1), true, "", "0,1,-1,2"},
        {"huge number", "0,0,0,0,-1,99999999999;" + good.substr(good.find(';') + 1), true, "", "0,1,-1,2"},
        {"position taken from the order", "5,5,0,0,-1,1;" + good.substr(good.find(';') + 1), true, "0,0,-1,1",
         "0,1,-1,2"},
    };
    for (const auto& c : cases) {
        BoardManager board;
        // The row of blue aliens is there to be replaced. Cell (0,2) is empty in all the texts, so
        // a blue alien left there would mean that the old board had not been cleared, even when
        // loading fails.
        drawBoard(board, {"B3 B3 B3 B3 B3 B3"});
        EXPECT_EQ(board.loadData(c.text), c.complete) << c.name;
        const auto& p00 = board.getPiece(0, 0);
        const auto& p01 = board.getPiece(0, 1);
        EXPECT_EQ(p00 ? p00->toString() : "", c.cell00) << c.name;
        EXPECT_EQ(p01 ? p01->toString() : "", c.cell01) << c.name;
        EXPECT_FALSE(board.getPiece(0, 2)) << c.name << ": the old board must be gone";
    }
}

TEST(BoardManagerTest, ListsOfCellsAndKinds) {
    BoardManager board;
    drawBoard(board, {"W . . . . .", "B2 G1 W B1 G3 R1"});
    EXPECT_EQ(board.getPieceIndexList(PIECE_TYPE_WARNING), (CellList{{0, 2}, {1, 0}}));
    EXPECT_EQ(board.getTotalAlienCount(1), 3);
    // The kinds come sorted by colour and then level, not by position: the blue level 2 is the
    // first alien on the board but the last in the list. The green level 3 is above the limit of 2
    // and is left out.
    std::vector<std::string> kinds;
    for (const auto& p : board.getExistingAlienPieceList(2))
        kinds.push_back(p->toString());
    EXPECT_EQ(kinds, (std::vector<std::string>{"0,0,-1,1", "0,1,-1,1", "0,3,-1,1", "0,3,-1,2"}));

    const CellList ordered = board.getEmptyBoardIndexList(false);
    // 48 cells less the six of the full bottom row and the warning at (1,0) leave 41. A warning
    // counts as occupied, so the first empty cell is (1,1).
    EXPECT_EQ(ordered.size(), 41u);
    EXPECT_EQ(ordered.front(), (Cell{1, 1}));
    // A fixed seed makes the shuffle repeatable, so the inequality below does not depend on chance
    // from run to run. Sorting then proves that no cell was lost or doubled.
    srand48(7);
    CellList shuffled = board.getEmptyBoardIndexList(true);
    EXPECT_NE(shuffled, ordered);
    std::sort(shuffled.begin(), shuffled.end(),
              [](Cell a, Cell b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    EXPECT_EQ(shuffled, ordered);
}
