/*
 * Builds UI templates from inline JSON and from files in temporary folders, then checks the
 * resulting objects, their copies and the exact error texts. The fixture gives each of its tests a
 * fresh world with a canvas and an event system, after registering reflected types whose fields
 * refer to other objects. Template text goes through Build, then Instantiate or a library Get, and
 * the tests read the finished components back. Screen size, time, the type registry and the assets
 * folder are process-wide, so tests set them before use and put back what would leak. The animator
 * tests make their own worlds and step time by hand.
 */
#include "engine/ui/UITemplate.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UIReflection.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {
namespace {

using nlohmann::json;

// A component that points at another component and an object of its template.
class Pointer : public Cloneable<Pointer> {
public:
    // Filled from a JSON reference that gives both a path and a type, so it resolves to the
    // component on the object at that path.
    Image* image = nullptr;
    // Filled from a reference with a path and no type, which resolves to the object itself.
    GameObject* target = nullptr;
};

// One more reference on top of the base's.
class SubPointer : public Cloneable<SubPointer, Pointer> {
public:
    // Declared on the derived type, so building and remapping must cover a type's own fields as
    // well as the inherited ones.
    Image* other = nullptr;
};

// Each type lists only the fields it declares. SubPointer gets "image" and "target" through
// Base<Pointer>, so leaving out that link would make the JSON field "image" unknown on it.
void RegisterPointer() {
    RegisterUITypes();
    auto& registry = reflect::TypeRegistry::Global();
    registry.Register<Pointer>("uitest::Pointer").Base<Component>().Factory().Field("image", &Pointer::image).Field("target", &Pointer::target);
    registry.Register<SubPointer>("uitest::SubPointer").Base<Pointer>().Factory().Field("other", &SubPointer::other);
}

class UITemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before every test of the fixture while the registry is global to the process,
        // hence the guard around the registration.
        ENGINE_REFLECT_ONCE(RegisterPointer);
        Time::Reset();
        // A square of 1000 puts the screen's centre at (500, 500), the point the tap test relies
        // on.
        Screen::SetResolution(1000, 1000);
        canvas = world.CreateGameObject("Canvas")->AddComponent<Canvas>();
        world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    }
    // The resolution is static state that would outlive the fixture and reach later tests.
    void TearDown() override { Screen::Reset(); }
    World world;
    Canvas* canvas = nullptr;
};

// The root holds a Pointer and a SubPointer that both refer to the child Icon. After copying,
// those references must lead to the copy's Icon, while one that leaves the template must be kept.
TEST_F(UITemplateTest, BuildsInstantiatesAndRemapsInnerReferences) {
    GameObject* tmpl = UITemplate::Build(world, json::parse(R"({
        "name": "Card", "rect": {"sizeDelta": [200, 100]},
        "components": [{"type": "uitest::Pointer", "fields": {"image": {"path": "Icon", "type": "engine::ui::Image"}, "target": {"path": "Icon"}}},
                       {"type": "engine::ui::Button"},
                       {"type": "uitest::SubPointer", "fields": {"image": {"path": "Icon", "type": "engine::ui::Image"},
                                                                 "other": {"path": "Icon", "type": "engine::ui::Image"}}}],
        "children": [{"name": "Icon", "active": false,
                      "components": [{"type": "engine::ui::Image", "fields": {"color": "#FF000080", "raycastTarget": false,
                                                                             "type": "Sliced"}}]}]
    })"), "card.json");
    // A built template belongs to no scene; only its copy, placed under the canvas here, becomes
    // live.
    EXPECT_EQ(tmpl->scene(), nullptr);
    // A reference out of the template stays as it is in a copy.
    tmpl->GetComponent<SubPointer>()->target = canvas->gameObject();
    // Copies after the outside reference has been set, so that reference is part of what the copy
    // inherits.
    GameObject* copy = UITemplate::Instantiate(world, *tmpl, canvas->transform());
    ASSERT_NE(copy, nullptr);
    Image* icon = copy->transform()->Find("Icon")->gameObject()->GetComponent<Image>();
    ASSERT_NE(icon, nullptr);
    // The copy's own image and object, not the template's, also through a base's field.
    EXPECT_EQ(copy->GetComponent<Pointer>()->image, icon);
    EXPECT_EQ(copy->GetComponent<Pointer>()->target, icon->gameObject());
    auto* sub = copy->GetComponent<SubPointer>();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->image, icon);
    EXPECT_EQ(sub->other, icon);
    EXPECT_EQ(sub->target, canvas->gameObject());
    // The JSON colour "#FF000080" has alpha 0x80, which is 128, so the expected alpha is 128 / 255
    // and not exactly one half.
    EXPECT_EQ(icon->color(), (Color{1, 0, 0, 128 / 255.f}));
    EXPECT_EQ(icon->type, Image::Type::Sliced);
    // Icon is inactive in the JSON and must stay so in the copy; Find above reaches it all the
    // same.
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    EXPECT_EQ(dynamic_cast<RectTransform*>(copy->transform())->sizeDelta(), (Vector2{200, 100}));
}

TEST_F(UITemplateTest, ErrorsNameFileAndField) {
    // One faulty template and the whole message expected for it: file name, JSON path to the
    // fault, then the reason. The path counts from zero, so ".children[1]" is the second child.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"components": [{"type": "nope::Thing"}]})", "t.json: .components[0].type: unknown component type \"nope::Thing\""},
        {R"({"components": [{"type": "engine::ui::Image", "fields": {"colour": 1}}]})",
         "t.json: .components[0].fields.colour: no such field on engine::ui::Image"},
        {R"({"children": [{"components": [{"type": "engine::ui::Image", "fields": {"fillAmount": "x"}}]}]})",
         "t.json: .children[0].components[0].fields.fillAmount: expected a number"},
        {R"({"components": [{"type": "engine::ui::Image", "fields": {"type": "Round"}}]})",
         "t.json: .components[0].fields.type: not a member of engine::ui::Image::Type"},
        {R"({"components": [{"type": "uitest::Pointer", "fields": {"image": {"path": "Missing"}}}]})",
         "t.json: .components[0].fields.image: no object at path \"Missing\" in the template"},
        {R"({"children": [{"name": "A"}, {"components": [{"type": "uitest::Pointer", "fields": {"image": {"path": "A/B"}}}]}]})",
         "t.json: .children[1].components[0].fields.image: no object at path \"A/B\" in the template"},
        {R"({"children": [{}, {"rect": {"pivot": [0, "a"]}}]})", "t.json: .children[1].rect.pivot: expected numbers"},
        {R"({"rect": {"sizeDelta": [1, 2, 3]}})", "t.json: .rect.sizeDelta: expected 2 numbers"},
        {R"({"components": [{"type": "engine::ui::Image", "fields": {"color": [1, 0]}}]})",
         "t.json: .components[0].fields.color: expected 3 numbers"},
        {R"({"components": [{"fields": {}}]})", "t.json: .components[0].type: expected a type name"},
        {R"([1])", "t.json: (root): expected an object"},
    };
    for (const auto& c : cases) {
        try {
            // Parsing happens inside the try as well, but each text is valid JSON, so the error
            // comes from Build. An exception of another type is not caught here and fails the
            // test.
            UITemplate::Build(world, json::parse(c.json), "t.json");
            // Reached only when Build accepts the faulty template. The failure is not fatal, so
            // the remaining cases still run.
            ADD_FAILURE() << c.json;
        } catch (const TemplateError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Follows one button through a frame: its mesh is rebuilt by the tick, taps reach it by position,
// and switching off interaction or raycasting takes effect afterwards.
TEST_F(UITemplateTest, GraphicsRebuildAtEndOfFrameAndTapsReachButtons) {
    GameObject* go = world.CreateGameObject("Btn", canvas->transform());
    auto* rt = EnsureRectTransform(*go);
    // With this size the button covers the screen's centre but not (10, 10), which is what the two
    // taps below tell apart.
    rt->SetSizeDelta({100, 100});
    auto* image = go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    Connection c = button->onClick.Connect([&] { ++clicks; });
    // Adding the component only marks the vertices dirty; the mesh is made during Tick.
    EXPECT_TRUE(image->verticesDirty());
    Time::BeginFrame(0.1f);
    world.Tick();
    EXPECT_FALSE(image->verticesDirty());
    // A plain image is one quad of four vertices.
    ASSERT_EQ(image->mesh().size(), 4u);
    EXPECT_TRUE(GraphicRegistry::IsRegistered(canvas, image));
    EXPECT_TRUE(EventSystem::current()->Tap({500, 500}));
    EXPECT_FALSE(EventSystem::current()->Tap({10, 10}));
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    // The tap's result is left unchecked because only the click count matters: it must stay at 1.
    EventSystem::current()->Tap({500, 500});
    EXPECT_EQ(clicks, 1);
    image->SetRaycastTarget(false);
    // No Tick lies between the setter and this check, so the setter itself must take the image out
    // of the registry.
    EXPECT_FALSE(GraphicRegistry::IsRegistered(canvas, image));
}

// A folder of template files, removed again at the end.
class TemplateFolder {
public:
    // The process id keeps test processes that run at the same time out of each other's folders.
    TemplateFolder() : dir_(std::filesystem::temp_directory_path() / ("templates-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~TemplateFolder() { std::filesystem::remove_all(dir_); }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name) << text; }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string dir() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

// Returns the message of a TemplateError, or a fixed marker when nothing is thrown. Other
// exceptions pass through to the test.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const TemplateError& e) {
        return e.what();
    }
    return "(no error)";
}

// The names of a tree, depth first.
std::string Names(const GameObject& go) {
    // Brackets follow every name, even a leaf's, so nesting is unambiguous: A with children A1 and
    // A3, where A1 holds A2, gives "A(A1(A2())A3())".
    std::string out = go.name() + "(";
    for (Transform* child : go.transform()->children()) out += Names(*child->gameObject());
    return out + ")";
}

TEST_F(UITemplateTest, LibraryReadsAheadButBuildsAtEachGetWithTheErrorsOfALoad) {
    ENGINE_REFLECT_ONCE(RegisterPointer);
    TemplateFolder folder;
    folder.Write("A.json", R"({"name": "A", "children": [{"name": "A1", "children": [{"name": "A2"}]}, {"name": "A3", "components": [{"type": "engine::ui::Image"}]}],
                               "components": [{"type": "uitest::Pointer", "fields": {"image": {"path": "A3", "type": "engine::ui::Image"}}}]})");
    folder.Write("B.json", R"({"name": "B", "components": [{"type": "engine::ui::Image", "fields": {"color": "#00FF00FF"}}]})");
    folder.Write("C.json", R"({"name": "C"})");
    // Fails at parsing, whereas Wrong.json below parses but fails at building. Missing is never
    // written, so it fails at reading; together they cover each stage.
    folder.Write("Bad.json", R"({"name": )");
    folder.Write("Wrong.json", R"({"components": [{"type": "engine::ui::Image", "fields": {"fillAmount": "x"}}]})");
    // Declared after the folder so that it is destroyed first: its threads have ended before the
    // files are removed.
    TemplateLibrary library(world, folder.dir());
    // B appears twice and three names are bad, yet the call itself must not throw; errors wait for
    // the matching Get.
    library.Prefetch({"B", "Missing", "Bad", "A", "Wrong", "B"});

    // Built in the order asked for, not the order read: B's objects come after A's.
    GameObject* a = library.Get("A");
    // A name may also carry its ".json" ending.
    GameObject* b = library.Get("B.json");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Relies on instance ids rising with creation. B was first in the prefetch list, so a smaller
    // id for A shows that objects are made at Get.
    EXPECT_LT(a->GetInstanceID(), b->GetInstanceID());
    EXPECT_EQ(library.Get("A"), a);
    EXPECT_EQ(Names(*a), "A(A1(A2())A3())");
    EXPECT_EQ(b->GetComponent<Image>()->color(), (Color{0, 1, 0, 1}));
    // A reference inside the template still finds its object.
    EXPECT_EQ(a->GetComponent<Pointer>()->image, a->transform()->Find("A3")->gameObject()->GetComponent<Image>());
    EXPECT_EQ(Names(*UITemplate::Load(world, folder.Path("A.json"))), Names(*a));

    // Bad files fail at their Get, with the message of a plain load, and fail again when asked again.
    for (const char* name : {"Missing", "Bad", "Wrong"}) {
        const std::string path = folder.Path(std::string(name) + ".json");
        // A plain Load of the same path supplies the expected text, so both routes must report the
        // same file name and reason.
        const std::string expected = ErrorOf([&] { UITemplate::Load(world, path); });
        EXPECT_NE(expected, "(no error)");
        EXPECT_EQ(ErrorOf([&] { library.Get(name); }), expected) << name;
        // The second Get comes after the first has consumed the file read ahead, and must still
        // fail in the same way.
        EXPECT_EQ(ErrorOf([&] { library.Get(name); }), expected) << name;
    }

    // A template destroyed elsewhere is read again; so is a file asked ahead after the first ones were used.
    world.DestroyImmediate(a);
    // The library's weak reference no longer leads to an object, so Get builds a new tree instead
    // of returning the destroyed one.
    GameObject* again = library.Get("A");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Names(*again), "A(A1(A2())A3())");
    library.Prefetch({"C", "A"});
    EXPECT_EQ(library.Get("C")->name(), "C");
    // A was already loaded when it was prefetched again, and the live template must win over a
    // second build.
    EXPECT_EQ(library.Get("A"), again);
}

TEST_F(UITemplateTest, LibraryLeftWithFilesReadAheadStopsItsThreads) {
    TemplateFolder folder;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("T" + std::to_string(i));
        folder.Write(names.back() + ".json", R"({"children": [{"name": "X"}, {"name": "Y"}]})");
    }
    folder.Write("Bad.json", "[");
    {
        TemplateLibrary library(world, folder.dir());
        // The scope ends straight after this call, so the destructor runs while some of the 40
        // files may still be unread.
        library.Prefetch(names);
    }
    {
        // A failing Get leaves the rest read ahead and unused.
        TemplateLibrary library(world, folder.dir());
        // Put at the front so that the bad file is the first in the reading order, ahead of all
        // the good ones.
        names.insert(names.begin(), "Bad");
        library.Prefetch(names);
        EXPECT_THROW(library.Get("Bad"), TemplateError);
        EXPECT_EQ(library.Get("T1")->transform()->children().size(), 2u);
    }
}

TEST(AnimatorTest, StatesTriggersTransitionsAndEnterEvents) {
    auto controller = AnimatorController::FromJson(json::parse(R"({
        "parameters": [{"name": "Out", "type": "Trigger"}, {"name": "IsLoop", "type": "Bool"}],
        "clips": [{"name": "Btn_In", "length": 0.5}, {"name": "Btn_Out", "length": 0.25}],
        "layers": [{"states": [{"name": "In", "clip": "Btn_In"}, {"name": "Out", "clip": "Btn_Out"}, {"name": "Disable"}],
                    "transitions": [{"from": "In", "to": "Out", "duration": 0.1, "conditions": [{"parameter": "Out"}]},
                                    {"from": "Out", "to": "Disable", "hasExitTime": true}]}]
    })"));
    World world;
    auto* a = world.CreateGameObject("a")->AddComponent<Animator>();
    a->SetController(controller);
    std::vector<std::string> entered;
    // Connected before Play, so that entering "In" is recorded too.
    Connection c = a->stateEntered.Connect([&](Animator&, const AnimatorStateInfo& i, int) { entered.push_back(i.name); });
    a->Play("In");
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.5f);
    a->SetTrigger("Out");
    // The trigger starts the transition at 0.05 s, long before the 0.5 s clip ends, since this
    // transition has no exit time. It lasts 0.1 s, so the next step of 0.1 completes it.
    a->Step(0.05f);
    EXPECT_TRUE(a->IsInTransition(0));
    a->Step(0.1f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Out");
    a->Step(0.3f);  // past the exit time
    // The clip of "Out" is 0.25 s long, so the single step of 0.3 carries the animator into
    // "Disable". Each state is reported once, in the order entered.
    EXPECT_EQ(entered, (std::vector<std::string>{"In", "Out", "Disable"}));
    EXPECT_FALSE(a->HasState(0, "Missing"));
}

// Templates name a shared controller; each animator of it starts in its default state, and a name with no
// file (or a bad file) fails naming the file.
TEST(AnimatorTest, TemplatesShareANamedController) {
    // The assets folder is a process-wide setting, kept here and restored at the end.
    const std::string saved = Paths::AssetsDir();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("animators-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "animators");
    // The default state is listed second, so starting in "Off" shows that "defaultState" is
    // followed and not the order of the list.
    std::ofstream(dir / "animators" / "Blink.json") << R"({"layers": [{"defaultState": "Off", "states": [{"name": "On"}, {"name": "Off"}]}]})";
    // Valid JSON, but its only state has no name, so loading the controller fails.
    std::ofstream(dir / "animators" / "Broken.json") << R"({"layers": [{"states": [{}]}]})";
    Paths::SetAssetsDir(dir.string());
    World world;
    const json tmpl = json::parse(R"({"components": [{"type": "engine::ui::Animator", "fields": {"controller": "Blink"}}]})");
    GameObject* a = UITemplate::Build(world, tmpl, "a.json");
    GameObject* b = UITemplate::Build(world, tmpl, "b.json");
    Animator* first = a->GetComponent<Animator>();
    // Two separate builds must yield the same controller, while each animator keeps its own
    // current state.
    EXPECT_EQ(first->runtimeAnimatorController(), b->GetComponent<Animator>()->runtimeAnimatorController());
    EXPECT_EQ(first->GetCurrentAnimatorStateInfo(0).name, "Off");
    for (const char* name : {"Missing", "Broken"}) {
        try {
            UITemplate::Build(world, json::parse(std::string(R"({"components": [{"type": "engine::ui::Animator", "fields": {"controller": ")") + name + "\"}}]}"),
                              "c.json");
            ADD_FAILURE() << name;
        } catch (const std::exception& e) {
            // Only the controller file's full path is required in the message, not its exact
            // wording, and any standard exception is accepted.
            EXPECT_NE(std::string(e.what()).find((dir / "animators" / (std::string(name) + ".json")).string()), std::string::npos) << e.what();
        }
    }
    Paths::SetAssetsDir(saved);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::ui
