#include "game/play/PlayScene.h"

#include "game/play/MainGamePlayData.h"

namespace PlayScene {

void VisitSceneInjections(MainGamePlayData&, engine::Injector&) {}

void BuildNoteAgents(MainGamePlayData&, const GameSheet&, float, std::vector<std::shared_ptr<NoteAgent>>&) {}
std::shared_ptr<NoteAgent> MakeSodaAgent(MainGamePlayData&, float, int) { return nullptr; }
float BeatTime(const NoteAgent&) { return 0.f; }
bool CountsHit(const NoteAgent&) { return false; }
float NoteScore(const NoteAgent&) { return 1.f; }
void Spawn(MainGamePlayData&, NoteAgent&) {}
void RecoverAllNotesAndRoads(MainGamePlayData&) {}
void PreparePlayer(MainGamePlayData&) {}
void InitPlayerInput(MainGamePlayData&) {}
bool IsTutorialClosed(MainGamePlayData&) { return true; }
bool IsPlayerInvincible(MainGamePlayData&) { return false; }
void MakePlayerInvincible(MainGamePlayData&) {}
void PlayFinalHit(MainGamePlayData&) {}
void ChangeEnvironment(MainGamePlayData&, int, int) {}
void RandomEnvironmentSwitch(MainGamePlayData&) {}
void SetLobbyBloomColor(MainGamePlayData&) {}
void UpdateSceneObjectStates(MainGamePlayData&) {}
engine::Routine LevelTimeLineEntry(MainGamePlayData&) { co_return; }
void SetLevelClearTemplates(MainGamePlayData&) {}
void ClearLevelObjects(MainGamePlayData&) {}
void HurtExplosion(MainGamePlayData&, engine::Vector3) {}
void LoseExplosion(MainGamePlayData&, engine::Vector3) {}
void ReviveParticles(MainGamePlayData&) {}

}  // namespace PlayScene
