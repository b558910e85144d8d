// The logical board: 8 rows by 6 columns, each cell empty or referring to a piece.
//
// It answers the legality questions of a drag, finds groups of identical aliens, applies
// combinations and items to the cells, and turns the board into text and back. It knows nothing
// of score, steps or drawing. Row 0 is the bottom row; cell index = row * 6 + column. Row and
// column arguments are trusted to lie on the board.
#pragma once

#include "Engine/Math/Geometry.h"
#include "Rules/Piece.h"

#include <array>
#include <string>
#include <vector>

/// One board cell.
struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell&) const = default;
};
using CellList = std::vector<Cell>;

class BoardManager {
public:
    using Cells = std::array<PiecePtr, GameConstant::BOARD_CELLS>;

    BoardManager() = default;

    /// Empties all 48 cells.
    void reset();
    /// Smallest group of identical aliens that combines (3; the tutorial's mask board uses 2).
    void setMinCombineCount(int count) { minCombineCount = count; }
    int getMinCombineCount() const { return minCombineCount; }

    /// The cell's piece, or null.
    const PiecePtr& getPiece(int row, int col) const { return cells[index(row, col)]; }
    /// True when the cell holds a piece the player may pick up: an alien or an item.
    bool isPiece(int row, int col) const;
    /// True when the cell holds an alien.
    bool isAlien(int row, int col) const;
    /// Places a piece; an item put on an occupied cell is applied to the occupant instead
    /// (level-up combines its group, break empties the cell, a colour changer recolours it) and
    /// is not stored. Legality is not checked: ask canPutItemInBoard first.
    void putPiece(int row, int col, PiecePtr piece);
    /// Cell 2 takes cell 1's piece, dropping what it held, and cell 1 becomes empty. Nothing for
    /// the same cell.
    void changePiecePos(int r1, int c1, int r2, int c2);
    /// Empties the cell.
    void removePiece(int row, int col) { cells[index(row, col)].reset(); }
    /// Number of aliens of exactly that level.
    int getTotalAlienCount(int level) const;
    /// The empty cells, row-major, or in random order (lrand48) when `shuffle` is set.
    CellList getEmptyBoardIndexList(bool shuffle) const;
    /// The cells holding pieces of that type, row-major.
    CellList getPieceIndexList(GameConstant::PieceType type) const;
    /// One new alien for every (colour, level <= maxLevel) on the board, by colour then level.
    /// The pieces are patterns owned by the caller.
    std::vector<PiecePtr> getExistingAlienPieceList(int maxLevel) const;
    /// Marks in the scratch marks the group of aliens identical to `ref` reachable from the cell.
    void searchNearSameAlienPiece(int row, int col, const Piece* ref);
    /// The group of aliens identical to `ref` connected to the cell, row-major; empty when the
    /// cell or `ref` is not an alien.
    CellList getNearSameAlienPieceIndexList(int row, int col, const Piece* ref);
    /// Raises the cell's alien one level and empties the rest of its group; returns the group
    /// (the cell included, row-major), or an empty list and no change when the cell holds no alien.
    CellList combineAlienPiece(int row, int col);
    /// May the piece on cell 1 be dropped onto cell 2? Allocates nothing: the board view asks it
    /// at every point of a drag.
    bool canCombine(int r1, int c1, int r2, int c2);
    /// May an item of this kind and colour be used on the cell?
    bool canPutItemInBoard(int row, int col, GameConstant::ItemType item, GameConstant::PieceColor color);

    /// The board text: 48 entries "row,col" (empty) or "row,col,type,colour,item,level",
    /// row-major, joined by ";".
    std::string getDataString() const;
    /// Replaces the board by the one in the text. A text without exactly 48 entries leaves an
    /// empty board and returns false; an entry that is not a valid piece leaves its cell empty.
    bool loadData(const std::string& text);
    /// Reads a board text into `out` without touching any board; same rules as loadData.
    static bool parseDataString(const std::string& text, Cells& out);

    /// Cells as the board view takes them: x holds the row and y the column.
    static std::vector<eng::Vec2> toPoints(const CellList& cells);

private:
    static int index(int row, int col) { return row * GameConstant::BOARD_COLS + col; }
    /// Marks the group and counts it; allocates nothing.
    int markGroup(int row, int col, const Piece* ref);
    int countGroupAt(int row, int col, const Piece* ref);

    Cells cells{};
    std::array<bool, GameConstant::BOARD_CELLS> visited{};
    int minCombineCount = 3;
};
