// The shop panel: what each button calls back with, the special offer's removal and the packs'
// places, the home-look close button, the swallowing background and the layout in both languages.
#include "UI/UIIAPNode.h"

#include "GameEngine/DataManager.h"
#include "UIGameFixture.h"

namespace {

// Each test builds a shop panel over the fixture's scene, drives it with taps or with changes to
// the balance and the saved data, then reads the panel's nodes. All four callbacks append to one
// list, `calls`, so that order, sender and pack index can be checked together. Balance and
// purchases are changed in the game, not in the panel, so a test refreshes the panel or builds a
// new one before it reads them there.
class Shop : public uitest::GameUITest {
protected:
    std::shared_ptr<UIIAPNode> make() {
        auto panel = UIIAPNode::create(
            [this](eng::Node* s) {
                calls.push_back({"close", s});
            },
            [this](eng::Node* s) {
                calls.push_back({"restore", s});
            },
            [this](eng::Node* s) {
                calls.push_back({"special", s});
            },
            [this](int pack) {
                // A pack reports only its index, so the null is written here; the null check on
                // senders tells something about the other three callbacks alone.
                calls.push_back({"pack" + std::to_string(pack), nullptr});
            });
        panel->setPosition(Game::SCREEN_CENTER);
        scene->addChild(panel, 3000);
        frame(0);
        return panel;
    }
    /// Where pack `i` sits above the frame's centre.
    static float packHeight(const UIIAPNode& panel, int i) {
        return panel.getCoinPackBtn(i)->position().y - panel.getFrame()->position().y;
    }
    std::vector<std::pair<std::string, eng::Node*>> calls;
};

TEST_F(Shop, ButtonsCallBackWithNullOrThePackIndex) {
    auto panel = make();
    tap(*panel->getCloseBtn());
    tap(*panel->getRestoreBtn());
    tap(*panel->getSpecialBtn());
    // Tapping from 3 down to 0 shows that the index belongs to the button and not to the order of
    // the taps.
    for (int i = 3; i >= 0; --i)
        tap(*panel->getCoinPackBtn(i));
    // Stops on a wrong count, since the loop below indexes `expected`, which has seven entries.
    ASSERT_EQ(calls.size(), 7u);
    const std::vector<std::string> expected{"close", "restore", "special", "pack3", "pack2", "pack1", "pack0"};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].first, expected[i]);
        EXPECT_EQ(calls[i].second, nullptr);
    }
}

TEST_F(Shop, TheHomeButtonTakesTheCloseButtonsPlaceAndTheBackgroundSwallowsTouches) {
    listenBehind();
    auto panel = make();
    panel->setEnabledHomeBtn(true);
    EXPECT_FALSE(panel->getCloseBtn()->isVisible());
    EXPECT_TRUE(panel->getHomeBtn()->isVisible());
    EXPECT_EQ(panel->getHomeBtn()->position(), panel->getCloseBtn()->position());
    tap(*panel->getHomeBtn());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, "close");
    tap(eng::Vec2{10, 10}); // outside the frame
    tap(eng::Vec2{630, 1010});
    EXPECT_EQ(touchesBehind, 0);
    // The taps above were swallowed at opacity 0, so swallowing must not depend on the background
    // being seen.
    EXPECT_EQ(panel->getBackground()->opacity(), 0);
    panel->setBgOpacity(128);
    EXPECT_EQ(panel->getBackground()->opacity(), 128);
}

TEST_F(Shop, TheSpecialOfferGoesForGoodOnceAdsAreRemovedAndThePacksMoveUp) {
    manager->addCoin(42);
    auto panel = make();
    EXPECT_EQ(panel->getCoinLabel()->getString(), "42");
    EXPECT_TRUE(panel->getSpecialBtn()->isVisible());
    EXPECT_FLOAT_EQ(packHeight(*panel, 0), 55);
    EXPECT_FLOAT_EQ(packHeight(*panel, 3), 55 - 3 * 95);

    // The purchase is imitated by its saved flag alone; the store is not asked.
    DataManager::getInstance()->saveData("KEY_IAP_REMOVE_ADS", true, true);
    manager->addCoin(150);
    panel->refresh();
    EXPECT_FALSE(panel->getSpecialBtn()->isVisible());
    EXPECT_EQ(panel->getCoinLabel()->getString(), "192");
    // The packs rise by 85 points, from 55 to 140, and keep their spacing of 95, so pack 1 of the
    // later panel is expected at 45.
    EXPECT_FLOAT_EQ(packHeight(*panel, 0), 140);
    // Any callback would fill `calls`, so this also fails if a raised pack catches the tap meant
    // for the hidden button.
    tap(*panel->getSpecialBtn());
    EXPECT_TRUE(calls.empty());

    // A panel made after the purchase starts with the packs up.
    auto later = make();
    EXPECT_FALSE(later->getSpecialBtn()->isVisible());
    EXPECT_FLOAT_EQ(packHeight(*later, 1), 140 - 95);
}

TEST_F(Shop, PricesFitTheirButtonsInBothLanguages) {
    for (bool japanese : {false, true}) {
        freshScreen(japanese, 9999);
        auto panel = make();
        std::vector<eng::Button*> offers{panel->getSpecialBtn()};
        for (int i = 0; i < 4; ++i)
            offers.push_back(panel->getCoinPackBtn(i));
        for (eng::Button* offer : offers) {
            ASSERT_FALSE(offer->children().empty());
            for (const auto& label : offer->children()) {
                const auto* text = dynamic_cast<const eng::Label*>(label.get());
                ASSERT_NE(text, nullptr);
                EXPECT_FALSE(text->getString().empty());
                EXPECT_TRUE(inside(worldBox(*label), worldBox(*offer))) << text->getString();
            }
        }
        // The box starts at the frame's left edge but is 640 wide and as high as the screen, so it
        // mainly keeps the balance from running out to the left.
        EXPECT_TRUE(inside(worldBox(*panel->getCoinLabel()), {worldBox(*panel->getFrame()).origin.x, 0, 640, 1024}));
        for (eng::Node* n :
             {static_cast<eng::Node*>(panel->getCloseBtn()), static_cast<eng::Node*>(panel->getRestoreBtn())})
            EXPECT_TRUE(inside(worldBox(*n), {0, 100, 640, 924})); // on screen and above the banner
        shoot(japanese ? "shop_ja" : "shop_en");
    }
}

TEST_F(Shop, ASixDigitBalanceShrinksToStayClearOfTheCoinIcon) {
    for (bool japanese : {false, true}) {
        freshScreen(japanese, 999999);
        auto panel = make();
        const eng::Label& coins = *panel->getCoinLabel();
        EXPECT_EQ(coins.getString(), "999999");
        // The balance ends 20 points in from its frame's right edge; the icon ends 103 points
        // left of that.
        const float end = coins.convertToWorldSpace({coins.contentSize().width, 0}).x;
        // Three points must stay free: with the balance ending at x = 400, the icon ends at 297
        // and the text may start no further left than 300.
        EXPECT_GE(worldBox(coins).minX(), end - 100) << "the balance runs into the coin icon";
        shoot(japanese ? "shop_999999_ja" : "shop_999999_en");
    }
}

TEST_F(Shop, JapanesePricesCarryNoThousandsSeparator) {
    // The Japanese price font draws a comma as wide as a digit, so that "1,100円" reads "1, 100円".
    freshScreen(true, 0);
    auto panel = make();
    const auto* largest = dynamic_cast<const eng::Label*>(panel->getCoinPackBtn(3)->children().front().get());
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->getString(), "1100円");
    // The cast to a reference throws on a child that is not a label, which fails the test.
    for (int i = 0; i < 4; ++i)
        for (const auto& price : panel->getCoinPackBtn(i)->children())
            EXPECT_EQ(dynamic_cast<const eng::Label&>(*price).getString().find(','), std::string::npos);
}

} // namespace
