#pragma once
// The treasure box overlay as the miner drives it. The screen lives in the layers above; it shows each stage
// the miner asks for, and its buttons call back into the miner.
#include <array>

#include "engine/core/Math.h"

class PlayerSkinItemData;

class MinerView {
public:
    virtual ~MinerView() = default;

    // The opening view of a run with its three prizes.
    virtual void OnStartMine(const std::array<PlayerSkinItemData*, 3>& prizes) = 0;
    // After each tap; final on the box's last tap.
    virtual void PlayMineAnim(bool isFinal) = 0;
    // The overall gauge at current / max, at once or animated.
    virtual void UpdateProgress(float current, float max, bool instant) = 0;
    // Where the flying mine effects of prize slot i land (a world position).
    virtual engine::Vector3 GetItemPosition(int i) = 0;
    virtual void SwitchIconColor(int index, bool light) = 0;
    virtual void SwitchEquipBtn(int index, bool active) = 0;
    virtual void SwitchLockIcon(int index) = 0;
    // After a broken box: prizes remain (a new box behind an ad), or all three are won.
    virtual void WaitingView() = 0;
    virtual void TotalyCompleteView() = 0;
};
