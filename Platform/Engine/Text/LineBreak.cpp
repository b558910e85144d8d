#include "Engine/Text/LineBreak.h"

#include <algorithm>

namespace eng {

namespace {

constexpr std::u32string_view NO_LINE_START =
    U",.!?:;)]}%\u00BB\u2019\u201D\u2026\u2025\u3001\u3002\u300D\u300F\u3011\u3009\u300B\u3015\u3017\u3019\u301F"
    U"\uFF09\uFF3D\uFF5D\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF01\uFF05\uFF60\u30FB\u30FC\u2010\u301C\uFF5E\u3005\u303B"
    U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096"
    U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6"
    U"\u309D\u309E\u30FD\u30FE";

constexpr std::u32string_view NO_LINE_END =
    U"([{\u00AB\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301D\uFF08\uFF3B\uFF5B\uFF5F";

bool isSpace(char32_t ch) {
    return ch == U' ' || ch == 0x3000;
}

bool noLineStart(char32_t ch) {
    return NO_LINE_START.find(ch) != std::u32string_view::npos || (ch >= 0x31F0 && ch <= 0x31FF);
}

bool noLineEnd(char32_t ch) {
    return NO_LINE_END.find(ch) != std::u32string_view::npos;
}

// Marks that close a phrase of Chinese or Japanese: a line that ends on one reads as a whole.
constexpr std::u32string_view PHRASE_END = U"\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\u2026\u2025"
                                           U"\u300D\u300F\u3011\u3009\u300B\u3015\u3017\u3019\u301F\uFF09\u201D\u2019";

bool endsPhrase(char32_t ch) {
    return PHRASE_END.find(ch) != std::u32string_view::npos;
}

/// The fewest characters, besides closing marks, that a last line broken off Chinese or Japanese
/// text carries: fewer read as a leftover of the line above.
constexpr size_t MIN_LAST_LINE = 3;

} // namespace

bool isCjk(char32_t ch) {
    return (ch >= 0x2E80 && ch <= 0x9FFF) || (ch >= 0xAC00 && ch <= 0xD7AF) || (ch >= 0xF900 && ch <= 0xFAFF) ||
           (ch >= 0xFE30 && ch <= 0xFE4F) || (ch >= 0xFF00 && ch <= 0xFFEF) || (ch >= 0x20000 && ch <= 0x3FFFF);
}

bool canBreakBetween(char32_t before, char32_t after) {
    if (isSpace(after)) return false; // the break comes after the whole run of spaces
    if (noLineStart(after) || noLineEnd(before)) return false;
    if (isSpace(before)) return true;
    return isCjk(before) || isCjk(after);
}

std::vector<LineSpan> breakLines(const std::u32string& paragraph, const std::vector<float>& advances, float maxWidth) {
    std::vector<LineSpan> lines;
    const size_t n = paragraph.size();
    auto trimmedEnd = [&](size_t begin, size_t end) {
        while (end > begin && isSpace(paragraph[end - 1]))
            --end;
        return end;
    };
    auto widthOf = [&](size_t begin, size_t end) {
        float w = 0;
        for (size_t i = begin; i < trimmedEnd(begin, end); ++i)
            w += advances[i];
        return w;
    };
    // Breaks between characters of Chinese or Japanese, where no space shows the reader a pause.
    auto cjkBreak = [&](size_t at) {
        return at > 0 && at < n && !isSpace(paragraph[at - 1]) && (isCjk(paragraph[at - 1]) || isCjk(paragraph[at]));
    };
    auto phraseBreak = [&](size_t at) { return cjkBreak(at) && endsPhrase(paragraph[at - 1]); };
    // Where the phrase that starts at `from` ends: after its closing mark, or at the paragraph's end.
    auto phraseEnd = [&](size_t from) {
        size_t at = from + 1;
        while (at < n && !phraseBreak(at))
            ++at;
        return at;
    };
    auto lettersIn = [&](size_t begin, size_t end) {
        size_t count = 0;
        for (size_t i = begin; i < end; ++i)
            count += !isSpace(paragraph[i]) && !endsPhrase(paragraph[i]) && !noLineStart(paragraph[i]);
        return count;
    };
    if (maxWidth <= 0 || n == 0) {
        lines.push_back({0, n});
        return lines;
    }
    // Widths are summed in float; a hair of tolerance keeps a text that exactly fits on one line.
    const float limit = maxWidth * 1.0001f + 1e-4f;
    std::vector<size_t> breaks; // where each line was broken off the next, before its spaces
    size_t start = 0;
    while (start < n) {
        float width = 0;
        size_t lastBreak = start;
        size_t lastPhrase = start;
        float phraseWidth = 0;
        size_t end = n;
        for (size_t i = start; i < n; ++i) {
            if (i > start && canBreakBetween(paragraph[i - 1], paragraph[i])) {
                lastBreak = i;
                if (phraseBreak(i)) {
                    lastPhrase = i;
                    phraseWidth = width;
                }
            }
            width += advances[i];
            if (i > start && !isSpace(paragraph[i]) && width > limit) {
                end = lastBreak > start ? lastBreak : i;
                // Chinese and Japanese may break between any two characters, so the line ends
                // after its last phrase instead when that leaves it at least half full, or when
                // the phrase that follows then fits whole on the next line.
                if (cjkBreak(end) && !phraseBreak(end) && lastPhrase > start &&
                    (phraseWidth >= maxWidth / 2 || (lettersIn(start, lastPhrase) >= MIN_LAST_LINE &&
                                                     widthOf(lastPhrase, phraseEnd(lastPhrase)) <= limit)))
                    end = lastPhrase;
                break;
            }
        }
        lines.push_back({start, trimmedEnd(start, end)});
        breaks.push_back(end);
        start = end;
        while (start < n && isSpace(paragraph[start]))
            ++start;
    }

    // A last line of a character or two broken off Chinese or Japanese takes more from the line
    // above: from its last phrase's end, when the line above keeps enough, else just enough.
    if (lines.size() >= 2 && cjkBreak(breaks[breaks.size() - 2]) &&
        lettersIn(lines.back().begin, lines.back().end) < MIN_LAST_LINE) {
        LineSpan& above = lines[lines.size() - 2];
        size_t chosen = 0;
        for (size_t at = breaks[breaks.size() - 2] - 1; at > above.begin; --at) {
            if (widthOf(at, n) > limit || lettersIn(above.begin, at) < MIN_LAST_LINE) break;
            if (!canBreakBetween(paragraph[at - 1], paragraph[at])) continue;
            if (phraseBreak(at)) {
                chosen = at;
                break;
            }
            if (!chosen && lettersIn(at, n) >= MIN_LAST_LINE) chosen = at;
        }
        if (chosen) {
            above.end = trimmedEnd(above.begin, chosen);
            lines.back().begin = chosen;
        }
    }
    return lines;
}

} // namespace eng
