/*
 * Checks the application object between platform and game: lifecycle calls, touches, and services
 * such as links and message boxes. The tests call the platform-facing methods directly and watch
 * what comes out in the recorded events, in a touch listener, or in handlers they install
 * themselves. The touch test also hands a view to the shared Director and has to take it back at
 * the end.
 */
#include "Engine/App/Application.h"
#include "Engine/Input/EventListener.h"
#include "Engine/View/GLView.h"
#include "Platform/Engine/Render/GLTestContext.h"
#include "Platform/Engine/Scene/EngineFixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Records the two lifecycle hooks in order. Its launch hook returns true, and the start test
// expects start() to return true as well.
class App : public Application {
public:
    std::vector<std::string> events;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { events.push_back("background"); }
    void applicationWillEnterForeground() override { events.push_back("foreground"); }
};

class Applications : public test::EngineTest {};

} // namespace

TEST_F(Applications, LifecycleEventsStrictlyAlternate) {
    App app;
    EXPECT_EQ(Application::instance(), &app);
    app.enterForeground(); // not in the background: ignored
    app.enterBackground();
    app.enterBackground();
    app.enterForeground();
    app.enterForeground();
    app.enterBackground();
    // Six calls give three events: a foreground call while in front and a repeat of the current
    // state are both dropped.
    EXPECT_EQ(app.events, (std::vector<std::string>{"background", "foreground", "background"}));
}

TEST_F(Applications, StartRunsTheLaunchHookAndTouchesArriveInDesignPoints) {
    App app;
    test::GLTestContext view(320, 512);
    ASSERT_GL_READY(view);
    // Fixed width sets the scale to 640 / 320 = 2 design points per pixel. The pixel 160,256
    // becomes x 320 and y 1024 - 2 * 256 = 512.
    view.setDesignResolution({640, 1024}, ResolutionPolicy::FixedWidth);
    EXPECT_TRUE(app.start(view));
    EXPECT_EQ(Director::instance().view(), &view);
    std::vector<Vec2> seen;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](const Touch& t) {
        seen.push_back(t.location);
        return true;
    };
    l->onTouchEnded = [&](const Touch& t) { seen.push_back(t.location); };
    scene->addEventListener(l);
    // Drawable pixels count from the top left; design points from the bottom left, at twice the size.
    app.touchBegan(1, {0, 0});
    app.touchEnded(1, {160, 256});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Vec2{0, 1024}));
    EXPECT_EQ(seen[1], (Vec2{320, 512}));
    // The view is a local variable and the Director outlives it, so the pointer has to be cleared
    // before the test returns.
    Director::instance().setView(nullptr);
}

TEST_F(Applications, ServicesGoToThePlatformsHandlers) {
    App app;
    std::string opened;
    // With no handler installed, openURL reports failure. Afterwards it passes on what the handler
    // returns.
    EXPECT_FALSE(app.openURL("https://example.invalid/"));
    app.setOpenUrlHandler([&](const std::string& url) {
        opened = url;
        return true;
    });
    EXPECT_TRUE(app.openURL("https://example.invalid/"));
    EXPECT_EQ(opened, "https://example.invalid/");
    std::string box;
    app.setMessageBoxHandler([&](const std::string& t, const std::string& m) { box = t + "|" + m; });
    app.showMessageBox("Title", "Message");
    EXPECT_EQ(box, "Title|Message");
    EXPECT_EQ(app.languageCode(), Language::English);
    app.setLanguageCode(Language::Japanese);
    // Compares with the bare number to pin the value of the language code, not just its name.
    EXPECT_EQ(app.languageCode(), 10);
    const GLContextAttributes gl = app.glContextAttributes();
    EXPECT_EQ(gl.alphaBits, 8);
    EXPECT_EQ(gl.depthBits, 24);
    EXPECT_EQ(gl.stencilBits, 8);
}
