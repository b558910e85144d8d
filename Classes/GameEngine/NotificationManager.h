// Local reminder notifications, scheduled and cancelled through the host. One switch, read once
// from the settings store ("KEY_NOTIF", default on) and never written, can refuse scheduling.
#pragma once

#include "GameEngine/Singleton.h"

#include <memory>
#include <string>

class NotificationManager : public RenewableSingleton<NotificationManager> {
public:
    /// Asks the host for permission to notify (the host asks by itself here, so nothing happens).
    void grantPermission();
    /// Switches reminders on (as far as the host agrees; returns its answer) or off (cancelling all).
    bool setNotifications(bool enable);
    bool getNotifications() const { return notifications; }
    bool setNotification(bool enable) { return setNotifications(enable); }
    bool getNotification() const { return getNotifications(); }

    /// Schedules `message` under `tag` after `delayMinutes`, repeating every `intervalMinutes` if
    /// `repeat`. With the switch off it only logs.
    void scheduleNotification(const std::string& message, const std::string& tag, int delayMinutes, int second,
                              bool repeat, int intervalMinutes);
    void cancelNotification(const std::string& tag);
    /// Withdraws every scheduled reminder, whatever the switch says.
    void cancelAllNotifications();
    bool isNotificationScheduled(const std::string& tag);
    /// The host's list of scheduled reminders, or a fixed refusal text with the switch off.
    std::string getScheduledNotifications();

private:
    friend class Singleton<NotificationManager>;
    NotificationManager();

    bool notifications = true;
};
