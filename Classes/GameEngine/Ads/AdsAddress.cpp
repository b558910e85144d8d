/*
 * Decides which web addresses may open inside the game by reducing both the address and the
 * configured names to hosts and comparing those. The checks build on each other: mayLoadInView()
 * demands the https scheme and then asks isTrustedAdPage(), which accepts the maker's domain or a
 * listed host through isWithin(). The lists come from the settings at each call.
 */
#include "GameEngine/Ads/AdsAddress.h"

#include "Engine/App/Application.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Net/Url.h"
#include "GameEngine/Settings.h"

#include <algorithm>
#include <cctype>

namespace AdsAddress {

std::string settingHost(const std::string& setting) {
    if (setting.empty()) return {};
    // A bare host name gets a scheme so that it parses as an address; a setting that already has
    // one is used unchanged.
    return eng::Url::host(setting.find("://") == std::string::npos ? "https://" + setting : setting);
}

bool isWithin(const std::string& url, const std::string& setting) {
    return eng::Url::hostIsWithin(eng::Url::host(url), settingHost(setting));
}

bool isMakerPage(const std::string& url) {
    return isWithin(url, Settings::get("MAKER_WEB_DOMAIN"));
}

bool isTrustedAdPage(const std::string& url) {
    if (isMakerPage(url)) return true;
    for (const std::string& host : settingList("IMOBILE_WEBVIEW_HOSTS"))
        if (isWithin(url, host)) return true;
    return false;
}

bool mayLoadInView(const std::string& url) {
    const std::string scheme = "https://";
    if (url.size() < scheme.size() || !std::equal(scheme.begin(), scheme.end(), url.begin(), [](char want, char got) {
            return want == std::tolower(static_cast<unsigned char>(got));
        }))
        return false;
    return isTrustedAdPage(url);
}

std::vector<std::string> settingList(const std::string& name) {
    std::vector<std::string> out;
    const std::string text = Settings::get(name);
    size_t start = 0;
    // The last piece has no comma after it, so its end is the text's length and the next start
    // lies beyond the limit, which ends the loop. "a, ,b" gives "a" and "b": the middle piece is
    // all blanks and is dropped.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        const size_t first = piece.find_first_not_of(" \t");
        const size_t last = piece.find_last_not_of(" \t");
        if (first != std::string::npos) out.push_back(piece.substr(first, last - first + 1));
        start = end + 1;
    }
    return out;
}

void openInBrowser(const std::string& url) {
    if (eng::Application* app = eng::Application::instance()) app->openURL(url);
}

eng::HttpClient& httpClient() {
    eng::HttpClient& client = eng::HttpClient::instance();
    const std::string caFile = Settings::get("CA_FILE");
    // Options are written back only when the file differs, and as a changed copy, so the client's
    // other options are kept.
    if (!caFile.empty() && client.options().caFile != caFile) {
        eng::HttpOptions options = client.options();
        options.caFile = caFile;
        client.setOptions(options);
    }
    return client;
}

} // namespace AdsAddress
