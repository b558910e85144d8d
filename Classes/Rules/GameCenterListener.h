// Results of the game services (sign-in, leaderboards, achievements), as the facade delivers them.
// Names are leaderboard or achievement identifiers.
#pragma once

#include <string>

class GameCenterListener {
public:
    virtual ~GameCenterListener() = default;

    virtual void onGameCenterConnectionStatusChanged(int status) = 0;
    virtual void onGameCenterScoreSubmitted(const std::string& name, long score, bool today, bool week,
                                            bool allTime) = 0;
    virtual void onGameCenterScoreRetrieved(const std::string& name, int timeSpan, int type, long score) = 0;
    virtual void onGameCenterRankRetrieved(const std::string& name, int rank) = 0;
    virtual void onGameCenterIncrementalAchievementUnlocked(const std::string& name) = 0;
    virtual void onGameCenterIncrementalAchievementStep(const std::string& name, int step) = 0;
    virtual void onGameCenterAchievementUnlocked(const std::string& name, bool newlyUnlocked) = 0;
};
