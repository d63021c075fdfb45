/*
 * Checks the folder-backed store through its public Get interface, with real files in a temporary
 * directory. Each test writes files under the store's root, builds addresses with the same URL
 * helper that clients use, and polls the storage until the request is done. The cases cover the
 * REST-shaped metadata and content, the reuse of bytes read for metadata, delivery through Poll,
 * missing objects, and names that try to leave the folder. The account operations are not
 * exercised here.
 */
#include "platform/cloud/DirectoryCloudStorage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "platform/cloud/Md5Hash.h"
#include "platform/testing/PollStorage.h"

namespace platform::cloud {
namespace {

namespace fs = std::filesystem;
using engine::WebResult;
using testing::PollUntilDone;

// Gives each test a directory named after it, so that tests run side by side don't touch each
// other's files. The store's root is one level below base_, which leaves room for files that exist
// but lie outside the store.
class DirectoryCloudStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() /
                ("tuneway_dirstore_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since the directory name is the
        // same each time.
        fs::remove_all(base_);
        root_ = base_ / "store";
        fs::create_directories(root_);
        storage_ = std::make_unique<DirectoryCloudStorage>(settings_, root_);
    }
    void TearDown() override {
        // The storage goes first, so the files aren't removed while it still exists and may be
        // working on them.
        storage_.reset();
        fs::remove_all(base_);
    }

    void Write(const fs::path& path, const std::string& content) {
        fs::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the content is on disk
        // before the next request is made.
        std::ofstream(path, std::ios::binary) << content;
    }

    // Returns a finished request, so the tests can look at its result without polling again.
    std::shared_ptr<engine::WebRequest> Fetch(const std::string& url) {
        auto request = storage_->Get(url);
        PollUntilDone(*storage_, *request);
        return request;
    }

    // Must stay declared before urls_, which is initialized from it; members are built in
    // declaration order.
    CloudStorageSettings settings_{"http://store.test", "songs"};
    CloudStorageUrls urls_{settings_};
    fs::path base_, root_;
    std::unique_ptr<DirectoryCloudStorage> storage_;
};

TEST_F(DirectoryCloudStorageTest, AnswersMetadataAndContentFromTheFolder) {
    const std::string sheet = "1000,1,,\n2000,2,,\n";
    // The version and platform directories come from the URL helper, so this path must match what
    // GetSheetFileUrl builds.
    Write(root_ / "SongData/Android_Datas/1.0.24/Song_A_Easy@120.csv", sheet);

    auto meta = Fetch(urls_.GetSheetFileUrl("Song_A_Easy@120.csv"));
    ASSERT_EQ(meta->result(), WebResult::Success) << meta->error();
    const auto json = nlohmann::json::parse(meta->text());
    EXPECT_EQ(json.at("md5Hash"), Md5Base64(sheet));
    // The size is compared as text: the sheet has 18 bytes, so the store must answer "18" and not
    // the number 18.
    EXPECT_EQ(json.at("size"), std::to_string(sheet.size()));
    EXPECT_EQ(json.at("name"), "SongData/Android_Datas/1.0.24/Song_A_Easy@120.csv");
    EXPECT_EQ(json.at("bucket"), "songs");
    EXPECT_EQ(json.at("contentType"), "text/csv");

    // Follows the metadata request for the same, unchanged file, so the content can come from the
    // kept bytes. The progress check below matters on that path, where the store reports 1 itself.
    auto content = Fetch(urls_.GetSheetFileUrl("Song_A_Easy@120.csv") + "?alt=media");
    ASSERT_EQ(content->result(), WebResult::Success);
    EXPECT_EQ(content->text(), sheet);
    EXPECT_EQ(content->downloadProgress(), 1.f);
}

TEST_F(DirectoryCloudStorageTest, ServesMediaAndCatalogueAddressesAndSeesChangedFiles) {
    Write(root_ / "SongData/Android_Songs/Music/Night Drive.ogg", "OggS-audio");
    Write(root_ / "SongData/Android_Datas/1.0.24/SongList.json", "[]");

    // No metadata was asked for first, so this content is read from the file. The space in the
    // name also shows that escaping and decoding fit together.
    auto audio = Fetch(urls_.GetAudioOrImageFileUrl("Music/Night Drive.ogg"));
    EXPECT_EQ(audio->text(), "OggS-audio");

    const std::string listUrl = urls_.GetJsonFileUrl("SongList.json");
    const auto before = nlohmann::json::parse(Fetch(listUrl)->text()).at("md5Hash");
    // The list grows from 2 to 4 bytes between two metadata requests; the second must hash the new
    // content and not repeat the earlier answer.
    Write(root_ / "SongData/Android_Datas/1.0.24/SongList.json", "[{}]");
    const auto after = nlohmann::json::parse(Fetch(listUrl)->text()).at("md5Hash");
    EXPECT_NE(before, after);
    EXPECT_EQ(after, Md5Base64("[{}]"));
}

TEST_F(DirectoryCloudStorageTest, ContentAfterItsMetadataComesWithTheMd5OfWhatIsServed) {
    const std::string media = urls_.GetAudioOrImageFileUrl("Music/A.ogg");
    // Cutting the query off the media address leaves the one that asks for metadata of the same
    // object.
    const std::string url = media.substr(0, media.find('?'));
    const auto fetch = [&](const std::string& address, bool md5) {
        auto request = storage_->Get(address, 0.f, 0, md5);
        PollUntilDone(*storage_, *request);
        return request;
    };
    // The first round serves the kept bytes; the second changes the file in between, so the kept
    // bytes must be passed over. Each round writes the first content anew.
    for (const bool changed : {false, true}) {
        Write(root_ / "SongData/Android_Songs/Music/A.ogg", "OggS-first");
        auto meta = fetch(url, false);
        ASSERT_EQ(meta->result(), WebResult::Success);
        EXPECT_EQ(nlohmann::json::parse(meta->text()).at("md5Hash"), Md5Base64("OggS-first"));
        // A file written meanwhile is served as it is now, with its own MD5, which a check then refuses.
        const std::string now = changed ? "OggS-second, longer" : "OggS-first";
        // The new text has 19 bytes instead of 10, so the change is noticed by size even if the
        // file system's timestamps are too coarse to differ.
        if (changed) Write(root_ / "SongData/Android_Songs/Music/A.ogg", now);
        auto content = fetch(media, true);
        ASSERT_EQ(content->result(), WebResult::Success) << changed;
        EXPECT_EQ(content->text(), now);
        EXPECT_EQ(content->digest(), Md5Base64(now));
        EXPECT_EQ(content->downloadProgress(), 1.f);
        // Again, and under a cap it passes: read from the file.
        auto again = storage_->Get(media, 0.f, 4, true);
        PollUntilDone(*storage_, *again);
        EXPECT_EQ(again->result(), WebResult::TooLarge);
        // A request that failed on its limit carries no digest, even though one was asked for.
        EXPECT_EQ(again->digest(), "");
        // Without md5OfBody the digest stays empty even when the content itself arrives.
        EXPECT_EQ(fetch(media, false)->digest(), "");
    }
}

TEST_F(DirectoryCloudStorageTest, DeliversOnlyThroughPoll) {
    Write(root_ / "a.json", "{}");
    auto request = storage_->Get(settings_.BaseUrl() + "a.json?alt=media");
    bool completed = false;
    // Setting the callback after Get is sound only because completion waits for Poll, which is the
    // rule under test.
    request->onComplete = [&](engine::WebRequest&) { completed = true; };
    // Gives the worker ample time to finish, so a request that is still not done afterwards shows
    // that only Poll completes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(request->isDone());
    PollUntilDone(*storage_, *request);
    EXPECT_TRUE(completed);
    EXPECT_EQ(request->text(), "{}");
}

TEST_F(DirectoryCloudStorageTest, MissingObjectIsNotFound) {
    auto meta = Fetch(urls_.GetJsonFileUrl("SongMetaData.json"));
    auto content = Fetch(urls_.GetJsonFileUrl("SongMetaData.json") + "?alt=media");
    // Both kinds of request must fail alike, as a protocol error with status 404, just as a server
    // would answer.
    for (const auto& r : {meta, content}) {
        EXPECT_EQ(r->result(), WebResult::ProtocolError);
        EXPECT_EQ(r->responseCode(), 404);
    }
    // A directory exists on disk but isn't an object, so it must be answered as missing.
    fs::create_directories(root_ / "folder");
    EXPECT_EQ(Fetch(settings_.BaseUrl() + "folder")->responseCode(), 404);
}

TEST_F(DirectoryCloudStorageTest, RefusesNamesThatLeaveTheFolder) {
    // Lies beside the store's root, so a name that escapes by one level would really find it; a
    // refusal can't be confused with a missing file.
    Write(base_ / "secret.txt", "secret");
    Write(root_ / "inside.txt", "inside");
    // Points from inside the store to its parent. "link/secret.txt" is well formed as text, so
    // only resolving the link can expose it.
    fs::create_directory_symlink(base_, root_ / "link");

    // Besides parent steps, plain and escaped, the list has the link, an absolute path, a
    // backslash, a NUL, an empty name, an empty segment, a "." segment and an escape that can't be
    // decoded.
    const std::string names[] = {
        "..%2Fsecret.txt", "%2E%2E%2Fsecret.txt", "a%2F..%2F..%2Fsecret.txt", "link%2Fsecret.txt",
        "%2Fetc%2Fpasswd", "..%5Csecret.txt",     "inside.txt%00.png",        "",
        "a%2F%2Finside.txt", ".%2Finside.txt",   "bad%zzescape",
    };
    for (const auto& name : names) {
        // Created anew for each name, so a message logged for an earlier name can't satisfy the
        // check for this one.
        engine::LogCapture log;
        auto request = Fetch(settings_.BaseUrl() + name + "?alt=media");
        EXPECT_EQ(request->result(), WebResult::ProtocolError) << name;
        EXPECT_EQ(request->responseCode(), 400) << name;
        // Looks at the body as well as the status, so a refusal that still carried the file's text
        // would be caught.
        EXPECT_EQ(request->text().find("secret"), std::string::npos) << name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[CloudStorage] Refused object name: ")) << name;
    }
    // An ordinary name must still work, which shows that the refusals come from the names and not
    // from a store that refuses everything.
    EXPECT_EQ(Fetch(settings_.BaseUrl() + "inside.txt?alt=media")->text(), "inside");
}

TEST_F(DirectoryCloudStorageTest, OtherAddressesArePlainRequests) {
    Write(base_ / "cache" / "SongList.json", "[1]");
    auto cached = Fetch("file://" + (base_ / "cache" / "SongList.json").string());
    EXPECT_EQ(cached->result(), WebResult::Success);
    EXPECT_EQ(cached->text(), "[1]");
}

}  // namespace
}  // namespace platform::cloud
