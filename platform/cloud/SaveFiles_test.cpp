// The cloud save's file operations on the directory store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <random>

#include "platform/cloud/DirectoryCloudStorage.h"

namespace platform::cloud {
namespace {

namespace fs = std::filesystem;

// Gives each test a directory store in a temporary folder of its own, with a clock the test
// controls, and turns the store's callbacks into plain return values.
class SaveFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps runs on the same machine out of each other's folders.
        root_ = fs::temp_directory_path() / ("tuneway_savefiles_" + std::to_string(std::random_device{}()));
        storage_ = std::make_unique<DirectoryCloudStorage>(CloudStorageSettings{}, root_);
        // The clock reads now_ through this, so a test moves the store's time by changing now_.
        storage_->SetClock([this] { return now_; });
    }
    void TearDown() override {
        // The store is destroyed first, so its folder is not removed while the store still exists.
        storage_.reset();
        fs::remove_all(root_);
    }

    // Each operation answers on the store's worker; the tests wait for the answer.
    template <class Start>
    StoreAnswer Await(Start start) {
        // The promise lives in this call's frame, and get() holds the frame until the callback has
        // set the value. The callback must come exactly once: without it the test hangs, and a
        // second set_value would throw.
        std::promise<StoreAnswer> answer;
        auto got = answer.get_future();
        start([&answer](StoreAnswer a) { answer.set_value(std::move(a)); });
        return got.get();
    }
    StoreAnswer Upload(const std::string& object, const std::string& content, const std::string& account,
                       std::map<std::string, std::string> custom = {}) {
        // Capturing by reference is fine here, since Await returns only after the answer has come.
        return Await([&](StoreDone done) {
            storage_->Upload(object, std::vector<std::uint8_t>(content.begin(), content.end()), custom, account, nullptr,
                             done);
        });
    }
    StoreAnswer Metadata(const std::string& object, const std::string& account) {
        return Await([&](StoreDone done) { storage_->GetMetadata(object, account, done); });
    }
    // max is the largest size in bytes the caller accepts, 1 MiB unless a test gives less.
    StoreAnswer Download(const std::string& object, const std::string& account, std::int64_t max = 1 << 20) {
        return Await([&](StoreDone done) { storage_->Download(object, max, account, nullptr, done); });
    }

    fs::path root_;
    std::int64_t now_ = 1'700'000'000;
    std::unique_ptr<DirectoryCloudStorage> storage_;
};

TEST_F(SaveFilesTest, UploadKeepsContentUpdateTimeAndCustomMetadata) {
    const std::string object = "save_datas/u1/data.zelk";
    EXPECT_EQ(Metadata(object, "u1").status, StoreStatus::NotFound);
    EXPECT_EQ(Download(object, "u1").status, StoreStatus::NotFound);

    auto up = Upload(object, "first", "u1", {{"LastDownloadTime", "42"}});
    ASSERT_EQ(up.status, StoreStatus::Ok) << up.error;
    EXPECT_EQ(up.metadata->updated, now_);
    EXPECT_EQ(up.metadata->size, 5);
    EXPECT_EQ(up.metadata->customMetadata.at("LastDownloadTime"), "42");

    // The clock moves on before the metadata changes; otherwise an update that wrongly renewed the
    // upload time would go unnoticed.
    now_ += 100;
    auto update = Await([&](StoreDone done) { storage_->UpdateMetadata(object, {{"Other", "x"}}, "u1", done); });
    ASSERT_EQ(update.status, StoreStatus::Ok);
    // An update of the metadata is no new upload.
    EXPECT_EQ(update.metadata->updated, now_ - 100);
    // Two entries mean the new key was merged in: "LastDownloadTime" from the upload is still
    // there beside "Other".
    EXPECT_EQ(update.metadata->customMetadata.size(), 2u);

    auto down = Download(object, "u1");
    ASSERT_EQ(down.status, StoreStatus::Ok);
    EXPECT_EQ(std::string(down.bytes.begin(), down.bytes.end()), "first");
    // The content "first" has five bytes, one more than the limit of 4.
    EXPECT_EQ(Download(object, "u1", 4).status, StoreStatus::TooLarge);
    EXPECT_EQ(Await([&](StoreDone done) { storage_->UpdateMetadata("save_datas/u1/none", {}, "u1", done); }).status,
              StoreStatus::NotFound);
}

TEST_F(SaveFilesTest, AnAccountReachesOnlyItsOwnFolder) {
    ASSERT_EQ(Upload("save_datas/victim/data.zelk", "theirs", "victim").status, StoreStatus::Ok);
    struct Case {
        std::string object, account;
    };
    // The cases are, in order: another account's folder, the same folder reached through "..", a
    // subfolder of the account's own, a path outside save_datas, and account names that are
    // themselves unusable: "..", one with a space, and an empty one.
    for (const Case& c : std::vector<Case>{{"save_datas/victim/data.zelk", "thief"},
                                           {"save_datas/thief/../victim/data.zelk", "thief"},
                                           {"save_datas/thief/sub/data.zelk", "thief"},
                                           {"songs/list.json", "thief"},
                                           {"save_datas/../x/data.zelk", ".."},
                                           {"save_datas/a b/data.zelk", "a b"},
                                           {"save_datas//data.zelk", ""}}) {
        SCOPED_TRACE(c.object + " as " + c.account);
        EXPECT_EQ(Upload(c.object, "mine", c.account).status, StoreStatus::Denied);
        EXPECT_EQ(Metadata(c.object, c.account).status, StoreStatus::Denied);
        EXPECT_EQ(Download(c.object, c.account).status, StoreStatus::Denied);
    }
    // Reading the file back as its owner shows that the denied uploads changed nothing.
    auto theirs = Download("save_datas/victim/data.zelk", "victim");
    EXPECT_EQ(std::string(theirs.bytes.begin(), theirs.bytes.end()), "theirs");
}

TEST(CloudStorageBase, AStoreWithoutAccountFilesFailsWithoutSayingNotFound) {
    // Bare overrides just these three methods, so the GetMetadata called below is the one
    // CloudStorage itself provides.
    struct Bare : CloudStorage {
        std::shared_ptr<engine::WebRequest> Get(const std::string&, float, std::int64_t, bool) override { return nullptr; }
        void Poll(float) override {}
        const std::string& baseUrl() const override { return url; }
        std::string url;
    } bare;
    StoreAnswer got;
    // There is no waiting here: got is read right after the call, so the base class has to answer
    // before GetMetadata returns.
    bare.GetMetadata("save_datas/u/data.zelk", "u", [&](StoreAnswer a) { got = std::move(a); });
    EXPECT_EQ(got.status, StoreStatus::Failed);
}

}  // namespace
}  // namespace platform::cloud
