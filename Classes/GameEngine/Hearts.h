// A lives counter: up to a maximum of hearts, refilling by one heart per period of real time, also
// while the game is closed. The refill clock is a HeartManager, whose server time keeps a player
// who moves the device clock from earning hearts early. The endpoint comes from the settings
// SERVER_TIME_BASE_URL and SERVER_TIME_AUTH.
#pragma once

#include "GameEngine/ServerTime.h"

#include <memory>

class Heart {
public:
    static constexpr const char* SERVER_TIME_FILE = "getCurrentTime.php";

    /// Creates the refill clock with the configured endpoint; 5 hearts of 1800 s each.
    Heart();
    ~Heart();
    Heart(const Heart&) = delete;
    Heart& operator=(const Heart&) = delete;

    /// Sets the maximum and the period (seconds, at least 1), then loads and saves the count.
    void init(int maximum, int secondsPerHeart);
    void setServerInform(const std::string& base, const std::string& path, const std::string& credential);
    void setMaxHeart(int maximum) { maxHeart = maximum; }
    void setSecondPerHeart(int seconds) { secondPerHeart = seconds; }
    int getMaxHeart() const { return maxHeart; }
    int getSecondPerHeart() const { return secondPerHeart; }
    int getHeartCount() const { return heartCount; }
    /// Allows server requests (and sends one) or forbids them.
    void setCanGetServerTime(bool allowed);
    /// Asks the server for its time when allowed.
    void updateServerTime();
    /// Seconds until the next heart.
    int getTimerCountToNextHeart();

    /// One refill step, meant to be called periodically: one heart when a period has passed and
    /// the count is below the maximum. Does nothing while a server request is in flight.
    void tick();
    /// Adds `amount` hearts (no upper clamp). With `advanceClock`, and when the count stays below
    /// the maximum, the refill clock moves forward by the periods used.
    void addHeart(int amount, bool advanceClock);
    /// Spends `amount` hearts; false, changing nothing, when `amount` is below 1 or above the
    /// count. Falling below the maximum starts the refill clock now.
    bool removeHeart(int amount);

    /// Reads the count and credits the hearts earned while the game was closed.
    void loadData();
    void saveData();

    HeartManager& manager() { return *heartManager; }

private:
    std::unique_ptr<HeartManager> heartManager;
    int maxHeart = 5;
    int secondPerHeart = 1800;
    int heartCount = 0;
};
