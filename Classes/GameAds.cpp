// The facade's part of advertising: the maker's service login and the advertising set-up of the
// device's language at start-up, and which banner is on screen.
#include "Game.h"

#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/Ads/VESTRA.h"
#include "GameEngine/Settings.h"

void Game::initServicesAndAds() {
    VESTRA::getInstance()->logIn();

    AdsManager& ads = *AdsManager::getInstance();
    if (isJapanese()) {
        ads.initBannerAdGeneration();
        // The bottom strip of 320 by 50 points and the 300 by 250 rectangle, both centred.
        ads.createBannerAdGeneration("0", Settings::get("ADGENERATION_BANNER_AD_ID"), SCREEN_CENTER.x, 50, 320, 50,
                                     SCREEN_SIZE.x, SCREEN_SIZE.y, SCREEN_GL_SIZE.x, SCREEN_GL_SIZE.y, false, "bottom");
        ads.createBannerAdGeneration("1", Settings::get("ADGENERATION_RECT_AD_ID"), SCREEN_CENTER.x, 250, 300, 250,
                                     SCREEN_SIZE.x, SCREEN_SIZE.y, SCREEN_GL_SIZE.x, SCREEN_GL_SIZE.y, true, "bottom");
        ads.initImobile(Settings::get("IMOBILE_PUBLISHER_ID"), Settings::get("IMOBILE_MEDIA_ID"));
        ads.createImobile(Settings::get("IMOBILE_SPOT_RESUME"));
        ads.createImobile(Settings::get("IMOBILE_SPOT_RESULT"));
        ads.initVideoAdfurikun(Settings::get("ADFURIKUN_APP_KEY"));
    } else {
        ads.initBannerAdmob();
        ads.createBannerAdmob("Banner");
        ads.createBannerAdmob("IABRect");
        ads.initChartboost();
    }
}

void Game::showAdsBanner() {
    AdsManager& ads = *AdsManager::getInstance();
    ads.hideBanner(isJapanese() ? "1" : "IABRect");
    ads.showBanner(isJapanese() ? "0" : "Banner");
}

void Game::showAdsIABBanner() {
    AdsManager& ads = *AdsManager::getInstance();
    ads.hideBanner(isJapanese() ? "0" : "Banner");
    ads.showBanner(isJapanese() ? "1" : "IABRect");
}
