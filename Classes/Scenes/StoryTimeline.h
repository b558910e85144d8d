// The story scenes' one timeline: a table of timed steps, each a run of beats on one element, and
// the short interpreter that turns the table into engine actions. Every step's clock starts when
// the scene starts running, so the times in a table are seconds from that moment.
//
// Below it, the layer that both stories are built on: their numbered elements, their labels,
// comic frames and sparkles, their music, their atlases and their frame loop.
#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/Nodes/Layers.h"

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace eng {
class Node;
class Scene;
class Label;
class Sprite;
class Armature;
} // namespace eng
class AdsManager;
class Game;
class GameManager;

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
    return {BeatKind::FadeIn, s, {}, 0, 0};
}
inline Beat fadeOut(float s) {
    return {BeatKind::FadeOut, s, {}, 0, 0};
}
inline Beat hold(float s) {
    return {BeatKind::Hold, s, {}, 0, 0};
}
inline Beat tintWhite(float s) {
    return {BeatKind::TintWhite, s, {}, 0, 0};
}
inline Beat tintBlack(float s) {
    return {BeatKind::TintBlack, s, {}, 0, 0};
}
inline Beat moveTo(float s, eng::Vec2 p) {
    return {BeatKind::MoveTo, s, p, 0, 0};
}
inline Beat scaleTo(float s, float v) {
    return {BeatKind::ScaleTo, s, {}, v, 0};
}
inline Beat hide() {
    return {BeatKind::Hide, 0, {}, 0, 0};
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

/// A sparkle of a story: its colour letter ("g", "r", "y" or "b") and where it stands, in points
/// from the screen's centre.
struct SparkleSetup {
    char letter;
    eng::Vec2 offset;
};

/// Font size of the story lines, in points.
constexpr float LINE_FONT_SIZE = 23;
/// A story ends on white; the scene it hands over to fades its own white cover over this many
/// seconds.
constexpr float WHITE_FADE_TIME = 0.5f;

/// The layer that a story scene derives from. It holds the story's elements by number (the
/// numbers its table uses), shows the lines of its string array one after another, loads its
/// atlases and releases them when the story ends, hides the banner while it shows, keeps the
/// shared background beneath its backdrop and forwards the frame update to the ads hub, the
/// facade and the game in progress. Nothing in a story reacts to touches, and the back key does
/// nothing.
class StoryLayer : public eng::Layer {
public:
    /// The cues that every story's table may use; a scene numbers its own from CUE_SCENE on.
    enum Cue {
        CUE_RESUME_SPARKLE, // the sparkle that plays the cue starts moving
        CUE_NEXT_LINE,      // the story label shows the next line
        CUE_SCENE,
    };

    ~StoryLayer() override;

    /// The element of that number, or null. Only to look: the layer owns its elements.
    eng::Node* element(int id) const;
    /// The label that shows the lines after the first.
    eng::Label* storyLabel() const { return storyLabel_; }
    /// Line `index` of the story's string array; a missing line gives the array's key.
    std::string line(int index) const;
    /// Index of the next line to show.
    int nextLine() const { return nextLine_; }
    /// True once the story's atlases have been released.
    bool atlasesReleased() const { return released_; }

    /// The banner hides and the shared background joins the story beneath its backdrop.
    void onEnter() override;
    /// The shared background leaves and the layer's scheduled callbacks stop; its actions play on
    /// until the scene goes.
    void onExitTransitionDidStart() override;
    /// Forwards the frame's seconds to the ads hub, the facade and the game in progress.
    void update(float dt) override;

protected:
    /// Two-phase construction of a story layer L: allocate, then L::init(); null when either fails.
    template <typename L> static std::shared_ptr<L> make() {
        std::shared_ptr<L> layer(new (std::nothrow) L());
        if (!layer || !layer->init()) return nullptr;
        return layer;
    }
    /// A scene holding `layer` under `name` (nothing when the layer is null).
    static std::shared_ptr<eng::Scene> sceneWith(std::shared_ptr<StoryLayer> layer, const std::string& name);

    /// Loads the story's atlases (resource names of sprite-frame atlases), starts the music and
    /// chooses the font of the device's language; `linesKey` names the string array of the
    /// story's lines. The engine's layer is whole once constructed, so this cannot fail.
    void initStory(const std::string& linesKey, std::vector<std::string> atlases);
    /// The back key keeps the layer's default handler, and the frame update starts.
    void finishInit();

    /// Adds `node` as a child of `parent` (the layer when null) at `z` and numbers it `id`.
    /// Returns it.
    template <typename N> N* addElement(int id, std::shared_ptr<N> node, int z, eng::Node* parent = nullptr) {
        N* raw = node.get();
        registerElement(id, std::move(node), z, parent);
        return raw;
    }
    /// The black backdrop (z 5), the first line at the centre (z 2000) and the story label with
    /// the second line, centred at `storyOffset` from the centre at `storyZ`, numbered as given.
    void addBackdropAndLines(int backdrop, int firstLabel, int storyLabel, eng::Vec2 storyOffset, int storyZ);
    /// A white label of the next line, transparent, left and top aligned in a box that fits it;
    /// the next line index moves on.
    std::shared_ptr<eng::Label> lineLabel();
    /// Makes `label` the one that CUE_NEXT_LINE writes to.
    void setStoryLabel(eng::Label* label) { storyLabel_ = label; }
    /// The story label shows the next line, and the index moves on.
    void showNextLine();
    /// A comic frame from the atlases: drawn additively and tinted black, so it adds nothing
    /// until a tint to white shows it in its own colours.
    static std::shared_ptr<eng::Sprite> comicFrame(const std::string& frameName, eng::Vec2 position,
                                                   eng::Vec2 anchor = {0.5f, 0.5f});
    /// A sparkle standing at the screen's centre plus its offset, its movement shown on its first
    /// frame and paused until CUE_RESUME_SPARKLE; `opacity` is where it starts.
    static std::shared_ptr<eng::Armature> sparkle(const SparkleSetup& setup, uint8_t opacity);
    /// A full-screen image file (the black backdrop, the white cover) at the centre.
    static std::shared_ptr<eng::Sprite> screenImage(const std::string& file, uint8_t opacity);

    /// Starts the table; its cues reach onCue.
    void playTimeline(const std::vector<Step>& steps);
    /// Runs a cue of the table; the scenes handle theirs and pass the shared ones on.
    virtual void onCue(int cue, eng::Node* element);
    /// The end of the story: the banner returns and the atlases are released. The sprites on
    /// screen keep their frames until the scene goes.
    void endStory();

    AdsManager* adsManager = nullptr;
    Game* game = nullptr;
    GameManager* gameManager = nullptr;

private:
    void registerElement(int id, std::shared_ptr<eng::Node> node, int z, eng::Node* parent);
    void releaseAtlases();

    std::string linesKey_;
    std::string font_;
    std::vector<std::string> atlases_;
    std::vector<eng::Node*> elements_;
    eng::Label* storyLabel_ = nullptr;
    int nextLine_ = 0;
    bool released_ = false;
};

/// The font of the story lines for an engine language code.
std::string lineFont(int languageCode);

} // namespace story
