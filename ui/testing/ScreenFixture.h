#pragma once
// The game's real pages in a test: the platform stand-ins over a fresh data folder, an application controller
// with the life cycles a test gives it, and the page controller built from the assets' page configuration
// and templates on a 1080 × 1920 screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Screen.h"
#include "framework/GameSystem/ApplicationController.h"
#include "meta/testing/ServicesFixture.h"
#include "platform/localization/Localization.h"
#include "ui/ServiceTypes.h"
#include "ui/common/PressableButtons.h"
#include "viewsystem/PageChanger.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewRuntimeOverride.h"
#include "viewsystem/ViewSystemLoader.h"
#include "viewsystem/ViewSystemUtilitys.h"

namespace ui_testing {

class ScreenFixture : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        engine::Paths::SetAssetsDir(TUNEWAY_SOURCE_ASSETS);
        engine::ui::Screen::SetResolution(1080, 1920);
        ZelkorGames::ViewSystem::ViewSystemUtilitys::ClearRectTransformCache();
        // Buttons bound by the page configuration find this test's scripts, not an earlier test's (or none).
        ZelkorGames::ViewSystem::ViewRuntimeOverride::ClearDelegateCache();
        platform::Localization::Load(std::string(TUNEWAY_SOURCE_ASSETS) + "/terms");
        RegisterServiceAndScreenTypes();
    }
    void TearDown() override {
        engine::Input::Reset();
        world.Shutdown();
        platform::Localization::Reset();
        engine::ui::Screen::Reset();
        ServicesFixture::TearDown();
    }
    // The application controller with these scene objects' and data assets' life cycles, then the pages.
    ZelkorGames::ViewSystem::ViewController* Boot(std::vector<ZelkorGames::GameSystem::DataAssetLifeCycle*> dataAssets = {},
                                                  std::vector<ZelkorGames::GameSystem::DataAssetGamePlayData*> plays = {}) {
        engine::GameObject* app = world.CreateGameObject("ApplicationController");
        app->SetActive(false);
        auto* controller = app->AddComponent<ZelkorGames::GameSystem::ApplicationController>();
        controller->dataAssetLifeCycles = std::move(dataAssets);
        controller->gamePlayDatas = std::move(plays);
        app->SetActive(true);
        views = ZelkorGames::ViewSystem::ViewSystemLoader::CreateController(world, TUNEWAY_SOURCE_ASSETS);
        Frame(0.f);
        return views;
    }
    void ShowOverlay(const std::string& page) {
        views->ShowOverlayViewPage(page);
        Frames(5);
    }
    void ShowFull(const std::string& page) {
        views->ChangePage(page);
        Frames(5);
    }
    // One frame with the input read, as the game's loop runs it.
    void InputFrame(float dt = 0.05f) {
        engine::Time::BeginFrame(dt);
        engine::Input::BeginFrame();
        world.Tick();
    }
    // A finger's tap where the button is on screen, through the input and the hit test; false (and nothing
    // pressed) when it can't be pressed there now: hidden, covered or input off.
    bool Press(engine::ui::Selectable* button) {
        auto at = button ? screen_buttons::PressPoint(*button) : std::nullopt;
        if (!at) return false;
        engine::Input::FeedPointer(9, engine::PointerPhase::Down, *at);
        InputFrame();
        engine::Input::FeedPointer(9, engine::PointerPhase::Up, *at);
        InputFrame();
        return true;
    }
    // A finger put down where the button is on screen and held there for `frames` frames; false (and no
    // finger down) when it can't be pressed there now.
    bool HoldDown(engine::ui::Selectable* button, int frames = 2) {
        auto at = button ? screen_buttons::PressPoint(*button) : std::nullopt;
        if (!at) return false;
        engine::Input::FeedPointer(9, engine::PointerPhase::Down, *at);
        for (int i = 0; i < frames; ++i) InputFrame();
        return true;
    }
    // The held finger dragged to `away` and lifted there, so the press ends without a click.
    void LetGoAt(engine::Vector2 away, int frames = 2) {
        engine::Input::FeedPointer(9, engine::PointerPhase::Move, away);
        InputFrame();
        engine::Input::FeedPointer(9, engine::PointerPhase::Up, away);
        for (int i = 0; i < frames; ++i) InputFrame();
    }
    // The Escape key (the back key) pressed and let go.
    void Back() {
        engine::Input::FeedKey(engine::KeyCode::Escape, true);
        InputFrame();
        engine::Input::FeedKey(engine::KeyCode::Escape, false);
        InputFrame();
    }
    template <class T>
    T* Find() {
        return world.FindObjectOfType<T>();
    }

    ZelkorGames::ViewSystem::ViewController* views = nullptr;
};

}  // namespace ui_testing
