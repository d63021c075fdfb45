/*
 * Drives the full-screen covers by index: an alpha tween per cover, run from 0 to 1 for covering
 * and uncovering alike, with the wipe material's "_Invert" telling the two apart. Init has to run
 * before a transition, as it binds the covers if need be and hides them. PlayTrainsitionOnce
 * chains cover-in, callback, wait and uncovering in a routine; an index without a cover draws
 * nothing, though the callback still runs.
 */
#include "ui/navigation/TrainsitionCoverController.h"

#include "engine/core/Await.h"
#include "game/play/ShaderPropertiesController.h"
#include "ui/common/UiAssets.h"
#include "ui/navigation/UI_WipeCover.h"

// Covers, tweens and the wipe record are not copied: a clone binds pictures of its own from the
// copied paths.
TrainsitionCoverController::TrainsitionCoverController(const TrainsitionCoverController& o)
    : engine::Cloneable<TrainsitionCoverController, ZelkorGames::GameSystem::SceneLifeCycle>(o),
      ZeroA(o.ZeroA),
      RandomColor(o.RandomColor),
      paths_(o.paths_) {}

void TrainsitionCoverController::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"covers"});
    screen_fields::Read(fields, "ZeroA", ZeroA);
    screen_fields::Read(fields, "RandomColor", RandomColor);
}

void TrainsitionCoverController::Awake() { paths_.BindList(*this, "covers", covers); }

void TrainsitionCoverController::OnDestroy() {
    for (auto& t : tweens_)
        if (t) t->Kill();
}

void TrainsitionCoverController::Init() {
    // The application's start-up may come before this object's own wake.
    if (covers.empty()) paths_.BindList(*this, "covers", covers);
    invert_.assign(covers.size(), 0.f);
    tweens_.assign(covers.size(), nullptr);
    for (auto& ref : covers)
        if (auto* cover = ref.get()) {
            cover->SetEnabled(false);
            cover->SetColor(ZeroA);
        }
}

namespace {
int InvertID() { return ShaderPropertiesController::GetID(ShaderPropertiesController::ShaderProperty::_Invert); }
}  // namespace

engine::ui::Image* TrainsitionCoverController::Cover(int type) const {
    if (type < 0 || static_cast<std::size_t>(type) >= covers.size()) return nullptr;
    return covers[static_cast<std::size_t>(type)].get();
}

float TrainsitionCoverController::InvertOf(int type) const {
    if (type < 0 || static_cast<std::size_t>(type) >= invert_.size()) return -1.f;
    return invert_[static_cast<std::size_t>(type)];
}

// type must be an index that Cover() accepts. The sequence is returned unplayed, so that the
// caller can still add an end handler before Play().
engine::ui::TweenSequence& TrainsitionCoverController::StartTween(int type, float time) {
    if (tweens_.size() < covers.size()) tweens_.resize(covers.size());
    auto& slot = tweens_[static_cast<std::size_t>(type)];
    // Killed without completing: an uncover's end would otherwise switch off the cover that now comes in.
    if (slot) slot->Kill();
    engine::Ref<engine::ui::Image> cover = covers[static_cast<std::size_t>(type)];
    slot = engine::ui::TweenSequence::Create();
    slot->Append(time, [cover](float p) {
        if (auto* c = cover.get()) {
            // The colour is read anew at each step and only its alpha replaced, so the red, green
            // and blue chosen for this cover stay.
            engine::Color color = c->color();
            color.a = p;
            c->SetColor(color);
        }
    }, UiAssets::Ease(ZelkorGames::EaseStyle::CubicEaseInOut));
    return *slot;
}

void TrainsitionCoverController::PlayTrainsitionIn(int type, float time) {
    engine::ui::Image* cover = Cover(type);
    if (!cover || RandomColor.empty()) return;
    if (invert_.size() < covers.size()) invert_.resize(covers.size());
    invert_[static_cast<std::size_t>(type)] = 0.f;
    if (auto* wipe = cover->GetComponent<UI_WipeCover>()) wipe->SetFloat(InvertID(), 0.f);
    const int upper = static_cast<int>(RandomColor.size()) - 1;
    // The upper end is left out: three colours give upper = 2 and an index of 0 or 1, two give 0
    // only. A single colour skips the draw, as a range of 0 to -1 is not valid.
    const int k = upper > 0 ? std::uniform_int_distribution<int>(0, upper - 1)(random_) : 0;
    engine::Color color = RandomColor[static_cast<std::size_t>(k)];
    color.a = 0.f;
    cover->SetColor(color);
    cover->SetEnabled(true);
    StartTween(type, time).Play();
}

void TrainsitionCoverController::PlayTrainsitionOut(int type, float time) {
    engine::ui::Image* cover = Cover(type);
    if (!cover) return;
    if (invert_.size() < covers.size()) invert_.resize(covers.size());
    invert_[static_cast<std::size_t>(type)] = 1.f;
    if (auto* wipe = cover->GetComponent<UI_WipeCover>()) wipe->SetFloat(InvertID(), 1.f);
    engine::Ref<engine::ui::Image> ref(cover);
    StartTween(type, time)
        .OnComplete([ref] {
            if (auto* c = ref.get()) c->SetEnabled(false);
        })
        .Play();
}

std::shared_ptr<engine::RoutineHandle> TrainsitionCoverController::PlayTrainsitionOnce(int type, float inTime, float outTime,
                                                                                        float intervel,
                                                                                        std::function<void()> OnTrainsition) {
    return StartRoutine(Once(type, inTime, outTime, intervel, std::move(OnTrainsition)));
}

engine::Routine TrainsitionCoverController::Once(int type, float inTime, float outTime, float intervel,
                                                 std::function<void()> OnTrainsition) {
    PlayTrainsitionIn(type, inTime);
    if (OnTrainsition) OnTrainsition();
    co_await engine::WaitForSeconds{intervel};
    PlayTrainsitionOut(type, outTime);
}
