/*
 * Gives each test its own world, save data and template library, and resets the static state that
 * would otherwise carry over between tests. A test registers templates and adds pages, states and
 * items first, then calls Controller(), which hands over that data and runs one frame. Further
 * frames advance time by hand, and the probes on the templates write their hook calls to the
 * journal in the order they happen.
 */
#pragma once
// A headless page controller for tests: a world, a screen, element templates made in code and a configuration
// built record by record; Frame() runs one frame of the given length.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UITemplate.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElement.h"
#include "viewsystem/ViewElementLifeCycle.h"

namespace ZelkorGames::ViewSystem::testing {

// Records the hooks of the element it sits on.
class HookProbe : public engine::Cloneable<HookProbe>, public IViewElementLifeCycle {
public:
    // Shared by all probes, so hooks of different elements land in one ordered list. While it is
    // null, Note() records nothing.
    static inline std::vector<std::string>* journal = nullptr;
    // Prefix of each entry; Template() sets it to the template name, giving entries such as
    // "Button.BeforeShow" for a template called "Button".
    std::string tag = "e";
    void Note(const std::string& what) {
        if (journal) journal->push_back(tag + "." + what);
    }
    void OnBeforeShow() override { Note("BeforeShow"); }
    void OnBeforeLeave() override { Note("BeforeLeave"); }
    void OnStartShow() override { Note("StartShow"); }
    void OnStartLeave() override { Note("StartLeave"); }
    void OnChangePage(bool show) override { Note(show ? "ChangePage(true)" : "ChangePage(false)"); }
    void OnChangedPage() override { Note("ChangedPage"); }
};

class ViewSystemFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::ui::Screen::SetResolution(1080, 1920);
        // The cache is static, so roots left from an earlier test would belong to that test's
        // world.
        ViewSystemUtilitys::ClearRectTransformCache();
        ViewSystemUtilitys::SetPlatform(PlatformOption::Nothing);
        HookProbe::journal = &journal;
        data = std::make_shared<ViewSystemSaveData>();
        // Same name as the object that Controller() creates.
        data->globalSetting.ViewControllerObjectPath = "ViewController";
        library = std::make_shared<engine::ui::TemplateLibrary>(world, "");
        world.CreateGameObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
    }
    void TearDown() override {
        // The static pointer outlives the fixture, and journal, declared last, is destroyed before
        // world. Clearing it here keeps a hook that fires during or after teardown from writing to
        // a dead vector.
        HookProbe::journal = nullptr;
        engine::ui::Screen::Reset();
    }

    // An element template: ActiveSwitch by default, with a hook that writes to the journal.
    ViewElement* Template(const std::string& name, bool unique = false) {
        engine::GameObject* go = world.CreateTemplate(name);
        engine::ui::EnsureRectTransform(*go);
        auto* ve = go->AddComponent<ViewElement>();
        ve->IsUnique = unique;
        go->AddComponent<HookProbe>()->tag = name;
        library->Add(name, go);
        return ve;
    }
    // The template name serves as both the item's name and its element object name; the returned
    // reference lets a test set further fields such as delays.
    ViewPageItem& AddItem(View& view, const std::string& templateName, int sortingOrder = 0) {
        ViewPageItem& item = view.viewPageItems.emplace_back();
        item.name = templateName;
        item.viewElementObjectName = templateName;
        item.sortingOrder = sortingOrder;
        return item;
    }
    // Returns the page inside the new record, not the record itself, so a test can go on to fill
    // it with AddItem().
    ViewPage& Page(const std::string& name, ViewPageType type = ViewPageType::FullPage, const std::string& state = "") {
        auto& p = data->viewPages.emplace_back();
        p.viewPage->name = name;
        p.viewPage->viewPageType = type;
        p.viewPage->viewState = state;
        return *p.viewPage;
    }
    ViewState& State(const std::string& name) {
        auto& s = data->viewStates.emplace_back();
        s.viewState->name = name;
        return *s.viewState;
    }
    // Creates and starts the controller (its first frame runs).
    ViewController* Controller() {
        engine::GameObject* go = world.CreateGameObject("ViewController");
        // Kept inactive while the component is added and its fields are set, so the controller
        // does not start before it has its data and templates.
        go->SetActive(false);
        auto* vc = go->AddComponent<ViewController>();
        vc->viewSystemSaveData = data;
        vc->templates = library;
        go->SetActive(true);
        // A zero-length frame lets the controller run once without moving the clock.
        Frame(0.f);
        return vc;
    }
    void Frame(float dt = 0.1f) {
        // The clock moves first, so everything ticked in this frame sees the new delta.
        engine::Time::BeginFrame(dt);
        world.Tick();
    }
    // Splits the time into equal steps: Frames(5) runs five ticks of 0.1, about 0.5 in total. Zero
    // or a negative count runs none.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    // Declared before library, which is built on it, and therefore destroyed after it.
    engine::World world;
    std::shared_ptr<ViewSystemSaveData> data;
    std::shared_ptr<engine::ui::TemplateLibrary> library;
    std::vector<std::string> journal;
};

}  // namespace ZelkorGames::ViewSystem::testing
