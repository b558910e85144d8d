/*
 * Queues quads through a Renderer in a real GL context and checks the result in three ways: pixels
 * read back, draw call and quad counts, and the batches kept from the last frame. Most tests call
 * begin, draw, then finish, which ends the frame before it reads the pixels, and they probe single
 * points inside and outside the shapes. Quad colours are premultiplied, while the images behind
 * the textures hold straight alpha. The draw call counts rest on runs: quads that agree in
 * texture, blend mode and clip are sent together, and may join an earlier run when nothing they
 * overlap lies between.
 */
#include "Engine/Render/Renderer.h"
#include "Engine/Base/Log.h"
#include "Platform/Engine/Render/GLTestContext.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace eng;

namespace {

// Corners go bottom left, bottom right, top left, top right, so bit 0 of the index means right and
// bit 1 means top. The colour is copied to the vertices as it is, so a caller wanting transparency
// must pass it premultiplied.
Quad quadOf(Rect r, Color4B color, Rect uv = {0, 0, 1, 1}) {
    Quad q;
    const Vec2 corners[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    // v runs down the image: the bottom corners take the bottom of the uv rectangle.
    const Vec2 uvs[4] = {
        {uv.minX(), uv.maxY()}, {uv.maxX(), uv.maxY()}, {uv.minX(), uv.minY()}, {uv.maxX(), uv.minY()}};
    for (int i = 0; i < 4; ++i)
        q.v[i] = {corners[i], color, uvs[i]};
    return q;
}

// Pixel of a design point, for a frame drawn 1:1 (design points are pixels, origin bottom left).
Color4B pixelAt(const Image& image, int x, int yUp) {
    // Image rows run from the top, so y is flipped: in a 48 pixel high frame, yUp 10 is row 37 and
    // yUp 47 is row 0.
    return image.at(x, image.height - 1 - yUp);
}

// Compares colour alone; alpha is not looked at. The tolerance of 2 takes up the rounding of 8-bit
// blending, such as 127.5 landing on either side.
void expectNear(Color4B actual, Color4B expected, int tolerance = 2) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

// Being opaque, these colours are the same straight and premultiplied, so they serve both as
// vertex colours and as texture fills. BLACK is what a pixel that nothing was drawn on should read
// as.
constexpr Color4B RED{255, 0, 0, 255};
constexpr Color4B GREEN{0, 255, 0, 255};
constexpr Color4B BLUE{0, 0, 255, 255};
constexpr Color4B BLACK{0, 0, 0, 255};

class RendererTest : public ::testing::Test {
protected:
    // The sides differ, so a mix-up of width and height shows in the results.
    static constexpr int W = 64, H = 48;
    void SetUp() override {
        context = std::make_unique<test::GLTestContext>(W, H);
        ASSERT_GL_READY(*context);
        context->makeCurrent();
        // Built only after makeCurrent, because GL calls act on the context that is current at the
        // time.
        renderer = std::make_unique<Renderer>();
    }
    // The renderer goes while its context still exists. Google Test runs this even when SetUp
    // failed, and resetting an empty unique_ptr does nothing.
    void TearDown() override {
        renderer.reset();
        context.reset();
    }
    // Viewport and visible rectangle are both the whole framebuffer, which makes one point one
    // pixel and lets tests pass design coordinates straight to pixelAt.
    void begin() { renderer->beginFrame(W, H, Rect(0, 0, W, H), Rect(0, 0, W, H)); }
    Image finish() {
        renderer->endFrame();
        return renderer->readPixels();
    }
    // Takes straight alpha, so {255, 0, 0, 128} is sampled as about {128, 0, 0, 128}. With all
    // texels equal, filtering cannot change what a sample returns.
    std::shared_ptr<Texture> solidTexture(Color4B straight, int w = 4, int h = 4) {
        return Texture::create(Image::filled(w, h, straight));
    }

    // Declared before the renderer, so that member destruction, which runs backwards, also takes
    // the renderer first.
    std::unique_ptr<test::GLTestContext> context;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RendererTest, LaterQuadsDrawOverEarlierOnes) {
    begin();
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({0, 0, 40, 40}, RED));
    // A Rect is origin and size: this one spans x 20..60 and y 20..48 and shares the square 20..40
    // with the red quad. The probes hit red alone, the shared square, and neither.
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({20, 20, 40, 28}, GREEN));
    Image image = finish();
    expectNear(pixelAt(image, 10, 10), RED);
    expectNear(pixelAt(image, 30, 30), GREEN);
    expectNear(pixelAt(image, 50, 10), BLACK);

    begin();
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({20, 20, 40, 28}, GREEN));
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({0, 0, 40, 40}, RED));
    image = finish();
    // Only the shared pixel changes colour with the order; (50, 40) lies in the green quad alone
    // and stays green.
    expectNear(pixelAt(image, 30, 30), RED);
    expectNear(pixelAt(image, 50, 40), GREEN);
}

TEST_F(RendererTest, ReadPixelsReturnsRowsTopToBottom) {
    begin();
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({0, H - 4, W, 4}, BLUE)); // the top strip
    const Image image = finish();
    ASSERT_EQ(image.width, W);
    ASSERT_EQ(image.height, H);
    // Read with at() and not pixelAt, since pixelAt itself relies on the row order tested here.
    // The strip covers y 44..48, which is rows 0 to 3.
    expectNear(image.at(5, 0), BLUE);
    expectNear(image.at(5, H - 1), BLACK);
    EXPECT_EQ(image.at(5, H - 1).a, 255);
}

TEST_F(RendererTest, TintMultipliesTextureAndCarriesOpacity) {
    const auto texture = solidTexture({200, 100, 50, 255});
    begin();
    // The tint multiplies channel by channel: 200 * 128 / 255 gives 100, while 100 and 50 meet 255
    // and stay as they are.
    renderer->drawQuad(texture.get(), BlendMode::Normal,
                       quadOf({0, 0, 20, 20}, premultipliedColor({128, 255, 255}, 1)));
    // Half opacity over white: half the tinted texel plus half the white beneath.
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({30, 0, 20, 20}, {255, 255, 255, 255}));
    // The tint becomes about {128, 0, 128, 128}, the tinted texel {100, 0, 25} at half alpha.
    // White keeps 127.5 in each channel, so the sums come to about 228, 128 and 153.
    renderer->drawQuad(texture.get(), BlendMode::Normal,
                       quadOf({30, 0, 20, 20}, premultipliedColor({255, 0, 255}, 0.5f)));
    const Image image = finish();
    expectNear(pixelAt(image, 10, 10), {100, 100, 50, 255});
    expectNear(pixelAt(image, 40, 10), {228, 128, 153, 255});
}

TEST_F(RendererTest, TextureAlphaIsPremultipliedOnUpload) {
    // A straight half-transparent red texel over blue must give a half-and-half mix, not a red
    // that is too bright (which is what uploading straight alpha would give).
    const auto texture = solidTexture({255, 0, 0, 128});
    begin();
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({0, 0, W, H}, BLUE));
    renderer->drawQuad(texture.get(), BlendMode::Normal, quadOf({0, 0, W, H}, {255, 255, 255, 255}));
    expectNear(pixelAt(finish(), 10, 10), {128, 0, 127, 255});
}

TEST_F(RendererTest, UvRectangleSelectsPartOfTheTexture) {
    // A 2x1 texture: red on the left, green on the right; v runs down the image.
    Image twoTexels = Image::filled(2, 1, RED);
    // Bytes 4 and 5 are the red and green of the second texel, so this turns it from red to green.
    twoTexels.pixels[4] = 0;
    twoTexels.pixels[5] = 255;
    const auto texture = Texture::create(twoTexels);
    begin();
    // Shows u 0.5..1. Pixel 10 samples its centre at 0.5 + 10.5 / 40 = 0.7625, just past the green
    // texel's centre at 0.75, so no red is mixed in.
    renderer->drawQuad(texture.get(), BlendMode::Normal,
                       quadOf({0, 0, 20, 20}, {255, 255, 255, 255}, {0.5f, 0, 0.5f, 1}));
    // Shows u 0..0.5 from x 20. Pixel 29 samples 9.5 / 40 = 0.2375, short of the red texel's
    // centre at 0.25; one pixel further, 2.5% of green would come in, more than the tolerance
    // allows.
    renderer->drawQuad(texture.get(), BlendMode::Normal,
                       quadOf({20, 0, 20, 20}, {255, 255, 255, 255}, {0, 0, 0.5f, 1}));
    const Image image = finish();
    expectNear(pixelAt(image, 10, 10), GREEN);
    expectNear(pixelAt(image, 29, 10), RED); // left of the texel centre: no filtering from green
}

struct BlendCase {
    // Also used as the suffix of the generated test's name, so it must be unique and made of
    // characters valid in an identifier.
    const char* name;
    BlendMode mode;
    Color4B below;  // opaque background
    Color4B source; // premultiplied
    Color4B expected;
};

class BlendModeTest : public RendererTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendModeTest, CombinesPremultipliedColour) {
    const BlendCase& c = GetParam();
    begin();
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({0, 0, W, H}, c.below));
    renderer->drawQuad(nullptr, c.mode, quadOf({0, 0, W, H}, c.source));
    expectNear(pixelAt(finish(), 10, 10), c.expected);
}

// The expected values follow from the premultiplied formulas. Normal is source + below * (1 -
// alpha): 200 * 127 / 255 is about 100. Additive sums and stops at 255; its source already carries
// the opacity, so alpha 100 does not scale {100, 50, 0} again. Multiply takes 200 * 128 / 255 =
// 100. Screen is a + b - a * b / 255: 128 + 128 - 64 = 192.
INSTANTIATE_TEST_SUITE_P(
    Modes, BlendModeTest,
    ::testing::Values(
        BlendCase{"NormalHalf", BlendMode::Normal, {0, 0, 200, 255}, {100, 0, 0, 128}, {100, 0, 100, 255}},
        BlendCase{"AdditiveSums", BlendMode::Additive, {100, 50, 0, 255}, {100, 100, 100, 255}, {200, 150, 100, 255}},
        BlendCase{"AdditiveSaturates", BlendMode::Additive, {200, 0, 0, 255}, {100, 0, 0, 255}, {255, 0, 0, 255}},
        BlendCase{"AdditiveScaledByOpacity", BlendMode::Additive, {0, 0, 0, 255}, {100, 50, 0, 100}, {100, 50, 0, 255}},
        BlendCase{"MultiplyDarkens", BlendMode::Multiply, {200, 100, 255, 255}, {128, 255, 0, 255}, {100, 100, 0, 255}},
        BlendCase{"ScreenLightens", BlendMode::Screen, {128, 0, 255, 255}, {128, 128, 0, 255}, {192, 128, 255, 255}}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

TEST_F(RendererTest, ClipRestrictsDrawingAndNestsByIntersection) {
    begin();
    // This clip spans x 10..40 and y 10..30. The later probes at (45, 15) and (35, 35) lie inside
    // the nested clip's own rectangle but outside this one, so they turn green if a nested clip
    // replaces its parent instead of narrowing it.
    renderer->pushClip({10, 10, 30, 20});
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({0, 0, W, H}, RED));
    renderer->pushClip({30, 0, 30, H}); // only x 30..40, y 10..30 is left
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({0, 0, W, H}, GREEN));
    renderer->popClip();
    renderer->popClip();
    // Lies wholly outside the first clip, so it shows only if both pops took effect.
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({0, 40, 8, 8}, BLUE)); // unclipped again
    const Image image = finish();
    expectNear(pixelAt(image, 5, 5), BLACK);
    expectNear(pixelAt(image, 15, 15), RED);
    expectNear(pixelAt(image, 35, 15), GREEN);
    expectNear(pixelAt(image, 45, 15), BLACK);
    expectNear(pixelAt(image, 35, 35), BLACK);
    expectNear(pixelAt(image, 4, 44), BLUE);
}

TEST_F(RendererTest, ClipFollowsTheViewportScale) {
    // Design 32x24 drawn at 2x into the 64x48 framebuffer: a clip in points covers twice the pixels.
    renderer->beginFrame(W, H, Rect(0, 0, W, H), Rect(0, 0, 32, 24));
    EXPECT_FLOAT_EQ(renderer->pixelsPerPoint(), 2);
    // Eight points at two pixels each end the clip at pixel 16. The probes at 14 and 18 stand on
    // either side of that edge, and are given in pixels, not points.
    renderer->pushClip({0, 0, 8, 8});
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({0, 0, 32, 24}, RED));
    renderer->popClip();
    const Image image = finish();
    expectNear(pixelAt(image, 14, 14), RED);
    expectNear(pixelAt(image, 18, 18), BLACK);
}

TEST_F(RendererTest, ViewportLetterboxesAndMapsTheVisibleRect) {
    // The visible rect (100..132, 0..24 in points) lands in the middle 32x24 pixels.
    renderer->beginFrame(W, H, Rect(16, 12, 32, 24), Rect(100, 0, 32, 24));
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({100, 0, 32, 24}, {255, 255, 255, 255}));
    // Point (100, 0) maps to pixel (16, 12), so the red square covers pixels 16..20 by 12..16 and
    // the probe at (17, 13) falls inside it.
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({100, 0, 4, 4}, RED)); // its bottom-left corner
    const Image image = finish();
    expectNear(pixelAt(image, 5, 5), BLACK); // bar
    expectNear(pixelAt(image, 17, 13), RED);
    expectNear(pixelAt(image, 30, 30), {255, 255, 255, 255});
    expectNear(pixelAt(image, 50, 30), BLACK); // bar
}

TEST_F(RendererTest, QuadsSharingTextureAndBlendGoInOneDrawCall) {
    const auto a = solidTexture(RED);
    const auto b = solidTexture(GREEN);
    // The steps all draw this same quad, so any two of them overlap and no quad may join a run
    // past another one. That is why the textures a, b, a need three calls.
    const Quad q = quadOf({0, 0, 4, 4}, {255, 255, 255, 255});
    struct Step {
        const Texture* texture;
        BlendMode blend;
        bool clipped;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int drawCalls;
        int quads;
    };
    const Case cases[] = {
        {"same texture",
         {{a.get(), BlendMode::Normal, false},
          {a.get(), BlendMode::Normal, false},
          {a.get(), BlendMode::Normal, false}},
         1,
         3},
        {"null is the white texture",
         {{nullptr, BlendMode::Normal, false}, {renderer->whiteTexture(), BlendMode::Normal, false}},
         1,
         2},
        {"texture changes",
         {{a.get(), BlendMode::Normal, false},
          {b.get(), BlendMode::Normal, false},
          {a.get(), BlendMode::Normal, false}},
         3,
         3},
        {"blend changes",
         {{a.get(), BlendMode::Normal, false},
          {a.get(), BlendMode::Additive, false},
          {a.get(), BlendMode::Additive, false}},
         2,
         3},
        {"clip changes",
         {{a.get(), BlendMode::Normal, false}, {a.get(), BlendMode::Normal, true}, {a.get(), BlendMode::Normal, false}},
         3,
         3},
    };
    for (const Case& c : cases) {
        begin();
        for (const Step& s : c.steps) {
            // The clip is larger than the quad and cuts nothing off, yet a change of clip alone
            // must split the run.
            if (s.clipped) renderer->pushClip({0, 0, 10, 10});
            renderer->drawQuad(s.texture, s.blend, q);
            if (s.clipped) renderer->popClip();
        }
        renderer->endFrame();
        // The counters belong to the frame just ended, so the cases do not add up.
        EXPECT_EQ(renderer->stats().drawCalls, c.drawCalls) << c.what;
        EXPECT_EQ(renderer->stats().quads, c.quads) << c.what;
    }
}

TEST_F(RendererTest, TheLastFrameCanBeReadBackUntilTheNextBegins) {
    const auto a = solidTexture(RED);
    const auto b = solidTexture(GREEN);
    begin();
    renderer->drawQuad(a.get(), BlendMode::Normal, quadOf({0, 0, 4, 4}, {255, 255, 255, 255}));
    renderer->drawQuad(a.get(), BlendMode::Normal, quadOf({4, 0, 4, 4}, {255, 255, 255, 255}));
    // The clip ends at x 10, through the middle of the quad at 8..12: a partly visible quad is
    // kept whole in the list, and its batch records the clip.
    renderer->pushClip({0, 0, 10, 8});
    renderer->drawQuad(b.get(), BlendMode::Additive, quadOf({8, 0, 4, 4}, {255, 255, 255, 255}));
    renderer->popClip();
    renderer->endFrame();

    const auto& quads = renderer->lastQuads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[2].v[0].position.x, 8);
    const auto& batches = renderer->lastBatches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].texture, a->glName());
    // firstQuad is an index into lastQuads, so the two batches cover quads 0 to 1 and quad 2.
    EXPECT_EQ(batches[0].firstQuad, 0);
    EXPECT_EQ(batches[0].quadCount, 2);
    EXPECT_FALSE(batches[0].clipped);
    EXPECT_EQ(batches[1].texture, b->glName());
    EXPECT_EQ(batches[1].blend, BlendMode::Additive);
    EXPECT_EQ(batches[1].firstQuad, 2);
    EXPECT_TRUE(batches[1].clipped);
    EXPECT_EQ(batches[1].clipWidth, 10);
    EXPECT_EQ(batches[1].clipHeight, 8);

    // Beginning a frame empties both lists, so whatever is wanted from the last one has to be read
    // before this.
    begin();
    EXPECT_TRUE(renderer->lastQuads().empty());
    EXPECT_TRUE(renderer->lastBatches().empty());
    renderer->endFrame();
}

TEST_F(RendererTest, InvisibleAndClippedAwayQuadsCostNothing) {
    begin();
    // A premultiplied colour of four zeros adds nothing and hides nothing in Normal mode, so the
    // quad can be left out.
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({0, 0, 4, 4}, {0, 0, 0, 0}));
    renderer->pushClip({0, 0, 10, 10});
    renderer->pushClip({20, 20, 10, 10}); // no overlap with its parent
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({0, 0, 40, 40}, RED));
    renderer->popClip();
    renderer->popClip();
    // Outside the visible rectangle, or only touching its edge or corner.
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({W, 10, 10, 10}, RED));
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({-20, -20, 20, 20}, RED));
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({10, H + 5, 10, 10}, RED));
    const Image image = finish();
    EXPECT_EQ(renderer->stats().drawCalls, 0);
    EXPECT_EQ(renderer->stats().quads, 0);
    expectNear(pixelAt(image, 25, 25), BLACK);

    // One that reaches a pixel in is drawn.
    begin();
    // Covers just the last pixel, (63, 47), of the frame.
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({W - 1, H - 1, 10, 10}, RED));
    expectNear(pixelAt(finish(), W - 1, H - 1), RED);
    EXPECT_EQ(renderer->stats().quads, 1);
}

TEST_F(RendererTest, ManyQuadsSplitAtTheIndexLimitAndAllDraw) {
    // 16-bit indices reach 65536 vertices, which at four a quad is 16384 quads, so 20000 take two
    // calls. The green quad comes last and therefore shows that the second call draws the right
    // vertices.
    const int count = 20000; // more than 16-bit indices reach in one call
    begin();
    for (int i = 0; i < count - 1; ++i)
        renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({0, 0, 1, 1}, {10, 10, 10, 255}));
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({30, 30, 4, 4}, GREEN)); // the very last quad
    const Image image = finish();
    EXPECT_EQ(renderer->stats().quads, count);
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    expectNear(pixelAt(image, 31, 31), GREEN);
}

TEST_F(RendererTest, UnbalancedClipsAreDroppedAtTheEndOfTheFrame) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    begin();
    renderer->popClip(); // nothing to pop: logged, harmless
    renderer->pushClip({0, 0, 4, 4});
    // Ends with a clip still pushed, which gives the second of the two log lines expected; the
    // first comes from the pop on an empty stack.
    renderer->endFrame();
    begin();
    // Were the 4 by 4 clip to survive into this frame, the probe at (30, 30) would stay black.
    renderer->drawQuad(nullptr, BlendMode::Normal, quadOf({0, 0, W, H}, RED));
    const Image image = finish();
    // The sink writes to the local vector, so it must be removed before this function returns.
    setLogSink({});
    expectNear(pixelAt(image, 30, 30), RED);
    EXPECT_EQ(lines.size(), 2u);
}

// ---- Runs joined across quads that do not overlap ------------------------------------------------

// A quad that covers the whole frame and changes no colour (it adds to alpha alone, which the
// screen does not keep): drawn between two quads it overlaps both, so nothing may move past it.
// Frames with one between every two quads are drawn strictly in the order queued.
void drawBarrier(Renderer& renderer) {
    // The rectangle reaches past the frame on every side. The alpha of 1 keeps the colour from
    // being all zero, which would risk the quad being dropped as invisible and no longer
    // separating its neighbours.
    renderer.drawQuad(nullptr, BlendMode::Additive, quadOf({-1, -1, 1000, 1000}, {0, 0, 0, 1}));
}

TEST_F(RendererTest, JoiningEarlierRunsKeepsThePictureOfTheQueuedOrder) {
    // Half-transparent solid textures, so any change of order between overlapping quads shows.
    const std::shared_ptr<Texture> textures[] = {solidTexture({255, 0, 0, 160}), solidTexture({0, 255, 0, 160}),
                                                 solidTexture({0, 0, 255, 160})};
    struct Queued {
        int texture;
        BlendMode blend;
        bool clipped;
        Rect rect;
    };
    std::vector<Queued> scene;
    // The fixed seed gives the same scene on every run. The result is taken from the high bits,
    // because the low bits of such a generator repeat after short periods.
    uint32_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    for (int i = 0; i < 300; ++i) {
        // Mostly small quads, so many runs can join; some large ones that block.
        const bool large = next(10) == 0;
        // Large quads are 20..49 by 15..34 and come up about once in ten; small ones are 2..7 on a
        // side.
        const float w = static_cast<float>(large ? 20 + next(30) : 2 + next(6));
        const float h = static_cast<float>(large ? 15 + next(20) : 2 + next(6));
        scene.push_back({next(3), next(4) == 0 ? BlendMode::Additive : BlendMode::Normal, next(8) == 0,
                         Rect(static_cast<float>(next(W)), static_cast<float>(next(H)), w, h)});
    }
    auto draw = [&](bool strictly) {
        begin();
        for (const Queued& q : scene) {
            if (q.clipped) renderer->pushClip({8, 8, 40, 30});
            renderer->drawQuad(textures[q.texture].get(), q.blend, quadOf(q.rect, {255, 255, 255, 255}));
            if (q.clipped) renderer->popClip();
            if (strictly) drawBarrier(*renderer);
        }
        return finish();
    };
    const Image inOrder = draw(true);
    // Read before the next draw, whose frame replaces the counters.
    const int strictCalls = renderer->stats().drawCalls;
    const Image joined = draw(false);
    const int joinedCalls = renderer->stats().drawCalls;

    ASSERT_EQ(joined.pixels.size(), inOrder.pixels.size());
    int differing = 0;
    // Counts differing bytes with no tolerance: if overlapping quads keep their order, the same
    // blends happen at each pixel and the results are identical.
    for (size_t i = 0; i < joined.pixels.size(); ++i)
        differing += joined.pixels[i] != inOrder.pixels[i];
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(renderer->stats().quads, static_cast<int>(scene.size()));
    // Joining must save more than three quarters of the calls. Multiplying avoids the rounding of
    // an integer division.
    EXPECT_LT(joinedCalls * 4, strictCalls) << "joined " << joinedCalls << ", strict " << strictCalls;
}

TEST_F(RendererTest, AQuadJoinsAnEarlierRunOnlyPastQuadsItDoesNotOverlap) {
    const auto red = solidTexture(RED);
    const auto green = solidTexture(GREEN);
    const Color4B white{255, 255, 255, 255};
    struct Case {
        const char* what;
        Rect third; // a red quad queued after red (0,0,10,10) and green (10,0,10,10)
        int drawCalls;
        Vec2 probe; // a pixel of the third quad, which must be red
    };
    // Two calls mean the third quad joined the first run, three that it kept its place. Sharing
    // the edge at x 20 is no overlap. The third case overlaps green in 15..20 by 5..10, and its
    // probe (16, 6) lies there, so joining early would show green.
    const Case cases[] = {
        {"apart", {30, 0, 10, 10}, 2, {35, 5}},
        {"touching the green edge", {20, 0, 10, 10}, 2, {20, 5}},
        {"overlapping the green", {15, 5, 10, 10}, 3, {16, 6}},
        {"overlapping its own run only", {5, 5, 4, 20}, 2, {6, 6}},
    };
    for (const Case& c : cases) {
        begin();
        renderer->drawQuad(red.get(), BlendMode::Normal, quadOf({0, 0, 10, 10}, white));
        renderer->drawQuad(green.get(), BlendMode::Normal, quadOf({10, 0, 10, 10}, white));
        renderer->drawQuad(red.get(), BlendMode::Normal, quadOf(c.third, white));
        const Image image = finish();
        EXPECT_EQ(renderer->stats().drawCalls, c.drawCalls) << c.what;
        expectNear(pixelAt(image, static_cast<int>(c.probe.x), static_cast<int>(c.probe.y)), RED);
        expectNear(pixelAt(image, 12, 2), GREEN); // the green quad's corner nobody covers
    }

    // A rotated quad's bounding box counts, not its outline: a diamond whose box reaches into the
    // green quad keeps its place even where the diamond itself would miss it.
    begin();
    renderer->drawQuad(red.get(), BlendMode::Normal, quadOf({0, 0, 10, 10}, white));
    renderer->drawQuad(green.get(), BlendMode::Normal, quadOf({10, 0, 10, 10}, white));
    Quad diamond = quadOf({0, 0, 1, 1}, white);
    diamond.v[0].position = {24, 6}; // box 16..32 by 6..22: its corner reaches into the green quad
    diamond.v[1].position = {32, 14};
    diamond.v[2].position = {16, 14};
    diamond.v[3].position = {24, 22};
    renderer->drawQuad(red.get(), BlendMode::Normal, diamond);
    const Image image = finish();
    EXPECT_EQ(renderer->stats().drawCalls, 3);
    expectNear(pixelAt(image, 24, 14), RED);
    // The diamond's lower left edge is the line x + y = 30, so (18, 8) is inside the box but
    // outside the diamond, and green must show through.
    expectNear(pixelAt(image, 18, 8), GREEN);
}

TEST_F(RendererTest, ReorderedRunsAreReadBackInTheOrderSent) {
    const auto a = solidTexture(RED);
    const auto b = solidTexture(GREEN);
    const Color4B white{255, 255, 255, 255};
    begin();
    renderer->drawQuad(a.get(), BlendMode::Normal, quadOf({0, 0, 4, 4}, white));
    renderer->drawQuad(b.get(), BlendMode::Normal, quadOf({10, 0, 4, 4}, white));
    renderer->drawQuad(a.get(), BlendMode::Normal, quadOf({20, 0, 4, 4}, white)); // joins the first run
    renderer->drawQuad(b.get(), BlendMode::Normal, quadOf({30, 0, 4, 4}, white)); // joins the second
    renderer->endFrame();
    const auto& batches = renderer->lastBatches();
    const auto& quads = renderer->lastQuads();
    ASSERT_EQ(batches.size(), 2u);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(batches[0].firstQuad, 0);
    EXPECT_EQ(batches[0].quadCount, 2);
    EXPECT_EQ(batches[1].firstQuad, 2);
    EXPECT_EQ(batches[1].quadCount, 2);
    // Queued at 0, 10, 20, 30, but kept as sent: the first run's quads, then the second's. A batch
    // can then name its quads by a start and a count.
    const float xs[] = {0, 20, 10, 30};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(quads[i].v[0].position.x, xs[i]) << i;
}

} // namespace
