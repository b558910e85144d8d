/*
 * Gives nodes timers and updates, runs frames of chosen length and compares the calls that come
 * out. A timer adds up the time its node spends in the scene, fires once for each whole interval
 * and carries the rest over.
 */
#include "Platform/Engine/Scene/EngineFixture.h"

#include <gtest/gtest.h>

using namespace eng;
using test::EngineTest;

TEST_F(EngineTest, TimersFireOncePerIntervalAndPauseWithTheirNode) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<float> ticks;
    int once = 0;
    float updated = 0;
    // In the 1.2 s frame this fires at 0.5 and 1.0, each time with the interval as dt and not the
    // frame's length, and 0.2 s is carried over.
    n->schedule([&](float dt) { ticks.push_back(dt); }, 0.5f, "half");
    n->scheduleOnce([&](float) { ++once; }, 0.75f, "once");
    struct Counter : Node {
        float total = 0;
        void update(float dt) override { total += dt; }
    };
    auto u = std::make_shared<Counter>();
    scene->addChild(u);
    u->scheduleUpdate();

    frame(1.2);
    EXPECT_EQ(ticks, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(once, 1);
    EXPECT_TRUE(n->isScheduled("half"));
    EXPECT_FALSE(n->isScheduled("once"));
    EXPECT_NEAR(u->total, 1.2f, 1e-5f);

    // The false keeps the timers with the node, so they stand still outside the scene and go on
    // when it is added again.
    n->removeFromParent(false);
    u->removeFromParent(false);
    frame(5.0);
    EXPECT_EQ(ticks.size(), 2u);
    updated = u->total;
    EXPECT_NEAR(updated, 1.2f, 1e-5f);
    scene->addChild(n);
    frame(0.4); // 0.2 left over from before + 0.4
    EXPECT_EQ(ticks.size(), 3u);
    // With 0.1 s carried over, the next 1.0 s would have brought two more ticks.
    n->unschedule("half");
    frame(1.0);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(EngineTest, ACallbackMayReplaceItselfWhileRunning) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<int> calls;
    n->schedule(
        [&, raw = n.get()](float) {
            calls.push_back(1);
            // Scheduling under the same key replaces the callback that is running at this moment,
            // so the scheduler has to keep it alive until it returns. The new one starts with the
            // next frame, hence 1, 2, 2.
            raw->schedule([&](float) { calls.push_back(2); }, 0, "k");
        },
        0, "k");
    frame(0.1);
    frame(0.1);
    frame(0.1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}
