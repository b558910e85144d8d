/*
 * Draws the board and moves the dragged picture over it, asking BoardManager which pieces may
 * combine. Pictures, grid squares and markers are children of the node, and arrays with one slot
 * per cell hold plain pointers to them, so a child and its slot have to change together. A drag
 * runs from pickUpPiece through movePiece to dropOffPiece or resetSelectedPiece; until the drop,
 * the picture stays in the slot of the cell it was lifted from. The target marker carries the
 * landing cell from the last move to the drop.
 */
#include "UI/Board/UIBoardNode.h"

#include "Engine/Armature/Armature.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Widgets/Button.h"

#include <algorithm>
#include <cmath>

using namespace GameConstant;

namespace {

constexpr float HALF_CELL = UIBoardNode::CELL_SIZE / 2;
constexpr const char* GRID_FRAME = "chessboard_grid.png";
constexpr const char* MARKER_ARMATURE = "effect_library";
constexpr const char* BLOCKER_IMAGE = "UI/bg/bg_white.png";

/// One point of a drag step in each direction, by MoveDirection.
constexpr eng::Vec2 STEP[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};

std::shared_ptr<eng::Armature> marker(const char* movement) {
    auto armature = eng::Armature::create(MARKER_ARMATURE);
    armature->getAnimation()->play(movement, -1, -1);
    return armature;
}

/// The neighbour of a cell one way, when the board has one.
bool neighbour(int row, int col, UIBoardNode::MoveDirection direction, int& nRow, int& nCol) {
    nRow = row;
    nCol = col;
    switch (direction) {
    case UIBoardNode::MOVE_DIRECTION_LEFT:
        nCol = col - 1;
        return col >= 1;
    case UIBoardNode::MOVE_DIRECTION_RIGHT:
        nCol = col + 1;
        return col <= BOARD_COLS - 2;
    case UIBoardNode::MOVE_DIRECTION_UP:
        nRow = row + 1;
        return row <= BOARD_ROWS - 2;
    case UIBoardNode::MOVE_DIRECTION_DOWN:
        nRow = row - 1;
        return row >= 1;
    }
    return false;
}

/// Whole points from `from` up to `to`, cut toward zero.
int gap(float to, float from) {
    return static_cast<int>(to - from);
}

} // namespace

std::shared_ptr<UIBoardNode> UIBoardNode::create(BoardManager* board) {
    auto node = std::make_shared<UIBoardNode>();
    node->setup(board);
    return node;
}

UIBoardNode::~UIBoardNode() = default;

void UIBoardNode::setup(BoardManager* board) {
    boardManager = board;
    setContentSize({BOARD_WIDTH, BOARD_HEIGHT});
    setCascadeOpacityEnabled(true);

    auto blocker = eng::Button::create(BLOCKER_IMAGE, BLOCKER_IMAGE, "", eng::TextureType::File);
    blocker->setPosition(0, 0);
    blocker->setScale(BOARD_WIDTH, BOARD_HEIGHT);
    // Fully transparent, so it can lie over the grid unseen; its visibility is what switches it on
    // and off.
    blocker->setOpacity(0);
    blocker->setVisible(false);
    // The plain pointer is taken before the move hands the node to the child list, which keeps it
    // alive from then on.
    touchBlocker = blocker.get();
    addChild(std::move(blocker), TOUCH_BLOCKER_Z);

    auto start = marker("start_point");
    start->setVisible(false);
    startMark = start.get();
    addChild(std::move(start), START_MARK_Z);

    auto target = marker("grid_marker");
    target->setVisible(false);
    targetMarker = target.get();
    addChild(std::move(target), TARGET_MARKER_Z);

    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col) {
            const eng::Vec2 centre = getGridPosition(row, col);
            auto grid = eng::Sprite::createWithSpriteFrameName(GRID_FRAME);
            grid->setPosition(centre);
            gridImages[index(row, col)] = grid.get();
            addChild(std::move(grid), GRID_Z);

            // Each cell gets its own mark and block now, both hidden, so that showing item targets
            // later only switches visibility.
            auto mark = marker("grid_marker");
            mark->setPosition(centre);
            mark->setVisible(false);
            cellMarks[index(row, col)] = mark.get();
            addChild(std::move(mark), CELL_MARK_Z);

            auto block = marker("grid_block");
            block->setPosition(centre);
            block->setVisible(false);
            cellBlocks[index(row, col)] = block.get();
            addChild(std::move(block), CELL_MARK_Z);
        }
}

// ---- Cells ----------------------------------------------------------------------------------

eng::Vec2 UIBoardNode::getGridPosition(int row, int col) const {
    return {-(BOARD_COLS - 1) * CELL_SIZE / 2 + CELL_SIZE * static_cast<float>(col),
            -(BOARD_ROWS - 1) * CELL_SIZE / 2 + CELL_SIZE * static_cast<float>(row)};
}

// The result holds the row in x and the column in y, the reverse of a position, and both keep
// their fraction. With five columns of 90 the left edge is -225, so a point at x = -100 gives 125
// / 90, about 1.39, which callers cut to column 1. A point outside gives -1 for both.
eng::Vec2 UIBoardNode::getTouchIndex(eng::Vec2 point) const {
    const eng::Vec2 first = getGridPosition(0, 0);
    const float left = std::trunc(first.x - HALF_CELL);
    const float bottom = std::trunc(first.y - HALF_CELL);
    if (point.x < left || point.x > left + BOARD_WIDTH || point.y < bottom || point.y > bottom + BOARD_HEIGHT)
        return {-1, -1};
    // The top and right edges are inside; they belong to the last row and column rather than to
    // a row or column past the board.
    const float row = std::min((point.y - bottom) / CELL_SIZE, static_cast<float>(BOARD_ROWS - 1));
    const float col = std::min((point.x - left) / CELL_SIZE, static_cast<float>(BOARD_COLS - 1));
    return {row, col};
}

// Leaves row and col untouched when the point is off the grid, which dropOffPiece relies on for
// its default. isTouchBoard differs: it writes -1 to both.
bool UIBoardNode::cellUnder(eng::Vec2 point, int& row, int& col) const {
    const eng::Vec2 cell = getTouchIndex(point);
    if (cell.x < 0) return false;
    row = static_cast<int>(cell.x);
    col = static_cast<int>(cell.y);
    return true;
}

bool UIBoardNode::isTouchBoard(eng::Vec2 point, int& row, int& col) const {
    const eng::Vec2 cell = getTouchIndex(point);
    row = static_cast<int>(cell.x);
    col = static_cast<int>(cell.y);
    return cell.x >= 0;
}

eng::Rect UIBoardNode::gridBox(int row, int col) const {
    const eng::Vec2 centre = getGridPosition(row, col);
    return {centre.x - HALF_CELL, centre.y - HALF_CELL, CELL_SIZE, CELL_SIZE};
}

// ---- Pieces ---------------------------------------------------------------------------------

void UIBoardNode::putPiece(int row, int col, PiecePtr piece, bool animate) {
    const int i = index(row, col);
    bool scaleIn = false;
    // An alien taking the place of a warning marker brings back the grid square that the marker
    // had hidden, and grows into view. This must be found out before removePiece clears the slot.
    // The piece itself must not be null.
    if (piece->isAlien() && pieceImages[i] && pieceImages[i]->getPiece()->getPieceType() == PIECE_TYPE_WARNING) {
        gridImages[i]->setVisible(true);
        scaleIn = true;
    }
    // The marker's own artwork stands in for the grid square.
    if (piece->getPieceType() == PIECE_TYPE_WARNING) gridImages[i]->setVisible(false);
    // The old picture goes first; overwriting its slot would leave it on the board with nothing
    // pointing to it.
    removePiece(row, col);

    auto image = PieceImage::create(std::move(piece));
    image->setPosition(getGridPosition(row, col));
    pieceImages[i] = image.get();
    // Higher rows get a lower Z, so pictures nearer the bottom are drawn in front of those above.
    addChild(image, PIECE_Z - row);

    if (scaleIn) showScaleEffect(row, col);
    if (animate) showPutFlash(*image);
}

void UIBoardNode::removePiece(int row, int col) {
    // A reference to the slot, so setting it to null below clears the array entry as well and no
    // pointer to the removed child stays behind.
    PieceImage*& image = pieceImages[index(row, col)];
    if (!image) return;
    removeChild(image, true);
    image = nullptr;
}

void UIBoardNode::reset() {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (pieceImages[i]) removeChild(pieceImages[i], true);
        pieceImages[i] = nullptr;
        // A warning marker may have hidden the square, so all of them are shown again.
        gridImages[i]->setVisible(true);
    }
}

// ---- The drag -------------------------------------------------------------------------------

bool UIBoardNode::askCanCombine(int row, int col, int toRow, int toCol) {
    // Without a board manager nothing combines, so every other piece acts as an obstacle.
    return boardManager && boardManager->canCombine(row, col, toRow, toCol);
}

void UIBoardNode::pickUpPiece(int row, int col) {
    PieceImage* image = pieceImages[index(row, col)];
    if (!image) return;
    image->setPlayPickUpEffect(true);
    // Lifts the picture above its neighbours for the drag; resetSelectedPiece gives it back the Z
    // of its row.
    image->setLocalZOrder(LIFTED_PIECE_Z);
    startMark->setPosition(image->position());
    startMark->setVisible(true);
    // The target starts on the piece's own cell, so a drop without any move puts it back there.
    targetMarker->setPosition(getGridPosition(row, col));
    targetMarker->setVisible(true);
}

// Follows the finger and returns true as soon as the picture's centre enters a cell whose piece it
// can combine with; toRow and toCol then name that cell. When there is no picture, or less than a
// point to go on both axes, it returns false and leaves them unwritten.
bool UIBoardNode::movePiece(int row, int col, eng::Vec2 point, int& toRow, int& toCol) {
    PieceImage* image = pieceImages[index(row, col)];
    if (!image || image->position() == point) return false;

    // The picture stays wholly on the grid.
    const eng::Size size = image->contentSize();
    // Lowest allowed centre: the grid's corner plus half the picture. With cells of 90 and a
    // picture of 72 that is 45 - 36 = 9 points beyond the centre of the corner cell.
    const eng::Vec2 low =
        getGridPosition(0, 0) - eng::Vec2{HALF_CELL, HALF_CELL} + eng::Vec2{size.width / 2, size.height / 2};
    const eng::Vec2 high = low + eng::Vec2{BOARD_WIDTH - size.width, BOARD_HEIGHT - size.height};
    const eng::Vec2 t{std::clamp(point.x, low.x, high.x), std::clamp(point.y, low.y, high.y)};
    const eng::Vec2 s = image->position();
    const float dx = std::fabs(t.x - s.x);
    const float dy = std::fabs(t.y - s.y);
    const float distance = s.distance(t);
    if (dx < 1 && dy < 1) return false;

    // The shorter axis advances one point a pass; the longer one keeps the proportion.
    eng::Vec2 u;
    if (dx > dy)
        u = dy < 1 ? eng::Vec2{1, 0} : eng::Vec2{dx / dy, 1};
    else
        u = dx < 1 ? eng::Vec2{0, 1} : eng::Vec2{1, dy / dx};

    // The cursor q runs along the straight line whatever the picture does. When a piece blocks one
    // axis, the gap on that axis grows while the other axis goes on moving, so the picture slides
    // along the obstacle.
    eng::Vec2 q = s;
    bool result = false;
    for (;;) {
        // The cursor may run a step past the finger; the picture never runs past the area that
        // keeps it wholly on the grid.
        if (s.x > t.x) {
            q.x -= u.x;
            // Limits the move to what is left before the edge of the allowed area; at the edge
            // this is 0 and no move is made.
            const int g = std::min(gap(image->position().x, q.x), gap(image->position().x, low.x));
            if (g > 0) result = movePiece(row, col, static_cast<float>(g), MOVE_DIRECTION_LEFT);
        } else if (s.x < t.x) {
            q.x += u.x;
            const int g = std::min(gap(q.x, image->position().x), gap(high.x, image->position().x));
            if (g > 0) result = movePiece(row, col, static_cast<float>(g), MOVE_DIRECTION_RIGHT);
        }
        if (result) break;
        if (s.y < t.y) {
            q.y += u.y;
            const int g = std::min(gap(q.y, image->position().y), gap(high.y, image->position().y));
            if (g > 0) result = movePiece(row, col, static_cast<float>(g), MOVE_DIRECTION_UP);
        } else if (s.y > t.y) {
            q.y -= u.y;
            const int g = std::min(gap(image->position().y, q.y), gap(image->position().y, low.y));
            if (g > 0) result = movePiece(row, col, static_cast<float>(g), MOVE_DIRECTION_DOWN);
        }
        // Tested after the pass's moves, so the last pass may take the cursor a step past the finger.
        if (result || s.distance(q) > distance) break;
    }

    // The marker follows the picture rather than the finger, so it shows the cell where a drop
    // would land.
    if (cellUnder(image->position(), toRow, toCol)) targetMarker->setPosition(getGridPosition(toRow, toCol));
    return result;
}

// Moves the picture one point at a time along one axis, so that it cannot jump over a cell border
// or a blocking piece. True means that its centre entered a cell it can combine with; the picture
// is then left there.
bool UIBoardNode::movePiece(int row, int col, float distance, MoveDirection direction) {
    PieceImage* image = pieceImages[index(row, col)];
    if (!image) return false;
    const eng::Vec2 step = STEP[direction];
    const int steps = static_cast<int>(distance);
    for (int i = 0; i < steps; ++i) {
        image->setPosition(image->position() + step);
        int r = 0;
        int c = 0;
        if (!cellUnder(image->position(), r, c)) {
            // The last point left the grid, so it is taken back.
            image->setPosition(image->position() - step);
            break;
        }
        // The lifted piece still fills its own slot, so its own cell must count neither as a
        // partner nor, below, as an obstacle.
        const bool pickUpCell = r == row && c == col;
        if (!pickUpCell && askCanCombine(row, col, r, c)) return true;
        int nr = 0;
        int nc = 0;
        // Stops at a neighbour ahead that is occupied and cannot combine. A 72-point picture in a
        // 90-point cell has 9 points of room on each side before it reaches the next cell.
        if (neighbour(r, c, direction, nr, nc) && !(nr == row && nc == col) &&
            image->boundingBox().intersects(gridBox(nr, nc)) && pieceImages[index(nr, nc)] &&
            !askCanCombine(row, col, nr, nc)) {
            image->setPosition(image->position() - step);
            break;
        }
    }
    pushOutOfNeighbours(row, col, *image);
    return false;
}

// Sets the picture flush against occupied cells beside the one under its centre, which the loop
// above does not test when they lie to the side of the movement. Partners it could combine with
// push back too: the picture rests at their edge until a single call carries its centre across the
// border, about 36 points for a 72-point picture.
void UIBoardNode::pushOutOfNeighbours(int row, int col, PieceImage& image) {
    int r = 0;
    int c = 0;
    if (!cellUnder(image.position(), r, c)) return;
    for (MoveDirection direction :
         {MOVE_DIRECTION_LEFT, MOVE_DIRECTION_RIGHT, MOVE_DIRECTION_UP, MOVE_DIRECTION_DOWN}) {
        int nr = 0;
        int nc = 0;
        if (!neighbour(r, c, direction, nr, nc) || (nr == row && nc == col)) continue;
        // Read anew for each direction, as an earlier push may have moved the picture.
        const eng::Rect box = image.boundingBox();
        if (!box.intersects(gridBox(nr, nc)) || !pieceImages[index(nr, nc)]) continue;
        const eng::Vec2 n = getGridPosition(nr, nc);
        const float halfW = box.size.width / 2;
        const float halfH = box.size.height / 2;
        switch (direction) {
        case MOVE_DIRECTION_LEFT:
            // Centre of the neighbour plus half a cell plus half the picture: 45 + 36 = 81 points
            // apart, so that the edges just meet.
            image.setPositionX(n.x + HALF_CELL + halfW);
            break;
        case MOVE_DIRECTION_RIGHT:
            image.setPositionX(n.x - HALF_CELL - halfW);
            break;
        case MOVE_DIRECTION_UP:
            image.setPositionY(n.y - HALF_CELL - halfH);
            break;
        case MOVE_DIRECTION_DOWN:
            image.setPositionY(n.y + HALF_CELL + halfH);
            break;
        }
    }
}

// Lands the piece on the cell under the target marker, not under the picture, so
// setSelectedMarkerPosition can change where it goes. With an empty start cell toRow and toCol
// stay unwritten.
void UIBoardNode::dropOffPiece(int row, int col, int& toRow, int& toCol) {
    if (!pieceImages[index(row, col)]) return;
    int r = row;
    int c = col;
    cellUnder(targetMarker->position(), r, c);
    toRow = r;
    toCol = c;
    // Must run before the slots change, because it looks the picture up by the cell it was lifted
    // from.
    resetSelectedPiece(row, col, r, c);
    if (r == row && c == col) return;
    // Takes away the picture that the piece lands on, then hands the slot over. The early return
    // above matters here: with the same cell for both, this would delete the dropped piece itself.
    removePiece(r, c);
    pieceImages[index(r, c)] = pieceImages[index(row, col)];
    pieceImages[index(row, col)] = nullptr;
}

void UIBoardNode::resetSelectedPiece(int row, int col) {
    resetSelectedPiece(row, col, row, col);
}

void UIBoardNode::resetSelectedPiece(int row, int col, int toRow, int toCol) {
    PieceImage* image = pieceImages[index(row, col)];
    if (!image) return;
    image->setPlayPickUpEffect(false);
    image->setPosition(getGridPosition(toRow, toCol));
    image->setLocalZOrder(PIECE_Z - toRow);
    startMark->setVisible(false);
    targetMarker->setVisible(false);
}

// ---- Item targets ---------------------------------------------------------------------------

void UIBoardNode::showItemGridArea(const Piece& item, BoardManager& rules) {
    hideItemGridArea();
    if (!item.isItem()) return;
    const ItemType type = item.getItemType();
    // Other items show nothing here; the break item has its own area below.
    if (type != ITEM_TYPE_DNA && type != ITEM_TYPE_LEVEL_UP) return;
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col) {
            const PieceImage* image = pieceImages[index(row, col)];
            // Empty cells and warning markers get neither sign.
            if (!image || image->getPiece()->getPieceType() == PIECE_TYPE_WARNING) continue;
            const bool usable = rules.canPutItemInBoard(row, col, type, item.getPieceColor());
            // The two items are shown in opposite ways: a DNA item covers the pieces it cannot be
            // used on, a level-up marks those it can.
            if (type == ITEM_TYPE_DNA)
                cellBlocks[index(row, col)]->setVisible(!usable);
            else
                cellMarks[index(row, col)]->setVisible(usable);
        }
}

void UIBoardNode::showItemBreakGridArea(int row, int col) {
    hideItemGridArea();
    // The cell and its neighbours, diagonals included, cut off at the board's edge: nine cells in
    // the middle, four for the corner at row 0, column 0.
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, BOARD_ROWS - 1); ++r)
        for (int c = std::max(col - 1, 0); c <= std::min(col + 1, BOARD_COLS - 1); ++c)
            cellMarks[index(r, c)]->setVisible(true);
}

void UIBoardNode::hideItemGridArea() {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        cellMarks[i]->setVisible(false);
        cellBlocks[i]->setVisible(false);
    }
}

void UIBoardNode::setTouchEnabled(bool enabled) {
    // The blocker swallows touches over the grid; the layout's own touch setting stays as it is.
    if (touchBlocker) touchBlocker->setVisible(!enabled);
}

// ---- The game's view of the node ------------------------------------------------------------

eng::Vec2 UIBoardNode::getSelectedMarkerPosition() const {
    return targetMarker->position();
}

// This also changes where dropOffPiece puts the piece, as the drop reads its cell from the marker.
void UIBoardNode::setSelectedMarkerPosition(eng::Vec2 position) {
    targetMarker->setPosition(position);
}

eng::Vec2 UIBoardNode::getPieceImagePosition(int row, int col) const {
    const PieceImage* image = pieceImages[index(row, col)];
    // An empty cell gives a default vector, so the result alone does not tell whether a picture is
    // there.
    return image ? image->position() : eng::Vec2{};
}

// Moves only the picture; the piece keeps its slot and its cell. An empty cell is ignored.
void UIBoardNode::setPieceImagePosition(int row, int col, eng::Vec2 position) {
    if (PieceImage* image = pieceImages[index(row, col)]) image->setPosition(position);
}
