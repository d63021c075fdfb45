#pragma once
// The notes of a play before they are due: plain records, one per note of the sheet, that spawn a pooled
// note object when the clock comes within the show time of their beat.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/sheets/GameSheet.h"

namespace ZelkorGames {
class PoolableObject;
}
class NoteBehaviourBase;
class NoteBehaviour;
class PathRoad;

class NoteAgent {
public:
    bool isTutorialUse = false;
    // The note's object template (a pooled object).
    engine::Ref<ZelkorGames::PoolableObject> noteObject;
    float beatTime = 0.f;
    engine::Vector3 destinationPos;
    // Copied from the template at construction.
    bool isCountHit = true;
    float noteScore = 1.f;

    // Every note object spawned and not yet cleared.
    static inline std::vector<engine::Ref<NoteBehaviourBase>> AllNoteBehaviourBase;

    NoteAgent(const TapNoteData& data, ZelkorGames::PoolableObject* noteTemplate, bool isTutorialUse);
    NoteAgent(float beatTime, engine::Vector3 destinationPos, ZelkorGames::PoolableObject* noteTemplate,
              bool isTutorialUse);
    virtual ~NoteAgent() = default;

    // Takes a note object from the template's pool at the origin and initialises it; null without a template.
    virtual NoteBehaviourBase* Spawn();
    // Returns every listed note object to its pool, then empties the list.
    static void ClearAllNoteBehaviourBase();
};

class NoteAgent_Normal : public NoteAgent {
public:
    // The next normal note in time.
    std::weak_ptr<NoteAgent_Normal> nextNote;
    engine::Ref<NoteBehaviour> spawned_note;
    int number = 1;
    bool isMarkNextNoteRightAfterSpawn = false;

    // In the grid mode the destination is snapped to the 3 × 3 grid.
    NoteAgent_Normal(const NormalNoteData& data, ZelkorGames::PoolableObject* noteTemplate,
                     std::shared_ptr<NoteAgent_Normal> nextNote, int number, bool isTutorialUse);

    NoteBehaviourBase* Spawn() override;
    // Marks its spawned note as the next to hit, or marks it right after it spawns.
    void MarkNextNoteHint();
    // Each of x and y to the nearest whole number (halves to even), within [-1, 1]; z 0.
    static engine::Vector3 SnapToGrid(engine::Vector3 p);

private:
    std::uint64_t spawnedSerial_ = 0;
};

class NoteAgent_Path : public NoteAgent {
public:
    engine::Ref<PathRoad> parentPathRoad;
    bool isFirst = false;
    bool isLast = false;

    NoteAgent_Path(float beatTime, engine::Vector3 destinationPos, ZelkorGames::PoolableObject* noteTemplate,
                   PathRoad* parentPathRoad, bool isFirst, bool isLast, bool tutorialUse);

    NoteBehaviourBase* Spawn() override;
};
