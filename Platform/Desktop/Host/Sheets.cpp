#include "Desktop/Host/Sheets.h"

#include "Desktop/Host/SheetArt.h"
#include "Engine/App/Application.h"
#include "Engine/Base/Log.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Input/EventListener.h"
#include "Engine/Nodes/Layers.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/PngReader.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Director.h"
#include "Engine/Text/Label.h"
#include "Engine/Text/LineBreak.h"
#include "Engine/View/GLView.h"
#include "Engine/Widgets/Button.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace desktop::host {

namespace {

/// The share picture is a file in the data folder, held to the bounds of any picture from
/// outside; as the game's capture of what it draws it may also be as large as the drawable, which
/// a large or dense window makes larger than the frame.
eng::ImageLimits screenshotLimits() {
    eng::ImageLimits limits = eng::OUTSIDE_IMAGE_LIMITS;
    if (const eng::GLView* view = eng::Director::instance().view()) {
        const auto width = static_cast<int>(std::ceil(view->drawableSize().width));
        const auto height = static_cast<int>(std::ceil(view->drawableSize().height));
        limits.maxSide = std::max({limits.maxSide, width, height});
        limits.maxPixels = std::max(limits.maxPixels, int64_t{width} * height);
    }
    return limits;
}

// Layout of a sheet, in design points.
constexpr float PANEL_WIDTH = 560;
constexpr float PANEL_GLOW = 18;
constexpr float TEXT_WIDTH = 480;
constexpr float PAD_TOP = 34;
constexpr float PAD_BOTTOM = 30;
constexpr float GAP = 18;
constexpr float ROW_HEIGHT = 40;
constexpr float BUTTON_GAP = 28;
constexpr float AD_WIDTH = 480, AD_HEIGHT = 300;
constexpr float SCREENSHOT_BOX = 340; // the longer side of a screenshot's thumbnail
constexpr float SCREEN_MARGIN = 32;   // at least between the panel's rim and the screen's edges
constexpr float BODY_SIZE = 25;
constexpr uint8_t DIM_OPACITY = 165;

constexpr eng::Color4B TITLE_COLOUR{255, 255, 255, 255};
constexpr eng::Color4B MARK_COLOUR{255, 190, 64, 255};
constexpr eng::Color4B BODY_COLOUR{216, 212, 255, 255};
constexpr eng::Color4B DETAIL_COLOUR{160, 152, 220, 255};
constexpr eng::Color4B OUTLINE_COLOUR{18, 13, 46, 255};

void logUnshown(const std::string& why) {
    eng::logf("Sheets: the share picture is not shown: %s", why.c_str());
}

/// The screenshot's thumbnail: a box of its size from the file's header at once, and the picture
/// in it once decoded, a slice a frame, since the capture of a large window is tens of megabytes
/// of pixels. Null, with one log line, for a file that is no picture within its bounds.
std::shared_ptr<eng::Node> screenshotThumbnail(const std::string& path) {
    std::string bytes = eng::FileUtils::instance().getDataFromFile(path);
    int width = 0, height = 0;
    std::string error;
    if (!eng::PngReader::readSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), screenshotLimits(),
                                  width, height, &error)) {
        logUnshown(bytes.empty() ? "cannot read " + path : error);
        return nullptr;
    }
    const float scale = SCREENSHOT_BOX / float(std::max(width, height));
    auto box = eng::Node::create();
    box->setContentSize({float(width) * scale, float(height) * scale});
    const std::weak_ptr<eng::Node> weakBox = box;
    eng::TextureCache::instance().loadInSlices(
        "", std::vector<uint8_t>(bytes.begin(), bytes.end()), weakBox,
        [weakBox, scale](const std::shared_ptr<eng::Texture>& texture, const std::string& why) {
            if (!texture) return logUnshown(why);
            const auto shown = weakBox.lock();
            if (!shown) return;
            auto sprite = eng::Sprite::createWithSpriteFrame(eng::SpriteFrame::wholeTexture(texture));
            sprite->setScale(scale);
            sprite->setPosition(shown->contentSize().width / 2, shown->contentSize().height / 2);
            shown->addChild(sprite);
        },
        screenshotLimits());
    return box;
}

bool japanese() {
    const eng::Application* app = eng::Application::instance();
    return app && app->languageCode() == eng::Language::Japanese;
}
std::string titleFont() {
    return japanese() ? "fonts/logotypejp_mp_b.ttf" : "fonts/Neoterique.ttf";
}
std::string bodyFont() {
    return japanese() ? "fonts/logotypejp_mp_m.ttf" : "fonts/ARLRDBD.TTF";
}

std::shared_ptr<eng::Label> makeLabel(const std::string& text, const std::string& font, float size, eng::Color4B colour,
                                      float width, eng::TextHAlign align = eng::TextHAlign::Center) {
    auto label = eng::Label::createWithTTF(text, font, size, {width, 0}, align, eng::TextVAlign::Top);
    label->setTextColor(colour);
    label->enableOutline(OUTLINE_COLOUR, 2);
    return label;
}

/// Shortens `text` to its last place, before its end, where a line may break, so that what is cut
/// goes by whole words; by one character when there is no such place.
void shortenToBreak(std::u32string& text) {
    size_t end = text.size() - 1;
    while (end > 0 && text[end - 1] != U'\n' && !eng::canBreakBetween(text[end - 1], text[end]))
        --end;
    text.resize(end > 0 ? end : text.size() - 1);
}

/// The words of a sheet in a label no taller than `room`: text from outside may be of any length, so
/// only its first characters are laid out, and of them only the lines that fit; a text cut short
/// ends in an ellipsis.
std::shared_ptr<eng::Label> makeBody(const std::string& text, float room) {
    // A character takes four bytes at most, so these bytes hold all the characters that are kept.
    std::u32string shown = eng::decodeUtf8(text.substr(0, Sheets::MAX_BODY_CHARACTERS * 4));
    bool cut = text.size() > Sheets::MAX_BODY_CHARACTERS * 4 || shown.size() > Sheets::MAX_BODY_CHARACTERS;
    if (shown.size() > Sheets::MAX_BODY_CHARACTERS) {
        shown.resize(Sheets::MAX_BODY_CHARACTERS + 1);
        shortenToBreak(shown);
    }
    const auto words = [&] {
        if (!cut) return eng::encodeUtf8(shown);
        while (!shown.empty() && (shown.back() == U' ' || shown.back() == U'\n'))
            shown.pop_back();
        return eng::encodeUtf8(shown) + "…";
    };
    auto label = makeLabel(words(), bodyFont(), BODY_SIZE, BODY_COLOUR, TEXT_WIDTH);
    if (label->contentSize().height <= room) return label;

    // The lines that fit, from the layout: the first line's height, then one step for each next.
    const eng::TextLayout& layout = label->layout();
    const auto& lines = layout.lines;
    const float step = lines.size() > 1 ? lines[1].baseline - lines[0].baseline : layout.textSize.height;
    const float firstLine = layout.textSize.height - step * float(lines.size() - 1);
    const float rest = room - (layout.size.height - layout.textSize.height) - firstLine;
    const size_t fit = rest < 0 ? 0 : std::min(lines.size(), 1 + size_t(rest / step));
    std::u32string kept;
    for (size_t i = 0; i < fit; ++i)
        kept += (i ? U"\n" : U"") + lines[i].text;
    shown = std::move(kept);
    cut = true;
    label->setString(words());
    // The ellipsis may not fit at the end of the last line: it takes the place of the last words.
    while (label->contentSize().height > room && !shown.empty()) {
        shortenToBreak(shown);
        label->setString(words());
    }
    return label;
}

/// Places `node` (anchored at its middle) with its top edge at `top`; returns its bottom edge.
float placeBelow(eng::Node& parent, const std::shared_ptr<eng::Node>& node, float x, float top, int z = 2) {
    const float h = node->contentSize().height * node->scaleY();
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(x, top - h / 2);
    parent.addChild(node, z);
    return top - h;
}

} // namespace

const char* sheetKindName(SheetKind kind) {
    switch (kind) {
    case SheetKind::Message:
        return "message";
    case SheetKind::Dialog:
        return "dialog";
    case SheetKind::Store:
        return "store";
    case SheetKind::Interstitial:
        return "interstitial";
    case SheetKind::Video:
        return "video";
    case SheetKind::Leaderboard:
        return "leaderboard";
    case SheetKind::Share:
        return "share";
    }
    return "";
}

Sheets& Sheets::instance() {
    static Sheets* sheets = new Sheets; // kept for the whole run, like the director
    return *sheets;
}

eng::Node& Sheets::overlay() {
    if (!overlay_) overlay_ = eng::Node::create();
    eng::Director& director = eng::Director::instance();
    if (director.overlay() != overlay_.get()) director.setOverlay(overlay_);
    return *overlay_;
}

void Sheets::open(Sheet sheet) {
    queue_.push_back(Open{std::move(sheet), nullptr, nullptr, nullptr, 0});
    if (queue_.size() == 1) showFront();
}

std::string Sheets::frontKind() const {
    return queue_.empty() ? std::string() : sheetKindName(queue_.front().sheet.kind);
}

std::vector<SheetButtonPlace> Sheets::frontButtons() const {
    std::vector<SheetButtonPlace> out;
    if (queue_.empty() || !queue_.front().node) return out;
    const eng::Node* buttons = queue_.front().buttons.get();
    for (const auto& child : buttons->children()) {
        const auto* button = dynamic_cast<const eng::Button*>(child.get());
        if (!button) continue;
        const eng::Size size = button->contentSize();
        out.push_back({button->name(), button->convertToWorldSpace({size.width / 2, size.height / 2})});
    }
    return out;
}

bool Sheets::press(const std::string& name) {
    if (queue_.empty() || !queue_.front().node) return false;
    const Sheet& sheet = queue_.front().sheet;
    const bool counted = sheet.countdownSeconds > 0 && queue_.front().secondsLeft <= 0;
    const auto& buttons = counted ? sheet.buttonsAfterCountdown : sheet.buttons;
    const auto it = std::find_if(buttons.begin(), buttons.end(), [&](const SheetButton& b) { return b.name == name; });
    if (it == buttons.end()) return false;
    const std::function<void()> action = it->onPress;
    // The node stays alive until the touch that pressed it has been handled.
    queue_.front().node->removeFromParent();
    queue_.pop_front();
    if (!queue_.empty()) showFront();
    if (action) action();
    return true;
}

void Sheets::clear() {
    for (auto& open : queue_)
        if (open.node) open.node->removeFromParent();
    queue_.clear();
}

void Sheets::showFront() {
    Open& open = queue_.front();
    build(open);
    overlay().addChild(open.node, SHEET_Z);
    if (open.sheet.onShown) {
        const auto shown = open.sheet.onShown;
        shown();
    }
}

void Sheets::build(Open& open) {
    ensureButtonFrames();
    const Sheet& sheet = open.sheet;
    open.countdown.reset();
    const eng::Rect visible = eng::Director::instance().visibleRect();
    const eng::Vec2 centre = visible.origin + eng::Vec2{visible.size.width / 2, visible.size.height / 2};
    auto root = eng::Node::create();
    root->setName(std::string("sheet.") + sheetKindName(sheet.kind));

    // The dimmed screen takes every touch that the buttons leave.
    auto dim = eng::LayerColor::create({5, 4, 18, DIM_OPACITY}, visible.size.width, visible.size.height);
    dim->setPosition(visible.origin);
    auto swallow = eng::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](const eng::Touch&) { return true; };
    dim->addEventListener(swallow);
    root->addChild(dim, 0);

    // The parts, measured first so the panel fits them.
    std::vector<std::shared_ptr<eng::Node>> parts;
    std::vector<float> gaps;
    auto add = [&](std::shared_ptr<eng::Node> node, float gapAbove) {
        parts.push_back(std::move(node));
        gaps.push_back(parts.size() == 1 ? 0 : gapAbove);
    };
    if (!sheet.title.empty()) add(makeLabel(sheet.title, titleFont(), 36, TITLE_COLOUR, TEXT_WIDTH), 0);
    if (!sheet.mark.empty()) add(makeLabel(sheet.mark, bodyFont(), 20, MARK_COLOUR, TEXT_WIDTH), 8);
    std::shared_ptr<eng::Node> picture;
    if (sheet.picture == Sheet::Picture::SampleAd) {
        const int variant = sheet.pictureVariant;
        picture = eng::Sprite::createWithSpriteFrame(paintedFrame(
            "host.ad." + std::to_string(variant), [variant] { return paintSampleAd(AD_WIDTH, AD_HEIGHT, variant); }));
    } else if (sheet.picture == Sheet::Picture::Screenshot) {
        picture = screenshotThumbnail(sheet.screenshotPath);
    }
    if (picture) {
        // Sized by its scaled box, so the layout below sees the thumbnail's height.
        auto frame = eng::Node::create();
        frame->setContentSize(
            {picture->contentSize().width * picture->scaleX(), picture->contentSize().height * picture->scaleY()});
        picture->setAnchorPoint({0.5f, 0.5f});
        picture->setPosition(frame->contentSize().width / 2, frame->contentSize().height / 2);
        frame->addChild(picture);
        if (sheet.countdownSeconds > 0) {
            auto count = makeLabel(std::to_string(sheet.countdownSeconds), titleFont(), 96, TITLE_COLOUR, 0);
            count->enableOutline(OUTLINE_COLOUR, 5);
            open.countdown = count;
            count->setAnchorPoint({0.5f, 0.5f});
            count->setPosition(frame->contentSize().width / 2, frame->contentSize().height / 2);
            frame->addChild(count, 1);
        }
        add(frame, GAP);
    }
    // The words go in last, given the room that the rest leaves on the screen.
    const size_t bodyAt = parts.size();
    if (!sheet.body.empty()) add(nullptr, GAP);
    if (!sheet.detail.empty()) add(makeLabel(sheet.detail, bodyFont(), 17, DETAIL_COLOUR, TEXT_WIDTH), 8);
    if (!sheet.rows.empty()) {
        auto rows = eng::Node::create();
        rows->setContentSize({TEXT_WIDTH, ROW_HEIGHT * float(sheet.rows.size())});
        for (size_t i = 0; i < sheet.rows.size(); ++i) {
            const SheetRow& row = sheet.rows[i];
            const eng::Color4B colour = row.highlight ? MARK_COLOUR : BODY_COLOUR;
            const float y = rows->contentSize().height - ROW_HEIGHT * (float(i) + 0.5f);
            if (row.highlight) {
                auto band = eng::LayerColor::create({122, 108, 240, 60}, TEXT_WIDTH + 20, ROW_HEIGHT - 4);
                band->setPosition(-10, y - (ROW_HEIGHT - 4) / 2);
                rows->addChild(band, 0);
            }
            auto left = makeLabel(row.left, bodyFont(), 26, colour, TEXT_WIDTH * 0.6f, eng::TextHAlign::Left);
            left->setAnchorPoint({0, 0.5f});
            left->setPosition(0, y);
            rows->addChild(left, 1);
            auto right = makeLabel(row.right, titleFont(), 28, colour, TEXT_WIDTH * 0.4f, eng::TextHAlign::Right);
            right->setAnchorPoint({1, 0.5f});
            right->setPosition(TEXT_WIDTH, y);
            rows->addChild(right, 1);
        }
        add(rows, GAP);
    }
    const auto partsHeight = [&] {
        float sum = 0;
        for (size_t i = 0; i < parts.size(); ++i)
            sum += gaps[i] + (parts[i] ? parts[i]->contentSize().height * parts[i]->scaleY() : 0);
        return sum;
    };
    const float around = PAD_TOP + (parts.empty() ? 0 : GAP + 6) + SHEET_BUTTON_HEIGHT + PAD_BOTTOM;
    if (!sheet.body.empty())
        parts[bodyAt] = makeBody(sheet.body, visible.size.height - 2 * SCREEN_MARGIN - around - partsHeight());
    const float height = around + partsHeight();

    // Only the last height's panel stays painted: a tall one holds megabytes of texture, and keeping
    // one for every height shown would hold them all for the whole run.
    const int panelHeight = int(std::ceil(height));
    const std::string panelFrame = "host.panel." + std::to_string(panelHeight);
    if (panelFrame != panelFrame_) eng::SpriteFrameCache::instance().removeFrame(panelFrame_);
    panelFrame_ = panelFrame;
    auto panel = eng::Sprite::createWithSpriteFrame(
        paintedFrame(panelFrame, [panelHeight] { return paintPanel(PANEL_WIDTH, float(panelHeight), PANEL_GLOW); }));
    panel->setPosition(centre);
    root->addChild(panel, 1);
    float top = centre.y + height / 2 - PAD_TOP;
    for (size_t i = 0; i < parts.size(); ++i)
        top = placeBelow(*root, parts[i], centre.x, top - gaps[i]);

    auto buttons = eng::Node::create();
    open.buttons = buttons;
    buttons->setPosition(centre.x, centre.y - height / 2 + PAD_BOTTOM + SHEET_BUTTON_HEIGHT / 2);
    root->addChild(buttons, 3);
    open.node = root;
    open.secondsLeft = sheet.countdownSeconds;
    buildButtons(open);
    if (sheet.countdownSeconds > 0) root->schedule([this](float) { tick(); }, 1.0f, "countdown");
}

void Sheets::buildButtons(Open& open) {
    eng::Node* row = open.buttons.get();
    row->removeAllChildren();
    const bool counted = open.sheet.countdownSeconds > 0 && open.secondsLeft <= 0;
    const auto& entries = counted ? open.sheet.buttonsAfterCountdown : open.sheet.buttons;
    const float span =
        float(entries.size()) * SHEET_BUTTON_WIDTH + float(std::max<size_t>(entries.size(), 1) - 1) * BUTTON_GAP;
    float x = -span / 2 + SHEET_BUTTON_WIDTH / 2;
    for (const SheetButton& entry : entries) {
        auto button = eng::Button::create(entry.name, entry.name + ".pressed", "", eng::TextureType::Frame);
        button->setName(entry.name);
        button->setPosition(x, 0);
        // The words sit right of the icon, on the face above the lip.
        // One line, narrowed to the room right of the icon when it is long.
        auto label = makeLabel(entry.label, titleFont(), 28, TITLE_COLOUR, 0);
        const float room = SHEET_BUTTON_WIDTH - 88;
        if (label->contentSize().width > room) label->setScale(room / label->contentSize().width);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(SHEET_BUTTON_WIDTH / 2 + 24, SHEET_BUTTON_HEIGHT / 2 + SHEET_BUTTON_LIP / 2);
        button->addChild(label);
        const std::string name = entry.name;
        button->addClickEventListener([this, name](eng::Node*) { press(name); });
        row->addChild(button);
        x += SHEET_BUTTON_WIDTH + BUTTON_GAP;
    }
}

void Sheets::tick() {
    if (queue_.empty() || !queue_.front().node) return;
    Open& open = queue_.front();
    if (open.secondsLeft <= 0) return;
    --open.secondsLeft;
    if (auto* count = dynamic_cast<eng::Label*>(open.countdown.get()))
        count->setString(std::to_string(open.secondsLeft));
    if (open.secondsLeft > 0) return;
    open.node->unschedule("countdown");
    if (open.countdown) open.countdown->setVisible(false);
    buildButtons(open);
    if (open.sheet.onCountdownEnd) {
        const auto ended = open.sheet.onCountdownEnd;
        ended();
    }
}

} // namespace desktop::host
