/*
 * Checks which widget gets a touch and what it does with it, by feeding touches to the dispatcher
 * and comparing a log of names with the expected one. Buttons made by the fixture write their name
 * to the log when clicked, and listeners placed behind the widgets show whether a touch was
 * swallowed or fell through. The page view tests build on the same helpers and also step frames,
 * since a page turn takes time to finish.
 */
#include "Engine/Widgets/Button.h"
#include "Engine/Widgets/Layout.h"
#include "Engine/Widgets/Menu.h"
#include "Engine/Widgets/PageView.h"
#include "Platform/Engine/Scene/EngineFixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class Widgets : public test::EngineTest {
protected:
    std::shared_ptr<Button> button(const std::string& name, Vec2 at, Size size = {100, 50}) {
        auto b = Button::create();
        b->setContentSize(size);
        b->setPosition(at);
        b->addClickEventListener([this, name](Node*) { log.push_back(name); });
        return b;
    }
    void tap(Vec2 p, int id = 1) {
        input.touchBegan(id, p);
        input.touchEnded(id, p);
    }
    // The last move lands exactly on the end point before the release there. From x 320 to 100 in
    // five steps, the finger moves 44 points at a time.
    void swipe(Vec2 from, Vec2 to, int steps = 5) {
        input.touchBegan(1, from);
        for (int i = 1; i <= steps; ++i)
            input.touchMoved(1, from + (to - from) * (static_cast<float>(i) / steps));
        input.touchEnded(1, to);
    }
    EventDispatcher& input = EventDispatcher::instance();
};

} // namespace

TEST_F(Widgets, AButtonClicksWhenReleasedInsideAndSwallowsTheTouch) {
    auto behind = Node::create();
    auto l = EventListenerTouchOneByOne::create();
    // This listener checks no position, so it logs any touch that the button in front lets
    // through.
    l->onTouchBegan = [this](const Touch&) {
        log.push_back("behind");
        return true;
    };
    behind->addEventListener(l);
    scene->addChild(behind, -1);
    auto b = button("b", {320, 512});
    scene->addChild(b);

    tap({320, 512});
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    log.clear();
    input.touchBegan(1, {320, 512});
    EXPECT_TRUE(b->isHighlighted());
    input.touchMoved(1, {500, 900}); // slid off: no click
    EXPECT_FALSE(b->isHighlighted());
    input.touchEnded(1, {500, 900});
    EXPECT_TRUE(log.empty());

    // Disabled or with touch switched off, a button lets the touch pass to what lies behind it,
    // unlike a disabled menu item.
    b->setEnabled(false);
    tap({320, 512});
    b->setEnabled(true);
    b->setTouchEnabled(false);
    tap({320, 512});
    EXPECT_EQ(log, (std::vector<std::string>{"behind", "behind"}));
}

TEST_F(Widgets, ButtonsTakeTouchesByVisibilityNotOpacityThroughTheWholeTransform) {
    auto holder = Node::create();
    holder->setPosition(100, 100);
    holder->setRotation(90);
    holder->setScale(2);
    scene->addChild(holder);
    auto b = button("b", {0, 0}, {20, 10});
    b->setAnchorPoint({0, 0});
    holder->addChild(b);
    // Turned clockwise and doubled, the button covers x 100..120, y 60..100.
    tap({110, 65});
    // Undoing the turn and the scale, the first tap is at (17.5, 5) in the 20 by 10 button. This
    // one is at (17.5, 15), beyond its height, and the next at (-2.5, 5), left of it.
    tap({130, 65});
    tap({110, 105});
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));

    log.clear();
    // A fully transparent parent still lets its button be clicked; hiding the parent stops it, so
    // the log gains one entry from the two taps.
    holder->setOpacity(0);
    holder->setCascadeOpacityEnabled(true);
    tap({110, 65});
    holder->setVisible(false);
    tap({110, 65});
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

TEST_F(Widgets, AClickHandlerMayRemoveItsButtonAndReplaceItsCallback) {
    auto b = button("unused", {320, 512});
    std::weak_ptr<Node> watch = b;
    int calls = 0;
    b->addClickEventListener([&](Node* sender) {
        ++calls;
        sender->removeFromParent();
        static_cast<Button*>(sender)->addClickEventListener([](Node*) {});
    });
    scene->addChild(b);
    // With the local reference gone, the scene holds the button, so the handler's removeFromParent
    // gives up the last owner the test knows of. The button must still outlive the handler, which
    // uses it once more, and be freed by the end of the tap.
    b.reset();
    tap({320, 512});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(Widgets, PressZoomIsOffByDefaultAndScalesOnlyTheImage) {
    auto b = button("b", {320, 512});
    scene->addChild(b);
    input.touchBegan(1, {320, 512});
    EXPECT_EQ(b->imageScale(), 1.0f);
    input.touchEnded(1, {320, 512});
    b->setPressedActionEnabled(true);
    input.touchBegan(1, {320, 512});
    EXPECT_FLOAT_EQ(b->imageScale(), 1.1f);
    // The press zoom is kept apart from the node's own scale, which stays as it was set.
    EXPECT_EQ(b->scale(), 1.0f);
    input.touchEnded(1, {320, 512});
    EXPECT_EQ(b->imageScale(), 1.0f);
}

TEST_F(Widgets, LayoutsTakeNoTouchesAndBoxesStackTheirChildren) {
    auto layout = Layout::create();
    layout->setContentSize({640, 1024});
    EXPECT_EQ(layout->anchorPoint(), (Vec2{0, 0}));
    int behind = 0;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](const Touch&) { return ++behind > 0; };
    scene->addEventListener(l);
    scene->addChild(layout);
    tap({10, 10});
    EXPECT_EQ(behind, 1);

    auto box = Layout::createBox(Layout::Type::Vertical);
    box->setContentSize({200, 300});
    auto a = Layout::create();
    a->setContentSize({100, 100});
    a->setLayoutGravity(LayoutGravity::CenterHorizontal);
    auto c = Layout::create();
    c->setContentSize({50, 50});
    box->addChild(a);
    box->addChild(c);
    box->doLayout();
    // Boxes stack from the top down in the order of adding: 300 - 100 = 200 for the first child,
    // then 200 - 50 = 150. Centring gives x (200 - 100) / 2 = 50, and without a gravity the child
    // stays at the left.
    EXPECT_EQ(a->position(), (Vec2{50, 200}));
    EXPECT_EQ(c->position(), (Vec2{0, 150}));
}

namespace {

class Pages : public Widgets {
protected:
    void SetUp() override {
        Widgets::SetUp();
        pv = PageView::create();
        pv->setContentSize({640, 600});
        pv->setPosition(0, 200);
        for (int i = 0; i < 4; ++i) {
            auto page = Layout::create();
            page->setContentSize({640, 600});
            // The view starts at y 200, so the button of the page in view lies at (320, 500) in
            // the scene, where the tests touch.
            auto b = button("page" + std::to_string(i), {320, 300});
            page->addChild(b);
            pv->addPage(page);
        }
        pv->addScrollEventListener([this](Node*, PageView::ScrollEvent e) { events.push_back(e); });
        scene->addChild(pv);
    }
    int count(PageView::ScrollEvent e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    // Thirty frames make half a second, enough for a page scroll or a spring back to finish.
    void settle() {
        for (int i = 0; i < 30; ++i)
            frame(1.0 / 60);
    }
    std::shared_ptr<PageView> pv;
    std::vector<PageView::ScrollEvent> events;
};

} // namespace

TEST_F(Pages, ASwipeThatStartsOnAButtonTurnsThePageAndCancelsTheClick) {
    swipe({320, 500}, {100, 500});
    EXPECT_TRUE(log.empty());
    // The index changes on release, while the container reaches its place, one page width of 640
    // to the left, only as frames run.
    EXPECT_EQ(pv->currentPageIndex(), 1u);
    settle();
    EXPECT_EQ(pv->innerContainer()->position().x, -640);
    EXPECT_EQ(count(PageView::ScrollEvent::AutoScrollEnded), 1);
    EXPECT_EQ(count(PageView::ScrollEvent::Turning), 1);
    tap({320, 500}); // the button of page 1 now lies there
    EXPECT_EQ(log, (std::vector<std::string>{"page1"}));

    swipe({320, 500}, {280, 500}); // too short to turn: springs back
    settle();
    EXPECT_EQ(pv->currentPageIndex(), 1u);
    EXPECT_EQ(pv->innerContainer()->position().x, -640);
}

TEST_F(Pages, ScrollingToAPageMakesItCurrentAtOnceAndBlocksButtonsUntilItArrives) {
    pv->scrollToPage(3);
    EXPECT_EQ(pv->currentPageIndex(), 3u);
    EXPECT_TRUE(pv->isAutoScrolling());
    frame(1.0 / 60);
    EXPECT_GT(count(PageView::ScrollEvent::Scrolling), 0);
    tap({320, 500}); // a button is under the finger, but the view scrolls by itself
    EXPECT_TRUE(log.empty());
    settle();
    EXPECT_FALSE(pv->isAutoScrolling());
    // Turning comes after AutoScrollEnded, once the page has arrived.
    EXPECT_EQ(events.back(), PageView::ScrollEvent::Turning);
    EXPECT_EQ(count(PageView::ScrollEvent::AutoScrollEnded), 1);

    // Switching off touch on the view also keeps touches from the buttons on its pages.
    pv->setTouchEnabled(false);
    tap({320, 500});
    EXPECT_TRUE(log.empty());
    pv->setTouchEnabled(true);
    tap({320, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"page3"}));
    tap({320, 100}); // outside the view: clipped away
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Widgets, MenuItemsCallBackOnATapAndADisabledOneStillCovers) {
    auto menu = Menu::create();
    auto item = MenuItemImage::create("", "", [this](Node*) { log.push_back("item"); });
    item->setContentSize({100, 100});
    item->setPosition(100, 100);
    auto cover = MenuItemImage::create("", "", [this](Node*) { log.push_back("cover"); });
    cover->setContentSize({640, 1024});
    cover->setPosition(320, 512);
    // The disabled cover fills the screen beneath the item. The tap at (400, 400) hits the cover
    // alone: its callback stays silent, yet the touch is swallowed and the scene's listener counts
    // nothing.
    cover->setEnabled(false);
    menu->addChild(cover);
    menu->addChild(item);
    int behind = 0;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](const Touch&) { return ++behind > 0; };
    scene->addEventListener(l);
    scene->addChild(menu);
    tap({100, 100});
    tap({400, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"item"}));
    EXPECT_EQ(behind, 0);
}
