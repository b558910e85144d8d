// The interstitial and rewarded-video network: named locations that are cached and shown.
#pragma once

#include <string>

namespace plugins {

class AdInterstitialListener {
public:
    virtual ~AdInterstitialListener() = default;
    virtual void onCached(const std::string& location) = 0;
    virtual bool shouldDisplay(const std::string& location) = 0;
    virtual void onDisplay(const std::string& location) = 0;
    virtual void onDismiss(const std::string& location) = 0;
    virtual void onClose(const std::string& location) = 0;
    virtual void onClick(const std::string& location) = 0;
    virtual void onReward(const std::string& location, int amount) = 0;
    /// Load-error codes: 6 no ad found, 16 assets download failure; others as the network says.
    virtual void onFailedToLoad(const std::string& location, int loadError) = 0;
    virtual void onFailToRecordClick(const std::string& location, unsigned clickError) = 0;
    virtual void onConfirmation() = 0;
    virtual void onCompleteStore() = 0;
};

class AdInterstitialService {
public:
    virtual ~AdInterstitialService() = default;
    virtual void init() = 0;
    /// Not owned; null removes it.
    virtual void setListener(AdInterstitialListener* listener) = 0;
    /// With automatic caching, a location is cached again after it has been shown.
    virtual void setAutoCacheAds(bool autoCache) = 0;
    virtual void cache(const std::string& location) = 0;
    virtual void show(const std::string& location) = 0;
    virtual bool hasCached(const std::string& location) = 0;
    virtual bool isAnyViewVisible() = 0;
    virtual void closeImpression() = 0;
};

} // namespace plugins
