// The in-game top bar: its buttons and what they call back with, the counters, the refresh rules,
// the touch blocker, the end-of-game menus and its layout in both languages.
#include "UI/UIMenuInGameNode.h"

#include "UIGameFixture.h"

namespace {

class TopBar : public uitest::GameUITest {
protected:
    /// A bar placed as the game scene places it; `only` leaves every callback empty but those named.
    std::shared_ptr<UIMenuInGameNode> make(const std::vector<std::string>& only = {}) {
        auto cb = [this, &only](const std::string& name) -> UIMenuInGameNode::Callback {
            if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) return {};
            return [this, name](eng::Node* sender) { calls.push_back({name, sender}); };
        };
        auto bar = UIMenuInGameNode::create(cb("home"), cb("share"), cb("item"), cb("shop"), cb("add"), cb("undo"),
                                            cb("skip"), cb("retry"));
        bar->setPosition(Game::SCREEN_CENTER.x, Game::SCREEN_CENTER.y + 415);
        scene->addChild(bar, 2000);
        frame(0);
        return bar;
    }
    /// Taps every visible button of the bar in a fixed order (item and retry share one place).
    void tapAll(const UIMenuInGameNode& bar) {
        for (eng::Button* b : {bar.getHomeBtn(), bar.getShareBtn(), bar.getItemBtn(), bar.getShopBtn(),
                               bar.getAddStepBtn(), bar.getUndoBtn(), bar.getSkipStepBtn(), bar.getRetryBtn()})
            if (b->isVisible()) tap(*b);
    }
    /// Frames of 1/60 s for `seconds`, each passed to the bar as the scene does.
    static void runBar(UIMenuInGameNode& bar, float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += 1.0f / 60)
            bar.update(1.0f / 60);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            out.push_back(c.first);
        return out;
    }
    std::vector<std::pair<std::string, eng::Node*>> calls;
};

TEST_F(TopBar, EachButtonCallsItsCallbackAndOnlyTheShopPassesTheBar) {
    auto bar = make();
    bar->getUndoBtn()->setEnabled(true); // a new bar has nothing to undo
    tapAll(*bar);
    bar->getRetryBtn()->setVisible(true); // hidden while playing, over the item button
    tap(*bar->getRetryBtn());
    ASSERT_EQ(names(), (std::vector<std::string>{"home", "share", "item", "shop", "add", "undo", "skip", "retry"}));
    for (const auto& [name, sender] : calls)
        EXPECT_EQ(sender, name == "shop" ? static_cast<eng::Node*>(bar.get()) : nullptr) << name;
}

TEST_F(TopBar, EmptyCallbacksLeaveVisibleButtonsThatDoNotReactAndTheBlockerStopsTheRest) {
    listenBehind();
    auto bar = make({"item", "skip"}); // as the tutorial builds it
    EXPECT_TRUE(bar->getHomeBtn()->isVisible());
    tapAll(*bar);
    EXPECT_EQ(names(), (std::vector<std::string>{"item", "skip"}));

    calls.clear();
    bar->setTouchEnabled(false);
    tapAll(*bar);
    EXPECT_TRUE(calls.empty());
    const int behind = touchesBehind;
    tap(eng::Vec2{20, Game::SCREEN_CENTER.y + 415 + 75}); // on the bar but on no button
    EXPECT_EQ(touchesBehind, behind);
    bar->setTouchEnabled(true);
    tap(*bar->getItemBtn());
    EXPECT_EQ(names(), std::vector<std::string>{"item"});
}

TEST_F(TopBar, CountersRunToTheirTargetInAThirdOfASecondAndEndOnItExactly) {
    auto bar = make();
    bar->setCoin(1234);
    EXPECT_EQ(bar->getCoinLabel()->getString(), "1,234");
    bar->setCoin(0);

    // Above 2^24 a float cannot hold every integer; the counter must still land on the target.
    manager->addCoin(16777217);
    bar->refresh();
    runBar(*bar, 0.1f);
    const std::string midway = bar->getCoinLabel()->getString();
    EXPECT_NE(midway, "0");
    EXPECT_NE(midway, "16,777,217");
    runBar(*bar, 0.25f);
    EXPECT_EQ(bar->getCoinLabel()->getString(), "16,777,217");
}

TEST_F(TopBar, ACounterCaughtMidRunBySmallGapStillReachesTheNewTarget) {
    auto bar = make();
    manager->addCoin(1000);
    bar->refresh();       // 0 to 1000 at 3000 a second
    bar->update(0.0999f); // shows 299.7
    manager->addCoin(-700);
    bar->refresh(); // 0.3 short of 300
    runBar(*bar, 1);
    EXPECT_EQ(bar->getCoinLabel()->getString(), "300");

    manager->addCoin(-300);
    bar->refresh();
    bar->update(0.1f);
    bar->setCoin(7); // a setter stops a running counter at once
    bar->update(1);
    EXPECT_EQ(bar->getCoinLabel()->getString(), "7");
}

TEST_F(TopBar, RefreshRewritesTheStepsAndEnablesAddStepAndUndoByTheGame) {
    manager->addCoin(100);
    auto bar = make();
    manager->startGame(false);
    bar->refresh();
    EXPECT_EQ(bar->getStepLabel()->getString(), std::to_string(manager->getTotalStep()));
    EXPECT_TRUE(bar->getAddStepBtn()->isEnabled());
    EXPECT_EQ(bar->getUndoBtn()->isEnabled(), manager->canUndo());
    for (int i = 0; i < 3; ++i)
        manager->buyStep();
    bar->refresh();
    EXPECT_FALSE(bar->getAddStepBtn()->isEnabled());
    EXPECT_EQ(bar->getStepLabel()->getString(), std::to_string(manager->getTotalStep()));
    tap(*bar->getAddStepBtn());
    EXPECT_TRUE(calls.empty()); // disabled buttons ignore touches
}

TEST_F(TopBar, TheFinalMenuShowsTheStepButtonsDisabledAndRefreshKeepsThemSo) {
    manager->addCoin(100);
    manager->startGame(false);
    auto bar = make();
    bar->refresh();
    ASSERT_TRUE(bar->getAddStepBtn()->isEnabled()); // no pack bought: refresh would enable it
    bar->changeToEndGameShareMenu();                // the result comes first, then a refresh
    bar->refresh();
    for (eng::Button* step : {bar->getAddStepBtn(), bar->getUndoBtn(), bar->getSkipStepBtn()}) {
        EXPECT_FALSE(step->isEnabled()) << step->normalImageName();
        EXPECT_FALSE(step->isTouchEnabled()) << step->normalImageName();
        EXPECT_LT(step->displayedColor().g, 160) << step->normalImageName() << " is not greyed";
    }
    EXPECT_EQ(bar->getShareBtn()->displayedColor().g, 255) << "share still works and looks it";
    bar->changeToEndGameFinalMenu();
    bar->refresh();
    for (eng::Button* step : {bar->getAddStepBtn(), bar->getUndoBtn(), bar->getSkipStepBtn()})
        EXPECT_FALSE(step->isEnabled()) << step->normalImageName();
    tapAll(*bar);
    EXPECT_EQ(names(), (std::vector<std::string>{"home", "share", "retry"}));
}

TEST_F(TopBar, EndOfGameMenusSwapItemForRetryAndPointAtWhatIsLeft) {
    auto bar = make();
    bar->changeToEndGameFinalMenu();
    EXPECT_FALSE(bar->getItemBtn()->isVisible());
    EXPECT_TRUE(bar->getRetryBtn()->isVisible());
    for (const auto& arrow : bar->getIndicators())
        EXPECT_TRUE(arrow->isVisible());
    tapAll(*bar);
    EXPECT_EQ(names(), (std::vector<std::string>{"home", "share", "retry"})); // the item button is gone

    calls.clear();
    bar->changeToEndGameShareMenu();
    tapAll(*bar);
    EXPECT_EQ(names(), std::vector<std::string>{"share"});
    EXPECT_TRUE(bar->getIndicators()[0]->isVisible());
    EXPECT_FALSE(bar->getIndicators()[1]->isVisible());
    EXPECT_FALSE(bar->getIndicators()[2]->isVisible());
}

TEST_F(TopBar, HintPositionsAreTheButtonCentresAndTheLayoutFitsInBothLanguages) {
    for (bool japanese : {false, true}) {
        freshScreen(japanese, 98765);
        auto bar = make();
        bar->setScore(123456789);
        bar->setTotalStep(999);
        const eng::Rect item = worldBox(*bar->getItemBtn());
        EXPECT_NEAR(bar->getItemBtnPosition().x, item.origin.x + item.size.width / 2, 0.01);
        EXPECT_NEAR(bar->getItemBtnPosition().y, item.origin.y + item.size.height / 2, 0.01);
        const eng::Rect skip = worldBox(*bar->getSkipStepBtn());
        EXPECT_NEAR(bar->getSkipStepBtnPosition().x, skip.origin.x + skip.size.width / 2, 0.01);
        EXPECT_NEAR(bar->getSkipStepBtnPosition().y, skip.origin.y + skip.size.height / 2, 0.01);
        // The numbers stay inside their frames, right of the caption and the coin icon.
        const eng::Rect shop = worldBox(*bar->getShopBtn());
        EXPECT_TRUE(inside(worldBox(*bar->getCoinLabel()), {shop.origin.x + 54, shop.origin.y, 116, shop.size.height}));
        EXPECT_TRUE(inside(worldBox(*bar->getScoreLabel()), {52 + 95, 932, 281 - 95, 65}));
        for (eng::Button* b : {bar->getHomeBtn(), bar->getShareBtn(), bar->getSkipStepBtn()})
            EXPECT_TRUE(inside(worldBox(*b), {0, 0, 640, 1024}));
        EXPECT_FALSE(worldBox(*bar->getShareBtn()).intersects(worldBox(*bar->getSkipStepBtn())));
        const std::string suffix = japanese ? "_ja" : "_en";
        shoot("top_bar" + suffix);
        bar->changeToEndGameFinalMenu();
        run(0.2);
        shoot("top_bar_final" + suffix);
    }
}

} // namespace
