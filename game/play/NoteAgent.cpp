/*
 * Turns the timed records of a sheet into live note objects taken from a pool. The base Spawn
 * fetches and initialises the object and adds it to a static list shared by all agents; the
 * derived versions call it first and then add what their kind of note needs. That list lets one
 * call send the notes of a play back to their pools. Normal agents also pass the next-note hint
 * along, whether or not the next note has spawned yet.
 */
#include "game/play/NoteAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "framework/Utility/ObjectPool.h"
#include "game/play/NoteBehaviour.h"
#include "game/play/NoteBehaviour_Path.h"
#include "game/play/PathRoad.h"

using engine::Vector3;
using ZelkorGames::PoolableObject;

namespace {

const NoteBehaviourBase* TemplateNote(PoolableObject* noteTemplate) {
    // The cast gives null for a null template as well as for one of another type, so callers need
    // one check.
    return dynamic_cast<const NoteBehaviourBase*>(noteTemplate);
}

}  // namespace

NoteAgent::NoteAgent(const TapNoteData& data, PoolableObject* noteTemplate, bool isTutorialUse_)
    : NoteAgent(data.beatTime, Vector3::Zero(), noteTemplate, isTutorialUse_) {}

NoteAgent::NoteAgent(float beatTime_, Vector3 destinationPos_, PoolableObject* noteTemplate, bool isTutorialUse_)
    : isTutorialUse(isTutorialUse_), noteObject(noteTemplate), beatTime(beatTime_), destinationPos(destinationPos_) {
    // Without a note template the defaults stay: the note counts as a hit and scores 1.
    if (const NoteBehaviourBase* note = TemplateNote(noteTemplate)) {
        isCountHit = note->isCountHit;
        noteScore = note->noteScore();
    }
}

NoteBehaviourBase* NoteAgent::Spawn() {
    PoolableObject* noteTemplate = noteObject.get();
    if (!noteTemplate) {
        engine::Log::Warning("A note agent has no note template; nothing spawned");
        return nullptr;
    }
    PoolableObject* object =
        ZelkorGames::ObjectPoolManager::GetObject(noteTemplate, Vector3::Zero(), engine::Quaternion::Identity(), nullptr);
    auto* note = dynamic_cast<NoteBehaviourBase*>(object);
    if (!note) {
        engine::Log::Warning("A note template is no note; nothing spawned");
        // The object has already left its pool, so it is handed back instead of staying out
        // unused.
        if (object) object->RecoverSelf();
        return nullptr;
    }
    note->Init(beatTime, destinationPos);
    // Zero capacity marks the first use. Clearing hands the same storage back, so the reserve need
    // not be repeated for each play.
    if (AllNoteBehaviourBase.capacity() == 0) AllNoteBehaviourBase.reserve(1024);
    AllNoteBehaviourBase.emplace_back(note);
    note->SetIsTutorialUse(isTutorialUse);
    return note;
}

void NoteAgent::ClearAllNoteBehaviourBase() {
    // Recovering can hint the next note, which never adds to this list; take the list first all the same.
    std::vector<engine::Ref<NoteBehaviourBase>> notes;
    notes.swap(AllNoteBehaviourBase);
    for (auto& ref : notes)
        if (NoteBehaviourBase* note = ref.get()) note->RecoverSelf();
    notes.clear();
    AllNoteBehaviourBase.swap(notes);  // keeps the room for the next play
}

Vector3 NoteAgent_Normal::SnapToGrid(Vector3 p) {
    // For example, (0.5, -1.6) becomes (0, -1): 0.5 rounds to the even 0, and -1.6 rounds to -2
    // and is then clamped.
    auto snap = [](float v) { return std::clamp(std::nearbyint(v), -1.f, 1.f); };
    return {snap(p.x), snap(p.y), 0.f};
}

// The display mode is read here, once, so it must be set before the agents are built. Changing it
// later does not move destinations already stored.
NoteAgent_Normal::NoteAgent_Normal(const NormalNoteData& data, PoolableObject* noteTemplate,
                                   std::shared_ptr<NoteAgent_Normal> nextNote_, int number_, bool isTutorialUse_)
    : NoteAgent(data.beatTime, NoteBehaviour::IsIndicateNextNote ? data.destinationPos : SnapToGrid(data.destinationPos),
                noteTemplate, isTutorialUse_),
      nextNote(nextNote_),
      number(number_) {}

NoteBehaviourBase* NoteAgent_Normal::Spawn() {
    NoteBehaviourBase* spawned = NoteAgent::Spawn();
    auto* note = dynamic_cast<NoteBehaviour*>(spawned);
    if (!note) return spawned;
    // Must follow the base Spawn, whose Init clears the next note and restores the normal colours.
    // The link is weak, so an agent already released arrives as null and gives no hint.
    note->SetNextNote(nextNote.lock());
    if (isMarkNextNoteRightAfterSpawn) note->MarkNextNoteHint();
    spawned_note = engine::Ref<NoteBehaviour>(note);
    // Init raises the serial on each use of the object, so this value ties the pooled object to
    // this one spawn.
    spawnedSerial_ = note->spawnSerial();
    note->SetNumberView(number);
    return spawned;
}

void NoteAgent_Normal::MarkNextNoteHint() {
    // The pooled object may already carry a later note; then this note is gone and there is nothing to mark.
    NoteBehaviour* note = spawned_note.get();
    if (note && note->spawnSerial() == spawnedSerial_ && note->gameObject()->activeSelf())
        note->MarkNextNoteHint();
    else if (!note)
        isMarkNextNoteRightAfterSpawn = true;
}

NoteAgent_Path::NoteAgent_Path(float beatTime_, Vector3 destinationPos_, PoolableObject* noteTemplate,
                               PathRoad* parentPathRoad_, bool isFirst_, bool isLast_, bool tutorialUse)
    : NoteAgent(beatTime_, destinationPos_, noteTemplate, tutorialUse),
      parentPathRoad(parentPathRoad_),
      isFirst(isFirst_),
      isLast(isLast_) {}

NoteBehaviourBase* NoteAgent_Path::Spawn() {
    NoteBehaviourBase* spawned = NoteAgent::Spawn();
    // A template of another note type still spawns and is returned; it just gets no path details.
    if (auto* note = dynamic_cast<NoteBehaviour_Path*>(spawned)) {
        note->SetIsFirst(isFirst);
        note->SetIsLast(isLast);
        note->SetParentPathRoad(parentPathRoad.get());
    }
    return spawned;
}
