// The start-up of the game process, shared by the desktop game and the scripted-play tool.
//
// Before the game's application object exists, the process needs its files, its settings and
// its services in place:
//   1. the engine's files: the packaged resources as the assets root, the data folder as the
//      writable folder;
//   2. the settings' defaults from the packaged config.json (each overridable from the
//      environment as QORVANE_<NAME>);
//   3. the settings store "settings.sqlite" in the data folder, as the process-wide store;
//   4. the HTTP client's extra trust file, from the setting CA_FILE when it names one;
// and then the application is made, told the device language, and given the desktop's host and
// services (the host runtime, the sandbox store, game services and ad networks, and the host's
// sheets for its message boxes and web addresses).
//
// Everything here runs once, on the main thread, before the first frame.
#pragma once

#include "Desktop/Window.h"
#include "Engine/App/Application.h"

#include <functional>
#include <memory>
#include <string>

namespace desktop {

struct GameStartConfig {
    std::string assetsDir;                     // packaged resources; config.json lies in it
    std::string dataDir;                       // saved game and settings; must exist
    int languageCode = eng::Language::English; // the engine's device-language code
};

/// The settings store's file name inside the data folder.
constexpr const char* SETTINGS_FILE = "settings.sqlite";

/// Steps 1 to 4 above. False, with a one-line reason in `error`, when config.json cannot be read
/// (without it the save key would be wrong and every saved value unreadable). A CA_FILE that
/// cannot be read is logged and left out, so the client trusts only the system's authorities.
bool startGameServices(const GameStartConfig& config, std::string* error);

/// Makes the one application object of the process and returns it to look at: the maker keeps
/// it until the process ends, as the engine's start hook does on a phone.
using ApplicationMaker = std::function<eng::Application*()>;

/// The game's own application object, made by the game's start hook.
eng::Application* makeGameApplication();

/// The application from `make`, with the language set on it and the desktop's host and services
/// installed. Null, with the reason in `error`, when `make` gives nothing.
eng::Application* makeApplication(const GameStartConfig& config, const ApplicationMaker& make, std::string* error);

/// The window for `app`: the frame in pixels and the GL context the application asks for.
WindowConfig gameWindowConfig(const eng::Application& app, eng::Size frame);

/// Ends the game's drawing and sound while the window's GL context still exists: the host's
/// sheets and banners, every scene, the sprite frames and textures, and the audio engine. Nothing
/// is saved and no lifecycle event is sent.
void endGameProcess();

/// startGameServices(), then makeApplication(). Null, with the reason in `error`, when either fails.
eng::Application* startGame(const GameStartConfig& config, const ApplicationMaker& make, std::string* error);

} // namespace desktop
