// The desktop host's sheets on a real offscreen GL context and the virtual clock, with the
// packaged resources of the build and a data folder of the test's own.
#pragma once

#include "Desktop/Host/AdFailure.h"
#include "Desktop/Host/Install.h"
#include "Desktop/Host/Sheets.h"
#include "Engine/App/Application.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Render/SpriteFrame.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Director.h"
#include "GameEngine/HostRuntime.h"
#include "GameEngine/LocalizationManager.h"
#include "Platform/Desktop/GameProcess.h"
#include "Platform/Engine/Render/GLTestContext.h"
#include "Plugins/Plugins.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace test {

/// An application that counts its lifecycle hooks: sheets must never cause one.
class CountingApp final : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++lifecycleEvents; }
    void applicationWillEnterForeground() override { ++lifecycleEvents; }
    int lifecycleEvents = 0;
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GL_READY(view);
        eng::Clock::install(clock);
        eng::Director::instance().reset();
        view.setDesignResolution({640, 1024}, eng::ResolutionPolicy::FixedWidth);
        eng::Director::instance().setView(&view);
        auto& files = eng::FileUtils::instance();
        oldRoot = files.assetsRoot();
        files.setAssetsRoot(std::string(QORVANE_BINARY_DIR) + "/assets");
        files.clearSearchPaths(); // the host's words resolve without the artwork folders
        files.setWritablePath(data.path().string());
        LocalizationManager::destroyInstance();
        scene = eng::Scene::create();
        eng::Director::instance().runWithScene(scene);
        frame(0);
    }
    void TearDown() override {
        desktop::host::closeDesktopSheets();
        desktop::host::setAdFailure(desktop::host::AdFailure::None);
        HostRuntime::install(nullptr);
        plugins::install(std::unique_ptr<plugins::StoreService>());
        plugins::install(std::unique_ptr<plugins::RatingService>());
        plugins::install(std::unique_ptr<plugins::GameServicesService>());
        plugins::install(std::unique_ptr<plugins::SocialService>());
        plugins::install(std::unique_ptr<plugins::AdBannerService>());
        plugins::install(std::unique_ptr<plugins::AdInterstitialService>());
        while (eng::MainQueue::drain() > 0) {
        }
        eng::Director::instance().reset();
        eng::Director::instance().setView(nullptr);
        eng::SpriteFrameCache::instance().clear();
        eng::TextureCache::instance().clear();
        eng::FileUtils::instance().setAssetsRoot(oldRoot);
        eng::Clock::install(nullptr);
        LocalizationManager::destroyInstance();
    }
    /// One frame `dt` seconds after the last, without drawing.
    void frame(double dt) {
        clock->advance(dt);
        eng::Director::instance().updateFrame();
    }
    /// Frames of 1/60 s until `seconds` have passed.
    void run(double seconds) {
        for (long i = 0, n = std::lround(seconds * 60); i < n; ++i)
            frame(1.0 / 60);
    }
    /// Switches the device language and reloads the string table.
    void setLanguage(int code) {
        app.setLanguageCode(code);
        LocalizationManager::destroyInstance();
    }
    desktop::host::Sheets& sheets() { return desktop::host::Sheets::instance(); }
    /// The centre of the front sheet's button of that name (fails the test when it is missing).
    eng::Vec2 buttonCentre(const std::string& name) {
        for (const auto& b : sheets().frontButtons())
            if (b.name == name) return b.centre;
        ADD_FAILURE() << "no button " << name << " on the front sheet";
        return {};
    }
    std::vector<std::string> buttonNames() {
        std::vector<std::string> out;
        for (const auto& b : sheets().frontButtons())
            out.push_back(b.name);
        return out;
    }

    GLTestContext view{640, 1024};
    CountingApp app;
    std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>();
    std::shared_ptr<eng::Scene> scene;
    TempFolder data;
    std::string oldRoot;
};

} // namespace test
