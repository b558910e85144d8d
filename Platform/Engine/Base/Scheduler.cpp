/*
 * Holds updates and timers in one vector, which add() extends and update() walks twice, first for
 * updates and then for timers. Removing an entry during a frame only marks it, since the caller
 * may be a callback inside that walk; the marked ones are erased when the walk ends. Code that
 * looks entries up must therefore skip the marked ones.
 */
#include "Engine/Base/Scheduler.h"

#include <algorithm>

namespace eng {

namespace {
// An expired pointer still refers to its old control block, so it orders differently from an empty
// one. This tells a target scheduled without an owner, which runs unguarded, from one whose owner
// has died; expired() is true for both.
bool isEmptyWeak(const std::weak_ptr<void>& w) {
    const std::weak_ptr<void> empty;
    return !w.owner_before(empty) && !empty.owner_before(w);
}
} // namespace

void Scheduler::add(std::shared_ptr<Entry> entry) {
    entry->tracked = !isEmptyWeak(entry->owner);
    // Marking comes before the push, or the new entry would match itself and be removed.
    for (auto& e : entries_)
        if (!e->removed && e->target == entry->target && e->isUpdate == entry->isUpdate && e->key == entry->key)
            e->removed = true;
    entries_.push_back(std::move(entry));
}

void Scheduler::scheduleUpdate(const void* target, std::weak_ptr<void> owner, Callback callback, bool paused) {
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->owner = std::move(owner);
    e->callback = std::move(callback);
    e->paused = paused;
    e->isUpdate = true;
    e->repeat = kRepeatForever;
    add(std::move(e));
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& e : entries_)
        if (e->target == target && e->isUpdate) e->removed = true;
}

void Scheduler::schedule(const void* target, std::weak_ptr<void> owner, const std::string& key, Callback callback,
                         float interval, unsigned repeat, float delay, bool paused) {
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->owner = std::move(owner);
    e->key = key;
    e->callback = std::move(callback);
    e->interval = std::max(0.0f, interval);
    e->repeat = repeat;
    e->delay = std::max(0.0f, delay);
    e->paused = paused;
    add(std::move(e));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    for (auto& e : entries_)
        if (e->target == target && !e->isUpdate && e->key == key) e->removed = true;
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const std::shared_ptr<Entry>& e) {
        return !e->removed && e->target == target && !e->isUpdate && e->key == key;
    });
}

void Scheduler::unscheduleAll(const void* target) {
    for (auto& e : entries_)
        if (e->target == target) e->removed = true;
}

void Scheduler::pauseTarget(const void* target) {
    for (auto& e : entries_)
        if (e->target == target) e->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    for (auto& e : entries_)
        if (e->target == target) e->paused = false;
}

void Scheduler::clear() {
    for (auto& e : entries_)
        e->removed = true;
    entries_.clear();
}

void Scheduler::update(float dt) {
    // Entries added by a callback join at the end and start next frame; removed ones are only
    // marked, so the list is walked by index without copying it.
    const size_t count = entries_.size();
    auto run = [](Entry& e, float arg) {
        std::shared_ptr<void> keep;
        if (e.tracked) {
            keep = e.owner.lock();
            if (!keep) {
                e.removed = true;
                return false;
            }
        }
        // A callback that replaces itself creates a new entry; this one stays alive until it returns.
        e.callback(arg);
        return true;
    };
    for (const bool updates : {true, false}) {
        // The second bound matters when a callback calls clear(), which empties the vector in
        // mid-walk.
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            // This copy keeps the entry, and the callback being run, alive if the vector
            // reallocates or is cleared meanwhile.
            const std::shared_ptr<Entry> entry = entries_[i];
            Entry& e = *entry;
            if (e.removed || e.paused || e.isUpdate != updates) continue;
            if (e.isUpdate) {
                run(e, dt);
                continue;
            }
            // A timer fires once per interval that has passed; one of interval 0 fires every frame.
            e.elapsed += dt;
            // With delay 2 and interval 0.5, the first call is due after 2 seconds and later ones
            // every 0.5; with delay 0 the first waits one interval.
            double due = e.calls == 0 && e.delay > 0 ? e.delay : e.interval;
            // Interval 0.25 and a dt of 0.625 give two calls and leave 0.125 for the next frame.
            // The flags are tested again each time because the callback may remove or pause its
            // own timer.
            while (!e.removed && !e.paused && e.elapsed >= due) {
                e.elapsed -= due;
                ++e.calls;
                if (!run(e, e.interval > 0 ? static_cast<float>(e.interval) : dt)) break;
                // The first call is not a repeat: repeat 2 ends the timer after its third call.
                if (e.repeat != kRepeatForever && e.calls > e.repeat) e.removed = true;
                // With nothing to subtract, the loop would never end, so such a timer gets one
                // call a frame.
                if (e.interval <= 0) {
                    e.elapsed = 0;
                    break;
                }
                due = e.interval;
            }
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
                   entries_.end());
}

} // namespace eng
