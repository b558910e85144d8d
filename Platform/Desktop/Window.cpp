/*
 * Opens an SDL2 window with an OpenGL ES 2 context and turns SDL's event queue into calls on
 * WindowEvents. Window::open settles the video driver first, then the context attributes, the
 * size, the window and the context, and gives null with a reason if a step it depends on fails.
 * pollEvents and waitEvents both feed handle(), which shares the mouse state, the finger map and
 * the background and closed flags with the private helpers. Mouse and fingers end up as the same
 * kind of touch, told apart by id and placed in drawable pixels.
 */
#include "Desktop/Window.h"

#include "Engine/Base/Log.h"
#include "Engine/Render/Texture.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace desktop {

// The tighter side decides the scale. A 640x1024 frame on a usable 1280x800 with share 0.9 allows
// 1152/640 = 1.8 across and 720/1024 = 0.703 down, so the window opens at 450x720. The 1.0 in the
// minimum keeps a large display from enlarging the frame.
eng::Size fittedWindowSize(eng::Size frame, eng::Size usableDisplay, float share) {
    float fit = 1;
    // An empty display or frame keeps the scale at 1, which also avoids dividing by zero.
    if (usableDisplay.width > 0 && usableDisplay.height > 0 && frame.width > 0 && frame.height > 0)
        fit = std::min({1.0f, usableDisplay.width * share / frame.width, usableDisplay.height * share / frame.height});
    return {std::max(1.0f, std::round(frame.width * fit)), std::max(1.0f, std::round(frame.height * fit))};
}

namespace {

// A failure here is logged and nothing more, so a bad icon does not stop the window from opening.
void setIcon(SDL_Window* window, const std::string& path) {
    if (path.empty()) return;
    std::string error;
    eng::Image icon = eng::Image::loadPng(path, &error);
    if (icon.empty()) {
        eng::logf("Window: no icon from %s: %s", path.c_str(), error.c_str());
        return;
    }
    // The surface borrows the pixels of icon, so icon must outlive it. Each row is width * 4
    // bytes: 128 for an icon 32 pixels wide.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        eng::logf("Window: icon surface failed: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface); // SDL copies the pixels
    SDL_FreeSurface(surface);
}

// Tells a driver the user chose from one SDL fell back to. An unset variable matches nothing, and
// case is ignored.
bool requested(const char* driver) {
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted && SDL_strcasecmp(wanted, driver) == 0;
}

} // namespace

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string* error) {
    // Callers may pass a null error when they do not want the reason.
    const auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        return nullptr;
    };
    // Touch and mouse stay apart: each finger is its own touch, and the mouse is one more.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Minimising is how the player pauses the game; the window must not vanish on focus loss.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    const bool haveX11 = x11 && *x11, haveWayland = wayland && *wayland;
    if (!std::getenv("SDL_VIDEODRIVER")) {
        // Probing a display system that is not there prints noise of its own; ask only for what is.
        if (!haveX11 && !haveWayland)
            return fail("no display: set DISPLAY or WAYLAND_DISPLAY, or SDL_VIDEODRIVER=offscreen to run without one");
        // SDL reads this hint when video starts, so it has to be set before SDL_InitSubSystem.
        if (!haveWayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (offscreen && !requested(driver)) {
        // No Window exists yet whose destructor would balance the initialisation, so it is undone
        // by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display: set DISPLAY or WAYLAND_DISPLAY, or SDL_VIDEODRIVER=offscreen to run without one");
    }

    // SDL uses these attributes when it creates the window and context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, config.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, config.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, config.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, config.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, config.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, config.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    eng::Size size = config.frame;
    // An offscreen surface keeps the exact frame size, and so does a display whose bounds cannot
    // be read.
    if (!offscreen) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
            size = fittedWindowSize(config.frame, {float(usable.w), float(usable.h)}, config.displayShare);
    }
    // From here the Window owns the video initialisation. A later fail() drops it, and the
    // destructor releases whatever was made so far; the message is built from SDL_GetError before
    // that happens.
    std::unique_ptr<Window> window(new Window());
    window->frame_ = config.frame;
    window->offscreen_ = offscreen;
    window->window_ =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(size.width),
                         int(size.height), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) return fail(std::string("cannot make an OpenGL ES 2 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window->window_, window->context_);
    SDL_GL_SetSwapInterval(1);
    setIcon(window->window_, config.iconPath);
    return window;
}

// Goes in reverse order of creation: context, window, then video. The null checks serve a window
// that open() gave up on halfway.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

eng::Size Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {float(w), float(h)};
}

eng::Size Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

void Window::makeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

void Window::swapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void Window::setTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

// With a window of 640x1024 units and a drawable of 1280x2048 pixels, (100, 50) becomes (200,
// 100). A side of zero units falls back to a factor of 1.
eng::Vec2 Window::toDrawable(float windowX, float windowY) const {
    // On a high-density screen the window reports positions in units, and the drawable has more pixels.
    const eng::Size units = windowSize();
    const eng::Size pixels = drawableSize();
    const float sx = units.width > 0 ? pixels.width / units.width : 1;
    const float sy = units.height > 0 ? pixels.height / units.height : 1;
    return {windowX * sx, windowY * sy};
}

void Window::pollEvents(WindowEvents& events) {
    SDL_Event event;
    // closed_ is tested before polling, so events behind a quit stay in SDL's queue.
    while (!closed_ && SDL_PollEvent(&event))
        handle(event, events);
}

// The wait itself removes one event from the queue, so that one is handled here before pollEvents
// drains the rest. On a timeout got is 0 and event holds nothing to handle.
void Window::waitEvents(WindowEvents& events, int timeoutMs) {
    SDL_Event event;
    const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    if (got) handle(event, events);
    pollEvents(events);
}

// Each cancel carries the last point known for that touch. The map is cleared only after the loop,
// so a listener must not feed finger events back into handle() from touchCancelled.
void Window::cancelTouches(WindowEvents& events) {
    if (mouseDown_) {
        mouseDown_ = false;
        events.touchCancelled(MOUSE_TOUCH_ID, lastMouse_);
    }
    for (const auto& [key, finger] : fingers_)
        events.touchCancelled(finger.first, finger.second);
    fingers_.clear();
}

void Window::goBackground(WindowEvents& events) {
    // Minimising may be reported as both minimised and hidden; the second report stops here, which
    // keeps the lifecycle calls alternating.
    if (background_) return;
    cancelTouches(events); // a drag cannot survive the trip: its end would never come
    background_ = true;
    events.enterBackground();
}

void Window::goForeground(WindowEvents& events) {
    // Maximising a window that is already in view therefore tells the game nothing.
    if (!background_) return;
    background_ = false;
    events.enterForeground();
}

// Maps SDL's device and finger pair to a small id. Only a finger going down may create an entry;
// otherwise an unknown finger gives -1. If 1 and 2 are down and 1 lifts, the next finger gets 1
// again.
int Window::fingerId(long long touch, long long finger, bool create) {
    const auto it = fingers_.find({touch, finger});
    if (it != fingers_.end()) return it->second.first;
    if (!create) return -1;
    const auto taken = [this](int id) {
        for (const auto& entry : fingers_)
            if (entry.second.first == id) return true;
        return false;
    };
    int id = MOUSE_TOUCH_ID + 1;
    while (taken(id))
        ++id;
    fingers_[{touch, finger}] = {id, {}};
    return id;
}

void Window::handle(const SDL_Event& event, WindowEvents& events) {
    if (closed_) return;
    switch (event.type) {
    case SDL_QUIT:
        goBackground(events);
        // Set before quit() is called, so an event handled from inside that callback is ignored.
        closed_ = true;
        events.quit();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            goBackground(events);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            goForeground(events);
            break;
        // SDL also posts SDL_QUIT when its last window is closed; closed_ makes whichever comes
        // second a no-op, so quit() is called once.
        case SDL_WINDOWEVENT_CLOSE:
            goBackground(events);
            closed_ = true;
            events.quit();
            break;
        default: // focus, size and exposure change nothing in the game's life
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Events marked SDL_TOUCH_MOUSEID are made by SDL from a finger, which is already reported
        // as its own touch.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || background_) break;
        if (mouseDown_) break;
        mouseDown_ = true;
        lastMouse_ = toDrawable(float(event.button.x), float(event.button.y));
        events.touchBegan(MOUSE_TOUCH_ID, lastMouse_);
        break;
    case SDL_MOUSEMOTION:
        // The background needs no test here, because goBackground() has already cleared
        // mouseDown_.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        lastMouse_ = toDrawable(float(event.motion.x), float(event.motion.y));
        events.touchMoved(MOUSE_TOUCH_ID, lastMouse_);
        break;
    case SDL_MOUSEBUTTONUP:
        // A release that follows a cancelled drag finds mouseDown_ false, so the touch does not
        // end twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        lastMouse_ = toDrawable(float(event.button.x), float(event.button.y));
        events.touchEnded(MOUSE_TOUCH_ID, lastMouse_);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // goBackground() emptied the finger map, so a finger lifted meanwhile leaves no entry
        // behind.
        if (background_) break;
        const eng::Size pixels = drawableSize();
        // SDL gives finger positions as fractions of the window: x = 0.5 on a drawable 1280 pixels
        // wide is 640.
        const eng::Vec2 point{event.tfinger.x * pixels.width, event.tfinger.y * pixels.height};
        const int id = fingerId(event.tfinger.touchId, event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (id < 0) break; // a finger that went down before we could see it
        auto& finger = fingers_[{event.tfinger.touchId, event.tfinger.fingerId}];
        finger.second = point;
        if (event.type == SDL_FINGERDOWN) {
            events.touchBegan(id, point);
        } else if (event.type == SDL_FINGERMOTION) {
            events.touchMoved(id, point);
        } else {
            // Erasing first frees the id before the listener runs. The finger reference is dead
            // after this, so the call uses the local id and point.
            fingers_.erase({event.tfinger.touchId, event.tfinger.fingerId});
            events.touchEnded(id, point);
        }
        break;
    }
    case SDL_KEYDOWN:
        if (!event.key.repeat) events.keyPressed(event.key.keysym.sym);
        break;
    default:
        break;
    }
}

} // namespace desktop
