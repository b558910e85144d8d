/*
 * Carries the game through launch, background and foreground. Launch fixes the design resolution
 * first, because building the facade reads the visible area, and then sets the mode and runs the
 * first scene. Going to the background pauses animation, ads and audio, schedules reminders and
 * saves; coming back undoes the pauses, credits the time away and withdraws the reminders. The two
 * halves depend on each other: the idle time saved on leaving is what the catch-up works from on
 * return.
 */
#include "GameApplication.h"

#include "Game.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/AudioManager.h"
#include "GameEngine/CommonFunction.h"
#include "GameEngine/LocalizationManager.h"
#include "GameEngine/NotificationManager.h"
#include "GameEngine/Settings.h"
#include "Idle/Trillion.h"
#include "Rules/GameManager.h"
#include "Scenes/SplashScene.h"

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/View/GLView.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Its ratio is 1024 / 640 = 1.6. The policy chosen at launch decides which of the two dimensions
// is kept when the device has another ratio.
const eng::Size designResolutionSize(640, 1024);

// Below this height-to-width ratio a device is a tablet and the design height fills the screen.
constexpr float TABLET_RATIO_LIMIT = 1.5f;

// The function-local static is built on first use, so it does not depend on the initialisation
// order of other globals. It owns the application, and gameStartHook() returns only a plain
// pointer to it.
std::unique_ptr<GameApplication>& owner() {
    static std::unique_ptr<GameApplication> app;
    return app;
}

} // namespace

eng::Application* gameStartHook() {
    eng::logf("main: gameStartHook creates the application");
    owner() = std::make_unique<GameApplication>();
    return owner().get();
}

GameApplication::~GameApplication() = default;

eng::GLContextAttributes GameApplication::glContextAttributes() const {
    eng::GLContextAttributes attributes;
    attributes.redBits = attributes.greenBits = attributes.blueBits = attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    return attributes;
}

bool GameApplication::applicationDidFinishLaunching() {
    eng::logf("%s", engineVersion());

    // The platform installs its view before launching; a view that exists is used as it is.
    eng::GLView* view = eng::Director::instance().view();
    if (view) {
        const eng::Size frame = view->frameSize();
        // The width test keeps a frame of zero width out of the division and sends it to the phone
        // branch. A frame of 768 by 1024 gives 1.33 and is a tablet; 640 by 1136 gives 1.775 and
        // is a phone.
        if (frame.width > 0 && frame.height / frame.width < TABLET_RATIO_LIMIT) {
            eng::logf("GameApplication: tablet mode, the fixed-height policy is in force");
            view->setDesignResolution(designResolutionSize, eng::ResolutionPolicy::FixedHeight);
        } else {
            eng::logf("GameApplication: phone mode, the fixed-width policy is in force");
            view->setDesignResolution(designResolutionSize, eng::ResolutionPolicy::FixedWidth);
        }
    }

    const std::string stars(71, '*');
    eng::logf("%s", stars.c_str());
    eng::logf("******************** REMEMBER TO SET THE GAME MODE ********************");
    eng::logf("%s", stars.c_str());

    // The first call builds and initialises the facade, so the resolution above must already be
    // set. The mode is still GAME_MODE_UNKNOWN during that work.
    Game* game = Game::getInstance();
    game->setMode(GAME_MODE_RELEASE);
    // Reads the mode, so it has to follow setMode(). With GAME_MODE_RELEASE the statistics stay
    // off.
    eng::Director::instance().setDisplayStats(game->isDebugMode());
    setAnimationInterval(1.0 / 60);
    eng::FileUtils::instance().addSearchPath("artworks");
    eng::Director::instance().runWithScene(SplashScene::scene());
    CommonFunction::getInstance()->startAIDLoading();
    foregroundCount = 0;
    return true;
}

// 21:00 of the next day is 45 hours after today's midnight, written here as 44 hours plus 60
// minutes. At 20:30 the result is 24 * 60 + 30 = 1470, and at 22:10 it is 22 * 60 + 50 = 1370. The
// 21:00 of the current day is never chosen, so the result runs from 1261 at 23:59 to 2700 at
// midnight.
int GameApplication::minutesToNextDay2100(int hour, int minute) {
    return (44 - hour) * 60 + (60 - minute);
}

void GameApplication::applicationDidEnterBackground() {
    eng::Director::instance().stopAnimation();
    AdsManager::getInstance()->pause();
    AudioManager::getInstance()->pauseAll(true);
    CommonFunction::getInstance()->stopAIDLoading();

    const time_t now = static_cast<time_t>(eng::Clock::current().epochSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    const int untilDaily = minutesToNextDay2100(local.tm_hour, local.tm_min);

    LocalizationManager* texts = LocalizationManager::getInstance();
    NotificationManager* notifications = NotificationManager::getInstance();
    // The delays are in minutes, like untilDaily: 1440 is one day and 4320 is three days.
    notifications->scheduleNotification(texts->getString("NOTIFICATION_DAY_1", ""), "DAY_1", 1440, 0, false, 0);
    notifications->scheduleNotification(texts->getString("NOTIFICATION_DAY_3", ""), "DAY_3", 4320, 0, false, 0);
    // Gives 0, 1 or 2, drawn anew on each trip to the background, as the index of the daily text.
    const int pick = static_cast<int>(lrand48() % 3);
    notifications->scheduleNotification(texts->getString("NOTIFICATION_DAILY_2100", {pick}, ""), "DAILY_2100",
                                        untilDaily, 0, true, 1440);

    Game* game = Game::getInstance();
    if (game->isDebugMode()) eng::logf("%s", notifications->getScheduledNotifications().c_str());
    // Records the moment of leaving for calcTrillionAfterSleep() on return.
    game->getTrillion()->saveLocalTime();
    game->getGameManager()->saveData();
    // A phone may now end the game without closing the store: what is saved goes into the store's
    // main file, so that a lost or damaged log costs only what comes after the return.
    eng::SettingsStore::instance().checkpoint();
}

void GameApplication::applicationWillEnterForeground() {
    eng::Director::instance().startAnimation();
    AdsManager::getInstance()->resume();
    AudioManager::getInstance()->resumeAll(true);

    Game* game = Game::getInstance();
    game->calcTrillionAfterSleep();
    game->showFBPromoteDialog();

    // Dialog ads are switched on at the second return after launch. The count then stays at 2, so
    // later returns match neither branch and the call is made once per launch.
    if (foregroundCount == 0) {
        foregroundCount = 1;
    } else if (foregroundCount == 1) {
        foregroundCount = 2;
        AdsManager::getInstance()->setEnableDialogAds(true);
    }
    // Each trip to the background schedules the reminders again, so the old ones are withdrawn
    // while the player is here.
    NotificationManager::getInstance()->cancelAllNotifications();

    if (!game->getIsPurchaseOrVideoActive() && !game->isSigningIn()) {
        if (Game::isJapanese())
            AdsManager::getInstance()->showImobile(Settings::get("IMOBILE_SPOT_RESUME"));
        else
            AdsManager::getInstance()->showChartboost("Static-Interstitial");
    }
    // Cleared only after the test above, so a sign-in that sent the player out of the game
    // suppresses the interstitial for that one return.
    game->setSigningIn(false);
    game->getGameManager()->refreshFreeCoinTimer();
}
