// The refill clock of the hearts counter, kept honest by a server clock.
//
// HeartManager remembers the time from which refill periods count and, when allowed, asks the
// server-time endpoint for the real time with an HTTP POST (basic authentication). The first
// usable answer fixes the difference between the local and the server clock; every later answer
// yields how far the local clock has since been moved (the cheat offset), which then comes off
// every comparison. Times are whole seconds since the epoch in signed 32 bits; differences are
// taken modulo 2^32, and a stored 0 means never.
//
// A reply that fails, is not a JSON object or lacks a usable "timeInString" counts as a failed
// request and switches the correction off until a later answer. A reply that arrives after its
// manager is gone is dropped. Main thread only.
#pragma once

#include "Engine/Net/HttpClient.h"

#include <cstdint>
#include <memory>
#include <string>

class HeartManager {
public:
    /// Status values of getStatus().
    static constexpr int STATUS_READY = 0;
    static constexpr int STATUS_NO_REFILL_TIME = 1;
    static constexpr int STATUS_REQUESTING = 2;

    /// Loads the saved refill time and difference.
    HeartManager();
    /// Stops a request in flight; its reply is dropped.
    ~HeartManager();
    HeartManager(const HeartManager&) = delete;
    HeartManager& operator=(const HeartManager&) = delete;

    /// The endpoint: `base` (ending in "/") joined with `path`, and the credential "user:password"
    /// sent with basic authentication (none when empty). Builds the request.
    void setServerInform(const std::string& base, const std::string& path, const std::string& credential);
    void setServerAuth();
    /// Allows or forbids server requests; allowing sends one at once.
    void setCanGetServerTime(bool allowed);
    /// Sends a request when server requests are allowed.
    void updateServerTime();
    /// Sends the request unless one is in flight (or no endpoint was given).
    void updateCurrentTimeFromServer();
    /// Reads the host clock into the current time and returns it.
    int32_t updateCurrentTimeFromLocal();

    /// STATUS_REQUESTING while a request is in flight, else STATUS_NO_REFILL_TIME when no refill
    /// time is saved, else STATUS_READY.
    int getStatus() const;
    /// Whole periods of `period` seconds earned since the refill time; 0 unless ready or when
    /// `period` is below 1.
    int getNewHeartsCount(int period);
    /// Seconds until the next period completes (negative when one already has); 0 while a request
    /// is in flight or when `period` is below 1.
    int getNextHeartTime(int period);
    /// Moves the refill time forward by `count` periods; with no refill time yet, or with both
    /// arguments negative, the refill time becomes now. Saves the refill time.
    void addLastSaveTime(int count, int period);
    /// The refill time becomes now.
    void saveToCurrentTime();

    /// The reply handler of the server-time request.
    void onHttpRequestCompleted(const eng::HttpResponse& response);

    void loadData();
    /// Saves the refill time and, unless `onlyRefillTime`, the difference record.
    void saveData(bool onlyRefillTime);

    bool hasDifferenceRecord() const { return hasDiffRecord; }
    int32_t getDifference() const { return diffTime; }
    int32_t getCheatOffset() const { return cheatTime; }
    int32_t getRefillTime() const { return lastSaveTime; }
    int32_t getServerTime() const { return serverTime; }

private:
    bool corrected() const;

    bool canGetServerTime = false;
    bool hasDiffRecord = false;
    int32_t diffTime = 0;
    int32_t cheatTime = 0;
    int32_t lastSaveTime = 0;
    bool requesting = false;
    int32_t currentTime = 0;
    int32_t serverTime = 0;
    std::string baseAddress;
    std::string path;
    std::string credential;
    std::unique_ptr<eng::HttpRequest> request;
    int requestId = 0;
    // Replies are handed only to a manager whose token is still alive.
    std::shared_ptr<int> aliveToken = std::make_shared<int>(0);
};
