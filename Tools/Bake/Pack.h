// Packing many frames into one atlas page: trimming, max-rects placement, edge extrusion, and the
// atlas description the engine reads (docs/formats.md).
#pragma once

#include "Bake/Image.h"

#include <optional>
#include <string>
#include <vector>

namespace bake {

/// Largest page side, in pixels: what every GL ES 2 device can sample.
constexpr int MAX_PAGE_SIZE = 2048;
/// Page sides are multiples of this: a finer step would save a few rows and take longer to search.
constexpr int PAGE_STEP = 4;
/// Empty pixels between two frames' extruded borders.
constexpr int FRAME_PADDING = 2;
/// Pixels by which each frame's edge is repeated outwards, so bilinear filtering at a frame's
/// border samples its own colour instead of a neighbour's or the empty page.
constexpr int FRAME_EXTRUDE = 1;

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

/// The smallest rectangle holding every pixel with any alpha; a fully transparent image keeps one
/// pixel at its centre, so every frame has something to point at.
PixelRect opaqueBounds(const Bitmap& image);

/// Places rectangles in a fixed bin, best short side fit, without rotation.
class MaxRectsPacker {
public:
    MaxRectsPacker(int width, int height);
    /// The top-left corner of a free w × h place, now taken; nothing when none is left.
    std::optional<PixelRect> insert(int w, int h);

private:
    void split(const PixelRect& used);
    void prune();
    std::vector<PixelRect> free_;
};

/// One image to pack, untrimmed, under its frame name ("btn_home.png").
struct FrameSource {
    std::string name;
    Bitmap image;
};

struct PackedFrame {
    std::string name;
    PixelRect rect;      // trimmed image in the page, origin top left
    int sourceWidth = 0; // untrimmed size in pixels
    int sourceHeight = 0;
    double offsetX = 0; // centre of the trimmed image minus the untrimmed centre, pixels, y up
    double offsetY = 0;
};

struct PackedAtlas {
    Bitmap page;
    std::vector<PackedFrame> frames; // in name order
};

/// Trims and packs the frames into the smallest page (sides multiples of PAGE_STEP, area first,
/// then the narrower) that holds them. Throws Error
/// naming `source` when there are none or they do not fit in MAX_PAGE_SIZE squared.
PackedAtlas packFrames(std::vector<FrameSource> frames, const fs::path& source);

/// The atlas description: page file name relative to the description, and pixels per point.
std::string atlasDescription(const PackedAtlas& atlas, const std::string& textureName, double scale);

} // namespace bake
