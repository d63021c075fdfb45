#pragma once
// Named scenes built from scene descriptions: either a C++ builder registered by name or a JSON file
// (assets/scenes/<name>.json) whose objects name their components through the component factory.
// Loading is asynchronous over frames with progress; a single load replaces every scene but the one that
// survives loads.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"

namespace engine {

class World;
class GameObject;
class Component;
class Transform;
struct Scene;

enum class LoadSceneMode { Single, Additive };

// Progress of a scene load: 0 to 0.9 while building, 1 when the scene is active. With allowSceneActivation
// cleared the load holds at 0.9.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    Event<AsyncOperation&> completed;
    // The load failed (unknown scene, bad description); the error text names the scene and the fault.
    const std::string& error() const { return error_; }

private:
    friend class SceneManager;
    float progress_ = 0.f;
    bool done_ = false;
    std::string error_;
};

// Makes components by their type name, for scene descriptions and templates.
class ComponentFactory {
public:
    using Maker = std::function<std::unique_ptr<Component>()>;
    static void Register(const std::string& typeName, Maker maker);
    template <class T>
    static void Register(const std::string& typeName) {
        Register(typeName, [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    static bool Has(const std::string& typeName);
    static std::unique_ptr<Component> Create(const std::string& typeName);
};

class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SceneManager {
public:
    using Builder = std::function<void(World&, Scene&)>;
    explicit SceneManager(World& world) : world_(world) {}

    void RegisterScene(const std::string& name, Builder builder);
    // Folder of the JSON scene descriptions; a registered builder wins over a file of the same name.
    void SetDescriptionFolder(std::string folder) { folder_ = std::move(folder); }
    bool HasScene(const std::string& name) const;

    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds and activates at once; throws SceneError on failure.
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadScene(const std::string& name);

    Scene* GetActiveScene() const;
    Scene* GetSceneByName(const std::string& name) const;
    int sceneCount() const;

    // Raised after a scene is activated.
    Event<Scene&, LoadSceneMode> sceneLoaded;

    // Advances the loads in progress; called by the world at the start of each frame.
    void Tick();

    // Builds a JSON object tree (one description object) into `scene` under `parent`.
    static GameObject* BuildObject(World& world, Scene& scene, const nlohmann::json& node, Transform* parent,
                                   const std::string& source);

private:
    struct Load {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        Scene* scene = nullptr;
        int stage = 0;
    };
    void Build(Load& load);
    void Activate(Load& load);

    World& world_;
    std::string folder_;
    std::map<std::string, Builder> builders_;
    std::vector<std::unique_ptr<Load>> loads_;
};

}  // namespace engine
