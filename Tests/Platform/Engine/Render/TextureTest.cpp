/*
 * Follows a picture from bytes to a GL texture: Image reads and writes PNG and the baked texture
 * format, TextureCache turns files into shared textures, and SpriteFrameCache cuts atlas pages
 * into frames. The Image tests need no GL, while the cache tests run in a context and count log
 * lines, since a refusal must give an empty result and a reason. The caches and FileUtils are
 * shared by the whole process, so tests clear or restore them before they end. Loading in slices
 * advances only while MainQueue is drained, which framesToLoad does, and reports through a
 * callback tied to an owner.
 */
#include "Engine/Render/Texture.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/SpriteFrame.h"
#include "Platform/Engine/Render/BlackPng.h"
#include "Platform/Engine/Render/GLTestContext.h"
#include "TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <zlib.h>

using namespace eng;
namespace fs = std::filesystem;

namespace {

class TempFolder : public test::TempFolder {
public:
    TempFolder() : test::TempFolder("qorvane-texture") {}
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // caller reads it.
    void write(const std::string& name, const std::string& text) const { std::ofstream(file(name)) << text; }
};

TEST(ImageTest, PngRoundTripKeepsStraightPixels) {
    TempFolder dir;
    Image image = Image::filled(3, 2, {10, 20, 30, 255});
    // Four bytes a texel in rows of three: texel 4 is (1, 1), and byte 3 is its alpha. Its colour
    // stays 10, 20, 30 under zero alpha, which would be lost if the pixels were premultiplied on
    // the way.
    image.pixels[4 * 4 + 3] = 0;   // one fully transparent texel
    image.pixels[5 * 4 + 0] = 200; // one different texel, bottom right
    ASSERT_TRUE(image.savePng(dir.file("a.png")));
    std::string error;
    const Image back = Image::loadPng(dir.file("a.png"), &error);
    ASSERT_FALSE(back.empty()) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_FALSE(back.premultiplied);
}

TEST(ImageTest, PremultipliedImagesAreSavedStraight) {
    TempFolder dir;
    Image image = Image::filled(1, 1, {200, 100, 0, 128});
    image.premultiply();
    EXPECT_EQ(image.at(0, 0), (Color4B{100, 50, 0, 128}));
    // A repeat without the premultiplied state being remembered would take 100 down to 50.
    image.premultiply(); // a second call must not darken again
    EXPECT_EQ(image.at(0, 0), (Color4B{100, 50, 0, 128}));
    ASSERT_TRUE(image.savePng(dir.file("p.png")));
    const Color4B back = Image::loadPng(dir.file("p.png")).at(0, 0);
    // Dividing the alpha back out gives 100 * 255 / 128 = 199, not 200: premultiplying loses
    // precision, hence the tolerance of 1.
    EXPECT_NEAR(back.r, 200, 1);
    EXPECT_NEAR(back.g, 100, 1);
    EXPECT_EQ(back.a, 128);
}

TEST(ImageTest, BadInputGivesAnEmptyImageAndAReason) {
    TempFolder dir;
    dir.write("junk.png", "this is not a png");
    // The lengths are passed because the data holds zero bytes, at which a plain C string would
    // end. It is the PNG signature, then a chunk length of 13 and the name IHDR, with the header
    // itself missing.
    const std::string truncatedPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR", 8);
    dir.write("cut.png", truncatedPng);
    for (const std::string name : {"missing.png", "junk.png", "cut.png"}) {
        // Fresh for each file, so a reason left by the one before cannot pass for this one's.
        std::string error;
        EXPECT_TRUE(Image::loadPng(dir.file(name), &error).empty()) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    std::string error;
    const uint8_t bytes[] = {1, 2, 3};
    EXPECT_TRUE(Image::decodePng(bytes, sizeof bytes, &error).empty());
    EXPECT_TRUE(Image::decodePng(nullptr, 0, &error).empty());
    EXPECT_FALSE(Image().savePng(dir.file("empty.png")));
    // Saving does not create folders, so a path through one that is absent fails.
    EXPECT_FALSE(Image::filled(1, 1, {}).savePng(dir.file("no/such/folder.png")));
}

TEST(ImageTest, APictureBeyondItsLimitsIsRefusedFromItsHeader) {
    TempFolder dir;
    // At most 64 a side and 2048 pixels in all. 64 by 32 is exactly 2048 and fits, while 48 by 48
    // keeps both sides within bounds and still fails with 2304.
    const ImageLimits small{64, 64 * 32};
    const struct {
        uint32_t width, height;
        bool fits;
    } cases[] = {{64, 32, true}, {1, 64, true}, {65, 1, false}, {1, 65, false}, {64, 33, false}, {48, 48, false}};
    for (const auto& c : cases) {
        const std::string png = testing_png::blackPng(c.width, c.height);
        std::ofstream(dir.file("p.png"), std::ios::binary) << png;
        std::string error;
        // Decoding from memory, checking a file and loading a file must give the same verdict on
        // the same picture.
        const Image image = Image::decodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &error, small);
        EXPECT_EQ(!image.empty(), c.fits) << c.width << "x" << c.height;
        EXPECT_EQ(Image::pngFits(dir.file("p.png"), small, &error), c.fits) << c.width << "x" << c.height;
        EXPECT_EQ(!Image::loadPng(dir.file("p.png"), &error, small).empty(), c.fits) << c.width << "x" << c.height;
        if (!c.fits) {
            EXPECT_NE(error.find("beyond the bound of 64 a side and 2048 in all"), std::string::npos) << error;
        }
    }
    // Under a megabyte on the wire, 3.6 GB decoded: refused before a pixel is decoded.
    const std::string huge = testing_png::blackPng(30000, 30000);
    EXPECT_LT(huge.size(), 1u << 20);
    std::string error;
    EXPECT_TRUE(
        Image::decodePng(reinterpret_cast<const uint8_t*>(huge.data()), huge.size(), &error, OUTSIDE_IMAGE_LIMITS)
            .empty());
    EXPECT_EQ(error, "the picture is 30000 by 30000 pixels, beyond the bound of 4096 a side and 10485760 in all");
    // With no limits passed, the default ones refuse this picture as well.
    EXPECT_TRUE(Image::decodePng(reinterpret_cast<const uint8_t*>(huge.data()), huge.size()).empty());
    // A file that cannot be read does not count as fitting.
    EXPECT_FALSE(Image::pngFits(dir.file("missing.png"), OUTSIDE_IMAGE_LIMITS, &error));
}

TEST(ImageTest, DecodesFromMemory) {
    TempFolder dir;
    ASSERT_TRUE(Image::filled(2, 2, {1, 2, 3, 4}).savePng(dir.file("m.png")));
    std::ifstream in(dir.file("m.png"), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Image image = Image::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_EQ(image.width, 2);
    EXPECT_EQ(image.at(1, 1), (Color4B{1, 2, 3, 4}));
}

// Straight pixels of every kind premultiplying treats differently: opaque, half and barely
// covered, and fully transparent with colour left in it.
Image mixedAlpha() {
    Image image = Image::filled(5, 3, {200, 100, 50, 255});
    const uint8_t alphas[] = {128, 1, 0, 64, 254};
    // The first row gets the five alphas over one colour. The second stays opaque with reds of 0,
    // 40, 80, 120 and 160, and the third keeps the fill.
    for (int i = 0; i < 5; ++i) {
        image.pixels[static_cast<size_t>(i) * 4 + 3] = alphas[i];
        image.pixels[static_cast<size_t>(5 + i) * 4] = static_cast<uint8_t>(40 * i);
    }
    return image;
}

// Opened as binary, so no byte is translated as a line ending. The stream closes within the
// statement, and the file can be read right after.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(ImageTest, TextureFormatRoundTripGivesThePremultipliedPixels) {
    TempFolder dir;
    const Image straight = mixedAlpha();
    Image expected = straight;
    expected.premultiply();
    for (const Image& source : {straight, expected}) { // either kind of input bakes alike
        // A premultiplied source must not be multiplied a second time by the encoder, so both
        // inputs are held to the same expected pixels.
        writeBytes(dir.file("a.qtex"), source.encodeTexture());
        std::string error;
        const Image back = Image::load(dir.file("a.qtex"), &error);
        ASSERT_FALSE(back.empty()) << error;
        EXPECT_EQ(back.width, 5);
        EXPECT_EQ(back.height, 3);
        EXPECT_TRUE(back.premultiplied);
        EXPECT_EQ(back.pixels, expected.pixels);
    }
    // The same loader reads PNG by its signature, whatever the name.
    ASSERT_TRUE(straight.savePng(dir.file("b.qtex")));
    const Image png = Image::load(dir.file("b.qtex"));
    EXPECT_FALSE(png.premultiplied);
    EXPECT_EQ(png.pixels, straight.pixels);
    // An image without pixels encodes to no bytes at all, not to a bare header.
    EXPECT_TRUE(Image().encodeTexture().empty());
}

TEST(TextureFormatTest, ABakedTextureDrawsAsThePngItCameFrom) {
    // Premultiplied once, by the baking: loading must not premultiply it again. Tall enough to
    // upload in several bands of rows, the last one short.
    constexpr int W = 10, H = 75;
    test::GLTestContext context(W, H);
    ASSERT_GL_READY(context);
    context.makeCurrent();
    TempFolder dir;
    Image straight = Image::filled(5, H, {0, 0, 0, 0});
    const Image pattern = mixedAlpha();
    for (int y = 0; y < H; ++y) // the pattern's rows, brighter down the image
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 4; ++c) {
                const size_t at = (static_cast<size_t>(y) * 5 + x) * 4 + c;
                const uint8_t v = pattern.pixels[(static_cast<size_t>(y % 3) * 5 + x) * 4 + c];
                // Adds up to 148 at row 74, capped at 255 so that it does not wrap round to dark.
                // No two of the upload bands then look alike, and a band put in the wrong place
                // shows. Alpha is left alone.
                straight.pixels[at] = c < 3 ? static_cast<uint8_t>(std::min(255, v + 2 * y)) : v;
            }
    ASSERT_TRUE(straight.savePng(dir.file("page.png")));
    writeBytes(dir.file("page.qtex"), straight.encodeTexture());
    auto& cache = TextureCache::instance();
    // The two files have different paths, so the cache holds them as two separate textures.
    const auto fromPng = cache.load(dir.file("page.png"));
    const auto baked = cache.load(dir.file("page.qtex"));
    ASSERT_TRUE(fromPng && baked);
    Renderer renderer;
    renderer.beginFrame(W, H, Rect(0, 0, W, H), Rect(0, 0, W, H));
    for (int side = 0; side < 2; ++side) {
        Quad q;
        const float x0 = side * 5.0f, x1 = x0 + 5;
        // v runs from 1 at the bottom to 0 at the top, because row 0 of an image is its top row.
        const float xs[2] = {x0, x1}, ys[2] = {0, H}, us[2] = {0, 1}, vs[2] = {1, 0};
        for (int i = 0; i < 4; ++i)
            q.v[i] = {{xs[i & 1], ys[i >> 1]}, {255, 255, 255, 255}, {us[i & 1], vs[i >> 1]}};
        renderer.drawQuad((side ? baked : fromPng).get(), BlendMode::Normal, q);
    }
    renderer.endFrame();
    const Image shot = renderer.readPixels();
    int inked = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < 5; ++x) {
            // Compared exactly: both halves hold the same premultiplied texels, and each pixel
            // samples the centre of one.
            EXPECT_EQ(shot.at(x, y), shot.at(x + 5, y)) << x << "," << y;
            inked += shot.at(x, y).r > 0;
        }
    // Guards against two blank halves, which would match as well. The picture has 375 pixels.
    EXPECT_GT(inked, 100);
    // The cache outlives this test, so it must let go of its textures before the local context is
    // destroyed. The two local pointers go before the context too, being declared after it.
    TextureCache::instance().clear();
}

// Gives a test a current context, a folder holding a 64 by 32 page.png, and the log lines caught
// since the last clear.
class GLCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = std::make_unique<test::GLTestContext>(8, 8);
        ASSERT_GL_READY(*context);
        context->makeCurrent();
        setLogSink([this](const std::string& line) { logged.push_back(line); });
        ASSERT_TRUE(Image::filled(64, 32, {255, 0, 0, 255}).savePng(dir.file("page.png")));
    }
    // The sink comes off first because it captures this fixture. Frames hold textures and textures
    // belong to the context, so they are released in that order, with the context last.
    void TearDown() override {
        setLogSink({});
        SpriteFrameCache::instance().clear();
        TextureCache::instance().clear();
        context.reset();
    }
    TempFolder dir;
    std::unique_ptr<test::GLTestContext> context;
    std::vector<std::string> logged;
};

TEST_F(GLCacheTest, TextureCacheLoadsEachFileOnceAndRetriesFailures) {
    auto& cache = TextureCache::instance();
    const auto first = cache.load(dir.file("page.png"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelWidth(), 64);
    EXPECT_EQ(first->pixelHeight(), 32);
    // Equality of shared pointers: the second load returns the very same texture, not an equal
    // copy.
    EXPECT_EQ(cache.load(dir.file("page.png")), first);
    cache.remove(dir.file("page.png"));
    EXPECT_FALSE(cache.find(dir.file("page.png")));
    // The variable first still holds the old texture, so a new one cannot land at the same address
    // and the comparison is sound.
    EXPECT_NE(cache.load(dir.file("page.png")), first);

    EXPECT_FALSE(cache.load(dir.file("late.png")));
    EXPECT_EQ(logged.size(), 1u);
    // The failure above was logged once. Now the file exists, and the next load must look at the
    // disk again instead of remembering that failure.
    ASSERT_TRUE(Image::filled(2, 2, {}).savePng(dir.file("late.png")));
    EXPECT_TRUE(cache.load(dir.file("late.png")));
}

TEST_F(GLCacheTest, PicturesInTheDataFolderAreHeldToTheOutsideLimits) {
    // One pixel wider than the outside limit, 4097 by 2, and so refused for its side alone and not
    // for its total.
    const std::string wide = testing_png::blackPng(OUTSIDE_IMAGE_LIMITS.maxSide + 1, 2);
    std::ofstream(dir.file("wide.png"), std::ios::binary) << wide;
    auto& cache = TextureCache::instance();
    const std::string before = FileUtils::instance().getWritablePath();
    EXPECT_TRUE(cache.load(dir.file("wide.png"))) << "a packaged picture may be that wide";
    // Without this the next load of the same path would return the cached texture, and the limits
    // would never be consulted.
    cache.clear();
    // From here on the test folder is the data folder, so the same file now counts as coming from
    // outside.
    FileUtils::instance().setWritablePath(dir.file(""));
    logged.clear();
    EXPECT_FALSE(cache.load(dir.file("wide.png")));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("the picture is 4097 by 2 pixels"), std::string::npos) << logged[0];
    EXPECT_TRUE(cache.load(dir.file("page.png"))) << "a picture within them loads";
    // FileUtils is shared, so later tests would otherwise keep a writable path that no longer
    // exists.
    FileUtils::instance().setWritablePath(before);
}

TEST_F(GLCacheTest, AtlasFramesTakeTheAtlasScale) {
    dir.write("ui.plist", R"({"format": "qorvane-atlas", "version": 1, "texture": "page.png", "scale": 2,
        "frames": {
            "btn_home.png": {"rect": [0, 0, 40, 30], "size": [48, 30], "offset": [4, 0]},
            "dot.png": {"rect": [40, 0, 8, 8]}
        }})");
    auto& frames = SpriteFrameCache::instance();
    ASSERT_TRUE(frames.addAtlas(dir.file("ui.plist")));
    EXPECT_TRUE(frames.hasAtlas(dir.file("ui.plist")));
    const auto home = frames.frame("btn_home.png");
    ASSERT_TRUE(home);
    // The atlas gives pixels, and scale 2 halves them into points: size 48 by 30 becomes 24 by 15,
    // and the offset 4 becomes 2. The offset is measured between centres, so the trimmed part
    // starts at (24 - 20) / 2 + 2 = 4.
    EXPECT_EQ(home->originalSize, Size(24, 15));
    EXPECT_EQ(home->offset, Vec2(2, 0));
    EXPECT_EQ(home->trimmedSize(), Size(20, 15));
    EXPECT_EQ(home->trimmedRect(), Rect(4, 0, 20, 15)); // trimmed off the left
    // Texture coordinates come from the pixels and the page size of 64 by 32; the scale plays no
    // part.
    EXPECT_EQ(home->uvRect(), Rect(0, 0, 40.0f / 64, 30.0f / 32));
    // The atlas names its page as page.png, and the page is found under the path beside the atlas
    // file.
    EXPECT_EQ(home->texture, TextureCache::instance().find(dir.file("page.png")));
    const auto dot = frames.frame("dot.png");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->originalSize, Size(4, 4)); // size defaults to the rect's

    frames.removeAtlas(dir.file("ui.plist"));
    EXPECT_FALSE(frames.frame("btn_home.png"));
    EXPECT_FALSE(frames.hasAtlas(dir.file("ui.plist")));
}

TEST_F(GLCacheTest, RemovingAnAtlasKeepsFramesThatAnotherReplaced) {
    dir.write("a.plist", R"({"format":"qorvane-atlas","version":1,"texture":"page.png",
        "frames":{"shared.png":{"rect":[0,0,4,4]},"only_a.png":{"rect":[4,0,4,4]}}})");
    dir.write("b.plist", R"({"format":"qorvane-atlas","version":1,"texture":"page.png",
        "frames":{"shared.png":{"rect":[8,0,4,4]}}})");
    auto& frames = SpriteFrameCache::instance();
    ASSERT_TRUE(frames.addAtlas(dir.file("a.plist")));
    ASSERT_TRUE(frames.addAtlas(dir.file("b.plist")));
    // The atlas added last wins a shared name: its rectangle starts at 8, the first one's at 0.
    EXPECT_EQ(frames.frame("shared.png")->pixelRect.minX(), 8);
    frames.removeAtlas(dir.file("a.plist"));
    EXPECT_FALSE(frames.frame("only_a.png"));
    ASSERT_TRUE(frames.frame("shared.png"));
    EXPECT_EQ(frames.frame("shared.png")->pixelRect.minX(), 8);
    EXPECT_TRUE(TextureCache::instance().find(dir.file("page.png"))) << "b still uses the page";
    // Watches the page without keeping it alive, so the check at the end can tell whether anything
    // still holds it.
    const std::weak_ptr<Texture> page = frames.frame("shared.png")->texture;
    frames.removeAtlas(dir.file("b.plist"));
    EXPECT_FALSE(TextureCache::instance().find(dir.file("page.png"))) << "the last atlas on the page lets it go";
    EXPECT_TRUE(page.expired()) << "nothing else holds the page";
}

TEST_F(GLCacheTest, ResourceNamesResolveThroughTheSearchPaths) {
    // A page under another extension still holds PNG data, as the baked UI pages do.
    fs::create_directories(dir.file("UI/plist"));
    // The copy keeps its PNG bytes under the other name, so loading has to go by the content and
    // not by the extension.
    fs::copy_file(dir.file("page.png"), dir.file("UI/plist/ui.pvr.ccz"));
    dir.write("UI/plist/ui.plist",
              R"({"format":"qorvane-atlas","version":1,"texture":"ui.pvr.ccz","frames":{"a.png":{"rect":[0,0,4,4]}}})");
    auto& files = FileUtils::instance();
    const std::string oldRoot = files.assetsRoot();
    // Relative names can now be found under the test folder. The old root is put back at the end,
    // since the setting is shared with later tests.
    files.setAssetsRoot(dir.file(""));
    auto& textures = TextureCache::instance();
    const auto page = textures.load("UI/plist/ui.pvr.ccz");
    ASSERT_TRUE(page);
    EXPECT_EQ(textures.find(dir.file("UI/plist/ui.pvr.ccz")), page); // one entry for name and path
    ASSERT_TRUE(SpriteFrameCache::instance().addAtlas("UI/plist/ui.plist"));
    EXPECT_TRUE(SpriteFrameCache::instance().hasAtlas(dir.file("UI/plist/ui.plist")));
    EXPECT_EQ(SpriteFrameCache::instance().frame("a.png")->texture, page); // the page was not loaded twice
    logged.clear();
    EXPECT_FALSE(textures.load("UI/none.png"));
    EXPECT_FALSE(SpriteFrameCache::instance().addAtlas("UI/none.plist"));
    EXPECT_EQ(logged.size(), 2u); // one line for each name that is nowhere
    files.setAssetsRoot(oldRoot);
}

TEST_F(GLCacheTest, MalformedAtlasesRegisterNothingAndSayWhy) {
    // The three fields a valid atlas needs, without braces, so that each case below can add one
    // mistake of its own.
    const char* good = R"("format":"qorvane-atlas","version":1,"texture":"page.png")";
    // Several cases pair a valid ok.png with a bad frame: the atlas must be checked whole before
    // anything is registered. The rectangle at x 60 ends at 68, past the page's 64 pixels, and a
    // size of 4 by 4 is smaller than the 8 by 8 rectangle it should contain.
    const std::string cases[] = {
        "not json",
        "[1, 2]",
        R"({"format":"other","version":1,"texture":"page.png","frames":{}})",
        R"({"format":"qorvane-atlas","version":2,"texture":"page.png","frames":{}})",
        R"({"format":"qorvane-atlas","version":1,"texture":"absent.png","frames":{}})",
        std::string("{") + good + R"(,"scale":0,"frames":{}})",
        std::string("{") + good + R"(,"frames":[]})",
        std::string("{") + good + R"(,"frames":{"ok.png":{"rect":[0,0,4,4]},"bad.png":{"rect":[60,0,8,8]}}})",
        std::string("{") + good + R"(,"frames":{"ok.png":{"rect":[0,0,4,4]},"bad.png":{"rect":[0,0,4]}}})",
        std::string("{") + good +
            R"(,"frames":{"ok.png":{"rect":[0,0,4,4]},"bad.png":{"rect":[0,0,8,8],"size":[4,4]}}})",
        std::string("{") + good + R"(,"frames":{"ok.png":{"rect":[0,0,4,4],"offset":"left"}}})",
        std::string(100000, '[') // deep nesting must not exhaust the stack
    };
    auto& frames = SpriteFrameCache::instance();
    int n = 0;
    for (const std::string& text : cases) {
        // A new name for each case, so no result can come from an atlas tried earlier.
        const std::string name = "bad" + std::to_string(n++) + ".plist";
        dir.write(name, text);
        logged.clear();
        EXPECT_FALSE(frames.addAtlas(dir.file(name))) << text.substr(0, 80);
        EXPECT_FALSE(frames.hasAtlas(dir.file(name)));
        EXPECT_FALSE(frames.frame("ok.png")) << text.substr(0, 80);
        // The page's own failure adds its line first when the page is the problem.
        EXPECT_GE(logged.size(), 1u);
        EXPECT_LE(logged.size(), 2u);
    }
    logged.clear();
    EXPECT_FALSE(frames.addAtlas(dir.file("nowhere.plist")));
    EXPECT_EQ(logged.size(), 1u);
}

} // namespace

TEST_F(GLCacheTest, DamagedTextureFilesAreRefusedWithAReason) {
    // Read whole into an image, or a band at a time into a texture: both refuse the same files.
    const std::vector<uint8_t> good = Image::filled(4, 4, {9, 8, 7, 255}).encodeTexture();
    const std::vector<uint8_t> small = Image::filled(2, 2, {9, 8, 7, 255}).encodeTexture();
    // Overwrites bytes in a copy of the good file and keeps its length, so the replacement has to
    // fit between the offset and the end.
    const auto with = [&](size_t at, std::vector<uint8_t> replacement) {
        std::vector<uint8_t> bytes = good;
        std::copy(replacement.begin(), replacement.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    // The header and the pixel data are each valid alone and disagree only in size, so the amount
    // of data has to be checked against the header.
    std::vector<uint8_t> otherFrame(good.begin(), good.begin() + 20); // a 4x4 header, 2x2 pixels
    otherFrame.insert(otherFrame.end(), small.begin() + 20, small.end());
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 14)},
        {"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"unknown version", with(8, {2, 0, 0, 0})},
        {"zero width", with(12, {0, 0, 0, 0})},
        {"side too large", with(16, {0, 0, 0, 1})}, // 16 million rows
        {"pixels of another size", otherFrame},
        {"bytes after the pixels", trailing},
        {"corrupt pixels", with(good.size() - 6, {0xde, 0xad, 0xbe, 0xef})},
        {"neither format", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"empty file", {}},
    };
    for (const auto& c : cases) {
        // The same path is used again for each case, so a texture cached from one of them would
        // show up in the next.
        writeBytes(dir.file("t.qtex"), c.bytes);
        std::string error;
        EXPECT_TRUE(Image::load(dir.file("t.qtex"), &error).empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // Cleared so that the count covers the cache's load alone.
        logged.clear();
        EXPECT_FALSE(TextureCache::instance().load(dir.file("t.qtex"))) << c.what;
        EXPECT_EQ(logged.size(), 1u) << c.what;
    }
    writeBytes(dir.file("t.qtex"), good);
    EXPECT_TRUE(TextureCache::instance().load(dir.file("t.qtex"))) << "a failed file is tried again";
    std::string error;
    EXPECT_TRUE(Image::load(dir.file("missing.qtex"), &error).empty());
    EXPECT_FALSE(error.empty());
}

namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
    // A file that cannot be opened yields an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs frames until no picture is loading in slices; returns how many it took.
int framesToLoad() {
    int frames = 0;
    while (TextureCache::instance().loadingInSlices() > 0 && frames < 10000) {
        MainQueue::drain();
        ++frames;
    }
    return frames;
}

TEST_F(GLCacheTest, APictureFromOutsideLoadsASliceAFrameAndDrawsAsOneLoadedAtOnce) {
    // Wide enough that a slice holds 32 of its rows: decoding and uploading take several frames.
    constexpr int W = 2048, H = 75;
    // A row takes 2048 * 4 = 8192 bytes, so 32 rows make a slice of 256 KB, and the 75 rows upload
    // as 32, 32 and 11.
    Image straight = Image::filled(W, H, {0, 0, 0, 0});
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t* p = &straight.pixels[(size_t(y) * W + x) * 4];
            // The casts keep the low byte, so the channels vary in different ways across the
            // picture and misplaced rows show. Alpha runs from 128 to 255, which makes
            // premultiplying matter without hiding any texel.
            p[0] = uint8_t(x * 7 + y), p[1] = uint8_t(y * 3), p[2] = uint8_t(x ^ y),
            p[3] = uint8_t(128 + (x + y) % 128);
        }
    ASSERT_TRUE(straight.savePng(dir.file("wide.png")));
    // Both textures are made and drawn in the context that reads them back.
    const int shown = 32;
    test::GLTestContext screen(2 * shown, H);
    ASSERT_GL_READY(screen);
    screen.makeCurrent();
    auto& cache = TextureCache::instance();
    const auto atOnce = cache.load(dir.file("wide.png"));
    // Forgets the entry so that the slices have real work to do; atOnce still holds its own
    // texture for the comparison.
    cache.clear();

    auto owner = std::make_shared<int>(0);
    std::shared_ptr<Texture> loaded;
    int calls = 0;
    // The bytes are handed over already read, and the path is the name the finished texture is
    // cached under. The callback writes to locals by reference, which works because the load is
    // drained to its end in this scope.
    cache.loadInSlices(dir.file("wide.png"), fileBytes(dir.file("wide.png")), owner,
                       [&](const std::shared_ptr<Texture>& texture, const std::string& error) {
                           ++calls;
                           loaded = texture;
                           EXPECT_EQ(error, "");
                       });
    EXPECT_EQ(calls, 0) << "never from inside the call";
    const int frames = framesToLoad();
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(loaded && atOnce);
    // The rows' bytes and the pixels' make about 5 slices of decoding, then 3 bands of upload.
    EXPECT_GE(frames, 8);
    EXPECT_EQ(loaded->pixelWidth(), W);
    EXPECT_EQ(loaded->pixelHeight(), H);
    EXPECT_EQ(cache.find(dir.file("wide.png")), loaded);

    Renderer renderer;
    renderer.beginFrame(2 * shown, H, Rect(0, 0, 2 * shown, H), Rect(0, 0, 2 * shown, H));
    for (int side = 0; side < 2; ++side) {
        Quad q;
        // Each texture is squeezed from 2048 texels into 32 pixels across and drawn 1:1 down. Both
        // are sampled at the same places, so the halves must match exactly.
        const float xs[2] = {side * float(shown), (side + 1) * float(shown)}, ys[2] = {0, H}, us[2] = {0, 1},
                    vs[2] = {1, 0};
        for (int i = 0; i < 4; ++i)
            q.v[i] = {{xs[i & 1], ys[i >> 1]}, {255, 255, 255, 255}, {us[i & 1], vs[i >> 1]}};
        renderer.drawQuad((side ? loaded : atOnce).get(), BlendMode::Normal, q);
    }
    renderer.endFrame();
    const Image shot = renderer.readPixels();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < shown; ++x)
            ASSERT_EQ(shot.at(x, y), shot.at(x + shown, y)) << x << "," << y;
    cache.clear();
    // The screen context ends with this scope, so the fixture's own is made current again for
    // TearDown.
    context->makeCurrent();
}

TEST_F(GLCacheTest, ARefusedPictureFromOutsideCachesNothingAndAnOwnerThatWentHearsNothing) {
    auto& cache = TextureCache::instance();
    // 1 by 1, its one row followed by 16 MB of zeros in the same stream.
    std::string rows(2, '\0');
    // The two bytes before this are the whole picture: a filter byte and one grey sample. What
    // follows decompresses to 16777216 bytes that no row has room for.
    rows += std::string(16 << 20, '\0');
    // compressBound gives the largest size the output could need. compress2 then sets size to what
    // it wrote, and the resize cuts off the unused tail.
    uLongf size = compressBound(uLong(rows.size()));
    std::string idat(size, '\0');
    compress2(reinterpret_cast<Bytef*>(idat.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
              uLong(rows.size()), 9);
    idat.resize(size);
    std::string bomb("\x89PNG\r\n\x1a\n", 8), header;
    testing_png::appendBig32(header, 1);
    testing_png::appendBig32(header, 1);
    // Bit depth 8 and colour type 0, which is greyscale, then the standard compression, filter
    // method and no interlacing.
    header += std::string("\x08\x00\x00\x00\x00", 5);
    testing_png::appendChunk(bomb, "IHDR", header);
    testing_png::appendChunk(bomb, "IDAT", idat);
    testing_png::appendChunk(bomb, "IEND", "");
    const std::string huge = testing_png::blackPng(30000, 30000);
    const std::pair<std::string, std::string> cases[] = {
        {bomb, "the PNG image data runs on past its last row"},
        {huge, "the picture is 30000 by 30000 pixels, beyond the bound of 4096 a side and 10485760 in all"},
        {"not a picture", "not a PNG file"},
    };
    auto owner = std::make_shared<int>(0);
    for (const auto& [bytes, why] : cases) {
        std::vector<std::string> heard;
        cache.loadInSlices(dir.file("x.png"), std::vector<uint8_t>(bytes.begin(), bytes.end()), owner,
                           [&](const std::shared_ptr<Texture>& texture, const std::string& error) {
                               EXPECT_FALSE(texture);
                               heard.push_back(error);
                           });
        // The refusal must come as soon as the surplus is noticed. Working through 16 MB in slices
        // of 256 KB would take 64 frames.
        EXPECT_LE(framesToLoad(), 2);
        // Comparing the whole list also checks that the callback ran exactly once.
        EXPECT_EQ(heard, std::vector<std::string>{why});
        EXPECT_FALSE(cache.find(dir.file("x.png")));
    }

    const auto bytes = fileBytes(dir.file("page.png"));
    bool heard = false;
    cache.loadInSlices(dir.file("page.png"), bytes, owner,
                       [&](const std::shared_ptr<Texture>&, const std::string&) { heard = true; });
    // Dropped before the queue is drained, so the load is still waiting when its owner goes. It
    // must then end without a callback and without a cache entry.
    owner.reset();
    framesToLoad();
    EXPECT_FALSE(heard);
    EXPECT_FALSE(cache.find(dir.file("page.png")));
    // An abandoned load has to leave the count as well, or framesToLoad would run on to its cap.
    EXPECT_EQ(cache.loadingInSlices(), 0);
}

} // namespace
