#include "Harness/Kill.h"

#include "Harness/Monkey.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <poll.h>
#include <random>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace harness {

const char* const KILL_ACTION_NAMES[5] = {"move", "item", "steps", "store", "final scoring"};

namespace {

namespace fs = std::filesystem;

/// Longest real time a child may take over one answer before the run gives up on it.
constexpr int ANSWER_TIMEOUT_MS = 120000;
/// Two actions in five end in a kill, so that a game moves on between kills; in such an action
/// one command in this many is followed or cut by the kill (none at all leaves the kill for
/// just after the action).
constexpr int KILL_ONE_IN = 6;
/// The wait that a kill aimed inside a command falls in: half a minute of the whole game's frames
/// is a tenth of a second and more of real time, where the harness needs microseconds to see that
/// the wait has begun.
constexpr const char* AIMED_WAIT = "wait 30";

/// Every saved value that a game action may change.
const std::vector<std::string>& savedKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k{"KEY_COIN",
                                   "KEY_RANK_SCORE",
                                   "KEY_BOARD_BONUS_COUNT",
                                   "KEY_BOARD_BUY_STEP_COUNT",
                                   "KEY_BOARD_COMBO_COUNT",
                                   "KEY_BOARD_DROP_STEP_COUNT",
                                   "KEY_BOARD_SCORE_CURR",
                                   "KEY_BOARD_SCORE_PREV",
                                   "KEY_BOARD_TOTAL_STEP",
                                   "KEY_BOARD_TOTAL_STEP_PREV",
                                   "KEY_BOARD_CURR_DATA_STRING",
                                   "KEY_BOARD_GAME_STATUS",
                                   "KEY_BOARD_HISTORY_RECORD_COUNT",
                                   "KEY_PLAYER_TOTAL_SCORE",
                                   "KEY_GAME_RESULT_COUNT"};
        for (int i = 0; i < 6; ++i)
            k.push_back("KEY_BOARD_ITEM_USE_COUNT_" + std::to_string(i));
        return k;
    }();
    return keys;
}

using Values = std::map<std::string, std::string>;

// One child: the scripted-play driver in this program's child mode. Commands go in through a
// pipe and answers come out through another; a third pipe brings a notice of each commit of its
// settings store, and a fourth the word to go on with it. Its log goes to a file in the work folder.
class Child {
public:
    ~Child() { kill(); }

    /// The count of the commit to hold the child in, for a kill inside that save; 0 for none.
    int holdAt = 0;

    bool start(const std::string& tool, const std::vector<std::string>& args, const std::string& logPath) {
        // Close-on-exec: a second child must not hold this one's pipe ends, or closing ours would
        // not end its input. The child's ends of the commit pipes are kept open across its exec.
        int in[2], out[2], notices[2], replies[2];
        if (pipe2(in, O_CLOEXEC) != 0) return false;
        if (pipe2(out, O_CLOEXEC) != 0) {
            closeAll({in[0], in[1]});
            return false;
        }
        if (pipe2(notices, O_CLOEXEC) != 0) {
            closeAll({in[0], in[1], out[0], out[1]});
            return false;
        }
        if (pipe2(replies, O_CLOEXEC) != 0) {
            closeAll({in[0], in[1], out[0], out[1], notices[0], notices[1]});
            return false;
        }
        std::vector<std::string> full{tool, "--child", std::to_string(notices[1]), std::to_string(replies[0])};
        full.insert(full.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : full)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (log >= 0) dup2(log, STDERR_FILENO);
            for (int fd : {in[0], in[1], out[0], out[1], log})
                if (fd > STDERR_FILENO) close(fd);
            fcntl(notices[1], F_SETFD, 0);
            fcntl(replies[0], F_SETFD, 0);
            execv(tool.c_str(), argv.data());
            _exit(127);
        }
        closeAll({in[0], out[1], notices[1], replies[0]});
        in_ = in[1];
        out_ = out[0];
        notices_ = notices[0];
        replies_ = replies[1];
        buffer_.clear();
        return pid_ > 0;
    }

    bool running() const { return pid_ > 0; }
    /// True while the child waits inside a commit that it was held in.
    bool held() const { return held_; }
    /// The commits that this child has announced since it started.
    int commits() const { return commits_; }

    bool send(const std::string& line) {
        awaiting_ = true;
        const std::string text = line + "\n";
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = write(in_, text.data() + done, text.size() - done);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    /// The next answer line, or nothing when none came within `timeoutMs` or the child ended.
    std::optional<std::string> answer(int timeoutMs) { return answerWithin(static_cast<long long>(timeoutMs) * 1000); }

    /// The same, with the time in microseconds: a kill can fall inside a command of a millisecond.
    std::optional<std::string> answerWithin(long long micros) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
        for (;;) {
            const auto end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                awaiting_ = false;
                return line;
            }
            const long long left =
                std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now())
                    .count();
            if (left <= 0 || held_) return std::nullopt;
            pollfd p[2] = {{out_, POLLIN, 0}, {notices_, POLLIN, 0}};
            const timespec wait{static_cast<time_t>(left / 1000000), static_cast<long>(left % 1000000) * 1000};
            if (ppoll(p, 2, &wait, nullptr) <= 0) return std::nullopt;
            if (p[1].revents & POLLIN) {
                char notice = 0;
                if (read(notices_, &notice, 1) == 1) {
                    if (++commits_ == holdAt) {
                        held_ = true;
                        return std::nullopt;
                    }
                    const char go = 'g';
                    if (write(replies_, &go, 1) != 1) return std::nullopt;
                }
                continue;
            }
            if (!(p[0].revents & (POLLIN | POLLHUP))) return std::nullopt;
            char chunk[4096];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    /// True once the child has read every line sent to it, waiting at most `timeoutMs`.
    bool tookEverything(int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (unread() > 0) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }

    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        reap();
    }

    /// Kills the child and tells whether the kill fell inside a command: it had read the last line
    /// sent and had not begun to answer it when it died.
    bool killInsideCommand() {
        if (pid_ <= 0) return false;
        const bool taken = unread() == 0;
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        pollfd p{out_, POLLIN, 0};
        const bool answered = !buffer_.empty() || (poll(&p, 1, 0) > 0 && (p.revents & POLLIN));
        const bool inside = awaiting_ && taken && !answered;
        reap();
        return inside;
    }

    /// Ends input, as at the end of a script, and waits for the child to exit.
    void finish() {
        if (pid_ <= 0) return;
        close(in_);
        close(replies_); // a commit on the way out goes on without a word
        in_ = replies_ = -1;
        reap();
    }

private:
    // Bytes sent that the child has not read yet.
    int unread() const {
        int bytes = 0;
        return in_ >= 0 && ioctl(in_, FIONREAD, &bytes) == 0 ? bytes : 0;
    }

    void reap() {
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        awaiting_ = false;
        pid_ = -1;
        held_ = false;
        commits_ = 0;
        holdAt = 0;
        closeAll({in_, out_, notices_, replies_});
        in_ = out_ = notices_ = replies_ = -1;
    }

    static void closeAll(std::initializer_list<int> fds) {
        for (const int fd : fds)
            if (fd >= 0) close(fd);
    }

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int notices_ = -1;
    int replies_ = -1;
    bool awaiting_ = false; // a line was sent and its answer not read
    bool held_ = false;
    int commits_ = 0;
    std::string buffer_;
};

/// Where the kill of an action is aimed: none (the action runs whole), inside a long wait after
/// its commands, inside one of its saves, or at a random instant of a random command.
enum class Aim { None, Wait, Save, Random };

class KillRun {
public:
    KillRun(const KillOptions& options, std::ostream* trace)
        : options_(options), trace_(trace), random_(options.seed), work_(options.workDir) {}

    KillReport run() {
        std::signal(SIGPIPE, SIG_IGN);
        std::error_code ec;
        fs::remove_all(work_ / "victim", ec);
        fs::remove_all(work_ / "reference", ec);
        fs::create_directories(work_, ec);
        if (!startBoth(advancedPlayerSets(options_.steps))) return report_;
        while (report_.kills < options_.kills && report_.faults.empty()) {
            before_ = values(reference_);
            if (!report_.faults.empty()) break;
            runAction();
            if (!report_.faults.empty()) break;
            const Values after = values(reference_);
            if (victim_.running()) {
                if (values(victim_) != after) fault("the two children parted: the harness cannot judge this run");
                continue;
            }
            checkVictim(before_, middle_, after);
            if (!report_.faults.empty() || report_.kills >= options_.kills) break;
            reference_.finish();
            fs::remove_all(work_ / "reference", ec);
            fs::copy(work_ / "victim", work_ / "reference", fs::copy_options::recursive, ec);
            if (ec) fault("cannot copy the victim's data folder: " + ec.message());
            // Games are kept short between kills, so that final scoring comes often.
            std::vector<std::string> sets;
            const auto steps = after.find("KEY_BOARD_TOTAL_STEP");
            if (steps != after.end() && std::atoi(steps->second.c_str()) > options_.steps)
                sets.push_back("KEY_BOARD_TOTAL_STEP=" + std::to_string(options_.steps));
            if (!report_.faults.empty() || !startBoth(sets)) break;
        }
        reference_.finish();
        victim_.finish();
        return report_;
    }

private:
    void fault(const std::string& text) {
        report_.faults.push_back("seed " + std::to_string(options_.seed) + ", kill " + std::to_string(report_.kills) +
                                 ": " + text);
    }

    void record(const std::string& line) {
        if (trace_) *trace_ << line << '\n';
    }

    bool launch(Child& child, const char* name, const std::vector<std::string>& sets) {
        std::vector<std::string> args{"--data", (work_ / name).string()};
        for (const auto& s : sets) {
            args.emplace_back("--set");
            args.push_back(s);
        }
        if (!child.start(options_.childTool, args, (work_ / (std::string(name) + ".log")).string())) {
            fault(std::string("cannot start the ") + name);
            return false;
        }
        return true;
    }

    // Starts both children and brings them to a game in progress, at rest.
    bool startBoth(const std::vector<std::string>& sets) {
        if (!launch(reference_, "reference", sets) || !launch(victim_, "victim", sets)) return false;
        ++generation_;
        both("seed " + std::to_string(options_.seed * 1000 + static_cast<std::uint64_t>(generation_)));
        return enterGame();
    }

    // ---- Commands --------------------------------------------------------------------------

    rapidjson::Document parse(const std::optional<std::string>& text, const std::string& line, const char* who) {
        rapidjson::Document doc;
        if (!text) {
            fault(std::string("no answer from the ") + who + " to: " + line);
            doc.Parse("{\"ok\":false}");
            return doc;
        }
        doc.Parse(text->c_str());
        if (doc.HasParseError() || !doc.IsObject()) doc.Parse("{\"ok\":false}");
        return doc;
    }

    rapidjson::Document ask(Child& child, const std::string& line, const char* who) {
        if (!child.send(line)) {
            fault(std::string("the ") + who + " stopped reading at: " + line);
            rapidjson::Document doc;
            doc.Parse("{\"ok\":false}");
            return doc;
        }
        return parse(child.answer(ANSWER_TIMEOUT_MS), line, who);
    }

    // Sends one command to both children; the victim may be killed after it or while it runs.
    // Returns the reference's answer.
    rapidjson::Document both(const std::string& line, bool aimedKill = false) {
        record(line);
        const int commitsBefore = reference_.commits();
        const auto started = std::chrono::steady_clock::now();
        rapidjson::Document answer = ask(reference_, line, "reference");
        const int commits = reference_.commits() - commitsBefore;
        const auto took =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
        if (!ok(answer)) record("  (refused)");
        if (!victim_.running()) return answer;
        const bool isWait = line.rfind("wait ", 0) == 0;
        const bool aimedHere = aimedKill && report_.kills < options_.kills;
        const bool killNow =
            aim_ == Aim::Random && inAction_ && report_.kills < options_.kills && below(KILL_ONE_IN) == 0;
        if (!victim_.send(line)) {
            fault("the victim stopped reading at: " + line);
            return answer;
        }
        if (aimedHere) {
            // Inside the long wait by construction: once the victim has taken the command, within
            // the first half of the time that the reference took over it.
            if (!victim_.tookEverything(ANSWER_TIMEOUT_MS)) fault("the victim did not take: " + line);
            victim_.answerWithin(below(static_cast<int>(std::max<long long>(took / 2, 1))));
            killVictim();
            return answer;
        }
        // An action aimed at a save is killed inside the first command that saves, in any one of
        // the commits that the reference made over it: the victim, in lockstep, makes the same.
        if (aim_ == Aim::Save && inAction_ && commits > 0 && report_.kills < options_.kills)
            victim_.holdAt = victim_.commits() + 1 + below(commits);
        if (killNow && (isWait || below(3) == 0)) {
            // While it runs, at a random instant of the time the reference took over the same
            // command: the answer may come first, and then the kill falls just after it.
            const int within = static_cast<int>(std::clamp<long long>(took + took / 5, 1, 60000000));
            victim_.answerWithin(below(within));
            killVictim();
            return answer;
        }
        const bool answered = victim_.answer(ANSWER_TIMEOUT_MS).has_value();
        victim_.holdAt = 0;
        if (victim_.held() || killNow) {
            killVictim();
            return answer;
        }
        if (!answered) fault("no answer from the victim to: " + line);
        return answer;
    }

    void killVictim() {
        const bool inSave = victim_.held();
        if (victim_.killInsideCommand()) ++report_.duringCommand;
        if (inSave) ++report_.insideSave;
        ++report_.kills;
        record(inSave ? "(kill inside a save)" : "(kill)");
    }

    Values values(Child& child) {
        Values out;
        for (const std::string& key : savedKeys()) {
            const rapidjson::Document answer = ask(child, "get " + key, "child");
            if (answer.HasMember("value") && answer["value"].IsString()) out[key] = answer["value"].GetString();
        }
        return out;
    }

    rapidjson::Document state() {
        rapidjson::Document s = both("state");
        record("  " + text(s, "scene") + " sheet '" + text(s, "sheet") + "' popup " +
               std::to_string(number(s, "popup")) + " status " + std::to_string(number(s, "status")) + " steps " +
               std::to_string(number(s, "steps")) + " score " + std::to_string(number(s, "score")));
        return s;
    }

    static std::string text(const rapidjson::Document& doc, const char* member) {
        return doc.HasMember(member) && doc[member].IsString() ? doc[member].GetString() : "";
    }
    static int number(const rapidjson::Document& doc, const char* member) {
        return doc.HasMember(member) && doc[member].IsInt() ? doc[member].GetInt() : -99;
    }
    static bool ok(const rapidjson::Document& doc) {
        return doc.HasMember("ok") && doc["ok"].IsBool() && doc["ok"].GetBool();
    }

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // ---- Getting to the board --------------------------------------------------------------

    // From wherever the game stands, to a game being played with no popup or sheet open.
    bool enterGame() {
        for (int attempt = 0; attempt < 40 && report_.faults.empty(); ++attempt) {
            const rapidjson::Document s = state();
            const std::string scene = text(s, "scene");
            const int popup = number(s, "popup");
            const std::string sheet = text(s, "sheet");
            if (scene == "game" && popup == -1 && sheet.empty() && number(s, "status") == 0) return true;
            if (!sheet.empty()) {
                // A sheet with one button has only the one that goes ahead.
                if (!ok(both("press host.cancel"))) both("press host.ok");
            } else if (popup == LOADING_POPUP)
                ; // the game is on its way
            else if (popup != -1 && pressAny({"btn_confirm.png", "btn_popup_close.png", "btn_item_bar_close.png"}))
                both("wait 14"); // a confirmed game loads for over 6 s, then its board drops in
            else if (scene == "title")
                both("press btn_play_large.png");
            else if (scene == "game")
                pressAny({"btn_retry.png", "btn_home.png"});
            both("wait 1");
        }
        if (report_.faults.empty()) fault("cannot reach a game in progress");
        return false;
    }

    bool pressAny(std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (ok(both(std::string("press ") + name))) return true;
        return false;
    }

    // ---- Actions ---------------------------------------------------------------------------

    static constexpr int LOADING_POPUP = 3;

    // Design point of a cell's centre on the game board at the default frame: the board's centre
    // is 20 points below the screen's, and cells are 90 points.
    static std::string cellPoint(int row, int col) {
        return std::to_string(95 + 90 * col) + " " + std::to_string(177 + 90 * row);
    }

    // Drags the piece of one cell onto a neighbour, as a finger would, and lets it settle.
    void move() {
        const rapidjson::Document s = state();
        const std::string board = text(s, "board");
        // Cells holding aliens, from the board text's "row,col,type,..." entries.
        std::vector<std::pair<int, int>> aliens;
        size_t at = 0;
        while (at <= board.size()) {
            const size_t end = std::min(board.find(';', at), board.size());
            int row = 0, col = 0, type = -1;
            if (std::sscanf(board.substr(at, end - at).c_str(), "%d,%d,%d", &row, &col, &type) == 3 && type == 0)
                aliens.emplace_back(row, col);
            at = end + 1;
        }
        if (aliens.empty()) return;
        // Mostly a move onto a free neighbour, which costs a step; otherwise any neighbour.
        const auto isFree = [&](int r, int c) {
            const std::string cell = std::to_string(r) + "," + std::to_string(c);
            return (";" + board + ";").find(";" + cell + ";") != std::string::npos;
        };
        static const int sides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        int row = 0, col = 0, toRow = 0, toCol = 0;
        for (int tries = 0; tries < 40; ++tries) {
            std::tie(row, col) = aliens[static_cast<size_t>(below(static_cast<int>(aliens.size())))];
            const int* side = sides[below(4)];
            toRow = std::clamp(row + side[0], 0, 7);
            toCol = std::clamp(col + side[1], 0, 5);
            if ((toRow != row || toCol != col) && (isFree(toRow, toCol) || below(5) == 0)) break;
        }
        both("down " + cellPoint(row, col));
        for (int i = 1; i <= 4; ++i) {
            const int x = 95 + 90 * col + (90 * (toCol - col) * i) / 4;
            const int y = 177 + 90 * row + (90 * (toRow - row) * i) / 4;
            both("move " + std::to_string(x) + " " + std::to_string(y));
            both("wait 0.05");
        }
        both("up " + cellPoint(toRow, toCol));
        both("wait 1.5");
    }

    void buySteps() {
        if (!ok(both("press btn_step_add.png"))) return;
        both("wait 0.5");
        pressAny({"btn_confirm.png"});
        both("wait 1");
    }

    void buyCoins() {
        if (!ok(both("press frame_coins.png"))) return;
        both("wait 0.5");
        if (ok(both("press btn_iap01.png"))) {
            both("wait 0.5");
            both("press host.ok");
            both("wait 1");
        }
        both("press btn_item_bar_close.png");
        both("wait 1");
    }

    void useItem() {
        if (!ok(both("press btn_item.png"))) return;
        both("wait 0.8");
        // The bar's six slots at the default frame: 85 points apart, the first at x 107, y 921.
        const int slot = below(6);
        const int x = 107 + 85 * slot, y = 921;
        both("down " + std::to_string(x) + " " + std::to_string(y));
        const int row = below(8), col = below(6);
        for (int i = 1; i <= 4; ++i) {
            both("move " + std::to_string(x + (95 + 90 * col - x) * i / 4) + " " +
                 std::to_string(y + (177 + 90 * row - y) * i / 4));
            both("wait 0.05");
        }
        both("up " + cellPoint(row, col));
        both("wait 1.5");
        both("press btn_popup_close.png");
        both("wait 1");
    }

    // The last move and the whole final scoring after it, declining the bonus offer.
    void finalScoring() {
        move();
        if (aim_ == Aim::Wait) {
            both(AIMED_WAIT, true);
            aim_ = Aim::None;
        }
        for (int i = 0; i < 60 && report_.faults.empty(); ++i) {
            const rapidjson::Document s = state();
            if (number(s, "status") == 4) break;
            if (number(s, "popup") == 5) pressAny({"btn_item_bar_close.png", "btn_popup_close.png"});
            both("wait 1");
        }
        both("wait 2");
    }

    void runAction() {
        const rapidjson::Document s = state();
        int kind = 0;
        if (number(s, "steps") <= 1) {
            kind = 4;
        } else {
            // Extra steps push final scoring away: they come seldom.
            const int r = below(20);
            kind = r < 13 ? 0 : r < 16 ? 1 : r < 17 ? 2 : 3;
        }
        inAction_ = true;
        // Of the actions that end in a kill, half are killed inside one of their own saves, a
        // quarter inside a long wait (just after their commands, or in final scoring while the
        // scores are being counted) and a quarter at random. An action aimed at a save that makes
        // none ends whole, and passes its aim on to the next.
        static constexpr Aim AIMS[4] = {Aim::Save, Aim::Wait, Aim::Save, Aim::Random};
        if (aim_ != Aim::Save) aim_ = below(5) < 2 ? AIMS[doomedCount_++ % 4] : Aim::None;
        switch (kind) {
        case 0:
            move();
            break;
        case 1:
            useItem();
            break;
        case 2:
            buySteps();
            break;
        case 3:
            buyCoins();
            break;
        default:
            finalScoring();
            break;
        }
        if (aim_ == Aim::Wait) both(AIMED_WAIT, true);
        // Any other kill that has not come yet comes just after the action's last command.
        if (aim_ != Aim::None && aim_ != Aim::Save && victim_.running() && report_.kills < options_.kills) killVictim();
        inAction_ = false;
        if (!victim_.running()) aim_ = Aim::None;
        ++report_.actions;
        ++report_.byKind[kind];
        // A finished game is followed by a new one, an action of its own: a kill between the two
        // may find the state in between.
        middle_ = values(reference_);
        if (report_.faults.empty()) enterGame();
    }

    // ---- The check -------------------------------------------------------------------------

    void checkVictim(const Values& before, const Values& middle, const Values& after) {
        if (!launch(victim_, "victim", {})) return;
        const Values found = values(victim_);
        if (found == before) {
            ++report_.foundBefore;
        } else if (found == after || found == middle) {
            ++report_.foundAfter;
        } else {
            std::string diff;
            for (const std::string& key : savedKeys()) {
                const auto get = [&](const Values& v) {
                    const auto it = v.find(key);
                    return it == v.end() ? std::string("null") : it->second;
                };
                if (get(found) != get(before) || get(found) != get(after))
                    diff +=
                        " " + key + ": found " + get(found) + ", before " + get(before) + ", after " + get(after) + ";";
            }
            fault("the restart found neither the state before nor after the action:" + diff);
        }
        victim_.finish();
    }

    KillOptions options_;
    std::ostream* trace_;
    std::mt19937_64 random_;
    fs::path work_;
    Child reference_;
    Child victim_;
    Values before_;
    Values middle_; // after the action, before any new game that follows it
    int generation_ = 0;
    bool inAction_ = false; // kills fall only inside actions and just after their last command
    Aim aim_ = Aim::None;   // where this action's kill is aimed, when it ends in one
    int doomedCount_ = 0;
    KillReport report_;
};

} // namespace

KillReport runKills(const KillOptions& options, std::ostream* trace) {
    KillRun run(options, trace);
    return run.run();
}

} // namespace harness
