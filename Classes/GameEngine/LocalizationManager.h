// The player-facing texts: one JSON string table per language, loaded once. A lookup that fails
// logs one line and gives a fallback (the caller's default, or the key itself), never an error.
#pragma once

#include "GameEngine/Singleton.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Sprite;
struct SpriteFrame;
} // namespace eng

/// LocalizationManager::getInstance() loads the table of the engine's language on first use;
/// destroyInstance() forgets it, so the next getInstance() loads anew (tests, language changes).
class LocalizationManager : public RenewableSingleton<LocalizationManager> {
public:
    ~LocalizationManager();

    /// The string under `key`, or the fallback.
    std::string getString(const std::string& key, const std::string& defaultValue);
    /// The string at `indices` inside the (nested) array under `key`, or the fallback. A key
    /// holding a plain string gives that string whatever the indices.
    std::string getString(const std::string& key, const std::vector<int>& indices, const std::string& defaultValue);
    /// The number of elements of the array under `key`; 0 on any failure.
    int getStringArraySize(const std::string& key);
    /// A sprite of the image named under `key`: a loaded atlas frame when `fromAtlas`, else a file.
    std::shared_ptr<eng::Sprite> getSprite(const std::string& key, bool fromAtlas);
    std::shared_ptr<eng::SpriteFrame> getSpriteFrame(const std::string& key, bool fromAtlas);

    /// The table's file for an engine language code.
    static std::string fileForLanguage(int languageCode);

private:
    friend class Singleton<LocalizationManager>;
    LocalizationManager();

    struct Table;
    std::unique_ptr<Table> table;
};

/// Shorthand for LocalizationManager::getInstance()->getString(key, defaultValue).
std::string LocalizedString(const std::string& key, const std::string& defaultValue = "");
