// The social network service. The game initialises it and may log in and out; it listens to none
// of its events.
#pragma once

namespace plugins {

class SocialService {
public:
    virtual ~SocialService() = default;
    virtual void init() = 0;
    virtual void login() = 0;
    virtual void logout() = 0;
    virtual bool isLoggedIn() = 0;
};

} // namespace plugins
