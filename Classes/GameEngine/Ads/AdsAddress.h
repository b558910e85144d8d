// Which web addresses the ads hub trusts, and the HTTP client it sends through.
//
// A page may load in place only when its real host (without user name, port or case) is a
// trusted host or a subdomain of it; a trusted name merely appearing elsewhere in the address
// does not count. An empty setting trusts nothing.
#pragma once

#include <string>
#include <vector>

namespace eng {
class HttpClient;
}

namespace AdsAddress {

/// The host of a setting that names a host, perhaps with a port ("www.example.com:8443" gives
/// "www.example.com"); "" for an empty setting.
std::string settingHost(const std::string& setting);
/// True when the real host of `url` is the host of `setting` or a subdomain of it.
bool isWithin(const std::string& url, const std::string& setting);
/// True for an address on the maker's web domain (the setting MAKER_WEB_DOMAIN).
bool isMakerPage(const std::string& url);
/// True for an address that a web-view ad may load in place: on the maker's web domain or on one
/// of the ad network's hosts (the setting IMOBILE_WEBVIEW_HOSTS, names separated by commas).
bool isTrustedAdPage(const std::string& url);
/// True for an address that the game's web views may fetch at all, redirects included: https, on
/// the maker's web domain or one of the ad network's hosts. Pages on other hosts, or without TLS,
/// never load inside the game.
bool mayLoadInView(const std::string& url);
/// The comma-separated names of a setting, trimmed, empty ones left out.
std::vector<std::string> settingList(const std::string& name);

/// Opens `url` in the platform's browser, outside the game.
void openInBrowser(const std::string& url);

/// The engine's HTTP client, trusting in addition the certificate authorities of the setting
/// CA_FILE when it names a file.
eng::HttpClient& httpClient();

} // namespace AdsAddress
