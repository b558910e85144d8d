#include "Engine/Text/LineBreak.h"
#include "Engine/Text/TextRenderer.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(LineBreak, BreakOpportunities) {
    struct Case {
        char32_t before, after;
        bool allowed;
    };
    const Case cases[] = {
        {U' ', U'a', true},    // after a space
        {U'a', U' ', false},   // never before the space itself
        {U'a', U'b', false},   // inside a Latin word
        {U'字', U'字', true},  // between two ideographs
        {U'か', U'な', true},  // between two kana
        {U'a', U'字', true},   // Latin next to CJK
        {U'字', U'。', false}, // no closing stop at a line start
        {U'字', U'、', false}, // nor a comma
        {U'字', U'」', false}, // nor a closing bracket
        {U'ッ', U'ト', true},  // a small kana may end a line ...
        {U'ト', U'ッ', false}, // ... but not start one
        {U'ス', U'ー', false}, // nor the long-vowel mark
        {U'「', U'字', false}, // no opening bracket at a line end
        {U'字', U'！', false}, // fullwidth punctuation stays with its sentence
        {U'！', U'字', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canBreakBetween(c.before, c.after), c.allowed)
            << encodeUtf8(std::u32string{c.before}) << "|" << encodeUtf8(std::u32string{c.after});
}

std::vector<std::u32string> wrap(const std::u32string& text, float maxWidth) {
    const std::vector<float> advances(text.size(), 1.0f); // one unit a character
    std::vector<std::u32string> lines;
    for (const LineSpan& s : breakLines(text, advances, maxWidth))
        lines.push_back(text.substr(s.begin, s.end - s.begin));
    return lines;
}

TEST(LineBreak, FillsLinesGreedily) {
    using Lines = std::vector<std::u32string>;
    EXPECT_EQ(wrap(U"one two three", 0), Lines{U"one two three"});
    EXPECT_EQ(wrap(U"one two three", 7), (Lines{U"one two", U"three"}));
    EXPECT_EQ(wrap(U"one two three", 8), (Lines{U"one two", U"three"})); // the space at the break is dropped
    EXPECT_EQ(wrap(U"one   two", 4), (Lines{U"one", U"two"}));           // so is a whole run of them
    EXPECT_EQ(wrap(U"abcdefgh", 3), (Lines{U"abc", U"def", U"gh"}));     // a word wider than the box is split
    EXPECT_EQ(wrap(U"", 5), Lines{U""});
}

TEST(LineBreak, KeepsClosingMarksOffTheLineStart) {
    using Lines = std::vector<std::u32string>;
    EXPECT_EQ(wrap(U"一二三四五六", 4), (Lines{U"一二三四", U"五六"}));
    // The full stop would start the second line, so the ideograph before it moves down too.
    EXPECT_EQ(wrap(U"一二三四。五", 4), (Lines{U"一二三", U"四。五"}));
    // An opening bracket never ends a line: it moves down with what it opens.
    EXPECT_EQ(wrap(U"一二三「四五」", 4), (Lines{U"一二三", U"「四五」"}));
    // Latin words inside Japanese still break only at their ends.
    EXPECT_EQ(wrap(U"あいLEVEL", 4), (Lines{U"あい", U"LEVE", U"L"}));
}

} // namespace
} // namespace eng
