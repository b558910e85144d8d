// Scenes: the roots of what is on screen, and the fade that leads from one to the next.
//
// A scene is a node the size of the visible design area, anchored at (0, 0). The director runs
// one at a time (see Director.h).
#pragma once

#include "Engine/Scene/Node.h"

#include <memory>

namespace eng {

class Scene : public Node {
public:
    /// A scene as large as the design resolution of the director's view.
    static std::shared_ptr<Scene> create();
    Scene();
    /// True for the transitions between scenes.
    virtual bool isTransition() const { return false; }
};

/// Fades the old scene out to a colour (black by default) in the first half of `duration`
/// seconds and the new scene in from it in the second half. Give it to replaceScene or
/// pushScene in place of the new scene.
///
/// Hooks: the old scene hears exit-transition-started when the fade begins and exit when it
/// ends; the new scene hears enter when the fade begins and enter-transition-finished when it
/// ends. Touches reach neither scene while it runs.
class TransitionFade : public Scene {
public:
    static std::shared_ptr<TransitionFade> create(float duration, std::shared_ptr<Scene> scene,
                                                  Color3B color = {0, 0, 0});
    bool isTransition() const override { return true; }
    std::shared_ptr<Scene> inScene() const { return in_; }
    float duration() const { return duration_; }

    /// Begins the fade from `out` (may be null); with `cleanupOut` the old scene is cleaned up
    /// when the fade ends. The director calls this.
    void begin(std::shared_ptr<Scene> out, bool cleanupOut);
    /// Ends the fade at once (the director calls this when another change overtakes it).
    void finish();
    bool isFinished() const { return finished_; }

    void visit(Renderer& renderer, const Affine& parentWorld, const DrawContext& parentContext) override;
    void update(float dt) override;
    /// How dark the cover is now, 0 to 255.
    uint8_t coverOpacity() const;

private:
    TransitionFade(float duration, std::shared_ptr<Scene> scene, Color3B color);
    std::shared_ptr<Scene> in_;
    std::shared_ptr<Scene> out_;
    float duration_;
    Color3B color_;
    double elapsed_ = 0;
    bool cleanupOut_ = true;
    bool finished_ = false;
};

} // namespace eng
