#pragma once
// The lobby's bottom navigation bar: one tab per main full page, a highlight that slides under the selected
// tab and a muffled lobby music on every tab but the song list. Other screens change the lobby page only
// through GoToPage; the swipe navigation moves through MoveToNext and MoveToPerious.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TweenSequence.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class AudioController;
class UI_NavigationBar;

// One tab button of the bar.
class UI_NavBtn : public engine::Cloneable<UI_NavBtn, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    int Index = 0;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::Image> Image;
    engine::Ref<engine::ui::Image> ImageCircle;
    engine::Ref<engine::ui::Text> Text;
    engine::Ref<engine::ui::Button> Button;
    engine::Ref<engine::ParticleSystem> vfx;
    engine::Color activeColor{1.f, 1.f, 1.f, 1.f};
    // The bar this button belongs to (set by the bar's Init call).
    engine::Ref<UI_NavigationBar> bar;

    UI_NavBtn() = default;
    UI_NavBtn(const UI_NavBtn& o)
        : engine::Cloneable<UI_NavBtn, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), activeColor(o.activeColor), paths_(o.paths_) {}

    // Stores the index, binds the click and takes the icon's colour as the active one.
    void Init(int index);
    // A tab change, unless an overlay page is live.
    void OnClick();
    // The icon and the label in the active colour again.
    void RefreshView();
    void PlayVfx();

    void Awake() override;
    void OnStartShow() override;
    // Template: "Image", "ImageCircle", "Text", "Button" and "vfx" as paths.
    void Configure(const nlohmann::json& fields) override;

private:
    void BindReferences();
    ScreenPaths paths_;
    engine::Connection clicked_;
};

class UI_NavigationBar : public engine::Cloneable<UI_NavigationBar, ZelkorGames::ViewSystem::ViewElementLifeCycle>,
                         public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    // What the bar asks of the swipe hint; the swipe navigation fills them in.
    struct SlideHintHooks {
        std::function<void()> tweenBack;
        std::function<void(bool notAvailable)> setNotAvailable;
    };
    static inline SlideHintHooks slideHint;

    // The four navigation pages in tab order; a new list on each read.
    static std::vector<std::string> navPageNames();
    // The tab of a page name; a name that is no navigation page logs "Page Name Not Found!" and gives 0.
    static int GetIndexWithPageName(const std::string& pagename);
    // Sets the bottom edge offset of a rectangle.
    static void SetBottom(engine::ui::RectTransform* rect, float bottom);

    engine::Ref<engine::ui::RectTransform> navBgLRect, navBgRRect, navBgCenterRect;
    engine::Ref<engine::GameObject> NavBtnRoot;
    std::vector<engine::Ref<UI_NavBtn>> NavBtns;
    engine::Color IconColorSelected{52.f / 255.f, 98.f / 255.f, 110.f / 255.f, 1.f};
    float navWidth = 0.f;
    int currentIndex = 1;
    float navTargetPosition = 0.f;
    float leftTargetWidth = 0.f, rightTargetWidth = 0.f;
    std::shared_ptr<engine::ui::TweenSequence> moveSequence;
    float NavIconYSelected = 2.f;
    float NavIconYNormal = -42.f;
    float previewAmount = 0.f;
    AudioController* audioController = nullptr;  // injected

    UI_NavigationBar() = default;
    UI_NavigationBar(const UI_NavigationBar& o);

    void VisitInjections(engine::Injector& injector) override;

    bool GoToPage(const std::string& pagename);
    bool GoToPage(int page);
    // True when a change to another tab was started. The current tab shows its page again and gives false;
    // nothing happens while a full-page change runs.
    bool GoToPage(int page, const std::string& pageName);

    // Selects the tab and animates the highlight there over `time`.
    void MoveBackground(int index, float time);
    // Shows the full page once the running change has finished.
    void TransitionUI(const std::string& page);
    // The centre piece's target x: the selected tab's x less half the centre's width, plus the preview.
    float CalculateTargetValue() const;
    void Preview(float progress) { previewAmount = progress; }

    // Swipe targets: false (and the hint tweens back) at either end.
    bool MoveToNext();
    bool MoveToPerious();
    int FindNextAvaliablePageIndex() const;
    int FindPeriousAvaliablePageIndex() const;
    static std::vector<bool> GetPageAvaliable() { return {true, true, true, true}; }
    void RefreshSlideState(float dir);
    // False when the current full page is one of the navigation pages, true otherwise.
    bool CheckIsInAvaliablePage() const;

    // The tab of that index (null when there is none).
    engine::Transform* GetItemTransformByIndex(int index) const;
    void PlayVfxOnIndex(int index);

    void Awake() override;
    void Update() override;
    void OnStartShow() override;
    void OnChangedPage() override;
    // Template: "navBgLRect", "navBgRRect", "navBgCenterRect", "NavBtnRoot" and "NavBtns" (a list) as paths;
    // "NavIconYSelected", "NavIconYNormal" and "IconColorSelected" as values.
    void Configure(const nlohmann::json& fields) override;

private:
    // The tweens of the selection for `index` joined into `sequence`.
    void JoinSelectionTweens(engine::ui::TweenSequence& sequence, int index, float time);
    // A full page changed by any way: the selected tab follows it.
    void FollowPage();

    ScreenPaths paths_;
    engine::Connection pageChanged_;
    std::shared_ptr<engine::ui::TweenSequence> showSequence_;
};
