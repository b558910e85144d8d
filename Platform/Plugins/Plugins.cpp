#include "Plugins/Plugins.h"

namespace plugins {

namespace {

// Requests return without any listener call, so code must not block its flow waiting for a
// purchase result.
class NoStore final : public StoreService {
public:
    void init() override {}
    void setListener(StoreListener*) override {}
    void purchase(const std::string&) override {}
    void restore() override {}
};

class NoRating final : public RatingService {
public:
    void init() override {}
    void setListener(RatingListener*) override {}
    void show(bool) override {}
    void userDidSignificantEvent(bool) override {}
};

// signIn changes nothing here: isSignedIn stays false and the account strings stay empty.
class NoGameServices final : public GameServicesService {
public:
    void init() override {}
    void setListener(GameServicesListener*) override {}
    void signIn() override {}
    void signOut() override {}
    bool isSignedIn() override { return false; }
    std::string accountId() override { return {}; }
    std::string accountInfo(const std::string&) override { return {}; }
    void submitScore(const std::string&, long) override {}
    void requestMyScore(const std::string&, int, int) override {}
    void requestPlayerCenteredScores(const std::string&, int, int, int) override {}
    void showLeaderboard(const std::string&) override {}
    void unlockAchievement(const std::string&) override {}
    void incrementAchievement(const std::string&, int) override {}
    void showAchievements() override {}
};

class NoSocial final : public SocialService {
public:
    void init() override {}
    void login() override {}
    void logout() override {}
    bool isLoggedIn() override { return false; }
};

class NoBanners final : public AdBannerService {
public:
    void init() override {}
    void setListener(AdBannerListener*) override {}
    void cache(const std::string&) override {}
    void show(const std::string&) override {}
    void hide(const std::string&) override {}
};

// hasCached stays false even after cache, so a caller that shows only cached locations never gets
// to show.
class NoInterstitials final : public AdInterstitialService {
public:
    void init() override {}
    void setListener(AdInterstitialListener*) override {}
    void setAutoCacheAds(bool) override {}
    void cache(const std::string&) override {}
    void show(const std::string&) override {}
    bool hasCached(const std::string&) override { return false; }
    bool isAnyViewVisible() override { return false; }
    void closeImpression() override {}
};

// Fallback must derive from Service. It is held by value beside the pointer, so get() has an
// object to return from the start.
template <typename Service, typename Fallback> struct Slot {
    std::unique_ptr<Service> installed;
    Fallback fallback;
    // Both branches yield a Service reference, so nothing is copied. With installed null this is
    // fallback; after an install it is the new object; after installing null it is the same
    // fallback again.
    Service& get() { return installed ? *installed : fallback; }
};

Slot<StoreService, NoStore> storeSlot;
Slot<RatingService, NoRating> ratingSlot;
Slot<GameServicesService, NoGameServices> gameServicesSlot;
Slot<SocialService, NoSocial> socialSlot;
Slot<AdBannerService, NoBanners> bannerSlot;
Slot<AdInterstitialService, NoInterstitials> interstitialSlot;

} // namespace

// Fetch the service anew for each use: a reference kept across an install may point to a destroyed
// object.
StoreService& store() {
    return storeSlot.get();
}
RatingService& rating() {
    return ratingSlot.get();
}
GameServicesService& gameServices() {
    return gameServicesSlot.get();
}
SocialService& social() {
    return socialSlot.get();
}
AdBannerService& adBanners() {
    return bannerSlot.get();
}
AdInterstitialService& adInterstitials() {
    return interstitialSlot.get();
}

// The pointer's type picks the overload, so a bare nullptr is ambiguous; pass an empty
// std::unique_ptr<StoreService> to clear this slot.
void install(std::unique_ptr<StoreService> service) {
    // Destroys the previous service. Neither init nor setListener is called on the new one, so a
    // listener set earlier does not carry over and the caller must set both up again.
    storeSlot.installed = std::move(service);
}
void install(std::unique_ptr<RatingService> service) {
    ratingSlot.installed = std::move(service);
}
void install(std::unique_ptr<GameServicesService> service) {
    gameServicesSlot.installed = std::move(service);
}
void install(std::unique_ptr<SocialService> service) {
    socialSlot.installed = std::move(service);
}
void install(std::unique_ptr<AdBannerService> service) {
    bannerSlot.installed = std::move(service);
}
void install(std::unique_ptr<AdInterstitialService> service) {
    interstitialSlot.installed = std::move(service);
}

} // namespace plugins
