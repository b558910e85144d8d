// The desktop host: the host runtime the game's host bridge calls on the desktop.
//
// It answers the host methods that mean something here, by name and type descriptor, and lacks
// the rest (the caller then takes its neutral result):
// - device information (package, version, system, model) and the clock (the engine's clock, so
//   a virtual clock in tests moves it too);
// - local notifications: a schedule by tag that can be listed and cancelled, and delivered to
//   the desktop's notification service while the process lives (see NotificationSink);
// - sharing: a sheet that shows the screenshot, says where it was written and can open it; the
//   result comes back through the common callback under "GameShare" ("1" opened, "0" closed);
// - the dialog ads and the weekly prompt: a two-button sheet whose confirm opens the link;
// - the Japanese set-up's sample ad networks: banners in the window, interstitial sheets, and a
//   rewarded video whose events come back through the video natives (ready within a second,
//   then started, reward when watched to the end, closed, and ready again);
// - opening an address (see openAddress).
// Callbacks reach the game through the natives it registered, on the main thread, in a later
// frame than the call that caused them.
#pragma once

#include "GameEngine/HostRuntime.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace desktop::host {

/// One scheduled notification. Times are whole seconds on the engine's clock.
struct ScheduledNotification {
    std::string tag;
    std::string message;
    int64_t due = 0;
    bool repeat = false;
    int intervalMinutes = 0;
};

/// Receives a notification that has fallen due: the game's name and the message.
using NotificationSink = std::function<void(const std::string& title, const std::string& message)>;

/// Sends to the desktop's notification service (through notify-send, started directly) when the
/// session has one; otherwise logs one line. Never blocks the frame.
void sendDesktopNotification(const std::string& title, const std::string& message);

class DesktopHost final : public HostRuntime {
public:
    /// Delivery goes to `sink` (sendDesktopNotification when empty). Due notifications are
    /// looked at once a frame.
    explicit DesktopHost(NotificationSink sink = {});
    ~DesktopHost() override;

    bool hasHostObject() override { return true; }
    std::optional<HostValue> call(const std::string& name, const std::string& descriptor,
                                  const std::vector<HostValue>& args) override;
    void registerNatives(const std::vector<std::string>& names) override;

    /// The schedule, soonest first.
    std::vector<ScheduledNotification> notifications() const;
    /// Delivers every notification due by now; a repeating one is scheduled again. Runs once a
    /// frame, and the shell calls it while the game is in the background, when no frame runs.
    void deliverDueNotifications();
    /// Whole seconds from now to the next notification (0 when one is due), or -1 when none is
    /// scheduled: how long the shell may sleep in the background.
    int64_t secondsToNextNotification() const;
    /// Whether the Japanese set-up's rewarded video is loaded and not showing.
    bool videoReady() const { return videoReady_; }

private:
    using Handler = std::function<std::optional<HostValue>(const std::vector<HostValue>& args)>;
    void addMethods();
    void method(const std::string& name, const std::string& descriptor, Handler handler);
    void deliverCommon(const std::string& key, const std::string& value);
    void deliverVideo(int event);
    void loadVideo();
    void showVideo();
    void showInterstitial(int variant);
    void share();
    /// `work` made safe to run after this host has gone (it then does nothing): for timers and
    /// sheet buttons, which may outlive it.
    std::function<void()> guard(std::function<void()> work) const;

    std::map<std::string, std::pair<std::string, Handler>> methods_; // name -> descriptor, handler
    std::set<std::string> natives_;
    NotificationSink sink_;
    int pump_ = -1;
    bool notificationsRegistered_ = true;
    std::map<std::string, ScheduledNotification> schedule_;
    struct ShareInfo {
        std::string title, text, link, imagePath;
    } shareInfo_;
    bool imobileInited_ = false;
    std::set<std::string> imobileSpots_;
    bool videoInited_ = false;
    bool videoLoading_ = false;
    bool videoReady_ = false;
    bool videoShowing_ = false;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

/// Opens a web address in the desktop's browser: http and https only, started directly, never
/// through a shell. An address whose host ends in ".invalid" (the default of every address the
/// game has not been given) shows a short message sheet that no address is configured instead.
/// True when the browser was started.
bool openAddress(const std::string& url);

/// Shows a message sheet: a title, the words and an OK button.
void showMessage(const std::string& title, const std::string& message);

} // namespace desktop::host
