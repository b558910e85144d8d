// The rating prompt: asks the player to rate the game in the platform's store.
#pragma once

namespace plugins {

class RatingListener {
public:
    virtual ~RatingListener() = default;
    virtual void onRatingPromptDisplayed() = 0;
    virtual void onRatingDeclined() = 0;
    virtual void onRatingRate() = 0;
    virtual void onRatingRemindLater() = 0;
};

class RatingService {
public:
    virtual ~RatingService() = default;
    virtual void init() = 0;
    /// Not owned; null removes it.
    virtual void setListener(RatingListener* listener) = 0;
    /// Shows the prompt; `force` shows it even when the service's own rules would not.
    virtual void show(bool force) = 0;
    /// Counts a significant event towards the service's own rules; `force` prompts at once.
    virtual void userDidSignificantEvent(bool force) = 0;
};

} // namespace plugins
