// The album page of one colour: discovered and undiscovered levels, selecting a level, the "new"
// marks, the slides, and four pages in a paged view turned by swipe and by the arrow's scroll.
#include "UI/UIAlbumAlienInformNode.h"

#include "Engine/Render/SpriteFrame.h"
#include "Engine/Widgets/PageView.h"
#include "Rules/Piece.h"
#include "UIGameFixture.h"

#include <vector>

using namespace GameConstant;

namespace {

// Sets up which aliens are known, builds album pages for them and records the button that each
// press reports. Discoveries are made before the page, which is then checked as it was built.
class AlbumPage : public uitest::GameUITest {
protected:
    /// Discovers the aliens of `color` at `levels`; only those in `fresh` stay new.
    void discover(PieceColor color, const std::vector<int>& levels, std::vector<int> fresh) {
        for (const int l : levels) {
            manager->saveAlienPieceDataIfNecessary(Piece::createAlienPiece(color, l));
            // The new flag is set outright for each level after saving, so the result does not
            // depend on what saving leaves there.
            manager->setIsNewAlien(color, l, std::find(fresh.begin(), fresh.end(), l) != fresh.end());
        }
    }
    std::shared_ptr<UIAlbumAlienInformNode> make(PieceColor color, eng::Node* parent = nullptr) {
        // Only the page's callback writes to `pressed`, so an empty list means that no level was
        // pressed.
        auto page = UIAlbumAlienInformNode::create(color, [this](eng::Node* sender) { pressed.push_back(sender); });
        // The position is relative to the parent. It suits both the scene and a 640 by 1024 slot
        // of a paged view.
        page->setPosition(Game::SCREEN_CENTER);
        (parent ? parent : scene.get())->addChild(page);
        return page;
    }
    static bool shows(const eng::Sprite& sprite, const std::string& frame) {
        return sprite.spriteFrame() == eng::SpriteFrameCache::instance().frame(frame);
    }
    /// The armatures of the right half that play `movement`.
    static int playing(const UIAlbumAlienInformNode& page, const std::string& movement) {
        // Counts direct children only, adding 1 for each armature whose current movement matches;
        // children of other kinds are skipped by the cast.
        int n = 0;
        for (const auto& child : page.getRightHalf()->children())
            if (auto* a = dynamic_cast<eng::Armature*>(child.get()))
                n += a->getAnimation()->currentMovementID() == movement;
        return n;
    }
    std::vector<eng::Node*> pressed;
};

} // namespace

TEST_F(AlbumPage, UndiscoveredLevelsShowAQuestionMarkAndTakeNoTouch) {
    // Every species' first level is known from the start; nothing else is yet.
    auto page = make(PIECE_COLOR_GREEN);
    int unknown = 0;
    for (const auto& child : page->getRightHalf()->children())
        if (auto* s = dynamic_cast<eng::Sprite*>(child.get()); s && shows(*s, "icon_not_discovered.png")) ++unknown;
    // Seven levels less the one known from the start leave six question marks.
    EXPECT_EQ(unknown, 6);
    EXPECT_EQ(playing(*page, "lv01_green_idle"), 1);
    EXPECT_EQ(playing(*page, "grid_marker"), 1);
    // Six taps on unknown levels must change neither the selection nor the recorded presses.
    for (int l = 2; l <= 7; ++l)
        tap(*page->getLevelBtn(l));
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(page->getSelectedLevel(), 1);
    EXPECT_TRUE(shows(*page->getPicture(), "enc_lv01_green.png"));
    EXPECT_EQ(page->getLevelLabel()->getString(), "LV. 1");
    EXPECT_EQ(page->getNameLabel()->getString(), "Pip");
    EXPECT_EQ(page->getMarker()->position(), page->getLevelBtn(1)->position());
}

TEST_F(AlbumPage, PressingADiscoveredLevelSelectsItThenCallsBackWithTheButton) {
    // Three levels are known and only level 2 is new, so exactly one "icon_new" is expected; level
    // 4 is unknown and has no idle movement.
    discover(PIECE_COLOR_RED, {1, 2, 3}, {2});
    auto page = make(PIECE_COLOR_RED);
    EXPECT_EQ(playing(*page, "lv02_red_idle"), 1);
    EXPECT_EQ(playing(*page, "lv04_red_idle"), 0);
    EXPECT_EQ(playing(*page, "icon_new"), 1);
    EXPECT_EQ(page->getLevelBtn(2)->position(), (eng::Vec2{0, -280 + 93}));

    int levelAtCallback = 0;
    // This listener stands in for the page's own, so it has to pass the press on to
    // `alienBtnCallback`. The selected level is read as soon as that returns.
    page->getLevelBtn(2)->addClickEventListener([&](eng::Node* sender) {
        page->alienBtnCallback(sender);
        levelAtCallback = page->getSelectedLevel();
    });
    tap(*page->getLevelBtn(2));
    ASSERT_EQ(pressed, std::vector<eng::Node*>{page->getLevelBtn(2)});
    // The button's tag is its level number, which tells the receiver what was pressed.
    EXPECT_EQ(pressed[0]->tag(), 2);
    EXPECT_EQ(levelAtCallback, 2);
    EXPECT_EQ(page->getMarker()->position(), page->getLevelBtn(2)->position());
    EXPECT_TRUE(shows(*page->getPicture(), "enc_lv02_red.png"));
    EXPECT_EQ(page->getLevelLabel()->getString(), "LV. 2");
    // The first index is the level counted from 0, so level 2 is 1; the second picks the name with
    // 0 and the description with 1. The number in the key stands for the colour.
    const std::string name = LocalizationManager::getInstance()->getString("ALIEN_INFORM_1", {1, 0}, "?");
    const std::string text = LocalizationManager::getInstance()->getString("ALIEN_INFORM_1", {1, 1}, "?");
    EXPECT_EQ(page->getNameLabel()->getString(), name);
    EXPECT_EQ(page->getTextLabel()->getString(), text);
    // Guards the comparisons above: if both lookups fell back to "?", the names would be equal and
    // this would fail.
    EXPECT_NE(name, LocalizationManager::getInstance()->getString("ALIEN_INFORM_0", {1, 0}, "?"));

    tap(*page->getLevelBtn(4)); // not discovered
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_EQ(page->getSelectedLevel(), 2);
}

TEST_F(AlbumPage, OnlyALevelWithANewMarkCanShowOrHideIt) {
    discover(PIECE_COLOR_BLUE, {1, 5}, {5});
    auto page = make(PIECE_COLOR_BLUE);
    // A level that is discovered but not new has no icon at all, so callers of `getNewIcon` must
    // expect null.
    EXPECT_EQ(page->getNewIcon(1), nullptr);
    ASSERT_NE(page->getNewIcon(5), nullptr);
    EXPECT_EQ(page->getNewIcon(5)->position(), (page->getLevelBtn(5)->position() + eng::Vec2{30, 30}));
    // The number of children is taken first to show that the next three calls create nothing:
    // level 1 has no mark, and 0 and 8 lie outside levels 1 to 7.
    const size_t children = page->getRightHalf()->childCount();
    page->setVisibleNewIcon(1, true);
    page->setVisibleNewIcon(0, true);
    page->setVisibleNewIcon(8, true);
    EXPECT_EQ(page->getRightHalf()->childCount(), children);
    // Hiding keeps the icon in place, so the same level can show it again.
    page->setVisibleNewIcon(5, false);
    EXPECT_FALSE(page->getNewIcon(5)->isVisible());
    page->setVisibleNewIcon(5, true);
    EXPECT_TRUE(page->getNewIcon(5)->isVisible());
}

TEST_F(AlbumPage, TheHalvesSlideOutAndAnEntryMidwayStartsFromWhereTheyAre) {
    auto page = make(PIECE_COLOR_YELLOW);
    page->playMoveUIAnimation(false);
    run(3.0);
    // The halves leave in opposite directions and by different distances: the left ends at -60 -
    // 1280 = -1340 and the right at 195 + 640 = 835.
    EXPECT_EQ(page->getLeftHalf()->position(), (eng::Vec2{-60 - 2 * 640, 0}));
    EXPECT_EQ(page->getRightHalf()->position(), (eng::Vec2{195 + 640, 0}));

    page->playMoveUIAnimation(true);
    run(1.0);
    page->playMoveUIAnimation(false); // leaving again while entering
    run(0.5);
    // Taken halfway through leaving, because the next entry must start from here and not from the
    // fully closed place.
    const eng::Vec2 left = page->getLeftHalf()->position();
    page->playMoveUIAnimation(true);
    // Checked before any time passes: the entry at once puts the left half 160 points left of
    // where it was and the right half at x 320.
    EXPECT_EQ(page->getLeftHalf()->position(), (left - eng::Vec2{160, 0}));
    EXPECT_EQ(page->getRightHalf()->position(), (eng::Vec2{320, 0}));
    // However the entry began, both halves must come to rest at their usual places, -60 and 195.
    run(3.0);
    EXPECT_EQ(page->getLeftHalf()->position(), (eng::Vec2{-60, 0}));
    EXPECT_EQ(page->getRightHalf()->position(), (eng::Vec2{195, 0}));
}

TEST_F(AlbumPage, FourPagesTurnBySwipeAndByScrollWithoutPressingALevel) {
    for (const PieceColor c : {PIECE_COLOR_GREEN, PIECE_COLOR_RED, PIECE_COLOR_YELLOW, PIECE_COLOR_BLUE})
        discover(c, {1}, {});
    auto pages = eng::PageView::create();
    pages->setContentSize({640, 1024});
    scene->addChild(pages);
    std::vector<std::shared_ptr<UIAlbumAlienInformNode>> album;
    for (const PieceColor c : {PIECE_COLOR_GREEN, PIECE_COLOR_RED, PIECE_COLOR_YELLOW, PIECE_COLOR_BLUE}) {
        auto slot = eng::Layout::create();
        slot->setContentSize({640, 1024});
        pages->addPage(slot);
        album.push_back(make(c, slot.get()));
    }
    // One frame lets the pages take their places before button positions are turned into screen
    // points.
    frame(1.0 / 60);

    // A swipe to the left that starts on a level button turns to the next page and presses nothing.
    const eng::Node& button = *album[0]->getLevelBtn(1);
    // Worked out once before the swipe, since the button moves along with its page.
    const eng::Vec2 start = button.convertToWorldSpace({45, 45});
    auto& input = eng::EventDispatcher::instance();
    input.touchBegan(1, start);
    // Ten moves of 30 points make a drag of 300, a little under half of the 640-point page, and
    // that is enough to turn it.
    for (int i = 1; i <= 10; ++i)
        input.touchMoved(1, start - eng::Vec2{30.0f * i, 0});
    input.touchEnded(1, start - eng::Vec2{300, 0});
    run(0.5);
    EXPECT_EQ(pages->currentPageIndex(), 1u);
    EXPECT_TRUE(pressed.empty());

    // The arrow scrolls to a page; its level buttons answer once the scroll has arrived.
    pages->scrollToPage(3);
    // Tapped with no time passed since the scroll began, so the button must not answer yet; the
    // same tap counts after half a second.
    tap(*album[3]->getLevelBtn(1));
    EXPECT_TRUE(pressed.empty());
    run(0.5);
    tap(*album[3]->getLevelBtn(1));
    EXPECT_EQ(pressed, std::vector<eng::Node*>{album[3]->getLevelBtn(1)});
    EXPECT_EQ(album[3]->getColor(), PIECE_COLOR_BLUE);
}
