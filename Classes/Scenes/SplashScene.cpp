/*
 * Builds the launch layer, with all the loading done inside init() before the layer is handed
 * back, and then moves on by itself. scene() wraps the layer that create() makes; init() fills the
 * shared texture, frame, armature and sound caches, puts up the image and queues one delayed call
 * to gotoMainPage(). That call reads the saved flags, builds the matching scene and fades to it.
 */
#include "Scenes/SplashScene.h"

#include "Game.h"
#include "GameEngine/AudioManager.h"
#include "GameEngine/DataManager.h"
#include "Rules/GameConstant.h"
#include "Scenes/OpeningScene.h"
#include "Scenes/TitleScene.h"
#include "Scenes/TutorialScene.h"

#include "Engine/Actions/Action.h"
#include "Engine/Armature/Armature.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/SpriteFrame.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Director.h"

#include <string>

std::shared_ptr<eng::Scene> SplashScene::scene() {
    auto scene = eng::Scene::create();
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

std::shared_ptr<SplashScene> SplashScene::create() {
    auto layer = std::make_shared<SplashScene>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool SplashScene::init() {
    setName("splash");

    // Only the text atlas depends on the language, so one of the two is loaded: ui_txt_jp on a
    // Japanese device, ui_txt_en on any other.
    const bool japanese = Game::isJapanese();
    const char* const atlases[] = {
        japanese ? "ui_txt_jp" : "ui_txt_en", "ui_bg", "ui_main", "ui_ingame", "ui_encyclopedia", "ui_iap"};
    for (const char* name : atlases) {
        const std::string base = std::string("artworks/UI/plist/") + name;
        eng::TextureCache::instance().load(base + ".pvr.ccz");
        eng::SpriteFrameCache::instance().addAtlas(base + ".plist");
    }

    auto& armatures = eng::ArmatureDataManager::instance();
    armatures.addArmatureFileInfo("char_ani/char_ani.ExportJson");
    armatures.addArmatureFileInfo("effect_library/effect_library.ExportJson");
    armatures.addArmatureFileInfo("opening_eff/opening_eff.ExportJson");

    AudioManager* audio = AudioManager::getInstance();
    for (const char* path : SOUND_BGM_LIST)
        audio->preloadFile(path);
    for (const char* path : SOUND_SFX_LIST)
        audio->preloadFile(path);

    auto splash = eng::Sprite::create("splash.png");
    splash->setPosition(Game::SCREEN_CENTER);
    addChild(splash);

    // The layer runs this action itself, so the captured pointer is still valid when the call
    // comes.
    runAction(
        eng::Sequence::create(eng::DelayTime::create(SHOW_TIME), eng::CallFunc::create([this] { gotoMainPage(); })));

    Game* game = Game::getInstance();
    game->setupUIClassObject();
    game->signInGameCenter();
    return true;
}

// The opening's flag is tested first: with neither flag set the opening runs, with only the
// opening's set the tutorial runs, and with both set the title opens.
void SplashScene::gotoMainPage() {
    DataManager* data = DataManager::getInstance();
    std::shared_ptr<eng::Scene> next;
    if (!data->loadData("KEY_IS_SHOWN_OPENING", false, true))
        next = OpeningScene::scene();
    else if (!data->loadData("KEY_IS_SHOWN_TUTORIAL", false, true))
        next = TutorialScene::scene(false);
    else
        next = TitleScene::scene();
    eng::Director::instance().replaceScene(eng::TransitionFade::create(FADE_TIME, next));
    // Nothing shows the splash picture again: its texture goes when the splash scene does.
    eng::TextureCache::instance().remove("splash.png");
}
