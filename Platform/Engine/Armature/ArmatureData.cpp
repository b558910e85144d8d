/*
 * Turns a JSON armature description into bones and keyed movements, and works out where the bones
 * are at a given frame. parse() checks the input strictly and fixes the rules the rest depends on:
 * parents listed before children, and key frames that rise within each track. pose() samples the
 * tracks into local values, then composeWorld() chains them from parent to child; it can be run
 * again by a caller that alters the local values. computeBounds() goes through the same two steps
 * for each whole frame.
 */
#include "Engine/Armature/ArmatureData.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

// Maps the share of time between two keys to the share of change. At t = 0.5 EaseIn gives 0.25 and
// EaseOut 0.75; EaseInOut joins two curves at the middle, giving 0.125 at 0.25 and 0.875 at 0.75.
// None stays at 0, which holds the earlier key.
float tweenProgress(Tween tween, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (tween) {
    case Tween::None:
        return 0;
    case Tween::Linear:
        return t;
    case Tween::EaseIn:
        return t * t;
    case Tween::EaseOut:
        return t * (2 - t);
    case Tween::EaseInOut:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

namespace {

using Value = rapidjson::Value;

// Parse failures carry the place in the document, so the bake tool can say where a source is wrong.
struct ParseError {
    std::string message;
};

// Does not return, so code after a failed check can use the value without another branch. An empty
// `where` stands for the document as a whole.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw ParseError{where.empty() ? what : where + ": " + what};
}

// This and the two readers below need an object, so callers check IsObject() first. A missing key
// takes the fallback, but a value of the wrong type is an error and does not quietly turn into the
// default.
float number(const Value& object, const char* key, float fallback, const std::string& where) {
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return fallback;
    if (!it->value.IsNumber() || !std::isfinite(it->value.GetDouble()))
        fail(where, std::string("'") + key + "' must be a number");
    return static_cast<float>(it->value.GetDouble());
}

std::string text(const Value& object, const char* key, const std::string& fallback, const std::string& where,
                 bool required = false) {
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        if (required) fail(where, std::string("lacks '") + key + "'");
        return fallback;
    }
    if (!it->value.IsString()) fail(where, std::string("'") + key + "' must be a string");
    return {it->value.GetString(), it->value.GetStringLength()};
}

int whole(const Value& object, const char* key, int fallback, const std::string& where, bool required = false) {
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        if (required) fail(where, std::string("lacks '") + key + "'");
        return fallback;
    }
    // A value written as 3.0 is refused too, since RapidJSON reads it as a double.
    if (!it->value.IsInt()) fail(where, std::string("'") + key + "' must be a whole number");
    return it->value.GetInt();
}

Tween parseTween(const std::string& name, const std::string& where) {
    static const std::pair<const char*, Tween> names[] = {{"none", Tween::None},
                                                          {"linear", Tween::Linear},
                                                          {"easeIn", Tween::EaseIn},
                                                          {"easeOut", Tween::EaseOut},
                                                          {"easeInOut", Tween::EaseInOut}};
    for (const auto& [n, t] : names)
        if (name == n) return t;
    fail(where, "'tween' must be none, linear, easeIn, easeOut or easeInOut, not \"" + name + "\"");
}

void parseTrack(const Value& keys, int duration, MovementData& movement, int bone, const std::string& where) {
    if (!keys.IsArray() || keys.Empty()) fail(where, "must be a non-empty array of keys");
    std::string display;
    auto& track = movement.tracks[static_cast<size_t>(bone)];
    for (rapidjson::SizeType i = 0; i < keys.Size(); ++i) {
        const std::string at = where + " key " + std::to_string(i);
        const Value& k = keys[i];
        if (!k.IsObject()) fail(at, "must be an object");
        BoneKey key;
        key.frame = whole(k, "frame", 0, at, true);
        // The duration itself is allowed: it is the frame on which a movement that does not loop
        // comes to rest.
        if (key.frame < 0 || key.frame > duration)
            fail(at, "'frame' must lie from 0 to the movement's duration " + std::to_string(duration));
        // Strictly rising frames let pose() scan forward and divide by the gap between two keys
        // without meeting zero.
        if (!track.empty() && key.frame <= track.back().frame) fail(at, "'frame' must come after the previous key's");
        // A key without a display keeps the one before it.
        display = text(k, "display", display, at);
        // An explicit empty display is carried on as well, and hides the part until a later key
        // names one.
        key.display = display;
        key.x = number(k, "x", 0, at);
        key.y = number(k, "y", 0, at);
        key.rotation = number(k, "rotation", 0, at);
        key.scaleX = number(k, "scaleX", 1, at);
        key.scaleY = number(k, "scaleY", 1, at);
        key.opacity = number(k, "opacity", 255, at);
        if (key.opacity < 0 || key.opacity > 255) fail(at, "'opacity' must lie from 0 to 255");
        key.tween = parseTween(text(k, "tween", "linear", at), at);
        const std::string blend = text(k, "blend", "normal", at);
        if (blend != "normal" && blend != "additive") fail(at, "'blend' must be normal or additive");
        key.additive = blend == "additive";
        track.push_back(std::move(key));
    }
}

} // namespace

std::shared_ptr<ArmatureData> ArmatureData::parse(const std::string& json, std::string* error) {
    rapidjson::Document doc;
    // The iterative parser keeps its own stack, so deeply nested input does not use up the call
    // stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        if (error) *error = "not a JSON object";
        return nullptr;
    }
    auto data = std::make_shared<ArmatureData>();
    try {
        if (text(doc, "format", "", "", true) != "qorvane-armature" || whole(doc, "version", 0, "", true) != 1)
            fail("", "format is not qorvane-armature version 1");
        data->name_ = text(doc, "name", "", "", true);
        data->fps_ = number(doc, "fps", 60, "");
        if (!(data->fps_ > 0)) fail("", "'fps' must be above 0");
        data->atlas_ = text(doc, "atlas", "", "");

        const auto bones = doc.FindMember("bones");
        if (bones == doc.MemberEnd() || !bones->value.IsArray()) fail("", "lacks the 'bones' array");
        std::map<std::string, int> index;
        for (const auto& b : bones->value.GetArray()) {
            const std::string where = "bone " + std::to_string(data->bones_.size());
            if (!b.IsObject()) fail(where, "must be an object");
            BoneData bone;
            bone.name = text(b, "name", "", where, true);
            const std::string named = "bone '" + bone.name + "'";
            if (bone.name.empty() || index.count(bone.name)) fail(named, "needs a name of its own");
            const std::string parent = text(b, "parent", "", named);
            if (!parent.empty()) {
                // Only bones already read are in the index, so a parent comes before its children
                // and no cycle can form. composeWorld() relies on that order.
                const auto p = index.find(parent);
                if (p == index.end())
                    fail(named, "names the parent '" + parent + "', which is not a bone listed before it");
                bone.parent = p->second;
            }
            bone.x = number(b, "x", 0, named);
            bone.y = number(b, "y", 0, named);
            bone.rotation = number(b, "rotation", 0, named);
            bone.scaleX = number(b, "scaleX", 1, named);
            bone.scaleY = number(b, "scaleY", 1, named);
            bone.z = whole(b, "z", 0, named);
            // This is the position the bone takes on the next line; its name has to be read before
            // the bone is moved away.
            index[bone.name] = static_cast<int>(data->bones_.size());
            data->bones_.push_back(std::move(bone));
        }
        for (size_t i = 0; i < data->bones_.size(); ++i)
            data->drawOrder_.push_back(static_cast<int>(i));
        // A stable sort keeps the listed order where z is equal: z values 0, -1, 0 draw as bones
        // 1, 0, 2.
        std::stable_sort(data->drawOrder_.begin(), data->drawOrder_.end(),
                         [&](int a, int b) { return data->bones_[a].z < data->bones_[b].z; });

        const auto movements = doc.FindMember("movements");
        if (movements == doc.MemberEnd() || !movements->value.IsObject()) fail("", "lacks the 'movements' object");
        for (const auto& m : movements->value.GetObject()) {
            MovementData movement;
            movement.name.assign(m.name.GetString(), m.name.GetStringLength());
            const std::string where = "movement '" + movement.name + "'";
            if (!m.value.IsObject()) fail(where, "must be an object");
            movement.duration = whole(m.value, "duration", 0, where, true);
            // A looping animation subtracts the duration until the frame fits, which with zero
            // would not end.
            if (movement.duration < 1) fail(where, "'duration' must be at least 1 frame");
            const auto loop = m.value.FindMember("loop");
            if (loop != m.value.MemberEnd() && !loop->value.IsBool()) fail(where, "'loop' must be true or false");
            movement.loop = loop != m.value.MemberEnd() && loop->value.GetBool();
            movement.durationTo = whole(m.value, "durationTo", 0, where);
            if (movement.durationTo < 0) fail(where, "'durationTo' must not be negative");
            const auto bounds = m.value.FindMember("bounds");
            if (bounds != m.value.MemberEnd()) {
                if (!bounds->value.IsArray() || bounds->value.Size() != 4) fail(where, "'bounds' must be four numbers");
                float r[4];
                for (rapidjson::SizeType i = 0; i < 4; ++i) {
                    if (!bounds->value[i].IsNumber()) fail(where, "'bounds' must be four numbers");
                    r[i] = static_cast<float>(bounds->value[i].GetDouble());
                }
                // The four numbers are x, y, width and height; a negative width or height becomes
                // 0.
                movement.bounds = Rect(r[0], r[1], std::max(0.0f, r[2]), std::max(0.0f, r[3]));
            }
            // Tracks are stored by bone index, so a bone without one in the file still needs its
            // empty place.
            movement.tracks.resize(data->bones_.size());
            const auto tracks = m.value.FindMember("tracks");
            if (tracks == m.value.MemberEnd() || !tracks->value.IsObject()) fail(where, "lacks the 'tracks' object");
            for (const auto& t : tracks->value.GetObject()) {
                const std::string bone(t.name.GetString(), t.name.GetStringLength());
                const std::string at = where + " track '" + bone + "'";
                const auto b = index.find(bone);
                if (b == index.end()) fail(at, "names no bone of the armature");
                parseTrack(t.value, movement.duration, movement, b->second, at);
            }
            data->movements_[movement.name] = std::move(movement);
        }
    } catch (const ParseError& e) {
        // Data built so far is dropped, so the caller gets a complete armature or null.
        if (error) *error = e.message;
        return nullptr;
    }
    return data;
}

// The pointer leads into this object, so whoever keeps it must keep the armature data alive too,
// as Armature does with its shared pointer.
const MovementData* ArmatureData::movement(const std::string& name) const {
    const auto it = movements_.find(name);
    return it == movements_.end() ? nullptr : &it->second;
}

void ArmatureData::pose(const MovementData& movement, float frame, std::vector<BonePose>& out) const {
    out.resize(bones_.size());
    frame = std::clamp(frame, 0.0f, static_cast<float>(movement.duration));
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& bone = bones_[i];
        BonePose& p = out[i];
        // Starts from the rest pose with opacity 0 and no display: a bone without keys is not
        // drawn, yet still carries its children.
        p = BonePose{bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY, 0, nullptr, false, {}};
        if (i >= movement.tracks.size() || movement.tracks[i].empty()) continue;
        const std::vector<BoneKey>& keys = movement.tracks[i];
        // The last key at or before the frame; before the first key, the first key holds.
        size_t k = 0;
        while (k + 1 < keys.size() && static_cast<float>(keys[k + 1].frame) <= frame)
            ++k;
        const BoneKey& from = keys[k];
        float x = from.x, y = from.y, rotation = from.rotation, sx = from.scaleX, sy = from.scaleY;
        float opacity = from.opacity;
        // Tweening needs a following key and a frame past this one, so the pose holds before the
        // first key and after the last. Linear keys at frames 10 and 20 with x 0 and 40 give t =
        // 0.5 and x = 20 at frame 15.
        if (k + 1 < keys.size() && frame > static_cast<float>(from.frame) && from.tween != Tween::None) {
            const BoneKey& to = keys[k + 1];
            const float t = tweenProgress(from.tween, (frame - static_cast<float>(from.frame)) /
                                                          static_cast<float>(to.frame - from.frame));
            x += (to.x - x) * t;
            y += (to.y - y) * t;
            // Angles mix as plain numbers, so going from 0 to 720 makes two full turns.
            rotation += (to.rotation - rotation) * t;
            sx += (to.scaleX - sx) * t;
            sy += (to.scaleY - sy) * t;
            opacity += (to.opacity - opacity) * t;
        }
        // Keys are relative to the rest pose: positions and rotations add, scales multiply. A rest
        // x of 5 with a sampled x of 20 gives 25. Opacity, by contrast, is taken from the keys
        // alone.
        p.x += x;
        p.y += y;
        p.rotation += rotation;
        p.scaleX *= sx;
        p.scaleY *= sy;
        p.opacity = opacity;
        // Display and blend are not tweened; they switch when the next key is reached. The pointer
        // leads into the key, so a pose must not be used after its movement is gone.
        p.display = &from.display;
        p.additive = from.additive;
    }
    composeWorld(out);
}

void ArmatureData::composeWorld(std::vector<BonePose>& pose) const {
    for (size_t i = 0; i < bones_.size() && i < pose.size(); ++i) {
        BonePose& p = pose[i];
        // Clockwise degrees with y up.
        const float radians = p.rotation * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(radians), sn = std::sin(radians);
        // A rotation of 90 gives cosine 0 and sine 1, which turns the bone's x axis to point down.
        const Affine local{cs * p.scaleX, -sn * p.scaleX, sn * p.scaleY, cs * p.scaleY, p.x, p.y};
        const int parent = bones_[i].parent;
        // The parent stands earlier in the list, so its world transform is already final. Children
        // inherit the transform only, not opacity or display.
        p.world = parent >= 0 ? pose[static_cast<size_t>(parent)].world * local : local;
    }
}

// Finds the box around the parts that show during a movement, sampled at whole frames from 0 to
// the duration inclusive; positions between frames are not looked at. `displayRect` gives a part's
// box in the space of its bone. If no part shows, the result is a default Rect.
Rect ArmatureData::computeBounds(const MovementData& movement,
                                 const std::function<Rect(const std::string&)>& displayRect) const {
    std::vector<BonePose> poses;
    bool any = false;
    Rect bounds;
    for (int frame = 0; frame <= movement.duration; ++frame) {
        pose(movement, static_cast<float>(frame), poses);
        for (const BonePose& p : poses) {
            if (!p.display || p.display->empty() || p.opacity <= 0) continue;
            const Rect own = p.world.apply(displayRect(*p.display));
            // The first box is taken as it is, since joining it to the default start value could
            // stretch the result to a place where nothing is drawn.
            bounds = any ? bounds.unionWith(own) : own;
            any = true;
        }
    }
    return bounds;
}

} // namespace eng
