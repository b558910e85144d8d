// Labels: nodes that show text.
//
// `Label` draws UTF-8 text in a TrueType or OpenType font (see TextRenderer.h for the layout
// rules). `CharMapLabel` draws digits and signs cut from one glyph image in cells of a fixed size.
// Both are anchored at their middle, and their content size is that of their text, in points.
//
// A label's text is rasterised at the screen's real pixel density, on the first drawing after a
// change of text or style and whenever the density (or the renderer) changes; its content size
// follows every change at once, so layout code can read it right after setting the text. The
// pixels go into the renderer's shared texture pages, so labels drawn one after another cost one
// draw call; a label gives its place back when its text changes or it is destroyed.
#pragma once

#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"
#include "Engine/Text/TextRenderer.h"

#include <memory>
#include <string>

namespace eng {

class Label : public Node {
public:
    /// Resource name of the font that supplies characters a label's own font lacks.
    static constexpr const char* FALLBACK_FONT = "fonts/fallback.ttc";

    /// A label of `text` in the font file `fontName` (a resource name such as
    /// "fonts/Neoterique.ttf") at `fontSize` points. `dimensions` of zero size the label to its
    /// text; a width wraps lines to it, and a height fixes the box. A font that cannot be found
    /// is reported once and the fallback font draws the text.
    static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                                                Size dimensions = {}, TextHAlign hAlign = TextHAlign::Left,
                                                TextVAlign vAlign = TextVAlign::Top);
    Label();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& fontName() const { return fontName_; }
    /// Font size in points.
    void setFontSize(float points);
    float fontSize() const { return style_.fontSize; }
    /// The text's colour (opaque). The node's own tint stays white, so a parent's cascaded tint
    /// still multiplies the text and its outline.
    void setColor(Color3B color) override;
    void setTextColor(Color4B color);
    Color4B textColor() const { return style_.color; }
    /// Draws an outline `width` points wide around every glyph; a width of 0 removes it.
    void enableOutline(Color4B color, float width);
    /// The text box in points (see createWithTTF).
    void setDimensions(float width, float height);
    Size dimensions() const { return style_.box; }
    void setHorizontalAlignment(TextHAlign align);
    void setVerticalAlignment(TextVAlign align);
    void setAlignment(TextHAlign hAlign, TextVAlign vAlign);
    TextHAlign horizontalAlignment() const { return style_.hAlign; }
    TextVAlign verticalAlignment() const { return style_.vAlign; }
    /// Distance between baselines in points; 0 keeps the font's own.
    void setLineHeight(float points);
    float lineHeight() const { return style_.lineHeight; }

    /// The lines as laid out, in points from the top-left corner of the content.
    const TextLayout& layout() const { return layout_; }
    /// Pixels per point of the image drawn last; 0 before the first drawing.
    float rasterScale() const { return rasterScale_; }

    void draw(Renderer& renderer, const Affine& world, const DrawContext& context) override;

private:
    void relayout();

    std::string text_;
    std::string fontName_;
    TextStyle style_;
    TextLayout layout_;
    std::unique_ptr<PageSlot> slot_; // the text's pixels; null before the first drawing or when empty
    Size imageSize_;                 // pixels of the image
    float rasterScale_ = 0;
    bool dirty_ = true;
};

class CharMapLabel : public Node {
public:
    /// A label of `text` whose characters come from the image file `glyphImage` (a resource
    /// name, one pixel a point): cells of `cellWidth` by `cellHeight` points, left to right and
    /// then row by row, the first showing `firstChar` and each next one the next character code.
    /// A missing image is reported once and the label draws nothing; it keeps its size.
    static std::shared_ptr<CharMapLabel> create(const std::string& text, const std::string& glyphImage, int cellWidth,
                                                int cellHeight, char firstChar);
    CharMapLabel();

    /// Sets the text; characters outside the image's cells leave their cell blank.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void draw(Renderer& renderer, const Affine& world, const DrawContext& context) override;

private:
    std::string text_;
    std::shared_ptr<Texture> texture_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    unsigned char firstChar_ = 0;
};

} // namespace eng
