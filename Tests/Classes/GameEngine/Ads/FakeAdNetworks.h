// Test doubles of the plugin package's two advertising networks.
#pragma once

#include "Plugins/Plugins.h"

#include <set>
#include <string>
#include <vector>

namespace adstest {

/// The plugin banner network: records every call as "verb name".
struct FakeBanners final : plugins::AdBannerService {
    plugins::AdBannerListener* listener = nullptr;
    std::vector<std::string> calls;
    void init() override { calls.push_back("init"); }
    void setListener(plugins::AdBannerListener* l) override { listener = l; }
    void cache(const std::string& name) override { calls.push_back("cache " + name); }
    void show(const std::string& name) override { calls.push_back("show " + name); }
    void hide(const std::string& name) override { calls.push_back("hide " + name); }
};

/// The plugin interstitial network: locations become ready when the test says so.
struct FakeInterstitials final : plugins::AdInterstitialService {
    plugins::AdInterstitialListener* listener = nullptr;
    std::vector<std::string> calls;
    std::set<std::string> cached;
    bool anyVisible = false;
    void init() override { calls.push_back("init"); }
    void setListener(plugins::AdInterstitialListener* l) override { listener = l; }
    void setAutoCacheAds(bool on) override { calls.push_back(on ? "autoCache on" : "autoCache off"); }
    void cache(const std::string& location) override { calls.push_back("cache " + location); }
    void show(const std::string& location) override { calls.push_back("show " + location); }
    bool hasCached(const std::string& location) override { return cached.count(location) > 0; }
    bool isAnyViewVisible() override { return anyVisible; }
    void closeImpression() override { calls.push_back("closeImpression"); }
};

} // namespace adstest
