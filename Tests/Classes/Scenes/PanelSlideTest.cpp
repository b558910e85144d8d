// A panel's slides on the virtual clock: hidden until its delay is over, on its target exactly at
// the end, and timed by the distance when asked.
#include "Scenes/PanelSlide.h"

#include "Platform/Engine/Scene/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

class PanelSlideTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        panel = eng::Node::create();
        scene->addChild(panel);
        now = 0;
    }
    /// Frames of 1/60 s until `t` seconds after the slide started.
    void until(double t) {
        for (; now < t - 1e-9; now += 1.0 / 60)
            frame(1.0 / 60);
    }

    std::shared_ptr<eng::Node> panel;
    double now = 0;
};

TEST_F(PanelSlideTest, InWaitsHiddenAtItsStartThenEndsOnItsTarget) {
    panel->setPosition(50, 50);
    PanelSlide::in(panel.get(), {100, 1024}, {100, 512}, 0.5f, 0.25f);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->position(), eng::Vec2(100, 1024));
    until(0.45);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->position(), eng::Vec2(100, 1024));
    until(0.55);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_LT(panel->position().y, 1024);
    EXPECT_GT(panel->position().y, 512);
    until(0.8);
    EXPECT_EQ(panel->position(), eng::Vec2(100, 512));
}

TEST_F(PanelSlideTest, OutLeavesFromWhereItStandsAndHidesOnArrival) {
    panel->setPosition(100, 512);
    PanelSlide::out(panel.get(), {0, 0}, {100, 1024}, 0, 0.25f);
    until(0.2);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GT(panel->position().y, 512);
    EXPECT_LT(panel->position().y, 1024);
    until(0.3);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->position(), eng::Vec2(100, 1024));
}

TEST_F(PanelSlideTest, TheDistanceSetsTheTimeWhenAsked) {
    // 900 points: a second in at 900 points a second, half a second out at 1800.
    struct Case {
        bool in;
        double stillMoving, arrived;
    };
    for (const Case c : {Case{true, 0.95, 1.05}, Case{false, 0.45, 0.55}}) {
        SetUp();
        panel->setPosition(0, 0);
        if (c.in)
            PanelSlide::in(panel.get(), {0, 0}, {0, 900}, 0, PanelSlide::DURATION_BY_DISTANCE);
        else
            PanelSlide::out(panel.get(), {0, 0}, {0, 900}, 0, PanelSlide::DURATION_BY_DISTANCE);
        until(c.stillMoving);
        EXPECT_LT(panel->position().y, 900) << (c.in ? "in" : "out");
        until(c.arrived);
        EXPECT_EQ(panel->position().y, 900) << (c.in ? "in" : "out");
        TearDown();
    }
}

} // namespace
