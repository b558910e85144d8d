/*
 * Brings the process from a bare config to an application ready for its window, and later takes
 * the drawing and sound down again. startGame sets up the process-wide services first and makes
 * the application only if that succeeds; failures come back as false or null with a line of text.
 * The engine objects used here are shared by the whole process, so a second call works on the same
 * ones.
 */
#include "Desktop/GameStart.h"

#include "Desktop/Host/Install.h"
#include "GameApplication.h"

#include "Engine/Armature/Armature.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/Log.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Render/SpriteFrame.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Director.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameEngine/Settings.h"

#include <filesystem>
#include <fstream>

namespace desktop {
namespace {

namespace fs = std::filesystem;

// Callers that want no reason may pass null.
void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

} // namespace

bool startGameServices(const GameStartConfig& config, std::string* error) {
    auto& files = eng::FileUtils::instance();
    files.setAssetsRoot(config.assetsDir);
    files.setWritablePath(config.dataDir);

    const std::string configPath = (fs::path(config.assetsDir) / "config.json").string();
    // The defaults must be loaded before the first Settings::get below. On failure the two engine
    // paths stay set, but no store is installed.
    if (!Settings::loadDefaults(configPath)) {
        setError(error, "cannot read the settings' defaults in " + configPath);
        return false;
    }

    eng::SettingsStore::setInstance(eng::SettingsStore::open((fs::path(config.dataDir) / SETTINGS_FILE).string()));

    // The trust file only adds authorities; one that cannot be read is left out rather than
    // handed to the client, which would then fail every transfer for a reason nobody sees.
    const std::string caFile = Settings::get("CA_FILE");
    if (!caFile.empty()) {
        if (std::ifstream(caFile).good()) {
            // Taken, changed and put back whole, so the client's other options stay as they were.
            eng::HttpOptions options = eng::HttpClient::instance().options();
            options.caFile = caFile;
            eng::HttpClient::instance().setOptions(options);
        } else {
            eng::logf("GameStart: the CA_FILE %s cannot be read; only the system's authorities are trusted",
                      caFile.c_str());
        }
    }
    return true;
}

eng::Application* makeGameApplication() {
    return gameStartHook();
}

eng::Application* makeApplication(const GameStartConfig& config, const ApplicationMaker& make, std::string* error) {
    // Calling an empty std::function would throw, so an empty maker is treated like one that
    // returns null.
    eng::Application* app = make ? make() : nullptr;
    if (!app) {
        setError(error, "the game's application could not be made");
        return nullptr;
    }
    app->setLanguageCode(config.languageCode);
    host::installDesktopServices(*app);
    return app;
}

WindowConfig gameWindowConfig(const eng::Application& app, eng::Size frame) {
    const eng::GLContextAttributes gl = app.glContextAttributes();
    // Fields not assigned here keep WindowConfig's own defaults.
    WindowConfig config;
    config.frame = frame;
    config.redBits = gl.redBits;
    config.greenBits = gl.greenBits;
    config.blueBits = gl.blueBits;
    config.alphaBits = gl.alphaBits;
    config.depthBits = gl.depthBits;
    config.stencilBits = gl.stencilBits;
    return config;
}

void endGameProcess() {
    // What draws goes before what it draws with: sheets, scenes and view first, then sprite
    // frames, then textures.
    host::closeDesktopSheets();
    eng::Director::instance().reset();
    eng::Director::instance().setView(nullptr);
    eng::SpriteFrameCache::instance().clear();
    // Its files' parts were in the frame cache just cleared, so a later start must read them again.
    eng::ArmatureDataManager::instance().clear();
    eng::TextureCache::instance().clear();
    eng::AudioEngine::end(); // its decoded sounds and its device go with the game
}

eng::Application* startGame(const GameStartConfig& config, const ApplicationMaker& make, std::string* error) {
    // make is not called when the services fail.
    if (!startGameServices(config, error)) return nullptr;
    return makeApplication(config, make, error);
}

} // namespace desktop
