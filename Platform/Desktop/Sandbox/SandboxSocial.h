// The sandbox rating prompt and social service: only what the game asks of them.
//
// The rating prompt, when shown, is a "dialog" sheet: "host.ok" rates (the rate event), and
// "host.cancel" declines. A significant event prompts only when forced. The social service keeps
// a logged-in flag and nothing else.
#pragma once

#include "Desktop/Sandbox/SandboxSupport.h"
#include "Plugins/Rating.h"
#include "Plugins/Social.h"

#include <functional>

namespace desktop::sandbox {

class SandboxRating final : public plugins::RatingService {
public:
    void init() override {}
    void setListener(plugins::RatingListener* listener) override { listener_ = listener; }
    void show(bool force) override;
    void userDidSignificantEvent(bool force) override;

private:
    void tell(std::function<void(plugins::RatingListener&)> event);
    plugins::RatingListener* listener_ = nullptr;
    Lifetime lifetime_ = makeLifetime();
};

class SandboxSocial final : public plugins::SocialService {
public:
    void init() override {}
    void login() override { loggedIn_ = true; }
    void logout() override { loggedIn_ = false; }
    bool isLoggedIn() override { return loggedIn_; }

private:
    bool loggedIn_ = false;
};

} // namespace desktop::sandbox
