/*
 * Plays the ending as one timeline of about 78 seconds: text lines, comic frames and four waves of
 * sparkles, closed by a white cover. endingSteps() lists what happens to the lines, frames and
 * cover, and waves() describes the sparkles. init() creates an element for each id, adds the steps
 * of the sparkles and hands the whole list to playTimeline(). Cues inside the steps come back
 * through onCue(), which moves the text and finally pops the scene.
 */
#include "Scenes/EndingScene.h"

#include "Engine/Armature/Armature.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Text/Label.h"
#include "Game.h"

namespace {

using namespace story;

/// A wave of sparkles: sparkle i lights at `start` + `spacing` × i. Waves that fade in fade out
/// together at `fadeOutAt`; the last wave stays opaque and flies into the sphere instead.
struct Wave {
    // Times are in seconds from the start of the story. `fadeOutAt` is read only for waves that do
    // not fly in, which is why the last wave can leave it at 0.
    float start;
    float spacing;
    float fadeOutAt;
    bool fliesIn;
    std::vector<SparkleSetup> sparkles;
};

std::vector<Wave> waves() {
    Wave first{15, 1.0f, 40, false, {{'g', {0, -10}},     {'r', {-80, -200}}, {'y', {220, -180}},  {'b', {-290, 80}},
                                     {'g', {110, 520}},   {'r', {135, 95}},   {'y', {-230, 245}},  {'b', {285, 200}},
                                     {'g', {-180, -110}}, {'r', {-160, 140}}, {'y', {280, 430}},   {'b', {285, 70}},
                                     {'g', {-260, 390}},  {'r', {210, -360}}, {'y', {-300, -320}}, {'b', {45, -360}},
                                     {'g', {315, -275}},  {'r', {180, -60}},  {'g', {-30, -490}},  {'b', {165, 465}},
                                     {'b', {-285, -195}}}};
    Wave second{42,
                0.7f,
                50.7f,
                false,
                {{'g', {-235, 175}},
                 {'b', {-225, 80}},
                 {'y', {-155, 120}},
                 {'r', {-135, 15}},
                 {'g', {-105, -100}},
                 {'y', {30, 20}},
                 {'r', {-40, -230}},
                 {'b', {240, 85}},
                 {'b', {250, -25}},
                 {'r', {145, -180}},
                 {'y', {190, -270}}}};
    Wave third{52.7f,
               0.7f,
               64.2f,
               false,
               {{'b', {-105, -105}},
                {'b', {-230, -200}},
                {'r', {-280, -85}},
                {'g', {-235, 300}},
                {'r', {-35, 300}},
                {'r', {35, 410}},
                {'y', {225, 35}},
                {'b', {300, -210}},
                {'g', {110, -285}},
                {'r', {5, -255}},
                {'b', {-170, 60}},
                {'y', {-105, 210}},
                {'y', {195, 320}},
                {'r', {290, -60}},
                {'g', {130, -70}}}};
    // The last wave waits just outside the screen; sparkle i and i + 16 start from one place.
    const eng::Vec2 outside[16] = {{-460, 420}, {-125, -670}, {460, 15},   {-460, 110}, {460, -420}, {125, 670},
                                   {-460, -15}, {460, -110},  {125, -670}, {460, 120},  {-125, 670}, {-460, 10},
                                   {-125, 670}, {-460, -120}, {125, -670}, {460, -10}};
    Wave fourth{67.2f, 0.3f, 0, true, {}};
    const char letters[4] = {'g', 'r', 'y', 'b'};
    // The letters repeat every 4 and the places every 16, so sparkles i and i + 16 also share
    // their letter: 5 and 21 are both 'r' from {125, 670}.
    for (int i = 0; i < 32; ++i)
        fourth.sparkles.push_back({letters[i % 4], outside[i % 16]});
    return {first, second, third, fourth};
}

/// Frame 5 stands 100 points below the centre; the sphere shines 80 points above its middle.
constexpr eng::Vec2 FRAME_5_OFFSET{0, -100};
// Used twice: to place the sphere inside frame 5 and to aim the last wave. The two agree when the
// frame is at scale 1.
constexpr eng::Vec2 SPHERE_OFFSET{0, 80};

/// The story without its sparkles. Lines and frames take 2 s to appear or go; a sprinkle lights
/// half a wave's spread after its wave starts.
std::vector<Step> endingSteps() {
    using E = EndingScene;
    // Each entry gives a start time, an element and actions that run one after another. In, hold
    // and out take 6 s, so a line begun at 15 is gone at 21 and the next starts at 22. The cue for
    // a new text comes before the fade-in, while the label is still invisible. The cover starts at
    // 75.2, is opaque at 77.2 and ends the story at 78.2.
    return {
        {0, E::FIRST_LABEL, {fadeIn(2), hold(2), fadeOut(2)}},
        {6, E::FRAME_1, {tintWhite(2)}},
        {8, E::STORY_LABEL, {fadeIn(2), hold(2), fadeOut(2)}},
        {12, E::FRAME_1, {tintBlack(2)}},
        {15, E::STORY_LABEL, {cue(StoryLayer::CUE_NEXT_LINE), fadeIn(2), hold(2), fadeOut(2)}},
        {22, E::STORY_LABEL, {cue(StoryLayer::CUE_NEXT_LINE), fadeIn(2), hold(2), fadeOut(2)}},
        {29, E::STORY_LABEL, {cue(StoryLayer::CUE_NEXT_LINE), fadeIn(2), hold(2), fadeOut(2)}},
        {36, E::STORY_LABEL, {cue(StoryLayer::CUE_NEXT_LINE), fadeIn(2), hold(2), fadeOut(2)}},
        {36, E::FRAME_2, {tintWhite(2), hold(2), tintBlack(2)}},
        {42, E::STORY_LABEL, {cue(E::CUE_LINE_HIGH), fadeIn(2)}},
        {42, E::BACKDROP, {fadeOut(2)}},
        {42, E::FRAME_3, {tintWhite(2)}},
        {45.85f, E::SPRINKLE_1, {tintWhite(2)}},
        {50.7f, E::STORY_LABEL, {fadeOut(2)}},
        {50.7f, E::FRAME_3, {tintBlack(2)}},
        {50.7f, E::SPRINKLE_1, {tintBlack(2)}},
        {52.7f, E::STORY_LABEL, {cue(StoryLayer::CUE_NEXT_LINE), fadeIn(2)}},
        {52.7f, E::FRAME_4, {tintWhite(2)}},
        {57.95f, E::SPRINKLE_2, {tintWhite(2)}},
        {64.2f, E::STORY_LABEL, {fadeOut(2)}},
        {64.2f, E::FRAME_4, {tintBlack(2)}},
        {64.2f, E::SPRINKLE_2, {tintBlack(2)}},
        {66.2f, E::STORY_LABEL, {cue(E::CUE_LINE_OUTLINED), fadeIn(2)}},
        {66.2f, E::FRAME_5, {tintWhite(2)}},
        {66.2f, E::FRAME_5, {scaleTo(6, 1.0f)}},
        {68.2f, E::SPHERE, {tintWhite(2)}},
        // The label is already opaque: only its text changes.
        {72.2f, E::STORY_LABEL, {cue(StoryLayer::CUE_NEXT_LINE), fadeIn(2)}},
        {75.2f, E::COVER, {fadeIn(2), hold(1), cue(E::CUE_FINISH)}},
    };
}

} // namespace

std::shared_ptr<eng::Scene> EndingScene::scene() {
    return sceneWith(create(), "ending");
}

std::shared_ptr<EndingScene> EndingScene::create() {
    return make<EndingScene>();
}

bool EndingScene::init() {
    // Comes before anything is added, as it sets up the story's text key and the two picture
    // lists.
    initStory("STORY_ENDING", {"artworks/UI/plist/ui_ending-0.plist", "artworks/UI/plist/ui_ending-1.plist"});
    const eng::Vec2 centre = Game::SCREEN_CENTER;
    // The wide frames are 768 points, anchored on their right edge 384 right of the centre.
    const float rightEdge = centre.x + static_cast<float>(384);

    // The elements must all exist under their ids before playTimeline() receives steps that name
    // them.
    addBackdropAndLines(BACKDROP, FIRST_LABEL, STORY_LABEL, {0, 330}, 2015);

    addElement(FRAME_1, comicFrame("mc_e01.png", {rightEdge, 0}, {1, 0}), 2005);
    addElement(FRAME_2, comicFrame("mc_e02.png", centre), 2005);
    const eng::Vec2 frame3{rightEdge, centre.y};
    addElement(FRAME_3, comicFrame("mc_e03.png", frame3, {1, 0.5f}), 2005);
    addElement(SPRINKLE_1, comicFrame("sprinkle01.png", frame3 + eng::Vec2{0, -35}, {1, 0.5f}), 2008);
    const eng::Vec2 frame4 = centre - eng::Vec2{30, 135};
    addElement(FRAME_4, comicFrame("mc_e04.png", frame4), 2005);
    // Measured from frame 4, which stands 135 below the centre, so the sprinkle lies 65 above it.
    addElement(SPRINKLE_2, comicFrame("sprinkle02.png", {centre.x, frame4.y + 200}), 2008);
    auto* frame5 = addElement(FRAME_5, comicFrame("mc_e05.png", centre + FRAME_5_OFFSET), 2005);
    // Starts at double size; the step at 66.2 brings it down to 1 over 6 s.
    frame5->setScale(2.0f);
    const eng::Size inner = frame5->contentSize();
    // The sphere is a child of the frame, so it scales along with it. Half the frame's size is
    // added because child positions count from the frame's lower left corner.
    addElement(SPHERE, comicFrame("sphere.png", SPHERE_OFFSET + eng::Vec2{inner.width / 2, inner.height / 2}), 2000,
               frame5);

    std::vector<Step> steps = endingSteps();
    // Runs on through all the waves, giving 79 ids from SPARKLE_0 to SPARKLE_0 + 78. No other
    // element may use an id in that range.
    int id = SPARKLE_0;
    for (const Wave& wave : waves()) {
        for (size_t i = 0; i < wave.sparkles.size(); ++i, ++id) {
            // Sparkle 4 of the third wave, for example, lights at 52.7 + 4 × 0.7 = 55.5 s.
            const float at = wave.start + wave.spacing * static_cast<float>(i);
            if (wave.fliesIn) {
                // Opaque from the start, as it waits off screen, and placed below the frames at
                // 2005. The last one sets off at 76.5 and arrives at 77.5, when the white cover is
                // already opaque.
                addElement(id, sparkle(wave.sparkles[i], 255), 2002);
                steps.push_back(
                    {at, id, {cue(CUE_RESUME_SPARKLE), moveTo(1.0f, centre + FRAME_5_OFFSET + SPHERE_OFFSET), hide()}});
            } else {
                // Starts transparent and lies above the frames and sprinkles, so it shows over the
                // pictures.
                addElement(id, sparkle(wave.sparkles[i], 0), 2010);
                steps.push_back({at, id, {cue(CUE_RESUME_SPARKLE), fadeIn(2)}});
                steps.push_back({wave.fadeOutAt, id, {fadeOut(2)}});
            }
        }
    }
    // Above the frames and sparkles, so its fade-in whitens them all.
    addElement(COVER, screenImage("UI/bg/bg_white.png", 0), 2020);
    // The list is not in time order: sparkle steps from 15 s on follow the cover's step at 75.2.
    playTimeline(steps);
    finishInit();
    return true;
}

void EndingScene::onCue(int cue, eng::Node* node) {
    const eng::Vec2 centre = Game::SCREEN_CENTER;
    switch (cue) {
    case CUE_LINE_HIGH:
        // The label keeps this place for the line at 52.7 too, until the outlined cue lowers it.
        storyLabel()->setPosition(centre + eng::Vec2{0, 450});
        showNextLine();
        break;
    case CUE_LINE_OUTLINED:
        storyLabel()->setPosition(centre + eng::Vec2{0, 370});
        // The outline stays on, so the line at 72.2 has it without a cue of its own.
        storyLabel()->enableOutline({0, 0, 0, 255}, 3);
        showNextLine();
        break;
    case CUE_FINISH:
        // The story is ended before the scene is popped. Popping returns to the scene below, so
        // this one has to be pushed, not put in place of another.
        endStory();
        eng::Director::instance().popScene();
        break;
    default:
        // The cues for a plain next line and for waking a sparkle are left to the base class.
        StoryLayer::onCue(cue, node);
        break;
    }
}
