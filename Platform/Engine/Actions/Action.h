// Timed actions: changes to a node spread over time, and their combinations.
//
// Run one with node->runAction(...). An action waits while its node is not in the running scene,
// pauses when the node leaves it and ends when the node is removed with clean-up. Durations are
// in seconds. An action animates from the values the node has when the action is run (a fade
// starts from the current opacity) and ends exactly on its target. When two actions animate the
// same property of one node, the one started later writes it.
//
// Within one frame, instant steps (calls, shows, removals) that fall due run in order of due
// time across all nodes, then in order of starting, and time left over after a step of a
// sequence carries into the next step.
#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/Scene/Node.h"

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace eng {

class Action {
public:
    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    /// Length in seconds (infinite for actions that repeat forever).
    double duration() const { return duration_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    /// The node it runs on, while it runs. Only to look.
    Node* target() const { return target_; }

    // ---- Driving: the action manager and composite actions call these ---------------------

    /// Starts on `target`: reads the starting values and claims the properties it animates.
    virtual void start(Node* target);
    /// Moves to `time` seconds after the start (0..duration).
    virtual void advanceTo(double time);
    /// Called once when the action ends or is stopped.
    virtual void stop() { target_ = nullptr; }
    /// Seconds after the start of the first instant step due after `time`; infinity when none.
    virtual double nextEventAfter(double time) const { return kNever; }

    /// Advances the top-level action by `dt` seconds of its own time.
    void step(double dt);
    double elapsed() const { return elapsed_; }
    bool isDone() const { return elapsed_ >= duration_ - kEpsilon; }

    static constexpr double kNever = std::numeric_limits<double>::infinity();
    /// Times this close count as equal, so sub-steps that land on a boundary pass it.
    static constexpr double kEpsilon = 1e-9;

protected:
    explicit Action(double duration) : duration_(duration) {}
    /// Progress 0..1 of a leaf action; `t` is exactly 1 at the end.
    virtual void update(float t) {}

    Node* target_ = nullptr;

private:
    double duration_;
    double elapsed_ = 0;
    int tag_ = -1;
};

using ActionPtr = std::shared_ptr<Action>;

// ---- Changes over time ------------------------------------------------------------------

/// Moves to a position, ending exactly on it.
class MoveTo : public Action {
public:
    static std::shared_ptr<MoveTo> create(float duration, Vec2 position);
    void start(Node* target) override;

protected:
    MoveTo(float duration, Vec2 position) : Action(duration), end_(position) {}
    void update(float t) override;

private:
    Vec2 start_;
    Vec2 end_;
    uint32_t claim_ = 0;
};

/// Scales to a factor.
class ScaleTo : public Action {
public:
    static std::shared_ptr<ScaleTo> create(float duration, float scale) { return create(duration, scale, scale); }
    static std::shared_ptr<ScaleTo> create(float duration, float sx, float sy);
    void start(Node* target) override;

protected:
    ScaleTo(float duration, float sx, float sy) : Action(duration), end_{sx, sy} {}
    void update(float t) override;

private:
    Vec2 start_, end_;
    uint32_t claim_ = 0;
};

/// Turns to an angle by the shorter way (RotateTo) or by an angle (RotateBy), degrees clockwise.
class RotateTo : public Action {
public:
    static std::shared_ptr<RotateTo> create(float duration, float degrees);
    void start(Node* target) override;

protected:
    RotateTo(float duration, float degrees, bool relative) : Action(duration), angle_(degrees), relative_(relative) {}
    void update(float t) override;

private:
    float start_ = 0, end_ = 0, angle_;
    bool relative_;
    uint32_t claim_ = 0;
};
class RotateBy : public RotateTo {
public:
    static std::shared_ptr<RotateBy> create(float duration, float degrees);

private:
    using RotateTo::RotateTo;
};

/// Fades from the current opacity to a value; FadeIn ends at 255, FadeOut at 0.
class FadeTo : public Action {
public:
    static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
    void start(Node* target) override;

protected:
    FadeTo(float duration, uint8_t opacity) : Action(duration), end_(opacity) {}
    void update(float t) override;

private:
    uint8_t start_ = 0, end_;
    uint32_t claim_ = 0;
};
struct FadeIn {
    static std::shared_ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 255); }
};
struct FadeOut {
    static std::shared_ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 0); }
};

/// Tints from the current colour to another.
class TintTo : public Action {
public:
    static std::shared_ptr<TintTo> create(float duration, Color3B color);
    void start(Node* target) override;

protected:
    TintTo(float duration, Color3B color) : Action(duration), end_(color) {}
    void update(float t) override;

private:
    Color3B start_, end_;
    uint32_t claim_ = 0;
};

/// Waits.
class DelayTime : public Action {
public:
    static std::shared_ptr<DelayTime> create(float duration);

private:
    using Action::Action;
};

// ---- Instant steps ----------------------------------------------------------------------

/// Calls a function once.
class CallFunc : public Action {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> call);
    void start(Node* target) override;

protected:
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> call) : Action(0), call_(std::move(call)) {}
    std::function<void()> call_;
    bool done_ = false;
};

/// Shows or hides the node.
class Show : public Action {
public:
    static std::shared_ptr<Show> create();

protected:
    explicit Show(bool visible) : Action(0), visible_(visible) {}
    void update(float t) override;

private:
    bool visible_;
};
class Hide : public Show {
public:
    static std::shared_ptr<Hide> create();

private:
    using Show::Show;
};

/// Removes the node from its parent (with clean-up unless told otherwise).
class RemoveSelf : public Action {
public:
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true);

protected:
    void update(float t) override;

private:
    explicit RemoveSelf(bool cleanup) : Action(0), cleanup_(cleanup) {}
    bool cleanup_;
};

// ---- Combinations -----------------------------------------------------------------------

/// Runs actions one after the other.
class Sequence : public Action {
public:
    static std::shared_ptr<Sequence> create(std::vector<ActionPtr> actions);
    template <typename... A> static std::shared_ptr<Sequence> create(std::shared_ptr<A>... actions) {
        return create(std::vector<ActionPtr>{std::move(actions)...});
    }
    void start(Node* target) override;
    void advanceTo(double time) override;
    void stop() override;
    double nextEventAfter(double time) const override;

private:
    Sequence(std::vector<ActionPtr> actions, double duration) : Action(duration), actions_(std::move(actions)) {}
    std::vector<ActionPtr> actions_;
    std::vector<double> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

/// Runs an action a number of times, or for ever.
class Repeat : public Action {
public:
    static std::shared_ptr<Repeat> create(ActionPtr action, unsigned times);
    void start(Node* target) override;
    void advanceTo(double time) override;
    void stop() override;
    double nextEventAfter(double time) const override;

protected:
    Repeat(ActionPtr action, double duration) : Action(duration), inner_(std::move(action)) {}

private:
    ActionPtr inner_;
    unsigned round_ = 0;
};
class RepeatForever : public Repeat {
public:
    static std::shared_ptr<RepeatForever> create(ActionPtr action);

private:
    using Repeat::Repeat;
};

// ---- Easing -----------------------------------------------------------------------------

/// Runs an action on a curved time scale. The curve maps 0 to 0 and 1 to 1.
class Ease : public Action {
public:
    using Curve = std::function<float(float)>;
    static std::shared_ptr<Ease> create(ActionPtr action, Curve curve);
    void start(Node* target) override;
    void advanceTo(double time) override;
    void stop() override;

private:
    Ease(ActionPtr action, Curve curve)
        : Action(action->duration()), inner_(std::move(action)), curve_(std::move(curve)) {}
    ActionPtr inner_;
    Curve curve_;
};

/// The usual curves. `rate` is the power of the polynomial ones.
namespace Easing {
float in(float t, float rate);
float out(float t, float rate);
float inOut(float t, float rate);
float exponentialOut(float t);
} // namespace Easing

inline std::shared_ptr<Ease> EaseIn(ActionPtr a, float rate) {
    return Ease::create(std::move(a), [rate](float t) { return Easing::in(t, rate); });
}
inline std::shared_ptr<Ease> EaseOut(ActionPtr a, float rate) {
    return Ease::create(std::move(a), [rate](float t) { return Easing::out(t, rate); });
}
inline std::shared_ptr<Ease> EaseInOut(ActionPtr a, float rate) {
    return Ease::create(std::move(a), [rate](float t) { return Easing::inOut(t, rate); });
}
inline std::shared_ptr<Ease> EaseExponentialOut(ActionPtr a) {
    return Ease::create(std::move(a), Easing::exponentialOut);
}

} // namespace eng
