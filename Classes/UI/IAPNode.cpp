/*
 * Turns store results into saved flags and coins, then reports to the scene that is waiting.
 * Results come in through the listener calls, which grant first and finish in
 * dialogBuyDoneBtnCallback, the one place that runs the stored callback. The callback and a weak
 * reference to its scene are set by show() and cleared together by hide() and cleanup(). The
 * callback runs only if that scene is still alive and still the overlay's parent, so granting
 * never depends on it.
 */
#include "UI/IAPNode.h"

#include "Engine/App/Application.h"
#include "Engine/Base/Log.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/CommonFunction.h"
#include "GameEngine/DataManager.h"
#include "GameEngine/LocalizationManager.h"
#include "Rules/GameConstant.h"
#include "Rules/GameManager.h"
#include "UI/UIHelpers.h"

#include <iterator>

namespace {
constexpr const char* REMOVE_ADS_KEY = "KEY_IAP_REMOVE_ADS";
constexpr int COVER_Z = 3000;
} // namespace

std::shared_ptr<IAPNode> IAPNode::create() {
    auto node = std::make_shared<IAPNode>();
    node->setup();
    return node;
}

IAPNode::~IAPNode() {
    // The facade must not report to an overlay that has gone.
    Game* game = Game::existingInstance();
    // Unregisters only itself; a listener that has since taken its place stays registered.
    if (game && game->getInAppPurchaseListener() == this) game->setInAppPurchaseListener(nullptr);
}

void IAPNode::setup() {
    facade = Game::getInstance();
    touchCover = UIHelper::coverButton(Game::SCREEN_SIZE.x, Game::SCREEN_SIZE.y, true, UIHelper::COVER_IMAGE_BLACK);
    touchCover->setPosition(Game::SCREEN_CENTER);
    touchCover->addClickEventListener([this](eng::Node* sender) { dummyBtnCallback(sender); });
    addChild(touchCover, COVER_Z);
    facade->setInAppPurchaseListener(this);
}

void IAPNode::show(eng::Node* scene, Callback callback) {
    // hide() also clears the callback and the scene, so it has to run before the new ones are
    // stored. With a null scene the callback is kept but never called, because no living scene
    // matches the parent.
    if (parent()) hide();
    if (scene) {
        scene->addChild(self(), SCENE_Z);
        doneScene = scene->weak_from_this();
    }
    done = std::move(callback);
}

void IAPNode::hide() {
    if (parent()) removeFromParent(false);
    done = nullptr;
    doneScene.reset();
}

void IAPNode::cleanup() {
    eng::Node::cleanup();
    done = nullptr;
    doneScene.reset();
}

void IAPNode::dialogBuyDoneBtnCallback(eng::Node*) {
    if (!done) return;
    // The locked pointer also keeps the scene alive until the callback has returned, even if the
    // callback replaces it.
    const std::shared_ptr<eng::Node> scene = doneScene.lock();
    if (!scene || parent() != scene.get()) {
        // The scene that waited has gone; what its callback holds goes with it.
        done = nullptr;
        doneScene.reset();
        return;
    }
    // The callback normally calls hide(), which empties `done`: run a copy.
    const Callback call = done;
    call(nullptr);
}

void IAPNode::addCoins(int coins) {
    if (GameManager* game = facade->getGameManager()) game->addCoin(coins);
}

void IAPNode::onInAppPurchaseSuccess(const std::string& productName) {
    eng::logf("Purchase success! Product id %s", productName.c_str());
    {
        // The inner block ends the batch before the done callback runs, so nothing that callback
        // saves joins it.
        const DataManager::Batch batch; // the flag and the coins are saved together or not at all
        if (productName == REMOVE_ADS_PRODUCT) {
            DataManager::getInstance()->saveData(REMOVE_ADS_KEY, true, true);
            AdsManager::getInstance()->removeAds();
            addCoins(REMOVE_ADS_COINS);
        } else {
            // Names and quantities are paired by index, so the two arrays must keep the same order
            // and length. A name that matches none falls through, and the scene is still told it
            // is done.
            for (size_t i = 0; i < std::size(IAP_COIN_NAME_ARRAY); ++i) {
                if (productName == IAP_COIN_NAME_ARRAY[i]) {
                    addCoins(IAP_COIN_QTY_ARRAY[i]);
                    break;
                }
            }
        }
    }
    dialogBuyDoneBtnCallback(nullptr);
}

void IAPNode::onInAppPurchaseRestored(const std::string& productName) {
    eng::logf("Restore success! Product id %s", productName.c_str());
    if (productName == REMOVE_ADS_PRODUCT) {
        DataManager& data = *DataManager::getInstance();
        const DataManager::Batch batch;
        // The saved flag marks the coins as given. A purchase sets it too, so a restore after a
        // purchase, or a second restore, reads true and adds none.
        if (!data.loadData(REMOVE_ADS_KEY, false, true)) {
            data.saveData(REMOVE_ADS_KEY, true, true);
            addCoins(REMOVE_ADS_COINS);
        }
        AdsManager::getInstance()->removeAds();
    }
    LocalizationManager& texts = *LocalizationManager::getInstance();
    if (eng::Application* app = eng::Application::instance())
        app->showMessageBox(texts.getString("NOTICE_TEXT", ""), texts.getString("IAP_RESTORE_SUCCESS", ""));
    dialogBuyDoneBtnCallback(nullptr);
}

void IAPNode::onInAppPurchaseRestoreCompleted() {
    eng::logf("Restore completed!");
}

void IAPNode::showSpinner() {
    CommonFunction::getInstance()->showSpinner("");
    touchCover->setVisible(true);
}

void IAPNode::hideSpinner() {
    CommonFunction::getInstance()->hideSpinner();
    touchCover->setVisible(false);
}

void IAPNode::dummyBtnCallback(eng::Node*) {}
