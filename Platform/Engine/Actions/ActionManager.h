// Runs every node's actions. The director owns one and advances it once a frame.
//
// Actions refer to their nodes weakly: an action never keeps a detached node alive, and the
// actions of a node that has gone are dropped. While an action steps, its node is kept alive.
#pragma once

#include "Engine/Actions/Action.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class ActionManager {
public:
    /// Starts `action` on `target` (which must be held by a shared pointer). A paused action
    /// waits until its target is resumed.
    void addAction(ActionPtr action, Node* target, bool paused);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    Action* actionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActions(const Node* target) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    /// Advances every running action by `dt` seconds. Instant steps that fall due within the
    /// frame run in order of due time, ties in order of starting.
    void update(float dt);
    void clear();

private:
    struct Entry {
        ActionPtr action;
        const Node* target = nullptr;
        std::weak_ptr<Node> owner;
        bool paused = false;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_; // in order of starting
};

} // namespace eng
