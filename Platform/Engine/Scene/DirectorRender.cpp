// The director's drawing: the part of the frame that needs a GL context.
#include "Engine/Base/Log.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Director.h"
#include "Engine/Text/Label.h"
#include "Engine/View/GLView.h"

#include <cstdio>

namespace eng {

void Director::setView(GLView* view) {
    statsLabel_.reset(); // its texture belongs to the old context
    renderer_.reset();
    view_ = view;
    if (view_) {
        // The context must be current before the Renderer is constructed.
        view_->makeCurrent();
        renderer_ = std::make_unique<Renderer>();
    }
}

void Director::render() {
    if (!view_ || !renderer_) return;
    view_->makeCurrent();
    const Size drawable = view_->drawableSize();
    renderer_->beginFrame(static_cast<int>(drawable.width), static_cast<int>(drawable.height), view_->viewport(),
                          view_->visibleRect());
    if (running_) running_->visit(*renderer_, Affine::identity(), DrawContext{});
    // Visited after the scene so that it lands on top; the statistics follow, above both.
    if (overlay_) overlay_->visit(*renderer_, Affine::identity(), DrawContext{});
    if (displayStats_) drawStats();
    renderer_->endFrame();
    stats_.drawCalls = renderer_->stats().drawCalls;
    stats_.quads = renderer_->stats().quads;
    if (!screenshots_.empty()) {
        // Read before swapBuffers(), after which the back buffer's contents are no longer defined.
        // One read serves every waiting screenshot.
        const Image image = renderer_->readPixels();
        for (auto& shot : screenshots_) {
            const bool ok = image.width > 0 && image.savePng(shot.path);
            if (!ok) logf("Director: could not write the screenshot %s", shot.path.c_str());
            // Posted instead of called, so the callback runs from a later drain of the queue and
            // not in the middle of drawing. An empty callback is skipped.
            if (shot.done) MainQueue::post([done = std::move(shot.done), ok] { done(ok); });
        }
        screenshots_.clear();
    }
    view_->swapBuffers();
}

void Director::drawStats() {
    // The counts shown are the previous frame's: this frame's are known only after endFrame().
    char text[96];
    // Text longer than 95 characters is cut, not overrun.
    std::snprintf(text, sizeof text, "%.1f fps  %d draws  %d quads", stats_.fps, stats_.drawCalls, stats_.quads);
    // Built on first use and kept between frames; setView() drops it, so a new context gets a new
    // label.
    if (!statsLabel_) {
        auto label = Label::createWithTTF(text, Label::FALLBACK_FONT, 16);
        label->setAnchorPoint({0, 0});
        label->setTextColor({255, 255, 255, 255});
        label->enableOutline({0, 0, 0, 255}, 1);
        statsLabel_ = label;
    }
    auto* label = static_cast<Label*>(statsLabel_.get());
    label->setString(text);
    const Rect visible = view_->visibleRect();
    // Measured from the visible rectangle's origin, which need not be (0, 0), so the text stays 4
    // units inside the visible corner.
    label->setPosition(visible.origin + Vec2{4, 4});
    label->visit(*renderer_, Affine::identity(), DrawContext{});
}

void Director::saveScreenshot(const std::string& path, std::function<void(bool ok)> done) {
    screenshots_.push_back({path, std::move(done)});
}

} // namespace eng
