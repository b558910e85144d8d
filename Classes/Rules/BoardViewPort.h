// What the game in progress and the tutorial game ask of a board view.
//
// The board view draws a board model's pieces, follows a drag and shows the effects and floating
// texts of a move. The rules drive it through these operations only; the view itself (an engine
// node in the scene's tree) implements them. Rows and columns are board cells; points are in the
// view's own node space unless a name says world.
#pragma once

#include "Engine/Math/Geometry.h"
#include "Rules/Piece.h"

#include <vector>

class BoardManager;

class BoardViewPort {
public:
    virtual ~BoardViewPort() = default;

    /// Shows or hides the whole view.
    virtual void setVisible(bool visible) = 0;
    /// Takes the view out of its parent node.
    virtual void removeFromParent() = 0;
    /// A world point in the view's node space, and back.
    virtual eng::Vec2 convertToNodeSpace(eng::Vec2 world) const = 0;
    virtual eng::Vec2 convertToWorldSpace(eng::Vec2 local) const = 0;

    /// True, with the cell, when the point lies on the 8 by 6 grid.
    virtual bool isTouchBoard(eng::Vec2 point, int& row, int& col) const = 0;
    /// Lifts the cell's image and shows the target marker.
    virtual void pickUpPiece(int row, int col) = 0;
    /// Slides the lifted image toward the point; true, with the cell, once it reaches a cell that
    /// the board model says it can combine with.
    virtual bool movePiece(int row, int col, eng::Vec2 point, int& row2, int& col2) = 0;
    /// Ends the drag: reports the cell where the image came to rest, and the image stands there.
    virtual void dropOffPiece(int row, int col, int& row2, int& col2) = 0;
    /// Puts the lifted image back on its cell.
    virtual void resetSelectedPiece(int row, int col) = 0;
    /// Removes a cell's image.
    virtual void removePiece(int row, int col) = 0;
    /// The cell shows that piece, replacing any image; `flash` marks a new or changed piece.
    virtual void putPiece(int row, int col, PiecePtr piece, bool flash) = 0;
    /// Removes every image.
    virtual void reset() = 0;

    virtual void showScaleEffect(int row, int col) = 0;
    virtual void showStarEffect(int row, int col) = 0;
    /// The combine effect at the cell; `cells` names the consumed cells (x row, y column).
    virtual void showCombineEffect(int row, int col, const std::vector<eng::Vec2>& cells) = 0;
    /// The floating text of a broken alien.
    virtual void showCombineTxt(int row, int col, int points) = 0;
    /// The floating texts of a combination.
    virtual void showCombineTxt(int row, int col, int chain, int combo, int coins, int steps, float multiplier,
                                int points) = 0;
    /// The final-scoring text of one alien, shown after `delay` seconds.
    virtual void showFinalScoreTxt(int row, int col, int points, int coins, float delay) = 0;
    /// Marks where an item can and cannot be used, as `rules` says: the board that decides item
    /// legality, which need not be the one the view shows.
    virtual void showItemGridArea(const Piece& item, BoardManager& rules) = 0;
    /// Marks the 3 by 3 area of a break item around the cell, clipped to the board.
    virtual void showItemBreakGridArea(int row, int col) = 0;
    virtual void hideItemGridArea() = 0;
    /// Centre of a cell.
    virtual eng::Vec2 getGridPosition(int row, int col) const = 0;

    /// The target marker's position, and moving it.
    virtual eng::Vec2 getSelectedMarkerPosition() const = 0;
    virtual void setSelectedMarkerPosition(eng::Vec2 position) = 0;
    /// The position of the image standing on (or lifted from) a cell, and moving it.
    virtual eng::Vec2 getPieceImagePosition(int row, int col) const = 0;
    virtual void setPieceImagePosition(int row, int col, eng::Vec2 position) = 0;
};
