// One board piece: an alien, an item, a stone or a warning marker.
//
// Pieces are shared: the board, the undo reload and the board view's images refer to the same
// object, which is freed when the last of them lets go.
#pragma once

#include "Rules/GameConstant.h"

#include <memory>
#include <string>

class Piece;
using PiecePtr = std::shared_ptr<Piece>;

class Piece {
public:
    /// A piece with the four values exactly as given; nothing is checked or clamped.
    static PiecePtr create(GameConstant::PieceType type, GameConstant::PieceColor color, GameConstant::ItemType item,
                           int level);
    /// An alien of that colour and level.
    static PiecePtr createAlienPiece(GameConstant::PieceColor color, int level);
    /// A colourless item (level-up or break).
    static PiecePtr createItemPiece(GameConstant::ItemType item);
    /// An item with a colour: the colour changers.
    static PiecePtr createItemPiece(GameConstant::ItemType item, GameConstant::PieceColor color);
    /// An immovable block.
    static PiecePtr createStonePiece();
    /// A marker for a cell that receives a new alien at the next drop.
    static PiecePtr createWarningPiece();

    Piece(GameConstant::PieceType type, GameConstant::PieceColor color, GameConstant::ItemType item, int level)
        : pieceType(type), pieceColor(color), itemType(item), level(level) {}
    Piece(const Piece&) = default;
    Piece& operator=(const Piece&) = default;
    virtual ~Piece() = default;

    /// Sets all four fields as given.
    void setData(GameConstant::PieceType type, GameConstant::PieceColor color, GameConstant::ItemType item, int level);
    GameConstant::PieceType getPieceType() const { return pieceType; }
    GameConstant::PieceColor getPieceColor() const { return pieceColor; }
    GameConstant::ItemType getItemType() const { return itemType; }
    int getLevel() const { return level; }
    void setPieceColor(GameConstant::PieceColor color) { pieceColor = color; }
    /// Sets the level held to 1..7.
    void setLevel(int newLevel);

    bool isAlien() const { return pieceType == GameConstant::PIECE_TYPE_ALIEN; }
    bool isItem() const { return pieceType == GameConstant::PIECE_TYPE_ITEM; }
    /// -1 unless an item; otherwise item type plus colour (a colourless item counts colour 0).
    int getItemIndex() const;
    /// True when all four fields are equal.
    bool isSamePiece(const Piece* other) const;
    /// True when the four values are those of a piece that the factories make: an alien of a
    /// colour and level 1 to 7, a colour changer of a colour, a colourless level-up or break,
    /// a stone or a warning. Saved boards are checked with it.
    bool isValid() const;
    /// "%d,%d,%d,%d" of type, colour, item type and level: a yellow level-3 alien gives "0,2,-1,3".
    virtual std::string toString() const;
    /// A new piece with the same four values.
    PiecePtr clone() const;

private:
    GameConstant::PieceType pieceType;
    GameConstant::PieceColor pieceColor;
    GameConstant::ItemType itemType;
    int level;
};
