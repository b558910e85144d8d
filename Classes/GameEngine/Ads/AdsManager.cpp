// The hub's making, its set-up, the remove-ads rule, the lifecycle and the frame update.
#include "GameEngine/Ads/AdsManager.h"

#include "Engine/Base/Log.h"
#include "Engine/Widgets/Menu.h"
#include "Game.h"
#include "GameEngine/CommonFunction.h"
#include "GameEngine/DataManager.h"
#include "GameEngine/Settings.h"

#include <cstdio>

// Builds and ends the hub, reads the remove-ads purchase and passes each frame to the house-ad and
// dialog-ad timers. Once _removeAds is true, init(), pause(), resume() and update() return before
// doing their work, so the flag has to be settled at the start of init(). coverOtherAds() and
// restoreOtherAds() work as a pair around a full-screen ad: both read which ads the game wants,
// and neither changes it.
AdsManager::AdsManager() {
    CommonFunction::getInstance()->setAdsVideoCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The menu items' callbacks capture this hub, and a scene layer may still hold the menu, so the
// items are taken out before the hub goes.
AdsManager::~AdsManager() {
    if (_houseAdsMenu) {
        _houseAdsMenu->removeAllChildren();
        _houseAdsMenu->removeFromParent();
    }
    for (const auto& view : {_moreApp, _webViewIcon})
        if (view) view->removeFromParent();
    _webViewAds.clear();
    _clickAds.clear();
    _banners.clear();
    // The plugin networks must not call a hub that has gone.
    if (_chartboostInited) plugins::adInterstitials().setListener(nullptr);
    plugins::adBanners().setListener(nullptr);
}

bool AdsManager::refusedForRemoveAds(const char* name) const {
    if (!_removeAds) return false;
    eng::logf("AdsManager: %s return [RemoveAds]", name);
    return true;
}

void AdsManager::init() {
    // The purchase is never taken back within a run, whatever the store says.
    if (!_removeAds) _removeAds = DataManager::getInstance()->loadData("KEY_IAP_REMOVE_ADS", false, true);
    if (refusedForRemoveAds("init")) return;
    const std::string language = Game::getLanguage();
    const std::string package = CommonFunction::getInstance()->getPackageName();
    const std::string domain = Settings::get("MAKER_WEB_DOMAIN");
    const std::string moreAppUrl = "https://" + domain + "/app/apps2.php?l=" + language + "&os=android&pn=" + package;
    const std::string iconUrl = "https://" + domain + "/ad/android/house_top/?pn=" + package + "&l=" + language;
    eng::logf("AdsManager: moreAppUrl %s", moreAppUrl.c_str());
    eng::logf("AdsManager: webViewIconUrl %s", iconUrl.c_str());
    createMoreApp(moreAppUrl);
    createWebViewIcon(iconUrl);
}

void AdsManager::pause() {
    if (refusedForRemoveAds("pause")) return;
    eng::logLine("AdsManager: pause");
    _paused = true;
}

void AdsManager::resume() {
    if (refusedForRemoveAds("resume")) return;
    eng::logLine("AdsManager: resume");
    _paused = false;
    CommonFunction::getInstance()->startAIDLoading();
}

void AdsManager::update(float dt, eng::Node* layer) {
    // Tests the flag directly, since refusedForRemoveAds() would write a log line every frame.
    if (_removeAds) return;
    processHouseAds(dt, layer);
    processDialogAds(dt, layer);
}

void AdsManager::removeAds() {
    if (refusedForRemoveAds("removeAds")) return;
    if (_houseAdsMenu) {
        _houseAdsMenu->removeAllChildren();
        _houseAdsMenu->removeFromParent();
        _houseAdsMenu.reset();
        _houseAdsItem.reset();
    }
    hideWebViewIcon();
    _webViewIcon.reset();
    hideWebViewAds();
    _webViewAds.clear();
    hideBanner();
    _banners.clear();
    // Set last, after the views are hidden and dropped. From here update() returns at once and a
    // second call is refused.
    _removeAds = true;
}

// The false passed to hide() leaves the banner's isVisible() true, and a web-view ad has only its
// inner view hidden. That remaining mark is how restoreOtherAds() knows what to bring back.
void AdsManager::coverOtherAds() {
    for (const auto& banner : _banners)
        if (banner->isVisible()) banner->hide(false);
    if (_webViewIconShowing && _webViewIcon) _webViewIcon->setVisible(false);
    for (const auto& ad : _webViewAds)
        if (ad->isVisible()) ad->getWebView()->setVisible(false);
}

// An ad that the game hid while the screen was covered no longer answers isVisible(), so it stays
// hidden.
void AdsManager::restoreOtherAds() {
    for (const auto& banner : _banners)
        if (banner->isVisible()) banner->show(false);
    if (_webViewIconShowing && _webViewIcon) _webViewIcon->setVisible(true);
    for (const auto& ad : _webViewAds)
        if (ad->isVisible()) ad->show(nullptr, false);
}
