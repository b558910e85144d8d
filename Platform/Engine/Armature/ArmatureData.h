// Skeletal animation data: the bones of an armature, its named movements of keyframes, and the
// pose of every bone at any moment of a movement. Read from our `.ExportJson` format
// (docs/formats.md); needs no GL context, so the bake tool computes movement bounds with the same
// code that plays them.
//
// Conventions: positions in points, y up; rotation in degrees, clockwise; time in frames of the
// armature's `fps`. A key's x, y and rotation add to its bone's rest values, its scales multiply them.
#pragma once

#include "Engine/Math/Geometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// How a key's values move towards the next key's.
enum class Tween : uint8_t {
    None, // hold, then jump at the next key
    Linear,
    EaseIn,    // slow start
    EaseOut,   // slow end
    EaseInOut, // slow start and end
};

/// Progress 0..1 of a tween after the fraction `t` (0..1) of its time.
float tweenProgress(Tween tween, float t);

struct BoneKey {
    int frame = 0;
    std::string display; // sprite frame name; "" hides the bone
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float opacity = 255; // 0..255
    Tween tween = Tween::Linear;
    bool additive = false; // draws this key's display with additive blending
};

struct BoneData {
    std::string name;
    int parent = -1; // index of the parent bone, always before this one; -1 for a root bone
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    int z = 0;
};

struct MovementData {
    std::string name;
    int duration = 1; // frames; a looping movement wraps at this frame
    bool loop = false;
    int durationTo = 0;                       // frames to blend into this movement from the previous pose
    Rect bounds;                              // of every display over the whole movement, points, armature space
    std::vector<std::vector<BoneKey>> tracks; // by bone index; empty: the bone rests, hidden
};

/// One bone at one moment.
struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1; // local, rest values included
    float opacity = 0;
    const std::string* display = nullptr; // null or empty: nothing drawn
    bool additive = false;
    Affine world; // bone space to armature space
};

class ArmatureData {
public:
    /// Parses an `.ExportJson` document. Returns null and sets `error` when it is malformed.
    static std::shared_ptr<ArmatureData> parse(const std::string& json, std::string* error);

    const std::string& name() const { return name_; }
    float fps() const { return fps_; }
    /// The parts atlas, relative to the armature file's folder.
    const std::string& atlas() const { return atlas_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    /// Bone indices in drawing order: by z, then by order in the file.
    const std::vector<int>& drawOrder() const { return drawOrder_; }
    /// The movement of that name, or null.
    const MovementData* movement(const std::string& name) const;
    const std::map<std::string, MovementData>& movements() const { return movements_; }

    /// Fills `out` (one entry per bone) with the pose at `frame` (fractional) of a movement;
    /// the frame is clamped to the movement's length.
    void pose(const MovementData& movement, float frame, std::vector<BonePose>& out) const;
    /// Recomputes the world transforms of a pose from its local values, parents first.
    void composeWorld(std::vector<BonePose>& pose) const;
    /// The union of every shown display over every whole frame of a movement, in armature space;
    /// `displayRect` gives the rectangle a display covers around its bone's origin, in points.
    /// An empty rectangle when nothing shows.
    Rect computeBounds(const MovementData& movement, const std::function<Rect(const std::string&)>& displayRect) const;

private:
    std::string name_;
    float fps_ = 60;
    std::string atlas_;
    std::vector<BoneData> bones_;
    std::vector<int> drawOrder_;
    std::map<std::string, MovementData> movements_;
};

} // namespace eng
