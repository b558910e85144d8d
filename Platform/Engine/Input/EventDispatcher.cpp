/*
 * Turns touch and key events into listener calls for the running scene and the overlay. Listeners
 * are gathered afresh from the node tree, front to back; what lasts between events is touches_,
 * which maps a finger's id to its last position, its claims and the blockers it already knows. A
 * landing finger collects claims, follow() passes later events to those claimers, and
 * endCoveredClaims() cancels claims that something new has covered. Handlers may change the tree
 * or touches_ itself, so the code works on copies and looks entries up again.
 */
#include "Engine/Input/EventListener.h"

#include "Engine/Scene/Director.h"

#include <algorithm>
#include <unordered_set>

namespace eng {

namespace {

// Holds both objects strongly, so a handler that removes a node or listener cannot destroy one
// that is still waiting in the list.
struct Hearer {
    std::shared_ptr<Node> node;
    std::shared_ptr<EventListener> listener;
};

/// The listeners of a subtree, back to front. Hidden subtrees are skipped; opacity is not
/// looked at.
void collect(const std::shared_ptr<Node>& node, std::vector<Hearer>& out) {
    if (!node->isVisible()) return;
    const auto children = node->children();
    size_t i = 0;
    // Children below zero come first, then the node itself, then the rest. This relies on children
    // sorted by z order, because the loop stops at the first child at zero or above. With children
    // at -1, 0 and 2 the output is the -1 subtree, this node's listeners, then the subtrees of 0
    // and 2.
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
        collect(children[i], out);
    for (const auto& l : node->eventListeners())
        out.push_back({node, l});
    for (; i < children.size(); ++i)
        collect(children[i], out);
}

// The overlay lies in front of every scene, and hears while a fade keeps the scenes deaf.
std::vector<Hearer> frontToBack() {
    std::vector<Hearer> out;
    Director& director = Director::instance();
    Scene* scene = director.runningScene();
    if (scene && !scene->isTransition())
        if (const auto root = scene->self()) collect(root, out);
    if (Node* overlay = director.overlay())
        if (const auto root = overlay->self()) collect(root, out);
    // Gathered back to front with the overlay last, so reversing puts the overlay's topmost
    // listener first.
    return {out.rbegin(), out.rend()};
}

// Asked just before a touch or key is offered, as an earlier handler in the same pass may have
// disabled the listener or hidden or removed its node.
bool canHear(const Node& node, const EventListener& listener) {
    return listener.isEnabled() && node.isRunning() && node.isVisibleWithAncestors();
}

// A node counts as within itself; a null node is within nothing.
bool isWithin(const Node* node, const Node& ancestor) {
    for (; node; node = node->parent())
        if (node == &ancestor) return true;
    return false;
}

/// A swallowing one-by-one listener that hears now: what may cover the touches behind it.
std::shared_ptr<EventListenerTouchOneByOne> swallower(const Hearer& h) {
    auto one = std::dynamic_pointer_cast<EventListenerTouchOneByOne>(h.listener);
    if (!one || !one->isSwallowTouches() || !one->onTouchBegan || !canHear(*h.node, *one)) return nullptr;
    return one;
}

} // namespace

EventDispatcher& EventDispatcher::instance() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

void EventDispatcher::reset() {
    // Later moves and lifts of a forgotten finger find no entry and end in follow().
    touches_.clear();
}

void EventDispatcher::touchBegan(int id, Vec2 point) {
    // A second landing of an id that is still down first ends the old touch as cancelled at its
    // last position, so its claimers are not left waiting.
    if (touches_.count(id)) touchCancelled(id, touches_[id].touch.location);
    Active& active = touches_[id];
    active.touch = Touch{id, point, point, point};
    const Touch touch = active.touch;
    std::vector<Hearer> all = frontToBack();
    bool swallowed = false;
    std::vector<Claim> claims;
    std::vector<Hearer> groups;
    for (const Hearer& h : all) {
        auto one = std::dynamic_pointer_cast<EventListenerTouchOneByOne>(h.listener);
        if (!one) {
            if (std::dynamic_pointer_cast<EventListenerTouchAllAtOnce>(h.listener)) groups.push_back(h);
            continue;
        }
        if (swallowed || !one->onTouchBegan || !canHear(*h.node, *one)) continue;
        // A claim without swallowing leaves the touch open to listeners behind, so one touch can
        // hold several claims.
        if (one->onTouchBegan(touch)) {
            claims.push_back({h.node, one});
            if (one->isSwallowTouches()) swallowed = true;
        }
    }
    // Looked up afresh because a handler may have erased the entry, which would leave the earlier
    // reference dangling.
    const auto it = touches_.find(id);
    if (it == touches_.end()) // a handler cancelled everything
        return;
    it->second.claims = std::move(claims);
    it->second.swallowed = swallowed;
    // What already heard when the finger came down covers nothing of it: a paged view's buttons
    // may scroll under the finger, and a finger may slide over its neighbours.
    for (const Hearer& h : all)
        if (auto one = swallower(h)) it->second.known.push_back(one);
    // Passing the id makes blockers that the handlers just opened join this finger's known list,
    // while they can still end the claims of other fingers.
    endCoveredClaims(id);
    if (swallowed) return;
    for (const Hearer& h : groups) {
        auto group = std::static_pointer_cast<EventListenerTouchAllAtOnce>(h.listener);
        if (group->onTouchesBegan && canHear(*h.node, *group)) group->onTouchesBegan({touch});
    }
}

void EventDispatcher::endCoveredClaims() {
    endCoveredClaims(std::nullopt);
}

void EventDispatcher::endCoveredClaims(std::optional<int> landing) {
    if (touches_.empty()) return;
    const std::vector<Hearer> all = frontToBack();
    std::unordered_set<const EventListener*> hearing;
    for (const Hearer& h : all)
        if (canHear(*h.node, *h.listener)) hearing.insert(h.listener.get());
    std::vector<std::pair<Touch, Claim>> ending;
    for (auto& [id, active] : touches_) {
        // A blocker that stopped hearing covers this touch again if it comes back.
        auto& known = active.known;
        std::unordered_set<const EventListener*> knownNow;
        known.erase(std::remove_if(known.begin(), known.end(),
                                   [&](const std::weak_ptr<EventListener>& k) {
                                       const auto l = k.lock();
                                       if (!l || !hearing.count(l.get())) return true;
                                       knownNow.insert(l.get());
                                       return false;
                                   }),
                    known.end());
        // A fresh touch where the finger came down, and where it is now.
        Touch landed = active.touch;
        landed.location = landed.previousLocation = active.touch.startLocation;
        const Touch& now = active.touch;
        for (auto claim = active.claims.begin(); claim != active.claims.end();) {
            const auto node = claim->node.lock();
            const auto listener = claim->listener.lock();
            if (!node || !listener) {
                claim = active.claims.erase(claim);
                continue;
            }
            bool reachable = !claim->lost;
            const auto at = std::find_if(all.begin(), all.end(),
                                         [&](const Hearer& h) { return h.listener == listener && h.node == node; });
            // A claimer is missing from the list when it left the tree, when it or an ancestor is
            // hidden, or when a transition keeps its scene out.
            if (at == all.end() || !canHear(*node, *listener)) reachable = false;
            for (auto h = all.begin(); reachable && h != at; ++h) {
                const auto one = swallower(*h);
                if (!one || knownNow.count(one.get())) continue;
                // A blocker counts when it would take either point. For a finger that landed at x
                // 10 and is now at x 200, a panel over x 150 to 300 refuses the first and takes
                // the second, so the claim ends.
                if (one->wouldClaim && !one->wouldClaim(landed) && !one->wouldClaim(now)) continue;
                if (landing == id) { // opened by this finger's own landing
                    known.push_back(one);
                    knownNow.insert(one.get());
                } else
                    reachable = false;
            }
            if (reachable) {
                ++claim;
                continue;
            }
            // The calls wait until the loop is over, because a cancel handler may change the
            // touches and claims being walked. The touch itself stays listed until the finger
            // lifts.
            ending.emplace_back(active.touch, *claim);
            claim = active.claims.erase(claim);
        }
    }
    for (const auto& [touch, claim] : ending) {
        const auto node = claim.node.lock();
        const auto listener = claim.listener.lock();
        if (node && listener && node->isRunning() && listener->onTouchCancelled) {
            // Called through a copy, since a handler that assigns onTouchCancelled would otherwise
            // destroy the closure it is running in.
            const auto call = listener->onTouchCancelled;
            call(touch);
        }
    }
}

// No handler is called here: the flag makes the next endCoveredClaims() end the claim. Without an
// overlay every claim is marked.
void EventDispatcher::coverHeldTouches() {
    Node* overlay = Director::instance().overlay();
    for (auto& [id, active] : touches_)
        for (Claim& claim : active.claims) {
            const auto node = claim.node.lock();
            if (!node || !overlay || !isWithin(node.get(), *overlay)) claim.lost = true;
        }
}

// Sets the same flag, which nothing clears again; that is why a node shown again before the check
// still loses its claim.
void EventDispatcher::nodeStoppedTakingTouches(const Node& node, bool subtree) {
    for (auto& [id, active] : touches_)
        for (Claim& claim : active.claims)
            if (const auto claimer = claim.node.lock();
                claimer && (claimer.get() == &node || (subtree && isWithin(claimer.get(), node))))
                claim.lost = true;
}

// Each event settles what it opened over the fingers still down.
void EventDispatcher::touchMoved(int id, Vec2 point) {
    follow(id, point, Phase::Moved);
    endCoveredClaims();
}
void EventDispatcher::touchEnded(int id, Vec2 point) {
    follow(id, point, Phase::Ended);
    endCoveredClaims();
}
void EventDispatcher::touchCancelled(int id, Vec2 point) {
    follow(id, point, Phase::Cancelled);
    endCoveredClaims();
}

void EventDispatcher::cancelAllTouches() {
    cancelTouches(std::nullopt);
}

void EventDispatcher::cancelOtherTouches(int id) {
    cancelTouches(id);
}

void EventDispatcher::cancelTouches(std::optional<int> kept) {
    std::vector<std::pair<int, Vec2>> down;
    // With kept empty the comparison holds for every id. Ids and points are copied first because
    // touchCancelled() erases from touches_.
    for (const auto& [id, active] : touches_)
        if (id != kept) down.emplace_back(id, active.touch.location);
    for (const auto& [id, point] : down)
        touchCancelled(id, point);
}

void EventDispatcher::follow(int id, Vec2 point, Phase phase) {
    // What opened since the last event is settled before this one acts.
    endCoveredClaims();
    const auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // The handlers below run from this copy, since they may erase the entry. An ended or cancelled
    // touch leaves touches_ before they run, so activeTouchCount() no longer includes it.
    Active active = it->second;
    active.touch.previousLocation = active.touch.location;
    active.touch.location = point;
    if (phase == Phase::Moved)
        it->second.touch = active.touch;
    else
        touches_.erase(it);
    const Touch touch = active.touch;
    for (const Claim& claim : active.claims) {
        const auto node = claim.node.lock();
        const auto listener = claim.listener.lock();
        if (!node || !listener || !node->isRunning()) continue;
        const auto& handler = phase == Phase::Moved   ? listener->onTouchMoved
                              : phase == Phase::Ended ? listener->onTouchEnded
                                                      : listener->onTouchCancelled;
        if (handler) {
            const auto call = handler; // the handler may replace itself
            call(touch);
        }
    }
    // Group listeners were not offered a swallowed touch at landing, so they get none of its later
    // events.
    if (active.swallowed) return;
    for (const Hearer& h : frontToBack()) {
        auto group = std::dynamic_pointer_cast<EventListenerTouchAllAtOnce>(h.listener);
        if (!group || !canHear(*h.node, *group)) continue;
        const auto& handler = phase == Phase::Moved   ? group->onTouchesMoved
                              : phase == Phase::Ended ? group->onTouchesEnded
                                                      : group->onTouchesCancelled;
        if (handler) {
            const auto call = handler;
            call({touch});
        }
    }
}

// Keys have no claims and no swallowing: one press goes to every keyboard listener that can hear
// and has a handler, front first. The closing check is needed because a key may open something
// over a held finger.
void EventDispatcher::keyPressed(int key) {
    for (const Hearer& h : frontToBack())
        if (auto k = std::dynamic_pointer_cast<EventListenerKeyboard>(h.listener))
            if (k->onKeyPressed && canHear(*h.node, *k)) k->onKeyPressed(key);
    endCoveredClaims();
}

void EventDispatcher::keyReleased(int key) {
    for (const Hearer& h : frontToBack())
        if (auto k = std::dynamic_pointer_cast<EventListenerKeyboard>(h.listener))
            if (k->onKeyReleased && canHear(*h.node, *k)) k->onKeyReleased(key);
    endCoveredClaims();
}

} // namespace eng
