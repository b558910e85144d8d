// Where the rules keep their saved values: a small table of typed operations over the game's
// encrypted saved-value store. The game installs the real one at start-up; tests hand in their own.
//
// Every value is written through one of these calls and read back with a default that is
// returned when the key was never written.
#pragma once

#include <string>

class GameStorage {
public:
    virtual ~GameStorage() = default;

    virtual void saveInt(const std::string& key, int value) = 0;
    virtual void saveBool(const std::string& key, bool value) = 0;
    virtual void saveText(const std::string& key, const std::string& value) = 0;
    virtual int loadInt(const std::string& key, int defaultValue) = 0;
    virtual bool loadBool(const std::string& key, bool defaultValue) = 0;
    virtual std::string loadText(const std::string& key, const std::string& defaultValue) = 0;

    /// Starts a group of writes that reaches the disk whole or not at all. Groups nest; the
    /// outermost end commits.
    virtual void beginBatch() = 0;
    virtual void endBatch() = 0;

    /// Holds one group open for its lifetime: one player action is one batch.
    class Batch {
    public:
        explicit Batch(GameStorage& storage) : storage_(storage) { storage_.beginBatch(); }
        ~Batch() { storage_.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        GameStorage& storage_;
    };
};
