/*
 * Builds, compares and checks the pieces of the board, each of them four values: type, colour,
 * item type and level. The specific factories fill the fields a kind does not use with the "none"
 * values and level -1, and isValid expects that same pattern. Neither create nor setData checks
 * anything, so values from elsewhere need isValid.
 */
#include "Rules/Piece.h"

#include <algorithm>
#include <cstdio>

using namespace GameConstant;

PiecePtr Piece::create(PieceType type, PieceColor color, ItemType item, int level) {
    return std::make_shared<Piece>(type, color, item, level);
}

PiecePtr Piece::createAlienPiece(PieceColor color, int level) {
    return create(PIECE_TYPE_ALIEN, color, ITEM_TYPE_NONE, level);
}

PiecePtr Piece::createItemPiece(ItemType item) {
    return create(PIECE_TYPE_ITEM, PIECE_COLOR_NONE, item, -1);
}

PiecePtr Piece::createItemPiece(ItemType item, PieceColor color) {
    return create(PIECE_TYPE_ITEM, color, item, -1);
}

PiecePtr Piece::createStonePiece() {
    return create(PIECE_TYPE_STONE, PIECE_COLOR_NONE, ITEM_TYPE_NONE, -1);
}

PiecePtr Piece::createWarningPiece() {
    return create(PIECE_TYPE_WARNING, PIECE_COLOR_NONE, ITEM_TYPE_NONE, -1);
}

void Piece::setData(PieceType type, PieceColor color, ItemType item, int newLevel) {
    pieceType = type;
    pieceColor = color;
    itemType = item;
    level = newLevel;
}

void Piece::setLevel(int newLevel) {
    level = std::clamp(newLevel, 1, MAX_ALIEN_LEVEL);
}

int Piece::getItemIndex() const {
    if (pieceType != PIECE_TYPE_ITEM) return -1;
    // A yellow colour changer, colour 2, gets its item type plus 2. The "none" colour is replaced
    // by 0 so that its own value does not shift the index.
    return itemType + (pieceColor == PIECE_COLOR_NONE ? 0 : pieceColor);
}

bool Piece::isSamePiece(const Piece* other) const {
    return other != nullptr && pieceType == other->pieceType && pieceColor == other->pieceColor &&
           itemType == other->itemType && level == other->level;
}

bool Piece::isValid() const {
    // The range test relies on the enum keeping the real colours together from green to blue.
    const bool colored = pieceColor >= PIECE_COLOR_GREEN && pieceColor <= PIECE_COLOR_BLUE;
    switch (pieceType) {
    case PIECE_TYPE_ALIEN:
        return colored && itemType == ITEM_TYPE_NONE && level >= 1 && level <= MAX_ALIEN_LEVEL;
    case PIECE_TYPE_ITEM:
        if (level != -1) return false;
        if (itemType == ITEM_TYPE_DNA) return colored;
        return (itemType == ITEM_TYPE_LEVEL_UP || itemType == ITEM_TYPE_BREAK) && pieceColor == PIECE_COLOR_NONE;
    case PIECE_TYPE_STONE:
    case PIECE_TYPE_WARNING:
        return pieceColor == PIECE_COLOR_NONE && itemType == ITEM_TYPE_NONE && level == -1;
    }
    // Reached when the type is a number outside the enum, as a cast from damaged data can give.
    return false;
}

std::string Piece::toString() const {
    // Four ints of up to 11 characters, three commas and the end mark need 48 bytes, so the text
    // is not cut.
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", static_cast<int>(pieceType), static_cast<int>(pieceColor),
                  static_cast<int>(itemType), level);
    return text;
}

PiecePtr Piece::clone() const {
    return create(pieceType, pieceColor, itemType, level);
}
