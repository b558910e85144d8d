// The settings store: typed key-value entries kept in an SQLite file.
//
// Reads come from memory, so they see every write of this run even when the disk refuses it.
// Commits go to SQLite's write-ahead log; the log is moved into the file when the store opens and
// whenever checkpoint() is called, which bounds what a lost or damaged log can take away.
// Every write is stored: outside a group it is committed when the write returns; inside a group
// it is committed with the whole group when the outermost group ends. flush() inside a group
// commits nothing early. A disk that refuses writes is logged once; play goes on with the values
// in memory and the last good file stays as it was.
#pragma once

#include <memory>
#include <string>

namespace eng {

class SettingsStore {
public:
    /// Opens (or creates) the store in `path` and moves its log into the file. A file that SQLite
    /// finds corrupt or not a database is moved aside to "<path>.damaged-<time>" (never deleted)
    /// and a new one is started. A file that another process holds locked, or that cannot be
    /// opened for writing, is left as it is: this store then reads what it can read exactly (else
    /// nothing, so every getter gives its default), refuses every write, and logs that once.
    static std::unique_ptr<SettingsStore> open(const std::string& path);
    /// The process-wide store that the game uses; set once by the platform at start-up.
    static SettingsStore& instance();
    static void setInstance(std::unique_ptr<SettingsStore> store);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool getBool(const std::string& key, bool defaultValue = false) const;
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0) const;
    double getDouble(const std::string& key, double defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    /// True when the key holds a value.
    bool has(const std::string& key) const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);

    /// Makes sure every write so far is on disk; inside a group it waits for the group's end.
    void flush();
    /// Flushes, then moves every committed write from the log ("<path>-wal") into the file itself
    /// and empties the log, so that losing or damaging the log, or copying the file without it,
    /// costs only the writes made after this call. A checkpoint that cannot be made is logged once.
    void checkpoint();

    /// Groups writes into one transaction while it lives. Groups nest; the outermost commits.
    class Group {
    public:
        explicit Group(SettingsStore& store);
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        SettingsStore& store_;
    };

    /// The file this store lives in.
    const std::string& path() const;
    /// False after the disk has refused a write in this run.
    bool diskHealthy() const;

    /// Called in every commit once its rows are written and before they are committed, so that a
    /// harness can stop the process in the middle of a save; null, the default, calls nothing.
    static void setCommitHook(void (*hook)());

private:
    SettingsStore();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
