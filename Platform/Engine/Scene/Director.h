// The director: the scene stack, the frame, and the clocks and queues every frame advances.
//
// One director exists per process (instance()). Every frame (drawScene) it:
//   1. drains the main queue (results of host, audio and HTTP calls);
//   2. advances actions, then per-frame updates and timers, by the time since the last frame on
//      Clock::current() (0 on the first frame after start or after a pause);
//   3. applies a scene change asked for during the frame, so it takes effect after the update
//      that asked for it and before the next drawing;
//   4. draws the running scene through the renderer and counts the frame.
// A scene that is replaced or popped is cleaned up; one that is pushed over keeps its actions,
// paused. The old scene hears exit-transition-started then exit; the new one enter then
// enter-transition-finished.
#pragma once

#include "Engine/Actions/ActionManager.h"
#include "Engine/Base/Scheduler.h"
#include "Engine/Scene/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GLView;
class Renderer;

/// Counts since start (frames) and of the last drawn frame (draw calls, quads); frames per second
/// over the last whole second.
struct DirectorStats {
    uint64_t frames = 0;
    int drawCalls = 0;
    int quads = 0;
    float fps = 0;
};

class Director {
public:
    static Director& instance();

    // ---- Scenes -----------------------------------------------------------------------------
    // Asking for a scene change ends, without acting, every touch held in the running scene.

    /// Starts the first scene (as replaceScene when one is already running).
    void runWithScene(std::shared_ptr<Scene> scene);
    /// Puts `scene` in place of the running one; the old one is cleaned up.
    void replaceScene(std::shared_ptr<Scene> scene);
    /// Puts `scene` over the running one, which keeps its state, paused.
    void pushScene(std::shared_ptr<Scene> scene);
    /// Goes back to the scene below the running one; the popped one is cleaned up. Nothing when
    /// only one scene is on the stack.
    void popScene();
    /// The scene on screen (a transition while one runs), or null.
    Scene* runningScene() const { return running_.get(); }
    /// The scenes on the stack, bottom first (a transition's new scene in place of the transition).
    size_t sceneCount() const { return stack_.size(); }
    /// True while a change of scene waits for the end of the frame.
    bool isSceneChangePending() const { return next_ != nullptr; }

    /// A node drawn above every scene and transition, for the platform's own sheets. It runs
    /// apart from the scenes: it enters when set, keeps its actions and callbacks through scene
    /// changes, and its listeners hear touches and keys before the scene's (during a fade too).
    /// Setting another, or reset(), makes the old one leave and cleans it up. Null removes it.
    void setOverlay(std::shared_ptr<Node> overlay);
    Node* overlay() const { return overlay_.get(); }

    // ---- Frame ------------------------------------------------------------------------------

    /// The view to draw on; a renderer is made for its GL context. Null detaches it.
    void setView(GLView* view);
    GLView* view() const { return view_; }
    Renderer* renderer() const { return renderer_.get(); }
    /// The visible part of the design space (the whole design resolution without a view).
    Rect visibleRect() const;
    Size designSize() const;

    /// One whole frame: steps 1 to 4 above. Does nothing while the animation is stopped.
    void drawScene() { stepFrame(true); }
    /// One frame, drawn only when `draw` is true or a screenshot waits for it. Does nothing while
    /// the animation is stopped.
    void stepFrame(bool draw);
    /// Steps 1 to 3 without drawing, even while the animation is stopped.
    void updateFrame();
    /// Stops and restarts the frame loop; the first frame after a restart has dt 0.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    /// Seconds between frames the platform should aim for.
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }
    /// The dt of the last frame, seconds.
    float deltaTime() const { return dt_; }

    /// Whether to show the frame statistics in the bottom-left corner of the screen.
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    const DirectorStats& stats() const { return stats_; }

    /// Renders the next drawn frame into a PNG file at `path`, then calls `done(ok)` from the
    /// main queue in a later frame.
    void saveScreenshot(const std::string& path, std::function<void(bool ok)> done);

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }

    /// Ends every scene, forgets callbacks and actions (used when the application ends and by tests).
    void reset();

private:
    Director();
    ~Director();
    void setNextScene();
    void render();
    void drawStats();

    std::vector<std::shared_ptr<Scene>> stack_;
    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> next_;
    std::shared_ptr<Node> overlay_;
    bool cleanupRunning_ = false;
    Scheduler scheduler_;
    ActionManager actions_;
    GLView* view_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool animating_ = true;
    bool zeroNextDelta_ = true;
    double lastTime_ = 0;
    float dt_ = 0;
    double interval_ = 1.0 / 60;
    bool displayStats_ = false;
    std::shared_ptr<Node> statsLabel_;
    DirectorStats stats_;
    double fpsWindowStart_ = 0;
    uint64_t fpsWindowFrames_ = 0;
    struct Screenshot {
        std::string path;
        std::function<void(bool)> done;
    };
    std::vector<Screenshot> screenshots_;
};

} // namespace eng
