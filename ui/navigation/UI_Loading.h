#pragma once
// The busy overlay "Loading" of the sign-in and cloud-save flows: 5 s after each show its leave button
// appears, so that a stuck busy state can be dismissed. UI_LoadingBG is a background element of the loading
// pages with a tip text and icon that stay as the template sets them.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElement.h"
#include "viewsystem/ViewElementLifeCycle.h"

class UI_Loading : public engine::Cloneable<UI_Loading, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    static constexpr const char* kPage = "Loading";
    static constexpr float kLeaveButtonDelay = 5.f;

    engine::Ref<ZelkorGames::ViewSystem::ViewElement> leaveBtnViewElement;
    engine::Ref<engine::ui::Button> leaveBtn;

    UI_Loading() = default;
    UI_Loading(const UI_Loading& o) : engine::Cloneable<UI_Loading, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), paths_(o.paths_) {}

    void Awake() override;
    // Each show starts a wait of its own; a leave does not end it.
    void OnStartShow() override;
    // Template: "leaveBtnViewElement" and "leaveBtn" as paths.
    void Configure(const nlohmann::json& fields) override { paths_.Read(fields, {"leaveBtnViewElement", "leaveBtn"}); }

private:
    ScreenPaths paths_;
    engine::Connection leaveClicked_;
};

class UI_LoadingBG : public engine::Cloneable<UI_LoadingBG, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    engine::Ref<engine::ui::Text> itemTipText;
    engine::Ref<engine::ui::Image> itemTipIcon;

    UI_LoadingBG() = default;
    UI_LoadingBG(const UI_LoadingBG& o) : engine::Cloneable<UI_LoadingBG, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), paths_(o.paths_) {}

    void RandomItemTip() {}
    void Awake() override;
    void Configure(const nlohmann::json& fields) override { paths_.Read(fields, {"itemTipText", "itemTipIcon"}); }

private:
    ScreenPaths paths_;
};
