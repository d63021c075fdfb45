/*
 * Runs the catalogue start against a store and looks at which source won. Each test puts texts
 * marked with its own tag into the store, the data folder or both, while the built-in copy carries
 * "Packaged", so the ids in the static lists name the source used. Tests that count requests or
 * inject faults call UseServer before the manager starts; the others put objects into the
 * fixture's own store. Restart then plays a second launch over the files the first one left.
 */
#include "game/songs/AssetManager.h"

#include <gtest/gtest.h>

#include "game/songs/testing/SongsFixture.h"
#include "platform/cloud/HttpCloudStorage.h"
#include "platform/cloud/Md5Hash.h"
#include "platform/testing/FakeCloudServer.h"

using namespace songs_testing;
using platform::testing::FakeCloudServer;

namespace {

const std::string kMetaObject = DataObject("SongMetaData.json");
const std::string kListObject = DataObject("SongList.json");

// The ids come in list order, so one comparison checks number, order and content.
std::vector<std::string> MetaIds() {
    std::vector<std::string> ids;
    for (const auto& m : AssetManager::songMetaDatas) ids.push_back(m.id);
    return ids;
}
std::vector<std::string> ListIds() {
    std::vector<std::string> ids;
    for (const auto& s : AssetManager::storageSongs) ids.push_back(s.songId);
    return ids;
}

class AssetManagerTest : public SongsTest {
protected:
    // Set before a manager exists, because Awake copies these texts when it runs.
    AssetManagerTest() {
        AssetManager::SetBuiltInCopies(MetaJson({Meta("Packaged")}), ListJson({Entry("Packaged_Easy", "Packaged")}));
    }
    void UseServer() {
        AssetManager::SetStorage(std::make_shared<platform::cloud::HttpCloudStorage>(server.Settings()));
        gameTimePerRealSecond = 4.0;
    }
    // The tag "New" gives the song id "New" in one file and "New_Easy" in the other, so a mix of
    // sources shows.
    void ServeCatalogue(const std::string& tag) {
        server.Put(kMetaObject, MetaJson({Meta(tag)}));
        server.Put(kListObject, ListJson({Entry(tag + "_Easy", tag)}));
    }
    // Written straight to the data folder, as if an earlier start had left them there.
    void CacheCatalogue(const std::string& tag) {
        PutFile(DataDir() + "/SongMetaData.json", MetaJson({Meta(tag)}));
        PutFile(DataDir() + "/SongList.json", ListJson({Entry(tag + "_Easy", tag)}));
    }
    // A second start of the game: a new asset manager over the same data folder.
    AssetManager* Restart() {
        // The old manager goes first, so that the next start runs Awake again. The recorded events
        // and toasts are cleared so that a test sees those of the second start alone.
        DestroyAssetManager();
        services.events.clear();
        services.toasts.clear();
        return StartCatalogue();
    }
    void ExpectCatalogue(const std::string& tag) {
        EXPECT_EQ(MetaIds(), std::vector<std::string>{tag});
        EXPECT_EQ(ListIds(), std::vector<std::string>{tag + "_Easy"});
    }

    // GoogleTest builds a new fixture for each test, so request counts and faults do not carry
    // over.
    FakeCloudServer server{"tuneway-songs"};
};

TEST_F(AssetManagerTest, FirstStartDownloadsBothFilesIntoTheDataFolder) {
    PutObject(kMetaObject, MetaJson({Meta("Remote")}));
    PutObject(kListObject, ListJson({Entry("Remote_Easy", "Remote")}));
    AssetManager* manager = StartCatalogue();
    ExpectCatalogue("Remote");
    EXPECT_EQ(manager->Progress(), 1.f);
    EXPECT_EQ(services.loadingTexts.back(), "100.00%");
    // Half is reached when both loads report 0.5 at the start of their download (0.25 + 0.25), or
    // when one is complete and the other has not reported.
    EXPECT_NE(std::find(services.loadingTexts.begin(), services.loadingTexts.end(), "50.00%"), services.loadingTexts.end());
    EXPECT_EQ(services.Count("List_download_request"), 2);
    EXPECT_EQ(services.Count("List_download_success"), 2);
    EXPECT_EQ(DataFile("SongList.json"), ListJson({Entry("Remote_Easy", "Remote")}));
    // The exact list also proves that the write leaves no temporary file behind.
    EXPECT_EQ(DataFiles(), (std::vector<std::string>{"SongList.json", "SongMetaData.json"}));
}

TEST_F(AssetManagerTest, UnchangedFilesComeFromTheCacheAfterOneMetadataRequestEach) {
    UseServer();
    ServeCatalogue("Remote");
    StartCatalogue();
    ASSERT_EQ(server.ContentRequests(kListObject), 1);
    // Captured after the first start, so the lines found below come from the restart.
    engine::LogCapture log;
    Restart();
    ExpectCatalogue("Remote");
    EXPECT_EQ(server.ContentRequests(kMetaObject), 1);
    EXPECT_EQ(server.ContentRequests(kListObject), 1);
    // The first start has no cache to check and asks for content straight away, so this one
    // metadata request belongs to the restart.
    EXPECT_EQ(server.MetadataRequests(kMetaObject), 1);
    EXPECT_EQ(server.MetadataRequests(kListObject), 1);
    EXPECT_TRUE(services.events.empty());
    EXPECT_TRUE(log.Contains("Local file found and remote file no changed, read using File API directly"));
    EXPECT_TRUE(log.Contains("File hash: SongList.json local : " + platform::cloud::Md5Base64(ListJson({Entry("Remote_Easy", "Remote")}))));
}

TEST_F(AssetManagerTest, AChangedFileInTheStoreReplacesTheCachedOne) {
    UseServer();
    CacheCatalogue("Old");
    ServeCatalogue("New");
    // No manager ran before; Restart serves as the first start over the prepared cache.
    Restart();
    ExpectCatalogue("New");
    EXPECT_EQ(DataFile("SongMetaData.json"), MetaJson({Meta("New")}));
    EXPECT_TRUE(services.events.empty()) << "a replacement is not a first download";
}

TEST_F(AssetManagerTest, OfflineTheCachedCatalogueComesBeforeTheBuiltInCopy) {
    UseServer();
    // The server does hold a catalogue, so the tag "Remote" would show up if it were asked.
    ServeCatalogue("Remote");
    services.online = false;
    StartCatalogue();
    ExpectCatalogue("Packaged");
    // One toast for each of the two files.
    EXPECT_EQ(services.toasts.size(), 2u);
    EXPECT_TRUE(DataFiles().empty());

    CacheCatalogue("Cached");
    Restart();
    ExpectCatalogue("Cached");
    // Covers both starts: LoadJson returns before its first request when there is no network.
    EXPECT_EQ(server.MetadataRequests(kMetaObject) + server.ContentRequests(kMetaObject), 0);
}

TEST_F(AssetManagerTest, ServerErrorsKeepTheCacheOrFallBackToTheBuiltInCopy) {
    UseServer();
    ServeCatalogue("Remote");
    // The fault hits whichever request comes first: the content on the start without a cache, the
    // metadata on the restart.
    server.SetFault(kMetaObject, FakeCloudServer::Fault::Status(500));
    server.SetFault(kListObject, FakeCloudServer::Fault::Status(500));
    engine::LogCapture log;
    StartCatalogue();
    ExpectCatalogue("Packaged");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Song list fallback to reference json asset"));
    EXPECT_TRUE(DataFiles().empty()) << "a failed download is never cached";

    CacheCatalogue("Cached");
    log.Clear();
    Restart();
    ExpectCatalogue("Cached");
    // This line comes from the metadata step, so the restart kept the cache without trying a
    // download.
    EXPECT_TRUE(log.Contains("Connect error"));
    EXPECT_EQ(DataFile("SongList.json"), ListJson({Entry("Cached_Easy", "Cached")}));

}

TEST_F(AssetManagerTest, TimeOutsCountFrameTimeAndFallBack) {
    UseServer();
    ServeCatalogue("Remote");
    server.SetFault(kMetaObject, FakeCloudServer::Fault::Delay(30));
    server.SetFault(kListObject, FakeCloudServer::Fault::Delay(30));
    engine::LogCapture log;
    AssetManager* manager = AssetManager::Instance();
    ASSERT_TRUE(RunUntil([manager] { return manager->Init; }, 0.5f));
    ExpectCatalogue("Packaged");
    // "Meta Timeout" would match as well, but without a cached file no metadata request is made,
    // so this is the download's line.
    EXPECT_TRUE(log.Contains("Timeout"));
    EXPECT_TRUE(DataFiles().empty());
    server.Release();

    CacheCatalogue("Cached");
    log.Clear();
    DestroyAssetManager();
    manager = AssetManager::Instance();
    ASSERT_TRUE(RunUntil([manager] { return manager->Init; }, 0.5f));
    server.Release();
    ExpectCatalogue("Cached");
    EXPECT_TRUE(log.Contains("Meta Timeout"));
    // Both files end at 0.99 and count half each, so the bar stays just below full.
    EXPECT_FLOAT_EQ(manager->Progress(), 0.99f);
}

TEST_F(AssetManagerTest, ACutTransferNeverReachesTheCache) {
    UseServer();
    CacheCatalogue("Cached");
    const auto before = DataFile("SongList.json");
    std::string big = ListJson({Entry("New_Easy", "New")});
    // Trailing spaces keep the text valid JSON, so the cut transfer is what makes this update
    // fail.
    big.append(200000, ' ');
    server.Put(kListObject, big);
    server.Put(kMetaObject, MetaJson({Meta("New")}));
    server.SetFault(kListObject, FakeCloudServer::Fault::CutContent());
    Restart();
    EXPECT_EQ(ListIds(), std::vector<std::string>{"Cached_Easy"});
    EXPECT_EQ(DataFile("SongList.json"), before);
    EXPECT_EQ(DataFiles(), (std::vector<std::string>{"SongList.json", "SongMetaData.json"})) << "no partial or temp file";
    // The two files are independent: the intact one is updated although the other kept its cache.
    EXPECT_EQ(MetaIds(), std::vector<std::string>{"New"});
}

TEST_F(AssetManagerTest, UnreadableTextsFallBackToTheBuiltInCopy) {
    // Two ways to get no songs: a valid but empty list here, and an object where a list belongs
    // below.
    PutObject(kMetaObject, "[]");
    PutObject(kListObject, "{\"not\": \"a list\"}");
    engine::LogCapture log;
    StartCatalogue();
    ExpectCatalogue("Packaged");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Song meta fallback to reference json asset"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Song list fallback to reference json asset"));
}

TEST(StorageMetadataWrapperTest, ReadsTheTwoKeysAndRefusesOtherShapes) {
    auto meta = StorageMetadataWrapper::Parse(R"({"name":"x","size":"12","md5Hash":"abc=="})");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->size, "12");
    EXPECT_EQ(meta->md5Hash, "abc==");
    // In order: no text, two values that are not objects, an object with neither key, a hash that
    // is not a string, and a syntax error.
    for (const char* bad : {"", "[]", "null", "{}", R"({"md5Hash": 5})", "{broken"})
        EXPECT_FALSE(StorageMetadataWrapper::Parse(bad)) << bad;
}

}  // namespace
