// Sprite frames: named rectangles of a texture, and the atlases that define them.
//
// An atlas is a baked `.plist` file (our own JSON format, see docs/formats.md) beside its PNG
// page. It states its own scale, so an atlas baked at 2x gives frames of the same point size as
// one baked at 1x. Loose image files are one pixel a point.
//
// Frames hold their texture, so loading needs the drawing thread's GL context current.
#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/Render/Texture.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct SpriteFrame {
    std::shared_ptr<Texture> texture;
    /// The trimmed image's rectangle in the texture, in pixels, origin top left.
    Rect pixelRect;
    /// Untrimmed size in points: the content size of a sprite showing this frame.
    Size originalSize;
    /// Centre of the trimmed image relative to the centre of the untrimmed one, in points, y up.
    Vec2 offset;
    /// Pixels per point of this frame.
    float scale = 1;

    /// A frame covering a whole texture at one pixel a point.
    static std::shared_ptr<SpriteFrame> wholeTexture(std::shared_ptr<Texture> texture);
    /// The trimmed image's size in points.
    Size trimmedSize() const { return pixelRect.size / scale; }
    /// Where the trimmed image lies within the untrimmed content box, in points, origin bottom left.
    Rect trimmedRect() const;
    /// Texture coordinates of the trimmed image: u0, v0 (top left) and u1, v1 (bottom right).
    Rect uvRect() const;
};

/// The frames of every loaded atlas, by frame name ("btn_home.png").
class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    /// Loads an atlas file (a full path, or a resource name found through the file search paths)
    /// and registers its frames; a frame name already present is replaced. An atlas already loaded is kept as it is.
    /// Returns false (and logs one line) when the file or its page is missing or malformed; nothing of it is registered
    /// then.
    bool addAtlas(const std::string& name);
    /// Drops the frames that an atlas registered and that no later atlas replaced, and forgets
    /// its page in the texture cache unless another loaded atlas shares it; the page is freed when
    /// the last sprite showing one of its frames lets go.
    void removeAtlas(const std::string& name);
    bool hasAtlas(const std::string& name) const;
    /// The frame of that name, or null.
    std::shared_ptr<SpriteFrame> frame(const std::string& name) const;
    /// Registers one frame by name.
    void addFrame(const std::string& name, std::shared_ptr<SpriteFrame> frame);
    /// Forgets one frame by name; sprites showing it keep it until they let go.
    void removeFrame(const std::string& name);
    void clear();

private:
    struct Entry {
        std::string name;
        std::shared_ptr<SpriteFrame> frame;
    };
    std::unordered_map<std::string, std::shared_ptr<SpriteFrame>> frames_;
    struct Atlas {
        std::string page; // full path of its texture page
        std::vector<Entry> entries;
    };
    std::unordered_map<std::string, Atlas> atlases_; // atlas path -> the frames it registered
};

} // namespace eng
