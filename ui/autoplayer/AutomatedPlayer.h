#pragma once
// The player of unattended runs around the play. On a page that waits for an answer (the first-death box, the
// continue offer, the result with its level-up, the doubling offer and the treasure box, reward dialogs, the
// first gift) it presses the button a player would, and between plays the first song of the list: always a
// button that is on screen and pressable, at its place, through the engine's input and the hit test, as a
// finger would. During the play the touches of the play's own source (the autoplay) pass through unchanged.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace engine {
class World;
}

class AutomatedPlayer : public engine::IInputSource {
public:
    struct Settings {
        // Seconds a button must stand pressable before the player presses it: a short look in unattended runs,
        // a long one in a window, where the person at it answers first.
        float patience = 0.5f;
        // Starts the first song of the lobby's list when nothing else waits (the next play of an unattended run).
        bool startsSongs = true;
    };
    // The finger it presses with (apart from the play source's fingers).
    static constexpr int kFinger = 7;

    AutomatedPlayer(engine::World& world, engine::IInputSource* play, Settings settings);

    void Poll(std::int64_t frame, std::vector<engine::PointerEvent>& out, std::vector<engine::KeyEvent>& keys) override;

    // The name path of the button it pressed last (empty before its first press).
    const std::string& lastPressed() const { return lastPressed_; }
    bool startsSongs() const { return settings_.startsSongs; }
    void SetStartsSongs(bool on) { settings_.startsSongs = on; }

private:
    engine::World& world_;
    engine::IInputSource* play_;
    Settings settings_;
    engine::Ref<engine::GameObject> wanted_;
    float wantedFor_ = 0.f;
    float sinceLook_ = 1.f;
    float cooldown_ = 0.f;
    bool holding_ = false;
    engine::Vector2 holdAt_;
    std::string lastPressed_;
};
