// GPU textures, and the cache that loads image files into them.
//
// Pixels are RGBA8 with premultiplied alpha once uploaded. A texture lives while a shared
// pointer to it does; the cache holds one until it is told to drop it.
//
// GL objects belong to the thread whose context made them: create, load and drop textures on the
// thread that draws. Decoding an Image needs no context and may happen anywhere.
#pragma once

#include "Engine/Math/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

/// Bounds on a picture's size in pixels, checked against its header before any pixel is decoded,
/// so that a small file cannot ask for gigabytes.
struct ImageLimits {
    int maxSide = 0;
    int64_t maxPixels = 0;
    /// Whether a picture of `width` by `height` pixels is within the bounds; sets `error` (when
    /// given) to say why not.
    bool allow(uint64_t width, uint64_t height, std::string* error = nullptr) const;
};

/// Packaged pictures: the largest page the baking makes.
inline constexpr ImageLimits PACKAGED_IMAGE_LIMITS{8192, int64_t{8192} * 8192};
/// Pictures from outside the packaged resources (downloads, files in the data folder). No screen
/// shows more than 4 pixels a point of the 640 by 1024 design screen (the densest phones and
/// tablets show about 3), and a picture is never drawn larger than the screen: 4096 a side and
/// 2560 x 4096 pixels in all (40 MB decoded).
inline constexpr ImageLimits OUTSIDE_IMAGE_LIMITS{4096, int64_t{2560} * 4096};

/// An RGBA8 image in memory, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes
    bool premultiplied = false;

    /// A width x height image filled with one straight (not premultiplied) colour.
    static Image filled(int width, int height, Color4B color);
    /// Decodes a PNG file (any bit depth, palette or grey converts to RGBA8). Returns an empty
    /// image (width 0) and sets `error` when the file is missing or malformed, or when its header
    /// gives a size beyond `limits` (then nothing is decoded).
    static Image loadPng(const std::string& path, std::string* error = nullptr,
                         ImageLimits limits = PACKAGED_IMAGE_LIMITS);
    /// Decodes PNG bytes held in memory, as loadPng.
    static Image decodePng(const uint8_t* data, size_t size, std::string* error = nullptr,
                           ImageLimits limits = PACKAGED_IMAGE_LIMITS);
    /// Reads only the header of the PNG file at `path`: true when it is a PNG picture within
    /// `limits`; otherwise false, with `error` set.
    static bool pngFits(const std::string& path, ImageLimits limits, std::string* error = nullptr);
    /// Decodes a packaged image file, told apart by its first bytes: PNG, or the baked texture
    /// format (encodeTexture), whose pixels arrive already premultiplied. Fails as loadPng.
    static Image load(const std::string& path, std::string* error = nullptr);
    /// The image in the baked texture format: a small header and the premultiplied pixels as one
    /// Zstandard frame (docs/formats.md). It decodes several times faster than PNG and is smaller,
    /// which is what the start-up, loading every interface atlas before its first frame, needs.
    /// `level` is Zstandard's compression level. Empty for an empty image.
    std::vector<uint8_t> encodeTexture(int level = 12) const;
    /// Writes the image as an RGBA PNG, with straight alpha as the format wants. Returns false
    /// when the image is empty or the file cannot be written.
    bool savePng(const std::string& path) const;
    /// Multiplies colour by alpha in place; does nothing when already premultiplied.
    void premultiply();
    /// Divides colour by alpha in place; does nothing when not premultiplied.
    void unpremultiply();
    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at column x, row y (row 0 at the top). No bounds check beyond an assert.
    Color4B at(int x, int y) const;
};

class Texture {
public:
    /// Uploads an image (premultiplying a copy first if needed), filtered linearly and clamped
    /// at the edges. Needs a current GL context. Null for an empty image.
    static std::shared_ptr<Texture> create(const Image& image);
    /// A texture of `width` by `height` pixels whose contents are undefined until written with
    /// update(), filtered and clamped as create() does. Null for a size of zero or less.
    static std::shared_ptr<Texture> createBlank(int width, int height);
    /// Replaces the pixels of the rectangle at column `x`, row `y` (row 0 at the top) with `rgba`,
    /// `width` * `height` premultiplied RGBA8 pixels, rows top to bottom. The rectangle must lie
    /// inside the texture.
    void update(int x, int y, int width, int height, const uint8_t* rgba);
    /// Deletes the GL texture; the context that made it must be current.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    unsigned glName() const { return name_; }
    /// Size in pixels.
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }

private:
    Texture() = default;
    static std::shared_ptr<Texture> make(int width, int height, const uint8_t* rgba);
    unsigned name_ = 0;
    int width_ = 0;
    int height_ = 0;
};

/// Loads image files once and hands out shared textures, keyed by full path.
///
/// Names may be full paths or resource names ("artworks/UI/plist/ui_bg.pvr.ccz"), which are found
/// through the file search paths (FileUtils). A file holds PNG or baked texture data (Image::load),
/// whatever its extension.
class TextureCache {
public:
    static TextureCache& instance();
    /// The texture of an image file, loading it on first use; null (and one log line) on failure.
    /// A file that failed is tried again on the next call. A file in the data folder comes from
    /// outside, and is held to OUTSIDE_IMAGE_LIMITS.
    std::shared_ptr<Texture> load(const std::string& name);
    /// The cached texture of a name, or null, without loading.
    std::shared_ptr<Texture> find(const std::string& name) const;
    /// Forgets a texture; it is freed when its last user lets go.
    void remove(const std::string& name);
    /// Forgets every texture (used when the GL context goes away).
    void clear();

    /// Bytes of work that a picture from outside takes of one frame: decoding (rows unpacked and
    /// pixels written) or uploading. A few milliseconds on a slow machine.
    static constexpr size_t OUTSIDE_SLICE_BYTES = 256 * 1024;
    /// Gets the texture, or null and why the picture was refused.
    using Loaded = std::function<void(std::shared_ptr<Texture> texture, const std::string& error)>;
    /// Makes a texture of the PNG file `bytes` from outside, held to `limits`, over as many frames
    /// as that takes, each doing no more than OUTSIDE_SLICE_BYTES of it: no picture, however large
    /// or however its file is made, holds a frame. Once whole the texture is cached under `name` (a
    /// full path; "" caches nothing), in place of any there, and handed to `done`; a picture that
    /// is refused caches nothing. `done` runs on the main thread in a later frame, and never once
    /// `owner` has gone (the work then stops too).
    void loadInSlices(const std::string& name, std::vector<uint8_t> bytes, std::weak_ptr<const void> owner, Loaded done,
                      ImageLimits limits = OUTSIDE_IMAGE_LIMITS);
    /// Pictures that loadInSlices() is still working on.
    int loadingInSlices() const { return loadingInSlices_; }

private:
    struct SlicedLoad;
    void advance(const std::shared_ptr<SlicedLoad>& load);

    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    int loadingInSlices_ = 0;
};

} // namespace eng
