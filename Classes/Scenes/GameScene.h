// The screen on which a game is played: the board of the game in progress in the middle, the top
// bar above it, and ready to show the item bar, two popups, the coin shop and the level-up panel.
// Touches, button presses, status changes and rewarded-video events go to the game from here.
//
// The class is split by concern: construction, layout and lifecycle (GameScene.cpp), touches and
// items (GameSceneTouch.cpp), menus, dialogs and purchases (GameSceneMenus.cpp), and the end of
// the steps with the bonus, the result, the level-up and the ending (GameSceneEnd.cpp).
#pragma once

#include "GameEngine/Ads/AdsManager.h"
#include "Rules/Piece.h"
#include "Scenes/BoardStage.h"
#include "Scenes/ItemDrag.h"

#include "Engine/Armature/Armature.h"
#include "Engine/Nodes/Layers.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Text/Label.h"
#include "Engine/Widgets/Button.h"
#include "Engine/Widgets/Layout.h"

#include <memory>
#include <optional>
#include <vector>

class Game;
class GameManager;
class PieceImage;
class UIDialogNode;
class UIIAPNode;
class UIMenuInGameNode;
class UIMenuItemNode;
class UIPlayerLevelUpNode;

class GameScene : public eng::Layer, public AdsVideoListener {
public:
    /// A scene holding a new game layer set up with `continueSaved` (resume the saved game, or
    /// deal a new one) and `dropIn` (play the grid's drop-in, or show the board at once).
    static std::shared_ptr<eng::Scene> scene(bool continueSaved, bool dropIn);
    /// A game layer with its children built; null when the layer cannot be made.
    static std::shared_ptr<GameScene> create();

    GameScene();
    ~GameScene() override;

    /// Builds the bars, dialogs, shop, level-up panel, covers and listeners. False only when the
    /// engine's layer cannot be set up.
    bool init();
    /// Places the board, starts or resumes the game and plays the entry.
    void setup(bool continueSaved, bool dropIn);

    /// The grid drops in cell by cell and the top bar follows; the board shows at 4.4 s and the
    /// scene takes touches from 5.4 s, when a resumed game's status takes effect.
    void playStartAnimation();
    /// The board and the top bar leave; 1 s later the title replaces this scene.
    void playExitAnimation();
    /// Slides the top bar, the item bar or the bonus panel in (`show`) or out after `delay` s.
    void playMoveMenuAnimation(eng::Widget* layout, bool show, float delay);

    /// Ads, shared background, free-coin timer and top bar counters; the level bar; the counters
    /// during final scoring; the world ranking on the result.
    void update(float dt) override;
    /// In-game music, the shared background and the video events come to this scene; back from
    /// the ending story a white screen fades out.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    /// The shared background and the video events leave; a drag in progress is put back; the
    /// per-frame update stops.
    void onExitTransitionDidStart() override;

    // Touches (GameSceneTouch.cpp). A touch on a piece drags it on the board, one from the item
    // bar drags that item; while one finger drags, every other touch is ignored, buttons included.
    // A cancelled touch puts the piece back and drops the item, at no cost.
    bool onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onTouchCancelled(const eng::Touch& touch) override;

    // Buttons (GameSceneMenus.cpp). Each receives the object its caller passes and ignores it,
    // except that the shop and item-close handlers play the button sound only for a real sender.
    void homeBtnCallback(eng::Node* sender);
    void shareBtnCallback(eng::Node* sender);
    void itemMenuBtnCallback(eng::Node* sender);
    void shopBtnCallback(eng::Node* sender);
    void addStepBtnCallback(eng::Node* sender);
    void undoBtnCallback(eng::Node* sender);
    void skipStepBtnCallback(eng::Node* sender);
    void retryBtnCallback(eng::Node* sender);
    void menuItemCloseBtnCallback(eng::Node* sender);
    void bonusRemoveBlockConfirmBtnCallback(eng::Node* sender);
    void videoBtnCallback(eng::Node* sender);
    void dialogConfirmBtnCallback(eng::Node* sender);
    void dialogCloseBtnCallback(eng::Node* sender);
    void closeIAPBtnCallback(eng::Node* sender);
    void restoreIAPBtnCallback(eng::Node* sender);
    void buySpecialIAPBtnCallback(eng::Node* sender);
    void buyCoinIAPBtnCallback(int packIndex);
    void buyIAPDoneBtnCallback(eng::Node* sender);

    // Rewarded videos, while this scene is the hub's listener.
    void onAdsVideoReady() override;
    void onAdsVideoStarted() override;
    void onAdsVideoReward() override;
    void onAdsVideoClosed() override;
    void onAdsVideoFailed() override;

    // The end of the steps (GameSceneEnd.cpp).
    void changeGameStatusCallback(eng::Node* sender);
    void stepPopupNoticeCallback(eng::Node* sender);
    void showStepNotice();
    void showBounsStep();
    void showBounsVideoPage();
    void showBonusSelectBlockPage();
    void setupBounsNode();
    void showFinalScore();
    void showPlayerLevelup();
    void showEndingScene();

    // For the scripted-play tool and tests: the scene's parts, owned by the scene.
    UIDialogNode* getMainDialog() const { return mainDialog.get(); }
    UIDialogNode* getNoticeDialog() const { return noticeDialog.get(); }
    bool isMarkingBlocks() const { return markingBlocks; }
    int getMarkedCount() const { return markedCount; }
    UIMenuInGameNode* getTopBar() const { return topBar.get(); }
    UIMenuItemNode* getItemBar() const { return itemBar.get(); }
    UIIAPNode* getShopPanel() const { return shopPanel.get(); }
    UIPlayerLevelUpNode* getLevelUpPanel() const { return levelUpPanel.get(); }
    eng::Layout* getBonusPanel() const { return bonusPanel.get(); }
    eng::Button* getBonusConfirmBtn() const { return bonusConfirmBtn.get(); }
    eng::Label* getBonusHintLabel() const { return bonusHintLabel.get(); }
    eng::Label* getRemainingMarksLabel() const { return remainingMarksLabel.get(); }
    eng::Label* getResultCoinLabel() const { return resultCoinLabel.get(); }
    eng::Label* getRankingLabel() const { return rankingLabel.get(); }
    eng::Button* getDoubleCoinsBtn() const { return doubleCoinsBtn.get(); }
    eng::Button* getTouchCover() const { return touchCover.get(); }
    eng::Button* getDimCover() const { return dimCover.get(); }
    eng::Button* getWhiteCover() const { return whiteCover.get(); }
    eng::Button* getBlackCover() const { return blackCover.get(); }
    eng::Armature* getEffectArmature() const { return effectArmature.get(); }
    eng::Armature* getTargetMark() const { return itemDrag->getMarker(); }
    PieceImage* getDragImage() const { return itemDrag->getImage(); }
    const std::vector<std::shared_ptr<eng::Armature>>& getBlockMarks() const { return blockMarks; }
    bool isEndingPushed() const { return endingPushed; }

private:
    /// The title, after the exit; from a finished game the strip banner comes back.
    void leaveForTitle(bool showBanner);
    /// A new game scene without the drop-in.
    void restartGame();
    /// The review request after a confirmed new game (tag 7) or home from a finished game (tag 2).
    void showReviewPopup(int tag);
    /// What follows the review popup: a new game for tag 7, the title otherwise.
    void afterReview();
    /// Marks or unmarks the block under a touch during the bonus.
    void markBlock(eng::Vec2 point);
    /// Applies the bonus: the marked blocks break, 30 steps are added, play goes on.
    void applyBonus();
    /// The level popup's follow-up: the end-of-game menu, and the ending at level 10.
    void afterPlayerLevelup();
    /// Puts a lifted piece back or drops a dragged item, at no cost.
    void abandonTouch();
    /// Whether the game's state keeps the board and the bars from the player's reach, as the dim
    /// cover does when no panel is over it.
    bool statusNeedsDimCover() const;
    /// `callback` after `delay` s, as an action of `node` (which must outlive the wait).
    void runLater(eng::Node* node, float delay, std::function<void()> callback);
    void playButtonSound();

    AdsManager* adsManager = nullptr;
    Game* game = nullptr;
    GameManager* gameManager = nullptr;
    std::shared_ptr<UIMenuInGameNode> topBar;
    std::shared_ptr<UIMenuItemNode> itemBar;
    std::shared_ptr<UIDialogNode> mainDialog;
    std::shared_ptr<UIDialogNode> noticeDialog;
    std::shared_ptr<UIIAPNode> shopPanel;
    std::shared_ptr<UIPlayerLevelUpNode> levelUpPanel;
    std::shared_ptr<eng::Layout> bonusPanel;
    std::shared_ptr<eng::Button> bonusConfirmBtn;
    std::shared_ptr<eng::Label> remainingMarksLabel;
    std::shared_ptr<eng::Label> bonusHintLabel;
    std::vector<std::shared_ptr<eng::Armature>> blockMarks;
    bool markingBlocks = false;
    int markedCount = 0;
    std::shared_ptr<eng::Button> blackCover;
    std::shared_ptr<eng::Button> whiteCover;
    bool endingPushed = false;
    std::shared_ptr<eng::Button> touchCover;
    std::shared_ptr<eng::Button> dimCover;
    std::shared_ptr<eng::Button> doubleCoinsBtn;
    std::shared_ptr<eng::Armature> effectArmature;
    std::shared_ptr<eng::Label> resultCoinLabel;
    std::shared_ptr<eng::Label> rankingLabel;
    bool boardTouch = false;
    bool rewarded = false;
    /// The item bar is in place or coming in, from the item button until it is closed.
    bool itemBarOpen = false;
    /// The resumed game's status waits for the end of the drop-in.
    bool statusHeld = false;
    bool videoAsked = false;   ///< a video this scene asked for has not yet closed or failed
    bool coinsDoubled = false; ///< the result on show has had its coins doubled
    std::unique_ptr<ItemDrag> itemDrag;
    /// The finger that the running board drag or item drag follows; other fingers are ignored.
    std::optional<int> activeTouch;
    std::unique_ptr<BoardStage> stage;
};
