/*
 * Teaches the note types before a song by letting the player practise them. TryShowTutorial
 * collects the lessons that are still unseen and that the song needs, then awaits Lesson for each:
 * it shows a page, waits until it closes, and spawns practice notes at fixed intervals until the
 * mission count reaches its goal. The count rises through AddTutorialMissionValue, called from
 * outside this class, while the loop only watches it. Init has to run first, because the path
 * lesson is left out without a loaded road pattern. Finished lessons are remembered in the player
 * prefs.
 */
#include "meta/tutorial/TutorialManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/DataAsset.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/Utility/GlobalTimer.h"
#include "framework/Utility/JuicyText.h"
#include "framework/Utility/ObjectPool.h"
#include "game/audio/AudioController.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/NoteBehaviour.h"
#include "game/play/NoteBehaviour_Path.h"
#include "game/play/NoteBehaviour_Tap.h"
#include "game/play/PathRoad.h"
#include "game/play/Player.h"
#include "game/songs/RuntimeSongData.h"
#include "meta/services/AnalyticsManager.h"
#include "meta/tutorial/TutorialAutoplay.h"
#include "platform/localization/Localization.h"
#include "viewsystem/ViewController.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using ZelkorGames::ViewSystem::ViewController;
using Type = TutorialManager::TutorialType;

// Seconds a lesson page may take to come up before the lesson goes on without it.
constexpr float kPageShowTimeout = 3.f;

// What differs between the three lessons.
struct LessonSpec {
    const char* page;
    const char* showEvent;
    const char* finishEvent;
    const char* descriptionTerm;
    const char* completeTerm;
    std::vector<float> intervals;  // a cycle, stepped after each spawn
    // A head start for the first spawn. The path lesson starts at 8 of 10, so its first road is
    // made after about 2 seconds of the loop, not 10.
    float timerAtStart;
    // Seconds waited before the spawn timer starts to count, on top of what timerAtStart leaves.
    float waitBeforeLoop;
};

// The specs are function statics, so the reference Lesson keeps stays valid across its
// suspensions.
const LessonSpec& SpecOf(Type type) {
    static const LessonSpec normal{"Tutorial_NoteHit", "show_newplayer1", "click_newplayer1", "Tutorial/Note_Normal_Des",
                                   "Tutorial/complete", {1.875f, 1.875f}, 0.f, 0.f};
    static const LessonSpec tap{"Tutorial_NoteTap", "show_newplayer3", "click_newplayer3", "Tutorial/Note_Tap_Des",
                                "Finish", {2.8125f, 2.8125f}, 1.f, 1.f};
    static const LessonSpec path{"Tutorial_NotePath", "show_newplayer2", "click_newplayer2", "Tutorial/Note_Path_Des",
                                 "Finish", {10.f}, 8.f, 1.f};
    switch (type) {
        case Type::Tap: return tap;
        case Type::Path: return path;
        default: return normal;
    }
}

// Accepts the enum's number or its name. The cast relies on the enum's values being 0, 1 and 2, so
// 3 or -1 throws, as does a value that is neither integer nor string; LoadSceneData catches all of
// these.
PathStat PathStatFromJson(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        const int n = v.get<int>();
        if (n < 0 || n > 2) throw std::runtime_error("notePathStat " + std::to_string(n) + " is none of 0, 1, 2");
        return static_cast<PathStat>(n);
    }
    const std::string s = v.get<std::string>();
    if (s == "Start") return PathStat::Start;
    if (s == "Middle") return PathStat::Middle;
    if (s == "End") return PathStat::End;
    throw std::runtime_error("notePathStat \"" + s + "\" is none of Start, Middle, End");
}

// Clears the lesson state when a play ends in the middle of a lesson (its routine is dropped unfinished).
struct LessonScope {
    // Set to null by the owner once it has put the state back itself, which turns the destructor
    // into a no-op.
    TutorialManager* tutorial;
    // Points at a local of TryShowTutorial that is declared before the scope and so outlives it.
    bool* restoreGameReady;
    ~LessonScope() {
        if (!tutorial) return;
        tutorial->isInTutorial = false;
        // Only when the tutorial itself had switched the flag off; otherwise the play's own value
        // stays.
        if (*restoreGameReady) MainGamePlayData::isGameReady = true;
    }
};

}  // namespace

// The number of hits that ends a lesson. A goal of 0 for the normal lesson makes Lesson show the
// page and finish without any practice.
int TutorialManager::Goal(TutorialType type) {
    const bool simple = IsSimpleTutorial();
    switch (type) {
        case TutorialType::Normal: return simple ? 0 : 3;
        case TutorialType::Tap: return simple ? 1 : 3;
        case TutorialType::Path: return simple ? 32 : 64;
    }
    return 0;
}

// These names are part of the saved key, so changing one makes its lesson count as unseen for
// players who already did it.
std::string TutorialManager::TypeName(TutorialType type) {
    switch (type) {
        case TutorialType::Tap: return "Tap";
        case TutorialType::Path: return "Path";
        default: return "Normal";
    }
}

bool TutorialManager::CheckIfTutorialShowed(TutorialType type) {
    // A key that was never written reads as 0, meaning not shown yet.
    return PlayerPrefsProvider::GetInt(PP_Tutorial_Step + TypeName(type), 0) != 0;
}

void TutorialManager::MarkTutorialShowed(TutorialType type) { PlayerPrefsProvider::SetInt(PP_Tutorial_Step + TypeName(type), 1); }

void TutorialManager::VisitInjections(engine::Injector& injector) {
    injector.Field(player);
    injector.Field(audioController);
    injector.Field(mainGamePlayData);
}

void TutorialManager::Init() {
    const std::string path = engine::Paths::InAssets(std::string("resources/") + kResource + ".json");
    try {
        // A missing file is no error here: the pattern stays as it was, and TryShowTutorial checks
        // it again before using it.
        if (std::filesystem::exists(path)) LoadSceneData(engine::AssetDatabase::ReadJson(path).value("fields", nlohmann::json::object()));
    } catch (const std::exception& e) {
        pathNoteDatas.clear();
        engine::Log::Error(std::string("Tutorial: ") + path + " is unreadable, the path lesson is skipped: " + e.what());
    }
    ClearView();
    isInTutorial = false;
}

void TutorialManager::OnDestroy() {
    // The texts hang under the view system's canvas, not under this object, so they would stay
    // behind without this.
    if (textCanvas_) gameObject()->world().Destroy(textCanvas_.get());
}

// One Start with an End somewhere after it is enough. Start, Middle, End passes; End, Start does
// not, since the End comes before any Start.
bool TutorialManager::HasCompleteRoad(const std::vector<PathNoteData>& pattern) {
    bool started = false;
    for (const auto& record : pattern) {
        if (record.notePathStat == PathStat::Start) started = true;
        else if (record.notePathStat == PathStat::End && started) return true;
    }
    return false;
}

bool TutorialManager::LoadSceneData(const nlohmann::json& fields) {
    // The records are gathered in a local and moved over only when all are good, so a half-read
    // pattern never gets into use; a failure also drops the pattern held before.
    std::vector<PathNoteData> pattern;
    try {
        for (const auto& r : fields.value("pathNoteDatas", nlohmann::json::array())) {
            PathNoteData d;
            // beatTime and notePathStat are required, and a record without either rejects the
            // whole pattern. Only the angle has a default.
            d.beatTime = r.at("beatTime").get<float>();
            d.path_angle = r.value("path_angle", 0.f);
            d.notePathStat = PathStatFromJson(r.at("notePathStat"));
            pattern.push_back(d);
        }
    } catch (const std::exception& e) {
        pathNoteDatas.clear();
        engine::Log::Error(std::string("Tutorial: the path lesson's pattern is unreadable, the path lesson is skipped: ") + e.what());
        return false;
    }
    if (!HasCompleteRoad(pattern)) {
        pathNoteDatas.clear();
        engine::Log::Error("Tutorial: the path lesson's pattern has no complete road (a Start record to an End record), "
                           "the path lesson is skipped");
        return false;
    }
    pathNoteDatas = std::move(pattern);
    return true;
}

// This and the two getters below prefer the prefab set on the tutorial and fall back to the play's
// template. The result is null when neither exists, which callers must check.
ZelkorGames::PoolableObject* TutorialManager::NoteTemplate() const {
    return noteObjectPrefab ? noteObjectPrefab : (mainGamePlayData ? mainGamePlayData->noteObjectTemplate : nullptr);
}
ZelkorGames::PoolableObject* TutorialManager::TapTemplate() const {
    return noteObjectPrefab_tap ? noteObjectPrefab_tap : (mainGamePlayData ? mainGamePlayData->noteObjectTemplate_tap : nullptr);
}
ZelkorGames::PoolableObject* TutorialManager::RoadTemplate() const {
    return pathRoadPrefab ? pathRoadPrefab : (mainGamePlayData ? mainGamePlayData->pathRoadTemplate : nullptr);
}

float TutorialManager::Clock() const { return mainGamePlayData ? mainGamePlayData->gameTimeCounter : 0.f; }

// Builds only the texts that are not set yet, so repeated calls are fine. Without a view
// controller or canvas the texts stay null, and the lessons run on without them.
void TutorialManager::EnsureTexts() {
    if (tutorialTextDes && tutorialTextMission) return;
    auto* views = ViewController::Instance.get();
    engine::ui::Canvas* root = views ? views->GetCanvas() : nullptr;
    if (!root) return;
    // Under the lesson pages (which sort at 90), above the play's display.
    engine::GameObject* canvasObject = gameObject()->world().CreateGameObject("TutorialTexts", root->transform());
    auto* rect = engine::ui::EnsureRectTransform(*canvasObject);
    // Anchors at opposite corners with no extra size stretch the canvas over its whole parent.
    rect->SetAnchorMin({0.f, 0.f});
    rect->SetAnchorMax({1.f, 1.f});
    rect->SetSizeDelta({0.f, 0.f});
    auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 80;
    textCanvas_ = engine::Ref<engine::GameObject>(canvasObject);
    // y is measured up from the centre of the canvas, so the description at 560 sits above the
    // counter at 420.
    auto makeText = [&](const char* name, float y, int size) {
        engine::GameObject* go = gameObject()->world().CreateGameObject(name, canvasObject->transform());
        auto* rt = engine::ui::EnsureRectTransform(*go);
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetSizeDelta({960.f, 150.f});
        rt->SetAnchoredPosition({0.f, y});
        auto* text = go->AddComponent<engine::ui::Text>();
        text->SetFontSize(size);
        text->alignment = engine::ui::TextAnchor::MiddleCenter;
        // The texts lie over the play area and must not catch the player's touches.
        text->SetRaycastTarget(false);
        return text;
    };
    if (!tutorialTextDes) {
        tutorialTextDes_TMP = makeText("TutorialDes", 560.f, 48);
        tutorialTextDes = tutorialTextDes_TMP->gameObject()->AddComponent<ZelkorGames::JuicyText>();
    }
    if (!tutorialTextMission) {
        tutorialTextMission = makeText("TutorialMission", 420.f, 64)->gameObject()->AddComponent<ZelkorGames::JuicyText>();
        // Road notes come several a second: each hit bumps the counter without fading it, so every count reads.
        tutorialTextMission->isChangeOpacity = false;
        tutorialTextMission->startScale = {1.3f, 1.3f, 1.3f};
        tutorialTextMission->animationDuration = 0.2f;
    }
}

void TutorialManager::ClearView() {
    if (tutorialTextDes) tutorialTextDes->ClearTextInstant();
    if (tutorialTextMission) tutorialTextMission->ClearTextInstant();
}

// The optional font prefix goes in front of the translated term; without a fontPrefix function the
// translation stands alone.
std::string TutorialManager::DescriptionText(const char* term) const {
    return (fontPrefix ? fontPrefix(tutorialTextDes_TMP) : "") + platform::Localization::GetTranslation(term);
}

void TutorialManager::AnimateDes(const std::string& text) {
    if (tutorialTextDes) tutorialTextDes->SetTextAnimation(text, false);
}

void TutorialManager::AnimateMission(const std::string& text) {
    if (tutorialTextMission) tutorialTextMission->SetTextAnimation(text, false);
}

void TutorialManager::AddTutorialMissionValue() {
    // A hit that arrives once the tutorial is over must not change the count or bring the counter
    // back on screen.
    if (!isInTutorial) return;
    // There is no upper limit: two hits in one frame can give 4 / 3, and the lesson loop still
    // ends because it tests for less than the goal.
    ++tutorialMissionValue_current;
    AnimateMission(fmt::format("{} / {}", tutorialMissionValue_current, tutorialMissionValue_max));
}

void TutorialManager::PlayMissionCompleteFX() {
    if (audioController && missionCompleteSFX) audioController->PlaySFX(missionCompleteSFX, AudioController::AudioOutput::Sfx);
    if (missionCompleteVFX) missionCompleteVFX->Play();
}

engine::Routine TutorialManager::TryShowTutorial() {
    // Declared ahead of the scope, whose destructor reads it.
    bool restoreGameReady = false;
    LessonScope scope{this, &restoreGameReady};
    isInTutorial = true;
    // With no song or sheet, only the normal lesson can be due.
    const GameSheet* sheet = MainGamePlayData::currentSongData ? MainGamePlayData::currentSongData->sheet.get() : nullptr;
    std::vector<TutorialType> due;
    if (!CheckIfTutorialShowed(TutorialType::Normal)) due.push_back(TutorialType::Normal);
    // A lesson whose notes the song lacks is left out but not marked, so it comes up with the
    // first song that has them.
    if (!CheckIfTutorialShowed(TutorialType::Tap) && sheet && !sheet->tapNoteDatas.empty()) due.push_back(TutorialType::Tap);
    if (!CheckIfTutorialShowed(TutorialType::Path) && sheet && !sheet->pathNoteDatas.empty()) {
        // A lesson that could never reach its goal would hold the play forever.
        if (HasCompleteRoad(pathNoteDatas) && RoadTemplate()) due.push_back(TutorialType::Path);
        else engine::Log::Error("Tutorial: the path lesson has no complete road to practise on; it is skipped");
    }
    EnsureTexts();
    ClearView();
    if (due.empty()) {
        isInTutorial = false;
        // The state is already put back, so the scope has nothing left to do.
        scope.tutorial = nullptr;
        co_return;
    }

    // A run played by touches of a script takes the lessons through a lesson player of its own.
    const auto lessonPlayer = TutorialAutoplay::TakeOver(*this);
    for (TutorialType type : due) {
        co_await engine::WaitForSeconds{0.5f};
        tutorialMissionValue_current = 0;
        // Must be set before Lesson starts, which reads it to decide whether there is any practice
        // at all.
        tutorialMissionValue_max = Goal(type);
        co_await Lesson(type);
    }

    // Holds the play back through the closing pause. If the routine is dropped during that wait,
    // restoreGameReady tells the scope to switch the flag on again.
    MainGamePlayData::isGameReady = false;
    restoreGameReady = true;
    co_await engine::WaitForSeconds{1.5f};
    AnimateDes(DescriptionText("Tutorial/ShowTime"));
    MainGamePlayData::isGameReady = true;
    restoreGameReady = false;
    isInTutorial = false;
    scope.tutorial = nullptr;
}

// Takes one lesson from its page to its finish event. Only the two finished ends mark the lesson
// as shown; a lesson that is dropped or skipped stays unmarked and comes back at a later play.
engine::Routine TutorialManager::Lesson(TutorialType type) {
    const LessonSpec& spec = SpecOf(type);
    AnalyticsManager::LogCustomEvent(spec.showEvent, {});
    auto* views = ViewController::Instance.get();
    if (views && views->IsViewPageExsit(spec.page)) {
        auto shown = views->ShowOverlayViewPage(spec.page);
        if (shown) co_await *shown;
        // The page counts as live only once its show has begun; a page that never comes up holds nothing.
        auto live = [page = spec.page] {
            // Looked up afresh on each call, since the controller may go away during the wait; the
            // page then counts as closed.
            auto* v = ViewController::Instance.get();
            return v && v->IsViewPageExsit(page) && v->IsOverPageLive(page, false);
        };
        // Unscaled time lets the timeout run out even when the game's time scale is 0.
        for (float waited = 0.f; !live() && waited < kPageShowTimeout; waited += engine::Time::unscaledDeltaTime())
            co_await engine::NextFrame{};
        // Holds the lesson until the page is closed. If the page never came up, the condition is
        // already false and the lesson goes straight on.
        engine::WaitWhile pageLive{live};
        co_await pageLive;
    } else {
        engine::Log::Warning(std::string("Tutorial: no page ") + spec.page + " to explain the lesson");
    }

    // With a goal of 0, seeing the page is the whole lesson.
    if (type == TutorialType::Normal && tutorialMissionValue_max <= 0) {
        AnimateDes("");
        AnimateMission("");
        MarkTutorialShowed(type);
        AnalyticsManager::LogCustomEvent(spec.finishEvent, {});
        co_return;
    }

    AnimateDes(DescriptionText(spec.descriptionTerm));
    AnimateMission(fmt::format("{} / {}", tutorialMissionValue_current, tutorialMissionValue_max));
    float timer = spec.timerAtStart;
    // Both counters are shared by all lessons, so each one starts again at its first interval and
    // track.
    intervalIndex_ = 0;
    trackIndex_ = 0;
    if (spec.waitBeforeLoop > 0.f) co_await engine::WaitForSeconds{spec.waitBeforeLoop};

    bool spawnedAny = false;
    while (tutorialMissionValue_current < tutorialMissionValue_max) {
        if (mainGamePlayData) mainGamePlayData->ForceStepGameTime();
        timer += ZelkorGames::GlobalTimer::deltaTime();
        const float interval = spec.intervals[intervalIndex_ % spec.intervals.size()];
        // At most one spawn per frame. The interval is subtracted rather than the timer zeroed, so
        // the rhythm doesn't drift: 1.9 against 1.875 carries 0.025 over to the next spawn.
        if (timer > interval) {
            timer -= interval;
            // Notes that were hit stay in the list until the lesson ends, so its size grows
            // exactly when a spawn made something.
            const std::size_t before = lessonNotes_.size();
            switch (type) {
                case TutorialType::Normal: SpawnNormal(); break;
                case TutorialType::Tap: SpawnTap(); break;
                case TutorialType::Path: {
                    std::vector<NoteBehaviour_Path*> notes;
                    GeneratePathRoad(notes);
                    for (auto* n : notes) lessonNotes_.emplace_back(n);
                    break;
                }
            }
            // Nothing to practise on (no template, a road without notes): the goal can't be reached.
            if (lessonNotes_.size() == before && !spawnedAny) {
                engine::Log::Error("Tutorial: the " + TypeName(type) + " lesson made nothing to practise on; it is skipped");
                RecoverLessonObjects();
                ClearView();
                co_return;
            }
            spawnedAny = true;
        }
        // Gives the frame back, so hits can raise the count before the next check.
        co_await engine::NextFrame{};
    }

    // Practice notes still on their way must not reach the player once the goal is met.
    RecoverLessonObjects();
    const std::string complete = DescriptionText(spec.completeTerm);
    // All of this happens within one frame; the branches differ only in the order of text, sound
    // and effects.
    if (type == TutorialType::Normal) {
        AnimateDes(complete);
        PlayMissionCompleteFX();
        if (player) player->PlayFinalNoteHitVFX();
    } else {
        if (player) player->PlayFinalNoteHitVFX();
        AnimateDes(complete);
    }
    if (tutorialTextMission) tutorialTextMission->ClearTextInstant();
    if (type != TutorialType::Normal) PlayMissionCompleteFX();
    MarkTutorialShowed(type);
    AnalyticsManager::LogCustomEvent(spec.finishEvent, {});
}

// Puts one practice note on the next track of randomTrackPool, which must not be empty because its
// size is used as a divisor.
void TutorialManager::SpawnNormal() {
    const std::vector<float>& intervals = SpecOf(TutorialType::Normal).intervals;
    auto* note = NoteTemplate() ? ZelkorGames::ObjectPoolManager::GetObject<NoteBehaviour>(
                                      NoteTemplate(), engine::Vector3{}, engine::Quaternion::Identity(), nullptr)
                                : nullptr;
    if (note) {
        // The note is due 2 seconds after it is made: spawned at clock 10, its beat is 12.
        note->Init(Clock() + 2.f, NormalNoteData::GetDestinationPointByNoteTrack(randomTrackPool[trackIndex_ % randomTrackPool.size()]));
        note->SetIsTutorialUse(true);
        note->SetNumberView(1);
        lessonNotes_.emplace_back(note);
    }
    intervalIndex_ = (intervalIndex_ + 1) % intervals.size();
    // Looks at the gap to the note after this one. A gap of 0.5 seconds or less would keep both on
    // one track; with the present 1.875 the track changes every time.
    if (intervals[intervalIndex_] > 0.5f) trackIndex_ = (trackIndex_ + 1) % randomTrackPool.size();
}

void TutorialManager::SpawnTap() {
    const std::vector<float>& intervals = SpecOf(TutorialType::Tap).intervals;
    auto* note = TapTemplate() ? ZelkorGames::ObjectPoolManager::GetObject<NoteBehaviour_Tap>(
                                     TapTemplate(), engine::Vector3{}, engine::Quaternion::Identity(), nullptr)
                               : nullptr;
    if (note) {
        // Tap notes all go to the origin, so no track is picked.
        note->Init(Clock() + 2.f, engine::Vector3{});
        note->SetIsTutorialUse(true);
        lessonNotes_.emplace_back(note);
    }
    intervalIndex_ = (intervalIndex_ + 1) % intervals.size();
}

// Builds a road for each Start to End run of the pattern and returns the last one, or null if none
// was made. The notes of all roads go into pathNotes, which is emptied first; the caller keeps
// them, while the roads are kept here for RecoverLessonObjects.
PathRoad* TutorialManager::GeneratePathRoad(std::vector<NoteBehaviour_Path*>& pathNotes) {
    pathNotes.clear();
    PathRoad* last = nullptr;
    ZelkorGames::PoolableObject* roadTemplate = RoadTemplate();
    std::vector<PathNoteData> segment;
    // Copied on purpose: the stored pattern keeps its relative times, so it can be laid down again
    // at each interval.
    for (PathNoteData record : pathNoteDatas) {
        // With the clock at 20, a record at 1.5 is due at 23.5.
        record.beatTime = Clock() + record.beatTime + 2.f;
        switch (record.notePathStat) {
            case PathStat::Start:
                // Drops whatever came before, so records ahead of a Start never end up in its
                // road.
                segment.clear();
                segment.push_back(record);
                break;
            case PathStat::Middle: segment.push_back(record); break;
            case PathStat::End: {
                segment.push_back(record);
                if (!roadTemplate) break;
                auto* road = ZelkorGames::ObjectPoolManager::GetObject<PathRoad>(roadTemplate, engine::Vector3{},
                                                                                engine::Quaternion::Identity(), nullptr);
                if (!road) break;
                road->gameObject()->SetActive(true);
                for (auto* note : road->Init_ForTutorial(segment)) pathNotes.push_back(note);
                lessonRoads_.emplace_back(road);
                last = road;
                break;
            }
        }
    }
    return last;
}

void TutorialManager::RecoverLessonObjects() {
    // Notes already gone went back to their pool on their own; a second return is ignored by the pool.
    for (auto& note : lessonNotes_)
        if (note && note->gameObject()->activeSelf()) note->RecoverSelf();
    for (auto& road : lessonRoads_)
        if (road && road->gameObject()->activeSelf()) road->RecoverSelf();
    // Emptied for the next lesson, and so that TutorialAutoplay, which steers by this list, no
    // longer finds the old notes.
    lessonNotes_.clear();
    lessonRoads_.clear();
}
