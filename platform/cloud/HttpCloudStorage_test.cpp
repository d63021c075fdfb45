#include "platform/cloud/HttpCloudStorage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/cloud/Md5Hash.h"
#include "platform/testing/FakeCloudServer.h"
#include "platform/testing/PollStorage.h"

namespace platform::cloud {
namespace {

using engine::WebResult;
using testing::FakeCloudServer;
using testing::PollUntilDone;

constexpr const char* kList = "SongData/Android_Datas/1.0.24/SongList.json";
constexpr const char* kAudio = "SongData/Android_Songs/Music/a.ogg";

class HttpCloudStorageTest : public ::testing::Test {
protected:
    std::shared_ptr<engine::WebRequest> Fetch(const std::string& url, float timeout = 0.f) {
        auto request = storage_.Get(url, timeout);
        PollUntilDone(storage_, *request);
        return request;
    }

    FakeCloudServer server_;
    HttpCloudStorage storage_{server_.Settings()};
    CloudStorageUrls urls_{server_.Settings()};
};

TEST_F(HttpCloudStorageTest, ReadsMetadataAndContentOverHttp) {
    const std::string audio(256 * 1024, 'a');
    server_.Put(kList, "[]");
    server_.Put(kAudio, audio);

    auto meta = Fetch(urls_.GetJsonFileUrl("SongList.json"));
    ASSERT_EQ(meta->result(), WebResult::Success) << meta->error();
    EXPECT_EQ(nlohmann::json::parse(meta->text()).at("md5Hash"), Md5Base64("[]"));
    EXPECT_EQ(server_.MetadataRequests(kList), 1);

    float lastProgress = 0.f;
    auto content = storage_.Get(urls_.GetAudioOrImageFileUrl("Music/a.ogg"));
    content->onProgress = [&](float p) {
        EXPECT_GE(p, lastProgress);
        lastProgress = p;
    };
    PollUntilDone(storage_, *content);
    EXPECT_EQ(content->result(), WebResult::Success);
    EXPECT_EQ(content->text(), audio);
    EXPECT_EQ(content->downloadProgress(), 1.f);
    EXPECT_EQ(server_.ContentRequests(kAudio), 1);
}

TEST_F(HttpCloudStorageTest, ReportsAChangedMd5) {
    server_.Put(kList, "[]");
    server_.SetFault(kList, FakeCloudServer::Fault::Md5("changed=="));
    EXPECT_EQ(nlohmann::json::parse(Fetch(urls_.GetJsonFileUrl("SongList.json"))->text()).at("md5Hash"), "changed==");
}

TEST_F(HttpCloudStorageTest, ServerErrorIsAProtocolErrorWithItsBody) {
    server_.Put(kList, "[]");
    server_.SetFault(kList, FakeCloudServer::Fault::Status(500));
    auto request = Fetch(urls_.GetJsonFileUrl("SongList.json") + "?alt=media");
    EXPECT_EQ(request->result(), WebResult::ProtocolError);
    EXPECT_EQ(request->responseCode(), 500);
    EXPECT_NE(request->text().find("fake failure"), std::string::npos);

    auto missing = Fetch(urls_.GetJsonFileUrl("SongMetaData.json"));
    EXPECT_EQ(missing->responseCode(), 404);
}

TEST_F(HttpCloudStorageTest, CutTransferFailsWithoutPartialBody) {
    server_.Put(kAudio, std::string(64 * 1024, 'z'));
    server_.SetFault(kAudio, FakeCloudServer::Fault::CutContent());
    auto request = Fetch(urls_.GetAudioOrImageFileUrl("Music/a.ogg"));
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_TRUE(request->text().empty());
}

TEST_F(HttpCloudStorageTest, SlowAnswerTimesOutByFrameTime) {
    server_.Put(kList, "[]");
    server_.SetFault(kList, FakeCloudServer::Fault::Delay(5));
    auto request = storage_.Get(urls_.GetJsonFileUrl("SongList.json"), 2.f);
    for (int frame = 0; frame < 5; ++frame) storage_.Poll(0.25f);
    EXPECT_FALSE(request->isDone());
    for (int frame = 0; frame < 5 && !request->isDone(); ++frame) storage_.Poll(0.25f);
    EXPECT_EQ(request->result(), WebResult::TimedOut);
    EXPECT_TRUE(request->text().empty());
    server_.Release();

    // The same slow answer arrives whole when frames pass without time (a paused game).
    server_.SetFault(kList, FakeCloudServer::Fault::Delay(0.2));
    auto patient = storage_.Get(urls_.GetJsonFileUrl("SongList.json") + "?alt=media", 2.f);
    PollUntilDone(storage_, *patient, 0.f);
    EXPECT_EQ(patient->result(), WebResult::Success);
    EXPECT_EQ(patient->text(), "[]");
}

TEST_F(HttpCloudStorageTest, NoServerIsAConnectionError) {
    HttpCloudStorage offline(CloudStorageSettings{"http://127.0.0.1:1", "x"});
    auto request = offline.Get(CloudStorageUrls(offline.baseUrl()).GetJsonFileUrl("SongList.json"));
    PollUntilDone(offline, *request);
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
}

}  // namespace
}  // namespace platform::cloud
