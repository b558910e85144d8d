// The bar across the top of the game and tutorial screens: the score and the coin balance as
// counters that run toward their new values, the steps left, and eight buttons (home, share,
// item menu, shop on the coin display, add steps, undo, skip a step, retry). At the end of a game
// it turns into a final menu with pointing arrows.
//
// Geometry: the bar fills the strip of UIMenuBar; its children are placed around its position,
// which the scenes put at the screen centre plus (0, 415). Every width and height of the layout
// comes from the artwork.
//
// A button whose callback is empty is shown, greyed, but does not react. The shop button calls
// back with the bar, every other button with null.
#pragma once

#include "Engine/Armature/Armature.h"
#include "UI/UIMenuBar.h"

#include <array>
#include <memory>

class UIMenuInGameNode : public UIMenuBar {
public:
    /// How many bought step packs a game allows; the add-step button is disabled from then on.
    static constexpr int MAX_BUY_STEP_COUNT = 3;
    /// A counter covers the gap between what it shows and its target in a third of a second.
    static constexpr double COUNTER_RATE = 3;

    /// A bar with the eight callbacks; the tutorial leaves all but the item menu and skip step empty.
    static std::shared_ptr<UIMenuInGameNode> create(Callback home, Callback share, Callback itemMenu, Callback shop,
                                                    Callback addStep, Callback undo, Callback skipStep, Callback retry);
    /// Builds the children and shows the facade's game in progress; `create` calls it.
    void setup(Callback home, Callback share, Callback itemMenu, Callback shop, Callback addStep, Callback undo,
               Callback skipStep, Callback retry);

    /// Shows the score at once, with thousands separators, and stops its counter there.
    void setScore(int score);
    /// Shows the coin balance at once, with thousands separators, and stops its counter there.
    void setCoin(int coin);
    /// Shows the steps left.
    void setTotalStep(int steps);
    /// Re-reads the game in progress: both counters start running toward the new score and coin
    /// balance, the step count is rewritten, and, while their touch is on, add steps is enabled
    /// while fewer than three packs are bought and undo while there is a move to take back.
    void refresh();
    /// Runs both counters by `dt` seconds; the scene calls it every frame. A counter ends exactly
    /// on its target.
    void update(float dt) override;

    /// Switches the touch of the item button or the skip-step button.
    void setEnableItemBtn(bool enabled);
    void setEnableSkipStepBtn(bool enabled);
    /// World points of the centre of the item button and of the skip-step button.
    eng::Vec2 getItemBtnPosition() const;
    eng::Vec2 getSkipStepBtnPosition() const;

    /// The end of a game: steps, undo, skip and shop stop reacting (the three step buttons show
    /// their disabled image), the item button gives its place to retry, and arrows point at
    /// share, retry and home.
    void changeToEndGameFinalMenu();
    /// The final menu, then retry and home stop reacting too and only the share arrow stays.
    void changeToEndGameShareMenu();

    /// Button handlers: each calls its callback (the shop one with the bar, the others with null).
    void homeBtnCallback(eng::Node* sender);
    void shareBtnCallback(eng::Node* sender);
    void itemMenuBtnCallback(eng::Node* sender);
    void shopBtnCallback(eng::Node* sender);
    void addStepBtnCallback(eng::Node* sender);
    void undoBtnCallback(eng::Node* sender);
    void skipStepBtnCallback(eng::Node* sender);
    void retryBtnCallback(eng::Node* sender);

    /// The children, for the scenes' tap hints and for tests.
    eng::Label* getScoreLabel() const { return scoreLabel.get(); }
    eng::Label* getStepLabel() const { return stepLabel.get(); }
    eng::Button* getHomeBtn() const { return homeBtn.get(); }
    eng::Button* getShareBtn() const { return shareBtn.get(); }
    eng::Button* getItemBtn() const { return itemBtn.get(); }
    eng::Button* getShopBtn() const { return shopBtn.get(); }
    eng::Button* getAddStepBtn() const { return addStepBtn.get(); }
    eng::Button* getUndoBtn() const { return undoBtn.get(); }
    eng::Button* getSkipStepBtn() const { return skipStepBtn.get(); }
    eng::Button* getRetryBtn() const { return retryBtn.get(); }
    /// The arrows over the share, the retry and the home button, in that order.
    const std::array<std::shared_ptr<eng::Armature>, 3>& getIndicators() const { return indicators; }

private:
    /// One number that runs toward its target. Shown as a double, so every 32-bit value is exact.
    struct Counter {
        double shown = 0;
        int target = 0;
        double speed = 0; // units a second
        void setAt(int value);
        void runTo(int value);
        /// Moves by `dt`; true when the shown value changed.
        bool advance(float dt);
    };
    std::shared_ptr<eng::Button> makeButton(const char* normal, const char* pressed, const char* disabled,
                                            eng::Vec2 anchor, eng::Vec2 position, const Callback& callback,
                                            void (UIMenuInGameNode::*handler)(eng::Node*));

    Callback homeCallback, shareCallback, itemMenuCallback, shopCallback;
    Callback addStepCallback, undoCallback, skipStepCallback, retryCallback;
    std::shared_ptr<eng::Label> scoreLabel, stepLabel;
    std::shared_ptr<eng::Button> addStepBtn, undoBtn, skipStepBtn, homeBtn, itemBtn, retryBtn, shareBtn, shopBtn;
    std::array<std::shared_ptr<eng::Armature>, 3> indicators;
    Counter score, coins;
};
