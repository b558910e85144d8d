/*
 * Plays sox-made sounds through the static AudioEngine and checks when each play ends, what state
 * it reports and which finishes arrive. Most tests without a device move a virtual clock with
 * frameAfter, so seconds of sound pass at once. The tests on a device call openDiskDevice first
 * and then wait in real time with framesUntilFinished, since the mixer there runs by itself. In
 * both kinds a play started by playRecorded adds its id and path to finished when MainQueue::drain
 * delivers the callback. The engine is static and outlives a fixture, so TearDown ends it.
 */
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/MainQueue.h"
#include "TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using eng::AudioEngine;
using State = eng::AudioEngine::AudioState;

namespace {

// Sounds made with sox once per test program: two tiny effects, and music long enough (20 s, about
// 320 KB) to be streamed.
struct Sounds {
    // An empty wav is the mark that the sounds could not be made; SetUp looks at it before each
    // test.
    std::string wav, mp3, junk, music, longJunk;
    static const Sounds& get() {
        static const Sounds made = [] {
            // Static, so that the folder object lives on after the lambda returns, while the paths
            // into it are still in use.
            static const test::TempFolder folder("qorvane-audio");
            const fs::path& dir = folder.path();
            Sounds s;
            s.wav = (dir / "beep.wav").string();
            s.mp3 = (dir / "tone.mp3").string();
            s.junk = (dir / "junk.mp3").string();
            s.music = (dir / "music.mp3").string();
            s.longJunk = (dir / "long-junk.mp3").string();
            // The commands are joined with &&, so the exit code is nonzero as soon as one of the
            // three sounds fails.
            const std::string sox = "sox -n -r 22050 -c 1 '" + s.wav +
                                    "' synth 0.25 sine 440 && sox -n -r 44100 -c 2 '" + s.mp3 +
                                    "' synth 0.5 sine 660 && sox -n -r 44100 -c 2 '" + s.music + "' synth 20 sine 330";
            // The size is asked for only after sox succeeded, because file_size throws on a file
            // that is not there. Music of 262144 bytes or less counts as a failure too: the
            // streaming tests would then no longer test streaming.
            if (std::system(sox.c_str()) != 0 || fs::file_size(s.music) <= 256 * 1024) s.wav.clear();
            std::ofstream(s.junk) << "this is not a sound";
            // 20000 lines of 27 bytes make 540000 bytes, beyond the 262144 that the music must
            // exceed. The junk is thus tried both as a tiny file and as one of streaming size.
            std::ofstream longJunk(s.longJunk);
            for (int line = 0; line < 20000; ++line)
                longJunk << "this is not a sound either\n";
            return s;
        }();
        return made;
    }
};

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and gtest then skips the test's body but still runs
        // TearDown.
        ASSERT_FALSE(Sounds::get().wav.empty()) << "sox could not make the test sounds";
        eng::Clock::install(clock);
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    // The engine ends while the clock and the sink are still in place. The sink holds a pointer to
    // this fixture, so it has to be replaced before the fixture is gone.
    void TearDown() override {
        AudioEngine::end();
        eng::setLogSink({});
        eng::Clock::install(nullptr);
    }

    // One frame after `seconds` of engine time.
    void frameAfter(double seconds) {
        // The clock moves before the drain, so a finish that falls due within these seconds is
        // delivered by this same call.
        clock->advance(seconds);
        eng::MainQueue::drain();
    }

    // Restarts the engine on the disk driver, which mixes into a file as fast as it can, so the
    // mixer's own path runs for real. Returns that file.
    fs::path openDiskDevice() {
        // A running engine would keep its present device, so it is ended before the variables for
        // the next start are set.
        AudioEngine::end();
        fs::path out = work.path() / "mixed.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        // This call starts the engine while the variables still name the disk driver. Going back
        // to dummy afterwards leaves the open device alone and serves whatever start comes next.
        const bool audible = AudioEngine::audible();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. A
        // caller that depends on the device has to check audible() itself.
        EXPECT_TRUE(audible);
        return out;
    }

    // Frames until `count` plays have finished, for at most 20 s of the disk driver's mixing.
    void framesUntilFinished(size_t count) {
        // Real time, not the virtual clock, which stands still here. Running into the limit fails
        // nothing by itself: the caller's comparison of finished shows what did not come.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (finished.size() < count && std::chrono::steady_clock::now() < limit)
            eng::MainQueue::drain();
    }

    // Plays `path` and records its finish.
    int playRecorded(const std::string& path, bool loop = false) {
        // The callback can be set after the play has begun without missing a short sound, because
        // finishes are delivered in a drain and none happens between the two calls.
        const int id = AudioEngine::play2d(path, loop, 0.5f);
        AudioEngine::setFinishCallback(id, [this](int finishedId, const std::string& finishedPath) {
            finished.emplace_back(finishedId, finishedPath);
        });
        return id;
    }

    // Holds the files the disk driver writes, separately for each test. Declared first, it is
    // destroyed after the other members.
    test::TempFolder work{"qorvane-audio-out"};
    std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>();
    // Kept in order of arrival, which several tests compare as well as the contents.
    std::vector<std::pair<int, std::string>> finished;
    std::vector<std::string> log;
};

// For the 0.25 s wav the first frame ends at 0.225 s, before the end, and the second at 0.45 s,
// after it. For the 0.5 s mp3 the frames end at 0.45 s and 0.7 s. The extra 0.2 s leaves room for
// a decoded length slightly above the nominal one.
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
        // Once its finish is reported the id is no longer known, and an unknown id answers Error.
        EXPECT_EQ(AudioEngine::getState(id), State::Error);
    }
}

// After 10 s the 0.25 s sound is long over, and pauseAll and resumeAll both make the engine look
// at its plays. Even so the callback must wait for the drain, so that game code is not called from
// inside an engine call.
TEST_F(AudioEngineTest, FinishArrivesOnlyInTheNextFrame) {
    playRecorded(Sounds::get().wav);
    clock->advance(10);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    EXPECT_TRUE(finished.empty());
    eng::MainQueue::drain();
    EXPECT_EQ(finished.size(), 1u);
}

// The sound lasts 0.25 s. It plays 0.2 s, then the 5 s of pause do not count. Rewound, it plays
// another 0.2 s without ending, though only 0.05 s would have been left without the rewind. The
// pause of all plays again adds nothing, and the last 0.1 s brings it to 0.3 s, past the end.
TEST_F(AudioEngineTest, PauseHoldsThePlayAndRewindingStartsItAgain) {
    const int id = playRecorded(Sounds::get().wav);
    frameAfter(0.2);
    // Resuming a play that is not paused must change nothing, neither its position nor its state.
    AudioEngine::resume(id);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), State::Paused);
    frameAfter(5);
    EXPECT_TRUE(finished.empty());
    // Moving a paused play must not set it going; it waits for resume.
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
    // An id that was never given out is ignored.
    AudioEngine::stop(123456);
    EXPECT_EQ(AudioEngine::getState(effect), State::Error);
    // 100 s are about 200 rounds of the 0.5 s loop, yet the loop reports nothing. Of the three
    // plays just the one neither looping nor stopped is heard to end.
    frameAfter(100);
    EXPECT_EQ(finished, (std::vector<std::pair<int, std::string>>{{other, Sounds::get().wav}}));
    EXPECT_EQ(AudioEngine::getState(music), State::Playing);
    // Uncaching a file also stops its plays, here the loop that would otherwise go on.
    AudioEngine::uncache(Sounds::get().mp3);
    EXPECT_EQ(AudioEngine::getState(music), State::Error);

    const int last = playRecorded(Sounds::get().wav);
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(last), State::Error);
    frameAfter(100);
    // Still the one finish from before: neither the uncached loop nor the play ended by stopAll
    // has added another.
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(AudioEngineTest, FilesThatCannotPlayGiveNoIdAndAFailedPreload) {
    std::vector<std::pair<std::string, bool>> preloaded;
    // The callbacks run in a later drain, when the strings of this list are gone, so each keeps
    // its own copy of the path.
    for (const std::string& path : {Sounds::get().wav, Sounds::get().junk, Sounds::get().music, Sounds::get().longJunk,
                                    std::string("/nowhere/none.mp3")})
        AudioEngine::preload(path, [&preloaded, path](bool ok) { preloaded.emplace_back(path, ok); });
    // Even a preload that fails at once, as for a path that does not exist, answers in the drain
    // and not inside the call. The answers then come in the order of the requests.
    EXPECT_TRUE(preloaded.empty());
    eng::MainQueue::drain();
    EXPECT_EQ(preloaded, (std::vector<std::pair<std::string, bool>>{{Sounds::get().wav, true},
                                                                    {Sounds::get().junk, false},
                                                                    {Sounds::get().music, true},
                                                                    {Sounds::get().longJunk, false},
                                                                    {"/nowhere/none.mp3", false}}));
    // A failure must show in the returned id as well, for callers that play without preloading or
    // that ignored the answer.
    EXPECT_EQ(AudioEngine::play2d(Sounds::get().junk), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d(Sounds::get().longJunk), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d("/nowhere/none.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(AudioEngine::INVALID_AUDIO_ID), State::Error);
}

TEST_F(AudioEngineTest, WithoutAnyAudioDriverTheGameStillHearsItsSoundsEnd) {
    // The driver is chosen when the engine starts, so the engine is ended here and the play below
    // starts it anew under a driver name that SDL does not know.
    AudioEngine::end();
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const int id = playRecorded(Sounds::get().wav);
    // Restored before the first ASSERT, which would leave the function and hand the unknown driver
    // on to later tests.
    if (saved.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    ASSERT_GE(id, 0);
    EXPECT_FALSE(AudioEngine::audible());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("running silently"), std::string::npos);
    // Without a device the end still follows the clock: nothing at 0.2 s, and the finish of the
    // 0.25 s sound by 0.3 s.
    frameAfter(0.2);
    EXPECT_TRUE(finished.empty());
    frameAfter(0.1);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(AudioEngineTest, OnARealDeviceTheMixerPlaysAndReportsTheEnd) {
    const fs::path out = openDiskDevice();
    ASSERT_TRUE(AudioEngine::audible());

    const int music = playRecorded(Sounds::get().mp3, true);
    // Leaves 0.1 s of the 0.5 s, so the loop has to wrap round while the 0.25 s effect plays.
    AudioEngine::setCurrentTime(music, 0.4f);
    const int stopped = playRecorded(Sounds::get().wav);
    AudioEngine::stop(stopped);
    const int effect = playRecorded(Sounds::get().wav);
    const int paused = playRecorded(Sounds::get().wav);
    AudioEngine::pause(paused);
    // One finish is enough to wait for, as the effect is the one play here that may end by itself.
    framesUntilFinished(1);
    // The rest of the mp3 took 0.1 s, the whole wav 0.25 s: the loop has gone on from the start.
    EXPECT_EQ(finished, (std::vector<std::pair<int, std::string>>{{effect, Sounds::get().wav}}));
    EXPECT_EQ(AudioEngine::getState(music), State::Playing);
    EXPECT_EQ(AudioEngine::getState(paused), State::Paused);
    EXPECT_EQ(AudioEngine::getState(stopped), State::Error);
    // Ending the engine closes the device, so that the file is complete before it is read.
    AudioEngine::end();

    std::ifstream mixed(out, std::ios::binary);
    const std::string samples(std::istreambuf_iterator<char>(mixed), {});
    // A quarter second of 16-bit stereo at 44100 Hz is 11025 frames of 4 bytes, 44100 bytes. The
    // effect was played whole, so the file has to hold more than that.
    EXPECT_GT(samples.size(), 44100u);
    // In signed 16-bit samples silence is all zero bytes, so one nonzero byte shows that sound was
    // mixed.
    EXPECT_NE(samples.find_first_not_of('\0'), std::string::npos) << "the device heard only silence";
}

// The disk device mixes as fast as it can, so between two calls of one frame it may get through
// far more than a whole effect: a pause given in that frame still holds the play, and it ends
// only after it is resumed.
TEST_F(AudioEngineTest, OnARealDeviceAPauseInTheFrameOfThePlayHoldsHoweverFarTheDeviceMixed) {
    const fs::path out = openDiskDevice();
    const int paused = playRecorded(Sounds::get().wav);
    // Still in the frame of the play, the device gets through twice the effect's 0.25 s.
    const std::uintmax_t enough = fs::file_size(out) + 2 * 44100; // 44100 bytes are 0.25 s of 16-bit stereo
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Watches the file grow without draining, since a drain would begin a new frame and spoil what
    // is tested.
    while (fs::file_size(out) < enough && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    ASSERT_GE(fs::file_size(out), enough) << "the device mixed nothing";
    AudioEngine::pause(paused);
    const int effect = playRecorded(Sounds::get().wav);
    // The effect starts after the held play and has the same length. If the pause had come too
    // late, the held play would be in finished as well.
    framesUntilFinished(1);
    EXPECT_EQ(finished, (std::vector<std::pair<int, std::string>>{{effect, Sounds::get().wav}}));
    EXPECT_EQ(AudioEngine::getState(paused), State::Paused);
    AudioEngine::resume(paused);
    // The count includes the effect's finish, so this waits for the one more that the resumed play
    // owes.
    framesUntilFinished(2);
    EXPECT_EQ(finished.size(), 2u);
    AudioEngine::end();
}

// Another device of the process, open and playing before the engine starts, is not the mixer's:
// the engine holds new plays with the lock of the device it opened.
TEST_F(AudioEngineTest, OnARealDeviceTheEngineKnowsItsOwnDeviceAmongOthers) {
    AudioEngine::end();
    const fs::path other = work.path() / "other.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", other.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    // SDL counts the starts of a subsystem. This one keeps audio up for the unrelated device
    // whatever the engine starts and ends, and is matched by SDL_QuitSubSystem below.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    // Without a callback the device plays what is queued on it, and with nothing queued, silence.
    const SDL_AudioDeviceID unrelated = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    ASSERT_NE(unrelated, 0u) << SDL_GetError();
    // SDL opens devices paused. Both devices have to be playing, or the status alone would tell
    // them apart.
    SDL_PauseAudioDevice(unrelated, 0);

    // Sets another output file before the engine opens its device, so the two devices do not write
    // into the same one.
    openDiskDevice();
    const unsigned mixer = AudioEngine::device();
    EXPECT_NE(mixer, 0u);
    EXPECT_NE(mixer, unrelated);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(mixer), SDL_AUDIO_PLAYING);
    // Expects no log line that mentions the sound device, which is where trouble in finding it
    // would show.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find("sound device") != std::string::npos; }),
              0);
    // Taken down in reverse order: the engine's device first, then the unrelated one, then the
    // subsystem.
    AudioEngine::end();
    SDL_CloseAudioDevice(unrelated);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The music lasts 20 s: nothing may come at 19.5 s, and the finish is due by 20.5 s.
TEST_F(AudioEngineTest, StreamedMusicEndsSilentlyAfterItsDuration) {
    const int id = playRecorded(Sounds::get().music);
    ASSERT_GE(id, 0);
    frameAfter(19.5);
    EXPECT_TRUE(finished.empty());
    frameAfter(1);
    EXPECT_EQ(finished, (std::vector<std::pair<int, std::string>>{{id, Sounds::get().music}}));
}

// Each case starts the music, does something to it while an effect plays through, and says whether
// the music has ended by itself when the effect has.
TEST_F(AudioEngineTest, OnARealDeviceStreamedMusicKeepsThePromisesOfAPlay) {
    const std::string& music = Sounds::get().music;
    // The act is done right after the play starts, before any drain. ended says whether the
    // music's finish is expected before the effect's, and state is what its id answers afterwards.
    struct Case {
        const char* what;
        bool loop;
        std::function<void(int)> act;
        bool ended;
        State state;
    };
    // Moving to 19.9 s leaves 0.1 s of the 20 s, less than the effect's 0.25 s. A case that should
    // end does so in time, and one that should not has a reason to have stayed.
    const Case cases[] = {
        {"near its end", false, [](int id) { AudioEngine::setCurrentTime(id, 19.9f); }, true, State::Error},
        {"near its end, looping", true, [](int id) { AudioEngine::setCurrentTime(id, 19.9f); }, false, State::Playing},
        {"paused near its end", false,
         [](int id) {
             AudioEngine::setCurrentTime(id, 19.9f);
             AudioEngine::pause(id);
         },
         false, State::Paused},
        {"paused, then moved near its end", false,
         [](int id) {
             AudioEngine::pause(id);
             AudioEngine::setCurrentTime(id, 19.9f);
         },
         false, State::Paused},
        {"paused and resumed near its end", false,
         [](int id) {
             AudioEngine::pause(id);
             AudioEngine::setCurrentTime(id, 19.9f);
             // A volume change while paused must not lose the new position: from the start, the
             // music would have 20 s to go and could not end before the effect.
             AudioEngine::setVolume(id, 0.2f);
             AudioEngine::resume(id);
         },
         true, State::Error},
        {"moved back to its start", false,
         [](int id) {
             AudioEngine::setCurrentTime(id, 19.9f);
             AudioEngine::setCurrentTime(id, 0);
         },
         false, State::Playing},
    };
    openDiskDevice();
    // Ids must not come round again, even after the play that had them was stopped; insert reports
    // a repeat.
    std::set<int> ids;
    for (const Case& c : cases) {
        finished.clear();
        const int id = playRecorded(music, c.loop);
        ASSERT_TRUE(ids.insert(id).second) << c.what;
        c.act(id);
        const int effect = playRecorded(Sounds::get().wav);
        // Waits for the effect alone where the music must not end, as a wait for a second finish
        // would run to the time limit.
        framesUntilFinished(c.ended ? 2 : 1);
        // The rest of the music takes 0.1 s, the whole effect 0.25 s: the music, if it ends, ends first.
        std::vector<std::pair<int, std::string>> expected{{effect, Sounds::get().wav}};
        if (c.ended) expected.insert(expected.begin(), {id, music});
        EXPECT_EQ(finished, expected) << c.what;
        EXPECT_EQ(AudioEngine::getState(id), c.state) << c.what;
        // A stopped play reports nothing, and leaves the stream to the next.
        AudioEngine::stop(id);
    }
    // One more drain, so that a finish wrongly queued by the last stop would turn up. finished was
    // cleared for the last case and holds just its effect.
    frameAfter(0);
    EXPECT_EQ(finished.size(), 1u);
}

// The first play takes the stream, and the next two, begun while it is busy, have to behave no
// differently: they loop, pause and move on their own.
TEST_F(AudioEngineTest, OnARealDeviceASecondStreamedPlayFallsBackToAChannel) {
    const std::string& music = Sounds::get().music;
    openDiskDevice();
    const int first = playRecorded(music);
    const int second = playRecorded(music, true);
    const int third = playRecorded(music);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ASSERT_GE(third, 0);
    EXPECT_EQ(std::set<int>({first, second, third}).size(), 3u);
    for (const int id : {first, second, third})
        AudioEngine::setCurrentTime(id, 19.9f);
    AudioEngine::pause(third);
    // Each play has 0.1 s left, the effect 0.25 s: the looping one goes on from the start, the
    // paused one waits.
    const int effect = playRecorded(Sounds::get().wav);
    framesUntilFinished(2);
    EXPECT_EQ(finished, (std::vector<std::pair<int, std::string>>{{first, music}, {effect, Sounds::get().wav}}));
    EXPECT_EQ(AudioEngine::getState(second), State::Playing);
    EXPECT_EQ(AudioEngine::getState(third), State::Paused);
    // The third play still has its 0.1 s left, so it ends before the new 0.25 s effect and the
    // order of the two is fixed.
    AudioEngine::resume(third);
    const int later = playRecorded(Sounds::get().wav);
    framesUntilFinished(4);

    // With the stream free again, the next play takes it; uncaching stops every play of the file.
    const int fourth = playRecorded(music);
    ASSERT_GE(fourth, 0);
    AudioEngine::uncache(music);
    EXPECT_EQ(AudioEngine::getState(second), State::Error);
    EXPECT_EQ(AudioEngine::getState(fourth), State::Error);
    // The file can be played again after uncaching, under a new id.
    const int fifth = playRecorded(music);
    AudioEngine::setCurrentTime(fifth, 19.9f);
    const int last = playRecorded(Sounds::get().wav);
    framesUntilFinished(6);
    // The second and fourth plays are absent, because uncaching stopped them and a stopped play
    // reports nothing.
    EXPECT_EQ(finished, (std::vector<std::pair<int, std::string>>{{first, music},
                                                                  {effect, Sounds::get().wav},
                                                                  {third, music},
                                                                  {later, Sounds::get().wav},
                                                                  {fifth, music},
                                                                  {last, Sounds::get().wav}}));
}

} // namespace
