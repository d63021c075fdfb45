#include "app/PlayDriver.h"

#include <cstdio>
#include <iostream>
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
#include "platform/web/WebView.h"
#include "ui/common/UI_MessageBox.h"
#include "game/play/ReferenceLinker.h"
#include "ui/common/UiScreens.h"
#include "ui/navigation/UI_TopBar.h"
#include "ui/play/UI_ContinuePage.h"
#include "ui/play/UI_ResultInfo.h"
#include "viewsystem/ViewController.h"

namespace {

const char* DifficultyName(SongDifficulty d) {
    switch (d) {
        case SongDifficulty::Normal: return "Normal";
        case SongDifficulty::Hard: return "Hard";
        default: return "Easy";
    }
}

// The overlay page of that name is shown or showing (not leaving).
bool OverlayLive(const std::string& page) {
    auto* views = ZelkorGames::ViewSystem::ViewController::Instance.get();
    return views && views->IsViewPageExsit(page) && views->IsOverPageLive(page, false);
}

// A tap or a click anywhere began this frame.
bool Tapped() {
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
    return false;
}

// The level-up page's tap tip while it asks for a tap.
engine::ui::Button* LevelUpTip() {
    if (!OverlayLive("UserLevelUp")) return nullptr;
    auto* page = UiScreens::Find<UI_UserLevelUp>();
    auto* linker = page ? page->GetComponent<ReferenceLinker>() : nullptr;
    auto* tip = linker ? linker->Get<engine::ui::Button>("ClickTip") : nullptr;
    return tip && tip->gameObject()->activeInHierarchy() ? tip : nullptr;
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
    // The continue offer's buttons, for the player who plays by touches.
    continuePage_ = gameObject()->AddComponent<UI_ContinuePage>();
    if (options.autoplay && mainGamePlayData && mainGamePlayData->player) {
        autoplay_ = std::make_unique<Autoplay>(*mainGamePlayData, *mainGamePlayData->player,
                                               Autoplay::Settings{options.accuracy, options.seed, options.frameStep});
        engine::Input::SetSource(autoplay_.get());
    }
}

void PlayDriver::OnDestroy() {
    if (autoplay_ && engine::Input::source() == autoplay_.get()) engine::Input::SetSource(nullptr);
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
    ++lobbyEntries_;
    if (played_ && options.quitAfterResult) FinishRun();
}

void PlayDriver::OnApplicationUpdate() {
    auto* play = mainGamePlayData;
    if (!play) return;
    auto* controller = play->gamePlayController();
    if (controller && controller->isGaming()) played_ = true;
    // Every start of a song (the lobby's own first one too) awaits its play until the play begins.
    if (auto* app = play->applicationController()) {
        if (app->isInGame() && !wasInGame_) awaitingPlay_ = true;
        wasInGame_ = app->isInGame();
    }
    if (controller && controller->isGaming()) awaitingPlay_ = false;
    // The back key pauses a play and resumes it from the pause page.
    if (controller && controller->isGaming() && engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        if (!controller->isPause()) play->PauseGame();
        else if (!controller->isContinueing()) play->ResumeGame();
    }
    AnswerPages();
    if (!options.addSong.empty() && !ownSongStarted_) ownSongStarted_ = StartOwnSong(options.addSong);
    if (!droppedFiles.empty() && StartOwnSong(droppedFiles.front())) droppedFiles.erase(droppedFiles.begin());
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
    // In a window the player picks from the song list; unattended runs and a song named on the command line
    // start by themselves.
    if (!ownSongPending_ && (options.quitAfterResult || !options.songName.empty())) StartFromIdleLobby();
}

bool PlayDriver::StartOwnSong(const std::string& path) {
    auto* app = mainGamePlayData->applicationController();
    if (!app || !songSaveDataManager || !songSaveDataManager->IsInit || app->isInGame()) return false;
    ownSongFlow_ = songSaveDataManager->StartOwnSongFromPath(path, options.difficulty.value_or(SongDifficulty::Easy));
    return true;
}

// A lobby that started nothing by itself (a returning player's) starts the next song after a moment, as the
// player's press on the song list would.
void PlayDriver::StartFromIdleLobby() {
    auto* play = mainGamePlayData;
    auto* app = play->applicationController();
    const bool idle = app && songSaveDataManager && songSaveDataManager->IsInit && !app->isInGame() &&
                      app->CurrentApplicationState() == ZelkorGames::GameSystem::ApplicationController::ApplicationState::Lobby &&
                      !OverlayLive("GetReward") && !refused_ && !gaveUp_ && !(played_ && options.quitAfterResult);
    lobbyIdleFor_ = idle ? lobbyIdleFor_ + engine::Time::unscaledDeltaTime() : 0.f;
    if (lobbyIdleFor_ < 1.f) return;
    lobbyIdleFor_ = 0.f;
    // A song that could not be loaded is not started again and again: an unattended run ends on it, and in
    // a window the player picks the next one.
    if (awaitingPlay_) {
        const auto* song = MainGamePlayData::currentSongData.get();
        const std::string why = songSaveDataManager->lastLoadFailure;
        std::cerr << "tuneway: the song " << (song ? song->id : std::string("(none)")) << " can't be played"
                  << (why.empty() ? std::string() : ": " + why) << "\n";
        gaveUp_ = true;
        if (options.quitAfterResult) {
            exitCode = 1;
            engine::Application::Quit();
        }
        return;
    }
    awaitingPlay_ = true;
    auto next = songSaveDataManager->GetNextAvailableSong(MainGamePlayData::currentSongData.get());
    play->StartBattle(next ? next : songSaveDataManager->GetDefaultSong(), false);
}

void PlayDriver::AnswerPages() {
    auto* play = mainGamePlayData;
    const bool byTouch = !options.autoplay;
    // The first-death box and the first gift: their one button; in a window the back key closes the box,
    // which answers as its button would.
    if (UI_MessageBox::Current()) {
        if (byTouch && engine::Input::GetKeyDown(engine::KeyCode::Escape)) UI_MessageBox::Close();
        else if (!byTouch || Tapped()) UI_MessageBox::Click(0);
    }
    // The continue offer: the page's continue button (in a window the player presses it, or a tap anywhere
    // when the page has no screen; the back key declines).
    if (OverlayLive("Continue") && !MainGamePlayData::isContinueResult && !continueOffered_) {
        UI_ContinuePage* page = nullptr;
        for (auto* p : gameObject()->world().FindObjectsOfType<UI_ContinuePage>())
            if (p != continuePage_) page = p;
        if (!byTouch && page && page->adBtn) {
            continueOffered_ = true;
            page->adBtn->Press();
        } else if (!page && (!byTouch || Tapped())) {
            continueOffered_ = true;
            continuePage_->TryContinue();
        } else if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
            continueOffered_ = true;
            (page ? page : continuePage_)->OnNoClick();
        }
    }
    if (!OverlayLive("Continue")) continueOffered_ = false;
    // The result page: on to the lobby after a look at it (a tap in a window). The autoplay presses the page's
    // own leave button once the sequence shows it, and taps the level-up page away.
    if (play->isInResult() && !play->resultPageEnd) {
        resultShownFor_ += engine::Time::unscaledDeltaTime();
        if (!byTouch && resultShownFor_ >= 1.f) {
            UI_ResultInfo* page = gameObject()->world().FindObjectOfType<UI_ResultInfo>();
            engine::ui::Button* leave = page ? page->btnLeave.get() : nullptr;
            if (engine::ui::Button* tip = LevelUpTip()) {
                tip->Press();
            } else if (leave && leave->gameObject()->activeInHierarchy()) {
                leave->Press();
            } else if (resultShownFor_ >= 15.f) {
                // A page that never offers its way out (none on the first plays) is left all the same.
                play->MarkResultPageEnd();
            }
        } else if (byTouch && resultShownFor_ >= 0.5f && Tapped()) {
            play->MarkResultPageEnd();
        }
    } else {
        resultShownFor_ = 0.f;
    }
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
        // Written whole beside the file, then moved over it; nothing is left behind when either step fails.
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
