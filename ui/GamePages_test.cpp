// The game's page configuration and templates load with every screen type they name, and pages change.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "ui/ScreenReflection.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewSystemLoader.h"
#include "viewsystem/ViewSystemUtilitys.h"

namespace ZelkorGames::ViewSystem {
namespace {

TEST(ViewSystemLoaderTest, TheGamesPagesLoadAndChange) {
    // The screen types are registered before the controller builds the pages, since the templates
    // name them.
    RegisterScreenReflection();
    engine::Paths::SetAssetsDir(TUNEWAY_SOURCE_ASSETS);
    // The clock and the rect cache are shared by the whole process, so they start afresh here.
    engine::Time::Reset();
    ViewSystemUtilitys::ClearRectTransformCache();
    engine::World world;
    // Capturing starts before the controller is created, so that errors from loading the templates
    // reach the check at the end.
    engine::LogCapture log;
    ViewController* vc = ViewSystemLoader::CreateController(world, TUNEWAY_SOURCE_ASSETS);
    // One step moves the clock by 0.1 s and then ticks the world, so the loops of ten below give
    // each page change one second to settle.
    auto frame = [&] {
        engine::Time::BeginFrame(0.1f);
        world.Tick();
    };
    frame();
    for (const char* page : {"Home", "SongList_Full", "Workshop", "Loading", "SettingWindow", "GetReward"})
        EXPECT_TRUE(vc->IsViewPageExsit(page)) << page;
    ASSERT_TRUE(vc->ChangePage("Home"));
    for (int i = 0; i < 10; ++i) frame();
    ASSERT_TRUE(vc->ShowOverlayViewPage("SettingWindow"));
    for (int i = 0; i < 10; ++i) frame();
    // The overlay lies over the page without replacing it: Home and its TopBar state stay current.
    EXPECT_EQ(vc->currentViewPage->name, "Home");
    EXPECT_EQ(vc->currentViewState->name, "TopBar");
    EXPECT_TRUE(vc->IsOverPageLive("SettingWindow", false));
    ASSERT_NE(vc->GetCurrentViewStateElementByName("TopBar"), nullptr);
    EXPECT_TRUE(vc->GetCurrentViewStateElementByName("TopBar")->IsShowed());
    // Only the screens' injection asks for the application, which this test doesn't start.
    for (const auto& error : log.Texts(engine::LogLevel::Error))
        EXPECT_NE(error.find("needs the application controller"), std::string::npos) << error;
}

}  // namespace
}  // namespace ZelkorGames::ViewSystem
