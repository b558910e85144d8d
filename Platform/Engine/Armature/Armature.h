// Skeletal armatures on screen: the node that draws an armature's bones with the parts of its
// atlas, the animation that plays its named movements, and the registry of loaded armatures.
//
// Load an armature file once (`ArmatureDataManager::instance().addArmatureFileInfo(
// "char_ani/char_ani.ExportJson")`), then create nodes by the armature's name
// (`Armature::create("char_ani")`) and play movements on them (`getAnimation()->play("lv01_red_idle")`).
//
// An armature draws around its position: the armature's origin sits on the node's position, and
// its content size is the bounds of the movement it plays. With no movement it has size zero and
// draws nothing; so does an unknown armature name or movement name, which is reported as missing.
// Time runs on the node's per-frame update, so it follows the scene's clock and pauses with it.
#pragma once

#include "Engine/Armature/ArmatureData.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

/// The armatures that scenes create by name.
class ArmatureDataManager {
public:
    static ArmatureDataManager& instance();
    /// Reads an `.ExportJson` file (a resource name, found along the search paths), registers its
    /// armature under the name it states and loads its parts atlas into the sprite-frame cache.
    /// Loading the same file again does nothing. Returns false, logs one line and reports the file
    /// as missing when it or its atlas cannot be read or is malformed.
    bool addArmatureFileInfo(const std::string& file);
    /// Registers armature data made elsewhere (its parts must be in the sprite-frame cache).
    void addArmatureData(std::shared_ptr<const ArmatureData> data);
    /// The armature of that name, or null.
    std::shared_ptr<const ArmatureData> armatureData(const std::string& name) const;
    /// Forgets every armature (their sprite frames stay in the cache).
    void clear();

private:
    std::unordered_map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
    std::vector<std::string> files_;
};

class Armature;

enum class MovementEventType {
    Start,        // a movement began playing
    Complete,     // a movement that does not loop reached its end (it holds its last frame)
    LoopComplete, // a looping movement wrapped round to its start
};

/// Plays the movements of one armature. Owned by its armature; reach it with getAnimation().
class ArmatureAnimation {
public:
    using MovementEventCallback = std::function<void(Armature&, MovementEventType, const std::string& movement)>;

    /// Plays a movement from its first frame, which shows at once, even while paused.
    /// `durationTo`: frames over which the pose blends from what was shown before; `loop`: 1 loops,
    /// 0 plays once; -1 for either takes the movement's own setting. An unknown name stops the
    /// animation, shows nothing and is reported as missing.
    void play(const std::string& name, int durationTo = -1, int loop = -1);
    /// Freezes the current frame; play() keeps showing frames but time stands still until resume().
    void pause();
    void resume();
    /// Stops advancing; the current frame stays shown.
    void stop();
    bool isPaused() const { return paused_; }
    /// True while a movement advances: not paused, not stopped, not finished.
    bool isPlaying() const { return movement_ && playing_ && !paused_; }
    /// The movement shown, or "" when none.
    const std::string& currentMovementID() const;
    /// The frame shown within the movement, counted from 0.
    float currentFrame() const { return frame_; }
    /// Called on every movement event, after the event's frame is in place.
    void setMovementEventCallFunc(MovementEventCallback callback) { callback_ = std::move(callback); }

private:
    friend class Armature;
    explicit ArmatureAnimation(Armature& owner) : owner_(owner) {}
    void advance(float seconds);
    void fire(MovementEventType type);

    Armature& owner_;
    const MovementData* movement_ = nullptr;
    float frame_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    int blendFrames_ = 0;
    std::vector<BonePose> blendFrom_; // the pose shown when the movement started
    MovementEventCallback callback_;
};

class Armature : public Node {
public:
    /// An armature registered with ArmatureDataManager, showing no movement yet.
    static std::shared_ptr<Armature> create(const std::string& name);
    explicit Armature(std::shared_ptr<const ArmatureData> data);
    ~Armature() override;

    ArmatureAnimation* getAnimation() { return animation_.get(); }
    /// The blend mode of every part. Normal keeps each key's own blend; any other mode applies to all.
    void setBlendFunc(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendFunc() const { return blend_; }
    const std::shared_ptr<const ArmatureData>& armatureData() const { return data_; }
    /// The pose shown, one entry per bone.
    const std::vector<BonePose>& pose() const { return pose_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& world, const DrawContext& context) override;

private:
    friend class ArmatureAnimation;
    /// Poses the bones at the animation's frame and fits the content box to the movement.
    void refresh();

    std::shared_ptr<const ArmatureData> data_;
    std::unique_ptr<ArmatureAnimation> animation_;
    std::vector<BonePose> pose_;
    BlendMode blend_ = BlendMode::Normal;
};

} // namespace eng
