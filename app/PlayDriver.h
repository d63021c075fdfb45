#pragma once
// What the command line asks of a run: the song to play (by its catalogue name and difficulty), a player who
// plays by touches (autoplay) with the automated player who answers the pages around the play, the result
// written as JSON and printed, and the end of a headless run after its first result. It is a scene life cycle
// of the start scene, so it sees every lobby entry. It answers no page itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "framework/GameSystem/LifeCycles.h"
#include "game/songs/SongRecords.h"
#include "ui/autoplayer/AutomatedPlayer.h"

class MainGamePlayData;
class RuntimeSongData;
class SongSaveDataManager;


struct PlayOptions {
    std::string songName;                       // empty: the song the lobby starts
    std::optional<SongDifficulty> difficulty;   // with songName; Easy when not given
    bool autoplay = false;
    float accuracy = 1.f;
    std::uint32_t seed = 1;
    float frameStep = 1.f / 60.f;               // the run's fixed step, which the autoplay plans with
    std::string resultJson;                     // empty: none written
    std::string addSong;                        // an audio file of the player's to play as an own song
    bool quitAfterResult = false;               // a headless run ends after its first result
};

class PlayDriver : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    PlayOptions options;
    MainGamePlayData* mainGamePlayData = nullptr;        // injected
    SongSaveDataManager* songSaveDataManager = nullptr;  // injected

    // Set when the run must end with a failure (a song the catalogue doesn't have, an own song that can't play).
    static inline int exitCode = 0;
    // Audio files dropped on the window, waiting for the lobby.
    static inline std::vector<std::string> droppedFiles;
    // Set once the result file asked for is in place.
    static inline bool resultWritten = false;

    void VisitInjections(engine::Injector& injector) override;
    void Init() override;
    void OnEnterLobby() override;
    void OnApplicationUpdate() override;
    void OnDestroy() override;


    // The result of the last play as the result file writes it.
    std::string ResultJson() const;

private:
    std::shared_ptr<RuntimeSongData> ChooseSong(std::shared_ptr<RuntimeSongData> asked);
    void FinishRun();
    // Hands a file of the player's to the own-song flow once the lobby is ready; true when it did.
    bool StartOwnSong(const std::string& path);
    // Ends the trying of a song whose start went back to the lobby without a play.
    void GiveUpOnSong();

    std::unique_ptr<engine::IInputSource> autoplay_;
    std::unique_ptr<AutomatedPlayer> automatedPlayer_;
    bool played_ = false;
    bool refused_ = false;
    // A start of a song that has not reached its play yet; the run's song given up on after one failed.
    bool awaitingPlay_ = false;
    bool wasInGame_ = false;
    bool gaveUp_ = false;
    bool ownSongPending_ = false;
    bool ownSongStarted_ = false;
    std::shared_ptr<engine::RoutineHandle> ownSongFlow_;
    // Full-screen adverts being shown: a run ends once the advert its result asked for has answered.
    engine::ConnectionList adWatch_;
    bool watchingAds_ = false;
    int adsShowing_ = 0;
    bool finishPending_ = false;
    float finishWaited_ = 0.f;
};
