/*
 * Queues each slide as one action sequence on the node and returns at once, so callers must time
 * anything that follows themselves. A null node is ignored.
 */
#include "Scenes/PanelSlide.h"

#include "Engine/Actions/Action.h"

#include <cmath>

namespace {

// Points a second of the two slides when the distance sets their duration.
constexpr float EASE_OUT_SPEED = 900;
constexpr float EASE_IN_SPEED = 1800;

float distance(eng::Vec2 a, eng::Vec2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

void PanelSlide::in(eng::Node* node, eng::Vec2 from, eng::Vec2 to, float delay, float duration) {
    if (!node) return;
    // By distance, 450 points take 0.5 s here and 0.25 s in out().
    const float time = duration == DURATION_BY_DISTANCE ? distance(from, to) / EASE_OUT_SPEED : duration;
    // Hidden until the delay has passed, so the panel isn't seen waiting at its start point.
    node->setVisible(false);
    node->setPosition(from);
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::Show::create(),
                                          eng::EaseExponentialOut(eng::MoveTo::create(time, to))));
}

void PanelSlide::out(eng::Node* node, eng::Vec2 from, eng::Vec2 to, float delay, float duration) {
    if (!node) return;
    const float time = duration == DURATION_BY_DISTANCE ? distance(from, to) / EASE_IN_SPEED : duration;
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                          eng::EaseIn(eng::MoveTo::create(time, to), 3.0f), eng::Hide::create()));
}
