/*
 * Stores typed settings through a replaceable provider and turns them into snapshots that can be
 * moved elsewhere. The static front records the key of each typed get or set in a list for its
 * kind and then passes the call to the provider, by default one on top of engine::PlayerPrefs. A
 * snapshot joins the keys used in this run with those that the store has marked as written in
 * earlier runs, and takes only values that are really stored. It is written as JSON, by hand, and
 * can be gzipped; reading goes back through Gunzip and an event-driven JSON reader. The provider
 * and the key lists are process-wide state, and nothing here locks them.
 */
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"

#include "engine/core/Utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/PlayerPrefsCompression.h"

namespace Assets::Plugins::EntityToPlayerPrefs {

using engine::PlayerPrefs;

namespace {

// Each kind has a bit of its own in an entry's mark. The mark is needed because the store has no
// bool: bools and ints are both stored as Int, and only the mark tells which setter wrote the
// entry.
int KindBit(KeyType kind) { return 1 << static_cast<int>(kind); }

// The value of an entry as the given kind, if it is stored as that kind.
std::optional<PrefValue> AsKind(const engine::PrefEntry& entry, KeyType kind) {
    const engine::PrefValue& v = entry.value;
    switch (kind) {
        case KeyType::Int:
            if (v.kind == engine::PrefKind::Int) return PrefValue(v.intValue);
            break;
        case KeyType::Bool:
            // The same rule as GetBool: only 1 is true, so a stored 2 gives false.
            if (v.kind == engine::PrefKind::Int) return PrefValue(v.intValue == 1);
            break;
        case KeyType::Float:
            if (v.kind == engine::PrefKind::Float) return PrefValue(v.floatValue);
            break;
        case KeyType::String:
            if (v.kind == engine::PrefKind::String) return PrefValue(v.stringValue);
            break;
    }
    // Reached when the stored kind is another one. Nothing is converted, so a float is not
    // reported as an int.
    return std::nullopt;
}

engine::PrefValue Value(std::int32_t i) {
    engine::PrefValue v;
    v.kind = engine::PrefKind::Int;
    v.intValue = i;
    return v;
}

}  // namespace

// ---- PlatformPlayerPrefsProvider ----

void PlatformPlayerPrefsProvider::SetString(const std::string& key, const std::string& value) {
    engine::PrefValue v;
    v.kind = engine::PrefKind::String;
    v.stringValue = value;
    // The mark is stored along with the value, which is how a later run can find the key again
    // without having used it.
    PlayerPrefs::Set(key, std::move(v), KindBit(KeyType::String));
}

std::string PlatformPlayerPrefsProvider::GetString(const std::string& key, const std::string& defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}

void PlatformPlayerPrefsProvider::SetInt(const std::string& key, std::int32_t value) {
    PlayerPrefs::Set(key, Value(value), KindBit(KeyType::Int));
}

std::int32_t PlatformPlayerPrefsProvider::GetInt(const std::string& key, std::int32_t defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}

void PlatformPlayerPrefsProvider::SetFloat(const std::string& key, float value) {
    engine::PrefValue v;
    v.kind = engine::PrefKind::Float;
    v.floatValue = value;
    PlayerPrefs::Set(key, std::move(v), KindBit(KeyType::Float));
}

float PlatformPlayerPrefsProvider::GetFloat(const std::string& key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}

void PlatformPlayerPrefsProvider::SetBool(const std::string& key, bool value) {
    // Stored as the Int 1 or 0 but marked as Bool, so that snapshots list the key among the bools.
    PlayerPrefs::Set(key, Value(value ? 1 : 0), KindBit(KeyType::Bool));
}

bool PlatformPlayerPrefsProvider::GetBool(const std::string& key, bool defaultValue) {
    // The default is turned into the same 1 or 0 form, so a missing key gives back exactly the
    // default.
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool PlatformPlayerPrefsProvider::HasKey(const std::string& key) { return PlayerPrefs::HasKey(key); }
void PlatformPlayerPrefsProvider::DeleteKey(const std::string& key) { PlayerPrefs::DeleteKey(key); }
void PlatformPlayerPrefsProvider::DeleteAll() { PlayerPrefs::DeleteAll(); }
void PlatformPlayerPrefsProvider::Save() { PlayerPrefs::SaveSoon(); }

// Unlike the getters, this lets the caller tell a missing key, or one stored as another kind, from
// a value that happens to equal a default.
std::optional<PrefValue> PlatformPlayerPrefsProvider::GetStoredValue(const std::string& key, KeyType kind) {
    const engine::PrefEntry* entry = PlayerPrefs::FindEntry(key);
    if (!entry) return std::nullopt;
    return AsKind(*entry, kind);
}

void IPlayerPrefsProvider::CaptureKind(KeyType kind, const std::vector<std::string>& keys,
                                       const std::function<void(std::size_t, PrefValue)>& inRun,
                                       const std::function<void(const std::string&, PrefValue)>& earlier) {
    // The views point into the strings of keys, so keys must not change while this runs.
    std::unordered_set<std::string_view> listed(keys.begin(), keys.end());
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (auto v = GetStoredValue(keys[i], kind)) inRun(i, std::move(*v));
    // Visits the marked keys of all runs, so those already handled above have to be left out, or
    // they would be reported twice.
    ForEachWrittenKey(kind, [&](const std::string& key) {
        if (listed.count(key)) return;
        if (auto v = GetStoredValue(key, kind)) earlier(key, std::move(*v));
    });
}

// One look-up per key of this run, marking its row, then one walk over the rows for the rest: no key is
// looked up twice.
void PlatformPlayerPrefsProvider::CaptureKind(KeyType kind, const std::vector<std::string>& keys,
                                              const std::function<void(std::size_t, PrefValue)>& inRun,
                                              const std::function<void(const std::string&, PrefValue)>& earlier) {
    // A reference to the live rows. The row numbers used below hold only as long as neither
    // callback adds or removes an entry.
    const engine::PrefRows& rows = PlayerPrefs::Entries();
    std::vector<std::uint8_t> listed(rows.size(), 0);
    PlayerPrefs::FindEntries(keys, [&](std::size_t i, std::size_t row, const engine::PrefEntry& entry) {
        // Marked before the kind is checked: the key belongs to this run either way, and the walk
        // below must not take it up again.
        listed[row] = 1;
        if (auto v = AsKind(entry, kind)) inRun(i, std::move(*v));
    });
    const int bit = KindBit(kind);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // AsKind alone is not enough here, because an entry stored as Int passes it for Int as
        // well as for Bool. The mark picks the kind it was written as.
        if (listed[row] || !(rows[row].second.mark & bit)) continue;
        if (auto v = AsKind(rows[row].second, kind)) earlier(rows[row].first, std::move(*v));
    }
}

void PlatformPlayerPrefsProvider::ForEachWrittenKey(KeyType kind,
                                                    const std::function<void(const std::string&)>& visit) {
    // Selects by the mark and doesn't look at the value. The visitor must not change the store,
    // since the loop runs over its live rows.
    const int bit = KindBit(kind);
    for (const auto& [key, entry] : PlayerPrefs::Entries()) {
        if (entry.mark & bit) visit(key);
    }
}

// ---- the front ----

namespace {

// A list of keys without duplicates, in order of first use. The index holds positions and not
// pointers, so it stays right when the vector grows or the list is moved.
struct KeyList {
    std::vector<std::string> keys;
    engine::KeyIndex index;  // positions in keys

    // Gives the index a way to compare the key text at a position. The return type is spelled out
    // because a lambda would otherwise return a copy of the string on each comparison. It holds
    // this, so it is for use within a call only.
    auto KeyAt() const {
        return [this](std::uint32_t i) -> const std::string& { return keys[i]; };
    }
    void Add(const std::string& key) {
        // Computed once and used for both the search and the insert.
        const std::size_t hash = engine::KeyIndex::Hash(key);
        // A key seen before keeps its first position, so repeated gets and sets don't grow the
        // list or change the order of a snapshot.
        if (index.Find(key, hash, KeyAt()) != engine::KeyIndex::kNone) return;
        keys.push_back(key);
        index.Insert(hash, static_cast<std::uint32_t>(keys.size() - 1));
    }
};

struct FrontState {
    std::shared_ptr<IPlayerPrefsProvider> provider;
    // Indexed with the number of the KeyType, so its values must stay within 0 to 3.
    KeyList lists[4];  // by KeyType
};

FrontState& State() {
    // Created on first use, so the front also works when it is called while other global objects
    // are still being set up.
    static FrontState state;
    return state;
}

KeyList& ListOf(KeyType kind) { return State().lists[static_cast<int>(kind)]; }

}  // namespace

// Empty until someone sets it; called at the end of ApplySnapShot.
std::function<void()> PlayerPrefsProvider::OnApplySnapShot;

// Creates the default provider on the first call that needs one, so a provider set before that is
// used from the start. The reference is good until the provider is replaced or reset.
IPlayerPrefsProvider& PlayerPrefsProvider::Provider() {
    auto& state = State();
    if (!state.provider) state.provider = std::make_shared<PlatformPlayerPrefsProvider>();
    return *state.provider;
}

void PlayerPrefsProvider::SetProvider(std::shared_ptr<IPlayerPrefsProvider> playerPrefsProvider) {
    // A null pointer is refused here, because the state reads null as "not chosen yet" and would
    // quietly go back to the default provider.
    if (!playerPrefsProvider) throw ArgumentNullError("playerPrefsProvider");
    // The key lists stay as they are, so keys used with the old provider are also looked up in the
    // new one when a snapshot is taken.
    State().provider = std::move(playerPrefsProvider);
}

void PlayerPrefsProvider::UpdateKeyList(const std::string& key, KeyType kind) { ListOf(kind).Add(key); }

// The four lists are live: a later get or set of a new key adds to them and can move their
// elements, so don't hold on to an element or loop over a list while using the typed calls.
const std::vector<std::string>& PlayerPrefsProvider::allIntKeys() { return ListOf(KeyType::Int).keys; }
const std::vector<std::string>& PlayerPrefsProvider::allFloatKeys() { return ListOf(KeyType::Float).keys; }
const std::vector<std::string>& PlayerPrefsProvider::allBoolKeys() { return ListOf(KeyType::Bool).keys; }
const std::vector<std::string>& PlayerPrefsProvider::allStringKeys() { return ListOf(KeyType::String).keys; }

void PlayerPrefsProvider::SetString(const std::string& key, const std::string& value) {
    UpdateKeyList(key, KeyType::String);
    Provider().SetString(key, value);
}

std::string PlayerPrefsProvider::GetString(const std::string& key, const std::string& defaultValue) {
    // Reading records the key as well. A key that was only read and has no stored value is still
    // left out of snapshots, because Capture asks for stored values.
    UpdateKeyList(key, KeyType::String);
    return Provider().GetString(key, defaultValue);
}

void PlayerPrefsProvider::SetInt(const std::string& key, std::int32_t value) {
    UpdateKeyList(key, KeyType::Int);
    Provider().SetInt(key, value);
}

std::int32_t PlayerPrefsProvider::GetInt(const std::string& key, std::int32_t defaultValue) {
    UpdateKeyList(key, KeyType::Int);
    return Provider().GetInt(key, defaultValue);
}

void PlayerPrefsProvider::SetFloat(const std::string& key, float value) {
    UpdateKeyList(key, KeyType::Float);
    Provider().SetFloat(key, value);
}

float PlayerPrefsProvider::GetFloat(const std::string& key, float defaultValue) {
    UpdateKeyList(key, KeyType::Float);
    return Provider().GetFloat(key, defaultValue);
}

void PlayerPrefsProvider::SetBool(const std::string& key, bool value) {
    UpdateKeyList(key, KeyType::Bool);
    Provider().SetBool(key, value);
}

bool PlayerPrefsProvider::GetBool(const std::string& key, bool defaultValue) {
    UpdateKeyList(key, KeyType::Bool);
    return Provider().GetBool(key, defaultValue);
}

// The next four calls leave the key lists alone. A deleted key stays listed, but it drops out of
// snapshots as long as nothing is stored under it.
bool PlayerPrefsProvider::HasKey(const std::string& key) { return Provider().HasKey(key); }
void PlayerPrefsProvider::DeleteKey(const std::string& key) { Provider().DeleteKey(key); }
void PlayerPrefsProvider::DeleteAll() { Provider().DeleteAll(); }
void PlayerPrefsProvider::Save() { Provider().Save(); }

std::optional<std::map<std::string, PrefValue>> PlayerPrefsProvider::GetAllKeysAndValues() {
    return Provider().GetAllKeysAndValues();
}

// Returns the front to its state at program start: the next call creates a default provider again,
// the lists are empty and no callback is set. The stored values themselves are not touched.
void PlayerPrefsProvider::ResetForTesting() {
    auto& state = State();
    state.provider.reset();
    for (auto& list : state.lists) list = KeyList{};
    OnApplySnapShot = nullptr;
}

// ---- snapshots ----

namespace {

// This run's keys of the kind in order of first use, then those written in earlier runs by their text, so the
// snapshot doesn't hang on how the store keeps its keys. Only stored values go in, so applying the snapshot
// elsewhere never turns a missing setting into a default.
template <class V>
void Capture(IPlayerPrefsProvider& provider, KeyType kind, InsertionOrderedMap<V>& out) {
    // A reference to the live list: the index passed to the callback below is a position in it, so
    // no typed get or set may run during the capture.
    const KeyList& list = ListOf(kind);
    out.Reserve(list.keys.size());
    // Collected aside because the provider reports these in the order of its store; they can be
    // added only after sorting.
    std::vector<std::pair<std::string, V>> earlier;
    // std::get throws if the value holds another type, so V has to be the type that belongs to the
    // kind, as in the four calls in GetSnapShot.
    provider.CaptureKind(
        kind, list.keys, [&](std::size_t i, PrefValue v) { out.Append(list.keys[i], std::get<V>(std::move(v))); },
        [&](const std::string& key, PrefValue v) { earlier.emplace_back(key, std::get<V>(std::move(v))); });
    // Compares the keys as plain text, so the order is the same on each device and for each
    // provider.
    std::sort(earlier.begin(), earlier.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.Reserve(out.size() + earlier.size());
    for (auto& [key, value] : earlier) out.Append(std::move(key), std::move(value));
}

}  // namespace

// Fills the four maps only; TimeStamp and VersionCode are left for the caller. A key used as two
// kinds in this run is in two lists, and an Int entry can then be in both intData and boolData.
PlayerPrefsProvider::SnapShotData PlayerPrefsProvider::GetSnapShot() {
    IPlayerPrefsProvider& provider = Provider();
    SnapShotData data;
    Capture(provider, KeyType::Bool, data.boolData);
    Capture(provider, KeyType::Float, data.floatData);
    Capture(provider, KeyType::Int, data.intData);
    Capture(provider, KeyType::String, data.stringData);
    return data;
}

// Goes through the front's setters, so the keys of the snapshot count as used in this run. Values
// are added or overwritten, while stored keys that the snapshot lacks stay. It doesn't call Save;
// that is up to the caller.
void PlayerPrefsProvider::ApplySnapShot(const SnapShotData& data) {
    for (const auto& [key, value] : data.intData) SetInt(key, value);
    for (const auto& [key, value] : data.floatData) SetFloat(key, value);
    for (const auto& [key, value] : data.stringData) SetString(key, value);
    // The last of the four loops, so when a key is in more than one map the bool is written last.
    for (const auto& [key, value] : data.boolData) SetBool(key, value);
    // Runs after all the values are set, so the callback can read any of them.
    if (OnApplySnapShot) OnApplySnapShot();
}

namespace {

// ---- writing ----

// Appends `text` as a JSON string. Bytes that are not UTF-8 become U+FFFD, so the text always stays readable.
void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Read as unsigned, because plain char may be signed and bytes from 0x80 up would then be
    // negative and pass the test for ASCII.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out += kHex[c >> 4];
                        out += kHex[c & 15];
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        // A length of 0 means that no valid sequence starts at i; otherwise the whole sequence is
        // copied as it is.
        const std::size_t len = engine::Utf8SequenceLength(text, i);
        const bool ok = len != 0;
        if (ok) {
            out.append(text.data() + i, len);
            i += len;
        } else {
            // Only one byte is skipped, so reading picks up again at the very next one: a stray
            // 0xFF followed by "a" gives U+FFFD and then "a".
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    out += '"';
}

// A float widened to double: 15 significant digits when they read back to the same double, else 17; an
// exponent with "E"; ".0" when the text would read as an integer. Not finite: a string, to stay JSON.
void AppendFloat(std::string& out, float value) {
    // These two cases must come first, since JSON has no numbers for them. The reader takes the
    // same three words back in floatData.
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    const double d = value;
    char buf[40];
    auto written = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    double back = 0;
    std::from_chars(buf, written.ptr, back);
    // 0.1f shows the need for this: as a double it is 0.100000001490116119..., and its 15 digits
    // read back as another double, so 0.10000000149011612 is written. 0.5f is exact and stays
    // "0.5".
    if (back != d) written = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 17);
    bool plain = true;
    for (char* c = buf; c != written.ptr; ++c) {
        if (*c == 'e') *c = 'E';
        if (*c == '.' || *c == 'E') plain = false;
    }
    out.append(buf, written.ptr);
    // A value such as 3 comes out of to_chars as "3" and is written as "3.0".
    if (plain) out += ".0";
}

// Starts with a comma, so another member must already have been written before it. The name goes
// out without escaping and therefore has to be plain text; the keys can be anything and are
// escaped.
template <class Map, class WriteValue>
void AppendMap(std::string& out, const char* name, const Map& map, WriteValue writeValue) {
    out += ",\"";
    out += name;
    out += "\":{";
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, key);
        out += ':';
        writeValue(out, value);
    }
    out += '}';
}

// ---- reading ----

using Json = nlohmann::json;

// Reads the snapshot straight from the parser's events: keeps member order, checks every kind, and costs no
// tree. Unknown members are skipped; a map given as null counts as empty.
class SnapShotReader : public nlohmann::json_sax<Json> {
public:
    // Keeps only a reference, so data must outlive the reader. Values go into it as they are
    // parsed, which means that it is partly filled when parsing fails.
    explicit SnapShotReader(PlayerPrefsProvider::SnapShotData& data) : data_(data) {}
    const std::string& Error() const { return error_; }

    // Returning false from a handler stops the parser. A null value inside a map is an error, and
    // so is one for TimeStamp or VersionCode; the remaining cases are left to Top.
    bool null() override {
        if (Skipping()) return true;
        if (depth_ == 2) return WrongKind();
        if (depth_ == 1 && (member_ == "TimeStamp" || member_ == "VersionCode"))
            return Fail(member_ + " must be a 32-bit integer");
        return Top();
    }
    bool boolean(bool value) override {
        if (Skipping()) return true;
        if (depth_ == 2 && map_ == Map::Bool) {
            data_.boolData.Set(std::move(key_), value);
            return true;
        }
        return Scalar();
    }
    // The parser reports negative whole numbers here and the others as unsigned. Both pass the
    // number on twice, as a double for floatData and as an integer for the 32-bit members.
    bool number_integer(number_integer_t value) override { return Integer(static_cast<double>(value), value); }
    bool number_unsigned(number_unsigned_t value) override {
        // Caps what doesn't fit into 64 signed bits, where a plain cast could turn it into a small
        // or negative number. The capped value still fails the 32-bit check, so
        // 18446744073709551615 is refused in intData, while floatData uses the double and takes
        // it.
        const std::int64_t clamped = value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())
                                         ? std::numeric_limits<std::int64_t>::max()
                                         : static_cast<std::int64_t>(value);
        return Integer(static_cast<double>(value), clamped);
    }
    // Only floatData takes these: 1.0 in intData is refused although its value is whole.
    bool number_float(number_float_t value, const string_t&) override {
        if (Skipping()) return true;
        if (depth_ == 2 && map_ == Map::Float) {
            data_.floatData.Set(std::move(key_), ToFloat(value));
            return true;
        }
        return Scalar();
    }
    bool string(string_t& value) override {
        if (Skipping()) return true;
        if (depth_ == 2 && map_ == Map::String) {
            data_.stringData.Set(std::move(key_), std::move(value));
            return true;
        }
        if (depth_ == 2 && map_ == Map::Float) {
            // 0 stands for "none of the three words", so a text such as "1.5" is not read as a
            // number and ends in the error below.
            const float special = value == "NaN"         ? std::numeric_limits<float>::quiet_NaN()
                                  : value == "Infinity"  ? std::numeric_limits<float>::infinity()
                                  : value == "-Infinity" ? -std::numeric_limits<float>::infinity()
                                                         : 0.f;
            if (special != 0.f || std::isnan(special)) {
                data_.floatData.Set(std::move(key_), special);
                return true;
            }
        }
        return Scalar();
    }
    bool binary(binary_t&) override { return Fail("unexpected binary value"); }
    bool start_object(std::size_t) override {
        // A value of an unknown member is skipped whole. Everything nested in it raises skip_ too,
        // so the matching ends bring it back to 0 exactly where the value ends.
        if (Skipping() || (depth_ == 1 && !IsKnown(member_))) {
            ++skip_;
            return true;
        }
        if (depth_ == 0) {
            depth_ = 1;
            return true;
        }
        if (depth_ == 1 && IsMap(member_)) {
            map_ = MapOf(member_);
            // When a member appears twice, the later map replaces the earlier one and the two are
            // not merged.
            ClearMap();
            depth_ = 2;
            return true;
        }
        // An object inside a map, or in place of TimeStamp or VersionCode.
        return depth_ == 2 ? WrongKind() : Fail(member_ + " must be a 32-bit integer");
    }
    bool key(string_t& value) override {
        if (Skipping()) return true;
        // At depth 1 the name picks the member, at depth 2 it is a settings key. It is kept until
        // the value arrives in the next event.
        if (depth_ == 1) {
            member_ = value;
        } else {
            key_ = std::move(value);
        }
        return true;
    }
    bool end_object() override {
        if (Skipping()) {
            --skip_;
            return true;
        }
        // Goes from a map back to the top level, or from there to the end. map_ keeps its old
        // value, which does no harm because handlers look at it only at depth 2.
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        if (Skipping() || (depth_ == 1 && !IsKnown(member_))) {
            ++skip_;
            return true;
        }
        // No known member takes an array, so this returns false in each case that gets here and
        // parsing stops.
        return Scalar();
    }
    bool end_array() override {
        // Needs no check: an array that was not skipped has already stopped the parser at its
        // start, so skip_ is above 0 here.
        --skip_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        return Fail(std::string("not valid JSON: ") + ex.what());
    }

private:
    // The order has to match the texts in WrongKind, which uses the value as an index.
    enum class Map { None, Int, String, Float, Bool };

    static bool IsMap(const std::string& m) {
        return m == "intData" || m == "stringData" || m == "floatData" || m == "boolData";
    }
    static bool IsKnown(const std::string& m) { return IsMap(m) || m == "TimeStamp" || m == "VersionCode"; }
    static Map MapOf(const std::string& m) {
        // Bool is what is left over, so call this only with a name that IsMap accepts.
        return m == "intData" ? Map::Int : m == "stringData" ? Map::String : m == "floatData" ? Map::Float : Map::Bool;
    }
    static float ToFloat(double value) {
        // Casting a double beyond the range of float is undefined, so such values become infinite
        // first: 1e300 gives Infinity.
        if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
        if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
        return static_cast<float>(value);
    }
    static bool FitsInt32(std::int64_t v) {
        return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    }

    bool Skipping() const { return skip_ > 0; }
    void ClearMap() {
        switch (map_) {
            case Map::Int: data_.intData.Clear(); break;
            case Map::String: data_.stringData.Clear(); break;
            case Map::Float: data_.floatData.Clear(); break;
            case Map::Bool: data_.boolData.Clear(); break;
            case Map::None: break;
        }
    }
    bool Integer(double asDouble, std::int64_t value) {
        if (Skipping()) return true;
        if (depth_ == 1 && (member_ == "TimeStamp" || member_ == "VersionCode")) {
            // 2147483648 is one too many and is refused here; it is not cut down to 32 bits.
            if (!FitsInt32(value)) return Fail(member_ + " must be a 32-bit integer");
            (member_ == "TimeStamp" ? data_.TimeStamp : data_.VersionCode) = static_cast<std::int32_t>(value);
            return true;
        }
        // A number out of range fails this test and falls through to Scalar, whose message then
        // names the key and asks for a 32-bit integer.
        if (depth_ == 2 && map_ == Map::Int && FitsInt32(value)) {
            data_.intData.Set(std::move(key_), static_cast<std::int32_t>(value));
            return true;
        }
        // Whole numbers are fine for floats, so a hand-written 3 works as well as 3.0.
        if (depth_ == 2 && map_ == Map::Float) {
            data_.floatData.Set(std::move(key_), ToFloat(asDouble));
            return true;
        }
        return Scalar();
    }
    // A scalar where it doesn't belong.
    bool Scalar() {
        if (depth_ == 0) return Fail("a snapshot must be a JSON object");
        if (depth_ == 1) {
            // Returning true lets the parser go on, so a snapshot with extra members can still be
            // read.
            if (!IsKnown(member_)) return true;
            return Fail(member_ + (IsMap(member_) ? " must be an object" : " must be a 32-bit integer"));
        }
        return WrongKind();
    }
    bool WrongKind() {
        // In the order of Map. The empty text is for None, which can't occur at depth 2, because
        // map_ is set before depth_ gets there.
        static const char* const kinds[] = {"", "a 32-bit integer", "a string", "a number", "a boolean"};
        return Fail(member_ + " member \"" + key_ + "\" must be " + kinds[static_cast<int>(map_)]);
    }
    bool Top() {
        if (depth_ == 0) return Fail("a snapshot must be a JSON object");
        // null in place of a map: treated as an empty map; null elsewhere: an unknown member's value.
        if (IsMap(member_)) {
            map_ = MapOf(member_);
            ClearMap();
        }
        return true;
    }
    bool Fail(std::string message) {
        // Keeps the first message, as that is the one closest to the cause. The result is false in
        // all cases, so a handler can return this call directly to stop the parser.
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    PlayerPrefsProvider::SnapShotData& data_;
    std::string error_;
    std::string member_;
    std::string key_;
    Map map_ = Map::None;
    // 0 before the top object, 1 directly inside it and 2 inside one of the four maps. Skipped
    // values don't change it.
    int depth_ = 0;
    // Number of open objects and arrays within a skipped value. For {"x":[{}]} it goes 1, 2, 1, 0.
    int skip_ = 0;
};

}  // namespace

std::string PlayerPrefsProvider::SnapShotToJson(const SnapShotData& data) {
    // Room for the whole text as a rule, so it is written once and never copied to grow.
    std::size_t size = 128;
    auto add = [&size](const auto& map) {
        for (const auto& [key, value] : map) {
            // The 28 bytes cover the quotes, colon and comma of an entry and the text of a number
            // or bool. It is only an estimate: escaped characters can need more, and the string
            // then grows as usual.
            size += key.size() + 28;
            // Has to be if constexpr, since size() would not compile for the maps of numbers and
            // bools.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) size += value.size();
        }
    };
    add(data.intData);
    add(data.stringData);
    add(data.floatData);
    add(data.boolData);
    std::string out;
    out.reserve(size);
    out += "{\"TimeStamp\":";
    out += std::to_string(data.TimeStamp);
    out += ",\"VersionCode\":";
    out += std::to_string(data.VersionCode);
    // The members and their entries go out in a fixed order, so equal snapshots give equal text.
    AppendMap(out, "intData", data.intData, [](std::string& o, std::int32_t v) { o += std::to_string(v); });
    AppendMap(out, "stringData", data.stringData, [](std::string& o, const std::string& v) { AppendJsonString(o, v); });
    AppendMap(out, "floatData", data.floatData, [](std::string& o, float v) { AppendFloat(o, v); });
    AppendMap(out, "boolData", data.boolData, [](std::string& o, bool v) { o += v ? "true" : "false"; });
    out += '}';
    return out;
}

std::vector<std::uint8_t> PlayerPrefsProvider::GetCompressSnapShot(const SnapShotData& data) {
    return engine::PlayerPrefsCompression::Gzip(SnapShotToJson(data));
}

PlayerPrefsProvider::SnapShotData PlayerPrefsProvider::SnapShotFromJson(std::string_view json) {
    SnapShotData data;
    SnapShotReader reader(data);
    // The last argument makes the parser refuse anything but white space after the object.
    const bool ok = Json::sax_parse(json.begin(), json.end(), &reader, nlohmann::detail::input_format_t::json, true);
    // data is local, so a failed read throws and the caller never sees a half-filled snapshot. The
    // plain message is used when the parser failed without the reader having noted a reason.
    if (!ok) throw SnapShotError("snapshot: " + (reader.Error().empty() ? std::string("not valid JSON") : reader.Error()));
    return data;
}

PlayerPrefsProvider::SnapShotData PlayerPrefsProvider::DecompressSnapShot(const std::uint8_t* bytes,
                                                                          std::size_t size) {
    std::string text;
    try {
        // The limit is on the unpacked size, because a small input can unpack to a very large
        // text.
        text = engine::PlayerPrefsCompression::Gunzip(bytes, size, kMaxSnapShotSize);
    } catch (const engine::GzipError& e) {
        // Passed on as a SnapShotError, so callers have one type to catch for bad compression and
        // bad JSON alike.
        throw SnapShotError(std::string("snapshot: ") + e.what());
    }
    return SnapShotFromJson(text);
}

PlayerPrefsProvider::SnapShotData PlayerPrefsProvider::DecompressSnapShot(const std::vector<std::uint8_t>& bytes) {
    return DecompressSnapShot(bytes.data(), bytes.size());
}

}  // namespace Assets::Plugins::EntityToPlayerPrefs
