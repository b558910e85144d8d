// The sandbox ad networks of every language but Japanese: sample banners and sample
// interstitials and rewarded videos, our own pictures marked as samples.
//
// Banners: "Banner" is a strip in the lowest 100 points, "IABRect" the rectangle above it (see
// SampleBanners.h). Caching a placement reports ad-received within a second; showing one never
// does, so a listener that shows again on that event does not loop.
//
// Interstitials and videos, by location: caching reports cached within a second (automatic
// caching caches a location again after each showing). A location shows whether or not it was
// cached first. Showing a location asks should-display,
// then opens a sheet: an "interstitial" that "host.cancel" closes, or, for a location containing
// "Video", a "video" sheet with a five-second countdown. "host.cancel" closes it early without a
// reward; when the count ends the reward is reported and "host.ok" closes it. Events come in
// the order display, reward (if watched), dismiss, close, then cached again.
//
// The failure switch (AdFailure.h): Load makes every caching report "no ad found" (code 6);
// Play makes every showing fail with code 1 and no sheet. Events reach the listener on the main
// thread in a later frame.
#pragma once

#include "Desktop/Sandbox/SandboxSupport.h"
#include "Plugins/AdBanners.h"
#include "Plugins/AdInterstitials.h"

#include <functional>
#include <set>
#include <string>

namespace desktop::sandbox {

class SandboxBanners final : public plugins::AdBannerService {
public:
    void init() override {}
    void setListener(plugins::AdBannerListener* listener) override { listener_ = listener; }
    void cache(const std::string& name) override;
    void show(const std::string& name) override;
    void hide(const std::string& name) override;

private:
    void place(const std::string& name);
    void tell(std::function<void(plugins::AdBannerListener&)> event);
    plugins::AdBannerListener* listener_ = nullptr;
    std::set<std::string> placed_;
    Lifetime lifetime_ = makeLifetime();
};

class SandboxInterstitials final : public plugins::AdInterstitialService {
public:
    /// The reward a watched video earns, in the network's units.
    static constexpr int REWARD_AMOUNT = 1;
    /// Load-error codes reported: no ad found, and an internal failure to play.
    static constexpr int NO_AD_FOUND = 6;
    static constexpr int INTERNAL = 1;

    void init() override {}
    void setListener(plugins::AdInterstitialListener* listener) override { listener_ = listener; }
    void setAutoCacheAds(bool autoCache) override { autoCache_ = autoCache; }
    void cache(const std::string& location) override;
    void show(const std::string& location) override;
    bool hasCached(const std::string& location) override { return cached_.count(location) > 0; }
    bool isAnyViewVisible() override { return !showing_.empty(); }
    void closeImpression() override;

private:
    void open(const std::string& location);
    void closed(const std::string& location);
    void tell(std::function<void(plugins::AdInterstitialListener&)> event);

    plugins::AdInterstitialListener* listener_ = nullptr;
    bool autoCache_ = false;
    std::set<std::string> cached_;
    std::set<std::string> loading_;
    std::string showing_;
    Lifetime lifetime_ = makeLifetime();
};

} // namespace desktop::sandbox
