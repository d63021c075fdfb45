#pragma once
// The play's calls into its scene objects (notes, rider, scenery, level effects), gathered in one place so
// that the rules of a play read as the steps they are.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class MainGamePlayData;
class NoteAgent;
struct GameSheet;

namespace engine {
class Injector;
}

namespace PlayScene {

// The scene services of the play (rider, scenery, level effects, scene states).
void VisitSceneInjections(MainGamePlayData& play, engine::Injector& injector);

// Notes.
void BuildNoteAgents(MainGamePlayData& play, const GameSheet& sheet, float bpm,
                     std::vector<std::shared_ptr<NoteAgent>>& agents);
std::shared_ptr<NoteAgent> MakeSodaAgent(MainGamePlayData& play, float beatTime, int index);
float BeatTime(const NoteAgent& agent);
bool CountsHit(const NoteAgent& agent);
float NoteScore(const NoteAgent& agent);
void Spawn(MainGamePlayData& play, NoteAgent& agent);
// Switches on the roads that show soon (the roads of a play wait switched off until then).
void ShowRoadsDue(MainGamePlayData& play);
void RecoverAllNotesAndRoads(MainGamePlayData& play);

// Rider.
void PreparePlayer(MainGamePlayData& play);
void InitPlayerInput(MainGamePlayData& play);
bool IsTutorialClosed(MainGamePlayData& play);
bool IsPlayerInvincible(MainGamePlayData& play);
void MakePlayerInvincible(MainGamePlayData& play);
void PlayFinalHit(MainGamePlayData& play);

// Scenery and level effects.
void ChangeEnvironment(MainGamePlayData& play, int set, int step);
void RandomEnvironmentSwitch(MainGamePlayData& play);
void SetLobbyBloomColor(MainGamePlayData& play);
void UpdateSceneObjectStates(MainGamePlayData& play);
engine::Routine LevelTimeLineEntry(MainGamePlayData& play);
void SetLevelClearTemplates(MainGamePlayData& play);
void ClearLevelObjects(MainGamePlayData& play);
void HurtExplosion(MainGamePlayData& play, engine::Vector3 pos);
void LoseExplosion(MainGamePlayData& play, engine::Vector3 pos);
void ReviveParticles(MainGamePlayData& play);

}  // namespace PlayScene
