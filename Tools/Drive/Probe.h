// What the scripted-play tool reads of the running game: the scene on screen, its open popup,
// its visible texts and buttons, the numbers of the game being played and the resources that
// were missed. Reading changes nothing.
#pragma once

#include "Engine/Base/Missing.h"
#include "Engine/Math/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {
class Button;
class Node;
class Scene;
} // namespace eng

namespace drive {

/// The names a scene's layer carries, one for each of the game's scenes.
extern const char* const SCENE_NAMES[7];

/// The scene the director shows (the scene a fade leads to, while one runs), or null.
eng::Scene* shownScene();

/// The name of the scene's layer (one of SCENE_NAMES), or "" when it has none.
std::string sceneName(eng::Scene* scene);

/// The kind of the front-most open popup dialog in the scene, or -1.
int openPopupKind(eng::Scene* scene);

/// The text of every label that would be drawn, buttons' titles included, in drawing order: the
/// scene's, then the director's overlay's (the host's sheets and banners, above every scene).
std::vector<std::string> visibleLabels(eng::Scene* scene);

/// The front-most button of the scene and the overlay whose normal image is `name`, that is
/// visible with all its ancestors and whose centre is on the screen and inside any clipping view
/// it lies in; or null. A name without a folder also matches the image's file name alone.
eng::Button* frontButton(eng::Scene* scene, const std::string& name);

/// True when the node hangs from the director's overlay, which hears touches even during a fade.
bool isInOverlay(const eng::Node& node);

/// The centre of a node's content box in world (design) points.
eng::Vec2 worldCentre(const eng::Node& node);

/// The numbers of the game being played: the tutorial game in the tutorial scene, the game in
/// progress everywhere else.
struct GameNumbers {
    int status = 0;
    int score = 0;
    int coins = 0;
    int steps = 0;
    std::string board; // the live model's board text
};
/// Null until that game exists; `name` is the scene's name from sceneName().
std::optional<GameNumbers> gameNumbers(eng::Scene* scene, const std::string& name);

} // namespace drive
