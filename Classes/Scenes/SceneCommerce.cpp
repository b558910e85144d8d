#include "Scenes/SceneCommerce.h"

#include "Game.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/AudioManager.h"
#include "GameEngine/LocalizationManager.h"
#include "Rules/GameConstant.h"
#include "UI/IAPNode.h"

#include "Engine/App/Application.h"
#include "Engine/Base/Log.h"

#include <utility>

namespace {

std::string text(const char* key) {
    return LocalizationManager::getInstance()->getString(key, "");
}

/// A purchase or restore still waits on the store; the shop starts no other until it has ended,
/// so every result finds the scene that asked for it still waiting.
bool storeBusy() {
    return Game::getInstance()->hasStoreOperationOpen();
}

void showOverlay(eng::Node* scene, SceneCommerce::DoneCallback done) {
    Game::getInstance()->getIAPNode()->show(scene, std::move(done));
}

void restoreAudio() {
    AudioManager* audio = AudioManager::getInstance();
    audio->resumeAll(true);
    audio->setSfx(true, false);
    Game::getInstance()->setIsPurchaseOrVideoActive(false);
}

} // namespace

namespace SceneCommerce {

void restore(eng::Node* scene, DoneCallback done) {
    if (storeBusy()) return;
    showOverlay(scene, std::move(done));
    Game::getInstance()->restore();
}

void buyRemoveAds(eng::Node* scene, DoneCallback done) {
    if (storeBusy()) return;
    showOverlay(scene, std::move(done));
    Game::getInstance()->restore();
    Game::getInstance()->purchase("Remove-Ads");
}

void buyCoins(eng::Node* scene, int packIndex, DoneCallback done) {
    if (packIndex < 0 || packIndex > 3) {
        eng::logf("SceneCommerce: buyCoins return [no pack %d]", packIndex);
        return;
    }
    if (storeBusy()) return;
    showOverlay(scene, std::move(done));
    Game::getInstance()->purchase(IAP_COIN_NAME_ARRAY[packIndex]);
}

bool startRewardedVideo() {
    AdsManager* ads = AdsManager::getInstance();
    if (!ads->isVideoReady()) {
        eng::Application::instance()->showMessageBox(text("NOTICE_TEXT"), text("ADS_VIDEO_LOADING"));
        return false;
    }
    AudioManager* audio = AudioManager::getInstance();
    audio->stopAll();
    // Not saved: a run that ends during the video starts the next one with its effects.
    audio->setSfx(false, false);
    Game::getInstance()->setIsPurchaseOrVideoActive(true);
    if (Game::isJapanese())
        ads->showVideoAdfurikun();
    else
        ads->showChartboost("Rewarded-Video");
    return true;
}

void onVideoStarted() {
    eng::logf("Ads Video Started.");
    AudioManager::getInstance()->pauseAll(false);
}

bool onVideoClosed(bool& asked, const char* music) {
    // A purchase under way and the player's own sound stay as they are when no video was asked for.
    if (!std::exchange(asked, false)) return false;
    eng::logf("Ads Video Closed.");
    restoreAudio();
    AudioManager::getInstance()->playBgm(music, true);
    return true;
}

void onVideoFailed(bool& asked) {
    if (!std::exchange(asked, false)) return;
    eng::Application::instance()->showMessageBox(text("NOTICE_TEXT"), text("VIDEO_PLAYBACK_FAILED"));
    restoreAudio();
}

} // namespace SceneCommerce
