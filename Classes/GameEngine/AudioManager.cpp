#include "GameEngine/AudioManager.h"

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/Log.h"
#include "Engine/Storage/SettingsStore.h"

#include <algorithm>
#include <memory>

using eng::AudioEngine;

namespace {

eng::SettingsStore& store() {
    return eng::SettingsStore::instance();
}

} // namespace

AudioManager::AudioManager()
    : audio(store().getBool("KEY_AUDIO", true)), bgm(store().getBool("KEY_AUDIO_BGM", true)),
      sfx(store().getBool("KEY_AUDIO_SFX", true)), volume(store().getFloat("KEY_AUDIO_VOLUME", 1.0f)),
      bgmVolume(store().getFloat("KEY_AUDIO_BGM_VOLUME", 1.0f)),
      sfxVolume(store().getFloat("KEY_AUDIO_SFX_VOLUME", 1.0f)) {}

AudioManager::~AudioManager() = default;

void AudioManager::setAudio(bool on) {
    if (on == audio) return;
    audio = on;
    if (!on) stopAll();
    store().setBool("KEY_AUDIO", on);
}

void AudioManager::setBgm(bool on) {
    if (on == bgm) return;
    bgm = on;
    if (on) {
        // The remembered music was stopped when the switch went off; resuming its old id would
        // stay silent, so the file starts anew.
        const std::string path = bgmRecord.second;
        bgmRecord.first = -1;
        bgmRecord.second.clear();
        if (!path.empty()) playBgm(path, true);
    } else {
        stopBgm(-1);
    }
    store().setBool("KEY_AUDIO_BGM", on);
}

void AudioManager::setSfx(bool on, bool save) {
    if (on == sfx) return;
    sfx = on;
    if (!on) stopSfx(-1);
    if (save) store().setBool("KEY_AUDIO_SFX", on);
}

void AudioManager::setVolume(float value, bool save) {
    volume = value;
    if (save) store().setFloat("KEY_AUDIO_VOLUME", value);
    setBgmVolume(value, save);
    setSfxVolume(value, save);
}

void AudioManager::setBgmVolume(float value, bool save) {
    bgmVolume = value;
    AudioEngine::setVolume(bgmRecord.first, value);
    if (save) store().setFloat("KEY_AUDIO_BGM_VOLUME", value);
}

void AudioManager::setSfxVolume(float value, bool save) {
    sfxVolume = value;
    for (const auto& effect : sfxList)
        AudioEngine::setVolume(effect.first, value);
    if (save) store().setFloat("KEY_AUDIO_SFX_VOLUME", value);
}

void AudioManager::preloadFile(const std::string& path) {
    AudioEngine::preload(path, [](bool success) {
        if (_instance) _instance->preloadCallback(success);
    });
}

void AudioManager::uncacheFile(const std::string& path) {
    AudioEngine::uncache(path);
}
void AudioManager::uncacheAll() {
    AudioEngine::uncacheAll();
}

int AudioManager::playBgm(const std::string& path, bool loop) {
    if (!audio || !bgm) return -1;
    if (path == bgmRecord.second) {
        if (AudioEngine::getState(bgmRecord.first) != AudioEngine::AudioState::Playing) {
            AudioEngine::setCurrentTime(bgmRecord.first, 0);
            AudioEngine::resume(bgmRecord.first);
        }
        return bgmRecord.first;
    }
    if (bgmRecord.first != -1) {
        AudioEngine::stop(bgmRecord.first);
        uncacheFile(bgmRecord.second);
    }
    return startBgm(path, loop);
}

int AudioManager::startBgm(const std::string& path, bool loop) {
    bgmRecord.second = path;
    preloadFile(path);
    bgmRecord.first = AudioEngine::play2d(path, loop, bgmVolume);
    AudioEngine::setFinishCallback(bgmRecord.first, [](int id, const std::string& file) {
        if (_instance) _instance->finishCallback(id, file);
    });
    return bgmRecord.first;
}

void AudioManager::pauseBgm(int id, bool resumable) {
    bgmResumable = resumable;
    AudioEngine::pause(id == -1 ? bgmRecord.first : id);
}

void AudioManager::resumeBgm(int id, bool force) {
    if (force) bgmResumable = true;
    if (bgmResumable) AudioEngine::resume(id == -1 ? bgmRecord.first : id);
}

void AudioManager::stopBgm(int id) {
    AudioEngine::stop(id == -1 ? bgmRecord.first : id);
}

int AudioManager::playSfx(const std::string& path, bool loop) {
    if (!audio || !sfx) return -1;
    preloadFile(path);
    const int id = AudioEngine::play2d(path, loop, sfxVolume);
    sfxList.emplace_back(id, path);
    AudioEngine::setFinishCallback(id, [](int finished, const std::string& file) {
        if (_instance) _instance->finishCallback(finished, file);
    });
    return id;
}

void AudioManager::pauseSfx(int id, bool resumable) {
    sfxResumable = resumable;
    for (const auto& effect : sfxList) {
        if (id == -1 || effect.first == id) {
            AudioEngine::pause(effect.first);
            if (id != -1) break;
        }
    }
}

void AudioManager::resumeSfx(int id, bool force) {
    if (force) sfxResumable = true;
    if (!sfxResumable) return;
    for (const auto& effect : sfxList) {
        if (id == -1 || effect.first == id) {
            AudioEngine::resume(effect.first);
            if (id != -1) break;
        }
    }
}

void AudioManager::stopSfx(int id) {
    if (id == -1) {
        for (const auto& effect : sfxList)
            AudioEngine::stop(effect.first);
        sfxList.clear();
        return;
    }
    const auto it = std::find_if(sfxList.begin(), sfxList.end(), [id](const auto& e) { return e.first == id; });
    if (it != sfxList.end()) {
        AudioEngine::stop(it->first);
        sfxList.erase(it);
    }
}

void AudioManager::pauseAll(bool resumable) {
    pauseBgm(-1, resumable);
    pauseSfx(-1, resumable);
}

void AudioManager::resumeAll(bool force) {
    resumeBgm(-1, force);
    resumeSfx(-1, force);
}

void AudioManager::stopAll() {
    AudioEngine::stopAll();
    bgmRecord = {-1, ""};
    sfxList.clear();
}

void AudioManager::preloadCallback(bool success) {
    eng::logf("AudioManager: preloadCallback %s.", success ? "success" : "failed");
}

void AudioManager::finishCallback(int id, const std::string& path) {
    eng::logf("AudioManager: finishCallback ID[%d] file[%s].", id, path.c_str());
    if (id == bgmRecord.first) return;
    const auto it = std::find_if(sfxList.begin(), sfxList.end(), [id](const auto& e) { return e.first == id; });
    if (it == sfxList.end()) return;
    const std::pair<int, std::string> found = *it;
    sfxList.erase(std::remove(sfxList.begin(), sfxList.end(), found), sfxList.end());
    eng::logLine("AudioManager: finishCallback found sfx to erase.");
}
