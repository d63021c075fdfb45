#pragma once
// The lessons for a player made of touches (the headless autoplay): while the tutorial runs it stands in for
// the touch source of the run, closes each lesson page with a tap, steers onto the practice notes, taps the
// tap notes and joins the roads; then it hands the finger back where the source left it. The run's own source
// is not asked meanwhile.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

class TutorialManager;

class TutorialAutoplay : public engine::IInputSource {
public:
    static constexpr int kSteerFinger = 1;
    static constexpr int kTapFinger = 2;

    TutorialAutoplay(TutorialManager& tutorial, engine::IInputSource* inner);
    ~TutorialAutoplay() override;

    // Takes the run's touch source over when it has one; the returned player gives it back when it goes.
    static std::unique_ptr<TutorialAutoplay> TakeOver(TutorialManager& tutorial);

    void Poll(std::int64_t frame, std::vector<engine::PointerEvent>& out, std::vector<engine::KeyEvent>& keys) override;

private:
    void Emit(std::vector<engine::PointerEvent>& out, int id, engine::PointerPhase phase, engine::Vector2 viewport) const;
    void ClosePages(std::vector<engine::PointerEvent>& out);
    void Steer(std::vector<engine::PointerEvent>& out, float dt);
    void Tap(std::vector<engine::PointerEvent>& out, float clock, float dt);

    TutorialManager& tutorial_;
    engine::IInputSource* inner_;
    // Where the run's source last put the steering finger, and whether it was down.
    engine::Vector2 innerFinger_{0.5f, 0.5f};
    bool innerDown_ = false;
    engine::Vector2 finger_{0.5f, 0.5f};
    bool steerDown_ = false;
    bool tapDown_ = false;
    bool pagePressDown_ = false;  // the primary button, held on a lesson page
    float lastTappedBeat_ = -1e9f;
};
