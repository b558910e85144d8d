// The board view: the 8 by 6 grid, a picture on every occupied cell, the drag of a lifted piece
// and the effects and floating texts of a move.
//
// The view draws a board model and asks it questions during a drag (may the lifted piece combine
// with that cell?), but never changes it: the game in progress moves pieces in the model and puts
// the new pictures into the view. Rows run 0 (bottom) to 7 and columns 0 to 5; arguments are
// trusted to name cells on the board.
//
// Space: the node's origin is the centre of the grid, which covers x from -270 to 270 and y from
// -360 to 360 in cells of 90 points; place the node where the grid's centre belongs. Points passed
// in are in the node's own space (convertToNodeSpace of a touch).
//
// A drag moves the lifted picture toward the finger one point at a time. An occupied cell that
// the piece cannot combine with stops it just before its 72-point picture meets the cell's
// 90-point square, and a picture left overlapping an occupied side neighbour is pushed back to
// the cell boundary. Collisions use the square's designed size, so a drag behaves the same
// whether or not the grid's art is loaded or shown. The drag reports a combination as soon as the
// picture's centre enters a cell the model says it can combine with.
//
// Effects run on the engine's action clock, so pausing the scene pauses them; every node they add
// removes itself when its last action ends.
#pragma once

#include "Rules/BoardManager.h"
#include "Rules/BoardViewPort.h"
#include "UI/Board/PieceImage.h"

#include "Engine/Widgets/Layout.h"

#include <array>
#include <memory>
#include <vector>

namespace eng {
class Armature;
class Button;
class Sprite;
} // namespace eng

class UIBoardNode : public eng::Layout, public BoardViewPort {
public:
    /// Direction of one step of the drag.
    enum MoveDirection {
        MOVE_DIRECTION_LEFT = 0,  // (-1, 0)
        MOVE_DIRECTION_RIGHT = 1, // (+1, 0)
        MOVE_DIRECTION_UP = 2,    // (0, +1)
        MOVE_DIRECTION_DOWN = 3,  // (0, -1)
    };

    /// Side of a cell in points.
    static constexpr float CELL_SIZE = 90;
    static constexpr float BOARD_WIDTH = CELL_SIZE * GameConstant::BOARD_COLS;
    static constexpr float BOARD_HEIGHT = CELL_SIZE * GameConstant::BOARD_ROWS;
    /// Z orders of the board's children. A piece in row r stands at PIECE_Z - r, so lower rows
    /// draw in front.
    static constexpr int GRID_Z = 0;
    static constexpr int START_MARK_Z = 2000;
    static constexpr int PIECE_Z = 3008;
    static constexpr int TARGET_MARKER_Z = 3010;
    static constexpr int STAR_EFFECT_Z = 3010;
    static constexpr int CELL_MARK_Z = 3012;
    static constexpr int TEXT_Z = 3015;
    static constexpr int LIFTED_PIECE_Z = 3020;
    static constexpr int TOUCH_BLOCKER_Z = 3100;

    /// A view of the board model, which must outlive it. The view only reads the model.
    static std::shared_ptr<UIBoardNode> create(BoardManager* board);
    UIBoardNode() = default;
    ~UIBoardNode() override;

    /// Keeps the model and builds the grid, the markers and the touch blocker; `create` calls it.
    void setup(BoardManager* board);

    // ---- Cells ------------------------------------------------------------------------------

    /// (row, column) of the point as fractions (x holds the row, y the column), or (-1, -1)
    /// outside the grid. The grid's edges are inside; the top and right edges belong to the last
    /// row and column.
    eng::Vec2 getTouchIndex(eng::Vec2 point) const;
    /// True, with the cell, when the point lies on the grid.
    bool isTouchBoard(eng::Vec2 point, int& row, int& col) const override;
    /// Centre of a cell.
    eng::Vec2 getGridPosition(int row, int col) const override;
    /// The picture on the cell, or null. During a drag the lifted picture stays in the slot of
    /// the cell it was lifted from.
    PieceImage* getPieceImg(int row, int col) const { return pieceImages[index(row, col)]; }
    /// The marker of the cell where a drop would land.
    eng::Armature* getGridSelectedImg() const { return targetMarker; }
    /// The grid square, the item mark and the item block of a cell.
    eng::Sprite* getGridImg(int row, int col) const { return gridImages[index(row, col)]; }
    eng::Armature* getCellMark(int row, int col) const { return cellMarks[index(row, col)]; }
    eng::Armature* getCellBlock(int row, int col) const { return cellBlocks[index(row, col)]; }
    eng::Armature* getStartMark() const { return startMark; }
    eng::Button* getTouchBlocker() const { return touchBlocker; }

    // ---- Pieces -----------------------------------------------------------------------------

    /// Shows the piece on the cell in place of any picture. An alien replacing a warning marker
    /// scales in; `animate` plays the flash of a new piece.
    void putPiece(int row, int col, PiecePtr piece, bool animate) override;
    /// Takes the cell's picture off the board.
    void removePiece(int row, int col) override;
    /// Takes every picture off and shows every grid square.
    void reset() override;

    // ---- The drag ---------------------------------------------------------------------------

    /// Lifts the cell's picture: sparkle on, drawn above the others, start and target marks shown.
    void pickUpPiece(int row, int col) override;
    /// Drags the picture lifted from (row, col) toward the point. True when it has entered a cell
    /// it can combine with; toRow and toCol receive the cell under the picture, and the target
    /// marker moves there. The picture may end a point past the finger (the next move brings it
    /// back) but never leaves the grid. Nothing happens, and false, for an empty slot or a move of
    /// less than a point.
    bool movePiece(int row, int col, eng::Vec2 point, int& toRow, int& toCol) override;
    /// Moves the lifted picture up to `distance` whole points one way, stopping at the grid's
    /// edge or before a cell it may not enter. True as soon as it enters a cell it can combine with.
    bool movePiece(int row, int col, float distance, MoveDirection direction);
    /// Ends a drag: the picture settles on the target marker's cell, which toRow and toCol receive,
    /// and moves to that cell's slot.
    void dropOffPiece(int row, int col, int& toRow, int& toCol) override;
    /// Puts the lifted picture back on the centre of its own cell.
    void resetSelectedPiece(int row, int col) override;
    /// Settles the picture of (row, col) on the centre of (toRow, toCol), leaving it in its slot.
    void resetSelectedPiece(int row, int col, int toRow, int toCol);

    // ---- Item targets -----------------------------------------------------------------------

    /// Marks the cells a dragged level-up can take, or blocks those a colour changer cannot.
    void showItemGridArea(const Piece& item, BoardManager& rules) override;
    /// Marks the 3 by 3 area around a cell, clipped to the board.
    void showItemBreakGridArea(int row, int col) override;
    /// Hides every item mark and block.
    void hideItemGridArea() override;

    /// False covers the grid with the touch blocker, which swallows every touch over it.
    void setTouchEnabled(bool enabled) override;

    // ---- Effects (seconds from the call) ----------------------------------------------------

    /// The cell's picture grows from nothing to full size in 0.15 s.
    void showScaleEffect(int row, int col) override;
    /// A burst of stars on the cell, gone after 1.0 s.
    void showStarEffect(int row, int col) override;
    /// A burst on (row, col) and the listed cells' pictures (x row, y column) drawn into it and
    /// glowing; they leave the board after 0.15 s. Empty cells in the list are skipped.
    void showCombineEffect(int row, int col, const std::vector<eng::Vec2>& cells) override;
    /// The score alone rising from the cell.
    void showCombineTxt(int row, int col, int score) override;
    /// The texts of a combination: the score, and with a chain above 3 or a combo above 1 the
    /// combo and chain at once, the multiplier, steps and coins at 0.8 s and the score at 1.8 s.
    void showCombineTxt(int row, int col, int chain, int combo, int coin, int step, float multiplier,
                        int score) override;
    /// One alien's final score (and coins) rising from the cell after `delay`, with its sound.
    void showFinalScoreTxt(int row, int col, int score, int coin, float delay) override;
    /// Pictures drawn into a combination and waiting to leave the board.
    const std::vector<std::shared_ptr<PieceImage>>& pendingRemovals() const { return pendingRemoveImages; }

    // ---- The game's view of the node --------------------------------------------------------

    void setVisible(bool visible) override { eng::Layout::setVisible(visible); }
    void removeFromParent() override { eng::Node::removeFromParent(true); }
    eng::Vec2 convertToNodeSpace(eng::Vec2 world) const override { return eng::Node::convertToNodeSpace(world); }
    eng::Vec2 convertToWorldSpace(eng::Vec2 local) const override { return eng::Node::convertToWorldSpace(local); }
    eng::Vec2 getSelectedMarkerPosition() const override;
    void setSelectedMarkerPosition(eng::Vec2 position) override;
    eng::Vec2 getPieceImagePosition(int row, int col) const override;
    void setPieceImagePosition(int row, int col, eng::Vec2 position) override;

protected:
    /// The model's answer to whether the lifted piece may be dropped on a cell; every question of
    /// the drag goes through here.
    virtual bool askCanCombine(int row, int col, int toRow, int toCol);

private:
    static int index(int row, int col) { return row * GameConstant::BOARD_COLS + col; }
    /// The cell under a point, cut to whole numbers; false outside the grid.
    bool cellUnder(eng::Vec2 point, int& row, int& col) const;
    /// The designed 90-point square of a cell, in board space.
    eng::Rect gridBox(int row, int col) const;
    /// Moves the picture of the pick-up cell out of occupied side neighbours it overlaps.
    void pushOutOfNeighbours(int row, int col, PieceImage& image);
    /// A second picture of the same piece that lights up `image` from inside it.
    std::shared_ptr<PieceImage> addLightCopy(PieceImage& image);

    /// The flash of a newly put piece.
    void showPutFlash(PieceImage& image);
    void putPieceFlashDoneCallback(eng::Node* copy);
    void starEffectDoneCallback(eng::Node* effect);
    void combineEffectDoneCallback();
    void finalScorePopCallback();

    BoardManager* boardManager = nullptr;
    eng::Button* touchBlocker = nullptr;
    eng::Armature* startMark = nullptr;
    eng::Armature* targetMarker = nullptr;
    std::array<eng::Sprite*, GameConstant::BOARD_CELLS> gridImages{};
    std::array<eng::Armature*, GameConstant::BOARD_CELLS> cellMarks{};
    std::array<eng::Armature*, GameConstant::BOARD_CELLS> cellBlocks{};
    std::array<PieceImage*, GameConstant::BOARD_CELLS> pieceImages{};
    std::vector<std::shared_ptr<PieceImage>> pendingRemoveImages;
};
