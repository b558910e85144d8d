/*
 * Checks atlas baking from the inside out: first the rectangle packer alone, then the packing of
 * bitmaps into one page, then whole atlas folders and loose images read from disk, and last the
 * command-line tool run as a separate process. The packing tests paint each pixel with its own
 * source position, so a pixel found on the page tells where it came from. The tests on disk write
 * sources under the fixture's root, bake into its output folder and read the files back.
 */
#include "BakeFixture.h"

#include "Bake/Bake.h"
#include "Bake/Image.h"
#include "Bake/Pack.h"

#include <random>

using namespace bake;

namespace {

// Touching edges do not count as an overlap: with x 0 and width 10 against x 10, the test 10 < 0 +
// 10 fails.
bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Green holds the column and blue the row, each wrapping at 256, while red tells the frames apart.
// Pixels outside the block are left as the Bitmap constructor made them, and the trimming test
// needs those to be transparent.
Bitmap filled(int w, int h, PixelRect block, uint8_t r) {
    Bitmap b(w, h);
    for (int y = block.y; y < block.y + block.h; ++y)
        for (int x = block.x; x < block.x + block.w; ++x) {
            uint8_t* p = b.at(x, y);
            p[0] = r;
            p[1] = static_cast<uint8_t>(x);
            p[2] = static_cast<uint8_t>(y);
            p[3] = 255;
        }
    return b;
}

} // namespace

TEST(MaxRectsPacker, PlacesEveryRectangleInsideTheBinWithoutOverlap) {
    // The seed is fixed so that runs repeat, but the distribution's results may differ between
    // standard libraries, so the checks below hold limits and not exact positions.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(3, 90);
    MaxRectsPacker packer(512, 512);
    std::vector<PixelRect> placed;
    for (int i = 0; i < 200; ++i) {
        const auto r = packer.insert(side(random), side(random));
        // A rectangle that finds no room is skipped and the loop goes on, since a smaller one may
        // still fit.
        if (!r) continue;
        EXPECT_GE(r->x, 0);
        EXPECT_GE(r->y, 0);
        EXPECT_LE(r->x + r->w, 512);
        EXPECT_LE(r->y + r->h, 512);
        for (const auto& other : placed)
            ASSERT_FALSE(overlap(*r, other));
        placed.push_back(*r);
    }
    // Max-rects fills a bin well: these sizes average about 2200 px², so 200 would need 1.7 bins.
    EXPECT_GT(placed.size(), 80u);
    // One pixel wider than the bin can never fit, however low the rectangle is.
    EXPECT_FALSE(packer.insert(513, 1));
}

TEST(PackFrames, TrimsRecordsOffsetsAndExtrudesEdges) {
    // A 40×30 image whose only opaque pixels are a 10×6 block near the top right.
    std::vector<FrameSource> frames{{"b.png", filled(40, 30, {26, 2, 10, 6}, 200)},
                                    {"a.png", filled(8, 8, {0, 0, 8, 8}, 50)},
                                    {"empty.png", Bitmap(6, 4)}};
    const PackedAtlas atlas = packFrames(frames, "x.atlas");
    ASSERT_EQ(atlas.frames.size(), 3u);
    EXPECT_EQ(atlas.frames[0].name, "a.png"); // name order
    const PackedFrame& b = atlas.frames[1];
    EXPECT_EQ(b.rect.w, 10);
    EXPECT_EQ(b.rect.h, 6);
    EXPECT_EQ(b.sourceWidth, 40);
    EXPECT_EQ(b.sourceHeight, 30);
    EXPECT_DOUBLE_EQ(b.offsetX, 31 - 20.0); // trimmed centre x 31, untrimmed 20
    EXPECT_DOUBLE_EQ(b.offsetY, 15 - 5.0);  // trimmed centre y 5 from the top: 10 above the centre
    // The page holds the block's pixels, and its edge pixels repeated one pixel outwards.
    EXPECT_EQ(atlas.page.at(b.rect.x, b.rect.y)[1], 26);
    // Green is the source column. The block starts at column 26, so the pixel left of the
    // rectangle repeats 26; its last column is 26 + 10 - 1 = 35, which the pixel just past the
    // right edge repeats.
    EXPECT_EQ(atlas.page.at(b.rect.x - 1, b.rect.y)[1], 26);
    // Corners are filled too, not just the four sides.
    EXPECT_EQ(atlas.page.at(b.rect.x - 1, b.rect.y - 1)[3], 255);
    EXPECT_EQ(atlas.page.at(b.rect.x + b.rect.w, b.rect.y + b.rect.h - 1)[1], 35);
    // A fully transparent frame keeps one pixel.
    EXPECT_EQ(atlas.frames[2].rect.w, 1);
    // Trimming leaves the original size on record, even for a frame with nothing to draw.
    EXPECT_EQ(atlas.frames[2].sourceWidth, 6);
    // Frames with their extrusions never touch: the padding lies between them.
    for (size_t i = 0; i < atlas.frames.size(); ++i)
        for (size_t j = i + 1; j < atlas.frames.size(); ++j) {
            // The extrusion is added on all four sides but the padding only to the right and
            // below, so the gap between two neighbours is counted once.
            auto grow = [](PixelRect r) {
                return PixelRect{r.x - FRAME_EXTRUDE, r.y - FRAME_EXTRUDE, r.w + 2 * FRAME_EXTRUDE + FRAME_PADDING,
                                 r.h + 2 * FRAME_EXTRUDE + FRAME_PADDING};
            };
            EXPECT_FALSE(overlap(grow(atlas.frames[i].rect), grow(atlas.frames[j].rect)));
        }
}

TEST(PackFrames, ChoosesTheSmallestPageOfAnySize) {
    // Two 300 by 100 frames, 302 by 102 with their edges: stacked they need 302 by 206, which
    // rounds to 304 by 208; a power-of-two page would have been 512 by 256.
    std::vector<FrameSource> frames{{"a.png", filled(300, 100, {0, 0, 300, 100}, 1)},
                                    {"b.png", filled(300, 100, {0, 0, 300, 100}, 2)}};
    const PackedAtlas atlas = packFrames(frames, "two.atlas");
    // The height is 102 + 2 + 102 = 206 before rounding: padding lies between the frames, not
    // after the last one.
    EXPECT_EQ(atlas.page.width, 304);
    EXPECT_EQ(atlas.page.height, 208);
    // Many frames of mixed sizes: every one inside the page, and the page within a fifth of
    // their area.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> side(5, 120);
    std::vector<FrameSource> many;
    long area = 0;
    for (int i = 0; i < 60; ++i) {
        const int w = side(random), h = side(random);
        many.push_back({"f" + std::to_string(i) + ".png", filled(w, h, {0, 0, w, h}, 3)});
        area += static_cast<long>(w + 2 * FRAME_EXTRUDE + FRAME_PADDING) * (h + 2 * FRAME_EXTRUDE + FRAME_PADDING);
    }
    const PackedAtlas packed = packFrames(many, "many.atlas");
    EXPECT_EQ(packed.page.width % PAGE_STEP, 0);
    EXPECT_EQ(packed.page.height % PAGE_STEP, 0);
    // The area includes each frame's extrusion and padding, so the fifth allowed on top is only
    // for gaps the packer leaves. Multiplying before dividing keeps the integer arithmetic from
    // losing the fraction early.
    EXPECT_LT(static_cast<long>(packed.page.width) * packed.page.height, area * 6 / 5);
    for (const auto& f : packed.frames) {
        // The extruded edge must lie on the page as well, but the padding may fall outside it.
        EXPECT_LE(f.rect.x + f.rect.w + FRAME_EXTRUDE, packed.page.width) << f.name;
        EXPECT_LE(f.rect.y + f.rect.h + FRAME_EXTRUDE, packed.page.height) << f.name;
    }
}

TEST(PackFrames, RefusesFramesThatDoNotFitOnePage) {
    // Even without edges and padding, the two frames need 3000 pixels in one direction.
    std::vector<FrameSource> frames{{"a.png", filled(1500, 1500, {0, 0, 1500, 1500}, 1)},
                                    {"b.png", filled(1500, 1500, {0, 0, 1500, 1500}, 2)}};
    try {
        packFrames(frames, "big.atlas");
        FAIL() << "expected an error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("big.atlas"), std::string::npos);
    }
    // An empty list is refused too, rather than giving an empty page.
    EXPECT_THROW(packFrames({}, "none.atlas"), Error);
}

class AtlasBake : public BakeFixture {};

TEST_F(AtlasBake, BakesEveryFrameAtTheStatedScaleUnderItsPngName) {
    write("common/parts.svg", svg(10, 10, "<defs><rect id=\"dot\" width=\"4\" height=\"4\" fill=\"#00ff00\"/></defs>"));
    write("ui/ui_main.atlas/atlas.json", "{\"scale\": 2, \"texture\": \"ui_main.pvr.ccz\"}");
    write("ui/ui_main.atlas/stars.jpg.svg", svg(4, 4, ""));
    write("ui/ui_main.atlas/btn_home.svg", svg(80, 65, "<rect width=\"80\" height=\"65\" fill=\"#ff0000\"/>"));
    // A shape shared from another folder, placed at (10, 20) points.
    write("ui/ui_main.atlas/btn_dot.svg",
          svg(30, 30, "<use xlink:href=\"../../common/parts.svg#dot\" x=\"10\" y=\"20\"/>"));
    // The inputs are compared below as exact paths, so the "../../" in the dot's reference has to
    // be resolved to an absolute, normalised path in this list.
    const auto inputs = bakeAtlas(root / "ui/ui_main.atlas", out / "ui/ui_main.plist", root);

    const auto doc = readJson(out / "ui/ui_main.plist");
    EXPECT_STREQ(doc["format"].GetString(), "qorvane-atlas");
    EXPECT_STREQ(doc["texture"].GetString(), "ui_main.pvr.ccz");
    // Only ".svg" is dropped from "stars.jpg.svg", which already names an image type, whereas
    // "btn_home.svg" becomes "btn_home.png".
    EXPECT_TRUE(doc["frames"].HasMember("stars.jpg"));
    EXPECT_EQ(doc["scale"].GetDouble(), 2);
    const auto& home = doc["frames"]["btn_home.png"];
    EXPECT_EQ(home["size"][0].GetInt(), 160);
    EXPECT_EQ(home["size"][1].GetInt(), 130);
    // The red fill covers the whole canvas, so trimming takes nothing and the rectangle is as wide
    // as the full image.
    EXPECT_EQ(home["rect"][2].GetInt(), 160);
    const auto& dot = doc["frames"]["btn_dot.png"];
    EXPECT_EQ(dot["rect"][2].GetInt(), 8);
    // Dot centre (24, 44) px in a 60×60 image: 6 right of the centre and 14 below it.
    EXPECT_DOUBLE_EQ(dot["offset"][0].GetDouble(), -6);
    // The centre comes from (10 + 2) × 2 = 24 and (20 + 2) × 2 = 44. Against the image centre of
    // 30, the offsets are 24 - 30 = -6 and, with y upwards, 30 - 44 = -14.
    EXPECT_DOUBLE_EQ(dot["offset"][1].GetDouble(), -14);

    const Bitmap page = readTexture(out / "ui/ui_main.pvr.ccz");
    // Half of 160 by 130 leads to the middle of the button, well away from its extruded edges.
    const int x = home["rect"][0].GetInt() + 80, y = home["rect"][1].GetInt() + 65;
    EXPECT_EQ(page.at(x, y)[0], 255);
    EXPECT_EQ(page.at(x, y)[1], 0);
    EXPECT_EQ(page.at(x, y)[3], 255);
    // The shared file is a dependency of the atlas.
    EXPECT_NE(std::find(inputs.begin(), inputs.end(), fs::absolute(root / "common/parts.svg").lexically_normal()),
              inputs.end());
}

TEST_F(AtlasBake, BrokenSourcesNameTheFileAndTheReason) {
    write("a.atlas/one.svg", svg(10, 10, ""));
    write("b.atlas/atlas.json", "{\"scale\": 2,}");
    write("c.atlas/atlas.json", "{\"scale\": 0}");
    write("d.atlas/atlas.json", "{\"scale\": 1}");
    write("d.atlas/mm.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10mm\" height=\"10mm\"/>");
    write("e.atlas/atlas.json", "{\"scale\": 1}");
    write("e.atlas/bad.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"");
    write("f.atlas/atlas.json", "{\"scale\": 1}");
    // From f.atlas, three steps up leave the resources folder. The expected message is about where
    // the path leads, not about whether the file exists.
    write("f.atlas/up.svg", svg(10, 10, "<use xlink:href=\"../../../etc/x.svg#a\"/>"));
    write("g.atlas/atlas.json", "{\"scale\": 1}");
    write("g.atlas/notes.txt", "");
    const struct {
        const char* dir;
        const char* file;
        const char* reason;
    } cases[] = {
        {"a.atlas", "a.atlas/atlas.json", "is missing"},
        {"b.atlas", "b.atlas/atlas.json", "malformed JSON at line 1"},
        {"c.atlas", "c.atlas/atlas.json", "'scale' must be above 0"},
        {"d.atlas", "d.atlas/mm.svg", "plain numbers or px"},
        {"e.atlas", "e.atlas/bad.svg", "is not a valid SVG"},
        {"f.atlas", "f.atlas/up.svg", "outside the resources folder"},
        {"g.atlas", "g.atlas/notes.txt", "does not belong"},
    };
    // The message must hold the full path of the file at fault: for the last four cases that is
    // the picture or stray file, not the folder's atlas.json.
    for (const auto& c : cases) {
        const std::string message = errorOf([&] { bakeAtlas(root / c.dir, out / "x.plist", root); });
        EXPECT_NE(message.find((root / c.file).string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
    EXPECT_FALSE(fs::exists(out / "x.plist"));
}

TEST_F(AtlasBake, LooseImageIsOnePixelAPointUnlessItsSidecarSaysOtherwise) {
    write("splash.svg", svg(64, 32, "<rect width=\"64\" height=\"32\" fill=\"#0000ff\"/>"));
    write("icon.svg", svg(20, 10, "<rect width=\"20\" height=\"10\" fill=\"#0000ff\"/>"));
    write("icon.svg.json", "{\"scale\": 0.5}");
    bakeImage(root / "splash.svg", out / "splash.png", root);
    const auto inputs = bakeImage(root / "icon.svg", out / "icon.png", root);
    const Bitmap splash = readPng(out / "splash.png");
    EXPECT_EQ(splash.width, 64);
    EXPECT_EQ(splash.height, 32);
    EXPECT_EQ(splash.at(10, 10)[2], 255);
    const Bitmap icon = readPng(out / "icon.png");
    // A scale of 0.5 turns 20 by 10 points into 10 by 5 pixels.
    EXPECT_EQ(icon.width, 10);
    EXPECT_EQ(icon.height, 5);
    // The sidecar comes first in the list of inputs, so that a change to it alone can be seen as a
    // change to the image.
    EXPECT_EQ(inputs.front(), root / "icon.svg.json");
    // A picture that only the game draws may ask for texture data, under its own name.
    write("splash.svg.json", "{\"scale\": 1, \"texture\": true}");
    bakeImage(root / "splash.svg", out / "splash.png", root);
    // The output keeps its .png name but no longer holds a PNG, so the PNG reader must refuse it
    // and only the texture reader can open it.
    EXPECT_THROW(readPng(out / "splash.png"), Error);
    EXPECT_EQ(readTexture(out / "splash.png").at(10, 10)[2], 255);
}

TEST_F(AtlasBake, TheToolExitsWithAnErrorNamingTheBrokenSource) {
    const auto bad = write("broken.svg", "not svg at all");
    // The error output goes beside the output folder and not into it, because the fixture does not
    // create that folder and the shell could not open a file there.
    const std::string command = std::string(QORVANE_BAKE_TOOL) + " --root " + root.string() + " image " + bad.string() +
                                " " + (out / "broken.png").string() + " 2>" +
                                (out.parent_path() / "stderr.txt").string();
    const int status = std::system(command.c_str());
    EXPECT_NE(status, 0);
    const std::string err = readFile(out.parent_path() / "stderr.txt");
    // A non-zero status would also come from a tool that failed to start, so the text is what
    // proves that it reached the source and rejected it.
    EXPECT_NE(err.find("qorvane-bake: error: " + bad.string()), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(out / "broken.png"));
}
