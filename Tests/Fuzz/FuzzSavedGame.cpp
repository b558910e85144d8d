// A saved game as the settings store holds it, damaged in any way: each input line is one entry,
// "e KEY VALUE" stored as the game stores it (encrypted) or "r KEY VALUE" stored as raw text.
// Loading never fails badly, and what it installs is a game the rules can hold.
#include "GameEngine/DataEncryptor.h"
#include "GameEngine/DataManager.h"
#include "GameEngine/Settings.h"
#include "Rules/BoardManager.h"
#include "Rules/GameConstant.h"
#include "Rules/GameManager.h"
#include "Rules/SavedGameStorage.h"
#include "TempFolder.h"

#include "Engine/Base/Log.h"
#include "Engine/Storage/SettingsStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const SAVE_KEY = "Qorvane#2026";

void setUpOnce() {
    static const bool ready = [] {
        eng::setLogSink([](const std::string&) {});
        Settings::loadDefaultsFromText(std::string(R"({"SAVE_KEY":")") + SAVE_KEY + "\"}");
        static const test::TempFolder folder("qorvane-fuzz-saved");
        eng::SettingsStore::setInstance(eng::SettingsStore::open(folder.file("settings.sqlite")));
        return true;
    }();
    (void)ready;
}

bool known(GameConstant::GameStatus status) {
    return status == GameConstant::GAME_STATUS_PLAYING || status == GameConstant::GAME_STATUS_OUT_OF_MOVES ||
           status == GameConstant::GAME_STATUS_ENDING || status == GameConstant::GAME_STATUS_OVER;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    eng::SettingsStore& store = eng::SettingsStore::instance();
    std::vector<std::string> written;
    // One transaction for the entries, and one for the clean-up: the store is fast enough to fuzz.
    std::optional<eng::SettingsStore::Group> group(std::in_place, store);
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() < 3 || line[1] != ' ') continue;
        const size_t space = line.find(' ', 2);
        const std::string key = line.substr(2, space == std::string::npos ? std::string::npos : space - 2);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        store.setString(key, line[0] == 'e' ? DataEncryptor::getInstance()->encrypt(value, SAVE_KEY) : value);
        written.push_back(key);
    }

    group.reset();

    SavedGameStorage storage;
    GameManager game(storage);
    game.init();
    if (!known(game.getGameStatus())) std::abort();
    if (game.getScore() < 0 || game.getCoin() < 0 || game.getTotalStep() < 0) std::abort();
    if (game.getDropStepCount() < 0 || game.getDropStepCount() > 5) std::abort();
    if (game.hasSavedRecord()) {
        // Resume it and let any final scoring run to its end, as the game scene would.
        game.startGame(true);
        for (int frame = 0; frame < 600 && game.getGameStatus() == GameConstant::GAME_STATUS_ENDING; ++frame)
            game.update(1.0f / 10);
        if (!known(game.getGameStatus()) || game.getScore() < 0 || game.getCoin() < 0) std::abort();
        BoardManager::Cells cells;
        if (!BoardManager::parseDataString(game.getBoardManager().getDataString(), cells)) std::abort();
    }
    const eng::SettingsStore::Group cleanUp(store);
    for (const std::string& key : written)
        store.remove(key);
    return 0;
}
