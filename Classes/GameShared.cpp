// The facade's weekly prompt, idle catch-up, host callback dispatch and floating-text helper.
#include "Game.h"

#include "Engine/Actions/Action.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Node.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameEngine/CommonFunction.h"
#include "GameEngine/LocalizationManager.h"
#include "GameEngine/StoredTime.h"
#include "Idle/Trillion.h"

#include <algorithm>
#include <sstream>

namespace {
/// The weekly prompt comes back once at least seven days have passed.
constexpr int64_t FB_PROMPT_INTERVAL = 604799;
} // namespace

void Game::showFBPromoteDialog() {
    if (isJapanese()) return;
    LocalizationManager& texts = *LocalizationManager::getInstance();
    const std::string message = texts.getString("MSG_FB", "");
    const std::string cancel = texts.getString("CANCEL_TEXT", "");
    const std::string confirm = texts.getString("TXT_OK", "");
    const std::string link = texts.getString("LINK_FB", "");
    eng::SettingsStore& store = eng::SettingsStore::instance();
    const int64_t now = eng::Clock::current().epochSeconds();
    // A time past 2038 still compares correctly in the stored form, and a stored 0 still means
    // "never".
    const int32_t last = store.getInt("DIALOG_FB_LAST_TIME", 0);
    const int32_t nowStored = StoredTime::wrap(now);
    const int32_t elapsed = StoredTime::elapsed(nowStored, last);
    // The limit is one second short of seven days, so the test holds the prompt back up to and
    // including 604799 s and lets it through at 604800 s, which is 7 * 86400. With no stored time
    // the wait is skipped.
    if (last != 0 && elapsed <= FB_PROMPT_INTERVAL) return;
    CommonFunction::getInstance()->showDialogAds("Hollowfen Tech.", message, cancel, confirm, link);
    // Stamped without looking at the player's answer, so a cancelled prompt also waits a full
    // week.
    store.setInt("DIALOG_FB_LAST_TIME", nowStored);
}

void Game::calcTrillionAfterSleep() {
    if (!trillion) return;
    // Time away is produced in slices: 10000 s runs as 3600, 3600 and 2800. The loop does not run
    // when nothing is owed.
    for (int left = trillion->loadLocalTime(); left > 0; left -= Trillion::CATCH_UP_SLICE)
        trillion->processAddScore(static_cast<float>(std::min(left, Trillion::CATCH_UP_SLICE)));
    // Needed even when no time was credited: it stamps the clock, without which the next catch-up
    // would pay the same absence again or, on a first run, still find no saved clock.
    trillion->save();
}

void Game::onCommonCallback(const std::string& key, const std::string& value) {
    eng::logf("Game: onCommonCallback %s %s", key.c_str(), value.c_str());
    Game* game = existingInstance();
    if (!game) return;
    // A key goes to a special listener only while that listener is set; otherwise it falls
    // through, so a share result can still reach commonListener.
    if (game->socialShareListener && key.find("GameShare") != std::string::npos) {
        if (value == "1")
            game->socialShareListener->onSocialShareSuccess();
        else
            game->socialShareListener->onSocialShareFailed();
    } else if (game->gameCenterListener && key.find("GameCenter_Rank") != std::string::npos) {
        // Text that does not start with a number leaves the rank at 0.
        std::istringstream in(value);
        int rank = 0;
        in >> rank;
        game->gameCenterListener->onGameCenterRankRetrieved(key, rank);
    } else if (game->commonListener) {
        game->commonListener->onCommonCallback(key, value);
    }
}

// The node stays hidden for `delay`, then appears at once and rises 60 units from its position at
// the time of the call. The rise takes 1 s whatever `duration` is, so below 0.8 s the fade ends
// before the movement does.
void Game::moveUpNode(eng::Node* node, float delay, float duration, bool removeAtEnd) {
    if (!node) return;
    node->setCascadeOpacityEnabled(true);
    node->setOpacity(0);
    const eng::Vec2 target{node->position().x, node->position().y + 60};
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                          eng::EaseExponentialOut(eng::MoveTo::create(1.0f, target))));
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::FadeIn::create(0),
                                          eng::DelayTime::create(duration), eng::FadeOut::create(0.2f)));
    // Removal is timed to the end of the fade: delay 0.5 and duration 1 give 1.7 s. Without it the
    // node stays in the scene, invisible.
    if (removeAtEnd)
        node->runAction(
            eng::Sequence::create(eng::DelayTime::create(delay + duration + 0.2f), eng::RemoveSelf::create()));
}
