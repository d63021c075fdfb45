/*
 * Declares the three widgets with their two kinds of state: settings that come from the layout,
 * and links to live objects made at run time. Where a copy constructor is written out, it carries
 * over the settings and leaves the links at their defaults. A cloned widget therefore has to go
 * through Awake to find its own elements.
 */
#pragma once
// Small widgets that layouts put on their elements: the song progress bar of the play, a mode toggle that
// widens and bounces when chosen, and the closer of a tutorial page at the player's first tap.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TweenSequence.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class MainGamePlayData;

class UI_MusicTimeline : public engine::Cloneable<UI_MusicTimeline, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    UI_MusicTimeline() = default;
    // Neither mainGamePlayData nor slider is copied: both start empty, and Awake fills them from
    // the copied paths_ and the application.
    UI_MusicTimeline(const UI_MusicTimeline& o)
        : engine::Cloneable<UI_MusicTimeline, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), paths_(o.paths_) {}

    MainGamePlayData* mainGamePlayData = nullptr;  // injected
    engine::Ref<engine::ui::Slider> slider;

    void VisitInjections(engine::Injector& injector) override;
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Update() override;

private:
    ScreenPaths paths_;
};

class UI_ModeItemToggle : public engine::Cloneable<UI_ModeItemToggle> {
public:
    UI_ModeItemToggle() = default;
    // clickAnim is left out because its step holds the source's rectTransform; a shared sequence
    // would bounce the source instead of the copy. changed_ is left out too, as its handler is
    // bound to the source object.
    UI_ModeItemToggle(const UI_ModeItemToggle& o)
        : engine::Cloneable<UI_ModeItemToggle>(o), normalWidth(o.normalWidth), selectedWidth(o.selectedWidth), paths_(o.paths_) {}

    engine::Ref<engine::ui::Toggle> toggle;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::LayoutElement> LayoutElement;
    float normalWidth = 300.f;
    float selectedWidth = 400.f;
    // Null until the toggle is first switched on, then reused for each later bounce and killed in
    // OnDestroy.
    std::shared_ptr<engine::ui::TweenSequence> clickAnim;

    void ToggleCahnged(bool isOn);

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;

private:
    ScreenPaths paths_;
    engine::Connection changed_;
};

class UI_Tutorial_Quick_Leave : public engine::Cloneable<UI_Tutorial_Quick_Leave> {
public:
    std::string overPageNameToLeave;

    void Configure(const nlohmann::json& fields) override;
    void Update() override;
};
