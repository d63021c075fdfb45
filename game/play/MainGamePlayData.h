#pragma once
// The game's one game-play data: the rules of a play of a song. The game-play controller drives it through
// one play (reset, enter, play, leave, success or lose, result, end, with the fail-and-continue flow); notes,
// the rider and the screens read and call it during the play.
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "framework/GameSystem/GamePlayController.h"
#include "game/play/NoteRating.h"
#include "game/sheets/GameSheet.h"

namespace engine {
class GameObject;
namespace audio {
class AudioClip;
}
}  // namespace engine

class RuntimeSongData;
class AudioController;
class BPMController;
class EnvironmentController;
class LevelManager;
class Player;
class SceneObjectStateManager;
class SongSaveDataManager;
class NoteAgent;
namespace ZelkorGames {
class PoolableObject;
}

class MainGamePlayData
    : public engine::CloneableAsset<MainGamePlayData, ZelkorGames::GameSystem::DataAssetGamePlayData> {
public:
    static constexpr float preWaitingTime = -3.f;
    static constexpr int sodaCount = 12;
    static constexpr float preSodaPendingTime = 1.5f;
    static constexpr float sodaInterval = 0.2f;
    static constexpr int continueAvailableTimes = 3;
    static constexpr int heartCountMax = 4;
    static constexpr const char* PP_LastNotFinishedSongID = "LastNotFinishedSongID";
    static constexpr const char* PP_IsFirstDie = "IsFirstDie";

    // A kind of currency (by its number; Coin is 1) and an amount.
    struct ResultCurrency {
        int type = 1;
        int amount = 0;
    };

    // What one finished play gives the result page.
    struct GameResultInfo {
        bool isSongFirstPlay = false;
        float hitRate = 0.f;
        NormalNoteData killNote;
        float playTimeCompleteProgress = 0.f;
        ResultCurrency currency;
        std::shared_ptr<RuntimeSongData> songData;
        bool isFullCombo = false;
        int score = 0;

        GameResultInfo() = default;
        GameResultInfo(std::shared_ptr<RuntimeSongData> songData, bool isFullCombo, float hitRate,
                       float playTimeCompleteProgress, int score, NormalNoteData killNote, ResultCurrency currency,
                       bool isSongFirstPlay);
    };

    // The song being played, and the one the lobby should start next.
    static inline std::shared_ptr<RuntimeSongData> currentSongData;
    static inline std::shared_ptr<RuntimeSongData> perferNextSong;
    // Past the play's preparation: notes and roads act only while it is set.
    static inline bool isGameReady = false;
    // The continue page's answer; empty until the player has answered.
    static inline std::optional<bool> isContinueResult;
    static inline bool isLastGameHighScore = false;

    // The currency store lives above this layer, so start-up hands over how coins reach it.
    static inline std::function<void(int amount, const std::string& des)> addCoinsToStore;

    // Services, filled by injection at start-up.
    AudioController* audioController = nullptr;
    EnvironmentController* environmentController = nullptr;
    SongSaveDataManager* songsaveDataManager = nullptr;
    SceneObjectStateManager* sceneObjectStateManager = nullptr;
    Player* player = nullptr;
    LevelManager* levelManager = nullptr;
    BPMController* bpmController = nullptr;

    // Pooled templates of the notes and the path road, set by the scene.
    ZelkorGames::PoolableObject* noteObjectTemplate = nullptr;
    ZelkorGames::PoolableObject* noteObjectTemplate_tap = nullptr;
    ZelkorGames::PoolableObject* sodaObjectTemplate = nullptr;
    ZelkorGames::PoolableObject* pathRoadTemplate = nullptr;

    float gameTimeCounter = 0.f;
    engine::Vector2 nodeTimeRange;
    int fullComboCount = 0;
    std::vector<std::shared_ptr<NoteAgent>> allLevelNoteAgent;
    float gameEndingTime = std::numeric_limits<float>::infinity();
    float score = 0.f;
    float score_Full = 0.f;
    float lastNoteTime = 0.f;
    bool resultPageEnd = true;
    bool isDirectToGameWhileEnterLobby = false;
    bool isResultEnterSkin = false;
    int continueTimes = 0;
    std::string tut_die_img = "TutorialHeart";
    std::shared_ptr<engine::audio::AudioClip> continueSfx;
    GameResultInfo LastGameResultInfo;
    // Coins earned in this play.
    int accumlateCurrencyAmount = 0;
    NormalNoteData killNote;
    int hitCount = 0;
    int comboCount = 0;
    int lastComboRatio = 0;
    int heartCount = heartCountMax;
    std::shared_ptr<engine::audio::AudioClip> crowdSfx;
    std::shared_ptr<engine::audio::AudioClip> fullComboSfx;
    // One colour per rating (Perfect, Good, OK).
    std::vector<engine::Color> noteRateColor = {
        {0.38f, 0.98f, 1.f, 1.f}, {0.99f, 0.64f, 1.f, 1.f}, {1.f, 0.85f, 0.35f, 1.f}};
    float lastScore = 0.f;
    bool IsLastPlayBattle = false;
    bool IsLastPlayCustom = false;
    bool isQuit = false;
    float note_minShowTime = 1.25f;

    // The combo text shown by the in-game display; the screens read it.
    std::string comboText;
    engine::Event<const std::string&> OnComboTextChanged;
    // The combo particles of a tier (0: stop them).
    engine::Event<int> OnComboParticles;
    // Every rating of this play, counted (the result file reads them), and the misses.
    int ratingCounts[3] = {0, 0, 0};
    int missCount = 0;
    // The audio output's time (seconds since it opened) at each judged note hit of the play, so a recording of
    // the output can be matched to the hits.
    std::vector<double> noteHitOutputTimes;
    int maxComboCount = 0;

    // Tool runs (a song named on the command line) may play another song than the one a start asks for.
    std::function<std::shared_ptr<RuntimeSongData>(std::shared_ptr<RuntimeSongData>)> songChoice;

    MainGamePlayData() = default;
    MainGamePlayData(const MainGamePlayData& other);

    void VisitInjections(engine::Injector& injector) override;

    // The game-play data's steps.
    void Init() override;
    void OnChangeGamePlayData_Launch() override {}
    void OnChangeGamePlayData_Retire() override {}
    void OnEnterLobby() override;
    void OnGameValueReset() override;
    engine::Task<> OnEnterGame() override;
    engine::Routine GamePlay() override;
    void OnLeaveGame() override;
    void OnGameSuccess() override;
    void OnGameLose() override {}
    engine::Task<> GameResult() override;
    void OnGameEnd() override;
    void OnGameFaild() override;
    engine::Task<bool> OnContinueFlow() override;
    bool IsContinueAvailable() override { return _isContinueAvailable; }
    void OnContinue() override {}
    void OnGUI() override {}

    // Starts a play of a song; false when there is none.
    bool StartBattle(std::shared_ptr<RuntimeSongData> songData, bool isBattle);
    void PauseGame();
    void ResumeGame();
    void QuitGameToResult();
    void ForceStepGameTime();
    float GetLevelNoteProgress() const { return GetLevelNoteProgress(gameTimeCounter); }
    float GetLevelNoteProgress(float noteTime) const;
    // The depth that notes and the road cover per second of clock.
    float note_far() const { return 25.f / note_minShowTime; }
    void OnTapHit();
    void SetCurrentSong(std::shared_ptr<RuntimeSongData> song) { currentSongData = std::move(song); }
    void SetPerferSong(std::shared_ptr<RuntimeSongData> song) { perferNextSong = std::move(song); }
    void SetGameEndingTime(float time) { gameEndingTime = time; }
    bool IsFirstTime() const;
    int PlayerTimes() const;
    static std::string LastNotFinishedSongID();
    static void SetLastNotFinishedSongID(const std::string& id);

    // Score, combo, hearts and coins.
    void AddScore(float addScore);
    void AddCombo(NoteRating rating);
    void AddHit();
    void OnNoteMiss(engine::Vector3 pos);
    void ResetCombo(bool isMiss);
    void ResetHit() { hitCount = 0; }
    int GetScore() const;
    float score_mapping_Scale() const { return 100000.f / score_Full; }
    static float GetComboRatio(int comboCount, int length);
    // Adds coins to this play's total and to the currency store.
    void AddCurrency(int amount, const std::string& des);
    // True until the player's first continue offer (stored "IsFirstDie" is 0).
    static bool IsFirstDie();
    static void SetIsFirstDie(bool value);
    void PlayerDied();
    void DestroyScreenNote() {}
    void MarkResultPageEnd() { resultPageEnd = true; }
    void ResultEnterSkin();
    void OnReplay();
    void OnResultToNextSong(std::shared_ptr<RuntimeSongData> preferSong);
    void CheatFullCombo();
    // Fills LastGameResultInfo from the play.
    void ScreenShotGameResultInfo();

    // Builds the note agents of the current song's sheet (also used by tests and tools).
    void GenerateNotesBehavior(const GameSheet& sheet, float bpm);

    // The play is in its result step (scenery switches read it).
    bool isInResult() const { return inResult_; }
    void SetInResult(bool value) { inResult_ = value; }

    // Every random choice of a play (the GIF's start, the scenery a tap switches to) comes from here, so a seed
    // repeats a play exactly.
    static inline std::mt19937 random{20240601u};
    static void Seed(std::uint32_t seed);

private:
    engine::Routine EnterLobbyRoutine();
    engine::Task<> EnterGameTask();
    engine::Routine SpawnRoutine();
    engine::Task<bool> ContinueFlowTask();
    engine::Task<> GameResultTask();
    void StartMusicAtClock();
    void SetComboText(std::string text);
    // The divisor of the combo factor: one less than the counted notes, and never 0.
    int ComboLength() const;

    bool _isContinueAvailable = true;
    bool inResult_ = false;
    bool crowdPlayed_ = false;
    bool gifStarted_ = false;
    bool resumeMusicAtZero_ = false;
    float gifStartTime_ = 45.f;
};
