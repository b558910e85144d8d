/*
 * Turns a table of timed steps into engine actions and supplies the layer that runs such a table.
 * play() looks up each step's element and starts one sequence on it; cue beats come back through
 * the handler to the virtual onCue(), which can wake a sparkle or advance the text. initStory()
 * has to come first, since the label helpers need its key, font and line index, and the frame
 * update needs its manager pointers. The atlases it loads are given back by endStory() or, failing
 * that, by the destructor.
 */
#include "Scenes/StoryTimeline.h"

#include "Engine/Actions/Action.h"
#include "Engine/Armature/Armature.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/SpriteFrame.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Text/Label.h"
#include "Game.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/AudioManager.h"
#include "GameEngine/LocalizationManager.h"
#include "Rules/GameConstant.h"
#include "Rules/GameManager.h"

namespace story {

namespace {

eng::ActionPtr actionOf(const Beat& beat, eng::Node* element, const CueHandler& onCue) {
    switch (beat.kind) {
    case BeatKind::FadeIn:
        return eng::FadeTo::create(beat.seconds, 255);
    case BeatKind::FadeOut:
        return eng::FadeTo::create(beat.seconds, 0);
    case BeatKind::Hold:
        return eng::DelayTime::create(beat.seconds);
    case BeatKind::TintWhite:
        return eng::TintTo::create(beat.seconds, {255, 255, 255});
    case BeatKind::TintBlack:
        return eng::TintTo::create(beat.seconds, {0, 0, 0});
    case BeatKind::MoveTo:
        return eng::MoveTo::create(beat.seconds, beat.point);
    case BeatKind::ScaleTo:
        return eng::ScaleTo::create(beat.seconds, beat.value);
    case BeatKind::Hide:
        return eng::Hide::create();
    // The handler is copied into the call, because play() has returned long before the cue runs.
    case BeatKind::Cue:
        // The element owns the action, so it is alive whenever the call runs.
        return eng::CallFunc::create([onCue, id = beat.cue, element] { onCue(id, element); });
    }
    // A kind outside the switch becomes an empty delay, so the sequence gets a real action and its
    // other beats keep their times.
    return eng::DelayTime::create(0);
}

} // namespace

// Steps on the same element are separate sequences that run side by side, so overlapping times mix
// instead of queueing. A step at 2 s with fadeIn(0.5), hold(1) and fadeOut(0.5) starts to show at
// 2 s, is full at 2.5 s, starts to fade at 3.5 s and is gone at 4 s.
void play(const std::vector<Step>& steps, const ElementLookup& elementOf, const CueHandler& onCue) {
    for (const Step& step : steps) {
        eng::Node* element = elementOf(step.element);
        if (!element) continue;
        std::vector<eng::ActionPtr> actions;
        actions.push_back(eng::DelayTime::create(step.at));
        for (const Beat& beat : step.beats)
            actions.push_back(actionOf(beat, element, onCue));
        element->runAction(eng::Sequence::create(std::move(actions)));
    }
}

// ---- The layer of the stories ------------------------------------------------------------------

std::string lineFont(int languageCode) {
    return languageCode == LANGUAGE_JAPANESE ? "fonts/logotypejp_mp_b.ttf" : "fonts/ARLRDBD.TTF";
}

StoryLayer::~StoryLayer() {
    releaseAtlases();
}

eng::Node* StoryLayer::element(int id) const {
    return id >= 0 && id < static_cast<int>(elements_.size()) ? elements_[id] : nullptr;
}

// Sets the line index to 0 and picks the font, so it must run before any label is made. The
// manager pointers are null until then, and onEnter() and update() use them unchecked.
void StoryLayer::initStory(const std::string& linesKey, std::vector<std::string> atlases) {
    linesKey_ = linesKey;
    atlases_ = std::move(atlases);
    for (const std::string& atlas : atlases_)
        eng::SpriteFrameCache::instance().addAtlas(atlas);
    AudioManager::getInstance()->playBgm(GameConstant::MENU_MUSIC, true);
    adsManager = AdsManager::getInstance();
    game = Game::getInstance();
    gameManager = game->getGameManager();
    nextLine_ = 0;
    font_ = lineFont(Game::languageCode());
}

void StoryLayer::finishInit() {
    addKeyboardListener(); // bound to the default key handlers: the back key does nothing
    scheduleUpdate();
}

// Grows the table to fit the number: id 4 on an empty table makes five slots, with 0 to 3 null
// until they are registered. The table keeps plain pointers while the parent node holds the
// element, so a removed element must not be looked up again. Using a number twice makes it point
// to the later node.
void StoryLayer::registerElement(int id, std::shared_ptr<eng::Node> node, int z, eng::Node* parent) {
    if (id >= static_cast<int>(elements_.size())) elements_.resize(id + 1, nullptr);
    elements_[id] = node.get();
    (parent ? parent : this)->addChild(std::move(node), z);
}

std::string StoryLayer::line(int index) const {
    return LocalizationManager::getInstance()->getString(linesKey_, {index}, "");
}

std::shared_ptr<eng::Scene> StoryLayer::sceneWith(std::shared_ptr<StoryLayer> layer, const std::string& name) {
    auto scene = eng::Scene::create();
    if (layer) scene->addChild(std::move(layer), 0, name);
    return scene;
}

void StoryLayer::addBackdropAndLines(int backdrop, int firstLabel, int storyLabel, eng::Vec2 storyOffset, int storyZ) {
    addElement(backdrop, screenImage("UI/bg/bg_black.png", 255), 5);
    auto first = lineLabel();
    first->setPosition(Game::SCREEN_CENTER);
    addElement(firstLabel, first, 2000);
    auto story = lineLabel();
    story->setHorizontalAlignment(eng::TextHAlign::Center);
    story->setPosition(Game::SCREEN_CENTER + storyOffset);
    setStoryLabel(addElement(storyLabel, story, storyZ));
}

std::shared_ptr<eng::Label> StoryLayer::lineLabel() {
    auto label = eng::Label::createWithTTF(line(nextLine_), font_, LINE_FONT_SIZE, {}, eng::TextHAlign::Left,
                                           eng::TextVAlign::Top);
    ++nextLine_;
    label->setColor({255, 255, 255});
    label->setOpacity(0);
    return label;
}

// The index moves on even when no story label is set.
void StoryLayer::showNextLine() {
    if (storyLabel_) storyLabel_->setString(line(nextLine_));
    ++nextLine_;
}

std::shared_ptr<eng::Sprite> StoryLayer::comicFrame(const std::string& frameName, eng::Vec2 position,
                                                    eng::Vec2 anchor) {
    auto frame = eng::Sprite::createWithSpriteFrameName(frameName);
    frame->setPosition(position);
    frame->setAnchorPoint(anchor);
    frame->setBlendMode(eng::BlendMode::Additive);
    frame->setColor({0, 0, 0});
    return frame;
}

std::shared_ptr<eng::Armature> StoryLayer::sparkle(const SparkleSetup& setup, uint8_t opacity) {
    auto armature = eng::Armature::create("opening_eff");
    armature->setPosition(Game::SCREEN_CENTER + setup.offset);
    armature->setOpacity(opacity);
    armature->getAnimation()->play(std::string("sparkling_") + setup.letter);
    armature->getAnimation()->pause();
    return armature;
}

std::shared_ptr<eng::Sprite> StoryLayer::screenImage(const std::string& file, uint8_t opacity) {
    auto image = eng::Sprite::create(file);
    // The scale is the screen size itself, so an image one point wide and high covers the screen
    // exactly.
    image->setScale(Game::SCREEN_SIZE.x, Game::SCREEN_SIZE.y);
    image->setPosition(Game::SCREEN_CENTER);
    image->setOpacity(opacity);
    return image;
}

// The handler calls the virtual onCue(), so a derived scene sees each cue first.
void StoryLayer::playTimeline(const std::vector<Step>& steps) {
    play(
        steps, [this](int id) { return element(id); }, [this](int cue, eng::Node* node) { onCue(cue, node); });
}

void StoryLayer::onCue(int cue, eng::Node* node) {
    switch (cue) {
    case CUE_RESUME_SPARKLE:
        // The cast gives null for an element that is not an armature, and the cue then does
        // nothing.
        if (auto* armature = dynamic_cast<eng::Armature*>(node)) armature->getAnimation()->resume();
        break;
    case CUE_NEXT_LINE:
        showNextLine();
        break;
    default:
        break;
    }
}

void StoryLayer::endStory() {
    game->showAdsBanner();
    releaseAtlases();
}

// Runs from endStory() and again from the destructor; the flag lets only the first call remove the
// atlases.
void StoryLayer::releaseAtlases() {
    if (released_) return;
    released_ = true;
    for (const std::string& atlas : atlases_)
        eng::SpriteFrameCache::instance().removeAtlas(atlas);
}

void StoryLayer::onEnter() {
    eng::Layer::onEnter();
    adsManager->hideBanner();
    game->setParentNode(this);
}

// Clears the parent that onEnter() set, so the facade does not keep pointing at a layer that is
// leaving.
void StoryLayer::onExitTransitionDidStart() {
    game->setParentNode(nullptr);
    unscheduleAllCallbacks();
    eng::Layer::onExitTransitionDidStart();
}

void StoryLayer::update(float dt) {
    adsManager->update(dt, this);
    game->update(dt);
    gameManager->update(dt);
}

} // namespace story
