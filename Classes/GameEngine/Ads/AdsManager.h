// The ads hub: the one place through which the game shows every kind of advertising.
//
// Banners (bottom strip and rectangle), interstitials and rewarded videos come from the plugin
// package's two networks outside Japan and from the host's networks in Japan; the facade sets up
// the right ones by device language. House ads and dialog ads come from the maker's login reply
// and are shown by timers in update(). Web pages (the more-apps page, the icon strip, web-view
// ads, click ads) are laid over the scene.
//
// The remove-ads purchase silences banners, house ads, dialog ads, web-view ads, the icon strip
// and the Japanese interstitials: each refused operation writes one line "AdsManager: <name>
// return [RemoveAds]" and changes nothing. The other interstitials and every rewarded video go on.
// Other refusals end "[NotInited]", "[VideoShowing]" or "[_clickAdsShowing==true]". No operation
// reports an error to its caller.
//
// Main thread only: the plugin and host events arrive there.
#pragma once

#include "GameEngine/Ads/AdsBanner.h"
#include "GameEngine/Ads/AdsVideoListener.h"
#include "GameEngine/Ads/AdsWebView.h"
#include "GameEngine/Singleton.h"
#include "Plugins/AdBanners.h"
#include "Plugins/AdInterstitials.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class HttpClient;
struct HttpResponse;
class Menu;
class MenuItemImage;
class Node;
} // namespace eng

/// The hub: AdsManager::getInstance() makes it on first use and runs init() once. The game never
/// calls destroyInstance() during a run; tests do.
class AdsManager : public plugins::AdBannerListener,
                   public plugins::AdInterstitialListener,
                   public RenewableSingleton<AdsManager> {
public:
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    /// The hub if it has been made, without making it.
    static AdsManager* existingInstance() { return _instance; }
    ~AdsManager() override;

    // ---- Set-up, remove-ads rule, lifecycle ---------------------------------------------------

    /// Loads the remove-ads purchase; unless it was bought, builds the more-apps page and the
    /// icon strip on the maker's web domain (hidden, loading at once).
    void init();
    /// The application went to the background: web-view ads postpone their loads, the icon
    /// strip refuses them.
    void pause();
    /// Back in front: clears the paused mark and asks the host to load its other-apps list.
    void resume();
    bool isPaused() const { return _paused; }
    /// Every frame of every scene but the splash: the house-ad timer, then the dialog-ad timer.
    /// `dt` (seconds) is not used; `layer` is the running scene's layer, where a house ad shows.
    void update(float dt, eng::Node* layer);
    /// The remove-ads purchase: drops every banner, web-view ad, the house ad and the icon strip
    /// for the rest of the run. The caller has saved the purchase already.
    void removeAds();
    bool isRemoveAds() const { return _removeAds; }

    // ---- Banners ------------------------------------------------------------------------------

    /// Starts the plugin banner network with the hub as its listener.
    void initBannerAdmob();
    /// Adds a plugin banner placement ("Banner", "IABRect").
    void createBannerAdmob(const std::string& name);
    /// Starts the host's Japanese banner network.
    void initBannerAdGeneration();
    /// Adds a host banner numbered by `name`; the host creates it at once. Points throughout.
    void createBannerAdGeneration(const std::string& name, const std::string& adId, float x, float y, float width,
                                  float height, float screenWidth, float screenHeight, float frameWidth,
                                  float frameHeight, bool flag, const std::string& alignment);
    /// Starts the host's other banner network for the media `mediaId`.
    void initBannerAdstir(const std::string& mediaId);
    /// Adds a banner of that network numbered by `name`, created by the host at once.
    void createBannerAdstir(const std::string& name, float x, float y, float width, float height, float screenWidth,
                            float screenHeight, float frameWidth, float frameHeight, const std::string& alignment);
    /// Shows every banner the game does not yet want visible.
    void showBanner();
    /// Shows the first banner of that name unless the game already wants it visible.
    void showBanner(const std::string& name);
    /// Hides every banner the game wants visible. Never refused.
    void hideBanner();
    /// Hides the first banner of that name if the game wants it visible. Never refused.
    void hideBanner(const std::string& name);
    /// The banner handles in creation order (owned by the hub).
    const std::vector<std::unique_ptr<AdsBanner>>& getBanners() const { return _banners; }

    // ---- Interstitials and rewarded videos ----------------------------------------------------

    /// Starts the plugin interstitial network with the hub as listener, caching automatically,
    /// and caches "Rewarded-Video".
    void initChartboost();
    /// Shows a plugin location; one whose name holds "Video" is a rewarded video and is refused
    /// while another video is showing.
    void showChartboost(const std::string& location);
    /// Whether the plugin location has an ad ready.
    bool isChartboostAvailable(const std::string& location);
    /// Whether any plugin interstitial or video is on screen.
    bool isChartboostVisible();
    /// Closes the plugin ad on screen.
    void hideChartboost();
    /// Starts the host's Japanese interstitial network.
    void initImobile(const std::string& publisherId, const std::string& mediaId);
    /// Prepares an interstitial spot of that network, and shows one.
    void createImobile(const std::string& spotId);
    void showImobile(const std::string& spotId);
    /// Starts the host's Japanese video network; not silenced by the purchase.
    void initVideoAdfurikun(const std::string& appKey);
    /// Whether the host has a video ready.
    bool isVideoAdfurikunReady();
    /// Asks the host to play its video; refused while another video is showing.
    void showVideoAdfurikun();
    /// Whether a rewarded video of either network can be shown.
    bool isVideoReady();
    /// Shows a rewarded video of the device language's network.
    void showVideo();
    /// The scene that hears video events (not owned; null for none). A new listener hears
    /// onAdsVideoReady() at once when a video is ready.
    void setAdsVideoListener(AdsVideoListener* listener);
    bool isVideoShowing() const { return _videoShowing; }
    /// The five video events; the host's natives and the plugin events reach the listener here.
    /// A failure reaches it as onAdsVideoClosed().
    static void onAdsVideoReady();
    static void onAdsVideoStarted();
    static void onAdsVideoReward();
    static void onAdsVideoClosed();
    static void onAdsVideoFailed();
    /// The host's further interstitial networks, offered for other set-ups: each init starts
    /// one, each create prepares an ad and each show asks the host to show it. An Adstir `spot`
    /// is a decimal number (-1 when it is not one).
    void initInterstitialAdstir(const std::string& mediaId, const std::vector<int>& spotIds);
    void createInterstitialAdstir(const std::string& spot);
    void showInterstitialAdstir(const std::string& spot);
    void initNend();
    void createInterstitialNend(const std::string& first, const std::string& second);
    void showInterstitialNend();
    void createFullBoardNend(const std::string& first, const std::string& second);
    void showFullBoardNend(const std::string& first);
    /// The host's other-apps dialog.
    void initOtherAID(const std::string& code);
    void showOtherAID();
    /// Fetches the interstitial-ratio document at `address` (an https address).
    void setInterstitialRatio(const std::string& address);
    /// The ratio document's reply: takes its integer members "nend" and "imobile" (50 when absent).
    void onInterstitialRatioHttpRequestCompleted(eng::HttpClient* client, const eng::HttpResponse* response);
    int getNendRatio() const { return _nendRatio; }
    int getImobileRatio() const { return _imobileRatio; }
    /// Does nothing beyond the remove-ads refusal.
    void showInterstitial(bool flag);

    // ---- House ads and dialog ads -------------------------------------------------------------

    /// Configures the house ad from the login reply: reuses the stored image when the links are
    /// those stored, otherwise downloads "https://" + imageLink (with "-hd.png" added when it
    /// holds no ".png") into "houseads.png". `frequency` is in minutes.
    void setHouseAds(const std::string& imageLink, const std::string& link, int frequency);
    /// True when the stored image is that of these links.
    bool loadedHouseAds(const std::string& imageLink, const std::string& link);
    /// The image download's reply: once the picture has decoded (a slice a frame, in later
    /// frames) stores it as "houseads.png", marks it stored and builds the layer; a failed
    /// download, a reply that is no picture or a file that cannot be written leaves it unstored
    /// with one log line.
    void onHouseAdsHttpRequestCompleted(eng::HttpClient* client, const eng::HttpResponse* response);
    /// Loads the stored image (a slice a frame) and then builds the house-ad layer, hidden. A
    /// stored image that has gone or does not load counts as never downloaded: it is downloaded
    /// again.
    void loadHouseAds();
    /// Allows or stops house ads.
    void showHouseAds(bool show);
    /// The house-ad timer: shows the layer on `layer` once per frequency period, at once when it was
    /// never shown. The time of the last showing is stored as signed 32-bit seconds.
    void processHouseAds(float dt, eng::Node* layer);
    /// The picture: opens the advertised link in the browser, closes the layer, restores the ads.
    void houseAdsClicked(eng::Node* sender);
    /// The close button: closes the layer and restores the other ads.
    void houseAdsCloseClicked(eng::Node* sender);
    /// The blocker behind the picture: takes touches, does nothing.
    void noneClicked(eng::Node* sender);
    /// The layer holding the house ad, or null before it is built.
    eng::Menu* getHouseAdsMenu() const { return _houseAdsMenu.get(); }
    eng::MenuItemImage* getHouseAdsItem() const { return _houseAdsItem.get(); }
    int getHouseAdsFrequency() const { return _houseAdsFrequency; }
    const std::string& getHouseAdsLink() const { return _houseAdsLink; }
    /// Enabled from the second return to the foreground of a run.
    void setEnableDialogAds(bool enable);
    /// Allowed while the title scene is on screen.
    void showDialogAds(bool show);
    /// The dialog ad of the login reply; `frequency` in minutes, 0 for none.
    void setDialogAds(const std::string& text, const std::string& link, int frequency);
    /// Whether the login reply carried a dialog ad (usable or not).
    void setHasDialogAds(bool has) { _hasDialogAds = has; }
    bool getHasDialogAds() const { return _hasDialogAds; }
    /// The dialog-ad timer: asks the host for the dialog once per frequency period, at once when
    /// none was ever shown. The time of the last dialog is stored as signed 32-bit seconds.
    void processDialogAds(float dt, eng::Node* layer);

    // ---- Web views, click ads and app views ---------------------------------------------------

    /// The more-apps page: the whole screen but the lowest 50 points, standing on the bottom edge;
    /// made hidden, loading `url` at once when it is on the maker's web domain.
    void createMoreApp(const std::string& url);
    /// Adds it to `parent` at z 10000 and shows it (moving it from where it was).
    void showMoreApp(eng::Node* parent);
    void hideMoreApp();
    /// The icon strip of the maker's other games: the screen's width by 100 points, hidden, never
    /// focused, loading `url` at once when it is on the maker's web domain.
    void createWebViewIcon(const std::string& url);
    /// `gravity` Gravity::Bottom (1) puts the strip at the bottom edge, any other value at the top.
    void showWebViewIcon(eng::Node* parent, int gravity);
    void hideWebViewIcon();
    /// Adds a web-view ad of `size` points centred on `position`, loading `url`.
    void createWebViewAds(int id, const std::string& url, eng::Size size, eng::Vec2 position);
    /// Shows on `parent` every web-view ad, or the first with `id`, that the game does not yet
    /// want visible.
    void showWebViewAds(eng::Node* parent);
    void showWebViewAds(eng::Node* parent, int id);
    /// Hides and detaches every web-view ad, or the first with `id`, that the game wants visible.
    void hideWebViewAds();
    void hideWebViewAds(int id);
    /// Whether the game wants the first web-view ad with `id` visible (false when there is none).
    bool isWebViewAdsVisible(int id) const;
    /// Adds a click ad of `size` points centred on `position`, loading `url`.
    void createClickAd(int id, const std::string& url, eng::Size size, eng::Vec2 position);
    /// Shows a click ad and covers the other ads; refused while a click ad's reward is pending.
    void showClickAd(eng::Node* parent, int id);
    /// Hides the click ads and restores the other ads. The pending reward stays pending.
    void hideClickAd();
    /// Whether a click ad is showing and its reward is pending.
    void setClickAdReward(bool showing) { _clickAdsShowing = showing; }
    bool getClickAdReward() const { return _clickAdsShowing; }
    /// The receiver of click-ad results (not owned; null for none).
    void setAdsClickListener(AdsClickListener* listener) { _adsClickListener = listener; }
    /// A click ad's page reported its result: the reward is no longer pending.
    static void onAdsClickOK();
    static void onAdsClickNG();

    /// The page callbacks. A web-view ad may load in place from the maker's web domain and the ad
    /// network's hosts (while paused it waits 30 s and asks again); the icon strip only from the
    /// maker's domain (nothing while paused); a click ad reads "_OK", "_NG" and "click-reward".
    /// Any other address opens in the browser. A finished web-view ad is zoomed to its width; a
    /// failed page of the maker's domain is hidden and tried again after 30 s.
    bool webViewAdsShouldStartLoadWithRequest(WebViewNode& view, const std::string& url);
    void webViewAdsDidFinishLoad(WebViewNode& view, const std::string& url);
    void webViewAdsDidFailLoad(WebViewNode& view, const std::string& url);
    bool webViewIconShouldStartLoadWithRequest(WebViewNode& view, const std::string& url);
    bool clickAdsShouldStartLoadWithRequest(WebViewNode& view, const std::string& url);

    WebViewNode* getMoreApp() const { return _moreApp.get(); }
    WebViewNode* getWebViewIcon() const { return _webViewIcon.get(); }
    const std::vector<std::unique_ptr<AdsWebView>>& getWebViewAds() const { return _webViewAds; }
    const std::vector<std::unique_ptr<AdsClick>>& getClickAds() const { return _clickAds; }

    // ---- Plugin banner events ------------------------------------------------------------------
    // Logged; an ad received for a banner the game wants visible shows it again, unless the
    // house ad covers the screen.

    void onAdReceived(const std::string& name) override;
    void onAdFailedToReceive(const std::string& name, const std::string& error) override;
    void onAdWillPresentScreen(const std::string& name) override;
    void onAdDidDismissScreen(const std::string& name) override;
    void onAdWillDismissScreen(const std::string& name) override;
    void onAdWillLeaveApplication(const std::string& name) override;

    // ---- Plugin interstitial events -------------------------------------------------------------
    // Logged. For a location whose name holds "Video" they become the video events: cached is
    // ready, display is started, reward, close is closed, a failed load is a close. A load that
    // found no ad (6) or could not fetch its assets (16) is cached again, whatever the location.

    void onCached(const std::string& location) override;
    bool shouldDisplay(const std::string& location) override;
    void onDisplay(const std::string& location) override;
    void onDismiss(const std::string& location) override;
    void onClose(const std::string& location) override;
    void onClick(const std::string& location) override;
    void onReward(const std::string& location, int amount) override;
    void onFailedToLoad(const std::string& location, int loadError) override;
    void onFailToRecordClick(const std::string& location, unsigned clickError) override;
    void onConfirmation() override;
    void onCompleteStore() override;

private:
    friend class Singleton<AdsManager>;
    AdsManager();

    /// Logs "AdsManager: <name> return [RemoveAds]" and answers true while remove-ads holds.
    bool refusedForRemoveAds(const char* name) const;
    /// Hides the banners, the icon strip and the web-view ads without changing what the game
    /// wants, while something covers the screen; restoreOtherAds() brings them back.
    void coverOtherAds();
    void restoreOtherAds();

    bool _removeAds = false;
    bool _paused = false;
    bool _chartboostInited = false;
    bool _imobileInited = false;
    bool _adstirInterstitialInited = false;
    bool _nendInited = false;
    bool _adfurikunInited = false;
    std::shared_ptr<WebViewNode> _moreApp;
    bool _webViewIconShowing = false;
    std::shared_ptr<WebViewNode> _webViewIcon;
    std::vector<std::unique_ptr<AdsWebView>> _webViewAds;
    /// Stores the links and downloads the house-ad picture, unless a download is under way.
    void downloadHouseAds(const std::string& imageLink, const std::string& link, int frequency);
    /// Builds the hidden house-ad layer around the stored picture, already loaded.
    void buildHouseAds();
    std::shared_ptr<eng::MenuItemImage> _houseAdsItem;
    std::string _houseAdsLink;
    int32_t _houseAdsFrequency = 60;
    bool _showHouseAds = false;
    bool _houseAdsDownloading = false;
    bool _houseAdsLoading = false; // the stored image, a slice a frame
    std::shared_ptr<eng::Menu> _houseAdsMenu;
    bool _enableDialogAds = false;
    bool _hasDialogAds = false;
    bool _showDialogAds = false;
    std::string _dialogAdsText;
    std::string _dialogAdsLink;
    int32_t _dialogAdsFrequency = 0;
    std::vector<std::unique_ptr<AdsBanner>> _banners;
    int32_t _nendRatio = 50;
    int32_t _imobileRatio = 50;
    bool _videoShowing = false;
    AdsVideoListener* _adsVideoListener = nullptr;
    bool _clickAdsShowing = false;
    std::vector<std::unique_ptr<AdsClick>> _clickAds;
    AdsClickListener* _adsClickListener = nullptr;
    /// Ends with the hub, so that replies still on their way are dropped.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};
