// Long whole-game journeys: helpers that play as a person at the mouse would, by touches and
// presses only, reading the screen (and the tutorial's finger) to decide where to touch next.
#pragma once

#include "Play/PlayFixture.h"

#include "Drive/Probe.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Widgets/Button.h"
#include "Rules/BoardManager.h"
#include "Rules/BoardViewPort.h"
#include "Rules/GameConstant.h"
#include "Rules/GameManager.h"
#include "Rules/TutorialManager.h"
#include "Scenes/TutorialScene.h"
#include "UI/UIDialogNode.h"
#include "UI/UIMenuItemNode.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace play {

class Journey : public PlayTest {
protected:
    std::string scene() { return ok("state")["scene"].GetString(); }
    std::string sheet() { return ok("state")["sheet"].GetString(); }
    int popup() { return ok("state")["popup"].GetInt(); }
    int number(const char* member) { return ok("state")[member].GetInt(); }

    /// Waits in tenths of a second until `done` holds or `seconds` have passed; true when it held.
    bool waitUntil(const std::function<bool()>& done, double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.1) {
            if (done()) return true;
            ok("wait 0.1");
        }
        return done();
    }
    bool waitForScene(const std::string& name, double seconds) {
        return waitUntil([&] { return scene() == name; }, seconds);
    }
    bool waitForPopup(int kind, double seconds) {
        return waitUntil([&] { return popup() == kind; }, seconds);
    }

    /// From a launch to the first scene after the splash, waving away the like-page prompt.
    std::string pastTheSplash() {
        EXPECT_EQ(scene(), "splash");
        if (sheet() == "dialog") ok("press host.cancel");
        EXPECT_TRUE(waitUntil([&] { return scene() != "splash"; }, 5)) << "still on the splash";
        return scene();
    }

    /// Presses a button once it shows, within `seconds`; fails the test when it never does.
    void pressWhenShown(const std::string& name, double seconds = 3) {
        const bool shown = waitUntil([&] { return send("press " + name)["ok"].GetBool(); }, seconds);
        EXPECT_TRUE(shown) << name << " never showed; buttons: " << buttonList();
    }

    /// Closes the popup on screen with its close or cancel button.
    void closePopup() {
        ok("wait 0.6");
        if (!send("press btn_popup_close.png")["ok"].GetBool()) pressWhenShown("btn_item_bar_close.png");
        EXPECT_TRUE(waitUntil([&] { return popup() < 0; }, 2)) << popup();
        ok("wait 0.6");
    }
    /// Touches the middle of the first visible node of type T.
    template <typename T> void tapFirst() {
        T* found = nullptr;
        const std::function<void(eng::Node&)> walk = [&](eng::Node& node) {
            if (found || !node.isVisible()) return;
            if (auto* hit = dynamic_cast<T*>(&node)) found = hit;
            for (const auto& child : node.children())
                walk(*child);
        };
        walk(*drive::shownScene());
        ASSERT_TRUE(found);
        const eng::Vec2 at = drive::worldCentre(*found);
        touch("down", at);
        touch("up", at);
    }

    /// Draws a frame into the build folder's play-shots folder, to be looked at.
    void shot(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(QORVANE_BINARY_DIR) / "play-shots";
        std::filesystem::create_directories(folder);
        ok("shot " + (folder / (name + ".png")).string());
    }

    /// The normal image names of every visible button on screen, front-most last.
    static std::vector<std::string> buttons() {
        std::vector<std::string> names;
        const std::function<void(eng::Node&)> walk = [&](eng::Node& node) {
            if (!node.isVisible()) return;
            if (auto* button = dynamic_cast<eng::Button*>(&node)) names.push_back(button->normalImageName());
            for (const auto& child : node.children())
                walk(*child);
        };
        if (eng::Scene* shown = drive::shownScene()) walk(*shown);
        if (eng::Node* overlay = eng::Director::instance().overlay()) walk(*overlay);
        return names;
    }
    static std::string buttonList() {
        std::string out;
        for (const auto& name : buttons())
            out += name + " ";
        return out;
    }

    /// A drag with the mouse along design points, in small moves as a hand makes them.
    void dragAlong(const std::vector<eng::Vec2>& points) {
        ASSERT_FALSE(points.empty());
        touch("down", points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            const eng::Vec2 from = points[i - 1];
            const eng::Vec2 to = points[i];
            for (int k = 1; k <= 8; ++k) {
                touch("move", {from.x + (to.x - from.x) * k / 8, from.y + (to.y - from.y) * k / 8});
                ok("wait 0.02");
            }
        }
        touch("up", points.back());
        ok("wait 0.1");
    }
    void touch(const char* kind, eng::Vec2 at) {
        char line[96];
        std::snprintf(line, sizeof line, "%s %.1f %.1f", kind, at.x, at.y);
        ok(line);
    }

    // ----- the game scene's board

    /// The board view of the scene on screen (the visible one, in the tutorial).
    static BoardViewPort* boardView() {
        BoardViewPort* found = nullptr;
        const std::function<void(eng::Node&)> walk = [&](eng::Node& node) {
            if (found || !node.isVisible()) return;
            if (auto* view = dynamic_cast<BoardViewPort*>(&node)) {
                found = view;
                return;
            }
            for (const auto& child : node.children())
                walk(*child);
        };
        if (eng::Scene* shown = drive::shownScene()) walk(*shown);
        return found;
    }
    /// The design point at the centre of a cell of the board on screen.
    static eng::Vec2 cellPoint(int row, int col) {
        BoardViewPort* view = boardView();
        return view ? view->convertToWorldSpace(view->getGridPosition(row, col)) : eng::Vec2{};
    }

    struct Move {
        int r1, c1, r2, c2;
    };
    /// A move a player sees at once: a piece dropped onto a neighbour or a straight, clear line
    /// away that it combines with; failing that, a piece slid onto an empty neighbouring cell.
    static std::optional<Move> findMove() {
        GameManager* game = Game::getInstance()->getGameManager();
        if (!game) return std::nullopt;
        BoardManager& board = game->getBoardManager();
        const auto piece = [&](int r, int c) {
            return r >= 0 && r < GameConstant::BOARD_ROWS && c >= 0 && c < GameConstant::BOARD_COLS
                       ? board.getPiece(r, c).get()
                       : nullptr;
        };
        const auto inside = [](int r, int c) {
            return r >= 0 && r < GameConstant::BOARD_ROWS && c >= 0 && c < GameConstant::BOARD_COLS;
        };
        constexpr int DIRECTIONS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        std::optional<Move> slide;
        for (int r = 0; r < GameConstant::BOARD_ROWS; ++r)
            for (int c = 0; c < GameConstant::BOARD_COLS; ++c) {
                const Piece* from = piece(r, c);
                if (!from || !from->isAlien()) continue;
                for (const auto& d : DIRECTIONS) {
                    int r2 = r + d[0], c2 = c + d[1];
                    while (inside(r2, c2) && !piece(r2, c2)) {
                        if (!slide && r2 == r + d[0] && c2 == c + d[1]) slide = Move{r, c, r2, c2};
                        r2 += d[0];
                        c2 += d[1];
                    }
                    if (inside(r2, c2) && board.canCombine(r, c, r2, c2)) return Move{r, c, r2, c2};
                }
            }
        return slide;
    }
    /// Drags the piece of one cell onto another with the mouse.
    void dragCells(const Move& m) { dragAlong({cellPoint(m.r1, m.c1), cellPoint(m.r2, m.c2)}); }

    // ----- the tutorial, by following its finger

    static TutorialScene* tutorialScene() {
        eng::Scene* shown = drive::shownScene();
        if (!shown) return nullptr;
        for (const auto& child : shown->children())
            if (auto* layer = dynamic_cast<TutorialScene*>(child.get())) return layer;
        return nullptr;
    }
    /// A point of the tutorial layer (where its finger lives) as a design point.
    static eng::Vec2 tutorialPoint(eng::Vec2 local) {
        TutorialScene* layer = tutorialScene();
        return layer ? layer->convertToWorldSpace(local) : local;
    }
    static eng::Vec2 tutorialCell(const Cell& cell) {
        TutorialScene* layer = tutorialScene();
        return tutorialPoint(layer->getTutorialManager()->getGridPosition(cell.row, cell.col));
    }

    /// Closes the tutorial's open page once its close button shows; true when a page is open.
    bool closePage() {
        TutorialScene* layer = tutorialScene();
        if (!layer || !layer->getPageDialog()->isShowing() || popup() < 0) return false;
        if (send("press btn_popup_close.png")["ok"].GetBool())
            ok("wait 0.6");
        else
            ok("wait 0.1");
        return true;
    }

    /// Follows the tutorial's finger for one action of the step on screen: a page closed, a drag,
    /// the item bar opened, an item dropped, or the skip confirmed. Returns the step it acted on.
    int followTheFinger() {
        TutorialScene* layer = tutorialScene();
        if (!layer) return -2;
        const int step = layer->getStep();
        if (closePage()) return step;
        if (!layer->getFinger()->isVisible()) {
            ok("wait 0.2");
            return step;
        }
        const TutorialHint& hint = TutorialManager::getTutorialHint(step);
        switch (hint.kind) {
        case TutorialHint::DRAG:
            dragAlong({tutorialCell(hint.cells[0]), tutorialCell(hint.cells[1])});
            break;
        case TutorialHint::TRACED_PATH: {
            std::vector<eng::Vec2> path;
            for (const Cell& cell : hint.cells)
                path.push_back(tutorialCell(cell));
            dragAlong(path);
            break;
        }
        case TutorialHint::ITEM:
            if (layer->getItemBar()->position() == layer->getBarShownPosition())
                dragAlong({tutorialPoint(layer->getItemBar()->getItemPosition(hint.item, hint.color)),
                           tutorialCell(hint.cells[0])});
            else
                ok("press btn_item.png");
            break;
        case TutorialHint::SKIP:
            ok(layer->getConfirmDialog()->isShowing() ? "press btn_confirm.png" : "press btn_step_skip.png");
            break;
        case TutorialHint::NONE:
            break;
        }
        ok("wait 0.6");
        return step;
    }

    /// Follows the finger until the tutorial reaches `step` (or leaves for the title).
    void followUntilStep(int step, double seconds) {
        for (double spent = 0; spent < seconds; spent += 0.6) {
            TutorialScene* layer = tutorialScene();
            if (!layer || layer->getStep() >= step) return;
            followTheFinger();
        }
        ADD_FAILURE() << "the tutorial did not reach step " << step;
    }

    /// Waits until the finger shows the step's hint.
    void waitForFinger(double seconds) {
        EXPECT_TRUE(waitUntil(
            [&] {
                if (closePage()) return false;
                TutorialScene* layer = tutorialScene();
                return layer && layer->getFinger()->isVisible();
            },
            seconds))
            << "no finger";
    }
};

} // namespace play
