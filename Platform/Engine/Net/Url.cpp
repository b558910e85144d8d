/*
 * Parses addresses with libcurl's own URL parser and compares host names in one shared form, in
 * lower case and without trailing dots.
 */
#include "Engine/Net/Url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace eng::Url {

namespace {

std::string normalised(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    while (!name.empty() && name.back() == '.')
        name.pop_back();
    return name;
}

} // namespace

std::string host(const std::string& url) {
    CURLU* parsed = curl_url();
    std::string result;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* part = nullptr;
        if (curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) result = normalised(part);
        curl_free(part);
    }
    curl_url_cleanup(parsed);
    return result;
}

bool hostIsWithin(const std::string& host, const std::string& domain) {
    const std::string h = normalised(host);
    const std::string d = normalised(domain);
    if (d.empty() || h.empty()) return false;
    if (h == d) return true;
    // The dot required before the suffix keeps "notgood.example" out of "good.example" while
    // "a.good.example" passes. The size test comes first so that the index arithmetic cannot wrap
    // below zero.
    return h.size() > d.size() && h.compare(h.size() - d.size(), d.size(), d) == 0 && h[h.size() - d.size() - 1] == '.';
}

} // namespace eng::Url
