#include "engine/ui/UITemplate.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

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

// A component that points at another component of its template.
class Pointer : public Cloneable<Pointer> {
public:
    Image* image = nullptr;
};

void RegisterPointer() {
    RegisterUITypes();
    reflect::TypeRegistry::Global().Register<Pointer>("uitest::Pointer").Base<Component>().Factory().Field("image", &Pointer::image);
}

class UITemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ENGINE_REFLECT_ONCE(RegisterPointer);
        Time::Reset();
        Screen::SetResolution(1000, 1000);
        canvas = world.CreateGameObject("Canvas")->AddComponent<Canvas>();
        world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    }
    void TearDown() override { Screen::Reset(); }
    World world;
    Canvas* canvas = nullptr;
};

TEST_F(UITemplateTest, BuildsInstantiatesAndRemapsInnerReferences) {
    GameObject* tmpl = UITemplate::Build(world, json::parse(R"({
        "name": "Card", "rect": {"sizeDelta": [200, 100]},
        "components": [{"type": "uitest::Pointer", "fields": {"image": {"path": "Icon", "type": "engine::ui::Image"}}},
                       {"type": "engine::ui::Button"}],
        "children": [{"name": "Icon", "active": false,
                      "components": [{"type": "engine::ui::Image", "fields": {"color": "#FF000080", "raycastTarget": false,
                                                                             "type": "Sliced"}}]}]
    })"), "card.json");
    EXPECT_EQ(tmpl->scene(), nullptr);
    GameObject* copy = UITemplate::Instantiate(world, *tmpl, canvas->transform());
    ASSERT_NE(copy, nullptr);
    Image* icon = copy->transform()->Find("Icon")->gameObject()->GetComponent<Image>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(copy->GetComponent<Pointer>()->image, icon);  // the copy's own image, not the template's
    EXPECT_EQ(icon->color(), (Color{1, 0, 0, 128 / 255.f}));
    EXPECT_EQ(icon->type, Image::Type::Sliced);
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    EXPECT_EQ(dynamic_cast<RectTransform*>(copy->transform())->sizeDelta(), (Vector2{200, 100}));
}

TEST_F(UITemplateTest, ErrorsNameFileAndField) {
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
    };
    for (const auto& c : cases) {
        try {
            UITemplate::Build(world, json::parse(c.json), "t.json");
            ADD_FAILURE() << c.json;
        } catch (const TemplateError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(UITemplateTest, GraphicsRebuildAtEndOfFrameAndTapsReachButtons) {
    GameObject* go = world.CreateGameObject("Btn", canvas->transform());
    auto* rt = EnsureRectTransform(*go);
    rt->SetSizeDelta({100, 100});
    auto* image = go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    Connection c = button->onClick.Connect([&] { ++clicks; });
    EXPECT_TRUE(image->verticesDirty());
    Time::BeginFrame(0.1f);
    world.Tick();
    EXPECT_FALSE(image->verticesDirty());
    ASSERT_EQ(image->mesh().size(), 4u);
    EXPECT_TRUE(GraphicRegistry::IsRegistered(canvas, image));
    EXPECT_TRUE(EventSystem::current()->Tap({500, 500}));
    EXPECT_FALSE(EventSystem::current()->Tap({10, 10}));
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    EventSystem::current()->Tap({500, 500});
    EXPECT_EQ(clicks, 1);
    image->SetRaycastTarget(false);
    EXPECT_FALSE(GraphicRegistry::IsRegistered(canvas, image));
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
    Connection c = a->stateEntered.Connect([&](Animator&, const AnimatorStateInfo& i, int) { entered.push_back(i.name); });
    a->Play("In");
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.5f);
    a->SetTrigger("Out");
    a->Step(0.05f);
    EXPECT_TRUE(a->IsInTransition(0));
    a->Step(0.1f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Out");
    a->Step(0.3f);  // past the exit time
    EXPECT_EQ(entered, (std::vector<std::string>{"In", "Out", "Disable"}));
    EXPECT_FALSE(a->HasState(0, "Missing"));
}

// Templates name a shared controller; each animator of it starts in its default state, and a name with no
// file (or a bad file) fails naming the file.
TEST(AnimatorTest, TemplatesShareANamedController) {
    const std::string saved = Paths::AssetsDir();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("animators-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "animators");
    std::ofstream(dir / "animators" / "Blink.json") << R"({"layers": [{"defaultState": "Off", "states": [{"name": "On"}, {"name": "Off"}]}]})";
    std::ofstream(dir / "animators" / "Broken.json") << R"({"layers": [{"states": [{}]}]})";
    Paths::SetAssetsDir(dir.string());
    World world;
    const json tmpl = json::parse(R"({"components": [{"type": "engine::ui::Animator", "fields": {"controller": "Blink"}}]})");
    GameObject* a = UITemplate::Build(world, tmpl, "a.json");
    GameObject* b = UITemplate::Build(world, tmpl, "b.json");
    Animator* first = a->GetComponent<Animator>();
    EXPECT_EQ(first->runtimeAnimatorController(), b->GetComponent<Animator>()->runtimeAnimatorController());
    EXPECT_EQ(first->GetCurrentAnimatorStateInfo(0).name, "Off");
    for (const char* name : {"Missing", "Broken"}) {
        try {
            UITemplate::Build(world, json::parse(std::string(R"({"components": [{"type": "engine::ui::Animator", "fields": {"controller": ")") + name + "\"}}]}"),
                              "c.json");
            ADD_FAILURE() << name;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find((dir / "animators" / (std::string(name) + ".json")).string()), std::string::npos) << e.what();
        }
    }
    Paths::SetAssetsDir(saved);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::ui
