// The story scenes' one timeline: a table of timed steps, each a run of beats on one element, and
// the short interpreter that turns the table into engine actions. Every step's clock starts when
// the scene starts running, so the times in a table are seconds from that moment.
#pragma once

#include "Engine/Math/Geometry.h"

#include <functional>
#include <vector>

namespace eng {
class Node;
}

namespace story {

enum class BeatKind {
    FadeIn,    // opacity to 255 over `seconds`
    FadeOut,   // opacity to 0 over `seconds`
    Hold,      // waits `seconds`
    TintWhite, // tint to white over `seconds`: an additive frame shows in its own colours
    TintBlack, // tint to black over `seconds`: an additive frame adds nothing
    MoveTo,    // moves to `point` over `seconds`
    ScaleTo,   // scales to `value` over `seconds`
    Hide,      // hides the element at once
    Cue,       // calls the scene's cue handler with `cue` and the element
};

struct Beat {
    BeatKind kind;
    float seconds = 0;
    eng::Vec2 point;
    float value = 0;
    int cue = 0;
};

inline Beat fadeIn(float s) {
    return {BeatKind::FadeIn, s};
}
inline Beat fadeOut(float s) {
    return {BeatKind::FadeOut, s};
}
inline Beat hold(float s) {
    return {BeatKind::Hold, s};
}
inline Beat tintWhite(float s) {
    return {BeatKind::TintWhite, s};
}
inline Beat tintBlack(float s) {
    return {BeatKind::TintBlack, s};
}
inline Beat moveTo(float s, eng::Vec2 p) {
    return {BeatKind::MoveTo, s, p};
}
inline Beat scaleTo(float s, float v) {
    return {BeatKind::ScaleTo, s, {}, v};
}
inline Beat hide() {
    return {BeatKind::Hide};
}
inline Beat cue(int id) {
    return {BeatKind::Cue, 0, {}, 0, id};
}

/// One step: at `at` seconds, the element numbered `element` plays `beats` one after the other.
struct Step {
    float at;
    int element;
    std::vector<Beat> beats;
};

/// Looks an element up by its number; null skips the step.
using ElementLookup = std::function<eng::Node*(int element)>;
/// Runs a cue beat: its number and the element that plays it.
using CueHandler = std::function<void(int cue, eng::Node* element)>;

/// Starts every step of `steps` as one action sequence (a delay, then its beats) on its element.
/// The actions belong to the elements, so removing an element ends its steps.
void play(const std::vector<Step>& steps, const ElementLookup& elementOf, const CueHandler& onCue);

} // namespace story
