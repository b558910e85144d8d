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
    std::vector<int> ids;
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
    std::vector<std::function<void()>> batch;
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        batch.swap(s.posted);
    }
    for (auto& call : batch)
        call();
    return static_cast<int>(batch.size());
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
