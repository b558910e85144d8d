// The scrolling background: its tiles, its drift and its wrap, with the packaged space images.
#include "UI/UIBackgroundNode.h"

#include "UITestFixture.h"

#include <algorithm>

namespace {

using Background = uitest::UITest;

/// The lowest bottom and the highest top of the star tiles.
std::pair<float, float> starSpan(const UIBackgroundNode& bg) {
    float low = 1e9f, high = -1e9f;
    for (const auto& t : bg.getStarTiles()) {
        low = std::min(low, t->position().y);
        high = std::max(high, t->position().y + bg.getStarTileHeight());
    }
    return {low, high};
}

TEST_F(Background, TilesCoverTheScreenWithAdditiveStarsOverStillSpace) {
    auto bg = UIBackgroundNode::create();
    scene->addChild(bg);
    ASSERT_EQ(bg->getStarTileHeight(), 512);
    ASSERT_EQ(bg->getStarTiles().size(), 4u);
    ASSERT_EQ(bg->childCount(), 2u + 4u); // 1024 / 1024 + 1 space tiles
    for (size_t i = 0; i < 4; ++i) {
        const auto& t = bg->getStarTiles()[i];
        EXPECT_EQ(t->position(), (eng::Vec2{320, 512.0f * i}));
        EXPECT_EQ(t->blendMode(), eng::BlendMode::Additive);
        EXPECT_EQ(t->anchorPoint(), (eng::Vec2{0.5f, 0}));
    }
    // The space tiles come first, so the stars draw over them.
    EXPECT_EQ(static_cast<eng::Sprite*>(bg->children()[0].get())->blendMode(), eng::BlendMode::Normal);
    bg->update(0);
    EXPECT_EQ(bg->getStarTiles()[0]->position().y, 0);
    bg->update(1.5f);
    EXPECT_FLOAT_EQ(bg->getStarTiles()[1]->position().y, 512 - 15);
}

TEST_F(Background, StarsCoverTheWholeHeightAtEveryMomentAndWrapOnlyWhenWhollyBelow) {
    for (float height : {1024.0f, 400.0f}) {
        Game::SCREEN_SIZE = {640, height};
        auto bg = UIBackgroundNode::create();
        EXPECT_EQ(bg->getStarTiles().size(), height > 512 ? 4u : 3u);
        const eng::Sprite& first = *bg->getStarTiles().front();
        const eng::Sprite& last = *bg->getStarTiles().back();
        bool wrapped = false;
        for (int f = 0; f < 60 * 120; ++f) { // two minutes: every tile wraps at least once
            const float before = first.position().y;
            bg->update(1.0f / 60);
            if (first.position().y > before) {
                wrapped = true;
                EXPECT_LT(before - 10.0f / 60, -512.0f) << "wrapped while still on screen";
                EXPECT_FLOAT_EQ(first.position().y, last.position().y + 512);
            }
            const auto [low, high] = starSpan(*bg);
            ASSERT_LE(low, 0) << "frame " << f;
            ASSERT_GE(high, height) << "frame " << f;
        }
        EXPECT_TRUE(wrapped);
    }
}

} // namespace
