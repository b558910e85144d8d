// The level-up panel counting a game's score into the player level: boundaries passed on short
// and long frames, the level-up animation, the rest at level 10 and the labels while it runs.
#include "UI/UIPlayerLevelUpNode.h"

#include "PlayerLevelTestSupport.h"
#include "UIGameFixture.h"

#include <vector>

using namespace GameConstant;

namespace {

class LevelUpPanel : public uitest::GameUITest {
protected:
    std::shared_ptr<UIPlayerLevelUpNode> make(int level, int score) {
        auto panel = UIPlayerLevelUpNode::create(level, score);
        panel->setPosition(Game::SCREEN_CENTER);
        scene->addChild(panel, 5000);
        return panel;
    }
    /// Frames of `dt` seconds until the bar rests (at most `limit` of them); the level label of
    /// every frame, in order.
    static std::vector<std::string> runToRest(UIPlayerLevelUpNode& panel, float dt, int limit = 1000) {
        std::vector<std::string> labels;
        for (int i = 0; i < limit && panel.isMovingProgressBar(); ++i) {
            panel.update(dt);
            labels.push_back(panel.getLevelLabel()->getString());
        }
        return labels;
    }
};

} // namespace

TEST_F(LevelUpPanel, CountsUpThroughTwoLevelsAndPlaysTheLevelUpOnce) {
    uitest::earnTotal(*manager, 150000 + 600000); // the manager already holds the new total
    auto panel = make(0, 150000);
    EXPECT_EQ(panel->getLevelLabel()->getString(), "0");
    EXPECT_EQ(panel->getTitleLabel()->getString(), "");
    EXPECT_EQ(panel->getRemainLabel()->getString(), "50,000");
    EXPECT_FALSE(panel->isMovingProgressBar());

    panel->addScore(600000);
    EXPECT_TRUE(panel->isMovingProgressBar());
    const std::vector<std::string> labels = runToRest(*panel, 1.0f / 60);
    // About one second, and the level went up one at a time, on different frames.
    EXPECT_GE(labels.size(), 59u);
    EXPECT_LE(labels.size(), 61u);
    std::vector<std::string> distinct;
    for (const auto& l : labels)
        if (distinct.empty() || distinct.back() != l) distinct.push_back(l);
    EXPECT_EQ(distinct, (std::vector<std::string>{"0", "1", "2"}));

    EXPECT_EQ(panel->getLevel(), 2);
    EXPECT_EQ(panel->getShownScore(), 50000);
    EXPECT_EQ(panel->getTargetScore(), 50000);
    EXPECT_EQ(panel->getRemainLabel()->getString(), "950,000");
    EXPECT_FLOAT_EQ(panel->getProgressBar()->percentage(), 5);
    EXPECT_EQ(panel->getTitleLabel()->getString(), "Spark Finder");
    ASSERT_NE(panel->getLevelUpImg(), nullptr);
    EXPECT_EQ(panel->getLevelUpImg()->getAnimation()->currentMovementID(), "level_up");
    size_t animations = 0;
    for (const auto& child : panel->children())
        if (child.get() == panel->getLevelUpImg()) ++animations;
    EXPECT_EQ(animations, 1u);
    EXPECT_EQ(panel->childCount(), 7u); // six parts and one animation, however many levels passed
}

TEST_F(LevelUpPanel, ALongFrameNeverLeavesTheBarBeyondALevelBoundary) {
    // 100,000 into level 2 (span 1,000,000), then 3,400,000 more: level 4 with 500,000 of 4,000,000.
    for (const float dt : {1.0f / 60, 0.25f, 1.0f, 3.0f}) {
        SCOPED_TRACE(dt);
        auto panel = make(2, 100000);
        panel->addScore(3400000);
        runToRest(*panel, dt);
        EXPECT_FALSE(panel->isMovingProgressBar());
        EXPECT_EQ(panel->getLevel(), 4);
        EXPECT_EQ(panel->getShownScore(), 500000);
        EXPECT_EQ(panel->getLevelLabel()->getString(), "4");
        EXPECT_EQ(panel->getRemainLabel()->getString(), "3,500,000");
        EXPECT_FLOAT_EQ(panel->getProgressBar()->percentage(), 12.5f);
        panel->removeFromParent();
    }
}

TEST_F(LevelUpPanel, ReachingLevelTenStopsAtOnceOnAFullBarThatReadsMax) {
    // The manager already stands at level 10, where it gives every level a span of 0.
    uitest::earnTotal(*manager, PlayerLevelManager::calculateTotalScore(10));
    ASSERT_EQ(manager->getPlayerLevelManager()->getLevel(), 10);
    for (const float dt : {1.0f / 60, 5.0f}) {
        SCOPED_TRACE(dt);
        auto panel = make(8, 19000000); // 1,000,000 short of level 9, which spans 25,000,000
        EXPECT_EQ(panel->getRemainLabel()->getString(), "1,000,000");
        panel->addScore(30000000);
        runToRest(*panel, dt);
        EXPECT_EQ(panel->getLevel(), 10);
        EXPECT_EQ(panel->getShownScore(), 0);
        EXPECT_EQ(panel->getTargetScore(), 0);
        EXPECT_FALSE(panel->isMovingProgressBar());
        EXPECT_EQ(panel->getLevelLabel()->getString(), "10");
        EXPECT_EQ(panel->getTitleLabel()->getString(), "Heart of Qorvane");
        EXPECT_EQ(panel->getRemainLabel()->getString(), "MAX");
        EXPECT_EQ(panel->getRemainLabel()->textColor(), (eng::Color4B{254, 190, 66, 255}));
        EXPECT_FLOAT_EQ(panel->getProgressBar()->percentage(), 100);

        panel->addScore(5000); // at level 10 nothing moves any more
        EXPECT_FALSE(panel->isMovingProgressBar());
        panel->update(1.0f / 60);
        EXPECT_EQ(panel->getRemainLabel()->getString(), "MAX");
        panel->removeFromParent();
    }
}

TEST_F(LevelUpPanel, ABuiltAtLevelTenPanelRestsOnMaxAndIgnoresScores) {
    auto panel = make(10, 0);
    panel->addScore(1000);
    EXPECT_FALSE(panel->isMovingProgressBar());
    panel->update(1.0f / 60);
    EXPECT_EQ(panel->getRemainLabel()->getString(), "MAX");
    EXPECT_FLOAT_EQ(panel->getProgressBar()->percentage(), 100);
    EXPECT_EQ(panel->getTitleLabel()->getString(), "Heart of Qorvane");
    EXPECT_EQ(panel->getLevelUpImg(), nullptr);
}

TEST_F(LevelUpPanel, TheRemainingScoreKeepsItsCommasWhileTheBarRunsAndANilScoreLeavesItAtRest) {
    auto panel = make(3, 0); // level 3 spans 2,000,000
    panel->addScore(0);
    EXPECT_FALSE(panel->isMovingProgressBar());
    panel->update(1.0f / 60);
    EXPECT_EQ(panel->getRemainLabel()->getString(), "2,000,000");

    panel->addScore(1200000);
    panel->update(0.5f);
    EXPECT_EQ(panel->getShownScore(), 600000);
    EXPECT_EQ(panel->getRemainLabel()->getString(), "1,400,000");
    EXPECT_FLOAT_EQ(panel->getProgressBar()->percentage(), 30);
    panel->addScore(0); // the rest of the gap now takes a second
    panel->update(0.5f);
    EXPECT_EQ(panel->getShownScore(), 900000);
    EXPECT_TRUE(panel->isMovingProgressBar());
}

TEST_F(LevelUpPanel, TheCelebrationLeavesTheNewLevelNumberReadable) {
    uitest::earnTotal(*manager, 250000);
    auto panel = make(0, 150000);
    panel->addScore(100000);
    runToRest(*panel, 1.0f / 60);
    ASSERT_NE(panel->getLevelUpImg(), nullptr);
    const eng::Rect number = worldBox(*panel->getLevelLabel());
    // The share of the number's box that the celebration changes, drawn over and without it.
    const auto changed = [&] {
        const eng::Image with = draw();
        panel->getLevelUpImg()->setVisible(false);
        const eng::Image without = draw();
        panel->getLevelUpImg()->setVisible(true);
        int differing = 0, all = 0;
        for (int y = static_cast<int>(number.minY()); y < static_cast<int>(number.maxY()); ++y)
            for (int x = static_cast<int>(number.minX()); x < static_cast<int>(number.maxX()); ++x) {
                const size_t i = (static_cast<size_t>(with.height - 1 - y) * with.width + x) * 4;
                int most = 0;
                for (size_t c = 0; c < 3; ++c)
                    most = std::max(most, std::abs(int(with.pixels[i + c]) - int(without.pixels[i + c])));
                differing += most > 48;
                ++all;
            }
        return double(differing) / all;
    };
    // Through the whole loop of the movement, not only its first frame.
    for (int moment = 0; moment < 8; ++moment) {
        EXPECT_LT(changed(), 0.03) << "the celebration covers the level number at " << moment * 0.25 << " s";
        run(0.25);
    }
    shoot("level_up_at_rest");
}
