// Banners: the handles the hub owns, finding them by name, and the plugin banner events.
#include "GameEngine/Ads/AdsManager.h"

#include "Engine/Base/Log.h"
#include "Engine/Widgets/Menu.h"
#include "GameEngine/CommonFunction.h"
#include "Plugins/Plugins.h"

namespace {

// Keeps the hub's list of banner handles and shows or hides them, all at once or by name. The
// create methods append handles of three kinds to one list, and the rest of the code treats them
// alike through AdsBanner. Names are not checked for duplicates: a lookup gives the first match,
// or null, so a later banner of the same name is reached only by the calls without a name. Among
// the plugin events only onAdReceived() acts; the others just log.
AdsBanner* firstNamed(const std::vector<std::unique_ptr<AdsBanner>>& banners, const std::string& name) {
    for (const auto& banner : banners)
        if (banner->getName() == name) return banner.get();
    return nullptr;
}

} // namespace

void AdsManager::initBannerAdmob() {
    if (refusedForRemoveAds("initBannerAdmob")) return;
    plugins::adBanners().init();
    // The network gets a plain pointer to the hub, which is why the destructor has to clear it.
    plugins::adBanners().setListener(this);
}

void AdsManager::createBannerAdmob(const std::string& name) {
    if (refusedForRemoveAds("createBannerAdmob")) return;
    _banners.push_back(std::make_unique<AdsBannerAdmob>(name));
}

void AdsManager::initBannerAdGeneration() {
    if (refusedForRemoveAds("initBannerAdGeneration")) return;
    CommonFunction::getInstance()->initAdGenerationBanner();
}

void AdsManager::createBannerAdGeneration(const std::string& name, const std::string& adId, float x, float y,
                                          float width, float height, float screenWidth, float screenHeight,
                                          float frameWidth, float frameHeight, bool flag,
                                          const std::string& alignment) {
    if (refusedForRemoveAds("createBannerAdGeneration")) return;
    _banners.push_back(std::make_unique<AdsBannerAdGeneration>(name, adId, x, y, width, height, screenWidth,
                                                               screenHeight, frameWidth, frameHeight, flag, alignment));
}

void AdsManager::initBannerAdstir(const std::string& mediaId) {
    if (refusedForRemoveAds("initBannerAdstir")) return;
    CommonFunction::getInstance()->initAdstirBanner(mediaId.c_str());
}

void AdsManager::createBannerAdstir(const std::string& name, float x, float y, float width, float height,
                                    float screenWidth, float screenHeight, float frameWidth, float frameHeight,
                                    const std::string& alignment) {
    if (refusedForRemoveAds("createBannerAdstir")) return;
    eng::logf("Ads...... Alignment %s", alignment.c_str());
    _banners.push_back(std::make_unique<AdsBannerAdstir>(name, x, y, width, height, screenWidth, screenHeight,
                                                         frameWidth, frameHeight, alignment));
}

void AdsManager::showBanner() {
    if (refusedForRemoveAds("showBanner")) return;
    // The true records the game's own wish, unlike the false in restoreOtherAds(). A banner
    // already wanted is skipped even while a house ad covers it.
    for (const auto& banner : _banners)
        if (!banner->isVisible()) banner->show(true);
}

void AdsManager::showBanner(const std::string& name) {
    if (refusedForRemoveAds("showBanner")) return;
    AdsBanner* banner = firstNamed(_banners, name);
    // A name that no banner has is passed over without a log line.
    if (banner && !banner->isVisible()) banner->show(true);
}

void AdsManager::hideBanner() {
    // Only wanted banners are touched, so a second call in a row finds nothing to hide.
    for (const auto& banner : _banners)
        if (banner->isVisible()) banner->hide(true);
}

void AdsManager::hideBanner(const std::string& name) {
    AdsBanner* banner = firstNamed(_banners, name);
    if (banner && banner->isVisible()) banner->hide(true);
}

void AdsManager::onAdReceived(const std::string& name) {
    eng::logf("AdsManager: adViewDidReceiveAd %s", name.c_str());
    // A house ad on screen covers the banners; its closing brings them back.
    if (_houseAdsMenu && _houseAdsMenu->isVisible()) return;
    AdsBanner* banner = firstNamed(_banners, name);
    // The wish is already recorded, so the plugin is asked directly and the handle's state stays
    // as it is. An ad that arrives for a banner the game has hidden is only logged.
    if (banner && banner->isVisible()) plugins::adBanners().show(name);
}

// A failure leaves the banner wanted, so a later onAdReceived() for the same name still shows it.
void AdsManager::onAdFailedToReceive(const std::string& name, const std::string& error) {
    eng::logf("AdsManager: adViewDidFailToReceiveAdWithError %s %s", name.c_str(), error.c_str());
}

void AdsManager::onAdWillPresentScreen(const std::string& name) {
    eng::logf("AdsManager: adViewWillPresentScreen %s", name.c_str());
}

void AdsManager::onAdDidDismissScreen(const std::string& name) {
    eng::logf("AdsManager: adViewDidDismissScreen %s", name.c_str());
}

void AdsManager::onAdWillDismissScreen(const std::string& name) {
    eng::logf("AdsManager: adViewWillDismissScreen %s", name.c_str());
}

void AdsManager::onAdWillLeaveApplication(const std::string& name) {
    eng::logf("AdsManager: adViewWillLeaveApplication %s", name.c_str());
}
