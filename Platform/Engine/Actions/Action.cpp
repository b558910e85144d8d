/*
 * Plays timed changes on a scene node and combines them into larger actions. step() adds up time
 * and hands it to advanceTo(), which leaf actions turn into a progress value for update(), while
 * Sequence, Repeat and Ease pass a time of their own to the actions they hold. start() must come
 * first: it stores the target, and property actions also read their starting value and claim the
 * property. They check that claim before writing, so an action that has lost it runs on without
 * touching the node. stop() clears the target, and Sequence and Repeat watch for that because a
 * step can end the very action running it.
 */
#include "Engine/Actions/Action.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Rounds to the nearest value: halfway from 0 to 255 is 127.5 and gives 128. The clamp keeps the
// result within a byte before the cast.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::clamp(std::lround(lerp(a, b, t)), 0L, 255L));
}
} // namespace

// ---- Action -------------------------------------------------------------------------------

void Action::start(Node* target) {
    target_ = target;
    elapsed_ = 0;
}

void Action::advanceTo(double time) {
    // An instant action has no time to divide by, so any call takes it straight to its end.
    if (duration_ <= 0) {
        update(1);
        return;
    }
    // Within kEpsilon of the end, progress becomes exactly 1, which the leaf actions test for. Two
    // seconds long and 0.5 in, it is 0.25.
    const double t = time >= duration_ - kEpsilon ? 1.0 : std::max(0.0, time / duration_);
    update(static_cast<float>(t));
}

void Action::step(double dt) {
    elapsed_ += dt;
    // A frame that overshoots is cut back to the duration. An infinite action is never done, so
    // its elapsed time just keeps growing.
    advanceTo(isDone() ? duration_ : elapsed_);
}

// ---- Leaf actions ---------------------------------------------------------------------------

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return std::shared_ptr<MoveTo>(new MoveTo(duration, position));
}
void MoveTo::start(Node* target) {
    Action::start(target);
    // Read at the start rather than in create(), so a move later in a Sequence sets out from where
    // the earlier steps left the node.
    start_ = target->position();
    claim_ = target->claim(Node::Property::Position);
}
void MoveTo::update(float t) {
    // The end writes end_ itself, since interpolating in floats may miss it by a rounding error.
    if (target_ && target_->holdsClaim(Node::Property::Position, claim_))
        target_->setPosition(t >= 1 ? end_ : Vec2{lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)});
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    return std::shared_ptr<ScaleTo>(new ScaleTo(duration, sx, sy));
}
void ScaleTo::start(Node* target) {
    Action::start(target);
    start_ = {target->scaleX(), target->scaleY()};
    claim_ = target->claim(Node::Property::Scale);
}
void ScaleTo::update(float t) {
    if (!target_ || !target_->holdsClaim(Node::Property::Scale, claim_)) return;
    if (t >= 1)
        target_->setScale(end_.x, end_.y);
    else
        target_->setScale(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
}

std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    return std::shared_ptr<RotateTo>(new RotateTo(duration, degrees, false));
}
std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    return std::shared_ptr<RotateBy>(new RotateBy(duration, degrees, true));
}
void RotateTo::start(Node* target) {
    Action::start(target);
    start_ = target->rotation();
    if (relative_) {
        // The angle is not reduced here, so turning by 720 makes two full turns.
        end_ = start_ + angle_;
    } else {
        // The shorter way round: the turn lies within (-180, 180].
        float turn = std::fmod(angle_ - start_, 360.0f);
        // fmod leaves a value between -360 and 360, so one correction is enough. From 350 to 10 it
        // gives -340, which becomes 20, and end_ is 370. A turn of exactly -180 becomes 180.
        if (turn > 180) turn -= 360;
        if (turn <= -180) turn += 360;
        end_ = start_ + turn;
    }
    claim_ = target->claim(Node::Property::Rotation);
}
void RotateTo::update(float t) {
    if (!target_ || !target_->holdsClaim(Node::Property::Rotation, claim_)) return;
    // RotateTo finishes on the angle asked for, 10 rather than 370 in the case above; RotateBy
    // keeps its accumulated sum.
    target_->setRotation(t >= 1 ? (relative_ ? end_ : angle_) : lerp(start_, end_, t));
}

std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return std::shared_ptr<FadeTo>(new FadeTo(duration, opacity));
}
void FadeTo::start(Node* target) {
    Action::start(target);
    start_ = target->opacity();
    claim_ = target->claim(Node::Property::Opacity);
}
void FadeTo::update(float t) {
    if (target_ && target_->holdsClaim(Node::Property::Opacity, claim_))
        target_->setOpacity(t >= 1 ? end_ : lerpByte(start_, end_, t));
}

std::shared_ptr<TintTo> TintTo::create(float duration, Color3B color) {
    return std::shared_ptr<TintTo>(new TintTo(duration, color));
}
void TintTo::start(Node* target) {
    Action::start(target);
    start_ = target->color();
    claim_ = target->claim(Node::Property::Color);
}
void TintTo::update(float t) {
    if (!target_ || !target_->holdsClaim(Node::Property::Color, claim_)) return;
    target_->setColor(
        t >= 1 ? end_
               : Color3B{lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

std::shared_ptr<DelayTime> DelayTime::create(float duration) {
    // A negative delay would shorten the total of a Sequence and move its later steps earlier.
    return std::shared_ptr<DelayTime>(new DelayTime(std::max(0.0f, duration)));
}

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> call) {
    return std::shared_ptr<CallFunc>(new CallFunc(std::move(call)));
}
void CallFunc::start(Node* target) {
    Action::start(target);
    // Cleared at each start, so a call inside a Repeat fires again in the next round.
    done_ = false;
}
void CallFunc::update(float) {
    if (done_ || !call_) return;
    // Set before the call, so an update that arrives from inside it does not call again.
    done_ = true;
    const auto call = call_; // the call may drop the last reference to this action
    call();
}

std::shared_ptr<Show> Show::create() {
    return std::shared_ptr<Show>(new Show(true));
}
std::shared_ptr<Hide> Hide::create() {
    return std::shared_ptr<Hide>(new Hide(false));
}
void Show::update(float) {
    if (target_) target_->setVisible(visible_);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return std::shared_ptr<RemoveSelf>(new RemoveSelf(cleanup));
}
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent(cleanup_);
}

// ---- Sequence -------------------------------------------------------------------------------

std::shared_ptr<Sequence> Sequence::create(std::vector<ActionPtr> actions) {
    // Null steps are dropped before durations are read, so a caller may pass null for a step it
    // does not need.
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    double total = 0;
    for (const auto& a : actions)
        total += a->duration();
    return std::shared_ptr<Sequence>(new Sequence(std::move(actions), total));
}

void Sequence::start(Node* target) {
    Action::start(target);
    // Rebuilt on each start, as a Repeat may run the sequence again. Durations 1, 0 and 2 give
    // starts 0, 1 and 1.
    starts_.clear();
    double t = 0;
    for (const auto& a : actions_) {
        starts_.push_back(t);
        t += a->duration();
    }
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::advanceTo(double time) {
    Node* const target = target_;
    while (current_ < actions_.size() && target_) {
        Action& a = *actions_[current_];
        if (time < starts_[current_] - kEpsilon) return;
        // A step starts only when its turn comes, so it reads the values left by the steps before
        // it.
        if (!currentStarted_) {
            a.start(target);
            currentStarted_ = true;
        }
        const double end = starts_[current_] + a.duration();
        if (time < end - kEpsilon) {
            a.advanceTo(time - starts_[current_]);
            return;
        }
        // Drives the step to its full length even when the frame jumped past it, so its end value
        // or call is not skipped.
        a.advanceTo(a.duration());
        a.stop();
        ++current_;
        currentStarted_ = false;
        if (target_ != target) // stopped from inside a step
            return;
    }
}

void Sequence::stop() {
    // Only the current step can be running; earlier ones are already stopped and later ones not
    // yet started.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    Action::stop();
}

double Sequence::nextEventAfter(double time) const {
    double best = kNever;
    for (size_t i = current_; i < actions_.size(); ++i) {
        const double s = starts_[i];
        // Start times never decrease, so the first one beyond time is the earliest and the search
        // can end. Steps already begun are asked in their own time, hence time - s.
        if (s > time + kEpsilon) {
            best = std::min(best, s);
            break;
        }
        const double inner = actions_[i]->nextEventAfter(time - s);
        if (inner != kNever) best = std::min(best, s + inner);
    }
    return best;
}

// ---- Repeat ---------------------------------------------------------------------------------

std::shared_ptr<Repeat> Repeat::create(ActionPtr action, unsigned times) {
    const double d = action->duration() * times;
    return std::shared_ptr<Repeat>(new Repeat(std::move(action), d));
}
std::shared_ptr<RepeatForever> RepeatForever::create(ActionPtr action) {
    // With an infinite duration no round counts as the last, so the loop in advanceTo keeps
    // restarting the action.
    return std::shared_ptr<RepeatForever>(new RepeatForever(std::move(action), kNever));
}

void Repeat::start(Node* target) {
    Action::start(target);
    round_ = 0;
    inner_->start(target);
}

void Repeat::advanceTo(double time) {
    const double d = inner_->duration();
    Node* const target = target_;
    if (d <= kEpsilon) { // an instant step repeats once per call; there is no time to divide
        inner_->advanceTo(0);
        inner_->stop();
        ++round_;
        if (time < duration() - kEpsilon && target_ == target) inner_->start(target);
        return;
    }
    // Time left over from one round carries into the next. Three rounds of 2 seconds at time 5
    // finish two rounds and put the third at 1.
    while (target_ == target && target_) {
        const double roundEnd = (round_ + 1) * d;
        const bool last = roundEnd >= duration() - kEpsilon;
        if (time < roundEnd - kEpsilon) {
            inner_->advanceTo(time - round_ * d);
            return;
        }
        inner_->advanceTo(d);
        inner_->stop();
        ++round_;
        // Returns without a restart, which would read new starting values and claim the property
        // again after the end.
        if (last) return;
        if (target_ == target) inner_->start(target);
    }
}

void Repeat::stop() {
    inner_->stop();
    Action::stop();
}

double Repeat::nextEventAfter(double time) const {
    const double d = inner_->duration();
    if (d <= kEpsilon) return kNever;
    const double base = round_ * d;
    const double inner = inner_->nextEventAfter(time - base);
    const double roundEnd = base + d;
    double best = inner == kNever ? kNever : base + inner;
    // The end of a round counts as an event because the next round starts there; the end of the
    // last does not. For three rounds of a 2 second move, the answer at time 1 is 2, and at time 5
    // it is never.
    if (roundEnd > time + kEpsilon && roundEnd < duration() - kEpsilon) best = std::min(best, roundEnd);
    return best;
}

// ---- Ease -----------------------------------------------------------------------------------

std::shared_ptr<Ease> Ease::create(ActionPtr action, Curve curve) {
    return std::shared_ptr<Ease>(new Ease(std::move(action), std::move(curve)));
}
void Ease::start(Node* target) {
    Action::start(target);
    inner_->start(target);
}
void Ease::advanceTo(double time) {
    const double d = duration();
    if (d <= 0 || time >= d - kEpsilon) {
        // The end bypasses the curve, so a curve that only comes close to 1 still lands the inner
        // action on its target.
        inner_->advanceTo(d);
        return;
    }
    // The curve bends the time, not the value. With a squared curve over 4 seconds, time 2 becomes
    // 0.25 * 4 = 1 for the inner action.
    inner_->advanceTo(curve_(static_cast<float>(time / d)) * d);
}
void Ease::stop() {
    inner_->stop();
    Action::stop();
}

namespace Easing {
float in(float t, float rate) {
    return std::pow(t, rate);
}
// The inverse power, so it starts fast where in() starts slowly: at t = 0.5 and rate 2 this gives
// 0.707 and in() gives 0.25. The rate must not be zero.
float out(float t, float rate) {
    return std::pow(t, 1.0f / rate);
}
float inOut(float t, float rate) {
    // Doubling t splits the curve into two mirrored halves that meet at 0.5. At rate 2, t = 0.25
    // gives 0.125 and t = 0.75 gives 0.875.
    t *= 2;
    return t < 1 ? 0.5f * std::pow(t, rate) : 1.0f - 0.5f * std::pow(2.0f - t, rate);
}
float exponentialOut(float t) {
    // The formula reaches only about 0.999 at t = 1, so the end is set to 1 outright.
    return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}
} // namespace Easing

} // namespace eng
