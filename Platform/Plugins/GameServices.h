// Game services: sign-in, leaderboards and achievements.
#pragma once

#include <string>

namespace plugins {

/// Connection status reported on sign-in: 1000 is "signed in".
constexpr int GAME_SERVICES_SIGNED_IN = 1000;

class GameServicesListener {
public:
    virtual ~GameServicesListener() = default;
    virtual void onConnectionStatusChanged(int status) = 0;
    virtual void onScoreSubmitted(const std::string& leaderboard, long score, bool maxScoreAllTime, bool maxScoreWeek,
                                  bool maxScoreToday) = 0;
    virtual void onMyScore(const std::string& leaderboard, int timeSpan, int collectionType, long score) = 0;
    /// `json` is an array of entries such as [{"rank":3}], or [] when there is none.
    virtual void onPlayerCenteredScores(const std::string& leaderboard, int timeSpan, int collectionType,
                                        const std::string& json) = 0;
    virtual void onIncrementalAchievementUnlocked(const std::string& achievement) = 0;
    virtual void onIncrementalAchievementStep(const std::string& achievement, int step) = 0;
    virtual void onAchievementUnlocked(const std::string& achievement, bool newlyUnlocked) = 0;
};

class GameServicesService {
public:
    virtual ~GameServicesService() = default;
    virtual void init() = 0;
    /// Not owned; null removes it.
    virtual void setListener(GameServicesListener* listener) = 0;
    virtual void signIn() = 0;
    virtual void signOut() = 0;
    virtual bool isSignedIn() = 0;
    virtual std::string accountId() = 0;
    virtual std::string accountInfo(const std::string& field) = 0;
    virtual void submitScore(const std::string& leaderboard, long score) = 0;
    virtual void requestMyScore(const std::string& leaderboard, int timeSpan, int collectionType) = 0;
    virtual void requestPlayerCenteredScores(const std::string& leaderboard, int timeSpan, int collectionType,
                                             int count) = 0;
    /// An empty name shows every leaderboard.
    virtual void showLeaderboard(const std::string& leaderboard) = 0;
    virtual void unlockAchievement(const std::string& achievement) = 0;
    virtual void incrementAchievement(const std::string& achievement, int steps) = 0;
    virtual void showAchievements() = 0;
};

} // namespace plugins
