// An item dragged from the item bar onto the board, as the game and tutorial scenes both handle
// it: the item's image follows the finger, a marker shows the cell beneath it, the board shows
// where the item can be used, and the drop says which cells the item goes to.
#pragma once

#include "Rules/BoardManager.h"
#include "Rules/Piece.h"

#include "Engine/Math/Geometry.h"

#include <memory>

namespace eng {
class Armature;
class Node;
} // namespace eng

class PieceImage;
class PuzzleGame;

class ItemDrag {
public:
    /// Z of the drag image and of the cell marker on the scene's layer.
    static constexpr int IMAGE_Z = 2055;
    static constexpr int MARKER_Z = 2050;

    /// Adds the hidden cell marker to `layer`; the item is dragged over the board of `game`.
    /// Both must outlive the drag.
    ItemDrag(eng::Node& layer, PuzzleGame& game);
    ~ItemDrag();
    ItemDrag(const ItemDrag&) = delete;
    ItemDrag& operator=(const ItemDrag&) = delete;

    /// Starts dragging `item` (held by the item bar) and marks on the board where it can be used.
    void begin(PiecePtr item);
    /// True from begin() until drop() or cancel().
    bool isActive() const { return active; }
    const PiecePtr& getItem() const { return item; }

    /// Follows the finger to the world point `point`. The image appears at the first move; over
    /// the board the marker stands on the cell beneath, off it the marker hides. A break item
    /// shows its 3 by 3 area instead of the marker.
    void move(eng::Vec2 point);
    /// Ends the drag at the world point `point`: the board's marks, the image and the marker go.
    /// Returns the cells the item is to be used on, in order: none when the finger never moved
    /// (so a tap uses nothing), when it ends off the board or where the item cannot be used. A
    /// break item takes every alien of its 3 by 3 area, clipped to the board.
    CellList drop(eng::Vec2 point);
    /// Ends the drag without using the item.
    void cancel();

    /// The image under the finger, null before the first move and after the drag; the marker,
    /// owned by the layer.
    PieceImage* getImage() const { return image.get(); }
    eng::Armature* getMarker() const { return marker.get(); }

private:
    void removeImage();

    eng::Node& layer;
    PuzzleGame& game;
    bool active = false;
    PiecePtr item;
    std::shared_ptr<PieceImage> image;
    std::shared_ptr<eng::Armature> marker;
};
