/*
 * Checks how PlayerPrefsMapper turns described entities into keys and stored values, and how it
 * reads them back. Each test saves or loads small entity structs, then looks at the raw entries
 * through PlayerPrefs or at the fields of a freshly loaded object. The fixture puts an in-memory
 * backend under the store and resets the provider front and the mapper around each test, because
 * all of them are process-wide state. Keys have the form "__entity.<name>.<id>.<member>", with
 * "__single" as the id of an entity that has none. The error tests also fix what is left behind
 * when a save or a load stops halfway.
 */
#include "framework/EntityToPlayerPrefs/PlayerPrefsMapper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

#include "engine/core/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"

namespace mappertest {

using namespace Assets::Plugins::EntityToPlayerPrefs;

enum class Tint { Red, Green, Blue };
// Registered as a flags enum below, so a combined value is stored as a list of names: 5 is 1 | 4
// and gives "A, C".
enum class Bits : int { None = 0, A = 1, B = 2, C = 4 };
// Left out of RegisterEnums on purpose of the tests: Odd uses it to get the unsupported type error
// for an enum the registry doesn't know.
enum class Unnamed { X };

// Gives the registry the name and value pairs that the mapper needs to write enums as text. The
// names are matched exactly, case included, so a change here changes the stored form that the
// tests expect.
void RegisterEnums() {
    auto& r = engine::reflect::TypeRegistry::Global();
    r.RegisterEnum<Tint>("mappertest::Tint", {{"Red", 0}, {"Green", 1}, {"Blue", 2}});
    r.RegisterEnum<Bits>("mappertest::Bits", {{"None", 0}, {"A", 1}, {"B", 2}, {"C", 4}}, true);
}

// Has no Id, so its keys use "__single" and all Wallet objects share one stored entry per field.
struct Wallet : EntityLifeToken {
    int coins = 0;
    static EntityDescription<Wallet> DescribeEntity() { return EntityDescription<Wallet>().Field("coins", &Wallet::coins); }
};

// Described under an explicit name, so its keys start with "__entity.RuntimeSongData" and not with
// the struct's own name. The id becomes part of the key and is not stored as a value:
// GetEntityKeys lists just score and passed.
struct Song : EntityLifeToken {
    std::string id;
    int score = 0;
    bool passed = false;
    static EntityDescription<Song> DescribeEntity() {
        return EntityDescription<Song>("RuntimeSongData")
            .Id("id", &Song::id)
            .Field("score", &Song::score)
            .Field("passed", &Song::passed);
    }
};

// One member for each storage form the mapper supports. "text" is described first, and the parse
// failure test relies on that order.
struct Everything : EntityLifeToken {
    std::string text;
    bool flag = false;
    int number = 0;
    float ratio = 0.f;
    DateTime when;
    engine::Vector2 v2;
    engine::Vector3 v3;
    std::vector<int> ints;
    std::vector<std::string> strings;
    Tint tint = Tint::Red;
    Bits bits = Bits::None;

    static EntityDescription<Everything> DescribeEntity() {
        // The enums must be known before tint or bits is saved or loaded, and describing the
        // entity is the step that comes before both.
        ENGINE_REFLECT_ONCE(RegisterEnums);
        return EntityDescription<Everything>()
            .Field("text", &Everything::text)
            .Field("flag", &Everything::flag)
            .Field("number", &Everything::number)
            .Field("ratio", &Everything::ratio)
            .Field("when", &Everything::when)
            .Field("v2", &Everything::v2)
            .Field("v3", &Everything::v3)
            .Field("ints", &Everything::ints)
            .Field("strings", &Everything::strings)
            .Field("tint", &Everything::tint)
            .Field("bits", &Everything::bits);
    }
};

struct Base {
    int level = 0;
};

// A property and a static field, listed before the fields: they still come after them.
struct Derived : Base, EntityLifeToken {
    // Shared by all Derived objects and not reset by the fixture, so a test has to assign it
    // before relying on its value.
    static inline int shared = 0;
    std::string label;
    static EntityDescription<Derived> DescribeEntity() {
        return EntityDescription<Derived>()
            .Property<int>("doubled", [](const Derived& d) { return d.level * 2; },
                           [](Derived& d, int v) { d.level = v / 2; })
            .StaticField("shared", &Derived::shared)
            .Field("level", &Derived::level)
            .Field("label", &Derived::label);
    }
};

// Describing two ids is not an error in itself; the mapper calls that need the id throw, as
// IdErrors shows.
struct TwoIds : EntityLifeToken {
    std::string a, b;
    int x = 0;
    static EntityDescription<TwoIds> DescribeEntity() {
        return EntityDescription<TwoIds>().Id("a", &TwoIds::a).Id("b", &TwoIds::b).Field("x", &TwoIds::x);
    }
};

// The supported "before" is described ahead of the unsupported members, so a save gets one value
// written before it fails.
struct Odd : EntityLifeToken {
    int before = 0;
    std::vector<bool> flags;
    std::int64_t big = 0;
    Unnamed unnamed = Unnamed::X;
    static EntityDescription<Odd> DescribeEntity() {
        return EntityDescription<Odd>()
            .Field("before", &Odd::before)
            .Field("flags", &Odd::flags)
            .Field("big", &Odd::big)
            .Field("unnamed", &Odd::unnamed);
    }
};

// Loaded only through shared_ptr: no life token of its own.
struct Plain {
    int value = 0;
    static EntityDescription<Plain> DescribeEntity() { return EntityDescription<Plain>().Field("value", &Plain::value); }
};

using engine::PlayerPrefs;
using Mapper = PlayerPrefsMapper;

class PlayerPrefsMapperTest : public ::testing::Test {
protected:
    // Both resets are needed: one drops the provider and its key lists, the other the mapper's own
    // state. Without them, keys and recorded entities of an earlier test would change the counts
    // and the snapshot of the next.
    void SetUp() override {
        PlayerPrefsProvider::ResetForTesting();
        Mapper::ResetForTesting();
        auto backend = std::make_unique<engine::MemoryPlayerPrefsBackend>();
        // The raw pointer has to be taken before the move below empties the unique_ptr. It owns
        // nothing and is for use within the test body only, since TearDown installs another
        // backend.
        backend_ = backend.get();
        PlayerPrefs::SetBackend(std::move(backend));
    }
    void TearDown() override {
        PlayerPrefsProvider::ResetForTesting();
        Mapper::ResetForTesting();
        PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>());
    }
    // Key of a member of Everything, which has no id and therefore uses "__single".
    static std::string Key(const std::string& member) { return "__entity.Everything.__single." + member; }

    engine::MemoryPlayerPrefsBackend* backend_ = nullptr;
};

TEST_F(PlayerPrefsMapperTest, KeyForms) {
    Song song;
    song.id = "song7";
    EXPECT_EQ(Mapper::GetFieldKey<Wallet>("__single", "coins"), "__entity.Wallet.__single.coins");
    EXPECT_EQ(Mapper::GetFieldKey(Wallet{}, &Wallet::coins), "__entity.Wallet.__single.coins");
    EXPECT_EQ(Mapper::GetFieldKey(song, &Song::score), "__entity.RuntimeSongData.song7.score");
    EXPECT_EQ(Mapper::GetEntityKeys(song),
              (std::vector<std::string>{"__entity.RuntimeSongData.song7.score", "__entity.RuntimeSongData.song7.passed"}));
    EXPECT_EQ(Mapper::GetEntityId(song), "song7");
    EXPECT_EQ(Mapper::GetEntityId(Wallet{}), "__single");
    // "doubled" is described first but comes out last: fields, static ones included, keep their
    // described order and properties follow them.
    EXPECT_EQ(Mapper::GetEntityKeys<Derived>("__single"),
              (std::vector<std::string>{"__entity.Derived.__single.shared", "__entity.Derived.__single.level",
                                        "__entity.Derived.__single.label", "__entity.Derived.__single.doubled"}));
}

TEST_F(PlayerPrefsMapperTest, WrittenFormsRoundTrip) {
    Everything e;
    e.text = "hello";
    e.flag = true;
    e.number = -42;
    e.ratio = 0.1f;
    // FromUnixSeconds gives a UTC time, which is why the kind bits checked further down are those
    // of UTC.
    e.when = DateTime::FromUnixSeconds(1'700'000'000);
    e.v2 = {0.1f, -3.f};
    e.v3 = {1.5f, -2.f, 0.25f};
    e.ints = {1, -2, 2147483647};
    // Covers a separator inside an item, a backslash at the end of an item and an empty last item.
    // The stored text is a\;b;c\\; where the last, unescaped separator stands for the empty third
    // item.
    e.strings = {"a;b", "c\\", ""};
    e.tint = Tint::Blue;
    e.bits = static_cast<Bits>(5);
    Mapper::Save(e);

    // The texts are part of the stored format, so a difference here means data saved earlier would
    // no longer be read the same way. "number" and "ratio" are missing from the table because they
    // are stored as a native int and float and are checked with the typed getters.
    const struct {
        const char* member;
        std::string text;
    } texts[] = {
        {"text", "hello"},
        {"flag", "__bool.True"},
        {"when", "__dt." + std::to_string(e.when.ToBinary())},
        {"v2", "__v2.0.1;-3"},
        {"v3", "__v3.1.5;-2;0.25"},
        {"ints", "__li.1;-2;2147483647"},
        {"strings", "__ls.a\\;b;c\\\\;"},
        {"tint", "Blue"},
        {"bits", "A, C"},
    };
    for (const auto& t : texts) EXPECT_EQ(PlayerPrefs::GetString(Key(t.member), "<none>"), t.text) << t.member;
    EXPECT_EQ(PlayerPrefs::GetInt(Key("number")), -42);
    EXPECT_EQ(PlayerPrefs::GetFloat(Key("ratio")), 0.1f);
    EXPECT_FALSE(PlayerPrefs::IsDirty());  // Save flushed the store
    // The top two bits hold the kind and the lower 62 the ticks; UTC sets bit 62.
    EXPECT_EQ(e.when.ToBinary(), 0x4000'0000'0000'0000ll | e.when.ticks);

    // Loading into a new object makes sure the values come from the store and not from e.
    Everything back;
    Mapper::Load(back);
    EXPECT_EQ(back.text, e.text);
    EXPECT_EQ(back.flag, e.flag);
    EXPECT_EQ(back.number, e.number);
    EXPECT_EQ(back.ratio, e.ratio);
    EXPECT_EQ(back.when, e.when);
    EXPECT_EQ(back.v2, e.v2);
    EXPECT_EQ(back.v3, e.v3);
    EXPECT_EQ(back.ints, e.ints);
    EXPECT_EQ(back.strings, e.strings);
    EXPECT_EQ(back.tint, e.tint);
    EXPECT_EQ(back.bits, e.bits);

    // Every write went through the front, so the snapshot carries it.
    const auto snap = PlayerPrefsProvider::GetSnapShot();
    // Looks in the map of the stored kind: a vector is text, so it is in stringData, while a plain
    // int is in intData.
    EXPECT_NE(snap.stringData.Find(Key("v3")), nullptr);
    EXPECT_NE(snap.intData.Find(Key("number")), nullptr);
}

TEST_F(PlayerPrefsMapperTest, ReadForms) {
    // Texts that the mapper accepts although it would not write them itself. The five characters
    // in front of a vector are dropped without a look at them, so "xxxxx" does as well as "__v3.".
    // Spaces around numbers are ignored, and so is a third part of a v2. A backslash counts as an
    // escape only before a separator or another backslash, so a\b stays as it is, and one at the
    // very end is dropped. An enum can also be given by its number.
    const struct {
        const char* member;
        std::string stored;
        std::function<void(const Everything&)> check;
    } cases[] = {
        {"flag", "true", [](const Everything& e) { EXPECT_TRUE(e.flag); }},
        {"flag", "__bool.tRUE", [](const Everything& e) { EXPECT_TRUE(e.flag); }},
        {"flag", "maybe", [](const Everything& e) { EXPECT_FALSE(e.flag); }},
        {"when", "__dt.", [](const Everything& e) { EXPECT_EQ(e.when, DateTime{}); }},
        {"when", "", [](const Everything& e) { EXPECT_EQ(e.when, DateTime{}); }},
        {"when", "630822816000000000", [](const Everything& e) { EXPECT_EQ(e.when.ticks, 630822816000000000); }},
        {"v2", "__v2. 1E+2; -0.5 ;7", [](const Everything& e) { EXPECT_EQ(e.v2, engine::Vector2(100.f, -0.5f)); }},
        {"v3", "xxxxxInfinity;NaN;-1", [](const Everything& e) {
             EXPECT_TRUE(std::isinf(e.v3.x));
             EXPECT_TRUE(std::isnan(e.v3.y));
         }},
        {"ints", "", [](const Everything& e) { EXPECT_TRUE(e.ints.empty()); }},
        {"ints", "__li.", [](const Everything& e) { EXPECT_TRUE(e.ints.empty()); }},
        {"ints", "__li. 3;+4", [](const Everything& e) { EXPECT_EQ(e.ints, (std::vector<int>{3, 4})); }},
        {"strings", "__ls.;", [](const Everything& e) { EXPECT_EQ(e.strings, (std::vector<std::string>{"", ""})); }},
        {"strings", "__ls.\\", [](const Everything& e) { EXPECT_EQ(e.strings, (std::vector<std::string>{""})); }},
        {"strings", "__ls.a\\b;c", [](const Everything& e) { EXPECT_EQ(e.strings, (std::vector<std::string>{"a\\b", "c"})); }},
        {"tint", "Green", [](const Everything& e) { EXPECT_EQ(e.tint, Tint::Green); }},
        {"tint", "2", [](const Everything& e) { EXPECT_EQ(e.tint, Tint::Blue); }},
        {"bits", "B, C", [](const Everything& e) { EXPECT_EQ(e.bits, static_cast<Bits>(6)); }},
    };
    for (const auto& c : cases) {
        // Leaves the case's member as the only stored one, so the rest of the object is not
        // touched by the load.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString(Key(c.member), c.stored);
        Everything e;
        // Old items show whether a load replaces a list or adds to it: with "__li." the list must
        // end up empty and not stay {9}.
        e.ints = {9};
        e.strings = {"old"};
        Mapper::Load(e);
        SCOPED_TRACE(std::string(c.member) + " <- \"" + c.stored + "\"");
        c.check(e);
    }
    // A bool stored as a plain integer (another writer's SetBool) reads through the fallback.
    PlayerPrefs::DeleteAll();
    // SetBool stores the integer 1 and not a "__bool." text, so this takes another path through
    // the mapper than the cases above.
    PlayerPrefsProvider::SetBool(Key("flag"), true);
    Everything e;
    Mapper::Load(e);
    EXPECT_TRUE(e.flag);
}

TEST_F(PlayerPrefsMapperTest, TextsThatDoNotParseEndTheLoad) {
    // The messages are searched for as part of the full error text, so the mapper may add its own
    // words around them. 4611686018427387903 has all 62 tick bits set and no kind bit, which is
    // beyond the last valid date.
    const struct {
        const char* member;
        const char* stored;
        const char* message;
    } cases[] = {
        {"v3", "__v3.1;x;2", "Input string was not in a correct format."},
        {"v3", "__v3.1;2", "Index was outside the bounds of the array."},
        {"v2", "ab", "Input string was not in a correct format."},
        {"ints", "__li.1;;2", "Input string was not in a correct format."},
        {"ints", "__li.99999999999", "Value was either too large or too small for an Int32."},
        {"when", "__dt.12a", "Input string was not in a correct format."},
        {"when", "__dt.4611686018427387903", "between DateTime.MinValue and DateTime.MaxValue"},
        {"tint", "Purple", "Requested value 'Purple' was not found."},
        {"tint", "green", "Requested value 'green' was not found."},
    };
    for (const auto& c : cases) {
        PlayerPrefs::DeleteAll();
        // "text" is loaded before the failing member, so its value shows that a failed load keeps
        // what it has already set and doesn't roll back.
        PlayerPrefs::SetString(Key("text"), "set before");
        PlayerPrefs::SetString(Key(c.member), c.stored);
        Everything e;
        try {
            Mapper::Load(e);
            // Reached only when Load returns, which means that a text expected to fail was
            // accepted.
            ADD_FAILURE() << c.member << " <- " << c.stored << ": loaded";
        } catch (const FieldFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.stored << ": " << error.what();
        }
        EXPECT_EQ(e.text, "set before") << c.stored;
    }
}

TEST_F(PlayerPrefsMapperTest, ListsKeepEmptyAndSeparatorItems) {
    Everything e;
    e.ints = {};
    e.strings = {};
    Mapper::Save(e);
    // An empty list is stored as the bare prefix and not left out. That way a reload can clear a
    // list that already holds items, as the stale ones below show.
    EXPECT_EQ(PlayerPrefs::GetString(Key("ints"), "<none>"), "__li.");
    EXPECT_EQ(PlayerPrefs::GetString(Key("strings"), "<none>"), "__ls.");

    Everything reloaded;
    reloaded.ints = {1, 2};
    reloaded.strings = {"stale"};
    Mapper::Load(reloaded);
    EXPECT_TRUE(reloaded.ints.empty());
    EXPECT_TRUE(reloaded.strings.empty());

    // The hard cases for the escaping: {""} has to be written as something other than the bare
    // prefix, or it would come back as an empty list, and an item that ends with a backslash must
    // not swallow the separator after it.
    for (const auto& items : std::vector<std::vector<std::string>>{
             {""}, {"", ""}, {";"}, {"\\"}, {"a;b;", "\\;", "c"}, {"ends with \\"}, {"\\", ""}}) {
        e.strings = items;
        Mapper::Save(e);
        Everything back;
        Mapper::Load(back);
        EXPECT_EQ(back.strings, items) << PlayerPrefs::GetString(Key("strings"));
    }
}

TEST_F(PlayerPrefsMapperTest, FieldsComeBeforePropertiesAndBaseMembersWork) {
    Derived d;
    d.level = 4;
    d.label = "x";
    Derived::shared = 11;
    Mapper::Save(d);
    EXPECT_EQ(PlayerPrefs::GetInt("__entity.Derived.__single.doubled"), 8);
    EXPECT_EQ(PlayerPrefs::GetInt("__entity.Derived.__single.shared"), 11);

    // Makes the two stored values disagree. Loading sets level to 1 first, then the setter of
    // "doubled" sets it to 10 / 2 = 5, so a result of 5 proves the order.
    PlayerPrefs::SetInt("__entity.Derived.__single.level", 1);
    PlayerPrefs::SetInt("__entity.Derived.__single.doubled", 10);  // the property is set last and wins
    Derived::shared = 0;
    Derived back;
    Mapper::Load(back);
    EXPECT_EQ(back.level, 5);
    EXPECT_EQ(Derived::shared, 11);
    // &Base::level is a pointer to a member of Base, so this also checks that the key is built
    // with the entity's name, Derived, and not with that of the base.
    EXPECT_TRUE(Mapper::HasKey(back, &Base::level));
}

TEST_F(PlayerPrefsMapperTest, IdErrors) {
    const std::string twoIds = "Entity mappertest::TwoIds contains more than one EntityId attribute.";
    TwoIds t;
    // Catches EntityError only; another exception type escapes the lambda and fails the test.
    auto expectError = [](const std::function<void()>& call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "no error, wanted: " << message;
        } catch (const EntityError& e) {
            EXPECT_EQ(e.what(), message);
        }
    };
    expectError([&] { Mapper::GetEntityId(t); }, twoIds);
    expectError([&] { Mapper::Save(t); }, twoIds);
    expectError([&] { Mapper::Load(t); }, twoIds);
    expectError([&] { Mapper::Delete(t); }, twoIds);
    expectError([&] { Mapper::SetEntityId(t, "x"); }, twoIds);
    Wallet w;
    expectError([&] { Mapper::SetEntityId(w, "x"); }, "Entity mappertest::Wallet doesn't contain EntityId attribute.");
    // Save threw before it wrote the field x, so a wrong description leaves nothing in the store.
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
}

TEST_F(PlayerPrefsMapperTest, UnsupportedMemberTypes) {
    Odd odd;
    odd.before = 3;
    // Taken just before the save, so that the check below sees only writes to the backend that
    // this save caused.
    const int writes = backend_->WriteCount();
    try {
        Mapper::Save(odd);
        ADD_FAILURE() << "saved";
    } catch (const NotSupportedFieldTypeError& e) {
        // The allocator is part of the expected text, so this line depends on how the standard
        // library in use spells the type.
        EXPECT_EQ(std::string(e.what()), "Not supported field type: std::vector<bool, std::allocator<bool> >");
    }
    EXPECT_EQ(PlayerPrefs::GetInt("__entity.Odd.__single.before"), 3);  // written before the failure
    EXPECT_EQ(backend_->WriteCount(), writes);                           // but not saved

    Odd loaded;
    EXPECT_NO_THROW(Mapper::Load(loaded));  // no keys of the odd members: their handlers are never asked
    EXPECT_EQ(loaded.before, 3);
    // Having a stored key is what makes the mapper ask for a handler, so the load that passed
    // above now throws.
    PlayerPrefs::SetString("__entity.Odd.__single.big", "1");
    EXPECT_THROW(Mapper::Load(loaded), NotSupportedFieldTypeError);
    // "big" is described before "unnamed" and would throw first, hiding the error this step is
    // after.
    PlayerPrefs::DeleteKey("__entity.Odd.__single.big");
    PlayerPrefs::SetString("__entity.Odd.__single.unnamed", "X");
    try {
        Mapper::Load(loaded);
        ADD_FAILURE() << "loaded";
    } catch (const NotSupportedFieldTypeError& e) {
        EXPECT_NE(std::string(e.what()).find("mappertest::Unnamed"), std::string::npos) << e.what();
    }
}

TEST_F(PlayerPrefsMapperTest, EntitiesAreRecordedOnceAndReloaded) {
    Wallet w;
    // Loading the same object twice must record it once, or ForceReloadAllEntity would load it
    // twice.
    Mapper::Load(w);
    Mapper::Load(w);
    EXPECT_EQ(Mapper::LoadedEntityCount(), 1u);

    // Changes the store behind the entity's back; w keeps its old value until the reload.
    PlayerPrefsProvider::SetInt("__entity.Wallet.__single.coins", 77);
    Mapper::ForceReloadAllEntity();
    EXPECT_EQ(w.coins, 77);

    {
        Song gone;
        gone.id = "tmp";
        Mapper::Load(gone);
        EXPECT_EQ(Mapper::LoadedEntityCount(), 2u);
    }
    // Leaving the block destroyed the Song, and its life token tells the mapper that the entity is
    // gone.
    EXPECT_EQ(Mapper::LoadedEntityCount(), 1u);
    Mapper::ForceReloadAllEntity();  // the destroyed one is skipped, not touched

    // The mapper creates the object here. Plain has no life token, so its life is followed through
    // the shared_ptr: the count drops as soon as the last owner lets go, which also shows that the
    // mapper doesn't keep it alive.
    auto plain = Mapper::Load<Plain>();
    EXPECT_EQ(Mapper::LoadedEntityCount(), 2u);
    PlayerPrefsProvider::SetInt("__entity.Plain.__single.value", 5);
    Mapper::ForceReloadAllEntity();
    EXPECT_EQ(plain->value, 5);
    plain.reset();
    EXPECT_EQ(Mapper::LoadedEntityCount(), 1u);

    PlayerPrefsProvider::SetInt("__entity.RuntimeSongData.s1.score", 900);
    // The id passed in picks the keys and is also put into the new object. "passed" has no stored
    // key and keeps its default.
    auto song = Mapper::Load<Song>("s1");
    EXPECT_EQ(song->id, "s1");
    EXPECT_EQ(song->score, 900);
    EXPECT_FALSE(song->passed);
}

TEST_F(PlayerPrefsMapperTest, ExistsHasKeyAndDelete) {
    EXPECT_FALSE(Mapper::ExistsSingle<Wallet>());
    Wallet w;
    w.coins = 5;
    Mapper::Save(w);
    EXPECT_TRUE(Mapper::ExistsSingle<Wallet>());
    EXPECT_EQ(Mapper::Exists<Wallet>("__single"), Mapper::ExistsSingle<Wallet>());
    EXPECT_TRUE(Mapper::HasKey(w, &Wallet::coins));

    Song a, b;
    a.id = "a";
    b.id = "b";
    a.passed = true;
    Mapper::Save(a);
    Mapper::Save(b);
    // Deletes one member's key only. The song still exists afterwards, because the key of its
    // score is left.
    Mapper::Delete(a, &Song::passed);
    EXPECT_TRUE(Mapper::Exists<Song>("a"));
    EXPECT_FALSE(Mapper::HasKey(a, &Song::passed));
    // Deletes by id without an object, and must leave song b alone although both share the entity
    // name.
    Mapper::Delete<Song>("a");
    EXPECT_FALSE(Mapper::Exists<Song>("a"));
    EXPECT_TRUE(Mapper::Exists<Song>("b"));
    Mapper::Delete(b);
    Mapper::DeleteSingle<Wallet>();
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
    // The deletes are flushed as well; otherwise the store would still be dirty here.
    EXPECT_FALSE(PlayerPrefs::IsDirty());
}

// Runs with the process's zone set to a fixed offset, and puts the old one back.
class ScopedZone {
public:
    explicit ScopedZone(const char* tz) {
        // The text is copied before Set runs, because setenv may overwrite or free the memory that
        // getenv points to.
        if (const char* old = std::getenv("TZ")) old_ = old;
        had_ = std::getenv("TZ") != nullptr;
        Set(tz);
    }
    ~ScopedZone() {
        if (had_) {
            Set(old_.c_str());
        } else {
            // A variable that was not set must be removed again: an empty TZ is not the same as
            // none, which is why had_ is kept next to the text.
            unsetenv("TZ");
            tzset();
        }
    }
    // Static, so a test can change the zone again within the scope; the destructor still restores
    // the zone from before the first change. tzset makes the C library read the new value.
    static void Set(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::string old_;
    bool had_ = false;
};

TEST_F(PlayerPrefsMapperTest, LocalDateTimeKeepsTheInstant) {
    ScopedZone zone("UTC-8");  // eight hours east of UTC
    const std::int64_t hour = 3600 * DateTime::kTicksPerSecond;
    const DateTime utc = DateTime::FromUnixSeconds(1'704'067'200);  // 2024-01-01 00:00 UTC
    // The same instant as utc, given as the clock time of a zone eight hours ahead: 08:00 on the
    // same day.
    const DateTime local{utc.ticks + 8 * hour, DateTimeKind::Local};
    // A local time sets the top bit, which makes the number negative, and its lower 62 bits hold
    // the UTC ticks and not the clock's. That is what lets another zone turn it back into its own
    // time.
    EXPECT_LT(local.ToBinary(), 0);
    EXPECT_EQ(local.ToBinary() & 0x3FFF'FFFF'FFFF'FFFFll, utc.ticks);
    EXPECT_EQ(DateTime::FromBinary(local.ToBinary()), local);

    Everything e;
    e.when = local;
    Mapper::Save(e);
    ScopedZone::Set("UTC+5");  // the snapshot is read on a device five hours west of UTC
    Everything back;
    Mapper::Load(back);
    EXPECT_EQ(back.when.kind, DateTimeKind::Local);
    // Midnight UTC is 19:00 of the day before at five hours west. The clock time differs from the
    // saved one while the instant is the same.
    EXPECT_EQ(back.when.ticks, utc.ticks - 5 * hour);

    // Without a kind no bits are set and no zone is applied, so the binary form is just the tick
    // count.
    const DateTime unspecified{123456789, DateTimeKind::Unspecified};
    EXPECT_EQ(unspecified.ToBinary(), 123456789);
    EXPECT_EQ(DateTime::FromBinary(unspecified.ToBinary()), unspecified);
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()), utc);
}

}  // namespace mappertest
