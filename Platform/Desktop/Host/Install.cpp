/*
 * Connects the desktop host to the game at start-up and gives the shell what it needs while no
 * frames run. Installation fills the registries of the host runtime and the plugins, then hands
 * the application its address and message handlers. The background functions look the host up
 * again through HostRuntime, so no pointer to it is kept here.
 */
#include "Desktop/Host/Install.h"

#include "Desktop/Host/AdFailure.h"
#include "Desktop/Host/DesktopHost.h"
#include "Desktop/Host/SampleBanners.h"
#include "Desktop/Host/Sheets.h"
#include "Desktop/Sandbox/SandboxAds.h"
#include "Desktop/Sandbox/SandboxGameServices.h"
#include "Desktop/Sandbox/SandboxSocial.h"
#include "Desktop/Sandbox/SandboxStore.h"
#include "Engine/App/Application.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Director.h"
#include "GameEngine/Settings.h"
#include "Plugins/Plugins.h"

#include <algorithm>
#include <cstdint>

namespace desktop::host {

void installDesktopServices(eng::Application& app) {
    HostRuntime::install(std::make_unique<DesktopHost>());
    plugins::install(std::make_unique<sandbox::SandboxStore>());
    plugins::install(std::make_unique<sandbox::SandboxRating>());
    plugins::install(std::make_unique<sandbox::SandboxGameServices>());
    plugins::install(std::make_unique<sandbox::SandboxSocial>());
    plugins::install(std::make_unique<sandbox::SandboxBanners>());
    plugins::install(std::make_unique<sandbox::SandboxInterstitials>());
    const std::string failure = Settings::get("SANDBOX_AD_FAILURE");
    setAdFailure(failure == "load" ? AdFailure::Load : failure == "play" ? AdFailure::Play : AdFailure::None);
    // Reading the switch back leaves an unset setting silent; only a non-empty value that fell
    // through to None is logged.
    if (!failure.empty() && adFailure() == AdFailure::None)
        eng::logf("Host: SANDBOX_AD_FAILURE [%s] is neither \"load\" nor \"play\"", failure.c_str());
    app.setOpenUrlHandler(openAddress);
    app.setMessageBoxHandler(showMessage);
}

// With 90 seconds to go this returns 60000, with 5 it returns 5000, and with a notification
// already due 0. Capping before the multiplication also keeps the result within an int.
int backgroundWaitMilliseconds() {
    const auto* host = dynamic_cast<const DesktopHost*>(HostRuntime::current());
    const int64_t seconds = host ? host->secondsToNextNotification() : -1;
    // The negative answer must leave before the cap, which would turn -1 into -1000.
    if (seconds < 0) return -1;
    // Waking at least once a minute keeps a clock change or a long suspend from delaying one much.
    return int(std::min<int64_t>(seconds, 60) * 1000);
}

void deliverBackgroundNotifications() {
    if (auto* host = dynamic_cast<DesktopHost*>(HostRuntime::current())) host->deliverDueNotifications();
}

// The banner map shares ownership of its nodes, so dropping the overlay alone would not release
// them.
void closeDesktopSheets() {
    Sheets::instance().clear();
    removeAllBanners();
    eng::Director::instance().setOverlay(nullptr);
}

} // namespace desktop::host
