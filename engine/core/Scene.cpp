/*
 * Turns a scene name into live objects, using a registered builder or else a JSON description.
 * Each load goes through Build, which fills an unloaded scene, and then Activate, which swaps it
 * in and raises the events. LoadScene does both in one call, while LoadSceneAsync queues a Load
 * that Tick moves on by one stage per frame. Build reports failure through the operation's error
 * text and a null scene, and its callers turn that into an exception or a finished operation. The
 * component makers sit in one registry shared by all scene managers.
 */
#include "engine/core/Scene.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::map<std::string, ComponentFactory::Maker>& Makers() {
    // Built on first use, so makers can be registered during static initialisation, whatever order
    // the source files are initialised in.
    static std::map<std::string, ComponentFactory::Maker> makers;
    return makers;
}
}  // namespace

void ComponentFactory::Register(const std::string& typeName, Maker maker) { Makers()[typeName] = std::move(maker); }
bool ComponentFactory::Has(const std::string& typeName) { return Makers().count(typeName) != 0; }
std::unique_ptr<Component> ComponentFactory::Create(const std::string& typeName) {
    auto it = Makers().find(typeName);
    return it == Makers().end() ? nullptr : it->second();
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

// For a file this tests existence alone; a description that doesn't parse still counts here and
// fails in Build.
bool SceneManager::HasScene(const std::string& name) const {
    if (builders_.count(name)) return true;
    return !folder_.empty() && std::filesystem::exists(std::filesystem::path(folder_) / (name + ".json"));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    loads_.push_back(std::make_unique<Load>(Load{name, mode, op}));
    return op;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Load load{name, mode, std::make_shared<AsyncOperation>()};
    Build(load);
    // Build has already logged the error and unloaded the partial scene, so nothing is left to
    // undo before the throw.
    if (!load.op->error_.empty()) throw SceneError(load.op->error_);
    Activate(load);
    return load.scene;
}

void SceneManager::UnloadScene(const std::string& name) {
    if (Scene* s = GetSceneByName(name)) world_.UnloadScene(s);
}

Scene* SceneManager::GetActiveScene() const { return world_.ActiveScene(); }

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : world_.AllScenes())
        if (s->name == name && s->isLoaded) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() const {
    int n = 0;
    for (auto& s : world_.AllScenes())
        if (s->isLoaded && s.get() != world_.DontDestroyOnLoadScene()) ++n;
    return n;
}

// Builds the object, then its components, then its children by recursion. A bad entry throws with
// the objects made so far left in the scene; Build cleans up by unloading the whole scene.
GameObject* SceneManager::BuildObject(World& world, Scene& scene, const nlohmann::json& node, Transform* parent,
                                      const std::string& source) {
    if (!node.is_object()) throw SceneError(source + ": an object entry is not a JSON object");
    // Just a root is given the scene; a child is placed through its parent.
    GameObject* go = world.CreateGameObject(node.value("name", std::string("GameObject")), parent, parent ? nullptr : &scene);
    go->SetActive(node.value("active", true));
    if (node.contains("tag")) go->SetTag(node.at("tag").get<std::string>());
    if (node.contains("position")) {
        auto& p = node.at("position");
        // Needs at least three numbers: at() throws on a shorter array, which fails the load.
        go->transform()->SetLocalPosition({p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()});
    }
    if (node.contains("components")) {
        for (auto& c : node.at("components")) {
            std::string type = c.value("type", std::string());
            auto component = ComponentFactory::Create(type);
            if (!component) throw SceneError(source + ": unknown component type \"" + type + "\" on \"" + go->name() + "\"");
            Component* added = go->AttachComponent(std::move(component));
            if (c.contains("fields")) {
                try {
                    added->Configure(c.at("fields"));
                } catch (const std::exception& e) {
                    // Rethrown with the source, component type and object name, which the
                    // component's own message may lack.
                    throw SceneError(source + ": fields of \"" + type + "\" on \"" + go->name() + "\": " + e.what());
                }
            }
        }
    }
    if (node.contains("children"))
        for (auto& child : node.at("children")) BuildObject(world, scene, child, go->transform(), source);
    return go;
}

void SceneManager::Build(Load& load) {
    // The scene is built unloaded, so its objects get their life cycle only at activation.
    Scene* scene = world_.CreateScene(load.name);
    load.scene = scene;
    struct Building {
        World& world;
        // Runs when Build is left, after the catch block too, so no later object creation finds
        // this scene still set as the one being built.
        ~Building() { world.SetBuildingScene(nullptr); }
    } building{world_};
    world_.SetBuildingScene(scene);
    try {
        if (auto it = builders_.find(load.name); it != builders_.end()) {
            it->second(world_, *scene);
        } else {
            auto path = std::filesystem::path(folder_) / (load.name + ".json");
            std::ifstream in(path);
            // Without a folder the path would be relative to the working directory, so an empty
            // folder counts as no scene even if such a file opens.
            if (folder_.empty() || !in) throw SceneError("Scene '" + load.name + "' couldn't be loaded: no such scene");
            nlohmann::json doc;
            try {
                doc = nlohmann::json::parse(in);
            } catch (const std::exception& e) {
                throw SceneError(path.string() + ": " + e.what());
            }
            scene->path = path.string();
            if (doc.contains("objects"))
                for (auto& node : doc.at("objects")) BuildObject(world_, *scene, node, nullptr, path.string());
        }
    } catch (const std::exception& e) {
        load.op->error_ = e.what();
        Log::Error(e.what());
        world_.UnloadScene(scene);
        // Tick recognises a failed build by this null.
        load.scene = nullptr;
    }
}

void SceneManager::Activate(Load& load) {
    if (load.mode == LoadSceneMode::Single) {
        // Collected first, so that no scene is unloaded during the walk over the world's scene
        // list.
        std::vector<Scene*> others;
        for (auto& s : world_.AllScenes())
            if (s.get() != load.scene && s.get() != world_.DontDestroyOnLoadScene()) others.push_back(s.get());
        for (Scene* s : others) world_.UnloadScene(s);
    }
    // Done before activation, so code run by the objects' life cycle already finds the right
    // active scene. An additive load takes this place just when there is none.
    if (load.mode == LoadSceneMode::Single || !world_.ActiveScene()) world_.SetActiveScene(load.scene);
    world_.ActivateScene(load.scene);
    // Set before the events, so handlers already see the operation as finished.
    load.op->progress_ = 1.f;
    load.op->done_ = true;
    sceneLoaded.Invoke(*load.scene, load.mode);
    load.op->completed.Invoke(*load.op);
}

void SceneManager::Tick() {
    // One stage per frame: build (progress 0.9), then activate when allowed. Loads queued meanwhile start later.
    std::size_t n = loads_.size();
    for (std::size_t i = 0; i < n && i < loads_.size(); ++i) {
        // Loads are held by pointer, so this reference stays valid when a handler queues another
        // load and the vector grows.
        Load& load = *loads_[i];
        if (load.stage == 0) {
            Build(load);
            if (!load.scene) {
                // A failed load ends as done with progress still 0 and the error text set;
                // sceneLoaded isn't raised for it.
                load.op->done_ = true;
                load.op->completed.Invoke(*load.op);
                load.stage = 2;
                continue;
            }
            load.op->progress_ = 0.9f;
            load.stage = 1;
        } else if (load.stage == 1 && load.op->allowSceneActivation) {
            Activate(load);
            load.stage = 2;
        }
    }
    // Swept after the loop, so indices hold during the pass. An allowed load is built in one Tick
    // (0.9), activated in the next (1) and dropped here.
    std::erase_if(loads_, [](const auto& l) { return l->stage == 2; });
}

}  // namespace engine
