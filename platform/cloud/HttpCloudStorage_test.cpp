/*
 * Drives the HTTP store against fake servers run by the test and checks results, error kinds and
 * what was sent. Plain song reads and account operations each have a fixture that owns a server
 * and a store pointed at it, and gtest builds a new fixture per test, so faults, files and tokens
 * never carry over. Nothing is delivered until the test polls the store, so each exchange is a
 * start followed by polling until the answer is there. The last tests need no server: they check
 * which addresses may carry a token, how a settings file makes a store, and the parsing of
 * metadata and times.
 */
#include "platform/cloud/HttpCloudStorage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "platform/cloud/Md5Hash.h"
#include "platform/testing/FakeCloudServer.h"
#include "platform/testing/FakeSaveServer.h"
#include "platform/testing/PollStorage.h"

namespace platform::cloud {
namespace {

using engine::WebResult;
using testing::FakeCloudServer;
using testing::PollUntilDone;

// Object names as the server stores them. The URL helpers take only the tail ("SongList.json",
// "Music/a.ogg") and add the folder, so these constants must match the folders they add, or the
// fake answers 404.
constexpr const char* kList = "SongData/Android_Datas/1.0.24/SongList.json";
constexpr const char* kAudio = "SongData/Android_Songs/Music/a.ogg";

class HttpCloudStorageTest : public ::testing::Test {
protected:
    // Starts the GET and polls it to its end, so callers may read the result at once. Tests that
    // set a progress callback or choose their own frame times call Get themselves.
    std::shared_ptr<engine::WebRequest> Fetch(const std::string& url, float timeout = 0.f) {
        auto request = storage_.Get(url, timeout);
        PollUntilDone(storage_, *request);
        return request;
    }

    // The order matters: storage_ and urls_ take their settings from server_, so it must be built
    // first. Members are destroyed in reverse, so the store goes while the server still exists.
    FakeCloudServer server_;
    HttpCloudStorage storage_{server_.Settings()};
    CloudStorageUrls urls_{server_.Settings()};
};

TEST_F(HttpCloudStorageTest, ReadsMetadataAndContentOverHttp) {
    const std::string audio(256 * 1024, 'a');
    server_.Put(kList, "[]");
    server_.Put(kAudio, audio);

    // This address asks for the object's JSON, not the list itself, which is why the answer is
    // parsed for md5Hash and counted as a metadata request. The audio address below counts as a
    // content request.
    auto meta = Fetch(urls_.GetJsonFileUrl("SongList.json"));
    ASSERT_EQ(meta->result(), WebResult::Success) << meta->error();
    EXPECT_EQ(nlohmann::json::parse(meta->text()).at("md5Hash"), Md5Base64("[]"));
    EXPECT_EQ(server_.MetadataRequests(kList), 1);

    float lastProgress = 0.f;
    auto content = storage_.Get(urls_.GetAudioOrImageFileUrl("Music/a.ogg"));
    // Setting the callback after Get loses nothing, because progress is reported only from Poll.
    // Values may repeat but must not fall.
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
    // Adding "?alt=media" turns the metadata address into the one for the bytes. The 500 answer
    // keeps its body, unlike a cut or timed-out transfer, whose text is empty.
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
    // The server did begin to answer, yet a broken transfer counts as a connection error, and the
    // part that arrived is dropped so no caller can take it for a whole file.
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_TRUE(request->text().empty());
}

TEST_F(HttpCloudStorageTest, SlowAnswerTimesOutByFrameTime) {
    server_.Put(kList, "[]");
    server_.SetFault(kList, FakeCloudServer::Fault::Delay(5));
    auto request = storage_.Get(urls_.GetJsonFileUrl("SongList.json"), 2.f);
    // The timeout adds up the frame times given to Poll, not real time. Five frames of 0.25 make
    // 1.25 s, below the limit of 2, so the request must still be open; five more would bring 2.5
    // s, so it has to end within the second loop.
    for (int frame = 0; frame < 5; ++frame) storage_.Poll(0.25f);
    EXPECT_FALSE(request->isDone());
    for (int frame = 0; frame < 5 && !request->isDone(); ++frame) storage_.Poll(0.25f);
    EXPECT_EQ(request->result(), WebResult::TimedOut);
    EXPECT_TRUE(request->text().empty());
    server_.Release();

    // The same slow answer arrives whole when frames pass without time (a paused game).
    server_.SetFault(kList, FakeCloudServer::Fault::Delay(0.2));
    auto patient = storage_.Get(urls_.GetJsonFileUrl("SongList.json") + "?alt=media", 2.f);
    // With frames of 0 seconds the 2 second limit is never used up, however long the server takes
    // in real time.
    PollUntilDone(storage_, *patient, 0.f);
    EXPECT_EQ(patient->result(), WebResult::Success);
    EXPECT_EQ(patient->text(), "[]");
}

TEST_F(HttpCloudStorageTest, NoServerIsAConnectionError) {
    // Relies on nothing listening on port 1 of this machine, so the connection is refused without
    // touching an outside network.
    HttpCloudStorage offline(CloudStorageSettings{"http://127.0.0.1:1", "x"});
    auto request = offline.Get(CloudStorageUrls(offline.baseUrl()).GetJsonFileUrl("SongList.json"));
    PollUntilDone(offline, *request);
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
}

// ---- account files ----

using testing::FakeSaveServer;

constexpr const char* kAlice = "alice";
constexpr const char* kBob = "bob";
// The folder after "save_datas/" is the account's name. The store compares it with the account
// passed in, so this name is good for alice and refused for bob.
const std::string kAliceSave = "save_datas/alice/data.zelk";

// Fixture for the account files. Tokens are kept twice, as the server knows them and as the device
// holds them, so a test can make the two disagree. The server and the store call back into the
// other members through captured this, so those members are declared before them and outlive them.
class HttpAccountFilesTest : public ::testing::Test {
protected:
    HttpAccountFilesTest() {
        server_.SetClock([this] { return serverNow_.load(); });
        // Looked up afresh at each request, so a test can change a token in tokensOnDevice_ and
        // the next operation uses it. An account missing from the map has no token, which is how
        // "carol" gets refused.
        storage_.SetCredentials([this](const std::string& account) -> std::optional<std::string> {
            auto it = tokensOnDevice_.find(account);
            if (it == tokensOnDevice_.end()) return std::nullopt;
            return it->second;
        });
    }

    // Runs one operation and polls until its answer; none may come before the first Poll.
    StoreAnswer Await(const std::function<void(StoreDone)>& op) {
        std::optional<StoreAnswer> answer;
        op([&](StoreAnswer a) { answer = std::move(a); });
        // Refusals made without a request must wait for Poll too, so a caller never gets its
        // callback from inside the call that started the operation.
        EXPECT_FALSE(answer) << "answered outside Poll";
        // The limit is real time because the frames passed to Poll are 0 seconds long. If it runs
        // out, the test is marked failed and a default answer is returned, so the caller goes on
        // without reading an empty optional.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!answer && std::chrono::steady_clock::now() < limit) {
            storage_.Poll(0.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(answer) << "no answer";
        return answer.value_or(StoreAnswer{});
    }
    StoreAnswer UploadAs(const std::string& account, const std::string& object, const std::string& content,
                         std::map<std::string, std::string> custom = {}) {
        return Await([&](StoreDone done) {
            storage_.Upload(object, std::vector<std::uint8_t>(content.begin(), content.end()), custom, account, nullptr,
                            std::move(done));
        });
    }

    // The server's side of the tokens, and what the device holds.
    std::map<std::string, std::string> serverTokens_{{"tok-alice", kAlice}, {"tok-bob", kBob}};
    std::map<std::string, std::string> tokensOnDevice_{{kAlice, "tok-alice"}, {kBob, "tok-bob"}};
    // Atomic because the test changes the clock while the server, which may answer on another
    // thread, reads it.
    std::atomic<std::int64_t> serverNow_{1'750'000'000};
    FakeSaveServer server_{[this](const std::string& token) -> std::optional<std::string> {
        auto it = serverTokens_.find(token);
        if (it == serverTokens_.end()) return std::nullopt;
        return it->second;
    }};
    HttpCloudStorage storage_{server_.Settings()};
};

TEST_F(HttpAccountFilesTest, UploadKeepsCustomEntriesAndTheUpdateTimeAndReadsBackWhole) {
    std::string content(300 * 1024, '\0');
    // The pattern repeats every 251 bytes, a prime, so it does not line up with power-of-two
    // buffer sizes: a block that is lost, doubled or moved changes the content. It also includes
    // zero bytes and bytes above 127, which a text-minded path would damage.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31 % 251);
    std::vector<std::pair<std::int64_t, std::int64_t>> sent;
    const auto up = Await([&](StoreDone done) {
        storage_.Upload(kAliceSave, std::vector<std::uint8_t>(content.begin(), content.end()), {{"LastDownloadTime", "17"}},
                        kAlice, [&](std::int64_t now, std::int64_t total) { sent.emplace_back(now, total); },
                        std::move(done));
    });
    ASSERT_EQ(up.status, StoreStatus::Ok) << up.error;
    ASSERT_TRUE(up.metadata);
    EXPECT_EQ(up.metadata->name, kAliceSave);
    EXPECT_EQ(up.metadata->size, static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(up.metadata->md5Hash, Md5Base64(content));
    EXPECT_EQ(up.metadata->updated, 1'750'000'000);
    EXPECT_EQ(up.metadata->customMetadata, (std::map<std::string, std::string>{{"LastDownloadTime", "17"}}));
    ASSERT_FALSE(sent.empty());
    const auto size = static_cast<std::int64_t>(content.size());
    // Progress counts the file's bytes only, not the form wrapped around them: the last report is
    // (307200, 307200) for 300 KiB.
    EXPECT_EQ(sent.back(), std::make_pair(size, size));
    EXPECT_EQ(server_.Find(kAliceSave)->content, content);

    // The clock moves on 100 seconds before the update, so a server or store that took the entry
    // update for an upload would show 1'750'000'100 below. Only "Other" is sent, and
    // "LastDownloadTime" must survive, since an update merges entries and does not replace them.
    serverNow_ = 1'750'000'100;
    const auto patched = Await([&](StoreDone done) {
        storage_.UpdateMetadata(kAliceSave, {{"Other", "x"}}, kAlice, std::move(done));
    });
    ASSERT_EQ(patched.status, StoreStatus::Ok) << patched.error;
    EXPECT_EQ(patched.metadata->customMetadata,
              (std::map<std::string, std::string>{{"LastDownloadTime", "17"}, {"Other", "x"}}));
    EXPECT_EQ(patched.metadata->updated, 1'750'000'000) << "an entry update is not a new upload";

    const auto down = Await([&](StoreDone done) {
        storage_.Download(kAliceSave, static_cast<std::int64_t>(content.size()), kAlice, nullptr, std::move(done));
    });
    ASSERT_EQ(down.status, StoreStatus::Ok) << down.error;
    EXPECT_EQ(std::string(down.bytes.begin(), down.bytes.end()), content);
}

// Each case names the expected status and whether a request may reach the server. Refusals the
// store can decide itself (foreign folder, ".." in the name, no token) must cause no traffic,
// which the growth of the request list shows. With a cap of 0 a missing file is still NotFound, so
// the server's status takes precedence over the size limit.
TEST_F(HttpAccountFilesTest, OperationsAnswerOkNotFoundDeniedOrTooLarge) {
    ASSERT_EQ(UploadAs(kAlice, kAliceSave, std::string(2000, 'a')).status, StoreStatus::Ok);
    struct Case {
        const char* what;
        std::function<void(HttpCloudStorage&, StoreDone)> op;
        StoreStatus want;
        bool reachesServer;
    };
    // The returned function copies the names ([=]), because it runs long after this call's
    // parameters are gone.
    const auto metadata = [](std::string object, std::string account) {
        return [=](HttpCloudStorage& s, StoreDone d) { s.GetMetadata(object, account, std::move(d)); };
    };
    const auto download = [](std::string object, std::string account, std::int64_t max) {
        return [=](HttpCloudStorage& s, StoreDone d) { s.Download(object, max, account, nullptr, std::move(d)); };
    };
    const auto update = [](std::string object, std::string account) {
        return [=](HttpCloudStorage& s, StoreDone d) { s.UpdateMetadata(object, {{"k", "v"}}, account, std::move(d)); };
    };
    const std::vector<Case> cases = {
        {"metadata of the account's file", metadata(kAliceSave, kAlice), StoreStatus::Ok, true},
        {"metadata of a file not there", metadata("save_datas/alice/token.txt", kAlice), StoreStatus::NotFound, true},
        {"download of a file not there", download("save_datas/alice/token.txt", kAlice, 100), StoreStatus::NotFound, true},
        {"a file not there, with no room at all", download("save_datas/alice/token.txt", kAlice, 0), StoreStatus::NotFound, true},
        {"update of a file not there", update("save_datas/alice/token.txt", kAlice), StoreStatus::NotFound, true},
        {"download at the cap", download(kAliceSave, kAlice, 2000), StoreStatus::Ok, true},
        {"download above the cap", download(kAliceSave, kAlice, 1999), StoreStatus::TooLarge, true},
        {"another account's folder", metadata(kAliceSave, kBob), StoreStatus::Denied, false},
        {"a name that leaves the folder", metadata("save_datas/alice/../bob/data.zelk", kAlice), StoreStatus::Denied, false},
        {"an account with no token", metadata("save_datas/carol/data.zelk", "carol"), StoreStatus::Denied, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = server_.Requests().size();
        const auto answer = Await([&](StoreDone done) { c.op(storage_, std::move(done)); });
        EXPECT_EQ(answer.status, c.want) << answer.error;
        EXPECT_EQ(server_.Requests().size() > before, c.reachesServer);
        if (c.want != StoreStatus::Ok) {
            EXPECT_TRUE(answer.bytes.empty());
        }
    }
    // The cap holds too when the server announces no length.
    server_.SetChunked(true);
    // Without an announced length the store can judge only by the bytes that arrive. The file has
    // 2000 bytes, so a cap of 1999 must fail and 2000 must give the whole file.
    EXPECT_EQ(Await([&](StoreDone d) { storage_.Download(kAliceSave, 1999, kAlice, nullptr, std::move(d)); }).status,
              StoreStatus::TooLarge);
    EXPECT_EQ(Await([&](StoreDone d) { storage_.Download(kAliceSave, 2000, kAlice, nullptr, std::move(d)); }).bytes.size(),
              2000u);
}

TEST_F(HttpAccountFilesTest, TheServerDeniesAWrongTokenOrAnotherAccountsFolder) {
    ASSERT_EQ(UploadAs(kAlice, kAliceSave, "mine").status, StoreStatus::Ok);
    struct Case {
        const char* what;
        std::string deviceToken;
        int status;
    };
    // The store's own checks pass here, since alice asks for her own folder and has a token, so
    // the refusal comes from the server. "forged" belongs to no account (401); "tok-bob" is valid
    // but belongs to bob (403). Both reach the caller as Denied.
    const std::vector<Case> cases = {
        {"a token the server never issued", "forged", 401},
        {"another account's token", "tok-bob", 403},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tokensOnDevice_[kAlice] = c.deviceToken;
        for (const auto& answer : {Await([&](StoreDone d) { storage_.GetMetadata(kAliceSave, kAlice, std::move(d)); }),
                                   UploadAs(kAlice, kAliceSave, "theirs"),
                                   Await([&](StoreDone d) { storage_.Download(kAliceSave, 100, kAlice, nullptr, std::move(d)); })}) {
            EXPECT_EQ(answer.status, StoreStatus::Denied);
            EXPECT_EQ(server_.Requests().back().status, c.status);
        }
        // The refused upload of "theirs" must not have replaced the content.
        EXPECT_EQ(server_.Find(kAliceSave)->content, "mine");
    }
    server_.ForceStatus(500);
    // The good token is put back so that the forced 500 is the only cause of failure. It maps to
    // Failed, not Denied, and the server's message becomes the error text.
    tokensOnDevice_[kAlice] = "tok-alice";
    const auto failed = Await([&](StoreDone d) { storage_.GetMetadata(kAliceSave, kAlice, std::move(d)); });
    EXPECT_EQ(failed.status, StoreStatus::Failed);
    EXPECT_EQ(failed.error, "forced failure");
}

TEST_F(HttpAccountFilesTest, TheTokenTravelsOnlyInItsHeader) {
    // The capture has to exist before the first operation, so that its log lines are included.
    // Four operations must make exactly four requests, with the token in the header and in neither
    // the address nor the log.
    engine::LogCapture capture;
    ASSERT_EQ(UploadAs(kAlice, kAliceSave, "x").status, StoreStatus::Ok);
    Await([&](StoreDone d) { storage_.GetMetadata(kAliceSave, kAlice, std::move(d)); });
    Await([&](StoreDone d) { storage_.UpdateMetadata(kAliceSave, {{"a", "b"}}, kAlice, std::move(d)); });
    Await([&](StoreDone d) { storage_.Download(kAliceSave, 10, kAlice, nullptr, std::move(d)); });
    const auto seen = server_.Requests();
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& r : seen) {
        SCOPED_TRACE(r.method + " " + r.target);
        EXPECT_EQ(r.authorization, "Bearer tok-alice");
        EXPECT_EQ(r.target.find("tok-alice"), std::string::npos);
    }
    for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find("tok-alice"), std::string::npos) << line.text;
}

// Loopback is judged on the whole host: all of 127.x.x.x, localhost and [::1] pass, while
// "127.0.0.1.example.com" only begins like a loopback address and fails. allowPlainHttp opens http
// alone, so ftp stays refused even with it set.
TEST(HttpCloudStorageCredentials, PlainHttpCarriesATokenOnlyToThisMachineUnlessAllowed) {
    const struct {
        const char* address;
        bool allowPlainHttp;
        bool mayCarry;
    } cases[] = {
        {"https://saves.example.com", false, true},  {"http://127.0.0.1:9199", false, true},
        {"http://127.8.0.2", false, true},           {"http://localhost:80", false, true},
        {"http://[::1]:9199", false, true},          {"http://saves.example.com", false, false},
        {"http://127.0.0.1.example.com", false, false}, {"http://10.0.0.5:9199", false, false},
        {"http://saves.example.com", true, true},    {"ftp://127.0.0.1", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        HttpCloudStorage::Options options;
        options.allowPlainHttp = c.allowPlainHttp;
        int asked = 0;
        options.credentials = [&](const std::string&) -> std::optional<std::string> {
            ++asked;
            return "secret";
        };
        HttpCloudStorage store(CloudStorageSettings{c.address, "b"}, options);
        EXPECT_EQ(store.MaySendCredentials(), c.mayCarry);
        // Addresses that may carry a token stop here, so no request goes out to them.
        if (c.mayCarry) continue;
        // Refused before a request is made or the token is even asked for.
        std::optional<StoreAnswer> answer;
        store.GetMetadata(kAliceSave, kAlice, [&](StoreAnswer a) { answer = std::move(a); });
        // The refusal is queued and counts as pending until Poll delivers it. Its status is
        // Failed, not Denied, because the address is at fault and not the account.
        EXPECT_EQ(store.pendingCount(), 1u);
        store.Poll(0.f);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, StoreStatus::Failed);
        EXPECT_EQ(asked, 0);
    }
}

TEST(HttpCloudStorageSettings, AFileNamesTheStoreAndWhetherPlainHttpMayCarryATokenThere) {
    // The process id in the name keeps test runs at the same time from sharing the file.
    const auto file = std::filesystem::temp_directory_path() / ("cloud_save_" + std::to_string(::getpid()) + ".json");
    const struct {
        const char* what;
        std::optional<std::string> content;  // none: no file
        bool made;
        bool mayCarry;
    } cases[] = {
        {"no file", std::nullopt, false, false},
        {"not JSON", "serviceAddress=x", false, false},
        {"no address", R"({"serviceAddress": "", "bucket": "b"})", false, false},
        {"https", R"({"serviceAddress": "https://saves.example.com", "bucket": "b"})", true, true},
        {"plain http elsewhere", R"({"serviceAddress": "http://saves.example.com", "bucket": "b"})", true, false},
        {"plain http allowed", R"({"serviceAddress": "http://saves.example.com", "bucket": "b", "allowPlainHttp": true})",
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        // The temporary stream closes at the end of this statement, so the content is on file
        // before the store reads it.
        if (c.content) std::ofstream(file) << *c.content;
        const auto store = HttpCloudStorage::FromSettingsFile(file, {});
        EXPECT_EQ(store != nullptr, c.made);
        if (store) {
            EXPECT_EQ(store->MaySendCredentials(), c.mayCarry);
            // The searched text is 10 characters long, so finding it first at size minus 10 means
            // the base address ends with it, ready for an object name to be appended.
            EXPECT_EQ(store->baseUrl().find("/v0/b/b/o/"), store->baseUrl().size() - 10);
        }
    }
    std::filesystem::remove(file);
}

TEST(HttpCloudStorageMetadata, ReadsTheObjectDescription) {
    // The size comes as a string, the fraction .123 of the time is dropped, and the custom entry
    // "n" is left out because its value is not a string. A bad size or time below rejects the
    // whole description.
    const auto m = HttpCloudStorage::ParseMetadata(
        R"({"name":"save_datas/a/data.zelk","bucket":"b","size":"42","md5Hash":"h==","updated":"2025-06-15T15:06:40.123Z","metadata":{"LastDownloadTime":"9","n":1}})");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->size, 42);
    EXPECT_EQ(m->updated, 1'750'000'000);
    EXPECT_EQ(m->customMetadata, (std::map<std::string, std::string>{{"LastDownloadTime", "9"}}));
    for (const char* bad : {"[]", "{}", R"({"name":"x","size":"4x"})", R"({"name":"x","updated":"yesterday"})", "not json"})
        EXPECT_FALSE(HttpCloudStorage::ParseMetadata(bad)) << bad;

    // 17:06:40 at +02:00 is 15:06:40 UTC, hence the same second as the line above it. A time with
    // no zone, a month 13 or trailing text gives none. 2000-02-29 checks the leap day of a century
    // year divisible by 400.
    const struct {
        const char* text;
        std::optional<std::int64_t> seconds;
    } times[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2025-06-15T15:06:40Z", 1'750'000'000},
        {"2025-06-15T17:06:40+02:00", 1'750'000'000},
        {"2000-02-29T00:00:00Z", 951'782'400},
        {"2025-06-15T15:06:40", std::nullopt},
        {"2025-13-01T00:00:00Z", std::nullopt},
        {"2025-06-15T15:06:40Zjunk", std::nullopt},
    };
    for (const auto& t : times) EXPECT_EQ(HttpCloudStorage::ParseTime(t.text), t.seconds) << t.text;
    // Formatting and parsing must be inverses. The last value, 2099-12-31T23:59:59Z, is above
    // 2'147'483'647 and so would not fit a signed 32-bit count.
    for (std::int64_t s : {0LL, 951'782'400LL, 1'750'000'000LL, 4'102'444'799LL})
        EXPECT_EQ(HttpCloudStorage::ParseTime(HttpCloudStorage::FormatTime(s)), s);
}

}  // namespace
}  // namespace platform::cloud
