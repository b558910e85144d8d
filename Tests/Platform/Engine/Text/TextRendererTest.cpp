/*
 * Drives the shared TextRenderer through layout() and render() and compares what it measures with
 * the pixels it draws. The fixture sets the fallback font, empties the Missing record and collects
 * log lines, so a test can count what was reported. Two helpers read the images: pixel() finds one
 * pixel's bytes, and inkRuns() turns alpha into runs of inked rows or columns, which stand for
 * lines or characters. The last test checks UTF-8 decoding by itself and needs no fonts.
 */
#include "Engine/Text/TextRenderer.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Missing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {
namespace {

// The game's fonts come from these Debian packages (fonts-play, fonts-wqy-microhei).
const std::string LATIN_FONT = "/usr/share/fonts/truetype/play/Play-Bold.ttf";
const std::string CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class TextRendererTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so a machine without the fonts reports
    // the missing path instead of a string of odd measurements.
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(LATIN_FONT)) << LATIN_FONT;
        ASSERT_TRUE(std::filesystem::exists(CJK_FONT)) << CJK_FONT;
        TextRenderer::instance().setFallbackFont(CJK_FONT);
        // Missing::contains() is queried below; an entry left by another test could satisfy it.
        Missing::clear();
        setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    // The sink holds a pointer to this fixture, which gtest destroys after each test, so it has to
    // be replaced before then.
    void TearDown() override { setLogSink({}); }

    static TextStyle style(float size = 32) {
        TextStyle s;
        s.fontPath = LATIN_FONT;
        s.fontSize = size;
        return s;
    }

    // gtest builds a new fixture for each test, so this starts empty and its size counts one
    // test's reports.
    std::vector<std::string> log;
};

// Four bytes a pixel, rows stored one after another from the top: in an image 10 wide, x = 3, y =
// 2 starts at byte (2 * 10 + 3) * 4 = 92. Nothing checks the range, so x and y must lie inside the
// image.
const uint8_t* pixel(const Image& im, int x, int y) {
    return &im.pixels[(static_cast<size_t>(y) * im.width + x) * 4];
}

// Rows (or columns) that hold any ink, as [first, last] runs.
std::vector<std::pair<int, int>> inkRuns(const Image& im, bool rows) {
    std::vector<std::pair<int, int>> runs;
    // The outer index walks the axis being reported and the inner one looks across it for ink.
    const int outer = rows ? im.height : im.width;
    const int inner = rows ? im.width : im.height;
    bool inRun = false;
    for (int o = 0; o < outer; ++o) {
        bool ink = false;
        // Stops at the first inked pixel. An alpha of 40 or less counts as empty, so faint
        // anti-aliased edges do not join two runs.
        for (int i = 0; i < inner && !ink; ++i)
            ink = pixel(im, rows ? i : o, rows ? o : i)[3] > 40;
        // Ink on rows 3, 4, 5 and 9 gives {3, 5} and {9, 9}. The run is pushed before back() is
        // used, so back() has an element whenever there is ink.
        if (ink && !inRun) runs.push_back({o, o});
        if (ink) runs.back().second = o;
        inRun = ink;
    }
    return runs;
}

TEST_F(TextRendererTest, SizeInPointsDoesNotDependOnPixelDensity) {
    TextLayout at1, at2;
    const Image one = TextRenderer::instance().render("999,999,999", style(), 1, &at1);
    const Image two = TextRenderer::instance().render("999,999,999", style(), 2, &at2);
    EXPECT_EQ(at1.size, at2.size);
    EXPECT_GT(at1.size.width, 100);
    EXPECT_NEAR(at1.size.height, 32 * 1.0f, 32 * 0.5f); // about one em tall
    // The image takes the width rounded up to whole pixels. The 0.01 absorbs float error: 150.004
    // gives 150, not 151.
    EXPECT_EQ(one.width, static_cast<int>(std::ceil(at1.size.width - 0.01f)));
    // Each image rounds up by itself, so doubling is not exact: a width of 100.3 points gives 101
    // and 201 pixels, not 101 and 202.
    EXPECT_NEAR(two.width, 2 * one.width, 2);
    EXPECT_NEAR(two.height, 2 * one.height, 2);
    EXPECT_TRUE(two.premultiplied);
    // Twice the density gives about four times the inked pixels.
    auto ink = [](const Image& im) {
        long sum = 0;
        for (size_t p = 3; p < im.pixels.size(); p += 4)
            sum += im.pixels[p];
        return sum;
    };
    EXPECT_NEAR(static_cast<double>(ink(two)) / ink(one), 4.0, 0.5);
}

TEST_F(TextRendererTest, OutlineSurroundsTheFillAndWidensTheContent) {
    TextStyle s = style(60);
    s.color = {255, 255, 255, 255};
    s.outlineWidth = 3;
    s.outlineColor = {55, 55, 55, 255};
    TextLayout plain, outlined;
    TextRenderer::instance().layout("I", style(60));
    const Image im = TextRenderer::instance().render("I", s, 1, &outlined);
    plain = TextRenderer::instance().layout("I", style(60));
    // The outline adds its width on both sides: 2 * 3 = 6.
    EXPECT_FLOAT_EQ(outlined.size.width, plain.size.width + 6);
    EXPECT_FLOAT_EQ(outlined.size.height, plain.size.height + 6);

    // Across the middle row of the "I": clear, then grey outline, then white fill, then grey again.
    const int y = im.height / 2;
    std::string seen;
    for (int x = 0; x < im.width; ++x) {
        const uint8_t* p = pixel(im, x, y);
        char c = 0; // anti-aliased pixels between two regions count for neither
        if (p[3] < 40)
            c = '.';
        else if (p[3] == 255 && p[0] == 255)
            c = 'W';
        else if (p[3] == 255 && p[0] == 55)
            c = 'o';
        // A letter is added when the region changes, so the string shows the order of the regions
        // and not their widths: "..ooWWWoo." becomes ".oWo.".
        if (c && (seen.empty() || seen.back() != c)) seen.push_back(c);
    }
    EXPECT_EQ(seen, ".oWo.") << "row " << y;
    // Premultiplied: no channel exceeds alpha anywhere.
    for (size_t p = 0; p < im.pixels.size(); p += 4)
        ASSERT_LE(std::max({im.pixels[p], im.pixels[p + 1], im.pixels[p + 2]}), im.pixels[p + 3]);
}

TEST_F(TextRendererTest, ChineseComesFromTheFallbackFont) {
    // With false the question is about the named font alone; without it the fallback counts too.
    EXPECT_FALSE(TextRenderer::instance().hasGlyph(LATIN_FONT, U'星', false));
    EXPECT_TRUE(TextRenderer::instance().hasGlyph(LATIN_FONT, U'星'));
    TextStyle s = style(40);
    s.outlineWidth = 2;
    s.color = {255, 0, 0, 255};
    const Image im = TextRenderer::instance().render("星光", s, 1);
    // An empty column between the two characters splits the ink in two. This render has no
    // outline, which could narrow that gap.
    EXPECT_EQ(inkRuns(TextRenderer::instance().render("星光", style(40), 1), false).size(), 2u); // both drawn
    long red = 0;
    for (size_t p = 0; p < im.pixels.size(); p += 4)
        red += im.pixels[p] == 255 && im.pixels[p + 1] == 0 && im.pixels[p + 3] == 255;
    EXPECT_GT(red, 100);
    EXPECT_TRUE(log.empty());
}

TEST_F(TextRendererTest, CharacterMissingFromBothFontsIsReportedOnce) {
    const std::string text = "a\xF0\x9F\x9B\xB8"; // U+1F6F8, a flying saucer that neither font has
    TextRenderer::instance().render(text, style(), 1);
    TextRenderer::instance().render(text, style(), 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("U+1F6F8"), std::string::npos) << log[0];
    // The entry names the code point and the font's file name without its folder.
    EXPECT_TRUE(Missing::contains("glyph", "U+1F6F8 in Play-Bold.ttf"));
}

TEST_F(TextRendererTest, UnreadableFontFallsBackAndIsReportedOnce) {
    TextStyle s = style();
    s.fontPath = "/nonexistent/font.ttf";
    const TextLayout a = TextRenderer::instance().layout("Hi", s);
    const TextLayout b = TextRenderer::instance().layout("Hi", s);
    EXPECT_GT(a.size.width, 0);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TextRendererTest, WrapsInsideABoxAndCutsWhatOverflowsIt) {
    TextStyle s = style(22);
    // A height of 0 leaves the height open, so the text wraps at 120 and grows downwards.
    s.box = {120, 0};
    const TextLayout wrapped = TextRenderer::instance().layout("the quick brown fox jumps over", s);
    ASSERT_GE(wrapped.lines.size(), 3u);
    for (const auto& line : wrapped.lines) {
        EXPECT_LE(line.width, 120.0f) << encodeUtf8(line.text);
        EXPECT_NE(line.text.front(), U' ');
        EXPECT_NE(line.text.back(), U' ');
    }
    // The size is that of the box, even when every line is narrower.
    EXPECT_FLOAT_EQ(wrapped.size.width, 120);
    const Image im = TextRenderer::instance().render("the quick brown fox jumps over", s, 1);
    // Holds as long as an empty row parts each line from the next.
    EXPECT_EQ(inkRuns(im, true).size(), wrapped.lines.size());

    // A box of fixed height keeps its size and cuts the lines below it.
    s.box = {120, 40};
    const Image cut = TextRenderer::instance().render("the quick brown fox jumps over", s, 1);
    ASSERT_EQ(cut.height, 40);
    // Both images are 120 wide, so the cut one must equal the first 120 * 40 * 4 = 19200 bytes of
    // the other. This form of std::equal does not check the second range, so im has to be at least
    // as tall.
    EXPECT_TRUE(std::equal(cut.pixels.begin(), cut.pixels.end(), im.pixels.begin()));

    // Chinese breaks between characters, and never before the full stop.
    TextStyle cn = style(20);
    cn.box = {100, 0};
    const TextLayout zh = TextRenderer::instance().layout("星星落下來了，醒來成為小小的外星人。", cn);
    ASSERT_GE(zh.lines.size(), 3u);
    for (const auto& line : zh.lines) {
        EXPECT_LE(line.width, 100.0f);
        EXPECT_NE(line.text.front(), U'，');
        EXPECT_NE(line.text.front(), U'。');
    }
}

TEST_F(TextRendererTest, AlignsLinesInTheBox) {
    struct Case {
        TextHAlign h;
        TextVAlign v;
        float left, top; // where the ink's box sits, as fractions of the free space
    };
    const Case cases[] = {
        {TextHAlign::Left, TextVAlign::Top, 0, 0},
        {TextHAlign::Center, TextVAlign::Center, 0.5f, 0.5f},
        {TextHAlign::Right, TextVAlign::Bottom, 1, 1},
    };
    for (const Case& c : cases) {
        TextStyle s = style(30);
        s.box = {300, 200};
        s.hAlign = c.h;
        s.vAlign = c.v;
        TextLayout layout;
        const Image im = TextRenderer::instance().render("Mm", s, 1, &layout);
        ASSERT_EQ(im.width, 300);
        ASSERT_EQ(im.height, 200);
        const auto cols = inkRuns(im, false);
        const auto rows = inkRuns(im, true);
        ASSERT_FALSE(cols.empty());
        ASSERT_FALSE(rows.empty());
        // Alignment shares out the space the text leaves: text 100 wide in a box of 300 leaves
        // 200, so the centred line starts at 100 and the right-aligned one at 200.
        const float freeW = 300 - layout.textSize.width;
        const float freeH = 200 - layout.textSize.height;
        // Ink sits within a few pixels of the pen box: side bearings and the ascent's headroom.
        EXPECT_NEAR(cols.front().first, c.left * freeW, 6) << static_cast<int>(c.h);
        EXPECT_NEAR(rows.front().first, c.top * freeH, layout.textSize.height * 0.4f) << static_cast<int>(c.v);
        EXPECT_NEAR(layout.lines[0].x, c.left * freeW, 0.01f);
    }

    // Lines of different widths are each centred on the longest when there is no box.
    TextStyle s = style(30);
    s.hAlign = TextHAlign::Center;
    const TextLayout two = TextRenderer::instance().layout("Next chance\n00:00", s);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_FLOAT_EQ(two.lines[0].x, 0);
    EXPECT_NEAR(two.lines[1].x + two.lines[1].width / 2, two.lines[0].width / 2, 0.01f);
}

TEST_F(TextRendererTest, LineHeightSpacesTheBaselines) {
    TextStyle s = style(20);
    // Smaller than the font size, so the spacing must come from this setting.
    s.lineHeight = 18;
    const TextLayout l = TextRenderer::instance().layout("one\ntwo\nthree", s);
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_FLOAT_EQ(l.lines[1].baseline - l.lines[0].baseline, 18);
    EXPECT_FLOAT_EQ(l.lines[2].baseline - l.lines[1].baseline, 18);
    const TextLayout one = TextRenderer::instance().layout("one", s);
    // Three lines add two baseline steps to the height of one: 2 * 18 = 36.
    EXPECT_FLOAT_EQ(l.size.height, one.size.height + 36);
}

TEST_F(TextRendererTest, EmptyTextHasNoSizeUnlessBoxed) {
    EXPECT_EQ(TextRenderer::instance().layout("", style()).size, Size(0, 0));
    TextStyle s = style();
    s.box = {50, 20};
    // The box is in points, so density 2 doubles it to 100 by 40 pixels though nothing is drawn.
    const Image im = TextRenderer::instance().render("", s, 2);
    EXPECT_EQ(im.width, 100);
    EXPECT_EQ(im.height, 40);
}

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE6\x98\x9F\xF0\x9F\x9B\xB8"), (std::u32string{U'a', 0xE9, 0x661F, 0x1F6F8}));
    EXPECT_EQ(decodeUtf8("\xC3"), std::u32string{0xFFFD});          // cut short
    EXPECT_EQ(decodeUtf8("\xC3z"), (std::u32string{0xFFFD, U'z'})); // the breaking byte survives
    // The two bytes would spell U+002F, which fits in one; the pair gives one replacement
    // character, not two.
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), std::u32string{0xFFFD});      // overlong
    // The three bytes would spell U+D800 and are likewise replaced as one unit.
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), std::u32string{0xFFFD});  // a surrogate
    EXPECT_EQ(decodeUtf8("\xFF"), std::u32string{0xFFFD});
    const std::u32string round = U"Qorvane 星 ★ 🛸";
    EXPECT_EQ(decodeUtf8(encodeUtf8(round)), round);
}

} // namespace
} // namespace eng
