#include "Engine/Base/MainQueue.h"

#include <map>
#include <mutex>
#include <vector>

namespace eng::MainQueue {

namespace {

struct State {
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
    std::map<int, std::function<void()>> pumps;
    int nextPumpId = 1;
    // Main thread only: the storage of the last drain, kept so a frame at rest allocates nothing.
    std::vector<int> spareIds;
    std::vector<std::function<void()>> spareBatch;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void post(std::function<void()> call) {
    if (!call) return;
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.posted.push_back(std::move(call));
}

int drain() {
    State& s = state();
    // Pumps may add or remove pumps; run a copy of the ids so the map can change underneath.
    // A drain from inside a pump or a call finds the spares taken and makes its own.
    std::vector<int> ids = std::move(s.spareIds);
    ids.clear();
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        for (const auto& entry : s.pumps)
            ids.push_back(entry.first);
    }
    for (const int id : ids) {
        std::function<void()> pump;
        {
            const std::lock_guard<std::mutex> lock(s.mutex);
            const auto it = s.pumps.find(id);
            if (it == s.pumps.end()) continue;
            pump = it->second;
        }
        pump();
    }
    s.spareIds = std::move(ids);
    std::vector<std::function<void()>> batch = std::move(s.spareBatch);
    batch.clear();
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        batch.swap(s.posted);
    }
    for (auto& call : batch)
        call();
    const auto ran = static_cast<int>(batch.size());
    batch.clear();
    s.spareBatch = std::move(batch);
    return ran;
}

int addPump(std::function<void()> pump) {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    const int id = s.nextPumpId++;
    s.pumps.emplace(id, std::move(pump));
    return id;
}

void removePump(int id) {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.pumps.erase(id);
}

} // namespace eng::MainQueue
