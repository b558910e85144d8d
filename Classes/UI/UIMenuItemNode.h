// The item bar that slides in at the top of the game and tutorial screens in place of the top
// bar: the six items for sale as piece images with their prices, the coin balance and a close
// button. The scene asks which item lies under a touch and buys and uses it itself.
//
// Slots, left to right: the colour changers in green, red, yellow and blue, the level-up and the
// break; an item's slot is its type plus its colour when it has one. A slot with a use limit also
// shows how many uses are left, and is dimmed once none are.
//
// Geometry: the bar fills the strip of UIMenuBar; the children lie around the bar's position.
#pragma once

#include "Rules/GameConstant.h"
#include "Rules/Piece.h"
#include "UI/Board/PieceImage.h"
#include "UI/UIMenuBar.h"

#include <array>
#include <memory>

class UIMenuItemNode : public UIMenuBar {
public:
    static constexpr int SLOT_COUNT = 6;
    /// Opacity of a slot with no uses left.
    static constexpr uint8_t USED_UP_OPACITY = 120;

    /// A bar whose close button calls `close` with the bar; an empty one (the tutorial) leaves it
    /// inert, and greyed.
    static std::shared_ptr<UIMenuItemNode> create(Callback close);
    /// Builds the children; `create` calls it.
    void setup(Callback close);

    /// The item of the first slot whose image's box holds `point` (in the bar's coordinates), or
    /// null; always null while the touch blocker is up. The piece is the slot's own: copy it
    /// before placing it on the board.
    PiecePtr getTouchItemPiece(eng::Vec2 point) const;
    /// World points of the image of the slot of that item (the colour is left out when NONE).
    eng::Vec2 getItemPosition(GameConstant::ItemType item, GameConstant::PieceColor color) const;
    /// Shows the coin balance.
    void setCoin(int coin);
    /// For a slot with a use limit: shows the uses left and dims the slot when none are.
    void setItemRemainCount(int slot, int remaining);
    /// Re-reads the coin balance and the uses left of every slot not yet used up.
    void refresh();

    /// The close button's handler: calls the close callback with the bar.
    void closeBtnCallback(eng::Node* sender);

    /// The children, for tests.
    eng::Button* getCloseBtn() const { return closeBtn.get(); }
    PieceImage* getItemImage(int slot) const { return itemImages.at(size_t(slot)).get(); }
    /// Null for a slot without a use limit.
    eng::Label* getRemainLabel(int slot) const { return remainLabels.at(size_t(slot)).get(); }
    eng::Node* getPriceLabel(int slot) const { return priceLabels.at(size_t(slot)).get(); }

private:
    Callback closeCallback;
    std::shared_ptr<eng::Button> closeBtn;
    std::array<std::shared_ptr<eng::Label>, SLOT_COUNT> remainLabels;
    std::array<std::shared_ptr<eng::Node>, SLOT_COUNT> priceLabels;
    std::array<std::shared_ptr<PieceImage>, SLOT_COUNT> itemImages;
};
