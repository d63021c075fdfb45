// The player's own songs: pick an audio file, decode it, analyse its beats, onsets and parts, generate its
// sheet and start its game. One flow runs at a time; a new one, the bar's normal view or a failed step stops it.
#include "game/songs/CustomSongs.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>

#include "engine/audio/BeatAnalyzer.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/CoroutineManager.h"
#include "game/play/MainGamePlayData.h"
#include "game/sheets/CustomSongGameSheetGenerator.h"
#include "game/songs/SongSaveDataManager.h"
#include "game/songs/SongServices.h"
#include "game/songs/iOSMusicWrapper.h"
#include "platform/native/FilePicker.h"

using engine::Log;
using engine::audio::AudioClip;
using ZelkorGames::CoroutineManager;
using ZelkorGames::GameSystem::ApplicationController;

namespace {

constexpr float kTwoPi = 6.28318530717959f;
constexpr float kThreeHalfPi = 4.712389f;
constexpr const char* kAudioMimeType = "audio/*";

// Screen hooks may be unset; going through here makes each one optional.
void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

const char* TypeName(CustomAudioType type) {
    switch (type) {
        case CustomAudioType::MPEG: return "MPEG";
        case CustomAudioType::WAV: return "WAV";
        case CustomAudioType::OGGVORBIS: return "OGGVORBIS";
        case CustomAudioType::AIFF: return "AIFF";
        default: return "UNKNOWN";
    }
}

}  // namespace

// ---- Screens and the pure steps ----------------------------------------------------------------------------

CustomSongScreens& CustomSongScreens::Current() {
    static CustomSongScreens screens;
    return screens;
}

// Assigns into the same object, so references taken from Current() stay valid and see the emptied
// hooks.
void CustomSongScreens::Reset() { Current() = {}; }

namespace CustomSongs {

// Puts a zero-width space after each '<', so "<b>" in a file name is shown as text instead of
// being read as a tag. Going byte by byte is fine for UTF-8, where '<' never occurs inside a
// longer character.
std::string EscapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '<') out += "\u200B";
    }
    return out;
}

// Cuts at the last separator of either kind: "C:\Music/a.mp3" gives "a.mp3". The extension stays,
// and a path that ends in a separator gives an empty title.
std::string TitleOfPath(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    return EscapeRichText(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// The remainder keeps the sign of the sum in C++, so 5 is added and the remainder taken again: -7
// gives -2, then 3. The result lies in 0 to 4.
int SeedOfName(std::string_view clipName) {
    const int sum = GetHashCodeByString(clipName);
    return ((sum % 5) + 5) % 5;
}

float RandomAngle(int seed, float t) {
    return (std::fmod(static_cast<float>(seed) * t, 2.f) - 1.f) * kTwoPi * 0.25f + kThreeHalfPi;
}

// Joins segments that follow each other closely into roads and makes the lone ones taps. The times
// must be ascending and the tempo above zero. At tempo 120 a beat is 0.5 s, so a threshold of 2
// beats allows gaps up to 1 s: the segments 1, 1.5, 2, 5, 9 give one road with nodes at 1, 1.5 and
// 2, and taps at 5 and 9.
RoadsAndTaps PathNotesFromSegments(const std::vector<float>& segments, float tempo, float thresholdBeats, int seed) {
    RoadsAndTaps out;
    const std::size_t n = segments.size();
    const float beat = 60.f / tempo;
    bool open = false;
    PathStat lastState = PathStat::End;
    // The seed's parity picks the side of the first turn. The sign flips after each road node,
    // which makes a road zigzag.
    float direction = seed % 2 != 0 ? -1.f : 1.f;
    float angle = kThreeHalfPi;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float t = segments[i];
        const float gap = segments[i + 1] - t;
        // One beat of gap turns the road by one radian: 0.5 s at tempo 120 with direction 1 gives
        // -1.
        const float turn = gap * -direction / beat;
        if (gap <= beat * thresholdBeats) {
            PathStat state = PathStat::Middle;
            // A new road takes a fresh angle from the seed and its start time; the nodes after it
            // add their turns to that angle.
            if (lastState == PathStat::End) {
                angle = RandomAngle(seed, t);
                state = PathStat::Start;
            }
            angle += turn;
            out.pathNotes.push_back({t, angle, state});
            lastState = state;
            open = true;
            // Near the segment before it but far from the next one, so this node closes the road.
            direction = -direction;
        } else if (open) {
            angle += turn;
            out.pathNotes.push_back({t, angle, PathStat::End});
            lastState = PathStat::End;
            open = false;
            direction = -direction;
        } else {
            out.tapTimes.push_back(t);
            open = false;
        }
    }
    // The last segment has no gap after it, so its turn comes from the gap before it. This also
    // makes sure that a road still open gets its End node.
    if (n > 1 && open) {
        out.pathNotes.push_back({segments[n - 1], angle + (segments[n - 1] - segments[n - 2]) * -direction / beat, PathStat::End});
    } else if (n > 0) {
        // The last segment ends no road, so it is a tap like the other lone ones.
        out.tapTimes.push_back(segments[n - 1]);
    }
    return out;
}

// Drops the last five characters, then the last folder of what is left: "/u/App/x.app/Data"
// becomes "/u/App/x.app", then "/u/App", and gives "/u/App/Documents/song.m4a". A path of five
// characters or fewer leaves just "/Documents/song.m4a".
std::string MusicLibraryExportPath(const std::string& persistentDataPath) {
    std::string folder = persistentDataPath.size() > 5 ? persistentDataPath.substr(0, persistentDataPath.size() - 5) : "";
    const std::size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "" : folder.substr(0, slash);
    return folder + "/Documents/song.m4a";
}

}  // namespace CustomSongs

// ---- The manager's part ------------------------------------------------------------------------------------

void SongSaveDataManager::VisitInjections(engine::Injector& injector) { injector.Field(mainGamePlayData); }

// Looks for known letters in what follows the last dot; case counts. LoadCustomMusicRunner uses
// the result just for its log line, so Unknown does not keep a file from being decoded.
CustomAudioType SongSaveDataManager::TryGetAudioType(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    auto has = [&extension](const char* text) { return extension.find(text) != std::string::npos; };
    if (has("mp3") || has("mp2")) return CustomAudioType::MPEG;
    if (has("wav")) return CustomAudioType::WAV;
    if (has("ogg") || has("oga") || has("ogx")) return CustomAudioType::OGGVORBIS;
    if (has("aiff") || has("aif") || has("aifc")) return CustomAudioType::AIFF;
    return CustomAudioType::Unknown;
}

CustomSongSetting SongSaveDataManager::GetCustomSongSetting(SongDifficulty difficulty) const {
    const auto d = static_cast<std::int32_t>(difficulty);
    // The sign is tested before the cast, because a negative value would turn into a huge index.
    if (d >= 0 && static_cast<std::size_t>(d) < customSongSetting.size()) return customSongSetting[static_cast<std::size_t>(d)];
    // Not configured: the defaults on the difficulty's own track pattern.
    CustomSongSetting fallback;
    fallback._algorithmPathData = GetAlgorithmPathDataByDifficulty(difficulty);
    return fallback;
}

// Made on first use and then shared by later flows, so a new analysis must not start while another
// flow still reads the result. StopLoadingCustomSong looks at the pointer itself and so does not
// create one.
engine::audio::BeatAnalyzer& SongSaveDataManager::beatAnalyzer() {
    if (!beatAnalyzer_) beatAnalyzer_ = std::make_shared<engine::audio::BeatAnalyzer>();
    return *beatAnalyzer_;
}

void SongSaveDataManager::PickiOSMusicLibrary(std::function<void(std::optional<std::string>)> onPath) {
    // Replaces the callback of an earlier pick. It stays set after the flow ends, so what it
    // captures has to outlive the flow.
    iOSMusicWrapper::OnAudioClipLoadComplete = std::move(onPath);
}

std::shared_ptr<engine::RoutineHandle> SongSaveDataManager::TryLoadAudioClipAndStartSong(
    MusicSource source, std::function<void(float)> OnProgressUpdate, SongDifficulty difficulty,
    std::function<void(const std::string&)> OnSongNameParse) {
    return StartCustomSongFlow(source, platform::FilePicker::Current(), std::move(OnProgressUpdate), difficulty,
                               std::move(OnSongNameParse));
}

// Takes the same flow as a picked file, with a picker built on the given path, so both kinds of
// start share their checks and their failures.
std::shared_ptr<engine::RoutineHandle> SongSaveDataManager::StartOwnSongFromPath(const std::string& path,
                                                                                 SongDifficulty difficulty) {
    const CustomSongScreens& screens = CustomSongScreens::Current();
    return StartCustomSongFlow(MusicSource::FileBrowser, std::make_shared<platform::DesktopFilePicker>(path),
                               screens.showProgress, difficulty, screens.showTitle);
}

// The former flow is stopped before the new one starts, because the stop raises the run number
// that the new flow reads as its first step. Returns null when there is no host to run it;
// otherwise the handle may already have finished.
std::shared_ptr<engine::RoutineHandle> SongSaveDataManager::StartCustomSongFlow(
    MusicSource source, std::shared_ptr<platform::FilePicker> picker, std::function<void(float)> onProgress,
    SongDifficulty difficulty, std::function<void(const std::string&)> onSongName) {
    // Two flows would start two games.
    StopLoadingCustomSong();
    CoroutineManager* host = CoroutineManager::Instance();
    if (!host) return nullptr;
    auto handle = host->StartRoutine(CustomSongFlow(source, std::move(picker), std::move(onProgress), difficulty,
                                                    std::move(onSongName)));
    // A flow can end within its first step (a cancelled pick, a permission to ask for).
    prepareCustomSongRoutine = handle && handle->IsRunning() ? handle : nullptr;
    // The caller gets the handle even when the flow has ended, while the member keeps it just for
    // a flow that can still be stopped.
    return handle;
}

void SongSaveDataManager::StopLoadingCustomSong() {
    // A flow compares this number with its own after its waits, so one that is still executing
    // finds itself outdated and ends.
    ++customSongRun_;
    // The member is emptied before the host is called, so a nested call finds no routine to stop a
    // second time.
    auto handle = std::move(prepareCustomSongRoutine);
    prepareCustomSongRoutine = nullptr;
    // A flow stopping itself goes on to the end of its step; the host tears it down after that.
    if (handle && handle->IsRunning()) {
        if (CoroutineManager* host = CoroutineManager::Instance()) host->StopRoutine(handle);
    }
    // The analysis is not part of the routine, so stopping the routine does not end it.
    if (beatAnalyzer_ && beatAnalyzer_->isRunning()) beatAnalyzer_->Cancel();
}

// Ends the flow from the inside: it clears the song, tells the player, goes back to the normal
// view and raises the run number. The caller has to return right after it, since its own step is
// not cut short here.
void SongSaveDataManager::FailCustomSong(const std::string& reason) {
    Log::Warning("[CustomSong] " + reason);
    customSongData = nullptr;
    const SongServices& services = SongServices::Current();
    if (services.showToastMessage) {
        std::string message = SongTerm(CustomSongs::kUnplayableTerm);
        // A term that comes back as its own key has no translation, so the fixed text is shown
        // instead.
        if (message == CustomSongs::kUnplayableTerm) message = CustomSongs::kUnplayableText;
        services.showToastMessage(message);
    }
    Call(CustomSongScreens::Current().switchToNormalView);
    StopLoadingCustomSong();
}

// Moves the bar in stages: up to 0.5 for picking, lead-in and decoding, up to 0.8 for the
// analysis, and a last wait up to 1 before the game starts. The parameters are taken by value
// because the coroutine outlives the call that starts it.
engine::Routine SongSaveDataManager::CustomSongFlow(MusicSource source, std::shared_ptr<platform::FilePicker> picker,
                                                    std::function<void(float)> onProgress, SongDifficulty difficulty,
                                                    std::function<void(const std::string&)> onSongName) {
    // Its own copy of the run number. After a wait, a difference means that the flow was stopped
    // or replaced, and it must then leave the shared state alone.
    const int run = customSongRun_;
    const CustomSongScreens& screens = CustomSongScreens::Current();
    auto report = [&onProgress](float value) {
        if (onProgress) onProgress(value);
    };
    IsMusicLibraryExportCancel = false;
    float progress = 0.f;

    struct Pick {
        bool answered = false;
        std::optional<std::string> path;
    };
    // Shared with the callback, because a picker may answer after the flow is gone and must then
    // still write to a living object.
    auto pick = std::make_shared<Pick>();
    auto answer = [pick](std::optional<std::string> path) {
        pick->answered = true;
        // An empty path counts as a cancelled pick, the same as none.
        pick->path = path && !path->empty() ? std::move(path) : std::nullopt;
    };
    if (source == MusicSource::MusicLibrary) {
        Call(screens.switchToLoadingView);
        PickiOSMusicLibrary(answer);
    } else {
        // Without a picker the case is handled as a denied permission, so the settings callback
        // below has to test the pointer again.
        switch (picker ? picker->CheckReadPermission() : platform::ReadPermission::Denied) {
            case platform::ReadPermission::Denied:
                if (screens.showAlertDialog) {
                    screens.showAlertDialog("Permission Require!", "Allow the read permission to select your song",
                                            SongTerm("OK"), [picker] { if (picker) picker->OpenApplicationSettings(); },
                                            [] {});
                } else {
                    Log::Warning("[CustomSong] The read permission is denied");
                }
                co_return;
            case platform::ReadPermission::NotAsked:
                // The player starts again after answering.
                picker->RequestReadPermission();
                co_return;
            case platform::ReadPermission::Granted:
                if (const std::string why = picker->Unavailable(); !why.empty()) {
                    // Said to the player, not taken for a cancel.
                    if (const SongServices& services = SongServices::Current(); services.showToastMessage)
                        services.showToastMessage(why);
                }
                // Reached after the notice above as well: the pick is still made, and its answer
                // decides how the flow goes on.
                Call(screens.switchToLoadingView);
                picker->PickFile(kAudioMimeType, answer);
                break;
        }
    }
    while (!pick->answered) {
        // A desktop chooser answers from its own thread; its answer is taken here, on the main thread.
        if (picker) picker->Poll();
        // An answer that the poll just brought in is used in this frame instead of the next one.
        if (pick->answered) break;
        co_await engine::NextFrame{};
    }
    if (run != customSongRun_) co_return;
    // A cancel is no failure: the view goes back without a message.
    if (!pick->path) {
        Call(screens.switchToNormalView);
        co_return;
    }

    // A lead-in of about five seconds.
    while (progress < 0.2f) {
        // The bar rises by 0.1 a second, so this loop takes about two seconds and the next one
        // three.
        progress += 0.1f * engine::Time::deltaTime();
        report(progress);
        co_await engine::NextFrame{};
    }
    report(progress);
    while (progress < 0.5f) {
        progress += 0.1f * engine::Time::deltaTime();
        // Never past the half that the loaded file reports next.
        report(std::min(progress, 0.5f));
        co_await engine::NextFrame{};
    }

    std::shared_ptr<AudioClip> clip;
    // Captures the local by reference, which holds because the loader is awaited inside this same
    // frame.
    auto onClip = [&clip](std::shared_ptr<AudioClip> loaded) { clip = std::move(loaded); };
    engine::Routine load = LoadCustomMusicRunner(*pick->path, onClip);
    co_await std::move(load);
    if (run != customSongRun_) co_return;
    if (!clip) {
        FailCustomSong(CustomSongs::TitleOfPath(*pick->path) + " gives no song");
        co_return;
    }

    progress = 0.5f;
    report(progress);
    auto record = std::make_shared<RuntimeSongData>();
    record->id = CustomSongs::kRecordId;
    record->metadata.title = CustomSongs::TitleOfPath(*pick->path);
    record->metadata.author = "";
    record->isCustomSong = true;
    record->isUnlockByDefault = true;
    record->difficulty = difficulty;
    record->SetSong(clip);
    record->sheet = std::make_shared<GameSheet>();
    if (auto* app = ApplicationController::Instance; app && app->IsInit()) app->ResolveInjection(*record);
    // Covers a start without an initialised application, and an injection that leaves the pointer
    // unset.
    if (!record->songSaveDataManager) record->songSaveDataManager = this;
    // Published before the preparation, so that the check after it can tell whether this record is
    // still the current one.
    customSongData = record;
    if (onSongName) onSongName(record->metadata.title);

    // Maps the preparation's 0 to 1 onto the bar's 0.5 to 0.8: half way is 0.65.
    auto onPreparation = [&report](float p) { report(0.5f + 0.3f * p); };
    engine::Routine prepare = PrepareCustomSong(record, onPreparation, difficulty);
    co_await std::move(prepare);
    // A failed preparation has cleared customSongData and raised the run number, so the flow ends
    // here without a game.
    if (run != customSongRun_ || customSongData != record) co_return;

    progress = 0.8f;
    report(progress);
    while (progress < 1.f) {
        // At 0.05 a second the last fifth of the bar takes about four seconds.
        progress += 0.05f * engine::Time::deltaTime();
        report(std::min(progress, 1.f));
        co_await engine::NextFrame{};
    }
    report(1.f);
    if (run != customSongRun_) co_return;

    MainGamePlayData* play = mainGamePlayData;
    // The injected pointer comes first; the application is asked when nothing was injected.
    if (!play) {
        if (auto* app = ApplicationController::Instance) play = app->GetGameplayData<MainGamePlayData>();
    }
    // Cleared before the game starts, so a call to StopLoadingCustomSong from there has no routine
    // left to stop.
    prepareCustomSongRoutine = nullptr;
    if (!play) {
        Log::Error("[CustomSong] There is no play to start " + record->metadata.title + " in");
        co_return;
    }
    play->StartBattle(record, false);
}

// A load that runs to its end calls the callback once, with null on failure and the reason in
// lastLoadFailure. A hit in the cache is answered before the disk is looked at.
engine::Routine SongSaveDataManager::LoadCustomMusicRunner(
    std::string filePath, std::function<void(std::shared_ptr<AudioClip>)> OnLoadComplete) {
    auto complete = [&OnLoadComplete](std::shared_ptr<AudioClip> clip) {
        if (OnLoadComplete) OnLoadComplete(std::move(clip));
    };
    const CustomAudioType type = TryGetAudioType(filePath);
    lastLoadFailure.clear();
    if (auto it = customAudioClipCache.find(filePath); it != customAudioClipCache.end()) {
        // Moves the path to the end of the order, so the clip unused for longest is the first to
        // be dropped.
        std::erase(customAudioClipOrder_, filePath);
        customAudioClipOrder_.push_back(filePath);
        complete(it->second);
        co_return;
    }
    std::error_code ec;
    // With an error code the test does not throw; a path that cannot be examined counts as no
    // file.
    if (!std::filesystem::is_regular_file(filePath, ec)) {
        Log::Warning("Unable to locate converted song file.");
        lastLoadFailure = std::filesystem::exists(filePath, ec) ? "it is not a regular file" : "it does not exist";
        complete(nullptr);
        co_return;
    }

    // Opened by its path (never as a URL, where '#', '?' or '%' would name another file), decoded whole on a
    // worker; the content tells the decoder the type.
    Log::Info("[CustomSong] Decoding " + CustomSongs::TitleOfPath(filePath) + " (" + TypeName(type) + ")");
    // The worker gets its own copy of the path. A future from std::async waits for its worker when
    // destroyed, so tearing this routine down in mid-decode blocks until the decode ends.
    auto decode = std::async(std::launch::async, [filePath] {
        return AudioClip::Load(filePath, engine::audio::AudioClipLoadType::DecompressOnLoad);
    });
    // Waiting for zero seconds just asks for the state, so the main thread is not held up.
    engine::WaitUntil decoded{[&decode] { return decode.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    co_await decoded;
    engine::audio::ClipLoadResult loaded;
    // get() throws again what the worker threw; caught here, it takes the same way out as a
    // decoder error.
    try {
        loaded = decode.get();
    } catch (const std::exception& e) {
        loaded.error = e.what();
    }
    if (!loaded) {
        Log::Warning("Load Custom Song Faild " + loaded.error);
        lastLoadFailure = loaded.error;
        complete(nullptr);
        co_return;
    }
    customAudioClipCache[filePath] = loaded.clip;
    customAudioClipOrder_.push_back(filePath);
    // Drops clips from the front until the size fits. A dropped clip that a song still uses lives
    // on through its shared_ptr.
    while (customAudioClipOrder_.size() > kCustomAudioClipCacheSize) {
        customAudioClipCache.erase(customAudioClipOrder_.front());
        customAudioClipOrder_.erase(customAudioClipOrder_.begin());
    }
    complete(loaded.clip);
}

// Analyses the record's clip and fills the record's tempo and sheet, which must already exist. It
// returns no result: a failure goes through FailCustomSong, and the awaiting flow notices the
// changed run number.
engine::Routine SongSaveDataManager::PrepareCustomSong(std::shared_ptr<RuntimeSongData> record,
                                                       std::function<void(float)> OnProgressChange,
                                                       SongDifficulty difficulty) {
    auto report = [&OnProgressChange](float value) {
        if (OnProgressChange) OnProgressChange(value);
    };
    Log::Info("PlaySongDataByCustomMusic");
    CustomSongGameSheetGenerator generator(GetCustomSongSetting(difficulty));
    generator.isPathAvailable = true;
    generator.isTapAvailable = true;

    const std::shared_ptr<AudioClip> clip = record ? record->song() : nullptr;
    engine::audio::BeatAnalyzer& analyzer = beatAnalyzer();
    if (!clip || !analyzer.Start(clip)) {
        FailCustomSong("The audio has no samples to analyse");
        co_return;
    }
    report(0.f);
    // Logs once per tenth instead of once per frame: 0.37 gives 3 and "30%". Starting at -1 lets
    // the 0% line through.
    int loggedTenth = -1;
    while (!analyzer.isDone()) {
        const float p = analyzer.progress();
        report(p);
        if (const int tenth = static_cast<int>(p * 10.f); tenth != loggedTenth) {
            loggedTenth = tenth;
            Log::Info("[CustomSong] Analysis " + std::to_string(tenth * 10) + "%");
        }
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};

    // Refers into the shared analyzer. No co_await stands between here and its last use, so
    // another flow cannot start a new analysis in between.
    const engine::audio::BeatAnalysis& analysis = analyzer.result();
    float tempo = analysis.LargestTempo();
    // Written as a negation so that a NaN tempo is replaced too. The tempo is a divisor later on
    // and must be above zero.
    if (!(tempo > 0.f)) tempo = 96.f;
    Log::Info("[CustomSong] BPM: " + std::to_string(tempo));
    record->metadata.bpm = tempo;

    // One number from 0 to 4 picks the environment set and also steers the notes and roads, so
    // they vary together with the clip's name.
    const int seed = CustomSongs::SeedOfName(clip->name());
    GameSheet& sheet = *record->sheet;
    sheet.noteMinShowTime = 1.5f;
    sheet.envSetType = static_cast<EnvSetType>(seed);
    Log::Info("[CustomSong] Seed " + std::to_string(seed) + ", environment set " + std::to_string(seed));

    if (analysis.onsets.empty()) {
        // Silence or a drone: nothing to play.
        FailCustomSong("The audio has no onsets");
        co_return;
    }
    std::vector<float> beatTimes;
    beatTimes.reserve(analysis.onsets.size());
    // A note sits in the middle of its onset: one at 2.0 s with length 0.4 gives 2.2.
    for (const auto& onset : analysis.onsets) beatTimes.push_back(onset.time + onset.length * 0.5f);
    sheet.normalNoteDatas = generator.GetNormalNoteData(beatTimes, tempo, seed, IsIndicateNextNote);

    std::vector<float> segments = analysis.segments;
    // Sorted in a copy, because the road step takes the gap between neighbours and would read a
    // negative one as close.
    std::sort(segments.begin(), segments.end());
    CustomSongs::RoadsAndTaps roads = CustomSongs::PathNotesFromSegments(segments, tempo, customSongPathBPMRange, seed);
    sheet.pathNoteDatas = std::move(roads.pathNotes);
    // The segments that joined no road serve twice, as taps and as the times given for the
    // environment changes.
    sheet.tapNoteDatas = generator.GetTapNoteData(roads.tapTimes, tempo);
    sheet.enviromentChangeSet = generator.GetEnvironmentData(roads.tapTimes);
    // Comes after the notes, roads and taps are in the sheet, since it works on the whole record.
    generator.RemoveOverlayNote(*record);
    customSongData = record;
    Log::Info("[CustomSong] Sheet of " + record->metadata.title + ": " + std::to_string(sheet.normalNoteDatas.size()) +
              " notes, " + std::to_string(sheet.tapNoteDatas.size()) + " taps, " +
              std::to_string(sheet.pathNoteDatas.size()) + " road nodes");
    co_await engine::NextFrame{};
}
