#include "GameEngine/Ads/AdsWebView.h"

#include "Engine/Base/Log.h"
#include "GameEngine/Ads/AdsManager.h"

std::shared_ptr<WebViewNode> WebViewNode::create() {
    return std::make_shared<WebViewNode>();
}

WebViewNode::WebViewNode() {
    // The node outlives its page, so the page's callbacks may reach it; a handler may detach or
    // drop the node, which stays alive until the callback returns.
    page_.setOnShouldStartLoading([this](eng::WebView&, const std::string& url) {
        const std::shared_ptr<eng::Node> keep = self();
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

namespace {

std::shared_ptr<WebViewNode> makeView(int id, eng::Size size, eng::Vec2 position) {
    auto view = WebViewNode::create();
    view->setVisible(false);
    view->setTag(id);
    view->setContentSize(size);
    view->setAnchorPoint({0.5f, 0.5f});
    view->setPosition(position);
    return view;
}

// Shared by both handles: see AdsWebView::show.
void showView(WebViewNode& view, bool& visible, eng::Node* parent, bool attach, const char* errorLine) {
    if (!attach) {
        view.setVisible(true);
        return;
    }
    visible = true;
    if (view.parent()) {
        eng::logLine(errorLine);
        view.removeFromParent(false);
    }
    if (!parent) return;
    view.setVisible(true);
    parent->addChild(view.self(), ADS_VIEW_Z_ORDER);
}

void hideView(WebViewNode& view, bool& visible, bool detach) {
    if (!detach) {
        view.setVisible(false);
        return;
    }
    visible = false;
    if (view.parent()) {
        view.setVisible(false);
        view.removeFromParent(false);
    }
}

} // namespace

AdsWebView::AdsWebView(int id, const std::string& url, eng::Size size, eng::Vec2 position)
    : _id(id), _webView(makeView(id, size, position)) {
    _webView->setOnShouldStartLoading([](WebViewNode& view, const std::string& address) {
        AdsManager* hub = AdsManager::existingInstance();
        return hub && hub->webViewAdsShouldStartLoadWithRequest(view, address);
    });
    _webView->setOnDidFinishLoading([](WebViewNode& view, const std::string& address) {
        if (AdsManager* hub = AdsManager::existingInstance()) hub->webViewAdsDidFinishLoad(view, address);
    });
    _webView->setOnDidFailLoading([](WebViewNode& view, const std::string& address) {
        if (AdsManager* hub = AdsManager::existingInstance()) hub->webViewAdsDidFailLoad(view, address);
    });
    _webView->loadURL(url);
}

AdsWebView::~AdsWebView() {
    _webView->removeFromParent();
}

void AdsWebView::show(eng::Node* parent, bool attach) {
    showView(*_webView, _visible, parent, attach, "AdsWebView: show Error to add WebViewAds to scene, already added.");
}

void AdsWebView::hide(bool detach) {
    hideView(*_webView, _visible, detach);
}

AdsClick::AdsClick(int id, const std::string& url, eng::Size size, eng::Vec2 position)
    : _id(id), _webView(makeView(id, size, position)), _url(url) {
    _webView->setOnShouldStartLoading([](WebViewNode& view, const std::string& address) {
        AdsManager* hub = AdsManager::existingInstance();
        return hub && hub->clickAdsShouldStartLoadWithRequest(view, address);
    });
    _webView->loadURL(url);
}

AdsClick::~AdsClick() {
    _webView->removeFromParent();
}

void AdsClick::show(eng::Node* parent, bool attach) {
    showView(*_webView, _visible, parent, attach, "AdsClick: show Error to add ClickAds to scene, already added.");
}

void AdsClick::hide(bool detach) {
    hideView(*_webView, _visible, detach);
    // The next showing starts from the ad's own page again.
    _webView->loadURL(_url);
}
