#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string>* journal = nullptr;

class Probe : public Cloneable<Probe> {
public:
    std::string id = "p";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Configure(const nlohmann::json& f) override { id = f.value("id", id); }
    void Note(const char* what) {
        if (journal) journal->push_back(id + "." + what);
    }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        journal = &log;
    }
    void TearDown() override { journal = nullptr; }
    void Frame() {
        Time::BeginFrame(0.1f);
        world.Tick();
    }
    std::vector<std::string> log;
    World world;
};

}  // namespace

TEST_F(WorldTest, LifeCycleOrderAndDeferredDestroy) {
    GameObject* go = world.CreateGameObject("a");
    auto* p = go->AddComponent<Probe>();
    Ref<Probe> ref(p);
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
    log.clear();
    world.Destroy(go);
    EXPECT_TRUE(ref);  // still alive until the end of the frame
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_FALSE(ref);
}

// Frees what it holds into the journal, so the order objects are freed in shows.
class FreedProbe : public Cloneable<FreedProbe> {
public:
    std::string id;
    ~FreedProbe() override {
        if (journal) journal->push_back(id + ".freed");
    }
};

TEST_F(WorldTest, DestroyingATreeFreesChildrenFirstAndKeepsTheRestInOrder) {
    auto named = [this](const char* name, GameObject* parent) {
        GameObject* go = world.CreateGameObject(name);
        if (parent) go->transform()->SetParent(parent->transform());
        go->AddComponent<FreedProbe>()->id = name;
        return go;
    };
    GameObject* before = named("before", nullptr);
    GameObject* root = named("root", nullptr);
    GameObject* child = named("child", root);
    named("grandchild", child);
    named("second", root);
    GameObject* after = named("after", nullptr);
    const std::size_t count = world.ObjectCount();
    world.DestroyImmediate(root);
    EXPECT_EQ(log, (std::vector<std::string>{"second.freed", "grandchild.freed", "child.freed", "root.freed"}));
    EXPECT_EQ(world.ObjectCount(), count - 4);
    std::vector<std::string> left;
    for (auto* p : world.FindObjectsOfType<FreedProbe>()) left.push_back(p->id);
    EXPECT_EQ(left, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(world.Find("after"), after);
    EXPECT_EQ(world.Find("before"), before);
    log.clear();
}

TEST_F(WorldTest, InactiveObjectsAwakeWhenFirstActivatedAndStopTheirRoutines) {
    GameObject* go = world.CreateGameObject("a");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    int steps = 0;
    auto handle = p->StartRoutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    }(steps));
    EXPECT_EQ(steps, 1);  // the first step runs at once
    Frame();
    EXPECT_EQ(steps, 2);
    go->SetActive(false);
    EXPECT_FALSE(handle->IsRunning());
    Frame();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(p->StartRoutine([]() -> Routine { co_return; }()), nullptr);
}

TEST_F(WorldTest, EndOfFrameRoutinesRunAfterLateUpdate) {
    GameObject* go = world.CreateGameObject("a");
    auto* p = go->AddComponent<Probe>();
    Frame();
    log.clear();
    p->StartRoutine([]() -> Routine {
        co_await EndOfFrame{};
        journal->push_back("end of frame");
    }());
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"p.Update", "p.LateUpdate", "end of frame"}));
}

TEST_F(WorldTest, InstantiateCopiesTemplateAndTemplatesGetNoLifeCycle) {
    GameObject* tpl = world.CreateTemplate("note");
    tpl->AddComponent<Probe>()->id = "t";
    world.CreateTemplate("child")->transform()->SetParent(tpl->transform());
    EXPECT_TRUE(log.empty());
    GameObject* copy = world.Instantiate(*tpl);
    EXPECT_EQ(copy->name(), "note");
    EXPECT_EQ(copy->transform()->childCount(), 1u);
    EXPECT_EQ(copy->GetComponent<Probe>()->id, "t");
    EXPECT_NE(copy->GetComponent<Probe>(), tpl->GetComponent<Probe>());
    EXPECT_EQ(log, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
}

TEST_F(WorldTest, AsyncSingleLoadReportsProgressAndKeepsObjectsThatSurviveLoads) {
    ComponentFactory::Register<Probe>("Probe");
    world.scenes().RegisterScene("Lobby", [](World& w, Scene& s) {
        GameObject* go = w.CreateGameObject("lobby", nullptr, &s);
        go->AddComponent<Probe>()->id = "lobby";
    });
    GameObject* keeper = world.CreateGameObject("keeper");
    world.DontDestroyOnLoad(keeper);
    GameObject* dropped = world.CreateGameObject("dropped");
    Ref<GameObject> droppedRef(dropped);
    Ref<GameObject> keeperRef(keeper);

    auto op = world.scenes().LoadSceneAsync("Lobby");
    EXPECT_EQ(op->progress(), 0.f);
    op->allowSceneActivation = false;
    Frame();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_TRUE(log.empty());  // built but not active
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world.scenes().GetActiveScene()->name, "Lobby");
    EXPECT_FALSE(droppedRef);
    EXPECT_TRUE(keeperRef);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "lobby.Awake");
}

TEST_F(WorldTest, JsonSceneDescriptionErrorsNameTheFileAndTheFault) {
    LogCapture capture;
    ComponentFactory::Register<Probe>("Probe");
    nlohmann::json node = {{"name", "x"}, {"components", {{{"type", "Nope"}}}}};
    Scene* s = world.CreateScene("t");
    EXPECT_THROW(
        {
            try {
                SceneManager::BuildObject(world, *s, node, nullptr, "scene.json");
            } catch (const SceneError& e) {
                EXPECT_STREQ(e.what(), "scene.json: unknown component type \"Nope\" on \"x\"");
                throw;
            }
        },
        SceneError);
    auto op = world.scenes().LoadSceneAsync("Missing");
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->error().empty());
}

TEST_F(WorldTest, FailureInUpdateIsLoggedAndOtherComponentsStillRun) {
    struct Bad : Component {
        void Update() override { throw std::runtime_error("bad update"); }
    };
    LogCapture capture;
    world.CreateGameObject("bad")->AddComponent<Bad>();
    world.CreateGameObject("good")->AddComponent<Probe>();
    Frame();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad update"));
    EXPECT_NE(std::find(log.begin(), log.end(), "p.Update"), log.end());
}

TEST_F(WorldTest, InstantiateLetsTheCopyBeFixedBeforeItWakes) {
    GameObject* tpl = world.CreateTemplate("tpl");
    tpl->AddComponent<Probe>()->id = "template";
    GameObject* copy = world.Instantiate(*tpl, nullptr, false, [this](GameObject& made) {
        log.push_back("fix");
        made.GetComponent<Probe>()->id = "copy";
    });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"fix", "copy.Awake", "copy.OnEnable"}));
}

TEST_F(WorldTest, AppPauseAndFocusReachLiveComponentsOfTheCurrentWorldOnce) {
    struct Listener : Component {
        std::vector<std::string>* out = nullptr;
        void OnApplicationPause(bool paused) override { out->push_back(paused ? "pause" : "resume"); }
        void OnApplicationFocus(bool focused) override { out->push_back(focused ? "focus" : "blur"); }
    };
    auto* live = world.CreateGameObject("live")->AddComponent<Listener>();
    live->out = &log;
    GameObject* idle = world.CreateGameObject("idle");
    idle->AddComponent<Listener>()->out = &log;
    idle->SetActive(false);

    Application::SetPaused(true);
    Application::SetPaused(true);  // no change, no call
    Application::SetFocused(false);
    Application::SetFocused(true);
    Application::SetPaused(false);
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "blur", "focus", "resume"}));
    EXPECT_FALSE(Application::isPaused());

    {
        World newer;  // the running application's world now
        log.clear();
        Application::SetPaused(true);
        Application::SetPaused(false);
        EXPECT_TRUE(log.empty());
    }
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));
}

namespace {

// Another type beside Probe, and one derived from it: lookups by a base type find the derived ones too.
class Marker : public Cloneable<Marker> {};
class SpecialProbe : public Cloneable<SpecialProbe, Probe> {};

std::vector<std::string> Names(const std::vector<Probe*>& found) {
    std::vector<std::string> out;
    for (Probe* p : found) out.push_back(p->gameObject()->name());
    return out;
}

}  // namespace

// The cached scene and active flags follow every change: parenting, activating, detaching, moving to the
// lasting scene, copying and destroying.
TEST_F(WorldTest, LiveAndActiveFlagsFollowParentingActivationAndDestroy) {
    GameObject* tmpl = world.CreateTemplate("tmpl");
    GameObject* root = world.CreateGameObject("root");
    GameObject* child = world.CreateGameObject("child", root->transform());
    GameObject* leaf = world.CreateGameObject("leaf", child->transform());
    EXPECT_TRUE(leaf->InLiveScene());
    EXPECT_EQ(leaf->scene(), root->scene());

    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_FALSE(child->activeInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());

    // Under a template the branch is out of every scene; back under a live parent it is live again.
    child->transform()->SetParent(tmpl->transform());
    EXPECT_FALSE(leaf->InLiveScene());
    EXPECT_TRUE(leaf->IsTemplate());
    tmpl->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    child->transform()->SetParent(root->transform());
    EXPECT_TRUE(leaf->InLiveScene());
    EXPECT_TRUE(leaf->activeInHierarchy());

    // Detached, a branch keeps its scene; the lasting scene carries its children along.
    child->transform()->SetParent(nullptr);
    EXPECT_EQ(leaf->scene(), root->scene());
    world.DontDestroyOnLoad(child);
    EXPECT_EQ(leaf->scene(), world.DontDestroyOnLoadScene());

    // A copy of an inactive template branch under a live parent is live and inactive below the inactive one.
    GameObject* part = world.CreateTemplate("part");
    GameObject* inner = world.CreateTemplate("inner");
    inner->transform()->SetParent(part->transform());
    inner->SetActive(false);
    GameObject* copy = world.Instantiate(*part, root->transform());
    ASSERT_EQ(copy->transform()->childCount(), 1u);
    GameObject* innerCopy = copy->transform()->GetChild(0)->gameObject();
    EXPECT_TRUE(copy->InLiveScene() && copy->activeInHierarchy());
    EXPECT_TRUE(innerCopy->InLiveScene());
    EXPECT_FALSE(innerCopy->activeInHierarchy());

    world.Destroy(leaf);
    EXPECT_TRUE(leaf->InLiveScene());  // until the end of the frame
    Ref<GameObject> gone(leaf);
    Frame();
    EXPECT_FALSE(gone);
}

TEST_F(WorldTest, LookupsByTypeFollowComponentsAsTheyComeAndGo) {
    GameObject* a = world.CreateGameObject("a");
    a->AddComponent<Probe>();
    GameObject* b = world.CreateGameObject("b");
    b->AddComponent<Marker>();
    EXPECT_EQ(Names(world.FindObjectsOfType<Probe>()), (std::vector<std::string>{"a"}));

    // After the first ask the list is kept: new components, derived types and copies join in creation order.
    GameObject* c = world.CreateGameObject("c");
    c->AddComponent<SpecialProbe>();
    b->AddComponent<Probe>();  // an older object: its place comes before c's
    GameObject* tmpl = world.CreateTemplate("t");
    tmpl->AddComponent<Probe>();
    world.Instantiate(*tmpl);
    EXPECT_EQ(Names(world.FindObjectsOfType<Probe>()), (std::vector<std::string>{"a", "b", "c", "t"}));
    EXPECT_EQ(world.FindObjectsOfType<SpecialProbe>().size(), 1u);
    EXPECT_EQ(world.FindObjectOfType<Marker>()->gameObject(), b);

    // Inactive objects only when asked; templates never; removed components and destroyed objects leave.
    b->SetActive(false);
    EXPECT_EQ(Names(world.FindObjectsOfType<Probe>()), (std::vector<std::string>{"a", "c", "t"}));
    EXPECT_EQ(Names(world.FindObjectsOfType<Probe>(true)), (std::vector<std::string>{"a", "b", "c", "t"}));
    EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);
    world.Destroy(a->GetComponent<Probe>());
    world.Destroy(c);
    Frame();
    EXPECT_EQ(Names(world.FindObjectsOfType<Probe>(true)), (std::vector<std::string>{"b", "t"}));
    EXPECT_TRUE(world.FindObjectsOfType<SpecialProbe>().empty());

    // Many leave at once (a scene's unload) and the list still answers right.
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 200; ++i) crowd.push_back(world.CreateGameObject("n" + std::to_string(i)));
    for (GameObject* go : crowd) go->AddComponent<Probe>();
    for (int i = 0; i < 199; ++i) world.Destroy(crowd[static_cast<std::size_t>(i)]);
    Frame();
    EXPECT_EQ(Names(world.FindObjectsOfType<Probe>(true)), (std::vector<std::string>{"b", "t", "n199"}));
}

// Only enabled components of active objects take part in a frame, in creation order, however they got there.
TEST_F(WorldTest, FrameRunsEnabledComponentsOfActiveObjectsInCreationOrder) {
    GameObject* first = world.CreateGameObject("first");
    auto* one = first->AddComponent<Probe>();
    one->id = "1";
    GameObject* second = world.CreateGameObject("second");
    second->AddComponent<Probe>()->id = "2";
    auto* three = first->AddComponent<Probe>();  // later, but on the older object
    three->id = "3";
    Frame();
    log.clear();
    second->SetActive(false);
    one->SetEnabled(false);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"2.OnDisable", "1.OnDisable", "3.Update", "3.LateUpdate"}));
    log.clear();
    one->SetEnabled(true);
    second->SetActive(true);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"1.OnEnable", "2.OnEnable", "1.Update", "3.Update", "2.Update",
                                             "1.LateUpdate", "3.LateUpdate", "2.LateUpdate"}));
}

namespace {

enum class StartPlace { Start, Update, LateUpdate, InsideRoutine, BetweenFrames, BeforeTheTick, AfterAClockReset };

// Starts a counting routine from one place of the frame, once.
class RoutineStarter : public Cloneable<RoutineStarter> {
public:
    StartPlace place = StartPlace::Start;
    int steps = 0;
    bool started = false;
    void StartCounting() {
        started = true;
        StartRoutine([](int& n) -> Routine {
            for (;;) {
                ++n;
                co_await NextFrame{};
            }
        }(steps));
    }
    void Start() override {
        if (place == StartPlace::Start) StartCounting();
    }
    void Update() override {
        if (place == StartPlace::Update && !started) StartCounting();
        if (place == StartPlace::InsideRoutine && !started) {
            started = true;
            StartRoutine([](RoutineStarter& self) -> Routine {
                co_await NextFrame{};
                self.StartCounting();  // a callback run by another routine's step
            }(*this));
        }
    }
    void LateUpdate() override {
        if (place == StartPlace::LateUpdate && !started) StartCounting();
    }
};

}  // namespace

// Wherever a routine is started it runs to its first wait at once and then one step per frame.
TEST_F(WorldTest, ARoutineStepsOncePerFrameWhereverItIsStarted) {
    struct Case {
        StartPlace place;
        const char* name;
        int framesBeforeStart;  // frames ticked before the frame in which it starts
    };
    for (const Case& c : {Case{StartPlace::Start, "Start", 0}, Case{StartPlace::Update, "Update", 0},
                          Case{StartPlace::LateUpdate, "LateUpdate", 0},
                          Case{StartPlace::InsideRoutine, "a routine's step", 1},
                          Case{StartPlace::BetweenFrames, "between frames", 1},
                          Case{StartPlace::BeforeTheTick, "after the frame began", 0},
                          Case{StartPlace::AfterAClockReset, "between frames after the clock was reset", 1}}) {
        World local;
        auto* starter = local.CreateGameObject("starter")->AddComponent<RoutineStarter>();
        starter->place = c.place;
        auto frame = [&local] {
            Time::BeginFrame(0.05f);
            local.Tick();
        };
        for (int i = 0; i < c.framesBeforeStart; ++i) frame();
        if (c.place == StartPlace::BetweenFrames) {
            starter->StartCounting();  // after the last frame's tick: its next step is the next frame's
        } else if (c.place == StartPlace::AfterAClockReset) {
            Time::Reset();  // as a test fixture does: no frame began, whatever the frame count says
            starter->StartCounting();
        } else if (c.place == StartPlace::BeforeTheTick) {
            Time::BeginFrame(0.05f);
            starter->StartCounting();
            local.Tick();
        } else {
            frame();
        }
        EXPECT_EQ(starter->steps, 1) << c.name << ": the frame it starts in";
        frame();
        EXPECT_EQ(starter->steps, 2) << c.name;
        frame();
        EXPECT_EQ(starter->steps, 3) << c.name;
    }
}

TEST_F(WorldTest, ManyPointsTakenToLocalSpaceAtOnceMatchOneByOne) {
    // A chain with moves, turns and scales (one axis squashed flat) under the root.
    GameObject* root = world.CreateGameObject("root");
    GameObject* mid = world.CreateGameObject("mid");
    GameObject* leaf = world.CreateGameObject("leaf");
    mid->transform()->SetParent(root->transform(), false);
    leaf->transform()->SetParent(mid->transform(), false);
    root->transform()->SetLocalPosition({3.f, -2.f, 10.f});
    root->transform()->SetLocalEulerAngles({10.f, 35.f, -20.f});
    root->transform()->SetLocalScale({2.f, 2.f, 0.5f});
    mid->transform()->SetLocalPosition({0.f, 1.5f, -4.f});
    mid->transform()->SetLocalEulerAngles({-60.f, 0.f, 90.f});
    leaf->transform()->SetLocalPosition({1.f, 0.f, 0.f});
    leaf->transform()->SetLocalEulerAngles({0.f, 45.f, 0.f});
    for (Vector3 scale : {Vector3{1.f, 3.f, 0.25f}, Vector3{1.f, 0.f, 2.f}}) {
        leaf->transform()->SetLocalScale(scale);
        std::vector<Vector3> points = {{0.f, 0.f, 0.f}, {5.f, -1.f, 2.f}, {-7.5f, 30.f, 0.1f}, {1e3f, 2.f, -4e2f}};
        std::vector<Vector3> expected;
        for (Vector3 p : points) expected.push_back(leaf->transform()->InverseTransformPoint(p));
        leaf->transform()->InverseTransformPoints(points.data(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float tolerance = 1e-4f * (1.f + expected[i].Magnitude());
            EXPECT_NEAR(points[i].x, expected[i].x, tolerance) << i;
            EXPECT_NEAR(points[i].y, expected[i].y, tolerance) << i;
            EXPECT_NEAR(points[i].z, expected[i].z, tolerance) << i;
        }
    }
}

namespace {

// Classes with one frame hook each, and one with none but Start and a routine.
class OnlyLate : public Cloneable<OnlyLate> {
public:
    int calls = 0;
    void LateUpdate() override { ++calls; }
};
class OnlyGui : public Cloneable<OnlyGui> {
public:
    int calls = 0;
    void OnGUI() override { ++calls; }
};
class NoFrameHooks : public Cloneable<NoFrameHooks> {
public:
    int starts = 0, steps = 0;
    void Start() override {
        ++starts;
        StartRoutine([](int& n) -> Routine {
            for (;;) {
                ++n;
                co_await NextFrame{};
            }
        }(steps));
    }
};

}  // namespace

// The frame passes over hooks a class leaves empty; the hooks a class has still run every frame, also after
// the component is switched off and on again, or copied.
TEST_F(WorldTest, EveryHookAClassHasRunsEachFrameWhateverItLeavesEmpty) {
    GameObject* go = world.CreateGameObject("a");
    auto* late = go->AddComponent<OnlyLate>();
    auto* gui = go->AddComponent<OnlyGui>();
    auto* none = go->AddComponent<NoFrameHooks>();
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(late->calls, 4);
    EXPECT_EQ(gui->calls, 4);
    EXPECT_EQ(none->starts, 1);
    EXPECT_EQ(none->steps, 4);
    late->SetEnabled(false);
    go->SetActive(false);
    Frame();
    go->SetActive(true);
    late->SetEnabled(true);
    Frame();
    EXPECT_EQ(late->calls, 5);
    EXPECT_EQ(gui->calls, 5);
    GameObject* copy = world.Instantiate(*go);
    Frame();
    EXPECT_EQ(copy->GetComponent<OnlyLate>()->calls, 6);
    EXPECT_EQ(copy->GetComponent<OnlyGui>()->calls, 6);
    EXPECT_EQ(late->calls, 6);
}

// GetComponent keeps its answers, so they must follow every change of the object's components.
TEST_F(WorldTest, ComponentLookupsFollowAddsDestroysAndCopies) {
    GameObject* go = world.CreateGameObject("a");
    EXPECT_EQ(go->GetComponent<OnlyLate>(), nullptr);
    EXPECT_EQ(go->GetComponent<Component>(), go->transform());
    auto* first = go->AddComponent<OnlyLate>();
    EXPECT_EQ(go->GetComponent<OnlyLate>(), first) << "a miss is forgotten once a component comes";
    auto* second = go->AddComponent<OnlyLate>();
    EXPECT_EQ(go->GetComponent<OnlyLate>(), first);
    world.Destroy(first);
    Frame();
    EXPECT_EQ(go->GetComponent<OnlyLate>(), second);
    EXPECT_EQ(go->GetComponents<OnlyLate>().size(), 1u);
    GameObject* copy = world.Instantiate(*go);
    ASSERT_NE(copy->GetComponent<OnlyLate>(), nullptr);
    EXPECT_NE(copy->GetComponent<OnlyLate>(), second);
    EXPECT_EQ(copy->GetComponent<OnlyLate>()->gameObject(), copy);
    world.Destroy(second);
    Frame();
    EXPECT_EQ(go->GetComponent<OnlyLate>(), nullptr);
    EXPECT_NE(copy->GetComponent<OnlyLate>(), nullptr);
}

namespace {

// A class whose component part does not start the object: its place as an interface lies elsewhere.
class Tagged {
public:
    virtual ~Tagged() = default;
    std::string tag = "tagged";
};
class TaggedProbe : public Tagged, public Cloneable<TaggedProbe, Probe> {};

template <class P>
std::vector<std::string> Ids(const std::vector<P*>& found) {
    std::vector<std::string> out;
    for (const Probe* p : found) out.push_back(p->id);
    return out;
}

}  // namespace

// The lists a class belongs to are learnt per class: lists made before or after its first component, a class
// whose every component left before a list was made, and a base that is not at the object's start.
TEST_F(WorldTest, TypeListsFollowEachClassWheneverTheListIsMade) {
    GameObject* a = world.CreateGameObject("a");
    a->AddComponent<SpecialProbe>()->id = "special";
    GameObject* gone = world.CreateGameObject("gone");
    gone->AddComponent<TaggedProbe>();
    world.DestroyImmediate(gone);  // no TaggedProbe is left when the lists below are made
    EXPECT_EQ(Ids(world.FindObjectsOfType<Probe>()), (std::vector<std::string>{"special"}));
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 0u);
    EXPECT_EQ(world.FindObjectsOfType<Tagged>().size(), 0u);

    GameObject* b = world.CreateGameObject("b");
    auto* tagged = b->AddComponent<TaggedProbe>();
    tagged->id = "tagged";
    tagged->tag = "b's";
    a->AddComponent<Marker>();
    EXPECT_EQ(Ids(world.FindObjectsOfType<Probe>()), (std::vector<std::string>{"special", "tagged"}));
    std::vector<Tagged*> asTagged = world.FindObjectsOfType<Tagged>();
    ASSERT_EQ(asTagged.size(), 1u);
    EXPECT_EQ(asTagged[0], static_cast<Tagged*>(tagged));
    EXPECT_EQ(asTagged[0]->tag, "b's");
    EXPECT_EQ(world.FindObjectOfType<Marker>()->gameObject(), a);

    // A list made now picks up the classes already known and copies join it in creation order.
    GameObject* copy = world.Instantiate(*b);
    copy->SetName("copy");
    copy->GetComponent<TaggedProbe>()->id = "copy";
    EXPECT_EQ(Ids(world.FindObjectsOfType<SpecialProbe>()), (std::vector<std::string>{"special"}));
    EXPECT_EQ(Ids(world.FindObjectsOfType<TaggedProbe>()), (std::vector<std::string>{"tagged", "copy"}));
    std::vector<std::string> all;
    for (Component* c : world.FindObjectsOfType<Component>()) all.push_back(c->gameObject()->name());
    EXPECT_EQ(all, (std::vector<std::string>{"a", "a", "a", "b", "b", "copy", "copy"}));
    world.DestroyImmediate(b);
    EXPECT_EQ(Ids(world.FindObjectsOfType<Probe>()), (std::vector<std::string>{"special", "copy"}));
    EXPECT_EQ(world.FindObjectsOfType<Tagged>().size(), 1u);
}

// Taking the world down runs every OnDisable and OnDestroy root by root, parents before children, and frees
// children before parents; objects destroyed one by one before that leave the rest findable in order.
TEST_F(WorldTest, ShutdownTakesEveryObjectDownInOrderOnce) {
    std::vector<GameObject*> roots;
    for (int i = 0; i < 100; ++i) {
        GameObject* root = world.CreateGameObject("r" + std::to_string(i));
        root->AddComponent<Probe>()->id = "r" + std::to_string(i);
        GameObject* child = world.CreateGameObject("c" + std::to_string(i), root->transform());
        child->AddComponent<Probe>()->id = "c" + std::to_string(i);
        child->AddComponent<FreedProbe>()->id = "c" + std::to_string(i);
        root->AddComponent<FreedProbe>()->id = "r" + std::to_string(i);
        roots.push_back(root);
    }
    for (int i = 0; i < 90; ++i) world.DestroyImmediate(roots[static_cast<std::size_t>(i)]);
    EXPECT_EQ(world.ObjectCount(), 20u);
    EXPECT_EQ(world.Find("c95"), roots[95]->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(world.RootsOf(world.ActiveScene()).size(), 10u);
    EXPECT_EQ(world.RootsOf(world.ActiveScene()).front(), roots[90]);
    EXPECT_EQ(Ids(world.FindObjectsOfType<Probe>()).front(), "r90");
    log.clear();

    world.Shutdown();
    std::vector<std::string> expected;
    for (int i = 90; i < 100; ++i) {
        const std::string r = "r" + std::to_string(i), c = "c" + std::to_string(i);
        for (const std::string& e : {r + ".OnDisable", r + ".OnDestroy", c + ".OnDisable", c + ".OnDestroy",
                                     c + ".freed", r + ".freed"})
            expected.push_back(e);
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_TRUE(world.FindObjectsOfType<Probe>(true).empty());
    log.clear();
}

namespace {
class WideTransform : public Cloneable<WideTransform, Transform> {};

// Many types asked of one class, some of which it is.
template <int N>
class Asked {
public:
    virtual ~Asked() = default;
};
class ManyBases : public Asked<1>, public Asked<6>, public Cloneable<ManyBases>, public Asked<17> {};

template <int N>
bool CastsAlike(Component* c) {
    return c->As<Asked<N>>() == dynamic_cast<Asked<N>*>(c);
}
template <int... N>
int CastsAlikeOf(Component* c, std::integer_sequence<int, N...>) {
    return (int{CastsAlike<N>(c)} + ...);
}
}  // namespace

// A component's cast gives dynamic_cast's answer, the first time and once kept for its class, at each
// object's own place; lookups kept on an object follow a transform that is replaced.
TEST_F(WorldTest, CastsAndLookupsAnswerAsTheTypesDo) {
    GameObject* go = world.CreateGameObject("a");
    auto* tagged = go->AddComponent<TaggedProbe>();
    auto* marker = go->AddComponent<Marker>();
    for (int round = 0; round < 2; ++round) {
        Component* c = tagged;
        EXPECT_EQ(c->As<Tagged>(), static_cast<Tagged*>(tagged));
        EXPECT_EQ(c->As<Probe>(), static_cast<Probe*>(tagged));
        EXPECT_EQ(c->As<Marker>(), nullptr);
        const Component* m = marker;
        EXPECT_EQ(m->As<Tagged>(), nullptr);
        EXPECT_EQ(m->As<Marker>(), marker);
    }
    auto* other = world.CreateGameObject("b")->AddComponent<TaggedProbe>();
    EXPECT_EQ(static_cast<Component*>(other)->As<Tagged>(), static_cast<Tagged*>(other));
    auto* many = world.CreateGameObject("many")->AddComponent<ManyBases>();
    for (int round = 0; round < 2; ++round) EXPECT_EQ(CastsAlikeOf(many, std::make_integer_sequence<int, 24>{}), 24);
    EXPECT_NE(static_cast<Component*>(many)->As<Asked<17>>(), nullptr);
    TaggedProbe loose;  // in no world
    EXPECT_EQ(static_cast<Component&>(loose).As<Tagged>(), static_cast<Tagged*>(&loose));

    GameObject* ui = world.CreateGameObject("ui");
    EXPECT_EQ(ui->GetComponent<Transform>(), ui->transform());
    EXPECT_EQ(ui->transform()->As<WideTransform>(), nullptr);
    auto* wide = ui->UseTransform<WideTransform>();
    EXPECT_EQ(ui->GetComponent<Transform>(), wide);
    EXPECT_EQ(ui->transform()->As<WideTransform>(), wide);
}

// An object's own components first, then each child's branch in sibling order; inactive branches only when asked.
TEST_F(WorldTest, ComponentsInChildrenComeInTreeOrder) {
    auto probe = [](GameObject* go, const char* id) { go->AddComponent<Probe>()->id = id; };
    GameObject* root = world.CreateGameObject("root");
    probe(root, "root1");
    GameObject* first = world.CreateGameObject("first", root->transform());
    GameObject* deep = world.CreateGameObject("deep", first->transform());
    probe(deep, "deep");
    GameObject* off = world.CreateGameObject("off", root->transform());
    probe(off, "off");
    off->SetActive(false);
    probe(first, "first");
    probe(root, "root2");
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Probe>()), (std::vector<std::string>{"root1", "root2", "first", "deep"}));
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Probe>(true)),
              (std::vector<std::string>{"root1", "root2", "first", "deep", "off"}));
    EXPECT_EQ(root->GetComponentsInChildren<Component>(true).size(), 9u);
    EXPECT_TRUE(off->GetComponentsInChildren<Probe>().empty());
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), nullptr);
    log.clear();
}
