// Nodes: the scene graph that everything on screen hangs from.
//
// A node is held by std::shared_ptr; its parent owns it through its list of children, and raw
// pointers are only for looking. Make one with the static create() of its class.
//
// Geometry: the origin is bottom left and y grows upwards. A child's position counts from the
// bottom-left corner of its parent's content box, whatever the parent's anchor. The node's own
// transform is: move to position, rotate (degrees, clockwise), scale, then move by minus the
// anchor point times the content size. Plain nodes are anchored at (0, 0).
//
// Order: children draw by z, then by the order in which they were added; children with a negative
// z draw before their parent. Touches are offered in the reverse order.
//
// Time and lifetime: a node's actions, scheduled callbacks and listeners run only while it is in
// the running scene; leaving it pauses them and removing it with clean-up ends them. A node
// stays alive until the dispatch (visit, update, touch) that it is part of ends, so a handler may
// remove its own node.
#pragma once

#include "Engine/Math/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Renderer;
class Action;
class EventListener;

/// What a parent passes down while drawing: the opacity and tint the node shows after cascading.
struct DrawContext {
    uint8_t opacity = 255;
    Color3B color;
};

class Node : public std::enable_shared_from_this<Node> {
public:
    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- Children ---------------------------------------------------------------------------

    /// Adds a child at its own z (or the given z), with an optional tag or name. A child that
    /// already has a parent, or that is this node or one of its ancestors, is left where it is
    /// (and an error is logged). If this node is running, the
    /// child enters at once.
    void addChild(std::shared_ptr<Node> child);
    void addChild(std::shared_ptr<Node> child, int z);
    void addChild(std::shared_ptr<Node> child, int z, int tag);
    void addChild(std::shared_ptr<Node> child, int z, const std::string& name);
    /// Removes a child; with `cleanup` its actions, callbacks and those of its subtree end.
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    /// Detaches this node from its parent (nothing when it has none).
    void removeFromParent(bool cleanup = true);
    /// The first child with that name, or null.
    std::shared_ptr<Node> childByName(const std::string& name) const;
    /// Children in drawing order (z, then order of adding).
    const std::vector<std::shared_ptr<Node>>& children() const;
    size_t childCount() const { return children_.size(); }
    /// The parent, or null. Only to look: the parent owns this node, not the other way round.
    Node* parent() const { return parent_; }
    /// A shared pointer to this node (null while it is being constructed or destroyed).
    std::shared_ptr<Node> self() { return weak_from_this().lock(); }

    void setLocalZOrder(int z);
    int localZOrder() const { return z_; }
    /// An integer the owner chooses (-1 by default); derived nodes may keep it elsewhere.
    virtual void setTag(int tag) { tag_ = tag; }
    virtual int tag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& name() const { return name_; }

    // ---- Geometry ---------------------------------------------------------------------------

    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    Vec2 position() const { return position_; }
    /// The anchor as a fraction of the content size: (0, 0) bottom left, (0.5, 0.5) the middle.
    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 anchorPoint() const { return anchor_; }
    /// The anchor in points of the content box.
    Vec2 anchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    /// The node's own (untransformed) size in points.
    virtual void setContentSize(Size size);
    Size contentSize() const { return size_; }
    /// Uniform scale; scale() reads the x scale.
    void setScale(float scale);
    void setScale(float sx, float sy);
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    /// Rotation in degrees, clockwise.
    void setRotation(float degrees);
    float rotation() const { return rotation_; }

    /// Maps this node's content coordinates to its parent's.
    Affine nodeToParentTransform() const;
    /// Maps this node's content coordinates to world (scene) coordinates.
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    /// World point to this node's content coordinates, and back.
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    /// The content box under this node's transform, in the parent's coordinates. Children do not
    /// count, and neither does visibility.
    Rect boundingBox() const;

    // ---- Appearance -------------------------------------------------------------------------

    /// Hidden nodes and their subtrees are neither drawn nor offered touches; hiding one ends the
    /// touches it and its subtree hold, without acting.
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    /// True when this node and every ancestor is visible.
    bool isVisibleWithAncestors() const;
    /// Own opacity, 0 (transparent) to 255. A node whose shown opacity is 0 costs no drawing.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t opacity() const { return opacity_; }
    /// With cascading on, this node's shown opacity (or tint) multiplies into its children's.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B color() const { return color_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    /// Opacity and tint as shown, after what the ancestors cascade.
    uint8_t displayedOpacity() const;
    Color3B displayedColor() const;

    // ---- Drawing ----------------------------------------------------------------------------

    /// Draws this node's own content (not its children). `world` maps content coordinates to
    /// world points; `context` holds the shown opacity and tint. The base draws nothing.
    virtual void draw(Renderer& renderer, const Affine& world, const DrawContext& context) {}
    /// Draws this node and its subtree in order. Hidden subtrees are skipped, and so are fully
    /// transparent ones when they cascade their opacity; a transparent node itself never draws.
    virtual void visit(Renderer& renderer, const Affine& parentWorld, const DrawContext& parentContext);
    /// Walks the subtree in drawing order, skipping what visit() skips, and calls `fn` for each
    /// node that would draw. For tools that ask what is on screen, and for tests.
    using VisitFn = std::function<void(Node&, const Affine& world, const DrawContext&)>;
    void walkVisible(const VisitFn& fn, const Affine& parentWorld = Affine::identity(),
                     const DrawContext& parentContext = {});

    // ---- Lifecycle --------------------------------------------------------------------------

    /// The node joins the running scene: its actions, callbacks and listeners start or resume.
    virtual void onEnter();
    /// The scene's entry transition has finished (at once when there is none).
    virtual void onEnterTransitionDidFinish();
    /// The scene's exit transition starts (at once when there is none).
    virtual void onExitTransitionDidStart();
    /// The node leaves the running scene: its actions, callbacks and listeners pause.
    virtual void onExit();
    /// Ends this subtree's actions and scheduled callbacks.
    virtual void cleanup();
    /// True between onEnter and onExit.
    bool isRunning() const { return running_; }

    // ---- Time -------------------------------------------------------------------------------

    /// Calls update(dt) every frame, dt in seconds.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    /// Calls `callback(dt)` every `interval` seconds (0: every frame) under `key`; scheduling
    /// the same key again replaces the callback and restarts its timer.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    /// Calls `callback` once after `delay` seconds under `key`.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Stops the per-frame update and every timer. Actions keep running.
    void unscheduleAllCallbacks();

    /// Starts an action on this node; it waits while the node is not running. Returns it.
    Action* runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    /// Actions started and not finished, paused ones included.
    size_t numberOfRunningActions() const;

    /// Pauses or resumes this node's actions and callbacks (done for you on exit and enter).
    void pause();
    void resume();

    // ---- Input ------------------------------------------------------------------------------

    /// Attaches a listener; the node owns it. It hears only while the node is running and
    /// visible with all its ancestors.
    void addEventListener(std::shared_ptr<EventListener> listener);
    const std::vector<std::shared_ptr<EventListener>>& eventListeners() const { return listeners_; }

    /// Which property of the node an action animates (see Actions): the most recently started
    /// action on a property is the one that writes it.
    enum class Property : uint8_t { Position, Scale, Rotation, Opacity, Color, Count };
    /// Claims a property for a newly started action; returns the claim's number.
    uint32_t claim(Property p) { return ++claims_[static_cast<int>(p)]; }
    /// True while the claim is the latest on that property.
    bool holdsClaim(Property p, uint32_t claim) const { return claims_[static_cast<int>(p)] == claim; }

protected:
    /// The z-and-arrival order is re-established before the next walk.
    void markOrderDirty() { orderDirty_ = true; }
    /// Visits children in order, calling `self` between the negative and the other children.
    void visitChildren(Renderer& renderer, const Affine& world, const DrawContext& context, bool drawSelf);
    /// Walks the children in drawing order: `child(node)` for those with negative z, then
    /// `own()`, then `child(node)` for the rest. Each child is held while it is walked, and the
    /// list is not copied, so a frame at rest allocates nothing.
    template <typename Child, typename Own> void inDrawingOrder(Child&& child, Own&& own) {
        sortChildren();
        size_t i = 0;
        for (; i < children_.size() && children_[i]->z_ < 0; ++i) {
            const std::shared_ptr<Node> keep = children_[i];
            child(*keep);
        }
        own();
        for (; i < children_.size(); ++i) {
            const std::shared_ptr<Node> keep = children_[i];
            child(*keep);
        }
    }
    /// The context this node hands to its children.
    DrawContext childContext(const DrawContext& own, const DrawContext& parent) const;
    /// The context this node draws itself with.
    DrawContext ownContext(const DrawContext& parent) const;

private:
    void sortChildren() const;
    void detachChild(size_t index, bool cleanup);
    void insertChild(std::shared_ptr<Node> child, int z);

    Node* parent_ = nullptr;
    mutable std::vector<std::shared_ptr<Node>> children_;
    mutable bool orderDirty_ = false;
    uint64_t arrival_ = 0;
    int z_ = 0;
    int tag_ = -1;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool transitionFinished_ = false;
    std::vector<std::shared_ptr<EventListener>> listeners_;
    uint32_t claims_[static_cast<int>(Property::Count)] = {};
};

} // namespace eng
