// Touch and keyboard listeners, and the dispatcher that offers them events.
//
// A listener is attached to a node (Node::addEventListener), which owns it. It hears events only
// while its node is in the running scene, or in the director's overlay (which hears first), and
// the node and all its ancestors are visible; its opacity does not matter. Touches are offered front to back, the
// reverse of drawing order.
//
// Points are design points in world (scene) coordinates.
#pragma once

#include "Engine/Math/Geometry.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace eng {

class Node;

/// One finger (or the mouse) on the screen.
struct Touch {
    int id = 0;
    Vec2 location;         // where it is now
    Vec2 previousLocation; // where it was at the last event
    Vec2 startLocation;    // where it went down
};

class EventListener {
public:
    virtual ~EventListener() = default;
    /// A disabled listener hears nothing.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

private:
    bool enabled_ = true;
};

/// Hears touches one at a time. A touch whose began handler returns true is claimed: the moved,
/// ended or cancelled events of that touch then come to this listener. With swallowing on, a
/// claimed touch is offered to nobody behind.
class EventListenerTouchOneByOne : public EventListener {
public:
    static std::shared_ptr<EventListenerTouchOneByOne> create() {
        return std::make_shared<EventListenerTouchOneByOne>();
    }
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;

private:
    bool swallow_ = false;
};

/// Hears every touch that no swallowing one-by-one listener took, as lists (for pinching).
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static std::shared_ptr<EventListenerTouchAllAtOnce> create() {
        return std::make_shared<EventListenerTouchAllAtOnce>();
    }
    std::function<void(const std::vector<Touch>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch>&)> onTouchesCancelled;
};

/// Key codes the platform reports.
enum class KeyCode : int { Back = 6, Menu = 15 };

/// Hears keys. With no handler set a key does nothing (so the back key is ignored by default).
class EventListenerKeyboard : public EventListener {
public:
    static std::shared_ptr<EventListenerKeyboard> create() { return std::make_shared<EventListenerKeyboard>(); }
    std::function<void(int key)> onKeyPressed;
    std::function<void(int key)> onKeyReleased;
};

/// Offers touches and keys to the listeners of the running scene.
class EventDispatcher {
public:
    static EventDispatcher& instance();

    void touchBegan(int id, Vec2 point);
    void touchMoved(int id, Vec2 point);
    void touchEnded(int id, Vec2 point);
    /// Cancels one touch; every claimer hears onTouchCancelled.
    void touchCancelled(int id, Vec2 point);
    /// Cancels every touch that is down.
    void cancelAllTouches();
    /// Cancels every touch that is down but `id`: their claimers hear onTouchCancelled and their
    /// later events reach no one. A handler may call it while `id` is being offered.
    void cancelOtherTouches(int id);
    void keyPressed(int key);
    void keyReleased(int key);
    /// Touches down now.
    size_t activeTouchCount() const { return touches_.size(); }
    /// Forgets every touch without telling anyone (the scene went away).
    void reset();

private:
    struct Claim {
        std::weak_ptr<Node> node;
        std::weak_ptr<EventListenerTouchOneByOne> listener;
    };
    struct Active {
        Touch touch;
        std::vector<Claim> claims;
        bool swallowed = false;
    };
    enum class Phase { Moved, Ended, Cancelled };
    void follow(int id, Vec2 point, Phase phase);
    /// Cancels every touch that is down but `kept`.
    void cancelTouches(std::optional<int> kept);
    std::map<int, Active> touches_;
};

} // namespace eng
