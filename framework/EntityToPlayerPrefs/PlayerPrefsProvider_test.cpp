/*
 * Runs the key-value front on an in-memory engine store and pins down the snapshot text, the
 * recorded key lists and what the reader accepts or refuses. The front and the store are both
 * static, so the fixture resets the pair before and after a case. Many cases write through the
 * front and compare the whole snapshot text, which checks order and number format along with the
 * values. Cases about earlier runs save and start again on the saved table: the front's lists are
 * gone then, and only what the store kept can bring a key back.
 */
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/PlayerPrefsCompression.h"

namespace Assets::Plugins::EntityToPlayerPrefs {
namespace {

using engine::PlayerPrefs;
using Snap = PlayerPrefsProvider::SnapShotData;

// All four maps are written even when they hold nothing.
constexpr const char* kEmptyText =
    R"({"TimeStamp":0,"VersionCode":0,"intData":{},"stringData":{},"floatData":{},"boolData":{}})";

// PlayerPrefs owns the backend; backend_ only watches it, for Stored() and WriteCount(), and is
// renewed by each Restart.
class PlayerPrefsProviderTest : public ::testing::Test {
protected:
    void SetUp() override { Restart({}); }
    void TearDown() override {
        // Also drops OnApplySnapShot, which may hold references to locals of a test body that has
        // already ended.
        PlayerPrefsProvider::ResetForTesting();
        // From here backend_ points to a backend that has been replaced, so nothing may use it
        // until the next Restart.
        PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>());
    }
    // A new start of the game on a device whose store holds `stored`.
    void Restart(engine::PrefTable stored) {
        // Empties the key lists, so a key from before can reach a later snapshot only through
        // `stored`.
        PlayerPrefsProvider::ResetForTesting();
        auto backend = std::make_unique<engine::MemoryPlayerPrefsBackend>(std::move(stored));
        // Taken before the move, which leaves `backend` null; the object itself stays where it is,
        // so the pointer holds.
        backend_ = backend.get();
        PlayerPrefs::SetBackend(std::move(backend));
    }
    // Saves, then starts again on what was saved.
    void SaveAndRestart() {
        // Stored() hands over what was saved, so unsaved writes would be missing after the
        // restart. A failed assertion here leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(PlayerPrefs::Save());
        // Restart takes the table by value, so it no longer depends on the old backend when that
        // one is replaced.
        Restart(backend_->Stored());
    }
    static std::string Text() { return PlayerPrefsProvider::SnapShotToJson(PlayerPrefsProvider::GetSnapShot()); }

    engine::MemoryPlayerPrefsBackend* backend_ = nullptr;
};

TEST_F(PlayerPrefsProviderTest, SnapShotTextIsCompactJsonInMemberOrder) {
    EXPECT_EQ(Text(), kEmptyText);

    // The kinds are written in the reverse of their order in the text, and "z" before "a": members
    // have a fixed place, while keys within a map follow first use.
    PlayerPrefsProvider::SetBool("b", true);
    // Quote, backslash, newline and the control byte 1 must come out escaped; the three-byte
    // character passes through as raw UTF-8.
    PlayerPrefsProvider::SetString("s", "q\"\\\n\x01 \xe6\xad\x8c");
    PlayerPrefsProvider::SetFloat("f", 1.5f);
    PlayerPrefsProvider::SetInt("z", -3);
    PlayerPrefsProvider::SetInt("a", 2147483647);
    // The middle piece of the expected text is an ordinary literal, because a raw one would keep
    // \xe6 as four characters.
    EXPECT_EQ(Text(),
              R"({"TimeStamp":0,"VersionCode":0,"intData":{"z":-3,"a":2147483647},)"
              R"("stringData":{"s":"q\"\\\n\u0001 )"
              "\xe6\xad\x8c"
              R"("},"floatData":{"f":1.5},"boolData":{"b":true}})");
}

TEST_F(PlayerPrefsProviderTest, FloatText) {
    // A float is written with the digits of its double: 0.1f becomes 0.10000000149011612. Whole
    // numbers get ".0", exponents a sign and at least two digits (E-07), and values that JSON has
    // no number for become quoted words.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {3.f, "3.0"},
        {2.f, "2.0"},
        {1.5f, "1.5"},
        {0.1f, "0.10000000149011612"},
        {-0.f, "-0.0"},
        {0.25f, "0.25"},
        {123456.f, "123456.0"},
        {1e20f, "1.0000000200408773E+20"},
        {1e-7f, "1.0000000116860974E-07"},
        {16777216.f, "16777216.0"},
        {std::numeric_limits<float>::max(), "3.4028234663852886E+38"},
        {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
        {std::numeric_limits<float>::infinity(), "\"Infinity\""},
        {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
    };
    for (const auto& c : cases) {
        Snap snap;
        snap.floatData.Set("f", c.value);
        const std::string text = PlayerPrefsProvider::SnapShotToJson(snap);
        EXPECT_EQ(text, std::string(R"({"TimeStamp":0,"VersionCode":0,"intData":{},"stringData":{},"floatData":{"f":)") +
                            c.text + R"(},"boolData":{}})")
            << c.text;
        // Every written float reads back to the same float.
        const float back = *PlayerPrefsProvider::SnapShotFromJson(text).floatData.Find("f");
        // NaN is unequal to itself, so equality can't check it.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(back));
        } else {
            EXPECT_EQ(back, c.value) << c.text;
            // -0 equals 0, so only the sign bit shows that "-0.0" kept its sign.
            EXPECT_EQ(std::signbit(back), std::signbit(c.value));
        }
    }
}

TEST_F(PlayerPrefsProviderTest, TextThatIsNotUtf8IsRepairedSoTheSnapShotStaysReadable) {
    Snap snap;
    // The key has one bad byte. In the value, \xc3 starts a character that never continues, and
    // \xed\xa0\x80 encodes a surrogate, which UTF-8 forbids; the last four bytes are a valid
    // character.
    snap.stringData.Set("bad\xff", std::string("a\xc3", 2) + "\xed\xa0\x80" + "\xf0\x9f\x8e\xb5");
    const std::string text = PlayerPrefsProvider::SnapShotToJson(snap);
    const Snap back = PlayerPrefsProvider::SnapShotFromJson(text);
    ASSERT_EQ(back.stringData.size(), 1u);
    EXPECT_EQ(back.stringData.begin()->first, "bad\xef\xbf\xbd");
    // Four replacement characters: one for \xc3 and one for each of the three surrogate bytes. The
    // valid character is untouched.
    EXPECT_EQ(back.stringData.begin()->second,
              "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xf0\x9f\x8e\xb5");
}

TEST_F(PlayerPrefsProviderTest, RecordsKeysOfTypedCallsOnly) {
    // A read that only returns its default still records the key, which is why "read" stands
    // before "both" below.
    EXPECT_EQ(PlayerPrefsProvider::GetInt("read", 5), 5);
    PlayerPrefsProvider::SetInt("both", 1);
    PlayerPrefsProvider::GetString("both");
    PlayerPrefsProvider::SetInt("read", 2);
    PlayerPrefsProvider::GetFloat("f");
    PlayerPrefsProvider::GetBool("b");
    // Neither HasKey nor DeleteKey names a kind: the first records nothing, and the second takes
    // nothing off the lists.
    PlayerPrefsProvider::HasKey("untyped");
    PlayerPrefsProvider::DeleteKey("both");
    EXPECT_EQ(PlayerPrefsProvider::allIntKeys(), (std::vector<std::string>{"read", "both"}));
    EXPECT_EQ(PlayerPrefsProvider::allStringKeys(), (std::vector<std::string>{"both"}));
    EXPECT_EQ(PlayerPrefsProvider::allFloatKeys(), (std::vector<std::string>{"f"}));
    EXPECT_EQ(PlayerPrefsProvider::allBoolKeys(), (std::vector<std::string>{"b"}));
}

TEST_F(PlayerPrefsProviderTest, SnapShotHoldsOnlyStoredValuesOfEachKind) {
    PlayerPrefsProvider::GetInt("never.stored", 5);  // recorded, but nothing is stored under it
    PlayerPrefsProvider::SetInt("deleted", 1);
    PlayerPrefsProvider::DeleteKey("deleted");
    PlayerPrefsProvider::SetString("text", "x");
    PlayerPrefsProvider::GetInt("text");  // recorded as int too, but holds a text
    // false and 0 are stored values like others and must appear. The bool is stored as an integer,
    // but "flag" was never used as an int, so intData leaves it out.
    PlayerPrefsProvider::SetBool("flag", false);
    PlayerPrefsProvider::SetInt("counter", 0);
    EXPECT_EQ(Text(),
              R"({"TimeStamp":0,"VersionCode":0,"intData":{"counter":0},"stringData":{"text":"x"},)"
              R"("floatData":{},"boolData":{"flag":false}})");
}

TEST_F(PlayerPrefsProviderTest, SnapShotHoldsKeysWrittenThroughTheFrontInEarlierRuns) {
    PlayerPrefsProvider::SetInt("coins", 120);
    PlayerPrefsProvider::SetBool("tutorial.done", true);
    PlayerPrefsProvider::SetFloat("revenue", 0.5f);
    PlayerPrefsProvider::SetString("token", "abc");
    PlayerPrefsProvider::SetInt("gone", 1);
    PlayerPrefs::SetInt("device.only", 7);  // straight into the store: not part of the player's state
    SaveAndRestart();

    PlayerPrefsProvider::DeleteKey("gone");
    // "token" then fits neither map: its mark says string but the value is an int, and no int
    // setter of the front ever wrote it.
    PlayerPrefs::SetInt("token", 3);  // a plain write keeps the key the front's, but now as an int
    PlayerPrefsProvider::GetInt("session.read");
    PlayerPrefsProvider::SetInt("new", 9);
    // This run's "new" comes before the earlier "coins". "session.read" is listed but has no
    // value, "gone" was deleted, and "device.only" was never written through the front.
    EXPECT_EQ(Text(),
              R"({"TimeStamp":0,"VersionCode":0,"intData":{"new":9,"coins":120},"stringData":{},)"
              R"("floatData":{"revenue":0.5},"boolData":{"tutorial.done":true}})");

    // The durable keys do not enter this run's lists.
    EXPECT_EQ(PlayerPrefsProvider::allIntKeys(), (std::vector<std::string>{"session.read", "new"}));

    // Clears the earlier run's keys as well as this run's, so nothing durable may bring them back.
    PlayerPrefsProvider::DeleteAll();
    EXPECT_EQ(Text(), kEmptyText);
}

// Keys from earlier runs follow this run's in the order of their text, whatever the store's order, so the
// same stored state always makes the same snapshot.
TEST_F(PlayerPrefsProviderTest, EarlierRunsKeysFollowInTextOrder) {
    // The value is the character code of the key, hence "a":97 and "z":122 below.
    for (const char* key : {"m", "b", "z", "a", "k"}) PlayerPrefsProvider::SetInt(key, key[0]);
    PlayerPrefsProvider::SetString("s2", "x");
    PlayerPrefsProvider::SetString("s1", "y");
    SaveAndRestart();
    PlayerPrefsProvider::SetInt("now", 1);
    EXPECT_EQ(Text(),
              R"({"TimeStamp":0,"VersionCode":0,"intData":{"now":1,"a":97,"b":98,"k":107,"m":109,"z":122},)"
              R"("stringData":{"s1":"y","s2":"x"},"floatData":{},"boolData":{}})");
    // Looked up after taking: the snapshot finds every key it holds.
    const Snap snap = PlayerPrefsProvider::GetSnapShot();
    // Find gives null for an absent key, so this is asserted before the value is read.
    ASSERT_NE(snap.intData.Find("k"), nullptr);
    EXPECT_EQ(*snap.intData.Find("k"), 107);
    EXPECT_EQ(*snap.intData.Find("now"), 1);
    // "s1" is held as a string; each map knows only the keys of its own kind.
    EXPECT_EQ(snap.intData.Find("s1"), nullptr);
}

// The platform's provider answering a snapshot only through its plain look-ups.
class PlainLookUps : public IPlayerPrefsProvider {
public:
    void SetString(const std::string& k, const std::string& v) override { p.SetString(k, v); }
    std::string GetString(const std::string& k, const std::string& d) override { return p.GetString(k, d); }
    void SetInt(const std::string& k, std::int32_t v) override { p.SetInt(k, v); }
    std::int32_t GetInt(const std::string& k, std::int32_t d) override { return p.GetInt(k, d); }
    void SetFloat(const std::string& k, float v) override { p.SetFloat(k, v); }
    float GetFloat(const std::string& k, float d) override { return p.GetFloat(k, d); }
    void SetBool(const std::string& k, bool v) override { p.SetBool(k, v); }
    bool GetBool(const std::string& k, bool d) override { return p.GetBool(k, d); }
    bool HasKey(const std::string& k) override { return p.HasKey(k); }
    void DeleteKey(const std::string& k) override { p.DeleteKey(k); }
    void DeleteAll() override { p.DeleteAll(); }
    void Save() override { p.Save(); }
    std::optional<std::map<std::string, PrefValue>> GetAllKeysAndValues() override { return std::nullopt; }
    // CaptureKind is not overridden here, so a snapshot goes through the interface's default,
    // which is built on this look-up and ForEachWrittenKey.
    std::optional<PrefValue> GetStoredValue(const std::string& k, KeyType kind) override {
        return p.GetStoredValue(k, kind);
    }
    void ForEachWrittenKey(KeyType kind, const std::function<void(const std::string&)>& visit) override {
        p.ForEachWrittenKey(kind, visit);
    }

private:
    // A separate provider object, but on the same engine::PlayerPrefs, so it sees what was stored
    // before the switch.
    PlatformPlayerPrefsProvider p;
};

TEST_F(PlayerPrefsProviderTest, AnyProviderTakesTheSameSnapShot) {
    // Enough keys for text order to differ from number order: "old.10" comes before "old.2".
    for (int i = 0; i < 30; ++i) PlayerPrefsProvider::SetInt("old." + std::to_string(i), i);
    PlayerPrefsProvider::SetString("old.s", "x");
    PlayerPrefsProvider::SetBool("old.b", true);
    SaveAndRestart();
    // It must move to the front of intData as a key of this run, and not appear again among the
    // earlier ones.
    PlayerPrefsProvider::SetInt("old.3", 33);          // an earlier run's key used again in this one
    PlayerPrefsProvider::GetInt("read.only.absent");  // listed, never stored
    PlayerPrefsProvider::SetFloat("old.s", 1.5f);      // now stored as another kind
    // Deleted in the store directly, past the front; the snapshot must still leave it out.
    PlayerPrefs::DeleteKey("old.7");
    const std::string fast = Text();
    // Changing the provider keeps the recorded lists; without them "old.3" would lose its first
    // place in the second text.
    PlayerPrefsProvider::SetProvider(std::make_shared<PlainLookUps>());
    EXPECT_EQ(Text(), fast);
    EXPECT_NE(fast.find(R"("intData":{"old.3":33,"old.0":0,"old.1":1,"old.10":10,)"), std::string::npos) << fast;
    // The numbers end at 29, so this search can't hit a longer key such as "old.70".
    EXPECT_EQ(fast.find("old.7"), std::string::npos);
    EXPECT_NE(fast.find(R"("stringData":{},"floatData":{"old.s":1.5},"boolData":{"old.b":true})"), std::string::npos)
        << fast;
}

TEST_F(PlayerPrefsProviderTest, BoolIsStoredAsOneOrZero) {
    PlayerPrefsProvider::SetBool("t", true);
    PlayerPrefsProvider::SetBool("f", false);
    // Written directly, since the front's SetBool stores only 1 or 0.
    PlayerPrefs::SetInt("two", 2);
    // The default -1 tells a missing key from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("t", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), 0);
    EXPECT_TRUE(PlayerPrefsProvider::GetBool("t"));
    EXPECT_FALSE(PlayerPrefsProvider::GetBool("f", true));
    // A stored 2 is not 1 and so reads false; the default true counts only for an absent key, as
    // the next line shows.
    EXPECT_FALSE(PlayerPrefsProvider::GetBool("two", true));
    EXPECT_TRUE(PlayerPrefsProvider::GetBool("absent", true));
    EXPECT_FALSE(PlayerPrefsProvider::GetAllKeysAndValues().has_value());
}

TEST_F(PlayerPrefsProviderTest, RoundTripThroughGzip) {
    PlayerPrefsProvider::SetInt("i", -42);
    PlayerPrefsProvider::SetFloat("f", 0.1f);
    PlayerPrefsProvider::SetString("s", "\xe6\xad\x8c");
    PlayerPrefsProvider::SetBool("b", true);
    Snap snap = PlayerPrefsProvider::GetSnapShot();
    // GetSnapShot leaves both numbers at 0, so they are set here to make the round trip prove
    // something.
    snap.TimeStamp = 17;
    snap.VersionCode = -2;
    const auto bytes = PlayerPrefsProvider::GetCompressSnapShot(snap);
    EXPECT_EQ(engine::PlayerPrefsCompression::Gunzip(bytes.data(), bytes.size(), 1 << 20),
              PlayerPrefsProvider::SnapShotToJson(snap));
    // Equality compares the entries in order, so a changed key order would fail too. It also needs
    // 0.1f to come back exactly.
    EXPECT_EQ(PlayerPrefsProvider::DecompressSnapShot(bytes), snap);
}

TEST_F(PlayerPrefsProviderTest, ApplyWritesThroughTheFrontInOrderAndKeepsOtherKeys) {
    PlayerPrefsProvider::SetInt("kept", 5);
    // Leaves the store with nothing unsaved, so the dirty flag checked below can only come from
    // applying.
    ASSERT_TRUE(PlayerPrefs::Save());
    const int writesBefore = backend_->WriteCount();
    int applied = 0;
    PlayerPrefsProvider::OnApplySnapShot = [&] {
        ++applied;
        EXPECT_EQ(PlayerPrefsProvider::GetInt("a"), 7);  // the values are in place when it runs
    };

    Snap snap;
    snap.intData.Set("a", 7);
    snap.intData.Set("multi", 1);
    // The same key in all four maps shows the order of writing, because each write replaces the
    // one before.
    snap.floatData.Set("multi", 2.5f);
    snap.stringData.Set("multi", "three");
    snap.boolData.Set("multi", true);
    PlayerPrefsProvider::ApplySnapShot(snap);

    EXPECT_EQ(applied, 1);
    EXPECT_EQ(PlayerPrefsProvider::GetInt("kept"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("multi"), 1);  // the bools come last
    // Applying only changes values in memory; saving is left to the caller, hence the unchanged
    // count and the dirty flag.
    EXPECT_EQ(backend_->WriteCount(), writesBefore);
    EXPECT_TRUE(PlayerPrefs::IsDirty());
    EXPECT_EQ(PlayerPrefsProvider::allIntKeys(), (std::vector<std::string>{"kept", "a", "multi"}));
    EXPECT_EQ(PlayerPrefsProvider::allBoolKeys(), (std::vector<std::string>{"multi"}));

    // Applied keys belong to the player's state from now on, in later runs too.
    SaveAndRestart();
    const Snap after = PlayerPrefsProvider::GetSnapShot();
    EXPECT_EQ(*after.intData.Find("a"), 7);
    // "multi" carries the marks of both int and bool, and its stored integer 1 is valid as either,
    // so it appears in both maps.
    EXPECT_EQ(*after.intData.Find("multi"), 1);
    EXPECT_EQ(after.boolData.Find("multi") != nullptr, true);
    EXPECT_EQ(after.stringData.Find("multi"), nullptr);  // overwritten by the bool
}

TEST_F(PlayerPrefsProviderTest, ReaderAcceptsWhatThePartLeavesOpen) {
    // Unknown members are skipped whatever their shape, a null or absent map reads as empty, and
    // spaces around the object are allowed.
    const Snap snap = PlayerPrefsProvider::SnapShotFromJson(
        " {\"extra\":{\"x\":[1,{\"y\":null}]},\"intData\":{\"a\":1,\"b\":2,\"a\":3},\"stringData\":null,"
        "\"floatData\":{\"i\":4,\"big\":1e300,\"n\":\"NaN\",\"d\":0.5},\"TimeStamp\":9,\"more\":null} ");
    EXPECT_EQ(snap.TimeStamp, 9);
    ASSERT_EQ(snap.intData.size(), 2u);
    EXPECT_EQ(snap.intData.begin()->first, "a");  // first place, last value
    EXPECT_EQ(*snap.intData.Find("a"), 3);
    EXPECT_TRUE(snap.stringData.empty());
    EXPECT_TRUE(snap.boolData.empty());
    EXPECT_EQ(*snap.floatData.Find("i"), 4.f);
    // 1e300 is beyond the float range of about 3.4e38 and becomes infinity instead of an error.
    EXPECT_EQ(*snap.floatData.Find("big"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(*snap.floatData.Find("n")));
    EXPECT_EQ(*snap.floatData.Find("d"), 0.5f);
}

TEST_F(PlayerPrefsProviderTest, BadSnapShotsChangeNothing) {
    PlayerPrefsProvider::SetInt("coins", 10);
    PlayerPrefsProvider::SetString("name", "me");
    ASSERT_TRUE(PlayerPrefs::Save());
    const engine::PrefRows before = PlayerPrefs::Entries();

    auto gz = [](const std::string& text) { return engine::PlayerPrefsCompression::Gzip(text); };
    const std::string good = R"({"TimeStamp":0,"VersionCode":0,"intData":{"coins":99},"stringData":{},)"
                             R"("floatData":{},"boolData":{}})";
    auto truncated = gz(good);
    // Half of the bytes still begin with the gzip header, so the error must be "truncated" and not
    // "not gzip".
    truncated.resize(truncated.size() / 2);
    const std::string plain = good;
    // Valid JSON apart from its length: the padding alone fills the limit of 16777216 bytes, and
    // the rest goes over it. The spaces compress well, so only the inflated size can cause the
    // refusal.
    std::string huge = R"({"intData":{"coins":1},"pad":")";
    huge.append(PlayerPrefsProvider::kMaxSnapShotSize, ' ');
    huge += "\"}";

    // Each message is a part of the expected error text. "int too large" is one above the largest
    // 32-bit value. "later member bad" repeats boolData after a complete, valid snapshot, so the
    // error comes when "coins":99 has already been read.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "not gzip"},
        {"not gzip", std::vector<std::uint8_t>(plain.begin(), plain.end()), "not gzip"},
        {"truncated gzip", truncated, "truncated"},
        {"oversized", gz(huge), "inflates to more than 16777216 bytes"},
        {"bad json", gz(R"({"intData":{"coins":99})"), "not valid JSON"},
        {"trailing text", gz(good + "x"), "not valid JSON"},
        {"not utf-8", gz("{\"stringData\":{\"name\":\"\xff\"}}"), "not valid JSON"},
        {"lone surrogate", gz(R"({"stringData":{"name":"\udc00"}})"), "not valid JSON"},
        {"array", gz("[]"), "must be a JSON object"},
        {"map as array", gz(R"({"intData":[]})"), "intData must be an object"},
        {"map as number", gz(R"({"boolData":1})"), "boolData must be an object"},
        {"int as text", gz(R"({"intData":{"coins":99,"x":"1"}})"), "intData member \"x\" must be a 32-bit integer"},
        {"int as float", gz(R"({"intData":{"coins":1.5}})"), "must be a 32-bit integer"},
        {"int too large", gz(R"({"intData":{"coins":2147483648}})"), "must be a 32-bit integer"},
        {"int null", gz(R"({"intData":{"coins":null}})"), "must be a 32-bit integer"},
        {"float as bool", gz(R"({"floatData":{"f":true}})"), "floatData member \"f\" must be a number"},
        {"float as text", gz(R"({"floatData":{"f":"1.5"}})"), "must be a number"},
        {"bool as int", gz(R"({"boolData":{"b":1}})"), "boolData member \"b\" must be a boolean"},
        {"string as number", gz(R"({"stringData":{"name":5}})"), "must be a string"},
        {"nested value", gz(R"({"stringData":{"name":{}}})"), "must be a string"},
        {"time stamp as text", gz(R"({"TimeStamp":"0"})"), "TimeStamp must be a 32-bit integer"},
        {"later member bad", gz(good.substr(0, good.size() - 1) + R"(,"boolData":{"b":0}})"), "must be a boolean"},
    };
    for (const auto& c : cases) {
        try {
            // Reading happens in the argument, so a bad snapshot throws before ApplySnapShot
            // starts and no value is written.
            PlayerPrefsProvider::ApplySnapShot(PlayerPrefsProvider::DecompressSnapShot(c.bytes));
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const SnapShotError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
        EXPECT_EQ(PlayerPrefs::Entries().size(), before.size()) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10) << c.name;
        EXPECT_EQ(PlayerPrefs::GetString("name"), "me") << c.name;
    }
    // Not even a write of an unchanged value took place, as the store was saved just before the
    // cases.
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    // The undamaged text is accepted, so the refusals above came from the defects and not from the
    // way the bytes were made.
    PlayerPrefsProvider::ApplySnapShot(PlayerPrefsProvider::DecompressSnapShot(gz(good)));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 99);
}

TEST_F(PlayerPrefsProviderTest, SetProviderRefusesNoneAndKeepsTheCurrentOne) {
    auto mine = std::make_shared<PlatformPlayerPrefsProvider>();
    PlayerPrefsProvider::SetProvider(mine);
    // Caught by hand to look at the parameter name and the full message, not only the type.
    try {
        PlayerPrefsProvider::SetProvider(nullptr);
        ADD_FAILURE() << "accepted none";
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "playerPrefsProvider");
        EXPECT_STREQ(e.what(), "Value cannot be null. (Parameter 'playerPrefsProvider')");
    }
    // Compared by address, because Provider() would install a new platform provider if the refused
    // call had cleared the current one.
    EXPECT_EQ(&PlayerPrefsProvider::Provider(), mine.get());
}

}  // namespace
}  // namespace Assets::Plugins::EntityToPlayerPrefs
