// The player-level bar and the level page: what they read from the player's level, their
// buttons' callbacks, the rows, the "new" marks and the replay buttons.
#include "UI/PlayerLevelBarImage.h"
#include "UI/UIPlayerLevelInformNode.h"

#include "Engine/Render/SpriteFrame.h"
#include "PlayerLevelTestSupport.h"
#include "UIGameFixture.h"

#include <vector>

using namespace GameConstant;

namespace {

// Builds level pages whose three callbacks write to one list, so a single comparison checks which
// callbacks ran, in what order and with what sender.
class LevelPage : public uitest::GameUITest {
protected:
    // The callbacks capture the fixture, so the page must not be pressed after the fixture is
    // gone. Tests earn their points first and then call this, so that the page is made with the
    // level they want to see.
    std::shared_ptr<UIPlayerLevelInformNode> makePage() {
        auto page = UIPlayerLevelInformNode::create(
            [this](eng::Node* s) {
                calls.push_back({"close", s});
            },
            [this](eng::Node* s) {
                calls.push_back({"opening", s});
            },
            [this](eng::Node* s) {
                calls.push_back({"ending", s});
            });
        page->setPosition(Game::SCREEN_CENTER);
        scene->addChild(page, 5000);
        return page;
    }
    // Compares with the frame the cache holds under that name, so the picture is checked without
    // drawing anything.
    static bool shows(const eng::Sprite& sprite, const char* frame) {
        return sprite.spriteFrame() == eng::SpriteFrameCache::instance().frame(frame);
    }
    struct Call {
        std::string which;
        eng::Node* sender;
        // Lets whole vectors of calls be compared with `EXPECT_EQ`.
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
};

} // namespace

TEST_F(LevelPage, TheBarShowsTheLevelTheScoreStillNeededAndTheProgressFromItsFirstUpdate) {
    struct Case {
        int total;
        const char* level;
        const char* remaining;
        float percentage;
        eng::Color4B colour;
    };
    // The remaining score is grey below the top level and orange once the label says "MAX".
    const eng::Color4B grey{211, 211, 211, 255}, orange{254, 190, 66, 255};
    // For 300,000 points, level 1 took 200,000, which leaves 100,000 of the next 500,000: 20
    // percent done and 400,000 still to go.
    const Case cases[] = {
        {0, "LV. 0", "200,000", 0, grey},
        {300000, "LV. 1", "400,000", 20, grey},     // 100,000 of level 1's 500,000
        {84699999, "LV. 9", "1", 99.999996f, grey}, // one point short of the top
        {PlayerLevelManager::calculateTotalScore(10), "LV. 10", "MAX", 100, orange},
    };
    // The cases share one player and `earnTotal` adds only the difference, so the totals rise from
    // one row to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        uitest::earnTotal(*manager, c.total);
        // A new bar for each case, because the labels are checked as they stand after creation,
        // before any update.
        auto bar = PlayerLevelBarImage::create(nullptr);
        scene->addChild(bar);
        EXPECT_EQ(bar->getLevelLabel()->getString(), c.level);
        EXPECT_EQ(bar->getRemainLabel()->getString(), c.remaining);
        EXPECT_EQ(bar->getRemainLabel()->textColor(), c.colour);
        // The labels are right at once, but the progress stays at 0 until the first update.
        EXPECT_FLOAT_EQ(bar->getProgressBar()->percentage(), 0);
        bar->update(1.0f / 60);
        EXPECT_FLOAT_EQ(bar->getProgressBar()->percentage(), c.percentage);
        bar->removeFromParent();
    }
}

TEST_F(LevelPage, PressingTheBarCallsBackWithNullAndAnEmptyCallbackDoesNothing) {
    std::vector<eng::Node*> pressed;
    auto bar = PlayerLevelBarImage::create([&](eng::Node* sender) { pressed.push_back(sender); });
    bar->setPosition(320, 500);
    scene->addChild(bar);
    // Half of 225 by 90 is 112.5 by 45, so an offset of (100, 40) is still inside, while 120 to
    // the side in the next tap is outside.
    tap({320 + 100, 500 + 40}); // near a corner of the 225 by 90 area
    tap({320 + 120, 500});      // outside it
    // Exactly one entry, and it is null: the bar passes no sender, and the tap outside added
    // nothing.
    EXPECT_EQ(pressed, std::vector<eng::Node*>{nullptr});

    auto inert = PlayerLevelBarImage::create(nullptr);
    inert->setPosition(320, 200);
    scene->addChild(inert);
    listenBehind();
    tap({320, 200}); // taken by the bar all the same, so nothing behind it reacts
    EXPECT_EQ(touchesBehind, 0);
}

TEST_F(LevelPage, AtLevelZeroEveryRowIsLockedAndOnlyTheOpeningCanBeReplayed) {
    auto page = makePage();
    EXPECT_EQ(page->getLevelBar()->getLevelLabel()->getString(), "LV. 0");
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        eng::Sprite* row = page->getRow(i);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(shows(*row, "btn_level_lock.png"));
        // Rows stand 80 points apart from 365 downwards, so the tenth is at 365 - 720 = -355.
        EXPECT_EQ(row->position(), (eng::Vec2{0, 365.0f - 80 * i}));
        // Tests reach a row's labels by child order: the title is child 0 and the text child 1.
        // Adding another child before them would break these lookups.
        auto* title = dynamic_cast<eng::Label*>(row->children().at(0).get());
        auto* text = dynamic_cast<eng::Label*>(row->children().at(1).get());
        ASSERT_TRUE(title && text);
        // Rows count from 0 and levels from 1, so row 0 is titled "Level 1" while it is locked.
        EXPECT_EQ(title->getString(), "Level " + std::to_string(i + 1));
        EXPECT_EQ(title->fontName(), "fonts/Zarathustra.otf");
        EXPECT_EQ(text->textColor(), (eng::Color4B{255, 255, 255, 255}));
    }
    EXPECT_TRUE(page->getNewIcons().empty());

    // The ending button is dimmed rather than hidden, so it can still be tapped; the tap must
    // leave no entry in `calls`.
    EXPECT_EQ(page->getEndingBtn()->opacity(), 100);
    tap(*page->getEndingBtn());
    tap(*page->getOpeningBtn());
    tap(*page->getHomeBtn());
    tap(*page->getLevelBar()->getPressButton()); // the page's bar does nothing
    // The list holds only the opening and the close, in the order tapped, which also proves that
    // the ending button and the page's own bar called nothing.
    EXPECT_EQ(calls, (std::vector<Call>{{"opening", nullptr}, {"close", nullptr}}));
}

TEST_F(LevelPage, AtLevelTenEveryRowIsUnlockedAndTheEndingCanBeReplayed) {
    uitest::earnTotal(*manager, PlayerLevelManager::calculateTotalScore(10));
    auto page = makePage();
    EXPECT_EQ(page->getLevelBar()->getRemainLabel()->getString(), "MAX");
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(shows(*page->getRow(i), "btn_level_unlock.png")) << i;
        auto* text = dynamic_cast<eng::Label*>(page->getRow(i)->children().at(1).get());
        EXPECT_EQ(text->textColor(), (eng::Color4B{255, 191, 65, 255})) << i;
    }
    auto* firstTitle = dynamic_cast<eng::Label*>(page->getRow(0)->children().at(0).get());
    // An unlocked row shows its own title in place of "Level 1".
    EXPECT_EQ(firstTitle->getString(), "Stardust");
    EXPECT_EQ(page->getEndingBtn()->opacity(), 255);
    tap(*page->getEndingBtn());
    EXPECT_EQ(calls, (std::vector<Call>{{"ending", nullptr}}));
}

TEST_F(LevelPage, NewMarksStandBesideTheLevelsReachedSinceTheLastLookAndClearOnce) {
    // Levels 1 to 3 are reached and then reset, so the next points mark only levels 4 and 5 as
    // new. Their rows have indexes 3 and 4.
    uitest::earnTotal(*manager, PlayerLevelManager::calculateTotalScore(3));
    manager->getPlayerLevelManager()->resetNewLevelBoolean();
    uitest::earnTotal(*manager, PlayerLevelManager::calculateTotalScore(5) + 10);
    auto page = makePage();
    // Must stop the test on a wrong count, because the two icons are then read by index.
    ASSERT_EQ(page->getNewIcons().size(), 2u);
    const eng::Vec2 beside{190, 22};
    EXPECT_EQ(page->getNewIcons()[0]->position(), page->getRow(3)->position() + beside);
    EXPECT_EQ(page->getNewIcons()[1]->position(), page->getRow(4)->position() + beside);
    EXPECT_EQ(page->getNewIcons()[0]->getAnimation()->currentMovementID(), "icon_new");

    // This copy keeps the marks alive after the page drops its list, so that their parent and
    // visibility can still be read.
    const std::vector<std::shared_ptr<eng::Armature>> marks = page->getNewIcons();
    page->clearNewIcon();
    EXPECT_TRUE(page->getNewIcons().empty());
    for (const auto& mark : marks) {
        EXPECT_EQ(mark->parent(), nullptr);
        EXPECT_FALSE(mark->isVisible());
    }
    // Clearing an empty list must be harmless.
    page->clearNewIcon();
    EXPECT_TRUE(page->getNewIcons().empty());
}

TEST_F(LevelPage, RowsTakeTheFontsOfTheirLanguageAndEveryTextFitsItsRow) {
    struct Case {
        bool japanese;
        const char* unlockedTitleFont;
        const char* unlockedTextFont;
    };
    // The page is made anew after each language change. `earnTotal` adds only what is lacking to
    // level 5, so the second round does not push the level higher.
    for (const Case& c : {Case{false, "fonts/AGENCYR.TTF", "fonts/ARLRDBD.TTF"},
                          Case{true, "fonts/logotypejp_mp_m.ttf", "fonts/logotypejp_mp_b.ttf"}}) {
        SCOPED_TRACE(c.japanese);
        useLanguage(c.japanese);
        uitest::earnTotal(*manager, PlayerLevelManager::calculateTotalScore(5));
        auto page = makePage();
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            auto* title = dynamic_cast<eng::Label*>(page->getRow(i)->children().at(0).get());
            auto* text = dynamic_cast<eng::Label*>(page->getRow(i)->children().at(1).get());
            // At level 5 the rows 0 to 4 are unlocked and use the language's fonts; rows 5 to 9
            // are locked and keep one font in both languages.
            EXPECT_EQ(title->fontName(), i < 5 ? c.unlockedTitleFont : "fonts/Zarathustra.otf");
            EXPECT_EQ(text->fontName(), i < 5 ? c.unlockedTextFont : "fonts/Zarathustra.otf");
            EXPECT_FALSE(text->getString().empty());
            // `contentSize` does not include the scale, so the width on the row is the product. A
            // long text may be shrunk to fit 400 points; the extra 0.01 allows for rounding.
            EXPECT_LE(text->contentSize().width * text->scale(), 400.01f);
            EXPECT_EQ(text->position(), (title->position() - eng::Vec2{0, 27}));
        }
        page->removeFromParent();
    }
}
