/*
 * Nodes form a tree in which a parent owns its children through shared pointers and a child points
 * back with a plain pointer, which must be cleared whenever the two part. Enter and exit hooks
 * travel from a node down to its children and switch running_, which decides whether new actions
 * and callbacks start paused. Drawing takes the same route, multiplying transforms and combining
 * opacity and colour on the way. Actions and timers live in the Director's managers under the
 * node's address, so the destructor has to remove them there.
 */
#include "Engine/Scene/Node.h"

#include "Engine/Actions/ActionManager.h"
#include "Engine/Base/Log.h"
#include "Engine/Input/EventListener.h"
#include "Engine/Scene/Director.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Rising numbers starting at 1, shared by all nodes; they settle the order of siblings with equal
// z. The counter has no locking, so children must be added from one thread.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
} // namespace

std::shared_ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

Node::Node() = default;

Node::~Node() {
    // Nothing may run for this node any more; children outlive it only if someone else holds them.
    Director& director = Director::instance();
    director.actionManager().removeAllActionsFromTarget(this);
    director.scheduler().unscheduleAll(this);
    // A child held elsewhere would otherwise keep a dangling parent_.
    for (auto& child : children_)
        child->parent_ = nullptr;
}

// ---- Children -------------------------------------------------------------------------------

void Node::addChild(std::shared_ptr<Node> child) {
    // Read before the move: inside one call, the argument order is unspecified and child could
    // already be empty.
    const int z = child ? child->z_ : 0;
    addChild(std::move(child), z);
}

void Node::addChild(std::shared_ptr<Node> child, int z, int tag) {
    // Set before the checks, so a child that is then refused still carries the new tag.
    if (child) child->setTag(tag);
    addChild(std::move(child), z);
}

void Node::addChild(std::shared_ptr<Node> child, int z, const std::string& name) {
    if (child) child->name_ = name;
    addChild(std::move(child), z);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the copy keeps the child alive through its enter hooks
void Node::addChild(std::shared_ptr<Node> child, int z) {
    if (!child) return;
    // A child must be removed from its old parent first; it is not moved over implicitly.
    if (child->parent_) {
        logf("Node: child already has a parent; not added");
        return;
    }
    // Walks from this node up to the root. With A holding B, B.addChild(A) meets A on the second
    // step and is refused. A cycle would make the parent walks endless and keep its nodes alive
    // through their shared pointers.
    for (const Node* n = this; n; n = n->parent_)
        if (n == child.get()) {
            logf("Node: a node cannot be added below itself; not added");
            return;
        }
    insertChild(child, z);
    if (running_) {
        child->onEnter();
        // While this node's own transition still runs, the child gets this hook later, together
        // with its siblings, from onEnterTransitionDidFinish().
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(std::shared_ptr<Node> child, int z) {
    child->parent_ = this;
    child->z_ = z;
    child->arrival_ = nextArrival();
    children_.push_back(std::move(child));
    orderDirty_ = true;
}

// Sorting waits until the order is needed, so adding many children costs one sort. Lower z comes
// first, then earlier arrival: (z 0, arrival 5), (z 0, arrival 6), (z -1, arrival 7) becomes
// arrivals 7, 5, 6.
void Node::sortChildren() const {
    if (!orderDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    orderDirty_ = false;
}

// Hands out the live list, so a caller that may add or remove children while looping must copy it
// first.
const std::vector<std::shared_ptr<Node>>& Node::children() const {
    sortChildren();
    return children_;
}

void Node::detachChild(size_t index, bool cleanup) {
    const std::shared_ptr<Node> child = children_[index]; // alive until this call ends
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child keeps its actions and callbacks, paused by onExit(), and they
    // resume when it enters again.
    if (cleanup) child->cleanup();
    // The hooks may have changed the list; find the child again.
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    // Cleared last, so the exit hooks can still reach the parent.
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
}

void Node::removeAllChildren(bool cleanup) {
    // The copy keeps the loop valid while the list shrinks. Each child is looked up again by
    // pointer, so one already removed by another's hook is skipped.
    const auto children = children_;
    for (const auto& child : children)
        removeChild(child.get(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    // The parent may hold the last reference; the node is then destroyed before this returns, and
    // the caller must not use it afterwards.
    if (parent_) parent_->removeChild(this, cleanup);
}

std::shared_ptr<Node> Node::childByName(const std::string& name) const {
    // Searches direct children only. When names repeat, the first in z order wins.
    for (const auto& c : children())
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == z_) return;
    z_ = z;
    // arrival_ is left as it was, so among siblings of the new z the node takes its place by when
    // it was added, not by when its z changed.
    if (parent_) parent_->orderDirty_ = true;
}

// ---- Geometry -------------------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
    position_ = position;
}
void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
}
void Node::setContentSize(Size size) {
    size_ = size;
}
void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
}
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

Affine Node::nodeToParentTransform() const {
    // p' = position + R * S * (p - anchorInPoints); R turns clockwise for positive degrees.
    const float r = rotation_ * kDegreesToRadians;
    const float cs = rotation_ == 0 ? 1.0f : std::cos(r);
    const float sn = rotation_ == 0 ? 0.0f : std::sin(r);
    Affine m;
    // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so the local point (1, 0)
    // turns to (0, -1).
    m.a = cs * scaleX_;
    m.b = -sn * scaleX_;
    m.c = sn * scaleY_;
    m.d = cs * scaleY_;
    const Vec2 ap = anchorPointInPoints();
    // Picks the translation that puts the anchor exactly on position_. With scale 2, no rotation,
    // an anchor at x = 50 and position x = 200, tx is 100, and local x 50 maps to 2 * 50 + 100 =
    // 200.
    m.tx = position_.x - (m.a * ap.x + m.c * ap.y);
    m.ty = position_.y - (m.b * ap.x + m.d * ap.y);
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform applies first and the
    // root's last. Nothing is cached: every call walks the whole chain.
    for (const Node* p = parent_; p; p = p->parent_)
        m = p->nodeToParentTransform() * m;
    return m;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return worldToNodeTransform().apply(world);
}
Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::boundingBox() const {
    // In the parent's coordinates, and from this node's content size alone; children that stick
    // out are not counted.
    return nodeToParentTransform().apply(Rect{0, 0, size_.width, size_.height});
}

// ---- Appearance -----------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    // Only the change from visible to hidden reports to the dispatcher; hiding a hidden node again
    // does nothing there.
    if (visible_ && !visible) EventDispatcher::instance().nodeStoppedTakingTouches(*this, true);
    visible_ = visible;
}

bool Node::isVisibleWithAncestors() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

uint8_t Node::displayedOpacity() const {
    // A parent that does not cascade ends the recursion, so opacity further up has no effect
    // either, just as in drawing.
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    return ownContext(DrawContext{parent_->displayedOpacity(), Color3B{}}).opacity;
}

Color3B Node::displayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    return ownContext(DrawContext{255, parent_->displayedColor()}).color;
}

DrawContext Node::ownContext(const DrawContext& parent) const {
    DrawContext c;
    // Adding 127 rounds to the nearest value: 180 under 100 gives 18127 / 255 = 71, where plain
    // division would give 70. A parent value of 255 leaves the node's own value unchanged.
    c.opacity = static_cast<uint8_t>((static_cast<unsigned>(opacity_) * parent.opacity + 127) / 255);
    c.color = {static_cast<uint8_t>((static_cast<unsigned>(color_.r) * parent.color.r + 127) / 255),
               static_cast<uint8_t>((static_cast<unsigned>(color_.g) * parent.color.g + 127) / 255),
               static_cast<uint8_t>((static_cast<unsigned>(color_.b) * parent.color.b + 127) / 255)};
    return c;
}

DrawContext Node::childContext(const DrawContext& own, const DrawContext& parent) const {
    DrawContext c;
    // 255 is the neutral factor: children of a node that does not cascade keep their full opacity.
    c.opacity = cascadeOpacity_ ? own.opacity : 255;
    c.color = cascadeColor_ ? own.color : Color3B{};
    return c;
}

// ---- Drawing --------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Affine& parentWorld, const DrawContext& parentContext) {
    if (!visible_) return;
    const Affine world = parentWorld * nodeToParentTransform();
    const DrawContext own = ownContext(parentContext);
    // With cascading, all descendants would come out at 0 too, so the subtree is skipped. Without
    // it the children are still visited, and only this node's own draw() is left out.
    if (own.opacity == 0 && cascadeOpacity_) return;
    visitChildren(renderer, world, own, own.opacity > 0);
}

void Node::visitChildren(Renderer& renderer, const Affine& world, const DrawContext& own, bool drawSelf) {
    const DrawContext passed = childContext(own, own);
    inDrawingOrder([&](Node& child) { child.visit(renderer, world, passed); },
                   [&] {
                       if (drawSelf) draw(renderer, world, own);
                   });
}

// Applies the same visibility and opacity tests as visit(), calling fn where visit() would draw. A
// change to the pruning in one belongs in the other too.
void Node::walkVisible(const VisitFn& fn, const Affine& parentWorld, const DrawContext& parentContext) {
    if (!visible_) return;
    const Affine world = parentWorld * nodeToParentTransform();
    const DrawContext own = ownContext(parentContext);
    if (own.opacity == 0 && cascadeOpacity_) return;
    const DrawContext passed = childContext(own, own);
    inDrawingOrder([&](Node& child) { child.walkVisible(fn, world, passed); },
                   [&] {
                       if (own.opacity > 0) fn(*this, world, own);
                   });
}

// ---- Lifecycle ------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the hooks run, so a child added by one of them is entered by addChild() itself.
    // The snapshot below does not contain it, so it is not entered twice.
    running_ = true;
    // Makes children added during the transition wait for its end.
    transitionFinished_ = false;
    resume();
    // The copy keeps the children alive and the loop valid if a hook edits the list; the parent
    // check passes over those removed meanwhile.
    const auto children = children_;
    for (const auto& c : children)
        if (c->parent_ == this) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    const auto children = children_;
    for (const auto& c : children)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    const auto children = children_;
    for (const auto& c : children)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    // From here on a child added by an exit hook is not entered.
    running_ = false;
    EventDispatcher::instance().nodeStoppedTakingTouches(*this, true);
    const auto children = children_;
    for (const auto& c : children)
        if (c->parent_ == this) c->onExit();
}

// Works on nodes that are not running too, which Director::reset() relies on for covered scenes.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    const auto children = children_;
    for (const auto& c : children)
        c->cleanup();
}

// ---- Time -----------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    // The lambda holds a plain this, so a scheduled update does not keep the node alive. On a node
    // that is not running it starts paused, and onEnter() resumes it.
    Director::instance().scheduler().scheduleUpdate(
        this, weak_from_this(), [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() {
    Director::instance().scheduler().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    Director::instance().scheduler().schedule(this, weak_from_this(), key, std::move(callback), interval,
                                              Scheduler::kRepeatForever, 0, !running_);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Interval 0 and repeat count 0 leave the delay as the only wait. The key is used as in
    // schedule(), so unschedule() takes either kind.
    Director::instance().scheduler().schedule(this, weak_from_this(), key, std::move(callback), 0, 0, delay, !running_);
}

void Node::unschedule(const std::string& key) {
    Director::instance().scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::instance().scheduler().unscheduleAll(this);
}

Action* Node::runAction(std::shared_ptr<Action> action) {
    // Taken before the move empties action. The returned pointer owns nothing and is valid only
    // while something else holds the action.
    Action* const raw = action.get();
    Director::instance().actionManager().addAction(std::move(action), this, !running_);
    return raw;
}

void Node::stopAllActions() {
    Director::instance().actionManager().removeAllActionsFromTarget(this);
}
void Node::stopActionByTag(int tag) {
    Director::instance().actionManager().removeActionByTag(tag, this);
}
Action* Node::actionByTag(int tag) const {
    return Director::instance().actionManager().actionByTag(tag, this);
}
size_t Node::numberOfRunningActions() const {
    return Director::instance().actionManager().numberOfRunningActions(this);
}

// Affects this node alone; a subtree stops on exit because each child's onExit() pauses itself.
void Node::pause() {
    Director::instance().actionManager().pauseTarget(this);
    Director::instance().scheduler().pauseTarget(this);
}

// onEnter() calls this, so a pause() made earlier by hand does not survive entering again.
void Node::resume() {
    Director::instance().actionManager().resumeTarget(this);
    Director::instance().scheduler().resumeTarget(this);
}

// ---- Input ----------------------------------------------------------------------------------

void Node::addEventListener(std::shared_ptr<EventListener> listener) {
    // Null is ignored, but the same listener added twice is stored twice.
    if (listener) listeners_.push_back(std::move(listener));
}

} // namespace eng
