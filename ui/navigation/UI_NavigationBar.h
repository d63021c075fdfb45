#pragma once
// The lobby's bottom navigation bar: one tab per main full page. Other screens change the lobby page only
// through GoToPage.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class AudioController;

class UI_NavigationBar : public engine::Cloneable<UI_NavigationBar>, public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    // The four navigation pages in tab order; a new list on each read.
    static std::vector<std::string> navPageNames();
    // The tab of a page name; a name that is no navigation page logs "Page Name Not Found!" and gives 0.
    static int GetIndexWithPageName(const std::string& pagename);

    AudioController* audioController = nullptr;  // injected
    int currentIndex = 1;
    // The tabs in page order, and the burst each plays when something lands on it.
    std::vector<engine::Ref<engine::Transform>> tabs;
    std::vector<engine::Ref<engine::ParticleSystem>> tabVfx;

    UI_NavigationBar() = default;
    UI_NavigationBar(const UI_NavigationBar& o) : engine::Cloneable<UI_NavigationBar>(o), currentIndex(o.currentIndex), paths_(o.paths_) {}

    void VisitInjections(engine::Injector& injector) override;

    bool GoToPage(const std::string& pagename);
    bool GoToPage(int page);
    // True when a change to another tab was started. The current tab shows its page again and gives false;
    // nothing happens while a full-page change runs.
    bool GoToPage(int page, const std::string& pageName);

    // Selects the tab.
    void MoveBackground(int index, float time);
    // Shows the full page once the running change has finished.
    void TransitionUI(const std::string& page);

    // The tab of that index (null when there is none).
    engine::Transform* GetItemTransformByIndex(int index) const;
    void PlayVfxOnIndex(int index);

    void Awake() override;
    // Template: "tabs" and "tabVfx", paths in tab order.
    void Configure(const nlohmann::json& fields) override { paths_.Read(fields, {"tabs", "tabVfx"}); }

private:
    ScreenPaths paths_;
};
