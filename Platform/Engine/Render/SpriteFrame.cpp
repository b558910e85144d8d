/*
 * Turns JSON atlas files and whole textures into named, shared frames that record where an image
 * sits on its page and how it was trimmed. The cache keeps two maps: one from frame name to frame,
 * and one from an atlas's full path to its page and the frames it brought in. Adding an atlas
 * checks the file, loads its page through the texture cache, then fills both maps. Removing one
 * walks the stored entries back out and may release the page. Geometry helpers turn a frame's
 * pixel data into placement and texture coordinates.
 */
#include "Engine/Render/SpriteFrame.h"

#include "Engine/Base/Log.h"
#include "Engine/Files/FileUtils.h"

#include <fstream>
#include <iterator>
#include <rapidjson/document.h>

namespace eng {
namespace {

// An empty file reads successfully as an empty string; the JSON parse then turns it down.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Reads an array of exactly n numbers.
bool numbers(const rapidjson::Value& object, const char* key, int n, float* out) {
    // On failure `out` may already hold the first few numbers, so a caller must refill it or give
    // up.
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsArray() || it->value.Size() != static_cast<unsigned>(n)) return false;
    for (int i = 0; i < n; ++i) {
        const auto& v = it->value[static_cast<unsigned>(i)];
        if (!v.IsNumber()) return false;
        out[i] = static_cast<float>(v.GetDouble());
    }
    return true;
}

// A full path as it is; a resource name through the search paths ("" when it is nowhere).
std::string resolveName(const std::string& name, bool logMiss) {
    if (!name.empty() && name.front() == '/') return name;
    // Asking whether the file exists first keeps a quiet caller from reaching the lookup that
    // reports a miss.
    if (!logMiss && !FileUtils::instance().isFileExist(name)) return {};
    return FileUtils::instance().fullPathForFilename(name);
}

// Keeps the trailing slash so a file name can be appended directly: "/res/ui/a.json" gives
// "/res/ui/", and a bare name gives "".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

std::shared_ptr<SpriteFrame> SpriteFrame::wholeTexture(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    auto frame = std::make_shared<SpriteFrame>();
    // The size is read before the pointer is moved into the frame; afterwards `texture` is null.
    const float w = static_cast<float>(texture->pixelWidth());
    const float h = static_cast<float>(texture->pixelHeight());
    frame->texture = std::move(texture);
    frame->pixelRect = {0, 0, w, h};
    frame->originalSize = {w, h};
    return frame;
}

// Places the trimmed image inside the original box, with `offset` running from centre to centre.
// For an original of 100x80, a trimmed size of 60x40 and an offset of (10, -5), x is 50 + 10 - 30
// = 30 and y is 40 - 5 - 20 = 15.
Rect SpriteFrame::trimmedRect() const {
    const Size trimmed = trimmedSize();
    return {originalSize.width * 0.5f + offset.x - trimmed.width * 0.5f,
            originalSize.height * 0.5f + offset.y - trimmed.height * 0.5f, trimmed.width, trimmed.height};
}

Rect SpriteFrame::uvRect() const {
    // Without a usable page size the division is skipped and the full 0..1 square is returned.
    if (!texture || texture->pixelWidth() <= 0 || texture->pixelHeight() <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->pixelWidth());
    const float h = static_cast<float>(texture->pixelHeight());
    return {pixelRect.minX() / w, pixelRect.minY() / h, pixelRect.size.width / w, pixelRect.size.height / h};
}

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addAtlas(const std::string& name) {
    const std::string fullPath = resolveName(name, true);
    if (fullPath.empty()) return false; // the file lookup has said so
    // Atlases are keyed by full path, so a resource name and the path it resolves to count as one
    // atlas, and adding it again reads nothing.
    if (hasAtlas(fullPath)) return true;
    const auto fail = [&](const char* reason) {
        logf("SpriteFrameCache: addAtlas failed for %s: %s", fullPath.c_str(), reason);
        return false;
    };
    std::string text;
    if (!readFile(fullPath, text)) return fail("cannot read the file");
    rapidjson::Document doc;
    // Iterative parsing: a deeply nested file cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return fail("not a JSON object");
    const auto format = doc.FindMember("format");
    if (format == doc.MemberEnd() || !format->value.IsString() ||
        std::string(format->value.GetString()) != "qorvane-atlas")
        return fail("format is not qorvane-atlas");
    const auto version = doc.FindMember("version");
    if (version == doc.MemberEnd() || !version->value.IsInt() || version->value.GetInt() != 1)
        return fail("unsupported version");
    const auto page = doc.FindMember("texture");
    if (page == doc.MemberEnd() || !page->value.IsString() || page->value.GetStringLength() == 0)
        return fail("no texture named");
    float scale = 1;
    const auto scaleIt = doc.FindMember("scale");
    if (scaleIt != doc.MemberEnd()) {
        if (!scaleIt->value.IsNumber() || !(scaleIt->value.GetDouble() > 0)) return fail("scale is not positive");
        scale = static_cast<float>(scaleIt->value.GetDouble());
    }
    const auto framesIt = doc.FindMember("frames");
    if (framesIt == doc.MemberEnd() || !framesIt->value.IsObject()) return fail("no frames object");

    // The page is named relative to the atlas file's own folder.
    const std::string pagePath = folderOf(fullPath) + page->value.GetString();
    auto texture = TextureCache::instance().load(pagePath);
    if (!texture) return fail("its texture page cannot be loaded");
    const float pageW = static_cast<float>(texture->pixelWidth());
    const float pageH = static_cast<float>(texture->pixelHeight());

    std::vector<Entry> entries;
    for (const auto& member : framesIt->value.GetObject()) {
        if (!member.value.IsObject()) return fail("a frame is not an object");
        float rect[4], size[2], offset[2] = {0, 0};
        if (!numbers(member.value, "rect", 4, rect)) return fail("a frame has no rect of four numbers");
        // Touching the page edge is allowed: on a page 256 wide, x 200 with width 56 passes and
        // width 57 fails.
        if (rect[0] < 0 || rect[1] < 0 || rect[2] <= 0 || rect[3] <= 0 || rect[0] + rect[2] > pageW ||
            rect[1] + rect[3] > pageH)
            return fail("a frame's rect lies outside its page");
        if (!numbers(member.value, "size", 2, size)) {
            // With no usable size the frame counts as untrimmed. This also overwrites anything a
            // failed read left in `size`.
            size[0] = rect[2];
            size[1] = rect[3];
        }
        if (size[0] < rect[2] || size[1] < rect[3]) return fail("a frame's size is smaller than its rect");
        if (member.value.HasMember("offset") && !numbers(member.value, "offset", 2, offset))
            return fail("a frame's offset is not two numbers");
        auto frame = std::make_shared<SpriteFrame>();
        frame->texture = texture;
        frame->pixelRect = {rect[0], rect[1], rect[2], rect[3]};
        // Size and offset are divided by the scale, while `pixelRect` stays in page pixels because
        // uvRect() divides it by the texture's pixel size. At scale 2, a size of 100 becomes 50.
        frame->originalSize = {size[0] / scale, size[1] / scale};
        frame->offset = {offset[0] / scale, offset[1] / scale};
        frame->scale = scale;
        entries.push_back({std::string(member.name.GetString(), member.name.GetStringLength()), std::move(frame)});
    }
    // Nothing is published until every frame has passed, so a bad frame leaves both maps as they
    // were. A name already in use now points to the new frame. This loop must run before `entries`
    // is moved below.
    for (const auto& entry : entries)
        frames_[entry.name] = entry.frame;
    atlases_[fullPath] = Atlas{resolveName(pagePath, false), std::move(entries)};
    return true;
}

void SpriteFrameCache::removeAtlas(const std::string& name) {
    const auto atlas = atlases_.find(resolveName(name, false));
    if (atlas == atlases_.end()) return;
    for (const auto& entry : atlas->second.entries) {
        const auto it = frames_.find(entry.name);
        // Comparing pointers spares a frame of the same name that a later atlas or addFrame() put
        // in this one's place.
        if (it != frames_.end() && it->second == entry.frame) frames_.erase(it);
    }
    // Copied out because erasing the atlas destroys the string it came from.
    const std::string page = atlas->second.page;
    atlases_.erase(atlas);
    // Another atlas may use the same page, so the texture is dropped from its cache only when none
    // of the remaining ones names it.
    for (const auto& other : atlases_)
        if (other.second.page == page) return;
    TextureCache::instance().remove(page);
}

bool SpriteFrameCache::hasAtlas(const std::string& fullPath) const {
    return atlases_.count(fullPath) != 0;
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::frame(const std::string& name) const {
    const auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

// Replaces any frame of that name; a null frame is ignored, so it can't be used to remove one.
void SpriteFrameCache::addFrame(const std::string& name, std::shared_ptr<SpriteFrame> frame) {
    if (frame) frames_[name] = std::move(frame);
}

void SpriteFrameCache::removeFrame(const std::string& name) {
    frames_.erase(name);
}

// Unlike removeAtlas(), this leaves the texture cache alone. Frames that callers still hold stay
// valid through their shared pointers.
void SpriteFrameCache::clear() {
    frames_.clear();
    atlases_.clear();
}

} // namespace eng
