// What the title and the game scene do alike with purchases and rewarded videos: the purchase
// overlay around a restore or a purchase, and the audio, the flag and the network around a video.
//
// One purchase or restore at a time: while one waits on the store, none of the three below
// starts anything.
#pragma once

#include "Engine/Scene/Node.h"

#include <functional>

namespace SceneCommerce {

/// Called by the purchase overlay once a purchase or restore has been handled.
using DoneCallback = std::function<void(eng::Node* sender)>;

/// Attaches the purchase overlay to `scene` and restores earlier purchases.
void restore(eng::Node* scene, DoneCallback done);
/// Restores earlier purchases first, then starts the remove-ads purchase.
void buyRemoveAds(eng::Node* scene, DoneCallback done);
/// Buys coin pack `packIndex` (0 to 3); other indexes are refused.
void buyCoins(eng::Node* scene, int packIndex, DoneCallback done);

/// Starts a rewarded video: the one of the Japanese network on a Japanese device, otherwise the
/// other network's, and returns true: the scene has asked for a video, and only the next close or
/// failure is its answer. With no video ready it only says so in a message box and returns false.
bool startRewardedVideo();
/// The video has started: everything that plays pauses.
void onVideoStarted();
/// The video has gone: sound returns, the flag clears and `music` starts again. The networks also
/// report videos that fail to load in the background this way; unless the scene has `asked` for a
/// video, the close is one of those and changes nothing. Clears `asked`; true when it acted.
bool onVideoClosed(bool& asked, const char* music);
/// The video could not play: the message box, sound returns, the flag clears; no music. Like a
/// close, only when the scene has `asked` for a video, and it clears `asked`.
void onVideoFailed(bool& asked);

} // namespace SceneCommerce
