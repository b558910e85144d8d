/*
 * Turns UTF-8 text into positioned lines, then into a premultiplied RGBA image, with FreeType.
 * Impl::layout measures in points: it decodes the text, splits it into paragraphs, finds a face
 * and glyph for each character and lets breakLines divide the advances into lines. render runs the
 * same layout, keeps the placed glyphs, scales them to pixels and merges their cached coverage
 * bitmaps. Faces and bitmaps live in one process-wide instance without locking, so calls from
 * different threads must not overlap.
 */
#include "Engine/Text/TextRenderer.h"

#include "Engine/Base/Log.h"
#include "Engine/Base/Missing.h"
#include "Engine/Text/LineBreak.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <unordered_map>

namespace eng {

namespace {

// Rendered glyphs kept at most; a few thousand cover every text of a game at one density.
constexpr size_t MAX_CACHED_GLYPHS = 8192;

// The fallback that the desktop packages install (fonts-wqy-microhei); a game may name another.
constexpr const char* DEFAULT_FALLBACK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A loaded font with its metrics in font units, which hold for every text size. The two maps
// remember FreeType lookups, including characters the font lacks (glyph 0).
struct Face {
    FT_Face face = nullptr;
    float unitsPerEm = 1000;
    float ascender = 0;  // font units, up from the baseline
    float descender = 0; // font units, negative below the baseline
    float height = 0;    // font units, baseline to baseline
    std::unordered_map<char32_t, unsigned> glyphOf;
    std::unordered_map<unsigned, float> advanceOf; // font units
};

// Coverage of one glyph at one pixel size, rows packed without padding from the top down. A space,
// or a glyph that failed to render, has no pixels.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0; // pixels from the pen to the bitmap's left edge
    int top = 0;  // pixels from the baseline up to the bitmap's top edge
    std::vector<uint8_t> alpha;
};

// One drawn glyph of a line: which face, which glyph, where its pen stands in points.
struct PlacedGlyph {
    // Points into Impl::faces, so the face cache must not be cleared while placed glyphs are in
    // use.
    Face* face;
    unsigned glyph;
    // Counted from the line's own start; the line's x is added when drawing.
    float penX;
};

} // namespace

struct TextRenderer::Impl {
    FT_Library library = nullptr;
    FT_Stroker stroker = nullptr;
    std::string fallbackPath = DEFAULT_FALLBACK_FONT;
    std::map<std::string, std::unique_ptr<Face>> faces; // by path; null when it failed to load
    // (face, pixel size in 1/64, glyph, stroke radius in 1/64; 0 for the fill)
    std::map<std::tuple<FT_Face, long, unsigned, long>, GlyphBitmap> glyphs;

    // With a null library, face() loads nothing and every layout comes back empty, so no later
    // call reaches FreeType.
    Impl() {
        if (FT_Init_FreeType(&library) != 0) {
            logLine("TextRenderer: FreeType could not be initialised, no text will be drawn");
            library = nullptr;
            return;
        }
        FT_Stroker_New(library, &stroker);
    }

    ~Impl() {
        glyphs.clear();
        // Faces and the stroker go before the library: FT_Done_FreeType destroys the faces it
        // still owns, so releasing them afterwards would free them twice.
        for (auto& [path, face] : faces)
            if (face) FT_Done_Face(face->face);
        faces.clear();
        if (stroker) FT_Stroker_Done(stroker);
        if (library) FT_Done_FreeType(library);
    }

    Face* face(const std::string& path) {
        auto found = faces.find(path);
        if (found != faces.end()) return found->second.get();
        std::unique_ptr<Face> loaded;
        FT_Face ft = nullptr;
        // Index 0 takes the first font of a collection file.
        if (library && !path.empty() && FT_New_Face(library, path.c_str(), 0, &ft) == 0) {
            // Bitmap-only fonts are refused, because layout scales font units and the outline
            // effect needs real outlines.
            if (FT_IS_SCALABLE(ft)) {
                loaded = std::make_unique<Face>();
                loaded->face = ft;
                loaded->unitsPerEm = ft->units_per_EM > 0 ? ft->units_per_EM : 1000;
                loaded->ascender = ft->ascender;
                loaded->descender = ft->descender;
                // A font that gives no line height gets ascender minus descender: 800 and -200
                // make 1000.
                loaded->height = ft->height > 0 ? ft->height : ft->ascender - ft->descender;
                // Makes FT_Get_Char_Index take Unicode code points.
                FT_Select_Charmap(ft, FT_ENCODING_UNICODE);
            } else {
                FT_Done_Face(ft);
                logf("TextRenderer: font [%s] has no outlines", path.c_str());
            }
        } else {
            logf("TextRenderer: font [%s] could not be loaded", path.c_str());
        }
        Face* result = loaded.get();
        // Failures are stored as null too, so a bad path is tried and logged once until
        // clearCache() forgets it.
        faces.emplace(path, std::move(loaded));
        return result;
    }

    unsigned glyphIndex(Face& f, char32_t ch) {
        auto found = f.glyphOf.find(ch);
        if (found != f.glyphOf.end()) return found->second;
        const unsigned index = FT_Get_Char_Index(f.face, ch);
        f.glyphOf.emplace(ch, index);
        return index;
    }

    float advanceUnits(Face& f, unsigned glyph) {
        auto found = f.advanceOf.find(glyph);
        if (found != f.advanceOf.end()) return found->second;
        FT_Fixed advance = 0;
        // Unscaled advances do not depend on the pixel size that bitmap() last set on this shared
        // face.
        FT_Get_Advance(f.face, glyph, FT_LOAD_NO_SCALE, &advance);
        const float units = static_cast<float>(advance);
        f.advanceOf.emplace(glyph, units);
        return units;
    }

    // Reported once per character and font, by the font's file name.
    void reportMissing(const std::string& fontPath, char32_t ch) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
        const size_t slash = fontPath.find_last_of('/');
        Missing::report("glyph", std::string(code) + " in " +
                                     (slash == std::string::npos ? fontPath : fontPath.substr(slash + 1)));
    }

    // The face and glyph that draw a character: the font's own, else the fallback's, else the
    // font's missing-glyph box.
    std::pair<Face*, unsigned> resolve(Face* primary, const std::string& primaryPath, char32_t ch) {
        if (primary) {
            if (const unsigned g = glyphIndex(*primary, ch)) return {primary, g};
        }
        Face* fallback = face(fallbackPath);
        // No second lookup when the font is itself the fallback.
        if (fallback && fallback != primary) {
            if (const unsigned g = glyphIndex(*fallback, ch)) return {fallback, g};
        }
        reportMissing(primaryPath.empty() ? fallbackPath : primaryPath, ch);
        // Glyph 0 is the missing-glyph box. One of the two faces is non-null here, because layout
        // returns early when neither loads.
        return {primary ? primary : fallback, 0};
    }

    // Gives a glyph's coverage from the cache, rendering it on first use. A radius of 0 gives the
    // fill; a larger one gives the shape grown outwards by that much.
    const GlyphBitmap* bitmap(Face& f, long pixelSize64, unsigned glyph, long strokeRadius64) {
        // The key holds the face's address, so bitmaps must be dropped whenever faces are
        // released.
        const auto key = std::make_tuple(f.face, pixelSize64, glyph, strokeRadius64);
        auto found = glyphs.find(key);
        if (found != glyphs.end()) return &found->second;

        GlyphBitmap out;
        // Sizes are in 1/64 units, and at 72 dpi a point is a pixel, so 1024 means 16 pixels per
        // em. The size is set every time because one face serves all sizes.
        if (FT_Set_Char_Size(f.face, 0, pixelSize64, 72, 72) == 0 &&
            FT_Load_Glyph(f.face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0) {
            FT_Glyph g = nullptr;
            if (FT_Get_Glyph(f.face->glyph, &g) == 0) {
                bool ok = true;
                if (strokeRadius64 > 0 && g->format == FT_GLYPH_FORMAT_OUTLINE && stroker) {
                    FT_Stroker_Set(stroker, strokeRadius64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
                    // Keeps the outer border only, so the result covers the glyph's inside as well
                    // and can lie under the fill without a gap. On success g is replaced by the
                    // stroked glyph.
                    ok = FT_Glyph_StrokeBorder(&g, stroker, false, true) == 0;
                }
                // Replaces g with the bitmap glyph; whichever glyph g then holds is released once
                // below.
                if (ok && FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
                    auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
                    const FT_Bitmap& bm = bg->bitmap;
                    out.width = static_cast<int>(bm.width);
                    out.height = static_cast<int>(bm.rows);
                    out.left = bg->left;
                    out.top = bg->top;
                    out.alpha.resize(static_cast<size_t>(out.width) * out.height);
                    for (int y = 0; y < out.height; ++y) {
                        // The pitch can exceed the width, so rows are copied one by one.
                        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
                        std::copy(row, row + out.width, out.alpha.begin() + static_cast<ptrdiff_t>(y) * out.width);
                    }
                }
                FT_Done_Glyph(g);
            }
        }
        // Every new pixel density (a window being resized) brings a new set of bitmaps; start
        // afresh rather than keep them all. The pointer handed back stays valid until the next call.
        if (glyphs.size() >= MAX_CACHED_GLYPHS) glyphs.clear();
        // A glyph that could not be rendered is cached empty, so it draws nothing and is not tried
        // again.
        return &glyphs.emplace(key, std::move(out)).first->second;
    }

    // Lays out the text; `placed` receives the glyphs of each line.
    TextLayout layout(const std::string& utf8, const TextStyle& style, std::vector<std::vector<PlacedGlyph>>* placed) {
        TextLayout result;
        // No font named means the fallback's alone, as for a label whose font is missing.
        Face* primary = style.fontPath.empty() ? nullptr : face(style.fontPath);
        // One face sets the line metrics, so characters taken from the fallback do not move the
        // baselines.
        Face* metrics = primary ? primary : face(fallbackPath);
        // Written as a negated comparison so that NaN is refused too.
        if (!metrics || !(style.fontSize > 0) || !std::isfinite(style.fontSize)) return result;

        // With 1000 units per em at 20 points the scale is 0.02: an ascender of 800 becomes 16
        // points, a descender of -200 becomes 4 and a height of 1200 becomes 24.
        const float scale = style.fontSize / metrics->unitsPerEm; // points per font unit
        const float ascent = metrics->ascender * scale;
        const float descent = -metrics->descender * scale;
        const float lineHeight = style.lineHeight > 0 ? style.lineHeight : metrics->height * scale;
        const float pad = std::max(0.0f, style.outlineWidth);

        // Characters, their glyphs and advances, paragraph by paragraph.
        const std::u32string text = decodeUtf8(utf8);
        // Starts with one paragraph, so text without a newline has one and "a\n" has two, the
        // second an empty line.
        std::vector<std::u32string> paragraphs(1);
        // Control characters other than newline and tab are dropped, so "a\r\nb" splits just like
        // "a\nb".
        for (char32_t ch : text) {
            if (ch == U'\n')
                paragraphs.emplace_back();
            else if (ch == U'\t')
                paragraphs.back().push_back(U' ');
            else if (ch >= 0x20 && ch != 0x7F)
                paragraphs.back().push_back(ch);
        }

        std::vector<std::vector<PlacedGlyph>> lineGlyphs;
        for (const std::u32string& paragraph : paragraphs) {
            std::vector<std::pair<Face*, unsigned>> drawn;
            std::vector<float> advances;
            drawn.reserve(paragraph.size());
            advances.reserve(paragraph.size());
            for (char32_t ch : paragraph) {
                auto [f, g] = resolve(primary, style.fontPath, ch);
                drawn.emplace_back(f, g);
                // Each face uses its own em: 500 of 1000 units and 1024 of 2048 both give 10
                // points at size 20.
                advances.push_back(advanceUnits(*f, g) * style.fontSize / f->unitsPerEm);
            }
            // The box width is the room for the text alone; the outline's padding is added outside
            // it.
            for (const LineSpan& span : breakLines(paragraph, advances, style.box.width)) {
                TextLayout::Line line;
                line.text = paragraph.substr(span.begin, span.end - span.begin);
                std::vector<PlacedGlyph> glyphsOfLine;
                float pen = 0;
                // The pen restarts at 0 on each line. Spaces at a break are outside the span, so
                // they add nothing to the width used for alignment.
                for (size_t i = span.begin; i < span.end; ++i) {
                    glyphsOfLine.push_back({drawn[i].first, drawn[i].second, pen});
                    pen += advances[i];
                }
                line.width = pen;
                result.lines.push_back(std::move(line));
                lineGlyphs.push_back(std::move(glyphsOfLine));
            }
        }
        // breakLines gives one empty line for an empty paragraph; without this step an empty label
        // would be one line high.
        if (text.empty()) {
            result.lines.clear();
            lineGlyphs.clear();
        }

        float widest = 0;
        for (const auto& line : result.lines)
            widest = std::max(widest, line.width);
        const size_t count = result.lines.size();
        // The first line takes ascent plus descent and each further one a line height: three lines
        // at 16, 4 and 24 points make 68.
        const float textHeight = count == 0 ? 0 : ascent + descent + lineHeight * static_cast<float>(count - 1);
        result.textSize = {widest, textHeight};

        const float innerW = style.box.width > 0 ? style.box.width : widest;
        const float innerH = style.box.height > 0 ? style.box.height : textHeight;
        result.size = {innerW + 2 * pad, innerH + 2 * pad};

        // Text taller than a fixed box gets a negative offset: 68 points centred in 40 start 14
        // above the box's top.
        float top = pad;
        if (style.vAlign == TextVAlign::Center)
            top += (innerH - textHeight) / 2;
        else if (style.vAlign == TextVAlign::Bottom)
            top += innerH - textHeight;
        for (size_t i = 0; i < count; ++i) {
            auto& line = result.lines[i];
            // Counted downwards from the top of the content: with an ascent of 16, a line height
            // of 24 and no padding, the second line's baseline is at 40.
            line.baseline = top + ascent + lineHeight * static_cast<float>(i);
            float x = 0;
            if (style.hAlign == TextHAlign::Center)
                x = (innerW - line.width) / 2;
            else if (style.hAlign == TextHAlign::Right)
                x = innerW - line.width;
            line.x = pad + x;
        }
        // Entry i holds the glyphs of result.lines[i]; render relies on the matching index.
        if (placed) *placed = std::move(lineGlyphs);
        return result;
    }
};

TextRenderer& TextRenderer::instance() {
    static TextRenderer renderer;
    return renderer;
}

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {}
TextRenderer::~TextRenderer() = default;

TextLayout TextRenderer::layout(const std::string& utf8, const TextStyle& style) {
    return impl_->layout(utf8, style, nullptr);
}

// Lays the text out afresh rather than taking a finished layout, so text and style must be those
// of the caller's own layout for the sizes to agree.
Image TextRenderer::render(const std::string& utf8, const TextStyle& style, float pixelsPerPoint,
                           TextLayout* layoutOut) {
    std::vector<std::vector<PlacedGlyph>> placed;
    TextLayout layout = impl_->layout(utf8, style, &placed);
    Image image;
    image.premultiplied = true;
    const float ppp = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
    // The small subtraction absorbs float error: 40.004 pixels stay 40 instead of growing to 41.
    int width = static_cast<int>(std::ceil(layout.size.width * ppp - 0.01f));
    int height = static_cast<int>(std::ceil(layout.size.height * ppp - 0.01f));
    // Lines keep their places from the top-left corner, so a cut loses the right and bottom parts.
    if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) {
        logf("TextRenderer: text of %dx%d pixels cut to %d", width, height, MAX_IMAGE_SIDE);
        width = std::min(width, MAX_IMAGE_SIDE);
        height = std::min(height, MAX_IMAGE_SIDE);
    }
    // Text with no lines in a box of fixed size still gives a transparent image of that size.
    if (width <= 0 || height <= 0 || layout.lines.empty()) {
        image.width = std::max(width, 0);
        image.height = std::max(height, 0);
        image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
        if (layoutOut) *layoutOut = std::move(layout);
        return image;
    }

    const size_t area = static_cast<size_t>(width) * height;
    std::vector<uint8_t> fill(area, 0);
    std::vector<uint8_t> stroke;
    // In 1/64 pixel: a width of 2 points at density 1.5 gives 192. When it rounds to 0, stroke
    // stays empty and the outline is skipped throughout.
    const long strokeRadius64 = std::lround(std::max(0.0f, style.outlineWidth) * ppp * 64);
    if (strokeRadius64 > 0) stroke.assign(area, 0);
    const long pixelSize64 = std::max(1L, std::lround(style.fontSize * ppp * 64));

    // Coverage of overlapping glyphs is merged by maximum, so touching outlines stay even.
    auto blit = [&](std::vector<uint8_t>& into, const GlyphBitmap& g, int penX, int baseline) {
        // left and top place the bitmap relative to the pen: with the baseline at row 40 and a top
        // of 12, the first row lands on 28.
        const int x0 = penX + g.left;
        const int y0 = baseline - g.top;
        for (int y = 0; y < g.height; ++y) {
            const int ty = y0 + y;
            // Clipping is needed because glyphs may overhang their advance, text may overflow a
            // fixed box and the image may have been cut.
            if (ty < 0 || ty >= height) continue;
            for (int x = 0; x < g.width; ++x) {
                const int tx = x0 + x;
                if (tx < 0 || tx >= width) continue;
                uint8_t& dst = into[static_cast<size_t>(ty) * width + tx];
                dst = std::max(dst, g.alpha[static_cast<size_t>(y) * g.width + x]);
            }
        }
    };

    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const auto& line = layout.lines[i];
        const int baseline = static_cast<int>(std::lround(line.baseline * ppp));
        for (const PlacedGlyph& pg : placed[i]) {
            // Pens snap to whole pixels, so one cached bitmap serves every position. Fill and
            // stroke share the pen, and the stroke's own left and top allow for its larger size.
            const int penX = static_cast<int>(std::lround((line.x + pg.penX) * ppp));
            // Each bitmap is merged before the next is requested, since that request may empty the
            // cache it points into.
            if (const GlyphBitmap* g = impl_->bitmap(*pg.face, pixelSize64, pg.glyph, 0))
                blit(fill, *g, penX, baseline);
            if (strokeRadius64 > 0) {
                if (const GlyphBitmap* g = impl_->bitmap(*pg.face, pixelSize64, pg.glyph, strokeRadius64))
                    blit(stroke, *g, penX, baseline);
            }
        }
    }

    // The text's colour over its outline's, premultiplied.
    image.width = width;
    image.height = height;
    image.pixels.resize(area * 4);
    const Color4B fc = style.color;
    const Color4B oc = style.outlineColor;
    for (size_t p = 0; p < area; ++p) {
        // The outline shows only where the fill leaves room. With af = 0.5 and ao = 1, rest is 0.5
        // and alpha 255; white text over a black outline gives about 128.
        const float af = fill[p] / 255.0f * (fc.a / 255.0f);
        const float ao = stroke.empty() ? 0 : stroke[p] / 255.0f * (oc.a / 255.0f);
        const float rest = ao * (1 - af);
        const float r = fc.r * af + oc.r * rest;
        const float g = fc.g * af + oc.g * rest;
        const float b = fc.b * af + oc.b * rest;
        const float a = (af + rest) * 255;
        uint8_t* px = &image.pixels[p * 4];
        // No channel may exceed alpha in premultiplied pixels, and float rounding could otherwise
        // push one just past it.
        px[0] = static_cast<uint8_t>(std::lround(std::min(r, a)));
        px[1] = static_cast<uint8_t>(std::lround(std::min(g, a)));
        px[2] = static_cast<uint8_t>(std::lround(std::min(b, a)));
        px[3] = static_cast<uint8_t>(std::lround(a));
    }
    if (layoutOut) *layoutOut = std::move(layout);
    return image;
}

// Cached faces can stay, as they are stored by path. Text laid out earlier keeps its glyphs until
// it is laid out again.
void TextRenderer::setFallbackFont(const std::string& fullPath) {
    impl_->fallbackPath = fullPath;
}

const std::string& TextRenderer::fallbackFont() const {
    return impl_->fallbackPath;
}

// A font that cannot be loaded counts as lacking the character.
bool TextRenderer::hasGlyph(const std::string& fontPath, char32_t ch, bool orFallback) {
    if (Face* f = impl_->face(fontPath); f && impl_->glyphIndex(*f, ch)) return true;
    if (!orFallback) return false;
    Face* fb = impl_->face(impl_->fallbackPath);
    return fb && impl_->glyphIndex(*fb, ch) != 0;
}

void TextRenderer::clearCache() {
    // Bitmaps go along with the faces: a font loaded later could get the address of a released one
    // and would then match its old bitmaps.
    impl_->glyphs.clear();
    for (auto& [path, face] : impl_->faces)
        if (face) FT_Done_Face(face->face);
    impl_->faces.clear();
}

// Decodes without failing: each malformed piece becomes U+FFFD and decoding goes on after it.
std::u32string decodeUtf8(const std::string& utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point allowed for the sequence's length, which rejects overlong forms
        // such as C0 80 for zero.
        char32_t min = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            // A stray continuation byte, or a byte that cannot start a sequence, is replaced on
            // its own.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j <= static_cast<size_t>(extra); ++j) {
            if (i + j >= n || (s[i + j] & 0xC0) != 0x80) break;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (s[i + j] & 0x3F);
        }
        // A broken sequence gives one U+FFFD and keeps the byte that broke it: E2 82 41 becomes
        // U+FFFD and then 'A'. A complete but invalid one, such as a surrogate, is consumed whole.
        if (j <= static_cast<size_t>(extra) || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            i += j; // resume at the byte that broke the sequence
            continue;
        }
        out.push_back(cp);
        i += j;
    }
    return out;
}

// The inverse of decodeUtf8 for the code points it produces, so U+20AC becomes E2 82 AC. Values
// are not checked here: they must not be surrogates or lie above 0x10FFFF.
std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace eng
