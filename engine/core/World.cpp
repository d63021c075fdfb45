/*
 * Owns the objects, scenes and hosted routines of a world and drives the component life cycle.
 * Tick runs a frame in a fixed order: scenes and tasks, Start, Update, routines, LateUpdate,
 * OnGUI, end-of-frame routines, then the queued destroys. Components are kept in lists sorted by
 * their order_, one per type asked for and one of the enabled components, which Tick copies before
 * calling hooks. Creation and cloning add to objects_, while both deferred and immediate
 * destruction of an object end in DestroyNow. Hooks can call back into the world at nearly any
 * point, so flags are set before a hook runs and checked again after it.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace engine {

// What the world knows of one component class: the type lists it belongs to, learnt from the first component
// of the class seen after each list was made.
struct ComponentKind : ComponentClass {
    // Each entry pairs a list with the byte offset of the listed type inside this class. KindOf
    // fills it; ComponentAdded and ComponentRemoved walk it instead of casting again.
    std::vector<World::Membership> lists;
    std::size_t known = 0;  // how many of the lists made so far have been looked at
    // A plain transform has no Start, Update or LateUpdate: it stays out of the frame's list, so an object
    // that is switched on but has nothing else enabled costs the frame nothing.
    bool takesPartInFrames = true;
};

namespace {
// Each World saves the previous value when built and puts it back when destroyed, so worlds nest
// like a stack.
World* currentWorld = nullptr;

// Compares the exact dynamic type, so a class derived from Transform still takes part in frames.
bool TakesPartInFrames(const Component* c) { return typeid(*c) != typeid(Transform); }

// The name is whatever the implementation gives, possibly mangled; it is used only in log messages
// here.
std::string TypeName(const Component* c) {
    std::string n = typeid(*c).name();
    return n;
}

// Rebuilds the pointer a cast would give from the offset stored per class: with offset 16, a
// component at address 1000 is listed as 1016.
void* AsListed(Component* c, std::ptrdiff_t offset) { return reinterpret_cast<char*>(c) + offset; }
}  // namespace

// Keeps entries_ sorted by order. A component newer than the rest is appended at once; an older
// one, such as one enabled again later, takes the binary search. Blanked entries keep their order
// value, so back() and the search work on them too.
void World::OrderedComponents::Insert(Component* c, void* cast) {
    if (entries_.empty() || entries_.back().order < c->order_) {
        entries_.push_back(TypedComponent{c->order_, c, cast});
        return;
    }
    auto at = std::upper_bound(entries_.begin(), entries_.end(), c->order_,
                               [](std::uint64_t order, const TypedComponent& e) { return order < e.order; });
    entries_.insert(at, TypedComponent{c->order_, c, cast});
}

// Blanks the entry instead of erasing it, which saves shifting the tail on each removal. Code that
// walks entries_ must therefore skip null components.
void World::OrderedComponents::Remove(const Component* c) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), c->order_,
                               [](const TypedComponent& e, std::uint64_t order) { return e.order < order; });
    // Several entries can share an order, blanks included, so the whole equal run is scanned for
    // this exact component.
    for (; at != entries_.end() && at->order == c->order_; ++at)
        if (at->component == c) {
            at->component = nullptr;
            ++blanks_;
            break;
        }
    // Blanks are swept only when they pass 32 and make up more than half: 40 blanks among 70
    // entries are erased (80 > 70), 40 among 100 stay.
    if (blanks_ > 32 && blanks_ * 2 > entries_.size()) {
        std::erase_if(entries_, [](const TypedComponent& e) { return e.component == nullptr; });
        blanks_ = 0;
    }
}

// Finds the shared record of the component's class and brings it up to date. The record is looked
// up by dynamic type once and then cached in kind_, so later calls cost a pointer read and the
// loop over new lists.
ComponentKind& World::KindOf(Component* c) const {
    auto* kind = static_cast<ComponentKind*>(c->kind_);
    if (!kind) {
        auto& entry = kinds_[&typeid(*c)];
        if (!entry) {
            entry = std::make_unique<ComponentKind>();
            entry->takesPartInFrames = TakesPartInFrames(c);
        }
        c->kind_ = kind = entry.get();
    }
    // listsMade_ only grows, so known is a resume point: with 5 lists made and known at 3, only
    // lists 3 and 4 are tried. One cast answers for the whole class, because the offset is the
    // same in each object of the same dynamic type.
    for (; kind->known < listsMade_.size(); ++kind->known) {
        TypeList* list = listsMade_[kind->known];
        if (void* as = list->cast(c))
            kind->lists.push_back(Membership{list, static_cast<char*>(as) - reinterpret_cast<char*>(c)});
    }
    return *kind;
}

// Returns the sorted list of components that cast to the type. The first request builds it from
// the existing objects; from then on ComponentAdded and ComponentRemoved keep it current.
const World::OrderedComponents& World::ComponentsOf(const std::type_info& type, Cast cast) const {
    auto found = typeLists_.find(&type);
    if (found != typeLists_.end()) return found->second.components;
    // The map is node based, so this reference and the pointer kept in listsMade_ survive later
    // insertions and rehashing.
    TypeList& list = typeLists_[&type];
    list.cast = cast;
    listsMade_.push_back(&list);
    for (auto& go : objects_) {
        if (!go) continue;
        for (auto& c : go->components_) {
            const ComponentKind& kind = KindOf(c.get());
            // KindOf has just tried each list made so far and this one is the newest, so the class
            // belongs to it exactly when its last membership points here.
            if (!kind.lists.empty() && kind.lists.back().list == &list)
                list.components.Insert(c.get(), AsListed(c.get(), kind.lists.back().offset));
        }
    }
    return list.components;
}

// Enters the component in each type list of its class. One whose OnEnable was already due goes
// into the frame's list as well, since SetEnabledCalled does that only when the flag changes.
void World::ComponentAdded(Component* c) {
    const ComponentKind& kind = KindOf(c);
    for (const Membership& m : kind.lists) m.list->components.Insert(c, AsListed(c, m.offset));
    if (c->enabledCalled_ && kind.takesPartInFrames) enabledComponents_.Insert(c, c);
}

// Needs order_ unchanged since insertion, as Remove searches by it. A component that never got a
// kind is in no type list and is judged by its type alone.
void World::ComponentRemoved(Component* c) {
    const auto* kind = static_cast<const ComponentKind*>(c->kind_);
    if (kind)
        for (const Membership& m : kind->lists) m.list->components.Remove(c);
    if (c->enabledCalled_ && (kind ? kind->takesPartInFrames : TakesPartInFrames(c))) enabledComponents_.Remove(c);
    // A leaving component may be half taken down: its casts are asked of what is left of it from now on.
    c->kind_ = nullptr;
}

// Changes the flag and the membership in enabledComponents_ together; setting enabledCalled_
// elsewhere on a listed component would leave the two out of step. A repeated call returns early,
// so there is no double entry.
void World::SetEnabledCalled(Component* c, bool called) {
    if (c->enabledCalled_ == called) return;
    c->enabledCalled_ = called;
    const auto* kind = static_cast<const ComponentKind*>(c->kind_);
    if (!(kind ? kind->takesPartInFrames : TakesPartInFrames(c))) return;
    if (called)
        enabledComponents_.Insert(c, c);
    else
        enabledComponents_.Remove(c);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    return world ? world->RootsOf(this) : std::vector<GameObject*>{};
}

// Starting from the present frame serial means that a routine hosted before the next BeginFrame is
// not taken for one started in a frame still waiting for its tick.
World::World() : previousCurrent_(currentWorld), lastTickFrame_(Time::frameSerial()) {
    currentWorld = this;
    sceneManager_ = std::make_unique<SceneManager>(*this);
    activeScene_ = CreateScene("Main");
    activeScene_->isLoaded = true;
    dontDestroyScene_ = CreateScene("DontDestroyOnLoad");
    dontDestroyScene_->isLoaded = true;
    // Only the world of the running application hears about the app's focus and pause.
    focusChanged_ = Application::OnFocusChanged().Connect([this](bool focused) {
        if (currentWorld == this) SendApplicationFocus(focused);
    });
    pauseChanged_ = Application::OnPauseChanged().Connect([this](bool paused) {
        if (currentWorld == this) SendApplicationPause(paused);
    });
}

World::~World() {
    // The handlers capture this, so they are disconnected before anything is taken down.
    focusChanged_.Disconnect();
    pauseChanged_.Disconnect();
    // Runs while this world is still current, so quit and destroy hooks can reach it through
    // Current().
    Shutdown();
    if (currentWorld == this) currentWorld = previousCurrent_;
}

World& World::Current() {
    if (!currentWorld) throw std::logic_error("No world exists");
    return *currentWorld;
}

bool World::HasCurrent() { return currentWorld != nullptr; }

// scenes_ holds owning pointers, so the returned address stays valid as the vector grows, until
// UnloadScene erases the entry.
Scene* World::CreateScene(std::string name) {
    auto s = std::make_unique<Scene>();
    s->name = std::move(name);
    s->handle = nextSceneHandle_++;
    s->world = this;
    scenes_.push_back(std::move(s));
    return scenes_.back().get();
}

GameObject* World::CreateGameObject(std::string name, Transform* parent, Scene* scene) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* go = owned.get();
    // An explicit scene wins, then the one being built, then the active one.
    go->scene_ = scene ? scene : buildingScene_ ? buildingScene_ : activeScene_;
    go->RefreshHierarchy();
    Keep(std::move(owned));
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

// A template is owned by objects_ but has no scene, so scene activation and unloading pass it by;
// Shutdown still destroys it.
GameObject* World::CreateTemplate(std::string name) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* go = owned.get();
    go->scene_ = nullptr;
    Keep(std::move(owned));
    return go;
}

// Takes ownership and records the index in slot_, which lets DestroyNow find the owner without a
// search.
GameObject* World::Keep(std::unique_ptr<GameObject> object) {
    object->slot_ = objects_.size();
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

// Closes the gaps left by destroyed objects, keeping creation order. Each slot_ has to be
// rewritten, or DestroyNow would look in the wrong place.
void World::CompactObjects() {
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    emptySlots_ = 0;
}

// Copies the object, its components and, by recursion, its children. No hook of the life cycle
// runs here; Instantiate starts it once the tree is complete.
GameObject* World::CloneTree(const GameObject& original, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, original.name());
    GameObject* go = owned.get();
    go->scene_ = nullptr;  // staged outside every scene until the whole tree is built
    go->activeSelf_ = original.activeSelf_;
    go->tag_ = original.tag_;
    go->layer_ = original.layer_;
    Keep(std::move(owned));
    const Transform* from = original.transform();
    if (auto clonedTransform = from->CloneComponent()) {
        // The clone replaces the transform that the new object came with, so go->transform() is
        // read again below instead of being held across this line.
        go->ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(clonedTransform.release())));
    }
    go->transform()->localPosition_ = from->localPosition_;
    go->transform()->localRotation_ = from->localRotation_;
    go->transform()->localScale_ = from->localScale_;
    go->transform()->localEuler_ = from->localEuler_;
    if (parent) {
        // The link is written on both sides by hand: the child's parent_ and the parent's
        // children_ must agree.
        go->transform()->parent_ = parent;
        parent->children_.push_back(go->transform());
    }
    for (auto& c : original.components()) {
        if (c.get() == from || !c->IsAlive()) continue;
        auto copy = c->CloneComponent();
        if (!copy) {
            Log::Warning("Instantiate: component " + TypeName(c.get()) + " of '" + original.name() + "' cannot be copied");
            continue;
        }
        copy->gameObject_ = go;
        // The copy starts its own life: with flags carried over from a running original, it would
        // miss its Awake, OnEnable and Start.
        copy->awoken_ = copy->started_ = copy->enabledCalled_ = copy->destroying_ = false;
        // The object's serial sits above the low 24 bits and the component's number within them,
        // so lists sort by object first and then by order of addition. Serial 3 with component 2
        // gives 3 × 16777216 + 2 = 50331650.
        copy->order_ = (go->serial_ << 24) | go->nextComponent_++;
        Component* added = copy.get();
        go->components_.push_back(std::move(copy));
        go->ComponentsChanged();
        // Comes after order_ is set and the component is in its object, since the lists sort by
        // that order.
        ComponentAdded(added);
    }
    for (Transform* child : from->children()) CloneTree(*child->gameObject(), go->transform());
    return go;
}

// Clones the tree, places it, lets beforeAwake adjust it, and only then wakes it.
GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays,
                               const std::function<void(GameObject& copy)>& beforeAwake) {
    // Cloned without the parent on purpose: if parent lies inside the original, linking first
    // would make the walk over its children run into the copy itself.
    GameObject* copy = CloneTree(original, nullptr);
    copy->scene_ = parent ? nullptr : activeScene_;
    if (parent) {
        // Parenting with the copy staged, then the life cycle starts once for the whole tree.
        copy->scene_ = nullptr;
        bool keep = worldPositionStays;
        Transform* t = copy->transform();
        // The copy has no parent yet, so this is the position it would have as a root. SetPosition
        // restores it under the new parent; otherwise the local values are kept and the copy moves
        // with the parent.
        Vector3 wp = t->position();
        t->parent_ = parent;
        parent->children_.push_back(t);
        if (keep) t->SetPosition(wp);
    }
    copy->RefreshHierarchy();
    // The hierarchy is already refreshed and no component of the copy has had Awake, so values set
    // here are in place when Awake runs.
    if (beforeAwake) beforeAwake(*copy);
    if (copy->InLiveScene() && copy->activeInHierarchy()) ActiveChanged(copy, true);
    return copy;
}

// Lists an object before its children, depth first. DestroyNow relies on this order both for its
// hooks and for freeing in reverse.
void World::Collect(GameObject* object, std::vector<GameObject*>& out) const {
    out.push_back(object);
    for (Transform* c : object->transform()->children()) Collect(c->gameObject(), out);
}

// Only queues the object; FlushDestroys takes it down at the end of the tick. Null, already
// destroyed and already queued objects are ignored.
void World::Destroy(GameObject* object) {
    if (!object || object->destroyed_ || !object->IsAlive()) return;
    if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), object) == pendingDestroy_.end())
        pendingDestroy_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || !component->IsAlive() || !component->gameObject()) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying the transform of an object is not allowed; destroy the object instead");
        return;
    }
    pendingComponentDestroy_.emplace_back(component->gameObject(), component);
}

bool World::IsPendingDestroy(const GameObject* object) const {
    return std::find(pendingDestroy_.begin(), pendingDestroy_.end(), object) != pendingDestroy_.end();
}

// Does not wait for the flush, so the object's pointer is invalid once this returns. It leaves the
// queue first, as the flush has nothing left to do for it.
void World::DestroyImmediate(GameObject* object) {
    if (!object || object->destroyed_) return;
    std::erase(pendingDestroy_, object);
    DestroyNow(object);
}

// Takes a whole tree down in stages: hooks, unlinking from the surviving parent, marking as
// destroyed, and last freeing. Hooks thus run while each object of the tree still exists.
void World::DestroyNow(GameObject* object) {
    std::vector<GameObject*> tree;
    Collect(object, tree);
    // Read once before any hook runs, so a hook that changes the hierarchy cannot alter which
    // callbacks the rest of the tree receives.
    bool live = object->InLiveScene();
    // Children first go through OnDisable/OnDestroy after their parent, as the hierarchy is walked top-down.
    for (GameObject* go : tree) {
        bool active = go->activeInHierarchy();
        go->destroyed_ = true;
        for (auto& c : go->components_) {
            c->destroying_ = true;
            StopRoutinesOf(c.get());
            if (live && active && c->enabledCalled_) {
                // Cleared before OnDisable, so a nested disable from inside the hook does not call
                // it twice.
                SetEnabledCalled(c.get(), false);
                Guard(c.get(), "OnDisable", [&] { c->OnDisable(); });
            }
            // A component that never had Awake gets no OnDestroy either.
            if (live && c->awoken_) Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    SweepHosted();
    // The parent is outside the tree and lives on, so its child list must drop the pointer before
    // the transform is freed.
    if (Transform* p = object->transform()->parent_) {
        std::erase(p->children_, object->transform());
        object->transform()->parent_ = nullptr;
    }
    for (GameObject* go : tree) {
        go->MarkDestroyed();
        for (auto& c : go->components_) c->MarkDestroyed();
    }
    for (GameObject* go : tree) {
        go->transform_->children_.clear();
        go->transform_->parent_ = nullptr;
    }
    // Taken out of the world's list by their slots (the slots are swept once they are half the list, so
    // taking down a whole world stays linear), then freed children before parents so no transform outlives
    // the links it holds.
    std::vector<std::unique_ptr<GameObject>> freed;
    freed.reserve(tree.size());
    for (GameObject* go : tree) {
        if (go->slot_ < objects_.size() && objects_[go->slot_].get() == go) {
            freed.push_back(std::move(objects_[go->slot_]));
            ++emptySlots_;
        }
    }
    while (!freed.empty()) freed.pop_back();
    // Same rule as for the component lists: 33 empty slots out of 60 trigger a sweep (66 > 60), 33
    // out of 100 do not.
    if (emptySlots_ > 32 && emptySlots_ * 2 > objects_.size()) CompactObjects();
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->transform()->root()->gameObject();
    if (root != object) Log::Warning("DontDestroyOnLoad only works for root objects; moving the root '" + root->name() + "'");
    // Noted before the move: a root that was outside a live scene becomes live through it and
    // still needs waking, while one already live must not be woken again.
    bool wasLive = root->InLiveScene();
    root->scene_ = dontDestroyScene_;
    root->RefreshHierarchy();
    if (!wasLive && root->activeInHierarchy()) ActiveChanged(root, true);
}

// Goes through all slots, skipping the empty ones, so the roots come out in creation order.
std::vector<GameObject*> World::RootsOf(const Scene* scene) const {
    std::vector<GameObject*> out;
    for (auto& go : objects_)
        if (go && go->scene_ == scene && !go->transform()->parent() && !go->destroyed_) out.push_back(go.get());
    return out;
}

// A linear search that returns the oldest match. Inactive objects and those outside a live scene
// are not found.
GameObject* World::Find(std::string_view name) const {
    for (auto& go : objects_)
        if (go && go->name() == name && go->InLiveScene() && go->activeInHierarchy()) return go.get();
    return nullptr;
}

namespace {

// Guard's own form for the frame's hooks, with no std::function to build per call.
template <class F>
void GuardHook(Component* c, const char* what, F&& call) {
    // An exception ends only the hook that threw it: it is logged with the hook and class name,
    // and the caller goes on with the next component.
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + " of " + TypeName(c) + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + what + " of " + TypeName(c) + ": unknown failure");
    }
}

}  // namespace

void World::Guard(Component* c, const char* what, const std::function<void()>& call) { GuardHook(c, what, call); }

// Gives Awake once, then OnEnable if the component is enabled in an active object. A disabled
// component still gets its Awake; its OnEnable waits for a later call.
void World::Awaken(Component* c) {
    if (c->destroying_) return;
    if (!c->awoken_) {
        // Set before the call, so an Awake that switches objects on and lands here again does not
        // run twice.
        c->awoken_ = true;
        Guard(c, "Awake", [c] { c->Awake(); });
    }
    // Checked after Awake, which may have disabled or destroyed the component or switched its
    // object off.
    if (c->enabled_ && !c->enabledCalled_ && c->IsAlive() && c->gameObject_->activeInHierarchy()) {
        SetEnabledCalled(c, true);
        Guard(c, "OnEnable", [c] { c->OnEnable(); });
    }
}

// Carries a switch on or off through the tree. The caller has already updated the active state;
// this only brings the components in line with it.
void World::ActiveChanged(GameObject* object, bool active) {
    std::vector<GameObject*> tree;
    Collect(object, tree);
    for (GameObject* go : tree) {
        if (go->destroyed_) continue;
        if (active) {
            // A child that is switched off itself stays asleep under an active parent.
            if (!go->activeInHierarchy()) continue;
            // Components added by an Awake run later in this loop too.
            for (std::size_t i = 0; i < go->components_.size(); ++i) Awaken(go->components_[i].get());
        } else {
            // The object being switched is exempt, because its own activeSelf_ may just have
            // turned false and its components still need OnDisable.
            if (!go->activeSelf_ && go != object) continue;  // already inactive below
            for (std::size_t i = 0; i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                // Routines stop even for a component that was not enabled, since switching off its
                // object ends them all.
                StopRoutinesOf(c);
                if (c->enabledCalled_) {
                    SetEnabledCalled(c, false);
                    Guard(c, "OnDisable", [c] { c->OnDisable(); });
                }
            }
        }
    }
}

void World::ActivateScene(Scene* scene) {
    scene->isLoaded = true;
    // Roots are gathered first because an Awake may create objects, which could reallocate
    // objects_ during the walk.
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (go && go->scene_ == scene && !go->transform()->parent()) roots.push_back(go.get());
    for (GameObject* r : roots)
        if (r->activeInHierarchy()) ActiveChanged(r, true);
}

// Destroys the scene's roots with their trees and then frees the scene, so the pointer is dead
// afterwards. The persistent scene cannot be unloaded.
void World::UnloadScene(Scene* scene) {
    if (!scene || scene == dontDestroyScene_) return;
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (go && go->scene_ == scene && !go->transform()->parent() && !go->destroyed_) roots.push_back(go.get());
    for (GameObject* r : roots) {
        std::erase(pendingDestroy_, r);
        DestroyNow(r);
    }
    scene->isLoaded = false;
    if (activeScene_ == scene) activeScene_ = nullptr;
    std::erase_if(scenes_, [scene](auto& s) { return s.get() == scene; });
    // If the active scene went away, the first other loaded scene takes over, never the persistent
    // one. With none left, activeScene_ stays null.
    if (!activeScene_) {
        for (auto& s : scenes_)
            if (s.get() != dontDestroyScene_ && s->isLoaded) {
                activeScene_ = s.get();
                break;
            }
    }
}

// Runs the routine to its first wait right away. If it ends there, or its owner dies in that step,
// the handle comes back stopped and nothing is listed.
std::shared_ptr<RoutineHandle> World::HostRoutine(Component* owner, Routine routine) {
    auto handle = std::make_shared<RoutineHandle>();
    bool running = StepLogged([&] {
        StepScope scope(Time::deltaTime(), Time::unscaledDeltaTime());
        return routine.MoveNext();
    });
    if (!running || !handle->running_ || !owner->IsAlive()) {
        handle->running_ = false;
        return handle;
    }
    // A routine runs to its first wait when started and resumes once per frame after that: one started inside
    // a tick (Start, Update, a callback) or after the frame began but before its tick skips that tick's pass.
    std::int64_t skipTick = -1;
    // Started inside tick 7, skipTick is 7 and the first resume comes in tick 8. Started between
    // BeginFrame and that frame's tick, with tickSerial_ at 7, it is 8, so the resume comes in
    // tick 9. Started after the frame's tick, it stays -1 and tick 8 resumes it.
    if (inTick_) skipTick = tickSerial_;
    else if (Time::frameSerial() != lastTickFrame_) skipTick = tickSerial_ + 1;
    hosted_.push_back(std::make_unique<Hosted>(Hosted{owner, owner->LifeToken(), handle, std::move(routine), skipTick}));
    return handle;
}

// During a pass the routine is only marked as stopped; its entry goes when the pass ends.
void World::StopHostedRoutine(const std::shared_ptr<RoutineHandle>& handle) {
    if (handle) handle->running_ = false;
    if (!hostedPass_) SweepHosted();
}

void World::StopRoutinesOf(const Component* owner) {
    if (!owner) return;
    // Outside a routine pass nothing stopped is left in the list, so only a stop here needs a sweep.
    bool stopped = false;
    for (auto& h : hosted_)
        if (h && h->owner == owner && h->handle->running_) {
            h->handle->running_ = false;
            stopped = true;
        }
    if (stopped && !hostedPass_) SweepHosted();
}

// Stopped entries can linger during a pass, so the running flag is what counts, not the size of
// hosted_.
std::size_t World::HostedRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(hosted_.begin(), hosted_.end(), [](auto& h) { return h && h->handle->running_; }));
}

void World::SweepHosted() {
    // RunHosted walks hosted_ by index, so erasing during its pass would shift entries under it.
    if (hostedPass_) return;
    std::erase_if(hosted_, [](auto& h) { return !h || !h->handle->running_; });
}

void World::RunHosted(bool endOfFrame) {
    hostedPass_ = true;
    StepScope scope(Time::deltaTime(), Time::unscaledDeltaTime());
    // Fixed before the loop: routines started by a step are appended behind n and are left for a
    // later pass. They may reallocate hosted_, but each Hosted has its own allocation, so h stays
    // valid.
    std::size_t n = hosted_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Hosted* h = hosted_[i].get();
        if (!h->handle->running_) continue;
        if (h->ownerAlive.expired()) {
            h->handle->running_ = false;
            continue;
        }
        // Each of the two passes in a tick takes only the routines whose current wait belongs to
        // it.
        if (h->routine.WaitingForEndOfFrame() != endOfFrame) continue;
        // The skip applies to the normal pass only, so a routine started in Update that waits for
        // the end of the frame still resumes in the same tick.
        if (!endOfFrame && h->skipTick == tickSerial_) continue;
        if (!StepLogged([h] { return h->routine.MoveNext(); })) h->handle->running_ = false;
    }
    // Has to be cleared before the sweep, which does nothing while a pass is marked as running.
    hostedPass_ = false;
    SweepHosted();
}

void World::FlushDestroys() {
    // Destroys requested during the flush (by OnDestroy) run in the same flush.
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        // The batch is moved out so that requests made by hooks go into a fresh queue, which the
        // outer loop picks up, rather than into the vector being walked.
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& entry : comps) {
            GameObject* go = entry.first;
            Component* c = entry.second;
            if (!c->IsAlive()) continue;
            auto it = std::find_if(go->components_.begin(), go->components_.end(), [c](auto& p) { return p.get() == c; });
            if (it == go->components_.end()) continue;
            c->destroying_ = true;
            StopRoutinesOf(c);
            if (go->InLiveScene() && c->enabledCalled_) {
                SetEnabledCalled(c, false);
                Guard(c, "OnDisable", [c] { c->OnDisable(); });
            }
            if (go->InLiveScene() && c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
            c->MarkDestroyed();
            // Comes before the erase, because the lists are updated through the component's own
            // kind and order.
            ComponentRemoved(c);
            // Searched again because the hooks above may have changed the component list and left
            // the earlier iterator invalid.
            go->components_.erase(std::find_if(go->components_.begin(), go->components_.end(),
                                               [c](auto& p) { return p.get() == c; }));
            go->ComponentsChanged();
        }
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (GameObject* go : objects) {
            // Compares the pointer with the owned objects before using it, since a parent
            // destroyed earlier in the batch may have freed this one along with its tree.
            auto alive = std::find_if(objects_.begin(), objects_.end(), [go](auto& p) { return p.get() == go; });
            if (alive != objects_.end() && !go->destroyed_) DestroyNow(go);
        }
    }
}

void World::Tick() {
    // Advanced before anything runs, because HostRoutine and RunHosted compare against the serial
    // of the tick in progress.
    ++tickSerial_;
    lastTickFrame_ = Time::frameSerial();
    inTick_ = true;
    // The destructor clears inTick_ on an early exit by exception too; a flag left set would make
    // later routines skip the wrong tick.
    struct TickEnd {
        bool& flag;
        ~TickEnd() { flag = false; }
    } tickEnd{inTick_};
    // Scenes and tasks go before the snapshot below, so components they wake can still take part
    // in this tick.
    sceneManager_->Tick();
    TaskScheduler::Tick();

    // Start runs once, before the first Update of a component; components added this frame wait for the next.
    // Only enabled components of active objects take part, so switched-off objects cost the frame nothing, and
    // a started one whose class has none of the frame hooks costs nothing either.
    std::vector<Ref<Component>> live;
    // Borrows last frame's vector for its capacity, which spares an allocation per tick; the end
    // of Tick hands it back.
    live.swap(frameComponents_);
    live.clear();
    enabledComponents_.ForEach([&live](const TypedComponent& e) {
        Component* c = e.component;
        const GameObject* go = c->gameObject_;
        // An unstarted component is listed even if its class overrides no hook, because it still
        // has to be marked as started. From the next tick on it is left out.
        if (c->enabled_ && c->awoken_ && !c->destroying_ && go->InLiveScene() && go->activeInHierarchy() &&
            !(c->started_ && c->defaultHooks_ == Component::kAllDefault))
            live.emplace_back(c);
        return true;
    });
    // Each Start runs before the first Update of the tick. The reference is read anew and the
    // state checked for each call, as an earlier hook may have destroyed or disabled the
    // component.
    for (auto& r : live)
        if (Component* c = r.get(); c && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            GuardHook(c, "Start", [c] { c->Start(); });
        }
    auto runs = [](Component* c, std::uint8_t hook) {
        // A set bit in defaultHooks_ means there is nothing to call for that hook.
        return c && !(c->defaultHooks_ & hook) && c->started_ && c->isActiveAndEnabled();
    };
    for (auto& r : live)
        if (Component* c = r.get(); runs(c, Component::kDefaultUpdate)) GuardHook(c, "Update", [c] { c->Update(); });
    // Routines resume here, so LateUpdate already sees what they changed.
    RunHosted(false);
    for (auto& r : live)
        if (Component* c = r.get(); runs(c, Component::kDefaultLateUpdate))
            GuardHook(c, "LateUpdate", [c] { c->LateUpdate(); });
    for (auto& r : live)
        if (Component* c = r.get(); runs(c, Component::kDefaultOnGUI)) GuardHook(c, "OnGUI", [c] { c->OnGUI(); });
    RunHosted(true);
    // Last of all, so an object passed to Destroy during the tick stays usable until its hooks and
    // routines are done.
    FlushDestroys();
    live.clear();
    frameComponents_.swap(live);
}

// Each call is guarded on its own, so one failing handler does not keep the news from the others.
void World::SendApplicationFocus(bool focused) {
    for (auto* c : FindObjectsOfType<Component>()) Guard(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
}

void World::SendApplicationPause(bool paused) {
    for (auto* c : FindObjectsOfType<Component>()) Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void World::Shutdown() {
    // Quit hooks run first, while no object has been taken down yet.
    for (auto* c : FindObjectsOfType<Component>()) Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    // Everything is about to be destroyed anyway, and the queues hold raw pointers that would soon
    // dangle.
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    std::vector<GameObject*> roots;
    // No filter by scene: templates and persistent objects go too.
    for (auto& go : objects_)
        if (go && !go->transform()->parent()) roots.push_back(go.get());
    for (GameObject* r : roots) DestroyNow(r);
    CompactObjects();
    hosted_.clear();
}

}  // namespace engine
