#pragma once
// A world whose root is a canvas with an event system and the pointer module: touches fed through Input
// reach the widgets under them as a device's would, one frame of 0.05 s a step.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine::testing {

class PointerCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        root = world.CreateGameObject("root");
        ui::EnsureRectTransform(*root);
        root->AddComponent<ui::Canvas>();
        events = root->AddComponent<ui::EventSystem>();
        module = root->AddComponent<ui::PointerInputModule>();
    }
    void TearDown() override {
        ui::CanvasUpdateRegistry::Clear();
        Input::Reset();
        ui::Screen::Reset();
    }
    ui::RectTransform* Rect(const char* name, Vector2 size, Transform* parent) {
        GameObject* go = world.CreateGameObject(name, parent);
        ui::RectTransform* rt = ui::EnsureRectTransform(*go);
        rt->SetSizeDelta(size);
        return rt;
    }
    void Frame(float dt = 0.05f) {
        Time::BeginFrame(dt);
        Input::BeginFrame();
        world.Tick();
    }
    void Touch(PointerPhase phase, Vector2 at) {
        Input::FeedPointer(1, phase, at);
        Frame();
    }
    // A 200 × 100 button in the middle of the root; each of its clicks adds one to `clicks`.
    ui::Button* CountingButton(int& clicks) {
        ui::RectTransform* rect = Rect("button", {200.f, 100.f}, root->transform());
        rect->gameObject()->AddComponent<ui::Image>();
        auto* button = rect->gameObject()->AddComponent<ui::Button>();
        clickCounter_ = button->onClick.Connect([&clicks] { ++clicks; });
        return button;
    }

    World world;
    GameObject* root = nullptr;
    ui::EventSystem* events = nullptr;
    ui::PointerInputModule* module = nullptr;
    Connection clickCounter_;
};

}  // namespace engine::testing
