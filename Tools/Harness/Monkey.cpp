/*
 * Plays the game at random by sending text commands to a `drive::Driver`, and compares the board
 * on screen with the model whenever the board should be at rest. `run` launches the game and then
 * repeats `step`, which either sends the next command of a drag under way or picks a new event by
 * weight. After each step it reads a text signature of the state; when that stays the same for too
 * many events, `escape` tries everything a player could, and a failure is a fault followed by a
 * restart. The planned commands, the fingers held down and the last scene name are shared by these
 * methods, so whatever ends a touch early must also clear the plan.
 */
#include "Harness/Monkey.h"

#include "Desktop/CommandLine.h"
#include "Drive/Driver.h"
#include "Drive/Probe.h"
#include "Engine/Base/Missing.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Widgets/Button.h"
#include "Game.h"
#include "Rules/GameManager.h"
#include "Rules/TutorialManager.h"
#include "Scenes/TutorialScene.h"
#include "UI/Board/UIBoardNode.h"
#include "UI/UIMenuItemNode.h"

#include <rapidjson/document.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

namespace harness {
namespace {

/// Commands kept to describe a fault.
constexpr size_t TRACE_LINES = 16;
/// Faults listed in a report; later ones are counted in the last line.
constexpr size_t MAX_FAULTS = 40;
/// A wait at least this long, with no finger down, lets the board come to rest.
constexpr double REST_SECONDS = 0.5;
/// How far an image at rest may stand from its cell's centre, in points.
constexpr float REST_TOLERANCE = 0.5f;

// One event's choice, by weight.
struct Weights {
    int drag = 30, tap = 14, button = 16, wait = 34, lifecycle = 3;
};

// Visits a node before its children, and skips an invisible node together with its whole subtree,
// so a visible button under a hidden panel is not reached.
void walk(eng::Node& node, const std::function<void(eng::Node&)>& fn) {
    if (!node.isVisible()) return;
    fn(node);
    for (const auto& child : node.children()) {
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): fn may remove the child
        const std::shared_ptr<eng::Node> keep = child;
        walk(*keep, fn);
    }
}

// The centres of every button a finger could reach now: the scene's and the host sheets'.
std::vector<eng::Vec2> visibleButtonCentres() {
    std::vector<eng::Vec2> centres;
    const eng::Rect screen = eng::Director::instance().visibleRect();
    const auto collect = [&](eng::Node& node) {
        const auto* button = dynamic_cast<const eng::Button*>(&node);
        if (!button) return;
        const eng::Vec2 centre = drive::worldCentre(*button);
        // Taps are aimed at the centre, so a button partly off the screen counts only while its
        // centre is inside the visible rectangle and its own hit test accepts that point.
        if (screen.contains(centre) && button->hitTest(centre)) centres.push_back(centre);
    };
    // The scene's buttons come before the overlay's, and `escape` tries them in this order.
    if (eng::Scene* scene = drive::shownScene()) walk(*scene, collect);
    if (eng::Node* overlay = eng::Director::instance().overlay()) walk(*overlay, collect);
    return centres;
}

// The first node of that class in the shown scene, or null.
template <typename T> T* shownNode() {
    T* found = nullptr;
    if (eng::Scene* scene = drive::shownScene())
        walk(*scene, [&](eng::Node& node) {
            // `walk` has no early stop, so this test is what keeps the first match instead of the
            // last.
            if (!found) found = dynamic_cast<T*>(&node);
        });
    return found;
}

// Null when the shown scene has no visible board. Look it up again after sending commands, since
// any of them may change the scene.
UIBoardNode* shownBoardView() {
    return shownNode<UIBoardNode>();
}

std::string pieceText(const Piece* piece) {
    return piece ? piece->toString() : std::string("empty");
}

// One run of the monkey. Its choices are drawn from `random_`, which is seeded once and carries on
// across restarts, while the game's own generator is seeded again at each launch.
class Monkey {
public:
    Monkey(const MonkeyOptions& options, std::ostream* trace, const desktop::ApplicationMaker& make)
        : options_(options), trace_(trace), make_(make), random_(options.seed) {}

    MonkeyReport run() {
        // Only this first launch applies the caller's settings; later ones pass none, so the game
        // resumes from what it saved in the data folder.
        if (!launch(options_.sets)) return report_;
        std::string lastSignature = signature();
        long unchanged = 0;
        while (report_.events < options_.events) {
            // A move is counted by its effect: any event after which the board text differs adds
            // one, whatever changed the board.
            const std::string before = boardText();
            step();
            // `step` may have restarted the game without success, which leaves no driver. The
            // launch is tried once more here, and a second failure ends the run with the report so
            // far.
            if (!driver_) {
                if (!launch({})) return report_;
            }
            if (boardText() != before) ++report_.moves;
            const std::string now = signature();
            // Counts events in a row that leave the signature as it was. With `stuckEvents` at 3,
            // the third such event in a row calls `escape`, and any change in between starts the
            // count again.
            if (now != lastSignature) {
                lastSignature = now;
                unchanged = 0;
            } else if (++unchanged >= options_.stuckEvents) {
                if (!escape(lastSignature)) {
                    // Being stuck is reported but does not end the run: the game is started again
                    // and play goes on, unless the new launch fails too.
                    fault("no way out of " + lastSignature);
                    restart();
                    if (!driver_) return report_;
                }
                // `escape` or the restart has moved the state on, so the signature is read afresh;
                // the old one would make the next event look like a change.
                lastSignature = signature();
                unchanged = 0;
            }
        }
        end();
        return report_;
    }

private:
    // Starts the game on the data folder, each entry of `sets` becoming a `--set` option. On
    // failure it records a fault and leaves `driver_` null, which the callers test.
    bool launch(const std::vector<std::string>& sets) {
        eng::Missing::clear();
        std::vector<std::string> args{"--data", options_.dataDir};
        for (const std::string& set : sets) {
            args.emplace_back("--set");
            args.push_back(set);
        }
        const auto parsed = drive::parseDriveOptions(args, desktop::processEnvironment());
        std::string error;
        driver_ = drive::Driver::launch(parsed, make_, &error);
        // Fingers and planned commands belong to the game that has ended; sending them to the new
        // one would move fingers that were never put down there.
        fingers_.clear();
        plan_.clear();
        if (!driver_) {
            fault("the game does not start: " + error);
            end();
            return false;
        }
        // The driver leaves the generator as the game seeded it; each run of a seed plays alike.
        send("seed " + std::to_string(options_.seed + static_cast<std::uint64_t>(report_.restarts)));
        return true;
    }

    // Drops the driver first and the game singleton after it, so that no instance is carried over
    // into the next launch. Also called when a launch has failed and there is no driver.
    void end() {
        driver_.reset();
        Game::destroyInstance();
    }

    // Starts the game again on the same data. The result of the launch is not returned: callers
    // must look at `driver_` before sending anything more.
    void restart() {
        // Counted before the launch, which adds the count to the seed: with seed 7, the second
        // restart sends "seed 9".
        ++report_.restarts;
        record("(restart)");
        end();
        launch({});
    }

    // Runs one command and returns its answer; `driver_` must not be null. The command is recorded
    // before it runs, so a fault it causes lists it last.
    rapidjson::Document send(const std::string& line) {
        record(line);
        rapidjson::Document answer;
        answer.Parse(driver_->execute(line).c_str());
        if (answer.HasParseError() || !answer.IsObject() || !answer.HasMember("ok")) {
            fault("an answer that is not JSON for: " + line);
            // Callers then see an ordinary refusal and need no case of their own for a malformed
            // answer.
            answer.Parse("{\"ok\":false}");
        }
        return answer;
    }

    // A missing or non-boolean "ok" counts as a refusal.
    static bool ok(const rapidjson::Document& answer) {
        return answer.HasMember("ok") && answer["ok"].IsBool() && answer["ok"].GetBool();
    }

    // The trace gets every line, while `recent_` keeps just the last TRACE_LINES of them for the
    // text of a fault.
    void record(const std::string& line) {
        if (trace_) *trace_ << line << '\n';
        recent_.push_back(line);
        if (recent_.size() > TRACE_LINES) recent_.pop_front();
    }

    void fault(const std::string& what) {
        if (report_.faults.size() >= MAX_FAULTS) return;
        std::ostringstream line;
        // Gives what is needed to find the moment again, with the recent commands oldest first, as
        // in "seed 7, event 120: ... (after: | down 45 300 | up 45 300)".
        line << "seed " << options_.seed << ", event " << report_.events << ": " << what << " (after:";
        for (const std::string& command : recent_)
            line << " | " << command;
        line << ")";
        report_.faults.push_back(line.str());
    }

    // ---- What the monkey reads -------------------------------------------------------------

    std::string signature() {
        // Joins the members that tell whether play is getting anywhere into one text, so two
        // states are compared as strings. It also refreshes `sceneName_`, which `step` and
        // `checkBoardAtRest` rely on.
        if (!driver_) return "";
        const rapidjson::Document state = sendQuiet("state");
        std::string text;
        for (const char* member : {"scene", "popup", "sheet", "status", "score", "coins", "steps", "board"}) {
            text += member;
            text += '=';
            // A missing member leaves "popup=" without the space that follows a present one, so it
            // still differs from a member holding an empty string.
            if (!state.HasMember(member)) continue;
            const auto& v = state[member];
            if (v.IsString())
                text += v.GetString();
            else if (v.IsInt())
                text += std::to_string(v.GetInt());
            text += ' ';
        }
        sceneName_ = state.HasMember("scene") && state["scene"].IsString() ? state["scene"].GetString() : "";
        return text;
    }

    // Reads without adding to the trace: the state is read after every event.
    rapidjson::Document sendQuiet(const std::string& line) {
        rapidjson::Document answer;
        answer.Parse(driver_->execute(line).c_str());
        // A bad answer becomes an empty object and no fault, so `signature` then reads every
        // member as missing.
        if (answer.HasParseError() || !answer.IsObject()) answer.Parse("{}");
        return answer;
    }

    // The board of the game being played: the tutorial's in the tutorial.
    std::string boardText() {
        // Reads the numbers straight from the shown scene instead of sending a command. The text
        // is empty when there is no game or the scene has no board numbers.
        if (!driver_) return "";
        eng::Scene* scene = drive::shownScene();
        const auto numbers = drive::gameNumbers(scene, drive::sceneName(scene));
        return numbers ? numbers->board : "";
    }

    // ---- Checks ----------------------------------------------------------------------------

    void checkBoardAtRest() {
        // Compares view and model only when nothing can lawfully hold them apart: no finger down,
        // the game scene shown, in the foreground, no scene transition, a game being played.
        // `sceneName_` must be fresh, so call `signature` first.
        if (!fingers_.empty() || sceneName_ != "game") return;
        if (driver_->application().isInBackground()) return;
        const eng::Scene* running = eng::Director::instance().runningScene();
        if (running && running->isTransition()) return;
        GameManager* game = Game::getInstance()->getGameManager();
        UIBoardNode* view = shownBoardView();
        if (!game || !view || game->getGameStatus() != GameConstant::GAME_STATUS_PLAYING) return;
        // While removals are pending, the view may still show pieces that the model has already
        // given up.
        if (!view->pendingRemovals().empty()) return;
        // Counted after all the early returns, so the figure tells how many comparisons were
        // really made.
        ++report_.boardChecks;
        const std::string disagreement = boardViewDisagreement();
        if (!disagreement.empty()) fault(disagreement);
    }

    // What a player would try, in turn, until the state changes: the lesson's hint, every visible
    // button, every drag of a piece onto a neighbour cell, then a long wait; twice, since a long
    // wait may bring back buttons that had slid away.
    bool escape(const std::string& stuck) {
        ++report_.escapes;
        // Needed first, as `escape` may be called in the middle of a planned drag, and `tapAt` and
        // `dragAlong` do nothing while finger 0 is down.
        releaseFingers();
        if (driver_->application().isInBackground()) send("foreground");
        for (int round = 0; round < 2; ++round) {
            // Letting go of the fingers, coming to the foreground or the long wait of the round
            // before may have been enough.
            if (signature() != stuck) return true;
            // `followHint` returns true once it has tried something, even without effect, so the
            // signature decides.
            if (followHint() && signature() != stuck) return true;
            // The centres are collected once, before the first tap; the loop ends at the first tap
            // that changes the state.
            for (const eng::Vec2 centre : visibleButtonCentres()) {
                tapAt(centre);
                send("wait 1");
                if (signature() != stuck) return true;
            }
            if (tryEveryDrag(stuck)) return true;
            send("wait 30");
        }
        // The wait that ends the second round may itself have changed the state.
        return signature() != stuck;
    }

    // Drags each piece toward its four neighbours until the signature changes or the board leaves
    // the screen, either of which counts as a way out. False when there is no board or no drag had
    // an effect.
    bool tryEveryDrag(const std::string& stuck) {
        UIBoardNode* view = shownBoardView();
        if (!view) return false;
        // The cells with an image are listed before any drag, so the loop below does not use
        // `view` after commands that could replace it.
        std::vector<std::pair<int, int>> cells;
        for (int row = 0; row < GameConstant::BOARD_ROWS; ++row)
            for (int col = 0; col < GameConstant::BOARD_COLS; ++col)
                if (view->getPieceImg(row, col)) cells.emplace_back(row, col);
        static const int sides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& [row, col] : cells)
            for (const auto& side : sides) {
                const int toRow = row + side[0], toCol = col + side[1];
                if (toRow < 0 || toRow >= GameConstant::BOARD_ROWS || toCol < 0 || toCol >= GameConstant::BOARD_COLS)
                    continue;
                dragCell(row, col, toRow, toCol);
                if (!shownBoardView() || signature() != stuck) return true;
            }
        return false;
    }

    // ---- Events ----------------------------------------------------------------------------

    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    // A whole number from 0 to n - 1. `n` must be at least 1, so callers check for an empty list
    // first.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(double p) { return uniform(0, 1) < p; }

    // Commands take whole points: (12.6, 7.4) becomes "13 7".
    static std::string point(eng::Vec2 p) {
        std::ostringstream text;
        text << std::lround(p.x) << ' ' << std::lround(p.y);
        return text.str();
    }

    eng::Vec2 randomPoint() {
        const eng::Rect screen = eng::Director::instance().visibleRect();
        return {static_cast<float>(uniform(screen.origin.x, screen.origin.x + screen.size.width)),
                static_cast<float>(uniform(screen.origin.y, screen.origin.y + screen.size.height))};
    }

    // A cell's centre, in design points, on the board the scene shows; a random point when none.
    eng::Vec2 cellCentre(int row, int col) {
        // Looks the board up on every call. Without one the random point still gives the caller
        // somewhere to touch.
        UIBoardNode* view = shownBoardView();
        return view ? view->convertToWorldSpace(view->getGridPosition(row, col)) : randomPoint();
    }
    eng::Vec2 randomCellCentre() {
        return cellCentre(below(GameConstant::BOARD_ROWS), below(GameConstant::BOARD_COLS));
    }

    // A drag along the points, in small moves, as a finger draws it.
    void dragAlong(const std::vector<eng::Vec2>& points) {
        // Does nothing without points, while finger 0 is held or when the press is refused. The
        // whole drag is sent here, so it never enters `fingers_` or `plan_`.
        if (points.empty() || fingers_.count(0) || !ok(send("down " + point(points.front())))) return;
        for (size_t i = 1; i < points.size(); ++i)
            for (int j = 1; j <= 6; ++j) {
                // Six equal parts for each stretch: from x = 0 to x = 90 the finger passes 15, 30,
                // 45, 60, 75 and 90, which takes 0.12 s of waiting. A single point gives a press
                // and a release.
                send("move " + point(points[i - 1] + (points[i] - points[i - 1]) * (static_cast<float>(j) / 6)));
                send("wait 0.02");
            }
        send("up " + point(points.back()));
        send("wait 1");
    }

    // Does nothing when the shown scene has no such button in front.
    void tapButton(const char* name) {
        if (const eng::Button* button = drive::frontButton(drive::shownScene(), name))
            tapAt(drive::worldCentre(*button));
    }

    // Drags an item of the item bar onto a cell, opening the bar first.
    void dragItem(GameConstant::ItemType item, GameConstant::PieceColor color, eng::Vec2 to) {
        tapButton("btn_item.png");
        send("wait 1");
        // The bar is looked up after the wait, once the tap has had time to open it; if it is not
        // showing, no drag is made.
        if (const UIMenuItemNode* bar = shownNode<UIMenuItemNode>(); bar && bar->isVisibleWithAncestors())
            dragAlong({bar->getItemPosition(item, color), to});
    }

    // Does what the tutorial's finger shows; false when there is no tutorial or no hint.
    bool followHint() {
        // The step's hint names cells, which become points on the shown board. True means that
        // something was tried, not that the lesson moved on.
        const TutorialScene* scene = shownNode<TutorialScene>();
        TutorialManager* tutorial = scene ? scene->getTutorialManager() : nullptr;
        if (!tutorial) return false;
        const TutorialHint& hint = TutorialManager::getTutorialHint(tutorial->getTutorialStep());
        std::vector<eng::Vec2> points;
        for (const Cell& cell : hint.cells)
            points.push_back(cellCentre(cell.row, cell.col));
        switch (hint.kind) {
        case TutorialHint::DRAG:
        case TutorialHint::TRACED_PATH:
            dragAlong(points);
            return true;
        case TutorialHint::ITEM:
            if (!points.empty()) dragItem(hint.item, hint.color, points.front());
            return true;
        case TutorialHint::SKIP:
            // Skipping takes two taps, with a second between them for the confirm button to
            // appear.
            tapButton("btn_step_skip.png");
            send("wait 1");
            tapButton("btn_confirm.png");
            send("wait 1");
            return true;
        default:
            return false;
        }
    }

    // A whole drag of one cell's piece onto a neighbour, for the way out.
    void dragCell(int row, int col, int toRow, int toCol) {
        // Both centres are fixed before the press, so the path stays the same even if the board
        // changes under the finger.
        const eng::Vec2 from = cellCentre(row, col), to = cellCentre(toRow, toCol);
        if (!ok(send("down " + point(from)))) return;
        for (int i = 1; i <= 4; ++i) {
            send("move " + point(from + (to - from) * (static_cast<float>(i) / 4)));
            send("wait 0.05");
        }
        send("up " + point(to));
        send("wait 1");
    }

    // A tap is complete in itself and leaves `fingers_` alone. With finger 0 already held it does
    // nothing, as a second press would disturb that drag.
    void tapAt(eng::Vec2 at) {
        if (fingers_.count(0)) return;
        if (ok(send("down " + point(at)))) send("up " + point(at));
    }

    // Cancels each held finger, so that none of them completes a move, and drops the rest of the
    // plan, whose commands speak of those fingers.
    void releaseFingers() {
        for (const int finger : std::set<int>(fingers_))
            send("cancel " + std::to_string(finger));
        fingers_.clear();
        plan_.clear();
    }

    // Sends one planned touch command and keeps the fingers the driver holds.
    void touch(const std::string& line) {
        const bool down = line.rfind("down", 0) == 0;
        const bool ends = line.rfind("up", 0) == 0 || line.rfind("cancel", 0) == 0;
        // Every planned touch command ends with its finger, as in "move 120 300 1", so the last
        // character is the number. This holds for one digit only.
        const int finger = line.back() - '0';
        if (!ok(send(line))) {
            // A background or a restart took the finger away: the rest of the drag is void.
            plan_.clear();
            // A refused move, up or cancel means the driver no longer holds the finger; a refused
            // press never added it.
            if (!down) fingers_.erase(finger);
            return;
        }
        if (down) fingers_.insert(finger);
        if (ends) fingers_.erase(finger);
    }

    // A drag: down, a few moves toward a neighbour cell or a random point, then up or cancel.
    void planDrag() {
        const int finger = fingers_.count(0) ? 1 : 0;
        if (fingers_.count(finger)) return;
        const std::string f = " " + std::to_string(finger);
        const eng::Vec2 from = chance(0.85) ? randomCellCentre() : randomPoint();
        eng::Vec2 to;
        if (chance(0.7)) {
            static const eng::Vec2 sides[] = {{90, 0}, {-90, 0}, {0, 90}, {0, -90}};
            // Four times in five the drag goes one step of 90 points to a side; otherwise `2 +
            // below(3)` makes it 180, 270 or 360 points.
            to = from + sides[below(4)] * static_cast<float>(chance(0.8) ? 1 : 2 + below(3));
        } else {
            to = randomPoint();
        }
        plan_.push_back("down " + point(from) + f);
        const int moves = 1 + below(8);
        for (int i = 1; i <= moves; ++i) {
            // The last move lands on the target, as t reaches 1. With four moves from x = 100 to x
            // = 180 they go to 120, 140, 160 and 180.
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            plan_.push_back("move " + point(from + (to - from) * t) + f);
            if (chance(0.5)) plan_.push_back("wait " + std::to_string(uniform(0.01, 0.1)));
        }
        // One drag in ten is cancelled instead of released. The finger is appended in both cases,
        // since `touch` reads it from the end of the line.
        plan_.push_back((chance(0.9) ? "up " + point(to) : std::string("cancel")) + f);
    }

    std::string randomWait() {
        // Seven waits in ten are under half a second, so that events fall in the middle of
        // animations; 26 in a hundred last up to 3 s and 4 in a hundred up to 20 s.
        const double r = uniform(0, 1);
        const double seconds = r < 0.7 ? uniform(0.02, 0.5) : r < 0.96 ? uniform(0.5, 3) : uniform(3, 20);
        return "wait " + std::to_string(seconds);
    }

    void step() {
        // Counted first, so a fault recorded during this event carries its number.
        ++report_.events;
        // Each event has one chance in `restartEvery` of being a restart, and 0 turns them off.
        // Nothing else may follow in this event, as the new launch may have failed and left no
        // driver.
        if (options_.restartEvery > 0 && below(options_.restartEvery) == 0) {
            restart();
            return;
        }
        const bool background = driver_->application().isInBackground();
        // In the background the only events are coming back or letting time pass, with an even
        // chance of each.
        if (background) {
            if (chance(0.5))
                send("foreground");
            else
                send(randomWait());
            return;
        }
        // A drag under way goes on before any new choice, one command for each event, so restarts
        // can fall in the middle of it.
        if (!plan_.empty()) {
            // Copied and taken off the plan before it is sent, because `touch` may clear the plan.
            const std::string line = plan_.front();
            plan_.pop_front();
            // A wait must not go through `touch`, which would take its last digit for a finger.
            if (line.rfind("wait", 0) == 0)
                send(line);
            else
                touch(line);
            return;
        }
        const Weights w;
        // The weights add up to 97, and each test below takes one weight off: a pick of 50 becomes
        // 20 after drag, 6 after tap and -10 after button, so a button is pressed.
        int pick = below(w.drag + w.tap + w.button + w.wait + w.lifecycle);
        if ((pick -= w.drag) < 0) {
            // Now and then the player does as the lesson shows, or uses an item on the board.
            if (chance(0.3) && followHint()) return;
            if (sceneName_ == "game" && chance(0.05)) {
                static const std::pair<GameConstant::ItemType, GameConstant::PieceColor> items[] = {
                    {GameConstant::ITEM_TYPE_DNA, GameConstant::PIECE_COLOR_GREEN},
                    {GameConstant::ITEM_TYPE_DNA, GameConstant::PIECE_COLOR_BLUE},
                    {GameConstant::ITEM_TYPE_LEVEL_UP, GameConstant::PIECE_COLOR_NONE},
                    {GameConstant::ITEM_TYPE_BREAK, GameConstant::PIECE_COLOR_NONE}};
                const auto& [item, color] = items[below(4)];
                dragItem(item, color, randomCellCentre());
                return;
            }
            planDrag();
            if (!plan_.empty()) {
                touch(plan_.front());
                plan_.pop_front();
            }
        } else if ((pick -= w.tap) < 0) {
            tapAt(chance(0.5) ? randomCellCentre() : randomPoint());
        } else if ((pick -= w.button) < 0) {
            // A player mostly presses what leads on: play, then yes.
            const eng::Button* ahead = nullptr;
            for (const char* name : {"btn_play_large.png", "btn_confirm.png"})
                if (!ahead) ahead = drive::frontButton(drive::shownScene(), name);
            const std::vector<eng::Vec2> buttons = visibleButtonCentres();
            // Otherwise any visible button is as likely as another, the leading one included. With
            // no button visible the event does nothing.
            if (ahead && chance(0.4))
                tapAt(drive::worldCentre(*ahead));
            else if (!buttons.empty())
                tapAt(buttons[static_cast<size_t>(below(static_cast<int>(buttons.size())))]);
        } else if ((pick -= w.wait) < 0) {
            const std::string line = randomWait();
            send(line);
            // `substr(5)` drops "wait ", so "wait 0.730000" gives 0.73, long enough for the board
            // to be checked.
            if (std::stod(line.substr(5)) >= REST_SECONDS) {
                // Called for its side effect: the wait may have changed the scene, and the check
                // goes by `sceneName_`.
                signature();
                checkBoardAtRest();
            }
        } else {
            // Fingers are lifted and the plan dropped before the game leaves the foreground, so no
            // half-finished drag waits for its return.
            releaseFingers();
            send("background");
        }
    }

    MonkeyOptions options_;
    std::ostream* trace_;
    desktop::ApplicationMaker make_;
    std::mt19937_64 random_;
    // Null before the first launch and after a failed one; nothing may be sent then.
    std::unique_ptr<drive::Driver> driver_;
    MonkeyReport report_;
    std::set<int> fingers_;
    std::deque<std::string> plan_;
    std::deque<std::string> recent_;
    std::string sceneName_;
};

} // namespace

// Returns the first difference in row order, or an empty text when all cells agree. It is also
// empty when there is no game or no visible board, so an empty result alone does not prove that a
// comparison took place.
std::string boardViewDisagreement() {
    GameManager* game = Game::getInstance() ? Game::getInstance()->getGameManager() : nullptr;
    UIBoardNode* view = shownBoardView();
    if (!game || !view) return "";
    const BoardManager& board = game->getBoardManager();
    for (int row = 0; row < GameConstant::BOARD_ROWS; ++row)
        for (int col = 0; col < GameConstant::BOARD_COLS; ++col) {
            const Piece* model = board.getPiece(row, col).get();
            const PieceImage* image = view->getPieceImg(row, col);
            const Piece* shown = image ? image->getPiece().get() : nullptr;
            // Two pieces are compared by content. If either is missing, the pointers are equal
            // only when both are null, that is when model and view agree that the cell is empty.
            const bool same = model && shown ? model->isSamePiece(shown) : model == shown;
            const std::string cell = "cell " + std::to_string(row) + "," + std::to_string(col);
            if (!same)
                return "the board view shows " + pieceText(shown) + " on " + cell + " where the model holds " +
                       pieceText(model);
            if (!image) continue;
            const eng::Vec2 at = image->position();
            const eng::Vec2 centre = view->getGridPosition(row, col);
            // Each axis is checked by itself: with the centre at x = 45, an image at 45.4 passes
            // and one at 45.6 is reported.
            if (std::fabs(at.x - centre.x) > REST_TOLERANCE || std::fabs(at.y - centre.y) > REST_TOLERANCE)
                return "the image on " + cell + " rests at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                       ") instead of its centre";
        }
    return "";
}

MonkeyReport runMonkey(const MonkeyOptions& options, std::ostream* trace, const desktop::ApplicationMaker& make) {
    Monkey monkey(options, trace, make);
    return monkey.run();
}

// Builds the `--set` values for a game well under way, for use as the `sets` of a run's first
// launch. Opening and tutorial are marked as shown, so play can begin on the board itself.
std::vector<std::string> advancedPlayerSets(int steps) {
    // A crowded board: every colour at several levels, a few items and stones, three cells free.
    std::string board;
    for (int row = 0; row < GameConstant::BOARD_ROWS; ++row)
        for (int col = 0; col < GameConstant::BOARD_COLS; ++col) {
            // Cells are numbered row by row, and the kind, colour and level of each piece follow
            // from this number, so the board is the same on every call.
            const int cell = row * GameConstant::BOARD_COLS + col;
            if (!board.empty()) board += ';';
            board += std::to_string(row) + "," + std::to_string(col);
            // A free cell is written as its row and column alone. Other cells add four fields; for
            // an ordinary piece the last is its level, as cell 30 gets 1 + (30 / 7) % 5 = 5.
            if (cell == 20 || cell == 33 || cell == 41) continue;
            if (cell == 7 || cell == 28)
                board += ",2,-1,-1,-1"; // a stone
            else if (cell == 15)
                board += ",1,-1,4,-1"; // a level-up
            else if (cell == 26)
                board += ",1,-1,5,-1"; // a break
            else
                board += ",0," + std::to_string((cell / 2) % GameConstant::COLOR_COUNT) + ",-1," +
                         std::to_string(1 + (cell / 7) % 5);
        }
    return {"KEY_IS_SHOWN_OPENING=1",
            "KEY_IS_SHOWN_TUTORIAL=1",
            "KEY_COIN=50000",
            "KEY_BOARD_CURR_DATA_STRING=" + board,
            "KEY_BOARD_GAME_STATUS=0",
            "KEY_BOARD_TOTAL_STEP=" + std::to_string(steps),
            "KEY_BOARD_SCORE_CURR=12345",
            "KEY_RANK_SCORE=20000",
            "KEY_PLAYER_TOTAL_SCORE=90000"};
}

} // namespace harness
