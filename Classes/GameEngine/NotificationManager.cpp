/*
 * Puts an on/off switch in front of the host's notification calls. The switch starts from the
 * settings store and afterwards follows setNotifications. It gates scheduling and listing, while
 * cancelling and querying a single tag reach the host regardless.
 */
#include "GameEngine/NotificationManager.h"

#include "Engine/Base/Log.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameEngine/CommonFunction.h"

NotificationManager::NotificationManager() : notifications(eng::SettingsStore::instance().getBool("KEY_NOTIF", true)) {}

void NotificationManager::grantPermission() {
    CommonFunction::getInstance()->grantNotificationsPermission();
}

// The result means different things: enabling returns the host's answer, while disabling returns
// true without consulting one.
bool NotificationManager::setNotifications(bool enable) {
    eng::logf("NotificationManager: setNotifications %s.", enable ? "enable" : "disable");
    if (enable) {
        // Storing the host's answer means that a refused registration leaves the switch off, and
        // later scheduling is dropped.
        notifications = CommonFunction::getInstance()->registerNotifications();
        return notifications;
    }
    notifications = false;
    CommonFunction::getInstance()->unregisterNotifications();
    // Unregistering is followed by an explicit cancel, so reminders scheduled earlier are
    // withdrawn as well.
    cancelAllNotifications();
    return true;
}

void NotificationManager::scheduleNotification(const std::string& message, const std::string& tag, int delayMinutes,
                                               int second, bool repeat, int intervalMinutes) {
    if (!notifications) {
        eng::logLine("NotificationManager: scheduleNotification return [OFF / no permission]");
        return;
    }
    CommonFunction::getInstance()->scheduleNotification(message, tag, delayMinutes, second, repeat, intervalMinutes);
}

void NotificationManager::cancelNotification(const std::string& tag) {
    CommonFunction::getInstance()->cancelNotification(tag);
}

void NotificationManager::cancelAllNotifications() {
    eng::logLine("NotificationManager: Cancel all notifications.");
    CommonFunction::getInstance()->cancelAllNotifications();
}

bool NotificationManager::isNotificationScheduled(const std::string& tag) {
    return CommonFunction::getInstance()->isNotificationScheduled(tag);
}

std::string NotificationManager::getScheduledNotifications() {
    if (!notifications) {
        eng::logLine("NotificationManager: getScheduledNotifications return [OFF / no permission]");
        // This text is a message and not a list, so a caller that parses the result should check
        // getNotifications() first.
        return "NotificationManager: Notifications is OFF or no permission.";
    }
    return CommonFunction::getInstance()->getScheduledNotifications();
}
