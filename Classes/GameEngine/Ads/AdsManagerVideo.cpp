// Interstitials and rewarded videos: the plugin network outside Japan, the host's networks in
// Japan, the video events that reach the scenes, and the interstitial-ratio document.
#include "GameEngine/Ads/AdsManager.h"

#include "Engine/Base/Log.h"
#include "Engine/Base/TextFormat.h"
#include "Engine/Net/HttpClient.h"
#include "Game.h"
#include "GameEngine/Ads/AdsAddress.h"
#include "GameEngine/CommonFunction.h"
#include "Plugins/Plugins.h"

#include <rapidjson/document.h>

namespace {

// The name itself marks a video: it contains "Video", so isVideoLocation() holds for it and its
// events go on to the scene.
constexpr const char* REWARDED_VIDEO = "Rewarded-Video";
/// The plugin's load-error codes after which the location is worth caching again.
constexpr int LOAD_ERROR_NO_AD_FOUND = 6;
constexpr int LOAD_ERROR_ASSETS_DOWNLOAD_FAILURE = 16;

// A case-sensitive search anywhere in the name: "Rewarded-Video" counts as a video,
// "rewarded-video" does not. Showing and most of the plugin's events depend on it, so a new video
// location must carry the word in exactly this form.
bool isVideoLocation(const std::string& location) {
    return location.find("Video") != std::string::npos;
}

/// The integer member `name` of `doc`, or `fallback` when it is absent or not an integer.
int intMember(const rapidjson::Document& doc, const char* name, int fallback) {
    // FindMember() requires `doc` to be an object, so the caller checks IsObject() first.
    const auto member = doc.FindMember(name);
    // IsInt() does not convert: 70 is taken, while 70.5 or the text "70" gives the fallback.
    if (member == doc.MemberEnd() || !member->value.IsInt()) return fallback;
    return member->value.GetInt();
}

} // namespace

// Until this has run, the other Chartboost methods only log and return, because they test
// _chartboostInited. The manager registers itself as the listener before it asks for the first
// rewarded video, so the events of that load have a receiver.
void AdsManager::initChartboost() {
    plugins::AdInterstitialService& network = plugins::adInterstitials();
    network.init();
    network.setListener(this);
    network.setAutoCacheAds(true);
    network.cache(REWARDED_VIDEO);
    _chartboostInited = true;
}

// Shows the ad of one location, if the network is initialised. Unlike most interstitial methods of
// the host's networks, the video path does not ask refusedForRemoveAds(), so rewarded videos stay
// on offer.
void AdsManager::showChartboost(const std::string& location) {
    if (!_chartboostInited) {
        eng::logLine("AdsManager: showChartboost return [NotInited]");
        return;
    }
    // Only videos take part in the _videoShowing guard; an interstitial at another location passes
    // even while the flag is set.
    if (isVideoLocation(location)) {
        if (_videoShowing) {
            eng::logLine("AdsManager: showChartboost return [VideoShowing]");
            return;
        }
        // Raised before show(), so a close or failure reported from inside that call finds the
        // flag set and clears it. onAdsVideoClosed() and onAdsVideoFailed() are what lower it
        // again.
        _videoShowing = true;
    }
    eng::logf("AdsManager: showChartboost %s", location.c_str());
    plugins::adInterstitials().show(location);
}

bool AdsManager::isChartboostAvailable(const std::string& location) {
    if (!_chartboostInited) {
        eng::logLine("AdsManager: isChartboostAvailable return [NotInited]");
        return false;
    }
    return plugins::adInterstitials().hasCached(location);
}

bool AdsManager::isChartboostVisible() {
    if (!_chartboostInited) {
        eng::logLine("AdsManager: isChartboostVisible return [NotInited]");
        return false;
    }
    return plugins::adInterstitials().isAnyViewVisible();
}

void AdsManager::hideChartboost() {
    if (!_chartboostInited) {
        eng::logLine("AdsManager: hideChartboost return [NotInited]");
        return;
    }
    plugins::adInterstitials().closeImpression();
}

// After a refusal _imobileInited is not set here, so without an earlier successful call create and
// show stop at their own [NotInited] check.
void AdsManager::initImobile(const std::string& publisherId, const std::string& mediaId) {
    if (refusedForRemoveAds("initInterstitialImobile")) return;
    CommonFunction::getInstance()->initImobile(publisherId.c_str(), mediaId.c_str());
    _imobileInited = true;
}

// The order is initImobile(), then this for a spot, then showImobile() with the same spot id.
void AdsManager::createImobile(const std::string& spotId) {
    if (refusedForRemoveAds("createImobile")) return;
    if (!_imobileInited) {
        eng::logLine("AdsManager: createImobile return [NotInited]");
        return;
    }
    CommonFunction::getInstance()->createImobile(spotId.c_str());
}

void AdsManager::showImobile(const std::string& spotId) {
    if (refusedForRemoveAds("showImobile")) return;
    if (!_imobileInited) {
        eng::logLine("AdsManager: showImobile return [NotInited]");
        return;
    }
    CommonFunction::getInstance()->showImobile(spotId.c_str());
}

void AdsManager::initVideoAdfurikun(const std::string& appKey) {
    CommonFunction::getInstance()->initAdfurikunVideo(appKey.c_str());
    _adfurikunInited = true;
}

bool AdsManager::isVideoAdfurikunReady() {
    if (!_adfurikunInited) {
        eng::logLine("AdsManager: isVideoAdfurikunReady return [NotInited]");
        return false;
    }
    return CommonFunction::getInstance()->isAdfurikunVideoReady();
}

// Shares _videoShowing with showChartboost(), so a video of one network cannot be started over a
// video of the other. The flag is raised before the host call for the same reason as there.
void AdsManager::showVideoAdfurikun() {
    if (!_adfurikunInited) {
        eng::logLine("AdsManager: showVideoAdfurikun return [NotInited]");
        return;
    }
    if (_videoShowing) {
        eng::logLine("AdsManager: showVideoAdfurikun return [VideoShowing]");
        return;
    }
    _videoShowing = true;
    CommonFunction::getInstance()->showAdfurikunVideo();
}

// A network that was not initialised counts as not ready, so one initialised network is enough for
// a true answer. The Chartboost question is asked only when Adfurikun says no.
bool AdsManager::isVideoReady() {
    return isVideoAdfurikunReady() || isChartboostAvailable(REWARDED_VIDEO);
}

// Both branches do their own checks. A refused call leaves just a log line, and the listener gets
// no event for it.
void AdsManager::showVideo() {
    if (Game::isJapanese())
        showVideoAdfurikun();
    else
        showChartboost(REWARDED_VIDEO);
}

// The pointer is stored without ownership, so a scene has to pass nullptr before it is destroyed.
// The host gets static functions, which find the listener again through _instance; that is why
// _adsVideoListener is set before the host callbacks are registered and before the ready event is
// sent.
void AdsManager::setAdsVideoListener(AdsVideoListener* listener) {
    _adsVideoListener = listener;
    if (listener) {
        CommonFunction::getInstance()->setAdsVideoCallback(&AdsManager::onAdsVideoReady, &AdsManager::onAdsVideoStarted,
                                                           &AdsManager::onAdsVideoReward, &AdsManager::onAdsVideoClosed,
                                                           &AdsManager::onAdsVideoFailed);
        // The new scene learns at once that it may offer a video.
        if (isVideoReady()) onAdsVideoReady();
    } else {
        CommonFunction::getInstance()->setAdsVideoCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

// Both networks meet in these static handlers: the host calls them through the registered
// callbacks, the plugin through onCached(), onDisplay(), onReward() and onClose(). An event that
// arrives without a manager or a listener is dropped.
void AdsManager::onAdsVideoReady() {
    if (_instance && _instance->_adsVideoListener) _instance->_adsVideoListener->onAdsVideoReady();
}

void AdsManager::onAdsVideoStarted() {
    if (_instance && _instance->_adsVideoListener) _instance->_adsVideoListener->onAdsVideoStarted();
}

void AdsManager::onAdsVideoReward() {
    if (_instance && _instance->_adsVideoListener) _instance->_adsVideoListener->onAdsVideoReward();
}

void AdsManager::onAdsVideoClosed() {
    if (!_instance) return;
    // Lowered before the listener is told, so a scene may start the next video from inside its own
    // onAdsVideoClosed(). It is lowered without a listener too, otherwise later videos would be
    // refused as [VideoShowing].
    _instance->_videoShowing = false;
    if (_instance->_adsVideoListener) _instance->_adsVideoListener->onAdsVideoClosed();
}

void AdsManager::onAdsVideoFailed() {
    if (!_instance) return;
    // A video that fails without a close event would otherwise keep both show methods blocked.
    _instance->_videoShowing = false;
    // A failure is a close without reward to the scene, also when a background load failed.
    if (_instance->_adsVideoListener) _instance->_adsVideoListener->onAdsVideoClosed();
}

// The host receives all spots at once here; create and show later name a single spot, as text that
// is converted to a number.
void AdsManager::initInterstitialAdstir(const std::string& mediaId, const std::vector<int>& spotIds) {
    if (refusedForRemoveAds("initInterstitialAdstir")) return;
    CommonFunction::getInstance()->initAdstirInterstitial(mediaId.c_str(), spotIds);
    _adstirInterstitialInited = true;
}

void AdsManager::createInterstitialAdstir(const std::string& spot) {
    CommonFunction::getInstance()->createAdstirInterstitial(AdsBannerAdstir::stoi(spot));
}

void AdsManager::showInterstitialAdstir(const std::string& spot) {
    if (refusedForRemoveAds("showInterstitialAdstir")) return;
    if (!_adstirInterstitialInited) {
        eng::logLine("AdsManager: showInterstitialAdstir return [NotInited]");
        return;
    }
    CommonFunction::getInstance()->showAdstirInterstitial(AdsBannerAdstir::stoi(spot));
}

// One initialisation serves both the interstitial and the full board. showInterstitialNend() and
// the two full-board methods test the flag it sets.
void AdsManager::initNend() {
    if (refusedForRemoveAds("initNend")) return;
    CommonFunction::getInstance()->initNend();
    _nendInited = true;
}

void AdsManager::createInterstitialNend(const std::string& first, const std::string& second) {
    if (refusedForRemoveAds("initInterstitialNend")) return;
    CommonFunction::getInstance()->createNendInterstitial(first.c_str(), second.c_str());
}

void AdsManager::showInterstitialNend() {
    if (refusedForRemoveAds("showInterstitialNend")) return;
    if (!_nendInited) {
        eng::logLine("AdsManager: showInterstitialNend return [NotInited]");
        return;
    }
    CommonFunction::getInstance()->showNendInterstitial();
}

// Needs initNend() first. After a refusal or a missing initialisation nothing reaches the host,
// and the caller learns of it only from the log.
void AdsManager::createFullBoardNend(const std::string& first, const std::string& second) {
    if (refusedForRemoveAds("createFullBoardNend")) return;
    if (!_nendInited) {
        eng::logLine("AdsManager: createFullBoardNend return [NotInited]");
        return;
    }
    CommonFunction::getInstance()->createNendFullBoard(first.c_str(), second.c_str());
}

void AdsManager::showFullBoardNend(const std::string& first) {
    if (refusedForRemoveAds("showFullBoardNend")) return;
    if (!_nendInited) {
        eng::logLine("AdsManager: showFullBoardNend return [NotInited]");
        return;
    }
    CommonFunction::getInstance()->showNendFullBoard(first.c_str());
}

void AdsManager::initOtherAID(const std::string& code) {
    if (refusedForRemoveAds("initOtherAID")) return;
    CommonFunction::getInstance()->initAID(code.c_str());
}

void AdsManager::showOtherAID() {
    if (refusedForRemoveAds("showOtherAID")) return;
    CommonFunction::getInstance()->showAIDDialog();
}

void AdsManager::showInterstitial(bool) {
    if (refusedForRemoveAds("showInterstitial")) return;
}

// Returns at once; the ratios change later, when the reply arrives. Until then, and after a failed
// request, the previous values stay in force.
void AdsManager::setInterstitialRatio(const std::string& address) {
    if (refusedForRemoveAds("setInterstitialRatio")) return;
    eng::HttpRequest request;
    request.url = address;
    request.tag = "InterstitialRatio";
    eng::HttpClient& client = AdsAddress::httpClient();
    // The callback holds a plain `this`. The weak pointer to _lifetime goes with the request so
    // that the client can tell whether the manager still exists, and it must stay tied to the
    // manager's own life.
    client.send(request, std::weak_ptr<const void>(_lifetime), [this, &client](const eng::HttpResponse& reply) {
        onInterstitialRatioHttpRequestCompleted(&client, &reply);
    });
}

// Each early return leaves both ratios as they were; they are written only after the whole
// document has parsed as an object.
void AdsManager::onInterstitialRatioHttpRequestCompleted(eng::HttpClient*, const eng::HttpResponse* response) {
    if (!response) return;
    eng::logf("AdsManager: onInterstitialRatioHttpRequestCompleted Status Code: %ld, tag = %s", response->code,
              response->tag.c_str());
    if (!response->succeeded) {
        eng::logf("AdsManager: onInterstitialRatioHttpRequestCompleted response failed, error buffer: %s",
                  eng::logExcerpt(response->error).c_str());
        return;
    }
    eng::logf("HTTP GET Video ratio json: %s", eng::logExcerpt(response->body).c_str());
    rapidjson::Document doc;
    // The iterative parser keeps its state on the heap instead of recursing, so a deeply nested
    // document cannot exhaust the call stack. The size is passed along, so parsing does not depend
    // on a terminating zero.
    doc.Parse<rapidjson::kParseIterativeFlag>(response->body.data(), response->body.size());
    if (doc.HasParseError()) {
        eng::logLine("AdsManager: onInterstitialRatioHttpRequestCompleted parse json object failed.");
        return;
    }
    // Valid JSON need not be an object: [70, 30] parses without an error, but a member lookup on
    // it would break the precondition of FindMember().
    if (!doc.IsObject()) {
        eng::logLine("AdsManager: onInterstitialRatioHttpRequestCompleted parse json is not an object.");
        return;
    }
    // The members are read independently: {"nend": 70} sets 70 and 50, and an empty object sets
    // both to 50, whatever an earlier document had set.
    _nendRatio = intMember(doc, "nend", 50);
    _imobileRatio = intMember(doc, "imobile", 50);
}

// A cached video becomes the scene's ready event; other locations are only logged.
void AdsManager::onCached(const std::string& location) {
    eng::logf("AdsManager: onChartboostCached %s", location.c_str());
    if (isVideoLocation(location)) onAdsVideoReady();
}

// The manager never vetoes a display here. The check for a video already showing happens earlier,
// in showChartboost().
bool AdsManager::shouldDisplay(const std::string& location) {
    eng::logf("AdsManager: onChartboostShouldDisplay %s", location.c_str());
    return true;
}

void AdsManager::onDisplay(const std::string& location) {
    eng::logf("AdsManager: onChartboostDisplay %s", location.c_str());
    if (isVideoLocation(location)) onAdsVideoStarted();
}

// Only logged. The end of a video is handled in onClose(), so a plugin that reports both events
// does not make the scene see two closes.
void AdsManager::onDismiss(const std::string& location) {
    eng::logf("AdsManager: onChartboostDismiss %s", location.c_str());
}

void AdsManager::onClose(const std::string& location) {
    eng::logf("AdsManager: onChartboostClose %s", location.c_str());
    if (isVideoLocation(location)) onAdsVideoClosed();
}

void AdsManager::onClick(const std::string& location) {
    eng::logf("AdsManager: onChartboostClick %s", location.c_str());
}

// The amount goes no further than the log: the scene is told that a reward was earned, not how
// large it is.
void AdsManager::onReward(const std::string& location, int amount) {
    eng::logf("AdsManager: onChartboostReward %s %d", location.c_str(), amount);
    if (isVideoLocation(location)) onAdsVideoReward();
}

// Two things happen independently: the two known codes request the location again at once, and any
// failed video location is reported, whatever the code. Code 6 for "Rewarded-Video" therefore
// logs, caches again and ends in the listener's onAdsVideoClosed().
void AdsManager::onFailedToLoad(const std::string& location, int loadError) {
    if (loadError == LOAD_ERROR_NO_AD_FOUND) {
        eng::logLine("AdsManager: onChartboostFailedToLoad CB_LoadErrorNoAdFound");
        plugins::adInterstitials().cache(location);
    } else if (loadError == LOAD_ERROR_ASSETS_DOWNLOAD_FAILURE) {
        eng::logLine("AdsManager: onChartboostFailedToLoad CB_LoadErrorAssetsDownloadFailure");
        plugins::adInterstitials().cache(location);
    } else {
        // The cast matches the %u format; a negative code would appear as a large number.
        eng::logf("AdsManager: onChartboostFailedToLoad %s %u", location.c_str(), static_cast<unsigned>(loadError));
    }
    if (isVideoLocation(location)) onAdsVideoFailed();
}

void AdsManager::onFailToRecordClick(const std::string& location, unsigned clickError) {
    eng::logf("AdsManager: onChartboostFailToRecordClick %s %u", location.c_str(), clickError);
}

void AdsManager::onConfirmation() {
    eng::logLine("AdsManager: onChartboostConfirmation");
}

void AdsManager::onCompleteStore() {
    eng::logLine("AdsManager: onChartboostCompleteStore");
}
