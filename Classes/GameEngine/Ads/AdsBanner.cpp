/*
 * Puts several banner networks behind one handle that separates what the game wants from what is
 * on screen. Each show() or hide() first lets the base class record the wish, if asked to, and
 * then drives the network by the banner's name. The host's networks identify a banner by number,
 * so the name is turned into the same number at creation, showing and hiding.
 */
#include "GameEngine/Ads/AdsBanner.h"

#include "GameEngine/CommonFunction.h"
#include "Plugins/Plugins.h"

#include <sstream>

namespace {

// Reads the leading number and ignores what follows: "1" gives 1, "12a" gives 12 and "IABRect"
// gives -1. A number too large for int also gives -1.
int bannerNumber(const std::string& name) {
    std::istringstream in(name);
    int number = -1;
    if (!(in >> number)) return -1;
    return number;
}

} // namespace

// With false the stored wish stays as it was. After show(true) and hide(false), isVisible() is
// still true, which tells the caller to bring the banner back.
void AdsBanner::show(bool remember) {
    if (remember) _visible = true;
}

void AdsBanner::hide(bool remember) {
    if (remember) _visible = false;
}

// Only the name is stored here; the network is first addressed in show().
AdsBannerAdmob::AdsBannerAdmob(const std::string& name) {
    setName(name);
}

void AdsBannerAdmob::show(bool remember) {
    AdsBanner::show(remember);
    plugins::adBanners().cache(getName());
    plugins::adBanners().show(getName());
}

void AdsBannerAdmob::hide(bool remember) {
    AdsBanner::hide(remember);
    plugins::adBanners().hide(getName());
}

AdsBannerAdGeneration::AdsBannerAdGeneration(const std::string& name, const std::string& adId, float x, float y,
                                             float width, float height, float screenWidth, float screenHeight,
                                             float frameWidth, float frameHeight, bool flag,
                                             const std::string& alignment) {
    setName(name);
    // The unqualified call finds the class's own stoi(), which returns -1 for a name without a
    // number where std::stoi would throw. The banner is created in the host here, but isVisible()
    // stays false until show(true).
    CommonFunction::getInstance()->createAdGenerationBanner(stoi(name), adId.c_str(), x, y, width, height, screenWidth,
                                                            screenHeight, frameWidth, frameHeight, flag, alignment);
}

void AdsBannerAdGeneration::show(bool remember) {
    AdsBanner::show(remember);
    CommonFunction::getInstance()->showAdGenerationBanner(stoi(getName()));
}

void AdsBannerAdGeneration::hide(bool remember) {
    AdsBanner::hide(remember);
    CommonFunction::getInstance()->hideAdGenerationBanner(stoi(getName()));
}

int AdsBannerAdGeneration::stoi(const std::string& name) {
    return bannerNumber(name);
}

AdsBannerAdstir::AdsBannerAdstir(const std::string& name, float x, float y, float width, float height,
                                 float screenWidth, float screenHeight, float frameWidth, float frameHeight,
                                 const std::string& alignment) {
    // The name must be set before show() or hide(), since both derive the host's banner number
    // from it.
    setName(name);
    CommonFunction::getInstance()->createAdstirBanner(stoi(name), x, y, width, height, screenWidth, screenHeight,
                                                      frameWidth, frameHeight, alignment);
}

void AdsBannerAdstir::show(bool remember) {
    AdsBanner::show(remember);
    CommonFunction::getInstance()->showAdstirBanner(stoi(getName()));
}

void AdsBannerAdstir::hide(bool remember) {
    AdsBanner::hide(remember);
    CommonFunction::getInstance()->hideAdstirBanner(stoi(getName()));
}

int AdsBannerAdstir::stoi(const std::string& name) {
    return bannerNumber(name);
}
