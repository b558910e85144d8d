/*
 * Runs tables of addresses through the host parser and the domain check, including ones built to
 * look like another host.
 */
#include "Engine/Net/Url.h"

#include <gtest/gtest.h>

namespace {

TEST(Url, HostIsTheRealHostWhateverTheRestOfTheAddressSays) {
    // The host comes out in lower case without user part, port or trailing dot, and text that
    // holds no host gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"https://Maker.Example/apps.html", "maker.example"},
        {"https://maker.example:8443/x?y=1", "maker.example"},
        {"https://evil.example/?maker.example", "evil.example"},
        {"https://maker.example@evil.example/", "evil.example"},
        {"https://www.maker.example./", "www.maker.example"},
        {"http://127.0.0.1:80/", "127.0.0.1"},
        {"market://details?id=x", "details"},
        {"not an address", ""},
        {"", ""},
    };
    for (const auto& [url, host] : cases)
        EXPECT_EQ(eng::Url::host(url), host) << url;
}

TEST(Url, HostIsWithinItsDomainOrASubdomain) {
    // A subdomain needs a dot before the domain, so evilmaker.example is not within maker.example.
    // Case is ignored, and an empty host or domain matches nothing.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"maker.example", "maker.example", true},
        {"ads.maker.example", "Maker.Example", true},
        {"evilmaker.example", "maker.example", false},
        {"maker.example.evil", "maker.example", false},
        {"maker.example", "", false},
        {"", "maker.example", false},
        {"a.invalid", "invalid", true},
    };
    for (const auto& [host, domain, within] : cases)
        EXPECT_EQ(eng::Url::hostIsWithin(host, domain), within) << host << " in " << domain;
}

} // namespace
