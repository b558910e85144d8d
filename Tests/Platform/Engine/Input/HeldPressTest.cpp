// A held press acts on release only where a fresh touch could still land: what hides, switches
// off, removes or covers its claimer in the meantime ends it as a cancel.
#include "Engine/Input/EventListener.h"
#include "Engine/Widgets/Button.h"
#include "Engine/Widgets/Menu.h"
#include "Platform/Engine/Scene/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace eng;

namespace {

constexpr Vec2 kAt{320, 512};

// Its members are public, scene included, because the cases reach them through a HeldPress&. The
// test bodies are classes derived from this one, and C++ does not let them use protected members
// through a reference to the base.
class HeldPress : public test::EngineTest {
public:
    using test::EngineTest::scene;
    void SetUp() override {
        test::EngineTest::SetUp();
        panel = Node::create();
        // The panel has order 1, so what the cases add to the scene at 5 lies in front of the held
        // button and what they add at 0 lies behind it.
        scene->addChild(panel, 1);
        held = button("held", kAt);
        panel->addChild(held);
    }
    // A click logs the name and a cancel logs the name with ".cancel", so the log tells how a
    // press ended.
    std::shared_ptr<Button> button(const std::string& name, Vec2 at, Size size = {100, 50}) {
        auto b = Button::create();
        b->setContentSize(size);
        b->setPosition(at);
        b->addClickEventListener([this, name](Node*) { log.push_back(name); });
        b->addTouchEventListener([this, name](Node*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::Canceled) log.push_back(name + ".cancel");
        });
        return b;
    }
    /// A layer's listener that takes every touch and says nothing of where.
    static std::shared_ptr<Node> blocker() {
        auto n = Node::create();
        auto l = EventListenerTouchOneByOne::create();
        // Swallowing keeps the touch from the listeners behind. This node has no button's bounds
        // to test a point against, so it has to count as covering all points.
        l->setSwallowTouches(true);
        l->onTouchBegan = [](const Touch&) { return true; };
        n->addEventListener(l);
        return n;
    }
    // The dispatcher is shared by all tests, so a touch left open would reach into the next one.
    EventDispatcher& input = EventDispatcher::instance();
    std::shared_ptr<Node> panel;
    std::shared_ptr<Button> held;
};

// change happens between the finger's landing and its lifting; clicks says whether the held button
// should still act.
struct Case {
    const char* what;
    std::function<void(HeldPress&)> change;
    bool clicks;
};

} // namespace

TEST_F(HeldPress, ActsOnReleaseOnlyIfNothingTookItsPlaceInTheMeantime) {
    const std::vector<Case> cases = {
        {"nothing happens", [](HeldPress&) {}, true},
        {"hidden", [](HeldPress& t) { t.held->setVisible(false); }, false},
        {"hidden and shown again", [](HeldPress& t) { t.held->setVisible(false), t.held->setVisible(true); }, false},
        {"its parent hidden and shown again",
         [](HeldPress& t) { t.panel->setVisible(false), t.panel->setVisible(true); }, false},
        {"switched off and on again", [](HeldPress& t) { t.held->setEnabled(false), t.held->setEnabled(true); }, false},
        {"its touch switched off and on again",
         [](HeldPress& t) { t.held->setTouchEnabled(false), t.held->setTouchEnabled(true); }, false},
        {"removed", [](HeldPress& t) { t.held->removeFromParent(); }, false},
        {"removed and put back",
         [](HeldPress& t) {
             const auto keep = t.held;
             keep->removeFromParent(false);
             t.panel->addChild(keep);
         },
         false},
        {"a hidden cover in front shown",
         [](HeldPress& t) {
             auto cover = t.button("cover", {320, 512}, {640, 1024});
             cover->setVisible(false);
             t.scene->addChild(cover, 5);
             cover->setVisible(true);
         },
         false},
        {"a popup added in front over it",
         [](HeldPress& t) {
             auto popup = Node::create();
             popup->addChild(t.button("popup.ok", {320, 500}, {300, 200}));
             t.scene->addChild(popup, 5);
         },
         false},
        {"a blocker that says nothing of where it takes touches", [](HeldPress& t) { t.scene->addChild(blocker(), 5); },
         false},
        {"a cover in front that was there all along switched on",
         [](HeldPress& t) { t.scene->childByName("idle cover")->setVisible(true); }, false},
        {"the scene changing", [](HeldPress&) { Director::instance().replaceScene(Scene::create()); }, false},
        {"a host sheet in the overlay",
         [](HeldPress& t) {
             // The overlay is handed to the Director and not added to the scene, so looking
             // through the scene's nodes alone would not find this cover.
             auto overlay = Node::create();
             overlay->addChild(blocker());
             Director::instance().setOverlay(overlay);
         },
         false},
        // What does not cover the point where the finger came down leaves the press as it is.
        {"a button opening in front elsewhere",
         [](HeldPress& t) {
             t.scene->addChild(t.button("far", {100, 100}), 5);
         },
         true},
        {"a cover opening behind it",
         [](HeldPress& t) {
             t.scene->addChild(t.button("under", kAt, {640, 1024}), 0);
         },
         true},
        {"a cover in front with its touch off",
         [](HeldPress& t) {
             auto off = t.button("off", kAt, {640, 1024});
             off->setTouchEnabled(false);
             t.scene->addChild(off, 5);
         },
         true},
        {"a blocker in front that is hidden",
         [](HeldPress& t) {
             auto b = blocker();
             b->setVisible(false);
             t.scene->addChild(b, 5);
         },
         true},
    };
    // Lifted at once, no frame passes in which the change could be noticed, so the dispatcher has
    // to see it by the release itself.
    for (const bool frameBetween : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (frameBetween ? ", a frame before lifting" : ", lifted at once"));
            // Gives each case a fresh scene within one test. The pair keeps calls balanced with
            // the SetUp and TearDown that gtest makes around the body.
            TearDown();
            SetUp();
            log.clear();
            // Present but hidden in all cases, so those that expect a click also show that a
            // hidden cover takes nothing.
            auto idle = button("idle cover", kAt, {640, 1024});
            idle->setName("idle cover");
            idle->setVisible(false);
            scene->addChild(idle, 5);

            input.touchBegan(1, kAt);
            c.change(*this);
            if (frameBetween) frame(1.0 / 60);
            input.touchEnded(1, kAt);
            // A frame after the release lets anything delayed arrive before the checks.
            frame(1.0 / 60);
            const bool clicked = std::find(log.begin(), log.end(), "held") != log.end();
            EXPECT_EQ(clicked, c.clicks) << ::testing::PrintToString(log);
            // Whether the press clicked or was cancelled, the button must not stay lit and no
            // touch may stay open.
            EXPECT_FALSE(held->isHighlighted());
            EXPECT_EQ(input.activeTouchCount(), 0u);
        }
}

// Finger 1 holds the button while finger 2 clicks the opener, which shows the popup. The cancel
// must come during finger 2's release, without waiting for a frame or for finger 1. Finger 1 then
// belongs to nobody, and a fresh finger is needed to reach the popup.
TEST_F(HeldPress, APopupThatAnotherFingerOpensEndsThePressUnderItAsACancelAtOnce) {
    auto popup = Node::create();
    popup->setVisible(false);
    popup->addChild(button("popup.close", kAt, {400, 300}));
    scene->addChild(popup, 5);
    auto opener = button("opener", {100, 100});
    opener->addClickEventListener([&](Node*) { popup->setVisible(true); });
    scene->addChild(opener, 1);

    input.touchBegan(1, kAt);
    input.touchBegan(2, {100, 100});
    input.touchEnded(2, {100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"held.cancel"})); // heard before finger 1 lifts
    input.touchMoved(1, kAt + Vec2{5, 5});
    input.touchEnded(1, kAt);
    EXPECT_EQ(log, (std::vector<std::string>{"held.cancel"})); // nor the popup's button hears it
    input.touchBegan(3, kAt);                                  // a fresh finger lands on the popup
    input.touchEnded(3, kAt);
    EXPECT_EQ(log.back(), "popup.close");
}

TEST_F(HeldPress, AScreenKeepsTheTouchWhoseLandingShowedItsCoverAndWhatWasThereCoversNothing) {
    // A drag on the screen shows a cover, so that other fingers reach no button meanwhile.
    auto screen = Node::create();
    scene->addChild(screen, 0);
    auto cover = button("cover", kAt, {640, 1024});
    cover->setVisible(false);
    scene->addChild(cover, 9);
    auto drag = EventListenerTouchOneByOne::create();
    drag->onTouchBegan = [&](const Touch& t) {
        // Finger 1 lands at y 512 and is left to the held button; finger 3 at y 150 is taken for
        // the drag.
        if (t.location.y > 300) return false;
        // The cover comes up in front while the drag's own touch is still being given out. It ends
        // the held press, but must not end the touch that caused it.
        cover->setVisible(true);
        return true;
    };
    drag->onTouchEnded = [&](const Touch&) { log.push_back("drag.ended"); };
    drag->onTouchCancelled = [&](const Touch&) { log.push_back("drag.cancel"); };
    screen->addEventListener(drag);
    auto own = button("own", {100, 150}, {100, 100}); // a button in front of the screen
    screen->addChild(own, 1);

    input.touchBegan(1, kAt);
    input.touchBegan(3, {320, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"held.cancel"}));
    frame(1.0 / 60);
    // The button is now in front of the screen at the finger, but it was already shown when the
    // finger landed, so it does not count as a new cover. The drag has to end normally and not as
    // a cancel.
    own->setPosition({320, 150}); // it scrolls under the finger, as a page does
    input.touchMoved(3, {330, 150});
    frame(1.0 / 60);
    input.touchEnded(3, {330, 150});
    input.touchEnded(1, kAt);
    EXPECT_EQ(log, (std::vector<std::string>{"held.cancel", "drag.ended"}));
}

TEST_F(HeldPress, AMenuItemActsOnlyIfItStayedShownEnabledAndUncovered) {
    auto menu = Menu::create();
    auto item = MenuItemImage::create("", "", [this](Node*) { log.push_back("item"); });
    // The image names are empty, so the size is set by hand to give the touch something to hit.
    item->setContentSize({100, 50});
    // 200 above the held button, which therefore takes no part in this test.
    item->setPosition(kAt + Vec2{0, 200});
    menu->addChild(item);
    scene->addChild(menu, 2);
    const Vec2 at = kAt + Vec2{0, 200};
    // The actions look up the menu by name when they run, so it is enough that the name is set
    // after this table is built.
    const std::vector<Case> cases = {
        {"nothing happens", [](HeldPress&) {}, true},
        {"the item hidden", [](HeldPress& t) { t.scene->childByName("menu")->children()[0]->setVisible(false); },
         false},
        {"the item hidden and shown again",
         [](HeldPress& t) {
             const auto item = t.scene->childByName("menu")->children()[0];
             item->setVisible(false), item->setVisible(true);
         },
         false},
        {"the item switched off and on",
         [](HeldPress& t) {
             const auto item = std::static_pointer_cast<MenuItemImage>(t.scene->childByName("menu")->children()[0]);
             item->setEnabled(false), item->setEnabled(true);
         },
         false},
        {"the menu switched off and on",
         [](HeldPress& t) {
             auto m = std::static_pointer_cast<Menu>(t.scene->childByName("menu"));
             m->setEnabled(false), m->setEnabled(true);
         },
         false},
        {"a cover in front",
         [](HeldPress& t) {
             // Nothing takes this cover away again, so the case has to stay the last: it would
             // block the item in any that followed.
             t.scene->addChild(t.button("cover", {320, 512}, {640, 1024}), 5);
         },
         false},
    };
    menu->setName("menu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // The menu is shared by all cases, and the one that hides the item leaves it hidden.
        item->setVisible(true);
        input.touchBegan(1, at);
        c.change(*this);
        frame(1.0 / 60);
        input.touchEnded(1, at);
        // Counted rather than searched for, so that an item acting twice on one press would fail
        // as well.
        EXPECT_EQ(std::count(log.begin(), log.end(), "item"), c.clicks ? 1 : 0);
        EXPECT_FALSE(item->isSelected());
    }
}
