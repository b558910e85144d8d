// The opening story: 42 seconds, which cannot be skipped, of four lines, two comic frames that
// light up and go dark, and eight sparkles over the menu music. On the first run it records that
// it was seen and replaces itself with the scene that follows it (the tutorial); replayed from
// the title, it pops itself.
#pragma once

#include "Scenes/StoryTimeline.h"

#include <memory>

namespace eng {
class Scene;
}

class OpeningScene : public story::StoryLayer {
public:
    /// The story's elements, as its table numbers them.
    enum Element {
        BACKDROP,
        FIRST_LABEL,
        STORY_LABEL,
        FRAME_1,
        FRAME_2,
        COVER,
        SPARKLE_0, // the eight sparkles follow in order
    };
    static constexpr int SPARKLE_COUNT = 8;
    /// Seconds from the start of the story to its end.
    static constexpr float LENGTH = 42;

    /// A scene holding a new opening layer (named "opening"); it has no layer when the layer
    /// cannot be built.
    static std::shared_ptr<eng::Scene> scene();
    /// A new opening layer with its whole story waiting to start, or null.
    static std::shared_ptr<OpeningScene> create();
    /// Builds the elements and starts the timeline, which runs once the scene runs.
    bool init();

    /// The story's own cue: the end rule.
    enum OpeningCue { CUE_FINISH = CUE_SCENE };

private:
    void onCue(int cue, eng::Node* element) override;
    /// The end rule: the first run goes on to the tutorial, a replay returns to the title.
    void finishOpening();
};
