// Labels drawn through the renderer into a real offscreen GL context, read back as pixels.
#include "Engine/Text/Label.h"

#include "Engine/Base/Missing.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture.h"
#include "Platform/Engine/Render/GLTestContext.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace eng {
namespace {

// Ink of a frame read back with rows top to bottom: the bounding box of pixels brighter than
// the black clear colour, in framebuffer pixels with y up.
struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    long count = 0;
    bool empty() const { return count == 0; }
    float midX() const { return (minX + maxX + 1) / 2.0f; }
    float midY() const { return (minY + maxY + 1) / 2.0f; }
};

Ink inkOf(const Image& im, int threshold = 60) {
    Ink ink;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const Color4B c = im.at(x, y);
            if (std::max({c.r, c.g, c.b}) < threshold) continue;
            const int up = im.height - 1 - y;
            ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, up), ink.maxY = std::max(ink.maxY, up);
            ++ink.count;
        }
    return ink;
}

// Bands of rows with ink, top to bottom.
int inkBands(const Image& im) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < im.height; ++y) {
        bool ink = false;
        for (int x = 0; x < im.width && !ink; ++x)
            ink = im.at(x, y).r > 60;
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

class LabelTest : public ::testing::Test {
protected:
    static constexpr int W = 320, H = 160;

    void SetUp() override {
        oldRoot = FileUtils::instance().assetsRoot();
        FileUtils::instance().setAssetsRoot(std::string(QORVANE_BINARY_DIR) + "/assets");
        ASSERT_TRUE(FileUtils::instance().isFileExist("fonts/Neoterique.ttf")) << "fonts are baked with the build";
        Missing::clear();
    }
    void TearDown() override {
        renderer.reset();
        context.reset();
        FileUtils::instance().setAssetsRoot(oldRoot);
    }
    // A frame `density` times the design size, so one point is `density` pixels.
    void open(int density = 1) {
        context = std::make_unique<test::GLTestContext>(W * density, H * density);
        ASSERT_GL_READY(*context);
        context->makeCurrent();
        renderer = std::make_unique<Renderer>();
        this->density = density;
    }
    Image drawn(Node& root) {
        renderer->beginFrame(W * density, H * density, Rect(0, 0, W * density, H * density), Rect(0, 0, W, H));
        root.visit(*renderer, Affine::identity(), DrawContext{});
        renderer->endFrame();
        return renderer->readPixels();
    }

    std::string oldRoot;
    int density = 1;
    std::unique_ptr<test::GLTestContext> context;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(LabelTest, OutlinedLatinAndChineseTextDrawsAroundItsPosition) {
    open();
    auto root = Node::create();
    auto label = Label::createWithTTF("Score 星光", "fonts/Neoterique.ttf", 40);
    label->enableOutline({55, 55, 55, 255}, 3);
    label->setPosition(160, 80);
    root->addChild(label);
    const Image im = drawn(*root);

    const Size size = label->contentSize();
    EXPECT_GT(size.width, 150);
    const Ink ink = inkOf(im, 30);
    ASSERT_FALSE(ink.empty());
    // Anchored at its middle: the ink is centred on the position and inside the content box.
    EXPECT_NEAR(ink.midX(), 160, 4);
    EXPECT_NEAR(ink.midY(), 80, size.height * 0.2f);
    EXPECT_GE(ink.minX, 160 - size.width / 2 - 1);
    EXPECT_LE(ink.maxX, 160 + size.width / 2 + 1);

    // White fill and grey outline both reach the screen, in the Latin part and in the Chinese part
    // that the fallback font draws.
    long white[2] = {}, grey[2] = {};
    const int split = static_cast<int>(160 - size.width / 2 + label->layout().lines[0].width * 0.62f);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const Color4B c = im.at(x, y);
            const int part = x < split ? 0 : 1;
            if (c.r > 240 && c.g > 240 && c.b > 240) ++white[part];
            if (std::abs(c.r - 55) < 4 && std::abs(c.g - 55) < 4 && std::abs(c.b - 55) < 4) ++grey[part];
        }
    EXPECT_GT(white[0], 200);
    EXPECT_GT(grey[0], 200);
    EXPECT_GT(white[1], 200);
    EXPECT_GT(grey[1], 200);
    EXPECT_TRUE(Missing::all().empty());
}

TEST_F(LabelTest, RasterisesAtTheScreensDensityWithoutChangingItsSize) {
    open(2);
    auto root = Node::create();
    auto label = Label::createWithTTF("999,999", "fonts/Neoterique.ttf", 30);
    label->setPosition(160, 80);
    root->addChild(label);
    const Size before = label->contentSize();
    const Image im = drawn(*root);
    EXPECT_EQ(label->rasterScale(), 2);
    EXPECT_EQ(label->contentSize(), before);
    const Ink ink = inkOf(im);
    ASSERT_FALSE(ink.empty());
    // Twice the pixels across, centred on the position in pixels; sharp edges: full white inside.
    EXPECT_NEAR(ink.maxX - ink.minX + 1, 2 * before.width, 2 * before.width * 0.1f);
    EXPECT_NEAR(ink.midX(), 320, 6);
    long full = 0;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            full += im.at(x, y).r == 255;
    EXPECT_GT(full, ink.count / 3);
}

TEST_F(LabelTest, WrapsAndAlignsInItsBox) {
    open();
    struct Case {
        TextHAlign align;
        float inkLeftFraction; // where the widest line's ink starts in the free width
    };
    for (const Case c : {Case{TextHAlign::Left, 0}, Case{TextHAlign::Center, 0.5f}, Case{TextHAlign::Right, 1}}) {
        auto root = Node::create();
        auto label = Label::createWithTTF("Tap blocks to clear them", "fonts/AGENCYR.TTF", 22, {300, 140}, c.align,
                                          TextVAlign::Center);
        label->setDimensions(60, 140);
        label->setPosition(160, 80);
        root->addChild(label);
        EXPECT_EQ(label->contentSize(), Size(60, 140));
        const Image im = drawn(*root);
        EXPECT_EQ(inkBands(im), static_cast<int>(label->layout().lines.size()));
        EXPECT_GE(label->layout().lines.size(), 3u);
        const Ink ink = inkOf(im);
        ASSERT_FALSE(ink.empty());
        // Centred vertically in the box around the position.
        EXPECT_NEAR(ink.midY(), 80, 6);
        // The longest line sets the ink's extent; the alignment decides where it sits.
        float widest = 0;
        for (const auto& line : label->layout().lines)
            widest = std::max(widest, line.width);
        const float left = 160 - 30 + c.inkLeftFraction * (60 - widest);
        EXPECT_NEAR(ink.minX, left, 4) << static_cast<int>(c.align);
    }
}

TEST_F(LabelTest, ChangesTakeEffectAtOnceForLayoutAndOnTheNextFrameForPixels) {
    open();
    auto root = Node::create();
    auto label = Label::createWithTTF("9", "fonts/Neoterique.ttf", 35);
    label->setPosition(160, 80);
    root->addChild(label);
    const float narrow = label->contentSize().width;
    const Ink one = inkOf(drawn(*root));
    label->setString("9999");
    EXPECT_GT(label->contentSize().width, 3 * narrow);
    const Ink four = inkOf(drawn(*root));
    EXPECT_GT(four.maxX - four.minX, 3 * (one.maxX - one.minX));

    // Colour and a parent's cascaded opacity and tint all reach the pixels.
    label->setColor({255, 190, 64});
    root->setCascadeOpacityEnabled(true);
    root->setOpacity(128);
    const Image im = drawn(*root);
    Color4B brightest{0, 0, 0, 255};
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            if (im.at(x, y).r > brightest.r) brightest = im.at(x, y);
    EXPECT_NEAR(brightest.r, 128, 3);
    EXPECT_NEAR(brightest.g, 95, 3);
    EXPECT_NEAR(brightest.b, 32, 3);

    // An empty text has no size and draws nothing.
    label->setString("");
    EXPECT_EQ(label->contentSize(), Size(0, 0));
    EXPECT_TRUE(inkOf(drawn(*root)).empty());
}

TEST_F(LabelTest, MissingFontIsReportedAndTheFallbackDraws) {
    open();
    auto root = Node::create();
    auto label = Label::createWithTTF("LV. 3", "fonts/NoSuchFont.ttf", 30);
    label->setPosition(160, 80);
    root->addChild(label);
    EXPECT_TRUE(Missing::contains("file", "fonts/NoSuchFont.ttf"));
    EXPECT_GT(label->contentSize().width, 0);
    EXPECT_FALSE(inkOf(drawn(*root)).empty());
}

// ---- Labels in the renderer's shared pages -------------------------------------------------------

struct Styled {
    std::string text;
    const char* font;
    float size;
    float outline; // points; 0 for none
    Vec2 position;
    float scale;
};

// The style a label of `s` lays out with, for drawing its image the way labels once did: a texture
// of its own, clamped at its edges.
TextStyle styleOf(const Styled& s) {
    TextStyle style;
    style.fontPath = FileUtils::instance().fullPathForFilename(s.font);
    style.fontSize = s.size;
    if (s.outline > 0) {
        style.outlineWidth = s.outline;
        style.outlineColor = {40, 90, 160, 255};
    }
    return style;
}

std::shared_ptr<Label> labelOf(const Styled& s) {
    auto label = Label::createWithTTF(s.text, s.font, s.size);
    if (s.outline > 0) label->enableOutline({40, 90, 160, 255}, s.outline);
    label->setPosition(s.position.x, s.position.y);
    label->setScale(s.scale);
    return label;
}

// Pixels that differ by more than one step in any channel.
int differing(const Image& a, const Image& b) {
    int count = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        count += std::abs(a.pixels[i] - b.pixels[i]) > 1;
    return count + static_cast<int>(a.pixels.size() != b.pixels.size());
}

class LabelPagesTest : public LabelTest {
protected:
    // The labels' images, each drawn from a texture of its own where the label would draw.
    Image drawnOnTheirOwn(const std::vector<std::shared_ptr<Label>>& labels, const std::vector<Styled>& styles) {
        const float ppp = static_cast<float>(density);
        std::vector<std::shared_ptr<Texture>> textures;
        renderer->beginFrame(W * density, H * density, Rect(0, 0, W * density, H * density), Rect(0, 0, W, H));
        for (size_t i = 0; i < labels.size(); ++i) {
            const Image image = TextRenderer::instance().render(styles[i].text, styleOf(styles[i]), ppp);
            textures.push_back(Texture::create(image));
            const Affine world = labels[i]->nodeToWorldTransform();
            const float w = image.width / ppp, h = image.height / ppp;
            const float top = labels[i]->contentSize().height;
            Quad q;
            for (int k = 0; k < 4; ++k) {
                const int ix = k & 1, iy = k >> 1;
                q.v[k] = Vertex{world.apply(Vec2{ix * w, top - h + iy * h}),
                                {255, 255, 255, 255},
                                {static_cast<float>(ix), 1.0f - iy}};
            }
            renderer->drawQuad(textures.back().get(), BlendMode::Normal, q);
        }
        renderer->endFrame();
        return renderer->readPixels();
    }
};

TEST_F(LabelPagesTest, LabelsShareOneDrawCallAndLookAsOnTexturesOfTheirOwn) {
    open(2);
    const std::vector<Styled> styles = {
        {"Score 12,345", "fonts/Neoterique.ttf", 24, 2, {90, 130}, 1},
        {"星光 スコア 金币", "fonts/Neoterique.ttf", 20, 1.5f, {230, 130}, 1},
        {"Level 7", "fonts/AGENCYR.TTF", 18, 0, {70, 80}, 1},
        {"连锁 ×3", "fonts/AGENCYR.TTF", 22, 0, {220, 80}, 1.37f}, // magnified, off the pixel grid
        {"Wq", "fonts/Neoterique.ttf", 30, 2, {60, 30}, 0.6f},     // shrunk
        {"ゲームオーバー", "fonts/Neoterique.ttf", 16, 1, {210, 28}, 1},
    };
    auto root = Node::create();
    std::vector<std::shared_ptr<Label>> labels;
    for (const Styled& s : styles) {
        labels.push_back(labelOf(s));
        root->addChild(labels.back());
    }
    const Image shared = drawn(*root);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_EQ(renderer->stats().quads, static_cast<int>(styles.size()));
    EXPECT_EQ(renderer->pages().pageCount(), 1);
    EXPECT_EQ(renderer->pages().slotCount(), static_cast<int>(styles.size()));
    EXPECT_TRUE(Missing::all().empty());

    const Image own = drawnOnTheirOwn(labels, styles);
    EXPECT_GT(inkOf(own).count, 4000);
    EXPECT_EQ(differing(shared, own), 0);
}

TEST_F(LabelPagesTest, ChangingTextTakesBackItsPlaceAndLeaksNothing) {
    open(2);
    auto root = Node::create();
    const Styled title{"Coins", "fonts/Neoterique.ttf", 20, 1, {160, 120}, 1};
    auto titleLabel = labelOf(title);
    root->addChild(titleLabel);
    Styled score{"0", "fonts/Neoterique.ttf", 28, 2, {160, 60}, 1};
    auto label = labelOf(score);
    root->addChild(label);
    for (int value = 0; value < 3000; value += 7) {
        score.text = std::to_string(value * value);
        label->setString(score.text);
        drawn(*root);
        ASSERT_EQ(renderer->pages().slotCount(), 2) << value;
    }
    EXPECT_EQ(renderer->pages().pageCount(), 1);
    const Image shared = drawn(*root);
    EXPECT_EQ(differing(shared, drawnOnTheirOwn({titleLabel, label}, {title, score})), 0);

    root->removeChild(label.get());
    label.reset();
    EXPECT_EQ(renderer->pages().slotCount(), 1);
}

TEST_F(LabelPagesTest, ALabelDrawnByANewRendererRasterisesAgain) {
    open();
    auto root = Node::create();
    auto label = Label::createWithTTF("Again", "fonts/Neoterique.ttf", 30);
    label->setPosition(160, 80);
    root->addChild(label);
    const Ink first = inkOf(drawn(*root));
    // The window and its context go; the label's old place went with them.
    renderer.reset();
    context.reset();
    open();
    EXPECT_EQ(renderer->pages().slotCount(), 0);
    const Ink second = inkOf(drawn(*root));
    EXPECT_EQ(renderer->pages().slotCount(), 1);
    EXPECT_EQ(second.count, first.count);
    EXPECT_EQ(second.minX, first.minX);
}

// A glyph strip of 4x5 cells, each a colour of its own, beginning at ','.
class CharMapLabelTest : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        folder = temp.path();
        std::filesystem::create_directories(folder / "UI/numbers");
        Image strip = Image::filled(4 * 8, 5 * 2, {0, 0, 0, 0}); // 8 columns, 2 rows: ',' to ';'
        for (int cell = 0; cell < 16; ++cell)
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 4; ++x) {
                    uint8_t* p = &strip.pixels[(((cell / 8) * 5 + y) * strip.width + (cell % 8) * 4 + x) * 4];
                    p[0] = static_cast<uint8_t>(cell * 16), p[1] = 200, p[2] = 100, p[3] = 255;
                }
        ASSERT_TRUE(strip.savePng((folder / "UI/numbers/strip.png").string()));
        FileUtils::instance().setAssetsRoot(folder.string());
    }
    void TearDown() override {
        LabelTest::TearDown();
        TextureCache::instance().clear();
    }
    test::TempFolder temp{"qorvane-charmap"};
    std::filesystem::path folder;
};

TEST_F(CharMapLabelTest, DrawsEachCharacterFromItsCell) {
    open();
    auto root = Node::create();
    auto label = CharMapLabel::create("-1;", "UI/numbers/strip.png", 4, 5, ',');
    EXPECT_EQ(label->contentSize(), Size(12, 5));
    label->setAnchorPoint({0, 0}); // so the cells land on whole pixels from (100, 50)
    label->setPosition(100, 50);
    root->addChild(label);
    const Image im = drawn(*root);
    auto cellColour = [&](int i) { return im.at(100 + 4 * i + 2, H - 1 - (50 + 2)); };
    EXPECT_EQ(cellColour(0).r, 1 * 16);  // '-' is the cell after ','
    EXPECT_EQ(cellColour(1).r, 5 * 16);  // '1'
    EXPECT_EQ(cellColour(2).r, 15 * 16); // ';' is in the second row
    EXPECT_EQ(cellColour(2).g, 200);

    // A character past the strip leaves its cell blank but keeps its place.
    label->setString("1~1");
    EXPECT_EQ(label->contentSize(), Size(12, 5));
    const Image gap = drawn(*root);
    EXPECT_EQ(gap.at(100 + 4 + 2, H - 1 - 52).g, 0);
    EXPECT_EQ(gap.at(100 + 8 + 2, H - 1 - 52).r, 5 * 16);
}

TEST_F(CharMapLabelTest, MissingGlyphImageIsReportedAndDrawsNothing) {
    open();
    auto root = Node::create();
    auto label = CharMapLabel::create("-50", "UI/numbers/none.png", 17, 20, ',');
    root->addChild(label);
    label->setPosition(160, 80);
    EXPECT_TRUE(Missing::contains("file", "UI/numbers/none.png"));
    EXPECT_EQ(label->contentSize(), Size(51, 20));
    EXPECT_TRUE(inkOf(drawn(*root)).empty());
}

} // namespace
} // namespace eng
