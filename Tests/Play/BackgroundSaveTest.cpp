// A trip to the background leaves the saved game in the store's main file: a phone that then
// kills the game and loses the store's log, or a copy of the main file alone, keeps it.
#include "Play/PlayFixture.h"

#include "Engine/Storage/SettingsStore.h"
#include "GameEngine/DataEncryptor.h"
#include "GameEngine/Settings.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class BackgroundSave : public play::PlayTest {};

TEST_F(BackgroundSave, TheMainFileAloneHoldsWhatWasSavedBeforeTheBackground) {
    launch({"--set", "KEY_COIN=900"});
    ok("wait 1");
    ok("background");

    test::TempFolder copy;
    const std::string alone = copy.file("settings.sqlite");
    fs::copy_file(data.path() / "settings.sqlite", alone);
    const auto store = eng::SettingsStore::open(alone);
    ASSERT_TRUE(store->has("KEY_COIN"));
    EXPECT_EQ(DataEncryptor::getInstance()->decrypt(store->getString("KEY_COIN"), Settings::get("SAVE_KEY")), "900");
}

} // namespace
