// The tutorial: twelve scripted steps (0 to 11) on a small game of its own. Each step lays out
// its board, a finger shows what to do, tutorial pages open at fixed moments, and the two item
// steps and the skip step let exactly one thing be used. When the scripted game is over the
// tutorial is marked as finished, the last page shows and the title follows.
//
// Split by concern: steps, layout and lifecycle (TutorialScene.cpp); touches, bars and dialogs
// (TutorialSceneTouch.cpp).
#pragma once

#include "Rules/BoardManager.h"
#include "Rules/Piece.h"
#include "Scenes/BoardStage.h"
#include "Scenes/ItemDrag.h"

#include "Engine/Armature/Armature.h"
#include "Engine/Nodes/Layers.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Widgets/Button.h"

#include <memory>
#include <optional>

class AdsManager;
class Game;
class GameManager;
class TutorialManager;
class UIDialogNode;
class UIMenuInGameNode;
class UIMenuItemNode;

class TutorialScene : public eng::Layer {
public:
    /// The last script step.
    static constexpr int LAST_STEP = 11;

    /// A scene holding a new tutorial layer; `fromOpening` starts it white, as the opening ends.
    static std::shared_ptr<eng::Scene> scene(bool fromOpening);
    static std::shared_ptr<TutorialScene> create();

    TutorialScene();
    ~TutorialScene() override;

    bool init();
    void setup(bool fromOpening);

    /// Advances the script by one step: its board, its buttons, its page or its finger.
    void goToNextTutorialStep();
    /// Places and animates the finger for the current step.
    void refreshTapImg();
    void playStartAnimation();
    void playExitAnimation();
    void playMoveMenuAnimation(eng::Widget* bar, bool show, float delay);

    void changeGameStatusCallback(eng::Node* sender);
    void itemMenuBtnCallback(eng::Node* sender);
    void skipStepBtnCallback(eng::Node* sender);
    void menuItemCloseBtnCallback(eng::Node* sender);
    void dialogConfirmBtnCallback(eng::Node* sender);
    void dialogCloseBtnCallback(eng::Node* sender);

    void update(float dt) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;

    bool onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onTouchCancelled(const eng::Touch& touch) override;

    // For the scripted-play tool and tests.
    TutorialManager* getTutorialManager() const { return tutorial.get(); }
    UIDialogNode* getConfirmDialog() const { return confirmDialog.get(); }
    UIDialogNode* getPageDialog() const { return pageDialog.get(); }
    UIMenuInGameNode* getMenuBar() const { return menuBar.get(); }
    UIMenuItemNode* getItemBar() const { return itemBar.get(); }
    eng::Sprite* getFinger() const { return finger.get(); }
    eng::Vec2 getBarShownPosition() const { return stage->getBarShownPosition(); }
    int getStep() const { return step; }

private:
    /// Opens the page that the page dialog's tag names and lifts the blocker.
    void showPendingTutorialPage();
    /// The bar's steps, score and coins from the tutorial game.
    void refreshMenuBar();
    void abandonTouch();
    void runLater(float delay, std::function<void()> callback);
    eng::Vec2 cellPosition(const Cell& cell) const;

    AdsManager* adsManager = nullptr;
    Game* game = nullptr;
    GameManager* gameManager = nullptr;
    std::unique_ptr<TutorialManager> tutorial;
    std::shared_ptr<UIMenuInGameNode> menuBar;
    std::shared_ptr<UIMenuItemNode> itemBar;
    std::shared_ptr<UIDialogNode> confirmDialog;
    std::shared_ptr<UIDialogNode> pageDialog;
    std::shared_ptr<eng::Armature> effectArmature;
    bool boardTouch = false;
    bool itemBarOpen = false;
    int step = -1;
    std::shared_ptr<eng::Button> blocker;
    std::shared_ptr<eng::Sprite> finger;
    std::unique_ptr<ItemDrag> itemDrag;
    int stepsAtTouchDown = 0;
    /// The finger that the running drag follows; other fingers are ignored.
    std::optional<int> activeTouch;
    std::unique_ptr<BoardStage> stage;
};
