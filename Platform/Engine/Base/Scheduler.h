// Per-frame and timed callbacks, grouped by the object they belong to.
//
// The director owns one scheduler and advances it once a frame. Callbacks belong to a target (a
// node) and pause and resume with it. A target whose owner has gone is dropped; while a callback
// runs its owner is kept alive, so a callback may remove its own node.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    /// Calls `callback(dt)` once a frame for `target`. `owner` keeps the target alive while the
    /// callback runs; an expired owner drops the callback. Replaces an earlier update of the target.
    void scheduleUpdate(const void* target, std::weak_ptr<void> owner, Callback callback, bool paused);
    void unscheduleUpdate(const void* target);
    /// Calls `callback` every `interval` seconds (0: every frame, with the frame's dt) after a
    /// first `delay`, `repeat` extra times after the first call (kRepeatForever: no end).
    /// Scheduling the same key of the same target again replaces it and restarts its timer.
    void schedule(const void* target, std::weak_ptr<void> owner, const std::string& key, Callback callback,
                  float interval, unsigned repeat, float delay, bool paused);
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;
    /// Removes the target's update and timers.
    void unscheduleAll(const void* target);
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);

    /// Runs the updates due for `dt` seconds: first every per-frame update, then the timers, each
    /// in the order they were scheduled.
    void update(float dt);
    /// Forgets everything.
    void clear();

    static constexpr unsigned kRepeatForever = 0xffffffffu;

private:
    struct Entry {
        const void* target = nullptr;
        std::weak_ptr<void> owner;
        bool tracked = false; // the owner was alive when scheduled
        std::string key;      // empty for the per-frame update
        Callback callback;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = 0;
        unsigned calls = 0;
        bool paused = false;
        bool removed = false;
        bool isUpdate = false;
    };
    void add(std::shared_ptr<Entry> entry);
    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace eng
