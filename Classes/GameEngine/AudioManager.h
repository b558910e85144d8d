// The one place through which the game plays music and sound effects.
//
// Three switches (all audio, music, effects) and three volumes persist in the settings store as
// plain entries. The manager remembers the current music and the effects still playing, addressed
// by the play ids of the engine's audio engine; -1 means "the current music" to the music
// operations and "every listed effect" to the effect operations. A pause can be protected
// against a later ordinary resume.
#pragma once

#include "GameEngine/Singleton.h"

#include <string>
#include <utility>
#include <vector>

/// AudioManager::destroyInstance() forgets the manager, so the next getInstance() reads the
/// settings anew (tests).
class AudioManager : public RenewableSingleton<AudioManager> {
public:
    ~AudioManager();

    void setAudio(bool on);
    bool getAudio() const { return audio; }
    void setBgm(bool on);
    bool getBgm() const { return bgm; }
    /// Switches the effects; `save` false leaves the stored switch alone, for a mute that must not
    /// outlive the run (the one around a rewarded video).
    void setSfx(bool on, bool save = true);
    bool getSfx() const { return sfx; }

    /// Volumes from 0 to 1. The master volume also sets both others.
    void setVolume(float volume, bool save);
    float getVolume() const { return volume; }
    void setBgmVolume(float volume, bool save);
    float getBgmVolume() const { return bgmVolume; }
    void setSfxVolume(float volume, bool save);
    float getSfxVolume() const { return sfxVolume; }

    void preloadFile(const std::string& path);
    void preloadBgm(const std::string& path) { preloadFile(path); }
    void preloadSfx(const std::string& path) { preloadFile(path); }
    void uncacheFile(const std::string& path);
    void unloadSfx(const std::string& path) { uncacheFile(path); }
    void uncacheAll();

    /// Plays `path` as the music; the same path already current is only rewound if not playing.
    /// Returns the play id, or -1 with audio or music switched off.
    int playBgm(const std::string& path, bool loop);
    void pauseBgm(int id, bool resumable);
    void resumeBgm(int id, bool force);
    /// Stops the music; the record of the current music stays.
    void stopBgm(int id);

    /// Plays an effect; returns its play id, or -1 with audio or effects switched off.
    int playSfx(const std::string& path, bool loop);
    void pauseSfx(int id, bool resumable);
    void resumeSfx(int id, bool force);
    void stopSfx(int id);

    void pauseAll(bool resumable);
    void resumeAll(bool force);
    /// Stops every sound and forgets them.
    void stopAll();

    void preloadCallback(bool success);
    void finishCallback(int id, const std::string& path);

    /// The current music (play id, path) and the listed effects, for inspection.
    const std::pair<int, std::string>& currentBgm() const { return bgmRecord; }
    const std::vector<std::pair<int, std::string>>& playingSfx() const { return sfxList; }

private:
    friend class Singleton<AudioManager>;
    AudioManager();

    int startBgm(const std::string& path, bool loop);

    bool audio = true;
    bool bgm = true;
    bool sfx = true;
    bool bgmResumable = true;
    bool sfxResumable = true;
    float volume = 1.0f;
    float bgmVolume = 1.0f;
    float sfxVolume = 1.0f;
    std::pair<int, std::string> bgmRecord{-1, ""};
    std::vector<std::pair<int, std::string>> sfxList;
};
