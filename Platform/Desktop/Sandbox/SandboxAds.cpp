/*
 * Plays the part of an ad network with timers, sample pictures and sheets. A cache call waits on
 * an overlay timer and then reports success or failure; an interstitial or video goes from show
 * through the listener's consent to a sheet, whose callbacks send the remaining events. Events
 * pass through tell, which defers them, so a listener is not called from inside its own request.
 * The name in showing_ admits one ad at a time, from the accepted show until its sheet closes or
 * the listener declines.
 */
#include "Desktop/Sandbox/SandboxAds.h"

#include "Desktop/Host/AdFailure.h"
#include "Desktop/Host/SampleBanners.h"
#include "Desktop/Host/Sheets.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Director.h"
#include "GameEngine/LocalizationManager.h"

namespace desktop::sandbox {

namespace {

// Delayed network work runs on the overlay's timers, so it follows the engine's clock.
void after(float seconds, const std::string& key, const std::weak_ptr<void>& owner, std::function<void()> work) {
    host::Sheets::instance().overlay().scheduleOnce(
        [owner, work = std::move(work)](float) {
            // The timer belongs to the overlay and can outlast the service, so the work runs only
            // while the owner still exists.
            if (owner.lock()) work();
        },
        seconds, key);
}

bool isVideo(const std::string& location) {
    return location.find("Video") != std::string::npos;
}

} // namespace

// ---- Banners ------------------------------------------------------------------------------------

void SandboxBanners::tell(std::function<void(plugins::AdBannerListener&)> event) {
    // The listener is looked up at delivery: one set in the meantime gets the event, and with none
    // set the event is dropped.
    later(lifetime_, [this, event = std::move(event)] {
        if (listener_) event(*listener_);
    });
}

void SandboxBanners::place(const std::string& name) {
    // A banner is placed once per name, so cache and show may come in either order and be
    // repeated.
    if (placed_.count(name)) return;
    placed_.insert(name);
    const eng::Rect visible = eng::Director::instance().visibleRect();
    const float cx = visible.origin.x + visible.size.width / 2;
    if (name == "IABRect")
        host::placeBanner(name, {cx, visible.origin.y + host::BANNER_BAND + 130}, {300, 250});
    else
        host::placeBanner(name, {cx, visible.origin.y + 50}, {320, 50});
}

void SandboxBanners::cache(const std::string& name) {
    place(name);
    after(host::AD_LOAD_SECONDS, "sandbox.banner." + name, lifetime_, [this, name] {
        // The failure switch is read when the timer fires, so a change made during the wait still
        // decides the outcome.
        if (host::adFailure() == host::AdFailure::Load)
            tell([name](plugins::AdBannerListener& l) { l.onAdFailedToReceive(name, "no ad found"); });
        else
            tell([name](plugins::AdBannerListener& l) { l.onAdReceived(name); });
    });
}

void SandboxBanners::show(const std::string& name) {
    place(name);
    if (host::adFailure() == host::AdFailure::Load) return; // nothing was received to show
    host::setBannerVisible(name, true);
}

void SandboxBanners::hide(const std::string& name) {
    host::setBannerVisible(name, false);
}

// ---- Interstitials and rewarded videos ----------------------------------------------------------

void SandboxInterstitials::tell(std::function<void(plugins::AdInterstitialListener&)> event) {
    later(lifetime_, [this, event = std::move(event)] {
        if (listener_) event(*listener_);
    });
}

void SandboxInterstitials::cache(const std::string& location) {
    // A location already cached or loading is left alone, and this call brings no event of its
    // own.
    if (cached_.count(location) || loading_.count(location)) return;
    loading_.insert(location);
    after(host::AD_LOAD_SECONDS, "sandbox.cache." + location, lifetime_, [this, location] {
        // Cleared on failure too, otherwise the location could never be requested again.
        loading_.erase(location);
        if (host::adFailure() == host::AdFailure::Load) {
            tell([location](plugins::AdInterstitialListener& l) { l.onFailedToLoad(location, NO_AD_FOUND); });
            return;
        }
        cached_.insert(location);
        tell([location](plugins::AdInterstitialListener& l) { l.onCached(location); });
    });
}

void SandboxInterstitials::show(const std::string& location) {
    if (!showing_.empty()) {
        eng::logf("SandboxInterstitials: show refused, %s is on screen", showing_.c_str());
        return;
    }
    // A location need not be cached first: an ad that was not ready loads as it opens.
    if (host::adFailure() != host::AdFailure::None) {
        // Play gives code 1 and any other failure code 6. showing_ is still empty here, so a
        // failed show does not block the next.
        const int code = host::adFailure() == host::AdFailure::Play ? INTERNAL : NO_AD_FOUND;
        tell([location, code](plugins::AdInterstitialListener& l) { l.onFailedToLoad(location, code); });
        return;
    }
    showing_ = location; // taken now, so a second show before the answer is refused
    later(lifetime_, [this, location] {
        // Without a listener nobody can decline, and the ad opens.
        if (listener_ && !listener_->shouldDisplay(location)) {
            showing_.clear();
            return;
        }
        open(location);
    });
}

void SandboxInterstitials::open(const std::string& location) {
    // A showing uses up the cached ad, so hasCached is false until the location is cached again.
    cached_.erase(location);
    host::Sheet sheet;
    sheet.mark = LocalizedString("HOST_AD_SAMPLE", "Sample ad");
    sheet.picture = host::Sheet::Picture::SampleAd;
    // Display is reported when the sheet reaches the front, which may be well after open if other
    // sheets are ahead of it.
    sheet.onShown = guarded(lifetime_, [this, location] {
        tell([location](plugins::AdInterstitialListener& l) { l.onDisplay(location); });
    });
    // Shared by the early and the final button, so skipping and finishing end the same way; only
    // the countdown adds a reward.
    auto close = guarded(lifetime_, [this, location] { closed(location); });
    if (isVideo(location)) {
        sheet.kind = host::SheetKind::Video;
        sheet.title = LocalizedString("HOST_VIDEO_TITLE", "Rewarded video");
        sheet.pictureVariant = 2;
        sheet.body = LocalizedString("HOST_VIDEO_WATCH", "Watch to the end to get your reward.");
        sheet.countdownSeconds = host::VIDEO_SECONDS;
        sheet.buttons = {{host::SHEET_CANCEL, LocalizedString("HOST_SKIP", "Skip"), close}};
        sheet.onCountdownEnd = guarded(lifetime_, [this, location] {
            tell([location](plugins::AdInterstitialListener& l) { l.onReward(location, REWARD_AMOUNT); });
        });
        sheet.buttonsAfterCountdown = {{host::SHEET_OK, LocalizedString("HOST_CLOSE", "Close"), close}};
    } else {
        sheet.kind = host::SheetKind::Interstitial;
        sheet.title = LocalizedString("HOST_AD_TITLE", "Advertisement");
        sheet.pictureVariant = 1;
        sheet.buttons = {{host::SHEET_CANCEL, LocalizedString("HOST_CLOSE", "Close"), close}};
    }
    host::Sheets::instance().open(std::move(sheet));
}

void SandboxInterstitials::closed(const std::string& location) {
    // Cleared before the events go out, so a listener may show the next ad from its dismiss or
    // close handler.
    showing_.clear();
    tell([location](plugins::AdInterstitialListener& l) {
        l.onDismiss(location);
        l.onClose(location);
    });
    // The location left cached_ when the ad opened, so this starts a real load.
    if (autoCache_) cache(location);
}

void SandboxInterstitials::closeImpression() {
    if (showing_.empty()) return;
    const host::Sheet* front = host::Sheets::instance().front();
    // An ad still queued behind another kind of sheet is not closed. Cancel is tried first; a
    // video whose countdown has ended has only the OK button, which the second press reaches.
    if (front && (front->kind == host::SheetKind::Video || front->kind == host::SheetKind::Interstitial))
        if (!host::Sheets::instance().press(host::SHEET_CANCEL)) host::Sheets::instance().press(host::SHEET_OK);
}

} // namespace desktop::sandbox
