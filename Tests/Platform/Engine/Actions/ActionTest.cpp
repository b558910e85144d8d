/*
 * Checks the timing of actions by stepping the engine through frames of chosen length and reading
 * node properties after each one. Nodes are added to the fixture's running scene, since an action
 * does not advance outside it. Where order matters, callback steps append text to the fixture's
 * log, which is compared as a whole. Many frames are deliberately long or uneven, so that results
 * have to follow from due times and not from the number of frames. The easing curves are checked
 * on their own at the end.
 */
#include "Engine/Actions/Action.h"
#include "Platform/Engine/Scene/EngineFixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class Actions : public test::EngineTest {
protected:
    std::shared_ptr<Node> add() {
        auto n = Node::create();
        scene->addChild(n);
        return n;
    }
    // An instant step that leaves a mark in the log, so a test can see when it ran relative to
    // others.
    std::shared_ptr<CallFunc> note(const std::string& text) {
        return CallFunc::create([this, text] { log.push_back(text); });
    }
};

} // namespace

TEST_F(Actions, AMoveEndsExactlyOnItsTargetWhateverTheFrames) {
    auto n = add();
    n->setPosition(0.1f, 0.2f);
    // Start and target have no exact float form, so adding up small steps would miss the target by
    // a rounding error. The exact comparisons below demand that the last step lands on the target
    // itself.
    n->runAction(MoveTo::create(0.7f, {123.456f, -78.9f}));
    auto m = add();
    m->setPosition(10.3f, 0);
    m->runAction(EaseExponentialOut(MoveTo::create(0.7f, {10.3f + 0.7f, 33.3f})));
    // Seven frames make 0.6993 s, just short of the 0.7 s duration. The next frame of 0.05 s
    // overshoots it.
    for (int i = 0; i < 7; ++i)
        frame(0.0999);
    EXPECT_NE(n->position(), (Vec2{123.456f, -78.9f}));
    frame(0.05);
    EXPECT_EQ(n->position(), (Vec2{123.456f, -78.9f}));
    EXPECT_EQ(m->position(), (Vec2{10.3f + 0.7f, 33.3f}));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(Actions, OfTwoMovesOnOneNodeTheLaterStartedWins) {
    auto n = add();
    n->runAction(MoveTo::create(2.0f, {100, 0}));
    frame(0.5);
    // At this point the first move has brought the node to x 25. The second needs 0.5 s, so after
    // 0.25 s y is halfway to 50.
    n->runAction(MoveTo::create(0.5f, {0, 50}));
    frame(0.25);
    EXPECT_NEAR(n->position().y, 25, 1e-3f);
    frame(2.0); // the older, longer move runs out later but no longer writes
    EXPECT_EQ(n->position(), (Vec2{0, 50}));
}

TEST_F(Actions, LeftOverTimeCarriesIntoTheNextStepOfASequence) {
    auto n = add();
    n->runAction(Sequence::create(DelayTime::create(0.3f), MoveTo::create(1.0f, {100, 0})));
    // The delay uses 0.3 s of this frame and the remaining 0.2 s goes to the move: 0.2 * 100 = 20.
    // Another 0.5 s makes 70.
    frame(0.5);
    EXPECT_NEAR(n->position().x, 20, 1e-3f);
    frame(0.5);
    EXPECT_NEAR(n->position().x, 70, 1e-3f);
}

TEST_F(Actions, StepsDueInOneFrameRunInOrderOfDueTimeAcrossNodesThenOfStarting) {
    auto a = add();
    auto b = add();
    auto c = add();
    a->runAction(Sequence::create(DelayTime::create(0.3f), note("a@0.3")));
    b->runAction(Sequence::create(DelayTime::create(0.2f), note("b@0.2"), DelayTime::create(0.2f), note("b@0.4")));
    c->runAction(Sequence::create(DelayTime::create(0.2f), note("c@0.2")));
    // A step that starts another sequence: its delay counts from its own due time.
    a->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this, c] {
                                      log.push_back("start@0.1");
                                      c->runAction(Sequence::create(DelayTime::create(0.15f), note("chained@0.25")));
                                  })));
    frame(1.0); // one slow frame
    // b and c are both due at 0.2, and b was started first. The chained step is due at 0.1 + 0.15
    // = 0.25, ahead of a's step at 0.3, although it was created in the middle of this frame.
    EXPECT_EQ(log, (std::vector<std::string>{"start@0.1", "b@0.2", "c@0.2", "chained@0.25", "a@0.3", "b@0.4"}));
}

TEST_F(Actions, AnActionWaitsForItsNodeToRunPausesWhenItLeavesAndEndsOnCleanUp) {
    auto n = Node::create();
    n->runAction(MoveTo::create(1.0f, {100, 0}));
    frame(0.5);
    EXPECT_EQ(n->position().x, 0); // not in the running scene yet
    scene->addChild(n);
    frame(0.25);
    EXPECT_NEAR(n->position().x, 25, 1e-3f);
    // False keeps the action but pauses it: the 0.25 s spent outside the scene does not count, and
    // the move goes on from 25 after the node returns.
    n->removeFromParent(false);
    frame(0.25);
    EXPECT_NEAR(n->position().x, 25, 1e-3f);
    scene->addChild(n);
    frame(0.25);
    EXPECT_NEAR(n->position().x, 50, 1e-3f);
    // True drops the actions for good, so adding the node again does not revive the move and it
    // stays at 50.
    n->removeFromParent(true);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    scene->addChild(n);
    frame(1.0);
    EXPECT_NEAR(n->position().x, 50, 1e-3f);
}

TEST_F(Actions, StoppingCallbacksLeavesActionsRunning) {
    auto n = add();
    int updates = 0;
    // An interval of 0 runs the callback once per frame. It sees the first frame and is gone
    // before the second, hence one update.
    n->schedule([&](float) { ++updates; }, 0, "tick");
    n->runAction(MoveTo::create(1.0f, {10, 0}));
    frame(0.5);
    n->unscheduleAllCallbacks();
    frame(0.5);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(n->position().x, 10);
}

TEST_F(Actions, ActionsNeverKeepADetachedNodeAlive) {
    std::weak_ptr<Node> watch;
    bool called = false;
    {
        auto n = add();
        watch = n;
        n->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] { called = true; })));
        n->removeFromParent(false); // detached without clean-up: the action is only paused
    }
    // The block has ended and the scene has let go of the node, so a live pointer here would mean
    // that the action system owns it.
    EXPECT_TRUE(watch.expired());
    frame(2.0);
    EXPECT_FALSE(called);
}

TEST_F(Actions, FadesAndTintsStartFromTheCurrentValues) {
    auto n = add();
    n->setOpacity(100);
    // From 100 to 255, halfway is 177.5. The fade out then starts near 178 and stands near 89 at
    // its own halfway point.
    n->runAction(FadeIn::create(1.0f));
    frame(0.5);
    EXPECT_NEAR(n->opacity(), 178, 1);
    n->runAction(FadeOut::create(0.5f));
    frame(0.25);
    EXPECT_NEAR(n->opacity(), 89, 1);
    frame(1.0);
    EXPECT_EQ(n->opacity(), 0);

    n->setColor({0, 0, 0});
    n->runAction(TintTo::create(1.0f, {200, 100, 50}));
    frame(0.5);
    EXPECT_EQ(n->color(), (Color3B{100, 50, 25}));
    frame(0.5);
    EXPECT_EQ(n->color(), (Color3B{200, 100, 50}));
}

TEST_F(Actions, RepeatsAndInstantSteps) {
    auto n = add();
    int count = 0;
    n->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++count; })), 3));
    auto m = add();
    int forever = 0;
    m->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++forever; }))));
    auto s = add();
    s->runAction(ScaleTo::create(0.5f, 2.0f));
    s->runAction(RotateBy::create(1.0f, 90));
    s->runAction(Sequence::create(Hide::create(), DelayTime::create(0.5f), Show::create()));
    // At 0.3 s the node has been hidden at once by the first step, and Show is not due until 0.5
    // s.
    frame(0.3);
    EXPECT_FALSE(s->isVisible());
    frame(1.0); // 1.3 s in all
    EXPECT_EQ(count, 3);
    // 1.3 / 0.25 = 5.2, so five full rounds fit, four of them or more inside the single long
    // frame. The limited repeat stops at 3 however much time is left.
    EXPECT_EQ(forever, 5);
    EXPECT_EQ(s->scale(), 2.0f);
    EXPECT_EQ(s->rotation(), 90.0f);
    EXPECT_TRUE(s->isVisible());

    auto gone = add();
    std::weak_ptr<Node> watch = gone;
    gone->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    // Gives up the test's own pointer, so that the scene's is the one keeping the node until
    // RemoveSelf takes it out at 0.1 s.
    gone.reset();
    frame(0.2);
    EXPECT_TRUE(watch.expired());
}

TEST_F(Actions, RotateToTakesTheShorterWay) {
    auto n = add();
    n->setRotation(350);
    // The short way from 350 to 10 is 20 degrees forward through 360. The angle may pass 360 on
    // the way, but it ends as the requested 10, not as 370.
    n->runAction(RotateTo::create(1.0f, 10));
    frame(0.5);
    EXPECT_NEAR(n->rotation(), 360, 1e-3f);
    frame(0.5);
    EXPECT_EQ(n->rotation(), 10);
}

TEST(Easing, EveryCurveRunsFromZeroToOne) {
    const std::vector<std::pair<const char*, std::function<float(float)>>> curves = {
        {"in", [](float t) { return Easing::in(t, 3); }},
        {"out", [](float t) { return Easing::out(t, 3); }},
        {"inOut", [](float t) { return Easing::inOut(t, 2); }},
        {"exponentialOut", Easing::exponentialOut},
    };
    for (const auto& [name, f] : curves) {
        EXPECT_NEAR(f(0), 0, 1e-4f) << name;
        // The end must be exact, not just near: an eased move reaches its target exactly only if
        // its curve does.
        EXPECT_EQ(f(1), 1.0f) << name;
    }
    EXPECT_GT(Easing::exponentialOut(0.2f), 0.7f); // fast start
    EXPECT_LT(Easing::in(0.5f, 3), 0.2f);          // slow start
}
