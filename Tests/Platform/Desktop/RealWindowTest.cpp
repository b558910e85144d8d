// The real window on a real (virtual) X server, driven by xdotool as a player would drive it.
// CTest runs these under xvfb-run when it is installed; elsewhere they are skipped.
#include "Desktop/Window.h"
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

class Events : public WindowEvents {
public:
    std::vector<std::string> lifecycle;
    std::vector<std::pair<std::string, eng::Vec2>> touches;
    void touchBegan(int id, eng::Vec2 p) override { touches.push_back({"began", p}); }
    void touchMoved(int, eng::Vec2) override {}
    void touchEnded(int id, eng::Vec2 p) override { touches.push_back({"ended", p}); }
    void touchCancelled(int, eng::Vec2 p) override { touches.push_back({"cancelled", p}); }
    void keyPressed(int) override {}
    void enterBackground() override { lifecycle.push_back("background"); }
    void enterForeground() override { lifecycle.push_back("foreground"); }
    void quit() override { lifecycle.push_back("quit"); }
};

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QORVANE_REAL_DISPLAY")) GTEST_SKIP() << "needs an X server: run through xvfb-run";
    }
};

TEST_F(RealWindowTest, AClickIsATouchAtTheRightDesignPoint) {
    WindowConfig config;
    config.title = "qorvane-click-" + std::to_string(getpid());
    std::string error;
    auto window = Window::open(config, &error);
    ASSERT_TRUE(window) << error;
    EXPECT_FALSE(window->offscreen());
    window->setDesignResolution({640, 1024}, eng::ResolutionPolicy::FixedWidth);
    Events events;
    // The window exists on the server once xdotool can find it by its title.
    const std::string id =
        run("timeout 30 xdotool search --sync --onlyvisible --name '^" + config.title + "$' | head -1");
    ASSERT_FALSE(id.empty()) << "the window never appeared";
    // The virtual screen is 1024 high, so the 640x1024 frame opens scaled to 90% of it.
    EXPECT_EQ(window->windowSize(), eng::Size(576, 922));

    // Move first and wait until the window has seen the pointer, so the press lands in it.
    run("xdotool mousemove --window " + id + " 144 230");
    ASSERT_TRUE(test::pollUntil([&] {
        window->pollEvents(events);
        return SDL_GetMouseFocus() != nullptr;
    })) << "the pointer never entered the window";
    run("xdotool click 1");
    ASSERT_TRUE(test::pollUntil([&] {
        window->pollEvents(events);
        return events.touches.size() >= 2;
    })) << "the click never arrived";
    ASSERT_EQ(events.touches[0].first, "began");
    ASSERT_EQ(events.touches[1].first, "ended");
    const eng::Vec2 design = window->drawableToDesign(events.touches[1].second);
    EXPECT_NEAR(design.x, 144 * 640.0f / 576, 1.5f);
    EXPECT_NEAR(design.y, (922 - 230) * 1024.0f / 922, 1.5f);
    EXPECT_TRUE(events.lifecycle.empty());

    // Unmapping is what minimising does to an X window: background, then foreground when it returns.
    run("xdotool windowunmap --sync " + id);
    ASSERT_TRUE(test::pollUntil([&] {
        window->waitEvents(events, 100);
        return !events.lifecycle.empty();
    }));
    run("xdotool windowmap --sync " + id);
    ASSERT_TRUE(test::pollUntil([&] {
        window->waitEvents(events, 100);
        return events.lifecycle.size() >= 2;
    }));
    EXPECT_EQ(events.lifecycle, (std::vector<std::string>{"background", "foreground"}));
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
