/*
 * Runs a state machine per layer over a controller that holds the states, transitions and clip
 * lengths. Controllers come from JSON, either parsed for one animator or shared by name, and
 * animators hold them as const. What changes lives in the animator: a state and clock per layer,
 * and one map of parameter values shared by all layers. Step advances the clocks and picks
 * transitions, while Play jumps directly; both end in Enter, which notifies behaviours first and
 * event listeners after. Setting a parameter does nothing by itself until the next Step looks at
 * it.
 */
#include "engine/ui/Animator.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"

namespace engine::ui {

// Returns the first match or null. The pointer goes into animationClips, so it is valid only while
// that vector is unchanged.
const AnimationClip* AnimatorController::FindClip(const std::string& name) const {
    for (const auto& c : animationClips)
        if (c.name == name) return &c;
    return nullptr;
}

// Absent arrays count as empty, so an empty object gives a controller without layers. Names that
// refer to states, clips or parameters are not checked against each other here.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j) {
    auto c = std::make_shared<AnimatorController>();
    auto fail = [](const std::string& where) { throw std::runtime_error("animator controller: bad " + where); };
    if (!j.is_object()) fail("controller (expected an object)");
    for (const auto& p : j.value("parameters", nlohmann::json::array())) {
        if (!p.is_object() || !p.contains("name")) fail("parameters entry");
        // Starts as Bool, so the chain below needs that name only to tell it from an unknown type.
        AnimatorControllerParameter param{p["name"].get<std::string>(), AnimatorControllerParameterType::Bool};
        std::string type = p.value("type", "Bool");
        if (type == "Trigger") param.type = AnimatorControllerParameterType::Trigger;
        else if (type == "Float") param.type = AnimatorControllerParameterType::Float;
        else if (type == "Int") param.type = AnimatorControllerParameterType::Int;
        else if (type != "Bool") fail("parameter type \"" + type + "\"");
        c->parameters.push_back(param);
    }
    for (const auto& clip : j.value("clips", nlohmann::json::array())) {
        if (!clip.is_object() || !clip.contains("name")) fail("clips entry");
        c->animationClips.push_back({clip["name"].get<std::string>(), clip.value("length", 0.f)});
    }
    for (const auto& l : j.value("layers", nlohmann::json::array())) {
        if (!l.is_object()) fail("layers entry");
        AnimatorControllerLayer layer;
        layer.name = l.value("name", "Base Layer");
        layer.defaultState = l.value("defaultState", "");
        for (const auto& s : l.value("states", nlohmann::json::array())) {
            if (!s.is_object() || !s.contains("name")) fail("states entry");
            layer.states.push_back({s["name"].get<std::string>(), s.value("clip", ""), s.value("loop", false)});
        }
        for (const auto& t : l.value("transitions", nlohmann::json::array())) {
            if (!t.is_object() || !t.contains("to")) fail("transitions entry");
            AnimatorStateTransition tr;
            tr.from = t.value("from", "");
            tr.to = t["to"].get<std::string>();
            tr.duration = t.value("duration", 0.f);
            tr.hasExitTime = t.value("hasExitTime", false);
            tr.exitTime = t.value("exitTime", 1.f);
            for (const auto& cond : t.value("conditions", nlohmann::json::array())) {
                AnimatorCondition ac;
                ac.parameter = cond.value("parameter", "");
                std::string mode = cond.value("mode", "If");
                if (mode == "IfNot") ac.mode = AnimatorCondition::Mode::IfNot;
                else if (mode == "Greater") ac.mode = AnimatorCondition::Mode::Greater;
                else if (mode == "Less") ac.mode = AnimatorCondition::Mode::Less;
                else if (mode == "Equals") ac.mode = AnimatorCondition::Mode::Equals;
                else if (mode != "If") fail("condition mode \"" + mode + "\"");
                ac.threshold = cond.value("threshold", 0.f);
                tr.conditions.push_back(ac);
            }
            layer.transitions.push_back(tr);
        }
        // Without a named default the first listed state is taken. This must come after the states
        // are read and before the layer is moved away.
        if (layer.defaultState.empty() && !layer.states.empty()) layer.defaultState = layer.states.front().name;
        c->layers.push_back(std::move(layer));
    }
    return c;
}

// Keeps each controller by its path for the life of the program, so later calls share one object.
// A failed load throws before it is stored, and the next call tries the file again.
std::shared_ptr<const AnimatorController> AnimatorController::Named(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> loaded;
    const std::string path = Paths::InAssets("animators/" + name + ".json");
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    std::shared_ptr<const AnimatorController> c;
    try {
        c = FromJson(AssetDatabase::ReadJson(path));
    } catch (const AssetError&) {
        // Passed on unchanged; the other exceptions know nothing of the file, so they get its path
        // in front.
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    loaded[path] = c;
    return c;
}

// A clone keeps the controller, the current states with their clocks, and the parameter values.
// Behaviours and listeners of stateEntered are not taken over, so whoever wants to hear from the
// clone has to register with it.
Animator::Animator(const Animator& o) : Cloneable<Animator>(o), controller_(o.controller_), layers_(o.layers_), values_(o.values_) {}

// Starts afresh: clocks, running transitions and parameter values are dropped. Default states are
// set directly and not through Enter, so no behaviour or listener is told about them.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    layers_.clear();
    values_.clear();
    if (!controller_) return;
    layers_.resize(controller_->layers.size());
    for (std::size_t i = 0; i < layers_.size(); ++i) layers_[i].state = controller_->layers[i].defaultState;
}

// Returns a reference, so an animator without a controller needs a list that outlives the call.
const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    static const std::vector<AnimatorControllerParameter> none;
    return controller_ ? controller_->parameters : none;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

// All parameter types share one float map: bools and triggers are 0 or 1. Names are not checked
// against the controller, and one that was never set reads as false or 0.
void Animator::SetBool(const std::string& name, bool v) { values_[name] = v ? 1.f : 0.f; }
bool Animator::GetBool(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second != 0.f;
}
void Animator::SetFloat(const std::string& name, float v) { values_[name] = v; }
float Animator::GetFloat(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0.f : it->second;
}
// A float holds whole numbers exactly up to 16777216; larger ones may be rounded.
void Animator::SetInteger(const std::string& name, int v) { values_[name] = static_cast<float>(v); }
void Animator::SetTrigger(const std::string& name) { values_[name] = 1.f; }
void Animator::ResetTrigger(const std::string& name) { values_[name] = 0.f; }

const AnimatorState* Animator::FindState(int layer, const std::string& name) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return nullptr;
    for (const auto& s : controller_->layers[layer].states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::HasState(int layer, const std::string& stateName) const { return FindState(layer, stateName) != nullptr; }

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && !layers_[layer].next.empty();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount()) return info;
    const LayerState& l = layers_[layer];
    info.name = l.state;
    if (const AnimatorState* s = FindState(layer, l.state)) {
        info.loop = s->loop;
        if (const AnimationClip* c = controller_->FindClip(s->clip)) info.length = c->length;
    }
    // Not wrapped for loops: 3 seconds into a 2 second clip gives 1.5. A state without a clip or
    // length counts as finished at 1, so a transition with an exit time of 1 can leave it at once.
    info.normalizedTime = info.length > 0.f ? l.time / info.length : 1.f;
    return info;
}

// Callers must pass a valid layer. Entering also cancels a transition under way.
void Animator::Enter(int layer, const std::string& name, float normalizedTime) {
    LayerState& l = layers_[layer];
    // Copied before next is cleared, because Step passes l.next itself as the name.
    l.state = name;
    l.next.clear();
    l.transitionTime = l.transitionDuration = 0.f;
    AnimatorStateInfo info = GetCurrentAnimatorStateInfo(layer);
    l.time = normalizedTime * info.length;
    // Set by hand because a state of length 0 would otherwise report 1 whatever was asked for.
    info.normalizedTime = normalizedTime;
    // Iterates over a copy, since a hook may add or remove behaviours while it runs.
    auto hooks = behaviours_;
    for (auto* b : hooks) b->OnStateEnter(*this, info, layer);
    stateEntered.Invoke(*this, info, layer);
}

// An unknown state only logs a warning and leaves the layer as it was. Playing the current state
// restarts it and notifies again.
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (layer < 0) {
        for (int i = 0; i < layerCount(); ++i)
            if (HasState(i, stateName)) {
                layer = i;
                break;
            }
    }
    if (layer < 0 || !HasState(layer, stateName)) {
        Log::Warning("Animator.Play: state '" + stateName + "' could not be found");
        return;
    }
    Enter(layer, stateName, normalizedTime);
}

// Every condition has to hold, and an empty list holds. Equals compares floats exactly, which
// suits integers better than computed values.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const auto& c : t.conditions) {
        float v = GetFloat(c.parameter);
        switch (c.mode) {
            case AnimatorCondition::Mode::If: if (v == 0.f) return false; break;
            case AnimatorCondition::Mode::IfNot: if (v != 0.f) return false; break;
            case AnimatorCondition::Mode::Greater: if (!(v > c.threshold)) return false; break;
            case AnimatorCondition::Mode::Less: if (!(v < c.threshold)) return false; break;
            case AnimatorCondition::Mode::Equals: if (v != c.threshold) return false; break;
        }
    }
    return true;
}

// Lowers only parameters declared as triggers; a bool in the same condition keeps its value. As
// layers share the values, a trigger used by one layer is already down when a later layer is
// checked in the same step.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const auto& c : t.conditions)
        for (const auto& p : parameters())
            if (p.name == c.parameter && p.type == AnimatorControllerParameterType::Trigger) values_[p.name] = 0.f;
}

void Animator::Step(float dt) {
    if (!controller_) return;
    for (int i = 0; i < layerCount(); ++i) {
        LayerState& l = layers_[i];
        l.time += dt;
        if (!l.next.empty()) {
            l.transitionTime += dt;
            // Until then the layer stays in its old state and looks at no other transition. With a
            // duration of 0.25 and steps of 0.1 the new state is entered at the third step, and
            // its clock starts at 0 without the surplus.
            if (l.transitionTime >= l.transitionDuration) Enter(i, l.next, 0.f);
            continue;
        }
        AnimatorStateInfo info = GetCurrentAnimatorStateInfo(i);
        // List order is priority: the first transition that passes all checks is taken, and at
        // most one per layer and step.
        for (const auto& t : controller_->layers[i].transitions) {
            if (!t.from.empty() && t.from != l.state) continue;
            // A transition from any state does not restart its own target, which a bool that stays
            // true would otherwise do at every step.
            if (t.from.empty() && t.to == l.state) continue;
            if (t.hasExitTime && info.normalizedTime < t.exitTime) continue;
            // With neither condition nor exit time there is nothing to start it, so it is never
            // taken.
            if (t.conditions.empty() && !t.hasExitTime) continue;
            if (!ConditionsHold(t)) continue;
            // Done before entering, so a trigger set again by a hook survives for the next step.
            ConsumeTriggers(t);
            if (t.duration <= 0.f) {
                Enter(i, t.to, 0.f);
            } else {
                l.next = t.to;
                l.transitionTime = 0.f;
                l.transitionDuration = t.duration;
            }
            break;
        }
    }
}

void Animator::Update() { Step(Time::deltaTime()); }

void Animator::Configure(const nlohmann::json& fields) {
    // A string names a shared controller, anything else is parsed as this animator's own. Without
    // the key the present controller stays.
    if (auto it = fields.find("controller"); it != fields.end())
        SetController(it->is_string() ? AnimatorController::Named(it->get<std::string>()) : AnimatorController::FromJson(*it));
}

}  // namespace engine::ui
