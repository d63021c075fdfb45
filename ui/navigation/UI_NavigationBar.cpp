#include "ui/navigation/UI_NavigationBar.h"

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "game/audio/AudioController.h"
#include "viewsystem/PageChanger.h"
#include "viewsystem/ViewController.h"

using ZelkorGames::ViewSystem::ViewController;

std::vector<std::string> UI_NavigationBar::navPageNames() { return {"SongList_Full", "Skin", "Workshop", "Store"}; }

int UI_NavigationBar::GetIndexWithPageName(const std::string& pagename) {
    auto names = navPageNames();
    int index = -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == pagename) index = static_cast<int>(i);
    engine::Log::Info("GetIndexWithPageName：" + pagename + " / " + std::to_string(index));
    if (index < 0) {
        engine::Log::Error("Page Name Not Found!");
        return 0;
    }
    return index;
}

void UI_NavigationBar::VisitInjections(engine::Injector& injector) { injector.Field(audioController); }

bool UI_NavigationBar::GoToPage(const std::string& pagename) { return GoToPage(GetIndexWithPageName(pagename)); }

bool UI_NavigationBar::GoToPage(int page) {
    auto names = navPageNames();
    if (page < 0 || page >= static_cast<int>(names.size())) return false;
    return GoToPage(page, names[static_cast<std::size_t>(page)]);
}

bool UI_NavigationBar::GoToPage(int page, const std::string& pageName) {
    if (page < 0 || page >= static_cast<int>(navPageNames().size())) return false;
    if (page == currentIndex) {
        TransitionUI(pageName);
        return false;
    }
    auto* controller = ViewController::Instance.get();
    if (controller && controller->IsPageTransition()) return false;
    TransitionUI(pageName);
    MoveBackground(page, 0.4f);
    if (audioController) {
        audioController->TweenLowpass(page != 0, true);
        audioController->StopPreviewMusic();
    }
    return true;
}

void UI_NavigationBar::MoveBackground(int index, float /*time*/) {
    // The sliding highlight's tweens come with the bar's artwork; the selection is what the rest reads.
    currentIndex = index;
}

void UI_NavigationBar::TransitionUI(const std::string& page) {
    ViewController::FullPageChanger()->SetPage(page).SetWaitPreviousPageFinish(true).Show();
}

void UI_NavigationBar::Awake() {
    paths_.BindList(*this, "tabs", tabs);
    paths_.BindList(*this, "tabVfx", tabVfx);
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (auto* t = tabs[i].get())
            if (auto* b = t->gameObject()->GetComponent<engine::ui::Button>())
                b->onClick.Connect([this, i] { GoToPage(static_cast<int>(i)); }).Release();
}

engine::Transform* UI_NavigationBar::GetItemTransformByIndex(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= tabs.size()) return nullptr;
    return tabs[static_cast<std::size_t>(index)].get();
}

void UI_NavigationBar::PlayVfxOnIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= tabVfx.size()) return;
    if (auto* p = tabVfx[static_cast<std::size_t>(index)].get()) p->Play();
}
