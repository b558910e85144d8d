/*
 * Answers the game's host calls on the desktop. The constructor fills a table from method name to
 * descriptor and handler, and call() looks each request up there and runs the handler at once.
 * Results that come later, such as video events and the outcome of sharing, go back through the
 * main queue to CommonFunction, and only if the game has registered the matching native. Ads,
 * messages and sharing open as sheets, while scheduled notifications wait in schedule_ until a
 * main-queue pump finds them due.
 */
#include "Desktop/Host/DesktopHost.h"

#include "Desktop/Host/AdFailure.h"
#include "Desktop/Host/SampleBanners.h"
#include "Desktop/Host/Sheets.h"
#include "Desktop/Host/Spawn.h"
#include "Desktop/Shell.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Net/Url.h"
#include "GameEngine/CommonFunction.h"
#include "GameEngine/LocalizationManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/utsname.h>

namespace desktop::host {

namespace {

constexpr const char* PACKAGE_NAME = "com.hollowfen.qorvane";
constexpr const char* APP_TITLE = "Qorvane";
constexpr const char* TEXT = "Ljava/lang/String;";

AdFailure failureSwitch = AdFailure::None;

// A missing argument or one of another type gives an empty string. The result refers into args or
// to the static, so a handler that keeps it past the call must copy it.
const std::string& text(const std::vector<HostValue>& args, size_t i) {
    static const std::string none;
    if (i >= args.size()) return none;
    const auto* s = std::get_if<std::string>(&args[i]);
    return s ? *s : none;
}
int32_t integer(const std::vector<HostValue>& args, size_t i) {
    if (i >= args.size()) return 0;
    const auto* v = std::get_if<int32_t>(&args[i]);
    return v ? *v : 0;
}
float real(const std::vector<HostValue>& args, size_t i) {
    if (i >= args.size()) return 0;
    const auto* v = std::get_if<float>(&args[i]);
    return v ? *v : 0;
}
bool flag(const std::vector<HostValue>& args, size_t i) {
    if (i >= args.size()) return false;
    const auto* v = std::get_if<bool>(&args[i]);
    return v && *v;
}

std::string descriptor(const std::string& parameters, const std::string& result) {
    return "(" + parameters + ")" + result;
}
std::string texts(int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += TEXT;
    return out;
}

int64_t now() {
    return eng::Clock::current().epochSeconds();
}

// Delayed host work runs on the overlay's timers, so it follows the engine's clock.
void after(float seconds, const std::string& key, std::function<void()> work) {
    Sheets::instance().overlay().scheduleOnce([work = std::move(work)](float) { work(); }, seconds, key);
}

// adstir and 3 give adstir.3, so equal ids of two networks stay two banners.
std::string bannerKey(const char* network, int id) {
    return std::string(network) + "." + std::to_string(id);
}

} // namespace

AdFailure adFailure() {
    return failureSwitch;
}
void setAdFailure(AdFailure failure) {
    failureSwitch = failure;
}

void sendDesktopNotification(const std::string& title, const std::string& message) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Without a session bus, the program or a successful start, the message goes to the log
    // instead. The -- ends the options, so a title or message that begins with a dash is still
    // taken as text.
    if (bus && *bus && onPath("notify-send") &&
        spawnDetached({"notify-send", "--app-name=" + std::string(APP_TITLE), "--", title, message}))
        return;
    eng::logf("DesktopHost: notification (no notification service): %s", message.c_str());
}

void showMessage(const std::string& title, const std::string& message) {
    Sheet sheet;
    sheet.kind = SheetKind::Message;
    sheet.title = title;
    sheet.body = message;
    sheet.buttons = {{SHEET_OK, LocalizedString("HOST_OK", "OK"), nullptr}};
    Sheets::instance().open(std::move(sheet));
}

bool openAddress(const std::string& url) {
    const std::string host = eng::Url::host(url);
    // invalid is a top-level domain reserved never to resolve, so such an address is a
    // placeholder. The player gets a message instead, and false says that nothing was opened.
    if (eng::Url::hostIsWithin(host, "invalid")) {
        showMessage(LocalizedString("APP_NAME", APP_TITLE),
                    LocalizedString("HOST_NO_ADDRESS", "No address is configured for this link."));
        return false;
    }
    return openInBrowser(url);
}

DesktopHost::DesktopHost(NotificationSink sink) : sink_(std::move(sink)) {
    if (!sink_) sink_ = sendDesktopNotification;
    addMethods();
    // The pump holds a bare this without guard(), so the destructor must remove it.
    pump_ = eng::MainQueue::addPump([this] { deliverDueNotifications(); });
}

DesktopHost::~DesktopHost() {
    eng::MainQueue::removePump(pump_);
}

std::function<void()> DesktopHost::guard(std::function<void()> work) const {
    // The weak pointer expires with the host's lifetime_; from then on the wrapped work is skipped
    // rather than run on a dead object. Sheets and overlay timers are not owned by the host, so
    // callbacks given to them that use this go through here.
    return [alive = std::weak_ptr<int>(lifetime_), work = std::move(work)] {
        if (alive.lock()) work();
    };
}

void DesktopHost::method(const std::string& name, const std::string& desc, Handler handler) {
    // The name alone is the key, so overloads cannot coexist: a second entry under one name
    // replaces the first.
    methods_[name] = {desc, std::move(handler)};
}

std::optional<HostValue> DesktopHost::call(const std::string& name, const std::string& desc,
                                           const std::vector<HostValue>& args) {
    const auto it = methods_.find(name);
    // The descriptor must match letter for letter, as in a JVM method lookup. nullopt means no
    // such method, while a method without a result answers with an empty HostValue.
    if (it == methods_.end() || it->second.first != desc) return std::nullopt;
    return it->second.second(args);
}

void DesktopHost::registerNatives(const std::vector<std::string>& names) {
    natives_.insert(names.begin(), names.end());
}

void DesktopHost::deliverCommon(const std::string& key, const std::string& value) {
    // Without the registered native the result is dropped. The closure copies both strings, so it
    // does not depend on the caller's.
    if (!natives_.count("onCommonCallback")) return;
    eng::MainQueue::post([key, value] { CommonFunction::deliverCommon(key, value); });
}

void DesktopHost::deliverVideo(int event) {
    // Indexed by VideoEvent, so the order must follow that enum and VIDEO_EVENT_COUNT must not
    // exceed the number of names.
    static const char* const names[] = {"onAdsVideoReady", "onAdsVideoStarted", "onAdsVideoReward", "onAdsVideoClosed",
                                        "onAdsVideoFailed"};
    if (event < 0 || event >= CommonFunction::VIDEO_EVENT_COUNT || !natives_.count(names[event])) return;
    eng::MainQueue::post(
        [event] { CommonFunction::deliverVideoEvent(static_cast<CommonFunction::VideoEvent>(event)); });
}

// ---- Notifications --------------------------------------------------------------------------

std::vector<ScheduledNotification> DesktopHost::notifications() const {
    std::vector<ScheduledNotification> out;
    for (const auto& [tag, n] : schedule_)
        out.push_back(n);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    return out;
}

// -1 means nothing is scheduled, 0 that something is already due. With entries due at 1300 and
// 1900 and the time at 1000, the answer is 300.
int64_t DesktopHost::secondsToNextNotification() const {
    int64_t soonest = -1;
    for (const auto& [tag, n] : schedule_)
        if (soonest < 0 || n.due < soonest) soonest = n.due;
    return soonest < 0 ? -1 : std::max<int64_t>(0, soonest - now());
}

void DesktopHost::deliverDueNotifications() {
    if (schedule_.empty()) return;
    const int64_t t = now();
    for (auto it = schedule_.begin(); it != schedule_.end();) {
        ScheduledNotification& n = it->second;
        if (n.due > t) {
            ++it;
            continue;
        }
        // The sink runs while the loop stands on this entry, and n is used again after it, so it
        // must not cancel notifications.
        sink_(LocalizedString("APP_NAME", APP_TITLE), n.message);
        if (n.repeat && n.intervalMinutes > 0) {
            // Ten minutes make a step of 600. Due at 1000 with the time at 2500, 1500 / 600 is 2,
            // so three steps lead to 2800, the first turn after now. When the time equals due, 0 /
            // 600 + 1 still moves one step, so the entry does not fire twice in that second.
            const int64_t step = int64_t(n.intervalMinutes) * 60;
            n.due += ((t - n.due) / step + 1) * step; // a long sleep delivers once, not once per missed turn
            ++it;
        } else {
            // Repeating entries without a positive interval end here as well, which also keeps the
            // division above from being by zero.
            it = schedule_.erase(it);
        }
    }
}

// ---- Ads of the Japanese set-up -------------------------------------------------------------

void DesktopHost::loadVideo() {
    // At most one video is loading or waiting, so a repeated call changes nothing. That lets init,
    // a refused show and a closed video call this without checking first.
    if (videoLoading_ || videoReady_) return;
    videoLoading_ = true;
    after(AD_LOAD_SECONDS, "host.video.load", guard([this] {
              videoLoading_ = false;
              // The switch is read when the load ends, not when it starts. A failed load does not
              // retry by itself.
              if (adFailure() == AdFailure::Load) {
                  deliverVideo(CommonFunction::VIDEO_FAILED);
                  return;
              }
              videoReady_ = true;
              deliverVideo(CommonFunction::VIDEO_READY);
          }));
}

void DesktopHost::showVideo() {
    // Refused when no video is ready, when one is on screen, or when the switch makes playing
    // fail. A new load is asked for unless a video is showing, since closing that one loads the
    // next. Under AdFailure::Play the ready video stays, so loadVideo returns at once.
    if (!videoReady_ || videoShowing_ || adFailure() == AdFailure::Play) {
        eng::logf("DesktopHost: showAdfurikunVideo failed [%s]", videoShowing_ ? "Showing"
                                                                 : videoReady_ ? "Play"
                                                                               : "NotReady");
        deliverVideo(CommonFunction::VIDEO_FAILED);
        if (!videoShowing_) loadVideo();
        return;
    }
    // The ready video is used up as it starts, so isAdfurikunVideoReady answers false until the
    // next load ends.
    videoReady_ = false;
    videoShowing_ = true;
    // Skip and Close share this, so VIDEO_CLOSED comes either way. Watched to the end, the game
    // gets STARTED, REWARD after the countdown, then CLOSED; skipped, it gets STARTED and CLOSED
    // without the reward.
    auto closed = guard([this] {
        videoShowing_ = false;
        deliverVideo(CommonFunction::VIDEO_CLOSED);
        loadVideo();
    });
    Sheet sheet;
    sheet.kind = SheetKind::Video;
    sheet.title = LocalizedString("HOST_VIDEO_TITLE", "Rewarded video");
    sheet.mark = LocalizedString("HOST_AD_SAMPLE", "Sample ad");
    sheet.picture = Sheet::Picture::SampleAd;
    sheet.pictureVariant = 2;
    sheet.body = LocalizedString("HOST_VIDEO_WATCH", "Watch to the end to get your reward.");
    sheet.countdownSeconds = VIDEO_SECONDS;
    sheet.buttons = {{SHEET_CANCEL, LocalizedString("HOST_SKIP", "Skip"), closed}};
    sheet.onShown = guard([this] { deliverVideo(CommonFunction::VIDEO_STARTED); });
    sheet.onCountdownEnd = guard([this] { deliverVideo(CommonFunction::VIDEO_REWARD); });
    sheet.buttonsAfterCountdown = {{SHEET_OK, LocalizedString("HOST_CLOSE", "Close"), closed}};
    Sheets::instance().open(std::move(sheet));
}

void DesktopHost::showInterstitial(int variant) {
    if (adFailure() != AdFailure::None) {
        eng::logLine("DesktopHost: interstitial failed [NoAd]");
        return;
    }
    Sheet sheet;
    sheet.kind = SheetKind::Interstitial;
    sheet.title = LocalizedString("HOST_AD_TITLE", "Advertisement");
    sheet.mark = LocalizedString("HOST_AD_SAMPLE", "Sample ad");
    sheet.picture = Sheet::Picture::SampleAd;
    sheet.pictureVariant = variant;
    sheet.buttons = {{SHEET_CANCEL, LocalizedString("HOST_CLOSE", "Close"), nullptr}};
    Sheets::instance().open(std::move(sheet));
}

// ---- Sharing ------------------------------------------------------------------------------------

void DesktopHost::share() {
    // Copied, because setGameShareInfo may replace shareInfo_ while the sheet is still open.
    const std::string path = shareInfo_.imagePath;
    Sheet sheet;
    sheet.kind = SheetKind::Share;
    sheet.title = LocalizedString("HOST_SHARE_TITLE", "Share");
    sheet.picture = Sheet::Picture::Screenshot;
    sheet.screenshotPath = path;
    sheet.body = LocalizedString("HOST_SHARE_SAVED", "Screenshot saved.");
    sheet.detail = path;
    sheet.buttons = {
        {SHEET_CANCEL, LocalizedString("HOST_CLOSE", "Close"), guard([this] { deliverCommon("GameShare", "0"); })},
        {SHEET_OK, LocalizedString("HOST_OPEN", "Open"), guard([this, path] {
             // With ec, a file that cannot be examined gives false instead of an exception. An
             // absolute path begins with a slash, so xdg-open cannot take it for an option. The 1
             // reported means that the viewer was started, not that anything was shared.
             std::error_code ec;
             // Only a file of ours, by its full path, goes to the viewer.
             const bool ok = std::filesystem::path(path).is_absolute() && std::filesystem::is_regular_file(path, ec) &&
                             spawnDetached({"xdg-open", path});
             deliverCommon("GameShare", ok ? "1" : "0");
         })}};
    Sheets::instance().open(std::move(sheet));
}

// ---- The method table ---------------------------------------------------------------------------

void DesktopHost::addMethods() {
    // Each descriptor fixes what its handler finds at each index of args, so the two must be
    // changed together. The handlers may hold a bare this, since the table belongs to the host;
    // work they hand to a sheet or timer must not.
    const std::string S = TEXT;
    // Wraps work without a result. Returning HostValue{} rather than nullopt tells the caller that
    // the method exists and ran.
    auto none = [](auto work) {
        return [work](const std::vector<HostValue>& args) -> std::optional<HostValue> {
            work(args);
            return HostValue{};
        };
    };

    // Device information and the clock.
    method("getPackageName", descriptor("", S), [](const auto&) { return HostValue{std::string(PACKAGE_NAME)}; });
    method("getPackageVersion", descriptor("", S), [](const auto&) { return HostValue{std::string(QORVANE_VERSION)}; });
    method("getOSVersion", descriptor("", S), [](const auto&) {
        utsname u{};
        return HostValue{uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : std::string("Linux")};
    });
    method("getModelName", descriptor("", S), [](const auto&) {
        utsname u{};
        return HostValue{uname(&u) == 0 ? std::string("Desktop (") + u.machine + ")" : std::string("Desktop")};
    });
    method("getCurrentTime", descriptor("", "J"), [](const auto&) { return HostValue{int64_t(now())}; });
    method("isTablet", descriptor("", "Z"), [](const auto&) { return HostValue{false}; });

    // Notifications.
    method("registerNotifications", descriptor("", "Z"), [this](const auto&) {
        notificationsRegistered_ = true;
        return HostValue{true};
    });
    // Only new schedules are refused from here on; entries already in schedule_ stay and are still
    // delivered.
    method("unregisterNotifications", descriptor("", "V"),
           none([this](const auto&) { notificationsRegistered_ = false; }));
    method("scheduleNotification", descriptor(S + S + "IIZI", "V"), none([this](const auto& a) {
               if (!notificationsRegistered_) return;
               ScheduledNotification n;
               n.message = text(a, 0);
               n.tag = text(a, 1);
               // The delay is minutes plus seconds: 90 and 30 give 5430 seconds from now. Minutes
               // are widened to 64 bits before the multiplication, so large counts do not
               // overflow.
               n.due = now() + int64_t(integer(a, 2)) * 60 + integer(a, 3);
               n.repeat = flag(a, 4);
               n.intervalMinutes = integer(a, 5);
               schedule_[n.tag] = n; // a tag scheduled again replaces the earlier one
           }));
    method("isNotificationScheduled", descriptor(S, "Z"),
           [this](const auto& a) { return HostValue{schedule_.count(text(a, 0)) > 0}; });
    method("getScheduledNotifications", descriptor("", S), [this](const auto&) {
        // The answer is a JSON array, soonest first, with due in epoch seconds. Explicit lengths
        // keep a zero byte from cutting a text short.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        w.StartArray();
        for (const auto& n : notifications()) {
            w.StartObject();
            w.Key("tag");
            w.String(n.tag.c_str(), rapidjson::SizeType(n.tag.size()));
            w.Key("message");
            w.String(n.message.c_str(), rapidjson::SizeType(n.message.size()));
            w.Key("due");
            w.Int64(n.due);
            w.Key("repeat");
            w.Bool(n.repeat);
            w.Key("intervalMinutes");
            w.Int(n.intervalMinutes);
            w.EndObject();
        }
        w.EndArray();
        return HostValue{std::string(buffer.GetString(), buffer.GetSize())};
    });
    method("cancelNotification", descriptor(S, "V"), none([this](const auto& a) { schedule_.erase(text(a, 0)); }));
    method("cancelAllNotifications", descriptor("", "V"), none([this](const auto&) { schedule_.clear(); }));

    // Sharing.
    method("initGameShare", descriptor("", "V"), none([](const auto&) {}));
    method("setGameShareInfo", descriptor(texts(4), "V"), none([this](const auto& a) {
               shareInfo_ = {text(a, 0), text(a, 1), text(a, 2), text(a, 3)};
           }));
    for (const char* name : {"showGameShare", "showGameShareTwitter", "showGameShareFacebook", "showGameShareLine",
                             "showGameShareInstagram"})
        method(name, descriptor("", "V"), none([this](const auto&) { share(); }));
    method("showGameShareMail", descriptor(S, "V"), none([this](const auto&) { share(); }));

    // The dialog ads and the weekly prompt: cancel closes, confirm opens the link.
    method("showDialogAds", descriptor(texts(5), "V"), none([](const auto& a) {
               Sheet sheet;
               sheet.kind = SheetKind::Dialog;
               sheet.title = text(a, 0);
               sheet.body = text(a, 1);
               // Copied for the button, which may be pressed after args is gone.
               const std::string link = text(a, 4);
               sheet.buttons = {{SHEET_CANCEL, text(a, 2), nullptr},
                                {SHEET_OK, text(a, 3), [link] { openAddress(link); }}};
               Sheets::instance().open(std::move(sheet));
           }));

    // Opening an address.
    method("openUrl", descriptor(S + "Z", "V"), none([](const auto& a) { openAddress(text(a, 0)); }));

    // Banners of the Japanese set-up, placed by the game and drawn in the window.
    method("initAdGenerationBanner", descriptor("", "V"), none([](const auto&) {}));
    // Index 1 holds a text, so the float pairs start at 2; createAdstirBanner has none there and
    // starts at 1. The last four floats, the flag and the texts are not read.
    method(
        "createAdGenerationBanner", descriptor("I" + S + "FFFFFFFFZ" + S, "V"), none([](const auto& a) {
            placeBanner(bannerKey("adgeneration", integer(a, 0)), {real(a, 2), real(a, 3)}, {real(a, 4), real(a, 5)});
        }));
    method("showAdGenerationBanner", descriptor("I", "V"),
           none([](const auto& a) { setBannerVisible(bannerKey("adgeneration", integer(a, 0)), true); }));
    method("hideAdGenerationBanner", descriptor("I", "V"),
           none([](const auto& a) { setBannerVisible(bannerKey("adgeneration", integer(a, 0)), false); }));
    method("initAdstirBanner", descriptor(S, "V"), none([](const auto&) {}));
    method("createAdstirBanner", descriptor("IFFFFFFFF" + S, "V"), none([](const auto& a) {
               placeBanner(bannerKey("adstir", integer(a, 0)), {real(a, 1), real(a, 2)}, {real(a, 3), real(a, 4)});
           }));
    method("showAdstirBanner", descriptor("I", "V"),
           none([](const auto& a) { setBannerVisible(bannerKey("adstir", integer(a, 0)), true); }));
    method("hideAdstirBanner", descriptor("I", "V"),
           none([](const auto& a) { setBannerVisible(bannerKey("adstir", integer(a, 0)), false); }));

    // Interstitials of the Japanese set-up: each is a sample sheet that host.cancel closes.
    method("initImobile", descriptor(S + S, "V"), none([this](const auto&) { imobileInited_ = true; }));
    method("createImobile", descriptor(S, "V"), none([this](const auto& a) { imobileSpots_.insert(text(a, 0)); }));
    method("showImobile", descriptor(S, "V"), none([this](const auto& a) {
               // A spot shows only after initImobile and after createImobile with the same text;
               // otherwise the call is logged and dropped.
               if (!imobileInited_ || !imobileSpots_.count(text(a, 0))) {
                   eng::logf("DesktopHost: showImobile unknown spot [%s]", text(a, 0).c_str());
                   return;
               }
               showInterstitial(0);
           }));
    method("initAdstirInterstitial", descriptor(S + "[I", "V"), none([](const auto&) {}));
    method("createAdstirInterstitial", descriptor("I", "V"), none([](const auto&) {}));
    method("showAdstirInterstitial", descriptor("I", "V"), none([this](const auto&) { showInterstitial(1); }));
    method("initNend", descriptor("", "V"), none([](const auto&) {}));
    method("createNendInterstitial", descriptor(S + S, "V"), none([](const auto&) {}));
    method("showNendInterstitial", descriptor("", "V"), none([this](const auto&) { showInterstitial(1); }));
    method("createNendFullBoard", descriptor(S + S, "V"), none([](const auto&) {}));
    method("showNendFullBoard", descriptor(S, "V"), none([this](const auto&) { showInterstitial(2); }));
    method("initAID", descriptor(S, "V"), none([](const auto&) {}));
    method("showAIDDialog", descriptor("", "V"), none([this](const auto&) { showInterstitial(0); }));

    // The rewarded video of the Japanese set-up.
    method("initAdfurikunVideo", descriptor(S, "V"), none([this](const auto&) {
               videoInited_ = true;
               loadVideo();
           }));
    // Also true under AdFailure::Play, where the video loads but showVideo refuses it.
    method("isAdfurikunVideoReady", descriptor("", "Z"), [this](const auto&) { return HostValue{videoReady_}; });
    method("showAdfurikunVideo", descriptor("", "V"), none([this](const auto&) {
               // Before initAdfurikunVideo the call does nothing; not even VIDEO_FAILED is sent.
               if (videoInited_) showVideo();
           }));
}

} // namespace desktop::host
