// The ads hub against test doubles of the two plugin networks and of the host, on a real settings
// store, the virtual clock and a running scene (without drawing). The hub is made afresh for
// every test.
#pragma once

#include "Classes/GameEngine/Ads/FakeAdNetworks.h"
#include "Classes/GameEngine/FakeHost.h"
#include "Classes/GameEngine/SavedStateFixture.h"
#include "Engine/App/Application.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Game.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/Ads/VESTRA.h"
#include "GameEngine/CommonFunction.h"
#include "GameEngine/LocalizationManager.h"
#include "Plugins/Plugins.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace adstest {

/// Writes the order of the video events it hears.
struct RecordingVideoListener final : AdsVideoListener {
    // One word per callback, in order of arrival, so a test can compare a whole run of events at
    // once. "failed" has its own word, which lets a test see that the hub reports a failure as
    // "closed" instead.
    std::vector<std::string> events;
    void onAdsVideoReady() override { events.push_back("ready"); }
    void onAdsVideoStarted() override { events.push_back("started"); }
    void onAdsVideoReward() override { events.push_back("reward"); }
    void onAdsVideoClosed() override { events.push_back("closed"); }
    void onAdsVideoFailed() override { events.push_back("failed"); }
};

/// The application object: the device language and the browser.
class TestApplication final : public eng::Application {
public:
    TestApplication() {
        // Addresses are recorded in place of opening a browser, and true reports each as opened.
        // The handler captures this object, so it must not be called after the object is gone.
        setOpenUrlHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    bool applicationDidFinishLaunching() override { return true; }
    std::vector<std::string> opened;
};

/// Every host method the hub and the login client call.
inline const char* const HOST_METHODS[] = {"initAdGenerationBanner",
                                           "createAdGenerationBanner",
                                           "showAdGenerationBanner",
                                           "hideAdGenerationBanner",
                                           "initAdstirBanner",
                                           "createAdstirBanner",
                                           "showAdstirBanner",
                                           "hideAdstirBanner",
                                           "initAdstirInterstitial",
                                           "createAdstirInterstitial",
                                           "showAdstirInterstitial",
                                           "initImobile",
                                           "createImobile",
                                           "showImobile",
                                           "initAdfurikunVideo",
                                           "showAdfurikunVideo",
                                           "initNend",
                                           "createNendInterstitial",
                                           "showNendInterstitial",
                                           "createNendFullBoard",
                                           "showNendFullBoard",
                                           "initAID",
                                           "showAIDDialog",
                                           "startAIDLoading",
                                           "showDialogAds",
                                           "getPackageVersion",
                                           "getOSVersion",
                                           "getModelName"};

// The doubles are handed over to the host runtime and the plugin registry, and the fixture keeps
// plain pointers for inspecting them. The hub is not built here but by the first hub() call of a
// test, so a test can first choose the language or save a purchase and have the hub start up with
// it.
class AdsTest : public SavedStateFixture {
protected:
    void SetUp() override {
        SavedStateFixture::SetUp();
        eng::Clock::install(clock);
        auto fake = std::make_unique<FakeHost>();
        // The pointer is taken before ownership moves away in the install call; afterwards the
        // unique_ptr is empty. The two plugin doubles below follow the same pattern.
        host = fake.get();
        for (const char* name : HOST_METHODS)
            host->answer(name);
        host->answer("getPackageName", std::string("com.hollowfen.qorvane"));
        // The lambda reads the flag at each call, so a test can make the host video ready halfway
        // through by setting hostVideoReady.
        host->methods["isAdfurikunVideoReady"] = [this](const std::vector<HostValue>&) {
            return HostValue(hostVideoReady);
        };
        // Answers from the installed set at the time of the call. The first argument must be a
        // string holding the package name; another type would throw.
        host->methods["isAppInstalled"] = [this](const std::vector<HostValue>& args) {
            return HostValue(installed.count(std::get<std::string>(args.at(0))) > 0);
        };
        HostRuntime::install(std::move(fake));
        auto b = std::make_unique<FakeBanners>();
        banners = b.get();
        plugins::install(std::move(b));
        auto i = std::make_unique<FakeInterstitials>();
        interstitials = i.get();
        plugins::install(std::move(i));
        app.setLanguageCode(eng::Language::English);
        // Dropped after the language is set, so no instance from an earlier test carries over its
        // state.
        LocalizationManager::destroyInstance();
        eng::FileUtils::instance().setAssetsRoot(std::string(QORVANE_BINARY_DIR) + "/assets");
        eng::FileUtils::instance().setWritablePath(dir.string());
        // Expected page sizes and positions in the tests follow from these values, for example 640
        // for the full width and 320 for its middle. Changing them means changing those
        // expectations.
        Game::SCREEN_BASE_SIZE = {640, 1024};
        Game::SCREEN_SIZE = {640, 1024};
        Game::SCREEN_CENTER = {320, 512};
        Game::SCREEN_GL_SIZE = {640, 1024};
        eng::Director::instance().reset();
        scene = eng::Scene::create();
        eng::Director::instance().runWithScene(scene);
        // Runs one frame with the new scene while the clock stays at its start time.
        frame(0);
        // Any hub or login client left over is dropped last, once the doubles and the scene are in
        // place, so the next use builds a new one against them.
        AdsManager::destroyInstance();
        VESTRA::destroyInstance();
    }
    // Takes things down from the users to what they use: the hub and login client go while the
    // plugins, host and clock are still installed, so their destructors can still reach them. The
    // base class, set up first, is torn down last.
    void TearDown() override {
        AdsManager::destroyInstance();
        VESTRA::destroyInstance();
        // Work still queued for the main thread is run out here, so it cannot run in the middle of
        // a later test.
        eng::MainQueue::drain();
        eng::Director::instance().reset();
        // Installing null gives up the doubles. The plain pointers kept by the fixture must not be
        // used from here on.
        plugins::install(std::unique_ptr<plugins::AdBannerService>());
        plugins::install(std::unique_ptr<plugins::AdInterstitialService>());
        HostRuntime::install(nullptr);
        LocalizationManager::destroyInstance();
        eng::Clock::install(nullptr);
        SavedStateFixture::TearDown();
    }

    // Builds the hub on the first call in a test and returns the same one afterwards. After
    // AdsManager::destroyInstance() an earlier reference is dead and hub() has to be called again,
    // as the ratio test does for each row.
    AdsManager& hub() { return *AdsManager::getInstance(); }
    /// One frame `dt` seconds after the last.
    void frame(double dt) {
        // Time moves before the frame runs, so whatever the frame updates already sees the new
        // time.
        clock->advance(dt);
        eng::Director::instance().updateFrame();
    }
    /// The host calls of that name, each with its arguments.
    std::vector<std::vector<HostValue>> hostCalls(const std::string& name) const {
        // The result is a copy in call order, so clearing host->calls later does not change it.
        std::vector<std::vector<HostValue>> out;
        for (const auto& c : host->calls)
            if (c.name == name) out.push_back(c.args);
        return out;
    }
    // The whole line has to match, prefix included; part of a line is not found.
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    size_t countLogged(const std::string& line) const { return std::count(log.begin(), log.end(), line); }

    // Starts at a fixed time and moves only through frame(), which keeps timed behaviour the same
    // on every run.
    std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>(1767225600);
    // Borrowed pointers, valid from SetUp to TearDown. Tests read the recorded calls through them
    // and send plugin events through their listener.
    FakeHost* host = nullptr;
    FakeBanners* banners = nullptr;
    FakeInterstitials* interstitials = nullptr;
    bool hostVideoReady = false;
    std::set<std::string> installed;
    TestApplication app;
    std::shared_ptr<eng::Scene> scene;
};

} // namespace adstest
