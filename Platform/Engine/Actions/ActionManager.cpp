/*
 * Keeps one list of started actions, each paired with its target node, and advances them once per
 * update(). Removing an action only marks its entry and stops it; update() erases marked entries
 * at the end of each cut, so a step may add or remove actions without shifting the indexes being
 * walked. Targets are compared by raw pointer, while a weak pointer tells update() whether the
 * node still exists.
 */
#include "Engine/Actions/ActionManager.h"

#include <algorithm>

namespace eng {

void ActionManager::addAction(ActionPtr action, Node* target, bool paused) {
    if (!action || !target) return;
    auto e = std::make_shared<Entry>();
    e->action = std::move(action);
    e->target = target;
    e->owner = target->self();
    e->paused = paused;
    entries_.push_back(e);
    // Started last, once the entry is listed, so code run by start() can already find the action
    // by its tag.
    e->action->start(target);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (auto& e : entries_)
        if (!e->removed && e->target == target && e->action->tag() == tag) {
            // Marked before stop(), so code that stop() runs no longer finds this action and
            // cannot stop it a second time.
            e->removed = true;
            e->action->stop();
            return;
        }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (auto& e : entries_)
        if (!e->removed && e->target == target) {
            e->removed = true;
            e->action->stop();
        }
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    for (const auto& e : entries_)
        if (!e->removed && e->target == target && e->action->tag() == tag) return e->action.get();
    return nullptr;
}

size_t ActionManager::numberOfRunningActions(const Node* target) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const std::shared_ptr<Entry>& e) {
        return !e->removed && e->target == target;
    }));
}

void ActionManager::pauseTarget(const Node* target) {
    for (auto& e : entries_)
        if (e->target == target) e->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    for (auto& e : entries_)
        if (e->target == target) e->paused = false;
}

void ActionManager::clear() {
    entries_.clear();
}

void ActionManager::update(float dt) {
    // The frame is cut at every instant step that falls due inside it, so steps run in order
    // of due time across nodes; between cuts every action advances in order of starting.
    double remaining = std::max(0.0f, dt);
    for (int cut = 0; cut < 100000; ++cut) {
        // Actions started during this cut join at the end and step from the next cut on.
        const size_t count = entries_.size();
        double slice = remaining;
        for (size_t i = 0; i < count; ++i) {
            const Entry* e = entries_[i].get();
            if (e->removed || e->paused) continue;
            const double next = e->action->nextEventAfter(e->action->elapsed());
            // An event already due gives a slice of zero, not a negative one. With 0.10 s
            // remaining and events due in 0.03 s and 0.07 s, this cut lasts 0.03 s.
            if (next != Action::kNever) slice = std::min(slice, std::max(0.0, next - e->action->elapsed()));
        }
        // The size is read again because a step may call clear(), which empties the list at once;
        // the local copy of the entry outlives that.
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            const std::shared_ptr<Entry> e = entries_[i];
            if (e->removed || e->paused) continue;
            const std::shared_ptr<Node> keep = e->owner.lock(); // alive until its step ends
            if (!keep) {
                e->removed = true;
                continue;
            }
            const ActionPtr action = e->action;
            action->step(slice);
            // A step may have removed its own action, which has then been stopped already.
            if (!e->removed && action->isDone()) {
                e->removed = true;
                action->stop();
            }
        }
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
                       entries_.end());
        remaining -= slice;
        if (remaining <= Action::kEpsilon) break;
    }
}

} // namespace eng
