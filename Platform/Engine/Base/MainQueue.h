// The main thread's queue of deferred calls.
//
// Host, plugin, audio and HTTP results reach the game on the main thread in a later frame, never
// from inside the call that caused them. Whoever produces such a result posts it here; the frame
// loop drains the queue once at the start of every frame. A call posted while the queue is being
// drained waits for the next frame, so a handler that posts again cannot starve the frame.
#pragma once

#include <functional>
#include <memory>

namespace eng {

namespace MainQueue {

/// Queues `call` for the start of the next frame. Safe from any thread.
void post(std::function<void()> call);

/// Queues `call` for the next frame, to run only if `owner` is still alive by then; a result whose
/// owner has gone is dropped. Safe from any thread.
template <typename Owner> void post(const std::weak_ptr<Owner>& owner, std::function<void(Owner&)> call) {
    post([owner, call = std::move(call)] {
        if (const auto alive = owner.lock()) call(*alive);
    });
}

/// Runs every call posted before this drain began, in order of posting. Main thread only.
/// Returns the number of calls run.
int drain();

/// Per-frame pumps: work that must be polled once a frame on the main thread (the HTTP client,
/// the audio engine's finish events). They run at the start of drain(), before the posted calls.
/// Returns an id for removePump().
int addPump(std::function<void()> pump);
void removePump(int id);

} // namespace MainQueue

} // namespace eng
