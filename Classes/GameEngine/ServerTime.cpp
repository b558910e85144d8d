/*
 * Measures refill periods from a saved start time, using the host clock corrected by what the
 * server reported. A request marks the manager as busy, and its reply either refreshes the offset
 * or clears the server time, which disables the correction. The refill time and the clock
 * difference are saved; the offset is not, so after a restart it is worked out again from the
 * first usable reply.
 */
#include "GameEngine/ServerTime.h"

#include "Engine/Base/Log.h"
#include "Engine/Util/Base64.h"
#include "GameEngine/CommonFunction.h"
#include "GameEngine/DataManager.h"
#include "GameEngine/StoredTime.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr const char* KEY_LAST_SAVE_TIME = "HM_LAST_SAVE_TIME";
constexpr const char* KEY_HAS_DT_RECORD = "HM_HAS_DT_RECORD";
constexpr const char* KEY_DIFF_TIME = "HM_DIFF_TIME";

using StoredTime::wrap;
int32_t minus(int32_t a, int32_t b) {
    return StoredTime::elapsed(a, b);
}

// An absent entry reads as "0", and one that fails to decrypt gives empty text, which strtoll also
// turns into 0, so both mean never. The default is a std::string because the character pointer
// overload is deleted.
int32_t loadTime(const char* key) {
    return wrap(std::strtoll(DataManager::getInstance()->loadData(key, std::string("0"), true).c_str(), nullptr, 10));
}

// The server time of a reply: the signed decimal number at the start of the text of the JSON
// object's member "timeInString". Nothing when there is none, or when it is 0 (which this class
// reads as "no server time").
bool parseServerTime(const std::string& body, int32_t& out) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    const auto member = doc.FindMember("timeInString");
    if (member == doc.MemberEnd() || !member->value.IsString()) return false;
    const char* text = member->value.GetString();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || v == 0) return false;
    out = wrap(v);
    // A nonzero number can still become 0 when reduced to 32 bits, as 4294967296 does, and 0 is
    // reserved for no server time.
    return out != 0;
}

} // namespace

HeartManager::HeartManager() {
    loadData();
}

HeartManager::~HeartManager() {
    if (requesting) eng::HttpClient::instance().cancel(requestId);
}

void HeartManager::setServerInform(const std::string& base, const std::string& filePath, const std::string& cred) {
    baseAddress = base;
    path = filePath;
    credential = cred;
    setServerAuth();
}

// Builds a fresh request each time, so changing the endpoint cannot leave an old Authorization
// header behind.
void HeartManager::setServerAuth() {
    request = std::make_unique<eng::HttpRequest>();
    request->method = eng::HttpRequest::Method::Post;
    request->url = baseAddress + path;
    if (!credential.empty()) request->headers.push_back("Authorization: Basic " + eng::Base64::encode(credential));
}

// Forbidding requests does not cancel one already in flight; its reply is still handled.
void HeartManager::setCanGetServerTime(bool allowed) {
    canGetServerTime = allowed;
    updateServerTime();
}

void HeartManager::updateServerTime() {
    if (canGetServerTime) updateCurrentTimeFromServer();
}

void HeartManager::updateCurrentTimeFromServer() {
    if (requesting || !request) return;
    // Set before sending, so that the reply handler is what clears it.
    requesting = true;
    requestId = eng::HttpClient::instance().send(
        *request, std::weak_ptr<const void>(aliveToken),
        [this](const eng::HttpResponse& response) { onHttpRequestCompleted(response); });
}

int32_t HeartManager::updateCurrentTimeFromLocal() {
    currentTime = CommonFunction::getInstance()->getCurrentTime();
    return currentTime;
}

int HeartManager::getStatus() const {
    if (requesting) return STATUS_REQUESTING;
    return lastSaveTime == 0 ? STATUS_NO_REFILL_TIME : STATUS_READY;
}

// The server time is not saved, so the correction stays off after a start until a reply has
// arrived, even when a difference record was loaded.
bool HeartManager::corrected() const {
    return canGetServerTime && hasDiffRecord && serverTime != 0;
}

int HeartManager::getNewHeartsCount(int period) {
    if (getStatus() != STATUS_READY || period < 1) return 0;
    updateCurrentTimeFromLocal();
    const int32_t offset = corrected() ? cheatTime : 0;
    // With local time 10000, offset 3600 and refill time 4000, 2400 s have passed, which is one
    // period of 1800. A result of zero or less, as after the clock was set back, earns nothing.
    const int32_t elapsed = minus(minus(currentTime, offset), lastSaveTime);
    return elapsed > 0 ? elapsed / period : 0;
}

int HeartManager::getNextHeartTime(int period) {
    if (requesting || period < 1) return 0;
    updateCurrentTimeFromLocal();
    int32_t left = minus(wrap(int64_t(lastSaveTime) + period), currentTime);
    // The offset is added here because it is taken off the current time, which is subtracted. With
    // refill time 4000, period 1800, local time 10000 and offset 3600 the result is -600: the
    // heart has been due for 600 s.
    if (corrected()) left = wrap(int64_t(left) + cheatTime);
    return left;
}

void HeartManager::addLastSaveTime(int count, int period) {
    updateCurrentTimeFromLocal();
    // Two negative arguments are the signal saveToCurrentTime uses to restart the clock rather
    // than advance it.
    if (lastSaveTime == 0 || (count < 0 && period < 0)) {
        const int32_t offset = canGetServerTime && serverTime != 0 ? cheatTime : 0;
        lastSaveTime = minus(currentTime, offset);
    } else if (period >= 1) {
        // Advancing by whole periods keeps the unused remainder. A refill time of 4000 plus one
        // period of 1800 becomes 5800, so at a corrected time of 6400 the next heart already has
        // 600 s behind it.
        lastSaveTime = wrap(int64_t(lastSaveTime) + int64_t(count) * period);
    }
    saveData(true);
}

void HeartManager::saveToCurrentTime() {
    addLastSaveTime(-1, -1);
}

void HeartManager::onHttpRequestCompleted(const eng::HttpResponse& response) {
    // Cleared before anything else, so that the early returns below cannot leave the status stuck
    // at requesting.
    requesting = false;
    if (!response.succeeded) {
        eng::logf("error buffer: %s", response.error.c_str());
        serverTime = 0;
        return;
    }
    int32_t received = 0;
    if (!parseServerTime(response.body, received)) {
        eng::logf("error buffer: %s", "the reply has no usable timeInString");
        serverTime = 0;
        return;
    }
    serverTime = received;
    updateCurrentTimeFromLocal();
    eng::logf("current server time: %ld", static_cast<long>(serverTime));
    eng::logf("current local time: %ld", static_cast<long>(currentTime));
    if (hasDiffRecord) {
        // If the first reply came at local 1000 and server 900, the difference is 100. A later
        // reply at local 5000 and server 1300 gives 5000 - 100 - 1300 = 3600, the seconds the
        // local clock was moved ahead.
        cheatTime = minus(minus(currentTime, diffTime), serverTime);
        eng::logf("HeartManager - cheat time: %ld", static_cast<long>(cheatTime));
    } else {
        hasDiffRecord = true;
        // The first reply only sets the baseline, so a clock that was already wrong by then counts
        // as unmoved.
        diffTime = minus(currentTime, serverTime);
        cheatTime = 0;
    }
    saveData(false);
}

void HeartManager::loadData() {
    lastSaveTime = loadTime(KEY_LAST_SAVE_TIME);
    hasDiffRecord = DataManager::getInstance()->loadData(KEY_HAS_DT_RECORD, false, true);
    diffTime = loadTime(KEY_DIFF_TIME);
}

void HeartManager::saveData(bool onlyRefillTime) {
    DataManager& dm = *DataManager::getInstance();
    // Keeps the three entries consistent on disk; inside a batch opened by Heart this one nests
    // and commits with the heart count.
    const DataManager::Batch batch;
    dm.saveData(KEY_LAST_SAVE_TIME, std::to_string(lastSaveTime), true);
    if (onlyRefillTime) return;
    dm.saveData(KEY_HAS_DT_RECORD, hasDiffRecord, true);
    dm.saveData(KEY_DIFF_TIME, std::to_string(diffTime), true);
}
