// The sandbox game services: sign-in, leaderboards and achievements kept on this machine.
//
// Signing in always succeeds without a sheet (status 1000). Scores are kept per leaderboard in a
// file of the data folder with the time they were made, and shown in a "leaderboard" sheet
// titled as local. The player's rank is that of the latest score among the scores of its time
// span (0 today, 1 this week, 2 all time), reported as [{"rank":n}], or [] with no score.
// Results reach the listener on the main thread in a later frame.
#pragma once

#include "Desktop/Sandbox/SandboxSupport.h"
#include "Plugins/GameServices.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace desktop::sandbox {

class SandboxGameServices final : public plugins::GameServicesService {
public:
    static constexpr const char* FILE_NAME = "sandbox-game-services.json";
    static constexpr const char* ACCOUNT_ID = "local-player";
    /// Rows a leaderboard sheet shows.
    static constexpr size_t SHOWN_ROWS = 8;

    void init() override;
    void setListener(plugins::GameServicesListener* listener) override { listener_ = listener; }
    void signIn() override;
    void signOut() override { signedIn_ = false; }
    bool isSignedIn() override { return signedIn_; }
    std::string accountId() override { return ACCOUNT_ID; }
    /// "id" gives the account id, "name" and "displayName" the player's word for themself.
    std::string accountInfo(const std::string& field) override;
    void submitScore(const std::string& leaderboard, long score) override;
    void requestMyScore(const std::string& leaderboard, int timeSpan, int collectionType) override;
    void requestPlayerCenteredScores(const std::string& leaderboard, int timeSpan, int collectionType,
                                     int count) override;
    void showLeaderboard(const std::string& leaderboard) override;
    void unlockAchievement(const std::string& achievement) override;
    void incrementAchievement(const std::string& achievement, int steps) override;
    void showAchievements() override;

    /// The JSON of the player-centred reply for the rank (see above).
    std::string rankJson(const std::string& leaderboard, int timeSpan);

private:
    struct Score {
        long score = 0;
        int64_t time = 0; // seconds since the epoch on the engine's clock
    };
    struct Achievement {
        int steps = 0;
        bool unlocked = false;
    };
    void load();
    void save() const;
    std::vector<Score> inSpan(const std::string& leaderboard, int timeSpan) const;
    void tell(std::function<void(plugins::GameServicesListener&)> event);

    plugins::GameServicesListener* listener_ = nullptr;
    bool signedIn_ = false;
    std::map<std::string, std::vector<Score>> boards_; // in the order submitted
    std::map<std::string, Achievement> achievements_;
    Lifetime lifetime_ = makeLifetime();
};

} // namespace desktop::sandbox
