/*
 * Scene changes are recorded when asked for and carried out later in the frame. The public calls
 * edit the stack at once and park the target in next_; updateFrame() passes it to setNextScene()
 * after actions and timers have run. Until then the top of the stack and running_ can be different
 * scenes. For a fade the stack holds the incoming scene, while the fade itself sits in running_
 * until it finishes.
 */
#include "Engine/Scene/Director.h"

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Input/EventListener.h"
#include "Engine/Render/Renderer.h"
#include "Engine/View/GLView.h"

namespace eng {

Director& Director::instance() {
    // Never destroyed: nodes that outlive main() still reach it from their destructors.
    static Director* director = new Director;
    return *director;
}

// Constructor and destructor are defined here because unique_ptr<Renderer> needs the complete
// type, which the header only declares.
Director::Director() = default;
Director::~Director() = default;

// ---- Scenes ---------------------------------------------------------------------------------

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (!stack_.empty()) {
        replaceScene(std::move(scene));
        return;
    }
    if (!scene) return;
    auto* fade = dynamic_cast<TransitionFade*>(scene.get());
    stack_.push_back(fade ? fade->inScene() : scene);
    next_ = std::move(scene);
    cleanupRunning_ = false;
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    if (stack_.empty()) {
        runWithScene(std::move(scene));
        return;
    }
    auto* fade = dynamic_cast<TransitionFade*>(scene.get());
    // Only the top entry changes. A second replace in the same frame overwrites next_: with A
    // running, asking for B and then C enters C, and B gets no enter hook.
    stack_.back() = fade ? fade->inScene() : scene;
    next_ = std::move(scene);
    cleanupRunning_ = true;
    EventDispatcher::instance().coverHeldTouches();
}

void Director::pushScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    auto* fade = dynamic_cast<TransitionFade*>(scene.get());
    stack_.push_back(fade ? fade->inScene() : scene);
    next_ = std::move(scene);
    cleanupRunning_ = false;
    EventDispatcher::instance().coverHeldTouches();
}

void Director::popScene() {
    if (stack_.size() < 2) return;
    stack_.pop_back();
    // Copied rather than moved, because this scene stays on the stack as its new top.
    next_ = stack_.back();
    cleanupRunning_ = true;
    EventDispatcher::instance().coverHeldTouches();
}

void Director::setNextScene() {
    // next_ must not be null here. It is emptied before any hook runs, so a scene change asked for
    // inside a hook is kept for the next frame.
    std::shared_ptr<Scene> next = std::move(next_);
    next_.reset();
    // A fade still running is finished first, so every scene hears its hooks in order.
    if (running_ && running_->isTransition()) {
        auto fade = std::static_pointer_cast<TransitionFade>(running_);
        fade->finish();
        running_ = fade->inScene();
    }
    EventDispatcher::instance().cancelAllTouches();
    std::shared_ptr<Scene> old = std::move(running_);
    if (next->isTransition()) {
        running_ = next;
        // The fade receives the old scene and the cleanup flag, and the direct hooks below are
        // skipped.
        std::static_pointer_cast<TransitionFade>(next)->begin(old, cleanupRunning_);
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        // False after a push: the covered scene is still on the stack and must keep its actions
        // for its return.
        if (cleanupRunning_) old->cleanup();
    }
    running_ = next;
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::setOverlay(std::shared_ptr<Node> overlay) {
    if (overlay == overlay_) return;
    std::shared_ptr<Node> old = std::move(overlay_);
    // Already replaced when the old node's exit hooks run, so overlay() called from them returns
    // the new one.
    overlay_ = std::move(overlay);
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    if (overlay_) {
        overlay_->onEnter();
        overlay_->onEnterTransitionDidFinish();
    }
}

// ---- Frame ----------------------------------------------------------------------------------

Size Director::designSize() const {
    return view_ ? view_->designResolution() : Size{640, 1024};
}

Rect Director::visibleRect() const {
    if (!view_) return {Vec2{}, designSize()};
    return view_->visibleRect();
}

void Director::updateFrame() {
    MainQueue::drain();
    const double now = Clock::current().monotonicSeconds();
    if (zeroNextDelta_) {
        dt_ = 0;
        zeroNextDelta_ = false;
        fpsWindowStart_ = now; // the pause does not count against the rate
        fpsWindowFrames_ = 0;
    } else {
        // A clock that steps back gives 0, not a negative step: last 10.0 and now 9.5 yield dt 0.
        dt_ = static_cast<float>(std::max(0.0, now - lastTime_));
    }
    lastTime_ = now;
    actions_.update(dt_);
    scheduler_.update(dt_);
    // What the frame opened, hid or switched off ends the presses held under it, before drawing.
    EventDispatcher::instance().endCoveredClaims();
    if (running_ && running_->isTransition()) {
        auto fade = std::static_pointer_cast<TransitionFade>(running_);
        // Done before next_ is looked at, so setNextScene() does not finish an ended fade again.
        if (fade->isFinished()) running_ = fade->inScene();
    }
    if (next_) setNextScene();
    ++stats_.frames;
    ++fpsWindowFrames_;
    if (now - fpsWindowStart_ >= 1.0) {
        // Divides by the real window length, which may exceed a second: 30 frames in 1.25 s give
        // 24 fps.
        stats_.fps = static_cast<float>(fpsWindowFrames_ / (now - fpsWindowStart_));
        fpsWindowStart_ = now;
        fpsWindowFrames_ = 0;
    }
}

void Director::stepFrame(bool draw) {
    if (!animating_) return;
    updateFrame();
    if (draw || !screenshots_.empty()) render();
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    // Calling this while already animating leaves the next dt alone.
    if (!animating_) zeroNextDelta_ = true;
    animating_ = true;
}

void Director::reset() {
    setOverlay(nullptr);
    next_.reset();
    if (running_ && running_->isTransition()) std::static_pointer_cast<TransitionFade>(running_)->finish();
    running_.reset();
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        Scene& s = **it;
        // Scenes that were pushed over have already exited, so they get cleanup() without a second
        // round of exit hooks.
        if (s.isRunning()) {
            s.onExitTransitionDidStart();
            s.onExit();
        }
        s.cleanup();
    }
    stack_.clear();
    EventDispatcher::instance().reset();
    actions_.clear();
    scheduler_.clear();
    screenshots_.clear();
    zeroNextDelta_ = true;
    animating_ = true;
    stats_ = {};
}

} // namespace eng
