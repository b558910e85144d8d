/*
 * Text nodes drawn in two ways. Label's setters store a new value and lay the text out at once, so
 * the content size is current, while the pixels are made later, in draw, from the same text_ and
 * style_. The dirty_ flag joins the two: relayout and setTextColor raise it, and draw lowers it
 * once it has asked the renderer's pages for a place. CharMapLabel rasterises nothing; each draw
 * cuts one quad per character out of a loaded texture.
 */
#include "Engine/Text/Label.h"

#include "Engine/Base/Missing.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Render/Texture.h"

namespace eng {

namespace {

// The packaged fallback font, once the assets are where FileUtils looks. Checked again when the
// assets root changes, so a game that sets it after its first label still gets it.
void chooseFallbackFont() {
    static std::string checkedRoot;
    static bool checked = false;
    FileUtils& files = FileUtils::instance();
    // Without the flag the first call would be skipped if the assets root were itself still empty.
    if (checked && checkedRoot == files.assetsRoot()) return;
    checked = true;
    checkedRoot = files.assetsRoot();
    // When the file is not there, the renderer keeps the fallback it already has.
    if (files.isFileExist(Label::FALLBACK_FONT))
        TextRenderer::instance().setFallbackFont(files.fullPathForFilename(Label::FALLBACK_FONT));
}

// The four corners of a rectangle of content coordinates as a quad showing the slot's image, the
// image's top at the top.
Quad quadOf(const Affine& world, const Rect& area, Color4B color, const PageSlot& slot) {
    Quad q;
    const float xs[2] = {area.minX(), area.maxX()};
    const float ys[2] = {area.minY(), area.maxY()};
    const float us[2] = {slot.u0(), slot.u1()};
    const float vs[2] = {slot.v1(), slot.v0()}; // the image's rows run downwards
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks left or right and bit 1 bottom or top, so the corners run (minX, minY),
        // (maxX, minY), (minX, maxY), (maxX, maxY).
        const int ix = i & 1, iy = i >> 1;
        q.v[i] = Vertex{world.apply(Vec2{xs[ix], ys[iy]}), color, {us[ix], vs[iy]}};
    }
    return q;
}

} // namespace

// ---- Label ----------------------------------------------------------------------------------

std::shared_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                                            Size dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    // Fields are filled directly rather than through the setters, so the text is laid out once
    // instead of once per property.
    auto label = std::make_shared<Label>();
    label->text_ = text;
    label->fontName_ = fontName;
    label->style_.fontSize = fontSize;
    label->style_.box = dimensions;
    label->style_.hAlign = hAlign;
    label->style_.vAlign = vAlign;
    label->relayout();
    return label;
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

// Must run after every change that can move a glyph or alter the size. It resolves the font name
// again each time, so a font file that turns up later is picked up at the next change.
void Label::relayout() {
    chooseFallbackFont();
    FileUtils& files = FileUtils::instance();
    // An empty name asks for the fallback font on purpose, so nothing is reported.
    if (fontName_.empty()) {
        style_.fontPath.clear();
    } else if (files.isFileExist(fontName_)) {
        style_.fontPath = files.fullPathForFilename(fontName_);
    } else {
        Missing::report("file", fontName_);
        style_.fontPath.clear(); // the fallback font draws the text
    }
    layout_ = TextRenderer::instance().layout(text_, style_);
    setContentSize(layout_.size);
    dirty_ = true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    relayout();
}

void Label::setFontSize(float points) {
    if (points == style_.fontSize) return;
    style_.fontSize = points;
    relayout();
}

// Alpha becomes 255, so a translucency set earlier through setTextColor is lost.
void Label::setColor(Color3B color) {
    setTextColor(Color4B{color.r, color.g, color.b, 255});
}

void Label::setTextColor(Color4B color) {
    if (color == style_.color) return;
    style_.color = color; // the layout does not depend on colour
    dirty_ = true;
}

// Needs a new layout because the outline pads the content on all sides: a width of 2 makes it 4
// points wider and higher.
void Label::enableOutline(Color4B color, float width) {
    if (color == style_.outlineColor && width == style_.outlineWidth) return;
    style_.outlineColor = color;
    style_.outlineWidth = width > 0 ? width : 0;
    relayout();
}

void Label::setDimensions(float width, float height) {
    if (Size(width, height) == style_.box) return;
    style_.box = {width, height};
    relayout();
}

void Label::setHorizontalAlignment(TextHAlign align) {
    setAlignment(align, style_.vAlign);
}

void Label::setVerticalAlignment(TextVAlign align) {
    setAlignment(style_.hAlign, align);
}

void Label::setAlignment(TextHAlign hAlign, TextVAlign vAlign) {
    if (hAlign == style_.hAlign && vAlign == style_.vAlign) return;
    style_.hAlign = hAlign;
    style_.vAlign = vAlign;
    relayout();
}

void Label::setLineHeight(float points) {
    if (points == style_.lineHeight) return;
    style_.lineHeight = points;
    relayout();
}

// Rasterises only when the pixels are stale, then draws the placed image as one quad.
void Label::draw(Renderer& renderer, const Affine& world, const DrawContext& context) {
    if (layout_.lines.empty()) return;
    const float ppp = renderer.pixelsPerPoint() > 0 ? renderer.pixelsPerPoint() : 1;
    TexturePages& pages = renderer.pages();
    // The last test catches a slot that these pages do not hold, as after a change of renderer. A
    // null slot alone triggers nothing, so an image that got no place is not rendered again every
    // frame.
    if (dirty_ || ppp != rasterScale_ || (slot_ && !pages.holds(*slot_))) {
        const Image image = TextRenderer::instance().render(text_, style_, ppp);
        slot_.reset(); // first, so the new text may take the old one's place
        slot_ = pages.place(image);
        imageSize_ = {static_cast<float>(image.width), static_cast<float>(image.height)};
        rasterScale_ = ppp;
        dirty_ = false;
    }
    if (!slot_) return;
    // The image is whole pixels, so it may reach a hair past the content box to the right and
    // below; its top-left corner is the content's.
    const Size shown = imageSize_ / rasterScale_;
    // For example, a content height of 20.3 points at density 2 gives 41 pixels, shown as 20.5
    // points, so the quad starts at y = -0.2 and its top stays at 20.3.
    const Rect area{0, contentSize().height - shown.height, shown.width, shown.height};
    // The text's own colour is already in the image; only the tint and opacity from the context
    // are applied here.
    renderer.drawQuad(slot_->texture(), BlendMode::Normal,
                      quadOf(world, area, premultipliedColor(context.color, context.opacity / 255.0f), *slot_));
}

// ---- CharMapLabel ---------------------------------------------------------------------------

std::shared_ptr<CharMapLabel> CharMapLabel::create(const std::string& text, const std::string& glyphImage,
                                                   int cellWidth, int cellHeight, char firstChar) {
    auto label = std::make_shared<CharMapLabel>();
    label->cellWidth_ = cellWidth > 0 ? cellWidth : 0;
    label->cellHeight_ = cellHeight > 0 ? cellHeight : 0;
    // Kept unsigned so that codes above 127 compare as positive numbers in draw.
    label->firstChar_ = static_cast<unsigned char>(firstChar);
    const std::string path = FileUtils::instance().fullPathForFilename(glyphImage);
    if (!path.empty()) label->texture_ = TextureCache::instance().load(path);
    if (!label->texture_) Missing::report("file", glyphImage);
    // Comes after the cell sizes are set, because the content size is computed from them.
    label->setString(text);
    return label;
}

CharMapLabel::CharMapLabel() {
    setAnchorPoint({0.5f, 0.5f});
}

// Each byte takes one cell, so a character of several UTF-8 bytes widens the label by several
// cells.
void CharMapLabel::setString(const std::string& text) {
    text_ = text;
    setContentSize(
        {static_cast<float>(cellWidth_) * static_cast<float>(text_.size()), static_cast<float>(cellHeight_)});
}

void CharMapLabel::draw(Renderer& renderer, const Affine& world, const DrawContext& context) {
    if (!texture_ || cellWidth_ <= 0 || cellHeight_ <= 0) return;
    const int texW = texture_->pixelWidth();
    const int texH = texture_->pixelHeight();
    // Integer division ignores a partial column or row at the image's right or bottom edge.
    const int columns = texW / cellWidth_;
    const int rows = texH / cellHeight_;
    if (columns <= 0 || rows <= 0) return;
    const Color4B color = premultipliedColor(context.color, context.opacity / 255.0f);
    for (size_t i = 0; i < text_.size(); ++i) {
        // With firstChar '0' and 5 columns, '7' is cell 7: column 2 of row 1, counted from 0.
        const int cell = static_cast<int>(static_cast<unsigned char>(text_[i])) - firstChar_;
        // A skipped character still takes up its width, since x0 comes from the index i.
        if (cell < 0 || cell >= columns * rows) continue;
        const float u0 = static_cast<float>((cell % columns) * cellWidth_) / texW;
        const float v0 =
            static_cast<float>((cell / columns) * cellHeight_) / texH; // NOLINT(bugprone-integer-division): the row
        const float u1 = u0 + static_cast<float>(cellWidth_) / texW;
        const float v1 = v0 + static_cast<float>(cellHeight_) / texH;
        const float x0 = static_cast<float>(i) * cellWidth_;
        Quad q;
        const float xs[2] = {x0, x0 + cellWidth_};
        const float ys[2] = {0, static_cast<float>(cellHeight_)};
        const float us[2] = {u0, u1};
        const float vs[2] = {v1, v0}; // the image's rows run downwards
        for (int k = 0; k < 4; ++k) {
            const int ix = k & 1, iy = k >> 1;
            q.v[k] = Vertex{world.apply(Vec2{xs[ix], ys[iy]}), color, {us[ix], vs[iy]}};
        }
        renderer.drawQuad(texture_.get(), BlendMode::Normal, q);
    }
}

} // namespace eng
