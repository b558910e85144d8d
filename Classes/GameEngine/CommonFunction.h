// The native side of the host bridge.
//
// Each operation calls the host method of the same name on the host's bridge object through the
// host runtime in force, converting the arguments and the result. Without a host object, or when
// the host lacks a method, an operation yields its neutral result without a log line: "" for a
// text, false for a bool (true for registerNotifications), 0 for getCurrentTime, nothing for a
// void operation. Nothing is cached between calls.
//
// The host calls back through six registered natives: one generic key/value callback and five
// rewarded-video events. They are delivered on the main thread, and a null receiver drops them.
#pragma once

#include "GameEngine/Singleton.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// CommonFunction::getInstance(): the bridge, made on first use and kept for the whole run.
class CommonFunction : public Singleton<CommonFunction> {
public:
    CommonFunction(const CommonFunction&) = delete;
    CommonFunction& operator=(const CommonFunction&) = delete;

    using CommonCallback = std::function<void(const std::string& key, const std::string& value)>;
    using VideoCallback = std::function<void()>;

    /// The bridge's class path and the static method that returns its object.
    static constexpr const char* HOST_CLASS = "com/hollowfen/gameengine/CommonFunction";
    static constexpr const char* HOST_INSTANCE_DESCRIPTOR = "()Lcom/hollowfen/gameengine/CommonFunction;";

    /// The five video events, in the order of their natives.
    enum VideoEvent { VIDEO_READY, VIDEO_STARTED, VIDEO_REWARD, VIDEO_CLOSED, VIDEO_FAILED, VIDEO_EVENT_COUNT };

    virtual std::string getPackageName();
    virtual std::string getPackageVersion();
    virtual std::string getOSVersion();
    virtual std::string getModelName();
    /// Always empty: no caller needs an advertising identifier.
    virtual std::string getIDFA();
    /// The host clock in whole seconds since the epoch: the low 32 bits of the host's value, signed.
    virtual int32_t getCurrentTime();
    virtual bool isAppInstalled(const std::string& scheme);
    virtual bool isTablet();
    /// Stores the receiver of the generic host callback (null drops it), then registers its native.
    virtual void setCommonCallback(CommonCallback callback);
    /// Does nothing: the host asks for the permission itself.
    virtual void grantNotificationsPermission();
    virtual bool registerNotifications();
    virtual void unregisterNotifications();
    virtual void scheduleNotification(const std::string& message, const std::string& tag, int delayMinutes, int second,
                                      bool repeat, int intervalMinutes);
    virtual bool isNotificationScheduled(const std::string& tag);
    virtual std::string getScheduledNotifications();
    virtual void cancelNotification(const std::string& tag);
    virtual void cancelAllNotifications();
    virtual void initGameShare();
    virtual void setGameShareInfo(const char* title, const char* text, const char* link, const char* imagePath);
    virtual void showGameShare();
    virtual void showGameShareMail(const std::string& address);
    virtual void showGameShareTwitter();
    virtual void showGameShareFacebook();
    virtual void showGameShareLine();
    virtual void showGameShareInstagram();
    virtual void initAmazon(const char* key, bool flag);
    virtual void showAmazon();
    virtual void hideAmazon();
    virtual void showAmazonDialog();
    virtual void showDialogAds(const std::string& title, const std::string& message, const std::string& cancelText,
                               const std::string& confirmText, const std::string& link);
    virtual void initAdstirBanner(const char* mediaId);
    virtual void createAdstirBanner(int bannerId, float x, float y, float width, float height, float screenWidth,
                                    float screenHeight, float frameWidth, float frameHeight,
                                    const std::string& alignment);
    virtual void showAdstirBanner(int bannerId);
    virtual void hideAdstirBanner(int bannerId);
    virtual void initAdstirInterstitial(const char* mediaId, const std::vector<int>& spotIds);
    virtual void createAdstirInterstitial(int spotId);
    virtual void showAdstirInterstitial(int spotId);
    virtual void initAdGenerationBanner();
    virtual void createAdGenerationBanner(int bannerId, const char* adId, float x, float y, float width, float height,
                                          float screenWidth, float screenHeight, float frameWidth, float frameHeight,
                                          bool flag, const std::string& alignment);
    virtual void showAdGenerationBanner(int bannerId);
    virtual void hideAdGenerationBanner(int bannerId);
    virtual void initAID(const char* code);
    virtual void startAIDLoading();
    virtual void stopAIDLoading();
    virtual void showAIDDialog();
    virtual void initNend();
    virtual void createNendInterstitial(const char* first, const char* second);
    virtual void showNendInterstitial();
    virtual void createNendFullBoard(const char* first, const char* second);
    virtual void showNendFullBoard(const char* first);
    virtual void initImobile(const char* publisherId, const char* mediaId);
    virtual void createImobile(const char* spotId);
    virtual void showImobile(const char* spotId);
    /// Stores the five video receivers (any may be null), then registers the five video natives.
    virtual void setAdsVideoCallback(VideoCallback ready, VideoCallback started, VideoCallback reward,
                                     VideoCallback closed, VideoCallback failed);
    virtual void initAdfurikunVideo(const char* appKey);
    virtual bool isAdfurikunVideoReady();
    virtual void showAdfurikunVideo();
    virtual void adBrixIAPTracking(const std::string& transactionId, const std::string& productId,
                                   const std::string& productName, float price, const std::string& currencyCode);
    virtual void initWebView();
    virtual void hideWebView();
    virtual bool isWebViewVisible();
    virtual void openUrl(const char* url, bool flag);
    /// Does nothing: the host draws its spinner on demand.
    virtual void initSpinner();
    virtual void showSpinner(const char* text);
    virtual void hideSpinner();
    /// True when the host's bridge object can be reached.
    virtual bool getJavaInstance();

    /// Entry points of the natives: the host runtime calls these when the host calls back.
    static void deliverCommon(const std::string& key, const std::string& value);
    static void deliverVideoEvent(VideoEvent event);

    virtual ~CommonFunction() = default;

private:
    friend class Singleton<CommonFunction>;
    CommonFunction() = default;

    CommonCallback commonCallback;
    std::array<VideoCallback, VIDEO_EVENT_COUNT> adsVideoCallbacks;
};
