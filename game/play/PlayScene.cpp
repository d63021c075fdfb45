/*
 * Turns a sheet into note agents and pooled path roads, and passes the play's calls on to its
 * rider, scenery and level effects. BuildNoteAgents fills a road schedule shared by the whole
 * process, ShowRoadsDue works through it as the game clock runs, and RecoverAllNotesAndRoads
 * empties it, so one play at a time can use it. The calls on scene objects test the play's pointer
 * first and do nothing, or answer false, when it is null.
 */
#include "game/play/PlayScene.h"

#include <algorithm>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "framework/Utility/ObjectPool.h"
#include "game/play/CameraController.h"
#include "game/play/EnvironmentController.h"
#include "game/play/LevelManager.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/NoteAgent.h"
#include "game/play/NoteBehaviour_Soda.h"
#include "game/play/NoteBehaviour_Tap.h"
#include "game/play/PathRoad.h"
#include "game/play/Player.h"
#include "game/play/SceneObjectStateManager.h"
#include "game/sheets/GameSheet.h"

namespace PlayScene {

namespace {

// The play's roads in the order they show; those before `next` are on.
struct RoadSchedule {
    std::vector<engine::Ref<PathRoad>> roads;
    // Only moves forward until the schedule is replaced, so turning the clock back does not switch
    // a road off again.
    std::size_t next = 0;
};

RoadSchedule& Roads() {
    static RoadSchedule schedule;
    return schedule;
}

// A road is switched on this long, plus the notes' show time, before it shows: well before its first road
// note comes and before its first frame in view.
constexpr float kRoadLead = 0.5f;

}  // namespace

// The rider, scenery and level calls below test these pointers before use, so they take effect
// only once the injection has filled them.
void VisitSceneInjections(MainGamePlayData& play, engine::Injector& injector) {
    injector.Field(play.environmentController);
    injector.Field(play.sceneObjectStateManager);
    injector.Field(play.player);
    injector.Field(play.levelManager);
}

// ---- Notes ---------------------------------------------------------------------------------------------------

void BuildNoteAgents(MainGamePlayData& play, const GameSheet& sheet, float bpm,
                     std::vector<std::shared_ptr<NoteAgent>>& agents) {
    // Normal notes, from the last to the first, each linked to the one after it in time.
    std::vector<NormalNoteData> normals = sheet.normalNoteDatas;
    // Notes with equal times keep their order in the sheet.
    std::stable_sort(normals.begin(), normals.end(),
                     [](const NormalNoteData& a, const NormalNoteData& b) { return a.beatTime < b.beatTime; });
    std::vector<std::shared_ptr<NoteAgent_Normal>> normalAgents(normals.size());
    std::shared_ptr<NoteAgent_Normal> after;
    // Runs backwards because each agent is given the one after it, which must already exist; the
    // last gets null. Testing before the decrement lets the unsigned index end at 0 and copes with
    // an empty sheet.
    for (std::size_t i = normals.size(); i-- > 0;) {
        after = std::make_shared<NoteAgent_Normal>(normals[i], play.noteObjectTemplate, after, 1, false);
        normalAgents[i] = after;
    }
    // A run of notes on one place, each less than a beat after the previous, counts down to 1.
    const float beat = bpm > 0.f ? 60.f / bpm : 0.f;
    // Also backwards, since a number builds on the next note's. At 120 bpm a beat is 0.5 s: notes
    // on one place at 1, 2, 2.3 and 2.6 s get 1, 3, 2, 1. With a bpm of 0 or less the beat is 0,
    // no gap is below it, and every note gets 1.
    for (std::size_t i = normalAgents.size(); i-- > 0;) {
        auto& a = *normalAgents[i];
        // The last note has no next one to compare with; the very first gets 1 whatever follows
        // it.
        if (i + 1 == normalAgents.size() || i == 0) {
            a.number = 1;
            continue;
        }
        const auto& next = *normalAgents[i + 1];
        const bool close = next.beatTime - a.beatTime < beat &&
                           engine::Vector3::Distance(next.destinationPos, a.destinationPos) < 0.45f;
        a.number = close ? next.number + 1 : 1;
    }
    for (auto& a : normalAgents) agents.push_back(a);

    // Agents are appended by kind (normal, tap, then road notes), so the list as a whole is not in
    // time order.
    for (const auto& tap : sheet.tapNoteDatas)
        agents.push_back(std::make_shared<NoteAgent>(tap, play.noteObjectTemplate_tap, false));

    // Path roads: a Start node opens a road, an End node closes it into one pooled road object.
    std::vector<PathNoteData> nodes = sheet.pathNoteDatas;
    // Nodes must be in time order for the Start and End pairing below; equal times keep the
    // sheet's order.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const PathNoteData& a, const PathNoteData& b) { return a.beatTime < b.beatTime; });
    std::vector<PathNoteData> road;
    RoadSchedule& schedule = Roads();
    // Drops the previous play's roads and puts next back to 0.
    schedule = {};
    for (const auto& node : nodes) {
        switch (node.notePathStat) {
            case PathStat::Middle: road.push_back(node); break;
            case PathStat::Start:
                // An End leaves its nodes in the buffer, so they are cleared here before the new
                // road begins.
                road.clear();
                road.push_back(node);
                break;
            case PathStat::End: {
                road.push_back(node);
                // Without a template, or when the pool gives nothing, the road is left out along
                // with its notes.
                if (!play.pathRoadTemplate) break;
                auto* pathRoad = ZelkorGames::ObjectPoolManager::GetObject<PathRoad>(
                    play.pathRoadTemplate, engine::Vector3{}, engine::Quaternion::Identity(), nullptr);
                if (!pathRoad) break;
                pathRoad->gameObject()->SetActive(true);
                // The road's notes join the list now, although the road itself waits until
                // ShowRoadsDue switches it on.
                for (auto& agent : pathRoad->Init(road)) agents.push_back(agent);
                pathRoad->WaitForShow();
                schedule.roads.emplace_back(pathRoad);
                break;
            }
        }
    }
    // ShowRoadsDue stops at the first road that is not due, so a later road in front would hold
    // back an earlier one.
    std::stable_sort(schedule.roads.begin(), schedule.roads.end(),
                     [](const auto& a, const auto& b) { return a->showTime() < b->showTime(); });
}

void ShowRoadsDue(MainGamePlayData& play) {
    RoadSchedule& schedule = Roads();
    // A negative show time counts as 0, so the lead is never below kRoadLead. With a note show
    // time of 1 the lead is 1.5, and a road showing at 28.5 is switched on from 27.
    const float lead = std::max(0.f, play.note_minShowTime) + kRoadLead;
    for (; schedule.next < schedule.roads.size(); ++schedule.next) {
        PathRoad* road = schedule.roads[schedule.next].get();
        // A road exactly at its lead is due. An empty reference is stepped over, so it cannot
        // block the roads behind it.
        if (road && road->showTime() - lead > play.gameTimeCounter) break;
        // A road its pool took back meanwhile (or that was taken again) is left as it is.
        if (road && road->waitingForShow()) road->Show();
    }
}

// The agent is returned, not added to any list. Without a soda template or its behaviour, the
// destination keeps its default value.
std::shared_ptr<NoteAgent> MakeSodaAgent(MainGamePlayData& play, float beatTime, int index) {
    engine::Vector3 destination;
    if (auto* soda = play.sodaObjectTemplate ? play.sodaObjectTemplate->gameObject()->GetComponent<NoteBehaviour_Soda>()
                                             : nullptr)
        destination = soda->GetDestinationPosByIndex(index);
    return std::make_shared<NoteAgent>(beatTime, destination, play.sodaObjectTemplate, false);
}

// The header only declares NoteAgent, so these let callers read an agent without including its
// definition.
float BeatTime(const NoteAgent& agent) { return agent.beatTime; }
bool CountsHit(const NoteAgent& agent) { return agent.isCountHit; }
float NoteScore(const NoteAgent& agent) { return agent.noteScore; }

void Spawn(MainGamePlayData&, NoteAgent& agent) { agent.Spawn(); }

void RecoverAllNotesAndRoads(MainGamePlayData& play) {
    // Emptied before the pool takes the roads back, so a later ShowRoadsDue finds none of them to
    // switch on.
    Roads() = {};
    NoteBehaviour_Tap::ClearList();
    NoteAgent::ClearAllNoteBehaviourBase();
    if (play.pathRoadTemplate)
        if (auto* pool = ZelkorGames::ObjectPoolManager::GetObjectPool(play.pathRoadTemplate,
                                                                       ZelkorGames::ObjectPoolManager::DEFAULT_POOL_SIZE))
            pool->RecoveryAll();
}

// ---- Rider ---------------------------------------------------------------------------------------------------

void PreparePlayer(MainGamePlayData& play) {
    const bool firstTime = play.PlayerTimes() == 0;
    // Set before the null test, so the flag is right even for a play without a rider.
    Player::SetIsFirstTime(firstTime);
    auto* player = play.player;
    if (!player) return;
    // The hearts stay hidden in the very first play.
    player->SetHeartVisible(!firstTime);
    player->LoadSkin();
    player->ResetHeartView();
    player->LoadSensitiveSetting();
    player->transform()->SetPosition(engine::Vector3{});
}

void InitPlayerInput(MainGamePlayData& play) {
    if (play.player) play.player->InitInput();
}

// Reads a static flag, so it gives an answer even without a rider.
bool IsTutorialClosed(MainGamePlayData&) { return Player::isTutorialClosed; }

bool IsPlayerInvincible(MainGamePlayData& play) { return play.player && play.player->isInvincible(); }

void MakePlayerInvincible(MainGamePlayData& play) {
    if (play.player) play.player->SetInvincible();
}

void PlayFinalHit(MainGamePlayData& play) {
    if (play.player) play.player->PlayFinalNoteHitVFX();
}

// ---- Scenery and level effects -------------------------------------------------------------------------------

void ChangeEnvironment(MainGamePlayData& play, int set, int step) {
    // The cast is unchecked: set must be the number of an EnvSetType value.
    if (play.environmentController) play.environmentController->SetEnviromentSet(static_cast<EnvironmentController::EnvSetType>(set), step);
}

void RandomEnvironmentSwitch(MainGamePlayData& play) {
    if (play.environmentController) play.environmentController->SetRandomOtherEnviromentSet(MainGamePlayData::random);
}

void SetLobbyBloomColor(MainGamePlayData&) { EnvironmentController::SetLobbyBloomColor(); }

void UpdateSceneObjectStates(MainGamePlayData& play) {
    if (play.sceneObjectStateManager) play.sceneObjectStateManager->UpdateSceneObjectState();
}

// Without a level manager the routine ends at once and a waiting caller goes on. It holds play by
// reference, so play must outlive it.
engine::Routine LevelTimeLineEntry(MainGamePlayData& play) {
    if (!play.levelManager) co_return;
    co_await play.levelManager->EnterTimeLine();
}

// Passes on the four templates as they stand at this call, so they must be set beforehand.
void SetLevelClearTemplates(MainGamePlayData& play) {
    if (play.levelManager)
        play.levelManager->RegistAllLevelObjectPoolTemplate(
            {play.noteObjectTemplate, play.sodaObjectTemplate, play.noteObjectTemplate_tap, play.pathRoadTemplate});
}

void ClearLevelObjects(MainGamePlayData& play) {
    if (play.levelManager) play.levelManager->ClearAllLevelObjects();
}

void HurtExplosion(MainGamePlayData& play, engine::Vector3 pos) {
    if (play.levelManager) play.levelManager->PlayHurtExplodeFX(pos);
}

void LoseExplosion(MainGamePlayData& play, engine::Vector3 pos) {
    if (play.levelManager) play.levelManager->PlayLooseExplodeFX(pos);
}

void ReviveParticles(MainGamePlayData& play) {
    if (play.levelManager) play.levelManager->PlayReviveParticleSystem();
}

}  // namespace PlayScene
