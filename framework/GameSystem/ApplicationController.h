/*
 * Declares the controller, its by-type lookups and the lists behind them. Configured assets come
 * in through public lists; Init turns them, the scene's life cycles and the resolve targets into
 * private instance lists, which the lookups and the injection search. Template lookups accept
 * derived types, while those taking a type_info want the exact type; both throw when two objects
 * match. Life cycles are also kept in a registry whose insertion order is the call order. Scene
 * life cycles are only pointed to, while copies, targets and created objects are owned here.
 */
#pragma once
// The spine of the application: collects the life cycles and resolve targets, injects and registers them, and
// drives the lobby and game phases from one executor resumed each frame.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "framework/GameSystem/GamePlayController.h"
#include "framework/GameSystem/LifeCycles.h"

namespace ZelkorGames::GameSystem {

class ApplicationController : public engine::Component {
public:
    enum class GameState : int { OutsideGamePlay = 0, Playing = 1, Pause = 2, Result = 3, Continuing = 4 };
    enum class ApplicationState : int { Lobby = 0, Gaming = 1 };

    // Points to the controller that woke last, and is null again once that one is destroyed.
    static inline ApplicationController* Instance = nullptr;

    ApplicationController() = default;
    ~ApplicationController() override;

    // Configured assets (not owned unless loaded through Configure).
    std::vector<DataAssetGamePlayData*> gamePlayDatas;
    // Init clones these and works with the copies. The gamePlayDatas entries are used as they are,
    // and the first becomes the default given to the GamePlayController.
    std::vector<DataAssetLifeCycle*> dataAssetLifeCycles;

    // Hooks.
    engine::Event<> OnApplicationInit;
    // Fires on each entry into the lobby, ahead of the GamePlayController and the registered life
    // cycles.
    engine::Event<> OnEnterLobby;

    void Init();
    bool IsInit() const { return isInit_; }

    void ResolveInjection(engine::Object& object) { InjectByClass(object, std::nullopt); }
    void InjectByClass(engine::Object& object, std::optional<std::unordered_set<std::type_index>> types);

    // The controller keeps the new object until it is itself destroyed, so callers must not delete
    // the pointer. Before start-up has completed the object is returned without injection, even
    // when inject is true.
    template <class T>
    T* CreateInstance(bool inject) {
        auto created = std::make_unique<T>();
        T* raw = created.get();
        if (inject && isInit_) ResolveInjection(*raw);
        created_.push_back(std::move(created));
        return raw;
    }

    // Matches by dynamic_cast, so a base class can be asked for as long as just one copy fits it.
    template <class T>
    T* GetDataAssetLifeCycle() const {
        return Kept<T>(dataAssetLookups_, dataAssetLifeCycleInstances_, [](auto& p) { return p.get(); });
    }
    engine::Object* GetDataAssetLifeCycle(const std::type_info& type) const;
    template <class T>
    T* GetSceneLifeCycle() const {
        return Kept<T>(sceneLookups_, sceneLifeCycleInstances_, [](auto* p) { return p; });
    }
    engine::Object* GetSceneLifeCycle(const std::type_info& type) const;
    // Searched afresh on each call: gamePlayDatas is public and can change without any kept answer
    // being cleared.
    template <class T>
    T* GetGameplayData() const {
        return Single<T>(gamePlayDatas, [](auto* p) { return p; });
    }
    engine::Object* GetGameplayData(const std::type_info& type) const;
    engine::Object* GetResloveTargetInstance(const std::type_info& type) const;
    // The search is for the exact type, so asking for an interface such as IApplicationLifeCycle
    // gives null even when a target implements it.
    template <class T>
    T* GetResloveTargetInstance() const {
        return dynamic_cast<T*>(GetResloveTargetInstance(typeid(T)));
    }

    GamePlayController* GetGamePlayController() const { return gamePlayController_.get(); }
    GamePlayController* gamePlayController() const { return gamePlayController_.get(); }
    // Only raises the flag; the change of phase happens when ApplicationTask is next resumed.
    void StartGame() { isInGame_ = true; }
    void SetIsInGame(bool v) { isInGame_ = v; }
    bool isInGame() const { return isInGame_; }
    GameState CurrentGameState() const { return currentGameState_; }
    ApplicationState CurrentApplicationState() const { return currentApplicationState_; }

    void RegistApplicationExecuter(const std::shared_ptr<engine::IResumable>& r);
    void UnRegistApplicationExecuter(const std::shared_ptr<engine::IResumable>& r);

    // The registry, in insertion order: the order of every call on the life cycles.
    const std::vector<IApplicationLifeCycle*>& allApplicationLifeCycles() const { return registryOrder_; }
    const std::vector<SceneLifeCycle*>& sceneLifeCycleInstances() const { return sceneLifeCycleInstances_; }
    const std::vector<std::unique_ptr<engine::Object>>& resolveTargetInstance() const { return resolveTargets_; }
    engine::Executor* applicationExecutor() const { return applicationExecutor_.get(); }

    // The immediate-mode drawing pass: each game-play data's OnGUI, in order.
    void OnGUI() override;

    // Engine hooks.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // {"gamePlayDatas": [asset files], "dataAssetLifeCycles": [asset files]}, relative to the assets folder.
    void Configure(const nlohmann::json& fields) override;

private:
    // Walks the whole list even after a hit, because a second match has to be reported. With a
    // SceneA and a SceneB, asking for SceneLifeCycle throws while asking for SceneA succeeds.
    template <class T, class C, class Get>
    static T* Single(const C& items, Get get) {
        T* found = nullptr;
        for (auto& item : items)
            if (auto* t = dynamic_cast<T*>(get(item))) {
                if (found) throw std::logic_error("Sequence contains more than one matching element");
                found = t;
            }
        return found;
    }
    // Single, answered once per type until the list changes (the life cycles are asked for every frame).
    using Lookups = std::unordered_map<std::type_index, void*>;
    // A null answer is kept too, which is why the lookups must be cleared when their list grows.
    // An ambiguous type throws before anything is stored and so throws again next time. The void
    // pointer is sound because it is cast back to the same T that keyed it.
    template <class T, class C, class Get>
    static T* Kept(Lookups& kept, const C& items, Get get) {
        const std::type_index key(typeid(T));
        if (auto it = kept.find(key); it != kept.end()) return static_cast<T*>(it->second);
        T* found = Single<T>(items, get);
        kept.emplace(key, found);
        return found;
    }
    // Compares run-time types, so derived classes do not count as matches; null entries are
    // skipped.
    template <class C, class Get>
    static engine::Object* SingleExact(const C& items, const std::type_info& type, Get get) {
        engine::Object* found = nullptr;
        for (auto& item : items) {
            engine::Object* o = get(item);
            if (o && typeid(*o) == type) {
                if (found) throw std::logic_error("Sequence contains more than one matching element");
                found = o;
            }
        }
        return found;
    }
    // Throws std::invalid_argument if a life cycle of the same concrete type is already
    // registered.
    void Register(IApplicationLifeCycle* lifeCycle);
    void CallAll(void (IApplicationLifeCycle::*call)());
    engine::Routine ApplicationTask();
    engine::Routine Runner(void (IApplicationLifeCycle::*call)());

    // Null until Init has run its first hook.
    std::unique_ptr<GamePlayController> gamePlayController_;
    std::unique_ptr<engine::Executor> applicationExecutor_;
    // Replaced at the start of each game; between games it still holds the finished task.
    std::shared_ptr<engine::Executor> gamePlayTask_;
    std::vector<std::unique_ptr<DataAssetLifeCycle>> dataAssetLifeCycleInstances_;
    std::vector<SceneLifeCycle*> sceneLifeCycleInstances_;
    mutable Lookups dataAssetLookups_, sceneLookups_;  // cleared whenever their list changes
    std::vector<std::unique_ptr<engine::Object>> resolveTargets_;
    std::vector<std::unique_ptr<engine::Object>> created_;
    // Keeps the assets loaded by Configure alive for the raw pointers in the public lists.
    std::vector<std::unique_ptr<engine::DataAsset>> loadedAssets_;
    // Serves to detect duplicates only; its key order is not the insertion order, so calls go
    // through registryOrder_.
    std::map<std::type_index, IApplicationLifeCycle*> registry_;
    std::vector<IApplicationLifeCycle*> registryOrder_;
    bool isInit_ = false;
    bool isInGame_ = false;
    GameState currentGameState_ = GameState::OutsideGamePlay;
    ApplicationState currentApplicationState_ = ApplicationState::Lobby;
};

// Injects every component of its own object at creation, once.
class ApplicationAutoInjecter : public engine::Cloneable<ApplicationAutoInjecter> {
public:
    bool injectFinish = false;
    void Awake() override;
};

}  // namespace ZelkorGames::GameSystem
