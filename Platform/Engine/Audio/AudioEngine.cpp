#include "Engine/Audio/AudioEngine.h"

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Files/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace eng {

namespace {

using State = AudioEngine::AudioState;
using FinishCallback = std::function<void(int, const std::string&)>;

constexpr int MAX_CHANNELS = 256;
// Files larger than this (the music) are streamed: decoded whole, a minute of music would be about
// 9 MB of PCM and take tens of milliseconds to decode, while effects are a few kilobytes.
constexpr std::uintmax_t STREAM_ABOVE_BYTES = 256 * 1024;

struct Sound {
    // A short file, decoded whole.
    Mix_Chunk* chunk = nullptr;
    // A long file: its undecoded bytes, which its plays decode as they go.
    std::shared_ptr<const std::string> bytes;
    double duration = 0;
};

struct Voice {
    std::string path;
    Sound sound;
    bool loop = false;
    float volume = 1;
    State state = State::Playing;
    FinishCallback onFinish;
    // On a sound device: the mixer channel, or the mixer's one music stream, and which of their
    // plays is this voice's.
    int channel = -1;
    Mix_Music* music = nullptr;
    uint64_t serial = 0;
    // A play that started part-way through the file (after setCurrentTime).
    Mix_Chunk* partial = nullptr;
    // Started on the device but held silent until the engine's next pump, so that whatever the
    // same frame does to it (a pause above all) takes effect before the device mixes any of it.
    bool held = false;
    // The chunk decoded for this play alone: a long file played while the stream was taken.
    bool ownsChunk = false;
    // Without a device: where the play was at `since` on the engine clock.
    double offset = 0;
    double since = 0;

    double position(double now) const { return state == State::Playing ? offset + (now - since) : offset; }
};

// Set while this thread halts a channel or the music, so the mixer's synchronous report of it is
// not taken for the sound ending by itself.
thread_local bool haltingHere = false;

struct Engine {
    bool started = false;
    bool mixerOpen = false;
    bool audible = false;
    int pumpId = 0;
    int nextId = 0;
    int frequency = 0;
    // The device the mixer opened, whose lock keeps its mixing thread out.
    SDL_AudioDeviceID device = 0;
    int bytesPerFrame = 0;
    std::map<std::string, Sound> cache;
    std::set<std::string> reportedFailures;
    std::map<int, Voice> voices;
    std::vector<int> channelOwner;
    std::array<std::atomic<uint64_t>, MAX_CHANNELS> channelSerial{};
    int musicOwner = -1;
    std::atomic<uint64_t> musicSerial{0};
    std::mutex finishedMutex;
    std::vector<std::pair<int, uint64_t>> finishedChannels;
    std::vector<uint64_t> finishedMusic;

    // At exit without end(): the device's thread must not report into a destroyed engine.
    ~Engine() {
        if (audible) {
            Mix_ChannelFinished(nullptr);
            Mix_HookMusicFinished(nullptr);
        }
    }
};

Engine& engine() {
    static Engine e;
    return e;
}

void SDLCALL onChannelFinished(int channel) {
    if (haltingHere || channel < 0 || channel >= MAX_CHANNELS) return;
    Engine& e = engine();
    const uint64_t serial = e.channelSerial[static_cast<size_t>(channel)].load();
    const std::lock_guard<std::mutex> lock(e.finishedMutex);
    e.finishedChannels.emplace_back(channel, serial);
}

void SDLCALL onMusicFinished() {
    if (haltingHere) return;
    Engine& e = engine();
    const uint64_t serial = e.musicSerial.load();
    const std::lock_guard<std::mutex> lock(e.finishedMutex);
    e.finishedMusic.push_back(serial);
}

void halt(int channel) {
    haltingHere = true;
    Mix_HaltChannel(channel);
    haltingHere = false;
}

void haltMusic() {
    haltingHere = true;
    Mix_HaltMusic();
    haltingHere = false;
}

// The ids SDL gives open devices: the slots of its table of them.
constexpr SDL_AudioDeviceID LAST_DEVICE_ID = 16;

std::array<bool, LAST_DEVICE_ID + 1> openDevices() {
    std::array<bool, LAST_DEVICE_ID + 1> open{};
    for (SDL_AudioDeviceID id = 1; id <= LAST_DEVICE_ID; ++id)
        open[id] = SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED;
    return open;
}

// Opens the mixer and returns its device, which the mixer does not tell: the one device that
// opening it started. 0 when the mixer could not open, or when no single device started.
bool openMixer(SDL_AudioDeviceID& device) {
    device = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    const auto before = openDevices();
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const auto after = openDevices();
    int started = 0;
    for (SDL_AudioDeviceID id = 1; id <= LAST_DEVICE_ID; ++id)
        if (after[id] && !before[id]) {
            device = id;
            ++started;
        }
    if (started != 1) device = 0;
    // The mixer marks a paused channel with the tick count of the pause, and a count of 0 reads
    // as "not paused": in SDL's first millisecond a pause would not hold.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    return true;
}

void pump();

bool start() {
    Engine& e = engine();
    if (e.started) return true;
    e.started = true;
    e.mixerOpen = openMixer(e.device);
    if (!e.mixerOpen) {
        logf("AudioEngine: no sound device (%s); running silently", SDL_GetError());
        // The dummy device still decodes files, so silent plays last as long as their sound would.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        e.mixerOpen = openMixer(e.device);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (e.mixerOpen) {
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        int channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&e.frequency, &format, &channels);
        e.bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
        const char* driver = SDL_GetCurrentAudioDriver();
        e.audible = driver && std::strcmp(driver, "dummy") != 0;
        if (e.audible) {
            e.channelOwner.assign(static_cast<size_t>(Mix_AllocateChannels(32)), -1);
            if (!e.device)
                logLine("AudioEngine: cannot tell the mixer's sound device; a play paused in the frame it "
                        "starts may be heard for a moment");
            Mix_ChannelFinished(onChannelFinished);
            Mix_HookMusicFinished(onMusicFinished);
        }
    }
    e.pumpId = MainQueue::addPump(pump);
    return true;
}

// A music stream over a long file's bytes, which must outlive it.
Mix_Music* openStream(const std::string& bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return source ? Mix_LoadMUS_RW(source, 1) : nullptr;
}

void reportFailure(const std::string& path) {
    if (engine().reportedFailures.insert(path).second)
        logf("AudioEngine: cannot decode %s: %s", path.c_str(), Mix_GetError());
}

// Keeps a long file's bytes in `sound` once a stream over them opens, and takes the file's
// duration from it. False when the file is short, when its duration is unknown (silent plays need
// it) or when the mixer is closed, so that it is treated as a short one.
bool keepForStreaming(const std::string& file, Sound& sound) {
    if (!engine().mixerOpen) return false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size <= STREAM_ABOVE_BYTES) return false;
    std::ifstream in(file, std::ios::binary);
    auto bytes = std::make_shared<std::string>(static_cast<size_t>(size), '\0');
    if (!in.read(bytes->data(), static_cast<std::streamsize>(size))) return false;
    Mix_Music* music = openStream(*bytes);
    if (!music) return false;
    const double duration = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    if (duration <= 0) return false;
    sound.bytes = std::move(bytes);
    sound.duration = duration;
    return true;
}

double chunkDuration(const Mix_Chunk* chunk) {
    const Engine& e = engine();
    if (e.frequency <= 0 || e.bytesPerFrame <= 0) return 0;
    return static_cast<double>(chunk->alen) / (e.frequency * e.bytesPerFrame);
}

// Decodes a short file or keeps a long one's bytes, or gives a sound without either when the
// mixer is closed.
bool decode(const std::string& path, Sound& out) {
    Engine& e = engine();
    const auto cached = e.cache.find(path);
    if (cached != e.cache.end()) {
        out = cached->second;
        return true;
    }
    const std::string file = FileUtils::instance().fullPathForFilename(path);
    if (file.empty()) return false;
    Sound sound;
    if (!keepForStreaming(file, sound) && e.mixerOpen) {
        sound.chunk = Mix_LoadWAV(file.c_str());
        if (!sound.chunk) {
            reportFailure(path);
            return false;
        }
        sound.duration = chunkDuration(sound.chunk);
    }
    e.cache.emplace(path, sound);
    out = sound;
    return true;
}

int freeChannel() {
    Engine& e = engine();
    for (size_t c = 0; c < e.channelOwner.size(); ++c)
        if (e.channelOwner[c] < 0 && !Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
    const int more = std::min(MAX_CHANNELS, static_cast<int>(e.channelOwner.size()) * 2);
    if (more <= static_cast<int>(e.channelOwner.size())) return -1;
    const size_t first = e.channelOwner.size();
    e.channelOwner.resize(static_cast<size_t>(Mix_AllocateChannels(more)), -1);
    return first < e.channelOwner.size() ? static_cast<int>(first) : -1;
}

// Starts `chunk` on the voice's channel; later reports from an earlier play there are ignored.
bool playOnChannel(Voice& voice, Mix_Chunk* chunk, int loops) {
    Engine& e = engine();
    voice.serial = ++e.channelSerial[static_cast<size_t>(voice.channel)];
    Mix_Volume(voice.channel, static_cast<int>(std::lround(voice.volume * MIX_MAX_VOLUME)));
    // Locked, so that the device mixes nothing between the start and the hold.
    SDL_LockAudioDevice(e.device);
    const bool started = Mix_PlayChannel(voice.channel, chunk, loops) >= 0;
    if (started) Mix_Pause(voice.channel);
    SDL_UnlockAudioDevice(e.device);
    voice.held = started && voice.state == State::Playing;
    return started;
}

// Starts the voice's stream `at` seconds into the file; a report of an earlier play is ignored.
bool playStream(Voice& voice, double at) {
    Engine& e = engine();
    voice.serial = ++e.musicSerial;
    Mix_VolumeMusic(static_cast<int>(std::lround(voice.volume * MIX_MAX_VOLUME)));
    // Starting replaces whatever the stream still held, which the mixer may report as it halts.
    haltingHere = true;
    SDL_LockAudioDevice(e.device);
    const bool started = Mix_FadeInMusicPos(voice.music, voice.loop ? -1 : 1, 0, at) == 0;
    if (started) Mix_PauseMusic();
    SDL_UnlockAudioDevice(e.device);
    haltingHere = false;
    voice.held = started && voice.state == State::Playing;
    return started;
}

void releaseOutput(Voice& voice) {
    Engine& e = engine();
    if (voice.channel >= 0) {
        halt(voice.channel);
        e.channelOwner[static_cast<size_t>(voice.channel)] = -1;
        voice.channel = -1;
    }
    if (voice.music) {
        haltMusic();
        Mix_FreeMusic(voice.music);
        voice.music = nullptr;
        e.musicOwner = -1;
    }
    if (voice.partial) Mix_FreeChunk(voice.partial);
    voice.partial = nullptr;
    if (voice.ownsChunk) Mix_FreeChunk(voice.sound.chunk);
    voice.sound.chunk = nullptr;
    voice.ownsChunk = false;
}

// Lets the device mix a held play.
void release(Voice& voice) {
    voice.held = false;
    if (voice.channel >= 0) Mix_Resume(voice.channel);
    if (voice.music) Mix_ResumeMusic();
}

void finish(int id) {
    Engine& e = engine();
    const auto it = e.voices.find(id);
    if (it == e.voices.end()) return;
    Voice voice = std::move(it->second);
    e.voices.erase(it);
    releaseOutput(voice);
    if (voice.onFinish)
        MainQueue::post([callback = std::move(voice.onFinish), id, path = voice.path] { callback(id, path); });
}

void pump() {
    Engine& e = engine();
    if (e.audible) {
        std::vector<std::pair<int, uint64_t>> ended;
        std::vector<uint64_t> endedMusic;
        {
            const std::lock_guard<std::mutex> lock(e.finishedMutex);
            ended.swap(e.finishedChannels);
            endedMusic.swap(e.finishedMusic);
        }
        for (const uint64_t serial : endedMusic) {
            const auto it = e.voices.find(e.musicOwner);
            if (it != e.voices.end() && it->second.serial == serial) finish(it->first);
        }
        for (const auto& [channel, serial] : ended) {
            const int id = e.channelOwner[static_cast<size_t>(channel)];
            const auto it = e.voices.find(id);
            if (it == e.voices.end() || it->second.serial != serial) continue;
            Voice& voice = it->second;
            if (voice.partial && voice.loop) {
                // The part-way play reached the end: the loop goes on from the start.
                Mix_FreeChunk(voice.partial);
                voice.partial = nullptr;
                if (playOnChannel(voice, voice.sound.chunk, -1)) continue;
            }
            finish(id);
        }
        for (auto& [id, voice] : e.voices)
            if (voice.held) release(voice);
        return;
    }
    const double now = Clock::current().monotonicSeconds();
    std::vector<int> ended;
    for (const auto& [id, voice] : e.voices)
        if (!voice.loop && voice.state == State::Playing && voice.position(now) >= voice.sound.duration)
            ended.push_back(id);
    for (const int id : ended)
        finish(id);
}

Voice* find(int id) {
    Engine& e = engine();
    const auto it = e.voices.find(id);
    return it == e.voices.end() ? nullptr : &it->second;
}

} // namespace

void AudioEngine::preload(const std::string& path, std::function<void(bool)> done) {
    start();
    Sound sound;
    const bool ok = decode(path, sound);
    if (done) MainQueue::post([done = std::move(done), ok] { done(ok); });
}

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
    start();
    Engine& e = engine();
    Voice voice;
    if (!decode(path, voice.sound)) return INVALID_AUDIO_ID;
    voice.path = path;
    voice.loop = loop;
    voice.volume = std::clamp(volume, 0.0f, 1.0f);
    voice.since = Clock::current().monotonicSeconds();
    const int id = e.nextId;
    if (e.audible && voice.sound.bytes && e.musicOwner < 0) {
        voice.music = openStream(*voice.sound.bytes);
        if (!voice.music || !playStream(voice, 0)) {
            logf("AudioEngine: cannot play %s: %s", path.c_str(), Mix_GetError());
            releaseOutput(voice);
            return INVALID_AUDIO_ID;
        }
        e.musicOwner = id;
    } else if (e.audible) {
        if (voice.sound.bytes) {
            // The mixer has one music stream and another play holds it: this one is decoded whole.
            SDL_RWops* source =
                SDL_RWFromConstMem(voice.sound.bytes->data(), static_cast<int>(voice.sound.bytes->size()));
            voice.sound.chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
            if (!voice.sound.chunk) {
                reportFailure(path);
                return INVALID_AUDIO_ID;
            }
            voice.ownsChunk = true;
        }
        voice.channel = freeChannel();
        if (voice.channel < 0) {
            logf("AudioEngine: no free channel for %s", path.c_str());
            releaseOutput(voice);
            return INVALID_AUDIO_ID;
        }
        e.channelOwner[static_cast<size_t>(voice.channel)] = id;
        if (!playOnChannel(voice, voice.sound.chunk, loop ? -1 : 0)) {
            logf("AudioEngine: cannot play %s: %s", path.c_str(), Mix_GetError());
            releaseOutput(voice);
            return INVALID_AUDIO_ID;
        }
    }
    ++e.nextId;
    e.voices.emplace(id, std::move(voice));
    return id;
}

void AudioEngine::pause(int audioId) {
    Voice* voice = find(audioId);
    if (!voice || voice->state != State::Playing) return;
    voice->offset = voice->position(Clock::current().monotonicSeconds());
    voice->state = State::Paused;
    voice->held = false; // the device holds it now until resume()
    if (voice->channel >= 0) Mix_Pause(voice->channel);
    if (voice->music) Mix_PauseMusic();
}

void AudioEngine::resume(int audioId) {
    Voice* voice = find(audioId);
    if (!voice || voice->state != State::Paused) return;
    voice->since = Clock::current().monotonicSeconds();
    voice->state = State::Playing;
    release(*voice);
}

void AudioEngine::stop(int audioId) {
    Engine& e = engine();
    const auto it = e.voices.find(audioId);
    if (it == e.voices.end()) return;
    releaseOutput(it->second);
    e.voices.erase(it);
}

void AudioEngine::pauseAll() {
    for (const auto& entry : engine().voices)
        pause(entry.first);
}

void AudioEngine::resumeAll() {
    for (const auto& entry : engine().voices)
        resume(entry.first);
}

void AudioEngine::stopAll() {
    Engine& e = engine();
    for (auto& entry : e.voices)
        releaseOutput(entry.second);
    e.voices.clear();
}

void AudioEngine::setVolume(int audioId, float volume) {
    Voice* voice = find(audioId);
    if (!voice) return;
    voice->volume = std::clamp(volume, 0.0f, 1.0f);
    const int level = static_cast<int>(std::lround(voice->volume * MIX_MAX_VOLUME));
    if (voice->channel >= 0) Mix_Volume(voice->channel, level);
    if (voice->music) Mix_VolumeMusic(level);
}

void AudioEngine::setCurrentTime(int audioId, float seconds) {
    Voice* voice = find(audioId);
    if (!voice) return;
    const double at = std::clamp(static_cast<double>(seconds), 0.0, voice->sound.duration);
    voice->offset = at;
    voice->since = Clock::current().monotonicSeconds();
    if (voice->music) {
        // A stream that has ended by itself, its report still on the way, is started anew instead.
        if (Mix_PlayingMusic() && Mix_SetMusicPosition(at) == 0) return;
        playStream(*voice, at);
        return;
    }
    if (voice->channel < 0) return;
    Engine& e = engine();
    halt(voice->channel);
    if (voice->partial) Mix_FreeChunk(voice->partial);
    voice->partial = nullptr;
    Mix_Chunk* chunk = voice->sound.chunk;
    Uint32 skip = static_cast<Uint32>(at * e.frequency) * static_cast<Uint32>(e.bytesPerFrame);
    skip = std::min(skip, chunk->alen);
    if (skip == 0) {
        playOnChannel(*voice, chunk, voice->loop ? -1 : 0);
        return;
    }
    voice->partial = Mix_QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip);
    if (voice->partial) playOnChannel(*voice, voice->partial, 0);
}

AudioEngine::AudioState AudioEngine::getState(int audioId) {
    const Voice* voice = find(audioId);
    return voice ? voice->state : AudioState::Error;
}

void AudioEngine::setFinishCallback(int audioId, std::function<void(int, const std::string&)> callback) {
    if (Voice* voice = find(audioId)) voice->onFinish = std::move(callback);
}

void AudioEngine::uncache(const std::string& path) {
    Engine& e = engine();
    std::vector<int> users;
    for (const auto& [id, voice] : e.voices)
        if (voice.path == path) users.push_back(id);
    for (const int id : users)
        stop(id);
    const auto it = e.cache.find(path);
    if (it == e.cache.end()) return;
    if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
    e.cache.erase(it);
}

void AudioEngine::uncacheAll() {
    Engine& e = engine();
    stopAll();
    for (auto& entry : e.cache)
        if (entry.second.chunk) Mix_FreeChunk(entry.second.chunk);
    e.cache.clear();
}

void AudioEngine::end() {
    Engine& e = engine();
    if (!e.started) return;
    uncacheAll();
    MainQueue::removePump(e.pumpId);
    if (e.mixerOpen) {
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    {
        const std::lock_guard<std::mutex> lock(e.finishedMutex);
        e.finishedChannels.clear();
        e.finishedMusic.clear();
    }
    e.channelOwner.clear();
    e.reportedFailures.clear();
    e.device = 0;
    e.started = e.mixerOpen = e.audible = false;
}

bool AudioEngine::audible() {
    start();
    return engine().audible;
}

unsigned AudioEngine::device() {
    start();
    return engine().audible ? engine().device : 0;
}

} // namespace eng
