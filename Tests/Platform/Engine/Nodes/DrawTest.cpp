// Drawing through the director into a real GL context, read back as pixels.
#include "Engine/Base/Clock.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Base/Missing.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Nodes/Layers.h"
#include "Engine/Nodes/ProgressTimer.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Director.h"
#include "Engine/Widgets/Button.h"
#include "Platform/Engine/Render/GLTestContext.h"
#include "TempFolder.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// Used for both the surface and the design resolution, so one design unit is one pixel and the
// tests can name exact pixels.
constexpr int kSize = 64;

// Gives each test a fresh running scene on a director that the whole program shares, with virtual
// time, so animations move only when a test advances the clock.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GL_READY(view);
        view.makeCurrent();
        Clock::install(clock);
        Director::instance().reset();
        view.setDesignResolution({kSize, kSize}, ResolutionPolicy::FixedWidth);
        Director::instance().setView(&view);
        scene = Scene::create();
        Director::instance().runWithScene(scene);
    }
    void TearDown() override {
        Director::instance().reset();
        // The view is a member of this fixture and is destroyed after TearDown, so the shared
        // director must let go of its pointer first.
        Director::instance().setView(nullptr);
        Clock::install(nullptr);
    }
    /// Draws one frame and reads it back.
    void draw() {
        // at() reads the pixels saved here, so a change to the scene shows only after another
        // draw().
        Director::instance().drawScene();
        pixels = Director::instance().renderer()->readPixels();
    }
    /// The colour at a design point (origin bottom left).
    Color4B at(int x, int y) const {
        // Rows are stored from the top while y counts from the bottom: point (0, 0) is row 63,
        // byte 63 * 64 * 4 = 16128. Both coordinates must lie in 0 to 63.
        const size_t i = (static_cast<size_t>(kSize - 1 - y) * kSize + x) * 4;
        return {pixels.pixels[i], pixels.pixels[i + 1], pixels.pixels[i + 2], pixels.pixels[i + 3]};
    }
    // Makes a new texture on every call, so two squares never share one, even in the same colour.
    static std::shared_ptr<SpriteFrame> solid(int w, int h, Color4B c) {
        return SpriteFrame::wholeTexture(Texture::create(Image::filled(w, h, c)));
    }
    // The position is the centre: a 16 pixel square at x 24 covers 16 to 31.
    std::shared_ptr<Sprite> square(Color4B c, float x, float y, int size = 16) {
        auto s = Sprite::createWithSpriteFrame(solid(size, size, c));
        s->setPosition(x, y);
        return s;
    }

    // Declared before the scene so that it is destroyed after it, while the scene's textures may
    // still need the context.
    test::GLTestContext view{kSize, kSize};
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<Scene> scene;
    Image pixels;
};

const Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

} // namespace

TEST_F(Drawing, ZOrderDecidesWhatIsOnTopAndNegativeZDrawsUnderTheParent) {
    auto blue = square(kBlue, 24, 32); // covers x 16..31
    auto red = square(kRed, 36, 32);   // covers x 28..43
    // Red is added first but has the higher z, so going by order of adding would wrongly put blue
    // on top.
    scene->addChild(red, 1);
    scene->addChild(blue, 0);
    // The parent's corner is at (8, 8), so green covers 0 to 15 and shares 8 to 15 with the white
    // parent.
    auto under = square(kGreen, 0, 0);    // at z -1, centred on the parent's bottom-left corner
    auto parent = square(kWhite, 16, 16); // covers 8..23
    parent->addChild(under, -1);
    scene->addChild(parent);
    draw();
    EXPECT_EQ(at(30, 32), kRed); // the overlap: z 1 over z 0
    EXPECT_EQ(at(20, 32), kBlue);
    EXPECT_EQ(at(10, 10), kWhite); // where parent and child overlap, the parent wins
    EXPECT_EQ(at(2, 2), kGreen);
    EXPECT_EQ(at(20, 20), kWhite);
    EXPECT_EQ(at(50, 50), kBlack);
}

TEST_F(Drawing, TintAndCascadedOpacityReachThePixels) {
    auto tinted = square(kWhite, 16, 16);
    tinted->setColor({255, 0, 0});
    scene->addChild(tinted);
    auto holder = Node::create();
    // Without cascading, the holder's opacity would not reach the child's pixels.
    holder->setCascadeOpacityEnabled(true);
    holder->setOpacity(128);
    holder->addChild(square(kWhite, 48, 48));
    scene->addChild(holder);
    draw();
    EXPECT_EQ(at(16, 16), kRed);
    const Color4B half = at(48, 48);
    // White at opacity 128 over black gives about 128; the margin of 2 allows for rounding.
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.g, 128, 2);
}

TEST_F(Drawing, HiddenAndTransparentNodesCostNoDrawing) {
    auto a = square(kWhite, 16, 16);
    auto b = square(kWhite, 48, 48);
    scene->addChild(a);
    scene->addChild(b);
    draw();
    EXPECT_EQ(Director::instance().stats().quads, 2);
    EXPECT_EQ(Director::instance().stats().drawCalls, 2); // two textures
    a->setVisible(false);
    b->setOpacity(0);
    draw();
    // Opacity 0 saves the quad just as hiding does, so neither node reaches the renderer.
    EXPECT_EQ(Director::instance().stats().quads, 0);
    EXPECT_EQ(at(16, 16), kBlack);
}

TEST_F(Drawing, ClippingKeepsChildrenInsideTheBox) {
    auto clip = ClippingRectNode::create({20, 20});
    clip->setPosition(10, 10);
    // The layer is far larger than the box, which spans 10 to 29. Point (35, 35) lies on the layer
    // and is black only because of the clipping.
    clip->addChild(LayerColor::create(kGreen, 64, 64));
    scene->addChild(clip);
    draw();
    EXPECT_EQ(at(15, 15), kGreen);
    EXPECT_EQ(at(29, 29), kGreen);
    EXPECT_EQ(at(35, 35), kBlack);
    EXPECT_EQ(at(5, 15), kBlack);
}

TEST_F(Drawing, AProgressBarShowsItsShareFromTheMidpoint) {
    auto bar = ProgressTimer::create(Sprite::createWithSpriteFrame(solid(40, 10, kWhite)));
    bar->setPosition(32, 32); // covers x 12..51
    // A quarter of 40 pixels is 10, so x 12 to 21 is lit: 21 is the last white column and 23 is
    // already black.
    bar->setPercentage(25);
    scene->addChild(bar);
    draw();
    EXPECT_EQ(at(13, 32), kWhite);
    EXPECT_EQ(at(21, 32), kWhite);
    EXPECT_EQ(at(23, 32), kBlack);
    // With the midpoint at the right edge the same 10 pixels become x 42 to 51.
    bar->setMidpoint({1, 0});
    draw();
    EXPECT_EQ(at(13, 32), kBlack);
    EXPECT_EQ(at(50, 32), kWhite);
}

TEST_F(Drawing, TrimmedFramesSitAtTheirOffsetAndFlippingMirrors) {
    // A 32 x 32 picture of which only an 8 x 8 corner is stored, its centre 12 right and 12 up.
    auto frame = solid(8, 8, kRed);
    frame->originalSize = {32, 32};
    // The offset runs from the centre of the full picture to the centre of the stored part: 32 +
    // 12 = 44, so red covers 40 to 47 both ways.
    frame->offset = {12, 12};
    auto s = Sprite::createWithSpriteFrame(frame);
    s->setPosition(32, 32); // the untrimmed box spans 16..47
    scene->addChild(s);
    EXPECT_EQ(s->contentSize(), (Size{32, 32}));
    draw();
    EXPECT_EQ(at(44, 44), kRed);
    EXPECT_EQ(at(20, 20), kBlack);
    // Flipping mirrors the offset as well as the picture: the centre moves to 32 - 12 = 20, so red
    // covers x 16 to 23 at the same height.
    s->setFlippedX(true);
    draw();
    EXPECT_EQ(at(19, 44), kRed);
    EXPECT_EQ(at(44, 44), kBlack);
}

TEST_F(Drawing, AdditiveSpritesAddLight) {
    auto base = square(Color4B{100, 0, 0, 255}, 32, 32);
    auto light = square(Color4B{100, 0, 0, 255}, 32, 32);
    light->setBlendMode(BlendMode::Additive);
    scene->addChild(base);
    scene->addChild(light);
    draw();
    // 100 + 100 = 200; normal blending of an opaque sprite would leave 100.
    EXPECT_NEAR(at(32, 32).r, 200, 2);
}

TEST_F(Drawing, AMissingFrameDrawsNothingAndIsReportedOnce) {
    // The record of missing things is shared by the program, so it is emptied before counting.
    Missing::clear();
    auto s = Sprite::createWithSpriteFrameName("no_such_frame.png");
    auto again = Sprite::createWithSpriteFrameName("no_such_frame.png");
    auto b = Button::create("no_such_button.png", "", "", TextureType::Frame);
    scene->addChild(s);
    scene->addChild(b);
    draw();
    EXPECT_EQ(Director::instance().stats().quads, 0);
    // Three lookups leave two entries: the frame name asked for twice counts once, and the
    // button's image is the other.
    EXPECT_EQ(Missing::all().size(), 2u);
    EXPECT_TRUE(Missing::contains("frame", "no_such_frame.png"));
}

TEST_F(Drawing, AFadeThroughBlackCoversTheScreenHalfway) {
    scene->addChild(LayerColor::create(kWhite));
    draw();
    EXPECT_EQ(at(32, 32), kWhite);
    auto next = Scene::create();
    next->addChild(LayerColor::create(kGreen));
    Director::instance().replaceScene(TransitionFade::create(1.0f, next));
    // Drawn before any time passes, so the fade is at 0 and the old scene still shows in full.
    draw();
    EXPECT_EQ(at(32, 32), kWhite); // the fade begins
    clock->advance(0.5);
    draw();
    EXPECT_EQ(at(32, 32), kBlack);
    // At 0.75 of the one second the second half is half done, so the new scene's green is at about
    // 128, with no white left from the old one.
    clock->advance(0.25);
    draw();
    EXPECT_NEAR(at(32, 32).g, 128, 3);
    EXPECT_EQ(at(32, 32).r, 0);
    // Takes the time to 1.25, past the end, after which the new scene itself must be the running
    // one and not the transition.
    clock->advance(0.5);
    draw();
    EXPECT_EQ(at(32, 32), kGreen);
    EXPECT_EQ(Director::instance().runningScene(), next.get());
}

TEST_F(Drawing, AScreenshotIsTheNextFrameAsPng) {
    scene->addChild(LayerColor::create(kBlue));
    const test::TempFolder folder("qorvane-draw");
    const std::string path = folder.file("shot.png");
    // Two flags, so that a callback that never ran can be told from one that reported failure.
    bool done = false, ok = false;
    Director::instance().saveScreenshot(path, [&](bool result) {
        done = true;
        ok = result;
    });
    Director::instance().stepFrame(false); // a frame not meant to be drawn is drawn for the screenshot
    EXPECT_FALSE(done);                    // reported in a later frame
    MainQueue::drain();
    EXPECT_TRUE(done);
    EXPECT_TRUE(ok);
    const Image shot = Image::loadPng(path);
    ASSERT_EQ(shot.width, kSize);
    // The first pixel has no red and full blue, which is the layer's colour.
    EXPECT_EQ(shot.pixels[0], 0);
    EXPECT_EQ(shot.pixels[2], 255);
}

TEST_F(Drawing, FrameStatisticsShowOnlyWhenAskedFor) {
    // The assets root belongs to the whole program, so the old one is kept here and put back at
    // the end.
    const std::string oldRoot = FileUtils::instance().assetsRoot();
    FileUtils::instance().setAssetsRoot(std::string(QORVANE_BINARY_DIR) + "/assets");
    draw();
    // The scene is empty, so quads counted after switching the display on can only come from the
    // statistics.
    EXPECT_EQ(Director::instance().stats().quads, 0);
    Director::instance().setDisplayStats(true);
    draw();
    EXPECT_GT(Director::instance().stats().quads, 0);
    int lit = 0; // the text sits in the bottom-left corner
    // Counts bright pixels in the lowest 24 rows; asking for more than 10 shows that text was
    // drawn without fixing its exact shape.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < kSize; ++x)
            lit += at(x, y).r > 128;
    EXPECT_GT(lit, 10);
    Director::instance().setDisplayStats(false);
    FileUtils::instance().setAssetsRoot(oldRoot);
}

TEST_F(Drawing, ASpriteFromAFileShowsItsPixelsAndATextureRectShowsAPart) {
    Image image = Image::filled(16, 8, kRed);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x) {
            // Only red and green are rewritten; blue 0 and alpha 255 stay from the fill, which
            // makes the right half opaque green.
            uint8_t* p = &image.pixels[(static_cast<size_t>(y) * 16 + x) * 4];
            p[0] = 0;
            p[1] = 255;
        }
    const test::TempFolder folder("qorvane-draw");
    const std::string path = folder.file("halves.png");
    ASSERT_TRUE(image.savePng(path));
    auto whole = Sprite::create(path);
    EXPECT_EQ(whole->contentSize(), (Size{16, 8}));
    whole->setPosition(16, 16); // covers x 8..23
    auto part = Sprite::create(path);
    // Picks the green half alone. Drawn at x 44 to 51 it must be green on both sides of its
    // centre; the whole picture squeezed into that space would show red at 46.
    part->setTextureRect({8, 0, 8, 8});
    EXPECT_EQ(part->contentSize(), (Size{8, 8}));
    part->setPosition(48, 48);
    scene->addChild(whole);
    scene->addChild(part);
    draw();
    // The sprite covers x 8 to 23, so the colours change at 16: 10 falls in the red half and 21 in
    // the green.
    EXPECT_EQ(at(10, 16), kRed);
    EXPECT_EQ(at(21, 16), kGreen);
    EXPECT_EQ(at(46, 48), kGreen);
    EXPECT_EQ(at(50, 48), kGreen);

    Missing::clear();
    auto missing = Sprite::create("no/such/image.png");
    // A missing file still yields a usable sprite, with no size, and the path is reported under
    // the kind "file".
    EXPECT_EQ(missing->contentSize(), (Size{0, 0}));
    EXPECT_TRUE(Missing::contains("file", "no/such/image.png"));
}
