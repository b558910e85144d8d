// The animated picture of one board piece.
//
// An image shows an alien, an item, a stone or a warning marker through a skeletal armature
// movement chosen from the piece. Aliens start their idle movement up to half a second late, so
// a board of aliens does not move in step. An image of an alien or an item also owns the sparkle
// that plays while the player holds the piece.
//
// Geometry: 72 by 72 points (a board cell of 90 at 0.8), anchored at the middle, so the node's
// position is the centre of the piece. Fading the node fades the whole picture.
#pragma once

#include "Rules/Piece.h"

#include "Engine/Scene/Node.h"

#include <memory>
#include <string>

namespace eng {
class Armature;
class ParticleSystem;
} // namespace eng

class PieceImage : public eng::Node {
public:
    /// Side of the picture in points.
    static constexpr float IMAGE_SIZE = 72;
    /// Z of the pick-up sparkle and of the flash and glow copies inside an image.
    static constexpr int EFFECT_Z = 3000;

    /// An image of the piece. The image shares the piece: it stays alive while the image shows it.
    static std::shared_ptr<PieceImage> create(PiecePtr piece);
    PieceImage() = default;
    ~PieceImage() override;

    /// Builds the picture of the piece; `create` calls it once.
    void setPiece(PiecePtr piece);
    const PiecePtr& getPiece() const { return piece; }
    /// The armature that draws the piece, a child of this node (owned by it).
    eng::Armature* getImage() const { return image; }
    /// The movement the armature plays.
    const std::string& getMovementName() const { return movementName; }
    /// Freezes the animation now and lets it run again after `seconds`.
    void delayMoveAnimation(float seconds);
    /// Starts the pick-up sparkle afresh (on) or lets it die out (off). Aliens and items only;
    /// the sparkle is made on first use and kept for every later pick-up.
    void setPlayPickUpEffect(bool on);
    /// The pick-up sparkle, or null before the first call that made it.
    eng::ParticleSystem* getPickUpEffect() const { return pickUpEffect; }

private:
    void playIdleAnimation();

    PiecePtr piece;
    std::string movementName;
    eng::Armature* image = nullptr;              // child
    eng::ParticleSystem* pickUpEffect = nullptr; // child once made
};
