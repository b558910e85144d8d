// The game-wide facade: one object for the whole run that wires the store, the rating prompt,
// game services, the host bridge, advertising and the maker's service together at start-up; owns
// the idle counter and the game in progress; holds the build mode and the screen metrics; and
// offers the text and animation helpers that every part of the game uses.
#pragma once

#include "GameEngine/Singleton.h"
#include "Plugins/Plugins.h"
#include "Rules/GameCenterListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Math/Geometry.h"

namespace eng {
class Node;
}
class Trillion;
class GameManager;
class SavedGameStorage;
class IAPNode;
class UIBackgroundNode;

/// Receives the results of purchases and restores.
class InAppPurchaseListener {
public:
    virtual ~InAppPurchaseListener() = default;
    virtual void onInAppPurchaseSuccess(const std::string& productName) = 0;
    virtual void onInAppPurchaseRestored(const std::string& productName) = 0;
};

/// Told when the player chose to rate the game.
class StoreReviewListener {
public:
    virtual ~StoreReviewListener() = default;
    virtual void onStoreReview() = 0;
};

/// Told how a share ended.
class SocialShareListener {
public:
    virtual ~SocialShareListener() = default;
    virtual void onSocialShareSuccess() = 0;
    virtual void onSocialShareFailed() = 0;
};

/// Receives the host's generic callbacks that nothing else takes.
class CommonListener {
public:
    virtual ~CommonListener() = default;
    virtual void onCommonCallback(const std::string& key, const std::string& value) = 0;
};

enum ShareTarget {
    SHARE_TARGET_DEFAULT = 0,
    SHARE_TARGET_FACEBOOK = 1,
    SHARE_TARGET_LINE = 2,
    SHARE_TARGET_MAIL = 3,
    SHARE_TARGET_TWITTER = 4,
    SHARE_TARGET_INSTAGRAM = 5,
};

enum GameMode {
    GAME_MODE_CHEAT = 0,
    GAME_MODE_DEBUG = 1,
    GAME_MODE_DEBUG_CHEAT = 2,
    GAME_MODE_HINT = 3,
    GAME_MODE_RELEASE = 4,
    GAME_MODE_UNKNOWN = 5,
};

/// The engine's language codes that the game tells apart.
enum LanguageCode {
    LANGUAGE_ENGLISH = 0,
    LANGUAGE_CHINESE = 1,
    LANGUAGE_CHINESE_CN = 2,
    LANGUAGE_JAPANESE = 10,
};

/// The facade: Game::getInstance() builds it on first use and runs its whole initialisation.
class Game : public plugins::StoreListener,
             public plugins::RatingListener,
             public plugins::GameServicesListener,
             public RenewableSingleton<Game> {
public:
    /// The facade if it has been built (and is not being destroyed), without building it.
    static Game* existingInstance();
    ~Game() override;

    /// The one-time wiring of start-up; a second call does nothing.
    void init();

    void setMode(GameMode mode);
    GameMode getMode() const { return mode; }
    bool isDebugMode() const;
    bool isCheatMode() const;
    bool isHintMode() const;

    /// The engine's language code (see LanguageCode).
    static int languageCode();
    /// True when that code is LANGUAGE_JAPANESE: artwork, fonts and advertising then take their
    /// Japanese variants.
    static bool isJapanese();
    /// "ja", "cn" or "en": the language as the maker's service wants it.
    static std::string getLanguage();
    /// True on screens of about 16:9 or taller.
    static bool isTallScreenSize();

    /// Advances the shared background; every scene but the splash calls it each frame.
    void update(float dt);

    Trillion* getTrillion() const { return trillion.get(); }
    GameManager* getGameManager() const { return gameManager.get(); }
    IAPNode* getIAPNode() const { return iapNode.get(); }
    UIBackgroundNode* getBackgroundNode() const { return backgroundNode.get(); }

    int getGameResultCount() const { return gameResultCount; }
    void setGameResultCount(int count) { gameResultCount = count; }
    bool getIsShownReview() const { return isShownReview; }
    void setIsShownReview(bool shown) { isShownReview = shown; }
    bool getIsPurchaseOrVideoActive() const { return isPurchaseOrVideoActive; }
    void setIsPurchaseOrVideoActive(bool active) { isPurchaseOrVideoActive = active; }
    bool isSigningIn() const { return signingIn; }
    void setSigningIn(bool value) { signingIn = value; }

    // Purchases.
    void setInAppPurchaseListener(InAppPurchaseListener* listener) { iapListener = listener; }
    InAppPurchaseListener* getInAppPurchaseListener() const { return iapListener; }
    void purchase(const std::string& productId);
    void restore();
    /// True from a purchase or restore until the store has reported its end.
    bool hasStoreOperationOpen() const { return storeOperations > 0; }
    void showIAPSpinner();
    void hideIAPSpinner();

    // Rating prompt and store page.
    void setStoreReviewListener(StoreReviewListener* listener) { storeReviewListener = listener; }
    void showReview(bool force);
    void showSignificantEventReview(bool force);
    void review();
    bool canShowReview() const;

    // Game services.
    void setGameCenterListener(GameCenterListener* listener) { gameCenterListener = listener; }
    void signInGameCenter();
    void signOutGameCenter();
    bool isSignedInGameCenter();
    std::string getGameCenterAccountId();
    std::string getGameCenterAccountInfo(const std::string& field);
    void submitScore(const std::string& leaderboard, long score);
    void retrieveScore(const std::string& leaderboard, int timeSpan, int collectionType);
    void showLeaderboard(const std::string& leaderboard, bool all);
    void unlockAchievement(const std::string& achievement);
    void incrementAchievement(const std::string& achievement, int steps);
    void showAchievements();
    void retrieveRanking(const std::string& leaderboard);

    // Social network.
    void logInFacebook();
    void logOutFacebook();
    bool isLoggedInFacebook();

    // Sharing.
    void setSocialShareListener(SocialShareListener* listener) { socialShareListener = listener; }
    void setCommonListener(CommonListener* listener) { commonListener = listener; }
    void shareScreenshot();
    void screenshotCallback(bool succeeded, const std::string& path, ShareTarget target);
    void setGameShareInfo(const std::string& imagePath);
    void share(ShareTarget target);

    // Shared nodes, banners, weekly prompt, idle catch-up.
    void setupUIClassObject();
    void setParentNode(eng::Node* scene);
    void showAdsBanner();
    void showAdsIABBanner();
    void showFBPromoteDialog();
    void calcTrillionAfterSleep();

    /// The host's generic callback.
    static void onCommonCallback(const std::string& key, const std::string& value);

    /// Decimal digits with `separator` between groups of `groupSize` digits (0: no groups).
    static std::string getNumToCommaString(uint64_t value, int groupSize, const std::string& separator);
    /// Splits at every occurrence of `delimiter`; an empty source gives no pieces and an empty
    /// delimiter gives the source as one piece.
    static std::vector<std::string> getDelimitedStringList(const std::string& source, const std::string& delimiter);
    /// getDelimitedStringList, then each piece read as atoi reads it.
    static std::vector<int> getDelimitedIntList(const std::string& source, const std::string& delimiter);
    /// Floating text: the node appears after `delay`, rises 60 points in 1 s and fades out after
    /// `duration`; removed at the end if asked.
    static void moveUpNode(eng::Node* node, float delay, float duration, bool removeAtEnd);

    static eng::Vec2 SCREEN_BASE_SIZE;
    static eng::Vec2 SCREEN_CENTER;
    static eng::Vec2 SCREEN_SIZE;
    static eng::Vec2 SCREEN_GL_SIZE;

private:
    friend class Singleton<Game>;
    Game();

    /// The maker's service login and the advertising set-up of the device's language.
    void initServicesAndAds();

    // Store events.
    void onStoreInitialized(bool ok) override;
    void onPurchaseSuccess(const plugins::Product& product) override;
    void onPurchaseFailure(const plugins::Product& product, const std::string& message) override;
    void onPurchaseCanceled(const plugins::Product& product) override;
    void onPurchaseRestored(const plugins::Product& product) override;
    void onProductRequestSuccess(const std::vector<plugins::Product>& products) override;
    void onProductRequestFailure(const std::string& message) override;
    void onRestoreComplete(bool ok, const std::string& message) override;
    // Rating prompt events.
    void onRatingPromptDisplayed() override {}
    void onRatingDeclined() override {}
    void onRatingRate() override;
    void onRatingRemindLater() override {}
    // Game-services events.
    void onConnectionStatusChanged(int status) override;
    void onScoreSubmitted(const std::string& leaderboard, long score, bool maxScoreAllTime, bool maxScoreWeek,
                          bool maxScoreToday) override;
    void onMyScore(const std::string& leaderboard, int timeSpan, int collectionType, long score) override;
    void onPlayerCenteredScores(const std::string& leaderboard, int timeSpan, int collectionType,
                                const std::string& json) override;
    void onIncrementalAchievementUnlocked(const std::string& achievement) override;
    void onIncrementalAchievementStep(const std::string& achievement, int step) override;
    void onAchievementUnlocked(const std::string& achievement, bool newlyUnlocked) override;

    std::unique_ptr<Trillion> trillion;
    std::unique_ptr<SavedGameStorage> gameStorage;
    std::unique_ptr<GameManager> gameManager;
    std::shared_ptr<IAPNode> iapNode;
    std::shared_ptr<UIBackgroundNode> backgroundNode;
    int gameResultCount = 0;
    bool isShownReview = false;
    bool isPurchaseOrVideoActive = false;
    bool signingIn = false;
    bool initialised = false;
    GameMode mode = GAME_MODE_UNKNOWN;
    CommonListener* commonListener = nullptr;
    InAppPurchaseListener* iapListener = nullptr;
    StoreReviewListener* storeReviewListener = nullptr;
    GameCenterListener* gameCenterListener = nullptr;
    SocialShareListener* socialShareListener = nullptr;
    /// Generation of the pending purchase-flag clearing; a newer purchase or restore cancels it.
    int purchaseFlagGeneration = 0;
    /// Purchases and restores asked of the store whose end it has not reported yet. The purchase
    /// flag stays set while any is left: the restore that the remove-ads offer runs first ends
    /// before the purchase that follows it.
    int storeOperations = 0;
    /// A purchase or a restore has ended: its flag clears once none is left.
    void endStoreOperation();
};
