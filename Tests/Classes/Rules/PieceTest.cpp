/*
 * Exercises a board piece as a value of four fields: type, colour, item type and level. Each test
 * builds its own pieces through the factories, so no state is shared and order does not matter.
 * The specific factories give valid pieces, while the general create takes whatever values it is
 * handed, which is how the tests get broken pieces for isValid to reject.
 */
#include "Rules/Piece.h"

#include <gtest/gtest.h>

using namespace GameConstant;

// Only setLevel clamps, to 1..7: 0 becomes 1 and 8 becomes 7. Code that builds a piece from loaded
// values therefore has to ask isValid, since a level of 9 passes through create unchanged.
TEST(PieceTest, SetLevelHoldsToAlienLevelsButCreateKeepsAnyValue) {
    auto alien = Piece::createAlienPiece(PIECE_COLOR_RED, 3);
    alien->setLevel(0);
    EXPECT_EQ(alien->getLevel(), 1);
    alien->setLevel(8);
    EXPECT_EQ(alien->getLevel(), 7);
    EXPECT_EQ(Piece::create(PIECE_TYPE_ALIEN, PIECE_COLOR_RED, ITEM_TYPE_NONE, 9)->getLevel(), 9);
    // setData overwrites all four fields without the clamp, so the level of 7 set above turns into
    // 9.
    alien->setData(PIECE_TYPE_ALIEN, PIECE_COLOR_RED, ITEM_TYPE_NONE, 9);
    EXPECT_EQ(alien->getLevel(), 9);
}

// The index gives each usable item its own slot: a DNA item takes its colour's number, green 0 to
// blue 3, then level-up is 4 and break is 5. Pieces that are not items give -1, so check before
// using it as an array index.
TEST(PieceTest, ItemIndexIsTypePlusColour) {
    const struct {
        PiecePtr piece;
        int index;
    } cases[] = {
        {Piece::createItemPiece(ITEM_TYPE_DNA, PIECE_COLOR_GREEN), 0},
        {Piece::createItemPiece(ITEM_TYPE_DNA, PIECE_COLOR_BLUE), 3},
        {Piece::createItemPiece(ITEM_TYPE_LEVEL_UP), 4},
        {Piece::createItemPiece(ITEM_TYPE_BREAK), 5},
        {Piece::createAlienPiece(PIECE_COLOR_BLUE, 2), -1},
        {Piece::createStonePiece(), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.piece->getItemIndex(), c.index) << c.piece->toString();
}

// The unequal pairs differ in one field at a time: level, then colour, then type. Identity does
// not count, since two separately made pieces are the same, and a null argument gives false
// instead of failing.
TEST(PieceTest, SamenessComparesAllFourFields) {
    EXPECT_TRUE(
        Piece::createAlienPiece(PIECE_COLOR_RED, 2)->isSamePiece(Piece::createAlienPiece(PIECE_COLOR_RED, 2).get()));
    EXPECT_FALSE(
        Piece::createAlienPiece(PIECE_COLOR_RED, 2)->isSamePiece(Piece::createAlienPiece(PIECE_COLOR_RED, 3).get()));
    EXPECT_FALSE(
        Piece::createAlienPiece(PIECE_COLOR_RED, 2)->isSamePiece(Piece::createAlienPiece(PIECE_COLOR_BLUE, 2).get()));
    EXPECT_FALSE(Piece::createStonePiece()->isSamePiece(Piece::createWarningPiece().get()));
    EXPECT_TRUE(Piece::createStonePiece()->isSamePiece(Piece::createStonePiece().get()));
    EXPECT_FALSE(Piece::createStonePiece()->isSamePiece(nullptr));
}

// The text is type, colour, item type, level, with -1 for a field the piece does not use: a yellow
// alien of level 3 is "0,2,-1,3". Saved boards and other tests rely on these numbers staying put.
TEST(PieceTest, TextFormAndClone) {
    EXPECT_EQ(Piece::createAlienPiece(PIECE_COLOR_YELLOW, 3)->toString(), "0,2,-1,3");
    EXPECT_EQ(Piece::createStonePiece()->toString(), "2,-1,-1,-1");
    EXPECT_EQ(Piece::createWarningPiece()->toString(), "3,-1,-1,-1");
    EXPECT_EQ(Piece::createItemPiece(ITEM_TYPE_DNA, PIECE_COLOR_RED)->toString(), "1,1,0,-1");
    const auto original = Piece::createAlienPiece(PIECE_COLOR_BLUE, 5);
    const auto copy = original->clone();
    EXPECT_NE(copy.get(), original.get());
    EXPECT_TRUE(copy->isSamePiece(original.get()));
}

TEST(PieceTest, ValidityAcceptsOnlyWhatTheFactoriesMake) {
    EXPECT_TRUE(Piece::createAlienPiece(PIECE_COLOR_GREEN, 1)->isValid());
    EXPECT_TRUE(Piece::createAlienPiece(PIECE_COLOR_BLUE, 7)->isValid());
    EXPECT_TRUE(Piece::createItemPiece(ITEM_TYPE_DNA, PIECE_COLOR_YELLOW)->isValid());
    EXPECT_TRUE(Piece::createItemPiece(ITEM_TYPE_LEVEL_UP)->isValid());
    EXPECT_TRUE(Piece::createItemPiece(ITEM_TYPE_BREAK)->isValid());
    EXPECT_TRUE(Piece::createStonePiece()->isValid());
    EXPECT_TRUE(Piece::createWarningPiece()->isValid());
    // Each entry breaks one rule: level above 7 or below 1, colour missing or out of range, a DNA
    // item without colour, an unknown item type, an unknown piece type, and a stone that carries a
    // colour.
    const PiecePtr invalid[] = {
        Piece::create(PIECE_TYPE_ALIEN, PIECE_COLOR_GREEN, ITEM_TYPE_NONE, 8),
        Piece::create(PIECE_TYPE_ALIEN, PIECE_COLOR_GREEN, ITEM_TYPE_NONE, 0),
        Piece::create(PIECE_TYPE_ALIEN, PIECE_COLOR_NONE, ITEM_TYPE_NONE, 1),
        Piece::create(PIECE_TYPE_ALIEN, static_cast<PieceColor>(4), ITEM_TYPE_NONE, 1),
        Piece::create(PIECE_TYPE_ITEM, PIECE_COLOR_NONE, ITEM_TYPE_DNA, -1),
        Piece::create(PIECE_TYPE_ITEM, PIECE_COLOR_NONE, static_cast<ItemType>(2), -1),
        Piece::create(static_cast<PieceType>(7), PIECE_COLOR_NONE, ITEM_TYPE_NONE, -1),
        Piece::create(PIECE_TYPE_STONE, PIECE_COLOR_RED, ITEM_TYPE_NONE, -1),
    };
    for (const auto& piece : invalid)
        EXPECT_FALSE(piece->isValid()) << piece->toString();
}
