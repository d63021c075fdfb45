#pragma once
// A small animation state machine: layers of named states with clips (a name and a length), parameters (bools,
// triggers, floats, ints), transitions on conditions or at exit time, and an event when a state is entered.
// It animates nothing itself: it keeps time and state so that code can wait on clip lengths and states.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

struct AnimationClip {
    std::string name;
    float length = 0.f;
};

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.f;
};

struct AnimatorStateTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.f;  // seconds
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalized
};

struct AnimatorState {
    std::string name;
    std::string clip;  // name of a clip of the controller, or empty
    bool loop = false;
};

struct AnimatorControllerLayer {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;
};

class AnimatorController {
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    std::vector<AnimationClip> animationClips;

    const AnimationClip* FindClip(const std::string& name) const;
    // Reads {"parameters": [{"name","type"}], "clips": [{"name","length"}], "layers": [...]}; throws
    // std::runtime_error naming the field on a bad entry.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j);
    // The shared controller of the assets' animators/<name>.json, read once; throws std::runtime_error naming
    // the file when it is missing or bad.
    static std::shared_ptr<const AnimatorController> Named(const std::string& name);
};

struct AnimatorStateInfo {
    std::string name;
    float length = 0.f;
    float normalizedTime = 0.f;
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator;

// Told when an animator enters a state (the hook of a state).
class IStateMachineBehaviour {
public:
    virtual ~IStateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) = 0;
};

class Animator : public Cloneable<Animator> {
public:
    Animator() = default;
    Animator(const Animator& o);

    std::shared_ptr<const AnimatorController> runtimeAnimatorController() const { return controller_; }
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::vector<AnimatorControllerParameter>& parameters() const;
    int layerCount() const;

    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Switches the layer (-1: the first layer that has the state) to the state at once.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.f);
    bool HasState(int layer, const std::string& stateName) const;
    bool IsInTransition(int layer) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // Raised when a layer enters a state.
    Event<Animator&, const AnimatorStateInfo&, int> stateEntered;
    void AddBehaviour(IStateMachineBehaviour* b) { behaviours_.push_back(b); }
    void RemoveBehaviour(IStateMachineBehaviour* b) { std::erase(behaviours_, b); }

    // Advances every layer by dt seconds (Update calls it with the frame time).
    void Step(float dt);
    void Update() override;
    // "controller": the controller itself, or the name of a shared one (AnimatorController::Named).
    void Configure(const nlohmann::json& fields) override;

private:
    struct LayerState {
        std::string state;
        float time = 0.f;
        std::string next;
        float transitionTime = 0.f, transitionDuration = 0.f;
    };
    const AnimatorState* FindState(int layer, const std::string& name) const;
    void Enter(int layer, const std::string& name, float normalizedTime);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerState> layers_;
    std::map<std::string, float> values_;
    std::vector<IStateMachineBehaviour*> behaviours_;
};

}  // namespace engine::ui
