// Drives the built program end to end.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "app/testing/RunProgram.h"

namespace {

using app_testing::Launch;
using app_testing::RunResult;

std::string TempDir(const std::string& name) { return app_testing::TempDir("tuneway_app_", name); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stored value of the data folder's prefs, as text (empty when the key is not stored).
std::string StoredValue(const std::string& data, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2((data + "/prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &query, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW)
                if (const unsigned char* text = sqlite3_column_text(query, 0)) value = reinterpret_cast<const char*>(text);
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace

// The run's main job: a new player's first lobby starts the default song, the autoplay plays it, one line of
// the result is printed and the program ends well.
TEST(HeadlessRunTest, ANewPlayerPlaysTheDefaultSongToItsResult) {
    std::string data = TempDir("play");
    RunResult r = Launch("--headless --data-dir " + data);
    EXPECT_EQ(r.code, 0) << r.output;
    for (const char* line : {"Song catalogue: 12 songs listed", "Result: NightDrive_Easy score 100000"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    // The first play's lessons (the play reaches its result only after them): each page is left once.
    for (const char* page : {"Tutorial_NoteHit", "Tutorial_NoteTap", "Tutorial_NotePath"}) {
        EXPECT_EQ(r.output.find(std::string("The Overlay page ") + page + " is in Leaving"), std::string::npos) << r.output;
    }
    EXPECT_TRUE(std::filesystem::exists(data + "/tuneway.log"));
    std::filesystem::remove_all(data);
}

// The default song ships inside the package: with no song store and no copy of its catalogue at all, a new
// player's first start still lists it and plays it from the package's files.
TEST(HeadlessRunTest, WithNoCatalogueAtAllTheDefaultSongPlaysFromThePackage) {
    const std::string data = TempDir("package");
    const std::string assets = data + "_assets";
    std::filesystem::remove_all(assets);
    // The package's own files are links into the store's folder: the copy takes the files themselves.
    std::filesystem::copy(TUNEWAY_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(assets + "/songs");
    RunResult r = Launch("--headless --assets-dir " + assets + " --data-dir " + data);
    EXPECT_EQ(r.code, 0) << r.output;
    for (const char* line : {"Song catalogue: 3 songs listed", "Result: NightDrive_Easy score 100000"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    EXPECT_FALSE(std::filesystem::exists(data + "/Music")) << "a built-in song is read from the package, not cached";
    std::filesystem::remove_all(assets);
    std::filesystem::remove_all(data);
}

// Every built-in song on every difficulty, played by the autoplay at accuracy 1: 100000, a full combo and
// every heart.
class EveryBuiltInSong : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryBuiltInSong, AutoplayAtAccuracyOneIsFlawless) {
    for (const char* difficulty : {"Easy", "Normal", "Hard"}) {
        std::string data = TempDir(std::string("song_") + GetParam() + difficulty);
        const std::string result = data + "/result.json";
        RunResult r = Launch("--headless --song " + std::string(GetParam()) + " --difficulty " + difficulty +
                             " --result-json " + result + " --data-dir " + data);
        ASSERT_EQ(r.code, 0) << r.output;
        const std::string json = ReadFile(result);
        for (const char* field : {"\"score\": 100000", "\"fullCombo\": true", "\"heartsLeft\": 4", "\"miss\": 0"})
            EXPECT_NE(json.find(field), std::string::npos) << GetParam() << " " << difficulty << " " << field << "\n" << json;
        std::filesystem::remove_all(data);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryBuiltInSong,
                         ::testing::Values("NightDrive", "PaperLanterns", "SignalBloom", "NeonRush"));

// The same song, difficulty, accuracy and seed give the same result file, to the byte; at accuracy 0.8 a
// player past the first play loses hearts, is offered a continue (the simulated advert answers) and still
// reaches the result.
TEST(HeadlessRunTest, APlayIsDeterministicAndAMissedPlayContinues) {
    std::string data = TempDir("continue");
    ASSERT_EQ(Launch("--headless --song SignalBloom --data-dir " + data).code, 0);  // the first play is a new player's
    // Both plays start from the same player (a result pays coins from the third play on).
    const std::string twin = data + "_twin";
    std::filesystem::remove_all(twin);
    std::filesystem::copy(data, twin, std::filesystem::copy_options::recursive);
    const std::string dirs[2] = {data, twin};
    std::string results[2];
    for (int i = 0; i < 2; ++i) {
        const std::string file = dirs[i] + "/result.json";
        RunResult r = Launch("--headless --song NeonRush --difficulty Hard --accuracy 0.8 --seed 7 --result-json " + file +
                             " --data-dir " + dirs[i]);
        ASSERT_EQ(r.code, 0) << r.output;
        results[i] = ReadFile(file);
    }
    std::filesystem::remove_all(twin);
    // The hit times are on the output's clock, which starts with the program: how many frames the start-up's
    // loads take before the play depends on the machine. From the play's first hit on they are the same.
    nlohmann::json plays[2];
    for (int i = 0; i < 2; ++i) {
        plays[i] = nlohmann::json::parse(results[i]);
        auto& hits = plays[i]["hitTimes"];
        ASSERT_FALSE(hits.empty()) << results[i];
        const double first = hits[0].get<double>();
        for (auto& t : hits) t = std::round((t.get<double>() - first) * 1e6) / 1e6;
    }
    EXPECT_EQ(plays[0].dump(2), plays[1].dump(2));
    for (const char* field : {"\"continuesUsed\": 0", "\"miss\": 0", "\"fullCombo\": true"})
        EXPECT_EQ(results[0].find(field), std::string::npos) << field << "\n" << results[0];
    EXPECT_NE(results[0].find("\"songId\": \"NeonRush_Hard\""), std::string::npos) << results[0];
    std::filesystem::remove_all(data);
}

// Each built-in song handed over as the player's own file gets a generated sheet that the autoplay plays to the
// end flawlessly; a file that is not audio ends the run with a message and starts no game.
TEST_P(EveryBuiltInSong, AsAnOwnSongItPlaysToTheEndFlawlessly) {
    std::string data = TempDir(std::string("own_") + GetParam());
    const std::string result = data + "/result.json";
    const std::string audio = std::string(TUNEWAY_SOURCE_ASSETS) + "/songs/SongData/Android_Songs/" + GetParam() + ".ogg";
    RunResult r = Launch("--headless --add-song " + audio + " --result-json " + result + " --data-dir " + data);
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string json = ReadFile(result);
    for (const char* field : {"\"score\": 100000", "\"fullCombo\": true", "\"miss\": 0"})
        EXPECT_NE(json.find(field), std::string::npos) << GetParam() << " " << field << "\n" << json;
    std::filesystem::remove_all(data);
}

// A file that can't be an own song ends the run with a message saying what the file is, and starts no game.
TEST(HeadlessRunTest, AFileThatIsNotAudioIsRefusedAsAnOwnSongSayingWhatItIs) {
    std::string data = TempDir("own_bad");
    const std::string ogg = ReadFile(std::string(TUNEWAY_SOURCE_ASSETS) + "/songs/SongData/Android_Songs/NightDrive.ogg");
    struct Case {
        std::string content;
        std::string says;
    };
    for (const Case& c : std::vector<Case>{{"this is no audio", "Not an audio file"},
                                           {"", "The audio file is empty"},
                                           {ogg.substr(0, 3000), "Audio file is cut short"}}) {
        { std::ofstream(data + "/song.ogg", std::ios::binary | std::ios::trunc) << c.content; }
        RunResult r = Launch("--headless --add-song " + data + "/song.ogg --data-dir " + data, "timeout -s KILL 60");
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_NE(r.output.find("can't be played as a song: " + c.says), std::string::npos) << c.says << "\n" << r.output;
        EXPECT_EQ(r.output.find("possibly a pipe"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Result:"), std::string::npos) << r.output;
    }
    std::filesystem::remove_all(data);
}

TEST(HeadlessRunTest, ASongTheCatalogueDoesNotHaveIsRefusedWithWhatItHas) {
    std::string data = TempDir("unknown");
    RunResult r = Launch("--headless --song NoSuchSong --difficulty Hard --data-dir " + data);
    EXPECT_EQ(r.code, 1) << r.output;
    for (const char* text : {"no song NoSuchSong at Hard", "NightDrive", "PaperLanterns", "SignalBloom", "NeonRush"})
        EXPECT_NE(r.output.find(text), std::string::npos) << text << "\n" << r.output;
    EXPECT_NE(Launch("--headless --song NeonRush --difficulty Expert --data-dir " + data).code, 0);
    std::filesystem::remove_all(data);
}

TEST(HeadlessRunTest, HelpListsTheFlagsAndBadFlagsFail) {
    RunResult help = Launch("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* flag : {"--headless", "--frames", "--fixed-dt", "--data-dir", "--assets-dir", "--autoplay",
                             "--accuracy", "--seed", "--song", "--difficulty", "--result-json"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    EXPECT_NE(Launch("--no-such-flag").code, 0);
}

// Numbers a flag can't mean are refused with the flag's own message before anything starts (a nan or an
// infinite step would never end the run).
TEST(HeadlessRunTest, NumbersOutOfRangeAreRefusedByTheirFlag) {
    struct Case {
        std::string args;
        std::string says;
    };
    const std::string dir = TempDir("flags");
    for (const Case& c : std::vector<Case>{
             {"--fixed-dt nan", "--fixed-dt: S must be a number of seconds above 0 and at most 1"},
             {"--fixed-dt 1e39", "--fixed-dt: S must be"},
             {"--fixed-dt inf", "--fixed-dt: S must be"},
             {"--fixed-dt 0", "--fixed-dt: S must be"},
             {"--fixed-dt 5", "--fixed-dt: S must be"},
             {"--fixed-dt 0.01x", "--fixed-dt: S must be"},
             {"--accuracy nan", "--accuracy: A must be a number from 0 to 1"},
             {"--accuracy 1.01", "--accuracy: A must be"},
             {"--accuracy -0.5", "--accuracy: A must be"},
             {"--frames 99999999999999999999", "--frames: N must be a whole number of frames"},
             {"--frames -3", "--frames: N must be"},
             {"--frames 1.5", "--frames: N must be"},
             {"--result-json ''", "--result-json: needs the name of the file"},
             {"--result-json " + dir, "--result-json: " + dir + " is a folder"},
         }) {
        RunResult r = Launch("--headless --data-dir " + dir + "/data " + c.args, "timeout -s KILL 30");
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_NE(r.code, 137) << c.args << ": hung";
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir + "/data")) << c.args << ": the run started";
    }
    EXPECT_FALSE(std::filesystem::exists(dir + ".tmp"));
    std::filesystem::remove_all(dir);
}

// A run asked for a result that wrote none says so and fails: the frame limit came first, or the file could
// not be written (nothing is left beside it).
TEST(HeadlessRunTest, ARunAskedForAResultThatWroteNoneFails) {
    const std::string data = TempDir("no_result");
    RunResult r = Launch("--headless --frames 30 --result-json " + data + "/r.json --data-dir " + data);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("no result was written to " + data + "/r.json: the run stopped at its frame limit (30 frames)"),
              std::string::npos)
        << r.output;
    const std::string unwritable = data + "/no/such/folder/r.json";
    r = Launch("--headless --result-json " + unwritable + " --data-dir " + data, "timeout -s KILL 60");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("Result: NightDrive_Easy"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("could not write the result file " + unwritable), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(unwritable + ".tmp"));
    std::filesystem::remove_all(data);
}

TEST(HeadlessRunTest, ServicesStartLastAtStartUp) {
    std::string data = TempDir("services");
    RunResult r = Launch("--headless --frames 5 --fixed-dt 0.016 --data-dir " + data);
    EXPECT_EQ(r.code, 0) << r.output;
    // The scene's life cycles are initialised before the services' resolve target starts the ad front.
    auto ready = r.output.find("AudioController init");
    auto services = r.output.find("Init AdFactory with ApplovinAdManager");
    ASSERT_NE(ready, std::string::npos) << r.output;
    ASSERT_NE(services, std::string::npos) << r.output;
    EXPECT_LT(ready, services);
    std::filesystem::remove_all(data);
}

TEST(HeadlessRunTest, SongStoreSettingChoosesTheHttpStoreAndABadSettingIsReported) {
    std::string data = TempDir("store");
    { std::ofstream(data + "/cloud_storage.json") << R"({"serviceAddress": "http://127.0.0.1:9", "bucket": "b"})"; }
    // Nothing answers there: the run can't play its song and says so.
    RunResult r = Launch("--headless --song NeonRush --frames 900 --fixed-dt 0.016 --data-dir " + data);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("tuneway: the song NeonRush_Easy can't be played"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Song store: http://127.0.0.1:9/v0/b/b/o/"), std::string::npos) << r.output;
    { std::ofstream(data + "/cloud_storage.json") << "{ nope"; }
    r = Launch("--headless --frames 10 --fixed-dt 0.016 --data-dir " + data);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("The song store setting is unreadable"), std::string::npos) << r.output;
    std::filesystem::remove_all(data);
}

namespace {

int CountLines(const std::string& text, const std::string& fragment) {
    int n = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) n += line.find(fragment) != std::string::npos;
    return n;
}

// A failed start: status 1 and one error line holding every fragment, no abort.
void ExpectOneLineFailure(const RunResult& r, std::initializer_list<std::string> fragments) {
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_EQ(CountLines(r.output, "[error]"), 1) << r.output;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("[error]") == std::string::npos) continue;
        for (const std::string& f : fragments) EXPECT_NE(line.find(f), std::string::npos) << f << "\n" << line;
    }
    EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
}

}  // namespace

TEST(HeadlessStartUpTest, DamagedStoredStateIsMovedAsideAndTheGameStartsAfresh) {
    std::string data = TempDir("damaged");
    const std::string garbage = "not a database at all, but long enough for sqlite to read a header from it....";
    { std::ofstream(data + "/prefs.sqlite3", std::ios::binary) << garbage; }
    RunResult r = Launch("--headless --frames 5 --fixed-dt 0.016 --data-dir " + data);
    EXPECT_EQ(r.code, 0) << r.output;
    std::string aside;
    for (const auto& entry : std::filesystem::directory_iterator(data))
        if (entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0) aside = entry.path().string();
    ASSERT_FALSE(aside.empty()) << r.output;
    EXPECT_EQ(ReadFile(aside), garbage);
    EXPECT_EQ(CountLines(r.output, "[warning] [PlayerPrefs] Damaged stored state moved to " + aside), 1) << r.output;
    EXPECT_EQ(CountLines(ReadFile(data + "/tuneway.log"), "[warning] [PlayerPrefs] Damaged stored state"), 1);
    // The fresh file is a working store: the next start finds nothing to move.
    r = Launch("--headless --frames 5 --fixed-dt 0.016 --data-dir " + data);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("Damaged stored state"), std::string::npos) << r.output;
    std::filesystem::remove_all(data);
}

TEST(HeadlessStartUpTest, StoredStateOfANewerVersionEndsWithOneLineAndIsLeftUntouched) {
    std::string data = TempDir("newer");
    RunResult r = Launch("--headless --frames 1 --fixed-dt 0.016 --data-dir " + data);
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string file = data + "/prefs.sqlite3";
    {
        // The format number in the file's header (big-endian at byte 60), as a later version would write.
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(60);
        f.write("\0\0\0\x09", 4);
    }
    const std::string before = ReadFile(file);
    r = Launch("--headless --frames 5 --fixed-dt 0.016 --data-dir " + data);
    ExpectOneLineFailure(r, {file, "newer version"});
    EXPECT_EQ(ReadFile(file), before);
    std::filesystem::remove_all(data);
}

TEST(HeadlessStartUpTest, AnAssetsFolderWithoutTheGamesAssetsEndsWithOneLine) {
    std::string data = TempDir("no_assets");
    const std::string assets = data + "/assets";
    std::filesystem::create_directories(assets + "/ui");
    RunResult r = Launch("--headless --assets-dir " + assets + " --data-dir " + data, "timeout -s KILL 60");
    ExpectOneLineFailure(r, {"The assets folder " + assets, "ui/BootLoading.json", "resources", "BuiltInFiles"});
    std::filesystem::remove_all(data);
}

// A folder in the stored-state file's place, or another program's database there, is damage: moved aside,
// and the game starts afresh.
TEST(HeadlessStartUpTest, AFolderOrAForeignDatabaseAsStoredStateIsMovedAside) {
    std::string data = TempDir("prefs_folder");
    std::filesystem::create_directories(data + "/prefs.sqlite3/inside");
    RunResult r = Launch("--headless --frames 5 --fixed-dt 0.016 --data-dir " + data);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(CountLines(r.output, "Damaged stored state moved to " + data + "/prefs.sqlite3.damaged-"), 1) << r.output;
    EXPECT_NE(r.output.find("is a folder"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(data + "/prefs.sqlite3"));
    std::filesystem::remove_all(data);
}

TEST(HeadlessStartUpTest, DataFolderThatCannotBeMadeEndsWithOneLine) {
    // Root writes through permissions, so the folder is made impossible instead: its parent is a file.
    std::string base = TempDir("unwritable");
    { std::ofstream(base + "/file") << "x"; }
    const std::string data = base + "/file/data";
    RunResult r = Launch("--headless --frames 5 --fixed-dt 0.016 --data-dir " + data);
    ExpectOneLineFailure(r, {"Cannot use the data folder " + data, "Not a directory"});
    std::filesystem::remove_all(base);
}
TEST(HeadlessRunTest, StartUpWritesItsAnalyticsAndRemindersAndTheAppsPauseIsLogged) {
    std::string data = TempDir("analytics");
    RunResult r = Launch("--headless --frames 60 --fixed-dt 0.016 --app-event 4:pause --app-event 8:resume --data-dir " +
                         data);
    ASSERT_EQ(r.code, 0) << r.output;
    std::vector<std::string> events, properties;
    std::ifstream lines(data + "/analytics.jsonl");
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["service"] != "firebase") continue;
        const std::string name = j["name"];
        if (j["type"] == "user_property") properties.push_back(name);
        else if (name == "app_start" || name == "app_end" || name == "Ram") events.push_back(name);
    }
    // The start-up's seven, then those of the applied remote configuration.
    EXPECT_EQ(properties, (std::vector<std::string>{"Ram", "is_firstopen", "os", "network_type", "version", "country_id",
                                                    "a/b_test", "Camera_Type", "InterstitialCD", "IsInvincibleWhileEasy"}));
    EXPECT_EQ(events, (std::vector<std::string>{"app_start", "Ram", "app_end", "app_start"}));
    auto reminders = nlohmann::json::parse(std::ifstream(data + "/notifications.json"));
    ASSERT_EQ(reminders["pending"].size(), 2u);
    EXPECT_EQ(reminders["pending"][0]["id"], 22222);
    EXPECT_EQ(reminders["pending"][1]["id"], 77777);
    EXPECT_NE(r.output.find("Splash ad return due to first time launch"), std::string::npos);
    EXPECT_NE(Launch("--headless --app-event 5:sleep").code, 0);
    std::filesystem::remove_all(data);
}

// A returning player's unattended runs, one after another in one data folder: from the third play on the
// result brings the treasure box, the doubling offers, the level-ups and reward dialogs; the automated player
// answers each through its buttons and every run ends with its result.
TEST(HeadlessRunTest, EveryRunOfAReturningPlayerEndsWithItsResult) {
    const std::string data = TempDir("returning");
    int boxesClosed = 0;
    int doublesAsked = 0;
    for (int play = 1; play <= 8; ++play) {
        SCOPED_TRACE(testing::Message() << "play " << play);
        // A run that hangs is stopped after a minute and counts as failed.
        RunResult r = Launch("--headless --fixed-dt 0.05 --data-dir " + data, "timeout -s KILL 60");
        ASSERT_EQ(r.code, 0) << r.output;
        ASSERT_NE(r.output.find("Result: "), std::string::npos) << r.output;
        if (r.output.find("[AutomatedPlayer] Press AdGachaPanel/Panel/Close") != std::string::npos) ++boxesClosed;
        // A result left with its doubling not taken shows the doubling's advert; the run ends once it has paid.
        if (r.output.find("ad_click_SettlementDoubleSoda") != std::string::npos) {
            ++doublesAsked;
            const auto paid = r.output.find("coins (Reward_Result_Double)");
            EXPECT_LT(paid, r.output.find("Result: ")) << r.output;
        }
    }
    // The treasure box and the doubling's advert came (else the runs above show nothing of them).
    EXPECT_GE(boxesClosed, 1);
    EXPECT_GE(doublesAsked, 1);
    // The first two results' gifts (a head, then a board) are owned and worn, each in its own kind's place.
    struct Worn {
        const char* slot;
        const char* prefix;
        const char* entity;
    };
    for (const Worn& w : {Worn{"head", "Head_", "PlayerSkinItemData_Head"}, Worn{"board", "BoardPaint_", "PlayerSkinItemData_BoardPaint"}}) {
        const std::string id = StoredValue(data, std::string("__entity.PlayerStatus.__single.") + w.slot);
        EXPECT_EQ(id.rfind(w.prefix, 0), 0u) << w.slot << " is " << id;
        EXPECT_EQ(StoredValue(data, "__entity." + std::string(w.entity) + "." + id + ".isUnlock"), "__bool.True") << id;
    }
    std::filesystem::remove_all(data);
}
