#include "Engine/Render/Texture.h"

#include "Engine/Base/Log.h"
#include "Engine/Files/FileUtils.h"

#include <GLES2/gl2.h>
#include <cassert>
#include <cstring>
#include <png.h>

namespace eng {
namespace {

// Reads whatever png_image has begun into an RGBA8 image; frees the png_image either way.
Image finishRead(png_image& png, std::string* error) {
    Image image;
    png.format = PNG_FORMAT_RGBA;
    const size_t bytes = PNG_IMAGE_SIZE(png);
    std::vector<uint8_t> pixels(bytes);
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        if (error) *error = png.message;
        png_image_free(&png);
        return image;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels = std::move(pixels);
    png_image_free(&png);
    return image;
}

png_image emptyPng() {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    return png;
}

} // namespace

Image Image::filled(int width, int height, Color4B color) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = color.r;
        image.pixels[i + 1] = color.g;
        image.pixels[i + 2] = color.b;
        image.pixels[i + 3] = color.a;
    }
    return image;
}

Image Image::loadPng(const std::string& path, std::string* error) {
    png_image png = emptyPng();
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        if (error) *error = png.message;
        png_image_free(&png);
        return {};
    }
    return finishRead(png, error);
}

Image Image::decodePng(const uint8_t* data, size_t size, std::string* error) {
    png_image png = emptyPng();
    if (!data || size == 0 || !png_image_begin_read_from_memory(&png, data, size)) {
        if (error) *error = data && size ? png.message : "no data";
        png_image_free(&png);
        return {};
    }
    return finishRead(png, error);
}

bool Image::savePng(const std::string& path) const {
    if (empty() || pixels.size() != static_cast<size_t>(width) * height * 4) return false;
    Image straight = *this;
    straight.unpremultiply();
    png_image png = emptyPng();
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&png, path.c_str(), 0, straight.pixels.data(), 0, nullptr) != 0;
    if (!ok) logf("Image: savePng failed for %s: %s", path.c_str(), png.message);
    png_image_free(&png);
    return ok;
}

void Image::premultiply() {
    if (premultiplied) return;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        for (int c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * a + 127) / 255);
    }
    premultiplied = true;
}

void Image::unpremultiply() {
    if (!premultiplied) return;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        if (a == 0) continue;
        for (int c = 0; c < 3; ++c) {
            const unsigned v = (pixels[i + c] * 255u + a / 2) / a;
            pixels[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
    premultiplied = false;
}

Color4B Image::at(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height);
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

std::shared_ptr<Texture> Texture::create(const Image& image) {
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) return nullptr;
    const Image* source = &image;
    Image premultiplied;
    if (!image.premultiplied) {
        premultiplied = image;
        premultiplied.premultiply();
        source = &premultiplied;
    }
    return make(image.width, image.height, source->pixels.data());
}

std::shared_ptr<Texture> Texture::createBlank(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    return make(width, height, nullptr);
}

std::shared_ptr<Texture> Texture::make(int width, int height, const uint8_t* rgba) {
    std::shared_ptr<Texture> texture(new Texture());
    texture->width_ = width;
    texture->height_ = height;
    glGenTextures(1, &texture->name_);
    glBindTexture(GL_TEXTURE_2D, texture->name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Non-power-of-two textures in ES 2 need clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return texture;
}

void Texture::update(int x, int y, int width, int height, const uint8_t* rgba) {
    assert(x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= width_ && y + height <= height_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

Texture::~Texture() {
    if (name_) glDeleteTextures(1, &name_);
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

namespace {

// A full path as it is; a resource name through the search paths. "" when it is nowhere, which the
// file lookup logs when `logMiss` is set.
std::string resolveName(const std::string& name, bool logMiss) {
    if (!name.empty() && name.front() == '/') return name;
    if (!logMiss && !FileUtils::instance().isFileExist(name)) return {};
    return FileUtils::instance().fullPathForFilename(name);
}

} // namespace

std::shared_ptr<Texture> TextureCache::load(const std::string& name) {
    const std::string fullPath = resolveName(name, true);
    if (fullPath.empty()) return nullptr;
    if (auto found = find(fullPath)) return found;
    std::string error;
    Image image = Image::loadPng(fullPath, &error);
    if (image.empty()) {
        logf("TextureCache: load failed for %s: %s", fullPath.c_str(), error.c_str());
        return nullptr;
    }
    // In place: the decoded pixels are ours alone, so the upload needs no premultiplied copy of
    // an atlas (16 MB for the largest) on top of them.
    image.premultiply();
    auto texture = Texture::create(image);
    if (texture) textures_[fullPath] = texture;
    return texture;
}

std::shared_ptr<Texture> TextureCache::find(const std::string& name) const {
    const auto it = textures_.find(resolveName(name, false));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::remove(const std::string& name) {
    textures_.erase(resolveName(name, false));
}

void TextureCache::clear() {
    textures_.clear();
}

} // namespace eng
