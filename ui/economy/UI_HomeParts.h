#pragma once
// Parts of the home screen around the song list: the header that scrolls with the list and pins the sort
// tabs under the top edge, the lucky-draw button with its draws left, the side buttons that make way on the
// store, and the song-pack entry, which keeps itself out of sight.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElement.h"
#include "viewsystem/ViewElementLifeCycle.h"

class LuckyDrawSystem;
class UI_SongListFull;

class UI_HomeScrollView : public engine::Cloneable<UI_HomeScrollView, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    UI_HomeScrollView() = default;
    UI_HomeScrollView(const UI_HomeScrollView& o)
        : engine::Cloneable<UI_HomeScrollView, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
          scrollSensitivity(o.scrollSensitivity),
          paths_(o.paths_) {}

    engine::Ref<UI_SongListFull> ui_SongListFull;
    engine::Ref<engine::ui::RectTransform> topRect;
    engine::Ref<engine::ui::ScrollRect> songScroll;
    engine::Ref<engine::ui::RectTransform> tabs, tabLocation, tabLocationFloat;
    engine::Ref<engine::ui::Button> btnSkin;
    // The scroller's position is counted in viewports times this.
    float scrollSensitivity = 1.f;

    // The header follows the list; the tabs pin under the top edge once their place has scrolled past it.
    void SongScrollOnValueChanged(float value);
    void SongScrollOnDrag(float) {}
    // The list's position in the scroller's units (viewports × sensitivity).
    float ScrollerPosition() const;

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnStartShow() override;

private:
    float ViewportSize() const;
    static void MoveTabsUnder(engine::ui::RectTransform& tabs, engine::ui::RectTransform& place);

    ScreenPaths paths_;
    std::vector<engine::Connection> connections_;
};

class UI_HomeLuckyDraw : public engine::Cloneable<UI_HomeLuckyDraw, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    UI_HomeLuckyDraw() = default;
    UI_HomeLuckyDraw(const UI_HomeLuckyDraw& o)
        : engine::Cloneable<UI_HomeLuckyDraw, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
          countBGColor(o.countBGColor),
          countBGColorEmpty(o.countBGColorEmpty),
          paths_(o.paths_) {}

    LuckyDrawSystem* luckyDrawSystem = nullptr;  // injected
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> countText;
    engine::Ref<engine::ui::Image> countBG;
    engine::Color countBGColor = engine::Color::White();
    engine::Color countBGColorEmpty = engine::Color::White();

    void Refresh();
    void OnClick();

    void VisitInjections(engine::Injector& injector) override;
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;
    void OnStartShow() override;

private:
    ScreenPaths paths_;
    engine::Connection click_;
};

class UI_HomeSideBtns : public engine::Cloneable<UI_HomeSideBtns, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    static constexpr int adCD_Minutes = 10;

    UI_HomeSideBtns() = default;
    UI_HomeSideBtns(const UI_HomeSideBtns& o)
        : engine::Cloneable<UI_HomeSideBtns, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), paths_(o.paths_) {}

    engine::Ref<ZelkorGames::ViewSystem::ViewElement> ve;
    engine::Ref<ZelkorGames::ViewSystem::ViewElement> luckyDrawViewElement;

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void OnChangedPage() override;

private:
    ScreenPaths paths_;
};

class UI_HomeSongPack : public engine::Cloneable<UI_HomeSongPack, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    UI_HomeSongPack() = default;
    UI_HomeSongPack(const UI_HomeSongPack& o)
        : engine::Cloneable<UI_HomeSongPack, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), paths_(o.paths_) {}

    engine::Ref<engine::ui::Button> button;
    bool isDemandClose = false;
    bool disableShow() const { return true; }

    void RefreshView();
    void OnClick();

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnBeforeShow() override;

private:
    ScreenPaths paths_;
    engine::Connection click_;
};
