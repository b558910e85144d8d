/*
 * Turns a board piece into a looping armature movement and, while the piece is held, a particle
 * effect. The piece's type, level and colour select an armature and a movement name, and setPiece
 * builds the armature from them as a child node. The idle delay and the pick-up effect both work
 * on that child, so setPiece has to run with a real piece before either is used.
 */
#include "UI/Board/PieceImage.h"

#include "Engine/Actions/Action.h"
#include "Engine/Armature/Armature.h"
#include "Engine/Base/TextFormat.h"
#include "Engine/Particles/ParticleSystem.h"

#include <cstdlib>

using namespace GameConstant;

namespace {

/// Idle movements start 0.0 to 0.5 seconds late, in tenths.
constexpr int IDLE_DELAY_STEPS = 6;
constexpr float IDLE_DELAY_STEP = 0.1f;

// The range check keeps the array index valid; a colour outside it gives an empty word, so a level
// 2 alien would ask for "lv02__idle".
const char* colorWord(PieceColor color) {
    return color >= PIECE_COLOR_GREEN && color <= PIECE_COLOR_BLUE ? GAME_PIECE_COLOR_TXT_ARRAY[color] : "";
}

struct Artwork {
    const char* armature;
    std::string movement;
};

Artwork artworkFor(const Piece& piece) {
    switch (piece.getPieceType()) {
    case PIECE_TYPE_ALIEN:
        // The level is padded to two digits: level 3 gives "lv03_", then the colour word, then
        // "_idle".
        return {"char_ani", eng::formatText("lv%02d_%s_idle", piece.getLevel(), colorWord(piece.getPieceColor()))};
    case PIECE_TYPE_ITEM:
        switch (piece.getItemType()) {
        case ITEM_TYPE_DNA:
            return {"char_ani", std::string("item_dna_") + colorWord(piece.getPieceColor())};
        case ITEM_TYPE_LEVEL_UP:
            return {"char_ani", "item_lv_up"};
        case ITEM_TYPE_BREAK:
            return {"char_ani", "item_break"};
        default:
            return {"char_ani", ""};
        }
    case PIECE_TYPE_STONE:
        return {"char_ani", "block"};
    case PIECE_TYPE_WARNING:
        return {"effect_library", "grid_warning"};
    }
    return {"char_ani", ""};
}

} // namespace

std::shared_ptr<PieceImage> PieceImage::create(PiecePtr piece) {
    auto image = std::make_shared<PieceImage>();
    image->setPiece(std::move(piece));
    return image;
}

PieceImage::~PieceImage() = default;

void PieceImage::setPiece(PiecePtr newPiece) {
    piece = std::move(newPiece);
    // A null piece leaves the node without an armature, and getImage then returns null.
    if (!piece) return;
    const Artwork art = artworkFor(*piece);
    movementName = art.movement;

    setCascadeOpacityEnabled(true);
    setContentSize({IMAGE_SIZE, IMAGE_SIZE});
    setAnchorPoint({0.5f, 0.5f});

    auto armature = eng::Armature::create(art.armature);
    armature->getAnimation()->play(movementName, -1, -1);
    // Half the side, 36 points, puts the armature in the middle of the 72-point content box.
    armature->setPosition(IMAGE_SIZE / 2, IMAGE_SIZE / 2);
    armature->setCascadeOpacityEnabled(true);
    image = armature.get();
    addChild(std::move(armature));

    // The remainder is 0 to 5, so a 3 waits 0.3 seconds. Other pieces start moving at once.
    if (piece->isAlien()) delayMoveAnimation(static_cast<float>(lrand48() % IDLE_DELAY_STEPS) * IDLE_DELAY_STEP);
}

void PieceImage::delayMoveAnimation(float seconds) {
    image->getAnimation()->pause();
    // The wait is an action on this node, and its callback uses this node's armature.
    runAction(
        eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create([this] { playIdleAnimation(); })));
}

void PieceImage::playIdleAnimation() {
    image->getAnimation()->resume();
}

void PieceImage::setPlayPickUpEffect(bool on) {
    if (!piece || !(piece->isAlien() || piece->isItem())) return;
    if (!pickUpEffect) {
        // Aliens have one effect file per colour, while all items share one.
        const std::string word = piece->isAlien() ? colorWord(piece->getPieceColor()) : "item";
        auto effect = eng::ParticleSystem::create("particles/pickup_" + word + ".plist");
        effect->setPosition(image->position());
        pickUpEffect = effect.get();
        addChild(std::move(effect), EFFECT_Z);
    }
    if (on)
        pickUpEffect->resetSystem();
    else
        pickUpEffect->stopSystem();
}
