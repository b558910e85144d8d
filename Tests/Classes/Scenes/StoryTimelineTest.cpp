// The story timeline on the virtual clock: steps start together, beats follow each other, and
// several steps on one element take their turns.
#include "Scenes/StoryTimeline.h"

#include "Engine/Base/Clock.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Scene/Director.h"

#include <gtest/gtest.h>

namespace {

// Plays steps on three bare nodes with a clock moved by hand, and records each cue, so that timing
// can be checked without any story or artwork.
class StoryTimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Clock::install(clock);
        eng::Director::instance().reset();
        scene = eng::Scene::create();
        for (auto& node : nodes) {
            node = eng::Node::create();
            // Fade-ins need to start from transparent.
            node->setOpacity(0);
            scene->addChild(node);
        }
        eng::Director::instance().runWithScene(scene);
        // Brings the scene in before any time has passed.
        eng::Director::instance().updateFrame();
    }
    void TearDown() override {
        // The director lets go of its scene before the clock is taken away.
        eng::Director::instance().reset();
        eng::Clock::install(nullptr);
    }
    /// Frames of 1/60 s until `t` seconds after the steps started.
    void until(double t) {
        while (now < t - 1e-9) {
            clock->advance(1.0 / 60);
            eng::Director::instance().updateFrame();
            now += 1.0 / 60;
        }
    }
    void play(const std::vector<story::Step>& steps) {
        // Nodes exist for ids 0 to 2; a higher id gives null, which is how a test names an element
        // that is not there.
        story::play(
            steps, [this](int i) { return i < 3 ? nodes[i].get() : nullptr; },
            [this](int id, eng::Node* element) {
                cues.push_back({id, element});
            });
    }

    std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>();
    std::shared_ptr<eng::Scene> scene;
    std::shared_ptr<eng::Node> nodes[3];
    std::vector<std::pair<int, eng::Node*>> cues;
    double now = 0;
};

TEST_F(StoryTimelineTest, StepsCountFromTheStartAndBeatsFollowEachOther) {
    using namespace story;
    // Each step is a start time, an element and its beats. Element 0 fades in until 2 s, holds
    // until 4 and fades out until 6; element 1 gives cue 7 at 3 s and tints until 5.
    play({{0, 0, {fadeIn(2), hold(2), fadeOut(2)}}, {3, 1, {cue(7), tintWhite(2)}}, {1, 5, {cue(9)}}});
    until(1.95);
    EXPECT_LT(nodes[0]->opacity(), 255);
    until(2.05);
    EXPECT_EQ(nodes[0]->opacity(), 255);
    EXPECT_TRUE(cues.empty());
    // Cue 9 was due at 1 s on element 5, so by now it would have been recorded first.
    until(3.05);
    ASSERT_EQ(cues.size(), 1u) << "an element that is not there skips its step";
    EXPECT_EQ(cues[0].first, 7);
    EXPECT_EQ(cues[0].second, nodes[1].get());
    EXPECT_EQ(nodes[0]->opacity(), 255) << "held";
    until(5.05);
    EXPECT_EQ(nodes[1]->color().r, 255);
    EXPECT_EQ(nodes[1]->color().g, 255);
    EXPECT_LT(nodes[0]->opacity(), 255) << "fading out";
    until(6.05);
    EXPECT_EQ(nodes[0]->opacity(), 0);
}

TEST_F(StoryTimelineTest, StepsOnOneElementTakeTurnsAndRemovalEndsThem) {
    using namespace story;
    // Black to begin with, so that the tint to white has something to change.
    nodes[2]->setColor({0, 0, 0});
    // Element 2 has two steps. The second tints it black from 2 to 3 s, moves it until 4, scales
    // it until 5 and then hides it.
    play({{0, 2, {tintWhite(1)}},
          {2, 2, {tintBlack(1), moveTo(1, {10, 20}), scaleTo(1, 0.5f), hide()}},
          {3, 0, {hold(1), cue(1)}}});
    until(1.5);
    EXPECT_EQ(nodes[2]->color().b, 255);
    until(3.1);
    EXPECT_EQ(nodes[2]->color().b, 0);
    // Taken out at 3.1 s, before its cue at 4. The fixture still owns the node, so it is leaving
    // the scene, not being destroyed, that ends the step.
    nodes[0]->removeFromParent();
    until(6.1);
    EXPECT_EQ(nodes[2]->position().x, 10);
    EXPECT_EQ(nodes[2]->position().y, 20);
    EXPECT_FLOAT_EQ(nodes[2]->scale(), 0.5f);
    EXPECT_FALSE(nodes[2]->isVisible());
    EXPECT_TRUE(cues.empty()) << "a removed element's steps end with it";
}

} // namespace
