#pragma once
// A player made of touches: an input source that steers the rider onto each note in time, taps the tap notes
// and rides the roads, seeing only what a player sees (the play's notes with their beat times and places, the
// rider's place and the game clock). It plays at any fixed frame step; with accuracy below 1 it misses a
// seeded share of the notes on purpose (steers away, does not tap, joins a road late). The same notes,
// accuracy, seed and frame step give the same touches.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

class MainGamePlayData;
class NoteAgent;
class PathRoad;
class Player;

class Autoplay : public engine::IInputSource {
public:
    struct Settings {
        // Share of the notes played for a hit, 0 to 1.
        float accuracy = 1.f;
        std::uint32_t seed = 0;
        // Seconds per frame of the run.
        float frameStep = 1.f / 60.f;
    };

    // Fingers it uses.
    static constexpr int kSteerFinger = 1;
    static constexpr int kTapFinger = 2;

    Autoplay(MainGamePlayData& play, Player& player, Settings settings);

    void Poll(std::int64_t frame, std::vector<engine::PointerEvent>& out, std::vector<engine::KeyEvent>& keys) override;

    // The finger movement (viewport units) that makes the rider's steering land on `desired` this frame from
    // `from`, as the rider's steering reads a drag (sensitivity, screen ratio, smoothing over `dt`); the range
    // clamp is left to the rider. Zero when the rider can't be steered.
    static engine::Vector2 DragFor(Player& player, engine::Vector3 from, engine::Vector3 desired, float dt);

    // What it has seen and decided of the current play.
    int noteCount() const { return static_cast<int>(targets_.size()); }
    // Notes it means to miss (on a road joined late, about); and the share of its draws that are misses.
    int plannedMisses() const { return plannedMisses_; }
    float missShare() const { return draws_ ? static_cast<float>(missedDraws_) / static_cast<float>(draws_) : 0.f; }
    int tapsMade() const { return tapsMade_; }

private:
    enum class Kind { Touch, Tap, Path };
    struct Target {
        float beat = 0.f;
        engine::Vector3 place;
        Kind kind = Kind::Touch;
        bool miss = false;
        const PathRoad* road = nullptr;
    };

    bool InPlay() const;
    bool Paused() const;
    void Plan();
    // Where the rider should be at the end of this frame.
    engine::Vector3 Desired(float clock, engine::Vector3 at) const;
    bool TapNear(float from, float to) const;
    engine::Vector3 AvoidPlace(float clock, engine::Vector3 at) const;
    // Where the finger goes down so that the whole steering range lies on the screen around it: a drag
    // moves the rider by sensitivity × share per frame, so the rider's place maps to a finger place.
    engine::Vector2 Aligned(engine::Vector3 at) const;
    void Emit(std::vector<engine::PointerEvent>& out, int id, engine::PointerPhase phase, engine::Vector2 viewport) const;
    void ReleaseAll(std::vector<engine::PointerEvent>& out);

    MainGamePlayData& play_;
    Player& player_;
    Settings settings_;

    std::vector<Target> targets_;
    const NoteAgent* plannedFirst_ = nullptr;
    std::size_t plannedSize_ = 0;
    int plannedMisses_ = 0;
    int draws_ = 0;
    int missedDraws_ = 0;
    std::size_t nextSteer_ = 0;  // first steering target not yet judged
    std::size_t nextTap_ = 0;    // first tap target not yet tapped

    bool steerDown_ = false;
    engine::Vector2 finger_{0.5f, 0.5f};
    bool tapDown_ = false;
    int tapsMade_ = 0;
};
