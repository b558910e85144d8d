// GPU textures, and the cache that loads image files into them.
//
// Pixels are RGBA8 with premultiplied alpha once uploaded. A texture lives while a shared
// pointer to it does; the cache holds one until it is told to drop it.
#pragma once

#include "Engine/Math/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

/// An RGBA8 image in memory, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes
    bool premultiplied = false;

    /// Decodes a PNG file. Returns an empty image (width 0) and sets `error` when it fails.
    static Image loadPng(const std::string& path, std::string* error = nullptr);
    /// Decodes PNG bytes held in memory.
    static Image decodePng(const uint8_t* data, size_t size, std::string* error = nullptr);
    /// Writes the image as PNG. Returns false when the file cannot be written.
    bool savePng(const std::string& path) const;
    /// Multiplies colour by alpha in place, once.
    void premultiply();
};

class Texture {
public:
    /// Uploads an image (premultiplying it first if needed). Needs a current GL context.
    static std::shared_ptr<Texture> create(const Image& image);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    unsigned glName() const { return name_; }
    /// Size in pixels.
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }

private:
    Texture() = default;
    unsigned name_ = 0;
    int width_ = 0;
    int height_ = 0;
};

/// Loads image files once and hands out shared textures, keyed by full path.
class TextureCache {
public:
    static TextureCache& instance();
    /// The texture of an image file, loading it on first use; null (and one log line) on failure.
    std::shared_ptr<Texture> load(const std::string& fullPath);
    /// Forgets a texture; it is freed when its last user lets go.
    void remove(const std::string& fullPath);
    /// Forgets every texture (used when the GL context goes away).
    void clear();

private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
};

} // namespace eng
