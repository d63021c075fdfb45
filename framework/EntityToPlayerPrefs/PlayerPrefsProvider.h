#pragma once
// The typed key-value store of the game: a static front over an exchangeable provider. It records every key
// used through it, takes snapshots of the player's stored state for the cloud save, writes them as compact
// JSON in gzip, and reads and applies them back.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/KeyIndex.h"

namespace Assets::Plugins::EntityToPlayerPrefs {

// Which list of recorded keys a key goes to. The values also name the bit (1 << value) that a provider
// keeps durably beside a key written through the front.
enum class KeyType : int { Int = 0, String = 1, Float = 2, Bool = 3 };

using PrefValue = std::variant<std::int32_t, float, std::string, bool>;

class IPlayerPrefsProvider {
public:
    virtual ~IPlayerPrefsProvider() = default;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Save() = 0;
    virtual std::optional<std::map<std::string, PrefValue>> GetAllKeysAndValues() = 0;

    // Snapshots need two answers the plain store can't give:
    // the value stored under the key if it is of this kind (a bool is stored as an integer: as its kind, the
    // value reads true exactly when it is 1), else none;
    virtual std::optional<PrefValue> GetStoredValue(const std::string& key, KeyType kind) = 0;

    // and every stored key that a setter of this kind wrote, in this run or an earlier one, in any order.
    virtual void ForEachWrittenKey(KeyType kind, const std::function<void(const std::string&)>& visit) = 0;

    // A snapshot's values of one kind: inRun(i, value) for each of `keys` with a stored value of the kind, in
    // order; then earlier(key, value) for every other key with one that a setter of the kind wrote, in any
    // order. This default asks the two above; a provider may answer faster from its own store.
    virtual void CaptureKind(KeyType kind, const std::vector<std::string>& keys,
                             const std::function<void(std::size_t, PrefValue)>& inRun,
                             const std::function<void(const std::string&, PrefValue)>& earlier);
};

// On engine::PlayerPrefs. Each setter also sets the key's kind bit in the key's stored mark.
class PlatformPlayerPrefsProvider final : public IPlayerPrefsProvider {
public:
    void SetString(const std::string& key, const std::string& value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) override;
    void SetFloat(const std::string& key, float value) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    void SetBool(const std::string& key, bool value) override;
    bool GetBool(const std::string& key, bool defaultValue) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    // At once, or under the game's frame loop at the end of the frame (engine::PlayerPrefs::SaveSoon).
    void Save() override;
    std::optional<std::map<std::string, PrefValue>> GetAllKeysAndValues() override { return std::nullopt; }
    std::optional<PrefValue> GetStoredValue(const std::string& key, KeyType kind) override;
    void CaptureKind(KeyType kind, const std::vector<std::string>& keys,
                     const std::function<void(std::size_t, PrefValue)>& inRun,
                     const std::function<void(const std::string&, PrefValue)>& earlier) override;
    void ForEachWrittenKey(KeyType kind, const std::function<void(const std::string&)>& visit) override;
};

// A map that keeps its keys in order of first insertion; setting an existing key keeps its place. Its index is
// built on the first look-up, so a map that is only filled and walked (a snapshot being written) has none.
template <class V>
class InsertionOrderedMap {
public:
    using Entry = std::pair<std::string, V>;

private:
    auto KeyAt() const {
        return [this](std::uint32_t i) -> const std::string& { return entries_[i].first; };
    }

public:
    void Set(std::string key, V value) {
        IndexAll();
        const std::size_t hash = engine::KeyIndex::Hash(key);
        const std::uint32_t at = index_.Find(key, hash, KeyAt());
        if (at != engine::KeyIndex::kNone) {
            entries_[at].second = std::move(value);
            return;
        }
        entries_.emplace_back(std::move(key), std::move(value));
        index_.Insert(hash, static_cast<std::uint32_t>(entries_.size() - 1));
        indexed_ = entries_.size();
    }
    // For a key known not to be in the map yet.
    void Append(std::string key, V value) { entries_.emplace_back(std::move(key), std::move(value)); }
    const V* Find(std::string_view key) const {
        IndexAll();
        const std::uint32_t at = index_.Find(key, engine::KeyIndex::Hash(key), KeyAt());
        return at == engine::KeyIndex::kNone ? nullptr : &entries_[at].second;
    }
    void Reserve(std::size_t n) { entries_.reserve(n); }
    void Clear() {
        index_.Clear();
        indexed_ = 0;
        entries_.clear();
    }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const InsertionOrderedMap& o) const { return entries_ == o.entries_; }

private:
    void IndexAll() const {
        if (indexed_ == entries_.size()) return;
        index_.Reserve(entries_.size());
        for (; indexed_ < entries_.size(); ++indexed_)
            index_.Insert(engine::KeyIndex::Hash(entries_[indexed_].first), static_cast<std::uint32_t>(indexed_));
    }

    std::vector<Entry> entries_;
    mutable engine::KeyIndex index_;  // positions in entries_, of the first indexed_ of them
    mutable std::size_t indexed_ = 0;
};

// Bytes or text that can't be read as a snapshot; nothing has been applied then.
class SnapShotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A missing argument, named like the parameter.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), paramName_(paramName) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

class PlayerPrefsProvider {
public:
    struct SnapShotData {
        std::int32_t TimeStamp = 0;
        std::int32_t VersionCode = 0;
        InsertionOrderedMap<std::int32_t> intData;
        InsertionOrderedMap<std::string> stringData;
        InsertionOrderedMap<float> floatData;
        InsertionOrderedMap<bool> boolData;

        SnapShotData() = default;
        SnapShotData(InsertionOrderedMap<std::int32_t> ints, InsertionOrderedMap<std::string> strings,
                     InsertionOrderedMap<float> floats, InsertionOrderedMap<bool> bools)
            : intData(std::move(ints)),
              stringData(std::move(strings)),
              floatData(std::move(floats)),
              boolData(std::move(bools)) {}
        bool operator==(const SnapShotData&) const = default;
    };

    // A decompressed snapshot text larger than this is refused.
    static constexpr std::size_t kMaxSnapShotSize = 16u * 1024u * 1024u;

    // Installs a PlatformPlayerPrefsProvider on first use when none is set.
    static IPlayerPrefsProvider& Provider();
    // Throws ArgumentNullError("playerPrefsProvider") for none and keeps the current provider.
    static void SetProvider(std::shared_ptr<IPlayerPrefsProvider> playerPrefsProvider);

    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, std::int32_t value);
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    static std::optional<std::map<std::string, PrefValue>> GetAllKeysAndValues();

    // Appends the key to the list of its kind unless it is there.
    static void UpdateKeyList(const std::string& key, KeyType kind);
    // Keys used with each kind in this run, in order of first use.
    static const std::vector<std::string>& allIntKeys();
    static const std::vector<std::string>& allFloatKeys();
    static const std::vector<std::string>& allBoolKeys();
    static const std::vector<std::string>& allStringKeys();

    // Every stored value of a key used in this run or written through the front in any run, per kind in
    // which it is stored; keys without a stored value of the kind are left out.
    static SnapShotData GetSnapShot();
    // Compact JSON in UTF-8, gzip.
    static std::vector<std::uint8_t> GetCompressSnapShot(const SnapShotData& data);
    // The JSON text alone (what GetCompressSnapShot compresses).
    static std::string SnapShotToJson(const SnapShotData& data);
    // Throws SnapShotError for bytes that are not one gzip member, a text above kMaxSnapShotSize, text that
    // is not UTF-8 JSON, or members of the wrong kinds.
    static SnapShotData DecompressSnapShot(const std::vector<std::uint8_t>& bytes);
    static SnapShotData DecompressSnapShot(const std::uint8_t* bytes, std::size_t size);
    // Throws SnapShotError like DecompressSnapShot.
    static SnapShotData SnapShotFromJson(std::string_view json);
    // Writes every value through the front, ints, floats, strings, then bools; deletes nothing, saves nothing.
    static void ApplySnapShot(const SnapShotData& data);

    // Invoked at the end of every applied snapshot.
    static std::function<void()> OnApplySnapShot;

    // Tests only: forgets the provider, the key lists and OnApplySnapShot.
    static void ResetForTesting();
};

}  // namespace Assets::Plugins::EntityToPlayerPrefs
