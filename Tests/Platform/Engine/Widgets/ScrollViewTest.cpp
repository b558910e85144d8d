/*
 * Drives a 400 by 300 scroll view over a 1000 by 1000 content node with simulated touches and
 * reads back its offset and zoom. The fixture makes a new view for each test, which starts at
 * offset zero and zoom one. Time passes in frames that a test steps by hand.
 */
#include "Engine/Widgets/ScrollView.h"
#include "Platform/Engine/Scene/EngineFixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class Scrolling : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto content = Node::create();
        content->setContentSize({1000, 1000});
        view = ScrollView::create({400, 300}, content);
        scene->addChild(view);
    }
    std::shared_ptr<ScrollView> view;
    EventDispatcher& input = EventDispatcher::instance();
};

} // namespace

TEST_F(Scrolling, BoundsAtZoomOneShowNoGap) {
    EXPECT_EQ(view->maxContainerOffset(), (Vec2{0, 0}));
    // The lowest offset is the view's size less the content's: 400 - 1000 = -600 and 300 - 1000 =
    // -700.
    EXPECT_EQ(view->minContainerOffset(), (Vec2{-600, -700}));
}

TEST_F(Scrolling, AShortDragDoesNotMoveAndALongOneGlidesBackIntoBounds) {
    // 7/160 inch at 160 dpi and scale 1 is 7 points.
    input.touchBegan(1, {200, 150});
    input.touchMoved(1, {205, 150});
    EXPECT_EQ(view->contentOffset(), (Vec2{0, 0}));
    input.touchMoved(1, {220, 150}); // the drag starts here, without moving yet
    EXPECT_EQ(view->contentOffset(), (Vec2{0, 0}));
    input.touchMoved(1, {240, 150});
    EXPECT_EQ(view->contentOffset(), (Vec2{20, 0}));
    input.touchEnded(1, {240, 150});
    EXPECT_TRUE(view->isScheduled(ScrollView::kGlideKey));
    for (int i = 0; i < 120; ++i)
        frame(1.0 / 60);
    EXPECT_FALSE(view->isScheduled(ScrollView::kGlideKey));
    EXPECT_EQ(view->contentOffset(), (Vec2{0, 0})); // past the left edge: brought back
}

TEST_F(Scrolling, APinchZoomsWithinTheLimits) {
    input.touchBegan(1, {100, 150});
    input.touchBegan(2, {300, 150});
    input.touchMoved(2, {500, 150}); // twice as far apart
    // Double the distance asks for zoom 2, which is held at the upper limit of 1.5.
    EXPECT_FLOAT_EQ(view->zoomScale(), 1.5f);
    input.touchEnded(1, {100, 150});
    input.touchEnded(2, {500, 150});
    view->setZoomScale(0.1f);
    EXPECT_FLOAT_EQ(view->zoomScale(), 0.5f);
}
