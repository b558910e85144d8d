// Shared texture pages: many small images that change at run time (the labels' rasterised text)
// live side by side in a few large textures, so the quads that show them share a texture and
// join one draw call.
//
// Each image gets a rectangle of a page with a one-pixel border that repeats its edge pixels, so
// linear filtering at any scale samples exactly what a texture of its own, clamped at its edges,
// would give. A rectangle goes back to its page when the slot that holds it is destroyed; a page
// whose rectangles are all free starts afresh, and pages beyond the first are then deleted, so
// text that keeps changing never makes the pages grow.
//
// Rectangles are packed on shelves: rows of one height class (whole multiples of 8 pixels),
// filled left to right, where a freed rectangle merges with its free neighbours and is reused by
// the next image of its class that fits.
//
// The pages belong to one GL context (the renderer's): create, fill and destroy them with it
// current. A slot may outlive its pages; it then frees nothing.
#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/Render/Texture.h"

#include <memory>

namespace eng {

class TexturePages;

/// One image's place in a page. Destroying it gives the rectangle back to its page.
class PageSlot {
public:
    ~PageSlot();
    PageSlot(const PageSlot&) = delete;
    PageSlot& operator=(const PageSlot&) = delete;

    /// The page's texture; owned by the pages, alive while they and this slot are.
    const Texture* texture() const { return texture_; }
    /// The image's texture coordinates in the page: u0, v0 at its top-left corner (v runs down the
    /// image), u1, v1 at its bottom-right.
    float u0() const { return u0_; }
    float v0() const { return v0_; }
    float u1() const { return u1_; }
    float v1() const { return v1_; }
    /// The image's size in pixels.
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }

private:
    friend class TexturePages;
    struct State;
    struct Page;
    PageSlot() = default;

    std::weak_ptr<State> owner_;
    Page* page_ = nullptr; // alive while it has a slot
    const Texture* texture_ = nullptr;
    int x_ = 0, y_ = 0; // the rectangle with its border, pixels from the page's top-left corner
    int width_ = 0, height_ = 0;
    float u0_ = 0, v0_ = 0, u1_ = 1, v1_ = 1;
};

class TexturePages {
public:
    /// Pages of `pageSide` pixels square (at most the context's largest texture). Needs the GL
    /// context current.
    explicit TexturePages(int pageSide = DEFAULT_PAGE_SIDE);
    /// Deletes every page; the context that made them must be current.
    ~TexturePages();
    TexturePages(const TexturePages&) = delete;
    TexturePages& operator=(const TexturePages&) = delete;

    /// Copies `image` into a page, making a new page when none has room, and hands back its slot;
    /// null for an empty image. An image larger than a page gets a page of its own, as large as
    /// it needs (up to the context's largest texture; beyond that, null and one log line).
    std::unique_ptr<PageSlot> place(const Image& image);
    /// True when the slot's rectangle is in these pages (and not in pages since destroyed, or in
    /// another renderer's).
    bool holds(const PageSlot& slot) const;

    /// Pages in use, for tests and statistics.
    int pageCount() const;
    /// Rectangles in use over all pages.
    int slotCount() const;
    /// The side of a shared page in pixels.
    int pageSide() const;

    static constexpr int DEFAULT_PAGE_SIDE = 1024;

private:
    std::shared_ptr<PageSlot::State> state_;
};

} // namespace eng
