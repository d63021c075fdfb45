/*
 * Shows one environment set at a time as a copy of a template, and eases the colours and fog on
 * screen towards what that set asks for at its step. Asking for another id destroys the old copy
 * and instantiates a new one, whose references are moved from the template to the copy; asking for
 * the id already shown only resets it. Each Update works out the target look, brings the shown
 * look a share closer and passes it to the set and the main camera, so a change of set or step
 * blends in. The templates stay in EnvironmentData as the source of later copies.
 */
#include "game/play/EnvironmentController.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Shaders.h"
#include "framework/Utility/GlobalTimer.h"
#include "game/play/EnvironmentSet.h"

using engine::Color;

// The order is shared with the slots in the constructor and the switch in Material(index); the
// three must change together, or a material gets another one's name.
const std::array<const char*, kEnvironmentMaterialCount> kEnvironmentMaterialNames = {
    "NoteBlock_Arrow",    "NoteBlock_HintCenter", "NoteBlock_HintSoda", "NoteBlock_Normal", "NoteBlock_Num",
    "NoteBlock_SodaBox", "NoteBlock_TapCenter",  "NoteBlock_TapEdge",  "NotePath"};

namespace {

// Where a copy's object stands in its tree: the child indices from the root.
std::vector<std::size_t> PathFrom(const engine::Transform* root, const engine::Transform* t) {
    // Collected from the object upwards and reversed at the end: the second child of the root's
    // first child gives {0, 1}. The path is empty both for the root itself and for an object
    // outside its tree, so Counterpart has to deal with the root before it calls this.
    std::vector<std::size_t> path;
    while (t && t != root) {
        const engine::Transform* parent = t->parent();
        if (!parent) return {};
        const auto& siblings = parent->children();
        path.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
        t = parent;
    }
    if (t != root) return {};
    std::reverse(path.begin(), path.end());
    return path;
}

// Gives null when the copy has no child at one of the indices, so a tree of another shape yields
// no object instead of a wrong one.
engine::GameObject* Follow(engine::GameObject& root, const std::vector<std::size_t>& path) {
    engine::Transform* t = root.transform();
    for (std::size_t i : path) {
        if (i >= t->childCount()) return nullptr;
        t = t->GetChild(i);
    }
    return t->gameObject();
}

// The copy's counterpart of an object of the template (null when it lies outside the template).
engine::Ref<engine::GameObject> Counterpart(const engine::Ref<engine::GameObject>& ref, const engine::GameObject& from,
                                            engine::GameObject& to) {
    if (!ref) return {};
    if (ref.get() == &from) return engine::Ref<engine::GameObject>(&to);
    auto path = PathFrom(from.transform(), ref->transform());
    if (path.empty()) return {};
    return engine::Ref<engine::GameObject>(Follow(to, path));
}

// An object can carry several components of one type, so the match goes by position among them:
// the second on the template's object maps to the second on the copy's. If the copy has fewer, the
// reference becomes null.
template <class T>
engine::Ref<T> Counterpart(const engine::Ref<T>& ref, const engine::GameObject& from, engine::GameObject& to) {
    if (!ref) return {};
    auto object = Counterpart(engine::Ref<engine::GameObject>(ref->gameObject()), from, to);
    if (!object) return {};
    auto same = ref->gameObject()->template GetComponents<T>();
    const auto at = static_cast<std::size_t>(std::find(same.begin(), same.end(), ref.get()) - same.begin());
    auto mine = object->template GetComponents<T>();
    return at < mine.size() ? engine::Ref<T>(mine[at]) : engine::Ref<T>();
}

// The copy's references point into the copy, not into the template.
void Rebind(EnvironmentSet& copy, const engine::GameObject& from, engine::GameObject& to) {
    // A reference to something outside the template comes out null. A new field in EnvironmentSet
    // that refers into its own tree needs a line here as well, or it is left out of the rebinding.
    for (auto& m : copy.stepBGMasks) m = Counterpart(m, from, to);
    for (auto& o : copy.stepObjs) o = Counterpart(o, from, to);
    copy.capLights = Counterpart(copy.capLights, from, to);
    copy.starsParticle = Counterpart(copy.starsParticle, from, to);
    copy.fadeShadow = Counterpart(copy.fadeShadow, from, to);
    copy.fadeShadowClose = Counterpart(copy.fadeShadowClose, from, to);
    copy.fadeShadowOpen = Counterpart(copy.fadeShadowOpen, from, to);
}

// Only the colour is scaled; alpha is set to 1, so a darkened colour stays opaque.
Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1.f}; }

}  // namespace

// The search skips null entries, but the fallback hands out the first entry as it is, so callers
// have to check the result even when the list is not empty.
EnvironmentSet* EnvironmentData::GetEnvironmentSet(const std::string& id) const {
    if (allEnvironmentSets.empty()) {
        engine::Log::Error("Can't find environment : " + id + " | The environment list is empty");
        return nullptr;
    }
    for (EnvironmentSet* set : allEnvironmentSets)
        if (set && set->id == id) return set;
    engine::Log::Error("Can't find environment : " + id + " | Use First environment instead");
    return allEnvironmentSets.front();
}

// Falls back in the same way by position: with five sets, index -1 or 5 gives the first one.
EnvironmentSet* EnvironmentData::GetEnvironmentSet(int index) const {
    if (allEnvironmentSets.empty()) {
        engine::Log::Error("Out Of Range environment index: " + std::to_string(index) + " | The environment list is empty");
        return nullptr;
    }
    if (index < 0 || index >= static_cast<int>(allEnvironmentSets.size())) {
        engine::Log::Error("Out Of Range environment index: " + std::to_string(index) + " | Use First environment instead");
        return allEnvironmentSets.front();
    }
    if (!allEnvironmentSets[static_cast<std::size_t>(index)]) {
        engine::Log::Error("Null Reference environment index: " + std::to_string(index) +
                           " | Use First environment instead");
        return allEnvironmentSets.front();
    }
    return allEnvironmentSets[static_cast<std::size_t>(index)];
}

std::shared_ptr<EnvironmentData> EnvironmentData::CreateDefault(engine::World& world) {
    auto data = std::make_shared<EnvironmentData>();
    // The templates go in by enum value, so a set's index in the list equals its EnvSetType. Count
    // is the end of the loop, so a new type has to come before it.
    for (int i = 0; i < static_cast<int>(EnvironmentController::EnvSetType::Count); ++i)
        data->allEnvironmentSets.push_back(
            EnvironmentSet::CreateTemplate(world, static_cast<EnvironmentController::EnvSetType>(i)));
    return data;
}

// These names also serve as set ids, because SetEnviromentSet(type) looks its set up by them. A
// name that no template has as its id would bring up the first set instead.
const char* EnvironmentController::ToString(EnvSetType type) {
    switch (type) {
        case EnvSetType::Purple: return "Purple";
        case EnvSetType::BlueGreen: return "BlueGreen";
        case EnvSetType::Orange: return "Orange";
        case EnvSetType::RedBlack: return "RedBlack";
        case EnvSetType::OldGray: return "OldGray";
        case EnvSetType::Count: return "Count";
    }
    return "Count";
}

// The same name keeps its id for the whole run. Ids start at 1, which leaves 0 free to mean not
// yet assigned, as Awake takes it: the first name gets 1, a second one 2, and the first again 1.
int EnvironmentController::PropertyToID(const std::string& name) {
    static std::map<std::string, int> ids;
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    const int id = static_cast<int>(ids.size()) + 1;
    ids.emplace(name, id);
    return id;
}

EnvironmentController::EnvironmentController() {
    // Each controller makes its own nine materials, so changing one does not touch those of
    // another controller.
    std::shared_ptr<EnvironmentMaterial>* slots[kEnvironmentMaterialCount] = {
        &NoteBlock_Arrow, &NoteBlock_HintCenter, &NoteBlock_HintSoda, &NoteBlock_Normal, &NoteBlock_Num,
        &NoteBlock_SodaBox, &NoteBlock_TapCenter, &NoteBlock_TapEdge, &NotePath};
    for (std::size_t i = 0; i < kEnvironmentMaterialCount; ++i) {
        *slots[i] = std::make_shared<EnvironmentMaterial>();
        (*slots[i])->name = kEnvironmentMaterialNames[i];
    }
}

void EnvironmentController::Awake() {
    if (globalBloomColorID == 0) globalBloomColorID = PropertyToID(kGlobalBloomColorName);
}

std::shared_ptr<EnvironmentMaterial> EnvironmentController::Material(std::size_t index) const {
    switch (index) {
        case 0: return NoteBlock_Arrow;
        case 1: return NoteBlock_HintCenter;
        case 2: return NoteBlock_HintSoda;
        case 3: return NoteBlock_Normal;
        case 4: return NoteBlock_Num;
        case 5: return NoteBlock_SodaBox;
        case 6: return NoteBlock_TapCenter;
        case 7: return NoteBlock_TapEdge;
        case 8: return NotePath;
        default: return nullptr;
    }
}

std::shared_ptr<EnvironmentMaterial> EnvironmentController::Material(const std::string& name) const {
    for (std::size_t i = 0; i < kEnvironmentMaterialCount; ++i)
        if (name == kEnvironmentMaterialNames[i]) return Material(i);
    return nullptr;
}

void EnvironmentController::SetEnviromentSet(EnvSetType type, int step) {
    // SetRandomOtherEnviromentSet reads this to know which type to leave out. The overload that
    // takes an id does not record a type.
    lastEnvSet = type;
    SetEnviromentSet(std::string(ToString(type)), step);
}

void EnvironmentController::SetEnviromentSet(const std::string& id, int step) {
    if (EnvironmentSet* shown = currentSet.get(); shown && shown->id == id) {
        // Set again even though the set stays, because SetLobbyBloomColor may have replaced the
        // bloom colour since.
        shown->SetBloomColor();
        shown->Reset(step);
        return;
    }
    // The checks on the chosen template come before the old copy is destroyed, so failing one of
    // them leaves the shown set as it is.
    EnvironmentSet* chosen = environmentData ? environmentData->GetEnvironmentSet(id) : nullptr;
    if (!chosen) {
        engine::Log::Error("No environment set to show for " + id + " | Keep current environment");
        return;
    }
    if (chosen->stepBGMasks.empty()) {
        engine::Log::Error("Environment set " + chosen->id + " has no step masks | Keep current environment");
        return;
    }
    engine::World& world = gameObject()->world();
    if (EnvironmentSet* old = currentSet.get()) {
        // Its transition must not end later, on a set that is already gone.
        old->KillBGTransition();
        world.Destroy(old->gameObject());
    }
    // Cleared before the new copy is made, so that no reference to the destroyed set is kept if
    // the steps below end early.
    currentSet.reset();
    engine::Transform* root = envSetRoot ? envSetRoot.get() : transform();
    const engine::GameObject& from = *chosen->gameObject();
    EnvironmentSet* copy = nullptr;
    // The references and the controller are set inside the callback, so SetBloomColor and Reset,
    // which run afterwards, find the copy already tied to its own objects.
    world.Instantiate(from, root, false, [&](engine::GameObject& to) {
        copy = to.GetComponent<EnvironmentSet>();
        if (!copy) return;
        Rebind(*copy, from, to);
        copy->environmentController = this;
    });
    if (!copy) {
        engine::Log::Error("Environment set " + chosen->id + " has no EnvironmentSet | Keep current environment");
        return;
    }
    currentSet = engine::Ref<EnvironmentSet>(copy);
    copy->SetBloomColor();
    copy->Reset(step);
}

void EnvironmentController::SetEnviromentStep(int step) {
    if (EnvironmentSet* shown = currentSet.get()) shown->SetEnviromentStep(step);
}

void EnvironmentController::SetRandomOtherEnviromentSet(std::mt19937& random) {
    constexpr int kSets = static_cast<int>(EnvSetType::Count);
    const int shown = static_cast<int>(lastEnvSet);
    // Plain modulo keeps the draw the same on every standard library.
    const bool shownIsASet = shown >= 0 && shown < kSets;
    // Draws from one type fewer when one is shown, then moves a draw at or above it up by one.
    // With five types and type 2 shown, the draws 0, 1, 2, 3 become 0, 1, 3, 4, so the shown type
    // cannot come up and the others keep equal places.
    int pick = static_cast<int>(random() % static_cast<std::uint32_t>(shownIsASet ? kSets - 1 : kSets));
    if (shownIsASet && pick >= shown) ++pick;
    // Steps run from 1 to 3. This second draw always follows the one for the set, so a generator
    // in the same state gives the same set and step.
    const int step = 1 + static_cast<int>(random() % 3u);
    SetEnviromentSet(static_cast<EnvSetType>(pick), step);
}

void EnvironmentController::SetLobbyBloomColor() { SetGlobalBloomColor(lobbyBloomColor); }

EnvironmentController::Look EnvironmentController::TargetLook() const {
    const EnvironmentSet* set = currentSet.get();
    // Without a set the target is the look already shown, so the colours and fog stay where they
    // are.
    if (!set) return shown_;
    Look look;
    const int step = set->lastIndex();
    look.main = set->mainColor;
    look.main.a = 1.f;
    look.accent = set->AccentForStep(step);
    // A deep sky: near-black at the top, the set's colour at the horizon, lit a little by the accent.
    look.sky = Scaled(set->mainColor, 0.07f);
    // The accent's share grows with the step: 0.08 at step 0 and 0.08 + 0.12 = 0.20 at step 3.
    look.horizon = Color::Lerp(Scaled(set->mainColor, 0.6f), look.accent, 0.08f + 0.04f * static_cast<float>(step));
    // The blend also mixes in the accent's alpha, so the horizon is made opaque again.
    look.horizon.a = 1.f;
    look.fogDensity = set->FogForStep(step);
    return look;
}

void EnvironmentController::StepLook(float dt) {
    const Look target = TargetLook();
    // Until a first set is there, nothing is written to the camera and it keeps its own colours.
    // The first set's look is taken over at once, since easing would start from colours that were
    // never on screen.
    if (!lookStarted_) {
        // Nothing was shown before: start at the first set's colours.
        if (currentSet) {
            shown_ = target;
            shownBloomColor_ = globalBloomColor_;
            lookStarted_ = true;
        }
    } else {
        // colorLerp is the part left after a 60th of a second, which makes the pace independent of
        // the frame rate. A value of 0.9 would cover 0.1 in a 60th and 1 - 0.81 = 0.19 in a 30th.
        const float share = std::clamp(1.f - std::pow(colorLerp, dt * 60.f), 0.f, 1.f);
        shown_.main = Color::Lerp(shown_.main, target.main, share);
        shown_.accent = Color::Lerp(shown_.accent, target.accent, share);
        shown_.sky = Color::Lerp(shown_.sky, target.sky, share);
        shown_.horizon = Color::Lerp(shown_.horizon, target.horizon, share);
        shown_.fogDensity += (target.fogDensity - shown_.fogDensity) * share;
        shownBloomColor_ = Color::Lerp(shownBloomColor_, globalBloomColor_, share);
    }
    // The set gets the eased colours, not the target ones, so it changes in step with the sky and
    // fog below.
    if (EnvironmentSet* set = currentSet.get()) set->ApplyLook(shown_.main, shown_.accent);
    if (lookStarted_)
        if (engine::Camera* cam = engine::Camera::main()) {
            cam->backgroundColor = shown_.sky;
            cam->horizonColor = shown_.horizon;
            cam->fogDensity = shown_.fogDensity;
        }
}

void EnvironmentController::Update() { StepLook(ZelkorGames::GlobalTimer::deltaTime()); }

const std::shared_ptr<engine::Material>& EnvironmentController::FloorMaterial() {
    // Made on the first call and shared by all callers, so a change to it shows on each floor that
    // uses it.
    static const auto floor = std::make_shared<engine::Material>(engine::render::kReflectiveFloorShader);
    return floor;
}

EnvironmentController* EnvironmentController::Create(engine::World& world, engine::Transform* parent) {
    engine::GameObject* root = world.CreateGameObject("Environment", parent);
    engine::GameObject* setRoot = world.CreateGameObject("EnvSetRoot", root->transform());
    auto* controller = root->AddComponent<EnvironmentController>();
    // Copies of sets hang below this separate child. No set is shown yet; that takes a call to
    // SetEnviromentSet.
    controller->envSetRoot = engine::Ref<engine::Transform>(setRoot->transform());
    controller->environmentData = EnvironmentData::CreateDefault(world);
    return controller;
}
