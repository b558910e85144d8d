// The ending story: 78.2 seconds, which cannot be skipped, of ten lines, five comic frames, two
// sprinkles, a sphere and four waves of sparkles over the menu music. It is always pushed over
// another scene (the game at the first level 10, or the title for a replay) and pops itself at
// the end. It saves nothing.
#pragma once

#include "Scenes/StoryTimeline.h"

#include <memory>

namespace eng {
class Scene;
}

class EndingScene : public story::StoryLayer {
public:
    /// The story's elements, as its table numbers them.
    enum Element {
        BACKDROP,
        FIRST_LABEL,
        STORY_LABEL,
        FRAME_1,
        FRAME_2,
        FRAME_3,
        SPRINKLE_1,
        FRAME_4,
        SPRINKLE_2,
        FRAME_5,
        SPHERE,
        COVER,
        SPARKLE_0, // the sparkles of the four waves follow in order
    };
    /// Sparkles in each wave, and in all.
    static constexpr int WAVE_SIZES[4] = {21, 11, 15, 32};
    static constexpr int SPARKLE_COUNT = 21 + 11 + 15 + 32;
    /// Seconds from the start of the story to its end.
    static constexpr float LENGTH = 78.2f;

    /// The story's own cues.
    enum EndingCue {
        CUE_LINE_HIGH = CUE_SCENE, // the label moves high up, then shows the next line
        CUE_LINE_OUTLINED,         // the label moves above the sphere and takes a black outline
        CUE_FINISH,                // the atlases go and the scene pops itself
    };

    /// A scene holding a new ending layer (named "ending"); it has no layer when the layer
    /// cannot be built.
    static std::shared_ptr<eng::Scene> scene();
    /// A new ending layer with its whole story waiting to start, or null.
    static std::shared_ptr<EndingScene> create();
    /// Builds the elements and starts the timeline, which runs once the scene runs.
    bool init();

private:
    void onCue(int cue, eng::Node* element) override;
};
