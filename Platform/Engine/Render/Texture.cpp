#include "Engine/Render/Texture.h"

#include "Engine/Base/Log.h"
#include "Engine/Files/FileUtils.h"

#include <GLES2/gl2.h>
#include <cassert>
#include <cstring>
#include <fstream>
#include <png.h>
#include <zstd.h>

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

// The baked texture format: this signature (its line ends and end-of-file byte show a file that
// a text transfer mangled), then the version, width and height as 32-bit little-endian numbers,
// then one Zstandard frame of width * height premultiplied RGBA8 pixels, rows top to bottom.
constexpr uint8_t TEXTURE_SIGNATURE[8] = {'Q', 'V', 'T', 'X', '\r', '\n', 0x1a, '\n'};
constexpr uint32_t TEXTURE_VERSION = 1;
constexpr size_t TEXTURE_HEADER = sizeof TEXTURE_SIGNATURE + 3 * 4;
// Larger than any page the baking makes; a corrupt header must not ask for gigabytes.
constexpr uint32_t MAX_TEXTURE_SIDE = 8192;
constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool startsWith(const std::vector<uint8_t>& bytes, const uint8_t (&signature)[8]) {
    return bytes.size() >= sizeof signature && std::memcmp(bytes.data(), signature, sizeof signature) == 0;
}

uint32_t readLittle32(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

void appendLittle32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

Image failed(std::string* error, const char* why) {
    if (error) *error = why;
    return {};
}

Image decodeTexture(const std::vector<uint8_t>& bytes, std::string* error) {
    if (bytes.size() < TEXTURE_HEADER) return failed(error, "truncated texture header");
    const uint32_t version = readLittle32(bytes.data() + 8);
    const uint32_t width = readLittle32(bytes.data() + 12), height = readLittle32(bytes.data() + 16);
    if (version != TEXTURE_VERSION) return failed(error, "unknown texture version");
    if (width == 0 || height == 0 || width > MAX_TEXTURE_SIDE || height > MAX_TEXTURE_SIDE)
        return failed(error, "texture size out of range");
    const size_t expected = size_t{width} * height * 4;
    const uint8_t* frame = bytes.data() + TEXTURE_HEADER;
    const size_t frameSize = bytes.size() - TEXTURE_HEADER;
    // One frame of exactly the pixels: anything else is a damaged or foreign file.
    if (ZSTD_getFrameContentSize(frame, frameSize) != expected ||
        ZSTD_findFrameCompressedSize(frame, frameSize) != frameSize)
        return failed(error, "texture data does not match its size");
    Image image;
    image.pixels.resize(expected);
    const size_t written = ZSTD_decompress(image.pixels.data(), expected, frame, frameSize);
    if (ZSTD_isError(written) || written != expected) return failed(error, "texture data is corrupt");
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.premultiplied = true;
    return image;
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

Image Image::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return failed(error, "cannot open the file");
    const std::streamoff size = in.tellg();
    if (size < 0) return failed(error, "cannot read the file");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return failed(error, "cannot read the file");
    if (startsWith(bytes, TEXTURE_SIGNATURE)) return decodeTexture(bytes, error);
    if (startsWith(bytes, PNG_SIGNATURE)) return decodePng(bytes.data(), bytes.size(), error);
    return failed(error, "neither PNG nor texture data");
}

std::vector<uint8_t> Image::encodeTexture(int level) const {
    if (empty() || pixels.size() != static_cast<size_t>(width) * height * 4) return {};
    const Image* source = this;
    Image premultipliedCopy;
    if (!premultiplied) {
        premultipliedCopy = *this;
        premultipliedCopy.premultiply();
        source = &premultipliedCopy;
    }
    std::vector<uint8_t> out(TEXTURE_SIGNATURE, TEXTURE_SIGNATURE + sizeof TEXTURE_SIGNATURE);
    appendLittle32(out, TEXTURE_VERSION);
    appendLittle32(out, static_cast<uint32_t>(width));
    appendLittle32(out, static_cast<uint32_t>(height));
    out.resize(TEXTURE_HEADER + ZSTD_compressBound(source->pixels.size()));
    const size_t written = ZSTD_compress(out.data() + TEXTURE_HEADER, out.size() - TEXTURE_HEADER,
                                         source->pixels.data(), source->pixels.size(), level);
    if (ZSTD_isError(written)) return {};
    out.resize(TEXTURE_HEADER + written);
    return out;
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
    Image image = Image::load(fullPath, &error);
    if (image.empty()) {
        logf("TextureCache: load failed for %s: %s", fullPath.c_str(), error.c_str());
        return nullptr;
    }
    // In place (a baked texture already is): the decoded pixels are ours alone, so the upload
    // needs no premultiplied copy of an atlas (16 MB for the largest) on top of them.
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
