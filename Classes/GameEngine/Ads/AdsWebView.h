// Web pages laid over a scene: the page view node, web-view ads addressed by an id, and click ads
// whose pages report through special addresses whether a reward was earned.
#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/Scene/Node.h"
#include "Engine/Web/WebView.h"

#include <functional>
#include <memory>
#include <string>

/// A page view placed in the scene: a node with a size, a place and a visibility, that loads its
/// page through the engine's web view. Its callbacks get the node, so that a handler can read its
/// tag and size and run timed steps on it. The page itself is not drawn. Only addresses that
/// AdsAddress::mayLoadInView allows are fetched, redirects included; any other fails the load.
class WebViewNode : public eng::Node {
public:
    using ShouldStartLoading = std::function<bool(WebViewNode& view, const std::string& url)>;
    using LoadEnded = std::function<void(WebViewNode& view, const std::string& url)>;

    static std::shared_ptr<WebViewNode> create();
    WebViewNode();

    void setOnShouldStartLoading(ShouldStartLoading callback) { shouldStart_ = std::move(callback); }
    void setOnDidFinishLoading(LoadEnded callback) { didFinish_ = std::move(callback); }
    void setOnDidFailLoading(LoadEnded callback) { didFail_ = std::move(callback); }

    /// Starts navigating to `url` in a later frame (see eng::WebView::loadURL).
    void loadURL(const std::string& url) { page_.loadURL(url); }
    /// Runs a script in the current page.
    void evaluateJS(const std::string& script) { page_.evaluateJS(script); }
    /// Whether the view takes the keyboard focus when touched.
    void setFocusEnabled(bool on) { focusEnabled_ = on; }
    bool isFocusEnabled() const { return focusEnabled_; }

    /// The page underneath: its address, content and the scripts it was given.
    eng::WebView& page() { return page_; }
    const eng::WebView& page() const { return page_; }

private:
    eng::WebView page_;
    ShouldStartLoading shouldStart_;
    LoadEnded didFinish_;
    LoadEnded didFail_;
    bool focusEnabled_ = true;
};

/// Where the icon strip sits: Bottom is 1; every other value means the top.
enum class Gravity { Top = 0, Bottom = 1 };

/// Told how a click ad ended. Set on the hub with AdsManager::setAdsClickListener.
class AdsClickListener {
public:
    virtual ~AdsClickListener() = default;
    /// The page reported an earned reward.
    virtual void onAdsClickOK() = 0;
    /// The page reported no reward.
    virtual void onAdsClickNG() = 0;
};

/// A page with an id that the hub shows, hides, covers and restores: the common part of web-view
/// ads and click ads.
class AdsPage {
public:
    virtual ~AdsPage();
    AdsPage(const AdsPage&) = delete;
    AdsPage& operator=(const AdsPage&) = delete;

    /// `attach` false: makes the view visible, nothing else. `attach` true: the game wants it
    /// visible; a view attached elsewhere is detached first (with an error line), and with a
    /// parent it is added there at z 10000 and shown.
    void show(eng::Node* parent, bool attach);
    /// `detach` false: makes the view invisible, nothing else. `detach` true: the game no longer
    /// wants it; an attached view is hidden and detached.
    virtual void hide(bool detach);
    /// True when the game wants the ad visible.
    bool isVisible() const { return _visible; }
    int getId() const { return _id; }
    WebViewNode* getWebView() const { return _webView.get(); }

protected:
    /// Creates the view hidden, tagged `id`, of `size` points, centred on `position`.
    AdsPage(int id, eng::Size size, eng::Vec2 position, const char* alreadyAddedLine);

private:
    bool _visible = false;
    int _id;
    std::shared_ptr<WebViewNode> _webView;
    const char* _alreadyAddedLine;
};

/// A web-view ad. Its page may load in place only from the maker's domain and the ad network's
/// hosts; other addresses open in the browser.
class AdsWebView : public AdsPage {
public:
    /// Creates the ad hidden and starts loading `url`.
    AdsWebView(int id, const std::string& url, eng::Size size, eng::Vec2 position);
};

/// A click ad: a page whose addresses containing "_OK" or "_NG" report its result. Hiding it
/// loads its page again, ready for the next showing.
class AdsClick : public AdsPage {
public:
    AdsClick(int id, const std::string& url, eng::Size size, eng::Vec2 position);
    /// As AdsPage::hide, then loads the page again in every case.
    void hide(bool detach) override;

private:
    std::string _url;
};

/// The z order at which every ad view is attached.
constexpr int ADS_VIEW_Z_ORDER = 10000;
