// The facade's store, rating prompt, game services, social network and sharing.
#include "Game.h"

#include "Engine/App/Application.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/TextFormat.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "GameEngine/CommonFunction.h"
#include "GameEngine/LocalizationManager.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
/// Seconds between a purchase result and the end of the purchase flag.
constexpr float PURCHASE_FLAG_DELAY = 0.5f;
// Together with `this` it identifies the timer, so scheduling and unscheduling must use the same
// name.
const char* const PURCHASE_FLAG_TIMER = "purchaseFlagClearing";
} // namespace

// ---- Purchases ------------------------------------------------------------------------------

void Game::purchase(const std::string& productId) {
    // Counted before the store is called, so a result that arrives during the call finds its
    // operation already counted.
    ++storeOperations;
    showIAPSpinner();
    plugins::store().purchase(productId);
}

// A restore counts as one operation however many products it brings back; onRestoreComplete() ends
// it, not the individual products.
void Game::restore() {
    ++storeOperations;
    showIAPSpinner();
    plugins::store().restore();
}

void Game::showIAPSpinner() {
    // A clearing still pending from an earlier result must not end this purchase's flag.
    eng::Director::instance().scheduler().unschedule(this, PURCHASE_FLAG_TIMER);
    isPurchaseOrVideoActive = true;
}

void Game::hideIAPSpinner() {
    // With two purchases under way, the first result takes the count from 2 to 1 and stops here;
    // the second takes it to 0 and schedules the clearing.
    if (storeOperations > 0) return; // another purchase or restore is still under way
    // The clearing runs on the director's clock, not on the overlay, so it happens whether or not
    // the overlay is in the running scene.
    eng::Director::instance().scheduler().schedule(
        this, {}, PURCHASE_FLAG_TIMER, [this](float) { isPurchaseOrVideoActive = false; }, 0, 0, PURCHASE_FLAG_DELAY,
        false);
}

// The count goes down before hideIAPSpinner() looks at it; the other way round, the last result
// would still see an operation under way and the flag would stay up.
void Game::endStoreOperation() {
    // A result that matches no counted operation must not push the count below 0, or the next
    // purchase would bring it only to 0 and lose its protection.
    if (storeOperations > 0) --storeOperations;
    hideIAPSpinner();
}

void Game::onStoreInitialized(bool) {}

// The flag is still up while the listener runs, since its clearing is only scheduled. The tracking
// call is made whether or not a listener is set.
void Game::onPurchaseSuccess(const plugins::Product& product) {
    endStoreOperation();
    if (iapListener) iapListener->onInAppPurchaseSuccess(product.name);
    CommonFunction::getInstance()->adBrixIAPTracking(product.transactionId, product.id, product.name,
                                                     product.priceValue, product.currencyCode);
}

// Does not lower the count. For a restore of three products this runs three times with the count
// still at 1, so the flag holds until onRestoreComplete().
void Game::onPurchaseRestored(const plugins::Product& product) {
    hideIAPSpinner();
    if (iapListener) iapListener->onInAppPurchaseRestored(product.name);
}

// No listener is told of a failure or a cancellation; both only end the operation.
void Game::onPurchaseFailure(const plugins::Product&, const std::string&) {
    endStoreOperation();
}
void Game::onPurchaseCanceled(const plugins::Product&) {
    endStoreOperation();
}
// Product requests are not counted as operations, so their results leave the count alone and
// cannot end the flag of a running purchase.
void Game::onProductRequestSuccess(const std::vector<plugins::Product>&) {
    hideIAPSpinner();
}
void Game::onProductRequestFailure(const std::string&) {
    hideIAPSpinner();
}
// The outcome is ignored on purpose of the count: a failed restore ends its operation just as a
// successful one does.
void Game::onRestoreComplete(bool, const std::string&) {
    endStoreOperation();
}

// ---- Rating prompt and store page -----------------------------------------------------------

void Game::showReview(bool force) {
    plugins::rating().show(force);
}
void Game::showSignificantEventReview(bool force) {
    plugins::rating().userDidSignificantEvent(force);
}

// The listener hears of the review before the page opens, and also when there is no application
// object to open it.
void Game::review() {
    if (storeReviewListener) storeReviewListener->onStoreReview();
    const std::string address =
        "https://store.qorvane.invalid/store/apps/details?id=" + CommonFunction::getInstance()->getPackageName();
    if (eng::Application* app = eng::Application::instance()) app->openURL(address);
}

// An exact match: the prompt is due at the third result only, not at the fourth or later.
bool Game::canShowReview() const {
    return gameResultCount == 3 && !isShownReview;
}

void Game::onRatingRate() {
    if (storeReviewListener) storeReviewListener->onStoreReview();
}

// ---- Game services --------------------------------------------------------------------------

void Game::signInGameCenter() {
    // Raised only for this explicit sign-in; those started by retrieveScore(), showLeaderboard()
    // and showAchievements() leave the flag as it is.
    signingIn = true;
    plugins::gameServices().signIn();
}

void Game::signOutGameCenter() {
    plugins::gameServices().signOut();
}
bool Game::isSignedInGameCenter() {
    return plugins::gameServices().isSignedIn();
}
std::string Game::getGameCenterAccountId() {
    return plugins::gameServices().accountId();
}
std::string Game::getGameCenterAccountInfo(const std::string& field) {
    return plugins::gameServices().accountInfo(field);
}
void Game::submitScore(const std::string& leaderboard, long score) {
    plugins::gameServices().submitScore(leaderboard, score);
}

// When signed out, this starts a sign-in and drops the request. Nothing repeats it afterwards, so
// the caller has to ask again.
void Game::retrieveScore(const std::string& leaderboard, int timeSpan, int collectionType) {
    if (isSignedInGameCenter())
        plugins::gameServices().requestMyScore(leaderboard, timeSpan, collectionType);
    else
        plugins::gameServices().signIn();
}

// `leaderboard` is ignored when `all` is set. As with scores, a signed-out call only starts the
// sign-in and the board must be requested again.
void Game::showLeaderboard(const std::string& leaderboard, bool all) {
    if (!isSignedInGameCenter()) {
        plugins::gameServices().signIn();
        return;
    }
    plugins::gameServices().showLeaderboard(all ? std::string() : leaderboard);
}

void Game::unlockAchievement(const std::string& achievement) {
    plugins::gameServices().unlockAchievement(achievement);
}
void Game::incrementAchievement(const std::string& achievement, int steps) {
    plugins::gameServices().incrementAchievement(achievement, steps);
}

void Game::showAchievements() {
    if (isSignedInGameCenter())
        plugins::gameServices().showAchievements();
    else
        plugins::gameServices().signIn();
}

// When signed out, the request is dropped silently, without starting a sign-in as retrieveScore()
// does.
void Game::retrieveRanking(const std::string& leaderboard) {
    if (isSignedInGameCenter()) plugins::gameServices().requestPlayerCenteredScores(leaderboard, 2, 2, 1);
}

void Game::onConnectionStatusChanged(int status) {
    if (gameCenterListener) gameCenterListener->onGameCenterConnectionStatusChanged(status);
}
void Game::onScoreSubmitted(const std::string& leaderboard, long score, bool maxScoreAllTime, bool maxScoreWeek,
                            bool maxScoreToday) {
    if (gameCenterListener)
        gameCenterListener->onGameCenterScoreSubmitted(leaderboard, score, maxScoreAllTime, maxScoreWeek,
                                                       maxScoreToday);
}
void Game::onMyScore(const std::string& leaderboard, int timeSpan, int collectionType, long score) {
    if (gameCenterListener)
        gameCenterListener->onGameCenterScoreRetrieved(leaderboard, timeSpan, collectionType, score);
}
void Game::onIncrementalAchievementUnlocked(const std::string& achievement) {
    if (gameCenterListener) gameCenterListener->onGameCenterIncrementalAchievementUnlocked(achievement);
}
void Game::onIncrementalAchievementStep(const std::string& achievement, int step) {
    if (gameCenterListener) gameCenterListener->onGameCenterIncrementalAchievementStep(achievement, step);
}
void Game::onAchievementUnlocked(const std::string& achievement, bool newlyUnlocked) {
    if (gameCenterListener) gameCenterListener->onGameCenterAchievementUnlocked(achievement, newlyUnlocked);
}

// Expects an array whose first element is an object with a numeric "rank". For the leaderboard
// "weekly" and [{"rank": 7}] the listener gets "GameCenter_Rank_weekly" and 7. Any other shape
// ends without a call to the listener.
void Game::onPlayerCenteredScores(const std::string& leaderboard, int, int, const std::string& json) {
    eng::logf("Game::onPlayerCenteredScores: %s", eng::logExcerpt(json).c_str());
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (doc.HasParseError()) {
        eng::logLine("Game: onPlayerCenteredScores parse json object failed.");
        return;
    }
    // The order matters: indexing is valid only on an array that has a first element, and
    // FindMember() below only on an object.
    if (!doc.IsArray() || doc.Empty() || !doc[0].IsObject()) return;
    const auto rank = doc[0].FindMember("rank");
    // A rank that is not a number, or lies outside the range of int, is ignored.
    if (rank == doc[0].MemberEnd() || !rank->value.IsNumber()) return;
    // GetDouble() accepts integer and fractional ranks alike; the fraction is cut towards zero, so
    // 7.9 becomes 7.
    const double value = std::trunc(rank->value.GetDouble());
    // Checked before the cast, since converting an out-of-range double to int is undefined.
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())) return;
    if (gameCenterListener)
        gameCenterListener->onGameCenterRankRetrieved("GameCenter_Rank_" + leaderboard, static_cast<int>(value));
}

// ---- Social network -------------------------------------------------------------------------

void Game::logInFacebook() {
    plugins::social().login();
}
void Game::logOutFacebook() {
    plugins::social().logout();
}
bool Game::isLoggedInFacebook() {
    return plugins::social().isLoggedIn();
}

// ---- Sharing --------------------------------------------------------------------------------

void Game::shareScreenshot() {
    const std::string path = eng::FileUtils::instance().writablePathFor("screenshot.png");
    // The callback holds its own copy of the path, as it may run after this function has returned.
    // It also holds `this`, so the object must still exist by then.
    eng::Director::instance().saveScreenshot(
        path, [this, path](bool ok) { screenshotCallback(ok, path, SHARE_TARGET_DEFAULT); });
}

// The share details are set before share() opens anything, because share() itself passes on
// neither the image nor the texts.
void Game::screenshotCallback(bool succeeded, const std::string& path, ShareTarget target) {
    if (!succeeded) {
        eng::logLine("ShareScene::screenshotCallback Screenshot failed.");
        return;
    }
    eng::logf("ShareScene::screenshotCallback Screenshot succeed. %s", path.c_str());
    setGameShareInfo(path);
    share(target);
}

void Game::setGameShareInfo(const std::string& imagePath) {
    LocalizationManager& texts = *LocalizationManager::getInstance();
    const std::string title = texts.getString("APP_NAME", "");
    // The remainder is 0, 1 or 2 and is passed as the argument of the text, so the wording can
    // vary from share to share.
    const std::string text = texts.getString("SHARE_TXT", {static_cast<int>(lrand48() % 3)}, "");
    const std::string link = texts.getString("SHARE_URL_AND", "");
    // The pointers belong to the local strings and to imagePath, so they are good only for the
    // duration of this call.
    CommonFunction::getInstance()->setGameShareInfo(title.c_str(), text.c_str(), link.c_str(), imagePath.c_str());
}

void Game::share(ShareTarget target) {
    CommonFunction& host = *CommonFunction::getInstance();
    switch (target) {
    case SHARE_TARGET_FACEBOOK:
        host.showGameShareFacebook();
        break;
    case SHARE_TARGET_LINE:
        host.showGameShareLine();
        break;
    case SHARE_TARGET_MAIL:
        host.showGameShareMail("");
        break;
    case SHARE_TARGET_TWITTER:
        host.showGameShareTwitter();
        break;
    case SHARE_TARGET_INSTAGRAM:
        host.showGameShareInstagram();
        break;
    // Targets without a case of their own, such as the SHARE_TARGET_DEFAULT passed by
    // shareScreenshot(), get the general share call.
    default:
        host.showGameShare();
        break;
    }
}
