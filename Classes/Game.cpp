// The facade's construction, its one-time wiring at start-up, the build mode and the queries.
#include "Game.h"

#include "Engine/App/Application.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/View/GLView.h"
#include "GameEngine/CommonFunction.h"
#include "GameEngine/DataManager.h"
#include "GameEngine/Settings.h"
#include "Idle/Trillion.h"
#include "Rules/GameManager.h"
#include "Rules/SavedGameStorage.h"

#include <cstdlib>

// These four start at zero and are filled by the constructor, so any code that reads them before
// the facade exists sees zeros.
eng::Vec2 Game::SCREEN_BASE_SIZE;
eng::Vec2 Game::SCREEN_CENTER;
eng::Vec2 Game::SCREEN_SIZE;
eng::Vec2 Game::SCREEN_GL_SIZE;

namespace {

// Used only for the log line in setMode(). GAME_MODE_UNKNOWN and values outside the enum both take
// the default branch.
const char* modeName(GameMode mode) {
    switch (mode) {
    case GAME_MODE_CHEAT:
        return "Cheat";
    case GAME_MODE_DEBUG:
        return "Debug";
    case GAME_MODE_DEBUG_CHEAT:
        return "Debug & Cheat";
    case GAME_MODE_HINT:
        return "Hint";
    case GAME_MODE_RELEASE:
        return "Release";
    default:
        return "Unknown";
    }
}

} // namespace

Game* Game::existingInstance() {
    return _instance;
}

Game::Game() {
    eng::Director& director = eng::Director::instance();
    const eng::Rect visible = director.visibleRect();
    SCREEN_BASE_SIZE = {640, 1024};
    // The centre adds the origin of the visible rectangle to half its size, and SCREEN_SIZE is the
    // far corner, not the bare extent. With an origin of 20 and a width of 600, the centre lies at
    // x 320 and SCREEN_SIZE.x is 620.
    SCREEN_CENTER = {visible.origin.x + visible.size.width / 2, visible.origin.y + visible.size.height / 2};
    SCREEN_SIZE = {visible.origin.x + visible.size.width, visible.origin.y + visible.size.height};
    // Without a view the frame size keeps its earlier value, which is zero on the first
    // construction.
    if (const eng::GLView* view = director.view()) SCREEN_GL_SIZE = {view->frameSize().width, view->frameSize().height};
    eng::logf("Game: screen size %f x %f, frame size %f x %f", SCREEN_SIZE.x, SCREEN_SIZE.y, SCREEN_GL_SIZE.x,
              SCREEN_GL_SIZE.y);
    // Seeds the generator behind lrand48(), which GameApplication uses to pick the text of the
    // daily reminder.
    srand48(static_cast<long>(eng::Clock::current().epochSeconds()));
    mode = GAME_MODE_UNKNOWN;
    // No host callback is installed until init() has set up the plug-ins and the advertising.
    CommonFunction::getInstance()->setCommonCallback(nullptr);
    initialised = false;
}

Game::~Game() = default;

void Game::init() {
    if (initialised) return;
    // Set before the wiring rather than after it, so a call that comes back into init() from one
    // of the steps below returns at once.
    initialised = true;

    plugins::social().init();
    plugins::store().init();
    plugins::store().setListener(this);
    plugins::rating().init();
    plugins::rating().setListener(this);
    plugins::gameServices().init();
    plugins::gameServices().setListener(this);

    CommonFunction& host = *CommonFunction::getInstance();
    host.initGameShare();
    const std::string shareLink = Settings::get("SHARE_LINK");
    host.setGameShareInfo("Title", "Desc", shareLink.c_str(), "share.png");

    // Relies on the screen metrics from the constructor, because the Japanese banners are placed
    // by them.
    initServicesAndAds();

    host.setCommonCallback(&Game::onCommonCallback);

    trillion = std::make_unique<Trillion>();
    trillion->init();
    // The counter must exist and be initialised before its catch-up. GameApplication runs the same
    // catch-up on each return to the foreground.
    calcTrillionAfterSleep();
    showFBPromoteDialog();

    gameStorage = std::make_unique<SavedGameStorage>();
    GameServices services;
    // The closures capture this facade, so they must not be called after it is gone. They give the
    // rules access to scores, rankings and time without handing them the facade itself.
    services.submitScore = [this](const std::string& board, long score) { submitScore(board, score); };
    services.retrieveRanking = [this](const std::string& board) { retrieveRanking(board); };
    services.setGameCenterListener = [this](GameCenterListener* listener) { setGameCenterListener(listener); };
    services.currentTime = [] { return static_cast<long>(CommonFunction::getInstance()->getCurrentTime()); };
    // The manager is given the storage object, so the storage is made first. The member order in
    // the class also destroys the manager before the storage.
    gameManager = std::make_unique<GameManager>(*gameStorage, services);
    gameManager->init();

    host.initSpinner();

    DataManager& data = *DataManager::getInstance();
    // These stored values arrive after GameManager::init() has run, so during that call the facade
    // still reports its defaults, 0 and false.
    gameResultCount = data.loadData("KEY_GAME_RESULT_COUNT", 0, true);
    isShownReview = data.loadData("KEY_IS_SHOWN_REVIEW", false, true);
    isPurchaseOrVideoActive = false;
    signingIn = false;
}

void Game::setMode(GameMode value) {
    mode = value;
    eng::logf("Game mode set to %s", modeName(value));
}

// GAME_MODE_DEBUG_CHEAT counts as both debug and cheat, so this and isCheatMode() can be true
// together.
bool Game::isDebugMode() const {
    return mode == GAME_MODE_DEBUG || mode == GAME_MODE_DEBUG_CHEAT;
}
bool Game::isCheatMode() const {
    return mode == GAME_MODE_CHEAT || mode == GAME_MODE_DEBUG_CHEAT;
}
bool Game::isHintMode() const {
    return mode == GAME_MODE_HINT;
}

int Game::languageCode() {
    const eng::Application* app = eng::Application::instance();
    // Without an application object the game falls back to English, so the language queries also
    // work before the engine has started.
    return app ? app->languageCode() : LANGUAGE_ENGLISH;
}

bool Game::isJapanese() {
    return languageCode() == LANGUAGE_JAPANESE;
}

std::string Game::getLanguage() {
    switch (languageCode()) {
    case LANGUAGE_JAPANESE:
        return "ja";
    case LANGUAGE_CHINESE:
        return "cn";
    default:
        return "en";
    }
}

bool Game::isTallScreenSize() {
    // Avoids a division by zero while the metrics are unset. Otherwise 640 by 1280 gives 2.0 and
    // counts as tall, while 640 by 1024 gives 1.6 and does not.
    if (SCREEN_SIZE.x == 0) return false;
    return SCREEN_SIZE.y / SCREEN_SIZE.x >= 1.7777778f;
}
