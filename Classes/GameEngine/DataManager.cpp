/*
 * Saves and loads typed values by key in the process-wide settings store, either in the store's
 * own types or as encrypted text. On the encrypted route a number is first turned into text,
 * encrypted under saveKey_ and written as a string; loading decrypts that string and parses it. A
 * value must be loaded by the same route it was saved by. Saves flush the store at once.
 */
#include "GameEngine/DataManager.h"

#include "Engine/Base/Log.h"
#include "Engine/Base/TextFormat.h"
#include "GameEngine/DataEncryptor.h"
#include "GameEngine/Settings.h"

#include <algorithm>
#include <sstream>

namespace {

// Reads one value from the start of the text as an input stream does: leading white space
// skipped, trailing characters ignored.
template <typename T> bool readValue(const std::string& text, T& out) {
    std::istringstream in(text);
    in >> out;
    // Tests fail() and not the end of input, since reading "12" to its end is a success. An empty
    // text or a number out of range for T fails.
    return !in.fail();
}

} // namespace

// A key of the wrong form is only logged and still used. The same key serves saving and loading,
// so after a change of SAVE_KEY older encrypted values no longer decrypt.
DataManager::DataManager() : saveKey_(Settings::get("SAVE_KEY")) {
    const bool printable = std::all_of(saveKey_.begin(), saveKey_.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
    if (saveKey_.size() != 12 || !printable)
        eng::logLine("DataManager: the setting SAVE_KEY is not 12 printable characters");
    eng::logf("DataManager: settings store %s", store().path().c_str());
}

eng::SettingsStore& DataManager::store() const {
    return eng::SettingsStore::instance();
}

DataManager::Batch::Batch() : group_(eng::SettingsStore::instance()) {}

std::string DataManager::floatText(float value) {
    return eng::formatText("%.7g", static_cast<double>(value));
}

std::string DataManager::doubleText(double value) {
    return eng::formatText("%.16g", value);
}

void DataManager::saveEncryptData(const char* key, const std::string& text) {
    store().setString(key, DataEncryptor::getInstance()->encrypt(text, saveKey_));
    store().flush();
}

void DataManager::saveData(const char* key, const std::string& value, bool encrypt) {
    if (encrypt) return saveEncryptData(key, value);
    store().setString(key, value);
    store().flush();
}

void DataManager::saveData(const char* key, int value, bool encrypt) {
    if (encrypt) return saveEncryptData(key, std::to_string(value));
    store().setInt(key, value);
    store().flush();
}

void DataManager::saveData(const char* key, float value, bool encrypt) {
    if (encrypt) return saveEncryptData(key, floatText(value));
    store().setFloat(key, value);
    store().flush();
}

void DataManager::saveData(const char* key, double value, bool encrypt) {
    if (encrypt) return saveEncryptData(key, doubleText(value));
    store().setDouble(key, value);
    store().flush();
}

void DataManager::saveData(const char* key, bool value, bool) {
    saveEncryptData(key, value ? "1" : "0");
}

// The store hands back defaultText when it has nothing under the key, so equality is taken as
// absence. The default is plain text and must not go through decrypt(), hence the early way out.
// Otherwise a damaged value comes back as the empty text.
std::string DataManager::loadDecrypted(const char* key, const std::string& defaultText, bool& absent) {
    const std::string stored = store().getString(key, defaultText);
    absent = stored == defaultText;
    return absent ? stored : DataEncryptor::getInstance()->decrypt(stored, saveKey_);
}

std::string DataManager::loadData(const char* key, const std::string& defaultValue, bool encrypt) {
    if (!encrypt) return store().getString(key, defaultValue);
    bool absent = false;
    return loadDecrypted(key, defaultValue, absent);
}

int DataManager::loadData(const char* key, int defaultValue, bool encrypt) {
    if (!encrypt) return store().getInt(key, defaultValue);
    bool absent = false;
    const std::string text = loadDecrypted(key, std::to_string(defaultValue), absent);
    if (absent) return defaultValue;
    int value = 0;
    // A missing key gives the default, but a value that is present and unreadable gives -1, so
    // callers can meet -1 whatever default they passed.
    return readValue(text, value) ? value : -1;
}

float DataManager::loadData(const char* key, float defaultValue, bool encrypt) {
    if (!encrypt) return store().getFloat(key, defaultValue);
    bool absent = false;
    const std::string text = loadDecrypted(key, floatText(defaultValue), absent);
    if (absent) return defaultValue;
    float value = 0;
    // Unreadable text gives 0, not the default, which is returned only for a missing key.
    return readValue(text, value) ? value : 0.0f;
}

double DataManager::loadData(const char* key, double defaultValue, bool encrypt) {
    if (!encrypt) return store().getDouble(key, defaultValue);
    bool absent = false;
    const std::string text = loadDecrypted(key, doubleText(defaultValue), absent);
    if (absent) return defaultValue;
    double value = 0;
    return readValue(text, value) ? value : 0.0;
}

bool DataManager::loadData(const char* key, bool defaultValue, bool encrypt) {
    if (!encrypt) return store().getBool(key, defaultValue);
    bool absent = false;
    const std::string text = loadDecrypted(key, defaultValue ? "1" : "0", absent);
    if (absent) return defaultValue;
    // Damage never answers yes or no on its own: a value that is not a number is the caller's.
    int value = 0;
    // Any number other than 0 counts as true, so "2" reads as true.
    return readValue(text, value) ? value != 0 : defaultValue;
}
