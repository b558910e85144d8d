#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/MainQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using eng::AudioEngine;
using State = eng::AudioEngine::AudioState;

namespace {

// Tiny sounds made with sox once per test program.
struct Sounds {
    std::string wav, mp3, junk;
    static const Sounds& get() {
        static const Sounds made = [] {
            const fs::path dir = fs::temp_directory_path() / ("audio-" + std::to_string(::getpid()));
            fs::create_directories(dir);
            Sounds s;
            s.wav = (dir / "beep.wav").string();
            s.mp3 = (dir / "tone.mp3").string();
            s.junk = (dir / "junk.mp3").string();
            const std::string sox = "sox -n -r 22050 -c 1 '" + s.wav +
                                    "' synth 0.25 sine 440 && sox -n -r 44100 -c 2 '" + s.mp3 + "' synth 0.5 sine 660";
            if (std::system(sox.c_str()) != 0) s.wav.clear();
            std::ofstream(s.junk) << "this is not a sound";
            return s;
        }();
        return made;
    }
};

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(Sounds::get().wav.empty()) << "sox could not make the test sounds";
        eng::Clock::install(clock);
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        AudioEngine::end();
        eng::setLogSink({});
        eng::Clock::install(nullptr);
    }

    // One frame after `seconds` of engine time.
    void frameAfter(double seconds) {
        clock->advance(seconds);
        eng::MainQueue::drain();
    }

    // Plays `path` and records its finish.
    int playRecorded(const std::string& path, bool loop = false) {
        const int id = AudioEngine::play2d(path, loop, 0.5f);
        AudioEngine::setFinishCallback(id, [this](int finishedId, const std::string& finishedPath) {
            finished.emplace_back(finishedId, finishedPath);
        });
        return id;
    }

    std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>();
    std::vector<std::pair<int, std::string>> finished;
    std::vector<std::string> log;
};

TEST_F(AudioEngineTest, PlaysFinishSilentlyAfterTheirDecodedDuration) {
    EXPECT_FALSE(AudioEngine::audible());
    const std::pair<std::string, double> files[] = {{Sounds::get().wav, 0.25}, {Sounds::get().mp3, 0.5}};
    int previous = -1;
    for (const auto& [path, seconds] : files) {
        finished.clear();
        const int id = playRecorded(path);
        ASSERT_GE(id, 0);
        EXPECT_NE(id, previous);
        previous = id;
        EXPECT_EQ(AudioEngine::getState(id), State::Playing);
        frameAfter(seconds * 0.9);
        EXPECT_TRUE(finished.empty()) << path;
        frameAfter(seconds * 0.1 + 0.2);
        ASSERT_EQ(finished.size(), 1u) << path;
        EXPECT_EQ(finished[0], std::make_pair(id, path));
        EXPECT_EQ(AudioEngine::getState(id), State::Error);
    }
}

TEST_F(AudioEngineTest, FinishArrivesOnlyInTheNextFrame) {
    playRecorded(Sounds::get().wav);
    clock->advance(10);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    EXPECT_TRUE(finished.empty());
    eng::MainQueue::drain();
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(AudioEngineTest, PauseHoldsThePlayAndRewindingStartsItAgain) {
    const int id = playRecorded(Sounds::get().wav);
    frameAfter(0.2);
    AudioEngine::resume(id);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), State::Paused);
    frameAfter(5);
    EXPECT_TRUE(finished.empty());
    AudioEngine::setCurrentTime(id, 0);
    EXPECT_EQ(AudioEngine::getState(id), State::Paused);
    AudioEngine::resume(id);
    frameAfter(0.2);
    EXPECT_TRUE(finished.empty());
    AudioEngine::pauseAll();
    frameAfter(1);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(id), State::Playing);
    frameAfter(0.1);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(AudioEngineTest, LoopsNeverEndAndStoppedPlaysReportNothing) {
    const int music = playRecorded(Sounds::get().mp3, true);
    const int effect = playRecorded(Sounds::get().wav);
    const int other = playRecorded(Sounds::get().wav);
    AudioEngine::stop(effect);
    AudioEngine::stop(123456);
    EXPECT_EQ(AudioEngine::getState(effect), State::Error);
    frameAfter(100);
    EXPECT_EQ(finished, (std::vector<std::pair<int, std::string>>{{other, Sounds::get().wav}}));
    EXPECT_EQ(AudioEngine::getState(music), State::Playing);
    AudioEngine::uncache(Sounds::get().mp3);
    EXPECT_EQ(AudioEngine::getState(music), State::Error);

    const int last = playRecorded(Sounds::get().wav);
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(last), State::Error);
    frameAfter(100);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(AudioEngineTest, FilesThatCannotPlayGiveNoIdAndAFailedPreload) {
    std::vector<std::pair<std::string, bool>> preloaded;
    for (const std::string& path : {Sounds::get().wav, Sounds::get().junk, std::string("/nowhere/none.mp3")})
        AudioEngine::preload(path, [&preloaded, path](bool ok) { preloaded.emplace_back(path, ok); });
    EXPECT_TRUE(preloaded.empty());
    eng::MainQueue::drain();
    EXPECT_EQ(preloaded, (std::vector<std::pair<std::string, bool>>{
                             {Sounds::get().wav, true}, {Sounds::get().junk, false}, {"/nowhere/none.mp3", false}}));
    EXPECT_EQ(AudioEngine::play2d(Sounds::get().junk), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d("/nowhere/none.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(AudioEngine::INVALID_AUDIO_ID), State::Error);
}

TEST_F(AudioEngineTest, WithoutAnyAudioDriverTheGameStillHearsItsSoundsEnd) {
    AudioEngine::end();
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const int id = playRecorded(Sounds::get().wav);
    if (saved.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    ASSERT_GE(id, 0);
    EXPECT_FALSE(AudioEngine::audible());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("running silently"), std::string::npos);
    frameAfter(0.2);
    EXPECT_TRUE(finished.empty());
    frameAfter(0.1);
    EXPECT_EQ(finished.size(), 1u);
}

// The disk driver mixes into a file as fast as it can, so the mixer's own path runs for real.
TEST_F(AudioEngineTest, OnARealDeviceTheMixerPlaysAndReportsTheEnd) {
    AudioEngine::end();
    const fs::path out = fs::temp_directory_path() / ("audio-out-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    const bool audible = AudioEngine::audible();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audible);

    const int music = playRecorded(Sounds::get().mp3, true);
    AudioEngine::setCurrentTime(music, 0.4f);
    const int stopped = playRecorded(Sounds::get().wav);
    AudioEngine::stop(stopped);
    const int effect = playRecorded(Sounds::get().wav);
    const int paused = playRecorded(Sounds::get().wav);
    AudioEngine::pause(paused);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (finished.empty() && std::chrono::steady_clock::now() < limit)
        eng::MainQueue::drain();
    // The rest of the mp3 took 0.1 s, the whole wav 0.25 s: the loop has gone on from the start.
    EXPECT_EQ(finished, (std::vector<std::pair<int, std::string>>{{effect, Sounds::get().wav}}));
    EXPECT_EQ(AudioEngine::getState(music), State::Playing);
    EXPECT_EQ(AudioEngine::getState(paused), State::Paused);
    EXPECT_EQ(AudioEngine::getState(stopped), State::Error);
    AudioEngine::end();

    std::ifstream mixed(out, std::ios::binary);
    const std::string samples(std::istreambuf_iterator<char>(mixed), {});
    fs::remove(out);
    EXPECT_GT(samples.size(), 44100u);
    EXPECT_NE(samples.find_first_not_of('\0'), std::string::npos) << "the device heard only silence";
}

} // namespace
