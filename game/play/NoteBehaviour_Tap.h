#pragma once
// The tap note: hit by a tap on the screen near its beat, early or late; the tap notes in play are judged
// together (the nearest to the clock is the one a tap hits).
#include <cstdint>
#include <random>
#include <vector>

#include "game/play/NoteBehaviourBase.h"

class NoteBehaviour_Tap : public engine::Cloneable<NoteBehaviour_Tap, NoteBehaviourBase> {
public:
    // The tap notes now in play.
    static inline std::vector<NoteBehaviour_Tap*> allTapBehaviours;
    // The current game-play data, looked up once from the game-play controller.
    static inline MainGamePlayData* _mainGamePlayData = nullptr;

    float rotateAmount = 90.f;
    float shakeOffset = 0.5f;
    engine::Ref<engine::MeshRenderer> beatHintRenderer;
    float beatHintFar = 200.f;
    Curve sizeCurve;
    float sizeMax = 1.5f;
    float sizeMin = 1.125f;
    bool isPending = false;

    // Judges a tap now: hits the tap note nearest to the clock if it is in its window. Only in frames where
    // the play advances.
    static bool Tap();
    static void ClearList();
    // The shake of passing tap notes draws from this (the play seeds it).
    static void SeedRandom(std::uint32_t seed) { random_.seed(seed); }

    void Init(const TapNoteData& data) { Init(data.beatTime, {}); }
    void Init(float beatTime, engine::Vector3 destinationPos) override;
    float GetMinShowTime() override;
    void NoteUpdate() override;
    bool IsInTime() override;
    bool IsCollideWhenOnBeat() override { return false; }
    void OnRecovery() override;
    // Also out of the list when its pool takes everything back at once (which skips OnRecovery).
    void OnDisable() override;
    void OnDestroy() override;

    // A template with its ring and hint ring, tagged "Note".
    static NoteBehaviour_Tap* CreateTemplate(engine::World& world);

protected:
    void ResolveParts() override;

private:
    static MainGamePlayData* SharedPlayData();
    void ShakeOrTurn();
    void Forget();
    static inline std::mt19937 random_{0x7a9u};
};
