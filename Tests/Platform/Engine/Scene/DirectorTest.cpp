#include "Engine/Actions/Action.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Input/EventListener.h"

#include "Platform/Engine/Scene/EngineFixture.h"
#include <algorithm>

#include <gtest/gtest.h>

using namespace eng;

namespace {

class HookScene : public Scene {
public:
    HookScene(std::vector<std::string>& log, std::string name) : log_(log), label_(std::move(name)) {}
    void onEnter() override {
        log_.push_back(label_ + ".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_.push_back(label_ + ".enterDone");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log_.push_back(label_ + ".exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        log_.push_back(label_ + ".exit");
        Scene::onExit();
    }
    void cleanup() override {
        log_.push_back(label_ + ".cleanup");
        Scene::cleanup();
    }

private:
    std::vector<std::string>& log_;
    std::string label_;
};

class Scenes : public test::EngineTest {
protected:
    std::shared_ptr<HookScene> make(const std::string& name) { return std::make_shared<HookScene>(log, name); }
    Director& director = Director::instance();
};

} // namespace

TEST_F(Scenes, AChangeTakesEffectAfterTheUpdateThatAskedAndBeforeTheNextDrawing) {
    auto a = make("a");
    director.replaceScene(a);
    frame(0.016);
    ASSERT_EQ(director.runningScene(), a.get());
    log.clear();

    auto b = make("b");
    bool askedDuringUpdate = false;
    a->schedule(
        [&](float) {
            if (askedDuringUpdate) return;
            askedDuringUpdate = true;
            director.replaceScene(b);
            log.push_back("asked");
            EXPECT_EQ(director.runningScene(), a.get()); // the rest of this update still sees the old scene
        },
        0, "ask");
    frame(0.016);
    // By the end of that frame, before any drawing, the new scene runs.
    EXPECT_EQ(director.runningScene(), b.get());
    EXPECT_EQ(log, (std::vector<std::string>{"asked", "a.exitStart", "a.exit", "a.cleanup", "b.enter", "b.enterDone"}));
}

TEST_F(Scenes, PushKeepsTheSceneBelowWithItsActionsPausedAndPopCleansUpTheTop) {
    auto a = make("a");
    auto mover = Node::create();
    a->addChild(mover);
    director.replaceScene(a);
    frame(0);
    mover->runAction(MoveTo::create(1.0f, {100, 0}));
    frame(0.5);
    log.clear();

    auto b = make("b");
    director.pushScene(b);
    frame(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "a.exit", "b.enter", "b.enterDone"}));
    EXPECT_EQ(director.sceneCount(), 2u);
    frame(5.0);
    EXPECT_NEAR(mover->position().x, 50, 1e-3f);
    EXPECT_EQ(mover->numberOfRunningActions(), 1u);

    log.clear();
    director.popScene();
    frame(0);
    EXPECT_EQ(log, (std::vector<std::string>{"b.exitStart", "b.exit", "b.cleanup", "a.enter", "a.enterDone"}));
    frame(0.25);
    EXPECT_NEAR(mover->position().x, 75, 1e-3f);

    director.popScene(); // the last scene stays
    frame(0);
    EXPECT_EQ(director.runningScene(), a.get());
}

TEST_F(Scenes, AFadeThroughBlackRunsTheFourHooksAcrossItsLength) {
    auto a = make("a");
    director.replaceScene(a);
    frame(0);
    log.clear();
    auto b = make("b");
    director.replaceScene(TransitionFade::create(0.3f, b));
    frame(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "b.enter"}));
    auto* fade = dynamic_cast<TransitionFade*>(director.runningScene());
    ASSERT_NE(fade, nullptr);
    frame(0.15);
    EXPECT_EQ(fade->coverOpacity(), 255); // black at the middle
    frame(0.075);
    EXPECT_NEAR(fade->coverOpacity(), 128, 1);
    EXPECT_EQ(log.size(), 2u);
    frame(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "b.enter", "a.exit", "a.cleanup", "b.enterDone"}));
    EXPECT_EQ(director.runningScene(), b.get());
}

TEST_F(Scenes, AChangeAskedDuringAFadeFinishesTheFadeFirst) {
    auto a = make("a");
    director.replaceScene(a);
    frame(0);
    auto b = make("b");
    director.replaceScene(TransitionFade::create(1.0f, b));
    frame(0.1);
    log.clear();
    auto c = make("c");
    director.replaceScene(c);
    frame(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.exit", "a.cleanup", "b.enterDone", "b.exitStart", "b.exit", "b.cleanup",
                                             "c.enter", "c.enterDone"}));
    EXPECT_EQ(director.runningScene(), c.get());
    EXPECT_EQ(director.sceneCount(), 1u);
}

TEST_F(Scenes, TheFirstFrameAfterAPauseHasNoElapsedTime) {
    auto n = Node::create();
    scene->addChild(n);
    n->runAction(MoveTo::create(10.0f, {10, 0}));
    frame(1.0);
    EXPECT_NEAR(director.deltaTime(), 1.0f, 1e-6f);
    director.stopAnimation();
    clock->advance(100);
    director.drawScene(); // stopped: nothing happens
    EXPECT_NEAR(n->position().x, 1, 1e-3f);
    director.startAnimation();
    director.drawScene();
    EXPECT_EQ(director.deltaTime(), 0.0f);
    EXPECT_NEAR(n->position().x, 1, 1e-3f);
    clock->advance(1.0);
    director.drawScene();
    EXPECT_NEAR(n->position().x, 2, 1e-3f);
}

TEST_F(Scenes, TheFrameDrainsTheMainQueueBeforeUpdating) {
    std::vector<std::string> order;
    auto n = Node::create();
    scene->addChild(n);
    n->schedule([&](float) { order.push_back("update"); }, 0, "u");
    MainQueue::post([&] {
        order.push_back("posted");
        MainQueue::post([&] { order.push_back("posted later"); });
    });
    frame(0.016);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "update"}));
    frame(0.016);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "update", "posted later", "update"}));
    EXPECT_EQ(director.stats().frames, 3u); // the fixture's first frame and these two
}

TEST_F(Scenes, TheOverlayKeepsRunningAndHearsFirstAcrossSceneChanges) {
    auto overlay = std::make_shared<test::HookNode>(log, "overlay");
    director.setOverlay(overlay);
    EXPECT_TRUE(overlay->isRunning());
    int ticks = 0;
    overlay->schedule([&](float) { ++ticks; }, 0, "tick");
    std::vector<std::string> heard;
    auto front = EventListenerTouchOneByOne::create();
    front->setSwallowTouches(true);
    front->onTouchBegan = [&](const Touch&) {
        heard.push_back("overlay");
        return true;
    };
    overlay->addEventListener(front);
    auto behind = EventListenerTouchOneByOne::create();
    behind->onTouchBegan = [&](const Touch&) {
        heard.push_back("scene");
        return true;
    };
    auto b = make("b");
    b->addEventListener(behind);
    director.replaceScene(TransitionFade::create(0.4f, b));
    frame(0.1);
    EventDispatcher::instance().touchBegan(1, {10, 10}); // during the fade: the overlay still hears
    EventDispatcher::instance().touchEnded(1, {10, 10});
    frame(0.5);
    EXPECT_EQ(director.runningScene(), b.get());
    EXPECT_TRUE(overlay->isRunning());
    EXPECT_EQ(ticks, 2);
    EventDispatcher::instance().touchBegan(1, {10, 10});
    EventDispatcher::instance().touchEnded(1, {10, 10});
    EXPECT_EQ(heard, (std::vector<std::string>{"overlay", "overlay"})); // it swallows what the scene would take
    front->setEnabled(false);
    EventDispatcher::instance().touchBegan(1, {10, 10});
    EXPECT_EQ(heard.back(), "scene");
    EXPECT_EQ(std::count(log.begin(), log.end(), "overlay.exit"), 0);
    director.setOverlay(nullptr);
    EXPECT_FALSE(overlay->isRunning());
    EXPECT_EQ(log.back(), "overlay.cleanup");
}
