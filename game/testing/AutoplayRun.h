#pragma once
// One play of a sheet driven only by touches, without the screens: the notes scene, a game-play controller in
// a game, the rider's input, the spawn of the note agents ahead of the clock and a clock that advances by the
// frame step. Each frame runs in the application's order: input (the source polled), spawn, the rider's
// game-play update (taps), the clock, then the world (notes judge, the rider steers).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/testing/FakeGamePlayData.h"
#include "game/play/Autoplay.h"
#include "game/play/PlayScene.h"
#include "game/testing/PlayNotesScene.h"

namespace testing_support {

class AutoplayRun : public PlayNotesScene {
public:
    // Records every event the source gives, frame by frame.
    class Recorder : public engine::IInputSource {
    public:
        explicit Recorder(engine::IInputSource& inner) : inner_(inner) {}
        void Poll(std::int64_t frame, std::vector<engine::PointerEvent>& out, std::vector<engine::KeyEvent>& keys) override {
            const std::size_t from = out.size();
            inner_.Poll(frame, out, keys);
            for (std::size_t i = from; i < out.size(); ++i) events.push_back({frame, out[i]});
        }
        struct Entry {
            std::int64_t frame;
            engine::PointerEvent e;
            bool operator==(const Entry& o) const {
                return frame == o.frame && e.id == o.e.id && e.phase == o.e.phase && e.position == o.e.position;
            }
        };
        std::vector<Entry> events;

    private:
        engine::IInputSource& inner_;
    };

    AutoplayRun() {
        engine::Input::Reset();
        engine::ui::Screen::SetResolution(1080, 1920);
        Player::SetIsFirstTime(false);
        data.playFrames = -1;
        game = controller.GamePlayControllerCoreLoop(engine::Routine{}, engine::Routine{});
        game->Resume(0.f);  // in a game from here on
        player->gamePlayController = &controller;
        // Taps count only while the application is in a game; a bare controller object says so.
        app = world.CreateTemplate("Application")->AddComponent<ZelkorGames::GameSystem::ApplicationController>();
        ZelkorGames::GameSystem::ApplicationController::Instance = app;
        app->SetIsInGame(true);
        player->SetMoveSensitivity(15.f);
    }
    ~AutoplayRun() {
        engine::Input::Reset();
        engine::ui::Screen::Reset();
        if (ZelkorGames::GameSystem::ApplicationController::Instance == app)
            ZelkorGames::GameSystem::ApplicationController::Instance = nullptr;
    }

    // Builds the play's notes of a sheet and starts the rider's input with the clock at the count-in.
    void Start(const GameSheet& sheet, float bpm) {
        play.note_minShowTime = sheet.noteMinShowTime;
        play.GenerateNotesBehavior(sheet, bpm);
        queue = play.allLevelNoteAgent;
        std::stable_sort(queue.begin(), queue.end(), [](const auto& a, const auto& b) { return a->beatTime < b->beatTime; });
        next = 0;
        play.gameTimeCounter = -3.f;
        player->InitInput();
    }

    // One frame of `dt`; the clock stands still until the first touch closed the hint.
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        engine::Input::BeginFrame();
        if (!controller.isPause() && !controller.isContinueing()) {
            PlayScene::ShowRoadsDue(play);
            while (next < queue.size() && queue[next]->beatTime <= play.gameTimeCounter + play.note_minShowTime)
                queue[next++]->Spawn();
            player->OnGamePlayUpdate();
            if (Player::isTutorialClosed) play.gameTimeCounter += dt;
        }
        world.Tick();
    }

    // Runs until the clock passes the play's end (or a frame limit).
    void PlayThrough(engine::IInputSource& source, float dt, int maxFrames = 200000) {
        engine::Input::SetSource(&source);
        for (int i = 0; i < maxFrames && play.gameTimeCounter < play.gameEndingTime; ++i) {
            if (onFrame) onFrame(i);
            Frame(dt);
        }
        engine::Input::SetSource(nullptr);
    }

    int Perfects() const { return play.ratingCounts[0]; }
    int Rated() const { return play.ratingCounts[0] + play.ratingCounts[1] + play.ratingCounts[2]; }

    FakeGamePlayData data;
    ZelkorGames::GameSystem::GamePlayController controller{nullptr, &data};
    std::shared_ptr<engine::Executor> game;
    ZelkorGames::GameSystem::ApplicationController* app = nullptr;
    std::vector<std::shared_ptr<NoteAgent>> queue;
    std::size_t next = 0;
    std::function<void(int frame)> onFrame;
};

}  // namespace testing_support
