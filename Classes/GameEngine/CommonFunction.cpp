#include "GameEngine/CommonFunction.h"

#include "GameEngine/HostRuntime.h"

#include <optional>

namespace {

constexpr const char* TEXT_RESULT = ")Ljava/lang/String;";

std::optional<HostValue> callHost(const char* name, const std::string& descriptor,
                                  const std::vector<HostValue>& args = {}) {
    HostRuntime* runtime = HostRuntime::current();
    if (!runtime || !runtime->hasHostObject()) return std::nullopt;
    return runtime->call(name, descriptor, args);
}

std::string textCall(const char* name, const std::string& parameters = "", const std::vector<HostValue>& args = {}) {
    const auto result = callHost(name, "(" + parameters + TEXT_RESULT, args);
    if (result)
        if (const auto* text = std::get_if<std::string>(&*result)) return *text;
    return {};
}

bool boolCall(const char* name, const std::string& parameters, const std::vector<HostValue>& args, bool neutral) {
    const auto result = callHost(name, "(" + parameters + ")Z", args);
    if (result)
        if (const auto* value = std::get_if<bool>(&*result)) return *value;
    return neutral;
}

void voidCall(const char* name, const std::string& parameters = "", const std::vector<HostValue>& args = {}) {
    callHost(name, "(" + parameters + ")V", args);
}

// A null C string reaches the host as an empty one, never as a crash.
HostValue text(const char* value) {
    return std::string(value ? value : "");
}
HostValue text(const std::string& value) {
    return value;
}

constexpr const char* S = "Ljava/lang/String;";

std::string repeat(const char* piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

void registerNatives(const std::vector<std::string>& names) {
    if (HostRuntime* runtime = HostRuntime::current()) runtime->registerNatives(names);
}

} // namespace

std::string CommonFunction::getPackageName() {
    return textCall("getPackageName");
}
std::string CommonFunction::getPackageVersion() {
    return textCall("getPackageVersion");
}
std::string CommonFunction::getOSVersion() {
    return textCall("getOSVersion");
}
std::string CommonFunction::getModelName() {
    return textCall("getModelName");
}
std::string CommonFunction::getIDFA() {
    return {};
}

int32_t CommonFunction::getCurrentTime() {
    const auto result = callHost("getCurrentTime", "()J");
    if (result)
        if (const auto* value = std::get_if<int64_t>(&*result))
            return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*value) & 0xffffffffu));
    return 0;
}

bool CommonFunction::isAppInstalled(const std::string& scheme) {
    return boolCall("isAppInstalled", S, {text(scheme)}, false);
}
bool CommonFunction::isTablet() {
    return boolCall("isTablet", "", {}, false);
}

void CommonFunction::setCommonCallback(CommonCallback callback) {
    commonCallback = std::move(callback);
    registerNatives({"onCommonCallback"});
}

void CommonFunction::grantNotificationsPermission() {}
bool CommonFunction::registerNotifications() {
    return boolCall("registerNotifications", "", {}, true);
}
void CommonFunction::unregisterNotifications() {
    voidCall("unregisterNotifications");
}

void CommonFunction::scheduleNotification(const std::string& message, const std::string& tag, int delayMinutes,
                                          int second, bool repeatIt, int intervalMinutes) {
    voidCall("scheduleNotification", std::string(S) + S + "IIZI",
             {text(message), text(tag), delayMinutes, second, repeatIt, intervalMinutes});
}
bool CommonFunction::isNotificationScheduled(const std::string& tag) {
    return boolCall("isNotificationScheduled", S, {text(tag)}, false);
}
std::string CommonFunction::getScheduledNotifications() {
    return textCall("getScheduledNotifications");
}
void CommonFunction::cancelNotification(const std::string& tag) {
    voidCall("cancelNotification", S, {text(tag)});
}
void CommonFunction::cancelAllNotifications() {
    voidCall("cancelAllNotifications");
}

void CommonFunction::initGameShare() {
    voidCall("initGameShare");
}
void CommonFunction::setGameShareInfo(const char* title, const char* message, const char* link, const char* imagePath) {
    voidCall("setGameShareInfo", repeat(S, 4), {text(title), text(message), text(link), text(imagePath)});
}
void CommonFunction::showGameShare() {
    voidCall("showGameShare");
}
void CommonFunction::showGameShareMail(const std::string& address) {
    voidCall("showGameShareMail", S, {text(address)});
}
void CommonFunction::showGameShareTwitter() {
    voidCall("showGameShareTwitter");
}
void CommonFunction::showGameShareFacebook() {
    voidCall("showGameShareFacebook");
}
void CommonFunction::showGameShareLine() {
    voidCall("showGameShareLine");
}
void CommonFunction::showGameShareInstagram() {
    voidCall("showGameShareInstagram");
}

void CommonFunction::initAmazon(const char* key, bool flag) {
    voidCall("initAmazon", std::string(S) + "Z", {text(key), flag});
}
void CommonFunction::showAmazon() {
    voidCall("showAmazon");
}
void CommonFunction::hideAmazon() {
    voidCall("hideAmazon");
}
void CommonFunction::showAmazonDialog() {
    voidCall("showAmazonDialog");
}

void CommonFunction::showDialogAds(const std::string& title, const std::string& message, const std::string& cancelText,
                                   const std::string& confirmText, const std::string& link) {
    voidCall("showDialogAds", repeat(S, 5),
             {text(title), text(message), text(cancelText), text(confirmText), text(link)});
}

void CommonFunction::initAdstirBanner(const char* mediaId) {
    voidCall("initAdstirBanner", S, {text(mediaId)});
}
void CommonFunction::createAdstirBanner(int bannerId, float x, float y, float width, float height, float screenWidth,
                                        float screenHeight, float frameWidth, float frameHeight,
                                        const std::string& alignment) {
    voidCall("createAdstirBanner", std::string("I") + repeat("F", 8) + S,
             {bannerId, x, y, width, height, screenWidth, screenHeight, frameWidth, frameHeight, text(alignment)});
}
void CommonFunction::showAdstirBanner(int bannerId) {
    voidCall("showAdstirBanner", "I", {bannerId});
}
void CommonFunction::hideAdstirBanner(int bannerId) {
    voidCall("hideAdstirBanner", "I", {bannerId});
}
void CommonFunction::initAdstirInterstitial(const char* mediaId, const std::vector<int>& spotIds) {
    voidCall("initAdstirInterstitial", std::string(S) + "[I",
             {text(mediaId), std::vector<int32_t>(spotIds.begin(), spotIds.end())});
}
void CommonFunction::createAdstirInterstitial(int spotId) {
    voidCall("createAdstirInterstitial", "I", {spotId});
}
void CommonFunction::showAdstirInterstitial(int spotId) {
    voidCall("showAdstirInterstitial", "I", {spotId});
}

void CommonFunction::initAdGenerationBanner() {
    voidCall("initAdGenerationBanner");
}
void CommonFunction::createAdGenerationBanner(int bannerId, const char* adId, float x, float y, float width,
                                              float height, float screenWidth, float screenHeight, float frameWidth,
                                              float frameHeight, bool flag, const std::string& alignment) {
    voidCall("createAdGenerationBanner", std::string("I") + S + repeat("F", 8) + "Z" + S,
             {bannerId, text(adId), x, y, width, height, screenWidth, screenHeight, frameWidth, frameHeight, flag,
              text(alignment)});
}
void CommonFunction::showAdGenerationBanner(int bannerId) {
    voidCall("showAdGenerationBanner", "I", {bannerId});
}
void CommonFunction::hideAdGenerationBanner(int bannerId) {
    voidCall("hideAdGenerationBanner", "I", {bannerId});
}

void CommonFunction::initAID(const char* code) {
    voidCall("initAID", S, {text(code)});
}
void CommonFunction::startAIDLoading() {
    voidCall("startAIDLoading");
}
void CommonFunction::stopAIDLoading() {
    voidCall("stopAIDLoading");
}
void CommonFunction::showAIDDialog() {
    voidCall("showAIDDialog");
}

void CommonFunction::initNend() {
    voidCall("initNend");
}
void CommonFunction::createNendInterstitial(const char* first, const char* second) {
    voidCall("createNendInterstitial", repeat(S, 2), {text(first), text(second)});
}
void CommonFunction::showNendInterstitial() {
    voidCall("showNendInterstitial");
}
void CommonFunction::createNendFullBoard(const char* first, const char* second) {
    voidCall("createNendFullBoard", repeat(S, 2), {text(first), text(second)});
}
void CommonFunction::showNendFullBoard(const char* first) {
    voidCall("showNendFullBoard", S, {text(first)});
}

void CommonFunction::initImobile(const char* publisherId, const char* mediaId) {
    voidCall("initImobile", repeat(S, 2), {text(publisherId), text(mediaId)});
}
void CommonFunction::createImobile(const char* spotId) {
    voidCall("createImobile", S, {text(spotId)});
}
void CommonFunction::showImobile(const char* spotId) {
    voidCall("showImobile", S, {text(spotId)});
}

void CommonFunction::setAdsVideoCallback(VideoCallback ready, VideoCallback started, VideoCallback reward,
                                         VideoCallback closed, VideoCallback failed) {
    adsVideoCallbacks = {std::move(ready), std::move(started), std::move(reward), std::move(closed), std::move(failed)};
    registerNatives(
        {"onAdsVideoReady", "onAdsVideoStarted", "onAdsVideoReward", "onAdsVideoClosed", "onAdsVideoFailed"});
}

void CommonFunction::initAdfurikunVideo(const char* appKey) {
    voidCall("initAdfurikunVideo", S, {text(appKey)});
}
bool CommonFunction::isAdfurikunVideoReady() {
    return boolCall("isAdfurikunVideoReady", "", {}, false);
}
void CommonFunction::showAdfurikunVideo() {
    voidCall("showAdfurikunVideo");
}

void CommonFunction::adBrixIAPTracking(const std::string& transactionId, const std::string& productId,
                                       const std::string& productName, float price, const std::string& currencyCode) {
    voidCall("adBrixIAPTracking", repeat(S, 3) + "F" + S,
             {text(transactionId), text(productId), text(productName), price, text(currencyCode)});
}

void CommonFunction::initWebView() {
    voidCall("initWebView");
}
void CommonFunction::hideWebView() {
    voidCall("hideWebView");
}
bool CommonFunction::isWebViewVisible() {
    return boolCall("isWebViewVisible", "", {}, false);
}
void CommonFunction::openUrl(const char* url, bool flag) {
    voidCall("openUrl", std::string(S) + "Z", {text(url), flag});
}

void CommonFunction::initSpinner() {}
void CommonFunction::showSpinner(const char* message) {
    voidCall("showSpinner", S, {text(message)});
}
void CommonFunction::hideSpinner() {
    voidCall("hideSpinner");
}

bool CommonFunction::getJavaInstance() {
    HostRuntime* runtime = HostRuntime::current();
    return runtime && runtime->hasHostObject();
}

void CommonFunction::deliverCommon(const std::string& key, const std::string& value) {
    // Copy the receiver first: it may replace itself while it runs.
    const CommonCallback receiver = getInstance()->commonCallback;
    if (receiver) receiver(key, value);
}

void CommonFunction::deliverVideoEvent(VideoEvent event) {
    if (event < 0 || event >= VIDEO_EVENT_COUNT) return;
    const VideoCallback receiver = getInstance()->adsVideoCallbacks[event];
    if (receiver) receiver();
}
