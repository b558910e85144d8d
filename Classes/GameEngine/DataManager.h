// Typed saved values over the engine's settings store.
//
// With encryption on (every caller in the game asks for it), a value is written in its text form,
// encrypted under the setting SAVE_KEY by DataEncryptor and stored as a text entry; otherwise the
// store's own typed entry is used. Text forms: integers in decimal, floats with 7 and doubles with
// 16 significant digits ("%.7g", "%.16g"), bools as "1" or "0".
//
// A save outside a batch is on disk when it returns. Saves inside a DataManager::Batch are
// committed together when the outermost batch ends, so a kill never leaves half of them.
//
// A number held as text goes through the text overload: pass a std::string, never a bare
// character pointer (which would select the bool overload, so it is deleted).
#pragma once

#include "Engine/Storage/SettingsStore.h"
#include "GameEngine/Singleton.h"

#include <string>

/// DataManager::getInstance(): the process-wide manager, created on first use; logs the store's
/// file path once.
class DataManager : public Singleton<DataManager> {
public:
    void saveData(const char* key, const std::string& value, bool encrypt);
    void saveData(const char* key, int value, bool encrypt);
    void saveData(const char* key, float value, bool encrypt);
    void saveData(const char* key, double value, bool encrypt);
    /// Always stored encrypted as "1" or "0"; the flag is not consulted.
    void saveData(const char* key, bool value, bool encrypt);
    void saveData(const char* key, const char* value, bool encrypt) = delete;

    /// Stores the encrypted text as the key's text entry.
    void saveEncryptData(const char* key, const std::string& text);

    /// An absent key gives the default exactly. An encrypted entry that does not decrypt gives ""
    /// (text), -1 (int) or 0 (float, double); numbers are read from the start of the decrypted
    /// text as an input stream reads them. A bool is such a number read as not 0; one that does
    /// not decrypt to a number gives the default.
    std::string loadData(const char* key, const std::string& defaultValue, bool encrypt);
    int loadData(const char* key, int defaultValue, bool encrypt);
    float loadData(const char* key, float defaultValue, bool encrypt);
    double loadData(const char* key, double defaultValue, bool encrypt);
    bool loadData(const char* key, bool defaultValue, bool encrypt);
    std::string loadData(const char* key, const char* defaultValue, bool encrypt) = delete;

    /// Groups every save made while it lives into one transaction of the store. Batches nest; the
    /// outermost one commits when it ends.
    class Batch {
    public:
        Batch();

    private:
        eng::SettingsStore::Group group_;
    };

    /// The text form used for a float or a double before encryption.
    static std::string floatText(float value);
    static std::string doubleText(double value);

private:
    friend class Singleton<DataManager>;
    DataManager();

    eng::SettingsStore& store() const;
    std::string loadDecrypted(const char* key, const std::string& defaultText, bool& absent);

    std::string saveKey_;
};
