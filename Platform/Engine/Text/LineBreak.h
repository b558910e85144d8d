// Where lines of text may break, and the greedy filling of a box's width with them.
//
// A line may break after a run of spaces, and between two characters of which one is Chinese,
// Japanese or Korean, except before a mark that may not start a line (closing brackets and
// punctuation, small kana, the long-vowel mark) and after one that may not end a line (opening
// brackets). A word wider than the box is split where it overflows.
//
// Chinese and Japanese text, which shows no spaces between its words, is broken where a phrase
// ends (after a comma, a full stop or a closing bracket) rather than wherever the width runs out,
// when that leaves the line at least half full or the next phrase then fits whole on the next
// line. Its last line never carries only one or two characters: it takes more from the line
// above, its whole last phrase when that fits.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

/// A line as a range of a paragraph's characters, spaces at the break left out.
struct LineSpan {
    size_t begin = 0;
    size_t end = 0;
};

/// True when a line may end after `before` and the next begin with `after`.
bool canBreakBetween(char32_t before, char32_t after);
/// True for characters laid out one by one in Chinese, Japanese and Korean text.
bool isCjk(char32_t ch);

/// Breaks one paragraph (no '\n' inside) into lines no wider than `maxWidth`, given each
/// character's advance in the same unit. A `maxWidth` of 0 or less keeps the paragraph on one
/// line. An empty paragraph gives one empty line.
std::vector<LineSpan> breakLines(const std::u32string& paragraph, const std::vector<float>& advances, float maxWidth);

} // namespace eng
