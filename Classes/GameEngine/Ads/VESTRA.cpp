#include "GameEngine/Ads/VESTRA.h"

#include "Engine/Base/Log.h"
#include "Engine/Base/TextFormat.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/Util/Base64.h"
#include "Game.h"
#include "GameEngine/Ads/AdsAddress.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/CommonFunction.h"
#include "GameEngine/Settings.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* KEY_DEVICE_ID = "device_id";
constexpr const char* LOGIN_PATH = "/vestra/post/post_android.php";
constexpr const char* AUTH_USER = "admin";

/// `value` with every character that would change the form's fields percent-encoded: the field
/// and value separators, the escape and the space sign themselves, and control characters.
std::string formValue(const std::string& value) {
    std::string out;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '&' || c == '=' || c == '%' || c == '+' || byte < 0x20 || byte == 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

/// The text member `name` of a candidate, or null when it is absent or not a text.
const char* textMember(const rapidjson::Value& entry, const char* name) {
    if (!entry.IsObject()) return nullptr;
    const auto member = entry.FindMember(name);
    if (member == entry.MemberEnd() || !member->value.IsString()) return nullptr;
    return member->value.GetString();
}

/// The leading decimal number of `text` (white space and a sign allowed first), 0 when there is
/// none, held within the range of an int.
int leadingInt(const char* text) {
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

/// The member `name` of `doc` when it is an object; null when absent or of another type.
const rapidjson::Value* objectMember(const rapidjson::Document& doc, const char* name) {
    const auto member = doc.FindMember(name);
    if (member == doc.MemberEnd() || !member->value.IsObject()) return nullptr;
    return &member->value;
}

} // namespace

VESTRA::~VESTRA() = default;

std::string VESTRA::formBody(const std::string& packageName, const std::string& packageVersion,
                             const std::string& osVersion, const std::string& language, const std::string& model,
                             int deviceId) {
    std::string body = "pn=" + formValue(packageName) + "&pv=" + formValue(packageVersion) +
                       "&ov=" + formValue(osVersion) + "&lang=" + formValue(language) + "&model=" + formValue(model) +
                       "&json=1";
    if (deviceId > 0) body += "&id=" + std::to_string(deviceId);
    return body;
}

void VESTRA::logIn() {
    if (_requestInFlight) return;
    _requestInFlight = true;
    CommonFunction& host = *CommonFunction::getInstance();
    const std::string language = Game::isJapanese() ? "ja" : "en";

    eng::HttpRequest request;
    request.method = eng::HttpRequest::Method::Post;
    request.url = "https://" + Settings::get("VESTRA_HOST") + LOGIN_PATH;
    request.tag = "VESTRA";
    request.headers.push_back("Authorization: Basic " + eng::Base64::encode(std::string(AUTH_USER) + ":" +
                                                                            Settings::get("VESTRA_AUTH_PASSWORD")));
    request.body = formBody(host.getPackageName(), host.getPackageVersion(), host.getOSVersion(), language,
                            host.getModelName(), eng::SettingsStore::instance().getInt(KEY_DEVICE_ID, 0));
    eng::logf("VESTRA: logIn post data %s", request.body.c_str());
    eng::HttpClient& client = AdsAddress::httpClient();
    client.send(std::move(request), std::weak_ptr<const void>(_lifetime),
                [this, &client](const eng::HttpResponse& reply) { onHttpRequestCompleted(&client, &reply); });
}

void VESTRA::onHttpRequestCompleted(eng::HttpClient*, const eng::HttpResponse* response) {
    _requestInFlight = false;
    if (!response) return;
    // A reply cut short or over the client's bound may still carry a 200 status line: only the
    // client's verdict on the whole transfer says whether it can be believed.
    if (response->succeeded) eng::logLine("VESTRA: onHttpRequestCompleted login success!");
    if (_replyProcessed) return;
    eng::logf("VESTRA: onHttpRequestCompleted status code: %ld, tag = %s", response->code, response->tag.c_str());
    if (!response->succeeded) {
        eng::logf("VESTRA: onHttpRequestCompleted response failed, error buffer: %s",
                  eng::logExcerpt(response->error).c_str());
        return;
    }
    eng::logf("VESTRA: onHttpRequestCompleted json string: %s", eng::logExcerpt(response->body).c_str());
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(response->body.data(), response->body.size());
    if (doc.HasParseError()) {
        eng::logLine("VESTRA: onHttpRequestCompleted parse json object failed.");
        return;
    }
    if (!doc.IsObject()) {
        eng::logLine("VESTRA: onHttpRequestCompleted parse json is not an object.");
        return;
    }
    eng::SettingsStore& store = eng::SettingsStore::instance();
    const auto userId = doc.FindMember("USERID");
    if (userId != doc.MemberEnd() && userId->value.IsInt()) store.setInt(KEY_DEVICE_ID, userId->value.GetInt());

    bool used = false;
    for (const char* name : {"HOUSEAD", "HOUSEAD2", "HOUSEAD3"}) {
        if (used) break;
        if (const rapidjson::Value* entry = objectMember(doc, name)) used = getHouseAds(*entry);
    }
    if (objectMember(doc, "DIALOGAD")) AdsManager::getInstance()->setHasDialogAds(true);
    used = false;
    for (const char* name : {"DIALOGAD", "DIALOGAD2", "DIALOGAD3"}) {
        if (used) break;
        if (const rapidjson::Value* entry = objectMember(doc, name)) used = getDialogAds(*entry);
    }
    store.flush();
    _replyProcessed = true;
}

namespace {

/// One candidate of the reply: usable when it names its application, that application is not on
/// the device, and the message (`messageName`), the link and the frequency are all texts.
bool readCandidate(const rapidjson::Value& entry, const char* messageName, const char*& message, const char*& link,
                   int& frequency) {
    const char* scheme = textMember(entry, "URL_SCHEME");
    if (!scheme) return false;
    if (CommonFunction::getInstance()->isAppInstalled(scheme)) return false;
    message = textMember(entry, messageName);
    link = textMember(entry, "LINK_URL");
    const char* frequencyText = textMember(entry, "FREQUENCY");
    if (!message || !link || !frequencyText) return false;
    frequency = leadingInt(frequencyText);
    return true;
}

} // namespace

bool VESTRA::getHouseAds(const rapidjson::Value& entry) {
    const char *image = nullptr, *link = nullptr;
    int frequency = 0;
    if (!readCandidate(entry, "IMG_URL", image, link, frequency)) return false;
    AdsManager::getInstance()->setHouseAds(image, link, frequency);
    return true;
}

bool VESTRA::getDialogAds(const rapidjson::Value& entry) {
    const char *text = nullptr, *link = nullptr;
    int frequency = 0;
    if (!readCandidate(entry, "TEXT", text, link, frequency)) return false;
    AdsManager::getInstance()->setDialogAds(text, link, frequency);
    return true;
}
