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
    EXPECT_EQ(wrap(U"一二三四五六七", 4), (Lines{U"一二三四", U"五六七"}));
    // The full stop would start the second line, so the ideograph before it moves down too.
    EXPECT_EQ(wrap(U"一二三四。五", 4), (Lines{U"一二三", U"四。五"}));
    // An opening bracket never ends a line: it moves down with what it opens.
    EXPECT_EQ(wrap(U"一二三「四五」", 4), (Lines{U"一二三", U"「四五」"}));
    // Latin words inside Japanese still break only at their ends.
    EXPECT_EQ(wrap(U"あいLEVEL", 4), (Lines{U"あい", U"LEVE", U"L"}));
}

// Chinese and Japanese break between any two characters; the breaker still ends a line where a
// phrase ends when that costs at most half the line, and never leaves a character or two alone on
// the last line.
TEST(LineBreak, BreaksChineseAndJapaneseBetweenPhrasesAndLeavesNoCharacterAlone) {
    using Lines = std::vector<std::u32string>;
    const struct {
        const char* what;
        std::u32string text;
        float width;
        Lines lines;
    } cases[] = {
        {"after the phrase that fills half the line",
         U"一二三四五，六七八九十一二",
         8,
         {U"一二三四五，", U"六七八九十一二"}},
        {"a phrase's end is any closing mark", U"一二三四」五六七八九十一", 8, {U"一二三四」", U"五六七八九十一"}},
        {"not after a phrase that fills less",
         U"一二三，四五六七八九十一二三",
         9,
         {U"一二三，四五六七八", U"九十一二三"}},
        {"unless the next phrase then fits whole",
         U"一二三，四五六七八。九十一二三四五六",
         9,
         {U"一二三，", U"四五六七八。", U"九十一二三四五六"}},
        {"and the line keeps enough", U"一二，三四五六七八九十", 8, {U"一二，三四五六七", U"八九十"}},
        {"kana too", U"あいうえお、かきくけこさし", 8, {U"あいうえお、", U"かきくけこさし"}},
        {"a lone character takes two more along", U"一二三四五六七八九", 8, {U"一二三四五六", U"七八九"}},
        {"its full stop does not count", U"一二三四五六七八九。", 8, {U"一二三四五六", U"七八九。"}},
        {"or the whole last phrase, when it fits", U"一二三，四五六七八九十", 9, {U"一二三，", U"四五六七八九十"}},
        {"the line above keeps enough", U"一二三四五", 4, {U"一二三四", U"五"}},
        {"the line above gives, not the first", U"一二三四五六七八九十", 4, {U"一二三四", U"五六七", U"八九十"}},
        {"Latin words break at their spaces as before", U"one two three x", 13, {U"one two three", U"x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrap(c.text, c.width), c.lines) << c.what;
}

} // namespace
} // namespace eng
