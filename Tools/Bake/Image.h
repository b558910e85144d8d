// Bitmaps in memory, their PNG and texture files, and SVG sources rasterised into them.
#pragma once

#include "Bake/Common.h"

#include <cstdint>
#include <vector>

namespace bake {

/// RGBA8 pixels, rows top to bottom, colour not multiplied by alpha.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// Encodes a bitmap as PNG bytes.
std::string encodePng(const Bitmap& bitmap);
/// Decodes a PNG file of any colour type into RGBA8; throws Error naming the file when it fails.
Bitmap readPng(const fs::path& path);
/// Encodes a bitmap in the engine's texture format, premultiplied: what atlas pages are packaged
/// as, since the game loads them all before its first frame and this decodes far faster than PNG.
std::string encodeTexture(const Bitmap& bitmap);
/// Decodes a file in the texture format back into straight RGBA8 (for checking what was baked);
/// throws Error naming the file when it fails. Premultiplying rounds, so colours where alpha is
/// low come back near, not equal to, what went in.
Bitmap readTexture(const fs::path& path);

/// The size an SVG declares with its `width` and `height` attributes, in design points. Both must
/// be present and in px (or without unit); anything else is an error naming the file.
struct SvgSize {
    double width = 0;
    double height = 0;
};
SvgSize svgSize(const fs::path& svg, const fs::path& root);

/// Rasterises an SVG at `scale` pixels per point: the bitmap is width × scale by height × scale,
/// rounded. References to other files inside the SVG are resolved from the SVG's own folder and
/// may reach anywhere below `root` (the Resources folder), so sources can share shapes and styles.
Bitmap rasterise(const fs::path& svg, double scale, const fs::path& root);

/// Every file that an SVG refers to, directly or through the files it refers to, for the build's
/// dependency tracking. Throws Error when a reference leaves `root` or names a missing file.
std::vector<fs::path> svgReferences(const fs::path& svg, const fs::path& root);

} // namespace bake
