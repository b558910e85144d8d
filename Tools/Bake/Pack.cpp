/*
 * Trims frames to their opaque pixels, searches for the smallest page that takes them, copies them
 * in and describes the result as JSON. packFrames tries page widths from narrow to wide and asks
 * tryPlace, which starts a fresh MaxRectsPacker for each size, whether all frames fit. The
 * packer's free rectangles may overlap, so an insert has to cut the taken place out of all of them
 * before the next one. Slots and frames are matched by index, so the order must stay the same from
 * search to drawing.
 */
#include "Bake/Pack.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <climits>

namespace bake {

PixelRect opaqueBounds(const Bitmap& image) {
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y)[3] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // maxX still at its starting -1 means that no pixel had alpha.
    if (maxX < 0) return {image.width / 2, image.height / 2, 1, 1};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

MaxRectsPacker::MaxRectsPacker(int width, int height) {
    free_.push_back({0, 0, width, height});
}

std::optional<PixelRect> MaxRectsPacker::insert(int w, int h) {
    const PixelRect* best = nullptr;
    int bestShort = INT_MAX, bestLong = INT_MAX;
    for (const auto& f : free_) {
        if (f.w < w || f.h < h) continue;
        const int leftW = f.w - w, leftH = f.h - h;
        const int shortSide = std::min(leftW, leftH), longSide = std::max(leftW, leftH);
        // The smaller leftover decides, then the larger; a full tie keeps the earlier rectangle.
        // For 6 × 6, a free 10 × 8 leaves 4 and 2 while 7 × 20 leaves 1 and 14, so the second wins
        // with 1 against 2.
        if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
            best = &f;
            bestShort = shortSide;
            bestLong = longSide;
        }
    }
    if (!best) return std::nullopt;
    // Copied out before split, which replaces free_ and leaves best dangling.
    const PixelRect placed{best->x, best->y, w, h};
    split(placed);
    prune();
    return placed;
}

// Replaces each free rectangle that the taken one overlaps by up to four strips of full height or
// width, which may overlap each other. Taking {0, 0, 4, 3} from {0, 0, 10, 10} leaves {4, 0, 6,
// 10} and {0, 3, 10, 7}. Rectangles that merely touch along an edge stay whole.
void MaxRectsPacker::split(const PixelRect& used) {
    std::vector<PixelRect> next;
    for (const auto& f : free_) {
        const bool overlaps =
            used.x < f.x + f.w && used.x + used.w > f.x && used.y < f.y + f.h && used.y + used.h > f.y;
        if (!overlaps) {
            next.push_back(f);
            continue;
        }
        if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
        if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
        if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
        if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    free_ = std::move(next);
}

// Drops free rectangles lying inside another one: they offer no extra place and would make the
// list grow with every split.
void MaxRectsPacker::prune() {
    const auto inside = [](const PixelRect& a, const PixelRect& b) {
        return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
    };
    std::vector<PixelRect> kept;
    for (size_t i = 0; i < free_.size(); ++i) {
        bool contained = false;
        for (size_t j = 0; j < free_.size() && !contained; ++j)
            if (i != j && inside(free_[i], free_[j]))
                // Of two equal rectangles keep the first.
                contained = !inside(free_[j], free_[i]) || j < i;
        if (!contained) kept.push_back(free_[i]);
    }
    free_ = std::move(kept);
}

namespace {

// source points into packFrames' own vector, which must not be sorted or resized once these exist.
struct Trimmed {
    const FrameSource* source;
    PixelRect trim;
};

// Places every frame in a bin of the given size, or nothing when they do not all fit.
std::optional<std::vector<PixelRect>> tryPlace(const std::vector<Trimmed>& order, int width, int height) {
    // The bin is one padding wider and taller than the page: the last frame's padding may fall off.
    MaxRectsPacker packer(width + FRAME_PADDING, height + FRAME_PADDING);
    std::vector<PixelRect> slots;
    // One misfit abandons the whole size. A trim 10 pixels wide asks for 10 + 2 + 2 = 14, which a
    // 12 pixel page grants because its bin is 14 wide.
    for (const auto& t : order) {
        const auto slot =
            packer.insert(t.trim.w + 2 * FRAME_EXTRUDE + FRAME_PADDING, t.trim.h + 2 * FRAME_EXTRUDE + FRAME_PADDING);
        if (!slot) return std::nullopt;
        slots.push_back(*slot);
    }
    return slots;
}

// Copies the trimmed image into the page at (x, y) and repeats its edges outwards.
void blit(Bitmap& page, const Bitmap& image, const PixelRect& trim, int x, int y) {
    for (int dy = -FRAME_EXTRUDE; dy < trim.h + FRAME_EXTRUDE; ++dy)
        for (int dx = -FRAME_EXTRUDE; dx < trim.w + FRAME_EXTRUDE; ++dx) {
            // Clamping makes border positions read the nearest edge pixel: with trim.w 10, dx -1
            // reads column 0 and dx 10 reads column 9.
            const int sx = trim.x + std::clamp(dx, 0, trim.w - 1);
            const int sy = trim.y + std::clamp(dy, 0, trim.h - 1);
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= page.width || py >= page.height) continue;
            std::copy_n(image.at(sx, sy), 4, page.at(px, py));
        }
}

} // namespace

PackedAtlas packFrames(std::vector<FrameSource> frames, const fs::path& source) {
    if (frames.empty()) throw Error(source, "holds no frames to pack");
    // Name order comes first, so that the stable sort below keeps frames with equal longest sides
    // in it.
    std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.name < b.name; });

    std::vector<Trimmed> order;
    for (const auto& f : frames)
        order.push_back({&f, opaqueBounds(f.image)});
    // Large frames first leave the small ones to fill the gaps.
    std::stable_sort(order.begin(), order.end(), [](const Trimmed& a, const Trimmed& b) {
        return std::max(a.trim.w, a.trim.h) > std::max(b.trim.w, b.trim.h);
    });

    // The smallest page that holds them all, its sides any multiple of PAGE_STEP: the game keeps
    // every interface page in memory, so each pixel left empty costs four bytes for the whole run.
    const auto roundUp = [](int v) { return (v + PAGE_STEP - 1) / PAGE_STEP * PAGE_STEP; };
    int narrowest = PAGE_STEP, lowest = PAGE_STEP;
    for (const auto& t : order) {
        narrowest = std::max(narrowest, roundUp(t.trim.w + 2 * FRAME_EXTRUDE));
        lowest = std::max(lowest, roundUp(t.trim.h + 2 * FRAME_EXTRUDE));
    }
    std::optional<std::pair<int, int>> best;
    // One more than the full page, so that a page of MAX_PAGE_SIZE squared still counts as an
    // improvement.
    long bestArea = static_cast<long>(MAX_PAGE_SIZE) * MAX_PAGE_SIZE + 1;
    for (int width = narrowest; width <= MAX_PAGE_SIZE; width += PAGE_STEP) {
        if (static_cast<long>(width) * lowest >= bestArea) break; // wider only gets larger
        // The least height that fits at this width, by bisection (a taller page fits whatever a
        // lower one does), kept below the best area so far.
        int low = lowest,
            high = static_cast<int>(std::min<long>(MAX_PAGE_SIZE, (bestArea - 1) / width)) / PAGE_STEP * PAGE_STEP;
        // high must be shown to fit before the bisection, which then moves it only to heights that
        // fit. With a best of 64 × 64, width 68 starts at 4095 / 68 = 60, so an equal area never
        // displaces the narrower page.
        if (high < low || !tryPlace(order, width, high)) continue;
        while (low < high) {
            // Rounding down keeps middle below high, so the loop ends: 40 and 60 give 48, and then
            // either high becomes 48 or low becomes 52.
            const int middle = (low + high) / 2 / PAGE_STEP * PAGE_STEP;
            if (tryPlace(order, width, middle))
                high = middle;
            else
                low = middle + PAGE_STEP;
        }
        bestArea = static_cast<long>(width) * high;
        best = std::make_pair(width, high);
    }

    if (best) {
        const auto [width, height] = *best;
        // The search already placed this order at this size, and placement has no randomness, so
        // slots holds a value here.
        const auto slots = tryPlace(order, width, height);
        PackedAtlas atlas;
        atlas.page = Bitmap(width, height);
        for (size_t i = 0; i < order.size(); ++i) {
            const auto& t = order[i];
            // The slot includes the extruded border; rect and blit want the image's own corner
            // inside it.
            const int x = (*slots)[i].x + FRAME_EXTRUDE, y = (*slots)[i].y + FRAME_EXTRUDE;
            blit(atlas.page, t.source->image, t.trim, x, y);
            PackedFrame packed;
            packed.name = t.source->name;
            packed.rect = {x, y, t.trim.w, t.trim.h};
            packed.sourceWidth = t.source->image.width;
            packed.sourceHeight = t.source->image.height;
            // A trim at x 2, 5 wide, in a source 10 wide gives 4.5 - 5 = -0.5. The y line
            // subtracts the other way round to point up.
            packed.offsetX = (t.trim.x + t.trim.w / 2.0) - t.source->image.width / 2.0;
            packed.offsetY = t.source->image.height / 2.0 - (t.trim.y + t.trim.h / 2.0);
            atlas.frames.push_back(packed);
        }
        std::sort(atlas.frames.begin(), atlas.frames.end(),
                  [](const auto& a, const auto& b) { return a.name < b.name; });
        return atlas;
    }
    throw Error(source, "its frames do not fit on one " + std::to_string(MAX_PAGE_SIZE) + " by " +
                            std::to_string(MAX_PAGE_SIZE) + " page; lower its scale or split it");
}

std::string atlasDescription(const PackedAtlas& atlas, const std::string& textureName, double scale) {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    // Whole numbers stay whole in the text; half pixels of an odd trim stay exact.
    const auto number = [](double x) {
        return x == static_cast<int>(x) ? rapidjson::Value(static_cast<int>(x)) : rapidjson::Value(x);
    };
    const auto pair = [&](double x, double y) {
        rapidjson::Value v(rapidjson::kArrayType);
        v.PushBack(number(x), a).PushBack(number(y), a);
        return v;
    };
    doc.AddMember("format", "qorvane-atlas", a);
    doc.AddMember("version", 1, a);
    // Passing the allocator copies the text into the document, while the literal keys are stored
    // by pointer.
    doc.AddMember("texture", rapidjson::Value(textureName.c_str(), a), a);
    doc.AddMember("scale", number(scale), a);
    rapidjson::Value frames(rapidjson::kObjectType);
    for (const auto& f : atlas.frames) {
        rapidjson::Value frame(rapidjson::kObjectType);
        rapidjson::Value rect(rapidjson::kArrayType);
        rect.PushBack(f.rect.x, a).PushBack(f.rect.y, a).PushBack(f.rect.w, a).PushBack(f.rect.h, a);
        frame.AddMember("rect", rect, a);
        frame.AddMember("size", pair(f.sourceWidth, f.sourceHeight), a);
        frame.AddMember("offset", pair(f.offsetX, f.offsetY), a);
        frames.AddMember(rapidjson::Value(f.name.c_str(), a), frame, a);
    }
    doc.AddMember("frames", frames, a);
    return toJson(doc);
}

} // namespace bake
