// The game scene's buttons: the top bar, the item bar, the shop panel and the two popups, and
// the rewarded videos that double the coins or open the bonus.
#include "Scenes/GameScene.h"

#include "Game.h"
#include "GameEngine/AudioManager.h"
#include "GameEngine/DataManager.h"
#include "Rules/GameConstant.h"
#include "Rules/GameManager.h"
#include "Scenes/PanelSlide.h"
#include "Scenes/SceneCommerce.h"
#include "UI/IAPNode.h"
#include "UI/UIDialogNode.h"
#include "UI/UIIAPNode.h"
#include "UI/UIMenuInGameNode.h"
#include "UI/UIMenuItemNode.h"

#include "Engine/Actions/Action.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Director.h"

#include <cstdio>
#include <cstdlib>

using GameConstant::DialogPopupType;

namespace {

// Coins that extra steps and an undo cost.
constexpr int STEP_OR_UNDO_PRICE = 10;
// Seconds the touch cover stays while the shop slides.
constexpr float SHOP_SLIDE_TIME = 0.25f;
// Longer than the 0.25 s slide, so the dimming is still fading after the panel has gone.
constexpr float SHOP_CLOSE_FADE = 0.45f;
constexpr uint8_t SHOP_DIM_OPACITY = 200;
// These two tags tell afterReview() which way to go once the review popup, shared by both paths,
// has been answered.
constexpr int REVIEW_AFTER_NEW_GAME = 7;
constexpr int REVIEW_AFTER_HOME = 2;

} // namespace

// A game that isn't over asks for confirmation first, and dialogConfirmBtnCallback() then does the
// leaving. A finished game leaves at once, or after the review popup when one is due.
void GameScene::homeBtnCallback(eng::Node*) {
    playButtonSound();
    if (gameManager->getGameStatus() != GameConstant::GAME_STATUS_OVER) {
        mainDialog->show(GameConstant::POPUP_CONFIRM_HOME);
        return;
    }
    topBar->setTouchEnabled(false);
    if (game->canShowReview())
        showReviewPopup(REVIEW_AFTER_HOME);
    else
        leaveForTitle(true);
}

void GameScene::shareBtnCallback(eng::Node*) {
    playButtonSound();
    game->shareScreenshot();
}

void GameScene::itemMenuBtnCallback(eng::Node*) {
    playButtonSound();
    itemBar->refresh();
    playMoveMenuAnimation(topBar.get(), false, 0);
    playMoveMenuAnimation(itemBar.get(), true, BoardStage::BAR_SLIDE_TIME);
    itemBarOpen = true;
}

// A null sender means that code, not a button, closes the bar, as onTouchEnded() does after an
// item is used; the click sound is then left out.
void GameScene::menuItemCloseBtnCallback(eng::Node* sender) {
    if (sender) playButtonSound();
    playMoveMenuAnimation(topBar.get(), true, BoardStage::BAR_SLIDE_TIME);
    playMoveMenuAnimation(itemBar.get(), false, 0);
    itemBarOpen = false;
}

// Also called with a null sender, and so without the click sound, when a purchase or an item costs
// more coins than the player has.
void GameScene::shopBtnCallback(eng::Node* sender) {
    if (sender) playButtonSound();
    shopPanel->refresh();
    touchCover->setVisible(true);
    touchCover->runAction(eng::Sequence::create(eng::DelayTime::create(SHOP_SLIDE_TIME), eng::Hide::create()));
    dimCover->setVisible(true);
    dimCover->runAction(eng::FadeTo::create(SHOP_SLIDE_TIME, SHOP_DIM_OPACITY));
    // Only the height is animated, from SCREEN_SIZE.y to SCREEN_CENTER.y; x stays as it was laid
    // out.
    const eng::Vec2 at = shopPanel->position();
    PanelSlide::in(shopPanel.get(), eng::Vec2(at.x, Game::SCREEN_SIZE.y), eng::Vec2(at.x, Game::SCREEN_CENTER.y), 0,
                   SHOP_SLIDE_TIME);
}

void GameScene::closeIAPBtnCallback(eng::Node*) {
    playButtonSound();
    touchCover->setVisible(true);
    touchCover->runAction(eng::Sequence::create(eng::DelayTime::create(SHOP_SLIDE_TIME), eng::Hide::create()));
    // The shop only borrowed the dim cover: faded out, it goes on blocking what the game's state
    // keeps from the player's reach.
    dimCover->runAction(eng::Sequence::create(eng::FadeTo::create(SHOP_CLOSE_FADE, 0), eng::CallFunc::create([this] {
                                                  // The state is read when the fade ends, not when the
                                                  // button is pressed, so a change during those 0.45 s
                                                  // still counts.
                                                  dimCover->setVisible(statusNeedsDimCover());
                                              })));
    const eng::Vec2 at = shopPanel->position();
    // With a fixed duration the start point has no effect: the panel moves from where it stands
    // and is hidden at the end.
    PanelSlide::out(shopPanel.get(), at, eng::Vec2(at.x, Game::SCREEN_SIZE.y), 0, SHOP_SLIDE_TIME);
    topBar->refresh();
}

bool GameScene::statusNeedsDimCover() const {
    switch (gameManager->getGameStatus()) {
    case GameConstant::GAME_STATUS_ENDING:
        return true; // the board is being scored
    case GameConstant::GAME_STATUS_OUT_OF_MOVES:
        // Between the notice, the bonus offer and the scoring; the offer's popup and the block
        // marking take the touches themselves.
        return !noticeDialog->isShowing() && !markingBlocks;
    default:
        return false;
    }
}

// This and the next two buttons only ask. Coins are checked and the action is carried out in
// dialogConfirmBtnCallback(), chosen by the popup type passed here.
void GameScene::addStepBtnCallback(eng::Node*) {
    playButtonSound();
    mainDialog->show(GameConstant::POPUP_CONFIRM_ADD_STEP);
}

void GameScene::undoBtnCallback(eng::Node*) {
    playButtonSound();
    mainDialog->show(GameConstant::POPUP_CONFIRM_RESTORE_STEP);
}

void GameScene::skipStepBtnCallback(eng::Node*) {
    playButtonSound();
    mainDialog->show(GameConstant::POPUP_CONFIRM_SKIP_STEP);
}

void GameScene::retryBtnCallback(eng::Node*) {
    playButtonSound();
    float delay = 0;
    if (noticeDialog->isShowing()) {
        noticeDialog->hide();
        game->showAdsBanner();
        // The confirmation waits until the notice has had its closing animation; with no notice up
        // the delay stays 0.
        delay = UIDialogNode::ANIMATION_TIME;
    }
    UIDialogNode* dialog = mainDialog.get();
    runLater(dialog, delay, [dialog] {
        dialog->clearContent();
        dialog->show(GameConstant::POPUP_CONFIRM_NEW_GAME);
    });
}

// The banner is left out when the player confirms leaving a running game, and asked for when a
// finished game is left directly or after the review popup.
void GameScene::leaveForTitle(bool showBanner) {
    playExitAnimation();
    // Saved while its board still exists, so the title can offer to continue it.
    gameManager->saveData();
    gameManager->removeBoard();
    if (showBanner) game->showAdsBanner();
}

// Unlike leaveForTitle(), this saves nothing before the board is removed: the old game is given up
// and a new scene takes this one's place.
void GameScene::restartGame() {
    gameManager->removeBoard();
    eng::Director::instance().replaceScene(GameScene::scene(false, false));
}

// The tag has to be set here because the answer arrives later, through the confirm or close
// button. The popup counts as shown, in memory and in the saved data, as soon as it opens,
// whatever the player answers.
void GameScene::showReviewPopup(int tag) {
    mainDialog->clearContent();
    mainDialog->setTag(tag);
    mainDialog->show(GameConstant::POPUP_REVIEW);
    game->setIsShownReview(true);
    DataManager::getInstance()->saveData("KEY_IS_SHOWN_REVIEW", true, true);
}

void GameScene::afterReview() {
    if (mainDialog->getTag() == REVIEW_AFTER_NEW_GAME)
        restartGame();
    else
        leaveForTitle(true);
}

void GameScene::dialogConfirmBtnCallback(eng::Node*) {
    // Set when the coins don't cover the price: the shop opens and the popup stays up, so the
    // player can confirm again after buying coins. With 9 coins the shop opens; with 10 the
    // purchase goes through.
    bool stays = false;
    switch (mainDialog->getPopupType()) {
    case GameConstant::POPUP_CONFIRM_ADD_STEP:
        if (gameManager->getCoin() < STEP_OR_UNDO_PRICE) {
            shopBtnCallback(nullptr);
            stays = true;
        } else {
            gameManager->buyStep();
            topBar->refresh();
        }
        break;
    case GameConstant::POPUP_CONFIRM_RESTORE_STEP:
        if (gameManager->getCoin() < STEP_OR_UNDO_PRICE) {
            shopBtnCallback(nullptr);
            stays = true;
        } else {
            gameManager->buyUndo();
            topBar->refresh();
        }
        break;
    case GameConstant::POPUP_CONFIRM_HOME:
        leaveForTitle(false);
        break;
    case GameConstant::POPUP_CONFIRM_REMOVE_BLOCK:
        applyBonus();
        break;
    case GameConstant::POPUP_CONFIRM_NEW_GAME:
        // The review popup reuses mainDialog, which is hidden at the end of this method, so both
        // it and the restart wait for the closing animation.
        if (game->canShowReview())
            runLater(this, UIDialogNode::ANIMATION_TIME, [this] { showReviewPopup(REVIEW_AFTER_NEW_GAME); });
        else
            runLater(this, UIDialogNode::ANIMATION_TIME, [this] { restartGame(); });
        break;
    case GameConstant::POPUP_REVIEW:
        game->review();
        runLater(this, UIDialogNode::ANIMATION_TIME, [this] { afterReview(); });
        break;
    case GameConstant::POPUP_CONFIRM_SKIP_STEP:
        gameManager->skipStepByOne();
        topBar->refresh();
        break;
    default:
        break;
    }
    if (!stays) mainDialog->hide();
}

// mainDialog comes first: while it shows, a close never reaches the notice. Closing the review
// popup goes on just as confirming it does, since the player was already on the way to a new game
// or the title.
void GameScene::dialogCloseBtnCallback(eng::Node*) {
    if (mainDialog->isShowing()) {
        if (mainDialog->getPopupType() == GameConstant::POPUP_REVIEW)
            runLater(this, UIDialogNode::ANIMATION_TIME, [this] { afterReview(); });
        mainDialog->hide();
        return;
    }
    if (!noticeDialog->isShowing()) return;
    UIDialogNode* notice = noticeDialog.get();
    // Each notice leads to the next step of the game's end once its closing animation is over: the
    // result to the level-up, the level-up to what follows it, and a declined video offer to
    // endGame().
    switch (noticeDialog->getPopupType()) {
    case GameConstant::POPUP_RESULT:
        rankingLabel = nullptr;
        // Keeps the scene covered in the gap between this popup and the next step.
        dimCover->setVisible(true);
        runLater(notice, UIDialogNode::ANIMATION_TIME, [this] { showPlayerLevelup(); });
        break;
    case GameConstant::POPUP_VIDEO_STEP:
        dimCover->setVisible(true);
        runLater(notice, UIDialogNode::ANIMATION_TIME, [this] { gameManager->endGame(); });
        break;
    case GameConstant::POPUP_LEVEL:
        runLater(notice, UIDialogNode::ANIMATION_TIME, [this] { afterPlayerLevelup(); });
        break;
    default:
        break;
    }
    noticeDialog->hide();
}

void GameScene::restoreIAPBtnCallback(eng::Node*) {
    playButtonSound();
    SceneCommerce::restore(this, [this](eng::Node* sender) { buyIAPDoneBtnCallback(sender); });
}

void GameScene::buySpecialIAPBtnCallback(eng::Node*) {
    playButtonSound();
    SceneCommerce::buyRemoveAds(this, [this](eng::Node* sender) { buyIAPDoneBtnCallback(sender); });
}

// SceneCommerce logs and drops an index outside 0 to 3, and ignores the request while another
// store operation is open.
void GameScene::buyCoinIAPBtnCallback(int packIndex) {
    playButtonSound();
    SceneCommerce::buyCoins(this, packIndex, [this](eng::Node* sender) { buyIAPDoneBtnCallback(sender); });
}

// The shared end of restores and purchases: the overlay goes, then the shop and both bars are
// refreshed to match the new state.
void GameScene::buyIAPDoneBtnCallback(eng::Node*) {
    game->getIAPNode()->hide();
    shopPanel->refresh();
    topBar->setCoin(gameManager->getCoin());
    topBar->refresh();
    itemBar->refresh();
}

void GameScene::videoBtnCallback(eng::Node*) {
    if (coinsDoubled) return; // the result's coins are doubled once; no video is left to offer
    playButtonSound();
    // Cleared before each video so that a reward left from an earlier one can't pay out when this
    // one closes. videoAsked becomes true only if a video was really started.
    rewarded = false;
    videoAsked = SceneCommerce::startRewardedVideo();
}

void GameScene::onAdsVideoReady() {
    eng::logf("Ads Video Ready.");
}

void GameScene::onAdsVideoStarted() {
    SceneCommerce::onVideoStarted();
}

// Only notes the reward; onAdsVideoClosed() grants it, once the sound is back and the popup can be
// changed.
void GameScene::onAdsVideoReward() {
    eng::logf("Ads Video Completed.");
    rewarded = true;
}

void GameScene::onAdsVideoClosed() {
    // This clears videoAsked and returns false when no video was asked for, so a stray or repeated
    // close changes nothing.
    if (!SceneCommerce::onVideoClosed(videoAsked, GameConstant::INGAME_MUSIC)) return;

    // A video closed early earns nothing, and a reward needs its popup still open, because the
    // popup's type decides what is given.
    if (!rewarded || !noticeDialog->isShowing()) return;
    rewarded = false;
    switch (noticeDialog->getPopupType()) {
    case GameConstant::POPUP_RESULT: {
        if (coinsDoubled) break;
        coinsDoubled = true;
        if (doubleCoinsBtn) doubleCoinsBtn->setVisible(false);
        // The amount is read back from the label, skipping its first character: "+120" gives 120,
        // so 120 more coins are added and the label becomes "+240". Without a label the amount is
        // 0.
        const int coins = resultCoinLabel ? std::atoi(resultCoinLabel->getString().c_str() + 1) : 0;
        gameManager->addCoin(coins);
        char label[32];
        std::snprintf(label, sizeof label, "+%d", 2 * coins);
        if (resultCoinLabel) resultCoinLabel->setString(label);
        topBar->refresh();
        break;
    }
    case GameConstant::POPUP_VIDEO_STEP:
        noticeDialog->hide();
        runLater(noticeDialog.get(), UIDialogNode::ANIMATION_TIME, [this] { showBonusSelectBlockPage(); });
        break;
    default:
        break;
    }
}

// Does nothing unless a video was asked for; otherwise it tells the player and restores the sound.
// The notice is left open, so its buttons still work.
void GameScene::onAdsVideoFailed() {
    SceneCommerce::onVideoFailed(videoAsked);
}
