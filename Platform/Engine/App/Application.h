// The application object: the game derives from it, the platform drives it.
//
// The game overrides the launch hook and the two lifecycle hooks. The platform (the desktop
// shell, the scripted-play tool) makes the one instance's view, calls start() once, then frame()
// every animation interval, and forwards touches, keys and lifecycle events. Everything runs on
// the main thread.
#pragma once

#include "Engine/Math/Geometry.h"

#include <functional>
#include <string>

namespace eng {

class GLView;

/// What the application asks of the GL context; the platform reads it before making one.
struct GLContextAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

/// Device language codes as the platform reports them.
namespace Language {
constexpr int English = 0;
constexpr int ChineseTraditional = 1; // Chinese outside mainland China
constexpr int ChineseSimplified = 2;  // Chinese in mainland China
constexpr int French = 3;
constexpr int Italian = 4;
constexpr int German = 5;
constexpr int Spanish = 6;
constexpr int Dutch = 7;
constexpr int Russian = 8;
constexpr int Korean = 9;
constexpr int Japanese = 10;
constexpr int Hungarian = 11;
constexpr int Portuguese = 12;
constexpr int Arabic = 13;
} // namespace Language

class Application {
public:
    /// The one application registers itself; making a second replaces the first as instance().
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The application, or null before one is made.
    static Application* instance();

    // ---- Hooks the game overrides -------------------------------------------------------

    /// Runs once, from start(), with the view installed. Returns false when the game cannot run.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The application went to the background (minimised, or about to quit).
    virtual void applicationDidEnterBackground() {}
    /// The application is back in front.
    virtual void applicationWillEnterForeground() {}
    /// The GL context the application wants: RGBA8, 24-bit depth, 8-bit stencil by default.
    virtual GLContextAttributes glContextAttributes() const { return {}; }

    // ---- Services the game calls --------------------------------------------------------

    /// The device language (see Language), as set by the platform; English until then.
    int languageCode() const { return language_; }
    void setLanguageCode(int code) { language_ = code; }
    /// The screen's density in dots per inch, as set by the platform (160 until then).
    float screenDpi() const { return dpi_; }
    void setScreenDpi(float dpi) { dpi_ = dpi > 0 ? dpi : 160; }
    /// Opens an address in the platform's browser; false when there is no handler or it failed.
    bool openURL(const std::string& url);
    /// Shows a message box with a title and a message (logged when the platform has none).
    void showMessageBox(const std::string& title, const std::string& message);
    /// The platform's handlers for the two calls above.
    void setOpenUrlHandler(std::function<bool(const std::string&)> handler) { openUrl_ = std::move(handler); }
    void setMessageBoxHandler(std::function<void(const std::string&, const std::string&)> handler) {
        messageBox_ = std::move(handler);
    }
    /// Seconds between frames (1/60 by default). The platform paces frame() by it.
    void setAnimationInterval(double seconds);
    double animationInterval() const;
    /// The engine's version string.
    static const char* engineVersion();

    // ---- Driver API the platform calls --------------------------------------------------

    /// Installs `view` on the director and runs the launch hook. Returns the hook's answer.
    bool start(GLView& view);
    /// One frame on the current clock (nothing while the frame loop is stopped). Without
    /// `draw` the frame is not drawn, unless a screenshot asks for it.
    void frame(bool draw = true);
    /// Touches at drawable pixels (origin top left); the view turns them into design points.
    void touchBegan(int id, Vec2 windowPoint);
    void touchMoved(int id, Vec2 windowPoint);
    void touchEnded(int id, Vec2 windowPoint);
    void touchCancelled(int id, Vec2 windowPoint);
    /// A key went down and up again.
    void keyPressed(int key);
    /// Lifecycle events. They strictly alternate, starting with background: a second
    /// background without a foreground between them is ignored, and so is a foreground first.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

private:
    Vec2 toDesign(Vec2 windowPoint) const;

    GLView* view_ = nullptr;
    int language_ = Language::English;
    bool background_ = false;
    float dpi_ = 160;
    std::function<bool(const std::string&)> openUrl_;
    std::function<void(const std::string&, const std::string&)> messageBox_;
};

} // namespace eng
