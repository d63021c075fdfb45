/*
 * Checks the static PlayerPrefs store against an in-memory backend, a backend that fails on demand
 * and real SQLite files, then checks the gzip helper. The store outlives a single test, so the
 * fixture installs an empty memory backend before and after each one. Tests of saving hand over a
 * backend but keep a raw pointer to it, change values through PlayerPrefs, and compare what the
 * backend holds and how many writes it took. Tests of files open the database again through
 * another backend, so they see what is on disk rather than what the store remembers.
 */
#include "engine/core/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefsCompression.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test starts from an empty in-memory store and a fresh temporary folder.
class PlayerPrefsTest : public ::testing::Test {
protected:
    // The process id and the test's name keep the folder apart from those of other test processes
    // running at the same time; remove_all clears what an earlier run with the same id may have
    // left.
    void SetUp() override {
        PlayerPrefs::SetBackend(std::make_unique<MemoryPlayerPrefsBackend>());
        dir_ = fs::temp_directory_path() /
               ("prefs_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // The backend goes first: replacing it closes a SQLite file that may be open in dir_, and that
    // close can itself write, so deleting the folder has to come after.
    void TearDown() override {
        PlayerPrefs::SetBackend(std::make_unique<MemoryPlayerPrefsBackend>());
        fs::remove_all(dir_);
    }
    std::string DbPath() const { return (dir_ / SqlitePlayerPrefsBackend::kFileName).string(); }

    // Runs raw SQL on the file through a second connection, as another process would.
    void RawSql(const std::string& sql) const {
        // sqlite3_open creates the file when there is none, so a test can also use this to build a
        // database of its own. A failed ASSERT leaves only this function; the calling test goes
        // on.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    fs::path dir_;
};

// Reads give the caller's default until a key is set, and a read does not create the key: HasKey
// is still false after GetInt. Floats are compared exactly, so 0.1f has to come back without
// rounding.
TEST_F(PlayerPrefsTest, TypedValuesAndDefaults) {
    EXPECT_EQ(PlayerPrefs::GetInt("i", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("f", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::HasKey("i"));

    PlayerPrefs::SetInt("i", -7);
    PlayerPrefs::SetFloat("f", 0.1f);
    PlayerPrefs::SetString("s", "");
    EXPECT_EQ(PlayerPrefs::GetInt("i", 5), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("f", 2.5f), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("s", "d"), "");
    EXPECT_TRUE(PlayerPrefs::HasKey("s"));

    // A key holds one value; reading it as another kind gives the default.
    EXPECT_EQ(PlayerPrefs::GetFloat("i", 1.f), 1.f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "x"), "x");
    EXPECT_EQ(PlayerPrefs::GetInt("s", 3), 3);
    PlayerPrefs::SetString("i", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("i", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");

    PlayerPrefs::DeleteKey("i");
    EXPECT_FALSE(PlayerPrefs::HasKey("i"));
    EXPECT_TRUE(PlayerPrefs::HasKey("f"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
}

// Loaded entries are not changes: a Save right after loading returns true and counts no write.
// Later, two writes to one key and a deletion collapse into a single Write that carries the final
// value 4.
TEST_F(PlayerPrefsTest, SaveHandsOnlyPendingChangesInOneWrite) {
    auto backend = std::make_unique<MemoryPlayerPrefsBackend>(PrefTable{{"old", {{PrefKind::Int, 1, 0.f, ""}, 0}},
                                                                         {"gone", {{PrefKind::Int, 2, 0.f, ""}, 0}}});
    // PlayerPrefs takes ownership below; raw only watches the backend and is valid while that
    // backend stays installed.
    auto* raw = backend.get();
    PlayerPrefs::SetBackend(std::move(backend));
    EXPECT_EQ(PlayerPrefs::GetInt("old"), 1);
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(raw->WriteCount(), 0);

    PlayerPrefs::SetInt("new", 3);
    PlayerPrefs::SetInt("new", 4);
    PlayerPrefs::DeleteKey("gone");
    EXPECT_TRUE(raw->Stored().count("gone"));  // nothing reaches the backend before Save
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(raw->WriteCount(), 1);
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    EXPECT_EQ(raw->Stored().at("new").value.intValue, 4);
    EXPECT_EQ(raw->Stored().count("gone"), 0u);
    EXPECT_EQ(raw->Stored().at("old").value.intValue, 1);

    // DeleteAll followed by writes: the backend sees the wipe, then the new keys.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("after", "x");
    EXPECT_TRUE(PlayerPrefs::Save());
    ASSERT_EQ(raw->Stored().size(), 1u);
    EXPECT_EQ(raw->Stored().at("after").value.stringValue, "x");
}

// The starting table plays the part of values saved earlier. NaN does not equal itself under ==,
// so the store must compare floats in another way to see that writing it again changes nothing.
TEST_F(PlayerPrefsTest, WritingWhatIsStoredCostsNoSaveButEveryChangeIsSaved) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto backend = std::make_unique<MemoryPlayerPrefsBackend>(PrefTable{{"coins", {{PrefKind::Int, 12, 0.f, ""}, 1}},
                                                                         {"volume", {{PrefKind::Float, 0, nan, ""}, 0}},
                                                                         {"name", {{PrefKind::String, 0, 0.f, "ana"}, 0}}});
    auto* raw = backend.get();
    PlayerPrefs::SetBackend(std::move(backend));
    PlayerPrefs::SetInt("coins", 12);
    PlayerPrefs::Set("coins", {PrefKind::Int, 12, 0.f, ""}, 1);  // a mark bit it already has
    PlayerPrefs::SetFloat("volume", nan);
    PlayerPrefs::SetString("name", "ana");
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(raw->WriteCount(), 0);

    // Each of these is a change and reaches the backend at the next save.
    const std::vector<std::function<void()>> changes = {
        [] { PlayerPrefs::SetInt("coins", 13); },
        [] { PlayerPrefs::Set("coins", {PrefKind::Int, 13, 0.f, ""}, 2); },  // a new mark bit
        [] { PlayerPrefs::SetFloat("coins", 13.f); },                         // another kind
        [] { PlayerPrefs::SetFloat("volume", -0.f); },
        [] { PlayerPrefs::SetFloat("volume", 0.f); },
        [] { PlayerPrefs::SetString("name", "Ana"); },
        [] { PlayerPrefs::SetString("fresh", ""); },                         // a new key, even empty
    };
    // The order matters, as steps build on earlier ones. Setting 0.f after -0.f has to count as a
    // change although == calls them equal. Each save adds one write, so step i ends with a count
    // of i + 1.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        EXPECT_TRUE(PlayerPrefs::IsDirty()) << i;
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(raw->WriteCount(), static_cast<int>(i) + 1);
    }
    EXPECT_EQ(raw->Stored().at("coins").value.floatValue, 13.f);
    // Mark bits add up: 1 was loaded, 2 was added by Set, and the later change of kind to float
    // left 1 | 2 = 3 in place.
    EXPECT_EQ(raw->Stored().at("coins").mark, 3);
    EXPECT_EQ(raw->Stored().at("name").value.stringValue, "Ana");
    EXPECT_TRUE(raw->Stored().count("fresh"));

    // Deleted and written back the same: still a change, since the deletion is pending.
    PlayerPrefs::DeleteKey("name");
    PlayerPrefs::SetString("name", "Ana");
    EXPECT_TRUE(PlayerPrefs::IsDirty());
}

// Deleting a key fills its place with another: every other key must keep its value and mark, and a save must
// hand over exactly what changed, a deleted and re-added key as a write.
TEST_F(PlayerPrefsTest, ManyKeysThroughDeletesAndSavesStayWhole) {
    auto backend = std::make_unique<MemoryPlayerPrefsBackend>();
    auto* raw = backend.get();
    PlayerPrefs::SetBackend(std::move(backend));
    std::map<std::string, int> model;
    // The value i and the mark 1 + i % 2 are tied together, so an entry that ends up with another
    // key's mark after a deletion can be noticed below.
    for (int i = 0; i < 500; ++i) {
        const std::string key = "song_" + std::to_string(i) + ".score";
        PlayerPrefs::Set(key, {PrefKind::Int, i, 0.f, ""}, 1 + i % 2);
        model[key] = i;
    }
    ASSERT_TRUE(PlayerPrefs::Save());
    for (int i = 0; i < 500; i += 3) {
        const std::string key = "song_" + std::to_string(i) + ".score";
        PlayerPrefs::DeleteKey(key);
        model.erase(key);
    }
    PlayerPrefs::SetInt("song_0.score", -1);  // deleted, then written again before the save
    model["song_0.score"] = -1;
    PlayerPrefs::DeleteKey("never.there");

    ASSERT_EQ(PlayerPrefs::Entries().size(), model.size());
    for (const auto& [key, value] : model) {
        ASSERT_EQ(PlayerPrefs::GetInt(key, 12345), value) << key;
        const PrefEntry* entry = PlayerPrefs::FindEntry(key);
        ASSERT_NE(entry, nullptr) << key;
        // song_0 lost its mark when it was deleted, and SetInt gives it none, so it is left out of
        // the mark check.
        if (key != "song_0.score") {
            EXPECT_EQ(entry->mark, 1 + value % 2) << key;
        }
    }
    EXPECT_EQ(PlayerPrefs::FindEntry("song_3.score"), nullptr);
    // Looked up together (in blocks, across a block's end): the same answers in the order asked.
    std::vector<std::string> asked;
    // 7 and 41 share no factor, so this asks for 40 different keys out of order: 0, 7, 14, 21, 28,
    // 35, 1 and so on. Multiples of 3 other than 0 are gone, so 27 of the 40 are found.
    for (int i = 0; i < 40; ++i) asked.push_back("song_" + std::to_string(i * 7 % 41) + ".score");
    std::vector<std::pair<std::size_t, int>> found, expected;
    // The callback gets the position in asked, the row in Entries() and the entry. Missing keys
    // get no call, which is why found is compared with a list of the hits alone.
    PlayerPrefs::FindEntries(asked, [&](std::size_t i, std::size_t row, const PrefEntry& e) {
        EXPECT_EQ(PlayerPrefs::Entries()[row].first, asked[i]);
        found.emplace_back(i, e.value.intValue);
    });
    for (std::size_t i = 0; i < asked.size(); ++i)
        if (model.count(asked[i])) expected.emplace_back(i, model[asked[i]]);
    EXPECT_EQ(found, expected);
    ASSERT_TRUE(PlayerPrefs::Save());
    ASSERT_EQ(raw->Stored().size(), model.size());
    for (const auto& [key, value] : model) EXPECT_EQ(raw->Stored().at(key).value.intValue, value) << key;
}

// Throws before the base class stores anything, so a failed Write leaves the stored table as it
// was. A test clears fail to let the next Write through.
class FailingBackend : public MemoryPlayerPrefsBackend {
public:
    bool fail = true;
    void Write(const PrefChanges& changes) override {
        if (fail) throw std::runtime_error("disk full");
        MemoryPlayerPrefsBackend::Write(changes);
    }
};

TEST_F(PlayerPrefsTest, FailedSaveIsReportedAndKeepsChangesPending) {
    auto backend = std::make_unique<FailingBackend>();
    auto* raw = backend.get();
    PlayerPrefs::SetBackend(std::move(backend));
    PlayerPrefs::SetInt("k", 1);
    {
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "[PlayerPrefs] Save failed: disk full"));
    }
    EXPECT_TRUE(PlayerPrefs::IsDirty());
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
    // No new change is made after the failure, so this Save can store k only if the earlier change
    // was kept.
    raw->fail = false;
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(raw->Stored().at("k").value.intValue, 1);
}

// A frame loop's save points while it lives.
struct Batching {
    // Turning batching on in the constructor and off in the destructor keeps the setting from
    // leaking into later tests, even when a test returns early.
    explicit Batching(double maxHold = PlayerPrefs::kMaxHoldSeconds) { PlayerPrefs::SetFrameBatching(true, maxHold); }
    ~Batching() { PlayerPrefs::SetFrameBatching(false); }
};

// The saves of a frame loop: one write per frame that asked for one, later while a hold lives.
TEST_F(PlayerPrefsTest, SavesAskedForInAFrameAreWrittenOnceAtItsEnd) {
    auto backend = std::make_unique<MemoryPlayerPrefsBackend>();
    auto* raw = backend.get();
    PlayerPrefs::SetBackend(std::move(backend));

    // Without a frame loop a save is made at once.
    PlayerPrefs::SetInt("coins", 1);
    PlayerPrefs::SaveSoon();
    EXPECT_EQ(raw->WriteCount(), 1);
    {
        // An hour is far longer than the test runs, so the time limit of a hold cannot cause a
        // write here and the counts depend on the calls alone.
        Batching batching(3600.0);
        for (int coins = 2; coins <= 4; ++coins) {
            PlayerPrefs::SetInt("coins", coins);
            PlayerPrefs::SaveSoon();
        }
        PlayerPrefs::SetInt("late", 1);  // asked for by nobody, written with the rest
        EXPECT_EQ(raw->WriteCount(), 1);
        PlayerPrefs::EndFrame();
        EXPECT_EQ(raw->WriteCount(), 2);
        EXPECT_EQ(raw->Stored().at("coins").value.intValue, 4);
        EXPECT_TRUE(raw->Stored().count("late"));
        PlayerPrefs::SaveSoon();  // nothing new: no write
        PlayerPrefs::EndFrame();
        EXPECT_EQ(raw->WriteCount(), 2);

        // A hold keeps the writes until the end of the frame in which it goes, or an urgent end of frame.
        std::optional<PlayerPrefs::SaveHold> play(std::in_place);
        // Three frames each ask for a save, yet the count stays at 2 while play lives. The urgent
        // EndFrame then makes one write for all of them, with coins at 12 by that time.
        for (int frame = 0; frame < 3; ++frame) {
            PlayerPrefs::SetInt("coins", 10 + frame);
            PlayerPrefs::SaveSoon();
            PlayerPrefs::EndFrame();
        }
        EXPECT_EQ(raw->WriteCount(), 2);
        PlayerPrefs::EndFrame(/*urgent=*/true);
        EXPECT_EQ(raw->WriteCount(), 3);
        PlayerPrefs::SetInt("coins", 20);
        PlayerPrefs::SaveSoon();
        play.reset();
        EXPECT_EQ(raw->WriteCount(), 3);
        PlayerPrefs::EndFrame();
        EXPECT_EQ(raw->WriteCount(), 4);

        // Batching that ends writes what still waits.
        play.emplace();
        // play is declared after batching and so is destroyed first at the closing brace; the
        // waiting save is then written as batching's destructor turns batching off.
        PlayerPrefs::SetInt("coins", 21);
        PlayerPrefs::SaveSoon();
    }
    EXPECT_EQ(raw->WriteCount(), 5);
    EXPECT_EQ(raw->Stored().at("coins").value.intValue, 21);

    // A held save waits no longer than the hold's limit.
    Batching batching(0.0);
    PlayerPrefs::SaveHold play;
    PlayerPrefs::SetInt("coins", 22);
    PlayerPrefs::SaveSoon();
    PlayerPrefs::EndFrame();
    EXPECT_EQ(raw->WriteCount(), 6);
}

// A failed write at the end of a frame uses up the request: the second EndFrame does not try
// again, so the log holds one error rather than one per frame. The change stays pending, and the
// next SaveSoon followed by EndFrame brings it to the backend.
TEST_F(PlayerPrefsTest, FailedFrameSaveIsTriedAgainAtTheNextOneAskedFor) {
    auto backend = std::make_unique<FailingBackend>();
    auto* raw = backend.get();
    PlayerPrefs::SetBackend(std::move(backend));
    std::optional<Batching> batching(std::in_place);
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::SaveSoon();
    {
        LogCapture log;
        PlayerPrefs::EndFrame();
        PlayerPrefs::EndFrame();  // not again every frame
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[PlayerPrefs] Save failed: disk full"});
    }
    raw->fail = false;
    PlayerPrefs::SaveSoon();
    PlayerPrefs::EndFrame();
    batching.reset();
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    EXPECT_EQ(raw->Stored().at("k").value.intValue, 1);
}

// SetMark on a missing key has no effect and does not create it. On a present key the mark
// survives new values and a change of kind, but it goes with DeleteKey, so a key written again
// starts at 0.
TEST_F(PlayerPrefsTest, MarkIsKeptBesideTheValueUntilTheKeyGoes) {
    PlayerPrefs::SetMark("absent", 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
    EXPECT_EQ(PlayerPrefs::GetMark("absent"), 0);

    PlayerPrefs::SetInt("k", 1);
    EXPECT_EQ(PlayerPrefs::GetMark("k"), 0);
    PlayerPrefs::SetMark("k", 5);
    PlayerPrefs::SetInt("k", 2);
    PlayerPrefs::SetString("k", "kind changed");
    EXPECT_EQ(PlayerPrefs::GetMark("k"), 5);
    PlayerPrefs::DeleteKey("k");
    PlayerPrefs::SetInt("k", 3);
    EXPECT_EQ(PlayerPrefs::GetMark("k"), 0);

    // Set stores any kind and adds mark bits in one step.
    PlayerPrefs::Set("k", {PrefKind::Float, 0, 2.5f, ""}, 2);
    // The bits are added to those already there, 2 | 8 = 10, while the value is replaced.
    PlayerPrefs::Set("k", {PrefKind::Float, 0, 3.5f, ""}, 8);
    EXPECT_EQ(PlayerPrefs::GetFloat("k"), 3.5f);
    EXPECT_EQ(PlayerPrefs::GetMark("k"), 10);
}

TEST_F(PlayerPrefsTest, SqliteFileKeepsEveryKindAndMarkAcrossReopen) {
    const std::string hostile = "x'); DROP TABLE prefs; --";
    // The length is given because the constructor from a plain char pointer would stop at the NUL
    // and keep only the first letter.
    const std::string withNul("a\0b", 3);
    PlayerPrefs::UseDataFolder((dir_ / "nested").string());
    PlayerPrefs::SetInt("int.min", std::numeric_limits<std::int32_t>::min());
    PlayerPrefs::SetInt("int.max", std::numeric_limits<std::int32_t>::max());
    PlayerPrefs::SetFloat("float", 0.1f);
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetString(hostile, hostile);
    PlayerPrefs::SetString("nul", withNul);
    PlayerPrefs::SetString("utf8", "\xe6\xad\x8c \xf0\x9f\x8e\xb5");
    PlayerPrefs::SetMark("float", 7);
    PlayerPrefs::SetInt("deleted", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    {
        // A new file gets its table and version with the first values, in one transaction: the file's change
        // counter (header bytes 24-27) says 1.
        std::ifstream file(dir_ / "nested" / SqlitePlayerPrefsBackend::kFileName, std::ios::binary);
        // SQLite keeps the counter big-endian, so byte 24 is the highest. The array starts zeroed,
        // so a failed read gives 0 and fails the check.
        unsigned char header[28] = {};
        file.read(reinterpret_cast<char*>(header), sizeof header);
        EXPECT_EQ((header[24] << 24) | (header[25] << 16) | (header[26] << 8) | header[27], 1);
    }
    PlayerPrefs::DeleteKey("deleted");
    PlayerPrefs::SetMark("int.max", 2);
    ASSERT_TRUE(PlayerPrefs::Save());

    // Installing a memory backend drops the loaded entries and closes the file, so the reads after
    // the next UseDataFolder can only be answered from disk.
    PlayerPrefs::SetBackend(std::make_unique<MemoryPlayerPrefsBackend>());
    EXPECT_FALSE(PlayerPrefs::HasKey("float"));
    PlayerPrefs::UseDataFolder((dir_ / "nested").string());
    EXPECT_EQ(PlayerPrefs::GetInt("int.min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("int.max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.1f);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "d"), "");
    EXPECT_EQ(PlayerPrefs::GetString(hostile), hostile);
    EXPECT_EQ(PlayerPrefs::GetString("nul"), withNul);
    EXPECT_EQ(PlayerPrefs::GetString("utf8"), "\xe6\xad\x8c \xf0\x9f\x8e\xb5");
    EXPECT_FALSE(PlayerPrefs::HasKey("deleted"));
    EXPECT_EQ(PlayerPrefs::GetMark("float"), 7);
    EXPECT_EQ(PlayerPrefs::GetMark("int.max"), 2);
    EXPECT_EQ(PlayerPrefs::GetMark("int.min"), 0);
    EXPECT_EQ(PlayerPrefs::Entries().size(), 9u);

    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("only", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    SqlitePlayerPrefsBackend reopened((dir_ / "nested" / SqlitePlayerPrefsBackend::kFileName).string());
    const PrefTable table = reopened.Load();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at("only").value.intValue, 1);
}

TEST_F(PlayerPrefsTest, AFileOpenedButNeverWrittenReadsAsEmptyAndTakesLaterWrites) {
    PlayerPrefs::UseDataFolder(dir_.string());
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
    // Nothing is written before the first save (a run ended then leaves an empty file, read as no settings)
    // but the close writes the table.
    EXPECT_EQ(fs::file_size(DbPath()), 0u);
    PlayerPrefs::SetBackend(std::make_unique<MemoryPlayerPrefsBackend>());
    EXPECT_GT(fs::file_size(DbPath()), 0u);
    EXPECT_TRUE(SqlitePlayerPrefsBackend(DbPath()).Load().empty());
    PlayerPrefs::UseDataFolder(dir_.string());
    PlayerPrefs::SetInt("coins", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(SqlitePlayerPrefsBackend(DbPath()).Load().at("coins").value.intValue, 5);
}

TEST_F(PlayerPrefsTest, FailedFileWriteKeepsTheOldContents) {
    PlayerPrefs::UseDataFolder(dir_.string());
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "kept");
    ASSERT_TRUE(PlayerPrefs::Save());
    // Another writer's trigger makes the write fail part-way, after the wipe and the first rows.
    RawSql(
        "CREATE TRIGGER boom BEFORE INSERT ON prefs WHEN NEW.key = 'zz' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");

    // Pending now are a wipe and two rows. RAISE(ABORT) undoes only the statement that hit it, so
    // the file keeps a = 1 and b only if the backend rolls back the whole transaction, wipe
    // included.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::SetInt("zz", 3);
    {
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
    }
    EXPECT_TRUE(PlayerPrefs::IsDirty());

    SqlitePlayerPrefsBackend reopened(DbPath());
    const PrefTable table = reopened.Load();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("a").value.intValue, 1);
    EXPECT_EQ(table.at("b").value.stringValue, "kept");

    RawSql("DROP TRIGGER boom");
    // The failed changes are still pending in full, so the retry wipes b as well and the file ends
    // with two keys.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(SqlitePlayerPrefsBackend(DbPath()).Load().size(), 2u);  // a and zz
}

// Gives a file's bytes for comparing before and after. A folder cannot be read as a stream, so it
// is shown as a fixed text, which tells that it is still a folder but not what is in it.
std::string ReadAll(const fs::path& path) {
    if (fs::is_directory(path)) return "(a folder)";
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each case puts something unusable at the database path and then opens the store there. The old
// item has to survive under a new name, while PlayerPrefs works on a new file and reports the move
// in one warning.
TEST_F(PlayerPrefsTest, DamagedFileIsMovedAsideWholeAndTheStoreStartsAfresh) {
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"not a database",
         [&] {
             std::ofstream(DbPath(), std::ios::binary)
                 << "this is not a database, and it is long enough to look like a header to sqlite.....";
         }},
        {"corrupt pages",
         [&] {
             // 300 rows of 200 characters fill at least 60000 bytes, so the place overwritten
             // below, offset 12288, lies well inside the file.
             RawSql("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, mark INTEGER "
                    "NOT NULL DEFAULT 0); PRAGMA user_version = 1;"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                    "INSERT INTO prefs SELECT 'key' || i, 2, printf('%.200c', 'x'), 0 FROM n;");
             std::fstream f(DbPath(), std::ios::binary | std::ios::in | std::ios::out);
             // With 4096-byte pages this is the start of the fourth page, so that page's header is
             // destroyed while the file's own header in the first page stays whole.
             f.seekp(4096 * 3);
             f << std::string(512, '\xff');
         }},
        {"a folder", [&] { fs::create_directories(DbPath() + "/inside"); }},
        {"another program's database", [&] { RawSql("CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', x'00');"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Items set aside in the round before would otherwise be counted in this one.
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        c.damage();
        const std::string damaged = ReadAll(DbPath());
        PlayerPrefs::SetInt("memory", 1);
        LogCapture log;
        ASSERT_NO_THROW(PlayerPrefs::UseDataFolder(dir_.string()));

        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) aside.push_back(entry.path());
        const std::string name = aside[0].filename().string();
        // "prefs.sqlite3.damaged-YYYYmmdd-HHMMSS"
        ASSERT_EQ(name.size(), std::string(SqlitePlayerPrefsBackend::kFileName).size() + 24) << name;
        EXPECT_EQ(name.substr(0, name.size() - 15), std::string(SqlitePlayerPrefsBackend::kFileName) + ".damaged-");
        EXPECT_EQ(ReadAll(aside[0]), damaged);
        ASSERT_EQ(aside.size(), 1u);
        ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
        EXPECT_NE(log.Texts(LogLevel::Warning)[0].find(aside[0].string()), std::string::npos);

        // A fresh, working store in the file's place.
        EXPECT_TRUE(PlayerPrefs::Entries().empty());
        PlayerPrefs::SetInt("fresh", 2);
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(SqlitePlayerPrefsBackend(DbPath()).Load().at("fresh").value.intValue, 2);
        // Closes the database before the next round clears the folder.
        PlayerPrefs::SetBackend(std::make_unique<MemoryPlayerPrefsBackend>());
    }
}

// RawSql creates a file that carries only a version number. A file from a later version is not
// damaged, so it must be refused without being changed or moved, and the store in use before the
// call has to go on working.
TEST_F(PlayerPrefsTest, FileOfANewerVersionIsRefusedAndLeftUntouched) {
    RawSql("PRAGMA user_version = 9");
    const std::string before = ReadAll(DbPath());
    PlayerPrefs::SetInt("memory", 1);
    try {
        PlayerPrefs::UseDataFolder(dir_.string());
        FAIL() << "a newer file was opened";
    } catch (const DamagedPrefsFileError&) {
        FAIL() << "a newer file counts as damaged";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(DbPath()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("newer version"), std::string::npos) << e.what();
    }
    EXPECT_EQ(PlayerPrefs::GetInt("memory"), 1);  // the previous store stays in use
    EXPECT_EQ(ReadAll(DbPath()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// EXPECT_EXIT runs the block in a child process, which ends through std::exit without calling
// Save, so what the parent then finds in the file was written while the child was exiting.
TEST_F(PlayerPrefsTest, PendingChangesAreWrittenAtExit) {
    EXPECT_EXIT(
        {
            PlayerPrefs::UseDataFolder(dir_.string());
            PlayerPrefs::SetString("at.exit", "written");
            PlayerPrefs::SetMark("at.exit", 1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const PrefTable table = SqlitePlayerPrefsBackend(DbPath()).Load();
    ASSERT_EQ(table.count("at.exit"), 1u);
    EXPECT_EQ(table.at("at.exit").value.stringValue, "written");
    EXPECT_EQ(table.at("at.exit").mark, 1);
}

// ---- gzip ----

TEST(PlayerPrefsCompressionTest, RoundTripsOneGzipMember) {
    // The 100000-byte text needs seven passes of Gunzip's 16384-byte chunk, since six hold only
    // 98304 bytes, so the loop is covered along with texts that fit in one.
    for (const std::string& text : {std::string(), std::string("{\"a\":1}"), std::string(100000, 'x')}) {
        const auto bytes = PlayerPrefsCompression::Gzip(text);
        ASSERT_GE(bytes.size(), 18u);
        EXPECT_EQ(bytes[0], 0x1f);
        EXPECT_EQ(bytes[1], 0x8b);
        EXPECT_EQ(bytes[2], 8);  // deflate
        EXPECT_EQ(PlayerPrefsCompression::Gunzip(bytes.data(), bytes.size(), 1 << 20), text);
    }
}

TEST(PlayerPrefsCompressionTest, RefusesBadInput) {
    const std::string text(5000, 'a');
    const auto good = PlayerPrefsCompression::Gzip(text);
    auto truncated = good;
    // The trailer is 8 bytes, so cutting 5 leaves all the compressed data but only 3 bytes of the
    // CRC: the whole text inflates, and still the member must be refused.
    truncated.resize(good.size() - 5);
    auto trailing = good;
    trailing.push_back(0);
    auto damaged = good;
    // The CRC takes the first four bytes of the trailer, from size - 8 to size - 5, so size - 6 is
    // its third byte.
    damaged[good.size() - 6] ^= 0xff;  // inside the CRC
    const std::vector<std::uint8_t> plain(text.begin(), text.end());
    const std::vector<std::uint8_t> empty;

    struct Case {
        const char* name;
        const std::vector<std::uint8_t>* bytes;
        std::size_t maxSize;
        const char* message;
    };
    const Case cases[] = {
        {"empty", &empty, 1 << 20, "not gzip data"},
        {"plain text", &plain, 1 << 20, "not gzip data"},
        {"truncated", &truncated, 1 << 20, "truncated"},
        {"trailing bytes", &trailing, 1 << 20, "unexpected bytes after the gzip member"},
        {"damaged", &damaged, 1 << 20, "damaged"},
        {"too large", &good, 4999, "inflates to more than 4999 bytes"},
    };
    for (const Case& c : cases) {
        try {
            PlayerPrefsCompression::Gunzip(c.bytes->data(), c.bytes->size(), c.maxSize);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const GzipError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
    // The limit is inclusive: 5000 bytes pass with maxSize 5000, where 4999 was refused above.
    EXPECT_EQ(PlayerPrefsCompression::Gunzip(good.data(), good.size(), 5000), text);
}

}  // namespace
}  // namespace engine
