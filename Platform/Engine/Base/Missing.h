// The list of resources asked for and not found.
//
// Whoever fails to find a file, sprite frame, movement, text key or glyph reports it here and
// carries on without it: a missing resource is never a crash. Each name is logged once, on its
// first report, and kept for tools that list what is missing.
#pragma once

#include <string>
#include <vector>

namespace eng {

namespace Missing {

struct Entry {
    std::string kind; // "file", "frame", "movement", "text", "glyph", ...
    std::string name;
    bool operator==(const Entry&) const = default;
};

/// Records a miss. The first report of a kind and name logs one line; later ones only return.
/// Returns true on the first report. Main thread only.
bool report(const std::string& kind, const std::string& name);
/// Every miss so far, in order of first report.
const std::vector<Entry>& all();
/// True when that kind and name was reported.
bool contains(const std::string& kind, const std::string& name);
/// Forgets the list (tests).
void clear();

} // namespace Missing

} // namespace eng
