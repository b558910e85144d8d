#include "Engine/Render/TexturePages.h"

#include "Engine/Base/Log.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace eng {

namespace {

// Shelf heights are whole multiples of this many pixels, so texts of nearby sizes share shelves.
constexpr int SHELF_STEP = 8;
// The repeated edge around every image, in pixels.
constexpr int BORDER = 1;

struct Span {
    int x = 0;
    int width = 0;
    bool used = false;
};

// A row of a page: spans that cover its whole width, in order.
struct Shelf {
    int y = 0;
    int height = 0;
    std::vector<Span> spans;

    bool empty() const { return spans.size() == 1 && !spans[0].used; }
};

} // namespace

struct PageSlot::Page {
    std::shared_ptr<Texture> texture;
    bool ownPage = false; // made for one image larger than a shared page
    std::vector<Shelf> shelves;
    int top = 0; // rows below the last shelf are free
    int live = 0;
};

struct PageSlot::State {
    int side = TexturePages::DEFAULT_PAGE_SIDE;
    int maxSide = TexturePages::DEFAULT_PAGE_SIDE;
    std::vector<std::unique_ptr<Page>> pages;
    std::vector<uint8_t> scratch; // the image with its border, kept for the next upload
    int slots = 0;

    // A rectangle of w by h pixels in `page`, or false.
    bool reserve(Page& page, int w, int h, int& x, int& y) {
        const int height = (h + SHELF_STEP - 1) / SHELF_STEP * SHELF_STEP;
        auto take = [&](Shelf& shelf) {
            for (size_t i = 0; i < shelf.spans.size(); ++i) {
                Span& span = shelf.spans[i];
                if (span.used || span.width < w) continue;
                if (span.width > w)
                    shelf.spans.insert(shelf.spans.begin() + static_cast<ptrdiff_t>(i) + 1,
                                       Span{span.x + w, span.width - w, false});
                Span& taken = shelf.spans[i];
                taken.width = w;
                taken.used = true;
                x = taken.x;
                y = shelf.y;
                return true;
            }
            return false;
        };
        for (Shelf& shelf : page.shelves)
            if (shelf.height == height && take(shelf)) return true;
        // A shelf left empty by another height class is taken over, and what it has to spare
        // becomes an empty shelf of its own.
        auto& shelves = page.shelves;
        for (size_t i = 0; i < shelves.size(); ++i) {
            if (!shelves[i].empty() || shelves[i].height < height) continue;
            const int spare = shelves[i].height - height;
            shelves[i].height = height;
            if (spare > 0) {
                Shelf rest{shelves[i].y + height, spare, {Span{0, side, false}}};
                shelves.insert(shelves.begin() + static_cast<ptrdiff_t>(i) + 1, std::move(rest));
            }
            return take(shelves[i]);
        }
        if (page.top + height > side) return false;
        page.shelves.push_back(Shelf{page.top, height, {Span{0, side, false}}});
        page.top += height;
        return take(page.shelves.back());
    }

    void release(Page* page, int x, int y) {
        auto found = std::find_if(pages.begin(), pages.end(), [&](const auto& p) { return p.get() == page; });
        if (found == pages.end()) return;
        --slots;
        if (--page->live == 0) {
            // An empty page starts afresh; only the first shared page is kept for the next text.
            const bool first =
                !page->ownPage && std::none_of(pages.begin(), found, [](const auto& p) { return !p->ownPage; });
            if (first) {
                page->shelves.clear();
                page->top = 0;
            } else {
                pages.erase(found);
            }
            return;
        }
        auto shelf = std::find_if(page->shelves.begin(), page->shelves.end(), [&](const Shelf& s) { return s.y == y; });
        if (shelf == page->shelves.end()) return;
        auto& spans = shelf->spans;
        auto span = std::find_if(spans.begin(), spans.end(), [&](const Span& s) { return s.x == x; });
        if (span == spans.end()) return;
        span->used = false;
        // Merge with free neighbours, so the run of free pixels is one span again.
        if (auto next = span + 1; next != spans.end() && !next->used) {
            span->width += next->width;
            span = spans.erase(next) - 1;
        }
        if (span != spans.begin()) {
            if (auto prev = span - 1; !prev->used) {
                prev->width += span->width;
                spans.erase(span);
            }
        }
        // Empty shelves at the top give their rows back to the page.
        while (!page->shelves.empty() && page->shelves.back().empty()) {
            page->top = page->shelves.back().y;
            page->shelves.pop_back();
        }
    }
};

PageSlot::~PageSlot() {
    if (auto state = owner_.lock()) state->release(page_, x_, y_);
}

TexturePages::TexturePages(int pageSide) : state_(std::make_shared<PageSlot::State>()) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    state_->maxSide = largest > 0 ? largest : DEFAULT_PAGE_SIDE;
    state_->side = std::clamp(pageSide, 64, state_->maxSide);
}

TexturePages::~TexturePages() = default;

std::unique_ptr<PageSlot> TexturePages::place(const Image& image) {
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) return nullptr;
    PageSlot::State& m = *state_;
    const int w = image.width + 2 * BORDER;
    const int h = image.height + 2 * BORDER;

    PageSlot::Page* page = nullptr;
    int x = 0, y = 0;
    if (w > m.side || h > m.side) {
        if (w > m.maxSide || h > m.maxSide) {
            logf("TexturePages: an image of %dx%d pixels is larger than a texture can be", image.width, image.height);
            return nullptr;
        }
        auto own = std::make_unique<PageSlot::Page>();
        own->texture = Texture::createBlank(w, h);
        own->ownPage = true;
        page = m.pages.emplace_back(std::move(own)).get();
    } else {
        for (const auto& p : m.pages)
            if (!p->ownPage && m.reserve(*p, w, h, x, y)) {
                page = p.get();
                break;
            }
        if (!page) {
            auto fresh = std::make_unique<PageSlot::Page>();
            fresh->texture = Texture::createBlank(m.side, m.side);
            page = m.pages.emplace_back(std::move(fresh)).get();
            m.reserve(*page, w, h, x, y);
        }
    }

    // The image with each edge pixel repeated once outward.
    Image source;
    const Image* pixels = &image;
    if (!image.premultiplied) {
        source = image;
        source.premultiply();
        pixels = &source;
    }
    m.scratch.resize(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        const int from = std::clamp(row - BORDER, 0, image.height - 1);
        const uint8_t* src = &pixels->pixels[static_cast<size_t>(from) * image.width * 4];
        uint8_t* dst = &m.scratch[static_cast<size_t>(row) * w * 4];
        std::memcpy(dst + BORDER * 4, src, static_cast<size_t>(image.width) * 4);
        std::memcpy(dst, src, 4);
        std::memcpy(dst + static_cast<size_t>(w - 1) * 4, src + static_cast<size_t>(image.width - 1) * 4, 4);
    }
    page->texture->update(x, y, w, h, m.scratch.data());

    ++page->live;
    ++m.slots;
    std::unique_ptr<PageSlot> slot(new PageSlot());
    slot->owner_ = state_;
    slot->page_ = page;
    slot->texture_ = page->texture.get();
    slot->x_ = x;
    slot->y_ = y;
    slot->width_ = image.width;
    slot->height_ = image.height;
    const auto tw = static_cast<float>(page->texture->pixelWidth());
    const auto th = static_cast<float>(page->texture->pixelHeight());
    slot->u0_ = static_cast<float>(x + BORDER) / tw;
    slot->v0_ = static_cast<float>(y + BORDER) / th;
    slot->u1_ = static_cast<float>(x + BORDER + image.width) / tw;
    slot->v1_ = static_cast<float>(y + BORDER + image.height) / th;
    return slot;
}

bool TexturePages::holds(const PageSlot& slot) const {
    // Same owner, even when one has gone: no lock, so asking every frame costs nothing.
    return !slot.owner_.owner_before(state_) && !state_.owner_before(slot.owner_);
}

int TexturePages::pageCount() const {
    return static_cast<int>(state_->pages.size());
}

int TexturePages::slotCount() const {
    return state_->slots;
}

int TexturePages::pageSide() const {
    return state_->side;
}

} // namespace eng
