/*
 * Loads armatures into a registry by name, plays their movements and draws the resulting pose.
 * ArmatureAnimation holds the time and the chosen movement; whenever either changes it calls
 * Armature::refresh(), which rebuilds the pose and content box that draw() then reads. Movement
 * events fire after that refresh, so a callback sees the frame it is told about. The movement
 * pointer leads into the shared armature data, which the node keeps alive.
 */
#include "Engine/Armature/Armature.h"

#include "Engine/Base/Log.h"
#include "Engine/Base/Missing.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Render/SpriteFrame.h"
#include "Engine/Render/Texture.h"

#include <algorithm>

namespace eng {

// ---- Registry -------------------------------------------------------------------------------

ArmatureDataManager& ArmatureDataManager::instance() {
    static ArmatureDataManager manager;
    return manager;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    // Files are matched by the name as passed. A file is listed only once it has parsed, so one
    // that was unreadable or malformed is tried again on the next call.
    if (std::find(files_.begin(), files_.end(), file) != files_.end()) return true;
    FileUtils& files = FileUtils::instance();
    const std::string path = files.fullPathForFilename(file);
    const std::string text = path.empty() ? std::string() : files.getDataFromFile(path);
    if (text.empty()) {
        Missing::report("file", file);
        return false;
    }
    std::string error;
    auto data = ArmatureData::parse(text, &error);
    if (!data) {
        logf("ArmatureDataManager: %s is malformed: %s", file.c_str(), error.c_str());
        Missing::report("file", file);
        return false;
    }
    files_.push_back(file);
    bool complete = true;
    if (!data->atlas().empty()) {
        const auto slash = path.find_last_of('/');
        // The atlas name is relative to the folder the file was found in: path "a/b/c.ExportJson"
        // with atlas "c.plist" gives "a/b/c.plist".
        const std::string atlas =
            (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + data->atlas();
        if (!SpriteFrameCache::instance().addAtlas(atlas)) {
            Missing::report("file", atlas);
            complete = false;
        }
    }
    addArmatureData(std::move(data));
    return complete;
}

void ArmatureDataManager::addArmatureData(std::shared_ptr<const ArmatureData> data) {
    // A second armature of the same name replaces the first here, while nodes already made keep
    // the old data through their own shared pointer.
    if (data) armatures_[data->name()] = std::move(data);
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::armatureData(const std::string& name) const {
    const auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

void ArmatureDataManager::clear() {
    armatures_.clear();
    files_.clear();
}

// ---- Animation ------------------------------------------------------------------------------

void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
    const auto& data = owner_.data_;
    if (!data) return;
    const MovementData* movement = data->movement(name);
    if (!movement) {
        Missing::report("movement", data->name() + "/" + name);
        movement_ = nullptr;
        playing_ = false;
        owner_.refresh();
        return;
    }
    // Blend from what is on screen now, if anything is.
    blendFrom_ = movement_ ? owner_.pose_ : std::vector<BonePose>{};
    // Blending needs a pose to start from, so a first movement shows at full strength at once.
    // Otherwise a durationTo of 8 blends over 8 frames, 0 switches at once and a negative one
    // takes the movement's setting.
    blendFrames_ = blendFrom_.empty() ? 0 : (durationTo < 0 ? movement->durationTo : durationTo);
    movement_ = movement;
    frame_ = 0;
    loop_ = loop < 0 ? movement->loop : loop > 0;
    playing_ = true;
    owner_.refresh();
    fire(MovementEventType::Start);
}

void ArmatureAnimation::pause() {
    paused_ = true;
}

void ArmatureAnimation::resume() {
    paused_ = false;
}

void ArmatureAnimation::stop() {
    // Unlike pause(), this is not undone by resume(): only play() sets playing_ again.
    playing_ = false;
}

const std::string& ArmatureAnimation::currentMovementID() const {
    static const std::string none;
    return movement_ ? movement_->name : none;
}

void ArmatureAnimation::advance(float seconds) {
    if (!isPlaying() || !owner_.data_) return;
    const MovementData* playing = movement_;
    const auto duration = static_cast<float>(movement_->duration);
    frame_ += seconds * owner_.data_->fps();
    if (frame_ < duration) {
        owner_.refresh();
        return;
    }
    if (!loop_) {
        // Landing exactly on the end shows the final pose however far the step overshot. playing_
        // is cleared before the callback, so a play() made there is not undone.
        frame_ = duration;
        playing_ = false;
        owner_.refresh();
        fire(MovementEventType::Complete);
        return;
    }
    // A long frame may wrap more than once; each wrap is a completed loop.
    while (frame_ >= duration && movement_ == playing) {
        // With a duration of 20, frame 45 goes to 25 and then 5, firing twice. Blending is
        // switched off because the frame is low again and would otherwise mix in the old pose once
        // more. The loop ends early if a callback changes the movement.
        frame_ -= duration;
        blendFrames_ = 0;
        owner_.refresh();
        fire(MovementEventType::LoopComplete);
    }
}

void ArmatureAnimation::fire(MovementEventType type) {
    if (callback_) {
        // The callback may replace itself or play another movement.
        const auto callback = callback_;
        const std::string name = currentMovementID();
        callback(owner_, type, name);
    }
}

// ---- Node -----------------------------------------------------------------------------------

std::shared_ptr<Armature> Armature::create(const std::string& name) {
    auto data = ArmatureDataManager::instance().armatureData(name);
    if (!data) Missing::report("armature", name);
    auto armature = std::make_shared<Armature>(std::move(data));
    armature->scheduleUpdate();
    return armature;
}

// The animation's constructor is private and open to Armature as a friend, which std::make_unique
// is not, hence the plain new.
Armature::Armature(std::shared_ptr<const ArmatureData> data)
    : data_(std::move(data)), animation_(new ArmatureAnimation(*this)) {}

Armature::~Armature() = default;

void Armature::update(float dt) {
    animation_->advance(dt);
}

void Armature::refresh() {
    const MovementData* movement = animation_->movement_;
    if (!movement || !data_) {
        pose_.clear();
        setContentSize(Size{});
        setAnchorPoint(Vec2{});
        return;
    }
    data_->pose(*movement, animation_->frame_, pose_);
    const auto& from = animation_->blendFrom_;
    // Position, rotation and scale mix from the old pose; opacity, display and additive blending
    // come from the new movement at once. At frame 4 of a 10-frame blend t is 0.4, so x going from
    // 20 to 70 shows 40.
    if (animation_->blendFrames_ > 0 && animation_->frame_ < animation_->blendFrames_ && from.size() == pose_.size()) {
        const float t = animation_->frame_ / static_cast<float>(animation_->blendFrames_);
        for (size_t i = 0; i < pose_.size(); ++i) {
            BonePose& p = pose_[i];
            const BonePose& f = from[i];
            p.x = f.x + (p.x - f.x) * t;
            p.y = f.y + (p.y - f.y) * t;
            p.rotation = f.rotation + (p.rotation - f.rotation) * t;
            p.scaleX = f.scaleX + (p.scaleX - f.scaleX) * t;
            p.scaleY = f.scaleY + (p.scaleY - f.scaleY) * t;
        }
        // The world transforms were made from the unblended values, so they are built again.
        data_->composeWorld(pose_);
    }
    const Rect& bounds = movement->bounds;
    setContentSize(bounds.size);
    // The anchor that puts the armature's origin on the node's position.
    setAnchorPoint(Vec2{bounds.size.width > 0 ? -bounds.origin.x / bounds.size.width : 0,
                        bounds.size.height > 0 ? -bounds.origin.y / bounds.size.height : 0});
}

void Armature::draw(Renderer& renderer, const Affine& world, const DrawContext& context) {
    // play() sets a movement only when there is data, so data_ is not null beyond this line.
    if (!animation_->movement_ || pose_.empty()) return;
    const Vec2 origin = animation_->movement_->bounds.origin;
    // Bones are placed around the armature's origin, but node space starts at the corner of the
    // content box: with origin.x at -30, a bone at 0 lands 30 into the box.
    const Affine toWorld = world * Affine{1, 0, 0, 1, -origin.x, -origin.y};
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    for (const int index : data_->drawOrder()) {
        const BonePose& p = pose_[static_cast<size_t>(index)];
        if (!p.display || p.display->empty() || p.opacity <= 0) continue;
        const auto frame = cache.frame(*p.display);
        if (!frame || !frame->texture || frame->scale <= 0) {
            Missing::report("frame", *p.display);
            continue;
        }
        const float tw = static_cast<float>(frame->texture->pixelWidth());
        const float th = static_cast<float>(frame->texture->pixelHeight());
        if (tw <= 0 || th <= 0) continue;
        // The part's untrimmed box is centred on the bone; its trimmed image sits at its offset.
        const Size trimmed = frame->pixelRect.size / frame->scale;
        const float xs[2] = {frame->offset.x - trimmed.width / 2, frame->offset.x + trimmed.width / 2};
        const float ys[2] = {frame->offset.y - trimmed.height / 2, frame->offset.y + trimmed.height / 2};
        const float us[2] = {frame->pixelRect.minX() / tw, frame->pixelRect.maxX() / tw};
        // Flipped against ys: the bottom edge takes the larger v, as texture rows count down from
        // the top.
        const float vs[2] = {frame->pixelRect.maxY() / th, frame->pixelRect.minY() / th};
        const Affine m = toWorld * p.world;
        const Color4B colour = premultipliedColor(context.color, context.opacity / 255.0f * p.opacity / 255.0f);
        Quad q;
        for (int i = 0; i < 4; ++i) {
            const int ix = i & 1, iy = i >> 1;
            q.v[i] = Vertex{m.apply(Vec2{xs[ix], ys[iy]}), colour, {us[ix], vs[iy]}};
        }
        const BlendMode mode =
            blend_ != BlendMode::Normal ? blend_ : (p.additive ? BlendMode::Additive : BlendMode::Normal);
        renderer.drawQuad(frame->texture.get(), mode, q);
    }
}

} // namespace eng
