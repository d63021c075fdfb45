#include "ui/navigation/UI_NavigationBar.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "platform/localization/Localize.h"
#include "ui/songs/UI_AISongBar.h"
#include "viewsystem/testing/ViewSystemFixture.h"

namespace {

using ZelkorGames::ViewSystem::ViewController;

class LobbyPagesTest : public ZelkorGames::ViewSystem::testing::ViewSystemFixture {
protected:
    ViewController* Boot() {
        for (const char* name : {"SongList_Full", "Skin", "Workshop", "Store", "WorkshopLoading"}) {
            Template(name);
            AddItem(Page(name), name);
        }
        return Controller();
    }
    std::string Current(ViewController* vc) const { return vc->currentViewPage ? vc->currentViewPage->name : ""; }
};

TEST_F(LobbyPagesTest, GoToPageSwitchesTabAndFullPage) {
    ViewController* vc = Boot();
    auto* bar = world.CreateGameObject("nav")->AddComponent<UI_NavigationBar>();
    EXPECT_EQ(bar->currentIndex, 1);

    EXPECT_TRUE(bar->GoToPage("SongList_Full"));
    EXPECT_EQ(bar->currentIndex, 0);
    EXPECT_FALSE(bar->GoToPage("Workshop"));  // a change is still running
    Frames(5);
    EXPECT_EQ(Current(vc), "SongList_Full");

    EXPECT_TRUE(bar->GoToPage("Workshop"));
    Frames(5);
    EXPECT_EQ(Current(vc), "Workshop");
    EXPECT_EQ(bar->currentIndex, 2);

    // The current tab shows its page again but reports no change.
    EXPECT_FALSE(bar->GoToPage(2));
    EXPECT_FALSE(bar->GoToPage(4));
    EXPECT_FALSE(bar->GoToPage(-1));
}

TEST_F(LobbyPagesTest, UnknownPageNameGoesToTheSongList) {
    engine::LogCapture capture;
    EXPECT_EQ(UI_NavigationBar::GetIndexWithPageName("Skin"), 1);
    EXPECT_EQ(UI_NavigationBar::GetIndexWithPageName("Nowhere"), 0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Page Name Not Found!"));
    EXPECT_TRUE(capture.Contains("GetIndexWithPageName：Skin / 1"));
    EXPECT_EQ(UI_NavigationBar::navPageNames(),
              (std::vector<std::string>{"SongList_Full", "Skin", "Workshop", "Store"}));
}

TEST_F(LobbyPagesTest, SongBarLoadingViewShowsCancelAfterFourSeconds) {
    ViewController* vc = Boot();
    auto* songBar = world.CreateGameObject("aisong")->AddComponent<UI_AISongBar>();
    engine::GameObject* cancel = world.CreateGameObject("cancel");
    songBar->btnCancelLoading = engine::Ref<engine::ui::Button>(cancel->AddComponent<engine::ui::Button>());
    engine::GameObject* progress = world.CreateGameObject("progress");
    auto* progressText = progress->AddComponent<engine::ui::Text>();
    songBar->progressText = engine::Ref<platform::Localize>(progress->AddComponent<platform::Localize>());

    songBar->SwitchToLoadingView();
    EXPECT_EQ(progressText->text(), "15.00%");
    EXPECT_FALSE(cancel->activeSelf());
    Frames(10, 0.3f);  // 3 s
    EXPECT_EQ(Current(vc), "WorkshopLoading");
    EXPECT_FALSE(cancel->activeSelf());
    Frames(5, 0.3f);
    EXPECT_TRUE(cancel->activeSelf());

    songBar->OnLoadCustomProgressUpdate(0.8234f);
    EXPECT_EQ(progressText->text(), "82.34%");
    songBar->SwitchToNormalView();
    Frames(5);
    EXPECT_EQ(Current(vc), "Workshop");
    EXPECT_FALSE(cancel->activeSelf());
}

}  // namespace
