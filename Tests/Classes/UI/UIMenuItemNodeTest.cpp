// The item bar: which item lies under a touch, where each item is, the close button, the blocker,
// the remaining-use rules and its layout in both languages.
#include "UI/UIMenuItemNode.h"

#include "UIGameFixture.h"

using namespace GameConstant;

namespace {

// Each test places an item bar near the top of the scene, then either asks it directly which item
// lies at a point or taps its close button, whose senders gather in `closedWith`. Slots are
// numbered from 0, and that number links an item's image, price label and cost. Slot positions are
// in the bar's own coordinates, while overlap and screen checks use world boxes, so the tests
// convert between the two.
class ItemBar : public uitest::GameUITest {
protected:
    std::shared_ptr<UIMenuItemNode> make(bool withClose = true) {
        UIMenuItemNode::Callback close;
        if (withClose) close = [this](eng::Node* sender) { closedWith.push_back(sender); };
        auto bar = UIMenuItemNode::create(close);
        bar->setPosition(Game::SCREEN_CENTER.x, Game::SCREEN_CENTER.y + 415);
        scene->addChild(bar, 2000);
        frame(0);
        return bar;
    }
    /// The centre of a slot's image in the bar's coordinates.
    static eng::Vec2 slotCentre(const UIMenuItemNode& bar, int slot) { return bar.getItemImage(slot)->position(); }
    std::vector<eng::Node*> closedWith;
};

TEST_F(ItemBar, ATouchFindsTheItemOfItsSlotAndNothingElsewhereOrUnderTheBlocker) {
    auto bar = make();
    const struct {
        ItemType item;
        PieceColor color;
    } slots[] = {{ITEM_TYPE_DNA, PIECE_COLOR_GREEN},     {ITEM_TYPE_DNA, PIECE_COLOR_RED},
                 {ITEM_TYPE_DNA, PIECE_COLOR_YELLOW},    {ITEM_TYPE_DNA, PIECE_COLOR_BLUE},
                 {ITEM_TYPE_LEVEL_UP, PIECE_COLOR_NONE}, {ITEM_TYPE_BREAK, PIECE_COLOR_NONE}};
    for (int i = 0; i < UIMenuItemNode::SLOT_COUNT; ++i) {
        // The point lies 25 points right of and below the centre, so the slot's area must answer
        // and not just its middle. The lookup takes the bar's coordinates but getItemPosition()
        // answers in world points, hence the conversion below.
        const PiecePtr piece = bar->getTouchItemPiece(slotCentre(*bar, i) + eng::Vec2{25, -25});
        ASSERT_NE(piece, nullptr) << i;
        EXPECT_EQ(piece->getPieceType(), PIECE_TYPE_ITEM);
        EXPECT_EQ(piece->getItemType(), slots[i].item) << i;
        EXPECT_EQ(piece->getPieceColor(), slots[i].color) << i;
        EXPECT_EQ(bar->getItemPosition(slots[i].item, slots[i].color), bar->convertToWorldSpace(slotCentre(*bar, i)));
    }
    EXPECT_EQ(bar->getTouchItemPiece(slotCentre(*bar, 0) + eng::Vec2{0, 60}), nullptr); // above the items
    EXPECT_EQ(bar->getTouchItemPiece({slotCentre(*bar, 0).x - 60, slotCentre(*bar, 0).y}), nullptr);
    // The lookup itself must answer null while touches are off: it is called directly here, with
    // no touch sent that a blocker could stop.
    bar->setTouchEnabled(false);
    EXPECT_EQ(bar->getTouchItemPiece(slotCentre(*bar, 2)), nullptr);
    bar->setTouchEnabled(true);
    EXPECT_NE(bar->getTouchItemPiece(slotCentre(*bar, 2)), nullptr);
}

TEST_F(ItemBar, TheCloseButtonPassesTheBarAndIsInertWithoutACallback) {
    auto bar = make();
    tap(*bar->getCloseBtn());
    EXPECT_EQ(closedWith, std::vector<eng::Node*>{bar.get()});
    bar->setTouchEnabled(false);
    tap(*bar->getCloseBtn());
    EXPECT_EQ(closedWith.size(), 1u);

    // The first bar still has its touches off; left in the scene, it could take the tap before the
    // listener behind.
    bar->removeFromParent();
    listenBehind();
    auto tutorial = make(false);
    EXPECT_TRUE(tutorial->getCloseBtn()->isVisible());
    tap(*tutorial->getCloseBtn());
    EXPECT_EQ(closedWith.size(), 1u);
    EXPECT_EQ(touchesBehind, 1); // the inert button lets the touch through
}

TEST_F(ItemBar, PricesAndTheBalanceAreShownWithoutUseLimitLabels) {
    manager->addCoin(321 - manager->getCoin());
    auto bar = make();
    // This balance is not the game's, so the 321 shown after refresh() must come from the manager.
    bar->setCoin(5);
    EXPECT_EQ(bar->getCoinLabel()->getString(), "5");
    bar->refresh();
    EXPECT_EQ(bar->getCoinLabel()->getString(), "321");
    for (int i = 0; i < UIMenuItemNode::SLOT_COUNT; ++i) {
        const auto* price = dynamic_cast<const eng::CharMapLabel*>(bar->getPriceLabel(i));
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->getString(), "-" + std::to_string(GAME_ITEM_COST_ARRAY[i]));
        // No item has a use limit: no count is built and setting one changes nothing.
        EXPECT_EQ(bar->getRemainLabel(i), nullptr);
        bar->setItemRemainCount(i, 0);
        EXPECT_EQ(bar->getItemImage(i)->opacity(), 255);
    }
}

TEST_F(ItemBar, NothingOverlapsInEitherLanguage) {
    for (bool japanese : {false, true}) {
        freshScreen(japanese, 9999);
        auto bar = make();
        bar->refresh();
        for (int i = 0; i + 1 < UIMenuItemNode::SLOT_COUNT; ++i) {
            EXPECT_FALSE(worldBox(*bar->getPriceLabel(i)).intersects(worldBox(*bar->getPriceLabel(i + 1)))) << i;
            EXPECT_FALSE(worldBox(*bar->getItemImage(i)).intersects(worldBox(*bar->getItemImage(i + 1)))) << i;
        }
        const eng::Rect close = worldBox(*bar->getCloseBtn());
        EXPECT_FALSE(close.intersects(worldBox(*bar->getCoinLabel())));
        EXPECT_FALSE(close.intersects(worldBox(*bar->getItemImage(5))));
        EXPECT_TRUE(inside(close, {0, 0, 640, 1024}));
        run(0.5);
        shoot(japanese ? "item_bar_ja" : "item_bar_en");
    }
}

TEST_F(ItemBar, ASixDigitBalanceShrinksToStayClearOfTheCoinIcon) {
    for (int coins : {9999, 999999}) {
        freshScreen(false, coins);
        auto bar = make();
        bar->refresh();
        const eng::Label& label = *bar->getCoinLabel();
        EXPECT_EQ(label.getString(), std::to_string(coins));
        // The balance ends 150 points left of the frame's centre, the coin icon 231.
        const float centre = bar->convertToWorldSpace({0, 0}).x;
        EXPECT_GE(worldBox(label).minX(), centre - 228) << coins << " runs into the coin icon";
        EXPECT_LE(worldBox(label).maxX(), centre - 150 + 0.5f) << coins;
        // Compares two truths: 9999 must keep its full scale and 999999 must fall below 1 to fit
        // the 78 points between 228 and 150 left of the centre.
        EXPECT_EQ(label.scale() < 1, coins > 9999) << coins << ": only a balance too long for its room shrinks";
    }
    run(0.5);
    // The scene still holds the last bar built, so the picture shows the six-digit balance.
    shoot("item_bar_999999");
}

TEST_F(ItemBar, PriceGlyphsFillTheirCellsSoThatAPriceReadsAsOneWord) {
    // A character-map label advances one whole cell per character: a glyph narrower than its
    // cell leaves a gap beside it, and "-50" reads "- 5 0".
    const std::string strip = std::string(QORVANE_BINARY_DIR) + "/assets/artworks/UI/numbers/num_text_yellow.png";
    std::string error;
    const eng::Image glyphs = eng::Image::loadPng(strip, &error);
    ASSERT_GT(glyphs.width, 0) << error;
    // The strip is cut into 14 equal cells; any width from 238 to 251 gives 17 here.
    const int cell = glyphs.width / 14; // ",-./0123456789"
    ASSERT_EQ(cell, 17);
    const std::string order = ",-./0123456789";
    for (char ch : std::string("-0123456789")) {
        // The character's place in `order` gives its first column: '0' has index 4, so its cell
        // starts at 4 * 17 = 68.
        const int first = static_cast<int>(order.find(ch)) * cell;
        // With these starting values a blank cell fails: its span comes to -1 - 17 + 1 = -17.
        int left = cell, right = -1;
        // Only pixels with an alpha above 64 count, so a faint edge does not make a glyph pass as
        // wider.
        for (int x = 0; x < cell; ++x)
            for (int y = 0; y < glyphs.height; ++y)
                if (glyphs.pixels[(static_cast<size_t>(y) * glyphs.width + first + x) * 4 + 3] > 64) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // The span must be at least 15 of the 17 columns: columns 1 to 15 pass, 1 to 14 fail. Gaps
        // inside the glyph do not matter.
        EXPECT_GE(right - left + 1, cell - 2) << "'" << ch << "' spans columns " << left << " to " << right;
    }
}

} // namespace
