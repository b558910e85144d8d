// The home screen: the animated title, the world-ranking frame, the coin balance, the level bar
// and the menu (play, leaderboard, sound, album, help, shop). It leads to a game behind a loading
// page, to the tutorial, the album, the shop panel and the player-level page, and offers free
// coins for a rewarded video.
//
// Split by concern: layout, menu, game start and lifecycle (TitleScene.cpp); free coins, videos,
// the shop, the level page and the story replays (TitleSceneExtras.cpp).
#pragma once

#include "GameEngine/Ads/AdsManager.h"

#include "Engine/Actions/Action.h"
#include "Engine/Armature/Armature.h"
#include "Engine/Nodes/Layers.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Text/Label.h"
#include "Engine/Widgets/Button.h"

#include <memory>
#include <vector>

class Game;
class GameManager;
class PlayerLevelManager;
class PlayerLevelBarImage;
class UIDialogNode;
class UIIAPNode;
class UIPlayerLevelInformNode;

class TitleScene : public eng::Layer, public AdsVideoListener {
public:
    static std::shared_ptr<eng::Scene> scene();
    static std::shared_ptr<TitleScene> create();

    TitleScene();
    ~TitleScene() override;

    /// Builds the screen and slides the menu in. Always true.
    bool init();

    void playBtnCallback(eng::Node* sender);
    void leaderboardBtnCallback(eng::Node* sender);
    void soundBtnCallback(eng::Node* sender);
    void albumBtnCallback(eng::Node* sender);
    void helpBtnCallback(eng::Node* sender);
    void dialogConfirmBtnCallback(eng::Node* sender);
    void dialogCloseBtnCallback(eng::Node* sender);

    /// The loading page for 6.2 s, then the menu leaves and the game scene follows (7.6 s in all).
    void showLoadingPageAndStartGame(bool continueSaved);
    /// Slides the title and the menu in (true) or out (false) in 3 s; touches wait 1 s.
    void playMoveTitleMenuAnimation(bool moveIn);

    void update(float dt) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;

    // Free coins, videos, shop, level page and replays (TitleSceneExtras.cpp).
    void freeCoinBtnCallback(eng::Node* sender);
    void videoBtnCallback(eng::Node* sender);
    void shopBtnCallback(eng::Node* sender);
    void closeIAPBtnCallback(eng::Node* sender);
    void restoreIAPBtnCallback(eng::Node* sender);
    void buySpecialIAPBtnCallback(eng::Node* sender);
    void buyCoinIAPBtnCallback(int packIndex);
    void buyIAPDoneBtnCallback(eng::Node* sender);
    void openPlayerLevelBtnCallback(eng::Node* sender);
    void closePlayerLevelBtnCallback(eng::Node* sender);
    void playOpeningBtnCallback(eng::Node* sender);
    void playEndingBtnCallback(eng::Node* sender);

    void onAdsVideoReady() override;
    void onAdsVideoStarted() override;
    void onAdsVideoReward() override;
    void onAdsVideoClosed() override;
    void onAdsVideoFailed() override;

    // For the scripted-play tool and tests.
    UIDialogNode* getMainDialog() const { return mainDialog.get(); }
    UIDialogNode* getNoticeDialog() const { return noticeDialog.get(); }
    UIIAPNode* getShopPanel() const { return shopPanel.get(); }
    UIPlayerLevelInformNode* getLevelPage() const { return levelPage.get(); }
    /// The invisible cover that swallows touches while the menu or a panel moves.
    eng::Button* getBlocker() const { return blocker.get(); }
    /// The white that flashes out when a replayed story returns.
    eng::Button* getWhiteCover() const { return whiteCover.get(); }
    /// The free-coin popup's wait, or null before the popup first opened.
    eng::Label* getFreeCoinTimerLabel() const { return timerLabel.get(); }

private:
    /// Every slide of the menu and the panels takes this long, with an exponential ease-out.
    static constexpr float SLIDE_TIME = 3.0f;
    /// Seconds a slide blocks touches, and seconds after a press before a scene change or a
    /// panel moves.
    static constexpr float SLIDE_BLOCK = 1.0f;
    /// A slide to `to` in SLIDE_TIME.
    static std::shared_ptr<eng::Ease> slideTo(eng::Vec2 to);

    void onTitleMenuArrived();
    /// The free-coin character comes in when the menu is in place and the wait is over.
    void updateFreeCoinArrival();
    /// The free-coin character leaves to the left and hides.
    void sendFreeCoinAway();
    /// The free-coin popup's wait, counting down while it shows.
    void refreshFreeCoinWait();
    /// The menu's and the shop's balances show the saved coins.
    void refreshCoins();
    /// Blocks touches for `seconds`, cancelling any earlier block.
    void blockTouches(float seconds);
    /// Pushes a story over the title after the screen has gone black.
    void replayStory(const std::function<std::shared_ptr<eng::Scene>()>& story);
    void runLater(float delay, std::function<void()> callback);
    void playButtonSound();
    /// Switches the touch of the menu's buttons: off from the moment the menu starts to leave
    /// (for a panel, a scene or a game) or a game loads, so that neither a fresh finger nor one
    /// already on a button presses it; on again as it slides back in under the blocker. Off, the
    /// free-coin character takes no touch either, until it next arrives.
    void setMenuTouchEnabled(bool on);

    AdsManager* adsManager = nullptr;
    Game* game = nullptr;
    GameManager* gameManager = nullptr;
    PlayerLevelManager* levels = nullptr;
    std::shared_ptr<UIDialogNode> mainDialog;
    std::shared_ptr<UIDialogNode> noticeDialog;
    std::shared_ptr<UIIAPNode> shopPanel;
    std::shared_ptr<UIPlayerLevelInformNode> levelPage;
    std::shared_ptr<eng::Button> blocker;
    std::shared_ptr<eng::Button> whiteCover;
    std::shared_ptr<eng::Button> soundOnBtn;
    std::shared_ptr<eng::Button> soundOffBtn;
    std::shared_ptr<eng::Button> freeCoinHitBtn;
    std::shared_ptr<eng::Armature> titleArmature;
    std::shared_ptr<eng::Armature> newLevelMark;
    std::shared_ptr<eng::Node> menu;
    std::shared_ptr<eng::Node> freeCoinGroup;
    std::shared_ptr<eng::Label> rankingLabel;
    std::shared_ptr<eng::Label> coinLabel;
    std::shared_ptr<PlayerLevelBarImage> levelBar;
    std::shared_ptr<eng::Node> freeCoinPage;
    std::shared_ptr<eng::Node> videoGroup;
    std::shared_ptr<eng::Node> timerGroup;
    std::shared_ptr<eng::Label> timerLabel;
    int lastRankShown = -1;
    bool continueSavedGame = false;
    bool rewarded = false;
    bool videoAsked = false; ///< a video this scene asked for has not yet closed or failed
    bool menuInPlace = true;
    bool shopOpen = false; ///< the shop has slid in and its close has not yet been pressed
    bool backFromReplay = false;
    /// The menu's buttons, the level bar's included.
    std::vector<eng::Button*> menuButtons;
};
