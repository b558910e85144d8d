// The purchase overlay and the facade's shared nodes: results from the store reach the overlay
// through the facade, are granted once, in one batch, and call back only a scene that still
// waits; the background moves from scene to scene with its motion intact.
#include "UI/IAPNode.h"

#include "Engine/Actions/Action.h"
#include "Engine/Base/Log.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/DataEncryptor.h"
#include "GameEngine/DataManager.h"
#include "GameEngine/Settings.h"
#include "UI/UIBackgroundNode.h"
#include "UIGameFixture.h"

namespace {

class Purchases : public uitest::GameUITest {
protected:
    void SetUp() override {
        GameUITest::SetUp();
        if (HasFatalFailure()) return;
        game->setupUIClassObject();
        overlay = game->getIAPNode();
        ASSERT_NE(overlay, nullptr);
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink({});
        GameUITest::TearDown();
    }
    /// Shows the overlay on `on` with a done callback that hides it, as the scenes do, and only
    /// then counts: the callback must survive the hide() that empties the overlay's copy of it.
    void startPurchase(eng::Node* on) {
        auto counter = std::make_shared<int>(0);
        overlay->show(on, [this, counter](eng::Node* sender) {
            overlay->hide();
            EXPECT_EQ(sender, nullptr);
            ++*counter;
            ++done;
        });
    }
    bool removeAdsSaved() { return DataManager::getInstance()->loadData("KEY_IAP_REMOVE_ADS", false, true); }

    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    IAPNode* overlay = nullptr;
    int done = 0;
    std::vector<std::string> log;
};

TEST_F(Purchases, EachPackGrantsItsCoinsThroughTheFacadeAndCallsDoneOnce) {
    ASSERT_EQ(game->getInAppPurchaseListener(), overlay);
    int expected = manager->getCoin();
    for (int i = 0; i < 4; ++i) {
        startPurchase(scene.get());
        EXPECT_EQ(overlay->parent(), scene.get());
        game->purchase(IAP_COIN_NAME_ARRAY[i]);
        ASSERT_NE(store->listener, nullptr);
        store->listener->onPurchaseSuccess(product(IAP_COIN_NAME_ARRAY[i]));
        expected += IAP_COIN_QTY_ARRAY[i];
        EXPECT_EQ(manager->getCoin(), expected);
        EXPECT_TRUE(logged(std::string("Purchase success! Product id ") + IAP_COIN_NAME_ARRAY[i]));
        EXPECT_EQ(done, i + 1);
        EXPECT_EQ(overlay->parent(), nullptr); // the done callback hid it while it ran
    }
    EXPECT_EQ(DataManager::getInstance()->loadData("KEY_COIN", 0, true), expected);

    // An unknown product grants nothing but still ends the purchase; a purchase with nobody
    // waiting is still granted.
    startPurchase(scene.get());
    store->listener->onPurchaseSuccess(product("Not-A-Product"));
    EXPECT_EQ(done, 5);
    EXPECT_EQ(manager->getCoin(), expected);
    store->listener->onPurchaseSuccess(product(IAP_COIN_NAME_ARRAY[0]));
    EXPECT_EQ(manager->getCoin(), expected + 50);
    EXPECT_EQ(done, 5);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Purchases, RemoveAdsBoughtTwiceGrantsTwiceAndARestoreAfterwardsOnlyTellsThePlayer) {
    const int start = manager->getCoin();
    for (int i = 0; i < 2; ++i) {
        startPurchase(scene.get());
        store->listener->onPurchaseSuccess(product("Remove-Ads"));
    }
    EXPECT_TRUE(removeAdsSaved());
    EXPECT_TRUE(AdsManager::getInstance()->isRemoveAds());
    EXPECT_EQ(manager->getCoin(), start + 300);
    startPurchase(scene.get());
    store->listener->onPurchaseRestored(product("Remove-Ads"));
    EXPECT_EQ(manager->getCoin(), start + 300);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(messages, std::vector<std::string>{"Notice: Your purchase has been restored."});
}

TEST_F(Purchases, AFirstRestoreGrantsOnceAndEveryRestoredProductTellsThePlayer) {
    const int start = manager->getCoin();
    startPurchase(scene.get());
    EXPECT_FALSE(AdsManager::getInstance()->isRemoveAds());
    store->listener->onPurchaseRestored(product("Remove-Ads"));
    EXPECT_TRUE(AdsManager::getInstance()->isRemoveAds());
    store->listener->onPurchaseRestored(product(IAP_COIN_NAME_ARRAY[2])); // nobody waits any more
    store->listener->onPurchaseRestored(product("Remove-Ads"));
    EXPECT_TRUE(removeAdsSaved());
    EXPECT_EQ(manager->getCoin(), start + 150); // restoring a pack brings no coins
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(logged("Restore success! Product id Remove-Ads"));
    EXPECT_TRUE(logged(std::string("Restore success! Product id ") + IAP_COIN_NAME_ARRAY[2]));
    overlay->onInAppPurchaseRestoreCompleted();
    EXPECT_EQ(log.back(), "Restore completed!");
}

TEST_F(Purchases, ARestoreSavesARealRemoveAdsOverADamagedOne) {
    eng::SettingsStore::instance().setString("KEY_IAP_REMOVE_ADS", "x");
    EXPECT_FALSE(removeAdsSaved());
    startPurchase(scene.get());
    store->listener->onPurchaseRestored(product("Remove-Ads"));
    EXPECT_TRUE(AdsManager::getInstance()->isRemoveAds());
    const std::string stored = eng::SettingsStore::instance().getString("KEY_IAP_REMOVE_ADS");
    EXPECT_EQ(DataEncryptor::getInstance()->decrypt(stored, Settings::get("SAVE_KEY")), "1");
}

TEST_F(Purchases, ShowMovesTheOverlayToTheNewSceneAndReplacesTheDoneCallback) {
    auto first = eng::Node::create();
    scene->addChild(first);
    int firstDone = 0;
    overlay->show(first.get(), [&firstDone](eng::Node*) { ++firstDone; });
    startPurchase(scene.get());
    EXPECT_EQ(overlay->parent(), scene.get());
    EXPECT_EQ(overlay->localZOrder(), IAPNode::SCENE_Z);
    store->listener->onPurchaseSuccess(product(IAP_COIN_NAME_ARRAY[0]));
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(done, 1);
}

TEST_F(Purchases, AResultAfterTheSceneHasGoneIsGrantedWithoutCallingIt) {
    // A cancelled purchase leaves the overlay on its scene; then the player leaves the scene.
    auto shopScene = eng::Scene::create();
    eng::Director::instance().replaceScene(shopScene);
    frame(0);
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> held = alive;
    overlay->show(shopScene.get(), [alive, this](eng::Node*) { ++done; });
    alive.reset();
    store->listener->onPurchaseCanceled(product(IAP_COIN_NAME_ARRAY[1]));
    eng::Director::instance().replaceScene(eng::Scene::create());
    frame(0);
    shopScene.reset();
    EXPECT_TRUE(held.expired()); // what the scene's callback held went with the scene

    const int start = manager->getCoin();
    store->listener->onPurchaseSuccess(product(IAP_COIN_NAME_ARRAY[1]));
    EXPECT_EQ(manager->getCoin(), start + 200);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(overlay->parent(), nullptr);
}

TEST_F(Purchases, ThePurchaseAndItsCoinsAreSavedTogether) {
    // Inside an outer batch that is still open nothing reaches the store, so the flag and the
    // coins commit in the same transaction.
    const int start = manager->getCoin();
    {
        const DataManager::Batch outer;
        store->listener->onPurchaseSuccess(product("Remove-Ads"));
        auto other = eng::SettingsStore::open((dir / "settings.sqlite").string());
        EXPECT_FALSE(other->has("KEY_IAP_REMOVE_ADS"));
    }
    auto other = eng::SettingsStore::open((dir / "settings.sqlite").string());
    EXPECT_TRUE(other->has("KEY_IAP_REMOVE_ADS"));
    EXPECT_EQ(DataManager::getInstance()->loadData("KEY_COIN", 0, true), start + 150);
}

TEST_F(Purchases, TheSpinnerCoversTheScreenAndTheHostShowsItsOwn) {
    listenBehind();
    startPurchase(scene.get());
    frame(0);
    overlay->showSpinner();
    tap(Game::SCREEN_CENTER);
    tap(eng::Vec2{5, 5});
    EXPECT_EQ(touchesBehind, 0);
    overlay->hideSpinner();
    tap(Game::SCREEN_CENTER);
    EXPECT_EQ(touchesBehind, 1);
    const auto calls = host->names();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "showSpinner"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "hideSpinner"), calls.end());
}

TEST_F(Purchases, TheBackgroundMovesBetweenScenesAndKeepsMoving) {
    UIBackgroundNode* background = game->getBackgroundNode();
    ASSERT_NE(background, nullptr);
    game->setupUIClassObject(); // the nodes the scenes use stay the same
    EXPECT_EQ(game->getBackgroundNode(), background);
    EXPECT_EQ(game->getIAPNode(), overlay);

    game->setParentNode(scene.get());
    EXPECT_EQ(background->parent(), scene.get());
    EXPECT_EQ(background->localZOrder(), 0);
    const float y0 = background->getStarTiles().front()->position().y;
    game->update(1);
    const float y1 = background->getStarTiles().front()->position().y;
    EXPECT_FLOAT_EQ(y1, y0 - UIBackgroundNode::STAR_SPEED);

    auto marker = std::make_shared<int>(0);
    background->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.5f), eng::CallFunc::create([marker] { ++*marker; })));
    game->setParentNode(nullptr);
    EXPECT_EQ(background->parent(), nullptr);
    auto next = eng::Scene::create();
    eng::Director::instance().replaceScene(next);
    frame(0);
    game->setParentNode(next.get());
    EXPECT_EQ(background->parent(), next.get());
    EXPECT_FLOAT_EQ(background->getStarTiles().front()->position().y, y1); // its scroll state survives
    run(0.6);
    EXPECT_EQ(*marker, 1); // and its actions were not cleaned up
}

} // namespace
