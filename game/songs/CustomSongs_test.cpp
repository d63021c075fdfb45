/*
 * Checks the own-song flow from its pure steps (title, seed, the split into roads and taps) up to
 * whole runs that pick a file and start a game. The fixture replaces what surrounds the manager
 * with a scripted picker and with hooks that write what they receive into vectors, which the tests
 * then compare. A picker test starts the flow, answers the picker and then steps frames until the
 * routine ends, in that order, because the flow waits for the answer. Picker, screen hooks,
 * current songs and the music-library callback are static, so the fixture sets them up and clears
 * them around each test. The audio is generated, so tempo, breaks and silence are known
 * beforehand.
 */
#include "game/songs/CustomSongs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "engine/audio/BeatAnalyzer.h"
#include "engine/audio/testing/ClickTrack.h"
#include "engine/core/DataAsset.h"
#include "engine/ui/Image.h"
#include "game/play/MainGamePlayData.h"
#include "game/songs/iOSMusicWrapper.h"
#include "game/songs/testing/SongsFixture.h"
#include "platform/native/FilePicker.h"

using namespace songs_testing;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// ---- The pure steps ----------------------------------------------------------------------------------------

std::vector<PathStat> States(const std::vector<PathNoteData>& nodes) {
    // Only the states are kept, so a case can list its roads in one line; times and angles have a
    // test of their own.
    std::vector<PathStat> out;
    for (const auto& n : nodes) out.push_back(n.notePathStat);
    return out;
}

TEST(CustomSongRoads, SegmentsCloseEnoughFormRoadsAndTheOthersTaps) {
    struct Case {
        std::vector<float> segments;
        std::vector<PathStat> nodes;
        std::vector<float> taps;
    };
    using enum PathStat;
    // 120 bpm, threshold 2 beats = 1 s.
    const Case cases[] = {
        {{2.0f, 3.0f}, {Start, End}, {}},
        {{2.0f, 3.01f}, {}, {2.0f, 3.01f}},
        {{1.f, 1.5f, 2.f, 5.f, 9.f, 9.5f}, {Start, Middle, End, Start, End}, {5.f}},
        {{1.f, 1.5f, 4.f}, {Start, End}, {4.f}},  // the last lone segment is a tap too
        {{4.f}, {}, {4.f}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        // The first two cases pin the limit: a gap of exactly 1 s still joins two segments, while
        // 1.01 s leaves two taps. In the third, the gaps 0.5 and 0.5 make one road, 5 s is 3 s and
        // 4 s away from its neighbours and becomes a tap, and 9 to 9.5 opens a second road.
        const auto out = CustomSongs::PathNotesFromSegments(c.segments, 120.f, 2.f, 0);
        EXPECT_EQ(States(out.pathNotes), c.nodes) << c.segments.size();
        EXPECT_EQ(out.tapTimes, c.taps) << c.segments.size();
    }
}

// Seed 0 starts every road at π; each node turns it by the beats to the next one, one way and then the other.
TEST(CustomSongRoads, AnglesStartFromTheSeedAndTurnByTheBeats) {
    const auto road = CustomSongs::PathNotesFromSegments({2.0f, 3.0f}, 120.f, 2.f, 0).pathNotes;
    ASSERT_EQ(road.size(), 2u);
    // The gap of 1 s is 2 beats at 120 bpm, and one beat turns the road by one radian, so the
    // first node lies at π − 2.
    EXPECT_NEAR(road[0].path_angle, kPi - 2.f, 1e-5f);
    EXPECT_NEAR(road[1].path_angle, kPi, 1e-5f);
    EXPECT_FLOAT_EQ(road[1].beatTime, 3.0f);
    // An odd seed turns the other way first.
    const auto odd = CustomSongs::PathNotesFromSegments({2.0f, 3.0f}, 120.f, 2.f, 3).pathNotes;
    // The start angle is taken at the road's first segment time, here 2 s, and the same 2 beats
    // are now added instead of subtracted.
    EXPECT_NEAR(odd[0].path_angle, CustomSongs::RandomAngle(3, 2.f) + 2.f, 1e-5f);

    // With seed 0 the time has no influence, which is what lets the expectations above use a plain
    // π.
    for (float t : {0.f, 1.3f, 7.7f, 123.4f}) EXPECT_NEAR(CustomSongs::RandomAngle(0, t), kPi, 1e-6f) << t;
    EXPECT_NEAR(CustomSongs::RandomAngle(3, 0.5f), 1.75f * kPi, 1e-5f);
    // The step of 0.37 s lands on many different fractions of a second. The lower bound has a
    // small tolerance because float rounding may end just below π, while 2π itself must not be
    // reached.
    for (float t = 0.f; t < 20.f; t += 0.37f) {
        const float a = CustomSongs::RandomAngle(4, t);
        EXPECT_GE(a, kPi - 1e-5f);
        EXPECT_LT(a, 2.f * kPi);
    }
}

TEST(CustomSongSeeds, NameSumsPickTheEnvironmentSet) {
    struct Case {
        std::string name;
        EnvSetType set;
    };
    // The control characters keep the sums easy to check by hand. The code units of "My Song" add
    // up to 637, and 637 mod 5 = 2; that case also ties SeedOfName to GetHashCodeByString, so the
    // two have to change together.
    const Case cases[] = {
        {"\x07\x07", EnvSetType::OldGray},  // 14 mod 5 = 4
        {"\x0c", EnvSetType::Orange},       // 12 mod 5 = 2
        {"", EnvSetType::Purple},
        {"My Song", static_cast<EnvSetType>(GetHashCodeByString("My Song") % 5)},
    };
    for (const auto& c : cases) EXPECT_EQ(static_cast<EnvSetType>(CustomSongs::SeedOfName(c.name)), c.set) << c.name;
}

TEST(CustomSongTitles, TheFileNameWithoutFoldersShownAsWritten) {
    EXPECT_EQ(CustomSongs::TitleOfPath("/storage/emulated/0/Music/My Song.mp3"), "My Song.mp3");
    EXPECT_EQ(CustomSongs::TitleOfPath("C:\\Music\\My Song.mp3"), "My Song.mp3");
    EXPECT_EQ(CustomSongs::TitleOfPath("My Song.mp3"), "My Song.mp3");
    EXPECT_EQ(SongSaveDataManager::TryGetAudioType("/storage/emulated/0/Music/My Song.mp3"), CustomAudioType::MPEG);

    // Markup in a name is not read as tags.
    const std::string title = CustomSongs::TitleOfPath("/music/<b>Loud</b> <color=red>x</color>.ogg");
    engine::World world;
    auto* text = world.CreateGameObject("title")->AddComponent<engine::ui::Text>();
    text->SetText(title);
    EXPECT_EQ(text->PlainText(), title);
    EXPECT_EQ(CustomSongs::EscapeRichText("a<b"), "a<\u200Bb");
}

TEST(CustomSongAudioTypes, TheExtensionNamesTheType) {
    struct Case {
        const char* path;
        CustomAudioType type;
    };
    const Case cases[] = {
        {"a.mp3", CustomAudioType::MPEG},      {"a.mp2", CustomAudioType::MPEG},  {"a.wav", CustomAudioType::WAV},
        {"a.ogg", CustomAudioType::OGGVORBIS}, {"a.oga", CustomAudioType::OGGVORBIS},
        {"a.ogx", CustomAudioType::OGGVORBIS}, {"a.aiff", CustomAudioType::AIFF}, {"a.aif", CustomAudioType::AIFF},
        {"a.aifc", CustomAudioType::AIFF},     {"a.flac", CustomAudioType::Unknown},
        {"a.m4a", CustomAudioType::Unknown},   {"noextension", CustomAudioType::Unknown},
        {"dir.wav/file", CustomAudioType::WAV},  // the text after the last dot
    };
    for (const auto& c : cases) EXPECT_EQ(SongSaveDataManager::TryGetAudioType(c.path), c.type) << c.path;
}

TEST(CustomSongMusicLibrary, TheExportLandsBesideThePersistentFolder) {
    EXPECT_EQ(CustomSongs::MusicLibraryExportPath("/var/mobile/Containers/Data/Application/ABC/Documents"),
              "/var/mobile/Containers/Data/Application/ABC/Documents/song.m4a");
    // The last folder of the given path is replaced, not extended: a path of one single part
    // leaves nothing in front of "/Documents".
    EXPECT_EQ(CustomSongs::MusicLibraryExportPath("abc"), "/Documents/song.m4a");
}

// ---- The flow ----------------------------------------------------------------------------------------------

class CustomSongFlowTest : public SongsTest {
protected:
    // Gives every difficulty the same small track pattern, so that a sheet can be generated, and
    // installs the recorders in place of the game, the picker and the screens.
    CustomSongFlowTest() {
        for (AlgorithmPathData* p : {&manager.algorithmPathDataEasy, &manager.algorithmPathDataNormal,
                                     &manager.algorithmPathDataHard})
            p->trackData = {NormalNoteTrack::Left, NormalNoteTrack::Center, NormalNoteTrack::Right};
        manager.mainGamePlayData = &play;
        // Stands for the start of a game: the song is noted and handed back unchanged, so the size
        // of started is the number of games the flow began.
        play.songChoice = [this](std::shared_ptr<RuntimeSongData> song) {
            started.push_back(song);
            return song;
        };
        picker = std::make_shared<platform::ScriptedFilePicker>();
        platform::FilePicker::SetCurrent(picker);
        CustomSongScreens::Reset();
        CustomSongScreens& s = CustomSongScreens::Current();
        s.switchToLoadingView = [this] { views.push_back("loading"); };
        // A failing flow calls this hook from inside its own routine, so StopLoadingCustomSong has
        // to cope with being called by the very routine it stops.
        s.switchToNormalView = [this] {
            views.push_back("normal");
            manager.StopLoadingCustomSong();  // as the bar does
        };
        s.showProgress = [this](float p) { progress.push_back(p); };
        s.showTitle = [this](const std::string& t) { titles.push_back(t); };
        // Neither answer is run here; both are kept so that a test can give the player's answer
        // itself, and even give both in turn.
        s.showAlertDialog = [this](const std::string& title, const std::string& message, const std::string& positive,
                                   std::function<void()> onPositive, std::function<void()> onNegative) {
            alerts.push_back({title, message, positive});
            alertPositive = std::move(onPositive);
            alertNegative = std::move(onNegative);
        };
        fs::create_directories(MusicDir());
    }
    // The flow is stopped first, while the hooks and the recorders it may still call exist. The
    // hooks capture this fixture, so they must be emptied before its members are destroyed.
    ~CustomSongFlowTest() override {
        manager.StopLoadingCustomSong();
        platform::FilePicker::SetCurrent(nullptr);
        CustomSongScreens::Reset();
        SongSaveDataManager::customSongData = nullptr;
        MainGamePlayData::currentSongData = nullptr;
        iOSMusicWrapper::OnAudioClipLoadComplete = nullptr;
    }

    // A sibling of the data folder, so picked files do not mix with stored ones. The folder's name
    // is also the text that a test below searches for in the stored keys.
    std::string MusicDir() const { return DataDir() + "/../picked"; }
    std::string WriteSong(const std::string& name, const std::vector<float>& mono) {
        const std::string path = MusicDir() + "/" + name;
        EXPECT_TRUE(engine::audio::testing::WriteSamples(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, mono, 1,
                                                         engine::audio::testing::kClickRate));
        return path;
    }
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of its
    // statement, so the file is complete when the path is returned.
    std::string WriteBytes(const std::string& name, const std::string& bytes) {
        const std::string path = MusicDir() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The callbacks append to the same vectors as the showProgress and showTitle hooks, so tests
    // read one list whichever way the flow reports.
    std::shared_ptr<engine::RoutineHandle> Start(SongDifficulty difficulty = SongDifficulty::Normal) {
        return manager.TryLoadAudioClipAndStartSong(
            SongSaveDataManager::MusicSource::FileBrowser, [this](float p) { progress.push_back(p); }, difficulty,
            [this](const std::string& t) { titles.push_back(t); });
    }
    // A null handle counts as ended, so a true result alone does not prove that a flow ran; the
    // callers check its effects as well.
    bool RunOut(const std::shared_ptr<engine::RoutineHandle>& handle) {
        return RunUntil([&] { return !handle || !handle->IsRunning(); }, 0.05f, 60.0);
    }
    // Picks the file and runs the flow to its end.
    std::shared_ptr<engine::RoutineHandle> Play(const std::string& path) {
        // The flow has to open the picker before the script can answer it, hence Start comes
        // before Answer.
        auto handle = Start();
        EXPECT_TRUE(picker->Answer(path));
        EXPECT_TRUE(RunOut(handle));
        return handle;
    }

    struct Alert {
        std::string title, message, positive;
    };
    MainGamePlayData play;
    std::shared_ptr<platform::ScriptedFilePicker> picker;
    std::vector<std::shared_ptr<RuntimeSongData>> started;
    std::vector<std::string> views;
    std::vector<float> progress;
    std::vector<std::string> titles;
    std::vector<Alert> alerts;
    std::function<void()> alertPositive, alertNegative;
};

TEST_F(CustomSongFlowTest, APickedFileBecomesAGameWithAGeneratedSheet) {
    const std::string path = WriteSong("song.wav", engine::audio::testing::SongTrack());
    auto handle = Start();
    // No frame has run yet: the loading view and the picker request both come within the call that
    // starts the flow.
    EXPECT_EQ(views, (std::vector<std::string>{"loading"}));
    EXPECT_EQ(picker->pickedTypes, (std::vector<std::string>{"audio/*"}));
    ASSERT_TRUE(picker->Answer(path));
    ASSERT_TRUE(RunOut(handle));

    ASSERT_EQ(started.size(), 1u);
    const auto song = started[0];
    // One record is shared by the preparation, the game's start and the current song, so these
    // comparisons are by pointer and a copy would fail them.
    EXPECT_EQ(song, SongSaveDataManager::customSongData);
    EXPECT_EQ(song, MainGamePlayData::currentSongData);
    EXPECT_TRUE(song->isCustomSong);
    EXPECT_EQ(song->id, CustomSongs::kRecordId);
    EXPECT_EQ(song->title(), "song.wav");
    EXPECT_EQ(song->difficulty, SongDifficulty::Normal);
    EXPECT_EQ(titles, (std::vector<std::string>{"song.wav"}));
    ASSERT_TRUE(song->HasSong());
    EXPECT_EQ(song->song()->path(), path);
    // The tempo is estimated from the sound, so it is compared with a tolerance of 3 bpm.
    EXPECT_NEAR(song->bpm(), 120.f, 3.f);
    ASSERT_TRUE(song->HasSheet());
    const GameSheet& sheet = *song->sheet;
    EXPECT_EQ(sheet.noteMinShowTime, 1.5f);
    // The seed uses the name without its extension although the title keeps it: "song" adds up to
    // 439, and 439 mod 5 = 4.
    EXPECT_EQ(sheet.envSetType, static_cast<EnvSetType>(CustomSongs::SeedOfName("song")));
    EXPECT_GT(sheet.normalNoteDatas.size(), 20u);
    // The breakdown is a road; the crash after it a tap, which starts an environment change.
    ASSERT_GE(sheet.pathNoteDatas.size(), 2u);
    EXPECT_EQ(sheet.pathNoteDatas.front().notePathStat, PathStat::Start);
    EXPECT_EQ(sheet.pathNoteDatas.back().notePathStat, PathStat::End);
    EXPECT_NEAR(sheet.pathNoteDatas.front().beatTime, 24.f, 1.f);
    ASSERT_FALSE(sheet.tapNoteDatas.empty());
    EXPECT_NEAR(sheet.tapNoteDatas.back().beatTime, 32.f, 1.f);
    // Every tap brings one environment change, so the two lists have the same length.
    EXPECT_EQ(sheet.enviromentChangeSet.size(), sheet.tapNoteDatas.size());
    for (const auto& n : sheet.normalNoteDatas) {
        // The span is open at its start and closed at its end: with a road from 24 s to 30 s, a
        // normal note at 24 s is allowed, but one at 25 s or at 30 s is not.
        EXPECT_FALSE(n.beatTime > sheet.pathNoteDatas.front().beatTime && n.beatTime <= sheet.pathNoteDatas.back().beatTime)
            << n.beatTime;
    }

    ASSERT_FALSE(progress.empty());
    // Repeated values pass, but progress must never fall back when the flow moves from one stage
    // to the next.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.f);
    EXPECT_EQ(manager.prepareCustomSongRoutine, nullptr);
    // A flow that succeeds must not ask for the normal view, since that hook would stop the flow.
    EXPECT_EQ(views, (std::vector<std::string>{"loading"}));

    // What the play stores of the song never names the device's file.
    song->SetSongPassed();
    song->UpdateScore(50.f);
    // The picked file lies in a folder with this name, so a key that contains it would have been
    // built from the file's path. The fixed record id is what keeps it out.
    for (const auto& [key, value] : engine::PlayerPrefs::Entries()) EXPECT_EQ(key.find("picked"), std::string::npos) << key;
}

TEST_F(CustomSongFlowTest, AFileIsDecodedOnceAndTheCacheKeepsTwo) {
    const auto track = engine::audio::testing::ClickTrack(120.f, 3.f);
    const std::string a = WriteSong("a#1?x%20.wav", track);  // opened by its path: '#', '?', '%' are plain
    const std::string b = WriteSong("b.wav", track);
    const std::string c = WriteSong("c.wav", track);
    // The done flag is separate from the clip because a failed load may answer with null. Waiting
    // for it before returning also keeps the locals alive that the callback captures by reference.
    auto load = [this](const std::string& path) {
        std::shared_ptr<engine::audio::AudioClip> clip;
        bool done = false;
        auto handle = ZelkorGames::CoroutineManager::Instance()->StartRoutine(
            manager.LoadCustomMusicRunner(path, [&](std::shared_ptr<engine::audio::AudioClip> got) {
                clip = std::move(got);
                done = true;
            }));
        EXPECT_TRUE(RunUntil([&] { return done; }));
        return clip;
    };
    engine::LogCapture log;
    const auto first = load(a);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path(), a);
    // The same pointer must come back, not merely an equal clip; the log count below then shows
    // that the second call did not decode at all.
    EXPECT_EQ(load(a), first);
    const auto lines = log.Texts(engine::LogLevel::Info);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Decoding") != std::string::npos; }),
              1);
    ASSERT_TRUE(load(b));
    EXPECT_EQ(load(a), first);  // a is the most recent now
    // Loading a again left b as the one unused for longest, so c pushes out b. If the cache went
    // by order of insertion, a would have gone instead.
    ASSERT_TRUE(load(c));
    EXPECT_EQ(manager.customAudioClipCache.size(), 2u);
    EXPECT_TRUE(manager.customAudioClipCache.count(a));
    EXPECT_TRUE(manager.customAudioClipCache.count(c));
    EXPECT_FALSE(manager.customAudioClipCache.count(b));
}

TEST_F(CustomSongFlowTest, ADeniedPermissionAsksForItAndNothingElseHappens) {
    picker->permission = platform::ReadPermission::Denied;
    auto handle = Start();
    // The handle has already ended without a frame being stepped, so a caller must not expect a
    // running routine when permission is missing.
    EXPECT_FALSE(handle->IsRunning());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Permission Require!");
    EXPECT_EQ(alerts[0].message, "Allow the read permission to select your song");
    EXPECT_EQ(alerts[0].positive, "OK");
    // The negative answer goes first, so that the settings count of 1 afterwards can come only
    // from the positive one.
    alertNegative();
    EXPECT_EQ(picker->settingsOpened, 0);
    alertPositive();
    EXPECT_EQ(picker->settingsOpened, 1);
    EXPECT_TRUE(picker->pickedTypes.empty());
    EXPECT_TRUE(views.empty());

    // When the player was never asked, the flow requests the permission itself and still ends at
    // once, without opening the picker.
    picker->permission = platform::ReadPermission::NotAsked;
    EXPECT_FALSE(Start()->IsRunning());
    EXPECT_EQ(picker->permissionRequests, 1);
    EXPECT_TRUE(picker->pickedTypes.empty());
    EXPECT_TRUE(started.empty());
}

TEST_F(CustomSongFlowTest, ACancelledPickGoesBackToTheNormalView) {
    auto handle = Start();
    Frame();
    // An empty optional is the picker's answer for a cancelled choice, as distinct from a path
    // that cannot be opened.
    ASSERT_TRUE(picker->Answer(std::nullopt));
    ASSERT_TRUE(RunOut(handle));
    EXPECT_EQ(views, (std::vector<std::string>{"loading", "normal"}));
    EXPECT_TRUE(started.empty());
    // Progress belongs to the loading of a file, so none may be reported when no file was chosen.
    EXPECT_TRUE(progress.empty());
}

// A held tone that swells in over two seconds: no onset anywhere.
std::vector<float> Drone(float seconds) {
    auto mono = engine::audio::testing::ToneSamples(static_cast<std::int64_t>(seconds * engine::audio::testing::kClickRate),
                                                    1, engine::audio::testing::kClickRate, 220.0, 0.4f);
    // The gain rises in a straight line from 0 through one half at 1 s to 1 at 2 s and stays
    // there. A tone that began at full level would itself have an onset at its start.
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] *= std::min(1.f, static_cast<float>(i) / (2.f * engine::audio::testing::kClickRate));
    return mono;
}

// Files that give no song end the flow with a message and the normal view, and keep no song.
TEST_F(CustomSongFlowTest, FilesWithoutASongEndWithAMessage) {
    const auto clicks = engine::audio::testing::ClickTrack(120.f, 4.f);
    std::string whole;
    {
        const std::string p = WriteSong("whole.wav", clicks);
        // The bytes are read back so that the cut file below has a real WAV header that announces
        // more samples than follow it.
        whole = SongFiles::ReadAll(p).value_or("");
    }
    struct Case {
        std::string path;
        const char* log;
    };
    // The first three cases fail before there is a clip; the last two decode properly and fail
    // only in the analysis. Both ways out must leave the same message, view and state.
    const Case cases[] = {
        {WriteBytes("notes.mp3", "these are not the droids"), "Load Custom Song Faild"},
        {WriteBytes("cut.wav", whole.substr(0, whole.size() / 2)), "Load Custom Song Faild"},
        {MusicDir() + "/missing.ogg", "Unable to locate converted song file."},
        {WriteSong("silence.wav", std::vector<float>(engine::audio::testing::kClickRate * 6, 0.f)), "no onsets"},
        {WriteSong("drone.wav", Drone(6.f)), "no onsets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The fixture is shared by all cases, so views and toasts are emptied for each. started is
        // not, since it has to stay empty throughout.
        views.clear();
        services.toasts.clear();
        // Without this record the null check below would also pass if a failing flow left
        // customSongData untouched.
        SongSaveDataManager::customSongData = std::make_shared<RuntimeSongData>();  // an earlier song
        engine::LogCapture log;
        auto handle = Play(c.path);
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_EQ(services.toasts, (std::vector<std::string>{CustomSongs::kUnplayableText}));
        EXPECT_EQ(views, (std::vector<std::string>{"loading", "normal"}));
        EXPECT_EQ(SongSaveDataManager::customSongData, nullptr);
        EXPECT_TRUE(started.empty());
        // An analysis left running after a failure would reach into the next flow, so the analyzer
        // has to be idle by now.
        EXPECT_FALSE(manager.beatAnalyzer().isRunning());
    }
}

// A new flow stops the one before (two would start two games); the bar's normal view stops a running one.
TEST_F(CustomSongFlowTest, OneFlowRunsAtATime) {
    const std::string path = WriteSong("clicks.wav", engine::audio::testing::ClickTrack(120.f, 12.f));
    auto first = Start();
    ASSERT_TRUE(picker->Answer(path));
    // Ten frames of 0.05 s take the first flow half a second past the picker, so the second one
    // interrupts work in progress and not just a waiting picker.
    for (int i = 0; i < 10; ++i) Frame(0.05f);
    auto second = Start();
    // The old flow ends within the call that starts the new one, before another frame could let it
    // go on.
    EXPECT_FALSE(first->IsRunning());
    ASSERT_TRUE(picker->Answer(path));
    ASSERT_TRUE(RunOut(second));
    EXPECT_EQ(started.size(), 1u);

    // Stopped in the lead-in and after the analysis.
    for (float at : {0.3f, 0.9f}) {
        started.clear();
        // The earlier flow left 1 as the last value, which would satisfy the wait below at once,
        // before the new flow had got anywhere.
        progress.clear();
        auto flow = Start();
        ASSERT_TRUE(picker->Answer(path));
        ASSERT_TRUE(RunUntil([&] { return !progress.empty() && progress.back() >= at; }, 0.05f)) << at;
        CustomSongScreens::Current().switchToNormalView();
        Frame();
        EXPECT_FALSE(flow->IsRunning()) << at;
        // Ten more seconds of game time give a flow that was only seemingly stopped the chance to
        // start its game and be noticed.
        for (int i = 0; i < 200; ++i) Frame(0.05f);
        EXPECT_TRUE(started.empty()) << at;
    }
}

TEST_F(CustomSongFlowTest, AHandedOverFileNeedsNoPicker) {
    const std::string path = WriteSong("dropped.wav", engine::audio::testing::ClickTrack(120.f, 12.f));
    // This entry takes no callbacks, so the title and the progress checked below can come only
    // through the showTitle and showProgress hooks.
    auto handle = manager.StartOwnSongFromPath(path, SongDifficulty::Hard);
    EXPECT_TRUE(picker->pickedTypes.empty());
    ASSERT_TRUE(RunOut(handle));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]->difficulty, SongDifficulty::Hard);
    EXPECT_EQ(titles, (std::vector<std::string>{"dropped.wav"}));
    EXPECT_EQ(progress.back(), 1.f);
}

TEST_F(CustomSongFlowTest, TheMusicLibraryAnswersThroughItsPlugInMessages) {
    iOSMusicWrapper wrapper;
    // The progress and title callbacks are null here, so the flow has to accept a caller that
    // wants neither.
    auto cancelled = manager.TryLoadAudioClipAndStartSong(SongSaveDataManager::MusicSource::MusicLibrary, nullptr,
                                                          SongDifficulty::Easy, nullptr);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(cancelled->IsRunning());  // waiting for the plug-in
    engine::LogCapture log;
    wrapper.UserDidCancel();
    EXPECT_TRUE(log.Contains("User has cancelled the song selection."));
    EXPECT_TRUE(SongSaveDataManager::IsMusicLibraryExportCancel);
    ASSERT_TRUE(RunOut(cancelled));
    EXPECT_EQ(views, (std::vector<std::string>{"loading", "normal"}));

    // The exported song is looked for beside the persistent folder (there is none here).
    views.clear();
    auto exported = manager.TryLoadAudioClipAndStartSong(SongSaveDataManager::MusicSource::MusicLibrary, nullptr,
                                                         SongDifficulty::Easy, nullptr);
    // Starting clears the cancel flag that the flow before left set; otherwise this one would
    // count as cancelled before the plug-in had answered.
    EXPECT_FALSE(SongSaveDataManager::IsMusicLibraryExportCancel);
    // The message only says that the export is done. The flow then looks for the file itself and
    // ends as it does for any missing file.
    wrapper.LoadAudioClip();
    ASSERT_TRUE(RunOut(exported));
    EXPECT_TRUE(log.Contains("Unable to locate converted song file."));
    EXPECT_EQ(views, (std::vector<std::string>{"loading", "normal"}));
    EXPECT_TRUE(started.empty());

    wrapper.ExtractTitle("A Title");
    EXPECT_TRUE(log.Contains("Title: A Title"));
    EXPECT_FALSE(wrapper.HasCover());
    // The picture has to be in the data folder before the message arrives, because ExtractArtwork
    // reads it from there and HasCover stays false until then.
    PutFile(DataDir() + "/songArtwork.png", PngBytes(3, 2));
    wrapper.ExtractArtwork();
    ASSERT_TRUE(wrapper.HasCover());
    EXPECT_EQ(wrapper.Cover->width, 3);
}

// The shipped configuration has a generator setting for each difficulty.
TEST(CustomSongConfiguration, EachDifficultyHasItsSetting) {
    const auto fields = engine::AssetDatabase::ReadJson(std::string(TUNEWAY_SOURCE_ASSETS) +
                                                        "/resources/SongSaveDataManager.json")
                            .at("fields");
    SongSaveDataManager manager;
    manager.FromJson(fields);
    ASSERT_EQ(manager.customSongSetting.size(), 3u);
    for (auto d : {SongDifficulty::Easy, SongDifficulty::Normal, SongDifficulty::Hard}) {
        // The setting is fetched by difficulty, so the loop also fails if an entry exists but its
        // pattern is empty.
        const CustomSongSetting s = manager.GetCustomSongSetting(d);
        EXPECT_FALSE(s.algorithmPathData().trackData.empty());
        EXPECT_GT(s.merge_tap_beat, 0.f);
    }
    // Only the two ends are compared; the value for Normal just has to be above zero.
    EXPECT_GT(manager.GetCustomSongSetting(SongDifficulty::Easy).merge_tap_beat,
              manager.GetCustomSongSetting(SongDifficulty::Hard).merge_tap_beat);
    // Copying a manager has to carry the configured settings along, not only the plain fields.
    const SongSaveDataManager copy(manager);
    EXPECT_EQ(copy.customSongSetting.size(), 3u);
    // Not configured: the difficulty's own pattern.
    SongSaveDataManager bare;
    // A single Top track is unlike the pattern given to the other tests, so finding it in the
    // result shows that it came from this very field.
    bare.algorithmPathDataHard.trackData = {NormalNoteTrack::Top};
    EXPECT_EQ(bare.GetCustomSongSetting(SongDifficulty::Hard).algorithmPathData().trackData,
              (std::vector<NormalNoteTrack>{NormalNoteTrack::Top}));
}

}  // namespace
