// The client of the maker's login and configuration service.
//
// Once per start-up the facade calls logIn(). The client posts the application's package name
// and version, the system version, the language and the device model, plus the device id that an
// earlier reply assigned; the JSON reply assigns or confirms the device id and may configure one
// house ad and one dialog ad, which go to the ads hub. The endpoint's host (VESTRA_HOST, may carry
// a port) and its password (VESTRA_AUTH_PASSWORD, never logged) are settings.
//
// Nothing is reported to the caller and nothing is retried by itself; a failed reply leaves the
// device id and the ads as they were. The request never blocks a frame: the reply arrives on the
// main thread in a later frame.
#pragma once

#include "GameEngine/Singleton.h"

#include <rapidjson/fwd.h>

#include <memory>
#include <string>

namespace eng {
class HttpClient;
struct HttpResponse;
} // namespace eng

/// The client: VESTRA::getInstance() makes it on the first call and keeps it for the run;
/// destroyInstance() lets the next call start afresh (tests).
class VESTRA : public RenewableSingleton<VESTRA> {
public:
    VESTRA(const VESTRA&) = delete;
    VESTRA& operator=(const VESTRA&) = delete;
    ~VESTRA();

    /// Sends the login request unless one is on its way.
    void logIn();
    /// The reply of the login request; null when no response arrived.
    void onHttpRequestCompleted(eng::HttpClient* client, const eng::HttpResponse* response);
    /// Applies one house-ad candidate of the reply; true when it was used.
    bool getHouseAds(const rapidjson::Value& entry);
    /// Applies one dialog-ad candidate of the reply; true when it was used.
    bool getDialogAds(const rapidjson::Value& entry);

    bool isRequestInFlight() const { return _requestInFlight; }
    bool isReplyProcessed() const { return _replyProcessed; }

    /// The login form's body for these values, each percent-encoded where it would change the
    /// form's fields ("&", "=", "%", "+" and control characters); `deviceId` is left out when it
    /// is not above 0.
    static std::string formBody(const std::string& packageName, const std::string& packageVersion,
                                const std::string& osVersion, const std::string& language, const std::string& model,
                                int deviceId);

private:
    friend class Singleton<VESTRA>;
    VESTRA() = default;

    bool _requestInFlight = false;
    bool _replyProcessed = false;
    /// Ends with the client, so that a reply still on its way is dropped.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};
