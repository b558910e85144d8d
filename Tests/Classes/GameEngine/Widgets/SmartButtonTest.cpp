// The press-scaling button: its children follow the press, the release and the disabling.
#include "GameEngine/Widgets/SmartButton.h"

#include "Classes/UI/UITestFixture.h"
#include "Engine/Actions/Action.h"

namespace {

// Holds one button in the scene and touches it at its own position through the event dispatcher,
// so the tests cover the whole path from touch to child scale.
class PressScaling : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        button = SmartButton::create("btn_home.png", "btn_home_press.png", "", eng::TextureType::Frame);
        ASSERT_NE(button, nullptr);
        button->setPosition(320, 512);
        // Held children are scaled to 1 + 0.2 = 1.2.
        button->setZoomScale(0.2f);
        scene->addChild(button);
    }
    void press() { eng::EventDispatcher::instance().touchBegan(1, {320, 512}); }
    // Uses the same touch id as press(), so that it ends that touch.
    void release() { eng::EventDispatcher::instance().touchEnded(1, {320, 512}); }
    std::shared_ptr<SmartButton> button;
};

} // namespace

TEST_F(PressScaling, ChildrenGrowWithThePressAndReturnToOneOnReleaseAndOnDisabling) {
    auto icon = eng::Node::create();
    auto label = eng::Node::create();
    button->addChild(icon);
    button->addChild(label);
    int clicks = 0;
    button->addClickEventListener([&](eng::Node*) { ++clicks; });

    press();
    EXPECT_FLOAT_EQ(icon->scale(), 1.2f);
    EXPECT_FLOAT_EQ(label->scale(), 1.2f);
    auto late = eng::Node::create();
    late->setScale(0.5f);
    button->addChild(late); // added while held: keeps its own scale until the next change
    EXPECT_FLOAT_EQ(late->scale(), 0.5f);
    release();
    EXPECT_EQ(clicks, 1);
    // Release sets the scale to 1 instead of restoring an earlier one: the late child goes from
    // 0.5 to 1 as well.
    for (const auto* child : {icon.get(), label.get(), late.get()})
        EXPECT_FLOAT_EQ(child->scale(), 1.0f);

    press();
    // A scale of 3 shows that disabling writes 1 outright; undoing the press by division would
    // leave 3 / 1.2 = 2.5.
    icon->setScale(3);
    button->setEnabled(false); // ends the press
    EXPECT_FLOAT_EQ(icon->scale(), 1.0f);
    EXPECT_FLOAT_EQ(label->scale(), 1.0f);
    // The press already ended with the disabling, so lifting the finger must not count as a second
    // click.
    release();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PressScaling, AStateChangeStopsTheChildrensAnimations) {
    auto icon = eng::Node::create();
    button->addChild(icon);
    icon->runAction(eng::ScaleTo::create(1.0f, 2.0f));
    frame(0.5);
    press();
    // Were the animation still running, this half second would carry the icon on towards 2 and
    // away from 1.2.
    frame(0.5);
    EXPECT_FLOAT_EQ(icon->scale(), 1.2f);
    EXPECT_EQ(icon->numberOfRunningActions(), 0u);
}

TEST_F(PressScaling, WithoutChildrenItBehavesAsThePlainButton) {
    auto plain = eng::Button::create("btn_home.png", "btn_home_press.png", "", eng::TextureType::Frame);
    plain->setPosition(320, 200);
    scene->addChild(plain);
    for (eng::Button* b : {static_cast<eng::Button*>(button.get()), plain.get()}) {
        b->setPressedActionEnabled(true);
        const eng::Vec2 at = b->position();
        eng::EventDispatcher::instance().touchBegan(2, at);
        EXPECT_TRUE(b->isHighlighted());
        // Here it is the button's own image that grows, by its own zoom scale; both kinds of
        // button must follow the same rule.
        EXPECT_FLOAT_EQ(b->imageScale(), 1 + b->zoomScale());
        eng::EventDispatcher::instance().touchEnded(2, at);
        EXPECT_FLOAT_EQ(b->imageScale(), 1.0f);
    }
    EXPECT_EQ(SmartButton::create()->contentSize(), (eng::Size{0, 0}));
}
