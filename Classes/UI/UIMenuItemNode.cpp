/*
 * Builds the bar's children around one frame sprite, then answers questions about them by slot
 * number. Setup fills three arrays that share the index 0 to 5: piece images, prices and
 * remaining-use counters, where a null counter stands for a slot without a limit. The touch and
 * position lookups read the images, while a refresh pulls coins and use counts from the game and
 * sends them through the same setters that outside code can call. Nothing here charges coins or
 * uses up an item.
 */
#include "UI/UIMenuItemNode.h"

#include "Engine/Base/TextFormat.h"
#include "Engine/Nodes/Sprite.h"
#include "Game.h"
#include "Rules/GameManager.h"
#include "UI/UIHelpers.h"

using namespace GameConstant;

namespace {

constexpr eng::Color4B REMAIN_COLOR{103, 90, 180, 255};
constexpr eng::Color4B OUTLINE_COLOR{255, 255, 255, 255};
/// The coin balance ends 150 points left of the frame's centre; the room it may take reaches
/// back to a little short of the coin icon, which ends 231 points left of the centre.
constexpr float COIN_RIGHT_X = -150;
// -150 - 74 = -224, which leaves 7 points between the room for the balance and the icon's end at
// -231.
constexpr float COIN_ROOM = 74;
/// The price digits: a glyph strip starting at ",", cells of 17 by 20 points.
constexpr const char* PRICE_GLYPHS = "UI/numbers/num_text_yellow.png";
constexpr int PRICE_CELL_W = 17;
constexpr int PRICE_CELL_H = 20;
/// Slot images: the first 55 points in from the frame's left edge, then every 85, at 0.8.
constexpr float FIRST_SLOT_X = 55;
constexpr float SLOT_SPACING = 85;
constexpr float ITEM_SCALE = 0.8f;

// Undoes the sum in getItemPosition: below the level-up the slot number is itself the colour of a
// colour changer.
PiecePtr slotPiece(int slot) {
    if (slot < ITEM_TYPE_LEVEL_UP) return Piece::createItemPiece(ITEM_TYPE_DNA, static_cast<PieceColor>(slot));
    return Piece::createItemPiece(slot == ITEM_TYPE_LEVEL_UP ? ITEM_TYPE_LEVEL_UP : ITEM_TYPE_BREAK);
}

} // namespace

std::shared_ptr<UIMenuItemNode> UIMenuItemNode::create(Callback close) {
    auto bar = std::make_shared<UIMenuItemNode>();
    bar->setup(std::move(close));
    return bar;
}

void UIMenuItemNode::setup(Callback close) {
    closeCallback = std::move(close);
    setupBar();

    auto frame = eng::Sprite::createWithSpriteFrameName("frame_item_bar.png");
    frame->setPosition(0, -5);
    addChild(frame, FRAME_Z);
    const eng::Vec2 f = frame->position();
    const eng::Size fs = frame->contentSize();

    closeBtn = addButton("btn_popup_close.png", "btn_popup_close_press.png", "", {0.5f, 0.5f},
                         {fs.width / 2 - 30, fs.height / 2 - 30}, closeCallback,
                         [this](eng::Node* sender) { closeBtnCallback(sender); });

    addCoinLabel(28, {f.x + COIN_RIGHT_X, f.y + 50}, COIN_ROOM);

    // Slot 0 lies 55 points in from the frame's left edge, slot 5 lies 55 + 5 * 85 = 480 points
    // in.
    for (int i = 0; i < SLOT_COUNT; ++i) {
        auto image = PieceImage::create(slotPiece(i));
        image->setPosition(f.x - fs.width / 2 + FIRST_SLOT_X + SLOT_SPACING * float(i), f.y - 5);
        image->setScale(ITEM_SCALE);
        addChild(image, FRAME_Z);
        itemImages[size_t(i)] = image;

        // In ASCII "-" comes right after ",", so the minus sign is the strip's second cell and "0"
        // its fifth.
        auto price = eng::CharMapLabel::create(eng::formatText("-%d", GAME_ITEM_COST_ARRAY[i]), PRICE_GLYPHS,
                                               PRICE_CELL_W, PRICE_CELL_H, ',');
        // Anchored at its right end, a longer price grows to the left and stays within its slot.
        price->setAnchorPoint({1, 0.5f});
        price->setPosition(image->position().x + 45, image->position().y - 35);
        addChild(price, LABEL_Z);
        priceLabels[size_t(i)] = price;

        // -1 means no limit. Such a slot keeps a null counter, which is what setItemRemainCount
        // and refresh test for. The "9" is only a placeholder until one of them writes the real
        // count.
        if (GAME_ITEM_MAX_USE_COUNT_ARRAY[i] != -1) {
            auto remain = UIHelper::label("9", UIHelper::NUMBER_FONT, 28);
            remain->setTextColor(REMAIN_COLOR);
            remain->enableOutline(OUTLINE_COLOR, 2);
            remain->setPosition(image->position().x - 35, image->position().y + 25);
            addChild(remain, LABEL_Z);
            remainLabels[size_t(i)] = remain;
        }
    }
}

PiecePtr UIMenuItemNode::getTouchItemPiece(eng::Vec2 point) const {
    // The use limit is not looked at below, so a dimmed slot still answers with its piece.
    if (touchBlocker->isVisible()) return nullptr;
    for (const auto& image : itemImages)
        if (image->boundingBox().contains(point)) return image->getPiece();
    return nullptr;
}

eng::Vec2 UIMenuItemNode::getItemPosition(ItemType item, PieceColor color) const {
    // The colour is added whatever the item is, so the level-up and the break need NONE to land on
    // their own slots.
    const int slot = item + (color == PIECE_COLOR_NONE ? 0 : color);
    if (slot < 0 || slot >= SLOT_COUNT) return {0, 0};
    return convertToWorldSpace(itemImages[size_t(slot)]->position());
}

void UIMenuItemNode::setCoin(int coin) {
    showCoins(eng::formatText("%d", coin));
}

void UIMenuItemNode::setItemRemainCount(int slot, int remaining) {
    if (slot < 0 || slot >= SLOT_COUNT || !remainLabels[size_t(slot)]) return;
    remainLabels[size_t(slot)]->setString(eng::formatText("%d", remaining));
    itemImages[size_t(slot)]->setOpacity(remaining == 0 ? USED_UP_OPACITY : 255);
}

void UIMenuItemNode::refresh() {
    if (!game) return;
    setCoin(game->getCoin());
    // Full opacity serves as the "not used up" flag: a slot dimmed at 0 is skipped from then on,
    // and only a direct setItemRemainCount with another count lights it again.
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (remainLabels[size_t(i)] && itemImages[size_t(i)]->opacity() == 255)
            setItemRemainCount(i, GAME_ITEM_MAX_USE_COUNT_ARRAY[i] - game->getItemUseCount(i));
}

void UIMenuItemNode::closeBtnCallback(eng::Node*) {
    call(closeCallback, this);
}
