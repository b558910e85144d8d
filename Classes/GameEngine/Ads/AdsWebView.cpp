/*
 * Wraps a web page as a scene node and builds the two kinds of page ads on it. A page event goes
 * from the inner page to the WebViewNode, then to the handler the ad installed, and from there to
 * the ads hub, which decides whether an address may load. The base class keeps the wish to show an
 * ad in _visible, apart from the node's own visibility, so an ad can be covered for a while and
 * restored. Handlers have to be set before the first load, because that load already consults
 * them.
 */
#include "GameEngine/Ads/AdsWebView.h"

#include "Engine/Base/Log.h"
#include "GameEngine/Ads/AdsAddress.h"
#include "GameEngine/Ads/AdsManager.h"

std::shared_ptr<WebViewNode> WebViewNode::create() {
    return std::make_shared<WebViewNode>();
}

WebViewNode::WebViewNode() : page_(&AdsAddress::httpClient()) {
    // Whatever a page or a redirect asks for, only trusted https addresses load in the game.
    page_.setAddressRule(AdsAddress::mayLoadInView);
    // The node outlives its page, so the page's callbacks may reach it; a handler may detach or
    // drop the node, which stays alive until the callback returns.
    page_.setOnShouldStartLoading([this](eng::WebView&, const std::string& url) {
        const std::shared_ptr<eng::Node> keep = self();
        // Without a handler the load is allowed, so a view such as the more-apps page is bound by
        // the address rule alone.
        return !shouldStart_ || shouldStart_(*this, url);
    });
    page_.setOnDidFinishLoading([this](eng::WebView&, const std::string& url) {
        const std::shared_ptr<eng::Node> keep = self();
        if (didFinish_) didFinish_(*this, url);
    });
    page_.setOnDidFailLoading([this](eng::WebView&, const std::string& url) {
        const std::shared_ptr<eng::Node> keep = self();
        if (didFail_) didFail_(*this, url);
    });
}

AdsPage::AdsPage(int id, eng::Size size, eng::Vec2 position, const char* alreadyAddedLine)
    : _id(id), _webView(WebViewNode::create()), _alreadyAddedLine(alreadyAddedLine) {
    _webView->setVisible(false);
    // The hub finds the ad again from its view through this tag.
    _webView->setTag(id);
    _webView->setContentSize(size);
    _webView->setAnchorPoint({0.5f, 0.5f});
    _webView->setPosition(position);
}

AdsPage::~AdsPage() {
    // The scene may share ownership of the node, so it would stay on screen if the handle merely
    // let go.
    _webView->removeFromParent();
}

// Without `attach` only the node's visibility changes and _visible keeps its value.
void AdsPage::show(eng::Node* parent, bool attach) {
    if (!attach) {
        _webView->setVisible(true);
        return;
    }
    // Set before the parent is checked, so an ad shown with a null parent counts as visible
    // although it is detached.
    _visible = true;
    if (_webView->parent()) {
        eng::logLine(_alreadyAddedLine);
        _webView->removeFromParent(false);
    }
    if (!parent) return;
    _webView->setVisible(true);
    parent->addChild(_webView, ADS_VIEW_Z_ORDER);
}

void AdsPage::hide(bool detach) {
    if (!detach) {
        _webView->setVisible(false);
        return;
    }
    _visible = false;
    if (_webView->parent()) {
        _webView->setVisible(false);
        _webView->removeFromParent(false);
    }
}

AdsWebView::AdsWebView(int id, const std::string& url, eng::Size size, eng::Vec2 position)
    : AdsPage(id, size, position, "AdsWebView: show Error to add WebViewAds to scene, already added.") {
    WebViewNode& view = *getWebView();
    view.setOnShouldStartLoading([](WebViewNode& page, const std::string& address) {
        // The hub is looked up at each event instead of being captured; once it is gone, loads are
        // refused.
        AdsManager* hub = AdsManager::existingInstance();
        return hub && hub->webViewAdsShouldStartLoadWithRequest(page, address);
    });
    view.setOnDidFinishLoading([](WebViewNode& page, const std::string& address) {
        if (AdsManager* hub = AdsManager::existingInstance()) hub->webViewAdsDidFinishLoad(page, address);
    });
    view.setOnDidFailLoading([](WebViewNode& page, const std::string& address) {
        if (AdsManager* hub = AdsManager::existingInstance()) hub->webViewAdsDidFailLoad(page, address);
    });
    view.loadURL(url);
}

AdsClick::AdsClick(int id, const std::string& url, eng::Size size, eng::Vec2 position)
    : AdsPage(id, size, position, "AdsClick: show Error to add ClickAds to scene, already added."), _url(url) {
    getWebView()->setOnShouldStartLoading([](WebViewNode& page, const std::string& address) {
        AdsManager* hub = AdsManager::existingInstance();
        return hub && hub->clickAdsShouldStartLoadWithRequest(page, address);
    });
    getWebView()->loadURL(url);
}

// The reload happens for either value of `detach`, and the request passes through the hub's
// click-ad check again.
void AdsClick::hide(bool detach) {
    AdsPage::hide(detach);
    // The next showing starts from the ad's own page again.
    getWebView()->loadURL(_url);
}
