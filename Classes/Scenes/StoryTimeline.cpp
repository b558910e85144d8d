#include "Scenes/StoryTimeline.h"

#include "Engine/Actions/Action.h"
#include "Engine/Scene/Node.h"

namespace story {

namespace {

eng::ActionPtr actionOf(const Beat& beat, eng::Node* element, const CueHandler& onCue) {
    switch (beat.kind) {
    case BeatKind::FadeIn:
        return eng::FadeTo::create(beat.seconds, 255);
    case BeatKind::FadeOut:
        return eng::FadeTo::create(beat.seconds, 0);
    case BeatKind::Hold:
        return eng::DelayTime::create(beat.seconds);
    case BeatKind::TintWhite:
        return eng::TintTo::create(beat.seconds, {255, 255, 255});
    case BeatKind::TintBlack:
        return eng::TintTo::create(beat.seconds, {0, 0, 0});
    case BeatKind::MoveTo:
        return eng::MoveTo::create(beat.seconds, beat.point);
    case BeatKind::ScaleTo:
        return eng::ScaleTo::create(beat.seconds, beat.value);
    case BeatKind::Hide:
        return eng::Hide::create();
    case BeatKind::Cue:
        // The element owns the action, so it is alive whenever the call runs.
        return eng::CallFunc::create([onCue, id = beat.cue, element] { onCue(id, element); });
    }
    return eng::DelayTime::create(0);
}

} // namespace

void play(const std::vector<Step>& steps, const ElementLookup& elementOf, const CueHandler& onCue) {
    for (const Step& step : steps) {
        eng::Node* element = elementOf(step.element);
        if (!element) continue;
        std::vector<eng::ActionPtr> actions;
        actions.push_back(eng::DelayTime::create(step.at));
        for (const Beat& beat : step.beats)
            actions.push_back(actionOf(beat, element, onCue));
        element->runAction(eng::Sequence::create(std::move(actions)));
    }
}

} // namespace story
