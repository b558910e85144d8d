/*
 * Feeds touches and keys straight into the event dispatcher and checks which listeners hear them,
 * and in what order. The pad helper builds nodes whose listeners write to the fixture's log, so
 * one comparison of the whole log proves both the calls made and the calls left out. A listener
 * takes a touch by returning true from its began handler, and the finger id then ties later moves,
 * ends and cancels to that listener. Other tests attach listeners by hand to cover removal,
 * cancelling, grouped touches, keys and a layer's own handlers.
 */
#include "Engine/Input/EventListener.h"
#include "Engine/Nodes/Layers.h"
#include "Platform/Engine/Scene/EngineFixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class Touches : public test::EngineTest {
protected:
    /// A node covering `area` whose one-by-one listener claims touches inside it.
    std::shared_ptr<Node> pad(const std::string& name, Rect area, bool swallow, int z = 0) {
        auto n = Node::create();
        n->setPosition(area.origin);
        n->setContentSize(area.size);
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The handlers hold a bare pointer because the listener is attached to this same node; an
        // owning pointer would let the node keep itself alive.
        Node* raw = n.get();
        l->onTouchBegan = [this, raw, name](const Touch& t) {
            // The hit test runs in the node's own space: a touch at (150, 150) on a pad at (100,
            // 100) becomes (50, 50), inside a 100 by 100 box.
            const Vec2 p = raw->convertToNodeSpace(t.location);
            const bool inside = Rect{{0, 0}, raw->contentSize()}.contains(p);
            if (inside) log.push_back(name + ".began");
            return inside;
        };
        l->onTouchMoved = [this, name](const Touch&) { log.push_back(name + ".moved"); };
        l->onTouchEnded = [this, name](const Touch&) { log.push_back(name + ".ended"); };
        l->onTouchCancelled = [this, name](const Touch&) { log.push_back(name + ".cancelled"); };
        n->addEventListener(l);
        scene->addChild(n, z);
        return n;
    }
    EventDispatcher& input = EventDispatcher::instance();
};

} // namespace

TEST_F(Touches, OfferedFrontToBackAndSwallowedByTheFirstTaker) {
    // The pads are added as back, front, middle, so the order in the log can only come from their
    // z values 5, 1 and 0.
    auto back = pad("back", {0, 0, 640, 1024}, false, 0);
    auto front = pad("front", {100, 100, 100, 100}, true, 5);
    auto middle = pad("middle", {0, 0, 300, 300}, false, 1);
    input.touchBegan(1, {150, 150});
    input.touchMoved(1, {160, 160});
    input.touchEnded(1, {160, 160});
    EXPECT_EQ(log, (std::vector<std::string>{"front.began", "front.moved", "front.ended"}));

    // Swallowing counts only for a touch the listener claimed. At (250, 250) the front pad's local
    // point is (150, 150), outside its box, so it returns false and the touch travels on.
    log.clear();
    input.touchBegan(2, {250, 250}); // outside the front pad: two takers that do not swallow
    input.touchEnded(2, {250, 250});
    EXPECT_EQ(log, (std::vector<std::string>{"middle.began", "back.began", "middle.ended", "back.ended"}));
}

TEST_F(Touches, HiddenOrDetachedNodesHearNothingButTransparentOnesDo) {
    auto holder = Node::create();
    scene->addChild(holder, 10);
    auto front = pad("front", {0, 0, 640, 1024}, true, 5);
    // pad() has already put the node in the scene, so it must leave that parent before the holder
    // can take it. Its listener survives the detour, as front.began shows later.
    front->removeFromParent(false);
    holder->addChild(front);
    auto back = pad("back", {0, 0, 640, 1024}, true, 0);

    holder->setVisible(false); // an invisible ancestor
    input.touchBegan(1, {10, 10});
    input.touchEnded(1, {10, 10});
    holder->setVisible(true);
    front->setOpacity(0); // opacity does not matter
    input.touchBegan(2, {10, 10});
    input.touchEnded(2, {10, 10});
    front->removeFromParent(false); // not in the running scene
    input.touchBegan(3, {10, 10});
    input.touchEnded(3, {10, 10});
    // Both pads swallow, so each of the three touches leaves one pair: back while the holder is
    // hidden, front while it is merely transparent, back once front is detached.
    EXPECT_EQ(log, (std::vector<std::string>{"back.began", "back.ended", "front.began", "front.ended", "back.began",
                                             "back.ended"}));
}

TEST_F(Touches, AHandlerMayRemoveItsOwnNodeAndACancelledTouchEndsNowhere) {
    auto n = Node::create();
    std::weak_ptr<Node> watch = n;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [raw = n.get(), &watch](const Touch&) {
        raw->removeFromParent();
        // The scene's reference went with the line above and the test's own was reset before the
        // touch, so the dispatcher has to keep the node alive until the handler returns.
        EXPECT_FALSE(watch.expired());
        return true;
    };
    n->addEventListener(l);
    scene->addChild(n);
    n.reset();
    input.touchBegan(1, {1, 1});
    EXPECT_TRUE(watch.expired());
    input.touchEnded(1, {1, 1}); // its claimer is gone: nothing happens

    auto p = pad("p", {0, 0, 100, 100}, true);
    input.touchBegan(7, {5, 5});
    input.touchCancelled(7, {5, 5});
    // The cancel already closed finger 7, so this end must add nothing to the log.
    input.touchEnded(7, {5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"p.began", "p.cancelled"}));
    EXPECT_EQ(input.activeTouchCount(), 0u);
}

TEST_F(Touches, CancellingTheOtherTouchesFromAHandlerLeavesItsOwnTouchGoingOn) {
    auto button = pad("button", {0, 0, 100, 100}, true, 5);
    // The board covers y 200 to 799, so (50, 50) reaches only the button and (300, 300) only the
    // board.
    auto board = pad("board", {0, 200, 640, 600}, true);
    input.touchBegan(2, {50, 50});
    input.touchBegan(3, {50, 50});
    // The board's taking finger 1 cancels fingers 2 and 3, which the button holds.
    auto taker = EventListenerTouchOneByOne::create();
    // Both cancels come before board.began in the expected log, so this listener, added after the
    // pad's own, is asked first. It claims without swallowing, since the pad's listener still
    // hears finger 1.
    taker->onTouchBegan = [this](const Touch& t) {
        input.cancelOtherTouches(t.id);
        return true;
    };
    board->addEventListener(taker);
    input.touchBegan(1, {300, 300});
    input.touchEnded(2, {50, 50});
    input.touchMoved(1, {310, 310});
    input.touchEnded(1, {310, 310});
    input.touchEnded(3, {50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"button.began", "button.began", "button.cancelled", "button.cancelled",
                                             "board.began", "board.moved", "board.ended"}));
    EXPECT_EQ(input.activeTouchCount(), 0u);
}

TEST_F(Touches, AllAtOnceListenersHearWhatNoSwallowerTook) {
    auto group = Node::create();
    auto l = EventListenerTouchAllAtOnce::create();
    std::vector<int> ids;
    l->onTouchesBegan = [&](const std::vector<Touch>& ts) {
        for (const auto& t : ts)
            ids.push_back(t.id);
    };
    l->onTouchesMoved = [&](const std::vector<Touch>& ts) {
        // Adding 100 tells a move from a began in the same list: 102 is finger 2 moving.
        for (const auto& t : ts)
            ids.push_back(100 + t.id);
    };
    group->addEventListener(l);
    scene->addChild(group);
    // The pad lies above the group and swallows finger 1, which hides its move from the group as
    // well as its start. The group has no size set, yet hears finger 2 at (500, 500).
    auto p = pad("p", {0, 0, 100, 100}, true, 1);
    input.touchBegan(1, {50, 50});   // swallowed
    input.touchBegan(2, {500, 500}); // free
    input.touchMoved(1, {51, 51});
    input.touchMoved(2, {501, 501});
    EXPECT_EQ(ids, (std::vector<int>{2, 102}));
}

TEST_F(Touches, KeysReachKeyboardListenersAndDoNothingWithoutAHandler) {
    auto n = Node::create();
    auto k = EventListenerKeyboard::create();
    std::vector<int> released;
    // Only the release handler is set, so the key press below also meets an empty handler on this
    // listener.
    k->onKeyReleased = [&](int key) { released.push_back(key); };
    n->addEventListener(k);
    n->addEventListener(EventListenerKeyboard::create()); // the default: ignores every key
    scene->addChild(n);
    input.keyPressed(static_cast<int>(KeyCode::Back));
    input.keyReleased(static_cast<int>(KeyCode::Back));
    EXPECT_EQ(released, (std::vector<int>{static_cast<int>(KeyCode::Back)}));
}

TEST_F(Touches, ALayersOwnHandlersHearTouchesOnceItsListenerIsAttached) {
    struct Screen : Layer {
        std::vector<std::string>* log = nullptr;
        bool onTouchBegan(const Touch&) override {
            log->push_back("began");
            return true;
        }
        void onTouchEnded(const Touch&) override { log->push_back("ended"); }
    };
    auto screen = std::make_shared<Screen>();
    // A local struct cannot reach the fixture's members, so it is handed a pointer to the log.
    screen->log = &log;
    scene->addChild(screen);
    input.touchBegan(1, {5, 5});
    input.touchEnded(1, {5, 5});
    // Being in the scene is not enough: the overridden handlers stay silent until addTouchListener
    // is called.
    EXPECT_TRUE(log.empty());
    screen->addTouchListener(false);
    screen->addKeyboardListener(); // the default key handlers ignore the back key
    input.touchBegan(1, {5, 5});
    input.keyReleased(static_cast<int>(KeyCode::Back));
    input.touchEnded(1, {5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "ended"}));
}
