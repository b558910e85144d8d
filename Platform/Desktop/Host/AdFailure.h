// A switch that makes the sample ad networks fail, so tests and players can see the game cope.
#pragma once

namespace desktop::host {

enum class AdFailure {
    None, ///< every ad loads and plays
    Load, ///< no ad ever loads
    Play, ///< ads load but fail when shown
};

/// The switch for every sample network (the host's and the sandbox's). None at start; the
/// installer reads the setting SANDBOX_AD_FAILURE ("", "load" or "play").
AdFailure adFailure();
void setAdFailure(AdFailure failure);

/// Seconds a sample ad takes to load: a rewarded video is ready within a second of asking.
constexpr float AD_LOAD_SECONDS = 0.5f;
/// Seconds a sample rewarded video plays before it earns its reward.
constexpr int VIDEO_SECONDS = 5;

} // namespace desktop::host
