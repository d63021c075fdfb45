/*
 * Keeps typed settings in one process-wide memory store and writes its changes through a
 * replaceable backend. Value setters go through Put(), which marks a row dirty only when something
 * changes; getters read memory alone. Save() gathers dirty rows, deleted keys and the wipe flag
 * into one PrefChanges and forgets them only after the backend's Write() returns. SaveSoon(),
 * EndFrame() and SaveHold decide when that happens in a frame loop. SetBackend() replaces the
 * store's contents with what the new backend loads. No lock guards the store or the batching
 * state, so callers must not use them from several threads at once.
 */
#include "engine/core/PlayerPrefs.h"

#include <sqlite3.h>

#include <bit>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <unordered_set>
#include <stdexcept>

#include "engine/core/KeyIndex.h"
#include "engine/core/Log.h"

namespace engine {

void MemoryPlayerPrefsBackend::Write(const PrefChanges& changes) {
    // The wipe comes first, so that keys set after a DeleteAll() survive it.
    if (changes.clearAll) stored_.clear();
    for (const auto& [key, entry] : changes.entries) {
        if (entry) {
            stored_[key] = *entry;
        } else {
            stored_.erase(key);
        }
    }
    ++writeCount_;
}

// ---- SQLite ----

struct SqlitePlayerPrefsBackend::Db {
    sqlite3* handle = nullptr;
    std::string path;
    // The table or the format version is still to be written: by the first write, in its transaction.
    bool schemaPending = false;
    // While false, Load() returns an empty table, since a SELECT on a missing table could not be
    // prepared. The first committed Write() sets it.
    bool hasTable = false;

    // Call it right after the failing SQLite call: message and code come from the connection's
    // last error.
    [[noreturn]] void Fail(const std::string& what) const {
        const std::string message = "PlayerPrefs: " + what + " (" + path + "): " + sqlite3_errmsg(handle);
        // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and
        // 267 & 0xff = 11, SQLITE_CORRUPT. Without the mask the extended forms would miss the
        // damaged-file path.
        const int code = sqlite3_extended_errcode(handle) & 0xff;
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) throw DamagedPrefsFileError(message);
        throw std::runtime_error(message);
    }
    void Exec(const char* sql) const {
        if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
    }
};

namespace {

// Owns one prepared statement.
class Statement {
public:
    // A failed prepare gives a false object instead of throwing, so test it before use.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

constexpr int kSchemaVersion = 1;

}  // namespace

SqlitePlayerPrefsBackend::SqlitePlayerPrefsBackend(const std::string& path) : db_(std::make_unique<Db>()) {
    db_->path = path;
    {
        // A folder (or anything but a file) in the file's place is damage like any other: moved aside.
        std::error_code ec;
        // A missing file gives a "not found" status rather than an exception, passes this check
        // and is created by the open below.
        const auto status = std::filesystem::status(path, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
            throw DamagedPrefsFileError("PlayerPrefs: " + path + " is " +
                                        (std::filesystem::is_directory(status) ? "a folder" : "not a file") +
                                        ", not a stored-state file");
    }
    if (sqlite3_open_v2(path.c_str(), &db_->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite hands back a handle even when opening fails, unless memory ran out. The message
        // belongs to that handle, so it is copied before the close.
        std::string message = db_->handle ? sqlite3_errmsg(db_->handle) : "out of memory";
        sqlite3_close(db_->handle);
        throw std::runtime_error("PlayerPrefs: cannot open " + path + ": " + message);
    }
    // Waits up to 2000 ms for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db_->handle, 2000);
    sqlite3_extended_result_codes(db_->handle, 1);
    try {
        int found = 0;
        {
            Statement version(db_->handle, "PRAGMA user_version");
            // Opening does not read the file yet, so one that is no database is first noticed
            // here, as SQLITE_NOTADB, which Fail() turns into DamagedPrefsFileError.
            if (!version || sqlite3_step(version.get()) != SQLITE_ROW) db_->Fail("read");
            found = sqlite3_column_int(version.get(), 0);
        }
        // Compared before the integrity and shape checks, so that a newer format raises a plain
        // error and is not taken for damage, which UseDataFolder() would move aside.
        if (found > kSchemaVersion)
            throw std::runtime_error("PlayerPrefs: " + path + " was written by a newer version of the game (format " +
                                     std::to_string(found) + ", this one reads up to " +
                                     std::to_string(kSchemaVersion) + "); it is left untouched");
        {
            // Damage past the header shows only when those pages are read: look at all of them once.
            Statement check(db_->handle, "PRAGMA quick_check");
            if (!check || sqlite3_step(check.get()) != SQLITE_ROW) db_->Fail("check");
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            const std::string result = verdict ? verdict : "";
            if (result != "ok") throw DamagedPrefsFileError("PlayerPrefs: " + path + " is corrupt: " + result);
        }
        {
            Statement table(db_->handle, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'");
            if (!table) db_->Fail("read");
            const int rc = sqlite3_step(table.get());
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) db_->Fail("read");
            db_->hasTable = rc == SQLITE_ROW;
        }
        if (db_->hasTable) {
            // A database of another program (or another shape of ours) has a prefs table we can't use.
            Statement shape(db_->handle, "SELECT key, kind, value, mark FROM prefs LIMIT 0");
            // Preparing already resolves the table and column names, so the statement never has to
            // be stepped.
            if (!shape)
                throw DamagedPrefsFileError("PlayerPrefs: " + path + " is not this game's stored state: " +
                                            sqlite3_errmsg(db_->handle));
        }
        // A new file gets its table and version with the first values: every transaction waits for the disk.
        db_->schemaPending = !db_->hasTable || found < kSchemaVersion;
    } catch (...) {
        // A destructor does not run when its constructor throws, so the handle is closed here. The
        // statements above are finalized by then; sqlite3_close() refuses a connection that still
        // has some.
        sqlite3_close(db_->handle);
        throw;
    }
}

SqlitePlayerPrefsBackend::~SqlitePlayerPrefsBackend() {
    // A store closed before its first write still leaves a whole settings file.
    if (db_->schemaPending) {
        // An exception leaving a destructor would end the program, so a failure here is dropped.
        try {
            Write({});
        } catch (...) {
        }
    }
    sqlite3_close(db_->handle);
}

// Rows of an unknown kind, or with an Int outside 32 bits, are skipped without an error. They stay
// in the file until their key is written or everything is wiped, because Write() touches changed
// keys only.
PrefTable SqlitePlayerPrefsBackend::Load() {
    if (!db_->hasTable) return {};
    Statement select(db_->handle, "SELECT key, kind, value, mark FROM prefs");
    if (!select) db_->Fail("read");
    PrefTable table;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The length comes from SQLite, so a key with a zero byte inside stays whole. The text is
        // fetched before its byte count, since fetching may convert the value.
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        PrefEntry entry;
        const int kind = sqlite3_column_int(s, 1);
        entry.mark = sqlite3_column_int(s, 3);
        switch (kind) {
            case static_cast<int>(PrefKind::Int): {
                entry.value.kind = PrefKind::Int;
                const sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                    continue;  // not ours: skip rather than truncate
                entry.value.intValue = static_cast<std::int32_t>(v);
                break;
            }
            case static_cast<int>(PrefKind::Float):
                entry.value.kind = PrefKind::Float;
                // SQLite keeps NaN as NULL.
                entry.value.floatValue = sqlite3_column_type(s, 2) == SQLITE_NULL
                                             ? std::numeric_limits<float>::quiet_NaN()
                                             : static_cast<float>(sqlite3_column_double(s, 2));
                break;
            case static_cast<int>(PrefKind::String): {
                entry.value.kind = PrefKind::String;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                entry.value.stringValue.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
                break;
            }
            default:
                // Inside the switch, continue goes on with the while loop, so this row never
                // reaches the emplace below.
                continue;
        }
        table.emplace(std::move(key), std::move(entry));
    }
    // The loop stops at any code but SQLITE_ROW. Without this check a read error halfway would
    // pass for the end of the table and the remaining keys would seem not to exist.
    if (rc != SQLITE_DONE) db_->Fail("read");
    return table;
}

void SqlitePlayerPrefsBackend::Write(const PrefChanges& changes) {
    sqlite3* db = db_->handle;
    // Takes the write lock at once, so a busy database is noticed before anything has changed. It
    // stands outside the try because there is no transaction to roll back when it fails.
    db_->Exec("BEGIN IMMEDIATE");
    try {
        if (db_->schemaPending) {
            // kind: PrefKind; value: INTEGER, REAL (NULL for NaN) or TEXT; mark: see PlayerPrefs::SetMark.
            db_->Exec(
                "CREATE TABLE IF NOT EXISTS prefs ("
                "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, mark INTEGER NOT NULL DEFAULT 0)");
            // Part of the same transaction: a rollback takes back table and version together, and
            // schemaPending stays set, so the next Write() does both again.
            db_->Exec("PRAGMA user_version = 1");
        }
        if (changes.clearAll) db_->Exec("DELETE FROM prefs");
        // Prepared after the CREATE TABLE, as preparing against a missing table fails. Both
        // statements are reused for all entries.
        Statement put(db, "INSERT OR REPLACE INTO prefs (key, kind, value, mark) VALUES (?1, ?2, ?3, ?4)");
        Statement remove(db, "DELETE FROM prefs WHERE key = ?1");
        if (!put || !remove) db_->Fail("write");
        for (const auto& [key, entry] : changes.entries) {
            sqlite3_stmt* s = entry ? put.get() : remove.get();
            // A stepped statement must be reset before it can be bound again; clearing drops the
            // values of the entry before.
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying. That holds because
            // `changes` outlives the step below.
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (entry) {
                const PrefValue& v = entry->value;
                sqlite3_bind_int(s, 2, static_cast<int>(v.kind));
                switch (v.kind) {
                    case PrefKind::Int: sqlite3_bind_int(s, 3, v.intValue); break;
                    case PrefKind::Float:
                        if (std::isnan(v.floatValue)) {
                            sqlite3_bind_null(s, 3);
                        } else {
                            sqlite3_bind_double(s, 3, v.floatValue);
                        }
                        break;
                    case PrefKind::String:
                        sqlite3_bind_text(s, 3, v.stringValue.data(), static_cast<int>(v.stringValue.size()),
                                          SQLITE_STATIC);
                        break;
                }
                sqlite3_bind_int(s, 4, entry->mark);
            }
            if (sqlite3_step(s) != SQLITE_DONE) db_->Fail("write");
        }
        db_->Exec("COMMIT");
        // Changed only after COMMIT, so both flags describe what is really in the file.
        db_->schemaPending = false;
        db_->hasTable = true;
    } catch (...) {
        // Calls SQLite directly: Exec() would throw if the rollback failed and replace the error
        // being passed on.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// ---- the process-wide store ----

namespace {

// The keys in one flat array with a hashed index, so a read or a write costs the same however many keys
// there are; a deleted key's place is taken by the last one.
struct Store {
    std::unique_ptr<IPlayerPrefsBackend> backend = std::make_unique<MemoryPlayerPrefsBackend>();
    PrefRows rows;
    // Same length and order as rows, so RowFor(), Remove(), Clear() and Load() change both
    // together.
    std::vector<std::uint8_t> dirty;  // beside rows: changed since the last save
    // The number of set flags in dirty, which lets HasChanges() answer without a scan.
    std::size_t dirtyCount = 0;
    // A key is never both here and in rows: Remove() moves it over, RowFor() takes it back out.
    std::unordered_set<std::string> removed;  // deleted since the last save
    KeyIndex index;                           // positions in rows
    // Set by DeleteAll() to have the next write wipe the backend first. Clear() leaves it alone.
    bool cleared = false;

    // Takes the hash from the caller, so RowFor() and FindEntries() compute it once per key.
    std::uint32_t Find(const std::string& key, std::size_t hash) const {
        return index.Find(key, hash, [this](std::uint32_t i) -> const std::string& { return rows[i].first; });
    }
    std::uint32_t Find(const std::string& key) const { return Find(key, KeyIndex::Hash(key)); }

    void MarkDirty(std::uint32_t at) {
        if (dirty[at]) return;
        dirty[at] = 1;
        ++dirtyCount;
    }
    // The row of `key`, added empty when missing.
    std::uint32_t RowFor(const std::string& key) {
        const std::size_t hash = KeyIndex::Hash(key);
        std::uint32_t at = Find(key, hash);
        if (at != KeyIndex::kNone) return at;
        at = static_cast<std::uint32_t>(rows.size());
        rows.emplace_back(key, PrefEntry{});
        dirty.push_back(0);
        index.Insert(hash, at);
        // Adding a deleted key again cancels its removal; Put() then marks the new row dirty, and
        // the backend replaces the old value.
        if (!removed.empty()) removed.erase(key);
        return at;
    }
    // Positions change here. With rows A, B, C, removing A puts C in place 0 together with its
    // dirty flag, index.Move() changes its position from 2 to 0, and the last place is popped. Row
    // numbers and entry pointers taken earlier no longer hold.
    void Remove(std::uint32_t at) {
        const std::uint32_t last = static_cast<std::uint32_t>(rows.size() - 1);
        // Must come before the key is moved into `removed`, because the hash is computed from it.
        index.Erase(KeyIndex::Hash(rows[at].first), at);
        if (dirty[at]) --dirtyCount;
        // Keys that were never saved land here too; for those the backend's delete finds nothing.
        removed.insert(std::move(rows[at].first));
        // When the last row itself goes there is nothing to fill the gap with, and its key has
        // already been moved out, so it could not be hashed again.
        if (at != last) {
            rows[at] = std::move(rows[last]);
            dirty[at] = dirty[last];
            index.Move(KeyIndex::Hash(rows[at].first), last, at);
        }
        rows.pop_back();
        dirty.pop_back();
    }
    void Clear() {
        rows.clear();
        dirty.clear();
        dirtyCount = 0;
        removed.clear();
        index.Clear();
    }
    void Load(PrefTable table) {
        Clear();
        rows.reserve(table.size());
        dirty.assign(table.size(), 0);
        index.Reserve(table.size());
        for (auto& [key, entry] : table) {
            // rows.size() before the append is the place the new row will get.
            index.Insert(KeyIndex::Hash(key), static_cast<std::uint32_t>(rows.size()));
            rows.emplace_back(key, std::move(entry));
        }
    }

    bool HasChanges() const { return cleared || dirtyCount > 0 || !removed.empty(); }
    // Copies the changes and leaves the records alone, so a failed write can be repeated. With two
    // keys deleted and three rows dirty it returns five entries, removals first.
    PrefChanges Pending() const {
        PrefChanges changes;
        changes.clearAll = cleared;
        changes.entries.reserve(removed.size() + dirtyCount);
        for (const auto& key : removed) changes.entries.emplace_back(key, std::nullopt);
        if (dirtyCount > 0)
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (dirty[i]) changes.entries.emplace_back(rows[i].first, rows[i].second);
        return changes;
    }
    void MarkClean() {
        std::fill(dirty.begin(), dirty.end(), 0);
        dirtyCount = 0;
        removed.clear();
        cleared = false;
    }

    // Written at exit. Log may be gone by now, so failures stay silent here.
    ~Store() {
        // The members are still alive in the destructor body, so the backend can take this last
        // write before it is destroyed itself.
        if (!HasChanges()) return;
        try {
            backend->Write(Pending());
        } catch (...) {
        }
    }
};

Store& S() {
    static Store store;
    return store;
}

// Same kind and the same bits (so a stored NaN equals itself, and 0 and -0 differ).
bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case PrefKind::Int: return a.intValue == b.intValue;
        case PrefKind::Float: return std::bit_cast<std::uint32_t>(a.floatValue) == std::bit_cast<std::uint32_t>(b.floatValue);
        case PrefKind::String: return a.stringValue == b.stringValue;
    }
    return false;
}

void Put(const std::string& key, PrefValue value, int addMark = 0) {
    Store& s = S();
    // A new row starts as Int 0 with mark 0. Comparing values alone, a SetInt(key, 0) on a new key
    // would look like no change and never be saved; the grown row count tells the two apart.
    const std::size_t rowsBefore = s.rows.size();
    const std::uint32_t at = s.RowFor(key);
    PrefEntry& entry = s.rows[at].second;
    // Writing what is already there changes nothing, so a save point with nothing new costs no write.
    if (s.rows.size() == rowsBefore && SameValue(entry.value, value) && (entry.mark | addMark) == entry.mark) return;
    entry.value = std::move(value);
    // Bits are only added: mark 1 with addMark 2 gives 3, and adding 1 after that changes nothing.
    // SetMark() is the call that replaces a mark.
    entry.mark |= addMark;
    s.MarkDirty(at);
}

// The pointer leads into rows and is good only until a key is added or removed; the getters copy
// the value out at once.
const PrefValue* Find(const std::string& key, PrefKind kind) {
    const Store& s = S();
    const std::uint32_t at = s.Find(key);
    if (at == KeyIndex::kNone || s.rows[at].second.value.kind != kind) return nullptr;
    return &s.rows[at].second.value;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) {
    PrefValue v;
    v.kind = PrefKind::Int;
    v.intValue = value;
    Put(key, std::move(v));
}

std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    const PrefValue* v = Find(key, PrefKind::Int);
    return v ? v->intValue : defaultValue;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    PrefValue v;
    v.kind = PrefKind::Float;
    v.floatValue = value;
    Put(key, std::move(v));
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const PrefValue* v = Find(key, PrefKind::Float);
    return v ? v->floatValue : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    PrefValue v;
    v.kind = PrefKind::String;
    v.stringValue = value;
    Put(key, std::move(v));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const PrefValue* v = Find(key, PrefKind::String);
    return v ? v->stringValue : defaultValue;
}

void PlayerPrefs::Set(const std::string& key, PrefValue value, int addMark) { Put(key, std::move(value), addMark); }

bool PlayerPrefs::HasKey(const std::string& key) { return S().Find(key) != KeyIndex::kNone; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = S();
    const std::uint32_t at = s.Find(key);
    // An absent key leaves no trace, so a Save() after it has nothing to write.
    if (at != KeyIndex::kNone) s.Remove(at);
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    // Also forgets single removals and dirty rows, which the wipe covers. Keys set afterwards
    // become new dirty rows and are written after it.
    s.Clear();
    s.cleared = true;
}

bool PlayerPrefs::Save() {
    Store& s = S();
    if (!s.HasChanges()) return true;
    try {
        s.backend->Write(s.Pending());
    } catch (const std::exception& e) {
        Log::Error(std::string("[PlayerPrefs] Save failed: ") + e.what());
        return false;
    }
    // Reached only when Write() did not throw; until then every change stays recorded for the next
    // attempt.
    s.MarkClean();
    return true;
}

namespace {

struct Batching {
    bool on = false;
    bool wanted = false;  // a SaveSoon since the last write
    // Living SaveHold objects. Holds may overlap; the delay ends when the count is back at 0.
    int holds = 0;
    double maxHoldSeconds = PlayerPrefs::kMaxHoldSeconds;
    // Means something only while `wanted` is true.
    std::chrono::steady_clock::time_point wantedSince;
};

Batching& B() {
    static Batching batching;
    return batching;
}

}  // namespace

void PlayerPrefs::SaveSoon() {
    Batching& b = B();
    if (!b.on) {
        Save();
        return;
    }
    // Only the first request starts the clock. If later ones restarted it, a steady stream of
    // saves during a hold could put off the write without end.
    if (b.wanted || !S().HasChanges()) return;
    b.wanted = true;
    b.wantedSince = std::chrono::steady_clock::now();
}

void PlayerPrefs::SetFrameBatching(bool on, double maxHoldSeconds) {
    Batching& b = B();
    b.on = on;
    b.maxHoldSeconds = maxHoldSeconds;
    if (!on && b.wanted) {
        b.wanted = false;
        Save();
    }
}

void PlayerPrefs::EndFrame(bool urgent) {
    Batching& b = B();
    if (!b.wanted) return;
    // With a hold and a limit of 2 seconds, requests at 0 s and 1.5 s are both written by the
    // first EndFrame() from 2 s on, not 3.5 s.
    if (b.holds > 0 && !urgent &&
        std::chrono::steady_clock::now() - b.wantedSince < std::chrono::duration<double>(b.maxHoldSeconds))
        return;
    // A failed write stays pending and is tried again at the next save asked for.
    b.wanted = false;
    Save();
}

PlayerPrefs::SaveHold::SaveHold() { ++B().holds; }
// Letting go writes nothing by itself; the next EndFrame() does.
PlayerPrefs::SaveHold::~SaveHold() { --B().holds; }

int PlayerPrefs::GetMark(const std::string& key) {
    const Store& s = S();
    const std::uint32_t at = s.Find(key);
    return at == KeyIndex::kNone ? 0 : s.rows[at].second.mark;
}

void PlayerPrefs::SetMark(const std::string& key, int mark) {
    Store& s = S();
    const std::uint32_t at = s.Find(key);
    // Setting the mark a key already has does not make it dirty.
    if (at == KeyIndex::kNone || s.rows[at].second.mark == mark) return;
    s.rows[at].second.mark = mark;
    s.MarkDirty(at);
}

const PrefRows& PlayerPrefs::Entries() { return S().rows; }

const PrefEntry* PlayerPrefs::FindEntry(const std::string& key) {
    const Store& s = S();
    const std::uint32_t at = s.Find(key);
    return at == KeyIndex::kNone ? nullptr : &s.rows[at].second;
}

void PlayerPrefs::FindEntries(const std::vector<std::string>& keys,
                              const std::function<void(std::size_t, std::size_t, const PrefEntry&)>& found) {
    const Store& s = S();
    // Keys go in blocks of 16, so 40 keys make blocks of 16, 16 and 8. Each block takes three
    // passes: hash the keys and prefetch their index places, prefetch the text of likely rows,
    // then look up. The memory reads of one pass can overlap while the next keys are handled.
    constexpr std::size_t kBlock = 16;
    std::size_t hashes[kBlock];
    for (std::size_t first = 0; first < keys.size(); first += kBlock) {
        const std::size_t n = std::min(kBlock, keys.size() - first);
        for (std::size_t j = 0; j < n; ++j) {
            hashes[j] = KeyIndex::Hash(keys[first + j]);
            s.index.Prefetch(hashes[j]);
        }
        for (std::size_t j = 0; j < n; ++j) {
            const std::uint32_t at = s.index.FirstWithHash(hashes[j]);
            // Only a hint: the row may hold another key with the same hash. Find() in the next
            // pass decides, so a wrong guess costs time and not the result.
            if (at != KeyIndex::kNone) __builtin_prefetch(s.rows[at].first.data());
        }
        for (std::size_t j = 0; j < n; ++j) {
            const std::uint32_t at = s.Find(keys[first + j], hashes[j]);
            // The entry is a reference into rows, so the callback must not add or delete keys.
            if (at != KeyIndex::kNone) found(first + j, at, s.rows[at].second);
        }
    }
}

void PlayerPrefs::SetBackend(std::unique_ptr<IPlayerPrefsBackend> backend) {
    if (!backend) throw std::invalid_argument("PlayerPrefs::SetBackend: backend is null");
    // Read before the running store is touched: a throw here leaves its rows, backend and pending
    // changes as they were.
    PrefTable loaded = backend->Load();
    Store& s = S();
    // Goes to the previous backend, so it has to come before the assignment.
    Save();
    s.backend = std::move(backend);
    s.Load(std::move(loaded));
    // Load() does not reset `cleared`; this keeps an earlier wipe from reaching the new backend.
    s.MarkClean();
}

namespace {

// "YYYYmmdd-HHMMSS" of the local time.
std::string TimeTag() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames a damaged settings file to "<name>.damaged-<time>" (numbered when that is taken); returns the new path.
std::string MoveAside(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    const std::string base = file.string() + ".damaged-" + TimeTag();
    std::string target = base;
    std::error_code ec;
    // A rename replaces an existing file on POSIX, so a free name is looked for first: the plain
    // name, then "-2", "-3" and so on.
    for (int n = 2; fs::exists(target, ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec)
        throw std::runtime_error("PlayerPrefs: cannot move the damaged " + file.string() + " aside: " + ec.message());
    return target;
}

}  // namespace

void PlayerPrefs::UseDataFolder(const std::string& dataDir) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) throw std::runtime_error("PlayerPrefs: cannot create " + dataDir + ": " + error.message());
    const std::filesystem::path file = std::filesystem::path(dataDir) / SqlitePlayerPrefsBackend::kFileName;
    try {
        SetBackend(std::make_unique<SqlitePlayerPrefsBackend>(file.string()));
        return;
    } catch (const DamagedPrefsFileError& e) {
        // The failed backend has been destroyed and its handle closed by now, so the rename frees
        // the name for a new file.
        const std::string aside = MoveAside(file);
        Log::Warning("[PlayerPrefs] Damaged stored state moved to " + aside + ", starting afresh: " + e.what());
    }
    // Outside the try, so a second failure reaches the caller instead of moving another file
    // aside.
    SetBackend(std::make_unique<SqlitePlayerPrefsBackend>(file.string()));
}

bool PlayerPrefs::IsDirty() { return S().HasChanges(); }

}  // namespace engine
