// The application delegate: the engine's entry into the game. It picks the screen policy, builds
// the facade, starts the first scene, and on every trip to the background and back stops and
// restarts what must not run while the game is hidden.
#pragma once

#include "Engine/App/Application.h"

#include <memory>

class GameApplication final : public eng::Application {
public:
    GameApplication() = default;
    ~GameApplication() override;

    /// Screen policy, facade, build mode, frame rate, search path, first scene. Always true.
    bool applicationDidFinishLaunching() override;
    /// Pauses ads and audio, schedules the three reminders, saves the idle clock and the game.
    void applicationDidEnterBackground() override;
    /// Resumes ads and audio, catches the idle counter up, withdraws the reminders and shows an
    /// interstitial unless a purchase, a video or a sign-in is under way.
    void applicationWillEnterForeground() override;
    /// RGBA8 with a 24-bit depth and an 8-bit stencil buffer.
    eng::GLContextAttributes glContextAttributes() const override;

    /// How often the game has come back to the foreground since launch, held at 2.
    int getForegroundCount() const { return foregroundCount; }

    /// The minutes from local time hour:minute to 21:00 of the next day.
    static int minutesToNextDay2100(int hour, int minute);

private:
    int foregroundCount = 0;
};

/// The engine's start hook: logs, makes the one application and keeps it until the process ends.
/// The platform calls it once and drives what it returns.
eng::Application* gameStartHook();
