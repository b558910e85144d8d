// The receiver of rewarded-video events. The title and game scenes implement it and register
// themselves with the ads hub while they are on screen.
#pragma once

class AdsVideoListener {
public:
    AdsVideoListener() = default;
    virtual ~AdsVideoListener() = default;

    /// A rewarded video can be shown now.
    virtual void onAdsVideoReady() = 0;
    /// A video started playing.
    virtual void onAdsVideoStarted() = 0;
    /// The video was watched far enough to earn its reward.
    virtual void onAdsVideoReward() = 0;
    /// The video was closed, with or without a reward, or it failed: the hub reports every
    /// failure here, so a scene grants nothing unless a reward came first.
    virtual void onAdsVideoClosed() = 0;
    /// A video failed. The hub never calls it (a failure arrives as a close).
    virtual void onAdsVideoFailed() = 0;
};
