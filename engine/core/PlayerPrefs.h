#pragma once
// Stored key-value settings. One value per key with its kind (int, float or string); reading a key as
// another kind gives the default. Values live in memory and reach the backend on Save() and at exit,
// all pending changes in one write.
//
// Each key also carries a small mark (0 = none) that a front over this store sets to say it wrote the key,
// e.g. as bit flags of the kinds it wrote. The mark is stored beside the value, survives plain writes and
// goes only with the key.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

enum class PrefKind : int { Int = 0, Float = 1, String = 2 };

struct PrefValue {
    PrefKind kind = PrefKind::Int;
    std::int32_t intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

struct PrefEntry {
    PrefValue value;
    int mark = 0;
};

// What a backend stores, by key.
using PrefTable = std::unordered_map<std::string, PrefEntry>;
// The keys held in memory, in no particular order.
using PrefRows = std::vector<std::pair<std::string, PrefEntry>>;

// What a Save() hands to the backend: optionally wipe everything first, then put or remove each key.
struct PrefChanges {
    bool clearAll = false;
    std::vector<std::pair<std::string, std::optional<PrefEntry>>> entries;
};

class IPlayerPrefsBackend {
public:
    virtual ~IPlayerPrefsBackend() = default;
    // Everything stored. Throws std::runtime_error when the store can't be read.
    virtual PrefTable Load() = 0;
    // Applies the changes atomically. Throws std::runtime_error and keeps the old state on failure.
    virtual void Write(const PrefChanges& changes) = 0;
};

// Keeps the "persisted" table in memory; tests use it and can look at what was written.
class MemoryPlayerPrefsBackend : public IPlayerPrefsBackend {
public:
    MemoryPlayerPrefsBackend() = default;
    explicit MemoryPlayerPrefsBackend(PrefTable initial) : stored_(std::move(initial)) {}
    PrefTable Load() override { return stored_; }
    void Write(const PrefChanges& changes) override;
    const PrefTable& Stored() const { return stored_; }
    int WriteCount() const { return writeCount_; }

private:
    PrefTable stored_;
    int writeCount_ = 0;
};

// The settings file is damaged: not an SQLite database, or a corrupt one.
class DamagedPrefsFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An SQLite file. Opens (and creates) the file in the constructor; throws std::runtime_error when it is
// not a settings file we can read (DamagedPrefsFileError when it is damaged; also from Load). Every Write is
// one transaction, so a failed one leaves the file as it was.
class SqlitePlayerPrefsBackend : public IPlayerPrefsBackend {
public:
    // The file's name inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite3";

    explicit SqlitePlayerPrefsBackend(const std::string& path);
    ~SqlitePlayerPrefsBackend() override;
    SqlitePlayerPrefsBackend(const SqlitePlayerPrefsBackend&) = delete;
    SqlitePlayerPrefsBackend& operator=(const SqlitePlayerPrefsBackend&) = delete;

    PrefTable Load() override;
    void Write(const PrefChanges& changes) override;

private:
    struct Db;
    std::unique_ptr<Db> db_;
};

class PlayerPrefs {
public:
    static void SetInt(const std::string& key, std::int32_t value);
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes pending changes. On failure logs the error, keeps them pending and returns false.
    static bool Save();

    // Save points of a frame loop. Every write is a transaction that waits for the disk, so a loop that ends
    // each frame with EndFrame() opens frame batching, and the saves asked for with SaveSoon() in one frame
    // become one write at the end of that frame, before it is drawn. While a SaveHold lives (a play, from
    // its song's loading on) the writes wait longer: until the end of the frame in which the last hold went,
    // until the first waiting save is maxHoldSeconds old (real time), or until EndFrame(true) (the program
    // goes to the background). Without frame batching SaveSoon() is Save().
    static constexpr double kMaxHoldSeconds = 2.0;
    static void SaveSoon();
    // Turning it off writes what is waiting.
    static void SetFrameBatching(bool on, double maxHoldSeconds = kMaxHoldSeconds);
    static void EndFrame(bool urgent = false);
    class SaveHold {
    public:
        SaveHold();
        ~SaveHold();
        SaveHold(const SaveHold&) = delete;
        SaveHold& operator=(const SaveHold&) = delete;
    };

    // Stores a value of any kind and adds the bits of `addMark` to the key's mark, in one step.
    static void Set(const std::string& key, PrefValue value, int addMark = 0);

    // The mark of a stored key (0 when absent or unmarked); SetMark does nothing for an absent key.
    static int GetMark(const std::string& key);
    static void SetMark(const std::string& key, int mark);
    // Every stored key with its value and mark, in no particular order.
    static const PrefRows& Entries();
    // The stored entry of a key, or null; valid until the next change of the store.
    static const PrefEntry* FindEntry(const std::string& key);
    // found(i, row, entry) for every stored one of `keys`, in order, with its place in Entries(): the look-ups
    // overlap their memory reads, so many keys cost less together than one at a time.
    static void FindEntries(const std::vector<std::string>& keys,
                            const std::function<void(std::size_t, std::size_t, const PrefEntry&)>& found);

    // Makes `backend` the process-wide store: saves pending changes to the previous one, then loads the
    // new one. Throws std::runtime_error (and keeps the previous store) when the new one can't be read.
    // Without a call, the store is an in-memory one.
    static void SetBackend(std::unique_ptr<IPlayerPrefsBackend> backend);
    // Uses the SQLite file kFileName in `dataDir` (created when missing) as the store. A damaged file is moved
    // aside whole (renamed "<name>.damaged-YYYYmmdd-HHMMSS") with a warning and the store starts empty. Throws
    // like SetBackend otherwise, e.g. for a file of a newer version, which stays untouched.
    static void UseDataFolder(const std::string& dataDir);
    // Unsaved changes exist.
    static bool IsDirty();
};

}  // namespace engine
