#pragma once
// A small scene for the notes and roads of a play: a world, a play with its clock, a rider and the four pooled
// templates, with no application around them. Frame(clock) sets the clock and runs one frame.
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/audio/AudioController.h"
#include "game/audio/BPMController.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/NoteAgent.h"
#include "game/play/NoteBehaviour.h"
#include "game/play/NoteBehaviour_Path.h"
#include "game/play/NoteBehaviour_Soda.h"
#include "game/play/NoteBehaviour_Tap.h"
#include "game/play/PathRoad.h"
#include "game/play/PlayServices.h"
#include "game/play/Player.h"

namespace testing_support {

class PlayNotesScene {
public:
    PlayNotesScene() {
        engine::Time::Reset();
        PlayServices::Reset();
        Clean();
        MainGamePlayData::isGameReady = true;
        BPMController::BPM = 120.f;
        play.note_minShowTime = 1.25f;
        // Enough counted notes that every hit adds a plain share of the score.
        play.fullComboCount = 101;
        play.score_Full = 1000.f;
        player = Player::CreatePlayer(world);
        player->mainGamePlayData = &play;
        play.player = player;
        normal = Fill(NoteBehaviour::CreateTemplate(world));
        tap = Fill(NoteBehaviour_Tap::CreateTemplate(world));
        soda = Fill(NoteBehaviour_Soda::CreateTemplate(world));
        pathNote = Fill(NoteBehaviour_Path::CreateTemplate(world));
        road = PathRoad::CreateTemplate(world, pathNote);
        road->mainGamePlayData = &play;
        play.noteObjectTemplate = normal;
        play.noteObjectTemplate_tap = tap;
        play.sodaObjectTemplate = soda;
        play.pathRoadTemplate = road;
    }
    ~PlayNotesScene() {
        Clean();
        PlayServices::Reset();
        BPMController::BPM = 0.f;
        MainGamePlayData::isGameReady = false;
    }

    // Sets the clock and runs one frame of a 60th of a second.
    void Frame(float clock) {
        play.gameTimeCounter = clock;
        engine::Time::BeginFrame(1.f / 60.f);
        world.Tick();
    }
    void RiderAt(engine::Vector3 p) { player->transform()->SetPosition(p); }
    static bool InPlay(const engine::Component* object) { return object && object->gameObject()->activeSelf(); }

    template <class T>
    T* Fill(T* note) {
        note->mainGamePlayData = &play;
        note->player = player;
        return note;
    }

    MainGamePlayData play;  // outlives the world, whose objects point at it
    engine::World world;
    Player* player = nullptr;
    NoteBehaviour* normal = nullptr;
    NoteBehaviour_Tap* tap = nullptr;
    NoteBehaviour_Soda* soda = nullptr;
    NoteBehaviour_Path* pathNote = nullptr;
    PathRoad* road = nullptr;

private:
    static void Clean() {
        NoteBehaviour::SetIsIndicateNextNote(false);
        NoteBehaviour_Tap::ClearList();
        NoteAgent::AllNoteBehaviourBase.clear();
    }
};

}  // namespace testing_support
