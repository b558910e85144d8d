/*
 * Runs a timed fade between two scenes, which are not its children, so it passes their lifecycle
 * hooks and drawing on by hand. begin() enters the new scene and starts the clock, update() adds
 * up time, and finish() sends the closing hooks. The elapsed time decides which scene visit()
 * draws and how strongly the colour covers it.
 */
#include "Engine/Scene/Scene.h"

#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Director.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::shared_ptr<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

Scene::Scene() {
    setContentSize(Director::instance().designSize());
}

std::shared_ptr<TransitionFade> TransitionFade::create(float duration, std::shared_ptr<Scene> scene, Color3B color) {
    // begin() and finish() call into the new scene unconditionally, so no fade is made without
    // one.
    if (!scene) return nullptr;
    return std::shared_ptr<TransitionFade>(new TransitionFade(duration, std::move(scene), color));
}

TransitionFade::TransitionFade(float duration, std::shared_ptr<Scene> scene, Color3B color)
    : in_(std::move(scene)), duration_(std::max(0.0f, duration)), color_(color) {}

void TransitionFade::begin(std::shared_ptr<Scene> out, bool cleanupOut) {
    out_ = std::move(out);
    cleanupOut_ = cleanupOut;
    elapsed_ = 0;
    finished_ = false;
    onEnter(); // the fade's own clock
    scheduleUpdate();
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
}

void TransitionFade::update(float dt) {
    elapsed_ += dt;
    if (elapsed_ >= duration_) finish();
}

void TransitionFade::finish() {
    if (finished_) return;
    // Set before the hooks run, so a hook that calls finish() again returns at once.
    finished_ = true;
    unscheduleUpdate();
    if (out_) {
        out_->onExit();
        if (cleanupOut_) out_->cleanup();
    }
    out_.reset();
    in_->onEnterTransitionDidFinish();
    onExit();
    cleanup();
}

uint8_t TransitionFade::coverOpacity() const {
    if (duration_ <= 0 || finished_) return 0;
    const double half = duration_ / 2;
    // Rises to 1 at the midpoint, then falls: with a duration of 2, both 0.5 and 1.5 seconds give
    // 0.5, which rounds to 128.
    const double t = elapsed_ < half ? elapsed_ / half : std::max(0.0, (duration_ - elapsed_) / half);
    return static_cast<uint8_t>(std::lround(std::clamp(t, 0.0, 1.0) * 255));
}

void TransitionFade::visit(Renderer& renderer, const Affine& parentWorld, const DrawContext& parentContext) {
    const bool firstHalf = elapsed_ < duration_ / 2;
    // Without an old scene, the first half shows the cover alone.
    Scene* shown = firstHalf && out_ ? out_.get() : (firstHalf ? nullptr : in_.get());
    if (shown) shown->visit(renderer, parentWorld, parentContext);
    const Rect r = Director::instance().visibleRect();
    const Color4B c = premultipliedColor(color_, coverOpacity() / 255.0f);
    Quad q;
    const Vec2 corners[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    for (int i = 0; i < 4; ++i)
        q.v[i] = Vertex{parentWorld.apply(corners[i]), c, {0, 0}};
    renderer.drawQuad(nullptr, BlendMode::Normal, q);
}

} // namespace eng
