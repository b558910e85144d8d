/*
 * Keeps misses in one vector, searched from the front for an equal kind and name before each
 * append, which keeps the order of first report.
 */
#include "Engine/Base/Missing.h"

#include "Engine/Base/Log.h"

#include <algorithm>

namespace eng::Missing {

namespace {
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}
} // namespace

bool report(const std::string& kind, const std::string& name) {
    if (contains(kind, name)) return false;
    entries().push_back({kind, name});
    logf("Missing %s: %s", kind.c_str(), name.c_str());
    return true;
}

const std::vector<Entry>& all() {
    return entries();
}

bool contains(const std::string& kind, const std::string& name) {
    const auto& list = entries();
    return std::find(list.begin(), list.end(), Entry{kind, name}) != list.end();
}

// A pair reported again after this counts as new and is logged again.
void clear() {
    entries().clear();
}

} // namespace eng::Missing
