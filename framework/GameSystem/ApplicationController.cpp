/*
 * Starts the application and then drives it frame by frame. Awake publishes the controller and
 * runs Init, which gathers the life cycles and resolve targets, injects them all, initialises
 * them, registers the life cycles and queues two coroutines on the executor. Update resumes that
 * executor with the frame's delta time. One coroutine alternates between lobby and game, the other
 * calls the registered life cycles' application update. Injection asks the controller's own
 * by-type lookups, so the lists have to be filled before anything is injected.
 */
#include "framework/GameSystem/ApplicationController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Diagnostics.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace ZelkorGames::GameSystem {

using engine::Log;

namespace {

// The value rules of injection, first rule that applies: the game-play controller, the application
// controller, a scene life cycle, a data-asset life cycle or a game-play data of that exact type, the current
// game-play data, a resolve target of that exact type.
class ApplicationInjector final : public engine::Injector {
public:
    explicit ApplicationInjector(const ApplicationController& app) : app_(app) {}

protected:
    // The lookups that take the declared type compare exact run-time types, so a field declared as
    // a base class of a life cycle passes through them unanswered. They throw when two objects
    // share the type, and the last one returns null when nothing fits.
    engine::Object* Resolve(const std::type_info& declared, Matcher matches) override {
        if (auto* gpc = app_.gamePlayController(); gpc && matches(gpc)) return gpc;
        // The controller is held as const, while an injected field needs a mutable pointer.
        if (matches(&app_)) return const_cast<ApplicationController*>(&app_);
        if (auto* o = app_.GetSceneLifeCycle(declared)) return o;
        if (auto* o = app_.GetDataAssetLifeCycle(declared)) return o;
        if (auto* o = app_.GetGameplayData(declared)) return o;
        if (auto* gpc = app_.gamePlayController())
            if (auto* data = dynamic_cast<engine::Object*>(gpc->GetGamePlayData()); data && matches(data)) return data;
        return app_.GetResloveTargetInstance(declared);
    }

private:
    const ApplicationController& app_;
};

}  // namespace

ApplicationController::~ApplicationController() {
    // The comparison matters when another controller has taken over Instance: destroying this one
    // must not clear the other's pointer.
    if (Instance == this) Instance = nullptr;
}

void ApplicationController::Configure(const nlohmann::json& fields) {
    // Loads each listed file as the asset type the target list points to. The list gets the raw
    // pointer and loadedAssets_ the ownership, so the pointer has to be taken before the move.
    auto load = [this](const nlohmann::json& list, auto& into) {
        using Ptr = typename std::decay_t<decltype(into)>::value_type;
        using T = std::remove_pointer_t<Ptr>;
        for (auto& file : list) {
            std::string path = engine::Paths::InAssets(file.get<std::string>());
            auto asset = engine::AssetDatabase::Load<T>(path);
            into.push_back(asset.get());
            loadedAssets_.push_back(std::move(asset));
        }
    };
    if (fields.contains("gamePlayDatas")) load(fields.at("gamePlayDatas"), gamePlayDatas);
    if (fields.contains("dataAssetLifeCycles")) load(fields.at("dataAssetLifeCycles"), dataAssetLifeCycles);
}

void ApplicationController::Awake() {
    // Instance is set before Init so that hooks and Init methods running during start-up can
    // already reach the controller through it.
    Instance = this;
    Init();
}

void ApplicationController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ApplicationController::Update() {
    // The executor is null until Init has built it.
    if (applicationExecutor_ && !applicationExecutor_->IsFinished()) applicationExecutor_->Resume(engine::Time::deltaTime());
}

void ApplicationController::Register(IApplicationLifeCycle* lifeCycle) {
    // Dereferencing gives the run-time type, so the key is the concrete class and not the
    // interface. Two SceneA objects therefore collide, and the second one throws.
    std::type_index key = typeid(*lifeCycle);
    if (registry_.count(key))
        throw std::invalid_argument("An item with the same key has already been added. Key: " + engine::TypeName(typeid(*lifeCycle)));
    registry_.emplace(key, lifeCycle);
    registryOrder_.push_back(lifeCycle);
}

// Runs start-up once. An exception from a step is logged here and not passed on, and isInit_ then
// stays false, so callers learn the outcome from IsInit().
void ApplicationController::Init() {
    if (isInit_) return;
    try {
        // Handlers run before anything is gathered: life-cycle lookups made here find nothing, and
        // the controller for game play does not exist yet.
        OnApplicationInit.Invoke();
        DataAssetGamePlayData* defaultData = gamePlayDatas.empty() ? nullptr : gamePlayDatas[0];
        gamePlayController_ = std::make_unique<GamePlayController>(this, defaultData);
        applicationExecutor_ = std::make_unique<engine::Executor>();

        for (DataAssetLifeCycle* configured : dataAssetLifeCycles) {
            // The copy stays in its own pointer until the cast has succeeded, so the throw below
            // still frees it. Only then is ownership released and handed to the typed list.
            auto copy = configured->Clone();
            auto* lc = dynamic_cast<DataAssetLifeCycle*>(copy.get());
            if (!lc) throw std::logic_error("The copy of " + configured->name() + " is not a data-asset life cycle");
            copy.release();
            dataAssetLifeCycleInstances_.emplace_back(lc);
            // A lookup made earlier may have kept a null for this type, which would hide the new
            // copy.
            dataAssetLookups_.clear();
        }

        // Active or inactive, but only objects of loaded scenes (templates and stored assets stay out).
        sceneLifeCycleInstances_ = gameObject()->world().FindObjectsOfType<SceneLifeCycle>(true);
        sceneLookups_.clear();

        for (auto& entry : ResolveTargetTable::Sorted()) resolveTargets_.push_back(entry.make());

        // Injection starts only when all lists are full and ends before the first life-cycle Init.
        // Objects can thus refer to one another whatever their order, and Init can rely on the
        // injected fields.
        for (auto* data : gamePlayDatas) ResolveInjection(*data);
        for (auto& copy : dataAssetLifeCycleInstances_) ResolveInjection(*copy);
        for (auto* lc : sceneLifeCycleInstances_) ResolveInjection(*lc);
        for (auto& target : resolveTargets_) ResolveInjection(*target);

        for (auto& copy : dataAssetLifeCycleInstances_) {
            copy->Init();
            // Registration follows each object's own Init, so a duplicate type has already been
            // initialised when Register refuses it.
            Register(copy.get());
        }
        for (auto* lc : sceneLifeCycleInstances_) {
            lc->Init();
            Register(lc);
        }
        // Game-play data are initialised but not entered in the registry, so CallAll does not
        // reach them.
        for (auto* data : gamePlayDatas) data->Init();
        for (auto& target : resolveTargets_)
            if (auto* lc = dynamic_cast<IApplicationLifeCycle*>(target.get())) {
                lc->Init();
                Register(lc);
            }

        // The order of adding shows in the frame: the executor resumes the later entry first, so
        // on the first frame the application updates come before the lobby is entered.
        applicationExecutor_->Add(ApplicationTask());
        applicationExecutor_->Add(Runner(&IApplicationLifeCycle::OnApplicationUpdate));
        isInit_ = true;
    } catch (...) {
        Log::Error("Application start-up stopped: " + engine::DescribeCurrentException());
    }
}

void ApplicationController::InjectByClass(engine::Object& object, std::optional<std::unordered_set<std::type_index>> types) {
    ApplicationInjector injector(*this);
    injector.SetTypeFilter(std::move(types));
    injector.InjectInto(object);
}

engine::Object* ApplicationController::GetDataAssetLifeCycle(const std::type_info& type) const {
    return SingleExact(dataAssetLifeCycleInstances_, type, [](auto& p) -> engine::Object* { return p.get(); });
}
engine::Object* ApplicationController::GetSceneLifeCycle(const std::type_info& type) const {
    return SingleExact(sceneLifeCycleInstances_, type, [](auto* p) -> engine::Object* { return p; });
}
engine::Object* ApplicationController::GetGameplayData(const std::type_info& type) const {
    return SingleExact(gamePlayDatas, type, [](auto* p) -> engine::Object* { return p; });
}
engine::Object* ApplicationController::GetResloveTargetInstance(const std::type_info& type) const {
    return SingleExact(resolveTargets_, type, [](auto& p) -> engine::Object* { return p.get(); });
}

void ApplicationController::RegistApplicationExecuter(const std::shared_ptr<engine::IResumable>& r) {
    // Adding the same resumable twice has no further effect, and before the executor exists the
    // call does nothing.
    if (applicationExecutor_ && !applicationExecutor_->Contains(r)) applicationExecutor_->Add(r);
}

void ApplicationController::UnRegistApplicationExecuter(const std::shared_ptr<engine::IResumable>& r) {
    if (applicationExecutor_) applicationExecutor_->Remove(r);
}

void ApplicationController::OnGUI() {
    for (auto* data : gamePlayDatas) data->OnGUI();
}

void ApplicationController::CallAll(void (IApplicationLifeCycle::*call)()) {
    for (IApplicationLifeCycle* lc : registryOrder_) {
        // The guard is per life cycle: if SceneB throws, the error is logged with its type name
        // and the ones after it are still called in the same pass.
        try {
            (lc->*call)();
        } catch (...) {
            Log::Error("Exception in " + engine::TypeName(typeid(*lc)) + " , msg:" + engine::DescribeCurrentException());
        }
    }
}

// Never finishes by itself; each resume makes one pass over the registry and then waits for the
// next frame.
engine::Routine ApplicationController::Runner(void (IApplicationLifeCycle::*call)()) {
    for (;;) {
        CallAll(call);
        co_await engine::NextFrame{};
    }
}

// One turn of the outer loop is one lobby stay followed by one game. The game ends when its task
// finishes; this loop does not look at isInGame_ again until the next lobby.
engine::Routine ApplicationController::ApplicationTask() {
    for (;;) {
        currentGameState_ = GameState::OutsideGamePlay;
        currentApplicationState_ = ApplicationState::Lobby;
        // Reset before the lobby hooks run, so a StartGame() called from one of them is kept and
        // the wait below is passed at once.
        isInGame_ = false;
        // An exception escaping from a handler would otherwise end this coroutine and with it the
        // lobby and game cycle.
        try {
            OnEnterLobby.Invoke();
        } catch (...) {
            Log::Error("Exception in " + engine::TypeName(*this) + " , msg:" + engine::DescribeCurrentException());
        }
        gamePlayController_->OnEnterLobby();
        CallAll(&IApplicationLifeCycle::OnEnterLobby);

        while (!isInGame_) co_await engine::NextFrame{};

        currentGameState_ = GameState::Playing;
        currentApplicationState_ = ApplicationState::Gaming;
        gamePlayTask_ = gamePlayController_->GamePlayControllerCoreLoop(Runner(&IApplicationLifeCycle::OnGamePlayUpdate),
                                                                         Runner(&IApplicationLifeCycle::OnUnPauseGamePlayUpdate));
        for (;;) {
            // Tested at the top, after the wait, so when the task finishes in one frame the lobby
            // is entered on the next.
            if (gamePlayTask_->IsFinished()) break;
            float dt = engine::CurrentStep().deltaTime;
            GamePlayController& gpc = *gamePlayController_;
            // Resumed even while paused or continuing, and before the test below, so a pause set
            // or lifted here already counts in this frame.
            gpc.gamePlayUnpauseUpdateExecuter.Resume(dt);
            if (!gpc.isPause() && !gpc.isContinueing()) {
                gpc.gamePlayUpdateExecuter.Resume(dt);
                gamePlayTask_->Resume(dt);
            }
            // Worked out after the resumes, so it shows changes made during this frame; pause wins
            // when both flags are set.
            currentGameState_ = gpc.isPause()        ? GameState::Pause
                                : gpc.isContinueing() ? GameState::Continuing
                                                      : GameState::Playing;
            co_await engine::NextFrame{};
        }
    }
}

void ApplicationAutoInjecter::Awake() {
    if (injectFinish) return;
    if (!ApplicationController::Instance) throw std::logic_error("ApplicationAutoInjecter needs the application controller");
    for (auto& c : gameObject()->components()) ApplicationController::Instance->InjectByClass(*c, std::nullopt);
    // Set only after the whole loop, so an exception on the way leaves the flag false.
    injectFinish = true;
}

}  // namespace ZelkorGames::GameSystem
