#include "Engine/Input/EventListener.h"

#include "Engine/Scene/Director.h"

namespace eng {

namespace {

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
    return {out.rbegin(), out.rend()};
}

bool canHear(const Node& node, const EventListener& listener) {
    return listener.isEnabled() && node.isRunning() && node.isVisibleWithAncestors();
}

} // namespace

EventDispatcher& EventDispatcher::instance() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

void EventDispatcher::reset() {
    touches_.clear();
}

void EventDispatcher::touchBegan(int id, Vec2 point) {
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
        if (one->onTouchBegan(touch)) {
            claims.push_back({h.node, one});
            if (one->isSwallowTouches()) swallowed = true;
        }
    }
    const auto it = touches_.find(id);
    if (it == touches_.end()) // a handler cancelled everything
        return;
    it->second.claims = std::move(claims);
    it->second.swallowed = swallowed;
    if (swallowed) return;
    for (const Hearer& h : groups) {
        auto group = std::static_pointer_cast<EventListenerTouchAllAtOnce>(h.listener);
        if (group->onTouchesBegan && canHear(*h.node, *group)) group->onTouchesBegan({touch});
    }
}

void EventDispatcher::touchMoved(int id, Vec2 point) {
    follow(id, point, Phase::Moved);
}
void EventDispatcher::touchEnded(int id, Vec2 point) {
    follow(id, point, Phase::Ended);
}
void EventDispatcher::touchCancelled(int id, Vec2 point) {
    follow(id, point, Phase::Cancelled);
}

void EventDispatcher::cancelAllTouches() {
    cancelTouches(std::nullopt);
}

void EventDispatcher::cancelOtherTouches(int id) {
    cancelTouches(id);
}

void EventDispatcher::cancelTouches(std::optional<int> kept) {
    std::vector<std::pair<int, Vec2>> down;
    for (const auto& [id, active] : touches_)
        if (id != kept) down.emplace_back(id, active.touch.location);
    for (const auto& [id, point] : down)
        touchCancelled(id, point);
}

void EventDispatcher::follow(int id, Vec2 point, Phase phase) {
    const auto it = touches_.find(id);
    if (it == touches_.end()) return;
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

void EventDispatcher::keyPressed(int key) {
    for (const Hearer& h : frontToBack())
        if (auto k = std::dynamic_pointer_cast<EventListenerKeyboard>(h.listener))
            if (k->onKeyPressed && canHear(*h.node, *k)) k->onKeyPressed(key);
}

void EventDispatcher::keyReleased(int key) {
    for (const Hearer& h : frontToBack())
        if (auto k = std::dynamic_pointer_cast<EventListenerKeyboard>(h.listener))
            if (k->onKeyReleased && canHear(*h.node, *k)) k->onKeyReleased(key);
}

} // namespace eng
