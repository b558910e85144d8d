// The banner network: named placements that are cached, shown and hidden.
#pragma once

#include <string>

namespace plugins {

class AdBannerListener {
public:
    virtual ~AdBannerListener() = default;
    /// A placement has an ad ready (after caching, never after showing).
    virtual void onAdReceived(const std::string& name) = 0;
    virtual void onAdFailedToReceive(const std::string& name, const std::string& error) = 0;
    virtual void onAdWillPresentScreen(const std::string& name) = 0;
    virtual void onAdDidDismissScreen(const std::string& name) = 0;
    virtual void onAdWillDismissScreen(const std::string& name) = 0;
    virtual void onAdWillLeaveApplication(const std::string& name) = 0;
    virtual void onAdReward(const std::string& name, const std::string& currency, double amount) {
        (void)name, (void)currency, (void)amount;
    }
};

class AdBannerService {
public:
    virtual ~AdBannerService() = default;
    virtual void init() = 0;
    /// Not owned; null removes it.
    virtual void setListener(AdBannerListener* listener) = 0;
    virtual void cache(const std::string& name) = 0;
    virtual void show(const std::string& name) = 0;
    virtual void hide(const std::string& name) = 0;
};

} // namespace plugins
