// Touch and keyboard listeners, and the dispatcher that offers them events.
//
// A listener is attached to a node (Node::addEventListener), which owns it. It hears events only
// while its node is in the running scene, or in the director's overlay (which hears first), and
// the node and all its ancestors are visible; its opacity does not matter. Touches are offered front to back, the
// reverse of drawing order.
//
// A claimed touch acts only where a fresh touch could still land. From the finger coming down to
// it lifting, the claimer must stay in the running scene (or the overlay), visible up its
// ancestors and enabled, and nothing that takes touches may open in front of it: a swallowing
// listener that was not hearing when the finger came down (or has stopped and started again)
// and would take a touch where the finger came down or where it is now. Asking for a scene
// change covers every held touch. A claim that fails ends as cancelled (onTouchCancelled) by the
// end of the event or frame that broke it, and the rest of that touch reaches nobody. What opens
// during a finger's own landing (a drag's cover) does not cover that finger.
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
    /// Says, without acting, whether a touch beginning at the point now would be claimed. The
    /// dispatcher asks it to find what has opened over a held touch. Unset, the listener is taken
    /// to claim touches everywhere, as a blocker does.
    std::function<bool(const Touch&)> wouldClaim;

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

    /// Ends, as cancelled, every claim of a held touch that a fresh touch could no longer reach
    /// (see the top of this file). The dispatcher runs it around every touch event and the
    /// director after every frame's update; it does nothing while no finger is down.
    void endCoveredClaims();
    /// A scene change is asked for: every claim held in the scenes ends as cancelled at the next
    /// check. The overlay's claims are kept, since the overlay stays in front.
    void coverHeldTouches();
    /// `node` stopped taking touches: the touches it claimed end as cancelled at the next check,
    /// even if it takes them again by then. With `subtree` (hidden or removed) the touches its
    /// descendants claimed end too; a widget switched off ends only its own.
    void nodeStoppedTakingTouches(const Node& node, bool subtree);

private:
    struct Claim {
        std::weak_ptr<Node> node;
        std::weak_ptr<EventListenerTouchOneByOne> listener;
        bool lost = false;
    };
    struct Active {
        Touch touch;
        std::vector<Claim> claims;
        bool swallowed = false;
        /// Swallowing listeners that already heard when the finger came down, or opened during its
        /// own landing: they cover nothing of this touch while they keep hearing.
        std::vector<std::weak_ptr<EventListener>> known;
    };
    enum class Phase { Moved, Ended, Cancelled };
    void follow(int id, Vec2 point, Phase phase);
    /// Cancels every touch that is down but `kept`.
    void cancelTouches(std::optional<int> kept);
    /// The check of endCoveredClaims; what covers touch `landing` is added to what it knows.
    void endCoveredClaims(std::optional<int> landing);
    std::map<int, Active> touches_;
};

} // namespace eng
