/*
 * Reads the state of the running game from its node tree and game managers for the scripted-play
 * tool. Callers usually start from shownScene() and hand that scene to the other functions, which
 * accept a null scene. Searches for what is in front walk the tree in drawing order and keep the
 * last match, so the order of the walk decides the answer. The director's overlay is read after
 * the scene because it is drawn above it. Nodes are returned as plain pointers that do not keep
 * them alive.
 */
#include "Drive/Probe.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Text/Label.h"
#include "Engine/Widgets/Button.h"
#include "Game.h"
#include "Rules/GameManager.h"
#include "Rules/TutorialManager.h"
#include "Scenes/TutorialScene.h"
#include "UI/UIDialogNode.h"

#include <functional>

namespace drive {

// The header's extern declaration gives this array external linkage; a const array at namespace
// scope would otherwise be private to this file.
const char* const SCENE_NAMES[7] = {"splash", "opening", "tutorial", "title", "game", "album", "ending"};

namespace {

// Every node visible with all its ancestors, in drawing order (children with a negative z before
// their parent). Opacity does not count: a transparent button still takes touches. `fn` only
// looks, so the tree does not change during the walk.
void walkShown(eng::Node& node, const std::function<void(eng::Node&)>& fn) {
    // Returning here leaves out the whole subtree, so a visible child of a hidden node is not
    // reported.
    if (!node.isVisible()) return;
    bool selfDone = false;
    // Relies on children() being sorted by z. With children at -1, 0 and 2, the walk reports the
    // subtree at -1, then the node itself, then the subtrees at 0 and 2.
    for (const auto& child : node.children()) {
        if (!selfDone && child->localZOrder() >= 0) {
            fn(node);
            selfDone = true;
        }
        walkShown(*child, fn);
    }
    // Reached with the node still unreported when it has no children or all of them have a
    // negative z.
    if (!selfDone) fn(node);
}

// Null means that the node is neither kind of label, which differs from a label with empty text.
// The pointer refers to the label's string, so callers copy the text to keep it.
const std::string* labelText(const eng::Node& node) {
    if (const auto* label = dynamic_cast<const eng::Label*>(&node)) return &label->getString();
    if (const auto* label = dynamic_cast<const eng::CharMapLabel*>(&node)) return &label->getString();
    return nullptr;
}

bool imageNameMatches(const std::string& image, const std::string& wanted) {
    if (image == wanted) return true;
    if (wanted.find('/') != std::string::npos) return false;
    const auto slash = image.rfind('/');
    // The whole file name must match: for "ui/btn_item.png" the comparison starts at index 3, so
    // "btn_item.png" matches and "item.png" does not.
    return slash != std::string::npos && image.compare(slash + 1, std::string::npos, wanted) == 0;
}

// The tutorial scene's own game, which its layer owns.
TutorialManager* tutorialGameOf(eng::Node& layer) {
    auto* scene = dynamic_cast<TutorialScene*>(&layer);
    return scene ? scene->getTutorialManager() : nullptr;
}

// Looks at direct children only and returns the first one with a listed name.
eng::Node* sceneLayer(eng::Scene* scene) {
    if (!scene) return nullptr;
    for (const auto& child : scene->children())
        for (const char* name : SCENE_NAMES)
            if (child->name() == name) return child.get();
    return nullptr;
}

} // namespace

eng::Scene* shownScene() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    // During a fade the running scene is the transition itself, whose direct children are not the
    // place to look for the new scene's layer. A transition of another type is returned as it is.
    if (scene && scene->isTransition())
        if (auto* fade = dynamic_cast<eng::TransitionFade*>(scene)) return fade->inScene().get();
    return scene;
}

std::string sceneName(eng::Scene* scene) {
    const eng::Node* layer = sceneLayer(scene);
    return layer ? layer->name() : std::string();
}

int openPopupKind(eng::Scene* scene) {
    int kind = -1;
    if (!scene) return kind;
    walkShown(*scene, [&](eng::Node& node) {
        // Later dialogs overwrite earlier ones: kinds 3 and then 5 in drawing order give 5. A
        // dialog with a negative type is skipped, so it cannot hide an open one behind it.
        if (const auto* dialog = dynamic_cast<const UIDialogNode*>(&node))
            if (dialog->getPopupType() >= 0) kind = dialog->getPopupType();
    });
    return kind;
}

std::vector<std::string> visibleLabels(eng::Scene* scene) {
    std::vector<std::string> texts;
    const auto collect = [&](eng::Node& node, const eng::Affine&, const eng::DrawContext&) {
        if (const std::string* text = labelText(node)) texts.push_back(*text);
        // The title is reached through its button, so its own visibility has to be checked here.
        if (const auto* button = dynamic_cast<const eng::Button*>(&node))
            if (const eng::Node* title = button->titleNode())
                if (const std::string* text = labelText(*title); text && title->isVisible()) texts.push_back(*text);
    };
    if (scene) scene->walkVisible(collect);
    if (eng::Node* overlay = eng::Director::instance().overlay()) overlay->walkVisible(collect);
    return texts;
}

eng::Button* frontButton(eng::Scene* scene, const std::string& name) {
    // Each later match replaces the earlier one, which leaves the front-most. Only buttons with a
    // matching image compete.
    eng::Button* found = nullptr;
    const eng::Rect screen = eng::Director::instance().visibleRect();
    const auto consider = [&](eng::Node& node) {
        auto* button = dynamic_cast<eng::Button*>(&node);
        if (!button || !imageNameMatches(button->normalImageName(), name)) return;
        // A button slid off the screen, or scrolled out of its clipping view, is not on screen.
        const eng::Vec2 centre = worldCentre(*button);
        if (screen.contains(centre) && button->hitTest(centre)) found = button;
    };
    // The overlay draws above every scene, so its buttons come last in drawing order.
    if (scene) walkShown(*scene, consider);
    if (eng::Node* overlay = eng::Director::instance().overlay()) walkShown(*overlay, consider);
    return found;
}

bool isInOverlay(const eng::Node& node) {
    const eng::Node* overlay = eng::Director::instance().overlay();
    // The climb starts at the node itself, so the overlay counts as inside. With no overlay the
    // loop ends before n is null, and the answer is false.
    for (const eng::Node* n = &node; n; n = n->parent())
        if (n == overlay) return true;
    return false;
}

eng::Vec2 worldCentre(const eng::Node& node) {
    const eng::Size size = node.contentSize();
    // Half the size is a point in the node's own space: a 100 by 40 box gives (50, 20), which is
    // then converted to world space.
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

std::optional<GameNumbers> gameNumbers(eng::Scene* scene, const std::string& name) {
    GameNumbers numbers;
    // The name selects the source and must belong to the scene passed in. The tutorial keeps its
    // own score, coins and steps, apart from the GameManager's.
    if (name == "tutorial") {
        eng::Node* layer = sceneLayer(scene);
        TutorialManager* tutorial = layer ? tutorialGameOf(*layer) : nullptr;
        if (!tutorial) return std::nullopt;
        numbers.status = tutorial->getGameStatus();
        numbers.score = tutorial->getTutorialScore();
        numbers.coins = tutorial->getTutorialCoin();
        numbers.steps = tutorial->getTotalStep();
        numbers.board = tutorial->getBoard().getDataString();
        return numbers;
    }
    // Any other name, even an empty one, reads the shared game, and the scene is not consulted.
    GameManager* game = Game::getInstance()->getGameManager();
    if (!game) return std::nullopt;
    numbers.status = game->getGameStatus();
    numbers.score = game->getScore();
    numbers.coins = game->getCoin();
    numbers.steps = game->getTotalStep();
    numbers.board = game->getBoardManager().getDataString();
    return numbers;
}

} // namespace drive
