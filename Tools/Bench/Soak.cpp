#include "Soak.h"

#include "Drive/Probe.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Widgets/Button.h"
#include "UI/PlayerLevelBarImage.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace bench {
namespace {

// Every visible node of the scene on screen, in drawing order, that `take` accepts.
std::vector<eng::Node*> visibleNodes(const std::function<bool(eng::Node&)>& take) {
    std::vector<eng::Node*> found;
    const std::function<void(eng::Node&)> walk = [&](eng::Node& node) {
        if (!node.isVisible()) return;
        if (take(node)) found.push_back(&node);
        for (const auto& child : node.children())
            walk(*child);
    };
    if (eng::Scene* shown = drive::shownScene()) walk(*shown);
    return found;
}

bool tap(Session& s, const eng::Node& node) {
    const eng::Vec2 at = drive::worldCentre(node);
    return s.send(Session::touch("down", at)) && s.send(Session::touch("up", at));
}

bool strayed(Session& s, const char* where) {
    const auto state = s.state();
    std::fprintf(stderr, "qorvane-bench: %s: scene %s, popup %d, sheet '%s', status %d\n", where,
                 state["scene"].GetString(), state["popup"].GetInt(), state["sheet"].GetString(),
                 state["status"].IsInt() ? state["status"].GetInt() : -1);
    return false;
}

// A step skipped through the top bar's button and its confirmation, as a player does when a full
// board waits for its drop.
bool skipStep(Session& s) {
    if (!s.pressWhenShown("btn_step_skip.png", 1)) return false;
    if (!s.waitUntil([&] { return s.popup() == GameConstant::POPUP_CONFIRM_SKIP_STEP; }, 2)) return false;
    if (!s.pressWhenShown("btn_confirm.png")) return false;
    s.pass(1);
    return true;
}

} // namespace

bool playWholeGame(Session& s, std::mt19937& random, int* drags) {
    if (!s.pressWhenShown("btn_play_large.png", 6)) return strayed(s, "no play button");
    s.pass(1);
    if (s.popup() == GameConstant::POPUP_CONFIRM_CONTINUE && !s.pressWhenShown("btn_confirm.png"))
        return strayed(s, "the offer to continue");
    if (!s.waitUntil([&] { return s.scene() == "game"; }, 15)) return strayed(s, "no game scene");
    s.pass(6); // the drop-in of the board and the bars

    // Each turn reads the screen and does what a player would: a drag while the game is in play,
    // and otherwise every offer declined, the result and the level bar closed, then home.
    std::string lastBoard;
    int refused = 0; // drags in a row that changed nothing
    for (int turn = 0; turn < 3000; ++turn) {
        const auto state = s.state();
        const int popup = state["popup"].GetInt(), status = state["status"].GetInt();
        if (state["scene"].GetString() == std::string("title")) {
            s.pass(4); // the menu slides in
            return true;
        }
        if (state["sheet"].GetString() != std::string()) {
            s.send("press host.cancel") || s.send("press host.ok");
        } else if (popup == GameConstant::POPUP_CONFIRM_HOME) {
            s.send("press btn_confirm.png");
        } else if (popup != -1) {
            // Closed, or declined (the review prompt); quietly, as a popup still sliding in does
            // not take the press yet.
            if (s.driver->execute("press btn_popup_close.png").rfind("{\"ok\":true", 0) != 0)
                s.driver->execute("press btn_item_bar_close.png");
        } else if (status == GameConstant::GAME_STATUS_OVER) {
            s.driver->execute("press btn_home.png");
        } else if (status == GameConstant::GAME_STATUS_PLAYING) {
            // A board whose free cells take no piece (they wait for the drop) leaves the player
            // nothing but to skip a step.
            const std::string board = state["board"].GetString();
            refused = board == lastBoard ? refused + 1 : 0;
            lastBoard = board;
            const auto drag = randomDrag(parseBoard(board), random);
            if (!drag || refused >= 4) {
                if (!skipStep(s)) return strayed(s, "no move and no step to skip");
                refused = 0;
                continue;
            }
            const eng::Vec2 from = s.cellPoint(drag->row, drag->col), to = s.cellPoint(drag->toRow, drag->toCol);
            s.send(Session::touch("down", from));
            s.pass(1.0 / 60);
            s.send(Session::touch("move", (from + to) * 0.5f));
            s.pass(1.0 / 60);
            s.send(Session::touch("move", to));
            s.pass(1.0 / 60);
            s.send(Session::touch("up", to));
            ++*drags;
        }
        s.pass(0.5); // a drop and its effects, a popup's slide, final scoring going on
    }
    return strayed(s, "the game did not end at the title");
}

bool replayBothStories(Session& s) {
    const auto bars = visibleNodes([](eng::Node& n) { return dynamic_cast<PlayerLevelBarImage*>(&n) != nullptr; });
    if (bars.empty() || !tap(s, *bars.front())) return strayed(s, "no level bar");
    s.pass(4); // the page slides in
    for (const std::string story : {"opening", "ending"}) {
        const auto replays = visibleNodes([](eng::Node& n) {
            const auto* button = dynamic_cast<eng::Button*>(&n);
            return button && button->normalImageName() == "btn_video_play.png";
        });
        if (replays.size() != 2 || !tap(s, *replays[story == "opening" ? 0 : 1])) return strayed(s, "no replays");
        if (!s.waitUntil([&] { return s.scene() == story; }, 5)) return strayed(s, "the story did not start");
        if (!s.waitUntil([&] { return s.scene() == "title"; }, 240)) return strayed(s, "the story did not end");
        s.pass(2);
    }
    if (!s.pressWhenShown("btn_home.png")) return strayed(s, "the level page did not close");
    s.pass(4); // the menu slides back
    return true;
}

} // namespace bench
