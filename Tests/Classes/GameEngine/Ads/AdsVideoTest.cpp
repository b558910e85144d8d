// Interstitials and rewarded videos of both networks, and the events that reach the scenes.
#include "AdsFixture.h"

#include "Engine/Net/HttpClient.h"

#include <functional>

namespace {

using adstest::AdsTest;
using adstest::RecordingVideoListener;

// Follows one rewarded video from caching to close. Plugin events enter through the hub, which
// passes on only those of the rewarded location, while events of the static interstitial leave
// both the listener and the showing mark alone.
TEST_F(AdsTest, APluginVideoReportsStartedRewardAndClosedAndRefusesASecondWhileShowing) {
    AdsManager& ads = hub();
    RecordingVideoListener scene1;
    ads.initChartboost();
    EXPECT_EQ(interstitials->listener, &ads);
    EXPECT_FALSE(ads.isVideoReady()); // not cached yet
    // isVideoReady() asks both networks, and the one not set up answers false with this line.
    EXPECT_TRUE(logged("AdsManager: isVideoAdfurikunReady return [NotInited]"));
    ads.setAdsVideoListener(&scene1);
    EXPECT_TRUE(scene1.events.empty());

    // The set decides what the fake answers when asked whether a video is cached, while onCached
    // is the event. They are separate, so a test has to provide both.
    interstitials->cached.insert("Rewarded-Video");
    interstitials->listener->onCached("Rewarded-Video");
    interstitials->listener->onCached("Static-Interstitial");
    EXPECT_EQ(scene1.events, std::vector<std::string>{"ready"});
    EXPECT_TRUE(ads.isVideoReady());

    ads.showChartboost("Rewarded-Video");
    EXPECT_TRUE(ads.isVideoShowing());
    log.clear();
    // The showing mark is set by the show call itself, before any display event, so a second
    // request is refused at once. The count of one below confirms that it never reached the
    // plugin.
    ads.showChartboost("Rewarded-Video");
    EXPECT_EQ(log, std::vector<std::string>{"AdsManager: showChartboost return [VideoShowing]"});
    ads.showChartboost("Static-Interstitial"); // an interstitial is never held up by a video
    EXPECT_EQ(interstitials->calls.back(), "show Static-Interstitial");
    EXPECT_EQ(std::count(interstitials->calls.begin(), interstitials->calls.end(), "show Rewarded-Video"), 1);

    plugins::AdInterstitialListener& events = *interstitials->listener;
    EXPECT_TRUE(events.shouldDisplay("Rewarded-Video"));
    events.onDisplay("Static-Interstitial");
    events.onDisplay("Rewarded-Video");
    events.onReward("Rewarded-Video", 1);
    // A dismissal adds nothing to the scene's events. Only the close that follows ends the video,
    // so "closed" is heard once.
    events.onDismiss("Rewarded-Video");
    events.onClose("Static-Interstitial");
    EXPECT_TRUE(ads.isVideoShowing()); // an interstitial's close does not end the video
    events.onClose("Rewarded-Video");
    EXPECT_FALSE(ads.isVideoShowing());
    EXPECT_EQ(scene1.events, (std::vector<std::string>{"ready", "started", "reward", "closed"}));
    EXPECT_TRUE(logged("AdsManager: onChartboostReward Rewarded-Video 1"));
    EXPECT_TRUE(logged("AdsManager: onChartboostClose Rewarded-Video"));

    // A new listener hears at once that a video is ready; a cleared one hears nothing more.
    RecordingVideoListener scene2;
    // The video is still in the cached set, so the new listener is told on registration and need
    // not wait for the next caching event.
    ads.setAdsVideoListener(&scene2);
    EXPECT_EQ(scene2.events, std::vector<std::string>{"ready"});
    ads.setAdsVideoListener(nullptr);
    events.onCached("Rewarded-Video");
    EXPECT_EQ(scene2.events.size(), 1u);
}

// Codes 6 and 16 are logged by name and make the hub cache the same location again; code 1 is
// logged with location and number and is not retried. Separately from the code, a failure of the
// rewarded location ends the showing and is heard as "closed", so a scene waiting for its video
// can go on.
TEST_F(AdsTest, LoadFailuresCacheAgainOnlyForTheirTwoCodesAndReachTheSceneAsACloseForVideos) {
    struct Case {
        std::string location;
        int code;
        std::string line;
        bool cachedAgain;
        bool closed;
    };
    const std::vector<Case> cases = {
        {"Rewarded-Video", 6, "AdsManager: onChartboostFailedToLoad CB_LoadErrorNoAdFound", true, true},
        {"Rewarded-Video", 16, "AdsManager: onChartboostFailedToLoad CB_LoadErrorAssetsDownloadFailure", true, true},
        {"Rewarded-Video", 1, "AdsManager: onChartboostFailedToLoad Rewarded-Video 1", false, true},
        {"Static-Interstitial", 6, "AdsManager: onChartboostFailedToLoad CB_LoadErrorNoAdFound", true, false},
    };
    AdsManager& ads = hub();
    ads.initChartboost();
    RecordingVideoListener scene1;
    ads.setAdsVideoListener(&scene1);
    for (const Case& c : cases) {
        interstitials->calls.clear();
        scene1.events.clear();
        log.clear();
        interstitials->cached.insert("Rewarded-Video");
        // Every row begins with a video showing, so the check on isVideoShowing() can tell whether
        // the failure ended it.
        ads.showChartboost("Rewarded-Video");
        interstitials->cached.clear();
        interstitials->listener->onFailedToLoad(c.location, c.code);
        EXPECT_EQ(log.back(), c.line) << c.location << c.code;
        const bool cachedAgain = std::find(interstitials->calls.begin(), interstitials->calls.end(),
                                           "cache " + c.location) != interstitials->calls.end();
        EXPECT_EQ(cachedAgain, c.cachedAgain) << c.location << c.code;
        EXPECT_EQ(scene1.events, c.closed ? std::vector<std::string>{"closed"} : std::vector<std::string>{});
        // A failed static interstitial must leave the running video marked as showing, just as its
        // close does.
        EXPECT_EQ(ads.isVideoShowing(), !c.closed);
        // Ends a video that the row left running; otherwise the show call of a following row would
        // be refused.
        if (!c.closed) interstitials->listener->onClose("Rewarded-Video");
    }
}

// Covers the path where the host, not a plugin, plays the video: the hub calls the host to show
// it, and the host's events come back through CommonFunction::deliverVideoEvent to the listener.
TEST_F(AdsTest, AHostVideoGoesThroughTheNativesAndAFailureReachesTheSceneAsAClose) {
    app.setLanguageCode(eng::Language::Japanese);
    AdsManager& ads = hub();
    RecordingVideoListener scene1;
    log.clear();
    ads.showVideoAdfurikun();
    EXPECT_EQ(log, std::vector<std::string>{"AdsManager: showVideoAdfurikun return [NotInited]"});
    ads.initVideoAdfurikun("0a1b2c3d4e5f60718293a4b5");
    EXPECT_EQ(hostCalls("initAdfurikunVideo")[0][0], HostValue(std::string("0a1b2c3d4e5f60718293a4b5")));
    // Makes the fake host answer that a video is ready, so registering the listener directly
    // afterwards reports "ready" without any event.
    hostVideoReady = true;
    ads.setAdsVideoListener(&scene1);
    EXPECT_EQ(scene1.events, std::vector<std::string>{"ready"});

    // showVideo() ends up at the host network here, as the direct call after it is refused as
    // already showing and the host has seen a single show call.
    ads.showVideo();
    ads.showVideoAdfurikun();
    EXPECT_TRUE(logged("AdsManager: showVideoAdfurikun return [VideoShowing]"));
    EXPECT_EQ(hostCalls("showAdfurikunVideo").size(), 1u);
    for (auto event : {CommonFunction::VIDEO_STARTED, CommonFunction::VIDEO_REWARD, CommonFunction::VIDEO_CLOSED,
                       CommonFunction::VIDEO_READY})
        CommonFunction::deliverVideoEvent(event);
    EXPECT_EQ(scene1.events, (std::vector<std::string>{"ready", "started", "reward", "closed", "ready"}));

    // Accepted because the closed event above ended the first video. The failure then arrives as
    // "closed" and not as "failed", and it clears the showing mark too.
    ads.showVideoAdfurikun();
    CommonFunction::deliverVideoEvent(CommonFunction::VIDEO_FAILED);
    EXPECT_EQ(scene1.events.back(), "closed");
    EXPECT_FALSE(ads.isVideoShowing());

    // With the listener gone the host's natives reach nobody.
    ads.setAdsVideoListener(nullptr);
    const size_t heard = scene1.events.size();
    CommonFunction::deliverVideoEvent(CommonFunction::VIDEO_READY);
    EXPECT_EQ(scene1.events.size(), heard);
}

// Each network keeps its own set-up state and refuses with the name of the method called. Queries
// also answer false, so a caller can ask before set-up without reaching the host or the plugin.
TEST_F(AdsTest, NetworksThatWereNotSetUpRefuseWithOneLine) {
    AdsManager& ads = hub();
    const std::vector<std::pair<std::string, std::function<void()>>> table = {
        {"showChartboost", [&] { ads.showChartboost("Static-Interstitial"); }},
        {"isChartboostAvailable", [&] { EXPECT_FALSE(ads.isChartboostAvailable("Rewarded-Video")); }},
        {"isChartboostVisible", [&] { EXPECT_FALSE(ads.isChartboostVisible()); }},
        {"hideChartboost", [&] { ads.hideChartboost(); }},
        {"createImobile", [&] { ads.createImobile("1"); }},
        {"showImobile", [&] { ads.showImobile("1"); }},
        {"isVideoAdfurikunReady", [&] { EXPECT_FALSE(ads.isVideoAdfurikunReady()); }},
        {"showInterstitialAdstir", [&] { ads.showInterstitialAdstir("1"); }},
        {"showInterstitialNend", [&] { ads.showInterstitialNend(); }},
        {"createFullBoardNend", [&] { ads.createFullBoardNend("a", "b"); }},
        {"showFullBoardNend", [&] { ads.showFullBoardNend("a"); }},
    };
    // Starting the hub has its own host calls; dropping them lets the empty check after the loop
    // speak for the refused operations alone.
    host->calls.clear();
    for (const auto& [name, operation] : table) {
        log.clear();
        operation();
        EXPECT_EQ(log, std::vector<std::string>{"AdsManager: " + name + " return [NotInited]"}) << name;
    }
    EXPECT_TRUE(host->calls.empty());
    EXPECT_TRUE(interstitials->calls.empty());

    // Once set up, each reaches its network.
    ads.initImobile("20001", "30001");
    ads.createImobile("40001");
    ads.showImobile("40001");
    ads.initNend();
    ads.createInterstitialNend("k", "s");
    ads.showInterstitialNend();
    ads.createFullBoardNend("k", "s");
    ads.showFullBoardNend("k");
    ads.initInterstitialAdstir("m", {3, 4});
    ads.createInterstitialAdstir("3");
    // "x" holds no number, so the host receives -1, as checked below. The call is still made and
    // not refused, even though -1 is not among the ids 3 and 4 given at set-up.
    ads.showInterstitialAdstir("x");
    ads.initOtherAID("code");
    ads.showOtherAID();
    // Compares names and order over everything since the clear above, so an extra host call would
    // fail here too.
    EXPECT_EQ(host->names(),
              (std::vector<std::string>{"initImobile", "createImobile", "showImobile", "initNend",
                                        "createNendInterstitial", "showNendInterstitial", "createNendFullBoard",
                                        "showNendFullBoard", "initAdstirInterstitial", "createAdstirInterstitial",
                                        "showAdstirInterstitial", "initAID", "showAIDDialog"}));
    EXPECT_EQ(hostCalls("initAdstirInterstitial")[0][1], HostValue(std::vector<int32_t>{3, 4}));
    EXPECT_EQ(hostCalls("showAdstirInterstitial")[0][0], HostValue(int32_t(-1)));
}

// The purchase stops neither the plugin's interstitials nor the videos of either network, but it
// does stop interstitials shown through the host, such as showImobile.
TEST_F(AdsTest, AfterThePurchasePluginInterstitialsAndEveryVideoGoOn) {
    AdsManager& ads = hub();
    ads.initChartboost();
    ads.initImobile("1", "2");
    ads.initVideoAdfurikun("k");
    ads.removeAds();
    interstitials->calls.clear();
    ads.showChartboost("Static-Interstitial");
    ads.showChartboost("Rewarded-Video");
    ads.showVideoAdfurikun();
    EXPECT_EQ(interstitials->calls, (std::vector<std::string>{"show Static-Interstitial", "show Rewarded-Video"}));
    // The plugin video just started is still showing, and that is the reason given. A refusal by
    // the purchase would have logged [RemoveAds] instead, so the host video is held up only by the
    // running one.
    EXPECT_TRUE(logged("AdsManager: showVideoAdfurikun return [VideoShowing]"));
    log.clear();
    ads.showImobile("1");
    EXPECT_EQ(log, std::vector<std::string>{"AdsManager: showImobile return [RemoveAds]"});
}

// Both ratios are 50 until a document changes them. A member counts only if it is an integer: 30
// and 70 are taken, while "30" as text and 1.5 are passed over without a log line. A failed reply,
// text that is not JSON and JSON that is not an object each log their own line and leave 50 and
// 50.
TEST_F(AdsTest, TheRatioDocumentTakesOnlyIntegerMembers) {
    struct Case {
        long code;
        std::string body;
        int nend, imobile;
        std::string line;
    };
    const std::vector<Case> cases = {
        {200, R"({"nend":30,"imobile":70})", 30, 70, ""},
        {200, R"({"nend":"30","imobile":1.5})", 50, 50, ""},
        {200, R"({})", 50, 50, ""},
        {500, R"({"nend":1})", 50, 50,
         "AdsManager: onInterstitialRatioHttpRequestCompleted response failed, error buffer: HTTP 500"},
        {200, "nonsense", 50, 50, "AdsManager: onInterstitialRatioHttpRequestCompleted parse json object failed."},
        {200, "[1]", 50, 50, "AdsManager: onInterstitialRatioHttpRequestCompleted parse json is not an object."},
    };
    for (const Case& c : cases) {
        // A new hub for each row, since the 30 and 70 of the first row would otherwise stay and
        // hide whether a later row keeps the defaults.
        AdsManager::destroyInstance();
        AdsManager& ads = hub();
        // The reply is filled in by hand and given straight to the handler with a null client, so
        // no request is sent.
        eng::HttpResponse reply;
        reply.code = c.code;
        reply.succeeded = c.code == 200;
        reply.error = c.code == 200 ? "" : "HTTP 500";
        reply.body = c.body;
        reply.tag = "InterstitialRatio";
        // Cleared after the hub has started, which makes the status line the first entry and the
        // outcome, if there is one, the last.
        log.clear();
        ads.onInterstitialRatioHttpRequestCompleted(nullptr, &reply);
        EXPECT_EQ(log.front(), "AdsManager: onInterstitialRatioHttpRequestCompleted Status Code: " +
                                   std::to_string(c.code) + ", tag = InterstitialRatio");
        if (!c.line.empty()) {
            EXPECT_EQ(log.back(), c.line);
        }
        EXPECT_EQ(ads.getNendRatio(), c.nend) << c.body;
        EXPECT_EQ(ads.getImobileRatio(), c.imobile) << c.body;
    }
}

} // namespace
