// Puts the desktop's host and services in place for the game.
#pragma once

namespace eng {
class Application;
}

namespace desktop::host {

/// Installs the desktop host runtime and the sandbox store, rating prompt, game services, social
/// service and ad networks, and sends the application's message boxes and web addresses through
/// the host's sheets. Call it once the application exists and before it starts. Reads the
/// setting SANDBOX_AD_FAILURE for the ad networks' failure switch.
void installDesktopServices(eng::Application& app);

/// While no frame runs (the game in the background): how many milliseconds the shell may wait
/// before the next notification falls due (-1: for ever), and the delivery of those due now.
/// Both do nothing without the desktop host.
int backgroundWaitMilliseconds();
void deliverBackgroundNotifications();

/// Closes every sheet and banner and removes the host's overlay, while the GL context that drew
/// them still exists. The services stay installed.
void closeDesktopSheets();

} // namespace desktop::host
