#pragma once
// The scenery behind the road: one environment set shown at a time, switched by name and opened up in steps.
// The controller also eases the shown colours (the set's main and accent colours, the sky, the fog and the
// bloom colour) towards those of the set and step, so a change never cuts.
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "framework/GameSystem/LifeCycles.h"

namespace engine {
class World;
class Camera;
class Material;
}  // namespace engine

class EnvironmentSet;

// A shared look that notes, hints and the path draw with: the controller holds one per name, and the shown
// set copies its own versions into them.
struct EnvironmentMaterial {
    std::string name;
    std::string shader = "NoteUnlit";
    engine::Color color = engine::Color::White();
    engine::Color emission = engine::Color::Clear();

    // Takes the other material's properties and shader; keeps its own name.
    void CopyPropertiesFrom(const EnvironmentMaterial& other) {
        shader = other.shader;
        color = other.color;
        emission = other.emission;
    }
};

// The nine shared materials, in the order of their names below.
constexpr std::size_t kEnvironmentMaterialCount = 9;
extern const std::array<const char*, kEnvironmentMaterialCount> kEnvironmentMaterialNames;

// The list of set templates.
class EnvironmentData : public engine::CloneableAsset<EnvironmentData> {
public:
    // Templates (objects outside every scene carrying an EnvironmentSet); ids are unique.
    std::vector<EnvironmentSet*> allEnvironmentSets;

    // The template with that id, else the first one (logged). Null, logged, when the list is empty.
    EnvironmentSet* GetEnvironmentSet(const std::string& id) const;
    // The template at that index, else the first one (logged). Null, logged, when the list is empty.
    EnvironmentSet* GetEnvironmentSet(int index) const;

    // The five built-in sets, Purple to OldGray, as templates in `world`.
    static std::shared_ptr<EnvironmentData> CreateDefault(engine::World& world);
};

class EnvironmentController : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    enum class EnvSetType : std::int32_t { Purple = 0, BlueGreen = 1, Orange = 2, RedBlack = 3, OldGray = 4, Count = 5 };
    static const char* ToString(EnvSetType type);

    static constexpr const char* kGlobalBloomColorName = "GlobalBloomColor";
    static constexpr engine::Color lobbyBloomColor{0.87890625f, 0.30859375f, 0.921875f, 0.f};

    std::shared_ptr<EnvironmentData> environmentData;
    engine::Ref<engine::Transform> envSetRoot;
    engine::Ref<EnvironmentSet> currentSet;
    std::shared_ptr<EnvironmentMaterial> NoteBlock_Arrow, NoteBlock_HintCenter, NoteBlock_HintSoda, NoteBlock_Normal,
        NoteBlock_Num, NoteBlock_SodaBox, NoteBlock_TapCenter, NoteBlock_TapEdge, NotePath;
    EnvSetType lastEnvSet = EnvSetType::Purple;
    static inline int globalBloomColorID = 0;

    // Smoothing base per 1/60 s of the shown colours (share per frame 1 − base^(dt × 60)).
    float colorLerp = 0.92f;

    EnvironmentController();

    void Init() override {}
    void Awake() override;
    // Eases the shown colours and writes them into the set's scenery and the main camera.
    void Update() override;

    void SetEnviromentSet(EnvSetType type, int step);
    void SetEnviromentSet(const std::string& id, int step);
    void SetEnviromentStep(int step);
    // A set drawn uniformly among the others (never Count, never the one last asked for), at step 1, 2 or 3.
    void SetRandomOtherEnviromentSet(std::mt19937& random);
    static void SetLobbyBloomColor();

    // The nine shared materials, in the order of kEnvironmentMaterialNames.
    std::shared_ptr<EnvironmentMaterial> Material(std::size_t index) const;
    std::shared_ptr<EnvironmentMaterial> Material(const std::string& name) const;

    // The shader globals the scene's shaders read: the bloom colour as set, and as shown (eased).
    static int PropertyToID(const std::string& name);
    static engine::Color GlobalBloomColor() { return globalBloomColor_; }
    static void SetGlobalBloomColor(engine::Color color) { globalBloomColor_ = color; }
    static engine::Color ShownBloomColor() { return shownBloomColor_; }

    // The colours shown now (eased) and the ones they move to.
    struct Look {
        engine::Color main = engine::Color::Black();
        engine::Color accent = engine::Color::Black();
        engine::Color sky = engine::Color::Black();
        engine::Color horizon = engine::Color::Black();
        float fogDensity = 0.f;
    };
    const Look& shownLook() const { return shown_; }
    Look TargetLook() const;
    // One easing step of dt seconds (Update calls it with the global frame time).
    void StepLook(float dt);

    // The environment root with the five sets' templates and its controller (under `parent` when given).
    static EnvironmentController* Create(engine::World& world, engine::Transform* parent = nullptr);

    // The floors of the scenery (every set's and the lobby's) share one material that shows the planar
    // reflection, and sit on their own layer so the reflection camera leaves them out.
    static constexpr int kFloorLayer = 4;
    static const std::shared_ptr<engine::Material>& FloorMaterial();

private:
    Look shown_;
    bool lookStarted_ = false;
    static inline engine::Color globalBloomColor_ = engine::Color::White();
    static inline engine::Color shownBloomColor_ = engine::Color::White();
};
