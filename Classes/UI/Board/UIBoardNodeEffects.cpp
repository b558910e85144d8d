// The board view's effects: the flash of a new piece, scale-ins, bursts, the absorption of a
// combination and the floating texts of scores.
#include "UI/Board/UIBoardNode.h"

#include "Game.h"
#include "GameEngine/AudioManager.h"

#include "Engine/Actions/Action.h"
#include "Engine/Armature/Armature.h"
#include "Engine/Base/TextFormat.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Text/Label.h"

namespace {

// Steps that must meet share this value: a new piece's hidden time equals its flash's wait, and
// absorbed pictures leave just as their move ends.
constexpr float EFFECT_TIME = 0.15f; // flash, scale-in and absorption
constexpr float STAR_TIME = 1.0f;
/// A text group stays this long between its fade-in and its fade-out.
constexpr float TEXT_HOLD = 0.6f;
// Length of the fade-in and, separately, of the fade-out, so a group is on show for 0.2 + 0.6 +
// 0.2 = 1.0 s. The waits in showCombineTxt are sums of these two times and shift with them.
constexpr float TEXT_FADE = 0.2f;
constexpr float ROW_GAP = 30;
// Right edge of a value, measured from the right edge of its caption; both are anchored at their
// right, so longer numbers grow back toward the caption.
constexpr float VALUE_OFFSET = 50;
/// Where the detail and the delayed score of a bonus combination stand above the cell.
constexpr float BONUS_RISE = 60;

constexpr const char* TITLE_FONT = "fonts/Neoterique.ttf";
constexpr const char* DETAIL_FONT = "fonts/AGENCYR.TTF";
constexpr eng::Color4B WHITE{255, 255, 255, 255};
constexpr eng::Color4B GOLD{255, 190, 62, 255};
constexpr eng::Color4B SKY_BLUE{78, 207, 255, 255};
constexpr eng::Color4B OUTLINE{55, 55, 55, 255};
constexpr float OUTLINE_WIDTH = 3;
constexpr const char* COIN_ICON = "icon_coins.png";
constexpr float COIN_ICON_SCALE = 0.7f;
constexpr const char* STAR_PARTICLES = "particles/combine_effect.plist";

/// A label in the style every floating text shares, added to `parent`.
eng::Label* addText(eng::Node& parent, const std::string& text, const char* font, float size, eng::Color4B color,
                    eng::Vec2 anchor, eng::Vec2 position) {
    auto label = eng::Label::createWithTTF(text, font, size);
    label->setTextColor(color);
    label->enableOutline(OUTLINE, OUTLINE_WIDTH);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    // The raw pointer is taken before the move empties `label`; from then on the parent keeps the
    // label alive, so the result is valid only while it stays a child.
    eng::Label* shown = label.get();
    parent.addChild(std::move(label));
    return shown;
}

void addCoinIcon(eng::Node& parent, eng::Vec2 anchor, eng::Vec2 position) {
    auto icon = eng::Sprite::createWithSpriteFrameName(COIN_ICON);
    icon->setScale(COIN_ICON_SCALE);
    icon->setAnchorPoint(anchor);
    icon->setPosition(position);
    parent.addChild(std::move(icon));
}

/// Waits, fades in, holds, fades out and leaves the board.
eng::ActionPtr fadeInAndOut(float wait) {
    // The whole sequence lasts `wait` + 1.0 s. The caller sets the node's opacity to 0 first, or
    // it would be visible during the wait.
    return eng::Sequence::create(eng::DelayTime::create(wait), eng::FadeIn::create(TEXT_FADE),
                                 eng::DelayTime::create(TEXT_HOLD), eng::FadeOut::create(TEXT_FADE),
                                 eng::RemoveSelf::create());
}

} // namespace

// Because the copy is a child of `image`, it moves, scales, hides and leaves with it. Additive
// blending adds its colours to the picture beneath, which is why the same piece drawn twice looks
// lit.
std::shared_ptr<PieceImage> UIBoardNode::addLightCopy(PieceImage& image) {
    auto copy = PieceImage::create(image.getPiece());
    copy->getImage()->setBlendFunc(eng::BlendMode::Additive);
    const eng::Size size = image.contentSize();
    // A child is placed in the picture's own space, so half the content size puts the copy on its
    // centre.
    copy->setPosition(size.width / 2, size.height / 2);
    image.addChild(copy, PieceImage::EFFECT_Z);
    return copy;
}

void UIBoardNode::showPutFlash(PieceImage& image) {
    // The piece appears with a bright copy on it that then fades away.
    auto flash = addLightCopy(image);
    // Hiding the picture hides its child, the flash, as well. Both return at 0.15 s, when the
    // flash starts to fade; it is removed at 0.30 s.
    image.setVisible(false);
    image.runAction(eng::Sequence::create(eng::DelayTime::create(EFFECT_TIME), eng::Show::create()));
    eng::Node* copy = flash.get();
    // The action belongs to the copy itself, so a raw pointer is enough: taking the picture off
    // with cleanup ends the action along with the copy. A shared pointer here would make the copy
    // hold itself through its own action.
    flash->runAction(eng::Sequence::create(eng::DelayTime::create(EFFECT_TIME), eng::FadeOut::create(EFFECT_TIME),
                                           eng::CallFunc::create([this, copy] { putPieceFlashDoneCallback(copy); })));
}

void UIBoardNode::putPieceFlashDoneCallback(eng::Node* copy) {
    copy->removeFromParent(true);
}

void UIBoardNode::showScaleEffect(int row, int col) {
    PieceImage* image = pieceImages[index(row, col)];
    if (!image) return;
    // The scale must drop to 0 before the action starts, since ScaleTo grows from the current
    // scale. It ends at 1.0 whatever the scale was before.
    image->setScale(0);
    image->runAction(eng::ScaleTo::create(EFFECT_TIME, 1.0f));
}

void UIBoardNode::showStarEffect(int row, int col) {
    auto stars = eng::ParticleSystem::create(STAR_PARTICLES);
    stars->setPosition(getGridPosition(row, col));
    eng::Node* effect = stars.get();
    addChild(stars, STAR_EFFECT_Z);
    stars->resetSystem();
    // The timer runs on the burst, not on the board, so bursts that overlap each keep their own
    // second and remove only themselves.
    stars->runAction(eng::Sequence::create(eng::DelayTime::create(STAR_TIME),
                                           eng::CallFunc::create([this, effect] { starEffectDoneCallback(effect); })));
}

void UIBoardNode::starEffectDoneCallback(eng::Node* effect) {
    effect->removeFromParent(true);
}

void UIBoardNode::showCombineEffect(int row, int col, const std::vector<eng::Vec2>& cells) {
    showStarEffect(row, col);
    const eng::Vec2 centre = getGridPosition(row, col);
    for (const eng::Vec2& cell : cells) {
        const int r = static_cast<int>(cell.x);
        const int c = static_cast<int>(cell.y);
        // A reference to the slot, so that setting it to null below clears the board's entry and
        // not a local copy. A cell listed twice is found empty the second time and skipped.
        PieceImage*& slot = pieceImages[index(r, c)];
        if (!slot) continue;
        // A picture already on the target cell has nowhere to go; it only glows.
        if (r != row || c != col) slot->runAction(eng::MoveTo::create(EFFECT_TIME, centre));
        auto glow = addLightCopy(*slot);
        // The opacity is set on the copy's inner image, the same node that fades in, so the glow
        // builds up over the move instead of showing at full strength at once.
        glow->getImage()->setOpacity(0);
        glow->getImage()->runAction(eng::FadeIn::create(EFFECT_TIME));
        // The list shares ownership and is the only record of the picture once its slot is null,
        // so this has to come before the slot is cleared.
        pendingRemoveImages.push_back(std::static_pointer_cast<PieceImage>(slot->self()));
        slot = nullptr;
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(EFFECT_TIME),
                                    eng::CallFunc::create([this] { combineEffectDoneCallback(); })));
}

void UIBoardNode::combineEffectDoneCallback() {
    // Two combinations within the absorption time: the first call takes both sets of pictures.
    std::vector<std::shared_ptr<PieceImage>> leaving;
    // Swapping empties the member before any picture is removed. If a second combination starts
    // 0.10 s after the first, its pictures leave after 0.05 s, and its own callback then finds an
    // empty list.
    leaving.swap(pendingRemoveImages);
    for (const auto& image : leaving)
        image->removeFromParent(true);
}

void UIBoardNode::showCombineTxt(int row, int col, int score) {
    // Chain 1 and combo 0 are below both bonus limits, so this always takes the short path that
    // shows the score at once.
    showCombineTxt(row, col, 1, 0, 0, 0, 1.0f, score);
}

void UIBoardNode::showCombineTxt(int row, int col, int chain, int combo, int coin, int step, float multiplier,
                                 int score) {
    const eng::Vec2 centre = getGridPosition(row, col);
    const eng::Vec2 bottomMiddle{0.5f, 0};

    auto scoreGroup = eng::Node::create();
    scoreGroup->setPosition(centre);
    eng::Node* scoreNode = scoreGroup.get();
    addChild(std::move(scoreGroup), TEXT_Z);
    // A negative score is shown as 0; cast directly to the unsigned type it would become a huge
    // number.
    const uint64_t shownScore = score > 0 ? static_cast<uint64_t>(score) : 0;
    addText(*scoreNode, Game::getNumToCommaString(shownScore, 3, ","), TITLE_FONT, 32, WHITE, bottomMiddle, {0, 0});
    addText(*scoreNode, "GET SCORE", TITLE_FONT, 20, WHITE, bottomMiddle, {0, ROW_GAP});

    auto bonusGroup = eng::Node::create();
    bonusGroup->setPosition(centre);
    eng::Node* bonusNode = bonusGroup.get();
    addChild(std::move(bonusGroup), TEXT_Z);
    // `p` moves up one row per line added. With combo 2 and chain 5 the combo stands at 0, "CHAIN"
    // at 30 and the 5 at 60; without the combo, "CHAIN" starts at 0.
    eng::Vec2 p{0, 0};
    if (combo > 1) {
        addText(*bonusNode, eng::formatText("%d COMBO", combo), TITLE_FONT, 32, WHITE, bottomMiddle, p);
        p.y += ROW_GAP;
    }
    if (chain > 3) {
        addText(*bonusNode, "CHAIN", TITLE_FONT, 32, GOLD, bottomMiddle, p);
        p.y += ROW_GAP;
        addText(*bonusNode, eng::formatText("%d", chain), TITLE_FONT, 40, GOLD, bottomMiddle, p);
    }

    // The same limits decided which lines were added above, so the bonus group is empty exactly
    // when this holds. It is dropped and the score rises from the cell centre without a wait.
    if (!(chain > 3 || combo > 1)) {
        bonusNode->removeFromParent(true);
        Game::moveUpNode(scoreNode, 0, TEXT_HOLD, true);
        return;
    }

    const eng::Vec2 above = centre + eng::Vec2{0, BONUS_RISE};
    scoreNode->setPosition(above);
    // The group draws nothing itself; without cascading, fading it would leave its labels at full
    // opacity.
    scoreNode->setCascadeOpacityEnabled(true);
    scoreNode->setOpacity(0);

    auto detailGroup = eng::Node::create();
    detailGroup->setPosition(above);
    detailGroup->setCascadeOpacityEnabled(true);
    detailGroup->setOpacity(0);
    eng::Node* detailNode = detailGroup.get();
    addChild(std::move(detailGroup), TEXT_Z);
    const eng::Vec2 bottomRight{1, 0};
    const eng::Vec2 valueOffset{VALUE_OFFSET, 0};
    // Only rows that are shown take up height: with multiplier 1.0, step 2 and coin 5, the step
    // stands at 0 and the coins at 30.
    eng::Vec2 q{0, 0};
    if (multiplier > 1.0f) {
        addText(*detailNode, "Score", DETAIL_FONT, 32, WHITE, bottomRight, q);
        addText(*detailNode, eng::formatText("x %.1f", multiplier), DETAIL_FONT, 35, WHITE, bottomRight,
                q + valueOffset);
        q.y += ROW_GAP;
    }
    if (step > 0) {
        addText(*detailNode, "Step", DETAIL_FONT, 32, SKY_BLUE, bottomRight, q);
        addText(*detailNode, eng::formatText("+%d", step), DETAIL_FONT, 35, SKY_BLUE, bottomRight, q + valueOffset);
        q.y += ROW_GAP;
    }
    if (coin > 0) {
        addCoinIcon(*detailNode, bottomRight, q);
        addText(*detailNode, eng::formatText("+%d", coin), DETAIL_FONT, 35, GOLD, bottomRight, q + valueOffset);
        q.y += ROW_GAP;
    }

    Game::moveUpNode(bonusNode, 0, TEXT_HOLD, true);
    // The detail follows the rising bonus, the score follows the detail.
    detailNode->runAction(fadeInAndOut(TEXT_HOLD + TEXT_FADE));
    // 0.6 + 0.6 + 3 × 0.2 = 1.8 s, which is when the detail, begun at 0.8 s and lasting 1.0 s, has
    // gone. Both stand at the same point, so a shorter wait would draw them over each other.
    scoreNode->runAction(fadeInAndOut(TEXT_HOLD + TEXT_HOLD + 3 * TEXT_FADE));
}

void UIBoardNode::showFinalScoreTxt(int row, int col, int score, int coin, float delay) {
    auto finalGroup = eng::Node::create();
    finalGroup->setPosition(getGridPosition(row, col));
    eng::Node* finalNode = finalGroup.get();
    addChild(std::move(finalGroup), TEXT_Z);
    // The sound waits on the board's own action while the text gets the same `delay` below, so the
    // two start together. Change both or neither.
    runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                    eng::CallFunc::create([this] { finalScorePopCallback(); })));

    addText(*finalNode, eng::formatText("+%d", score), TITLE_FONT, 32, WHITE, {0.5f, 0.5f}, {0, 0});
    if (coin > 0) {
        addCoinIcon(*finalNode, {1, 0}, {0, 10});
        addText(*finalNode, eng::formatText("+%d", coin), DETAIL_FONT, 35, GOLD, {1, 0}, {25, 10});
    }
    Game::moveUpNode(finalNode, delay, TEXT_HOLD, true);
}

void UIBoardNode::finalScorePopCallback() {
    AudioManager::getInstance()->playSfx(GameConstant::SCORE_POP_SOUND, false);
}
