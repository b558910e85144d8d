/*
 * Keeps one drawn banner for each key and decides where it may lie in the window. Placing a banner
 * corrects its position, builds its picture and label, and adds it hidden to the overlay shared
 * with the sheets. Showing, hiding and area queries then work from the stored entry, so a key has
 * to be placed before it can be shown.
 */
#include "Desktop/Host/SampleBanners.h"

#include "Desktop/Host/SheetArt.h"
#include "Desktop/Host/Sheets.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Scene/Director.h"
#include "Engine/Text/Label.h"
#include "GameEngine/LocalizationManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace desktop::host {

namespace {

struct Banner {
    eng::Rect area;
    std::shared_ptr<eng::Node> node;
};

std::map<std::string, Banner>& banners() {
    // Allocated once and never destroyed, so no node is released during static destruction at
    // exit. Nodes leave the map when a key is placed again or through removeAllBanners.
    static auto* all = new std::map<std::string, Banner>;
    return *all;
}

// Adjusts only the height; x stays as asked. A strip 50 high whose centre is 20 above the bottom
// would start at -5 and is raised to 0. On a visible height of 1136 a taller banner's top may
// reach 568 - 150 - 2 = 416, so one 250 high starts at 166 at most. The bottom edge takes
// precedence over that limit.
eng::Rect placeWithinRules(eng::Vec2 centre, eng::Size size) {
    const eng::Rect visible = eng::Director::instance().visibleRect();
    const float bottom = visible.origin.y;
    eng::Rect area{centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
    if (size.height <= BANNER_BAND) {
        area.origin.y = std::clamp(area.origin.y, bottom, bottom + BANNER_BAND - size.height);
    } else {
        const float highestTop = visible.origin.y + visible.size.height / 2 - POPUP_HALF_HEIGHT - 2;
        area.origin.y = std::max(bottom, std::min(area.origin.y, highestTop - size.height));
    }
    return area;
}

/// The notice on two lines, broken after its dash or colon: left to the width alone, a text
/// without spaces (Japanese, Chinese) would leave its last character or two on a line of their own.
std::string brokenAtItsPause(std::string words) {
    for (const std::string& pause : {std::string(" \u2014 "), std::string("\uFF1A")}) {
        const size_t at = words.find(pause);
        if (at == std::string::npos) continue;
        const bool spaced = pause.front() == ' ';
        // The dash keeps its leading space but loses the trailing one, which would otherwise start
        // the second line and push it off centre.
        words.replace(at, pause.size(), (spaced ? pause.substr(0, pause.size() - 1) : pause) + "\n");
        break;
    }
    return words;
}

std::shared_ptr<eng::Node> makeBanner(eng::Size size, int variant) {
    auto root = eng::Node::create();
    root->setContentSize(size);
    // The cached name holds the size but not the variant. That works because placeBanner derives
    // the variant from the height; a freely chosen variant would get whichever picture was painted
    // first at that size.
    const std::string name = "host.banner." + std::to_string(int(size.width)) + "x" + std::to_string(int(size.height));
    auto picture = eng::Sprite::createWithSpriteFrame(
        paintedFrame(name, [size, variant] { return paintSampleAd(size.width, size.height, variant); }));
    picture->setPosition(size.width / 2, size.height / 2);
    root->addChild(picture, 0);
    const std::string words = brokenAtItsPause(LocalizedString("HOST_AD_SAMPLE", "Sample ad"));
    float fontSize = std::clamp(size.height * 0.28f, 13.0f, 22.0f);
    // On a strip the words keep between the star at the left and the sparks at the right.
    const bool strip = size.height <= BANNER_BAND;
    // On a 320 by 50 strip the words get 205 points, from x = 60 to 265: the star's disc ends at
    // 45 and the nearest spark's begins at 268.5.
    const float wordsWidth = strip ? size.width - 2.3f * size.height : size.width - 16;
    // A long line takes a smaller size rather than a third line.
    const float longest = eng::Label::createWithTTF(words, "fonts/ARLRDBD.TTF", fontSize)->contentSize().width;
    // The trial label has no wrap width, so it gives the true length: 250 points at size 14
    // against 205 available gives 11.48, cut to 11. The result may go below the 13 used as the
    // lower limit above.
    if (longest > wordsWidth) fontSize = std::floor(fontSize * wordsWidth / longest);
    auto label =
        eng::Label::createWithTTF(words, "fonts/ARLRDBD.TTF", fontSize, {wordsWidth, 0}, eng::TextHAlign::Center);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({18, 13, 46, 255}, 2);
    label->setPosition(strip ? size.height * 1.2f + wordsWidth / 2 : size.width / 2,
                       strip ? size.height / 2 : size.height * 0.16f);
    root->addChild(label, 1);
    return root;
}

} // namespace

void placeBanner(const std::string& key, eng::Vec2 centre, eng::Size size) {
    Banner& banner = banners()[key];
    // A new key starts with a null node; a key placed before drops its old banner here, and the
    // replacement starts hidden even if the old one was showing.
    if (banner.node) banner.node->removeFromParent();
    banner.area = placeWithinRules(centre, size);
    banner.node = makeBanner(banner.area.size, size.height > BANNER_BAND ? 1 : 0);
    banner.node->setPosition(banner.area.origin);
    banner.node->setVisible(false);
    Sheets::instance().overlay().addChild(banner.node, Sheets::SHEET_Z - 10);
}

void setBannerVisible(const std::string& key, bool visible) {
    const auto it = banners().find(key);
    if (it == banners().end()) return;
    // A director reset takes the overlay away; the banner goes back into it.
    eng::Node& overlay = Sheets::instance().overlay();
    if (it->second.node->parent() != &overlay) {
        it->second.node->removeFromParent();
        overlay.addChild(it->second.node, Sheets::SHEET_Z - 10);
    }
    it->second.node->setVisible(visible);
}

// Uses find rather than the index operator, which would add an entry with a null node that the
// other functions then dereference.
bool isBannerVisible(const std::string& key) {
    const auto it = banners().find(key);
    return it != banners().end() && it->second.node->isVisible();
}

eng::Rect bannerArea(const std::string& key) {
    const auto it = banners().find(key);
    return it == banners().end() ? eng::Rect{} : it->second.area;
}

void removeAllBanners() {
    for (auto& [key, banner] : banners())
        if (banner.node) banner.node->removeFromParent();
    banners().clear();
}

} // namespace desktop::host
