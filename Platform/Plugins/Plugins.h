// The installed plugin services. The platform installs its own at start-up; until then, and in
// tests, each service is a do-nothing version that answers false or empty and reports nothing.
#pragma once

#include "Plugins/AdBanners.h"
#include "Plugins/AdInterstitials.h"
#include "Plugins/GameServices.h"
#include "Plugins/Rating.h"
#include "Plugins/Social.h"
#include "Plugins/Store.h"

#include <memory>

namespace plugins {

StoreService& store();
RatingService& rating();
GameServicesService& gameServices();
SocialService& social();
AdBannerService& adBanners();
AdInterstitialService& adInterstitials();

/// Each replaces the service for the whole process; null restores the do-nothing version.
void install(std::unique_ptr<StoreService> service);
void install(std::unique_ptr<RatingService> service);
void install(std::unique_ptr<GameServicesService> service);
void install(std::unique_ptr<SocialService> service);
void install(std::unique_ptr<AdBannerService> service);
void install(std::unique_ptr<AdInterstitialService> service);

} // namespace plugins
