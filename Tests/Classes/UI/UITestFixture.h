// The UI nodes on a running scene in a real offscreen GL context, on the virtual clock, with the
// packaged atlases, armatures and string tables, a fresh settings store and the design screen of
// 640 by 1024 points. Frames advance only when a test says so; touches take the engine's path.
#pragma once

#include "Engine/App/Application.h"
#include "Engine/Armature/Armature.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Input/EventListener.h"
#include "Engine/Render/SpriteFrame.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/Text/Label.h"
#include "Engine/Widgets/Button.h"
#include "Game.h"
#include "GameEngine/AudioManager.h"
#include "GameEngine/LocalizationManager.h"
#include "GameEngine/Settings.h"
#include "Platform/Engine/Render/GLTestContext.h"
#include "TempFolder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace uitest {

/// One hidden SDL window with an OpenGL ES 2 context for the whole test program, so that the
/// atlases are uploaded once. It never swaps, so a test reads back the frame it has just drawn.
class OffscreenView final : public test::GLTestContext {
public:
    static OffscreenView& instance() {
        static OffscreenView* view = new OffscreenView();
        return *view;
    }
    void swapBuffers() override {}

private:
    OffscreenView() : GLTestContext(640, 1024) {}
};

/// The application object, so that tests can choose the device language.
class TestApplication final : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        OffscreenView& view = OffscreenView::instance();
        ASSERT_TRUE(view.ready()) << "no GL context: " << view.error();
        view.makeCurrent();
        ASSERT_TRUE(Settings::loadDefaults(std::string(QORVANE_SOURCE_DIR) + "/Resources/config.json"));
        dir = temp.path();
        eng::SettingsStore::setInstance(eng::SettingsStore::open((dir / "settings.sqlite").string()));
        eng::Clock::install(clock);
        AudioManager::destroyInstance();
        LocalizationManager::destroyInstance();
        app.setLanguageCode(eng::Language::English);

        eng::FileUtils& files = eng::FileUtils::instance();
        files.setAssetsRoot(std::string(QORVANE_BINARY_DIR) + "/assets");
        files.addSearchPath("artworks");
        static bool loaded = false;
        if (!loaded) {
            for (const char* atlas : {"ui_main", "ui_ingame", "ui_iap", "ui_encyclopedia", "ui_bg", "ui_txt_en"})
                ASSERT_TRUE(eng::SpriteFrameCache::instance().addAtlas(std::string("UI/plist/") + atlas + ".plist"))
                    << atlas;
            for (const char* armature : {"effect_library", "char_ani"})
                ASSERT_TRUE(eng::ArmatureDataManager::instance().addArmatureFileInfo(std::string(armature) + "/" +
                                                                                     armature + ".ExportJson"));
            loaded = true;
        }

        Game::SCREEN_BASE_SIZE = {640, 1024};
        Game::SCREEN_SIZE = {640, 1024};
        Game::SCREEN_CENTER = {320, 512};

        eng::Director::instance().reset();
        view.setDesignResolution({640, 1024}, eng::ResolutionPolicy::FixedWidth);
        eng::Director::instance().setView(&view);
        scene = eng::Scene::create();
        eng::Director::instance().runWithScene(scene);
        frame(0);
    }
    void TearDown() override {
        eng::Director::instance().reset();
        eng::Director::instance().setView(nullptr);
        AudioManager::destroyInstance();
        eng::AudioEngine::end();
        LocalizationManager::destroyInstance();
        eng::Clock::install(nullptr);
        eng::SettingsStore::setInstance(nullptr);
    }

    /// One frame `dt` seconds after the last, without drawing.
    void frame(double dt) {
        clock->advance(dt);
        eng::Director::instance().updateFrame();
    }
    /// Frames of 1/60 s until `seconds` have passed.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60)
            frame(1.0 / 60);
    }
    /// A tap at a world point: down and up at the same place.
    void tap(eng::Vec2 p) {
        eng::EventDispatcher::instance().touchBegan(1, p);
        eng::EventDispatcher::instance().touchEnded(1, p);
    }
    /// A tap on the centre of a node.
    void tap(const eng::Node& node) {
        const eng::Size s = node.contentSize();
        tap(node.convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    /// Draws one frame into the GL context and reads the pixels back.
    eng::Image draw() {
        eng::Director::instance().drawScene();
        return eng::Director::instance().renderer()->readPixels();
    }
    /// A node that hears every touch that reaches the scene behind the UI.
    void listenBehind() {
        auto behind = eng::Node::create();
        auto l = eng::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](const eng::Touch&) {
            ++touchesBehind;
            return true;
        };
        behind->addEventListener(l);
        scene->addChild(behind, -1);
    }

    TestApplication app;
    test::TempFolder temp{"qorvane-ui"};
    std::filesystem::path dir;
    std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>();
    std::shared_ptr<eng::Scene> scene;
    int touchesBehind = 0;
};

} // namespace uitest
