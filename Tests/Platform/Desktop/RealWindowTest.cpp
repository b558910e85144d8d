// The real window on a real (virtual) X server, driven by xdotool as a player would drive it.
// CTest runs these under xvfb-run when it is installed; elsewhere they are skipped.
#include "Desktop/Shell.h"
#include "Desktop/Window.h"
#include "Engine/Input/EventListener.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Platform/Desktop/GameProcess.h"

#include <SDL.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace desktop;

namespace {

// Runs a command and returns its standard output, trimmed.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QORVANE_REAL_DISPLAY")) GTEST_SKIP() << "needs an X server: run through xvfb-run";
    }
};

// A scene with one full-screen listener that writes down what reaches it, in design points.
class ProbeApplication : public eng::Application {
public:
    std::vector<std::pair<std::string, eng::Vec2>> touches;
    std::vector<int> keys;
    std::vector<std::string> lifecycle;

    bool applicationDidFinishLaunching() override {
        eng::Director& director = eng::Director::instance();
        director.view()->setDesignResolution({640, 1024}, eng::ResolutionPolicy::FixedWidth);
        auto scene = eng::Scene::create();
        auto touch = eng::EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](const eng::Touch& t) {
            touches.push_back({"began", t.location});
            return true;
        };
        touch->onTouchEnded = [this](const eng::Touch& t) { touches.push_back({"ended", t.location}); };
        scene->addEventListener(touch);
        auto keyboard = eng::EventListenerKeyboard::create();
        keyboard->onKeyPressed = [this](int key) { keys.push_back(key); };
        scene->addEventListener(keyboard);
        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { lifecycle.push_back("background"); }
    void applicationWillEnterForeground() override { lifecycle.push_back("foreground"); }
};

TEST_F(RealWindowTest, AClickReachesTheSceneAtTheRightDesignPoint) {
    WindowConfig config;
    config.title = "qorvane-click-" + std::to_string(getpid());
    std::string error;
    auto window = Window::open(config, &error);
    ASSERT_TRUE(window) << error;
    EXPECT_FALSE(window->offscreen());
    ProbeApplication app;
    ASSERT_TRUE(app.start(*window));
    ApplicationEvents events(app);
    const auto pump = [&] {
        window->pollEvents(events);
        app.frame(); // presents the picture itself
    };
    pump(); // the first frame puts the scene on screen
    // The window exists on the server once xdotool can find it by its title.
    const std::string id =
        run("timeout 30 xdotool search --sync --onlyvisible --name '^" + config.title + "$' | head -1");
    ASSERT_FALSE(id.empty()) << "the window never appeared";
    // The virtual screen is 1024 high, so the 640x1024 frame opens scaled to 90% of it.
    EXPECT_EQ(window->windowSize(), eng::Size(576, 922));

    // Move first and wait until the window has seen the pointer, so the press lands in it.
    run("xdotool mousemove --window " + id + " 144 230");
    ASSERT_TRUE(test::pollUntil([&] {
        pump();
        return SDL_GetMouseFocus() != nullptr;
    })) << "the pointer never entered the window";
    run("xdotool click 1");
    ASSERT_TRUE(test::pollUntil([&] {
        pump();
        return app.touches.size() >= 2;
    })) << "the click never arrived";
    ASSERT_EQ(app.touches[0].first, "began");
    ASSERT_EQ(app.touches[1].first, "ended");
    EXPECT_NEAR(app.touches[1].second.x, 144 * 640.0f / 576, 1.5f);
    EXPECT_NEAR(app.touches[1].second.y, (922 - 230) * 1024.0f / 922, 1.5f);

    run("xdotool key --window " + id + " Escape");
    ASSERT_TRUE(test::pollUntil([&] {
        pump();
        return !app.keys.empty();
    })) << "the key never arrived";
    EXPECT_EQ(app.keys, (std::vector<int>{static_cast<int>(eng::KeyCode::Back)}));

    // Unmapping is what minimising does to an X window: background, then foreground when it returns.
    run("xdotool windowunmap --sync " + id);
    ASSERT_TRUE(test::pollUntil([&] {
        window->waitEvents(events, 100);
        return !app.lifecycle.empty();
    }));
    run("xdotool windowmap --sync " + id);
    ASSERT_TRUE(test::pollUntil([&] {
        window->waitEvents(events, 100);
        return app.lifecycle.size() >= 2;
    }));
    EXPECT_EQ(app.lifecycle, (std::vector<std::string>{"background", "foreground"}));
    eng::Director::instance().reset();
    eng::Director::instance().setView(nullptr);
}

TEST_F(RealWindowTest, TheGameMinimisedAndSignalledSendsNothingMoreAndExits) {
    const test::TempFolder data;
    test::GameProcess game({"--data", data.path().string()}, test::GameProcess::Display::Inherit);
    ASSERT_TRUE(game.waitUntilRunning()) << game.errorText();
    const std::string id =
        run("timeout 30 xdotool search --sync --onlyvisible --pid " + std::to_string(game.pid()) + " | head -1");
    ASSERT_FALSE(id.empty()) << "the game's window never appeared: " << game.errorText();

    run("xdotool windowunmap --sync " + id);
    ASSERT_TRUE(test::pollUntil([&] { return !game.linesContaining("Shell: background").empty(); }))
        << game.errorText();
    // Now blocked in the event queue: the signal must still wake it.
    game.signal(SIGTERM);
    EXPECT_EQ(game.waitForExit(), 0) << game.errorText();
    EXPECT_EQ(game.linesContaining("Shell: "), (std::vector<std::string>{"Shell: background", "Shell: quit"}));
}

} // namespace
