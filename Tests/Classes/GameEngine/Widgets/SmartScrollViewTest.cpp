// The zoomable scroll view: its bounds, the drag threshold, damped and frozen over-scroll, the
// glide after a drag or a pinch, and a pinch that starts on one point.
#include "GameEngine/Widgets/SmartScrollView.h"

#include "Classes/UI/UITestFixture.h"

#include <cmath>
#include <vector>

namespace {

class ZoomScroll : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        content = eng::Node::create();
        content->setContentSize({1000, 1000});
        view = SmartScrollView::create({400, 300}, content);
        ASSERT_NE(view, nullptr);
        scene->addChild(view); // at the scene's origin: view points are world points
    }
    /// One finger from `from` through each point of `path`, then lifted at the last.
    void drag(eng::Vec2 from, const std::vector<eng::Vec2>& path, bool lift = true) {
        input.touchBegan(1, from);
        for (const eng::Vec2 p : path)
            input.touchMoved(1, p);
        if (lift) input.touchEnded(1, path.empty() ? from : path.back());
    }
    eng::Vec2 at() const { return content->position(); }
    bool gliding() const { return view->isScheduled(eng::ScrollView::kGlideKey); }

    std::shared_ptr<eng::Node> content;
    std::shared_ptr<SmartScrollView> view;
    eng::EventDispatcher& input = eng::EventDispatcher::instance();
};

} // namespace

TEST_F(ZoomScroll, BoundsTakeHalfOfTheZoomsGrowthOnEachSide) {
    struct Case {
        float zoom;
        eng::Vec2 max, min;
    };
    for (const Case& c : {Case{1.0f, {0, 0}, {-600, -700}}, Case{1.5f, {250, 250}, {-850, -950}},
                          Case{0.5f, {-250, -250}, {-350, -450}}}) {
        SCOPED_TRACE(c.zoom);
        content->setScale(c.zoom);
        EXPECT_EQ(view->maxContainerOffset(), c.max);
        EXPECT_EQ(view->minContainerOffset(), c.min);
    }
    auto plain = SmartScrollView::create();
    EXPECT_EQ(plain->viewSize(), (eng::Size{200, 200}));
    EXPECT_EQ(plain->container()->anchorPoint(), (eng::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(plain->minScale(), 0.5f);
    EXPECT_FLOAT_EQ(plain->maxScale(), 1.5f);
    EXPECT_EQ(plain->direction(), eng::ScrollView::Direction::Both);
}

TEST_F(ZoomScroll, ADragStartsPastSevenPointsAndItsFirstStepOnlyStartsIt) {
    view->setContentOffset({-300, -300});
    // 7/160 inch at 160 dpi and one pixel a point is 7 points.
    drag({200, 150}, {{205, 150}, {200, 145}}, false);
    EXPECT_EQ(at(), (eng::Vec2{-300, -300}));
    EXPECT_FALSE(view->isTouchMoved());
    input.touchMoved(1, {210, 150});
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_EQ(at(), (eng::Vec2{-300, -300}));
    input.touchMoved(1, {190, 140});
    EXPECT_EQ(at(), (eng::Vec2{-320, -310}));
    input.touchEnded(1, {190, 140});
    EXPECT_TRUE(gliding());

    input.touchBegan(1, {200, 150}); // a tap neither moves nor glides
    input.touchEnded(1, {200, 150});
    EXPECT_FALSE(view->isTouchMoved());
}

TEST_F(ZoomScroll, BeyondABoundTheDragIsDampedOrFrozen) {
    struct Case {
        eng::ScrollView::Direction direction;
        eng::Vec2 start;  // the container's position before the drag
        eng::Vec2 finger; // the finger's move after the drag started
        eng::Vec2 end;
    };
    using D = eng::ScrollView::Direction;
    const Case cases[] = {
        {D::Both, {-100, 50}, {0, -20}, {-100, 50}},       // beyond the top: no vertical move at all
        {D::Both, {-100, 50}, {-20, -20}, {-120, 50}},     // ... while the horizontal part still moves
        {D::Both, {50, -100}, {-20, 0}, {43, -100}},       // beyond the left: 0.35 of the finger
        {D::Both, {-100, -100}, {-20, -20}, {-120, -120}}, // within bounds: the whole move
        {D::Vertical, {-100, 50}, {-20, -20}, {-100, 43}}, {D::Horizontal, {-700, -100}, {-20, -20}, {-707, -100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y << " by " << c.finger.x << "," << c.finger.y);
        view->setDirection(c.direction);
        view->setContentOffset(c.start);
        const eng::Vec2 started = eng::Vec2{200, 150} + eng::Vec2{-10, -10};
        drag({200, 150}, {started, started + c.finger});
        EXPECT_EQ(at(), c.end);
        view->unschedule(eng::ScrollView::kGlideKey);
        content->stopAllActions();
    }
}

TEST_F(ZoomScroll, AFlickSlowsByFivePercentAFrameAndStopsAtAPointAFrame) {
    view->setContentOffset({-100, -300});
    drag({200, 150}, {{190, 150}, {170, 150}});
    ASSERT_TRUE(gliding());
    std::vector<float> steps;
    float last = at().x;
    for (int i = 0; i < 200 && gliding(); ++i) {
        frame(1.0 / 60);
        steps.push_back(last - at().x);
        last = at().x;
    }
    EXPECT_FALSE(gliding());
    ASSERT_GE(steps.size(), 3u);
    EXPECT_FLOAT_EQ(steps[0], 20);
    EXPECT_FLOAT_EQ(steps[1], 19);
    EXPECT_FLOAT_EQ(steps[2], 18.05f);
    // It stops on the frame after which the next step would be a point or less.
    EXPECT_EQ(steps.size(), 59u);
    EXPECT_GT(steps.back(), 1);
    EXPECT_LE(steps.back() * 0.95f, 1);
    EXPECT_EQ(at().y, -300);
}

TEST_F(ZoomScroll, AGlideThatReachesABoundStopsAndIsBroughtBack) {
    view->setContentOffset({-20, -300});
    drag({200, 150}, {{210, 150}, {240, 150}}); // to the right, past the left edge
    for (int i = 0; i < 120; ++i)
        frame(1.0 / 60);
    EXPECT_FALSE(gliding());
    EXPECT_EQ(at(), (eng::Vec2{0, -300}));
}

TEST_F(ZoomScroll, AfterAPinchTheGlideRunsAndBringsTheContainerWithinItsBounds) {
    view->setContentOffset({-300, -300});
    input.touchBegan(1, {100, 150});
    input.touchBegan(2, {300, 150});
    input.touchMoved(2, {200, 150}); // half as far apart
    EXPECT_FLOAT_EQ(view->zoomScale(), 0.5f);
    input.touchEnded(1, {100, 150});
    EXPECT_TRUE(gliding());
    input.touchEnded(2, {200, 150});
    run(0.5);
    EXPECT_FALSE(gliding());
    const eng::Vec2 lo = view->minContainerOffset(), hi = view->maxContainerOffset();
    EXPECT_GE(at().x, lo.x);
    EXPECT_LE(at().x, hi.x);
    EXPECT_GE(at().y, lo.y);
    EXPECT_LE(at().y, hi.y);
}

TEST_F(ZoomScroll, APinchThatStartsOnOnePointLeavesTheZoomAsItIs) {
    input.touchBegan(1, {200, 150});
    input.touchBegan(2, {200, 150});
    input.touchMoved(2, {300, 150});
    EXPECT_FLOAT_EQ(view->zoomScale(), 1.0f);
    EXPECT_TRUE(std::isfinite(at().x) && std::isfinite(at().y));
    input.touchEnded(1, {200, 150});
    input.touchEnded(2, {300, 150});
    run(0.5);
    EXPECT_FLOAT_EQ(view->zoomScale(), 1.0f);
    EXPECT_EQ(at(), (eng::Vec2{0, 0}));
}
