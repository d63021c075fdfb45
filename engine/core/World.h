#pragma once
// The World owns every scene object and runs the frame: tasks, Start, Update, hosted routines, LateUpdate,
// the immediate-mode pass (OnGUI), end-of-frame routines, then the deferred destroys. Scenes group root
// objects; the scene manager loads them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {

class SceneManager;
struct ComponentKind;

struct Scene {
    std::string name;
    int handle = 0;
    bool isLoaded = false;
    std::string path;
    bool IsValid() const { return handle != 0; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    World* world = nullptr;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running application: the newest live one.
    static World& Current();
    static bool HasCurrent();

    // A new object in `scene` (default: the scene being built, else the active scene), under `parent` when given.
    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr, Scene* scene = nullptr);
    // An object outside every scene: a template for Instantiate. It gets no life-cycle calls.
    GameObject* CreateTemplate(std::string name);
    // A copy of the object and its children with every component that can be copied. `beforeAwake` sees the
    // finished copy before any of its components wakes (to point references inside the copy at the copy).
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false,
                            const std::function<void(GameObject& copy)>& beforeAwake = nullptr);
    template <class T>
    T* Instantiate(const T& component, Transform* parent = nullptr) {
        const GameObject* from = component.gameObject();
        GameObject* copy = Instantiate(*from, parent);
        return copy ? FindCounterpart<T>(*from, *copy, &component) : nullptr;
    }

    // Deferred to the end of the frame; the object keeps working until then.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    bool IsPendingDestroy(const GameObject* object) const;
    // Moves the object's root into the scene that survives every load.
    void DontDestroyOnLoad(GameObject* object);

    // Objects of loaded scenes (with inactive ones when asked), in creation order. Each type asked for keeps
    // a list of its components, made on the first ask and kept up to date as components come and go.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ComponentsOf(typeid(T), &CastTo<T>).ForEach([&](const TypedComponent& e) {
            if (Counts(*e.component, includeInactive)) out.push_back(static_cast<T*>(e.cast));
            return true;
        });
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ComponentsOf(typeid(T), &CastTo<T>).ForEach([&](const TypedComponent& e) {
            if (Counts(*e.component, includeInactive)) found = static_cast<T*>(e.cast);
            return found == nullptr;
        });
        return found;
    }
    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> RootsOf(const Scene* scene) const;
    std::size_t ObjectCount() const { return objects_.size() - emptySlots_; }

    SceneManager& scenes() { return *sceneManager_; }
    Scene* CreateScene(std::string name);
    Scene* ActiveScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene) { activeScene_ = scene; }
    // While a scene is being built, objects made without a scene go into it (not into the active one).
    void SetBuildingScene(Scene* scene) { buildingScene_ = scene; }
    Scene* DontDestroyOnLoadScene() const { return dontDestroyScene_; }
    const std::vector<std::unique_ptr<Scene>>& AllScenes() const { return scenes_; }
    // Runs Awake/OnEnable of every active object of a scene that has just been marked loaded.
    void ActivateScene(Scene* scene);
    // Destroys every object of the scene at once and forgets the scene.
    void UnloadScene(Scene* scene);

    // One frame of the scene; Time::BeginFrame has already been called.
    void Tick();
    // OnApplicationFocus / OnApplicationPause on every live component. The current world sends them itself
    // when Application's focus or pause changes.
    void SendApplicationFocus(bool focused);
    void SendApplicationPause(bool paused);
    // OnApplicationQuit on everything, then destroys every object.
    void Shutdown();

    // Component life cycle (used by GameObject and Component).
    void Awaken(Component* c);
    void ActiveChanged(GameObject* object, bool active);
    std::shared_ptr<RoutineHandle> HostRoutine(Component* owner, Routine routine);
    void StopHostedRoutine(const std::shared_ptr<RoutineHandle>& handle);
    void StopRoutinesOf(const Component* owner);
    std::size_t HostedRoutineCount() const;
    // Calls a life-cycle method; a failure is logged with the component's type and does not stop the frame.
    static void Guard(Component* c, const char* what, const std::function<void()>& call);

    // Bookkeeping of the type lists and the frame's list of enabled components (used by GameObject).
    std::uint64_t NextObjectSerial() { return nextObjectSerial_++; }
    void ComponentAdded(Component* c);
    void ComponentRemoved(Component* c);
    void SetEnabledCalled(Component* c, bool called);

private:
    struct TypedComponent {
        std::uint64_t order;
        Component* component;  // null once the component has left (until the list is compacted)
        void* cast;            // the component as the listed type
    };
    // Components in creation order. Leaving ones are blanked and swept out once they are half the list, so
    // a scene's unload stays linear.
    class OrderedComponents {
    public:
        void Insert(Component* c, void* cast);
        void Remove(const Component* c);
        template <class F>
        void ForEach(F&& f) const {
            for (const TypedComponent& e : entries_)
                if (e.component && !f(e)) return;
        }

    private:
        std::vector<TypedComponent> entries_;
        std::size_t blanks_ = 0;
    };
    using Cast = void* (*)(Component*);
    struct TypeList {
        Cast cast;
        OrderedComponents components;
    };
    // A type list a class belongs to, and where its components sit as the listed type (the same offset for
    // every object of one class).
    struct Membership {
        TypeList* list;
        std::ptrdiff_t offset;
    };
    friend struct ComponentKind;
    template <class T>
    static void* CastTo(Component* c) {
        return dynamic_cast<T*>(c);
    }
    static bool Counts(const Component& c, bool includeInactive) {
        const GameObject* go = c.gameObject();
        return c.IsAlive() && go->InLiveScene() && (includeInactive || go->activeInHierarchy());
    }
    const OrderedComponents& ComponentsOf(const std::type_info& type, Cast cast) const;
    // The entry of the component's class, with its memberships brought up to the lists made so far.
    ComponentKind& KindOf(Component* c) const;

    struct Hosted {
        const Component* owner;
        std::weak_ptr<void> ownerAlive;
        std::shared_ptr<RoutineHandle> handle;
        Routine routine;
        // The tick whose routine pass leaves it alone: its first step already ran in that frame.
        std::int64_t skipTick;
    };
    void RunHosted(bool endOfFrame);
    void SweepHosted();
    void FlushDestroys();
    void DestroyNow(GameObject* object);
    void Collect(GameObject* object, std::vector<GameObject*>& out) const;
    GameObject* Keep(std::unique_ptr<GameObject> object);
    void CompactObjects();
    GameObject* CloneTree(const GameObject& original, Transform* parent);
    template <class T>
    static T* FindCounterpart(const GameObject& from, GameObject& to, const T* component) {
        // Same place in the same tree: walk both hierarchies in step.
        const auto& a = from.components();
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].get() == component) {
                std::size_t n = 0;
                for (std::size_t j = 0; j < i; ++j)
                    if (dynamic_cast<const T*>(a[j].get())) ++n;
                auto list = to.GetComponents<T>();
                return n < list.size() ? list[n] : nullptr;
            }
        return nullptr;
    }

    // Declared before the objects: an object leaving at the world's end still finds them.
    mutable std::unordered_map<const std::type_info*, TypeList> typeLists_;
    mutable std::vector<TypeList*> listsMade_;  // in the order they were made
    mutable std::unordered_map<const std::type_info*, std::unique_ptr<ComponentKind>> kinds_;  // by class
    OrderedComponents enabledComponents_;  // OnEnable called and not undone
    std::vector<Ref<Component>> frameComponents_;
    std::uint64_t nextObjectSerial_ = 1;
    // In creation order; a destroyed object leaves an empty slot until they are half the list.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::size_t emptySlots_ = 0;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<std::pair<GameObject*, Component*>> pendingComponentDestroy_;
    std::vector<std::unique_ptr<Hosted>> hosted_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* buildingScene_ = nullptr;
    Scene* dontDestroyScene_ = nullptr;
    int nextSceneHandle_ = 1;
    std::unique_ptr<SceneManager> sceneManager_;
    World* previousCurrent_ = nullptr;
    bool hostedPass_ = false;
    bool inTick_ = false;
    std::int64_t tickSerial_ = 0;
    std::int64_t lastTickFrame_ = 0;
    Connection focusChanged_;
    Connection pauseChanged_;
};

}  // namespace engine
