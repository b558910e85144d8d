#include "Scenes/OpeningScene.h"

#include "Engine/Armature/Armature.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Text/Label.h"
#include "Game.h"
#include "GameEngine/DataManager.h"
#include "Scenes/TutorialScene.h"

namespace {

using namespace story;

/// Saved once the opening has played to its end; until then every start shows it again.
constexpr const char* KEY_IS_SHOWN_OPENING = "KEY_IS_SHOWN_OPENING";

const SparkleSetup SPARKLES[OpeningScene::SPARKLE_COUNT] = {
    {'g', {200, 300}}, {'r', {-105, 225}}, {'y', {185, 170}},  {'b', {-265, 380}},
    {'g', {10, 455}},  {'r', {275, 420}},  {'y', {-270, 155}}, {'b', {-40, 100}},
};
/// The first sparkle lights at 18 s, the others one a second after it.
constexpr float SPARKLE_START = 18;
constexpr float SPARKLE_SPACING = 1;

/// The story without its sparkles. Each line and frame takes 2 s to appear or go, and the
/// beats leave a second's pause between them.
std::vector<Step> openingSteps() {
    return {
        {0, OpeningScene::FIRST_LABEL, {fadeIn(2), hold(2), fadeOut(2)}},
        {7, OpeningScene::FRAME_1, {tintWhite(2)}},
        {11, OpeningScene::STORY_LABEL, {fadeIn(2), hold(2), fadeOut(2)}},
        // The backdrop goes while the last sparkles light: the shared background shows from 28 s.
        {24, OpeningScene::BACKDROP, {fadeOut(4)}},
        {26, OpeningScene::STORY_LABEL, {cue(StoryLayer::CUE_NEXT_LINE), fadeIn(2), hold(4), fadeOut(2)}},
        {34, OpeningScene::STORY_LABEL, {cue(StoryLayer::CUE_NEXT_LINE), fadeIn(2)}},
        {34, OpeningScene::FRAME_1, {tintBlack(2)}},
        {34, OpeningScene::FRAME_2, {tintWhite(2)}},
        {39, OpeningScene::COVER, {fadeIn(2), hold(1), cue(OpeningScene::CUE_FINISH)}},
    };
}

/// The scene that follows the opening on the first run: the tutorial, told that it follows the
/// opening, so that it comes in through the opening's white.
std::shared_ptr<eng::Scene> sceneAfterFirstOpening() {
    return TutorialScene::scene(true);
}

} // namespace

std::shared_ptr<eng::Scene> OpeningScene::scene() {
    return sceneWith(create(), "opening");
}

std::shared_ptr<OpeningScene> OpeningScene::create() {
    return make<OpeningScene>();
}

bool OpeningScene::init() {
    initStory("STORY_OPENING", {"artworks/UI/plist/ui_opening.plist"});
    const eng::Vec2 centre = Game::SCREEN_CENTER;

    addBackdropAndLines(BACKDROP, FIRST_LABEL, STORY_LABEL, {0, 385}, 2000);
    addElement(FRAME_1, comicFrame("mc01.png", {centre.x, 0}, {0.5f, 0}), 2005);
    addElement(FRAME_2, comicFrame("mc02.png", {centre.x, 0}, {0.5f, 0}), 2005);

    std::vector<Step> steps = openingSteps();
    for (int k = 0; k < SPARKLE_COUNT; ++k) {
        addElement(SPARKLE_0 + k, sparkle(SPARKLES[k], 0), 2010);
        steps.push_back({SPARKLE_START + SPARKLE_SPACING * k, SPARKLE_0 + k, {cue(CUE_RESUME_SPARKLE), fadeIn(2)}});
    }
    addElement(COVER, screenImage("UI/bg/bg_white.png", 0), 2020);
    playTimeline(steps);
    finishInit();
    return true;
}

void OpeningScene::onCue(int cue, eng::Node* node) {
    if (cue == CUE_FINISH)
        finishOpening();
    else
        StoryLayer::onCue(cue, node);
}

void OpeningScene::finishOpening() {
    endStory();
    DataManager& data = *DataManager::getInstance();
    if (data.loadData(KEY_IS_SHOWN_OPENING, false, true)) {
        eng::Director::instance().popScene();
        return;
    }
    data.saveData(KEY_IS_SHOWN_OPENING, true, true);
    eng::Director::instance().replaceScene(sceneAfterFirstOpening());
}
