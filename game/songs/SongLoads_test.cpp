// The PNG writer of the test fixtures lives in this file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop
#undef STB_IMAGE_WRITE_IMPLEMENTATION
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "game/songs/SongSaveDataManager.h"
#include "game/songs/testing/SongsFixture.h"
#include "platform/cloud/HttpCloudStorage.h"
#include "platform/testing/FakeCloudServer.h"

using namespace songs_testing;
using platform::testing::FakeCloudServer;

namespace {

// The same name serves as the object's name in the store and as the cached file's name under
// Sheets/, so the tests can look up both sides with it.
const std::string kSheet = "Song_Net_Easy@120.csv";

// Points the AssetManager at a fake cloud server that holds one complete song, Net: metadata, list
// entry, sheet, cover and audio. A test starts from that working state and replaces objects or
// sets faults before the load it wants to watch.
class SongLoadsTest : public SongsTest {
protected:
    SongLoadsTest() {
        // The three difficulties share one track pattern, so a test need not care which difficulty
        // its entry carries.
        for (AlgorithmPathData* p : {&manager.algorithmPathDataEasy, &manager.algorithmPathDataNormal,
                                     &manager.algorithmPathDataHard})
            p->trackData = {NormalNoteTrack::Center, NormalNoteTrack::Left, NormalNoteTrack::Top};
        // The storage belongs to the AssetManager class and not to an object, so every test has to
        // point it at its own server before a catalogue is built.
        AssetManager::SetStorage(std::make_shared<platform::cloud::HttpCloudStorage>(server.Settings()));
        server.Put(DataObject("SongMetaData.json"), MetaJson({Meta("Net")}));
        server.Put(DataObject("SongList.json"), ListJson({Entry("Net_Easy", "Net")}));
        // The sizes tell the sources apart later: the store's sheet has 4 notes and its cover is 4
        // wide, while the packaged files of the tests use other numbers.
        server.Put(DataObject(kSheet), SheetCsv(4));
        server.Put(SongObject("Net.png"), PngBytes(4, 2));
        server.Put(SongObject("Net.ogg"), ToneBytes());
    }

    // Runs the load to its end; true when its completion was called.
    template <class Start>
    bool Load(Start start) {
        // The completion writes to this local by reference, so it may only run while Load is still
        // waiting below.
        bool completed = false;
        auto handle = start([&completed] { completed = true; });
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns bool. Callers wrap Load in ASSERT_TRUE to stop there.
        EXPECT_TRUE(RunUntil([&] { return completed; }));
        return completed;
    }
    // Loads sheet, cover and audio one after the other and stops at the first that never
    // completes. True means only that all three completions were called; a refused or failed load
    // completes too, so the result has to be checked with HasSheet, HasCover and HasSong.
    bool LoadAll(RuntimeSongData& song) {
        return Load([&](auto done) { return song.LoadSheet(done); }) &&
               Load([&](auto done) { return manager.LoadImage(song.coverPath(), 0.f, song.IsBuiltIn, false, done); }) &&
               Load([&](auto done) { return song.LoadSong(nullptr, nullptr, done); });
    }
    // JSON files are left out, so that what remains is the sheets, covers and audio that loads
    // have written, together with any stray file they left behind.
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> out;
        for (const auto& f : DataFiles())
            if (!f.ends_with(".json")) out.push_back(f);
        return out;
    }

    // Members are constructed before the constructor's body runs, which is why the body can
    // already use the server although it is declared last.
    FakeCloudServer server{"tuneway-songs"};
};

// The Pack files exist in the package alone and were never put on the server. A load that went to
// the store could therefore not produce the 3 notes and the width of 3 expected here.
TEST_F(SongLoadsTest, ABuiltInSongReadsThePackageAndWritesNothing) {
    SongMetaData pack = Meta("Pack");
    // LoadSongData copies these lists into the catalogue, so they must be filled before
    // BuildCatalogue.
    manager.builtSongMetaData = {pack};
    manager.builtSongData = {Entry("Pack_Easy", "Pack")};
    PutFile(AssetsDir() + "/BuiltInFiles/Song_Pack_Easy@120.csv", SheetCsv(3));
    PutFile(AssetsDir() + "/BuiltInFiles/Pack.png", PngBytes(3, 3));
    PutFile(AssetsDir() + "/BuiltInFiles/Pack.ogg", ToneBytes());
    BuildCatalogue();
    RuntimeSongData& song = *manager.GetSongData("Pack_Easy");
    ASSERT_TRUE(LoadAll(song));
    EXPECT_TRUE(song.HasSheet());
    EXPECT_EQ(song.sheet->normalNoteDatas.size(), 3u);
    ASSERT_TRUE(song.HasCover());
    EXPECT_EQ(song.cover()->width, 3);
    EXPECT_TRUE(song.HasSong());
    // A finished load clears its handle on the record; null means that no audio load is running.
    EXPECT_EQ(song.loadSongCoroutine, nullptr);
    EXPECT_TRUE(CacheFiles().empty());
    // Request counts can't be negative, so a sum of 0 shows that neither the audio nor the sheet's
    // metadata was asked for.
    EXPECT_EQ(server.ContentRequests(SongObject("Pack.ogg")) + server.MetadataRequests(DataObject("Song_Pack_Easy@120.csv")), 0);
}

// Covers three stages: a first audio load from the store, a second one in the same manager, and
// loads by a new manager over the same data folder. The content counters must stay at 1
// throughout.
TEST_F(SongLoadsTest, ADownloadedSongIsFetchedOnceAndThenReadFromTheCache) {
    BuildCatalogue();
    RuntimeSongData& song = *manager.GetSongData("Net_Easy");
    ASSERT_FALSE(song.IsBuiltIn);
    std::vector<float> progress;
    int starts = 0;
    bool done = false;
    song.LoadSong([&](float p) { progress.push_back(p); }, [&] { ++starts; }, [&] { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    // The start callback runs once for the load, however many progress reports follow, and the
    // last report is exactly 1.
    EXPECT_EQ(starts, 1);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.f);
    ASSERT_TRUE(LoadAll(song));
    EXPECT_TRUE(song.HasSheet() && song.HasCover() && song.HasSong());
    // Each kind of file has its own folder, and the file name from the store is kept.
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"Cover/Net.png", "Music/Net.ogg", "Sheets/" + kSheet}));
    EXPECT_EQ(DataFile("Sheets/" + kSheet), SheetCsv(4));
    EXPECT_EQ(DataFile("Cover/Net.png"), PngBytes(4, 2));
    EXPECT_EQ(server.ContentRequests(SongObject("Net.ogg")), 1) << "the second audio load read the cache";

    // The next start: fresh in-memory caches over the same folders.
    SongSaveDataManager next(manager);
    // The copy takes over the configured fields but no records, so Init has to rebuild the
    // catalogue before GetSongData can find the entry.
    next.Init();
    ASSERT_TRUE(RunUntil([&] { return next.initTask.IsCompleted(); }));
    RuntimeSongData& again = *next.GetSongData("Net_Easy");
    // Earlier loads have already asked for this metadata, so the count is taken here and compared
    // as a difference.
    const int sheetMeta = server.MetadataRequests(DataObject(kSheet));
    ASSERT_TRUE(Load([&](auto d) { return again.LoadSheet(d); }));
    ASSERT_TRUE(Load([&](auto d) { return next.LoadImage(again.coverPath(), 0.f, false, false, d); }));
    ASSERT_TRUE(Load([&](auto d) { return again.LoadSong(nullptr, nullptr, d); }));
    EXPECT_TRUE(again.HasSheet() && again.HasCover() && again.HasSong());
    // A cached sheet still costs one metadata request, which lets the load notice a changed hash,
    // but its content is not downloaded a second time.
    EXPECT_EQ(server.MetadataRequests(DataObject(kSheet)), sheetMeta + 1);
    EXPECT_EQ(server.ContentRequests(DataObject(kSheet)), 1);
    EXPECT_EQ(server.ContentRequests(SongObject("Net.png")), 1);
    EXPECT_EQ(server.ContentRequests(SongObject("Net.ogg")), 1);
}

// The sheet in the store goes from 4 notes to 6 and then to 400 with a cut transfer. The cache
// must follow the first change and stay at 6 notes through the second.
TEST_F(SongLoadsTest, AChangedSheetIsDownloadedAgainAndAFailedOneKeepsTheCache) {
    BuildCatalogue();
    RuntimeSongData& song = *manager.GetSongData("Net_Easy");
    ASSERT_TRUE(Load([&](auto d) { return song.LoadSheet(d); }));
    server.Put(DataObject(kSheet), SheetCsv(6));
    engine::LogCapture log;
    ASSERT_TRUE(Load([&](auto d) { return song.LoadSheet(d); }));
    EXPECT_TRUE(log.Contains("File hash doesn't match re-download " + kSheet));
    EXPECT_EQ(DataFile("Sheets/" + kSheet), SheetCsv(6));
    EXPECT_EQ(song.sheet->normalNoteDatas.size(), 6u);

    std::string longer = SheetCsv(400);
    // The new content no longer matches the cached hash, which forces a download; the fault then
    // makes that download fail.
    server.Put(DataObject(kSheet), longer);
    server.SetFault(DataObject(kSheet), FakeCloudServer::Fault::CutContent());
    ASSERT_TRUE(Load([&](auto d) { return song.LoadSheet(d); }));
    // The old file is still whole after the failure, so a new sheet must not be written over it
    // before it has arrived completely.
    EXPECT_EQ(DataFile("Sheets/" + kSheet), SheetCsv(6));
    EXPECT_EQ(song.sheet->normalNoteDatas.size(), 6u) << "the cached sheet is used after a cut download";
    // Comparing the whole list also shows that no partial download stays behind next to the sheet.
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{"Sheets/" + kSheet});
}

// Checks a cut transfer, an error status and content that cannot be decoded. Each load still calls
// its completion, so a caller learns of the failure from HasSong or HasCover and not from a
// missing callback.
TEST_F(SongLoadsTest, FailedAudioAndCoverDownloadsLeaveNoCacheFile) {
    BuildCatalogue();
    RuntimeSongData& song = *manager.GetSongData("Net_Easy");
    std::string longAudio = ToneBytes(3.0);
    server.Put(SongObject("Net.ogg"), longAudio);
    server.SetFault(SongObject("Net.ogg"), FakeCloudServer::Fault::CutContent());
    server.SetFault(SongObject("Net.png"), FakeCloudServer::Fault::Status(500));
    ASSERT_TRUE(Load([&](auto d) { return song.LoadSong(nullptr, nullptr, d); }));
    ASSERT_TRUE(Load([&](auto d) { return manager.LoadImage(song.coverPath(), 0.f, false, false, d); }));
    EXPECT_FALSE(song.HasSong());
    EXPECT_FALSE(song.HasCover());
    EXPECT_TRUE(CacheFiles().empty());

    // Bytes that arrive whole but are no audio are not kept either.
    server.ClearFaults();
    server.Put(SongObject("Net.ogg"), "not audio at all");
    ASSERT_TRUE(Load([&](auto d) { return song.LoadSong(nullptr, nullptr, d); }));
    EXPECT_FALSE(song.HasSong());
    EXPECT_TRUE(CacheFiles().empty());
}

// A cached audio file that can't be read is set aside and the store's copy downloaded in its place, in the
// same load: the song plays instead of failing at every start.
TEST_F(SongLoadsTest, ADamagedCachedAudioFileIsReplacedByTheStoresCopy) {
    const std::string tone = ToneBytes(1.0);
    // Replaces the fixture's audio with bytes the test keeps, as they are needed both to build the
    // shortened file and to compare the repaired one.
    server.Put(SongObject("Net.ogg"), tone);
    const std::string cacheFile = DataDir() + "/Music/Net.ogg";
    // The name labels the case in failure messages; damage puts the unreadable item in the place
    // of the cached file.
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    // The byte string is given an explicit length because it contains a null byte, at which a
    // plain C string would end. The folder case has a folder inside, so it can't be removed like a
    // file or an empty folder.
    const Case cases[] = {
        {"cut short", [&] { PutFile(cacheFile, tone.substr(0, tone.size() / 3)); }},
        {"random bytes", [&] { PutFile(cacheFile, std::string("\x13\x37\xfe\x00garbage", 12) + std::string(4000, '\x5a')); }},
        {"empty", [&] { PutFile(cacheFile, ""); }},
        {"a folder", [&] { std::filesystem::create_directories(cacheFile + "/inside"); }},
    };
    BuildCatalogue();
    // The server's counter runs on across the cases, so each one expects exactly one download more
    // than the case before.
    int downloads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the good copy that the previous case downloaded, which would otherwise be in the
        // way of the new damage.
        std::filesystem::remove_all(DataDir() + "/Music");
        c.damage();
        // A new manager holds no clip in memory, so the load has to go to the damaged file on
        // disk.
        SongSaveDataManager next(manager);
        next.Init();
        ASSERT_TRUE(RunUntil([&] { return next.initTask.IsCompleted(); }));
        RuntimeSongData& song = *next.GetSongData("Net_Easy");
        engine::LogCapture log;
        ASSERT_TRUE(Load([&](auto d) { return song.LoadSong(nullptr, nullptr, d); }));
        EXPECT_TRUE(song.HasSong());
        EXPECT_EQ(DataFile("Music/Net.ogg"), tone);
        EXPECT_EQ(server.ContentRequests(SongObject("Net.ogg")), ++downloads);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Set aside " + cacheFile)) << c.name;
        // Replacing the file counts as a recovery: it is logged as a warning, and no error may
        // appear.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}

// Audio is checked against the store's MD5 like the sheets: a download that differs is neither played nor kept.
TEST_F(SongLoadsTest, DownloadedAudioThatDoesNotMatchTheStoresMd5IsRefused) {
    server.SetFault(SongObject("Net.ogg"), FakeCloudServer::Fault::Md5("AAAAAAAAAAAAAAAAAAAAAA=="));
    BuildCatalogue();
    RuntimeSongData& song = *manager.GetSongData("Net_Easy");
    engine::LogCapture log;
    ASSERT_TRUE(Load([&](auto d) { return song.LoadSong(nullptr, nullptr, d); }));
    EXPECT_FALSE(song.HasSong());
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Download of the audio Net.ogg does not match the store's MD5"));
    // The reason is kept on the manager as well as logged, so code other than the log can report
    // it.
    EXPECT_EQ(manager.lastLoadFailure, "the downloaded audio Net.ogg does not match the store's MD5");
}

// A record runs one audio load at a time. The second call stops the first, takes its place in
// loadSongCoroutine and is the only one to complete.
TEST_F(SongLoadsTest, ANewAudioLoadStopsTheRecordsEarlierOne) {
    BuildCatalogue();
    RuntimeSongData& song = *manager.GetSongData("Net_Easy");
    // The delay keeps the first load in flight while the second starts; without it the first could
    // be finished already and the test would show nothing.
    server.SetFault(SongObject("Net.ogg"), FakeCloudServer::Fault::Delay(0.3));
    bool first = false, second = false;
    auto earlier = song.LoadSong(nullptr, nullptr, [&] { first = true; });
    ASSERT_TRUE(earlier && earlier->IsRunning());
    EXPECT_EQ(song.loadSongCoroutine, earlier);
    song.LoadSong(nullptr, nullptr, [&] { second = true; });
    // Checked before any further frame runs: the earlier load is stopped inside the second
    // LoadSong call, not at some later update.
    EXPECT_FALSE(earlier->IsRunning());
    ASSERT_TRUE(RunUntil([&] { return second; }));
    server.Release();
    // A stopped load never calls its completion, so a caller must not wait for it after starting
    // another.
    EXPECT_FALSE(first);
    EXPECT_TRUE(song.HasSong());
    EXPECT_EQ(song.loadSongCoroutine, nullptr);
}

TEST_F(SongLoadsTest, OfflineCoverIsThePackagedPlaceholderAndIsNeverCached) {
    BuildCatalogue();
    // The placeholder is 1 wide and the store's cover 4, so the width tells which of them was
    // loaded.
    PutFile(AssetsDir() + "/Cover/Net.png", PngBytes(1, 1));
    // Goes offline only after the catalogue is built, because the Net entry itself comes from the
    // store.
    services.online = false;
    RuntimeSongData& song = *manager.GetSongData("Net_Easy");
    ASSERT_TRUE(Load([&](auto d) { return manager.LoadImage(song.coverPath(), 0.f, false, false, d); }));
    ASSERT_TRUE(song.HasCover());
    EXPECT_EQ(song.cover()->width, 1);
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_EQ(server.ContentRequests(SongObject("Net.png")), 0);

    services.online = true;
    // The last flag before the callback asks for a fresh image. The placeholder is already held in
    // memory under this path and would otherwise be kept.
    ASSERT_TRUE(Load([&](auto d) { return manager.LoadImage(song.coverPath(), 0.f, false, true, d); }));
    EXPECT_EQ(song.cover()->width, 4) << "the real cover replaces the placeholder when asked to";
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{"Cover/Net.png"});
}

// The 0.5 is a minimum duration: a cover that is ready sooner still completes only after that
// time. The second half checks that a repeated load keeps the image already in memory.
TEST_F(SongLoadsTest, AQuickCoverWaitsAFullLoadingTimeAndKeepsTheFirstImage) {
    manager.builtSongMetaData = {Meta("Pack")};
    manager.builtSongData = {Entry("Pack_Easy", "Pack")};
    PutFile(AssetsDir() + "/BuiltInFiles/Pack.png", PngBytes(2, 2));
    BuildCatalogue();
    bool done = false;
    const double start = engine::Time::time();
    manager.LoadImage("Pack.png", 0.5f, true, false, [&] { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }, 0.05f));
    // Time moves in steps of 0.05, so the tolerance of 0.06 allows for one step too many.
    EXPECT_NEAR(engine::Time::time() - start, 0.5, 0.06);
    auto first = manager.GetTexture2D("Pack.png");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Load([&](auto d) { return manager.LoadImage("Pack.png", 0.f, true, false, d); }));
    // Compares the pointers and not the pixels: it must be the very same image object.
    EXPECT_EQ(manager.GetTexture2D("Pack.png"), first);
}

// Each path breaks the rule in its own way: the sheet climbs out of its folder, the cover uses a
// backslash and the audio path is absolute.
TEST_F(SongLoadsTest, UnsafeNamesFromTheCatalogueAreRefused) {
    StorageSongList evil = Entry("Evil_Easy", "Evil");
    evil.sheetPath = "../../outside.csv";
    SongMetaData meta = Meta("Evil");
    meta.imagePath = "covers/..\\x.png";
    meta.audioPath = "/tmp/abs.ogg";
    // The catalogue is read from these objects, so they have to be replaced before BuildCatalogue.
    server.Put(DataObject("SongMetaData.json"), MetaJson({meta}));
    server.Put(DataObject("SongList.json"), ListJson({evil}));
    BuildCatalogue();
    RuntimeSongData& song = *manager.GetSongData("Evil_Easy");
    engine::LogCapture log;
    ASSERT_TRUE(LoadAll(song));
    // One error for each refused path. The capture starts after the catalogue is built, so only
    // messages from the loads are counted.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Refused the unsafe song file path \"../../outside.csv\""));
    EXPECT_FALSE(song.HasSheet() || song.HasCover() || song.HasSong());
    EXPECT_TRUE(CacheFiles().empty());
    // This is where the sheet would land if its path were simply appended:
    // Sheets/../../outside.csv leads to the parent of the data folder.
    EXPECT_FALSE(SongFiles::Exists(DataDir() + "/../outside.csv"));
}

TEST(SongFilesTest, FileNamesMustStayInsideTheirFolder) {
    engine::LogCapture log;
    // An empty name stands for a path that must be refused.
    struct Case {
        std::string path;
        std::optional<std::string> name;
    };
    for (const Case& c : std::vector<Case>{{"Song.ogg", "Song.ogg"},
                                           {"folder/sub/Song_A_Easy@120.csv", "Song_A_Easy@120.csv"},
                                           {"", std::nullopt},
                                           {"/etc/passwd", std::nullopt},
                                           {"../x.png", std::nullopt},
                                           {"a/../../x.png", std::nullopt},
                                           {"a/..", std::nullopt},
                                           {"dir\\x.png", std::nullopt},
                                           {std::string("x\0.png", 6), std::nullopt},
                                           {"folder/", std::nullopt},
                                           {"folder/.", std::nullopt}}) {
        EXPECT_EQ(SongFiles::SafeFileName(c.path), c.name) << c.path;
    }
    // Of the eleven paths two are accepted; the other nine log one error each.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 9);
}

}  // namespace
