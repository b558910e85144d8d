/*
 * Checks how nodes of a scene graph draw, inherit, convert coordinates and come and go. The first
 * tests build loose trees and read the result back through walkVisible, whose visitor gets each
 * drawn node with its transform and draw context. The later ones use the EngineTest fixture,
 * because lifecycle hooks need its running scene and scheduled callbacks need its frames. Hook
 * nodes write into the fixture's log, so the order of calls can be compared as a list of strings.
 */
#include "Engine/Actions/Action.h"
#include "Platform/Engine/Scene/EngineFixture.h"

#include <gtest/gtest.h>

using namespace eng;
using test::EngineTest;

namespace {

std::shared_ptr<Node> named(const std::string& name) {
    auto n = Node::create();
    n->setName(name);
    return n;
}

// The visitor appends a name as it is called, so the result is the drawing order itself, and a
// skipped node is simply absent.
std::vector<std::string> drawOrder(Node& root) {
    std::vector<std::string> out;
    root.walkVisible([&](Node& n, const Affine&, const DrawContext&) { out.push_back(n.name()); });
    return out;
}

// Rotation goes through sine and cosine, which leave small float residues, so points are compared
// within a thousandth of a unit.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

} // namespace

TEST(Node, DrawsByZThenByOrderOfAddingWithNegativeZBeforeTheParent) {
    auto root = named("root");
    root->addChild(named("a"), 1);
    root->addChild(named("b"), -1);
    root->addChild(named("c"), 0);
    root->addChild(named("d"), 1);
    root->addChild(named("e"), -1);
    EXPECT_EQ(drawOrder(*root), (std::vector<std::string>{"b", "e", "root", "c", "a", "d"}));

    // Changing z on attached children must sort them again: d at -5 now precedes b and e, which
    // share -1 and keep their order of adding.
    root->childByName("a")->setLocalZOrder(5);
    root->childByName("d")->setLocalZOrder(-5);
    EXPECT_EQ(drawOrder(*root), (std::vector<std::string>{"d", "b", "e", "root", "c", "a"}));
}

TEST(Node, HiddenAndFullyTransparentSubtreesAreSkipped) {
    auto root = named("root");
    auto hidden = named("hidden");
    hidden->addChild(named("underHidden"));
    hidden->setVisible(false);
    auto clear = named("clear");
    clear->setCascadeOpacityEnabled(true);
    clear->setOpacity(0);
    clear->addChild(named("underClear"));
    auto faint = named("faint");
    faint->setOpacity(0); // without cascading its children still show
    faint->addChild(named("underFaint"));
    root->addChild(hidden);
    root->addChild(clear);
    root->addChild(faint);
    EXPECT_EQ(drawOrder(*root), (std::vector<std::string>{"root", "underFaint"}));
}

TEST(Node, OpacityAndTintCascadeOnlyWhereSwitchedOn) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    child->setOpacity(128);
    EXPECT_EQ(child->displayedOpacity(), 128);
    EXPECT_EQ(child->displayedColor(), (Color3B{255, 255, 255}));
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // Two half opacities multiply: 128 * 128 / 255 is about 64.25, shown as 64. The child's white
    // takes the parent's tint unchanged.
    EXPECT_EQ(child->displayedOpacity(), 64);
    EXPECT_EQ(child->displayedColor(), (Color3B{255, 0, 128}));

    DrawContext seen;
    parent->walkVisible([&](Node& n, const Affine&, const DrawContext& c) {
        if (&n == child.get()) seen = c;
    });
    EXPECT_EQ(seen.opacity, 64);
    EXPECT_EQ(seen.color, (Color3B{255, 0, 128}));
}

TEST(Node, PositionCountsFromTheParentsBottomLeftWhateverItsAnchor) {
    auto parent = Node::create();
    parent->setContentSize({100, 50});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(200, 300);
    auto child = Node::create();
    child->setPosition(10, 20);
    parent->addChild(child);
    // The parent's bottom-left corner is at (150, 275).
    expectNear(child->convertToWorldSpace({0, 0}), {160, 295});
    expectNear(child->convertToNodeSpace({160, 295}), {0, 0});
}

TEST(Node, RotationIsClockwiseInDegreesAndScaleAppliesAboutTheAnchor) {
    auto n = Node::create();
    n->setContentSize({20, 10});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    // Seen from the anchor at (10, 5), the content point (20, 5) lies at (10, 0). A quarter turn
    // clockwise makes that (0, -10), hence (100, 90) in the world.
    n->setRotation(90);
    // The content's right-middle point turns from east to south.
    expectNear(n->convertToWorldSpace({20, 5}), {100, 90});
    const Rect box = n->boundingBox();
    EXPECT_NEAR(box.minX(), 95, 1e-3f);
    EXPECT_NEAR(box.minY(), 90, 1e-3f);
    EXPECT_NEAR(box.size.width, 10, 1e-3f);
    EXPECT_NEAR(box.size.height, 20, 1e-3f);

    n->setRotation(0);
    n->setScale(2, 3);
    // The 20 by 10 content grows to 40 by 30 around the anchor at (100, 100), so its corner moves
    // to (100 - 20, 100 - 15).
    const Rect scaled = n->boundingBox();
    EXPECT_EQ(scaled, (Rect{80, 85, 40, 30}));
    // Children do not widen the bounding box.
    auto far = Node::create();
    far->setContentSize({500, 500});
    n->addChild(far);
    EXPECT_EQ(n->boundingBox(), scaled);
    // A round trip through world space returns the point.
    expectNear(n->convertToNodeSpace(n->convertToWorldSpace({3, 7})), {3, 7});
}

TEST_F(EngineTest, HooksRunOnAddingToAndRemovingFromTheRunningScene) {
    auto parent = std::make_shared<test::HookNode>(log, "p");
    auto child = std::make_shared<test::HookNode>(log, "c");
    // The parent is not in a scene yet, so this adds nothing to the log. Both nodes get their
    // hooks when the parent joins, with one phase finished for the pair before the next begins.
    parent->addChild(child);
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"p.enter", "c.enter", "p.enterDone", "c.enterDone"}));
    log.clear();
    parent->removeFromParent(true);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(log,
              (std::vector<std::string>{"p.exitStart", "c.exitStart", "p.exit", "c.exit", "p.cleanup", "c.cleanup"}));
}

TEST_F(EngineTest, AChildWithAParentIsNotAddedTwice) {
    auto a = Node::create();
    auto b = Node::create();
    auto child = Node::create();
    a->addChild(child);
    b->addChild(child);
    EXPECT_EQ(child->parent(), a.get());
    EXPECT_EQ(b->childCount(), 0u);
    // Here a has no parent, so a test for an existing parent would let it through; refusing it
    // takes a look at the ancestors.
    child->addChild(a); // would make a loop
    a->addChild(a);
    EXPECT_EQ(child->childCount(), 0u);
    EXPECT_EQ(a->childCount(), 1u);
}

TEST_F(EngineTest, ANodeThatRemovesItselfInItsOwnCallbackStaysAliveUntilTheCallEnds) {
    std::weak_ptr<Node> watch;
    {
        auto n = Node::create();
        watch = n;
        // The callback holds a raw pointer, since a shared one would keep the node alive by
        // itself. Once this block ends the test owns no strong reference, so the callback touches
        // live memory only if the engine holds the node during the call.
        Node* raw = n.get();
        n->schedule(
            [raw, &watch](float) {
                raw->removeFromParent();
                EXPECT_FALSE(watch.expired()); // still ours until the callback returns
                raw->setName("touched after removal");
            },
            0, "selfRemove");
        scene->addChild(n);
    }
    frame(0.016);
    EXPECT_TRUE(watch.expired());
}
