/*
 * Feeds hand-built SDL events to a desktop window and compares what it reports with the expected
 * list of text lines. The event builders fill in SDL structs, feed() hands them straight to
 * Window::handle, and Recorder turns each callback into a line, so both content and order are
 * checked. One test goes through SDL's real queue and a second thread instead. The window keeps
 * its touches, background state and closed state between calls, so a later batch in a test
 * continues from the earlier one. The last two tests open windows with an icon and check the
 * arithmetic of the opening size.
 */
#include "Desktop/Window.h"
#include "Engine/Base/Log.h"
#include "Engine/Render/Texture.h"
#include "TempFolder.h"

#include <SDL.h>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace desktop;

namespace {

// Writes each event as a short line, so a sequence reads as a list of strings.
class Recorder : public WindowEvents {
public:
    // Callbacks in order of arrival. They pile up until feed() or the test itself empties the
    // list.
    std::vector<std::string> lines;
    void touchBegan(int id, eng::Vec2 p) override { add("began", id, p); }
    void touchMoved(int id, eng::Vec2 p) override { add("moved", id, p); }
    void touchEnded(int id, eng::Vec2 p) override { add("ended", id, p); }
    void touchCancelled(int id, eng::Vec2 p) override { add("cancelled", id, p); }
    void keyPressed(int key) override { lines.push_back("key " + std::to_string(key)); }
    void enterBackground() override { lines.push_back("background"); }
    void enterForeground() override { lines.push_back("foreground"); }
    void quit() override { lines.push_back("quit"); }

private:
    // Positions are rounded to whole pixels, so a finger at 0.25 of a 160 pixel width reads "40".
    // Expected lines must be written without decimals.
    void add(const char* what, int id, eng::Vec2 p) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %d %.0f,%.0f", what, id, p.x, p.y);
        lines.push_back(text);
    }
};

SDL_Event windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}
// Motion and button events live in different members of the SDL_Event union, so the position must
// go into the one that matches the type. The button argument has no effect on a motion event.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels. On the 160 by
// 256 test window, 0.5, 0.5 stands for pixel 80,128.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Passing true for repeat marks the event as one made by a key being held down, not by a new
// press.
SDL_Event key(SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}
SDL_Event quitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

using Lines = std::vector<std::string>;

// Opens a fresh window for each test, so no touch or background state leaks from one test to the
// next. If opening fails, the ASSERT in SetUp keeps the test body from running with a null window.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowConfig config;
        config.frame = {160, 256};
        std::string error;
        window = Window::open(config, &error);
        ASSERT_TRUE(window) << error;
        SDL_Event e;
        // The queue belongs to the whole process, and the queue test reads from it. Events left
        // here would reach the window there and could add lines nobody expects.
        while (SDL_PollEvent(&e)) {
        } // the window's own opening events
    }
    // Bypasses the SDL queue, so the events arrive in exactly the given order with nothing in
    // between. Swapping the lines out leaves the recorder empty, and the next call returns just
    // its own lines.
    Lines feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events)
            window->handle(e, recorder);
        Lines out;
        out.swap(recorder.lines);
        return out;
    }
    std::unique_ptr<Window> window;
    Recorder recorder;
};

TEST_F(WindowTest, OffscreenSurfaceIsTheFrame) {
    EXPECT_TRUE(window->offscreen());
    // The finger tests depend on this size: they multiply fractions by 160 and 256.
    EXPECT_EQ(window->frameSize(), eng::Size(160, 256));
    EXPECT_EQ(window->drawableSize(), eng::Size(160, 256));
    EXPECT_FALSE(window->inBackground());
}

TEST_F(WindowTest, TheMouseIsTouchZeroWhileItsLeftButtonIsDown) {
    // Movement before the press and after the release gives no line, the right button starts no
    // second touch, and the second release has no press to end.
    EXPECT_EQ(feed({mouse(SDL_MOUSEMOTION, 1, 1), mouse(SDL_MOUSEBUTTONDOWN, 10, 20), mouse(SDL_MOUSEMOTION, 12, 25),
                    mouse(SDL_MOUSEBUTTONDOWN, 12, 25, SDL_BUTTON_RIGHT), mouse(SDL_MOUSEBUTTONUP, 14, 30),
                    mouse(SDL_MOUSEMOTION, 50, 50), mouse(SDL_MOUSEBUTTONUP, 50, 50)}),
              (Lines{"began 0 10,20", "moved 0 12,25", "ended 0 14,30"}));
    // Mouse events that SDL makes up from a finger would be a second touch: they are dropped.
    EXPECT_EQ(feed({mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}), Lines{});
}

TEST_F(WindowTest, FingersGetTheirOwnIdsAndPixelPositions) {
    // SDL's finger numbers 7 and 9 become touch ids 1 and 2, as 0 belongs to the mouse. Once
    // finger 7 lifts, id 1 is free again and finger 11 takes it. Finger 42 never went down, so its
    // release is dropped. Positions are scaled: 0.25 * 160 = 40 and 0.75 * 256 = 192.
    EXPECT_EQ(feed({finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 9, 0.25f, 0.75f),
                    finger(SDL_FINGERMOTION, 9, 0.5f, 1.0f), finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
                    finger(SDL_FINGERDOWN, 11, 0, 0), finger(SDL_FINGERUP, 42, 0, 0)}),
              (Lines{"began 1 80,128", "began 2 40,192", "moved 2 80,256", "ended 1 80,128", "began 1 0,0"}));
}

TEST_F(WindowTest, BackgroundAndForegroundStrictlyAlternate) {
    const struct {
        const char* what;
        std::vector<SDL_Event> events;
        Lines expected;
    } cases[] = {
        {"minimise, restore",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
         {"background", "foreground"}},
        {"hidden and minimised together are one trip",
         {windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_SHOWN), windowEvent(SDL_WINDOWEVENT_RESTORED)},
         {"background", "foreground"}},
        {"focus and size changes are neither",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
          windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED),
          windowEvent(SDL_WINDOWEVENT_MAXIMIZED)},
         {}},
    };
    // The cases share one window, so each has to leave it in the foreground for the next to start
    // from a known state.
    for (const auto& c : cases)
        EXPECT_EQ(feed(c.events), c.expected) << c.what;
}

TEST_F(WindowTest, ClosingSendsBackgroundOnceThenQuitThenNothing) {
    // The close button and SDL_QUIT both mean closing, yet together they give one "background" and
    // one "quit". The restore and the press that follow reach a closed window and report nothing.
    EXPECT_EQ(feed({windowEvent(SDL_WINDOWEVENT_CLOSE), quitEvent(), windowEvent(SDL_WINDOWEVENT_RESTORED),
                    mouse(SDL_MOUSEBUTTONDOWN, 1, 1)}),
              (Lines{"background", "quit"}));
    EXPECT_TRUE(window->closed());
}

TEST_F(WindowTest, ClosingWhileMinimisedSendsOnlyQuit) {
    // The minimise has already sent "background", so quitting must not send it again.
    EXPECT_EQ(feed({windowEvent(SDL_WINDOWEVENT_MINIMIZED), quitEvent()}), (Lines{"background", "quit"}));
}

TEST_F(WindowTest, MinimisingCancelsTouchesInProgress) {
    // Open touches are cancelled at their last position, in order of id, before "background" is
    // sent. The releases that come later find no touch to end, and a new press is ignored while
    // the window is minimised.
    EXPECT_EQ(feed({mouse(SDL_MOUSEBUTTONDOWN, 10, 20), finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
                    windowEvent(SDL_WINDOWEVENT_MINIMIZED), mouse(SDL_MOUSEBUTTONUP, 10, 20),
                    finger(SDL_FINGERUP, 3, 0.5f, 0.5f), mouse(SDL_MOUSEBUTTONDOWN, 1, 1)}),
              (Lines{"began 0 10,20", "began 1 80,128", "cancelled 0 10,20", "cancelled 1 80,128", "background"}));
}

TEST_F(WindowTest, KeysReportOncePerPress) {
    // The held-down repeat of Escape adds no line. SDLK_ESCAPE is the character code 27, while
    // SDLK_AC_BACK is a large value built from a scancode, so its text is computed.
    EXPECT_EQ(feed({key(SDLK_ESCAPE), key(SDLK_ESCAPE, true), key(SDLK_AC_BACK)}),
              (Lines{"key 27", "key " + std::to_string(SDLK_AC_BACK)}));
}

TEST_F(WindowTest, EventsComeThroughTheQueueAndWakeAWaitingLoop) {
    SDL_Event down = mouse(SDL_MOUSEBUTTONDOWN, 3, 4);
    // This press is left open on purpose: the minimise further down must cancel it at 3,4.
    SDL_PushEvent(&down);
    window->pollEvents(recorder);
    EXPECT_EQ(recorder.lines, (Lines{"began 0 3,4"}));
    recorder.lines.clear();

    // A minimised game blocks in the queue; a quit pushed from another thread (as the signal
    // watcher does) must wake it.
    window->handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED), recorder);
    // SDL_PushEvent may be called from any thread, and it copies the event into the queue, so the
    // local variable can go out of scope at once.
    std::thread pusher([] {
        SDL_Event quit = quitEvent();
        SDL_PushEvent(&quit);
    });
    // Loops on closed() because a wait can also end for some other event. If the pushed quit
    // failed to wake the wait, the test would hang here instead of failing.
    while (!window->closed())
        window->waitEvents(recorder, -1);
    // A std::thread that is still joinable when destroyed ends the program, so the join comes
    // before the check.
    pusher.join();
    EXPECT_EQ(recorder.lines, (Lines{"cancelled 0 3,4", "background", "quit"}));
}

TEST(WindowOpenTest, IconIsOptionalButLoadedWhenThere) {
    std::vector<std::string> logged;
    // The sink keeps a reference to the local list, so it must be replaced before that list goes
    // away.
    eng::setLogSink([&](const std::string& line) { logged.push_back(line); });
    const test::TempFolder folder("qorvane-window");
    const std::filesystem::path& dir = folder.path();
    const std::string icon = (dir / "icon.png").string();
    // Writes a real PNG, so that the empty log below shows a successful load and not a skipped
    // one.
    ASSERT_TRUE(eng::Image::filled(32, 32, {255, 190, 64, 255}).savePng(icon));
    WindowConfig config;
    config.frame = {64, 64};
    config.iconPath = icon;
    std::string error;
    auto window = Window::open(config, &error);
    ASSERT_TRUE(window) << error;
    EXPECT_TRUE(logged.empty());
    window.reset();
    std::filesystem::remove(icon);

    config.iconPath = (dir / "no-such-icon.png").string();
    window = Window::open(config, &error);
    // Detaches the sink before the assertions that follow, as a failing ASSERT returns from the
    // test at once.
    eng::setLogSink({});
    ASSERT_TRUE(window) << error;
    // A missing icon costs one log line that mentions it, and the window opens all the same.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("icon"), std::string::npos);
}

// The frame is shrunk, never enlarged, until both sides fit in 90% of the display, with its
// proportions kept. For 1080 by 1920 on a 1920 by 1080 display the height limit is 972, the scale
// 972 / 1920 = 0.50625, and the width 546.75 rounds to 547. A display of 0 by 0 leaves the frame
// as it is.
TEST(WindowSizeTest, OpensAtTheFrameOrScaledDownToFitTheDisplay) {
    const struct {
        eng::Size frame, display, expected;
    } cases[] = {
        {{640, 1024}, {1920, 1200}, {640, 1024}}, // fits as it is
        {{640, 1024}, {1280, 1024}, {576, 922}},  // 90% of the height
        {{640, 1024}, {400, 2000}, {360, 576}},   // a narrow display limits by width
        {{1080, 1920}, {1920, 1080}, {547, 972}}, {{640, 1024}, {0, 0}, {640, 1024}}, // display unknown
    };
    for (const auto& c : cases)
        EXPECT_EQ(fittedWindowSize(c.frame, c.display, 0.9f), c.expected);
}

} // namespace
