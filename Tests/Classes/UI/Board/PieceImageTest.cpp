// Piece images: the artwork chosen for each kind of piece, the late start of an alien's idle
// movement, the pick-up sparkle and fading, with the packaged armatures and particles.
#include "UI/Board/PieceImage.h"

#include "Classes/UI/UITestFixture.h"
#include "Engine/Armature/ArmatureData.h"
#include "Engine/Particles/ParticleSystem.h"

#include <cstdlib>
#include <set>

using namespace GameConstant;

namespace {

// Wraps pieces made by the Piece factories in a PieceImage on the fixture's scene, then reads back
// the armature, animation, sparkle, opacity or ownership that results. The tests enter through
// show(), and those about timing or particles then step the clock with frame() or run(). Several
// checks run with no frame in between, which pins down that the change takes effect at once.
class PieceImageTest : public uitest::UITest {
protected:
    // The piece is taken by value and moved on, so the fixture keeps no reference of its own. The
    // scene holds the image after addChild, so a test may drop the returned pointer.
    std::shared_ptr<PieceImage> show(PiecePtr piece) {
        auto image = PieceImage::create(std::move(piece));
        scene->addChild(image);
        return image;
    }
};

TEST_F(PieceImageTest, EachKindOfPiecePlaysItsMovementFromItsArmature) {
    struct Case {
        PiecePtr piece;
        const char* armature;
        const char* movement;
    };
    // Alien movement names carry the level in two digits and then the colour, so red at level 3
    // gives lv03_red_idle. The DNA item's name includes its colour, while the level-up and break
    // items have none. The warning marker comes from a different armature than the rest.
    const Case cases[] = {
        {Piece::createAlienPiece(PIECE_COLOR_RED, 3), "char_ani", "lv03_red_idle"},
        {Piece::createAlienPiece(PIECE_COLOR_GREEN, 7), "char_ani", "lv07_green_idle"},
        {Piece::createItemPiece(ITEM_TYPE_DNA, PIECE_COLOR_BLUE), "char_ani", "item_dna_blue"},
        {Piece::createItemPiece(ITEM_TYPE_LEVEL_UP), "char_ani", "item_lv_up"},
        {Piece::createItemPiece(ITEM_TYPE_BREAK), "char_ani", "item_break"},
        {Piece::createStonePiece(), "char_ani", "block"},
        {Piece::createWarningPiece(), "effect_library", "grid_warning"},
    };
    for (const Case& c : cases) {
        auto image = show(c.piece);
        SCOPED_TRACE(c.movement);
        EXPECT_EQ(image->getPiece(), c.piece);
        EXPECT_EQ(image->getImage()->armatureData()->name(), c.armature);
        // The first check reads the name the image chose, the second what the animation is really
        // on; a name that was stored but not played would pass the first and fail the second.
        EXPECT_EQ(image->getMovementName(), c.movement);
        EXPECT_EQ(image->getImage()->getAnimation()->currentMovementID(), c.movement);
        EXPECT_EQ(image->contentSize(), (eng::Size{72, 72}));
        // Half of 72 is 36, so the armature sits in the middle of its node.
        EXPECT_EQ(image->getImage()->position(), (eng::Vec2{36, 36}));
    }
}

TEST_F(PieceImageTest, AliensStartTheirIdleMovementUpToHalfASecondLateInTenths) {
    // Seeding comes before the aliens are made, so that delays drawn from the drand48 family
    // repeat from run to run.
    srand48(7);
    std::vector<std::shared_ptr<PieceImage>> aliens;
    for (int i = 0; i < 30; ++i)
        aliens.push_back(show(Piece::createAlienPiece(PIECE_COLOR_YELLOW, 2)));
    auto stone = show(Piece::createStonePiece());
    EXPECT_FALSE(stone->getImage()->getAnimation()->isPaused());

    // Each alien resumes on one of the six tenths; with 30 of them several tenths occur.
    std::set<int> resumedAt;
    std::vector<bool> paused(aliens.size(), true);
    for (const auto& a : aliens)
        EXPECT_TRUE(a->getImage()->getAnimation()->isPaused());
    // The first pass advances no time and the next six add 0.1 s each. That runs to 0.6 s, one
    // tenth beyond the latest start allowed, so a late alien is recorded as 6 and fails the upper
    // bound below.
    for (int tenth = 0; tenth <= 6; ++tenth) {
        frame(tenth == 0 ? 0.0 : 0.1);
        for (size_t i = 0; i < aliens.size(); ++i)
            if (paused[i] && !aliens[i]->getImage()->getAnimation()->isPaused()) {
                // Clearing the flag makes just the first sighting count, so an alien running since
                // tenth 2 is not entered again at 3, 4 and so on.
                paused[i] = false;
                resumedAt.insert(tenth);
            }
    }
    for (size_t i = 0; i < aliens.size(); ++i)
        EXPECT_FALSE(paused[i]) << i;
    EXPECT_GE(resumedAt.size(), 3u);
    // The set is sorted, so its last element is the latest start; 5 stands for 0.5 s.
    EXPECT_LE(*resumedAt.rbegin(), 5);
}

TEST_F(PieceImageTest, PickUpSparkleIsMadeOnceAndRestartedOrStopped) {
    auto alien = show(Piece::createAlienPiece(PIECE_COLOR_GREEN, 1));
    EXPECT_EQ(alien->getPickUpEffect(), nullptr);

    // Switching it off first builds it stopped: nothing is emitted.
    alien->setPlayPickUpEffect(false);
    // This pointer is kept for the whole test, so that the comparison near the end can show that
    // switching on again restarts the same node instead of building another.
    eng::ParticleSystem* sparkle = alien->getPickUpEffect();
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->localZOrder(), PieceImage::EFFECT_Z);
    EXPECT_EQ(sparkle->position(), alien->getImage()->position());
    // Time has to pass before the count means anything, since a running emitter would also show no
    // particles before its first step.
    run(0.5);
    EXPECT_EQ(sparkle->particleCount(), 0u);

    alien->setPlayPickUpEffect(true);
    run(0.3);
    EXPECT_TRUE(sparkle->isActive());
    EXPECT_GT(sparkle->particleCount(), 0u);
    alien->setPlayPickUpEffect(false);
    EXPECT_FALSE(sparkle->isActive());
    alien->setPlayPickUpEffect(true);
    EXPECT_EQ(alien->getPickUpEffect(), sparkle);
    EXPECT_EQ(alien->childCount(), 2u); // the armature and the one sparkle
}

TEST_F(PieceImageTest, SparkleFileFollowsTheAliensColourAndIsSharedByAllItems) {
    // The lambda's deduced return type makes a copy of the config, which is needed because the
    // particle system loaded here is gone once the lambda returns.
    const auto config = [](const char* word) {
        return eng::ParticleSystem::create(std::string("particles/pickup_") + word + ".plist")->config();
    };
    auto red = show(Piece::createAlienPiece(PIECE_COLOR_RED, 4));
    auto blueDna = show(Piece::createItemPiece(ITEM_TYPE_DNA, PIECE_COLOR_BLUE));
    red->setPlayPickUpEffect(true);
    blueDna->setPlayPickUpEffect(true);
    const eng::ParticleConfig& redShown = red->getPickUpEffect()->config();
    const eng::ParticleConfig& itemShown = blueDna->getPickUpEffect()->config();
    EXPECT_EQ(redShown.startColor, config("red").startColor);
    EXPECT_EQ(itemShown.startColor, config("item").startColor);
    // The item is itself blue, so this rules out that its colour picked the file. It relies on the
    // two files having different start colours.
    EXPECT_NE(itemShown.startColor, config("blue").startColor);
}

TEST_F(PieceImageTest, StonesAndWarningMarkersHaveNoSparkle) {
    for (const PiecePtr& piece : {Piece::createStonePiece(), Piece::createWarningPiece()}) {
        auto image = show(piece);
        // Counted before the switches, so that a stray child added by either one is noticed.
        // Switching off is tried too because on an alien it also builds the sparkle.
        const size_t children = image->childCount();
        image->setPlayPickUpEffect(true);
        image->setPlayPickUpEffect(false);
        EXPECT_EQ(image->getPickUpEffect(), nullptr);
        EXPECT_EQ(image->childCount(), children);
    }
}

TEST_F(PieceImageTest, FadingTheNodeFadesTheArmature) {
    auto image = show(Piece::createAlienPiece(PIECE_COLOR_BLUE, 5));
    image->setOpacity(0);
    EXPECT_EQ(image->getImage()->displayedOpacity(), 0);
    image->setOpacity(255);
    EXPECT_EQ(image->getImage()->displayedOpacity(), 255);
}

TEST_F(PieceImageTest, TheImageKeepsItsPieceAliveAndReleasesItWhenGone) {
    std::weak_ptr<Piece> watched;
    {
        PiecePtr piece = Piece::createAlienPiece(PIECE_COLOR_GREEN, 2);
        watched = piece;
        // The returned pointer is dropped and the block then ends the local reference, which
        // leaves the image on the scene as the piece's owner. Removing the scene's children must
        // therefore free both.
        show(piece);
    }
    EXPECT_FALSE(watched.expired());
    scene->removeAllChildren();
    EXPECT_TRUE(watched.expired());
}

} // namespace
