/*
 * Turns PNG or baked texture bytes into RGBA8 pixels and GL textures, and writes both formats. The
 * first eight bytes of a file choose the decoder, and a baked header is checked before any pixel
 * memory is allocated. TextureCache::load() does its work in one call: a baked file streams to GL
 * in bands, while a PNG is decoded whole first. loadInSlices() spreads the same job over posts to
 * the main queue, with its progress kept in a SlicedLoad. Both store into one map keyed by path,
 * and whatever touches a Texture needs the GL context current.
 */
#include "Engine/Render/Texture.h"

#include "Engine/Base/Log.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Render/PngReader.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cassert>
#include <cstring>
#include <fstream>
#include <png.h>
#include <zstd.h>

namespace eng {
namespace {

// libpng's simplified API wants the struct zeroed and its version set before the first call; it
// refuses one with another version.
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
// readTextureFrame() refuses any other number, so a change of layout needs a new version and the
// files baked again.
constexpr uint32_t TEXTURE_VERSION = 1;
// 8 + 12 = 20 bytes: the version lies at offset 8, the width at 12, the height at 16 and the
// Zstandard frame starts at 20.
constexpr size_t TEXTURE_HEADER = sizeof TEXTURE_SIGNATURE + 3 * 4;
// The frame's window, as a power of two: 256 KB. Decoding a band of rows at a time keeps the
// window in memory, so a small one keeps loading from holding megabytes; it costs about a fifth
// more file than a window the size of the page.
constexpr int TEXTURE_WINDOW_LOG = 18;
// Larger than any page the baking makes; a corrupt header must not ask for gigabytes.
constexpr uint32_t MAX_TEXTURE_SIDE = 8192;
constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The size test comes first so that memcmp never reads past a short or empty file. Taking the
// array by reference keeps `sizeof signature` at 8; a pointer parameter would give the size of a
// pointer.
bool startsWith(const std::vector<uint8_t>& bytes, const uint8_t (&signature)[8]) {
    return bytes.size() >= sizeof signature && std::memcmp(bytes.data(), signature, sizeof signature) == 0;
}

// Built byte by byte, so it works at any alignment and on any host byte order: 00 02 00 00 reads
// as 512. The bytes are widened before the shift because a promoted int could overflow at `<< 24`.
uint32_t readLittle32(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

void appendLittle32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Sets the reason, if the caller asked for one, and yields the empty image that means failure, so
// an error exit is a single return.
Image failed(std::string* error, const char* why) {
    if (error) *error = why;
    return {};
}

// As failed(), for functions that return bool. Those that return a pointer use it with a comma:
// `return fail(...), nullptr`.
bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// A texture file's pixel frame, once its header has been checked.
struct TextureFrame {
    uint32_t width = 0;
    uint32_t height = 0;
    // Points into the file's bytes, which must stay alive and unresized as long as the frame is
    // used.
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pixelBytes() const { return size_t{width} * height * 4; }
};

// Expects the caller to have matched the signature already; it is not checked here. On failure
// `frame` may be partly filled and must not be used.
bool readTextureFrame(const std::vector<uint8_t>& bytes, TextureFrame& frame, std::string* error,
                      const ImageLimits& limits = PACKAGED_IMAGE_LIMITS) {
    if (bytes.size() < TEXTURE_HEADER) return fail(error, "truncated texture header");
    if (readLittle32(bytes.data() + 8) != TEXTURE_VERSION) return fail(error, "unknown texture version");
    frame.width = readLittle32(bytes.data() + 12);
    frame.height = readLittle32(bytes.data() + 16);
    if (frame.width == 0 || frame.height == 0 || frame.width > MAX_TEXTURE_SIDE || frame.height > MAX_TEXTURE_SIDE)
        return fail(error, "texture size out of range");
    // The test above is the format's own bound; this one is the caller's and may be tighter. A
    // 5000 by 100 texture passes the first but fails a limit of 4096 a side.
    if (!limits.allow(frame.width, frame.height, error)) return false;
    // Zstandard reports an unknown or unreadable content size as one of the two largest 64-bit
    // values, so the comparison below refuses those frames too. A 100 by 50 texture must state
    // exactly 20000 bytes, and nothing may follow its frame.
    frame.data = bytes.data() + TEXTURE_HEADER;
    frame.size = bytes.size() - TEXTURE_HEADER;
    // One frame of exactly the pixels: anything else is a damaged or foreign file.
    if (ZSTD_getFrameContentSize(frame.data, frame.size) != frame.pixelBytes() ||
        ZSTD_findFrameCompressedSize(frame.data, frame.size) != frame.size)
        return fail(error, "texture data does not match its size");
    return true;
}

Image decodeTexture(const std::vector<uint8_t>& bytes, std::string* error) {
    TextureFrame frame;
    if (!readTextureFrame(bytes, frame, error)) return {};
    Image image;
    image.pixels.resize(frame.pixelBytes());
    const size_t written = ZSTD_decompress(image.pixels.data(), image.pixels.size(), frame.data, frame.size);
    // Zstandard returns errors as special size_t values, so the result means a byte count only
    // once ZSTD_isError() has said no.
    if (ZSTD_isError(written) || written != image.pixels.size()) return failed(error, "texture data is corrupt");
    image.width = static_cast<int>(frame.width);
    image.height = static_cast<int>(frame.height);
    // Keeps Texture::create() from multiplying by alpha a second time.
    image.premultiplied = true;
    return image;
}

// Rows decoded and uploaded at a time: a band of a page, not a whole one, is what loading holds
// beside the copy the GL driver keeps (with software GL, in this process's own memory).
constexpr uint32_t UPLOAD_BAND_ROWS = 32;

// Decodes a baked texture's frame into a new GL texture a band of rows at a time.
std::shared_ptr<Texture> uploadTexture(const TextureFrame& frame, std::string* error) {
    // The storage is made first and filled band by band. A failing return below drops the only
    // reference, which deletes the half-written GL texture.
    auto texture = Texture::createBlank(static_cast<int>(frame.width), static_cast<int>(frame.height));
    const std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> stream(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!texture || !stream) return fail(error, "out of memory"), nullptr;
    const size_t rowBytes = size_t{frame.width} * 4;
    // For a page 2048 pixels square this is 262,144 bytes, where the whole page would take 16 MB.
    std::vector<uint8_t> band(rowBytes * UPLOAD_BAND_ROWS);
    ZSTD_inBuffer in{frame.data, frame.size, 0};
    size_t left = 1; // what the decoder still expects of the frame; 0 once it has ended
    for (uint32_t row = 0; row < frame.height;) {
        // The last band may be shorter: a height of 100 goes up as 32, 32, 32 and 4 rows.
        const uint32_t rows = std::min(UPLOAD_BAND_ROWS, frame.height - row);
        ZSTD_outBuffer out{band.data(), rows * rowBytes, 0};
        // One call may stop before the band is full, so it is repeated. The decoder keeps its
        // place between calls, and the next band goes on where this one ended.
        while (out.pos < out.size) {
            // The sum stays the same only when a call neither read nor wrote anything. The input
            // has then run out before the pixels are complete, and repeating the call would not
            // help.
            const size_t before = in.pos + out.pos;
            left = ZSTD_decompressStream(stream.get(), &out, &in);
            if (ZSTD_isError(left)) return fail(error, "texture data is corrupt"), nullptr;
            if (in.pos + out.pos == before) return fail(error, "texture data ends early"), nullptr;
        }
        texture->update(0, static_cast<int>(row), static_cast<int>(frame.width), static_cast<int>(rows), band.data());
        row += rows;
    }
    // The last band can be full before the decoder has read the end of the frame. A call with no
    // room for output lets it finish; if it still has pixels to give, `left` stays above zero and
    // the file is refused.
    if (left != 0) {
        ZSTD_outBuffer none{nullptr, 0, 0};
        left = ZSTD_decompressStream(stream.get(), &none, &in);
    }
    if (left != 0) return fail(error, "texture data does not end with its pixels"), nullptr;
    return texture;
}

// Opens at the end so that tellg() gives the size, then goes back to read. An empty file succeeds
// with no bytes, and is turned down later for lacking a signature.
bool readWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string* error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return fail(error, "cannot open the file");
    const std::streamoff size = in.tellg();
    if (size < 0) return fail(error, "cannot read the file");
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return fail(error, "cannot read the file");
    return true;
}

} // namespace

// Both sides are checked before they are multiplied, which keeps the product within 64 bits. With
// OUTSIDE_IMAGE_LIMITS, 4096 by 2560 is just allowed, while 4096 by 4096 fails on the total though
// each side fits. Default-constructed limits allow nothing.
bool ImageLimits::allow(uint64_t width, uint64_t height, std::string* error) const {
    const auto side = static_cast<uint64_t>(maxSide);
    if (width > 0 && height > 0 && width <= side && height <= side &&
        width * height <= static_cast<uint64_t>(maxPixels))
        return true;
    if (error)
        *error = "the picture is " + std::to_string(width) + " by " + std::to_string(height) +
                 " pixels, beyond the bound of " + std::to_string(maxSide) + " a side and " +
                 std::to_string(maxPixels) + " in all";
    return false;
}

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

Image Image::loadPng(const std::string& path, std::string* error, ImageLimits limits) {
    std::vector<uint8_t> bytes;
    if (!readWhole(path, bytes, error)) return {};
    return decodePng(bytes.data(), bytes.size(), error, limits);
}

// Runs the reader to its end in one call; advance() drives the same class a step at a time.
Image Image::decodePng(const uint8_t* data, size_t size, std::string* error, ImageLimits limits) {
    PngReader reader(data, size, limits);
    if (!reader.finish()) {
        if (error) *error = reader.error();
        return {};
    }
    return reader.take();
}

bool Image::pngFits(const std::string& path, ImageLimits limits, std::string* error) {
    // The PNG signature (8 bytes) and the whole IHDR chunk (25 bytes), which holds the width and
    // height.
    uint8_t header[33];
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, "cannot open the file");
    // A shorter file makes this read fail, which is fine: gcount() tells readSize() how many bytes
    // are really there.
    in.read(reinterpret_cast<char*>(header), sizeof header);
    int width = 0, height = 0;
    return PngReader::readSize(header, static_cast<size_t>(in.gcount()), limits, width, height, error);
}

// Applies the packaged limits to both formats. TextureCache::load() does not come through here,
// since it picks limits by folder and streams baked files.
Image Image::load(const std::string& path, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!readWhole(path, bytes, error)) return {};
    if (startsWith(bytes, TEXTURE_SIGNATURE)) return decodeTexture(bytes, error);
    if (startsWith(bytes, PNG_SIGNATURE)) return decodePng(bytes.data(), bytes.size(), error);
    return failed(error, "neither PNG nor texture data");
}

// Returns an empty vector when the pixel count does not fit the size, and also when Zstandard
// fails.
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
    // Room for the worst case, so the compressor cannot run out of space; the excess is cut off
    // once the real length is known.
    out.resize(TEXTURE_HEADER + ZSTD_compressBound(source->pixels.size()));
    const std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
    if (!context || ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, level)) ||
        ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_windowLog, TEXTURE_WINDOW_LOG)))
        return {};
    // The one-shot call knows the input size and records it in the frame header, where
    // readTextureFrame() looks for it. A streaming encoder would have to be told the size.
    const size_t written = ZSTD_compress2(context.get(), out.data() + TEXTURE_HEADER, out.size() - TEXTURE_HEADER,
                                          source->pixels.data(), source->pixels.size());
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

// Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
// The flag makes a second call harmless, where multiplying again would darken the picture.
void Image::premultiply() {
    if (premultiplied) return;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        for (int c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * a + 127) / 255);
    }
    premultiplied = true;
}

// Only an approximate inverse, since rounding loses detail: 100 at alpha 128 comes back as (25500
// + 64) / 128 = 199, not the 200 it was.
void Image::unpremultiply() {
    if (!premultiplied) return;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        // No colour can be recovered at alpha 0, and the division below would be by zero.
        if (a == 0) continue;
        for (int c = 0; c < 3; ++c) {
            const unsigned v = (pixels[i + c] * 255u + a / 2) / a;
            // Colour above its alpha is not valid premultiplied data but can occur: 200 at alpha
            // 100 would give 510, which a plain cast would wrap.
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

// The size check matters because GL reads width * height * 4 bytes from the pointer whatever the
// vector holds. A caller that owns its pixels can premultiply them first and spare the copy.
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

// With null `rgba` GL only allocates the storage. The new texture is left bound to the active
// unit, as update() also leaves its own, so drawing code must bind what it needs.
std::shared_ptr<Texture> Texture::make(int width, int height, const uint8_t* rgba) {
    std::shared_ptr<Texture> texture(new Texture());
    texture->width_ = width;
    texture->height_ = height;
    glGenTextures(1, &texture->name_);
    glBindTexture(GL_TEXTURE_2D, texture->name_);
    // RGBA rows are always a multiple of 4 bytes, so this alignment adds no padding. It is state
    // of the context, hence set before each upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Non-power-of-two textures in ES 2 need clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return texture;
}

// Rows in `rgba` must be packed without gaps, as ES 2 has no setting for a row stride; part of a
// wider image has to be copied out first.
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
    // Asks quietly first, because fullPathForFilename() logs a miss.
    if (!logMiss && !FileUtils::instance().isFileExist(name)) return {};
    return FileUtils::instance().fullPathForFilename(name);
}

// True for a path inside the data folder, where whatever is found came from outside the game.
bool isInDataFolder(const std::string& fullPath) {
    const std::string& folder = FileUtils::instance().getWritablePath();
    // An empty folder would be a prefix of any path, so it is ruled out first.
    return !folder.empty() && fullPath.compare(0, folder.size(), folder) == 0;
}

} // namespace

std::shared_ptr<Texture> TextureCache::load(const std::string& name) {
    const std::string fullPath = resolveName(name, true);
    if (fullPath.empty()) return nullptr;
    // Looked up by the resolved path, so a resource name and its full path share one texture.
    if (auto found = find(fullPath)) return found;
    std::string error;
    std::vector<uint8_t> bytes;
    std::shared_ptr<Texture> texture;
    if (readWhole(fullPath, bytes, &error)) {
        const ImageLimits limits = isInDataFolder(fullPath) ? OUTSIDE_IMAGE_LIMITS : PACKAGED_IMAGE_LIMITS;
        TextureFrame frame;
        if (!startsWith(bytes, TEXTURE_SIGNATURE)) {
            Image image = startsWith(bytes, PNG_SIGNATURE)
                              ? Image::decodePng(bytes.data(), bytes.size(), &error, limits)
                              : failed(&error, "neither PNG nor texture data");
            // In place: the decoded pixels are ours alone, so the upload needs no premultiplied
            // copy of them.
            image.premultiply();
            // A failed decode leaves an empty image, for which create() returns null, so it
            // reaches the common failure exit below with `error` already set.
            texture = Texture::create(image);
        } else if (readTextureFrame(bytes, frame, &error, limits)) {
            texture = uploadTexture(frame, &error);
        }
    }
    if (!texture) {
        logf("TextureCache: load failed for %s: %s", fullPath.c_str(), error.c_str());
        return nullptr;
    }
    textures_[fullPath] = texture;
    return texture;
}

std::shared_ptr<Texture> TextureCache::find(const std::string& name) const {
    // A name found nowhere resolves to "", which never matches: neither load() nor advance()
    // stores under an empty key.
    const auto it = textures_.find(resolveName(name, false));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::remove(const std::string& name) {
    // The name is resolved afresh, so it must still lead to the path that the texture was stored
    // under; otherwise nothing is erased.
    textures_.erase(resolveName(name, false));
}

void TextureCache::clear() {
    textures_.clear();
}

} // namespace eng

namespace eng {

// A picture on its way through loadInSlices(): decoded a slice a frame, then uploaded a band of
// rows a frame.
struct TextureCache::SlicedLoad {
    SlicedLoad(std::string name, std::vector<uint8_t> bytes, ImageLimits limits, std::weak_ptr<const void> owner,
               Loaded done)
        : name(std::move(name)), reader(std::move(bytes), limits, true), owner(std::move(owner)),
          done(std::move(done)) {}
    std::string name;
    PngReader reader;
    // Weak, so that a waiting load does not keep its requester alive.
    std::weak_ptr<const void> owner;
    Loaded done;
    Image image;
    // Null while decoding; once set, advance() is in the upload phase.
    std::shared_ptr<Texture> texture;
    int uploadedRows = 0;
};

void TextureCache::loadInSlices(const std::string& name, std::vector<uint8_t> bytes, std::weak_ptr<const void> owner,
                                Loaded done, ImageLimits limits) {
    auto load = std::make_shared<SlicedLoad>(name, std::move(bytes), limits, std::move(owner), std::move(done));
    // Taken back once in advance(), either when the owner has gone or when the work ends.
    ++loadingInSlices_;
    MainQueue::post([this, load] { advance(load); });
}

// Does one piece of work a call and posts itself again until finished: decoding steps first, then
// creating the blank texture, then one band of rows at a time. The fields of `load` tell which
// phase comes next.
void TextureCache::advance(const std::shared_ptr<SlicedLoad>& load) {
    if (load->owner.expired()) {
        --loadingInSlices_;
        return;
    }
    // The queued closure holds the shared pointer, and that is what keeps the load alive between
    // frames.
    const auto again = [this, load] { MainQueue::post([this, load] { advance(load); }); };
    if (load->reader.step(OUTSIDE_SLICE_BYTES)) return again();
    std::string error = load->reader.error();
    if (error.empty() && !load->texture) {
        load->image = load->reader.take();
        load->texture = Texture::createBlank(load->image.width, load->image.height);
        if (!load->texture)
            error = "out of memory";
        else
            return again(); // the upload starts in the next frame
    }
    if (error.empty() && load->uploadedRows < load->image.height) {
        const size_t rowBytes = size_t(load->image.width) * 4;
        // A picture 1000 pixels wide has rows of 4000 bytes, so 262144 / 4000 = 65 rows go up a
        // frame. At least one row is sent, or a row larger than the slice would never make
        // progress.
        const int rows = std::min(load->image.height - load->uploadedRows,
                                  std::max(1, static_cast<int>(OUTSIDE_SLICE_BYTES / rowBytes)));
        load->texture->update(0, load->uploadedRows, load->image.width, rows,
                              load->image.pixels.data() + size_t(load->uploadedRows) * rowBytes);
        load->uploadedRows += rows;
        if (load->uploadedRows < load->image.height) return again();
    }
    // Lowered before `done` runs, so the callback sees a count without this load.
    --loadingInSlices_;
    if (!error.empty()) return load->done(nullptr, error);
    // Stored before `done` is called, so the callback can already find it. The name is used as
    // given, without a search through the resource paths.
    if (!load->name.empty()) textures_[load->name] = load->texture;
    load->done(load->texture, "");
}

} // namespace eng
