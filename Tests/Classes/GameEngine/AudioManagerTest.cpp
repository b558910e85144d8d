// The game's audio layer over the real audio engine (silent without a sound device), on the
// virtual clock, with the packaged sounds.
#include "GameEngine/AudioManager.h"

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Storage/SettingsStore.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using eng::AudioEngine;

const std::string MENU = std::string(QORVANE_BINARY_DIR) + "/assets/sounds/bgm/menu_loop.mp3";
const std::string GAME = std::string(QORVANE_BINARY_DIR) + "/assets/sounds/bgm/ingame_loop.mp3";
const std::string PRESS = std::string(QORVANE_BINARY_DIR) + "/assets/sounds/sfx/btn_press.mp3";

// Gives each test its own settings file, a virtual clock and a fresh manager, so saved switches
// and elapsed time do not leak between tests.
class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(PRESS)) << "the sounds are baked by the build";
        dir = temp.path();
        eng::SettingsStore::setInstance(eng::SettingsStore::open((dir / "settings.sqlite").string()));
        eng::Clock::install(clock);
        // Comes after the store and clock are in place. The manager reads its saved switches when
        // it is created, so one left from an earlier test would carry that test's settings.
        AudioManager::destroyInstance();
    }
    void TearDown() override {
        // The manager goes first, while the engine its sounds belong to still exists, and the
        // clock is taken out last.
        AudioManager::destroyInstance();
        AudioEngine::end();
        eng::Clock::install(nullptr);
    }
    // Time moves before the queue is drained, so callbacks that the step makes due can run in the
    // same call.
    void frameAfter(double seconds) {
        clock->advance(seconds);
        eng::MainQueue::drain();
    }

    test::TempFolder temp{"qorvane-audio-manager"};
    std::filesystem::path dir;
    std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>();
};

TEST_F(Audio, AFirstRunHasEverythingOnAndSwitchesPersistOnlyWhenChanged) {
    AudioManager& a = *AudioManager::getInstance();
    EXPECT_TRUE(a.getAudio() && a.getBgm() && a.getSfx());
    EXPECT_EQ(a.getVolume(), 1.0f);
    EXPECT_EQ(a.getBgmVolume(), 1.0f);
    EXPECT_EQ(a.getSfxVolume(), 1.0f);
    // Setting a switch to the value it already has writes nothing, so the key stays absent and the
    // default still applies.
    a.setAudio(true);
    EXPECT_FALSE(eng::SettingsStore::instance().has("KEY_AUDIO"));
    a.setSfx(false);
    EXPECT_FALSE(eng::SettingsStore::instance().getBool("KEY_AUDIO_SFX", true));
    AudioManager::destroyInstance();
    EXPECT_FALSE(AudioManager::getInstance()->getSfx());
    // A mute that is not saved lasts only for this run.
    AudioManager::getInstance()->setSfx(true);
    // The second argument false skips saving. The store keeps the true written just before, and
    // the recreated manager reads that.
    AudioManager::getInstance()->setSfx(false, false);
    EXPECT_EQ(AudioManager::getInstance()->playSfx(PRESS, false), -1);
    AudioManager::destroyInstance();
    EXPECT_TRUE(AudioManager::getInstance()->getSfx());
}

TEST_F(Audio, WithTheMasterOffNothingPlaysAndTheMusicRecordStays) {
    AudioManager& a = *AudioManager::getInstance();
    const int id = a.playBgm(MENU, true);
    ASSERT_NE(id, -1);
    a.setAudio(false); // stops all and forgets the music
    // The master switch clears both id and path, and a refused playBgm does not record GAME
    // either. So there is nothing to start when the master comes back on.
    EXPECT_EQ(a.currentBgm().first, -1);
    EXPECT_EQ(a.playBgm(GAME, true), -1);
    EXPECT_EQ(a.playSfx(PRESS, false), -1);
    EXPECT_EQ(a.currentBgm().second, "");
    a.setAudio(true); // plays nothing by itself
    EXPECT_EQ(a.currentBgm().first, -1);
}

TEST_F(Audio, TheSameMusicIsNotRestartedAndANewOneReplacesIt) {
    AudioManager& a = *AudioManager::getInstance();
    const int id = a.playBgm(MENU, true);
    // Asking for the music already playing returns the same id, so callers may repeat the request
    // without a break in the sound.
    EXPECT_EQ(a.playBgm(MENU, true), id);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::Playing);
    a.pauseBgm(-1, true);
    EXPECT_EQ(a.playBgm(MENU, true), id); // paused: rewound and resumed
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::Playing);
    const int next = a.playBgm(GAME, true);
    EXPECT_NE(next, id);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::Error); // the old one is stopped
}

TEST_F(Audio, MusicSwitchedOffAndOnStartsTheRememberedFileAnew) {
    AudioManager& a = *AudioManager::getInstance();
    const int id = a.playBgm(MENU, true);
    a.setBgm(false);
    // Unlike the master switch, the music switch keeps the path. Turning it on again plays that
    // file under a new id, since the old sound was stopped rather than paused.
    EXPECT_EQ(a.currentBgm().second, MENU);
    a.setBgm(true);
    EXPECT_EQ(a.currentBgm().second, MENU);
    EXPECT_NE(a.currentBgm().first, id);
    EXPECT_EQ(AudioEngine::getState(a.currentBgm().first), AudioEngine::AudioState::Playing);
}

TEST_F(Audio, AProtectedPauseIgnoresAnOrdinaryResume) {
    AudioManager& a = *AudioManager::getInstance();
    const int music = a.playBgm(MENU, true);
    const int effect = a.playSfx(PRESS, false);
    // The argument false makes this the protected pause. resumeAll(false) leaves both sounds
    // paused, and resumeAll(true) is needed to lift it.
    a.pauseAll(false);
    a.resumeAll(false);
    EXPECT_EQ(AudioEngine::getState(music), AudioEngine::AudioState::Paused);
    EXPECT_EQ(AudioEngine::getState(effect), AudioEngine::AudioState::Paused);
    a.resumeAll(true);
    EXPECT_EQ(AudioEngine::getState(music), AudioEngine::AudioState::Playing);
    EXPECT_EQ(AudioEngine::getState(effect), AudioEngine::AudioState::Playing);
}

TEST_F(Audio, AnEffectThatEndsLeavesTheListAndUnlistedIdsDoNothing) {
    AudioManager& a = *AudioManager::getInstance();
    const int effect = a.playSfx(PRESS, false);
    ASSERT_EQ(a.playingSfx().size(), 1u);
    // An id that was not handed out for a listed effect must leave the list as it is.
    a.stopSfx(effect + 1000);
    EXPECT_EQ(a.playingSfx().size(), 1u);
    // At most 300 frames of 1/60, five seconds of virtual time, so an effect that never ends fails
    // the check below instead of looping for ever.
    for (int i = 0; i < 300 && !a.playingSfx().empty(); ++i)
        frameAfter(1.0 / 60);
    EXPECT_TRUE(a.playingSfx().empty());
}

} // namespace
