// The desktop window: an SDL2 window with an OpenGL ES 2 context, which is the game's GL view,
// and the translation of its events into the game's touches, keys and lifecycle.
//
// Under SDL_VIDEODRIVER=offscreen the window is a real GL surface that no one sees, exactly the
// frame's size. On a display it opens at the frame's shape, scaled down when the display is too
// small, and may be resized: the frame is then letterboxed in it (see GLView).
//
// Lifecycle: minimising (or hiding) the window is "background", showing it again is
// "foreground", and losing focus is neither. Closing sends "background" first, unless the window
// is already in the background, then "quit". The two lifecycle events strictly alternate and
// nothing follows "quit".
#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/View/GLView.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

struct SDL_Window;
union SDL_Event;

namespace desktop {

/// What the game hears from the window. Points are drawable pixels, origin top left, as
/// GLView::drawableToDesign() takes them.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void touchBegan(int id, eng::Vec2 point) = 0;
    virtual void touchMoved(int id, eng::Vec2 point) = 0;
    virtual void touchEnded(int id, eng::Vec2 point) = 0;
    virtual void touchCancelled(int id, eng::Vec2 point) = 0;
    /// A key went down (repeats are not reported). `key` is the SDL key code.
    virtual void keyPressed(int key) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    /// The window was closed or the process was told to stop. The last event.
    virtual void quit() = 0;
};

/// The touch id of the mouse; fingers take 1, 2, ... (the lowest free one).
constexpr int MOUSE_TOUCH_ID = 0;

struct WindowConfig {
    std::string title = "Qorvane";
    eng::Size frame{640, 1024}; // the screen the game lays itself out for, in pixels
    /// Colour, depth and stencil bits of the context.
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
    /// A PNG for the window icon; empty for none. A missing or bad file is logged and skipped.
    std::string iconPath;
    /// Upper bound on the share of the display's usable area the window may take when it opens.
    float displayShare = 0.9f;
};

/// The window size at which a frame opens on a display: the frame itself when it fits within
/// `share` of the usable area, otherwise scaled down uniformly to fit. Never smaller than 1x1.
eng::Size fittedWindowSize(eng::Size frame, eng::Size usableDisplay, float share);

class Window final : public eng::GLView {
public:
    /// Initialises SDL's video and opens the window with its context current. Null, and a one-line
    /// reason in `error`, when there is no display (SDL falling back to an offscreen surface that
    /// nobody asked for counts as none) or no GL ES 2 context can be made.
    static std::unique_ptr<Window> open(const WindowConfig& config, std::string* error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    eng::Size frameSize() const override { return frame_; }
    eng::Size drawableSize() const override;
    void makeCurrent() override;
    void swapBuffers() override;
    void setTitle(const std::string& title) override;

    /// The window's size in window units (which may be fewer than its drawable pixels).
    eng::Size windowSize() const;
    /// True when drawing goes to an offscreen surface.
    bool offscreen() const { return offscreen_; }
    bool inBackground() const { return background_; }
    bool closed() const { return closed_; }

    /// Handles every queued event without waiting.
    void pollEvents(WindowEvents& events);
    /// Waits up to `timeoutMs` (negative: for ever) for an event, then handles every queued event.
    /// Waiting uses no CPU.
    void waitEvents(WindowEvents& events, int timeoutMs);
    /// Handles one event (public so tests can feed the window synthetic ones).
    void handle(const SDL_Event& event, WindowEvents& events);

private:
    Window() = default;
    eng::Vec2 toDrawable(float windowX, float windowY) const;
    void goBackground(WindowEvents& events);
    void goForeground(WindowEvents& events);
    void cancelTouches(WindowEvents& events);
    int fingerId(long long touch, long long finger, bool create);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    eng::Size frame_;
    bool offscreen_ = false;
    bool background_ = false;
    bool closed_ = false;
    bool mouseDown_ = false;
    eng::Vec2 lastMouse_;
    std::map<std::pair<long long, long long>, std::pair<int, eng::Vec2>> fingers_; // -> id, last point
};

} // namespace desktop
