#pragma once
// Full-screen cover pictures for screen-wipe transitions: a cover fades over the screen in a random colour,
// stays for an interval and is wiped away again. Each picture's wipe material reads "_Invert": 0 while
// covering, 1 while uncovering.
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/TweenSequence.h"
#include "framework/GameSystem/LifeCycles.h"
#include "ui/common/ScreenFields.h"

class TrainsitionCoverController : public engine::Cloneable<TrainsitionCoverController, ZelkorGames::GameSystem::SceneLifeCycle> {
public:
    std::vector<engine::Ref<engine::ui::Image>> covers;
    engine::Color ZeroA{1.f, 1.f, 1.f, 0.f};
    // The last colour is never drawn (a whole-number range excludes its upper end); must hold one at least.
    std::vector<engine::Color> RandomColor{engine::Color{1.f, 1.f, 1.f, 1.f}};

    TrainsitionCoverController() = default;
    TrainsitionCoverController(const TrainsitionCoverController& o);

    void Init() override;
    void PlayTrainsitionIn(int type, float time);
    void PlayTrainsitionOut(int type, float time);
    std::shared_ptr<engine::RoutineHandle> PlayTrainsitionOnce(int type, float inTime, float outTime, float intervel,
                                                               std::function<void()> OnTrainsition = nullptr);

    // The "_Invert" value of a cover's material (-1 when there is no such cover).
    float InvertOf(int type) const;

    void Awake() override;
    void OnDestroy() override;
    // Template: "covers", paths of the pictures; "ZeroA" and "RandomColor" as colours.
    void Configure(const nlohmann::json& fields) override;

private:
    engine::ui::Image* Cover(int type) const;
    // A new alpha tween 0 → 1 on the cover; the one it had stops first, so two never write one picture.
    engine::ui::TweenSequence& StartTween(int type, float time);
    engine::Routine Once(int type, float inTime, float outTime, float intervel, std::function<void()> OnTrainsition);

    ScreenPaths paths_;
    std::vector<float> invert_;
    std::vector<std::shared_ptr<engine::ui::TweenSequence>> tweens_;
    std::minstd_rand random_{std::random_device{}()};
};
