// Text rasterising: UTF-8 text in a TrueType or OpenType font, laid out in points and drawn
// into an image at the screen's real pixel density.
//
// Layout is done in design points from the fonts' unscaled metrics, so a text measures the same
// at every pixel density; only the drawing depends on pixels per point. Lines break at '\n',
// and inside a box of fixed width also at spaces (Latin) and between any two characters of
// Chinese, Japanese or Korean text, never putting a closing mark (。、」 ...) at the start of a
// line nor an opening one at its end, and preferring the ends of phrases (LineBreak.h).
//
// A character that the font lacks is taken from the fallback font; one that both lack is drawn
// as the font's missing-glyph box and reported once. Faces and rendered glyphs are cached for
// the whole run. Main thread only.
#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/Render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TextStyle {
    /// Full path of the font file (.ttf, .otf, .ttc; the first face of a collection).
    std::string fontPath;
    /// Size in points: the font's em square at one pixel a point.
    float fontSize = 12;
    Color4B color{255, 255, 255, 255};
    /// Width in points of the outline drawn around every glyph; 0 draws none.
    float outlineWidth = 0;
    Color4B outlineColor{0, 0, 0, 255};
    /// The text box in points. A width of 0 means no wrapping and a box as wide as the longest
    /// line; a height of 0 means a box as tall as the lines.
    Size box{0, 0};
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    /// Distance between two baselines in points; 0 uses the font's own.
    float lineHeight = 0;
};

/// Where a text's lines go, all in points.
struct TextLayout {
    struct Line {
        std::u32string text; // the characters drawn, without the spaces at a break
        float width = 0;     // advance width of the line
        float x = 0;         // left end of the line's pen, from the left edge of the content
        float baseline = 0;  // baseline, from the top edge of the content
    };
    std::vector<Line> lines;
    /// The content: the box (or the lines' extent) plus the outline's width on every side.
    Size size;
    /// Width and height taken by the lines alone, without the outline.
    Size textSize;
};

class TextRenderer {
public:
    static TextRenderer& instance();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Breaks and places the text's lines. A font that cannot be loaded is reported once and
    /// replaced by the fallback font; with neither, the layout is empty.
    TextLayout layout(const std::string& utf8, const TextStyle& style);
    /// Draws the text into a premultiplied RGBA image of the content size times `pixelsPerPoint`
    /// (rounded up to whole pixels). Lines outside a box of fixed height are cut off. Also hands
    /// back the layout when `layoutOut` is given.
    Image render(const std::string& utf8, const TextStyle& style, float pixelsPerPoint,
                 TextLayout* layoutOut = nullptr);

    /// The font that supplies characters a label's font lacks (full path).
    void setFallbackFont(const std::string& fullPath);
    const std::string& fallbackFont() const;
    /// True when the font (or its fallback) has a glyph for the character.
    bool hasGlyph(const std::string& fontPath, char32_t ch, bool orFallback = true);
    /// Frees every cached face and glyph.
    void clearCache();

    /// Longest side of a rendered image, in pixels; larger text is cut off and logged.
    static constexpr int MAX_IMAGE_SIDE = 4096;

private:
    TextRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Decodes UTF-8; a malformed sequence becomes U+FFFD.
std::u32string decodeUtf8(const std::string& utf8);
std::string encodeUtf8(const std::u32string& text);

} // namespace eng
