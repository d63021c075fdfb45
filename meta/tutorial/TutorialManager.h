#pragma once
// Teaches the three kinds of note inside a play, before the song's clock starts: the lessons not finished yet
// that the song can show run in the order normal notes, tap notes, path notes. A lesson shows its explanation
// page, then spawns practice notes until the player has hit its goal. While a lesson runs the play does not
// count: the game-play data and the player read isInTutorial. A finished lesson is stored and never comes again.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "framework/GameSystem/LifeCycles.h"
#include "game/sheets/GameSheet.h"

class AudioController;
class MainGamePlayData;
class NoteBehaviourBase;
class NoteBehaviour_Path;
class PathRoad;
class Player;
namespace engine::audio {
class AudioClip;
}
namespace ZelkorGames {
class JuicyText;
class PoolableObject;
}  // namespace ZelkorGames

class TutorialManager : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    enum class TutorialType { Normal = 0, Tap = 1, Path = 2 };

    static constexpr const char* PP_Tutorial_Step = "TutorialStep_";
    // The scene data of the lessons (the path pattern), in assets/resources.
    static constexpr const char* kResource = "TutorialManager";

    // The goal mode: simple goals when on (the service start-up turns it on).
    static bool IsSimpleTutorial() { return isSimpleTutorial_; }
    static void SetIsSimpleTutorial(bool value) { isSimpleTutorial_ = value; }
    // The hits a lesson asks for in the current goal mode.
    static int Goal(TutorialType type);

    // The font prefix of the localisation glue for a text; the UI's start-up fills it (none: no prefix).
    static inline std::function<std::string(const engine::ui::Text*)> fontPrefix;

    // Pooled templates of the practice notes and roads; the play's own when not set.
    ZelkorGames::PoolableObject* noteObjectPrefab = nullptr;
    ZelkorGames::PoolableObject* noteObjectPrefab_tap = nullptr;
    ZelkorGames::PoolableObject* pathRoadPrefab = nullptr;
    // The lesson's description line and the counter of hits against the goal (made on first use when the
    // scene sets none).
    ZelkorGames::JuicyText* tutorialTextDes = nullptr;
    engine::ui::Text* tutorialTextDes_TMP = nullptr;
    ZelkorGames::JuicyText* tutorialTextMission = nullptr;
    std::shared_ptr<engine::audio::AudioClip> missionCompleteSFX;
    engine::Ref<engine::ParticleSystem> missionCompleteVFX;
    bool isInTutorial = false;
    int tutorialMissionValue_max = 0;
    int tutorialMissionValue_current = 0;
    Player* player = nullptr;                      // injected
    AudioController* audioController = nullptr;    // injected
    MainGamePlayData* mainGamePlayData = nullptr;  // injected
    // The normal lesson's note places, in order.
    std::array<NormalNoteTrack, 8> randomTrackPool{NormalNoteTrack::Top,      NormalNoteTrack::RightButtom,
                                                   NormalNoteTrack::Left,     NormalNoteTrack::RightTop,
                                                   NormalNoteTrack::Buttom,   NormalNoteTrack::LeftTop,
                                                   NormalNoteTrack::Right,    NormalNoteTrack::LeftButtom};
    // The path lesson's road pattern, times relative to the spawn. Without one complete road (a Start record
    // to an End record) the path lesson is skipped.
    std::vector<PathNoteData> pathNoteDatas;

    void VisitInjections(engine::Injector& injector) override;
    // Reads the lessons' scene data, clears both texts and leaves the tutorial.
    void Init() override;
    void OnDestroy() override;

    static bool CheckIfTutorialShowed(TutorialType type);
    static void MarkTutorialShowed(TutorialType type);
    static std::string TypeName(TutorialType type);

    // Clears the description and the counter at once.
    void ClearView();
    // On every note hit: while a lesson runs, one more hit shown as "{0} / {1}" (count, goal).
    void AddTutorialMissionValue();
    void PlayMissionCompleteFX();
    // The due lessons; the play runs it to its end.
    engine::Routine TryShowTutorial();
    engine::Routine Tutorial_Normal() { return Lesson(TutorialType::Normal); }
    engine::Routine Tutorial_Tap() { return Lesson(TutorialType::Tap); }
    engine::Routine Tutorial_Path() { return Lesson(TutorialType::Path); }
    // One copy of the path pattern from the play's clock on: the last road built (null when none) and every
    // road note of the copy.
    PathRoad* GeneratePathRoad(std::vector<NoteBehaviour_Path*>& pathNotes);

    // Reads {"pathNoteDatas": [{"beatTime", "path_angle", "notePathStat": "Start"|"Middle"|"End"}]}; a pattern
    // without a complete road is refused with a logged error and leaves no pattern.
    bool LoadSceneData(const nlohmann::json& fields);
    // The pattern holds a Start record followed by an End record with the segment between them.
    static bool HasCompleteRoad(const std::vector<PathNoteData>& pattern);

    // The practice notes the running lesson made (the headless lesson player reads them).
    const std::vector<engine::Ref<NoteBehaviourBase>>& lessonNotes() const { return lessonNotes_; }

private:
    engine::Routine Lesson(TutorialType type);
    void SpawnNormal();
    void SpawnTap();
    void RecoverLessonObjects();
    void EnsureTexts();
    // The term's translation behind the description's font prefix.
    std::string DescriptionText(const char* term) const;
    void AnimateDes(const std::string& text);
    void AnimateMission(const std::string& text);
    ZelkorGames::PoolableObject* NoteTemplate() const;
    ZelkorGames::PoolableObject* TapTemplate() const;
    ZelkorGames::PoolableObject* RoadTemplate() const;
    float Clock() const;

    static inline bool isSimpleTutorial_ = false;

    std::vector<engine::Ref<NoteBehaviourBase>> lessonNotes_;
    std::vector<engine::Ref<PathRoad>> lessonRoads_;
    std::size_t trackIndex_ = 0;
    std::size_t intervalIndex_ = 0;
    engine::Ref<engine::GameObject> textCanvas_;
};
