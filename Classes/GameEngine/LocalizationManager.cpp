/*
 * Loads one JSON table when the manager is constructed and answers lookups from it. The lookups
 * share findEntry, which logs a missing key or an unusable document, and then narrow the entry to
 * a string, an array element or a sprite. A document that failed to parse is kept as null, so a
 * bad file shows up as fallbacks rather than as a failure at start.
 */
#include "GameEngine/LocalizationManager.h"

#include "Engine/Base/Log.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/SpriteFrame.h"
#include "Game.h"

#include <rapidjson/document.h>

// Defined here so that the header needs no rapidjson types.
struct LocalizationManager::Table {
    rapidjson::Document document;
};

namespace {

const char* FALLBACK_FILE = "localized_ja.json";

// Copies by stored length, so a zero character inside the JSON string does not cut the text short.
std::string stringOr(const rapidjson::Value& value, const std::string& fallback) {
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : fallback;
}

// Consumes one index per nesting level. For [["a","b"],["c"]] and indices 0, 1 the first call
// picks ["a","b"] and the second picks "b". The recursion goes no deeper than the number of
// indices, whatever the table holds.
std::string getStringFromArray(const rapidjson::Value& value, const std::vector<int>& indices, size_t depth,
                               const std::string& fallback) {
    if (!value.IsArray()) {
        eng::logLine("LocalizationManager: getStringFromArray error, value is not an array.");
        return fallback;
    }
    const int size = static_cast<int>(value.Size());
    // An empty index list becomes -1 and is refused by the range check below.
    const int index = depth < indices.size() ? indices[depth] : -1;
    if (index < 0 || index >= size) {
        eng::logf("LocalizationManager: getStringFromArray error, the value size [%d] has no index [%d].", size, index);
        return fallback;
    }
    const rapidjson::Value& element = value[static_cast<rapidjson::SizeType>(index)];
    // At the last index the element must be a string; if it is still an array, the indices were
    // too few and the fallback is returned.
    if (depth + 1 >= indices.size()) return stringOr(element, fallback);
    return getStringFromArray(element, indices, depth + 1, fallback);
}

/// The table's entry for `key`, or null after one log line that names `operation` and why.
const rapidjson::Value* findEntry(const rapidjson::Document& doc, const char* operation, const std::string& key) {
    // This is where lookups end after a failed parse, since the constructor leaves a null
    // document.
    if (!doc.IsObject()) {
        eng::logf("LocalizationManager: %s error, the document is not an object.", operation);
        return nullptr;
    }
    const auto member = doc.FindMember(key.c_str());
    if (member == doc.MemberEnd()) {
        eng::logf("LocalizationManager: %s error, the document has no member [%s].", operation, key.c_str());
        return nullptr;
    }
    // The pointer refers into the document, so it is valid only while the table lives and stays
    // unchanged.
    return &member->value;
}

} // namespace

// A language code without a case gets the English table, whereas a table file that is missing is
// replaced by the Japanese one in the constructor.
std::string LocalizationManager::fileForLanguage(int languageCode) {
    switch (languageCode) {
    case LANGUAGE_CHINESE:
        return "localized_zh.json";
    case LANGUAGE_CHINESE_CN:
        return "localized_sh.json";
    case LANGUAGE_JAPANESE:
        return "localized_ja.json";
    default:
        return "localized_en.json";
    }
}

LocalizationManager::LocalizationManager() : table(std::make_unique<Table>()) {
    std::string file = fileForLanguage(Game::languageCode());
    eng::FileUtils& files = eng::FileUtils::instance();
    if (!files.isFileExist(file)) {
        eng::logf("LocalizationManager: file[%s] not exist, use [%s] instead.", file.c_str(), FALLBACK_FILE);
        file = FALLBACK_FILE;
    }
    const std::string text = files.getStringFromFile(file);
    // Iterative parsing: the table is a file on disk, and a deeply nested one must not overflow the stack.
    table->document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (table->document.HasParseError()) {
        eng::logLine("LocalizationManager: document parsing error.");
        // Leaves a definite null value, which findEntry rejects before searching for members.
        table->document.SetNull();
    }
}

// Must be defined where Table is complete, because the unique_ptr deletes it here.
LocalizationManager::~LocalizationManager() = default;

std::string LocalizationManager::getString(const std::string& key, const std::string& defaultValue) {
    // An empty default means the key itself, so a missing text shows up as its key.
    std::string fallback = defaultValue.empty() ? key : defaultValue;
    const rapidjson::Value* entry = findEntry(table->document, "getString", key);
    if (!entry) return fallback;
    return stringOr(*entry, fallback);
}

std::string LocalizationManager::getString(const std::string& key, const std::vector<int>& indices,
                                           const std::string& defaultValue) {
    std::string fallback = defaultValue.empty() ? key : defaultValue;
    const rapidjson::Value* entry = findEntry(table->document, "getString", key);
    if (!entry) return fallback;
    // Indices matter only for an array entry; a plain string ignores them, so a key can change
    // between the two forms without changing its callers.
    if (entry->IsArray()) return getStringFromArray(*entry, indices, 0, fallback);
    return stringOr(*entry, fallback);
}

// Zero stands for a missing key, an entry that is not an array and an empty array alike; the first
// two also log a line.
int LocalizationManager::getStringArraySize(const std::string& key) {
    const rapidjson::Value* entry = findEntry(table->document, "getStringSize", key);
    if (!entry) return 0;
    if (!entry->IsArray()) {
        eng::logLine("LocalizationManager: getStringSize error, the object is not an array.");
        return 0;
    }
    return static_cast<int>(entry->Size());
}

std::shared_ptr<eng::Sprite> LocalizationManager::getSprite(const std::string& key, bool fromAtlas) {
    const rapidjson::Value* entry = findEntry(table->document, "getSprite", key);
    if (!entry) return nullptr;
    const std::string name = stringOr(*entry, "");
    // The same table string is a frame name or a file name depending on the flag, so the caller
    // must know which kind the key holds.
    return fromAtlas ? eng::Sprite::createWithSpriteFrameName(name) : eng::Sprite::create(name);
}

// Builds a temporary sprite just to take its frame, and gives null when no sprite could be made.
std::shared_ptr<eng::SpriteFrame> LocalizationManager::getSpriteFrame(const std::string& key, bool fromAtlas) {
    const auto sprite = getSprite(key, fromAtlas);
    return sprite ? sprite->spriteFrame() : nullptr;
}

std::string LocalizedString(const std::string& key, const std::string& defaultValue) {
    return LocalizationManager::getInstance()->getString(key, defaultValue);
}
