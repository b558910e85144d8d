#include "Engine/Storage/SettingsStore.h"

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <sys/stat.h>
#include <variant>

namespace eng {

namespace {

using Value = std::variant<long long, double, std::string>;

void (*commitHook)() = nullptr;

std::unique_ptr<SettingsStore>& processStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Reads a whole text as one number; anything left over makes it unreadable.
bool parseLong(const std::string& text, long long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    out = v;
    return true;
}

bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return false;
    out = v;
    return true;
}

// A file name as an SQLite URI path: only the characters that URIs give a meaning are escaped.
std::string uriPath(const std::string& path) {
    std::string out = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", static_cast<unsigned char>(c));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out;
}

// Only SQLite's own word makes a file damaged. A store held locked by another process, or one that
// cannot be opened (too few file handles, no rights), is a disk that refuses: moving it aside
// would cost the player everything it holds.
bool meansDamaged(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool meansLocked(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// True when a log beside the file may hold writes that the file itself lacks.
bool logHoldsWrites(const std::string& path) {
    struct stat info {};
    return ::stat((path + "-wal").c_str(), &info) == 0 && info.st_size > 0;
}

} // namespace

struct SettingsStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    std::map<std::string, Value> values;
    // Keys whose value in memory is not yet on disk: written in an open group, or refused.
    std::set<std::string> pending;
    int groupDepth = 0;
    bool healthy = true;
    bool checkpointRefused = false;

    ~Impl() { closeDb(); }

    void closeDb() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    void refused(const char* what, int code) {
        if (healthy)
            logf("SettingsStore: the disk refused %s of %s (%s); play goes on with the values in memory", what,
                 path.c_str(), sqlite3_errstr(code));
        healthy = false;
    }

    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Reads every entry into memory. Returns an SQLite result code.
    int loadAll() {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        std::map<std::string, Value> loaded;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (!keyText) continue;
            std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER:
                loaded[key] = static_cast<long long>(sqlite3_column_int64(stmt, 1));
                break;
            case SQLITE_FLOAT:
                loaded[key] = sqlite3_column_double(stmt, 1);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
                loaded[key] = std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
                break;
            }
            default:
                break;
            }
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return rc;
        values.swap(loaded);
        return SQLITE_OK;
    }

    // Opens the file for writing and reads it. Returns an SQLite result code.
    int openReadWrite() {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return rc;
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 1000);
        if ((rc = exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return rc;
        // Each commit reaches the disk before the write returns, so a kill or a power cut keeps it.
        if ((rc = exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return rc;
        if ((rc = exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value)")) != SQLITE_OK) return rc;
        if ((rc = quickCheck()) != SQLITE_OK) return rc;
        return loadAll();
    }

    int quickCheck() {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(stmt);
        bool ok = false;
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            ok = text && std::string(text) == "ok";
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
        return ok ? SQLITE_OK : SQLITE_CORRUPT;
    }

    // Reads what the file holds without writing to it or its folder. Returns an SQLite result code.
    // A read-only connection sees the log as a writer would. Reading the file as unchanging, which
    // needs no shared memory beside it, is exact only while no log holds writes that the file lacks.
    int readOnly() {
        closeDb();
        int rc = readWith(uriPath(path) + "?mode=ro");
        if (rc != SQLITE_OK && !meansLocked(rc) && !logHoldsWrites(path)) rc = readWith(uriPath(path) + "?immutable=1");
        if (rc != SQLITE_OK) values.clear();
        return rc;
    }

    int readWith(const std::string& uri) {
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) rc = quickCheck();
        if (rc == SQLITE_OK) rc = loadAll();
        closeDb();
        return rc;
    }

    // Moves every committed write from the log into the file and empties the log, so that the
    // file alone holds them. Returns an SQLite result code.
    int checkpoint() {
        if (!db) return SQLITE_CANTOPEN;
        const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc != SQLITE_OK && !checkpointRefused) {
            logf("SettingsStore: the log of %s could not be moved into it (%s); it keeps the recent writes",
                 path.c_str(), sqlite3_errstr(rc));
            checkpointRefused = true;
        }
        return rc;
    }

    // Moves the damaged file and its journal aside under a name that no earlier copy uses.
    bool setAside() {
        const std::string stamp = path + ".damaged-" + std::to_string(Clock::current().epochSeconds());
        std::string target = stamp;
        for (int n = 1; fileExists(target); ++n)
            target = stamp + "-" + std::to_string(n);
        if (std::rename(path.c_str(), target.c_str()) != 0) return false;
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::string from = path + suffix;
            if (fileExists(from)) std::rename(from.c_str(), (target + suffix).c_str());
        }
        logf("SettingsStore: %s was damaged; set aside as %s and started a new store", path.c_str(), target.c_str());
        return true;
    }

    int writeOne(sqlite3_stmt* upsert, sqlite3_stmt* erase, const std::string& key) {
        const auto it = values.find(key);
        sqlite3_stmt* stmt = it == values.end() ? erase : upsert;
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it != values.end()) {
            const Value& v = it->second;
            if (const auto* i = std::get_if<long long>(&v))
                sqlite3_bind_int64(stmt, 2, *i);
            else if (const auto* d = std::get_if<double>(&v))
                sqlite3_bind_double(stmt, 2, *d);
            else {
                const std::string& s = std::get<std::string>(v);
                sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Writes every pending key in one transaction, so the file moves from one whole state to the next.
    void commit() {
        if (groupDepth > 0 || pending.empty()) return;
        if (!db) {
            refused("a write", SQLITE_CANTOPEN);
            return;
        }
        sqlite3_stmt* upsert = nullptr;
        sqlite3_stmt* erase = nullptr;
        int rc = exec("BEGIN IMMEDIATE");
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1, &upsert,
                                    nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?1", -1, &erase, nullptr);
        for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it)
            rc = writeOne(upsert, erase, *it);
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        if (rc == SQLITE_OK && commitHook) commitHook();
        if (rc == SQLITE_OK) rc = exec("COMMIT");
        if (rc == SQLITE_OK) {
            pending.clear();
            return;
        }
        if (!sqlite3_get_autocommit(db)) exec("ROLLBACK");
        refused("a write", rc);
    }

    void set(const std::string& key, Value value) {
        values[key] = std::move(value);
        pending.insert(key);
        commit();
    }

    const Value* find(const std::string& key) const {
        const auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}

SettingsStore::~SettingsStore() {
    impl_->groupDepth = 0;
    impl_->commit();
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::string& path) {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    Impl& impl = *store->impl_;
    impl.path = path;
    int rc = impl.openReadWrite();
    if (rc != SQLITE_OK && meansDamaged(rc)) {
        impl.closeDb();
        impl.values.clear();
        if (impl.setAside()) rc = impl.openReadWrite();
    }
    if (rc == SQLITE_OK) {
        // What earlier runs left in the log goes into the file now, before this run adds to it.
        impl.checkpoint();
        return store;
    }
    // The disk refuses: this run plays on what can be read exactly, or on the defaults, and
    // writes nothing over the store, which the next start finds as it was. Another process's
    // lock means it may be writing, so nothing is read past it.
    impl.closeDb();
    impl.values.clear();
    if (!meansLocked(rc) && fileExists(path)) impl.readOnly();
    impl.refused("opening", rc);
    return store;
}

SettingsStore& SettingsStore::instance() {
    auto& store = processStore();
    if (!store) {
        // Without a store set by the platform the game still runs; nothing it saves lasts.
        store = open(":memory:");
    }
    return *store;
}

void SettingsStore::setInstance(std::unique_ptr<SettingsStore> store) {
    processStore() = std::move(store);
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) const {
    const Value* v = impl_->find(key);
    if (!v) return defaultValue;
    if (const auto* i = std::get_if<long long>(v)) return *i != 0;
    if (const auto* d = std::get_if<double>(v)) return *d != 0;
    const std::string& s = std::get<std::string>(*v);
    if (s == "true") return true;
    if (s == "false") return false;
    long long n = 0;
    return parseLong(s, n) ? n != 0 : defaultValue;
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    const Value* v = impl_->find(key);
    if (!v) return defaultValue;
    long long n = 0;
    if (const auto* i = std::get_if<long long>(v))
        n = *i;
    else if (const auto* d = std::get_if<double>(v)) {
        if (!std::isfinite(*d)) return defaultValue;
        n = static_cast<long long>(std::fmax(std::fmin(*d, 9e18), -9e18));
    } else if (!parseLong(std::get<std::string>(*v), n))
        return defaultValue;
    if (n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min()) return defaultValue;
    return static_cast<int>(n);
}

float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
    if (!impl_->find(key)) return defaultValue;
    return static_cast<float>(getDouble(key, defaultValue));
}

double SettingsStore::getDouble(const std::string& key, double defaultValue) const {
    const Value* v = impl_->find(key);
    if (!v) return defaultValue;
    if (const auto* i = std::get_if<long long>(v)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(v)) return *d;
    double d = 0;
    return parseDouble(std::get<std::string>(*v), d) ? d : defaultValue;
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    const Value* v = impl_->find(key);
    if (!v) return defaultValue;
    if (const auto* i = std::get_if<long long>(v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(v)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.17g", *d);
        return buffer;
    }
    return std::get<std::string>(*v);
}

bool SettingsStore::has(const std::string& key) const {
    return impl_->find(key) != nullptr;
}

void SettingsStore::setBool(const std::string& key, bool value) {
    impl_->set(key, static_cast<long long>(value ? 1 : 0));
}

void SettingsStore::setInt(const std::string& key, int value) {
    impl_->set(key, static_cast<long long>(value));
}

void SettingsStore::setFloat(const std::string& key, float value) {
    impl_->set(key, static_cast<double>(value));
}

void SettingsStore::setDouble(const std::string& key, double value) {
    impl_->set(key, value);
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    impl_->set(key, value);
}

void SettingsStore::remove(const std::string& key) {
    impl_->values.erase(key);
    impl_->pending.insert(key);
    impl_->commit();
}

void SettingsStore::flush() {
    // Writes outside a group are already committed; what is left are writes the disk refused.
    impl_->commit();
}

void SettingsStore::checkpoint() {
    impl_->commit();
    impl_->checkpoint();
}

SettingsStore::Group::Group(SettingsStore& store) : store_(store) {
    ++store_.impl_->groupDepth;
}

SettingsStore::Group::~Group() {
    if (--store_.impl_->groupDepth == 0) store_.impl_->commit();
}

const std::string& SettingsStore::path() const {
    return impl_->path;
}

bool SettingsStore::diskHealthy() const {
    return impl_->healthy;
}

void SettingsStore::setCommitHook(void (*hook)()) {
    commitHook = hook;
}

} // namespace eng
