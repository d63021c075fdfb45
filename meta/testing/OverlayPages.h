#pragma once
// A real page controller in a test's world, holding one full page ("Home") and the named overlay pages (each with
// one plain element and no view state), so services that ask whether an overlay is live get the game's answer.
// Make it after the world's other objects; it gives the controller up when it goes.
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UITemplate.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElement.h"
#include "viewsystem/ViewSystemUtilitys.h"

namespace meta_testing {

class OverlayPages {
public:
    using ViewController = ZelkorGames::ViewSystem::ViewController;

    OverlayPages(engine::World& world, std::initializer_list<std::string> overlays) {
        using namespace ZelkorGames::ViewSystem;
        engine::ui::Screen::SetResolution(1080, 1920);
        ViewSystemUtilitys::ClearRectTransformCache();
        if (!world.FindObjectOfType<engine::ui::EventSystem>())
            world.CreateGameObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
        auto library = std::make_shared<engine::ui::TemplateLibrary>(world, "");
        auto data = std::make_shared<ViewSystemSaveData>();
        data->globalSetting.ViewControllerObjectPath = "ViewController";
        auto add = [&](const std::string& name, ViewPageType type) {
            engine::GameObject* element = world.CreateTemplate(name);
            engine::ui::EnsureRectTransform(*element);
            element->AddComponent<ViewElement>();
            library->Add(name, element);
            ViewPage& page = *data->viewPages.emplace_back().viewPage;
            page.name = name;
            page.viewPageType = type;
            ViewPageItem& item = page.viewPageItems.emplace_back();
            item.name = item.viewElementObjectName = name;
        };
        add("Home", ViewPageType::FullPage);
        for (const auto& name : overlays) add(name, ViewPageType::Overlay);
        engine::GameObject* host = world.CreateGameObject("ViewController");
        host->SetActive(false);
        views = host->AddComponent<ViewController>();
        views->viewSystemSaveData = data;
        views->templates = library;
        host->SetActive(true);
        engine::Time::BeginFrame(0.f);
        world.Tick();
    }
    ~OverlayPages() {
        ViewController::Instance.reset();
        engine::ui::Screen::Reset();
    }
    OverlayPages(const OverlayPages&) = delete;
    OverlayPages& operator=(const OverlayPages&) = delete;

    ViewController* operator->() const { return views; }

    ViewController* views = nullptr;
};

}  // namespace meta_testing
