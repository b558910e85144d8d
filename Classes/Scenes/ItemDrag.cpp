/*
 * Carries one item from the bar to the board. begin() stores it and marks the board, move()
 * creates the image and keeps the marker under the finger, and drop() or cancel() clears all of
 * that. The item stays stored after the drag ends, because the caller still reads it through
 * getItem() to price and place it on the returned cells.
 */
#include "Scenes/ItemDrag.h"

#include "Rules/GameConstant.h"
#include "Rules/PuzzleGame.h"
#include "UI/Board/PieceImage.h"
#include "UI/UIHelpers.h"

#include "Engine/Armature/Armature.h"

#include <algorithm>

ItemDrag::ItemDrag(eng::Node& layer, PuzzleGame& game) : layer(layer), game(game) {
    marker = UIHelper::playing("effect_library", "grid_marker");
    marker->setVisible(false);
    layer.addChild(marker, MARKER_Z);
}

ItemDrag::~ItemDrag() = default;

void ItemDrag::begin(PiecePtr dragged) {
    item = std::move(dragged);
    active = true;
    game.showItemGridArea(*item);
}

void ItemDrag::move(eng::Vec2 point) {
    if (!active) return;
    if (!image) {
        image = PieceImage::create(item);
        layer.addChild(image, IMAGE_Z);
    }
    image->setPosition(point);
    int row = -1;
    int col = -1;
    const bool onBoard = game.isTouchBoard(point, row, col);
    if (onBoard) marker->setPosition(game.getGridPosition(row, col));
    if (item->getItemType() == GameConstant::ITEM_TYPE_BREAK) {
        // A break item shows its whole area, never the single-cell mark.
        if (onBoard)
            game.showItemBreakGridArea(row, col);
        else
            game.hideItemGridArea();
        marker->setVisible(false);
    } else {
        marker->setVisible(onBoard);
    }
}

CellList ItemDrag::drop(eng::Vec2 point) {
    CellList cells;
    if (!active) return cells;
    active = false;
    game.hideItemGridArea();
    marker->setVisible(false);
    // The image is created only by move(), so its absence shows that the finger never moved.
    if (!image) return cells;
    removeImage();
    int row = -1;
    int col = -1;
    if (!game.isTouchBoard(point, row, col)) return cells;
    if (item->getItemType() == GameConstant::ITEM_TYPE_BREAK) {
        // Scanned row by row and clipped at the edges: a drop on row 0, column 3 checks rows 0 to
        // 1 and columns 2 to 4.
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, GameConstant::BOARD_ROWS - 1); ++r)
            for (int c = std::max(col - 1, 0); c <= std::min(col + 1, GameConstant::BOARD_COLS - 1); ++c)
                if (game.isAlienPiece(r, c)) cells.push_back({r, c});
    } else if (game.canPutItemInBoard(row, col, item->getItemType(), item->getPieceColor())) {
        cells.push_back({row, col});
    }
    return cells;
}

void ItemDrag::cancel() {
    if (!active) return;
    active = false;
    game.hideItemGridArea();
    removeImage();
    marker->setVisible(false);
}

void ItemDrag::removeImage() {
    if (!image) return;
    image->removeFromParent();
    image = nullptr;
}
