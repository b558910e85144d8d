/*
 * Keeps leaderboards and achievements in a local JSON file and answers as an online game service
 * would. The public calls that use scores or achievements first reload the file into boards_ and
 * achievements_, then work on those tables, and those that change something save before they
 * report. Answers reach the listener later through tell, while the two show calls open a sheet
 * directly. Scores stay in the order they were submitted, and both the rank and the highlighted
 * row depend on the last one being the newest.
 */
#include "Desktop/Sandbox/SandboxGameServices.h"

#include "Desktop/Host/Sheets.h"
#include "Engine/Base/Clock.h"
#include "GameEngine/LocalizationManager.h"

#include <algorithm>

namespace desktop::sandbox {

namespace {

constexpr int64_t DAY = 86400;
constexpr int64_t WEEK = 7 * DAY;

int64_t now() {
    return eng::Clock::current().epochSeconds();
}

/// The oldest time that still counts for a span: today, this week, or all time.
int64_t spanStart(int timeSpan) {
    // The spans roll back from the present moment and not from midnight or the start of a week: at
    // time 1000000, span 0 begins at 913600 and span 1 at 395200.
    switch (timeSpan) {
    case 0:
        return now() - DAY;
    case 1:
        return now() - WEEK;
    default:
        // The lowest possible value, so every stored time passes the comparison in inSpan.
        return INT64_MIN;
    }
}

std::string withCommas(long value) {
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : static_cast<long long>(value));
    // Works from the right so that earlier insertions do not shift later positions: 1234567 has
    // seven digits, so commas go in at 4 and then at 1, giving 1,234,567. The sign is kept out of
    // the digits, and 123 gets no comma.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(size_t(i), ",");
    return value < 0 ? "-" + digits : digits;
}

} // namespace

void SandboxGameServices::tell(std::function<void(plugins::GameServicesListener&)> event) {
    // The listener is read on delivery and not when the event is made; if it is null by then, the
    // event is dropped.
    later(lifetime_, [this, event = std::move(event)] {
        if (listener_) event(*listener_);
    });
}

void SandboxGameServices::init() {
    load();
}

void SandboxGameServices::signIn() {
    signedIn_ = true;
    tell([](plugins::GameServicesListener& l) { l.onConnectionStatusChanged(plugins::GAME_SERVICES_SIGNED_IN); });
}

std::string SandboxGameServices::accountInfo(const std::string& field) {
    if (field == "id") return ACCOUNT_ID;
    if (field == "name" || field == "displayName") return LocalizedString("HOST_LEADERBOARD_YOU", "You");
    // An unknown field gives an empty string.
    return {};
}

// Reads the tables as they stand, so callers load first. The result keeps submission order, which
// rankJson needs to find the latest score.
std::vector<SandboxGameServices::Score> SandboxGameServices::inSpan(const std::string& leaderboard,
                                                                    int timeSpan) const {
    std::vector<Score> out;
    const auto it = boards_.find(leaderboard);
    if (it == boards_.end()) return out;
    const int64_t start = spanStart(timeSpan);
    for (const Score& s : it->second)
        if (s.time >= start) out.push_back(s);
    return out;
}

void SandboxGameServices::submitScore(const std::string& leaderboard, long score) {
    load();
    auto best = [&](int span) {
        const auto scores = inSpan(leaderboard, span);
        // The comparison is strict, so equalling an old score is not a best: after 50 and 80,
        // another 80 gives false and 90 gives true. An empty span gives true, which makes a first
        // score the best of all three.
        return std::all_of(scores.begin(), scores.end(), [&](const Score& s) { return score > s.score; });
    };
    // Worked out before the new score is stored; afterwards it would be compared with itself and
    // could never be higher.
    const bool allTime = best(2), week = best(1), today = best(0);
    // Appending keeps the newest score last in its board.
    boards_[leaderboard].push_back({score, now()});
    save();
    tell([=](plugins::GameServicesListener& l) { l.onScoreSubmitted(leaderboard, score, allTime, week, today); });
}

void SandboxGameServices::requestMyScore(const std::string& leaderboard, int timeSpan, int collectionType) {
    load();
    long best = -1; // no score in the span
    for (const Score& s : inSpan(leaderboard, timeSpan))
        best = std::max(best, s.score);
    // The values are captured by copy because the event runs after this call has returned.
    tell([=](plugins::GameServicesListener& l) { l.onMyScore(leaderboard, timeSpan, collectionType, best); });
}

std::string SandboxGameServices::rankJson(const std::string& leaderboard, int timeSpan) {
    const auto scores = inSpan(leaderboard, timeSpan);
    if (scores.empty()) return "[]";
    // The last score in the span stands for the player, even when an earlier one was higher.
    const long latest = scores.back().score;
    // Equal scores share a rank: with 90, 70, 90, 70 the latest is 70, two are higher, and the
    // rank is 3.
    const auto higher = std::count_if(scores.begin(), scores.end(), [&](const Score& s) { return s.score > latest; });
    return "[{\"rank\":" + std::to_string(higher + 1) + "}]";
}

void SandboxGameServices::requestPlayerCenteredScores(const std::string& leaderboard, int timeSpan, int collectionType,
                                                      int) {
    load();
    // Built now, so the answer reflects the scores at the time of the request. The unnamed last
    // parameter has no effect on it.
    const std::string json = rankJson(leaderboard, timeSpan);
    tell([=](plugins::GameServicesListener& l) {
        l.onPlayerCenteredScores(leaderboard, timeSpan, collectionType, json);
    });
}

void SandboxGameServices::showLeaderboard(const std::string& leaderboard) {
    load();
    host::Sheet sheet;
    sheet.kind = host::SheetKind::Leaderboard;
    sheet.title = LocalizedString("HOST_LEADERBOARD_TITLE", "Local leaderboard");
    const std::string you = LocalizedString("HOST_LEADERBOARD_YOU", "You");
    if (leaderboard.empty()) {
        // Every board: its best score.
        for (const auto& [name, scores] : boards_) {
            // An empty array in the file still creates a board, and max_element would then return
            // the end, which must not be dereferenced.
            if (scores.empty()) continue;
            const auto top = std::max_element(scores.begin(), scores.end(),
                                              [](const Score& a, const Score& b) { return a.score < b.score; });
            sheet.rows.push_back({name, withCommas(top->score), false});
        }
    } else {
        const auto it = boards_.find(leaderboard);
        if (it != boards_.end() && !it->second.empty()) {
            // Positions are sorted and not the scores themselves, so the latest score can still be
            // recognised afterwards. Scores 50, 90, 70 give the order 1, 2, 0, and the latest,
            // position 2, is highlighted in the second row.
            std::vector<size_t> order(it->second.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            // Higher first; of equal scores the earlier one ranks higher.
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return it->second[a].score > it->second[b].score; });
            const size_t latest = it->second.size() - 1;
            // If the latest score ranks below the rows shown, no row is highlighted.
            for (size_t r = 0; r < order.size() && r < SHOWN_ROWS; ++r)
                sheet.rows.push_back(
                    {std::to_string(r + 1) + ".  " + you, withCommas(it->second[order[r]].score), order[r] == latest});
        }
    }
    if (sheet.rows.empty())
        sheet.body = LocalizedString("HOST_LEADERBOARD_EMPTY", "No scores yet. Finish a game to get on the board!");
    // Closing needs no action, since the sheet goes away before any action would run.
    sheet.buttons = {{host::SHEET_OK, LocalizedString("HOST_CLOSE", "Close"), nullptr}};
    host::Sheets::instance().open(std::move(sheet));
}

void SandboxGameServices::unlockAchievement(const std::string& achievement) {
    load();
    // A name not seen before gets a new entry here, so achievements need no registration.
    Achievement& a = achievements_[achievement];
    // Taken before the flag is set, so only the first unlock reports true; repeats still save and
    // send the event.
    const bool newly = !a.unlocked;
    a.unlocked = true;
    save();
    tell([=](plugins::GameServicesListener& l) { l.onAchievementUnlocked(achievement, newly); });
}

void SandboxGameServices::incrementAchievement(const std::string& achievement, int steps) {
    load();
    Achievement& a = achievements_[achievement];
    // Negative steps count as zero, so progress never goes back. Reaching a total does not unlock
    // anything here; that takes unlockAchievement.
    a.steps += std::max(steps, 0);
    const int total = a.steps;
    save();
    tell([=](plugins::GameServicesListener& l) { l.onIncrementalAchievementStep(achievement, total); });
}

void SandboxGameServices::showAchievements() {
    load();
    host::Sheet sheet;
    sheet.kind = host::SheetKind::Leaderboard;
    sheet.title = LocalizedString("HOST_ACHIEVEMENTS_TITLE", "Achievements");
    // An unlocked achievement shows a check mark in a highlighted row, a locked one its step
    // count.
    for (const auto& [name, a] : achievements_)
        sheet.rows.push_back({name, a.unlocked ? "\u2713" : std::to_string(a.steps), a.unlocked});
    sheet.buttons = {{host::SHEET_OK, LocalizedString("HOST_CLOSE", "Close"), nullptr}};
    host::Sheets::instance().open(std::move(sheet));
}

void SandboxGameServices::load() {
    // Both tables are emptied first, so a change that was not saved is lost at the next load. If
    // the file's root is not an object, they stay empty.
    boards_.clear();
    achievements_.clear();
    const rapidjson::Document doc = readJsonFile(FILE_NAME);
    if (!doc.IsObject()) return;
    if (doc.HasMember("leaderboards") && doc["leaderboards"].IsObject())
        for (const auto& board : doc["leaderboards"].GetObject()) {
            if (!board.value.IsArray()) continue;
            auto& scores = boards_[board.name.GetString()];
            // Each entry is checked by itself: one with a missing or wrongly typed field is
            // skipped and the rest of the board is kept. The next save writes only what was
            // accepted.
            for (const auto& s : board.value.GetArray())
                if (s.IsObject() && s.HasMember("score") && s["score"].IsInt64() && s.HasMember("time") &&
                    s["time"].IsInt64())
                    scores.push_back({long(s["score"].GetInt64()), s["time"].GetInt64()});
        }
    if (doc.HasMember("achievements") && doc["achievements"].IsObject())
        for (const auto& a : doc["achievements"].GetObject()) {
            if (!a.value.IsObject()) continue;
            Achievement& entry = achievements_[a.name.GetString()];
            // A missing or mistyped member leaves the entry's initial value, and the other member
            // is still read.
            if (a.value.HasMember("steps") && a.value["steps"].IsInt()) entry.steps = a.value["steps"].GetInt();
            if (a.value.HasMember("unlocked") && a.value["unlocked"].IsBool())
                entry.unlocked = a.value["unlocked"].GetBool();
        }
}

// Rebuilds the whole document from the tables, so they must hold everything worth keeping, which
// is why callers load before they change anything.
void SandboxGameServices::save() const {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& alloc = doc.GetAllocator();
    rapidjson::Value boards(rapidjson::kObjectType);
    for (const auto& [name, scores] : boards_) {
        rapidjson::Value list(rapidjson::kArrayType);
        for (const Score& s : scores) {
            rapidjson::Value entry(rapidjson::kObjectType);
            // Written as 64-bit integers because load accepts only values that pass IsInt64.
            entry.AddMember("score", int64_t(s.score), alloc);
            entry.AddMember("time", s.time, alloc);
            // RapidJSON moves a value when it is added, leaving the source null, so a fresh entry
            // is made for each score.
            list.PushBack(entry, alloc);
        }
        // Names are copied into the document's allocator, while the literal keys are only
        // referenced, as they live for the whole run.
        boards.AddMember(rapidjson::Value(name.c_str(), alloc), list, alloc);
    }
    doc.AddMember("leaderboards", boards, alloc);
    rapidjson::Value achievements(rapidjson::kObjectType);
    for (const auto& [name, a] : achievements_) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("steps", a.steps, alloc);
        entry.AddMember("unlocked", a.unlocked, alloc);
        achievements.AddMember(rapidjson::Value(name.c_str(), alloc), entry, alloc);
    }
    doc.AddMember("achievements", achievements, alloc);
    writeJsonFile(FILE_NAME, doc);
}

} // namespace desktop::sandbox
