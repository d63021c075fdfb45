#include "app/PlayDriver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/GameSystem/ApplicationController.h"
#include "engine/core/Time.h"
#include "game/play/Autoplay.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/NoteBehaviour_Tap.h"
#include "game/play/Player.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/ads/AdFactory.h"
#include "platform/web/WebView.h"
#include "ui/songs/UI_AISongBar.h"
#include "ui/common/UI_MessageBox.h"
#include "game/play/ReferenceLinker.h"
#include "ui/common/UiScreens.h"
#include "ui/navigation/UI_TopBar.h"
#include "ui/play/UI_ContinuePage.h"
#include "ui/play/UI_ResultInfo.h"
#include "viewsystem/ViewController.h"
#include "ui/autoplayer/AutomatedPlayer.h"
#include "ui/songs/UI_AISongBar.h"

namespace {

// Seconds an unattended run waits at its end for an advert to answer.
constexpr float kAdvertPatience = 10.f;

const char* DifficultyName(SongDifficulty d) {
    switch (d) {
        case SongDifficulty::Normal: return "Normal";
        case SongDifficulty::Hard: return "Hard";
        default: return "Easy";
    }
}

}  // namespace

void PlayDriver::VisitInjections(engine::Injector& injector) {
    injector.Field(mainGamePlayData);
    injector.Field(songSaveDataManager);
}

void PlayDriver::Init() {
    exitCode = 0;
    // Web pages open in the desktop's browser only in a window that someone watches.
    platform::WebView::opensBrowser = !options.quitAfterResult;
    if (mainGamePlayData) {
        MainGamePlayData::Seed(options.seed);
        NoteBehaviour_Tap::SeedRandom(options.seed);
        if (!options.songName.empty())
            mainGamePlayData->songChoice = [this](std::shared_ptr<RuntimeSongData> asked) {
                return ChooseSong(std::move(asked));
            };
        // While an own song is being prepared, the lobby starts nothing else.
        ownSongPending_ = !options.addSong.empty();
        if (ownSongPending_)
            mainGamePlayData->songChoice = [this](std::shared_ptr<RuntimeSongData> asked) -> std::shared_ptr<RuntimeSongData> {
                if (asked && asked->isCustomSong) {
                    ownSongPending_ = false;
                    return asked;
                }
                return ownSongPending_ ? nullptr : asked;
            };
    }
    // The autoplay steers the play; around it the automated player answers the pages by pressing their buttons:
    // at once in unattended runs, which also start their songs from the list, and only after a long look in a
    // window, where the person at it answers first and picks the songs.
    if (options.autoplay && mainGamePlayData && mainGamePlayData->player)
        autoplay_ = std::make_unique<Autoplay>(*mainGamePlayData, *mainGamePlayData->player,
                                               Autoplay::Settings{options.accuracy, options.seed, options.frameStep});
    if (options.autoplay || options.quitAfterResult) {
        AutomatedPlayer::Settings settings;
        settings.patience = options.quitAfterResult ? 0.5f : 20.f;
        settings.startsSongs = options.quitAfterResult;
        automatedPlayer_ = std::make_unique<AutomatedPlayer>(gameObject()->world(), autoplay_.get(), settings);
        engine::Input::SetSource(automatedPlayer_.get());
    }
}



void PlayDriver::OnDestroy() {
    adWatch_.Clear();
    if (automatedPlayer_ && engine::Input::source() == automatedPlayer_.get()) engine::Input::SetSource(nullptr);
}

std::shared_ptr<RuntimeSongData> PlayDriver::ChooseSong(std::shared_ptr<RuntimeSongData> asked) {
    if (refused_ || !songSaveDataManager) return asked;
    const SongDifficulty want = options.difficulty.value_or(SongDifficulty::Easy);
    for (const auto& record : songSaveDataManager->GetSongDatas())
        if (record->metadata.id == options.songName && record->difficulty == want) return record;

    // Not in the catalogue: say what it has and end the run.
    std::string names;
    for (const auto& record : songSaveDataManager->GetSongDatas()) {
        if (record->difficulty != SongDifficulty::Easy) continue;
        names += (names.empty() ? "" : ", ") + record->metadata.id;
    }
    std::cerr << "tuneway: the catalogue has no song " << options.songName << " at " << DifficultyName(want)
              << "; it has " << (names.empty() ? "no songs" : names) << ", each at Easy, Normal and Hard\n";
    refused_ = true;
    exitCode = 1;
    engine::Application::Quit();
    return nullptr;
}

void PlayDriver::OnEnterLobby() {
    if (played_ && options.quitAfterResult) finishPending_ = true;
}

void PlayDriver::OnApplicationUpdate() {
    auto* play = mainGamePlayData;
    if (!play) return;
    auto* controller = play->gamePlayController();
    if (controller && controller->isGaming()) played_ = true;
    // Every start of a song (the lobby's own first one too) awaits its play until the play begins; one that
    // comes back to the lobby without it (the song could not be loaded) is not started again and again.
    if (auto* app = play->applicationController()) {
        if (app->isInGame() && !wasInGame_) awaitingPlay_ = true;
        if (controller && controller->isGaming()) awaitingPlay_ = false;
        if (!app->isInGame() && wasInGame_ && awaitingPlay_ && !gaveUp_) GiveUpOnSong();
        wasInGame_ = app->isInGame();
    }
    if (!options.addSong.empty() && !ownSongStarted_) ownSongStarted_ = StartOwnSong(options.addSong);
    // One file at a time: the next dropped one once the last has played or ended.
    const bool handingOver = ownSongFlow_ && ownSongFlow_->IsRunning();
    if (!droppedFiles.empty() && !handingOver && !play->applicationController()->isInGame() && StartOwnSong(droppedFiles.front()))
        droppedFiles.erase(droppedFiles.begin());
    // An own song whose flow ended without a game could not be played; a tool run ends there.
    if (ownSongPending_ && ownSongStarted_ && ownSongFlow_ && !ownSongFlow_->KeepWaiting() && !play->applicationController()->isInGame()) {
        ownSongPending_ = false;
        if (options.quitAfterResult) {
            const std::string why = songSaveDataManager ? songSaveDataManager->lastLoadFailure : std::string();
            std::cerr << "tuneway: the file " << options.addSong << " can't be played as a song"
                      << (why.empty() ? std::string() : ": " + why) << "\n";
            exitCode = 1;
            engine::Application::Quit();
        }
    }
    // A run that ends after its result starts no second song on the way out.
    if (automatedPlayer_ && played_ && options.quitAfterResult) automatedPlayer_->SetStartsSongs(false);

    // The result's leave may ask for an advert (the doubling the player left); its reward is paid when it
    // answers, so the run ends after that, as a player's session would go on.
    if (!watchingAds_ && AdFactory::HasInstance()) {
        watchingAds_ = true;
        auto* ads = AdFactory::Instance();
        adWatch_ += ads->OnBeforeAdShow.Connect([this] { ++adsShowing_; });
        adWatch_ += ads->OnAfterAdShow.Connect([this] { adsShowing_ = std::max(0, adsShowing_ - 1); });
    }
    if (finishPending_) {
        finishWaited_ += engine::Time::unscaledDeltaTime();
        if (adsShowing_ > 0 && finishWaited_ > kAdvertPatience)
            engine::Log::Warning("the advert shown after the result has not answered; the run ends without it");
        if (adsShowing_ == 0 || finishWaited_ > kAdvertPatience) {
            finishPending_ = false;
            FinishRun();
        }
    }
}

// An unattended run ends on a song it can't play, with one line saying why; in a window the player sees the
// failure's toast and picks another.
void PlayDriver::GiveUpOnSong() {
    awaitingPlay_ = false;
    if (!options.quitAfterResult || ownSongPending_) return;
    gaveUp_ = true;
    const auto* song = MainGamePlayData::currentSongData.get();
    const std::string why = songSaveDataManager ? songSaveDataManager->lastLoadFailure : std::string();
    std::cerr << "tuneway: the song " << (song ? song->id : std::string("(none)")) << " can't be played"
              << (why.empty() ? std::string() : ": " + why) << "\n";
    if (automatedPlayer_) automatedPlayer_->SetStartsSongs(false);
    exitCode = 1;
    engine::Application::Quit();
}

bool PlayDriver::StartOwnSong(const std::string& path) {
    // The own-songs screen takes it as the player's pick, with its rules (advert question, difficulty tabs).
    ownSongFlow_ = UI_AISongBar::HandOverFile(path, options.difficulty);
    return ownSongFlow_ != nullptr;
}

std::string PlayDriver::ResultJson() const {
    const auto* play = mainGamePlayData;
    const auto& r = play->LastGameResultInfo;
    nlohmann::ordered_json j;
    j["songId"] = r.songData ? r.songData->id : "";
    j["difficulty"] = r.songData ? DifficultyName(r.songData->difficulty) : "";
    j["score"] = r.score;
    j["hitRate"] = r.hitRate;
    j["maxCombo"] = play->maxComboCount;
    j["fullCombo"] = r.isFullCombo;
    j["heartsLeft"] = play->heartCount;
    j["continuesUsed"] = play->continueTimes;
    j["coinsWon"] = play->accumlateCurrencyAmount;
    j["perfect"] = play->ratingCounts[static_cast<int>(NoteRating::Perfect)];
    j["good"] = play->ratingCounts[static_cast<int>(NoteRating::Good)];
    j["ok"] = play->ratingCounts[static_cast<int>(NoteRating::OK)];
    j["miss"] = play->missCount;
    j["playTime"] = play->gameTimeCounter;
    // On the audio output's clock, to match a recording of the output against.
    j["hitTimes"] = play->noteHitOutputTimes;
    return j.dump(2) + "\n";
}

void PlayDriver::FinishRun() {
    const auto* play = mainGamePlayData;
    const auto& r = play->LastGameResultInfo;
    char line[256];
    std::snprintf(line, sizeof line, "Result: %s score %d, hit rate %.1f%%, max combo %d%s, hearts %d, continues %d",
                  r.songData ? r.songData->id.c_str() : "(none)", r.score, static_cast<double>(r.hitRate) * 100.0,
                  play->maxComboCount, r.isFullCombo ? " (full combo)" : "", play->heartCount, play->continueTimes);
    std::cout << line << std::endl;
    engine::Log::Info(line);
    if (!options.resultJson.empty()) {
        const std::string temp = options.resultJson + ".tmp";
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << ResultJson();
        out.close();
        std::error_code ec;
        if (!out) {
            std::cerr << "tuneway: could not write the result file " << options.resultJson << ": cannot write " << temp << "\n";
        } else if (std::filesystem::rename(temp, options.resultJson, ec); ec) {
            std::cerr << "tuneway: could not write the result file " << options.resultJson << ": " << ec.message() << "\n";
        } else {
            resultWritten = true;
        }
        if (!resultWritten) {
            std::filesystem::remove(temp, ec);
            exitCode = 1;
        }
    }
    engine::Application::Quit();
}
