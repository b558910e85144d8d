// Shared texture pages in a real GL context: what a slot shows, and how places are given back.
#include "Engine/Render/TexturePages.h"

#include "Engine/Render/Renderer.h"
#include "Platform/Engine/Render/GLTestContext.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace eng;

namespace {

// A small deterministic generator, so a failing case can be replayed.
struct Lcg {
    uint32_t state;
    int below(int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
    }
};

// An image of opaque random pixels: every edge pixel differs from its neighbours, so a sample
// that strays past the image's edge shows.
Image noise(int w, int h, Lcg& rng) {
    Image image = Image::filled(w, h, {0, 0, 0, 255});
    for (size_t i = 0; i < image.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            image.pixels[i + static_cast<size_t>(c)] = static_cast<uint8_t>(rng.below(256));
    return image;
}

// A quad over `area` (world points) showing the texture coordinates u0..u1, v0..v1 (v down).
Quad quadOf(Rect area, float u0, float v0, float u1, float v1) {
    Quad q;
    const float xs[2] = {area.minX(), area.maxX()};
    const float ys[2] = {area.minY(), area.maxY()};
    const float us[2] = {u0, u1};
    const float vs[2] = {v1, v0};
    for (int i = 0; i < 4; ++i)
        q.v[i] = {{xs[i & 1], ys[i >> 1]}, {255, 255, 255, 255}, {us[i & 1], vs[i >> 1]}};
    return q;
}

class TexturePagesTest : public ::testing::Test {
protected:
    static constexpr int W = 200, H = 100;
    void SetUp() override {
        context = std::make_unique<test::GLTestContext>(W, H);
        ASSERT_GL_READY(*context);
        context->makeCurrent();
    }
    std::unique_ptr<test::GLTestContext> context;
};

TEST_F(TexturePagesTest, AnImageInAPageDrawsAsOnATextureOfItsOwn) {
    Renderer renderer;
    TexturePages pages(256);
    Lcg rng{7};
    // Neighbours of other colours on every side, so a stray sample would pick them up.
    std::vector<std::unique_ptr<PageSlot>> around;
    for (int i = 0; i < 6; ++i)
        around.push_back(pages.place(Image::filled(9, 7, {255, 0, 255, 255})));
    const Image image = noise(9, 7, rng);
    const auto slot = pages.place(image);
    for (int i = 0; i < 6; ++i)
        around.push_back(pages.place(Image::filled(9, 7, {0, 255, 255, 255})));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->pixelWidth(), 9);
    EXPECT_EQ(slot->pixelHeight(), 7);
    const auto own = Texture::create(image);

    // Drawn 1:1, magnified by a fraction at a fractional position, and shrunk: the page's copy
    // (right half) matches the texture of its own (left half) pixel for pixel.
    const Rect areas[] = {{10, 10, 9, 7}, {22.3f, 8.6f, 33.1f, 25.7f}, {70.5f, 40.25f, 5.5f, 3.3f}};
    renderer.beginFrame(W, H, Rect(0, 0, W, H), Rect(0, 0, W, H));
    for (const Rect& a : areas) {
        renderer.drawQuad(own.get(), BlendMode::Normal, quadOf(a, 0, 0, 1, 1));
        renderer.drawQuad(slot->texture(), BlendMode::Normal,
                          quadOf({a.origin.x + W / 2.0f, a.origin.y, a.size.width, a.size.height}, slot->u0(),
                                 slot->v0(), slot->u1(), slot->v1()));
    }
    renderer.endFrame();
    const Image shot = renderer.readPixels();
    int differing = 0, inked = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W / 2; ++x) {
            const Color4B left = shot.at(x, y), right = shot.at(x + W / 2, y);
            inked += left.r + left.g + left.b > 0;
            differing +=
                std::abs(left.r - right.r) > 1 || std::abs(left.g - right.g) > 1 || std::abs(left.b - right.b) > 1;
        }
    EXPECT_GT(inked, 900);
    EXPECT_EQ(differing, 0);
}

TEST_F(TexturePagesTest, TextThatKeepsChangingReusesItsPlaces) {
    // Thirty labels of three heights whose widths change again and again, as scores and
    // counters do: their places are reused, and the first page never runs out.
    TexturePages pages(512);
    Lcg rng{42};
    std::vector<std::unique_ptr<PageSlot>> labels;
    for (int i = 0; i < 30; ++i)
        labels.push_back(pages.place(Image::filled(20 + rng.below(180), 18 + 10 * (i % 3), {255, 255, 255, 255})));
    for (int change = 0; change < 20000; ++change) {
        const int i = rng.below(30);
        labels[static_cast<size_t>(i)].reset();
        labels[static_cast<size_t>(i)] = pages.place(Image::filled(20 + rng.below(180), 18 + 10 * (i % 3), {}));
        ASSERT_TRUE(labels[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.slotCount(), 30);
    labels.clear();
    EXPECT_EQ(pages.slotCount(), 0);
}

TEST_F(TexturePagesTest, FullPagesAddPagesThatGoWhenEmptied) {
    TexturePages pages(128);
    Lcg rng{3};
    std::vector<std::unique_ptr<PageSlot>> slots;
    for (int i = 0; i < 200; ++i)
        slots.push_back(pages.place(Image::filled(5 + rng.below(40), 5 + rng.below(30), {255, 255, 255, 255})));
    const int filled = pages.pageCount();
    EXPECT_GT(filled, 3);
    std::vector<const Texture*> textures;
    for (const auto& s : slots) {
        ASSERT_TRUE(s);
        if (std::find(textures.begin(), textures.end(), s->texture()) == textures.end())
            textures.push_back(s->texture());
        EXPECT_GE(s->u0(), 0);
        EXPECT_LE(s->u1(), 1);
        EXPECT_LT(s->v0(), s->v1());
    }
    EXPECT_EQ(static_cast<int>(textures.size()), filled);

    // Places in two pages never overlap: every slot's rectangle is its own.
    for (size_t i = 0; i < slots.size(); ++i)
        for (size_t j = i + 1; j < slots.size(); ++j) {
            const PageSlot& a = *slots[i];
            const PageSlot& b = *slots[j];
            if (a.texture() != b.texture()) continue;
            const bool apart = a.u1() <= b.u0() || b.u1() <= a.u0() || a.v1() <= b.v0() || b.v1() <= a.v0();
            ASSERT_TRUE(apart) << i << " and " << j;
        }

    // Freed in a scattered order, all but one page go; the same images then fit again.
    for (size_t i = 0; i < slots.size(); i += 2)
        slots[i].reset();
    for (size_t i = 1; i < slots.size(); i += 2)
        slots[i].reset();
    EXPECT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.slotCount(), 0);
    slots.clear();
    for (int i = 0; i < 200; ++i)
        slots.push_back(pages.place(Image::filled(5 + rng.below(40), 5 + rng.below(30), {255, 255, 255, 255})));
    EXPECT_LE(pages.pageCount(), filled + 1);
}

TEST_F(TexturePagesTest, AnImageLargerThanAPageGetsOneOfItsOwn) {
    TexturePages pages(64);
    const auto small = pages.place(Image::filled(10, 10, {255, 255, 255, 255}));
    auto large = pages.place(Image::filled(300, 20, {255, 255, 255, 255}));
    ASSERT_TRUE(large);
    EXPECT_NE(large->texture(), small->texture());
    EXPECT_GE(large->texture()->pixelWidth(), 300);
    EXPECT_EQ(pages.pageCount(), 2);
    large.reset();
    EXPECT_EQ(pages.pageCount(), 1);
    EXPECT_FALSE(pages.place(Image{}));
}

TEST_F(TexturePagesTest, ASlotKnowsItsPagesAndMayOutliveThem) {
    auto pages = std::make_unique<TexturePages>(128);
    TexturePages other(128);
    auto slot = pages->place(Image::filled(4, 4, {255, 255, 255, 255}));
    ASSERT_TRUE(slot);
    EXPECT_TRUE(pages->holds(*slot));
    EXPECT_FALSE(other.holds(*slot));
    pages.reset();
    slot.reset(); // frees nothing, and must not touch the pages that went
    EXPECT_EQ(other.pageCount(), 0);
}

} // namespace
