// The title's free-coin offer, its side of the rewarded videos, the shop panel, the player-level
// page and the replay of the two stories.
#include "Scenes/TitleScene.h"

#include "Game.h"
#include "GameEngine/LocalizationManager.h"
#include "Rules/GameConstant.h"
#include "Rules/GameManager.h"
#include "Rules/PlayerLevelManager.h"
#include "Scenes/EndingScene.h"
#include "Scenes/OpeningScene.h"
#include "Scenes/SceneCommerce.h"
#include "UI/IAPNode.h"
#include "UI/UIDialogNode.h"
#include "UI/UIHelpers.h"
#include "UI/UIIAPNode.h"
#include "UI/UIPlayerLevelInformNode.h"

#include "Engine/Actions/Action.h"
#include "Engine/App/Application.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Director.h"

#include <cstdio>

namespace {

// Seconds the cover takes to darken before a replayed story is pushed.
constexpr float REPLAY_FADE = 0.5f;
// Coins that one watched video pays on the title.
constexpr int FREE_COINS = 10;
// The character walks in from the left edge to stand left of the menu, above the coin frame at
// every screen height (250 at the design size).
constexpr float FREE_COIN_START_X = -60;
// Measured from the centre because the frame keeps its distance from it: with the centre at a
// height of 512, the character stands at 512 - 262 = 250.
constexpr float FREE_COIN_BELOW_CENTRE = 262;
// Distance from the centre to where the walk ends: with the centre at x = 384 it stops at 149.
constexpr float FREE_COIN_STOP_LEFT = 235;

/// The real wait, as minutes and seconds.
std::string waitText(float seconds) {
    // Rounds up, so the text reaches 00:00 only when practically nothing is left: 61.2 s gives 62
    // and "01:02", 0.2 s gives "00:01", and exactly 60 s stays "01:00". A negative wait counts as
    // zero.
    const int total = seconds > 0 ? static_cast<int>(seconds + 0.999f) : 0;
    char text[48];
    std::snprintf(text, sizeof text, "Next chance\n%02d:%02d", total / 60, total % 60);
    return text;
}

} // namespace

// Can be called repeatedly: it acts only once the group is hidden again, so a character that is
// arriving, standing or still walking off is left alone. The hit button stays dead during the walk
// and comes alive at its end. The action holds that button weakly and does nothing if it has gone
// by then.
void TitleScene::updateFreeCoinArrival() {
    if (!menuInPlace || freeCoinGroup->isVisible() || gameManager->getFreeCoinTimer() != 0) return;
    const float y = Game::SCREEN_CENTER.y - FREE_COIN_BELOW_CENTRE;
    freeCoinGroup->setPosition(FREE_COIN_START_X, y);
    freeCoinGroup->setVisible(true);
    freeCoinHitBtn->setTouchEnabled(false);
    std::weak_ptr<eng::Node> hit = freeCoinHitBtn;
    freeCoinGroup->runAction(eng::Sequence::create(
        slideTo(eng::Vec2(Game::SCREEN_CENTER.x - FREE_COIN_STOP_LEFT, y)), eng::CallFunc::create([hit] {
            if (auto button = std::dynamic_pointer_cast<eng::Button>(hit.lock())) button->setTouchEnabled(true);
        })));
}

// Stopping the actions first matters when the character is still arriving, since the end of that
// walk would switch its button back on. The final hide is what lets updateFreeCoinArrival() bring
// it in again.
void TitleScene::sendFreeCoinAway() {
    freeCoinGroup->stopAllActions();
    freeCoinGroup->runAction(eng::Sequence::create(
        slideTo(eng::Vec2(-Game::SCREEN_CENTER.x, freeCoinGroup->position().y)), eng::Hide::create()));
}

// The timer group is null until the popup has been opened once. The dialog is tested as well,
// because the group keeps its own visible flag after the popup closes.
void TitleScene::refreshFreeCoinWait() {
    if (!timerGroup || !timerGroup->isVisible() || !noticeDialog->isShowing()) return;
    timerLabel->setString(waitText(gameManager->getFreeCoinTimer()));
}

void TitleScene::freeCoinBtnCallback(eng::Node*) {
    // Built on the first press and then kept by the members, so later openings only choose which
    // of the two groups shows.
    if (!freeCoinPage) {
        freeCoinPage = eng::Node::create();
        freeCoinPage->setPosition(0, -70);
        videoGroup = eng::Node::create();
        auto play = UIHelper::frameButton("btn_video_play.png", "btn_video_play_press.png");
        play->setName("video");
        play->addClickEventListener([this](eng::Node* sender) { videoBtnCallback(sender); });
        videoGroup->addChild(play);
        freeCoinPage->addChild(videoGroup);
        timerGroup = eng::Node::create();
        timerLabel = eng::Label::createWithTTF("Next chance\n00:00", "fonts/AGENCYR.TTF", 40, {},
                                               eng::TextHAlign::Center, eng::TextVAlign::Center);
        timerGroup->addChild(timerLabel);
        freeCoinPage->addChild(timerGroup);
    }
    const float wait = gameManager->getFreeCoinTimer();
    // Exactly one group shows: the play button when the wait is 0, otherwise the countdown. The
    // choice is made on opening; refreshFreeCoinWait() afterwards changes only the text.
    videoGroup->setVisible(wait == 0);
    timerGroup->setVisible(!videoGroup->isVisible());
    if (timerGroup->isVisible()) timerLabel->setString(waitText(wait));
    // The notice dialog is shared, so whatever it held before is taken out first.
    noticeDialog->clearContent();
    noticeDialog->addContent(freeCoinPage);
    noticeDialog->show(GameConstant::POPUP_VIDEO_COIN);
}

void TitleScene::videoBtnCallback(eng::Node*) {
    playButtonSound();
    // Cleared before the video starts, so a reward left over from an earlier video cannot pay for
    // this one.
    rewarded = false;
    videoAsked = SceneCommerce::startRewardedVideo();
}

void TitleScene::onAdsVideoReady() {
    eng::logf("Ads Video Ready.");
}

void TitleScene::onAdsVideoStarted() {
    SceneCommerce::onVideoStarted();
}

void TitleScene::onAdsVideoReward() {
    eng::logf("Ads Video Completed.");
    // Only noted here; the coins are paid when the video closes.
    rewarded = true;
}

void TitleScene::onAdsVideoClosed() {
    if (!SceneCommerce::onVideoClosed(videoAsked, GameConstant::MENU_MUSIC)) return;
    // Pays only for a video watched to its reward, and only while the free-coin popup that offered
    // it is still open.
    if (!rewarded || !noticeDialog->isShowing() || noticeDialog->getPopupType() != GameConstant::POPUP_VIDEO_COIN)
        return;
    // Cleared before paying, so a second close event finds nothing to pay.
    rewarded = false;
    noticeDialog->hide();
    LocalizationManager* texts = LocalizationManager::getInstance();
    // The table's text is data, never a format: only its "%d" takes the number.
    std::string message = texts->getString("IAP_FREE_COIN_GET_TXT", "");
    // Replaces the two characters of "%d" with "10"; a text without the marker is shown as it is.
    if (const size_t at = message.find("%d"); at != std::string::npos)
        message.replace(at, 2, std::to_string(FREE_COINS));
    eng::Application::instance()->showMessageBox(texts->getString("NOTICE_TEXT", ""), message);
    {
        // The coins and the new wait land together, so a run that ends between them can
        // neither lose the reward nor collect it twice.
        const auto batch = gameManager->actionBatch();
        gameManager->addCoin(FREE_COINS);
        refreshCoins();
        gameManager->resetFreeCoinTimer();
    }
    // The character is still on screen while it walks off, so its button goes dead at once.
    freeCoinHitBtn->setTouchEnabled(false);
    sendFreeCoinAway();
}

void TitleScene::onAdsVideoFailed() {
    SceneCommerce::onVideoFailed(videoAsked);
}

void TitleScene::shopBtnCallback(eng::Node*) {
    playButtonSound();
    playMoveTitleMenuAnimation(false);
    // Follows the menu's slide because a new block cancels the earlier one: the menu's own block
    // lasts 1 s, this one 3 s.
    blockTouches(SLIDE_TIME);
    shopOpen = true;
    shopPanel->refresh();
    // A closing slide that is still running ends in a hide, which would make the reopened panel
    // vanish.
    shopPanel->stopAllActions();
    shopPanel->setVisible(true);
    // The panel waits 1 s for the menu to clear, then slides for 3 s, so it stands still 4 s after
    // the press.
    shopPanel->runAction(eng::Sequence::create(eng::DelayTime::create(SLIDE_BLOCK), slideTo(Game::SCREEN_CENTER)));
}

void TitleScene::closeIAPBtnCallback(eng::Node*) {
    // Only the open shop closes: a late press must not bring the menu back over another panel.
    if (!shopOpen) return;
    shopOpen = false;
    playButtonSound();
    refreshCoins();
    blockTouches(SLIDE_TIME);
    // Parks the panel 1.5 screen heights above the centre: for a height of 1000 that is 1500 up, a
    // full screen beyond the top edge.
    shopPanel->runAction(eng::Sequence::create(slideTo(Game::SCREEN_CENTER + eng::Vec2(0, 1.5f * Game::SCREEN_SIZE.y)),
                                               eng::Hide::create()));
    runLater(SLIDE_BLOCK, [this] { playMoveTitleMenuAnimation(true); });
}

void TitleScene::restoreIAPBtnCallback(eng::Node*) {
    playButtonSound();
    // Restoring and both kinds of purchase end in the same callback, which hides the purchase node
    // and refreshes the balances.
    SceneCommerce::restore(this, [this](eng::Node* sender) { buyIAPDoneBtnCallback(sender); });
}

void TitleScene::buySpecialIAPBtnCallback(eng::Node*) {
    playButtonSound();
    SceneCommerce::buyRemoveAds(this, [this](eng::Node* sender) { buyIAPDoneBtnCallback(sender); });
}

void TitleScene::buyCoinIAPBtnCallback(int packIndex) {
    playButtonSound();
    SceneCommerce::buyCoins(this, packIndex, [this](eng::Node* sender) { buyIAPDoneBtnCallback(sender); });
}

void TitleScene::buyIAPDoneBtnCallback(eng::Node*) {
    game->getIAPNode()->hide();
    refreshCoins();
}

// Call after anything that changes the saved coins: neither the menu's label nor the shop follows
// the balance by itself.
void TitleScene::refreshCoins() {
    UIHelper::setFittedString(*coinLabel, std::to_string(gameManager->getCoin()), UIHelper::COIN_FRAME_ROOM);
    shopPanel->refresh();
}

void TitleScene::openPlayerLevelBtnCallback(eng::Node*) {
    playButtonSound();
    playMoveTitleMenuAnimation(false);
    blockTouches(SLIDE_TIME);
    levels->resetNewLevelBoolean();
    levelPage->stopAllActions();
    levelPage->setVisible(true);
    levelPage->runAction(eng::Sequence::create(eng::DelayTime::create(SLIDE_BLOCK), slideTo(Game::SCREEN_CENTER),
                                               eng::CallFunc::create([this] {
                                                   // The mark goes once the page has arrived, about 4 s
                                                   // after the press. It is dropped for good, so later
                                                   // openings find null here.
                                                   if (!newLevelMark) return;
                                                   newLevelMark->setVisible(false);
                                                   newLevelMark->removeFromParent();
                                                   newLevelMark = nullptr;
                                               })));
}

void TitleScene::closePlayerLevelBtnCallback(eng::Node*) {
    playButtonSound();
    blockTouches(SLIDE_TIME);
    levelPage->runAction(eng::Sequence::create(slideTo(Game::SCREEN_CENTER + eng::Vec2(0, 1.5f * Game::SCREEN_SIZE.y)),
                                               eng::Hide::create()));
    runLater(SLIDE_BLOCK, [this] {
        playMoveTitleMenuAnimation(true);
        levelPage->clearNewIcon();
    });
}

void TitleScene::replayStory(const std::function<std::shared_ptr<eng::Scene>()>& story) {
    // Remembered for the return to the title, as this scene stays underneath the story.
    backFromReplay = true;
    blocker->stopAllActions();
    blocker->setVisible(true);
    // The cover is made transparent and hidden again before the push, so it does not lie black
    // over the title when the story ends. The story is passed as a function and so is built only
    // after the fade.
    blocker->runAction(
        eng::Sequence::create(eng::FadeIn::create(REPLAY_FADE), eng::FadeOut::create(0), eng::Hide::create(),
                              eng::CallFunc::create([story] { eng::Director::instance().pushScene(story()); })));
}

void TitleScene::playOpeningBtnCallback(eng::Node*) {
    playButtonSound();
    replayStory([] { return OpeningScene::scene(); });
}

void TitleScene::playEndingBtnCallback(eng::Node*) {
    playButtonSound();
    replayStory([] { return EndingScene::scene(); });
}
