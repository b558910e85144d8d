// Web pages over the scene: the more-apps page, the icon strip, web-view ads and click ads, and
// the rules for which addresses may load in place.
#include "GameEngine/Ads/AdsManager.h"

#include "Engine/Actions/Action.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/TextFormat.h"
#include "Engine/Scene/Director.h"
#include "Game.h"
#include "GameEngine/Ads/AdsAddress.h"

#include <cstdio>

namespace {

/// Seconds after which a postponed or failed page load is tried again.
constexpr float RELOAD_DELAY = 30.0f;
/// Height of the icon strip, and the room the more-apps page leaves for the banner, in points.
constexpr float ICON_STRIP_HEIGHT = 100.0f;
constexpr float MORE_APP_BOTTOM_ROOM = 50.0f;

/// Loads `url` in `view` after RELOAD_DELAY seconds, as a timed step of the view itself.
void loadLater(WebViewNode& view, const std::string& url) {
    // The action belongs to the view, so a strong pointer in its closure would let the view keep
    // itself alive. With the weak one, a view dropped during the delay is simply not loaded.
    std::weak_ptr<eng::Node> weak = view.self();
    view.runAction(eng::Sequence::create(eng::DelayTime::create(RELOAD_DELAY), eng::CallFunc::create([weak, url] {
                                             if (auto node = std::static_pointer_cast<WebViewNode>(weak.lock()))
                                                 node->loadURL(url);
                                         })));
}

/// Loads one of the hub's own pages, which only ever come from the maker's web domain.
void loadOwnPage(WebViewNode& view, const std::string& url, const char* operation) {
    // A refused address leaves the view created but empty, so later show and hide calls still have
    // a node to work on.
    if (!AdsAddress::isMakerPage(url)) {
        eng::logf("AdsManager: %s no page loaded, not on the maker's web domain", operation);
        return;
    }
    view.loadURL(url);
}

// With duplicate ids the handle created first wins. The pointer is not an owner and holds only as
// long as the list keeps the handle; an unknown id gives null.
template <typename Handle> Handle* firstWithId(const std::vector<std::unique_ptr<Handle>>& list, int id) {
    for (const auto& handle : list)
        if (handle->getId() == id) return handle.get();
    return nullptr;
}

} // namespace

void AdsManager::createMoreApp(const std::string& url) {
    // The scene may hold the old page as well, so replacing the pointer alone would leave that
    // page on screen.
    if (_moreApp) _moreApp->removeFromParent();
    _moreApp = WebViewNode::create();
    _moreApp->setVisible(false);
    // Anchored at the lower edge with y = 0, the page leaves its free strip at the top: a screen
    // 1000 points high gives a page from 0 to 950.
    _moreApp->setContentSize({Game::SCREEN_SIZE.x, Game::SCREEN_SIZE.y - MORE_APP_BOTTOM_ROOM});
    _moreApp->setAnchorPoint({0.5f, 0.0f});
    _moreApp->setPosition({Game::SCREEN_CENTER.x, 0});
    loadOwnPage(*_moreApp, url, "createMoreApp");
}

// Attaches the page made by createMoreApp(). A page that already has a parent is detached first,
// so it can move to another scene; with a null parent it ends up detached.
void AdsManager::showMoreApp(eng::Node* parent) {
    if (!_moreApp) return;
    if (_moreApp->parent()) {
        eng::logLine("AdsManager: showMoreApp Error to add _moreApp to scene, already added.");
        _moreApp->removeFromParent(false);
    }
    if (!parent) return;
    parent->addChild(_moreApp, ADS_VIEW_Z_ORDER);
    _moreApp->setVisible(true);
}

// Takes the page out of the scene but keeps the node, so the next showMoreApp() needs no new load.
void AdsManager::hideMoreApp() {
    if (!_moreApp || !_moreApp->isVisible()) return;
    _moreApp->setVisible(false);
    if (_moreApp->parent()) _moreApp->removeFromParent(false);
}

void AdsManager::createWebViewIcon(const std::string& url) {
    if (refusedForRemoveAds("createWebViewIcon")) return;
    _webViewIconShowing = false;
    if (_webViewIcon) _webViewIcon->removeFromParent();
    _webViewIcon = WebViewNode::create();
    _webViewIcon->setVisible(false);
    _webViewIcon->setFocusEnabled(false);
    _webViewIcon->setContentSize({Game::SCREEN_SIZE.x, ICON_STRIP_HEIGHT});
    // The handlers are set before loadOwnPage() at the end, so they already apply to the strip's
    // first page.
    _webViewIcon->setOnShouldStartLoading([this](WebViewNode& view, const std::string& address) {
        return webViewIconShouldStartLoadWithRequest(view, address);
    });
    _webViewIcon->setOnDidFinishLoading([](WebViewNode&, const std::string& address) {
        eng::logf("AdsManager: webViewIconDidFinishLoad %s", eng::logExcerpt(address).c_str());
    });
    _webViewIcon->setOnDidFailLoading([](WebViewNode&, const std::string& address) {
        eng::logf("AdsManager: webViewIconDidFailLoad %s", eng::logExcerpt(address).c_str());
    });
    loadOwnPage(*_webViewIcon, url, "createWebViewIcon");
}

// Any gravity other than Bottom means the top. At the bottom the strip covers y = 0 to 100; at the
// top its upper edge lies on SCREEN_SIZE.y and it reaches 100 points down.
void AdsManager::showWebViewIcon(eng::Node* parent, int gravity) {
    if (refusedForRemoveAds("showWebViewIcon")) return;
    if (!_webViewIcon) return;
    if (_webViewIcon->parent()) {
        eng::logLine("AdsManager: showWebViewIcon Error to add _webViewIcon to scene, already added.");
        _webViewIcon->removeFromParent(false);
    }
    _webViewIconShowing = true;
    if (gravity == static_cast<int>(Gravity::Bottom)) {
        _webViewIcon->setAnchorPoint({0.5f, 0.0f});
        _webViewIcon->setPosition({Game::SCREEN_CENTER.x, 0});
    } else {
        _webViewIcon->setAnchorPoint({0.5f, 1.0f});
        _webViewIcon->setPosition({Game::SCREEN_CENTER.x, Game::SCREEN_SIZE.y});
    }
    if (!parent) return;
    parent->addChild(_webViewIcon, ADS_VIEW_Z_ORDER);
    _webViewIcon->setVisible(true);
}

void AdsManager::hideWebViewIcon() {
    if (refusedForRemoveAds("hideWebViewIcon")) return;
    _webViewIconShowing = false;
    if (!_webViewIcon) return;
    _webViewIcon->setVisible(false);
    if (_webViewIcon->parent()) _webViewIcon->removeFromParent(false);
}

// Loading starts in the AdsWebView constructor, while the ad is still hidden. A repeated id adds a
// second ad instead of replacing the first, and the calls that take an id then reach only the
// first.
void AdsManager::createWebViewAds(int id, const std::string& url, eng::Size size, eng::Vec2 position) {
    if (refusedForRemoveAds("createWebViewAds")) return;
    _webViewAds.push_back(std::make_unique<AdsWebView>(id, url, size, position));
}

void AdsManager::showWebViewAds(eng::Node* parent) {
    if (refusedForRemoveAds("showWebViewAds")) return;
    for (const auto& ad : _webViewAds)
        if (!ad->isVisible()) ad->show(parent, true);
}

void AdsManager::showWebViewAds(eng::Node* parent, int id) {
    if (refusedForRemoveAds("showWebViewAds")) return;
    AdsWebView* ad = firstWithId(_webViewAds, id);
    if (ad && !ad->isVisible()) ad->show(parent, true);
}

void AdsManager::hideWebViewAds() {
    if (refusedForRemoveAds("hideWebViewAds")) return;
    for (const auto& ad : _webViewAds)
        if (ad->isVisible()) ad->hide(true);
}

void AdsManager::hideWebViewAds(int id) {
    if (refusedForRemoveAds("hideWebViewAds")) return;
    AdsWebView* ad = firstWithId(_webViewAds, id);
    if (ad && ad->isVisible()) ad->hide(true);
}

bool AdsManager::isWebViewAdsVisible(int id) const {
    const AdsWebView* ad = firstWithId(_webViewAds, id);
    return ad && ad->isVisible();
}

// Click ads are created and shown without asking refusedForRemoveAds(), unlike the web-view ads
// above.
void AdsManager::createClickAd(int id, const std::string& url, eng::Size size, eng::Vec2 position) {
    _clickAds.push_back(std::make_unique<AdsClick>(id, url, size, position));
}

void AdsManager::showClickAd(eng::Node* parent, int id) {
    if (_clickAdsShowing) {
        eng::logLine("AdsManager: showClickAd return [_clickAdsShowing==true]");
        return;
    }
    // Stays set until the page answers with OK or NG; hideClickAd() does not lower it. Until then
    // a further showClickAd() returns at once.
    _clickAdsShowing = true;
    AdsClick* ad = firstWithId(_clickAds, id);
    if (ad && !ad->isVisible()) ad->show(parent, true);
    coverOtherAds();
}

// Hides every visible click ad and then undoes coverOtherAds(), so each showing should be ended
// through this call.
void AdsManager::hideClickAd() {
    for (const auto& ad : _clickAds)
        if (ad->isVisible()) ad->hide(true);
    restoreOtherAds();
}

void AdsManager::onAdsClickOK() {
    if (!_instance) return;
    // Lowered before the listener runs, so the listener may open the next click ad from its
    // handler.
    _instance->_clickAdsShowing = false;
    if (_instance->_adsClickListener) _instance->_adsClickListener->onAdsClickOK();
}

void AdsManager::onAdsClickNG() {
    if (!_instance) return;
    _instance->_clickAdsShowing = false;
    if (_instance->_adsClickListener) _instance->_adsClickListener->onAdsClickNG();
}

bool AdsManager::webViewAdsShouldStartLoadWithRequest(WebViewNode& view, const std::string& url) {
    // While paused, the load is refused and queued for 30 seconds later; a retry that still meets
    // the pause is postponed again.
    if (_paused) {
        loadLater(view, url);
        return false;
    }
    eng::logf("AdsWebView: webViewAdsShouldStartLoadWithRequest %s", eng::logExcerpt(url).c_str());
    // Only trusted ad pages open inside the ad. Any other address goes to the browser, and the
    // view keeps the page it has.
    if (AdsAddress::isTrustedAdPage(url)) return true;
    AdsAddress::openInBrowser(url);
    return false;
}

void AdsManager::webViewAdsDidFinishLoad(WebViewNode& view, const std::string& url) {
    eng::logf("AdsWebView: webViewAdsDidFinishLoad %s", eng::logExcerpt(url).c_str());
    const float width = view.contentSize().width;
    const float windowWidth = eng::Director::instance().designSize().width;
    // The script divides by the width again, so the view's own width cancels out. With a view 320
    // wide, a window of 640 and a GL width of 1280, zoom is 640; at a pixel ratio of 2 the page
    // gets 640 / (320 * 1) = 2. The fallback avoids a division by a zero window width.
    const float zoom = windowWidth > 0 ? width / windowWidth * Game::SCREEN_GL_SIZE.x : 1.0f;
    // The fixed text takes about 100 characters, which leaves ample room for two ordinary numbers;
    // snprintf would cut a longer result rather than write past the end.
    char script[256];
    std::snprintf(script, sizeof script,
                  "javascript:(function() { document.body.style.zoom = (%f / (%f * (window.devicePixelRatio / 2))); "
                  "})()",
                  zoom, width);
    view.evaluateJS(script);
    // The page must not scroll under the finger.
    view.evaluateJS("javascript:(function() { $('body').bind('touchmove', function(e) { e.preventDefault() }) })()");
    // The tag is the ad's id, set by AdsPage. This also brings back a view that
    // webViewAdsDidFailLoad() hid, but only if the ad is still meant to be visible.
    if (isWebViewAdsVisible(view.tag())) view.setVisible(true);
}

void AdsManager::webViewAdsDidFailLoad(WebViewNode& view, const std::string& url) {
    // An address that the view refuses is refused for good, and the view has said so once: asking
    // again would only fill the log.
    if (!AdsAddress::mayLoadInView(url)) return;
    eng::logf("AdsWebView: webViewAdsDidFailLoad %s", eng::logExcerpt(url).c_str());
    // Only the maker's own pages are hidden and tried again; a failed page from elsewhere is
    // logged and left alone.
    if (!AdsAddress::isMakerPage(url)) return;
    view.setVisible(false);
    loadLater(view, url);
}

// While paused a request is dropped without a later retry, unlike in the web-view ads.
bool AdsManager::webViewIconShouldStartLoadWithRequest(WebViewNode&, const std::string& url) {
    if (_paused) return false;
    eng::logf("AdsManager: webViewIconShouldStartLoadWithRequest %s", eng::logExcerpt(url).c_str());
    if (AdsAddress::isMakerPage(url)) return true;
    AdsAddress::openInBrowser(url);
    return false;
}

// The page answers through its links: an address with "_OK" or "_NG" is a signal and is never
// loaded. These tests come before "click-reward", so an address ending in "click-reward_OK" counts
// as an answer. The ad's own page needs "click-reward" in its address, or it would open in the
// browser.
bool AdsManager::clickAdsShouldStartLoadWithRequest(WebViewNode&, const std::string& url) {
    eng::logf("AdsClick: webViewAdsShouldStartLoadWithRequest %s", eng::logExcerpt(url).c_str());
    if (url.find("_OK") != std::string::npos) {
        // The first OK lowers the flag, so a repeated one is not reported twice.
        if (_clickAdsShowing) onAdsClickOK();
        return false;
    }
    if (url.find("_NG") != std::string::npos) {
        onAdsClickNG();
        return false;
    }
    if (url.find("click-reward") != std::string::npos) return true;
    AdsAddress::openInBrowser(url);
    return false;
}
